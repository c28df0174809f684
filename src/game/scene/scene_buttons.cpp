// The image button's looks, pointer and press handling; the flick listener's registration and its test of a
// flick; the location notifier's decision; the no-input button's pointer test; the movable panel; and the
// binding blocks of the five classes.
#include "game/scene/scene_buttons.h"

#include "game/scene/object_flight_action.h"

#include "core/value_text.h"
#include "core/zull.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "project/project_nodes.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"

namespace Tovik {

namespace {

// Turns pointer, touch and visibility changes into looks, events, sounds and moves for five small
// widgets. The image button has a touch path and a mouse path that share m_pointerOver and the
// child looks; touch adds a frame countdown that Update ends. The flick listener keeps the wish
// for a registration apart from the registration itself, and Update carries the wish out. The
// notifier and the no-input button poll in Update and compare with a remembered state. The movable
// panel leaves its glide to a child action and keeps the target itself. Event code holds its own
// object first, since an action may release it.
constexpr char kButtonOverSound[] = "Button_Over";
constexpr char kButtonClickSound[] = "Button_Click";
constexpr char kLookOut[] = "Out";
constexpr char kLookOver[] = "Over";
constexpr char kLookPress[] = "Press";

// The press gesture of a touch. A mouse press is turned into a touch for the recognisers too, but the
// mouse already clicks through its button events, so only the touch's press counts here.
bool IsTouchPress(const SGestureEventRecord* record)
{
    // A null record answers false, so the gesture handlers can pass theirs on without a test of
    // their own.
    return record && record->kind == GESTURE_SOURCE_TOUCH && record->id == GESTURE_PRESS;
}

// Walks from the engine to the input to its manager and gives null as soon as one link is absent,
// so each caller has to test the result.
std::shared_ptr<IWidgetsInputManager> EngineWidgetsInput()
{
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    return input ? input->GetWidgetsInputManager() : nullptr;
}

// The first direct child of that name, in child order.
HierarchyObjectPtr FindDirectChild(const CHierarchyObject& parent, const char* name)
{
    for (unsigned i = 0; i < parent.GetChildCount(); ++i) {
        HierarchyObjectPtr child = parent.GetChildObject(i);
        if (child && child->GetName() == name)
            return child;
    }
    return nullptr;
}

// A look may be a widget or another kind of visible object, and the two are switched through
// different calls. The widget cast comes first and returns, so a look that passes both casts is
// switched once. A child of neither kind keeps its state.
void SetLookVisible(const HierarchyObjectPtr& look, bool visible)
{
    if (std::shared_ptr<CWidget> widget = CastByClassDescriptor<CWidget>(look)) {
        widget->SetVisible(visible);
        return;
    }
    if (std::shared_ptr<CVisibleObject> object = CastByClassDescriptor<CVisibleObject>(look)) {
        if (visible)
            object->MakeVisible();
        else
            object->Hide();
    }
}

} // namespace

// ---- CImageButton --------------------------------------------------------------------------------------

CImageButton::CImageButton() = default;
CImageButton::~CImageButton() = default;

// Looks up the children on each call, so looks added or renamed later are picked up without any
// cached pointer to refresh.
void CImageButton::SetVisualState(const std::string& name)
{
    HierarchyObjectPtr out = FindDirectChild(*this, kLookOut);
    HierarchyObjectPtr over = FindDirectChild(*this, kLookOver);
    HierarchyObjectPtr press = FindDirectChild(*this, kLookPress);
    // The order of the two fallbacks matters: "Press" takes the hover look after that one has
    // itself fallen back. With "Out" as the sole child, all three pointers name it, and every
    // state shows "Out".
    if (!over)
        over = out;
    if (!press)
        press = over;
    // All looks are hidden before one is shown, because fallbacks can make several pointers name
    // one object. Hiding the others after showing would hide that shared object again.
    for (const HierarchyObjectPtr* look : {&out, &over, &press})
        if (*look)
            SetLookVisible(*look, false);
    if (name == kLookOut)
        SetLookVisible(out, true);
    else if (name == kLookOver)
        SetLookVisible(over, true);
    else if (name == kLookPress)
        SetLookVisible(press, true);
}

// Counts updates, not seconds. After a tap sets the countdown to 2, the first update leaves 1 and
// the second leaves 0; if the finger is up by then, "Out" returns here. If it is still down,
// m_pointerOver keeps "Press" showing and EndPress restores "Out" later.
void CImageButton::Update(float dt)
{
    CWidget::Update(dt);
    if (m_pressCountdown == 0)
        return;
    --m_pressCountdown;
    if (m_pressCountdown == 0 && !m_pointerOver)
        SetVisualState(kLookOut);
}

// The base class gets the new hierarchy first, a null one included; the null test then guards the
// editor query, and outside the editor no sound is registered.
void CImageButton::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::SetHierarchy(hierarchy);
    if (!hierarchy || !hierarchy->IsEditorMode())
        return;
    RegisterMechanicsSound(kButtonClickSound);
    RegisterMechanicsSound(kButtonOverSound);
}

