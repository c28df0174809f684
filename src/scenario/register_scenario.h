// The scenario folder's registration: the scene, scenario, track, key, timer and timed-action classes.
#pragma once

namespace Tovik {

// Called by the engine's registration in layer order, before InitializeReflection; tests of this folder call
// it themselves.
void RegisterScenarioClasses();

} // namespace Tovik
