// The second-generation item model's class list, in registration order.
#include "game/items/register_item_v2.h"

#include "game/items/item_v2.h"
#include "game/items/item_v2_appearance.h"
#include "game/items/item_v2_flight.h"
#include "game/items/item_v2_inventory.h"
#include "game/items/item_v2_logic.h"
#include "game/items/item_v2_owner.h"
#include "game/items/item_v2_widget.h"

namespace Tovik {

// Walks the second-generation item classes from the definition and instance through appearances,
// flights, owners and slots to the inventory, and ends with the picked condition and the destroy
// action. Each call requests a static class and drops the result, so it is made only for its
// effect; a class added to the family needs its own call here.
void RegisterItemV2Classes()
{
    CItemV2Def::GetStaticClass();
    CItemV2Instance::GetStaticClass();
    CItemV2Appearance::GetStaticClass();
    CItemV2SimpleAppearance::GetStaticClass();
    CItemAppearancePreset::GetStaticClass();
    CItemsSettings::GetStaticClass();
    CItemV2Animation::GetStaticClass();
    CItemV2Flight::GetStaticClass();
    CItemV2CurveFlight::GetStaticClass();
    CItemV2Owner::GetStaticClass();
    CItemV2Slot::GetStaticClass();
    CItemV2Pickup::GetStaticClass();
    CItemV2InvSlot::GetStaticClass();
    CItemV2Widget::GetStaticClass();
    CItemV2Inventory::GetStaticClass();
    CItemInvSlotsLayout::GetStaticClass();
    CIsItemPickedV2Condition::GetStaticClass();
    CDestroyItemV2Action::GetStaticClass();
}

} // namespace Tovik
