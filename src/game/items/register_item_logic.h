// The item room's actions and conditions: the classic item conditions, the item actions and the inventory
// bar actions.
#pragma once

namespace Tovik {

void RegisterItemLogicClasses();

} // namespace Tovik
