// The straight pieces of a pathpoint network that a walker travels: one segment for each linked pair of
// pathpoints (a pair linked both ways is one segment, oriented by the pathpoint met first), found by one
// end or by both. The ends are kept weakly and their positions read afresh by the walker. Below them, the
// walk itself, the same for every piece moved along such a path (a ball, a handle): where a point lies
// along a segment, the point a share along it, a step along it with the time left past its end, and the
// speed taken onto the next segment at a pathpoint.
#pragma once

#include "core/math_types.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Tovik {

// Where the point projects onto the segment from a to b, as a share of it (0 at a, 1 at b; beyond them
// outside 0 .. 1); a segment of no length answers degenerate.
inline float ProjectOntoSegment(const vec2& point, const vec2& a, const vec2& b, float degenerate)
{
    const vec2 ab{b.x - a.x, b.y - a.y};
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    if (!(lengthSquared > 0.0f))
        return degenerate;
    return ((point.x - a.x) * ab.x + (point.y - a.y) * ab.y) / lengthSquared;
}

// The point the share t of the way from a to b.
inline vec2 PointOnSegment(const vec2& a, const vec2& b, float t)
{
    return vec2{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// One frame's step of a walker along a segment.
struct SSegmentStep {
    // The walker moves (a step of 0, or of no number, leaves it where it stands).
    bool moved = false;
    // The share of the segment it stands at after the step, within 0 .. 1.
    float at = 0.0f;
    // The part of the frame's time left once it reached an end of the segment (0 while it stays on it):
    // more than 0 means the walker passes the pathpoint at that end.
    float leftover = 0.0f;
};

// The step from the share t by step (a share of the segment) over the frame's dt.
inline SSegmentStep StepAlongSegment(float t, float step, float dt)
{
    if (step == 0.0f || !std::isfinite(step))
        return SSegmentStep{false, t, 0.0f};
    const float next = t + step;
    if (next >= 0.0f && next <= 1.0f)
        return SSegmentStep{true, next, 0.0f};
    const float over = next > 1.0f ? next - 1.0f : next;
    return SSegmentStep{true, std::clamp(next, 0.0f, 1.0f), std::fabs(over / step) * dt};
}

template <class T> class TPathSegments {
public:
    struct SSegment {
        std::weak_ptr<T> first;
        std::weak_ptr<T> second;
    };
    using SegmentPtr = std::shared_ptr<SSegment>;

    void Clear() { m_segments.clear(); }
    // One segment for each pathpoint of the list and each of its linked pathpoints, unless the pair
    // already has one; pathpoints that are gone are passed over.
    void Build(const std::vector<std::weak_ptr<T>>& points)
    {
        m_segments.clear();
        for (const std::weak_ptr<T>& entry : points) {
            std::shared_ptr<T> point = entry.lock();
            if (!point)
                continue;
            for (int i = 0; i < point->GetNextPathpointCount(); ++i) {
                std::shared_ptr<T> next = point->GetNextPathpoint(i);
                if (next && !FindBetween(point, next))
                    m_segments.push_back(std::make_shared<SSegment>(SSegment{point, next}));
            }
        }
    }
    // The first segment with the pathpoint at either end; empty when none has it.
    SegmentPtr FindOf(const std::shared_ptr<T>& point) const
    {
        if (!point)
            return nullptr;
        for (const SegmentPtr& segment : m_segments)
            if (segment->first.lock() == point || segment->second.lock() == point)
                return segment;
        return nullptr;
    }
    // The first segment whose ends are the two pathpoints, in either order; empty when there is none.
    SegmentPtr FindBetween(const std::shared_ptr<T>& p, const std::shared_ptr<T>& q) const
    {
        if (!p || !q)
            return nullptr;
        for (const SegmentPtr& segment : m_segments) {
            const std::shared_ptr<T> a = segment->first.lock(), b = segment->second.lock();
            if ((a == p && b == q) || (a == q && b == p))
                return segment;
        }
        return nullptr;
    }
    const std::vector<SegmentPtr>& All() const { return m_segments; }
    // The walker's speed on the segment it takes at a pathpoint: none when it stays on the segment it came
    // by, turned round on one oriented the other way (sharing its first or its second end with that one),
    // kept otherwise.
    static float SpeedOnto(const SegmentPtr& from, const SegmentPtr& to, float speed)
    {
        if (to == from)
            return 0.0f;
        if (to->second.lock() == from->second.lock() || to->first.lock() == from->first.lock())
            return -speed;
        return speed;
    }

private:
    std::vector<SegmentPtr> m_segments;
};

} // namespace Tovik
