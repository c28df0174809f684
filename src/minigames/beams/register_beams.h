// The beams collection's class list: light beams, gear trains, gears on pins and rotating parts.
#pragma once

#include "minigames/framework/minigame_class_list.h"

namespace Tovik {

// The collection's classes, one line a class, in registration order.
std::span<const MinigameClassGetter> BeamsClasses();
// Touches them, so that maps can make them by class name.
void RegisterBeamsClasses();

} // namespace Tovik
