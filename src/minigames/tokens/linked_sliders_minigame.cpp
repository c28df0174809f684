// The linked sliders minigame: the drag along a track with the linked moves, the position events, the
// solution check on a drop, the start, reset and skip placements, and the binding blocks.
#include "minigames/tokens/linked_sliders_minigame.h"

#include "core/zull.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/cursor.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"

#include <cmath>

namespace Tovik {

namespace LinkedSliders {

// Mouse enter and mouse leave must use the same context, so that leaving acts on the cursor that
// entering set.
constexpr int kCursorContext = 8;

// Null when there is no engine core, so callers test the result before using it.
std::shared_ptr<CCursor> Cursor()
{
    IZull* engine = TovikMinigamesObjectsLibrary::GetCore();
    return engine ? engine->GetCursor() : nullptr;
}

float Distance(const vec2& a, const vec2& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// Saves the square root where only a comparison or the projection's divisor is needed.
float SquaredDistance(const vec2& a, const vec2& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

} // namespace LinkedSliders

// ---- CLinkedSlider ------------------------------------------------------------------------------------

CLinkedSlider::CLinkedSlider() = default;
CLinkedSlider::~CLinkedSlider() = default;

// The fraction is not clamped here. With the top at (0, 0) and the bottom at (0, 200), 0.25 gives
// (0, 50), so the "Percentage" fields run from 0 to 1 along the track, not to 100.
vec2 CLinkedSlider::TrackPoint(float t) const
{
    return vec2{m_TopPosition.x + (m_BottomPosition.x - m_TopPosition.x) * t,
                m_TopPosition.y + (m_BottomPosition.y - m_TopPosition.y) * t};
}

// On a track from (0, 0) to (0, 200) with the default correct fraction 1 and tolerance 50, a
// slider at y 150 passes and one at 149 does not.
bool CLinkedSlider::IsInCorrectPosition() const
{
    return LinkedSliders::Distance(GetPosition(), TrackPoint(m_CorrectPercentage)) <= m_ToleranceInPixels;
}

// Fires only on a change against the last result. That starts as false, so a slider first placed
// at its correct point fires "OnCorrectPosition", while one placed elsewhere fires nothing.
void CLinkedSlider::UpdatePositionEvents()
{
    const bool correct = IsInCorrectPosition();
    if (m_lastCorrect && !correct)
        FireEvent("OnIncorrectPosition");
    else if (!m_lastCorrect && correct)
        FireEvent("OnCorrectPosition");
    m_lastCorrect = correct;
}

// Shared by the start, reset and skip placements, so these fire the position events just as a drag
// does.
void CLinkedSlider::MoveToFraction(float t)
{
    SetPosition(TrackPoint(t));
    UpdatePositionEvents();
}

void CLinkedSlider::MoveToStart()
{
    MoveToFraction(m_StartPercentage);
}

void CLinkedSlider::MoveToCorrect()
{
    MoveToFraction(m_CorrectPercentage);
}

// The distance is in position units and is turned into a fraction of this slider's own length: 50
// units are 0.25 of a 200 unit track but 0.5 of a 100 unit one. The linked lists are not followed
// from here, so sliders that list each other do not loop.
void CLinkedSlider::MoveAlongTrack(float distance, bool towardTop)
{
    const float length = LinkedSliders::Distance(m_TopPosition, m_BottomPosition);
    // A track of no length has no fraction to compute, so the slider stays put and the division by
    // zero is avoided.
    if (length > 0.0f) {
        // Measured from the top end, so a slider lying off its track is put back onto it.
        const float f = LinkedSliders::Distance(GetPosition(), m_TopPosition) / length;
        const float t =
            towardTop ? std::max(f - distance / length, 0.0f) : std::min(f + distance / length, 1.0f);
        SetPosition(TrackPoint(t));
    }
    UpdatePositionEvents();
}

void CLinkedSlider::MoveTowardTop(float distance)
{
    MoveAlongTrack(distance, true);
}

void CLinkedSlider::MoveTowardBottom(float distance)
{
    MoveAlongTrack(distance, false);
}

// The search runs again only once the cached game is gone. The weak pointer keeps the slider from
// holding its own minigame alive.
std::shared_ptr<CLinkedSlidersMinigame> CLinkedSlider::GetMinigame()
{
    if (std::shared_ptr<CLinkedSlidersMinigame> cached = m_minigame.lock())
        return cached;
    std::shared_ptr<CLinkedSlidersMinigame> found = FindAncestorOfClass<CLinkedSlidersMinigame>(*this);
    m_minigame = found;
    return found;
}

// The render layer is written even when the pick-up is then refused. A refused start leaves m_held
// false, which makes the later updates and the end of that drag do nothing.
void CLinkedSlider::DragStart(SDragGestureEventInfo* info)
{
    if (info)
        info->renderLayer = kDragRenderLayer;
    std::shared_ptr<CLinkedSlidersMinigame> game = GetMinigame();
    if (!game || !game->IsPickUpFree() || !game->IsActive())
        return;
    game->TakePickUp();
    m_offsetReady = false;
    m_held = true;
    // Until the first update this holds the raw pick-up point; DragUpdate then turns it into an
    // offset.
    m_dragOffset = info ? info->position : vec2{};
    FireEvent("OnSliderPickedUp");
}

void CLinkedSlider::DragUpdate(SDragGestureEventInfo* info)
{
    std::shared_ptr<CLinkedSlidersMinigame> game = GetMinigame();
    // m_held also stops a drag that goes on after ReleaseGrabbedObject has let the slider go.
    if (!info || !game || !game->IsActive() || !m_held)
        return;
    if (!m_offsetReady) {
        // The first movement of the drag is dropped: the pick-up point follows the pointer from here on.
        m_dragOffset = vec2{m_dragOffset.x - info->position.x, m_dragOffset.y - info->position.y};
        m_offsetReady = true;
    }
    const vec2 target =
        WorldToParent(vec2{m_dragOffset.x + info->position.x, m_dragOffset.y + info->position.y}, false);
    const vec2 a = m_TopPosition, b = m_BottomPosition;
    const float squared = LinkedSliders::SquaredDistance(a, b);
    // With both ends at the same point the slider goes to that point, as the projection would
    // divide by zero.
    vec2 next = a;
    if (squared != 0.0f) {
        // Projects the target onto the track. For ends (0, 0) and (0, 200) and a target of (30,
        // 50), u is 50 * 200 / 40000 = 0.25, so the slider goes to (0, 50). Values outside 0 to 1
        // stop at the nearer end.
        const float u = ((target.x - a.x) * (b.x - a.x) + (target.y - a.y) * (b.y - a.y)) / squared;
        next = u < 0.0f ? a : u > 1.0f ? b : TrackPoint(u);
    }
    // The old position must be read before SetPosition, since both the distance and the direction
    // come from it. The distance is what the slider really travels after clamping, so pulling the
    // pointer past an end does not push the linked sliders further.
    const vec2 old = GetPosition();
    const float moved = LinkedSliders::Distance(next, old);
    const bool towardTop = LinkedSliders::SquaredDistance(old, a) > LinkedSliders::SquaredDistance(next, a);
    SetPosition(next);
    // Each linked slider stops at its own ends, so spacing can change. One that is 10 units from
    // its bottom and is moved down 30 stops after 10; moving back up 30 leaves it 20 above where
    // it began, if its track is long enough.
    for (reference_ptr<CLinkedSlider>& entry : m_LinkedSliders)
        if (std::shared_ptr<CLinkedSlider> linked = entry.Lock())
            linked->MoveAlongTrack(moved, towardTop);
    for (reference_ptr<CLinkedSlider>& entry : m_ReverseLinkedSliders)
        if (std::shared_ptr<CLinkedSlider> linked = entry.Lock())
            linked->MoveAlongTrack(moved, !towardTop);
    // The dragged slider's own events come after those of the sliders it moved.
    UpdatePositionEvents();
}

void CLinkedSlider::DragEnd(SDragGestureEventInfo*)
{
    std::shared_ptr<CLinkedSlidersMinigame> game = GetMinigame();
    if (!game || !m_held)
        return;
    // The hold and the lock are both given up before the solution check, so a finish started there
    // finds no slider of this drag still held.
    m_held = false;
    game->FreePickUp();
    // A drop while the game is not running only lets the slider go: a paused game keeps its pick-up free.
    if (!game->IsActive())
        return;
    game->CheckSolution();
    // Fired after the check, so on a winning drop it comes after FinishGame has been called.
    FireEvent("OnSliderDropped");
}

void CLinkedSlider::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CPanel::HandleMouseEnter(from, position);
    // A cursor value of 0 means the slider sets no cursor. One that takes no input leaves the
    // cursor alone.
    if (!GetNoInput() && m_Cursor != 0)
        if (std::shared_ptr<CCursor> cursor = LinkedSliders::Cursor())
            cursor->SetCursorType(LinkedSliders::kCursorContext, uint32_t(m_Cursor));
}

void CLinkedSlider::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CPanel::HandleMouseLeave(to, position);
    // Input is not tested here, unlike on entering, so a slider whose input went off under the
    // pointer still acts on the cursor it set.
    if (m_Cursor != 0)
        if (std::shared_ptr<CCursor> cursor = LinkedSliders::Cursor())
            cursor->SetImageByName(LinkedSliders::kCursorContext, std::string());
}

// The panel's own gestures are not added: a slider asks for drags only.
void CLinkedSlider::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_DRAG);
}

