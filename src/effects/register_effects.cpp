// The effects folder's registration: every class of the folder, one call per family.
#include "effects/register_effects.h"

namespace Tovik {

void RegisterEffectsClasses()
{
}

} // namespace Tovik
