// Spring physics: the fixed step of a physics object's body, the spring and force passes of a point mass,
// the joint's span and force, and the bindings of the four classes.
#include "effects/physics_body.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/reference_family.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CPhysicsObject2D);

namespace {

float PhysicsDot(const vec2& a, const vec2& b)
{
    return a.x * b.x + a.y * b.y;
}

bool PhysicsSameObject(const CRttiClass& a, const CRttiClass& b)
{
    const ZULL_GUID* ka = a.GetGuid();
    const ZULL_GUID* kb = b.GetGuid();
    return ka && kb && *ka == *kb;
}

// A body slower than this (its speed squared below) counts as still.
constexpr float kStillSpeedSquared = 0.000001f;

// The joint's ends as the step reads them (each resolved and read once) and its axis as the body feels it:
// from the joint's other end towards the body, so that a stretched spring pulls the body back and the
// damping slows it down whichever end it is.
struct SJointAxis {
    CHierarchyObject2D* nodeA;
    CHierarchyObject2D* nodeB;
    vec2 endA, endB;
    vec2 axis;
    float length;
};

SJointAxis JointAxis(CSpringJoint2D& joint, CHierarchyObject2D& owner)
{
    SJointAxis j;
    j.nodeA = joint.m_NodeA.Peek();
    j.nodeB = joint.m_NodeB.Peek();
    joint.EndsBetween(j.nodeA, j.nodeB, j.endA, j.endB);
    const vec2 span = j.endB - j.endA;
    j.length = span.Length();
    j.axis = j.length > 0.0f ? span * (1.0f / j.length) : vec2{};
    if (j.nodeA && (j.nodeA == &owner || PhysicsSameObject(*j.nodeA, owner)))
        j.axis = j.axis * -1.0f;
    return j;
}

} // namespace

void MakePhysicsBodyClassList(std::vector<std::string>& values, CRttiClass*)
{
    FillClassList(values, "CPhysicsBody2D");
    values.insert(values.begin() + 1, "CPhysicsBody2D");
}

void IntegrateAxis(float acceleration, float dt, float* position, float* velocity)
{
    *position = *position + *velocity * dt;
    *velocity = *velocity + acceleration * dt;
}

// ---- CPhysicsObject2D ----------------------------------------------------------------------------------

CPhysicsObject2D::CPhysicsObject2D() = default;
CPhysicsObject2D::~CPhysicsObject2D() = default;

bool CPhysicsObject2D::IsAtRest() const
{
    // A body asleep does not move in its steps (it wakes the object when it wakes), and its update keeps
    // the frame time left unstepped as it was when the body fell asleep: passed by or updated, the object
    // takes its first step after a wake at the same frame.
    const CPhysicsBody2D* body = m_body.Get();
    return (!body || !body->IsAwake()) && CPanel::IsAtRest();
}

void CPhysicsObject2D::Update(float dt)
{
    // The body lies below this object, and its steps only move this object (whose property reactions
    // change no child list), so it is stepped without taking a reference every frame. A body asleep takes
    // no step and counts no time: the time left over when it fell asleep waits for its wake, as it does
    // while the update walk passes the object by, so that the steps after a wake fall on the same frames
    // whichever way the frames before it went and however long they were.
    if (CPhysicsBody2D* body = m_body.Get(); body && body->IsAwake() && dt > 0.0f) {
        // A frame time a rounding short of a whole step counts as the step.
        constexpr float kSlack = kPhysicsStep * 1e-3f;
        m_unsteppedTime += dt;
        // The hierarchy's time, read once when the frame steps at all (the hierarchy runs this update,
        // so it is read without a reference).
        float time = 0.0f;
        if (m_unsteppedTime >= kPhysicsStep - kSlack)
            if (CHierarchy* hierarchy = GetLiveOwner())
                time = hierarchy->GetTime();
        int steps = 0;
        for (; m_unsteppedTime >= kPhysicsStep - kSlack && steps < kMaxPhysicsSteps; ++steps) {
            body->Step(kPhysicsStep, kPhysicsRate, time);
            m_unsteppedTime -= kPhysicsStep;
        }
        m_unsteppedTime = std::clamp(m_unsteppedTime, 0.0f, kPhysicsStep);
    }
    CPanel::Update(dt);
}

