// The second-generation item widget: its appearance copy, taps, drags, grabs, drops and flights.
#include "game/items/item_v2_widget.h"

#include "core/zull.h"
#include "game/game_rooms.h"
#include "game/items/item_v2.h"
#include "game/items/item_v2_appearance.h"
#include "game/items/item_v2_flight.h"
#include "game/items/item_v2_owner.h"
#include "game/scene/logic_object.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/gesture_records.h"
#include "reflection/class_binder.h"
#include "widgets/hud_cursor_context.h"

#include <cmath>

namespace Tovik {

namespace {

// Keeps one item instance on screen as a cloned appearance that is scaled to the widget's size.
// The owner is reached through the instance, so clicks, drops and placement depend on SetInstance
// having been called. Input hooks mark the dragged instance, DropOn offers it to the target, and
// FlyHome or FlyToOwner starts a flight child when the widget has to travel. Update notices the
// end of that flight, restores input and the rest layer, and lets the owner place the widget. The
// flight reference and its running flag are changed together, and a running flight keeps the
// widget disabled.
std::shared_ptr<CCursor> ItemV2WidgetCursor()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetCursor() : nullptr;
}

// A ratio of two sizes that stays finite: 1 when the divisor is 0 or the result is not finite.
float ItemV2SizeRatio(float size, float other)
{
    if (other == 0.0f)
        return 1.0f;
    const float ratio = size / other;
    // A tiny divisor that is not 0 can still overflow the quotient to infinity, which the test
    // above does not catch.
    return std::isfinite(ratio) ? ratio : 1.0f;
}

} // namespace

const char* const CItemV2Widget::kFlightName = "__Flight";

CItemV2Widget::CItemV2Widget() = default;
CItemV2Widget::~CItemV2Widget() = default;

std::shared_ptr<CItemV2Instance> CItemV2Widget::GetInstance()
{
    return m_Instance.Lock();
}

std::shared_ptr<CItemV2Animation> CItemV2Widget::GetFlight()
{
    return m_flight.Lock();
}

std::shared_ptr<CItemV2Appearance> CItemV2Widget::GetAppearance()
{
    return m_Appearance.Lock();
}

std::shared_ptr<CItemV2Owner> CItemV2Widget::GetItemOwner()
{
    std::shared_ptr<CItemV2Instance> instance = GetInstance();
    return instance ? instance->GetItemOwner() : nullptr;
}

// Adds a copy without removing an earlier one, so callers destroy the old appearance first.
// Position, visibility and scale are set on the copy, not on the definition's object. When the
// clone or its cast fails, m_Appearance stays as it was.
void CItemV2Widget::CopyAppearance(const std::shared_ptr<CItemV2Appearance>& source)
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner || !source)
        return;
    auto copy = CastByClassDescriptor<CItemV2Appearance>(owner->Clone(source, GetSelfObject()));
    if (!copy)
        return;
    m_Appearance = copy;
    copy->SetPosition({0.0f, 0.0f});
    copy->SetVisible(m_AppearanceVisible);
    FitAppearance();
}

// An empty instance is refused before anything changes. Otherwise the result is true even when the
// instance has no definition or no default appearance; the widget then holds the instance without
// a picture.
bool CItemV2Widget::SetInstance(const std::shared_ptr<CItemV2Instance>& instance)
{
    if (!instance)
        return false;
    // Clear also resets m_Instance, so it has to run before the new one is stored.
    Clear();
    m_Instance = instance;
    std::shared_ptr<CItemV2Def> definition = instance->GetDefinition();
    if (!definition)
        return true;
    if (std::shared_ptr<CItemV2Appearance> appearance = definition->GetDefaultAppearance()) {
        m_SelectedAppearance = 0;
        CopyAppearance(appearance);
    }
    return true;
}

// The new appearance is looked up before the old one is destroyed, so an unknown state returns
// false and leaves the current picture in place.
bool CItemV2Widget::SelectAppearance(int state)
{
    std::shared_ptr<CItemV2Instance> instance = GetInstance();
    if (!instance)
        return false;
    // Asking for the current state makes no new copy; it only refits the existing one to the
    // widget's present size.
    if (state == m_SelectedAppearance) {
        FitAppearance();
        return true;
    }
    std::shared_ptr<CItemV2Def> definition = instance->GetDefinition();
    std::shared_ptr<CItemV2Appearance> appearance = definition ? definition->GetAppearance(state) : nullptr;
    if (!appearance)
        return false;
    DestroyAppearance();
    // Set after DestroyAppearance, which puts the selection back to 0.
    m_SelectedAppearance = state;
    CopyAppearance(appearance);
    return true;
}

