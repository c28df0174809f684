// The reference template instance of the hint system's compass ("Hint compass").
#include "reflection/reference_family.h"

#include "game/hud/hint_compass.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CHintCompass);

} // namespace Tovik
