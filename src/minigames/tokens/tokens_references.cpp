// The reflection template instances of the tokens collection: references to the move tokens game's slots
// and tokens, the linked sliders, the magic square's elements and its lists of line actions, and the shapes
// fit game's blocks.
#include "reflection/reference_family.h"

#include "logic/actions/custom_actions.h"
#include "minigames/tokens/linked_sliders_minigame.h"
#include "minigames/tokens/magic_square_minigame.h"
#include "minigames/tokens/move_tokens_minigame.h"
#include "minigames/tokens/shapes_fit_minigame.h"
#include "minigames/tokens/visit_once_minigame.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CMoveTokensMGSlot);
TOVIK_REFERENCE_VECTOR_FAMILY(CMoveTokensMGSlot);
TOVIK_REFERENCE_FAMILY(CMoveTokensMGToken);
TOVIK_REFERENCE_FAMILY(CLinkedSlider);
TOVIK_REFERENCE_VECTOR_FAMILY(CLinkedSlider);
TOVIK_REFERENCE_FAMILY(CMagicSquareMGElement);
TOVIK_REFERENCE_VECTOR_FAMILY(CMagicSquareMGElement);
TOVIK_REFERENCE_VECTOR_FAMILY(CCustomAction);
TOVIK_REFERENCE_FAMILY(CMinigameObject);
TOVIK_REFERENCE_VECTOR_FAMILY(CMinigameObject);
TOVIK_REFERENCE_FAMILY(CVisitOnceMGSlot);
TOVIK_REFERENCE_VECTOR_FAMILY(CVisitOnceMGSlot);
TOVIK_REFERENCE_FAMILY(CVisitOnceMGToken);

} // namespace Tovik