void CItemV2Widget::FitAppearance()
{
    std::shared_ptr<CItemV2Appearance> appearance = GetAppearance();
    if (!appearance)
        return;
    // Each side is scaled on its own, so proportions may change: a 64 by 64 widget with a 128 by
    // 64 appearance gives the scale (0.5, 1).
    appearance->SetScale({ItemV2SizeRatio(GetWidth(), appearance->GetWidth()),
                          ItemV2SizeRatio(GetHeight(), appearance->GetHeight())});
    appearance->SetPosition({0.0f, 0.0f});
}

// Deletes the object through the hierarchy that owns it; resetting the reference alone would leave
// the clone among the widget's children.
void CItemV2Widget::DestroyAppearance()
{
    if (std::shared_ptr<CItemV2Appearance> appearance = GetAppearance())
        if (std::shared_ptr<CHierarchy> owner = appearance->GetOwner())
            owner->DeleteObject(appearance);
    m_Appearance.Reset();
    m_SelectedAppearance = 0;
}

// Does not stop a running flight. Update still ends it, but with the instance gone there is no
// owner to place the widget.
void CItemV2Widget::Clear()
{
    m_Instance.Reset();
    DestroyAppearance();
}

// The flag is kept even without an appearance, so that CopyAppearance can apply it to the next
// copy.
void CItemV2Widget::SetAppearanceVisible(bool visible)
{
    m_AppearanceVisible = visible;
    if (std::shared_ptr<CItemV2Appearance> appearance = GetAppearance())
        appearance->SetVisible(visible);
}

void CItemV2Widget::PostLoad()
{
    CWidget::PostLoad();
    if (m_flightRunning)
        return;
    // The flight is recognised by its class, not by kFlightName, and the first match is taken.
    // Update then handles it like one begun by StartFlight.
    for (unsigned i = 0; i < GetChildCount(); ++i)
        if (auto flight = CastByClassDescriptor<CItemV2Animation>(GetChildObject(i))) {
            m_flight = flight;
            m_flightRunning = true;
            break;
        }
}

void CItemV2Widget::LoadGfxResources()
{
    CWidget::LoadGfxResources();
    // The pivot moves to the centre so that the item scales and turns about it; the widget keeps its
    // place in its owner (at rest that is the owner's origin), which the pivot change would shift.
    const vec2 position = GetPosition();
    SetPivotInCenter(true);
    SetPosition(position);
}

// ---- flights ----

void CItemV2Widget::StartFlight(const vec2& destScale)
{
    // A widget has one flight at a time; the old child is deleted before another is created under
    // the same name.
    if (std::shared_ptr<CItemV2Animation> old = m_flight.Lock())
        if (std::shared_ptr<CHierarchy> owner = old->GetOwner())
            owner->DeleteObject(old);
    m_flight.Reset();
    std::shared_ptr<CHierarchy> owner = GetOwner();
    auto flight = owner ? CastByClassDescriptor<CItemV2Flight>(owner->CreateObject(
                              CItemV2CurveFlight::GetStaticClass(), kFlightName, GetSelfObject()))
                        : nullptr;
    if (!flight) {
        // No flight can be made: the owner places the widget at once.
        m_flightRunning = false;
        if (std::shared_ptr<CItemV2Owner> itemOwner = GetItemOwner())
            itemOwner->PlaceWidget(CastByClassDescriptor<CItemV2Widget>(GetSelfObject()));
        return;
    }
    flight->Start(CastByClassDescriptor<CItemV2Widget>(GetSelfObject()), 0.0f, destScale.x, destScale.y, 0.0f,
                  0.0f);
    float distance = flight->GetDistance();
    // Avoids a division by zero when the widget is already at its destination; the resulting speed
    // of 500 is then capped.
    if (distance == 0.0f)
        distance = 1.0f;
    float speed = kFlightUnitsPerSecond / distance;
    // A distance of 1000 gives 0.5 and one of 100 gives 5, capped to 3. The negated comparison
    // also catches a speed that is not a number.
    if (!(speed <= kMaxFlightSpeed))
        speed = kMaxFlightSpeed;
    flight->SetProgressSpeed(speed);
    m_flight = flight;
    m_flightRunning = true;
    SetEnabled(false);
    SetRenderLayerRecursive(kFlightLayer);
}

