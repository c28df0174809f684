// The forwarders' stepping: the fader's alpha, the rotator's turn towards its target angle and the path
// walker's run through its queue of segments.
#include "minigames/framework/forwarders.h"

#include "hierarchy/hierarchy_object_2d.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tovik {

// Advances animators by the frame's seconds: each Update reads the target through a weak
// reference, computes this frame's alpha, angle or position and writes it back. Finish takes the
// same route to the end state at once, and IsFinished tells the owner when to stop. The fader
// works from elapsed time, the rotator from the angle still left, and the walker from the time
// spent in the front segment of its queue. No step here reads the start delay, so holding an
// animator back is up to its caller.
CForwarder::CForwarder(const std::shared_ptr<CHierarchyObject2D>& target) : m_target(target) {}
CForwarder::~CForwarder() = default;

// Drops only the reference. The fader and rotator then count as finished, while a walker still has
// to use up its queue.
void CForwarder::Detach()
{
    m_target.reset();
}

// ---- fader ---------------------------------------------------------------------------------------------

CSimpleFader::CSimpleFader(const std::shared_ptr<CHierarchyObject2D>& target, bool fadeIn, float duration)
    : CForwarder(target), m_fadeIn(fadeIn), m_duration(duration)
{
}

void CSimpleFader::Update(float dt)
{
    m_elapsed += dt;
    // A duration of 0 or less counts as complete, which also avoids the division. The cap at 1
    // makes a fade-out end on exactly 0, the value Apply tests before hiding.
    const float fraction = m_duration > 0.0f ? std::min(m_elapsed / m_duration, 1.0f) : 1.0f;
    Apply(m_fadeIn ? fraction : 1.0f - fraction);
}

void CSimpleFader::Apply(float alpha)
{
    std::shared_ptr<CHierarchyObject2D> target = GetTarget();
    if (!target)
        return;
    color c = target->GetColor();
    c.a = alpha;
    target->SetColor(c);
    // The direction matters: a fade-in also passes through alpha 0, at its start, and must not
    // hide the widget.
    if (alpha <= 0.0f && !m_fadeIn)
        if (std::shared_ptr<CWidget> widget = CastByClassDescriptor<CWidget>(target))
            widget->Hide();
}

void CSimpleFader::Finish()
{
    // Equal times give a fraction of 1 and satisfy IsFinished whatever the duration was; the
    // original duration is lost.
    m_elapsed = 1.0f;
    m_duration = 1.0f;
    Update(0.0f);
}

bool CSimpleFader::IsFinished() const
{
    return m_target.expired() || m_elapsed >= m_duration;
}

// ---- rotator -------------------------------------------------------------------------------------------

CRotator::CRotator(const std::shared_ptr<CHierarchyObject2D>& target, float angleChange, float duration)
    : CForwarder(target)
{
    // A change of 90 over 2 seconds gives 45 a second; over 0 seconds it gives 9000. The sign
    // carries the direction that IsFinished and Update test.
    m_speed = duration != 0.0f ? angleChange / duration : angleChange / 0.01f;
    if (target)
        m_targetAngle = target->GetWorldRotation() + angleChange;
    else
        Detach();
}

bool CRotator::IsFinished() const
{
    std::shared_ptr<CHierarchyObject2D> target = GetTarget();
    if (!target)
        return true;
    const float rotation = target->GetWorldRotation();
    // A speed of 0 meets one of the two tests at any angle, so a turn by nothing is finished at
    // once.
    return (m_speed >= 0.0f && rotation >= m_targetAngle) || (m_speed <= 0.0f && rotation <= m_targetAngle);
}

void CRotator::Update(float dt)
{
    std::shared_ptr<CHierarchyObject2D> target = GetTarget();
    if (!target || IsFinished())
        return;
    // A step that would reach the target ends on it, never past it: an overshoot far beyond the target
    // (a fast turn) and the way back would lose the float's precision of the target angle.
    const float now = target->GetWorldRotation();
    const float step = m_speed * dt;
    const float left = m_targetAngle - now;
    // With 10 left, a speed of 45 and a dt of 0.25, the step of 11.25 lands on the target angle.
    // Detaching then ends the turn without relying on the rotation read back.
    if ((m_speed >= 0.0f && step >= left) || (m_speed <= 0.0f && step <= left)) {
        target->SetWorldRotation(m_targetAngle);
        Detach();
        return;
    }
    target->SetWorldRotation(now + step);
}

void CRotator::Finish()
{
    if (std::shared_ptr<CHierarchyObject2D> target = GetTarget())
        target->SetWorldRotation(m_targetAngle);
    Detach();
}

