// What the widget base does with input: the mouse, click, gesture and drag-and-drop notifications, the
// hit test over the active area and the hit map, and the minimum-size offset of small widgets.
#include "widgets/widget.h"

#include "core/porting_manager.h"
#include "core/zull.h"
#include "filesystem/file_system.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_services.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "reflection/trigger.h"
#include "widgets/hitmap_image.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace {
// An object with no owner hierarchy counts as outside the editor, so a detached widget is
// hit-tested by the game's rules.
bool InEditorMode(const CHierarchyObject& object)
{
    auto hierarchy = object.GetOwner();
    return hierarchy && hierarchy->IsEditorMode();
}
} // namespace

// ---- mouse and touch ----

void CWidget::HandleMouseEnter(const WidgetPtr&, const vec2*)
{
    FireTrigger("OnMouseEnter");
}

void CWidget::HandleMouseLeave(const WidgetPtr&, const vec2*)
{
    FireTrigger("OnMouseLeave");
}

void CWidget::HandleMouseMoveOver(const vec2*)
{
    FireTrigger("OnMouseMoveOver");
}

void CWidget::HandleMouseButtonDown(int32_t key, const vec2*)
{
    FireTrigger("OnMouseButtonDown");
    if (key == kKeyLeft)
        FireTrigger("OnMouseLeftButtonDown");
    else if (key == kKeyRight)
        FireTrigger("OnMouseRightButtonDown");
    else if (key == kKeyMiddle)
        FireTrigger("OnMouseMiddleButtonDown");
}

void CWidget::HandleMouseButtonUp(int32_t key, const vec2*)
{
    FireTrigger("OnMouseButtonUp");
    if (key == kKeyLeft)
        FireTrigger("OnMouseLeftButtonUp");
    else if (key == kKeyRight)
        FireTrigger("OnMouseRightButtonUp");
    else if (key == kKeyMiddle)
        FireTrigger("OnMouseMiddleButtonUp");
}

// A left click and a touch click both end in "OnClick", fired first with the position and then
// without it; right and middle clicks stop at their triggers. A null position is reported as (0,
// 0), and an unknown kind fires nothing.
void CWidget::HandleMouseClick(int32_t kind, const vec2* position)
{
    vec2 at = position ? *position : vec2{};
    switch (kind) {
    case kClickLeft:
        FireTrigger("OnMouseClick");
        FireTrigger("OnMouseLeftClick");
        FireEventWithArg(this, "OnClick", &at);
        FireEvent("OnClick");
        break;
    case kClickRight:
        FireTrigger("OnMouseClick");
        FireTrigger("OnMouseRightClick");
        break;
    case kClickMiddle:
        FireTrigger("OnMouseClick");
        FireTrigger("OnMouseMiddleClick");
        break;
    case kClickTouch:
        FireTrigger("OnTouchClick");
        FireEventWithArg(this, "OnClick", &at);
        FireEvent("OnClick");
        break;
    default:
        break;
    }
}

void CWidget::HandleMouseWheel(float, const vec2*) {}

// Adds to the caller's set without clearing it, so an override can call this and insert more. A
// widget that takes no more than this is refused by the manager's HandOverGrab, which needs
// GESTURE_GRAB in the set.
void CWidget::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_TAP);
}

void CWidget::HandleKeyDown(int) {}
void CWidget::HandleKeyUp(int) {}
void CWidget::HandleChar(int) {}

// ---- gesture hooks ----

void CWidget::DragStart(SDragGestureEventInfo*) {}

// Puts the widget at the record's position plus its offset: position (100, 50) with offset (-10,
// 5) gives (90, 55). The place is absolute, so repeating a record moves nothing further; a null
// record leaves the widget where it is.
void CWidget::DragUpdate(SDragGestureEventInfo* info)
{
    if (info)
        SetWorldPosition(vec2{info->position.x + info->offset.x, info->position.y + info->offset.y});
}

