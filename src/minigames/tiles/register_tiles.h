// The tiles collection's class list: the tile and piece games.
#pragma once

#include "minigames/framework/minigame_class_list.h"

namespace Tovik {

// The collection's classes, one line a class, in registration order.
std::span<const MinigameClassGetter> TilesClasses();
// Touches them, so that maps can make them by class name.
void RegisterTilesClasses();

} // namespace Tovik
