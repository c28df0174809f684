// The forwarders, timed animators that a minigame starts and advances every frame until they report
// finished (a fader, a rotator and a path walker), and the paths a walker follows. None is reflected or
// saved: a loaded game starts with none running.
#pragma once

#include "core/math_types.h"

#include <memory>
#include <vector>

namespace Tovik {

class CHierarchyObject2D;

class CForwarder {
public:
    explicit CForwarder(const std::shared_ptr<CHierarchyObject2D>& target);
    virtual ~CForwarder();

    // Jumps to the end state.
    virtual void Finish() = 0;
    virtual bool IsFinished() const = 0;
    // Forgets the target.
    virtual void Detach();
    virtual void Update(float dt) = 0;

    float GetStartDelay() const { return m_startDelay; }
    void SetStartDelay(float seconds) { m_startDelay = seconds; }
    std::shared_ptr<CHierarchyObject2D> GetTarget() const { return m_target.lock(); }

protected:
    float m_startDelay = 0.0f;
    std::weak_ptr<CHierarchyObject2D> m_target;
};

// Fades the target's alpha in or out over the duration; a fade-out that ends hides a widget target.
class CSimpleFader : public CForwarder {
public:
    CSimpleFader(const std::shared_ptr<CHierarchyObject2D>& target, bool fadeIn, float duration);

    void Finish() override;
    bool IsFinished() const override;
    void Update(float dt) override;

private:
    void Apply(float alpha);

    bool m_fadeIn;
    float m_elapsed = 0.0f;
    float m_duration;
};

// Turns the target by an angle over the duration (a duration of 0 turns at 100 times the angle a second).
class CRotator : public CForwarder {
public:
    CRotator(const std::shared_ptr<CHierarchyObject2D>& target, float angleChange, float duration);

    void Finish() override;
    bool IsFinished() const override;
    void Update(float dt) override;

    float GetTargetAngle() const { return m_targetAngle; }
    float GetSpeed() const { return m_speed; }

private:
    float m_targetAngle = 0.0f;
    float m_speed = 0.0f;
};

class CPath {
public:
    virtual ~CPath();
    // The offset from the path's start reached at that time.
    virtual vec2 GetOffset(float time) const = 0;
    virtual float GetDuration() const = 0;
    virtual std::shared_ptr<CPath> Clone() const = 0;
};

// A straight line over a displacement at constant speed; made only with a duration above 0.
class CLinePath : public CPath {
public:
    CLinePath(float duration, const vec2& displacement);

    vec2 GetOffset(float time) const override;
    float GetDuration() const override;
    std::shared_ptr<CPath> Clone() const override;

    const vec2& GetVelocity() const { return m_velocity; }
    float GetLength() const { return m_length; }

private:
    vec2 m_velocity;
    float m_length = 0.0f;
};

// Moves its target along a queue of path segments, carrying the rest of a frame into the next segment.
class CPathWalker : public CForwarder {
public:
    explicit CPathWalker(const std::shared_ptr<CHierarchyObject2D>& target);

    // Appends a copy of the path unless its duration is 0.
    void AddPath(const CPath& path);
    void Finish() override;
    bool IsFinished() const override;
    void Update(float dt) override;

    // The target's position once every queued segment has run; (0, 0) when the target is gone.
    vec2 GetEndPosition() const;
    vec2 GetEndLocalPosition() const;
    size_t GetSegmentCount() const { return m_paths.size(); }

private:
    vec2 RemainingOffset() const;

    std::vector<std::shared_ptr<CPath>> m_paths;
    float m_timeInFirst = 0.0f;
};

} // namespace Tovik