// Puts the looks into a known state whatever visibility they were loaded with.
void CImageButton::PostLoad()
{
    CWidget::PostLoad();
    SetVisualState(kLookOut);
}

void CImageButton::AddChild(const HierarchyObjectPtr& child)
{
    CWidget::AddChild(child);
    if (std::shared_ptr<CWidget> widget = CastByClassDescriptor<CWidget>(child))
        widget->SetNoInput(true);
}

// Shared start of a touch press. The caller sets the countdown and holds the button before
// calling, because "OnEnter" runs actions in the middle of this method and m_pointerOver is still
// written afterwards.
void CImageButton::BeginPress()
{
    SetVisualState(kLookPress);
    if (PlaysMechanicsSounds())
        PlayMechanicsSound(kButtonOverSound);
    FireEvent("OnEnter");
    m_pointerOver = true;
}

// Does nothing unless a press or hover is open, so "OnLeave" is not fired a second time for the
// same one.
void CImageButton::EndPress()
{
    if (!m_pointerOver)
        return;
    // With frames still to run, the press look is left for Update to end. A tap released before
    // the first update has a countdown of 2 here, so "Press" stays for two more updates.
    if (m_pressCountdown == 0)
        SetVisualState(kLookOut);
    FireEvent("OnLeave");
    m_pointerOver = false;
}

// The base class sees every gesture, and the button's own part follows for a touch press alone.
// The countdown is set before BeginPress so that it already runs when "OnEnter" fires.
void CImageButton::HandleGestureStart(SGestureEventRecord* record)
{
    CWidget::HandleGestureStart(record);
    if (!IsTouchPress(record))
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    m_pressCountdown = kPressLookFrames;
    BeginPress();
}

// Releases first and clicks second, so "OnLeave" comes before the click's effects and the actions
// of a click find the hover already ended.
void CImageButton::HandleGestureEnd(SGestureEventRecord* record)
{
    CWidget::HandleGestureEnd(record);
    if (!IsTouchPress(record))
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    EndPress();
    const vec2 at{record->x, record->y};
    // The click is passed on as a left click, since HandleMouseClick drops kClickTouch. This is
    // how a tap gets past that filter and also plays the click sound.
    HandleMouseClick(kClickLeft, &at);
}

// Same release as a normal end but without the click, so an interrupted press fires "OnLeave" and
// runs no click.
void CImageButton::HandleGestureCancel(SGestureEventRecord* record)
{
    CWidget::HandleGestureCancel(record);
    if (!IsTouchPress(record))
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    EndPress();
}

void CImageButton::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    // Held for the events: an action may drop the button.
    std::shared_ptr<CRttiClass> self = GetSelf();
    CWidget::HandleMouseEnter(from, position);
    SetVisualState(kLookOver);
    m_pointerOver = true;
    if (PlaysMechanicsSounds())
        PlayMechanicsSound(kButtonOverSound);
    FireEvent("OnEnter");
}

// Look and hover state are both settled before "OnLeave" fires, so its actions see a button that
// is no longer hovered.
void CImageButton::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    CWidget::HandleMouseLeave(to, position);
    SetVisualState(kLookOut);
    m_pointerOver = false;
    FireEvent("OnLeave");
}

void CImageButton::HandleMouseButtonDown(int32_t key, const vec2* position)
{
    CWidget::HandleMouseButtonDown(key, position);
    if (key == kKeyLeft)
        SetVisualState(kLookPress);
}

