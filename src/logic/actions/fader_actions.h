// CTriggerFaderAction: switches a fader widget on or off and sets its damping and fade range.
#pragma once

#include "logic/actions/action_logic.h"
#include "reflection/reference_ptr.h"

namespace Tovik {

class CFader;

class CTriggerFaderAction : public CActionLogic {
    TOVIK_CLASS(CTriggerFaderAction, CActionLogic)
public:
    // Sets "Active", then the fade range and the damping when asked; false without a fader.
    bool Execute() override;

    bool m_Activate = true;
    reference_ptr<CFader> m_Fader;
    bool m_SetDamping = false;
    float m_DampingTime = 0.0f;
    bool m_SetFade = false;
    float m_MinimumFade = 0.0f;
    float m_MaximumFade = 0.0f;
};

} // namespace Tovik
