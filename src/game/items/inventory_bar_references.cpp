// The reference template instances for the fields that point at items, slots and slot bars.
#include "reflection/reference_family.h"

#include "game/items/inventory_base.h"
#include "game/items/inventory_slot.h"
#include "game/items/item.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CItem);
TOVIK_REFERENCE_VECTOR_FAMILY(CItem);
TOVIK_REFERENCE_FAMILY(CSlotBase);
TOVIK_REFERENCE_FAMILY(CInventoryBase);

} // namespace Tovik
