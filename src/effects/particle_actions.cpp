// The particle effect actions and the reference template instances of their target.
#include "effects/particle_actions.h"

#include "effects/particle_effect.h"
#include "reflection/class_binder.h"
#include "reflection/reference_family.h"

namespace Tovik {

// Carries play and stop requests from the action system to a referenced particle effect. Both
// actions lock the reference for the length of the call and fail when it gives no object.
TOVIK_REFERENCE_FAMILY(CParticleEffect2D);

bool CPlayFXAction::Execute()
{
    std::shared_ptr<CParticleEffect2D> effect = m_Particle.Lock();
    if (!effect)
        return false;
    // Play alone would return at once on a playing effect whose emitters were stopped, so this
    // call clears that stop first.
    effect->ResumeEmitting();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CPlayFXAction, 0)
{
    bind.Field("Particle", &CPlayFXAction::m_Particle)
        .Description("Target ParticleEffect to be played by this action.");
}

bool CStopFXAction::Execute()
{
    std::shared_ptr<CParticleEffect2D> effect = m_Particle.Lock();
    if (!effect)
        return false;
    if (m_StopOnlyEmitters)
        effect->StopEmitters();
    else
        effect->Stop();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CStopFXAction, 0)
{
    bind.Field("Particle", &CStopFXAction::m_Particle)
        .Description("Select a ParticleEffect to be stopped by this action.");
    bind.Field("Stop only emitters", &CStopFXAction::m_StopOnlyEmitters)
        .Description(
            "When selected, only particle emitters will be stopped. Already generated particles will "
            "remain in the game until they expire.");
}

} // namespace Tovik
