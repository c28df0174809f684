// The match-many collection's class list.
#pragma once

#include "minigames/framework/minigame_class_list.h"

namespace Tovik {

// The collection's classes, one line a class, in registration order.
std::span<const MinigameClassGetter> MatchManyClasses();
// Touches them, so that maps can make them by class name.
void RegisterMatchManyClasses();

} // namespace Tovik
