// The reflection template instances of the memory collection: the references to a sequence.
#include "reflection/reference_family.h"

#include "minigames/memory/sequence_minigame.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CSequenceList);

} // namespace Tovik
