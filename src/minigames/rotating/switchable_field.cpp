// The switchable field: switching with its flights between the store and the field, the end of a switch,
// the drag that scrolls a tall symbol and the flick that switches, the first initialisation after a load,
// finishing at once, and the binding block.
#include "minigames/rotating/switchable_field.h"

#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tovik {

namespace SwitchableField {

// Turns an index change into two timed flights and reports the result through events. SetPosition
// records the old and new index, PlaceObjects starts the flights and a countdown, and Update runs
// the countdown down to EndSwitchAnimation, which raises the events. Dragging moves the current
// symbol directly, and a fast release starts an inertia run that Update also drives and that ends
// in a switch. The flags m_switching (refuses a second switch) and m_busy (holds back the solved
// state) tie these paths together, so a path that sets one must also reach the code that clears
// it.
const std::string kOnSolved = "OnSolved";
const std::string kOnSwitchSymbol = "OnSwitchSymbol";
const std::string kOnSymbolSwitched = "OnSymbolSwitched";
const std::string kInitialObject = "Initial Object";

} // namespace SwitchableField

CSwitchableField::CSwitchableField() = default;
CSwitchableField::~CSwitchableField() = default;

// Gives null both for an index outside the list and for an entry whose reference no longer
// resolves, so callers test only the pointer.
std::shared_ptr<CHierarchyObject2D> CSwitchableField::ObjectAt(int32_t index)
{
    if (index < 0 || index >= ObjectCount())
        return nullptr;
    return m_Objects[size_t(index)].Lock();
}

// Uses the ordinary flying switch, so the solved event comes from EndSwitchAnimation once the
// flight is over, not from here. Like other switches it is refused while one is running.
void CSwitchableField::Solve()
{
    if (!m_ValidObjects.empty())
        SwitchTo(m_ValidObjects[0]);
}

bool CSwitchableField::IsSolved()
{
    // m_busy covers both a flight and a held touch press, so a valid index does not count until
    // the symbol has landed and the finger is up. A collapsed field that has not been started does
    // not count either, although its index may already be in the valid list.
    if (m_busy || m_switching || (m_StartCollapsed && !m_Started))
        return false;
    return std::find(m_ValidObjects.begin(), m_ValidObjects.end(), m_CurrentPosition) != m_ValidObjects.end();
}

void CSwitchableField::SwitchToNext()
{
    // The index may run one past the end, because SetPosition wraps it: with 3 symbols, 2 + 1 = 3
    // becomes 0.
    SwitchTo(m_CurrentPosition + 1);
}

void CSwitchableField::SwitchToPrev()
{
    // From symbol 0 this passes -1, which SetPosition wraps to the last symbol.
    SwitchTo(m_CurrentPosition - 1);
}

void CSwitchableField::SetPosition(int32_t index, bool quiet)
{
    const int32_t count = ObjectCount();
    // Without symbols the modulo below would divide by zero. While a switch runs, a new one is
    // dropped, not queued.
    if (count == 0 || m_switching)
        return;
    m_previousPosition = m_CurrentPosition;
    // Set before PlaceObjects, which clears it again when the placement fails. The quiet form
    // leaves it set, so PostLoad and FinishFlight, which use that form, clear it themselves.
    m_switching = true;
    // The second modulo brings negative remainders into range: for 3 symbols, -1 % 3 = -1, then -1
    // + 3 = 2, and 2 % 3 = 2.
    m_CurrentPosition = ((index % count) + count) % count;
    if (!quiet) {
        if (!PlaceObjects(false)) {
            // Nothing could fly: the switch did not happen.
            m_CurrentPosition = m_previousPosition;
            return;
        }
        FireEvent(SwitchableField::kOnSwitchSymbol);
    }
    m_Started = true;
}

