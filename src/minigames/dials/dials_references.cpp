// The reflection template instances of the dials collection: references to the adder's pieces and to the
// tracing game's ladle.
#include "reflection/reference_family.h"

#include "minigames/dials/grog_minigame.h"
#include "minigames/dials/number_adder.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CAdderElement);
TOVIK_REFERENCE_VECTOR_FAMILY(CAdderElement);
TOVIK_REFERENCE_FAMILY(CGrogLadleObject);

} // namespace Tovik
