// The reference template instances for the fields that point at slots and slot bars.
#include "reflection/reference_family.h"

#include "game/items/inventory_base.h"
#include "game/items/inventory_slot.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CSlotBase);
TOVIK_REFERENCE_FAMILY(CInventoryBase);

} // namespace Tovik
