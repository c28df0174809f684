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

// How one drawable of a viewport is drawn: whole, not at all, or in the parts (each with the scissor set).
struct SGfxDrawPlan {
    enum Kind { Whole, Skip, Parts } kind = Whole;
    std::vector<SGfxPixelRect> parts;
};

// Plans the drawables, in their drawing order, for the viewport's pixels: toPixels takes world space to
// the target's pixels, states are the renderer's as they stand between two drawables, and canScissor tells
// whether the backend limits draws to a rectangle (without it nothing is drawn in parts).
std::vector<SGfxDrawPlan> PlanCoveredDraws(const std::vector<CGfxObject*>& drawables, IRenderer& states,
                                           const matrix4& toPixels, const SGfxPixelRect& viewport,
                                           bool canScissor);

// Draws a drawable as planned; the scissor is lifted after parts.
void DrawAsPlanned(CGfxObject& drawable, const SGfxDrawPlan& plan, const std::shared_ptr<IRenderer>& backend);

} // namespace Tovik