// After the left button is released the look follows the hover state: "Over" while the pointer is
// still on the button, "Out" when it has left in the meantime.
void CImageButton::HandleMouseButtonUp(int32_t key, const vec2* position)
{
    CWidget::HandleMouseButtonUp(key, position);
    if (key == kKeyLeft)
        SetVisualState(m_pointerOver ? kLookOver : kLookOut);
}

// A tap could reach the button twice, as a touch click and as the end of the press gesture.
// Dropping the touch kind before the base call leaves one click per tap.
void CImageButton::HandleMouseClick(int32_t kind, const vec2* position)
{
    if (kind == kClickTouch)
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    CWidget::HandleMouseClick(kind, position);
    if (kind == kClickLeft && PlaysMechanicsSounds())
        PlayMechanicsSound(kButtonClickSound);
}

// HandleGestureStart, HandleGestureEnd and HandleGestureCancel act on the press gesture, so it is
// added to what the base class expects.
void CImageButton::GetExpectedGestures(std::set<int>& gestures)
{
    CWidget::GetExpectedGestures(gestures);
    gestures.insert(GESTURE_PRESS);
}

// ---- CFlickListener ------------------------------------------------------------------------------------

CFlickListener::CFlickListener() = default;
CFlickListener::~CFlickListener() = default;

bool CFlickListener::InEditor() const
{
    return IsInEditorMap();
}

// The wish is recorded before any early return, so a deferred call, or one made in the editor,
// still leaves it set. Repeated calls are harmless because m_registered stops a second observer
// entry.
void CFlickListener::RequestRegistration(bool defer)
{
    m_registrationWanted = true;
    if (defer || m_registered || InEditor())
        return;
    // An input observer for flicks: the routing then looks for flicks in every gesture sequence and
    // reports each recognised one with its record, wherever it lands.
    if (std::shared_ptr<IWidgetsInputManager> manager = EngineWidgetsInput())
        manager->AddInputObserver(GetSelfObject(), {GESTURE_FLICK});
    m_registered = true;
}

// The wish is cleared even when nothing is registered yet. Thus a listener shown and hidden before
// its next update does not register late.
void CFlickListener::Unregister()
{
    m_registrationWanted = false;
    if (!m_registered)
        return;
    if (std::shared_ptr<IWidgetsInputManager> manager = EngineWidgetsInput())
        manager->RemoveInputObserver(GetSelfObject());
    m_registered = false;
}

// Carries out the deferred wish. A listener that enters, shows or turns visible therefore starts
// to receive flicks with its next update, not within the call itself.
void CFlickListener::Update(float dt)
{
    CWidget::Update(dt);
    if (!InEditor() && m_registrationWanted && !m_registered)
        RequestRegistration(false);
}

void CFlickListener::Enter()
{
    CWidget::Enter();
    if (IsVisibleInTree())
        RequestRegistration(true);
}

void CFlickListener::Leave()
{
    CWidget::Leave();
    Unregister();
}

void CFlickListener::DetachAll()
{
    CWidget::DetachAll();
    Unregister();
}

// This one call both asks for and drops the registration, so a listener hidden through a parent
// also stops observing once its visibility is refreshed.
void CFlickListener::UpdateGfxVisibility()
{
    CWidget::UpdateGfxVisibility();
    if (IsVisibleInTree())
        RequestRegistration(true);
    else
        Unregister();
}

// Asks without looking at the parents. A listener shown under a hidden parent may thus be
// registered, and OnInputGestureRecognized turns the flick away by its own visibility test.
void CFlickListener::Show(const SEventCallInfo& info)
{
    CWidget::Show(info);
    RequestRegistration(true);
}

void CFlickListener::MakeVisible()
{
    CWidget::MakeVisible();
    RequestRegistration(true);
}

void CFlickListener::Hide()
{
    CWidget::Hide();
    Unregister();
}

