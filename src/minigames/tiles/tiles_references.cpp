// The reflection template instances of the tiles collection: references to the statue's pieces and slots.
#include "reflection/reference_family.h"

#include "minigames/tiles/statue_minigame.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CStatueObject);
TOVIK_REFERENCE_FAMILY(CStatueObjectSlot);

} // namespace Tovik
