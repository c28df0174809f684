// The explicit list of reflected classes the engine registers. Static libraries drop object files that
// nothing references, so classes are never registered by static initialisers: each folder offers one
// registration function, and RegisterEngineClasses calls them in layer order.
#pragma once

#include <string>
#include <vector>

namespace Tovik {

// Makes the descriptor of every engine class (bases are made on the way) and installs the services each
// folder gives the folders below it. Touches no manager; call it before InitializeReflection.
void RegisterEngineClasses();
// The same for the folders below the game's only (what the game's and the minigames' classes stand on).
void RegisterClassesBelowGame();

// Every hook of the service records that nothing has installed, each as "hook (the folder or subsystem
// that answers it)", record by record in layer order; the start-up log names them.
std::vector<std::string> ListWaitingServices();

} // namespace Tovik
