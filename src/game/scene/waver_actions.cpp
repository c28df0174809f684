// The waver action: activation, the optional clearing of the queued changes and the new change.
#include "game/scene/waver_actions.h"

#include "game/scene/waver.h"
#include "reflection/class_binder.h"

namespace Tovik {

// Applies one trigger to a CWaver: it sets the active flag, then edits the queue that the waver's
// own Update works through. A change queued together with a deactivation therefore waits, its
// delay included, until the waver is active again.
bool CTriggerWaverAction::Execute()
{
    std::shared_ptr<CWaver> waver = m_Waver.Lock();
    if (!waver)
        return false;
    waver->SetActive(m_Activate);
    int what = 0;
    if (m_ChangeAmplitude)
        what |= CWaverBase::kChangeAmplitude;
    if (m_ChangeFrequency)
        what |= CWaverBase::kChangeFrequency;
    // Must come before the new change is added, or that would be dropped too. Parameters already
    // moved part of the way stay where they are.
    if (m_ClearWaverChanges)
        waver->ClearParameterChanges();
    if (what != 0)
        waver->AddParameterChange(m_ChangeTime, m_Frequency, m_Amplitude, what, m_ChangeDelay);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CTriggerWaverAction, 0)
{
    bind.Field("Waver", &CTriggerWaverAction::m_Waver);
    bind.Field("Activate", &CTriggerWaverAction::m_Activate);
    bind.Field("Change Amplitude", &CTriggerWaverAction::m_ChangeAmplitude);
    bind.Field("Change Frequency", &CTriggerWaverAction::m_ChangeFrequency);
    bind.Field("Clear waver changes", &CTriggerWaverAction::m_ClearWaverChanges);
    bind.Field("Amplitude", &CTriggerWaverAction::m_Amplitude);
    bind.Field("Frequency", &CTriggerWaverAction::m_Frequency);
    bind.Field("Change Time", &CTriggerWaverAction::m_ChangeTime);
    bind.Field("Change Delay", &CTriggerWaverAction::m_ChangeDelay);
}

} // namespace Tovik