bool CSwitchableField::PlaceObjects(bool instant)
{
    const int32_t count = ObjectCount();
    std::shared_ptr<CHierarchyObject2D> current, previous, store;
    // Both indices are tested first, so a stale one leaves the pointers null and falls into the
    // failure branch below.
    if (m_CurrentPosition >= 0 && m_CurrentPosition < count && m_previousPosition >= 0 &&
        m_previousPosition < count) {
        current = ObjectAt(m_CurrentPosition);
        previous = ObjectAt(m_previousPosition);
        store = m_WidgetStore.Lock();
    }
    if (!current || !previous || !store) {
        // A placement that cannot run ends the switch, so later switches are not refused for ever.
        m_switching = false;
        return false;
    }
    const vec2 storeAt = store->GetWorldPosition();
    const vec2 fieldAt = GetWorldPosition();
    if (instant) {
        // The previous symbol is moved first. When both indices name the same symbol, as
        // FinishFlight can cause, the second move then leaves it in the field and not at the
        // store.
        previous->SetWorldPosition(storeAt);
        current->SetWorldPosition(fieldAt);
        m_switching = false;
        m_remainingSwitchTime = 0.0f;
        return true;
    }
    // The flights start from where the symbols are now, so a symbol that was dragged away returns
    // from that spot without a jump.
    previous->StartFlight(previous->GetWorldPosition(), storeAt, m_SwitchDuration, true, 0);
    current->StartFlight(current->GetWorldPosition(), fieldAt, m_SwitchDuration, true, 0);
    m_busy = true;
    // This countdown, not a signal from the flights, decides when the switch ends. It is also
    // started by the return after a drag, which therefore ends in EndSwitchAnimation and its
    // events too.
    m_remainingSwitchTime = m_SwitchDuration;
    return true;
}

// The flags are cleared before the events because IsSolved answers false while either of them is
// set, and the solved event would then never be raised here.
void CSwitchableField::EndSwitchAnimation()
{
    m_remainingSwitchTime = 0.0f;
    m_switching = false;
    m_busy = false;
    FireEvent(SwitchableField::kOnSymbolSwitched);
    if (IsSolved())
        FireEvent(SwitchableField::kOnSolved);
}

void CSwitchableField::Update(float dt)
{
    CGameObject::Update(dt);
    // The test for a positive rest makes the end run once per flight: EndSwitchAnimation sets the
    // countdown to zero, and later updates skip this block.
    if (m_remainingSwitchTime > 0.0f) {
        m_remainingSwitchTime -= dt;
        if (m_remainingSwitchTime <= 0.0f)
            EndSwitchAnimation();
    }
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if ((map && map->IsEditorMode()) || !m_inertiaRunning)
        return;
    m_inertiaTime += dt;
    const float t = m_inertiaTime;
    const float speed = m_inertiaStartSpeed - kFlingDeceleration * t;
    // The offset is worked out from the start values and the total time, not added up per frame,
    // so the path does not depend on the frame rate. A start at 750 slows to 5 after 0.745
    // seconds, having covered 750 * 0.745 - 500 * 0.745 * 0.745, about 281 units.
    const float offset =
        m_inertiaStartOffset + m_inertiaSign * (m_inertiaStartSpeed * t - 0.5f * kFlingDeceleration * t * t);
    // ScrollCurrentTo is false at a limit and also for a symbol that fits the field, so flicking a
    // short symbol switches at the next update without any scrolling.
    if (!ScrollCurrentTo(offset) || speed < kFlingEndSpeed) {
        StopInertia();
        SwitchToNext(); // a flick always ends on the next symbol
    }
}

// The corners go through world space into the field's frame, so their difference is the symbol's
// height in the field's own units even when the two are scaled differently. The vectors are not
// written when the result is false.
bool CSwitchableField::CurrentCorners(std::shared_ptr<CHierarchyObject2D>& object, vec2& top, vec2& bottom)
{
    if (m_CurrentPosition < 0 || m_CurrentPosition >= ObjectCount())
        return false;
    object = ObjectAt(m_CurrentPosition);
    if (!object)
        return false;
    top = WorldToLocal(object->LocalToWorld({0.0f, 0.0f}, false), true);
    bottom = WorldToLocal(object->LocalToWorld({object->GetWidth(), object->GetHeight()}, false), true);
    return true;
}

