// Spring physics: CPhysicsObject2D, a panel moved by the one point-mass body it carries; the body classes
// CPhysicsBody2D and CPhysicsBodyPoint2D; CSpringJoint2D, a damped spring between two scene objects; and
// IntegrateAxis, the one-axis Euler step that minigame objects built on physics objects use.
#pragma once

#include "core/math_types.h"
#include "core/weak_link.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>
#include <vector>

namespace Tovik {

class CPhysicsBody2D;
class CSpringJoint2D;

// The fixed step of the simulation: a frame runs as many as its time holds (what is left over waits for the
// next frame), so the motion is the same at any frame rate; a frame runs at most kMaxPhysicsSteps, so a
// long stall does not fling the bodies.
inline constexpr float kPhysicsStep = 1.0f / 60.0f;
inline constexpr float kPhysicsRate = 60.0f;
inline constexpr int kMaxPhysicsSteps = 10;

class CPhysicsObject2D : public CPanel {
    TOVIK_CLASS(CPhysicsObject2D, CPanel)
public:
    CPhysicsObject2D();
    ~CPhysicsObject2D() override;

    // The fixed steps of the body that the frame time holds, then the panel's update.
    void Update(float dt) override;
    // The panel's, with no body to step.
    bool IsAtRest() const override;
    // The panel's post-load, then the body: the first object filed under "PhysicsBody".
    void PostLoad() override;
    // The end of a drag wakes the body, and does nothing else.
    void DragEnd(SDragGestureEventInfo* info) override;

    virtual void SetBody(const std::shared_ptr<CPhysicsBody2D>& body);
    // Each passes on to the body; nothing without one.
    virtual void AddJoint(const std::shared_ptr<CSpringJoint2D>& joint);
    virtual void AddForce(const vec2& force);
    virtual void AddConstantForce(const vec2& force);

    std::shared_ptr<CPhysicsBody2D> GetBody() const { return m_body.lock(); }

private:
    // Frame time not yet stepped.
    float m_unsteppedTime = 0.0f;
    // The first object filed under "PhysicsBody" as a body (empty when it is none); warns when there are
    // more.
    std::shared_ptr<CPhysicsBody2D> FindFirstBody(bool warn);

    WeakLink<CPhysicsBody2D> m_body;
};

class CPhysicsBody2D : public CHierarchyObject {
    TOVIK_CLASS(CPhysicsBody2D, CHierarchyObject)
public:
    CPhysicsBody2D();
    ~CPhysicsBody2D() override;

    // Finds the carrying object (the grandparent, else the parent), hands itself to it and, in the game,
    // wakes.
    void PostLoad() override;

    // One simulation step of dt seconds; nothing in this class.
    virtual void Step(float dt, float rate, float time);
    virtual void AddJoint(const std::shared_ptr<CSpringJoint2D>& joint);
    virtual void Wake();
    // A force for the next step only; wakes the body.
    virtual void AddForce(const vec2& force);
    // A force for every step from now on; wakes the body.
    virtual void AddConstantForce(const vec2& force);

    bool IsAwake() const { return m_awake; }
    void SetAwake(bool awake)
    {
        m_awake = awake;
        if (CHierarchyObject* owner = m_ownerObject.Get(); owner && awake)
            owner->WakeInUpdate();
    }
    std::shared_ptr<CHierarchyObject> GetOwnerObject() const { return m_ownerObject.lock(); }
    size_t GetJointCount() const { return m_joints.size(); }

protected:
    WeakLink<CHierarchyObject> m_ownerObject;
    // The same object when it is a 2D object (what a step moves), typed once when it is found.
    WeakLink<CHierarchyObject2D> m_owner2D;
    std::vector<WeakLink<CSpringJoint2D>> m_joints;
    bool m_awake = false;
    std::vector<vec2> m_forces;
    std::vector<vec2> m_constantForces;
};

class CPhysicsBodyPoint2D : public CPhysicsBody2D {
    TOVIK_CLASS(CPhysicsBodyPoint2D, CPhysicsBody2D)
public:
    CPhysicsBodyPoint2D();
    ~CPhysicsBodyPoint2D() override;

    // The spring pass along each joint's axis, then the force pass (explicit Euler); the body falls asleep
    // when its speed drops below 0.001, unless its constant forces and its joints' springs would take it
    // past that speed within a step from standing still; a body on springs also sleeps, its speed dropped,
    // when a step moved it and changed its speed by less than that (it keeps a speed that moves it nowhere).
    void Step(float dt, float rate, float time) override;
    // "Mass" takes its inverse mass from the stored value.
    void PostLoad() override;

    float GetInverseMass() const { return m_inverseMass; }

    float m_Mass = 1.0f;
    vec2 m_Velocity;

private:
    // Whether the constant forces and the joints' springs, at the owner's present position, would give the
    // body a speed of at least 0.001 within a step of dt from standing still.
    bool IsPulled(CHierarchyObject2D& owner, float dt);
    // 1 / Mass, also when "Mass" is edited; a mass that is not positive and finite makes the body immovable
    // (0) instead of infinitely light.
    void UpdateInverseMass();

    float m_inverseMass = 1.0f;
};

class CSpringJoint2D : public CHierarchyObject2D {
    TOVIK_CLASS(CSpringJoint2D, CHierarchyObject2D)
public:
    CSpringJoint2D();
    ~CSpringJoint2D() override;

    // In the game, takes the rest length from the positions once; in every mode attaches itself to the
    // physics objects at its ends.
    void PostLoad() override;

    // End B minus end A; an end that does not resolve is the joint's own scene position.
    vec2 GetSpan();
    // The same for ends already resolved (null: the end does not resolve).
    vec2 SpanBetween(CHierarchyObject2D* a, CHierarchyObject2D* b);
    // The two ends' scene positions for ends already resolved, each read once (inline: every spring step
    // asks).
    void EndsBetween(CHierarchyObject2D* a, CHierarchyObject2D* b, vec2& endA, vec2& endB)
    {
        endA = a ? a->GetWorldPosition() : GetWorldPosition();
        endB = b ? b->GetWorldPosition() : a ? GetWorldPosition() : endA;
    }
    // (length - x0) * (k * -inverse mass) - b * normal speed, with the length of the span.
    float ComputeForce(float inverseMass, float normalSpeed);
    // The same for a span length already known.
    float ForceForLength(float length, float inverseMass, float normalSpeed) const
    {
        return (length - m_x0) * (m_k * -inverseMass) - m_b * normalSpeed;
    }

    float m_k = 2.0f;
    float m_b = 1.0f;
    float m_x0 = 0.0f;
    bool m_InitRestFromPosition = true;
    reference_ptr<CHierarchyObject2D> m_NodeA;
    reference_ptr<CHierarchyObject2D> m_NodeB;
    bool m_Initialized = false;
};

// The editor's list of the physics body classes, offered by an entry under which a body is filed.
void MakePhysicsBodyClassList(std::vector<std::string>& values, CRttiClass* object);

// position += velocity * dt (with the velocity before the call), then velocity += acceleration * dt.
void IntegrateAxis(float acceleration, float dt, float* position, float* velocity);

} // namespace Tovik
