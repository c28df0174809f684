// The reflection template instances of the locks collection: references to the check solution game's
// connectors.
#include "reflection/reference_family.h"

#include "minigames/framework/minigame_object.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CMinigameObject);
TOVIK_REFERENCE_VECTOR_FAMILY(CMinigameObject);

} // namespace Tovik