// ---- CLinkedSlidersMinigame ---------------------------------------------------------------------------

CLinkedSlidersMinigame::CLinkedSlidersMinigame() = default;
CLinkedSlidersMinigame::~CLinkedSlidersMinigame() = default;

void CLinkedSlidersMinigame::DetachAll()
{
    m_sliders.clear();
    CBaseMinigame::DetachAll();
}

void CLinkedSlidersMinigame::CollectSliders(const std::shared_ptr<CHierarchyObject>& object,
                                            std::vector<std::weak_ptr<CLinkedSlider>>& list)
{
    CollectInSubtreeOfClass(object, list);
}

// The sliders are collected on every call, but placed at their start only while the flag is false.
// Setting it afterwards makes a later call keep the positions reached so far.
void CLinkedSlidersMinigame::InitGame()
{
    m_sliders.clear();
    CollectSliders(std::static_pointer_cast<CHierarchyObject>(GetSelf()), m_sliders);
    if (m_LoadedFromSave)
        return;
    for (const std::weak_ptr<CLinkedSlider>& entry : m_sliders)
        if (std::shared_ptr<CLinkedSlider> slider = entry.lock())
            slider->MoveToStart();
    m_LoadedFromSave = true;
}

void CLinkedSlidersMinigame::ResetSliders()
{
    if (!IsActive())
        return;
    for (const std::weak_ptr<CLinkedSlider>& entry : m_sliders)
        if (std::shared_ptr<CLinkedSlider> slider = entry.lock())
            slider->MoveToStart();
}

