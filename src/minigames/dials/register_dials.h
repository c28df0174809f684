// The dials collection's class list: the number adder, the combination dials and symbol tracing.
#pragma once

#include "minigames/framework/minigame_class_list.h"

namespace Tovik {

// The collection's classes, one line a class, in registration order.
std::span<const MinigameClassGetter> DialsClasses();
// Touches them, so that maps can make them by class name.
void RegisterDialsClasses();

} // namespace Tovik
