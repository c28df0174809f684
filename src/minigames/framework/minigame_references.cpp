// The reference template instances of the minigame framework: the minigames the actions, the stage and
// multi minigames name, the stage list, and the guidelines pop-up of the minigame base.
#include "reflection/reference_family.h"

#include "game/hud/zoom_content.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/stage_minigame.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CBaseMinigame);
TOVIK_REFERENCE_VECTOR_FAMILY(CBaseMinigame);
TOVIK_REFERENCE_FAMILY(CStageMinigame);
TOVIK_REFERENCE_FAMILY(CPopUpContent);

} // namespace Tovik
