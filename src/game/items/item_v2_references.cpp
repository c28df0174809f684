// The reference template instances of the second-generation item model: the references between its
// definitions, instances, owners, widgets, appearances, flights and inventories, and the layout's list of
// slots.
#include "reflection/reference_family.h"

#include "game/items/item_v2.h"
#include "game/items/item_v2_appearance.h"
#include "game/items/item_v2_flight.h"
#include "game/items/item_v2_inventory.h"
#include "game/items/item_v2_owner.h"
#include "game/items/item_v2_widget.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CItemV2Def);
TOVIK_REFERENCE_FAMILY(CItemV2Instance);
TOVIK_REFERENCE_FAMILY(CItemV2Owner);
TOVIK_REFERENCE_VECTOR_FAMILY(CItemV2Owner);
TOVIK_REFERENCE_FAMILY(CItemV2Inventory);
TOVIK_REFERENCE_FAMILY(CItemInvSlotsLayout);
TOVIK_REFERENCE_FAMILY(CItemV2Widget);
TOVIK_REFERENCE_FAMILY(CItemV2Appearance);
TOVIK_REFERENCE_FAMILY(CItemV2Animation);

} // namespace Tovik