// ---- paths ---------------------------------------------------------------------------------------------

CPath::~CPath() = default;

CLinePath::CLinePath(float duration, const vec2& displacement)
{
    m_length = std::sqrt(displacement.x * displacement.x + displacement.y * displacement.y);
    // A displacement of (30, 40) over 2 seconds has length 50, speed 25 and velocity (15, 20).
    if (m_length > 0.0f && duration > 0.0f) {
        const float speed = m_length / duration;
        m_velocity = vec2{displacement.x / m_length * speed, displacement.y / m_length * speed};
    }
}

vec2 CLinePath::GetOffset(float time) const
{
    return vec2{m_velocity.x * time, m_velocity.y * time};
}

float CLinePath::GetDuration() const
{
    // The duration is derived from length and speed, 50 / 25 = 2 in that example; a speed of 0
    // reports 0, which AddPath refuses.
    const float speed = std::sqrt(m_velocity.x * m_velocity.x + m_velocity.y * m_velocity.y);
    return speed > 0.0f ? m_length / speed : 0.0f;
}

std::shared_ptr<CPath> CLinePath::Clone() const
{
    return std::make_shared<CLinePath>(*this);
}

// ---- path walker ---------------------------------------------------------------------------------------

CPathWalker::CPathWalker(const std::shared_ptr<CHierarchyObject2D>& target) : CForwarder(target) {}

void CPathWalker::AddPath(const CPath& path)
{
    if (path.GetDuration() != 0.0f)
        m_paths.push_back(path.Clone());
}

// Time runs through the queue even when the target is gone. With 0.25 seconds left in a segment
// and a dt of 0.5, the other 0.25 goes into the next one.
void CPathWalker::Update(float dt)
{
    std::shared_ptr<CHierarchyObject2D> target = GetTarget();
    while (dt > 0.0f && !m_paths.empty()) {
        const CPath& path = *m_paths.front();
        const float d = path.GetDuration();
        const float t = m_timeInFirst;
        const float step = std::min(dt, d - t);
        if (target) {
            const vec2 to = path.GetOffset(std::min(t + step, d));
            const vec2 from = path.GetOffset(std::min(t, d));
            const vec2 position = target->GetPosition();
            // Adding the difference of two offsets, not setting an absolute place, keeps any
            // movement the target got from elsewhere.
            target->SetPosition(vec2{position.x + to.x - from.x, position.y + to.y - from.y});
        }
        m_timeInFirst += step;
        if (d <= m_timeInFirst) {
            // This ends the life of the queue's hold on the path, so only the copied duration and
            // step may be used from here on.
            m_paths.erase(m_paths.begin());
            m_timeInFirst = 0.0f;
        }
        // A step too small to change dt (the largest float against a short segment) still ends the
        // segment above, so the loop always makes progress.
        dt -= step;
    }
}

void CPathWalker::Finish()
{
    Update(std::numeric_limits<float>::max());
}

bool CPathWalker::IsFinished() const
{
    return m_paths.empty();
}

vec2 CPathWalker::RemainingOffset() const
{
    vec2 sum;
    for (size_t i = 0; i < m_paths.size(); ++i) {
        const CPath& path = *m_paths[i];
        const float d = path.GetDuration();
        const vec2 end = path.GetOffset(d);
        // Only the front segment can be partly walked: at velocity (15, 20) for 2 seconds with 0.5
        // gone, it adds (30, 40) - (7.5, 10) = (22.5, 30).
        const vec2 start = path.GetOffset(i == 0 ? std::min(m_timeInFirst, d) : 0.0f);
        sum.x += end.x - start.x;
        sum.y += end.y - start.y;
    }
    return sum;
}

vec2 CPathWalker::GetEndPosition() const
{
    std::shared_ptr<CHierarchyObject2D> target = GetTarget();
    if (!target)
        return vec2{};
    const vec2 rest = RemainingOffset();
    const vec2 position = target->GetWorldPosition();
    return vec2{position.x + rest.x, position.y + rest.y};
}

vec2 CPathWalker::GetEndLocalPosition() const
{
    std::shared_ptr<CHierarchyObject2D> target = GetTarget();
    if (!target)
        return vec2{};
    const vec2 rest = RemainingOffset();
    // This is the position Update itself moves, so the sum is where the walk ends if nothing else
    // moves the target.
    const vec2 position = target->GetPosition();
    return vec2{position.x + rest.x, position.y + rest.y};
}

} // namespace Tovik
