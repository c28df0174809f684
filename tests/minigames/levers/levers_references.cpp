// The reflection template instances of the lever collection: references to its minigame.
#include "reflection/reference_family.h"

#include "minigames/levers/lever_minigame.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CLeverMinigame);

} // namespace Tovik
