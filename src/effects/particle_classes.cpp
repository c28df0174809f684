// The particle classes touched for registration.
#include "effects/particle_classes.h"

#include "effects/particle_actions.h"
#include "effects/particle_effect.h"
#include "effects/particle_system.h"

namespace Tovik {

// Asks each particle class for its static class and discards the result; a new particle class
// needs its own line here to be touched.
void RegisterParticleClasses()
{
    CParticleEffect2D::GetStaticClass();
    CParticleSystem::GetStaticClass();
    CEmitter2D::GetStaticClass();
    CParticle2D::GetStaticClass();
    CPlayFXAction::GetStaticClass();
    CStopFXAction::GetStaticClass();
}

} // namespace Tovik
