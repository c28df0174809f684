// The scene room's registration: its classes and the service slots they answer.
#pragma once

namespace Tovik {

// Touches every class of src/game/scene/ and installs the scene services; safe to repeat.
void RegisterSceneClasses();
// The scene room's answers to the logic folder (game objects, locations, active elements, the game map).
void InstallSceneServices();

} // namespace Tovik
