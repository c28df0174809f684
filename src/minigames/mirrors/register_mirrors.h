// The mirrors collection's class list: colour mixing, the moving mirrors, the shooting range and the cables'
// rope (the rest of the cables as they land).
#pragma once

#include "minigames/framework/minigame_class_list.h"

namespace Tovik {

// The collection's classes, one line a class, in registration order.
std::span<const MinigameClassGetter> MirrorsClasses();
// Touches them, so that maps can make them by class name.
void RegisterMirrorsClasses();

} // namespace Tovik
