// The registration of the classes that show the item in hand.
#pragma once

namespace Tovik {

void RegisterInventoryShowClasses();

} // namespace Tovik
