// The item hidden-object game's class list, in registration order.
#include "game/items/register_item_ho.h"

#include "game/items/item_ho.h"
#include "game/items/item_ho_game.h"
#include "game/items/item_ho_inventory.h"

namespace Tovik {

// Requests the static class of each item hidden-object class in a fixed sequence, from the item
// definition to the finish action, and drops the results, so the calls matter only for their
// effect.
void RegisterItemHoClasses()
{
    CIHOSItemDef::GetStaticClass();
    CIHOSItemInstance::GetStaticClass();
    CIHOSItemSlot::GetStaticClass();
    CChangeIHOSListedStateAction::GetStaticClass();
    CIHOSInventory::GetStaticClass();
    CIHOSSlotsLayout::GetStaticClass();
    CIHOSInstance::GetStaticClass();
    CStartIHOSInstanceAction::GetStaticClass();
    CFinishIHOSInstanceAction::GetStaticClass();
}

} // namespace Tovik
