// The slot bar's class list, in registration order.
#include "game/items/register_inventory_bar.h"

#include "game/items/inventory_base.h"
#include "game/items/inventory_slot.h"
#include "game/items/slide_area.h"

namespace Tovik {

void RegisterInventoryBarClasses()
{
    CInventoryBase::GetStaticClass();
    CSlotBase::GetStaticClass();
    CInventorySlot::GetStaticClass();
    CInventorySlideArea::GetStaticClass();
    CInventoryGrabWidget::GetStaticClass();
}

} // namespace Tovik
