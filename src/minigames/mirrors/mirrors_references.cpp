// The reflection template instances of the mirrors collection: the item objects' reference to their colour
// mixing minigame.
#include "reflection/reference_family.h"

#include "minigames/mirrors/mix_colors_minigame.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CMixColorsMinigame);

} // namespace Tovik
