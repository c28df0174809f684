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
    parts.clear();
    if (rect.IsEmpty())
        return true;
    parts.push_back(rect);
    std::vector<SGfxPixelRect> next;
    for (const SGfxPixelRect& cover : covers) {
        next.clear();
        for (const SGfxPixelRect& part : parts)
            Subtract(part, cover, next);
        if (next.size() > maxParts)
            return false;
        parts.swap(next);
        if (parts.empty())
            break;
    }
    return true;
}

std::vector<SGfxDrawPlan> PlanCoveredDraws(const std::vector<CGfxObject*>& drawables, IRenderer& states,
                                           const matrix4& toPixels, const SGfxPixelRect& viewport,
                                           bool canScissor)
{
    std::vector<SGfxDrawPlan> plans(drawables.size());
    std::vector<SGfxPixelRect> covers, parts;
    for (size_t i = drawables.size(); i-- > 0;) {
        CGfxObject& drawable = *drawables[i];
        SGfxPixelRect bounds;
        if (!covers.empty() && drawable.GetDrawBounds(toPixels, bounds)) {
            bounds = IntersectPixelRects(bounds, viewport);
            SGfxDrawPlan& plan = plans[i];
            // A drawable outside the viewport is left to the backend's clipping, as ever.
            if (!bounds.IsEmpty() && UncoveredParts(bounds, covers, kMaxParts, parts)) {
                long long shown = 0;
                for (const SGfxPixelRect& part : parts)
                    shown += Area(part);
                const long long covered = Area(bounds) - shown;
                if (parts.empty()) {
                    plan.kind = SGfxDrawPlan::Skip;
                } else if (canScissor && covered >= kLeastCoveredPixels && covered * 4 >= Area(bounds)) {
                    plan.kind = SGfxDrawPlan::Parts;
                    plan.parts = parts;
                }
            }
        }
        // The first drawable has nothing below it, and one left out lies inside the covers already held.
        SGfxPixelRect replaced;
        if (i > 0 && plans[i].kind != SGfxDrawPlan::Skip &&
            drawable.GetReplacedPixels(states, toPixels, replaced)) {
            replaced = IntersectPixelRects(replaced, viewport);
            if (!replaced.IsEmpty())
                AddCover(covers, replaced);
        }
    }
    return plans;
}

void DrawAsPlanned(CGfxObject& drawable, const SGfxDrawPlan& plan, const std::shared_ptr<IRenderer>& backend)
{
    if (plan.kind == SGfxDrawPlan::Skip)
        return;
    if (plan.kind == SGfxDrawPlan::Whole || !backend) {
        drawable.Draw(backend);
        return;
    }
    for (const SGfxPixelRect& part : plan.parts) {
        backend->SetScissorRect(true, part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0);
        drawable.Draw(backend);
    }
    backend->SetScissorRect(false, 0, 0, 0, 0);
}

} // namespace Tovik