float CSwitchableField::GetCurrentScrollOffset()
{
    std::shared_ptr<CHierarchyObject2D> object;
    vec2 top, bottom;
    if (!CurrentCorners(object, top, bottom))
        return 0.0f;
    const float overhang = (bottom.y - top.y) - GetHeight();
    // The offset grows as the symbol moves up: a symbol 300 tall in a field of 200 with its top at
    // -40 gives 40. A symbol that fits gives 0 wherever it stands.
    return overhang <= 0.0f ? 0.0f : -top.y;
}

bool CSwitchableField::ScrollCurrentTo(float offset)
{
    std::shared_ptr<CHierarchyObject2D> object;
    vec2 top, bottom;
    if (!CurrentCorners(object, top, bottom))
        return false;
    // The upper bound is three times the overhang, so a symbol 300 tall in a field of 200 may go
    // to offset 300. With no overhang nothing is moved.
    const float limit = 3.0f * ((bottom.y - top.y) - GetHeight());
    if (limit <= 0.0f)
        return false;
    bool inside = true;
    if (offset < -GetPivot().y) {
        offset = -GetPivot().y;
        inside = false;
    } else if (offset > limit) {
        offset = limit;
        inside = false;
    }
    // The top edge goes to -offset while its x is kept, so scrolling is vertical only.
    const vec2 world = LocalToWorld({top.x, -offset}, false);
    object->SetPosition(object->WorldToParent(world, false));
    return inside;
}

// Forgets the run but leaves the symbol where it is; StopInertia is the variant that also brings
// it back within the limits.
void CSwitchableField::ResetInertia()
{
    m_inertiaRunning = false;
    m_inertiaStartOffset = 0.0f;
    m_inertiaStartSpeed = 0.0f;
    m_inertiaTime = 0.0f;
    m_inertiaSign = 1.0f;
}

void CSwitchableField::StartFling(float velocity)
{
    m_inertiaRunning = true;
    m_inertiaStartOffset = GetCurrentScrollOffset();
    // Speed is kept as a capped magnitude with its direction in m_inertiaSign, so the deceleration
    // in Update can be subtracted for both directions. A velocity of -900 becomes speed 750 with
    // sign -1.
    m_inertiaStartSpeed = std::min(std::fabs(velocity), kMaxFlingSpeed);
    m_inertiaTime = 0.0f;
    m_inertiaSign = velocity < 0.0f ? -1.0f : (velocity > 0.0f ? 1.0f : 0.0f);
}

void CSwitchableField::StopInertia()
{
    ResetInertia();
    ScrollCurrentTo(GetCurrentScrollOffset()); // back within the symbol's limits
}

void CSwitchableField::EndDrag(const vec2& position, const vec2& velocity)
{
    // The sign is turned because a downward drag has a positive y velocity but lowers the scroll
    // offset.
    const float a = -velocity.y;
    if (std::fabs(a) >= kMinFlingSpeed) {
        StartFling(a);
    } else {
        ResetInertia();
        ScrollCurrentTo(m_dragStartOffset - (position.y - m_dragStartPoint.y));
        PlaceObjectsAnimated(); // the symbol flies back into the field
    }
    m_dragStartOffset = 0.0f;
    m_dragStartPoint = vec2{0.0f, 0.0f};
}

void CSwitchableField::DragStart(SDragGestureEventInfo* info)
{
    if (!info)
        return;
    // Written before the input tests, so a drag this field refuses carries the value too.
    info->renderLayer = 7;
    if (!AcceptsInput() || !ContainsPoint(info->position))
        return;
    // Start point and start offset are both in the field's frame, and the later handlers work from
    // this pair.
    m_dragStartPoint = WorldToLocal(info->position, true);
    m_dragStartOffset = GetCurrentScrollOffset();
    m_dragging = true;
}

