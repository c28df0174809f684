// The reflection template instances of the tiles collection: references to the separate game's pieces, area
// and grouping objects and the statue's pieces and slots.
#include "reflection/reference_family.h"

#include "minigames/tiles/positions_minigame.h"
#include "minigames/tiles/separate_minigame.h"
#include "minigames/tiles/statue_minigame.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CPositionsMinigame);
TOVIK_REFERENCE_VECTOR_FAMILY(CPositionsMinigameElement);
TOVIK_REFERENCE_FAMILY(CSeparateMGGameArea);
TOVIK_REFERENCE_FAMILY(CSeparateMGFloatingObject);
TOVIK_REFERENCE_VECTOR_FAMILY(CSeparateMGFloatingObject);
TOVIK_REFERENCE_VECTOR_FAMILY(CSeparateMGGroupingObject);
TOVIK_REFERENCE_FAMILY(CStatueObject);
TOVIK_REFERENCE_FAMILY(CStatueObjectSlot);

} // namespace Tovik
