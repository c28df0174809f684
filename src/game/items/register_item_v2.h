// The second-generation item model's class list: definitions, instances, appearances, flights, owners,
// the item widget, the inventory bases, the pick-up and their action and condition.
#pragma once

namespace Tovik {

void RegisterItemV2Classes();

} // namespace Tovik
