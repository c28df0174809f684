// The zoom limits of a 2D scene (SZoomLimits), the view rectangle type and the aspect fitting that the
// view clamping and the widescreen scenes share.
#pragma once

#include "core/math_types.h"

namespace Tovik {

// A rectangle of the scene plane: left, top, right, bottom in scene units.
struct SSceneRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    vec2 TopLeft() const { return {left, top}; }
    vec2 Size() const { return {right - left, bottom - top}; }
    // The rectangle spanned by two points (per axis, the smaller value becomes left or top).
    static SSceneRect Span(const vec2& a, const vec2& b);
};

// Where a scene's view may go and how the user may change it. Its fields are registered by the classes
// that embed it.
struct SZoomLimits {
    vec2 topLeft{0.0f, 0.0f};
    vec2 bottomRight{1024.0f, 768.0f};
    bool allowDeformation = true;
    bool allowUserDragging = true;
    bool allowUserZooming = true;
    // Relative point of the limits on which Unzoom centres the view.
    vec2 startPositionAlign{0.5f, 0.5f};
    // 1: the maximum zoom is maxZoomFactor; any other value: the scene's per-scene-type factor.
    int maxZoom = 0;
    float maxZoomFactor = 1.0f;

    float Width() const { return bottomRight.x - topLeft.x; }
    float Height() const { return bottomRight.y - topLeft.y; }
    SSceneRect GetRect() const { return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}; }
    void SetRect(const SSceneRect& rect)
    {
        topLeft = {rect.left, rect.top};
        bottomRight = {rect.right, rect.bottom};
    }
};

enum EFitMode : int {
    FIT_SHRINK = 0,
    FIT_EXPAND = 1,
};

// Changes the rectangle to the aspect ratio about its centre, cropping (shrink) or growing (expand) one
// side; within 0.01 of the current aspect nothing changes.
void FitToAspect(SSceneRect& rect, float aspect, int mode);

// The smallest aspect ratio a view keeps: 4:3.
constexpr float kMinViewAspect = 1.3333334f;

} // namespace Tovik
