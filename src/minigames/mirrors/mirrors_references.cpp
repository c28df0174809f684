// The reflection template instances of the mirrors collection: the item objects' reference to their colour
// mixing minigame, and the mirror boards' references to the pieces their boxes hold.
#include "reflection/reference_family.h"

#include "minigames/mirrors/mix_colors_minigame.h"
#include "minigames/mirrors/move_mirrors_minigame.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CMixColorsMinigame);
TOVIK_REFERENCE_FAMILY(CMoveMirrorsMGMirror);
TOVIK_REFERENCE_FAMILY(CMoveMirrorsMGEmiter);
TOVIK_REFERENCE_FAMILY(CMoveMirrorsMGTarget);

} // namespace Tovik
