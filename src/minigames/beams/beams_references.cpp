// The reflection template instances of the beams collection: references to its pieces.
#include "reflection/reference_family.h"

#include "minigames/beams/lantern_minigame.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CLanternPart);

} // namespace Tovik