void CSwitchableField::DragUpdate(SDragGestureEventInfo* info)
{
    if (!info || !m_dragging)
        return;
    const vec2 p = WorldToLocal(info->position, true);
    m_lastDragVelocity = WorldVectorToLocal(info->velocity);
    // A fling still running would go on placing the symbol from its own start offset in Update and
    // fight the pointer.
    ResetInertia();
    // Measured from the start of the drag, not from the last update, so clamped steps do not add
    // up. Starting at y 100 with offset 20, a pointer at y 70 gives 20 - (70 - 100) = 50.
    ScrollCurrentTo(m_dragStartOffset - (p.y - m_dragStartPoint.y));
}

void CSwitchableField::DragEnd(SDragGestureEventInfo* info)
{
    if (!info || !m_dragging)
        return;
    EndDrag(WorldToLocal(info->position, true), m_lastDragVelocity);
    m_dragging = false;
}

void CSwitchableField::DragCancel(SDragGestureEventInfo*)
{
    if (!m_dragging)
        return;
    // A cancelled drag never flicks: the symbol is clamped and then flown back into the field.
    StopInertia();
    m_dragStartOffset = 0.0f;
    m_dragStartPoint = vec2{0.0f, 0.0f};
    PlaceObjectsAnimated();
    m_dragging = false;
}

void CSwitchableField::HandleGestureStart(SGestureEventRecord* record)
{
    CGameObject::HandleGestureStart(record);
    // Holding the field busy keeps IsSolved false while the finger is down.
    if (record && record->kind == GESTURE_SOURCE_TOUCH && record->id == GESTURE_PRESS)
        m_busy = true;
}

void CSwitchableField::HandleGestureEnd(SGestureEventRecord* record)
{
    CGameObject::HandleGestureEnd(record);
    if (record && record->kind == GESTURE_SOURCE_TOUCH && record->id == GESTURE_PRESS)
        m_busy = false;
}

void CSwitchableField::HandleMouseClick(int32_t kind, const vec2* position)
{
    CGameObject::HandleMouseClick(kind, position);
    // SetPosition drops this during a running switch, so quick repeated clicks do not pile up.
    SwitchToNext();
}

void CSwitchableField::GetExpectedGestures(std::set<int>& gestures)
{
    CGameObject::GetExpectedGestures(gestures);
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_PRESS);
}

void CSwitchableField::PostLoad()
{
    CGameObject::PostLoad();
    // The symbol indices a map or a save gives are taken round the symbols, as a switch takes them (0
    // without symbols), so that no step from them leaves the range of an int.
    const int32_t count = ObjectCount();
    for (auto [field, index] : {std::pair{SwitchableField::kInitialObject.c_str(), &m_InitialObject},
                                std::pair{"Current Position", &m_CurrentPosition}})
        *index = KeepFieldWrapped(*this, "CSwitchableField::PostLoad", field, *index, count);
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    HierarchyObjectPtr root = map ? map->GetRoot() : nullptr;
    // A field already started, as m_Started may say after a load, keeps its symbols where they
    // are. The index wrapping above has run by then, so it covers that case as well.
    if (!root || !root->IsVisibleInTree() || m_Started)
        return;
    std::shared_ptr<CHierarchyObject2D> store = m_WidgetStore.Lock();
    if (!store)
        return;
    // Gathering the symbols at the store first makes the initial one fly in from there.
    const vec2 storeAt = store->GetWorldPosition();
    for (reference_ptr<CHierarchyObject2D>& entry : m_Objects)
        if (std::shared_ptr<CHierarchyObject2D> object = entry.Lock())
            object->SetWorldPosition(storeAt);
    // For a collapsed start the quiet form records only the index and m_Started, and the symbols
    // stay at the store.
    SetPosition(m_InitialObject, m_StartCollapsed);
    m_switching = false; // the fly-in, when there is one, still runs and ends with "OnSymbolSwitched"
}

void CSwitchableField::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CGameObject::OnPropertyChanged(field);
    const int32_t count = ObjectCount();
    if (!field || field->GetName() != SwitchableField::kInitialObject || count == 0)
        return;
    // Only indices past the end are reduced here, 7 becoming 1 for 3 symbols; a negative one is
    // wrapped inside SetPosition.
    if (m_InitialObject >= count)
        m_InitialObject %= count;
    if (m_InitialObject != m_CurrentPosition)
        SwitchTo(m_InitialObject);
}

