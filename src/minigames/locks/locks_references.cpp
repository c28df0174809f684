// The reflection template instances of the locks collection: the references its games' fields hold to
// their pieces.
#include "reflection/reference_family.h"

#include "minigames/framework/minigame_object.h"
#include "minigames/locks/crossed_wires_minigame.h"
#include "minigames/locks/dice_minigame.h"
#include "minigames/locks/gears_and_story_minigame.h"
#include "minigames/locks/intersecting_circles_minigame.h"
#include "minigames/locks/meter_minigame.h"
#include "minigames/locks/padlock_minigame.h"
#include "minigames/locks/rotating_icons_minigame.h"
#include "scenario/scenario.h"

namespace Tovik {

// Instantiates in one place the reflection support for references to the classes the locks' games
// use, and has no run-time logic of its own. The vector form goes beside the plain one where a
// class is also held in lists, as "Connected Elements" holds its rings.
TOVIK_REFERENCE_FAMILY(CMinigameObject);
TOVIK_REFERENCE_VECTOR_FAMILY(CMinigameObject);
TOVIK_REFERENCE_FAMILY(CDiceObject);
TOVIK_REFERENCE_FAMILY(CPadlockObject);
TOVIK_REFERENCE_FAMILY(CCrossedWiresMGElement);
TOVIK_REFERENCE_VECTOR_FAMILY(CCrossedWiresMGElement);
TOVIK_REFERENCE_FAMILY(CMeter);
TOVIK_REFERENCE_FAMILY(CRotatingIcon);
TOVIK_REFERENCE_FAMILY(CRotationStopPoint);
TOVIK_REFERENCE_FAMILY(CGearGAS);
TOVIK_REFERENCE_VECTOR_FAMILY(CGearGAS);
TOVIK_REFERENCE_FAMILY(CCirclesMinigameElement);
TOVIK_REFERENCE_VECTOR_FAMILY(CCirclesMinigameElement);
TOVIK_REFERENCE_FAMILY(CStoryPartGAS);
// CScenario is listed in the vector form alone; the meter, for one, keeps its scenarios as a list
// indexed by proper step.
TOVIK_REFERENCE_VECTOR_FAMILY(CScenario);

} // namespace Tovik
