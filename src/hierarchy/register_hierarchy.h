// The hierarchy folder's registration: its classes, and the services it gives the folders below it.
#pragma once

namespace Tovik {

// Registers the hierarchy's classes (before InitializeReflection), installs the owner world matrix of the
// graphics layer's drawables and the world-position hooks of the hierarchy. Called by the engine's
// registration in layer order; tests of this folder call it themselves.
void RegisterHierarchyClasses();

} // namespace Tovik
