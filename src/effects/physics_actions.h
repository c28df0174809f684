// CForceImpulseAction: pushes a 2D physics object with a fixed or random impulse.
#pragma once

#include "core/math_types.h"
#include "logic/actions/action_logic.h"
#include "reflection/reference_ptr.h"

namespace Tovik {

class CPhysicsObject2D;

class CForceImpulseAction : public CActionLogic {
    TOVIK_CLASS(CForceImpulseAction, CActionLogic)
public:
    // Queues the impulse on the target's body (which wakes it); false without a target.
    bool Execute() override;

    // The impulse the action gives: magnitude times the normalised direction, each fixed or drawn.
    vec2 MakeImpulse() const;

    reference_ptr<CPhysicsObject2D> m_Target;
    bool m_RandomizeValue = false;
    float m_MinValue = 10000.0f;
    float m_MaxValue = 100000.0f;
    float m_Value = 100000.0f;
    bool m_RandomizeDirection = false;
    vec2 m_Direction;
};

// Touches the spring physics classes and their action for registration.
void RegisterPhysicsClasses();

} // namespace Tovik
