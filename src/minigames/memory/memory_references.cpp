// The reflection template instances of the memory collection: the references to a sequence and the list of
// a riddle's letter tiles.
#include "reflection/reference_family.h"

#include "minigames/memory/riddle_minigame.h"
#include "minigames/memory/sequence_minigame.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CSequenceList);
TOVIK_REFERENCE_FAMILY(CRiddleLetter);
TOVIK_REFERENCE_VECTOR_FAMILY(CRiddleLetter);

} // namespace Tovik
