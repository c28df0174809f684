// The effects folder's registration: every class of the folder, one call per family.
#include "effects/register_effects.h"

#include "effects/particle_classes.h"

namespace Tovik {

void RegisterEffectsClasses()
{
    RegisterParticleClasses();
}

} // namespace Tovik