bool CSwitchableField::IsInFlight(float& remaining) const
{
    // During a finishing pass that has this bit in its argument, an unsolved field reports itself
    // in flight even when nothing moves. The remaining time is not written on that path.
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (map && map->IsFinishingFlights() && (map->GetFinishFlightsArgument() & 8) != 0 &&
        !const_cast<CSwitchableField*>(this)->IsSolved())
        return true;
    return CGameObject::IsInFlight(remaining);
}

void CSwitchableField::FinishFlight()
{
    CGameObject::FinishFlight();
    if (m_ValidObjects.empty())
        return;
    // Raised only for a real change of symbol, while kOnSymbolSwitched below is raised in either
    // case.
    if (m_CurrentPosition != m_ValidObjects[0])
        FireEvent(SwitchableField::kOnSwitchSymbol);
    m_Started = true;
    // The quiet call changes just the index; the instant PlaceObjects after it does the moving.
    SetPosition(m_ValidObjects[0], true);
    PlaceObjects(true);
    // Clearing the countdown with the flags keeps Update from ending the same switch a second
    // time, and lets the IsSolved test below pass.
    m_inertiaRunning = false;
    m_dragging = false;
    m_busy = false;
    m_switching = false;
    m_remainingSwitchTime = 0.0f;
    FireEvent(SwitchableField::kOnSymbolSwitched);
    // Solved only when the placement left a valid symbol (a running switch can keep an invalid one).
    if (IsSolved())
        FireEvent(SwitchableField::kOnSolved);
}

TOVIK_IMPLEMENT_CLASS(CSwitchableField, 0)
{
    bind.Field("Cursor up", &CSwitchableField::m_CursorUp, FIELD_EDITOR_40);
    bind.Field("Cursor down", &CSwitchableField::m_CursorDown, FIELD_EDITOR_40);
    bind.Field("Objects", &CSwitchableField::m_Objects)
        .Description("List of objects to use as switchable symbols.");
    // OnPropertyChanged compares against this same constant, so the bound name and the reaction to
    // an edit cannot drift apart.
    bind.Field(SwitchableField::kInitialObject, &CSwitchableField::m_InitialObject)
        .Description("The number of the object to be shown initially.");
    bind.Field("Widget Store", &CSwitchableField::m_WidgetStore)
        .Description("Select the Widget to use as a location for inactive objects.");
    bind.Field("Start Collapsed", &CSwitchableField::m_StartCollapsed)
        .Description("When selected, the field will not move initial widget from the store.");
    bind.Field("Switch Duration", &CSwitchableField::m_SwitchDuration)
        .Description("Duration of the switch, in seconds.");
    bind.Field("Current Position", &CSwitchableField::m_CurrentPosition, FIELD_EDITOR_1)
        .Group("Current position.");
    bind.Field("Started", &CSwitchableField::m_Started, FIELD_EDITOR_1)
        .Group("Specifies if the field was moved at least once.");
    bind.Field("Valid Objects", &CSwitchableField::m_ValidObjects).Description("List of valid objects.");
    bind.Group("Events");
    for (const std::string* name : {&SwitchableField::kOnSwitchSymbol, &SwitchableField::kOnSymbolSwitched,
                                    &SwitchableField::kOnSolved})
        bind.EventSlot(*name).Values(&MakeActionClassList);
    bind.Group(std::string());
    bind.Function(MakeFunctionDef("SwitchToPrev", &CSwitchableField::SwitchToPrev));
    bind.Function(MakeFunctionDef("SwitchToNext", &CSwitchableField::SwitchToNext));
    bind.Function(MakeFunctionDef("Solve", &CSwitchableField::Solve, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("IsSolved", &CSwitchableField::IsSolved));
    bind.Event(MakeTriggerDef<void()>(SwitchableField::kOnSolved));
}

} // namespace Tovik
