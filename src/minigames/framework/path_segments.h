// The straight pieces of a pathpoint network that a walker travels: one segment for each linked pair of
// pathpoints (a pair linked both ways is one segment, oriented by the pathpoint met first), found by one
// end or by both. The ends are kept weakly and their positions read afresh by the walker.
#pragma once

#include <memory>
#include <vector>

namespace Tovik {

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

private:
    std::vector<SegmentPtr> m_segments;
};

} // namespace Tovik
