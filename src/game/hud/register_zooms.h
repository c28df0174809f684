// The zoom room's registration: the zoom scene, contents, group, switchers and actions, and the answers
// the story logic asks of zooms.
#pragma once

namespace Tovik {

void RegisterZoomClasses();

} // namespace Tovik
