// The registration of the achievements: definitions and kinds, the container, the item panel and the
// collect action.
#pragma once

namespace Tovik {

void RegisterAchievementClasses();

} // namespace Tovik
