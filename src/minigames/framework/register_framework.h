// The minigame framework's registration.
#pragma once

#include "minigames/framework/minigame_class_list.h"

namespace Tovik {

// The framework's classes, in registration order.
std::span<const MinigameClassGetter> MinigameFrameworkClasses();
// Touches the framework's classes.
void RegisterMinigameFrameworkClasses();
// Installs the framework's answers to the folders below: the minigame-finished question of the conditions
// and the hint search's minigame query with the play-through's minigame step.
void InstallMinigameFrameworkServices();

} // namespace Tovik