std::shared_ptr<CPhysicsBody2D> CPhysicsObject2D::FindFirstBody(bool warn)
{
    std::shared_ptr<CClassField> field = GetStaticClass()->FindFieldByName("PhysicsBody", "");
    std::shared_ptr<CHierarchyObjectCollection> bodies = CollectFieldObjects(GetSelfObject(), field);
    if (warn && bodies->Count() > 1)
        TOVIK_LOG(this, LOG_WARNING, "CPhysicsObject2D::PostLoad",
                  "Object %s has more than one physics body! Using first one!", GetFullName().c_str());
    if (bodies->Count() == 0)
        return nullptr;
    return CastByClassDescriptor<CPhysicsBody2D>(bodies->GetObjectAt(0));
}

void CPhysicsObject2D::PostLoad()
{
    CPanel::PostLoad();
    m_body = FindFirstBody(true);
    WakeInUpdate();
}

void CPhysicsObject2D::DragEnd(SDragGestureEventInfo*)
{
    if (std::shared_ptr<CPhysicsBody2D> body = m_body.lock())
        body->Wake();
}

void CPhysicsObject2D::SetBody(const std::shared_ptr<CPhysicsBody2D>& body)
{
    m_body = body;
    WakeInUpdate();
}

void CPhysicsObject2D::AddJoint(const std::shared_ptr<CSpringJoint2D>& joint)
{
    // A joint that stands before its physics object in the map is loaded first: the body is looked up
    // here then, so that the order of the objects does not decide whether the spring works.
    std::shared_ptr<CPhysicsBody2D> body = m_body.lock();
    if (!body) {
        body = FindFirstBody(false);
        m_body = body;
        WakeInUpdate();
    }
    if (body)
        body->AddJoint(joint);
}

void CPhysicsObject2D::AddForce(const vec2& force)
{
    if (std::shared_ptr<CPhysicsBody2D> body = m_body.lock())
        body->AddForce(force);
}

void CPhysicsObject2D::AddConstantForce(const vec2& force)
{
    if (std::shared_ptr<CPhysicsBody2D> body = m_body.lock())
        body->AddConstantForce(force);
}

// ---- CPhysicsBody2D ------------------------------------------------------------------------------------

CPhysicsBody2D::CPhysicsBody2D() = default;
CPhysicsBody2D::~CPhysicsBody2D() = default;

void CPhysicsBody2D::PostLoad()
{
    CHierarchyObject::PostLoad();
    // The body sits directly under its physics object or inside the "PhysicsBody" container child.
    const HierarchyObjectPtr& parent = GetParentObject();
    if (parent && parent->GetParentObject())
        m_ownerObject = parent->GetParentObject();
    std::shared_ptr<CPhysicsObject2D> owner = CastByClassDescriptor<CPhysicsObject2D>(m_ownerObject.lock());
    if (!owner && parent) {
        m_ownerObject = parent;
        owner = CastByClassDescriptor<CPhysicsObject2D>(parent);
    }
    m_owner2D = CastByClassDescriptor<CHierarchyObject2D>(m_ownerObject.lock());
    // The first body filed under the object is the one it steps (the object's post-load says so when
    // there are more); a later one does not take its place.
    std::shared_ptr<CPhysicsBody2D> self = CastByClassDescriptor<CPhysicsBody2D>(GetSelfObject());
    if (owner) {
        std::shared_ptr<CPhysicsBody2D> current = owner->GetBody();
        if (!current || current == self)
            owner->SetBody(self);
    }
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    if (!hierarchy || !hierarchy->IsEditorMode())
        Wake();
}

void CPhysicsBody2D::Step(float, float, float) {}

void CPhysicsBody2D::AddJoint(const std::shared_ptr<CSpringJoint2D>& joint)
{
    m_joints.push_back(joint);
}

void CPhysicsBody2D::Wake()
{
    m_awake = true;
    // The carrying object's update steps the body.
    if (CHierarchyObject* owner = m_ownerObject.Get())
        owner->WakeInUpdate();
}

void CPhysicsBody2D::AddForce(const vec2& force)
{
    m_forces.push_back(force);
    Wake();
}

void CPhysicsBody2D::AddConstantForce(const vec2& force)
{
    m_constantForces.push_back(force);
    Wake();
}

