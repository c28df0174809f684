// Timed actions of scenario tracks: CAction (a time window after the track's start) and the typed actions
// that drive the track's target property from its captured value to a target value over that window.
#pragma once

#include "scenario/keyframe.h"

#include <memory>
#include <string>

namespace Tovik {

class CTrack;

class CAction : public CActionKey {
    TOVIK_CLASS(CAction, CActionKey)
public:
    // The running bit of the object word ("Playing").
    static constexpr uint32_t kPlaying = 0x4000;

    CAction();
    ~CAction() override;

    bool IsAction() const override { return true; }
    bool IsKey() const override { return false; }
    float GetDuration() const override { return m_Duration; }
    float GetTimeOffset() const override { return m_TimeOffset; }
    // Written through the object's own reflected property, so the change is announced like an edit.
    void SetDuration(float duration) override;
    void SetTimeOffset(float offset) override;

    // Writes the value for a progress of 0 to 1 into the target property; nothing in the base.
    virtual void ApplyProgress(double step, double progress);
    virtual bool ResolveTarget();
    virtual bool Start();
    virtual void SetPaused(bool paused);
    virtual std::string GetTargetPropertyName();
    virtual std::shared_ptr<CTrack> GetOwnerTrack() const;
    virtual void ResetInitState() {}
    virtual void SetTime(float time);

    void Update(float dt) override;
    void PostLoad() override;

    bool IsPlaying() const { return (GetObjectWord() & kPlaying) != 0; }
    float GetPlayingTime() const { return m_PlayingTime; }
    const std::shared_ptr<IProperty>& GetTargetProperty() const { return m_Target; }

    float m_Duration = 0.0f;
    float m_TimeOffset = 0.0f;
    float m_PlayingTime = 0.0f;

protected:
    void SetPlaying(bool on);
    // Moving the action in time ("Time Offset") keeps its track's list in time order.
    void SortOwnerTrack();
    // The checks every typed action makes before it writes: not in the editor, a target of that kind.
    bool CanApply(int kind, int otherKind = -1) const;

    std::shared_ptr<IProperty> m_Target;
};

class CActionColor : public CAction {
    TOVIK_CLASS(CActionColor, CAction)
public:
    CActionColor();
    ~CActionColor() override;
    void ApplyProgress(double step, double progress) override;

    color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    color m_StartColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_Initialized = false;
};

class CActionVec2 : public CAction {
    TOVIK_CLASS(CActionVec2, CAction)
public:
    CActionVec2();
    ~CActionVec2() override;
    void ApplyProgress(double step, double progress) override;
    void ResetInitState() override { m_Initialized = false; }
    // Stores the target position without notification.
    virtual void SetTargetValue(const vec2& value) { m_Position = value; }

    vec2 m_Position;
    vec2 m_StartPosition;
    bool m_Initialized = false;
    bool m_Relative = false;

protected:
    // The eased fraction; linear here.
    virtual float Ease(float t) const { return t; }
};

// A vec2 action eased by sin(t × π/2): fast at the start, slowing towards the end.
class CActionVec2Sin : public CActionVec2 {
    TOVIK_CLASS(CActionVec2Sin, CActionVec2)
public:
    CActionVec2Sin();
    ~CActionVec2Sin() override;

protected:
    float Ease(float t) const override;
};

class CActionVec3 : public CAction {
    TOVIK_CLASS(CActionVec3, CAction)
public:
    CActionVec3();
    ~CActionVec3() override;
    void ApplyProgress(double step, double progress) override;

    vec3 m_Position;
    vec3 m_StartPosition;
    bool m_Initialized = false;
};

class CActionFloat : public CAction {
    TOVIK_CLASS(CActionFloat, CAction)
public:
    CActionFloat();
    ~CActionFloat() override;
    void ApplyProgress(double step, double progress) override;
    void ResetInitState() override { m_Initialized = false; }
    virtual void SetTargetValue(float value) { m_Position = value; }

    float m_Position = 0.0f;
    float m_StartPosition = 0.0f;
    bool m_Initialized = false;
};

class CActionBool : public CAction {
    TOVIK_CLASS(CActionBool, CAction)
public:
    CActionBool();
    ~CActionBool() override;
    void ApplyProgress(double step, double progress) override;

    bool m_State = false;
    bool m_StartState = false;
    bool m_Initialized = false;
};

class CActionQuaternion : public CAction {
    TOVIK_CLASS(CActionQuaternion, CAction)
public:
    CActionQuaternion();
    ~CActionQuaternion() override;
    void ApplyProgress(double step, double progress) override;

    quaternion m_Rotation{0.0f, 0.0f, 0.0f, 1.0f};
    quaternion m_StartRotation{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_Initialized = false;
};

// The timed action classes, touched for registration (before InitializeReflection).
void RegisterTimedActionClasses();

} // namespace Tovik
