// The rotating collection's class list: rotating fields and linked buttons.
#pragma once

#include "minigames/framework/minigame_class_list.h"

namespace Tovik {

// The collection's classes, one line a class, in registration order.
std::span<const MinigameClassGetter> RotatingClasses();
// Touches them, so that maps can make them by class name.
void RegisterRotatingClasses();

} // namespace Tovik
