// The boards collection's class list: route graphs, boards read from text and physics puzzles.
#pragma once

#include "minigames/framework/minigame_class_list.h"

namespace Tovik {

// The collection's classes, one line a class, in registration order.
std::span<const MinigameClassGetter> BoardsClasses();
// Touches them, so that maps can make them by class name.
void RegisterBoardsClasses();

} // namespace Tovik
