// The registration of the particle family: the effect object, the editor form and the particle actions.
#pragma once

namespace Tovik {

// Touches every particle class for registration (before the reflection is initialised).
void RegisterParticleClasses();

} // namespace Tovik
