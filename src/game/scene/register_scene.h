// The scene room's registration: its classes and the service slots they answer.
#pragma once

namespace Tovik {

// Touches every class of src/game/scene/ and installs the scene services; safe to repeat.
void RegisterSceneClasses();
// The logic folder's slots for game objects, locations and active elements.
void InstallSceneServices();

} // namespace Tovik
