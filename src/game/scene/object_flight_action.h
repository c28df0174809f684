// CObjectFlightAction: a reusable mover that carries one 2D object in a straight line, at a constant speed
// and after an optional delay, to a point or to a moving object, then raises "OnFinished".
#pragma once

#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Tovik {

class CHierarchyObject2D;

class CObjectFlightAction : public CHierarchyObject {
    TOVIK_CLASS(CObjectFlightAction, CHierarchyObject)
public:
    CObjectFlightAction();
    ~CObjectFlightAction() override;

    // "m_Flying" (remaining: the delay left and the rest of the way at the speed), else the base's answer.
    bool IsInFlight(float& remaining) const override;
    // Finish, while flying.
    void FinishFlight() override;
    // The base's update, then the delay or one step towards the destination.
    void Update(float dt) override;

    // Ends the move where the target stands, without "OnFinished".
    virtual void Stop();
    // Deletes the action from its hierarchy.
    virtual void KillSelf();
    // With run and a resolvable target: the move starts from the target's place after "Delay".
    virtual void Start(bool run);
    virtual void Start() { Start(true); }
    virtual void SetTarget(const std::shared_ptr<CHierarchyObject2D>& target);
    virtual void SetDestinationObject(const std::shared_ptr<CHierarchyObject2D>& destination);
    virtual void SetDestinationPos(const vec2& position) { m_DestinationPos = position; }
    virtual void SetDestroyOnFinish(bool on) { m_DestroyOnFinish = on; }
    virtual void SetDestinationShift(const vec2& shift) { m_DestinationShift = shift; }
    virtual void SetFlightSpeed(float speed) { m_FlightSpeed = speed; }
    virtual void SetAbsoluteMode(bool on) { m_AbsoluteMode = on; }
    // Only while flying: puts the target on the destination, ends the move and raises "OnFinished"; with
    // "Destroy on finish" the action then deletes itself.
    void Finish();

    bool IsFlying() const { return m_Flying; }
    float GetDelayLeft() const { return m_delayLeft; }

    reference_ptr<CHierarchyObject2D> m_TargetObject;
    reference_ptr<CHierarchyObject2D> m_DestinationObject;
    vec2 m_DestinationPos;
    vec2 m_DestinationShift;
    bool m_DestroyOnFinish = false;
    float m_FlightSpeed = 100.0f;
    float m_Delay = 0.0f;
    bool m_AbsoluteMode = true;
    bool m_Flying = false;
    vec2 m_SavedPos;

private:
    // The object's place in the frame the action works in.
    vec2 PlaceOf(CHierarchyObject2D& object) const;
    void PutAt(CHierarchyObject2D& object, const vec2& place) const;
    void RefreshDestination();

    float m_delayLeft = 0.0f;
};

} // namespace Tovik