// The end record counts as one more update, so the widget lands at the release position even when
// no update was sent for it.
void CWidget::DragEnd(SDragGestureEventInfo* info)
{
    DragUpdate(info);
}

void CWidget::DragCancel(SDragGestureEventInfo*) {}
void CWidget::GrabStart(SGrabGestureEventInfo*) {}

void CWidget::GrabUpdate(SGrabGestureEventInfo* info)
{
    if (info)
        SetWorldPosition(vec2{info->position.x + info->offset.x, info->position.y + info->offset.y});
}

void CWidget::GrabEnd(SGrabGestureEventInfo* info)
{
    GrabUpdate(info);
}

void CWidget::GrabCancel(SGrabGestureEventInfo*) {}
void CWidget::RotateStart(SRotateGestureEventInfo*) {}

// Turns from the rotation stored in the record, not from the current one, so updates do not add up
// and a skipped one leaves no error.
void CWidget::RotateUpdate(SRotateGestureEventInfo* info)
{
    if (info)
        SetRotation(info->startRotation + info->angle);
}

void CWidget::RotateEnd(SRotateGestureEventInfo*) {}
void CWidget::RotateCancel(SRotateGestureEventInfo*) {}
void CWidget::ZoomStart(SZoomGestureEventInfo*) {}

void CWidget::ZoomUpdate(SZoomGestureEventInfo* info)
{
    if (info)
        SetScale(vec2{info->factor * info->startScale.x, info->factor * info->startScale.y});
}

void CWidget::ZoomEnd(SZoomGestureEventInfo*) {}
void CWidget::ZoomCancel(SZoomGestureEventInfo*) {}
void CWidget::HandleGestureStart(SGestureEventRecord*) {}
void CWidget::HandleGestureUpdate(SGestureEventRecord*) {}
void CWidget::HandleGestureEnd(SGestureEventRecord*) {}
void CWidget::HandleGestureCancel(SGestureEventRecord*) {}
void CWidget::HandleFirstTouch(SGestureEventRecord*) {}

// ---- gesture handlers: hook first, then the event (the grab end the other way round) ----

void CWidget::HandleDragStart(SDragGestureEventInfo* info)
{
    DragStart(info);
    // The event's argument is the record pointer itself, which is why its address is passed; the
    // rotate and zoom handlers fire plain triggers with no record.
    FireEventWithArg(this, "OnDragStart", &info);
}

void CWidget::HandleDragUpdate(SDragGestureEventInfo* info)
{
    DragUpdate(info);
    FireEventWithArg(this, "OnDragUpdate", &info);
}

void CWidget::HandleDragEnd(SDragGestureEventInfo* info)
{
    DragEnd(info);
    FireEventWithArg(this, "OnDragEnd", &info);
}

void CWidget::HandleDragCancel(SDragGestureEventInfo* info)
{
    DragCancel(info);
    FireEventWithArg(this, "OnDragCancel", &info);
}

void CWidget::HandleGrabStart(SGrabGestureEventInfo* info)
{
    GrabStart(info);
    FireEventWithArg(this, "OnGrabStart", &info);
}

void CWidget::HandleGrabUpdate(SGrabGestureEventInfo* info)
{
    GrabUpdate(info);
    FireEventWithArg(this, "OnGrabUpdate", &info);
}

void CWidget::HandleGrabEnd(SGrabGestureEventInfo* info)
{
    // The connections see the widget before it moves to its final place.
    FireEventWithArg(this, "OnGrabEnd", &info);
    GrabEnd(info);
}

void CWidget::HandleGrabCancel(SGrabGestureEventInfo* info)
{
    GrabCancel(info);
    FireEventWithArg(this, "OnGrabCancel", &info);
}

void CWidget::HandleRotateStart(SRotateGestureEventInfo* info)
{
    RotateStart(info);
    FireTrigger("OnRotateStart");
}

void CWidget::HandleRotateUpdate(SRotateGestureEventInfo* info)
{
    RotateUpdate(info);
    FireTrigger("OnRotateUpdate");
}

