// The classes that show the item in hand, in registration order.
#include "game/items/register_inventory_show.h"

#include "game/items/grabbed_item_icon.h"

namespace Tovik {

void RegisterInventoryShowClasses()
{
    CGrabbedItemIcon::GetStaticClass();
}

} // namespace Tovik
