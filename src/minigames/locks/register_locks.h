// The locks collection's class list: locks, codes and devices.
#pragma once

#include "minigames/framework/minigame_class_list.h"

namespace Tovik {

// The collection's classes, one line a class, in registration order.
std::span<const MinigameClassGetter> LocksClasses();
// Touches them, so that maps can make them by class name.
void RegisterLocksClasses();

} // namespace Tovik