void CItemV2Widget::FlyHome()
{
    SetAppearanceVisible(true);
    StartFlight({1.0f, 1.0f});
}

// Flies at the scale that makes the widget match the appearance its owner will show. If the owner,
// the definition, that appearance or a widget size is missing, the scale stays 1.
void CItemV2Widget::FlyToOwner()
{
    SetAppearanceVisible(true);
    vec2 scale{1.0f, 1.0f};
    std::shared_ptr<CItemV2Instance> instance = GetInstance();
    std::shared_ptr<CItemV2Owner> owner = GetItemOwner();
    std::shared_ptr<CItemV2Def> definition = instance ? instance->GetDefinition() : nullptr;
    if (owner && definition && GetWidth() != 0.0f && GetHeight() != 0.0f)
        if (std::shared_ptr<CItemV2Appearance> target =
                definition->GetAppearance(owner->GetAppearanceState())) {
            // This is the definition's own appearance, not the widget's copy; its scale is set to
            // 1 before its size is read.
            target->SetScale({1.0f, 1.0f});
            // An appearance of no width or height keeps the scale of that side at 1.
            scale = {ItemV2SizeRatio(GetWidth(), target->GetWidth()),
                     ItemV2SizeRatio(GetHeight(), target->GetHeight())};
        }
    StartFlight(scale);
}

void CItemV2Widget::Update(float dt)
{
    CWidget::Update(dt);
    if (!m_flightRunning)
        return;
    std::shared_ptr<CItemV2Animation> flight = m_flight.Lock();
    // A flight object that no longer exists counts as finished, so the widget cannot stay disabled
    // waiting for it.
    if (flight && !flight->IsFinished())
        return;
    if (flight)
        if (std::shared_ptr<CHierarchy> owner = flight->GetOwner())
            owner->DeleteObject(flight);
    // The flight state, input and layer are restored before the owner is called, so a new flight
    // started from PlaceWidget is not undone here.
    m_flight.Reset();
    m_flightRunning = false;
    SetEnabled(true);
    SetRenderLayerRecursive(kRestLayer);
    if (std::shared_ptr<CItemV2Owner> owner = GetItemOwner())
        owner->PlaceWidget(CastByClassDescriptor<CItemV2Widget>(GetSelfObject()));
}

// ---- input ----

void CItemV2Widget::GetExpectedGestures(std::set<int>& gestures)
{
    std::shared_ptr<CItemV2Owner> owner = GetItemOwner();
    if (!owner || !owner->IsInteractive())
        return;
    // The set is added to, not cleared. With drag allowed and grab not, an interactive owner adds
    // 1 and 0.
    if (m_AllowDrag)
        gestures.insert(1);
    if (m_AllowGrab)
        gestures.insert(2);
    gestures.insert(0);
}

void CItemV2Widget::HandleMouseClick(int32_t kind, const vec2* position)
{
    CWidget::HandleMouseClick(kind, position);
    if (std::shared_ptr<CItemV2Owner> owner = GetItemOwner())
        owner->OnWidgetClicked(CastByClassDescriptor<CItemV2Widget>(GetSelfObject()));
}

void CItemV2Widget::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CWidget::HandleMouseEnter(from, position);
    std::shared_ptr<CItemV2Owner> owner = GetItemOwner();
    if (!owner || !owner->IsInteractive())
        return;
    if (std::shared_ptr<CCursor> cursor = ItemV2WidgetCursor())
        cursor->SetImageByName(kCursorLayer, "Hand");
    std::shared_ptr<CItemV2Instance> instance = GetInstance();
    if (instance)
        ShowHudCursorContext(instance->GetItemName(), color{1.0f, 1.0f, 1.0f, 1.0f}, std::string());
}

// Resets the cursor without asking whether the owner is interactive, since that may have changed
// after the pointer entered.
void CItemV2Widget::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CWidget::HandleMouseLeave(to, position);
    ResetItemCursor();
    ClearHudCursorContext();
}

