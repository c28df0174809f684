// The force-impulse action: the magnitude and direction, fixed or drawn from the C library's generator.
#include "effects/physics_actions.h"

#include "effects/physics_body.h"
#include "platform/random.h"
#include "reflection/class_binder.h"

#include <cmath>

namespace Tovik {

namespace {

// One draw as a fraction 0 .. 0.9999 in steps of 0.0001.
float ImpulseRandomFraction()
{
    return float(RandomNumber() % 10000) / 10000.0f;
}

} // namespace

vec2 CForceImpulseAction::MakeImpulse() const
{
    // The maximum itself is never drawn: with the default bounds 10000 and 100000, a fraction of
    // 0.5 gives 55000 and the top fraction 0.9999 gives 99991.
    const float magnitude =
        m_RandomizeValue ? m_MinValue + (m_MaxValue - m_MinValue) * ImpulseRandomFraction() : m_Value;
    vec2 direction = m_Direction;
    if (m_RandomizeDirection) {
        // The factor is a full turn in radians, so a fraction of 0.25 points along positive y.
        const float angle = ImpulseRandomFraction() * 6.2831855f;
        direction = {std::cos(angle), std::sin(angle)};
    }
    const float lengthSquared = direction.x * direction.x + direction.y * direction.y;
    // A zero direction skips the division and gives a zero impulse; (3, 4) has squared length 25
    // and becomes (0.6, 0.8).
    if (lengthSquared != 0.0f)
        direction = direction * (1.0f / std::sqrt(lengthSquared));
    return direction * magnitude;
}

bool CForceImpulseAction::Execute()
{
    std::shared_ptr<CPhysicsObject2D> target = m_Target.Lock();
    if (!target)
        return false;
    // The target passes the force to its body, if it has one; a point body adds it to its other
    // queued forces for one fixed step and then clears the queue, so the speed gained is impulse /
    // mass * step.
    target->AddForce(MakeImpulse());
    return true;
}

TOVIK_IMPLEMENT_CLASS(CForceImpulseAction, 0)
{
    bind.Field("Target", &CForceImpulseAction::m_Target)
        .Description("The force will be applied to target PhysicsObject.");
    bind.Field("Randomize value", &CForceImpulseAction::m_RandomizeValue)
        .Description("Toggles randomization of the impulse force vector value.");
    bind.Field("Min value", &CForceImpulseAction::m_MinValue)
        .Description("Lower bound of the random force value.");
    bind.Field("Max value", &CForceImpulseAction::m_MaxValue)
        .Description("Upper bound of the random force value.");
    bind.Field("Value", &CForceImpulseAction::m_Value).Description("Fixed value of the generated impulse.");
    bind.Field("Randomize direction", &CForceImpulseAction::m_RandomizeDirection)
        .Description("Toggles randomization of the impulse force vector direction.");
    bind.Field("Direction", &CForceImpulseAction::m_Direction)
        .Description("Direction vector of the generated impulse.");
}

void RegisterPhysicsClasses()
{
    // The returned descriptors are not used; the calls are made only for their registering effect.
    CPhysicsObject2D::GetStaticClass();
    CPhysicsBody2D::GetStaticClass();
    CPhysicsBodyPoint2D::GetStaticClass();
    CSpringJoint2D::GetStaticClass();
    CForceImpulseAction::GetStaticClass();
}

} // namespace Tovik
