// The reflection template instances of the rotating collection: references to the lock buttons.
#include "reflection/reference_family.h"

#include "minigames/rotating/rotating_fields_minigame.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CLockButton);

} // namespace Tovik
