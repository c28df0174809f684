// The reference template instances for the game map's classes and the objects its fields point at; each
// is instantiated once here.
#include "reflection/reference_family.h"

#include "game/scene/game_map.h"
#include "game/scene/game_map_location.h"
#include "game/scene/progress_controllers.h"
#include "project/project_nodes.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CGameMap);
TOVIK_REFERENCE_FAMILY(CGameMapLocation);
TOVIK_REFERENCE_FAMILY(CProgressControler);
TOVIK_REFERENCE_FAMILY(CHierarchyRoot);
TOVIK_REFERENCE_FAMILY(CProject_Location);
TOVIK_REFERENCE_VECTOR_FAMILY(CHierarchyObject);

} // namespace Tovik
