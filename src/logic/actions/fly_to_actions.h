// The fly-to actions: move a 2D object to another object's current position, straight (CFlyToAction) or
// along a sine wave around the straight line (CFlyToSinAction), by time or by speed.
#pragma once

#include "logic/actions/action_logic.h"

#include <cstdint>

namespace Tovik {

class CHierarchyObject2D;
class CObject2DFlight;

class CFlyToAction : public CActionLogic {
    TOVIK_CLASS(CFlyToAction, CActionLogic)
public:
    // Starts the flight from the target's global position to the end object's (both read now); false
    // when either object is missing. A flight that refuses to start (bad type, time or speed) still
    // answers true.
    bool Execute() override;
    virtual std::shared_ptr<CObject2DFlight> CreateFlight();

    reference_ptr<CHierarchyObject2D> m_TargetObject2D;
    reference_ptr<CHierarchyObject2D> m_EndPositionObject2D;
    // 0 by time ("Type Value" in seconds), 1 by speed (units per second).
    int32_t m_Type = 0;
    float m_TypeValue = 1.0f;

protected:
    bool IsMovementUnderWay() const override;
    // "OnFlightFinished" of the target, with its class's hook.
    void FireMovementEnd() override;

private:
    // The flight the last run started, while the target holds it.
    std::weak_ptr<CObject2DFlight> m_flight;
};

class CFlyToSinAction : public CFlyToAction {
    TOVIK_CLASS(CFlyToSinAction, CFlyToAction)
public:
    std::shared_ptr<CObject2DFlight> CreateFlight() override;

    float m_Amplitude = 10.0f;
    int32_t m_Repetitions = 1;
};

} // namespace Tovik
