// The inventory bar's class list.
#include "game/items/register_inventory.h"

#include "game/items/inventory.h"

namespace Tovik {

void RegisterInventoryClasses()
{
    CInventory::GetStaticClass();
}

} // namespace Tovik