void CItemV2Widget::ResetItemCursor()
{
    if (std::shared_ptr<CCursor> cursor = ItemV2WidgetCursor())
        cursor->SetImageByName(kCursorLayer, std::string());
}

void CItemV2Widget::DragStart(SDragGestureEventInfo* info)
{
    SetRenderLayerRecursive(kFlightLayer);
    // The input routing gives the widget the layer of the record once the hook has run.
    if (info)
        info->renderLayer = kFlightLayer;
    SetDraggedItemInstance(GetInstance());
    ClearHudCursorContext();
}

void CItemV2Widget::DragEnd(SDragGestureEventInfo* info)
{
    CWidget::DragEnd(info);
    // The rest layer comes before DropOn because a flight started there raises the widget to the
    // flight layer; the other order would draw the flight at the rest layer.
    SetRenderLayerRecursive(kRestLayer);
    DropOn(info ? info->dropObject : nullptr);
    SetDraggedItemInstance(nullptr);
}

void CItemV2Widget::DragCancel(SDragGestureEventInfo*)
{
    // FlyHome raises the layer again when a flight starts. If none can be made, the widget is
    // already on its rest layer.
    SetRenderLayerRecursive(kRestLayer);
    FlyHome();
    SetDraggedItemInstance(nullptr);
}

void CItemV2Widget::GrabStart(SGrabGestureEventInfo* info)
{
    SetRenderLayerRecursive(kFlightLayer);
    if (info)
        info->renderLayer = kFlightLayer;
    // Hides this widget's cursor layer while the item itself is carried.
    if (std::shared_ptr<CCursor> cursor = ItemV2WidgetCursor())
        cursor->SetEntryVisible(kCursorLayer, false);
    SetDraggedItemInstance(GetInstance());
    ClearHudCursorContext();
}

void CItemV2Widget::GrabEnd(SGrabGestureEventInfo* info)
{
    CWidget::GrabEnd(info);
    SetRenderLayerRecursive(kRestLayer);
    DropOn(info ? info->dropObject : nullptr);
    ResetItemCursor();
    SetDraggedItemInstance(nullptr);
}

void CItemV2Widget::GrabCancel(SGrabGestureEventInfo*)
{
    SetRenderLayerRecursive(kRestLayer);
    FlyHome();
    ResetItemCursor();
    SetDraggedItemInstance(nullptr);
}

// Exactly one branch gets the instance: an item owner is tried first, then a game object. Any
// other target is told nothing.
void CItemV2Widget::DropOn(const std::shared_ptr<CHierarchyObject>& target)
{
    std::shared_ptr<CItemV2Instance> instance = GetInstance();
    if (std::shared_ptr<CItemV2Owner> owner = CastByClassDescriptor<CItemV2Owner>(target))
        owner->OnInstanceDropped(instance);
    else if (std::shared_ptr<CGameObject> object = CastByClassDescriptor<CGameObject>(target))
        object->TriggerUse(instance);
    // The return home depends on the current instance after the target has reacted, not on a
    // result from the handler. DragEnd and GrabEnd therefore clear the dragged instance only after
    // DropOn returns.
    if (GetCurrentItemInstance())
        FlyHome();
}

// ---- bindings ----

TOVIK_IMPLEMENT_CLASS(CItemV2Widget, 8)
{
    // The flight reference and running flag are not bound here, which is why PostLoad looks for
    // the flight among the children.
    bind.Field("Instance", &CItemV2Widget::m_Instance, FIELD_EDITOR_1);
    bind.Field("Appearance", &CItemV2Widget::m_Appearance, FIELD_EDITOR_1);
    bind.Field("Selected Appearance", &CItemV2Widget::m_SelectedAppearance, FIELD_EDITOR_1);
    bind.Field("Appearance Visible", &CItemV2Widget::m_AppearanceVisible, FIELD_EDITOR_1);
    bind.Field("Allow Drag", &CItemV2Widget::m_AllowDrag, FIELD_EDITOR_1);
    bind.Field("Allow Grab", &CItemV2Widget::m_AllowGrab, FIELD_EDITOR_1);
    bind.Field("Allow Click", &CItemV2Widget::m_AllowClick, FIELD_EDITOR_1);
}

} // namespace Tovik
