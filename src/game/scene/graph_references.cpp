// The reference template instances for the navigation graph's classes, which the graph's connections,
// characters, actions and condition point at; each is instantiated once here.
#include "reflection/reference_family.h"

#include "game/scene/graph.h"
#include "game/scene/graph_character.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CGraph);
TOVIK_REFERENCE_FAMILY(CGraphNode);
TOVIK_REFERENCE_FAMILY(CGraphConnection);
TOVIK_REFERENCE_FAMILY(CGraphCharacter);

} // namespace Tovik
