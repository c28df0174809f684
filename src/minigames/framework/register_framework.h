// The minigame framework's registration.
#pragma once

namespace Tovik {

// Touches the framework's classes and installs its answers to the folders below: the minigame-finished
// question of the conditions and the hint search's minigame query with the play-through's minigame step.
void RegisterMinigameFrameworkClasses();

} // namespace Tovik
