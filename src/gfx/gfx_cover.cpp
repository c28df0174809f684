// Leaving out what later draws cover: rectangle arithmetic, the plan of a viewport's drawables and the
// drawing of one as planned.
#include "gfx/gfx_cover.h"

#include "renderer/renderer.h"

#include <algorithm>

namespace Tovik {

namespace {

// The most rectangles a drawable is drawn in, and the most covers a plan keeps (the largest).
constexpr size_t kMaxParts = 8;
constexpr size_t kMaxCovers = 16;
// Drawing in parts costs a draw a part: worth it only where at least a quarter of the drawable and a
// rasteriser's tile (64 x 64 pixels) are covered.
constexpr long long kLeastCoveredPixels = 64 * 64;

long long Area(const SGfxPixelRect& r)
{
    return r.IsEmpty() ? 0 : (long long)(r.x1 - r.x0) * (r.y1 - r.y0);
}

// a less c into out, as at most four rectangles: the bands above and below the overlap, then its left and
// right.
void Subtract(const SGfxPixelRect& a, const SGfxPixelRect& c, std::vector<SGfxPixelRect>& out)
{
    const SGfxPixelRect i = IntersectPixelRects(a, c);
    if (i.IsEmpty()) {
        out.push_back(a);
        return;
    }
    if (a.y0 < i.y0)
        out.push_back({a.x0, a.y0, a.x1, i.y0});
    if (i.y1 < a.y1)
        out.push_back({a.x0, i.y1, a.x1, a.y1});
    if (a.x0 < i.x0)
        out.push_back({a.x0, i.y0, i.x0, i.y1});
    if (i.x1 < a.x1)
        out.push_back({i.x1, i.y0, a.x1, i.y1});
}

// Keeps the cover, the smallest giving way once the plan holds the most it keeps.
void AddCover(std::vector<SGfxPixelRect>& covers, const SGfxPixelRect& cover)
{
    if (covers.size() < kMaxCovers) {
        covers.push_back(cover);
        return;
    }
    auto smallest = std::min_element(covers.begin(), covers.end(),
                                     [](const auto& a, const auto& b) { return Area(a) < Area(b); });
    if (Area(*smallest) < Area(cover))
        *smallest = cover;
}

// Whether any of the covers (none empty) holds a pixel of rect: where none does, rect is shown whole.
bool Touches(const SGfxPixelRect& rect, const std::vector<SGfxPixelRect>& covers)
{
    if (rect.IsEmpty())
        return false;
    // Without a branch a cover: most rectangles touch none, and the tests' outcomes do not repeat.
    bool touched = false;
    for (const SGfxPixelRect& c : covers)
        touched |= (rect.x0 < c.x1) & (c.x0 < rect.x1) & (rect.y0 < c.y1) & (c.y0 < rect.y1);
    return touched;
}

} // namespace

SGfxPixelRect IntersectPixelRects(const SGfxPixelRect& a, const SGfxPixelRect& b)
{
    SGfxPixelRect r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    if (r.IsEmpty())
        return {};
    return r;
}

bool UncoveredParts(const SGfxPixelRect& rect, const std::vector<SGfxPixelRect>& covers, size_t maxParts,
                    std::vector<SGfxPixelRect>& parts)
{
    std::vector<SGfxPixelRect> scratch;
    return UncoveredParts(rect, covers, maxParts, parts, scratch);
}

bool UncoveredParts(const SGfxPixelRect& rect, const std::vector<SGfxPixelRect>& covers, size_t maxParts,
                    std::vector<SGfxPixelRect>& parts, std::vector<SGfxPixelRect>& scratch)
{
    parts.clear();
    if (rect.IsEmpty())
        return true;
    parts.push_back(rect);
    for (const SGfxPixelRect& cover : covers) {
        scratch.clear();
        for (const SGfxPixelRect& part : parts)
            Subtract(part, cover, scratch);
        if (scratch.size() > maxParts)
            return false;
        parts.swap(scratch);
        if (parts.empty())
            break;
    }
    return true;
}

void CGfxCoverPlanner::Plan(const std::vector<CGfxObject*>& drawables, IRenderer& states,
                            const matrix4& toPixels, const SGfxPixelRect& viewport, bool canScissor)
{
    m_plans.clear();
    m_worlds.clear();
    m_covers.clear();
    SGfxPixelFootprint footprint;
    for (size_t i = drawables.size(); i-- > 0;) {
        CGfxObject& drawable = *drawables[i];
        // The first drawable has nothing below it. Where nothing is covered yet and the drawable replaces
        // no pixels for sure, its footprint is not needed: it is drawn whole.
        const bool replacing = i > 0 && drawable.MayReplacePixels(states);
        if (m_covers.empty() && !replacing)
            continue;
        if (!drawable.GetPixelFootprint(toPixels, replacing, footprint))
            continue;
        if (m_plans.empty())
            m_plans.resize(drawables.size());
        SGfxDrawPlan& plan = m_plans[i];
        // The draw takes over the world matrix the footprint was found from.
        plan.world = int(m_worlds.size());
        m_worlds.push_back(footprint.world);
        const SGfxPixelRect bounds = IntersectPixelRects(footprint.bounds, viewport);
        // A drawable outside the viewport is left to the backend's clipping, as ever.
        if (Touches(bounds, m_covers) && UncoveredParts(bounds, m_covers, kMaxParts, m_parts, m_scratch)) {
            long long shown = 0;
            for (const SGfxPixelRect& part : m_parts)
                shown += Area(part);
            const long long covered = Area(bounds) - shown;
            if (m_parts.empty()) {
                plan.kind = SGfxDrawPlan::Skip;
            } else if (canScissor && covered >= kLeastCoveredPixels && covered * 4 >= Area(bounds)) {
                plan.kind = SGfxDrawPlan::Parts;
                plan.parts = m_parts;
            }
        }
        // One left out lies inside the covers already held.
        if (plan.kind != SGfxDrawPlan::Skip) {
            const SGfxPixelRect replaced = IntersectPixelRects(footprint.replaced, viewport);
            if (!replaced.IsEmpty())
                AddCover(m_covers, replaced);
        }
    }
}

void CGfxCoverPlanner::Draw(size_t index, CGfxObject& drawable,
                            const std::shared_ptr<IRenderer>& backend) const
{
    if (index >= m_plans.size()) {
        drawable.Draw(backend);
        return;
    }
    const SGfxDrawPlan& plan = m_plans[index];
    if (plan.kind == SGfxDrawPlan::Skip)
        return;
    auto draw = [&] {
        if (plan.world >= 0)
            drawable.DrawInWorld(backend, m_worlds[size_t(plan.world)]);
        else
            drawable.Draw(backend);
    };
    if (plan.kind == SGfxDrawPlan::Whole || !backend) {
        draw();
        return;
    }
    for (const SGfxPixelRect& part : plan.parts) {
        backend->SetScissorRect(true, part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0);
        draw();
    }
    backend->SetScissorRect(false, 0, 0, 0, 0);
}

} // namespace Tovik
