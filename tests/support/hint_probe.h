// An action fired in the hint's probe, as the hint search fires a list: whether it answered the probe (a
// hit), with the probe state cleared before and after and the mode off again.
#pragma once

#include "logic/actions/action_logic.h"

namespace TovikTest {

inline bool FiresAProbeHit(Tovik::CActionLogic& action)
{
    Tovik::ClearStaticMap();
    Tovik::SetHintProbeMode(true);
    action.Fire();
    Tovik::SetHintProbeMode(false);
    const bool hit = Tovik::IsHintProbeHit();
    Tovik::ClearStaticMap();
    return hit;
}

} // namespace TovikTest
