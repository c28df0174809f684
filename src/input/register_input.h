// The input folder's registration: its classes, and the services it gives the folders below it.
#pragma once

namespace Tovik {

// Registers the cursor classes (before InitializeReflection) and installs the hierarchy's input reset and
// picking block. Called by the engine's registration in layer
// order; tests of this folder call it themselves.
void RegisterInputClasses();

} // namespace Tovik
