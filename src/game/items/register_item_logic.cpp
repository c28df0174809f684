// The item room's actions and conditions, in registration order.
#include "game/items/register_item_logic.h"

#include "game/items/inventory_actions.h"
#include "game/items/item_actions.h"
#include "game/items/item_conditions.h"

namespace Tovik {

// Requests the static class of the item and inventory bar actions first and of the item conditions
// after them. The results are dropped, so the calls matter only for their effect, and a class
// added to this family needs its own call here.
void RegisterItemLogicClasses()
{
    CAddItemAction::GetStaticClass();
    CDestroyItemAction::GetStaticClass();
    CDestroyZullObjectAction::GetStaticClass();
    CDropItemAction::GetStaticClass();
    CInsertItemToBox::GetStaticClass();
    CBlockInventoryAction::GetStaticClass();
    CFreezeInventoryAction::GetStaticClass();
    CUseItemAction::GetStaticClass();
    CSetInventoryAutoHidingAction::GetStaticClass();
    CItemPickedCondition::GetStaticClass();
    CItemOnMapCondition::GetStaticClass();
    CItemInInvCondition::GetStaticClass();
    CItemUsedUpCondition::GetStaticClass();
    CItemIsCompletedCondition::GetStaticClass();
    CItemInBoxCondition::GetStaticClass();
}

} // namespace Tovik