void CWidget::HandleRotateEnd(SRotateGestureEventInfo* info)
{
    RotateEnd(info);
    FireTrigger("OnRotateEnd");
}

void CWidget::HandleRotateCancel(SRotateGestureEventInfo* info)
{
    RotateCancel(info);
    FireTrigger("OnRotateCancel");
}

void CWidget::HandleZoomStart(SZoomGestureEventInfo* info)
{
    ZoomStart(info);
    FireTrigger("OnZoomStart");
}

void CWidget::HandleZoomUpdate(SZoomGestureEventInfo* info)
{
    ZoomUpdate(info);
    FireTrigger("OnZoomUpdate");
}

void CWidget::HandleZoomEnd(SZoomGestureEventInfo* info)
{
    ZoomEnd(info);
    FireTrigger("OnZoomEnd");
}

void CWidget::HandleZoomCancel(SZoomGestureEventInfo* info)
{
    ZoomCancel(info);
    FireTrigger("OnZoomCancel");
}

void CWidget::DispatchGestureStart(SGestureEventRecord* record)
{
    HandleGestureStart(record);
}

void CWidget::DispatchGestureUpdate(SGestureEventRecord* record)
{
    HandleGestureUpdate(record);
}

void CWidget::DispatchGestureEnd(SGestureEventRecord* record)
{
    HandleGestureEnd(record);
}

void CWidget::DispatchGestureCancel(SGestureEventRecord* record)
{
    HandleGestureCancel(record);
}

void CWidget::DispatchFirstTouch(SGestureEventRecord* record)
{
    HandleFirstTouch(record);
}

// ---- drag and drop over this widget: the base ignores them ----

void CWidget::HandleDragEnter(const WidgetPtr&, SDragGestureEventInfo*) {}
void CWidget::HandleDragOver(const WidgetPtr&, SDragGestureEventInfo*) {}
void CWidget::HandleDragLeave(const WidgetPtr&, SDragGestureEventInfo*) {}
void CWidget::HandleDragDrop(const WidgetPtr&, SDragGestureEventInfo*) {}
void CWidget::HandleGrabEnter(const WidgetPtr&, SGrabGestureEventInfo*) {}
void CWidget::HandleGrabOver(const WidgetPtr&, SGrabGestureEventInfo*) {}
void CWidget::HandleGrabLeave(const WidgetPtr&, SGrabGestureEventInfo*) {}
void CWidget::HandleGrabDrop(const WidgetPtr&, SGrabGestureEventInfo*) {}

// ---- hit testing ----

bool CWidget::ContainsPoint(const vec2& point) const
{
    if (!InEditorMode(*this) && GetNoInput())
        return true;
    // The hit test maps the point through the cached world transform and may load the hit map, so it
    // is not a const operation of the widget.
    return const_cast<CWidget*>(this)->HitTest(point.x, point.y);
}

// Tests with the widget's own active-area offset and without forcing the hit map, so outside the
// editor an offset beyond the limit makes the area a plain rectangle.
bool CWidget::HitTest(float x, float y)
{
    const vec2 point{x, y};
    const vec2 offset = m_ActiveAreaOffset;
    return HitTestWithOffset(&point, &offset, false);
}

