// The reflection template instances of the mirrors collection: the item objects' reference to their colour
// mixing minigame, the mirror boards' references to the pieces their boxes hold, and the shooting range's
// references to its rows, cowboys and window, and the cables' references to their plugs, ropes, boards and
// symbol panels.
#include "reflection/reference_family.h"

#include "minigames/mirrors/cables_minigame.h"
#include "minigames/mirrors/mix_colors_minigame.h"
#include "minigames/mirrors/move_mirrors_minigame.h"
#include "minigames/mirrors/physics_cable_object.h"
#include "minigames/mirrors/shooting_range_minigame.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CMixColorsMinigame);
TOVIK_REFERENCE_FAMILY(CMoveMirrorsMGMirror);
TOVIK_REFERENCE_FAMILY(CMoveMirrorsMGEmiter);
TOVIK_REFERENCE_FAMILY(CMoveMirrorsMGTarget);
TOVIK_REFERENCE_FAMILY(CCowboyRow);
TOVIK_REFERENCE_FAMILY(CCowboy);
TOVIK_REFERENCE_FAMILY(CShootingArea);
TOVIK_REFERENCE_FAMILY(CCableLink);
TOVIK_REFERENCE_FAMILY(CCableConnector);
TOVIK_REFERENCE_FAMILY(CCablesMinigame);
TOVIK_REFERENCE_FAMILY(CPhysicsCableObject);
TOVIK_REFERENCE_VECTOR_FAMILY(CCableConnector);
TOVIK_REFERENCE_VECTOR_FAMILY(CPanel);

} // namespace Tovik
