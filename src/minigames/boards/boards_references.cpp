// The reflection template instances of the boards collection. The games' references to widgets, panels,
// scenarios and pathpoints are the widgets', the logic's and the framework's own instances.
#include "reflection/reference_family.h"

#include "minigames/boards/ball_drop_minigame.h"
#include "minigames/boards/claw_machine_minigame.h"
#include "minigames/boards/harbour_minigame.h"
#include "minigames/boards/memo_gate_minigame.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CBallDropMinigame);
TOVIK_REFERENCE_FAMILY(CBDBlocksRow);
TOVIK_REFERENCE_FAMILY(CAutomatJoystick);
TOVIK_REFERENCE_FAMILY(CMemoGem);
TOVIK_REFERENCE_FAMILY(CHarbor);
TOVIK_REFERENCE_FAMILY(CHarborMGShip);
} // namespace Tovik
