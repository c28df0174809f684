// Leaving out what later draws cover: the drawables of a viewport are planned from the last to the first,
// each drawn only where no later drawable replaces its pixels (left out when nothing of it shows, drawn in
// scissored parts where the backend can limit its draws and enough of it is covered), so that a close-up
// opened over a location does not have the location drawn below it again every frame. The pixels drawn
// stay the same: a part is drawn by the same Draw, and a pixel is only left out when a later draw writes it
// whatever lay below.
#pragma once

#include "gfx/gfx_object.h"

#include <memory>
#include <vector>

namespace Tovik {

// The pixels both hold; empty when none.
SGfxPixelRect IntersectPixelRects(const SGfxPixelRect& a, const SGfxPixelRect& b);

// The parts of rect that none of the covers holds, as rectangles that do not overlap, into parts: false,
// parts left unspecified, when more than maxParts would be needed.
bool UncoveredParts(const SGfxPixelRect& rect, const std::vector<SGfxPixelRect>& covers, size_t maxParts,
                    std::vector<SGfxPixelRect>& parts);
// The same, with scratch the room it works in (kept by a caller that asks often).
bool UncoveredParts(const SGfxPixelRect& rect, const std::vector<SGfxPixelRect>& covers, size_t maxParts,
                    std::vector<SGfxPixelRect>& parts, std::vector<SGfxPixelRect>& scratch);

// How one drawable of a viewport is drawn: whole, not at all, or in the parts (each with the scissor set);
// world, where not -1, is the number of the world matrix its footprint was found from in the plan.
struct SGfxDrawPlan {
    enum Kind { Whole, Skip, Parts } kind = Whole;
    int world = -1;
    std::vector<SGfxPixelRect> parts;
};

// Plans the drawables of a viewport and draws them as planned, keeping its buffers from one plan to the
// next so that a frame allocates nothing for it.
class CGfxCoverPlanner {
public:
    // Plans the drawables, in their drawing order, for the viewport's pixels: toPixels takes world space to
    // the target's pixels, states are the renderer's as they stand between two drawables, and canScissor
    // tells whether the backend limits draws to a rectangle (without it nothing is drawn in parts). The
    // plan lasts until the next.
    void Plan(const std::vector<CGfxObject*>& drawables, IRenderer& states, const matrix4& toPixels,
              const SGfxPixelRect& viewport, bool canScissor);
    // Draws the drawable planned at index as planned (drawable at index of the plan's drawables); the
    // scissor is lifted after parts.
    void Draw(size_t index, CGfxObject& drawable, const std::shared_ptr<IRenderer>& backend) const;

private:
    // Empty where every drawable is drawn whole.
    std::vector<SGfxDrawPlan> m_plans;
    std::vector<matrix4> m_worlds;
    std::vector<SGfxPixelRect> m_covers, m_parts, m_scratch;
};

} // namespace Tovik