// ---- CPhysicsBodyPoint2D -------------------------------------------------------------------------------

CPhysicsBodyPoint2D::CPhysicsBodyPoint2D() = default;
CPhysicsBodyPoint2D::~CPhysicsBodyPoint2D() = default;

void CPhysicsBodyPoint2D::UpdateInverseMass()
{
    if (m_Mass > 0.0f && std::isfinite(m_Mass)) {
        m_inverseMass = 1.0f / m_Mass;
        return;
    }
    TOVIK_LOG(this, LOG_WARNING, "CPhysicsBodyPoint2D::UpdateInverseMass",
              "%s: mass %g is not positive; the body is not moved by forces", GetFullName().c_str(),
              double(m_Mass));
    m_inverseMass = 0.0f;
}

void CPhysicsBodyPoint2D::PostLoad()
{
    CPhysicsBody2D::PostLoad();
    UpdateInverseMass();
}

void CPhysicsBodyPoint2D::Step(float dt, float, float)
{
    // A body at rest does nothing (its owner is not even looked at: most bodies of a board rest).
    if (!m_awake)
        return;
    // The owner is the object whose update steps the body, held by the walk that runs it: it is moved
    // without a reference of its own.
    CHierarchyObject2D* owner = m_owner2D.Get();
    if (!owner)
        return;
    const vec2 startPosition = owner->GetWorldPosition();
    const vec2 startVelocity = m_Velocity;

    // Spring pass: each joint moves the body along the joint's axis only, in attachment order, each with
    // the position the joint before it left.
    for (size_t i = 0; i < m_joints.size(); ++i) {
        // The joint and its ends are only read (their fields and world positions), so no reference is
        // taken to them; only the owner, which the step moves, is held.
        CSpringJoint2D* joint = m_joints[i].Get();
        if (!joint)
            continue;
        // Nothing moves between the axis, the force and the move, so the owner's position is the end's
        // when it is one.
        const SJointAxis j = JointAxis(*joint, *owner);
        const float vn = PhysicsDot(j.axis, m_Velocity);
        const float force = joint->ForceForLength(j.length, m_inverseMass, vn);
        const vec2 from = owner == j.nodeB ? j.endB : owner == j.nodeA ? j.endA : owner->GetWorldPosition();
        owner->SetWorldPosition(from + j.axis * (vn * dt));
        m_Velocity = m_Velocity + j.axis * (force * dt);
    }

    // Force pass (explicit Euler): the position moves with the velocity from before the pass.
    if (!m_forces.empty() || !m_constantForces.empty()) {
        vec2 a;
        for (const vec2& f : m_forces)
            a = a + f;
        for (const vec2& f : m_constantForces)
            a = a + f;
        a = a * m_inverseMass;
        const vec2 next = owner->GetWorldPosition() + m_Velocity * dt;
        m_Velocity = m_Velocity + a * dt;
        owner->SetWorldPosition(next);
    }
    m_forces.clear();

    // A still body falls asleep unless what keeps acting on it would set it moving again within a step:
    // a body thrown straight up is still at the top of its arc, and would hang there for good.
    if (PhysicsDot(m_Velocity, m_Velocity) < kStillSpeedSquared && !IsPulled(*owner, dt)) {
        m_awake = false;
        return;
    }
    // A body on springs whose step neither moves it nor changes its speed is at rest whatever speed it
    // keeps: a speed across its springs' axes with no force to move it by, or a spring balancing a constant
    // force, where the two passes' moves cancel out. It would be stepped for good, so it sleeps, its speed
    // dropped. (A free body keeps its speed for the next force to move it with.)
    const vec2 moved = owner->GetWorldPosition() - startPosition;
    const vec2 change = m_Velocity - startVelocity;
    if (!m_joints.empty() && dt > 0.0f && PhysicsDot(moved, moved) < kStillSpeedSquared * dt * dt &&
        PhysicsDot(change, change) < kStillSpeedSquared) {
        m_Velocity = vec2{};
        m_awake = false;
    }
}