// Observers hear of flicks wherever they land, so every condition is tested here: dialogs, the
// input flag, visibility, the area and last the direction. The first that fails ends the call
// without an event.
void CFlickListener::OnInputGestureRecognized(const std::shared_ptr<CWidget>&, SGestureEventInfo* record)
{
    if (!record || record->gestureId != GESTURE_FLICK)
        return;
    if (m_BlockedByDialogs)
        if (std::shared_ptr<CHierarchy> owner = GetOwner(); owner && owner->GetTopDialog())
            return;
    // The "No Input" flag blocks the flick when "Input Active" is on. With that option off the
    // flag has no say, and a listener with it set still fires.
    if (m_InputActive && GetNoInput())
        return;
    if (!IsVisibleInTree() || !IsEnabled())
        return;
    if (!HitTest(record->position.x, record->position.y))
        return;
    if (m_Direction != DIRECTION_ANY) {
        // The cast relies on the gesture id test at the top: a flick's record is the kind that
        // carries a velocity. DIRECTION_ANY skips the test, while a value of 1 lets through flicks
        // that GetVec2Direction also classes as 1.
        const vec2 velocity = static_cast<const SFlickGestureEventInfo*>(record)->velocity;
        if (GetVec2Direction(velocity) != m_Direction)
            return;
    }
    std::shared_ptr<CRttiClass> self = GetSelf();
    FireEvent("OnFlick");
}

// ---- CCurrentLocationNotifier --------------------------------------------------------------------------

CCurrentLocationNotifier::CCurrentLocationNotifier() = default;
CCurrentLocationNotifier::~CCurrentLocationNotifier() = default;

// Watches the parent and not the notifier itself, because Refresh may hide the notifier and its
// own visibility would then no longer tell when to look again. The remembered state starts as
// false, so a parent visible at the first update counts as just turned visible.
void CCurrentLocationNotifier::Update(float dt)
{
    CButton::Update(dt);
    HierarchyObjectPtr parent = GetParentObject();
    const bool visible = parent && parent->IsVisibleInTree();
    if (visible && !m_parentWasVisible)
        Refresh();
    m_parentWasVisible = visible;
}

void CCurrentLocationNotifier::Refresh()
{
    std::shared_ptr<CProject_Hierarchy> node = m_Hierarchy.Lock();
    if (!node)
        return;
    // The node's own project is asked first, and the notifier's project stands in when that gives
    // none.
    std::shared_ptr<IProjectPlay> project = ProjectPlay(node->GetProject());
    if (!project)
        project = ProjectPlay(GetProject());
    std::shared_ptr<CHierarchy> nodeMap = project ? project->GetNodeHierarchy(node) : nullptr;
    if (!nodeMap)
        return;
    std::shared_ptr<CHierarchy> ownMap = GetOwner();
    // Maps are compared by their GUID values, not by pointer. A notifier without an owner map is
    // hidden.
    SetVisible(ownMap && *ownMap->GetGuid() == *nodeMap->GetGuid());
}

// ---- CNoInputButton ------------------------------------------------------------------------------------

CNoInputButton::CNoInputButton() = default;
CNoInputButton::~CNoInputButton() = default;

// Walks all ancestors, since a parent that refuses input or is hidden must switch off the button
// below it too. Ancestors that are not widgets are passed over.
bool CNoInputButton::IsActiveInTree() const
{
    if (!IsVisibleInTree() || !AcceptsInput())
        return false;
    for (HierarchyObjectPtr above = GetParentObject(); above; above = above->GetParentObject())
        if (std::shared_ptr<CWidget> widget = CastByClassDescriptor<CWidget>(above))
            if (!widget->AcceptsInput() || !widget->IsVisibleInTree())
                return false;
    return true;
}

// Polls the pointer each update instead of waiting for routed events. When the button turns
// inactive, or the input is gone, inside becomes false, so an open hover still gets its leave
// call.
void CNoInputButton::Update(float dt)
{
    CWidget::Update(dt);
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    const vec2 position = input ? input->GetPointerPosition() : vec2{};
    bool inside = false;
    if (input && IsActiveInTree()) {
        // The widget's own point test refuses a widget with "No Input" set, so the flag is lifted for the
        // test only; the button never takes the pointer's input itself.
        SetObjectWord(GetObjectWord() & ~kNoInput);
        const bool contains = ContainsPoint(position);
        SetObjectWord(GetObjectWord() | kNoInput);
        // The pointer counts while its last position lay inside the game's view.
        inside = contains && input->GetPositionsTransformer().WasLastInside();
    }
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (inside == m_pointerInside) {
        if (inside)
            HandleMouseMoveOver(&position);
        return;
    }
    // The new state is stored before the handlers run, so code they call reads the current value
    // from IsPointerInside.
    m_pointerInside = inside;
    if (inside)
        HandleMouseEnter(nullptr, &position);
    else
        HandleMouseLeave(nullptr, &position);
}

