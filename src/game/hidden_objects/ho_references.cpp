// The reference template instances of the hidden-object scenes: the references to their instances and
// items, and the instance's list of items to collect.
#include "reflection/reference_family.h"

#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_item.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CHOInstance);
TOVIK_REFERENCE_FAMILY(CHOItemBase);
TOVIK_REFERENCE_VECTOR_FAMILY(CHOItemBase);

} // namespace Tovik
