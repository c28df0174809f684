// The reference template instances of the tutorials: the tutorial step the hide-tutorial action names.
#include "reflection/reference_family.h"

#include "game/hud/tutorial.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CTutorialObject);

} // namespace Tovik
