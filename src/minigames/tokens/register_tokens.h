// The tokens collection's class list: tokens, sliders, letters, shapes and the magic square.
#pragma once

#include "minigames/framework/minigame_class_list.h"

namespace Tovik {

// The collection's classes, one line a class, in registration order.
std::span<const MinigameClassGetter> TokensClasses();
// Touches them, so that maps can make them by class name.
void RegisterTokensClasses();

} // namespace Tovik
