// The item room's class list, in registration order.
#include "game/items/register_items.h"

#include "game/items/item.h"
#include "game/items/item_box.h"
#include "game/items/item_object.h"

namespace Tovik {

void RegisterItemClasses()
{
    CItem::GetStaticClass();
    CItemObject::GetStaticClass();
    CItemBox::GetStaticClass();
}

} // namespace Tovik
