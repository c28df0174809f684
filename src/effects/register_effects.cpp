// The effects folder's registration: every class of the folder, one call per family.
#include "effects/register_effects.h"

#include "effects/cloth_actions.h"
#include "effects/particle_classes.h"
#include "effects/physics_actions.h"

namespace Tovik {

void RegisterEffectsClasses()
{
    RegisterPhysicsClasses();
    RegisterClothClasses();
    RegisterParticleClasses();
}

} // namespace Tovik
