// The registration of the inventory bar's class.
#pragma once

namespace Tovik {

void RegisterInventoryClasses();

} // namespace Tovik
