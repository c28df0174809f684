// The item room's class list: items, scene item objects and item boxes.
#pragma once

namespace Tovik {

void RegisterItemClasses();

} // namespace Tovik
