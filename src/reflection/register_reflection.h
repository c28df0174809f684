// The reflection folder's registration: the classes of the reflection layer itself.
#pragma once

namespace Tovik {

// Called by the engine's registration in layer order, before InitializeReflection.
void RegisterReflectionClasses();

} // namespace Tovik
