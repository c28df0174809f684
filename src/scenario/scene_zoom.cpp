// The zoom operations of a 2D scene: its active limits, the clamping of a requested view, the timed view
// change with its easing, and the zoom-to-rectangle, zoom-to-point and unzoom operations.
#include "scenario/scene_zoom.h"
#include "scenario/base_scene_2d.h"
#include "scenario/scene_zoom_rectangle.h"

#include <algorithm>

namespace Tovik {

// Turns zoom and view requests into the scene's offset and size. A request becomes a rectangle in
// scene units, usually passes through ClampViewRect, and ends in AnimateView, which applies it at
// once or leaves it to StepViewAnimation to play out. Zoom is the limits' size divided by the
// view's size, so zoom 1 shows the whole limits and larger values show less. The limits are looked
// up again for each request, because an external zooming rectangle can replace the scene's own.
SSceneRect SSceneRect::Span(const vec2& a, const vec2& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The rectangle must have a height, since the current aspect divides by it. A mode other than
// FIT_SHRINK expands. Shrinking 1024x768 to 16:9 keeps the width, cuts the height to 576 and moves
// the top down by 96.
void FitToAspect(SSceneRect& rect, float aspect, int mode)
{
    const float w = rect.Width(), h = rect.Height();
    const float current = w / h;
    const bool wider = aspect > current + 0.01f;
    const bool narrower = aspect < current - 0.01f;
    if (mode == FIT_SHRINK) {
        if (wider) {
            const float height = w / aspect;
            rect.top += (h - height) * 0.5f;
            rect.bottom = rect.top + height;
        } else if (narrower) {
            const float width = h * aspect;
            rect.left += (w - width) * 0.5f;
            rect.right = rect.left + width;
        }
    } else {
        if (wider) {
            const float width = h * aspect;
            rect.left -= (width - w) * 0.5f;
            rect.right = rect.left + width;
        } else if (narrower) {
            const float height = w / aspect;
            rect.top -= (height - h) * 0.5f;
            rect.bottom = rect.top + height;
        }
    }
}

const SZoomLimits& CBaseScene2D::GetOwnZoomLimits() const
{
    static const SZoomLimits defaults;
    return defaults;
}

// A live external rectangle takes precedence over the scene's own limits. The result refers to
// that rectangle's own record, so use it right away rather than keep it.
const SZoomLimits& CBaseScene2D::GetZoomLimits() const
{
    // The reference caches what it resolves; the record it answers is not changed here.
    auto& external = const_cast<reference_ptr<CZoomingRectangle>&>(m_externalZoomingRectangle);
    if (std::shared_ptr<CZoomingRectangle> rectangle = external.Lock())
        if (rectangle->IsAlive())
            return rectangle->GetLimits();
    return GetOwnZoomLimits();
}

bool CBaseScene2D::IsDeformationAllowed() const
{
    return GetZoomLimits().allowDeformation;
}

float CBaseScene2D::GetMaxZoom() const
{
    const SZoomLimits& limits = GetZoomLimits();
    if (limits.maxZoom == 1)
        return limits.maxZoomFactor;
    return const_cast<CBaseScene2D*>(this)->GetMaxZoomFactor();
}

// Fits the size first and the position last, because moving the view into the limits relies on its
// final size. align is the share of a size change taken at the left or top: 0.5 keeps the centre,
// and an anchor's relative position keeps that anchor in place.
void CBaseScene2D::ClampViewRect(SSceneRect& rect, const vec2& align) const
{
    const SZoomLimits& limits = GetZoomLimits();
    const float lw = limits.Width(), lh = limits.Height();
    const float m = GetMaxZoom();
    // The smallest view allowed: limits 1024 wide with a maximum zoom of 2 give 512.
    const float minW = lw / m, minH = lh / m;
    if (!IsDeformationAllowed()) {
        const vec2 native = GetNativeResolution();
        const vec2 ref = GetReferenceSize();
        float aspect = std::min(native.x / native.y, ref.x / ref.y);
        // A portrait screen of 1080x1920 has aspect 0.5625 and is raised to 4:3 here.
        if (aspect < kMinViewAspect)
            aspect = kMinViewAspect;
        FitToAspect(rect, aspect, FIT_SHRINK);
    }
    const float w = rect.Width(), h = rect.Height();
    const float aspect = w / h;

    // d is positive when the view is too large and negative when it is too small, so the same two
    // lines crop or grow it. A width of 400 against a minimum of 512 gives -112, which at align
    // 0.5 moves each side out by 56.
    float d = 0.0f;
    if (w > lw)
        d = w - lw;
    else if (w < minW)
        d = w - minW;
    rect.left += d * align.x;
    rect.right -= d * (1.0f - align.x);

    d = 0.0f;
    if (h > lh)
        d = h - lh;
    else if (h < minH)
        d = h - minH;
    rect.top += d * align.y;
    rect.bottom -= d * (1.0f - align.y);

    // The axes were clamped separately, which can distort the view, so the earlier aspect is
    // restored. Shrinking is used because expanding could push a side beyond the limits again.
    FitToAspect(rect, aspect, FIT_SHRINK);

    // Shifts the view without resizing it. With a maximum zoom of at least 1 the view is no larger
    // than the limits by now, so correcting one side cannot push the opposite one out.
    if (rect.left < limits.topLeft.x) {
        const float shift = limits.topLeft.x - rect.left;
        rect.left += shift;
        rect.right += shift;
    } else if (rect.right > limits.bottomRight.x) {
        const float shift = rect.right - limits.bottomRight.x;
        rect.left -= shift;
        rect.right -= shift;
    }
    if (rect.top < limits.topLeft.y) {
        const float shift = limits.topLeft.y - rect.top;
        rect.top += shift;
        rect.bottom += shift;
    } else if (rect.bottom > limits.bottomRight.y) {
        const float shift = rect.bottom - limits.bottomRight.y;
        rect.top -= shift;
        rect.bottom -= shift;
    }
}

bool CBaseScene2D::AnimateView(const vec2& offset, const vec2& size, float time)
{
    if (time <= 0.0f) {
        // Cancels a running animation, whose next step would otherwise overwrite the view set
        // here.
        m_viewAnimating = false;
        SetOffset(offset);
        SetSize(size);
        return true;
    }
    m_viewAnimDuration = time;
    m_viewAnimating = true;
    m_viewAnimElapsed = 0.0f;
    // Starts from the view as it stands, so a request made during an animation continues from
    // there without a jump.
    m_viewAnimStartOffset = m_offset;
    m_viewAnimStartSize = m_size;
    m_viewAnimTargetOffset = offset;
    m_viewAnimTargetSize = size;
    return true;
}

void CBaseScene2D::StepViewAnimation(float dt)
{
    if (!m_viewAnimating)
        return;
    m_viewAnimElapsed += dt;
    float t = m_viewAnimElapsed / m_viewAnimDuration;
    if (t >= 1.0f) {
        // At exactly 1 the weights become 0, 0, 1, 0, so a late frame still lands on the target.
        t = 1.0f;
        m_viewAnimating = false;
    }
    // Catmull-Rom through (target, start, target, start): start + (target - start) * (3t^2 - 2t^3).
    const float w0 = t * (t * (2.0f - t) - 1.0f) * 0.5f;
    const float w1 = (t * (t * (3.0f * t - 5.0f)) + 2.0f) * 0.5f;
    const float w2 = t * (t * (4.0f - 3.0f * t) + 1.0f) * 0.5f;
    const float w3 = t * (t * (t - 1.0f)) * 0.5f;
    auto blend = [&](const vec2& start, const vec2& target) {
        return vec2{w0 * target.x + w1 * start.x + w2 * target.x + w3 * start.x,
                    w0 * target.y + w1 * start.y + w2 * target.y + w3 * start.y};
    };
    // At a quarter of the time the eased share is 0.15625, so an offset going from 0 to 400 stands
    // at 62.5.
    m_offset = blend(m_viewAnimStartOffset, m_viewAnimTargetOffset);
    m_size = blend(m_viewAnimStartSize, m_viewAnimTargetSize);
    MarkTransformDirty();
}

bool CBaseScene2D::ZoomToRect(const SSceneRect& rect, float time, bool clamp)
{
    SSceneRect view = rect;
    if (clamp)
        ClampViewRect(view, {0.5f, 0.5f});
    return AnimateView(view.TopLeft(), view.Size(), time);
}

// Zoom 2 on limits of 1024x768 asks for a 512x384 view. Around (100, 100) it would start at (-156,
// -92), so clamping moves it to the corner (0, 0) and the point is no longer central.
bool CBaseScene2D::ZoomToPoint(const vec2& centre, float time, const vec2& zoom, bool clamp)
{
    const SZoomLimits& limits = GetZoomLimits();
    const vec2 half{limits.Width() * 0.5f / zoom.x, limits.Height() * 0.5f / zoom.y};
    SSceneRect view =
        SSceneRect::Span({centre.x - half.x, centre.y - half.y}, {centre.x + half.x, centre.y + half.y});
    if (clamp)
        ClampViewRect(view, {0.5f, 0.5f});
    return AnimateView(view.TopLeft(), view.Size(), time);
}

bool CBaseScene2D::ZoomToPointUniform(const vec2& centre, float time, float zoom, bool clamp)
{
    return ZoomToPoint(centre, time, {zoom, zoom}, clamp);
}

bool CBaseScene2D::ZoomToPointMax(const vec2& centre, float time)
{
    const float m = GetMaxZoom();
    return ZoomToPoint(centre, time, {m, m}, true);
}

bool CBaseScene2D::ZoomAtPoint(const vec2& anchor, float time, const vec2& zoom, bool clamp)
{
    const SZoomLimits& limits = GetZoomLimits();
    const vec2 size{limits.Width() / zoom.x, limits.Height() / zoom.y};
    // The anchor's place within the current view, as a fraction, is kept in the new one. In a
    // 1024x768 view at the origin, (256, 192) lies at 0.25 on both axes; zoom 2 then puts the top
    // left at (128, 96), leaving the anchor where it was on screen.
    const vec2 relative{(anchor.x - m_offset.x) / m_size.x, (anchor.y - m_offset.y) / m_size.y};
    const vec2 topLeft{anchor.x - size.x * relative.x, anchor.y - size.y * relative.y};
    SSceneRect view = SSceneRect::Span(topLeft, {topLeft.x + size.x, topLeft.y + size.y});
    if (clamp)
        ClampViewRect(view, relative);
    return AnimateView(view.TopLeft(), view.Size(), time);
}

// The start alignment matters when aspect fitting leaves the view smaller than the limits. With
// limits 2048x768, a 4:3 view and an x alignment of 0.25, the centre is at 512 and the view spans
// 0 to 1024.
bool CBaseScene2D::Unzoom(float time)
{
    const SZoomLimits& limits = GetZoomLimits();
    const vec2 centre{limits.topLeft.x + limits.Width() * limits.startPositionAlign.x,
                      limits.topLeft.y + limits.Height() * limits.startPositionAlign.y};
    return ZoomToPoint(centre, time, {1.0f, 1.0f}, true);
}

void CBaseScene2D::SetZoomingRectangle(const reference_ptr<CZoomingRectangle>& rectangle, float time)
{
    // Must be set before the limits are read, so that the view moves to the new rectangle; if it
    // gives no live rectangle, the view goes to the scene's own limits.
    m_externalZoomingRectangle = rectangle;
    SSceneRect view = GetZoomLimits().GetRect();
    ClampViewRect(view, {0.5f, 0.5f});
    AnimateView(view.TopLeft(), view.Size(), time);
}

} // namespace Tovik
