// The item flights' class list, in registration order.
#include "game/items/register_item_flights.h"

#include "game/items/item_flight.h"
#include "game/items/new_object_panel.h"
#include "game/scene/object_flight_action.h"

namespace Tovik {

void RegisterItemFlightClasses()
{
    CItemFlight::GetStaticClass();
    CObjectFlightAction::GetStaticClass();
    CNewObjectPanel::GetStaticClass();
}

} // namespace Tovik
