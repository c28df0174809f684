// The reflection template instances of the mazes collection: the references to the circuit's fragments.
// The other games' references (to widgets and particle effects) are the widgets' and the effects' own
// instances.
#include "reflection/reference_family.h"

#include "minigames/mazes/circuit_minigame.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CCircuitFragment);

} // namespace Tovik
