// The registration of the actions and conditions that call functions and custom actions by name, drive
// animations, change scene and widget states, reach outside the scene, and ask about scene objects.
#pragma once

namespace Tovik {

// Touches every class of those families, in registration order.
void RegisterSceneLogicClasses();

} // namespace Tovik
