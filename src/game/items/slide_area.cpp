// The slide area's hover tracking and touch gestures, the grab widget's drag and click, and their bindings.
#include "game/items/slide_area.h"

#include "core/zull.h"
#include "game/items/inventory_base.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "reflection/class_binder.h"
#include "widgets/widgets_input_manager.h"

#include <cmath>

namespace Tovik {

namespace {

// Turns pointer hover, touch gestures and handle drags into calls on the slot bar. The slide area
// polls the pointer in Update and raises events only when the hover state flips, while Enter
// subscribes it to gestures and Leave or DetachAll withdraws it. Its gestures act on the current
// bar; the grab widget instead forwards to the bar bound in its own field. Engine, input and bar
// are looked up at each use, and a missing one makes the step do nothing.
std::shared_ptr<IInput> SlideAreaInput()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetInput() : nullptr;
}

} // namespace

// ---- CInventorySlideArea -------------------------------------------------------------------------------

CInventorySlideArea::CInventorySlideArea() = default;
CInventorySlideArea::~CInventorySlideArea() = default;

void CInventorySlideArea::Update(float dt)
{
    CWidget::Update(dt);
    std::shared_ptr<IInput> input = SlideAreaInput();
    const vec2 position = input ? input->GetPointerPosition() : vec2{};
    bool over = false;
    // Without input, or with the area inactive in the tree, the pointer counts as outside, so a
    // hovered area still gets its leave event at this update.
    if (input && IsActiveInTree()) {
        const vec2 local = WorldToLocal(position, false);
        // There is no lower limit on y: in an area 200 wide, local (50, 900) is inside however low
        // the area is.
        const bool inside = local.x >= 0.0f && local.x <= GetWidth() && local.y >= 0.0f;
        // The widget's own point test refuses a widget with "No Input" set: the flag is lifted for the
        // test only, and set again whatever it was, so the area never takes the pointer's input itself.
        SetObjectWord(GetObjectWord() & ~kNoInput);
        const bool contains = ContainsPoint(position);
        SetObjectWord(GetObjectWord() | kNoInput);
        over = inside || (contains && input->GetPositionsTransformer().WasLastInside());
    }
    // Held but not read: it keeps the area alive until the function returns, even if an event
    // action releases it.
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (over == m_pointerOver) {
        // The move handler runs at each update while the pointer is over, whether or not it has
        // moved.
        if (over)
            HandleMouseMoveOver(&position);
        return;
    }
    // Stored before the handlers run, so actions that ask IsPointerOver see the new state.
    m_pointerOver = over;
    if (over) {
        HandleMouseEnter(nullptr, &position);
        FireEvent("OnMouseEnter");
    } else {
        HandleMouseLeave(nullptr, &position);
        FireEvent("OnMouseLeave");
    }
}

void CInventorySlideArea::Enter()
{
    CNoInputButton::Enter();
    std::shared_ptr<IInput> input = SlideAreaInput();
    // The flag keeps a repeated Enter from adding a second observer. It is set only once a manager
    // has been reached, so a failed attempt can be made again at the next Enter.
    if (!input || !input->IsTouchAvailable() || m_listening)
        return;
    if (std::shared_ptr<IWidgetsInputManager> manager = input->GetWidgetsInputManager()) {
        manager->AddInputObserver(GetSelfObject(), {GESTURE_TAP, GESTURE_FLICK});
        m_listening = true;
    }
}

void CInventorySlideArea::StopListening()
{
    if (!m_listening)
        return;
    // Cleared before the manager is looked up, so Leave followed by DetachAll withdraws the
    // observer once.
    m_listening = false;
    std::shared_ptr<IInput> input = SlideAreaInput();
    if (std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr)
        manager->RemoveInputObserver(GetSelfObject());
}

void CInventorySlideArea::Leave()
{
    CNoInputButton::Leave();
    StopListening();
}

void CInventorySlideArea::DetachAll()
{
    // Listening stops first, while the area is still attached.
    StopListening();
    CNoInputButton::DetachAll();
}

