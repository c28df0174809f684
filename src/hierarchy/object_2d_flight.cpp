// Straight and sine flights of 2D objects: duration from a time or a speed, the per-frame step and the
// arrival that puts the object on its end point and raises "OnFlightFinished".
#include "hierarchy/object_2d_flight.h"

#include "hierarchy/hierarchy_object_2d.h"

#include <cmath>

namespace Tovik {

namespace {

constexpr float kPi = 3.1415927f;

// The vector from b to a: the flight code passes the end first to get the direction of travel.
vec2 Difference(const vec2& a, const vec2& b)
{
    return {a.x - b.x, a.y - b.y};
}

} // namespace

CObject2DFlight::~CObject2DFlight() = default;

bool CObject2DFlight::GetPointAt(float t, vec2& out) const
{
    out = {m_Start.x + t * (m_End.x - m_Start.x), m_Start.y + t * (m_End.y - m_Start.y)};
    return true;
}

bool CObject2DFlight::GetFlightTime(float& seconds) const
{
    // A time is passed on unchecked, even zero or negative; Start turns those down. A speed is
    // checked here because it becomes a divisor: 100 units at speed 50 give 2 seconds.
    if (m_Type == kByTime) {
        seconds = m_Value;
        return true;
    }
    if (m_Type == kBySpeed && m_Value > 0.0f) {
        seconds = Difference(m_End, m_Start).Length() / m_Value;
        return true;
    }
    return false;
}

bool CObject2DFlight::Start(const std::shared_ptr<CHierarchyObject2D>& object, const vec2& start,
                            const vec2& end, float value, bool global, int32_t type)
{
    m_Object = object;
    m_Start = start;
    m_End = end;
    m_Value = value;
    m_Global = global;
    m_Type = type;
    m_Duration = 0.0f;
    m_Elapsed = 0.0f;
    m_Running = false;
    float duration = 0.0f;
    // Written as a negated comparison so that a NaN duration is refused too. A flight by speed
    // whose start equals its end has duration 0 and also ends here, without a move or an event.
    // Past this test the division in Update has a positive divisor.
    if (!GetFlightTime(duration) || !(duration > 0.0f))
        return false;
    m_Duration = duration;
    m_Running = true;
    return true;
}

void CObject2DFlight::Place(CHierarchyObject2D& object, const vec2& point) const
{
    if (m_Global)
        object.SetWorldPosition(point);
    else
        object.SetPosition(point);
}

void CObject2DFlight::Update(float dt)
{
    if (!m_Running)
        return;
    std::shared_ptr<CHierarchyObject2D> object = m_Object.lock();
    if (!object)
        return;
    m_Elapsed += dt;
    const float t = m_Elapsed / m_Duration;
    // The last frame usually overshoots: with a duration of 2, an elapsed 1.9 and a step of 0.2, t
    // is 1.05. Finish then uses the exact end point instead of a point beyond it.
    if (t >= 1.0f) {
        Finish();
        return;
    }
    vec2 point;
    if (GetPointAt(t, point))
        Place(*object, point);
}

bool CObject2DFlight::GetLandingPosition(vec2& out) const
{
    std::shared_ptr<CHierarchyObject2D> object = m_Object.lock();
    if (!object)
        return false;
    // A world end point is taken into the parent's frame as Place's move would take it.
    if (m_Global) {
        const vec2 offset = object->WorldVectorToParent(Difference(m_End, object->GetWorldPosition()));
        out = {object->m_Position.x + offset.x, object->m_Position.y + offset.y};
    } else {
        out = m_End;
    }
    return true;
}

void CObject2DFlight::Finish()
{
    if (!m_Running)
        return;
    // Cleared before the event fires, so a handler that calls Finish again returns at once, and
    // one that calls Start keeps its new flight running.
    m_Running = false;
    std::shared_ptr<CHierarchyObject2D> object = m_Object.lock();
    if (!object)
        return;
    Place(*object, m_End);
    object->FireFlightFinished();
}

CObject2DSinFlight::~CObject2DSinFlight() = default;

bool CObject2DSinFlight::GetPointAt(float t, vec2& out) const
{
    const vec2 d = Difference(m_End, m_Start);
    // The direction turned by a quarter: for d = (10, 0) the unit side is (0, -1), so amplitude 5
    // with one repetition puts the middle of a path from the origin at (5, -5).
    vec2 side{d.y, -d.x};
    side.Normalize();
    // With a whole number of repetitions the sine is (nearly) 0 at t = 1, so the wave meets the
    // end point without a jump.
    const float s = std::sin(float(m_Repetitions) * kPi * t);
    const float offset = m_Amplitude * s;
    out = {m_Start.x + t * d.x + side.x * offset, m_Start.y + t * d.y + side.y * offset};
    return true;
}

bool CObject2DSinFlight::GetFlightTime(float& seconds) const
{
    if (m_Type == kByTime) {
        seconds = m_Value;
        return true;
    }
    if (m_Type == kBySpeed && m_Value > 0.0f) {
        // An estimate of the wave's length, not its true arc: a line of 100 with amplitude 10 and
        // 2 repetitions counts as about 128.3. The absolute value keeps a negative amplitude from
        // shortening the flight.
        const float path = Difference(m_End, m_Start).Length() +
                           std::fabs(m_Amplitude) * float(m_Repetitions) * std::sqrt(2.0f);
        seconds = path / m_Value;
        return true;
    }
    return false;
}

} // namespace Tovik
