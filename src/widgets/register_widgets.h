// The widgets folder's registration: every widget class in the unit's order, and the hooks the widgets
// answer for the hierarchy.
#pragma once

namespace Tovik {

// Called by the engine's registration in layer order, before InitializeReflection; tests of this folder call
// it themselves.
void RegisterWidgetsClasses();

} // namespace Tovik
