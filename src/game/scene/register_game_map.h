// The registration of the game map's family: the map, its pointer, locations and connectors, and the map
// actions; with the services the map answers (the map-element action's slot, the project's map lookup).
#pragma once

namespace Tovik {

// Touches every class of the family in registration order and installs the services; safe to repeat.
void RegisterGameMapClasses();

} // namespace Tovik