// The sliders are placed first, so their position events fire before the game finishes. The finish
// is called directly, with no solution check.
void CLinkedSlidersMinigame::SolveOnSkip()
{
    for (const std::weak_ptr<CLinkedSlider>& entry : m_sliders)
        if (std::shared_ptr<CLinkedSlider> slider = entry.lock())
            slider->MoveToCorrect();
    FinishGame();
}

// Every slider is released, since the game does not record which one is held. No "OnSliderDropped"
// fires, and the DragEnd that may follow returns early.
void CLinkedSlidersMinigame::ReleaseGrabbedObject()
{
    for (const std::weak_ptr<CLinkedSlider>& entry : m_sliders)
        if (std::shared_ptr<CLinkedSlider> slider = entry.lock())
            slider->Release();
    FreePickUp();
}

// A game without sliders is not finished here. Entries whose slider is gone are passed over, and
// one living slider out of place is enough to stop.
void CLinkedSlidersMinigame::CheckSolution()
{
    if (m_sliders.empty())
        return;
    for (const std::weak_ptr<CLinkedSlider>& entry : m_sliders) {
        std::shared_ptr<CLinkedSlider> slider = entry.lock();
        if (slider && !slider->IsInCorrectPosition())
            return;
    }
    FinishGame();
}

// False when a slider already holds the lock; DragStart tests IsPickUpFree beforehand and so
// ignores the result.
bool CLinkedSlidersMinigame::TakePickUp()
{
    if (!m_pickUpFree)
        return false;
    m_pickUpFree = false;
    return true;
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CLinkedSlider, 0)
{
    bind.Field("Linked Sliders", &CLinkedSlider::m_LinkedSliders);
    bind.Field("Reverse Linked Sliders", &CLinkedSlider::m_ReverseLinkedSliders);
    bind.Field("Top Position", &CLinkedSlider::m_TopPosition);
    bind.Field("Bottom Position", &CLinkedSlider::m_BottomPosition);
    bind.Field("Correct Percentage", &CLinkedSlider::m_CorrectPercentage);
    bind.Field("Start Percentage", &CLinkedSlider::m_StartPercentage);
    bind.Field("Tolerance in pixels", &CLinkedSlider::m_ToleranceInPixels);
    // These names must match the strings the slider fires.
    for (const char* event :
         {"OnCorrectPosition", "OnIncorrectPosition", "OnSliderPickedUp", "OnSliderDropped"})
        bind.EventSlot(event).Values(&MakeActionClassList);
    bind.Field("Cursor", &CLinkedSlider::m_Cursor, FIELD_EDITOR_40);
}

TOVIK_IMPLEMENT_CLASS(CLinkedSlidersMinigame, 0)
{
    bind.Field("loadedfromsave", &CLinkedSlidersMinigame::m_LoadedFromSave, FIELD_EDITOR_1);
    bind.Function(MakeFunctionDef("ResetSliders", &CLinkedSlidersMinigame::ResetSliders));
}

} // namespace Tovik
