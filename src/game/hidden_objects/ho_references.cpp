// The reference template instances of the hidden-object scenes: the references to their instances and
// items, their minigames with the minigames' backgrounds and configurations, the custom maps that hold the
// minigames, and the instance's list of items to collect.
#include "reflection/reference_family.h"

#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_item.h"
#include "game/hidden_objects/ho_minigame.h"
#include "project/project_nodes.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CHOInstance);
TOVIK_REFERENCE_FAMILY(CHOItemBase);
TOVIK_REFERENCE_VECTOR_FAMILY(CHOItemBase);
TOVIK_REFERENCE_FAMILY(CHoMinigameBase);
TOVIK_REFERENCE_FAMILY(CHoMinigameBackground);
TOVIK_REFERENCE_FAMILY(CHoMinigameConfig);
TOVIK_REFERENCE_FAMILY(CProject_CustomMap);

} // namespace Tovik
