// The mazes collection's class list: the maze, the sliding blocks, the snow dome, the pipes, the electric
// circuit, the lamps and Sokoban.
#pragma once

#include "minigames/framework/minigame_class_list.h"

namespace Tovik {

// The collection's classes, one line a class, in registration order.
std::span<const MinigameClassGetter> MazesClasses();
// Touches them, so that maps can make them by class name.
void RegisterMazesClasses();

} // namespace Tovik
