// The reference template instances for the classes that the fields of actions and conditions point at,
// in one place so that each is instantiated once.
#include "reflection/reference_family.h"

#include "logic/actions/cutscene_actions.h"
#include "scenario/hierarchy_switcher.h"
#include "widgets/widget.h"

namespace Tovik {

TOVIK_REFERENCE_VECTOR_FAMILY(CWidget);
TOVIK_REFERENCE_FAMILY(CHierarchySwitcher);
TOVIK_REFERENCE_FAMILY(CPanel);

} // namespace Tovik