// Goes from the rectangle grown by the offset to the hit map, which is asked where the offset is
// small or force is set. With no hit map the rectangle decides. A null offset counts as zero.
bool CWidget::HitTestWithOffset(const vec2* point, const vec2* offset, bool force)
{
    if (!point)
        return false;
    const vec2 local = WorldToLocal(*point, true);
    float ox = offset ? offset->x : 0.0f;
    float oy = offset ? offset->y : 0.0f;
    // The editor picks by the widget's true size; the zeroed offset also keeps "large" false, so
    // the hit map is consulted there.
    if (InEditorMode(*this))
        ox = oy = 0.0f;
    // The limit is the float 0.1 widened to double and the comparison is strict, so an offset of
    // exactly 0.1f still counts as small.
    const double limit = double(0.1f);
    const bool large = std::fabs(double(ox)) > limit || std::fabs(double(oy)) > limit;
    const float w = GetWidth();
    const float h = GetHeight();
    // Edges are outside, since each comparison is strict: width 100 with offset 5 accepts local.x
    // between -5 and 105, both excluded. The negated form rejects NaN too. Passing it also means w
    // + 2 * ox and h + 2 * oy are above zero, which the divisions below need.
    if (!(-ox < local.x && local.x < w + ox && -oy < local.y && local.y < h + oy))
        return false;
    if (large && !force)
        return true;
    // Loaded on the first test that needs it. When loading gives nothing, m_Hitmap stays empty and
    // the next test tries again.
    if (!m_Hitmap && !m_HitmapFile.empty())
        LoadHitmap();
    if (!m_Hitmap)
        return true;
    // Stretches the hit map over the grown area: with force, width 100 and offset 10, local.x = 50
    // gives 60 / 120 = 0.5.
    const float u = std::clamp((local.x + ox) / (w + 2.0f * ox), 0.0f, 1.0f);
    const float v = std::clamp((local.y + oy) / (h + 2.0f * oy), 0.0f, 1.0f);
    return m_Hitmap->Test(u, v);
}

void CWidget::LoadHitmap()
{
    // Dropped before any check, so a file name that was cleared or no longer exists leaves no
    // stale map behind.
    m_Hitmap.reset();
    if (m_HitmapFile.empty())
        return;
    auto fs = GetHierarchyServices().fileSystem;
    if (!fs || !fs->FileExists(m_HitmapFile))
        return;
    m_Hitmap = HitMapCache::Get(m_HitmapFile);
}

vec2 CWidget::GetMinimumSizeOffset(float sizeCm)
{
    IZull* engine = GetEngine();
    // The density the platform input source reports, where one is attached.
    float sourceDpi = 0.0f;
    const float* sourceDpiPtr = nullptr;
    if (auto input = engine ? engine->GetInput() : nullptr) {
        if (auto source = input->GetInputSource()) {
            sourceDpi = source->GetDpi();
            sourceDpiPtr = &sourceDpi;
        }
    }
    const float dpi = GetScreenDpi(engine && engine->IsEmulatedDevice(), sourceDpiPtr);
    return ComputeMinimumSizeOffset(sizeCm, dpi);
}

// Finds how far the active area must grow on each side for the widget to measure sizeCm on screen.
// Example, unrotated and unscaled, with no active-area offset: 1.27 cm is 0.5 inch, 80 pixels at
// 160 dpi; a 50 x 100 widget lacks 30 across and nothing down, so the result is about (15, 0).
vec2 CWidget::ComputeMinimumSizeOffset(float sizeCm, float dpi)
{
    const float inches = sizeCm * 0.39370078f;
    const float t = inches * dpi;
    const vec2 e =
        LocalVectorToWorld(vec2{GetWidth() + m_ActiveAreaOffset.x, GetHeight() + m_ActiveAreaOffset.y});
    const float r = GetWorldRotation();
    const float c = std::cos(-r), s = std::sin(-r);
    // Takes the world rotation off, so the gaps below are measured along the widget's own sides.
    const vec2 turned{e.x * c - e.y * s, e.x * s + e.y * c};
    float gx = t - turned.x;
    float gy = t - turned.y;
    // A negative gap becomes 0, so a widget already large enough is not shrunk; the negated test
    // catches NaN as well.
    if (!(gx >= 0.0f))
        gx = 0.0f;
    if (!(gy >= 0.0f))
        gy = 0.0f;
    // Half the gap, because the hit test adds the offset on both sides.
    const vec2 h = WorldVectorToLocal(vec2{0.5f * gx, 0.5f * gy});
    const float cr = std::cos(r), sr = std::sin(r);
    return vec2{h.x * cr - h.y * sr, h.x * sr + h.y * cr};
}

} // namespace Tovik
