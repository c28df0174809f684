// The item hidden-object game's class list.
#pragma once

namespace Tovik {

void RegisterItemHoClasses();

} // namespace Tovik
