// The registration of the slot bar's classes: the bar, its slots, the slide area and the grab handle.
#pragma once

namespace Tovik {

void RegisterInventoryBarClasses();

} // namespace Tovik
