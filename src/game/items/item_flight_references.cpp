// The reference template instances of the new-object window's list of items not yet dropped into the bar.
#include "reflection/reference_family.h"

#include "game/items/item.h"

namespace Tovik {

TOVIK_REFERENCE_VECTOR_FAMILY(CItem);

} // namespace Tovik
