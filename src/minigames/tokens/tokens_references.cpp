// The reflection template instances of the tokens collection: references to the move tokens game's slots
// and tokens and
// the linked sliders.
#include "reflection/reference_family.h"

#include "minigames/tokens/linked_sliders_minigame.h"
#include "minigames/tokens/move_tokens_minigame.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CMoveTokensMGSlot);
TOVIK_REFERENCE_VECTOR_FAMILY(CMoveTokensMGSlot);
TOVIK_REFERENCE_FAMILY(CMoveTokensMGToken);
TOVIK_REFERENCE_FAMILY(CLinkedSlider);
TOVIK_REFERENCE_VECTOR_FAMILY(CLinkedSlider);

} // namespace Tovik
