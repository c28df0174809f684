// The reference template instances for the scenario classes that fields of this and higher folders point
// at, so that each is instantiated once.
#include "reflection/reference_family.h"

#include "scenario/scenario.h"
#include "scenario/timer.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CScenario);
TOVIK_REFERENCE_FAMILY(CTimer);

} // namespace Tovik
