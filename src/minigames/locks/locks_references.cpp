// The reflection template instances of the locks collection: references to the check solution game's
// connectors and to
// the dice links' dice.
#include "reflection/reference_family.h"

#include "minigames/framework/minigame_object.h"
#include "minigames/locks/dice_minigame.h"
#include "minigames/locks/padlock_minigame.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CMinigameObject);
TOVIK_REFERENCE_VECTOR_FAMILY(CMinigameObject);
TOVIK_REFERENCE_FAMILY(CDiceObject);
TOVIK_REFERENCE_FAMILY(CPadlockObject);

} // namespace Tovik
