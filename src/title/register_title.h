// The title's class list: its minigames, their pieces and panels, and the two sample classes.
#pragma once

#include "minigames/framework/minigame_class_list.h"

namespace Tovik {

// The title's minigame classes, one line a class, in registration order.
std::span<const MinigameClassGetter> TitleMinigameClasses();
// Touches every title class (the sample classes, then the minigames'), so that maps can make them by class
// name; the composition root calls it after the minigames' registration.
void RegisterTitleClasses();

} // namespace Tovik
