// The memory collection's class list: memory, sequence and word games.
#pragma once

#include "minigames/framework/minigame_class_list.h"

namespace Tovik {

// The collection's classes, one line a class, in registration order.
std::span<const MinigameClassGetter> MemoryClasses();
// Touches them, so that maps can make them by class name.
void RegisterMemoryClasses();

} // namespace Tovik