// ---- CMovablePanel -------------------------------------------------------------------------------------

CMovablePanel::CMovablePanel() = default;
CMovablePanel::~CMovablePanel() = default;

// The weak pointer can still resolve for an action that is no longer alive, so both are tested.
bool CMovablePanel::IsMoving() const
{
    std::shared_ptr<CHierarchyObject> action = m_linked.lock();
    return action && action->IsAlive();
}

vec2 CMovablePanel::GetTargetPosition() const
{
    return IsMoving() ? m_FinalPos : GetPosition();
}

// Reuses the running action, so a new move redirects it instead of starting a second one that
// would pull at the same panel. Once that action has ended, the next call makes a fresh one.
std::shared_ptr<CHierarchyObject> CMovablePanel::GetMoveAction()
{
    if (IsMoving())
        return m_linked.lock();
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner)
        return nullptr;
    HierarchyObjectPtr action =
        owner->CreateObjectByClassName("____SLOT_FLIGHT_ACTION", "CObjectFlightAction", GetSelfObject());
    m_linked = action;
    return action;
}

std::shared_ptr<CHierarchyObject> CMovablePanel::MoveTo(const vec2& vector, float speed, bool relative)
{
    // The target is worked out before GetMoveAction, which may create a live action; after that,
    // GetTargetPosition could answer with the old m_FinalPos. From {100, 50}, a relative {10, 0}
    // aims at {110, 50}, and the same call during the glide aims at {120, 50}, so steps add up.
    const vec2 from = GetTargetPosition();
    const vec2 target = relative ? vec2{from.x + vector.x, from.y + vector.y} : vector;
    std::shared_ptr<CObjectFlightAction> action = CastByClassDescriptor<CObjectFlightAction>(GetMoveAction());
    if (!action)
        return nullptr;
    m_FinalPos = target;
    action->SetAbsoluteMode(false);
    action->SetDestinationPos(target);
    // The action goes away when it finishes, and from then on IsMoving answers false and
    // GetTargetPosition reads the real position.
    action->SetDestroyOnFinish(true);
    action->SetTarget(std::static_pointer_cast<CHierarchyObject2D>(GetSelfObject()));
    action->SetFlightSpeed(speed);
    action->Start();
    return action;
}

// ---- bindings ------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CImageButton, 0)
{
    bind.Flag("Plays mechanics sounds", kPlaysMechanicsSounds);
    bind.Group("Events");
    // The slot names here must match the strings given to FireEvent in this class, since events
    // are found by name.
    bind.EventSlot("OnEnter").Values(&MakeActionClassList);
    bind.EventSlot("OnLeave").Values(&MakeActionClassList);
}

TOVIK_IMPLEMENT_CLASS(CFlickListener, 0)
{
    bind.Field("Direction", &CFlickListener::m_Direction, FIELD_EDITOR_40);
    bind.Field("Input Active", &CFlickListener::m_InputActive)
        .Description("When this option is enabled, object gets input and can be activated or deactivated by "
                     "changing NoInput flag. Otherwise object should have NoInput flag selected.");
    bind.Field("Blocked By Dialogs", &CFlickListener::m_BlockedByDialogs);
    bind.Group("Events");
    bind.EventSlot("OnFlick").Values(&MakeActionClassList);
}

TOVIK_IMPLEMENT_CLASS(CCurrentLocationNotifier, 0)
{
    bind.Field("Hierarchy", &CCurrentLocationNotifier::m_Hierarchy).Description("Select a Hierarchy object.");
}

TOVIK_IMPLEMENT_CLASS(CNoInputButton, 0) {}

TOVIK_IMPLEMENT_CLASS(CMovablePanel, 0)
{
    bind.Field("m_FinalPos", &CMovablePanel::m_FinalPos, FIELD_EDITOR_1);
}

} // namespace Tovik
