// The fader action: activation, then the optional fade range and damping time.
#include "logic/actions/fader_actions.h"

#include "reflection/class_binder.h"
#include "reflection/reference_family.h"
#include "widgets/fader.h"

namespace Tovik {

// Applies one trigger to a referenced CFader: Execute writes the active state first, then the fade
// limits and the damping time, each pair or value only behind its own flag.
TOVIK_REFERENCE_FAMILY(CFader);

bool CTriggerFaderAction::Execute()
{
    std::shared_ptr<CFader> fader = m_Fader.Lock();
    if (!fader)
        return false;
    fader->SetActive(m_Activate);
    // With the flag off the fader's present limits are left alone. With it on both are written, so
    // a limit left at its default goes out as 0.
    if (m_SetFade) {
        fader->SetMinFade(m_MinimumFade);
        fader->SetMaxFade(m_MaximumFade);
    }
    if (m_SetDamping)
        fader->SetDampingTime(m_DampingTime);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CTriggerFaderAction, 0)
{
    bind.Field("Activate", &CTriggerFaderAction::m_Activate);
    bind.Field("Fader", &CTriggerFaderAction::m_Fader);
    bind.Field("Set Damping", &CTriggerFaderAction::m_SetDamping);
    bind.Field("Damping Time", &CTriggerFaderAction::m_DampingTime);
    bind.Field("Set Fade", &CTriggerFaderAction::m_SetFade);
    bind.Field("Minimum Fade", &CTriggerFaderAction::m_MinimumFade);
    bind.Field("Maximum Fade", &CTriggerFaderAction::m_MaximumFade);
}

} // namespace Tovik