bool CPhysicsBodyPoint2D::IsPulled(CHierarchyObject2D& owner, float dt)
{
    // The speed a step from standing still would give it: the constant forces and each joint's spring at
    // its present length (the damping takes nothing from a body at rest).
    vec2 constant;
    for (const vec2& f : m_constantForces)
        constant = constant + f;
    vec2 pull = constant * m_inverseMass;
    for (const WeakLink<CSpringJoint2D>& link : m_joints)
        if (CSpringJoint2D* joint = link.Get()) {
            const SJointAxis j = JointAxis(*joint, owner);
            pull = pull + j.axis * joint->ForceForLength(j.length, m_inverseMass, 0.0f);
        }
    pull = pull * dt;
    return PhysicsDot(pull, pull) >= kStillSpeedSquared;
}

// ---- CSpringJoint2D ------------------------------------------------------------------------------------

CSpringJoint2D::CSpringJoint2D() = default;
CSpringJoint2D::~CSpringJoint2D() = default;

vec2 CSpringJoint2D::GetSpan()
{
    return SpanBetween(m_NodeA.Lock().get(), m_NodeB.Lock().get());
}

vec2 CSpringJoint2D::SpanBetween(CHierarchyObject2D* a, CHierarchyObject2D* b)
{
    vec2 endA, endB;
    EndsBetween(a, b, endA, endB);
    return endB - endA;
}

float CSpringJoint2D::ComputeForce(float inverseMass, float normalSpeed)
{
    return ForceForLength(GetSpan().Length(), inverseMass, normalSpeed);
}

void CSpringJoint2D::PostLoad()
{
    CHierarchyObject2D::PostLoad();
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    const bool editor = hierarchy && hierarchy->IsEditorMode();
    if (!editor && !m_Initialized) {
        if (m_InitRestFromPosition) {
            std::shared_ptr<CHierarchyObject2D> a = m_NodeA.Lock();
            std::shared_ptr<CHierarchyObject2D> b = m_NodeB.Lock();
            if (a || b)
                m_x0 = GetSpan().Length();
        }
        // Through the property interface, so that the change is reported and saved: the rest length is
        // taken once, and a loaded save keeps the stored one.
        if (std::shared_ptr<IProperty> initialized = FindProperty("initialized", ""))
            initialized->SetBool(true);
        else
            m_Initialized = true;
    }
    std::shared_ptr<CSpringJoint2D> self = CastByClassDescriptor<CSpringJoint2D>(GetSelfObject());
    if (auto a = CastByClassDescriptor<CPhysicsObject2D>(m_NodeA.Lock()))
        a->AddJoint(self);
    if (auto b = CastByClassDescriptor<CPhysicsObject2D>(m_NodeB.Lock()))
        b->AddJoint(self);
}

// ---- bindings ------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CPhysicsObject2D, 0)
{
    bind.Add(MakeEventField("", "PhysicsBody"), FIELD_EVENT_SLOT)
        .Values(MakePhysicsBodyClassList)
        .Description("");
}

TOVIK_IMPLEMENT_CLASS(CPhysicsBody2D, 0) {}

TOVIK_IMPLEMENT_CLASS(CPhysicsBodyPoint2D, 0)
{
    bind.Field("Mass", &CPhysicsBodyPoint2D::m_Mass)
        .Description("Mass of the object")
        .OnChange(&CPhysicsBodyPoint2D::UpdateInverseMass);
    bind.Add(MakeSimpleField(static_cast<const vec2*>(nullptr), "Current velocity of the object", "Velocity",
                             BindDetail::MemberOffset<CPhysicsBodyPoint2D>(&CPhysicsBodyPoint2D::m_Velocity)))
        .Flags(FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CSpringJoint2D, 0)
{
    bind.Field("k", &CSpringJoint2D::m_k).Description("Spring constant");
    bind.Field("b", &CSpringJoint2D::m_b).Description("Spring dumping factor");
    bind.Field("x0", &CSpringJoint2D::m_x0).Description("Spring resting length");
    bind.Field("Init rest from position", &CSpringJoint2D::m_InitRestFromPosition)
        .Description("Tells to init spring rest distance from initial positions");
    bind.Field("Node A", &CSpringJoint2D::m_NodeA).Description("Object at the one end of the spring");
    bind.Field("Node B", &CSpringJoint2D::m_NodeB).Description("Object at the secont end of the spring");
    bind.Field("initialized", &CSpringJoint2D::m_Initialized).Flags(FIELD_EDITOR_1);
}

} // namespace Tovik
