// CTriggerWaverAction: switches a waver on or off and queues a gradual change of its frequency and
// amplitude.
#pragma once

#include "logic/actions/action_logic.h"
#include "reflection/reference_ptr.h"

namespace Tovik {

class CWaver;

class CTriggerWaverAction : public CActionLogic {
    TOVIK_CLASS(CTriggerWaverAction, CActionLogic)
public:
    // Sets "Active", clears the queue when asked, then queues the change; false without a waver.
    bool Execute() override;

    reference_ptr<CWaver> m_Waver;
    bool m_Activate = true;
    bool m_ChangeAmplitude = false;
    bool m_ChangeFrequency = false;
    bool m_ClearWaverChanges = false;
    float m_Amplitude = 0.0f;
    float m_Frequency = 0.0f;
    float m_ChangeTime = 0.0f;
    float m_ChangeDelay = 0.0f;
};

} // namespace Tovik