void CInventorySlideArea::OnInputGestureRecognized(const std::shared_ptr<CWidget>&, SGestureEventInfo* record)
{
    if (!record)
        return;
    // Whatever is not a tap goes to OnGestureRecognized, which itself drops anything but a flick.
    if (record->gestureId == GESTURE_TAP)
        OnGlobalTap(record->position);
    else
        OnGestureRecognized(record);
}

void CInventorySlideArea::OnGlobalTap(const vec2& position)
{
    if (!HitTest(position.x, position.y))
        return;
    if (std::shared_ptr<CInventoryBase> bar = CInventoryBase::GetCurrentBar())
        bar->TimedOpen();
}

void CInventorySlideArea::OnGestureRecognized(SGestureEventInfo* record)
{
    // The gesture kind has to be checked before the cast below, which is valid only for a flick
    // record.
    if (!record || record->gestureId != GESTURE_FLICK || !HitTest(record->position.x, record->position.y))
        return;
    std::shared_ptr<CInventoryBase> bar = CInventoryBase::GetCurrentBar();
    if (!bar)
        return;
    const vec2 velocity = static_cast<const SFlickGestureEventInfo*>(record)->velocity;
    // The vertical part must outweigh the horizontal one. Velocity (300, -500) opens the bar,
    // (300, 500) closes it, and (500, -300) or an exact diagonal does nothing.
    if (velocity.y < 0.0f && -velocity.y > std::fabs(velocity.x))
        bar->TimedOpen();
    else if (velocity.y > 0.0f && velocity.y > std::fabs(velocity.x))
        bar->Close();
}

// ---- CInventoryGrabWidget ------------------------------------------------------------------------------

CInventoryGrabWidget::CInventoryGrabWidget() = default;
CInventoryGrabWidget::~CInventoryGrabWidget() = default;

void CInventoryGrabWidget::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_DRAG);
}

void CInventoryGrabWidget::DragStart(SDragGestureEventInfo* info)
{
    // The handle passes itself along so the bar knows which widget is dragged; the static cast
    // holds because this object is a CWidget.
    if (std::shared_ptr<CInventoryBase> bar = m_Inventory.Lock())
        bar->OnGrabDragStart(info, std::static_pointer_cast<CWidget>(GetSelfObject()));
}

void CInventoryGrabWidget::DragUpdate(SDragGestureEventInfo* info)
{
    if (std::shared_ptr<CInventoryBase> bar = m_Inventory.Lock())
        bar->OnGrabDragUpdate(info, std::static_pointer_cast<CWidget>(GetSelfObject()));
}

void CInventoryGrabWidget::DragEnd(SDragGestureEventInfo* info)
{
    if (std::shared_ptr<CInventoryBase> bar = m_Inventory.Lock())
        bar->OnGrabDragEnd(info, std::static_pointer_cast<CWidget>(GetSelfObject()));
}

void CInventoryGrabWidget::DragCancel(SDragGestureEventInfo* info)
{
    // A cancelled drag ends like a completed one, so the bar gets its OnGrabDragEnd either way.
    DragEnd(info);
}

void CInventoryGrabWidget::HandleMouseClick(int32_t, const vec2*)
{
    std::shared_ptr<CInventoryBase> bar = m_Inventory.Lock();
    if (!bar)
        return;
    // At exactly 0.5 the bar closes.
    if (bar->GetOpenProgress() < 0.5f)
        bar->TimedOpen();
    else
        bar->Close();
}

// ---- bindings ------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CInventorySlideArea, 0)
{
    bind.Group("Events");
    // Both names match the strings Update passes to FireEvent and have to change together with
    // them.
    bind.EventSlot("OnMouseEnter").Values(&MakeActionClassList);
    bind.EventSlot("OnMouseLeave").Values(&MakeActionClassList);
}

TOVIK_IMPLEMENT_CLASS(CInventoryGrabWidget, 0)
{
    // With no bar set here, the handle's drags and clicks do nothing.
    bind.Field("Inventory", &CInventoryGrabWidget::m_Inventory);
}

} // namespace Tovik
