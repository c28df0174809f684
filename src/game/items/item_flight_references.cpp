// The reference template instances of the items: a reference to one item, and the new-object window's list of
// items not yet dropped into the bar.
#include "reflection/reference_family.h"

#include "game/items/item.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CItem);
TOVIK_REFERENCE_VECTOR_FAMILY(CItem);

} // namespace Tovik
