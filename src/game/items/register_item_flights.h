// The registration of the item flights' family: the item flight, the object flight action and the
// new-object window.
#pragma once

namespace Tovik {

// Touches every class of the family in registration order; the game folder's registration calls it.
void RegisterItemFlightClasses();

} // namespace Tovik
