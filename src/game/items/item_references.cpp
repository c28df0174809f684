// The reference template instances of the items: a reference to one item, the new-object window's list of
// items not yet dropped into the bar, and the references to a scene item object and an item box.
#include "reflection/reference_family.h"

#include "game/items/item.h"
#include "game/items/item_box.h"
#include "game/items/item_object.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CItem);
TOVIK_REFERENCE_VECTOR_FAMILY(CItem);
TOVIK_REFERENCE_FAMILY(CItemObject);
TOVIK_REFERENCE_FAMILY(CItemBox);

} // namespace Tovik
