// The scene scroller: listening to the scene's drags, following the pointer within the covering clamp,
// the per-frame glide to its destination and the finish event; the action that drives it; the bindings.
#include "game/scene/scene_scroller.h"

#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "logic/logic_binding.h"
#include "logic/logic_game.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "reflection/reference_family.h"
#include "reflection/trigger.h"
#include "scenario/base_scene_2d.h"
#include "widgets/widgets_input_manager.h"

#include <cmath>

namespace Tovik {

// Scrolls a scene by moving this widget: a drag moves it directly, and a glide run from Update
// takes it to a destination. EnableInput makes it a global drag listener; an accepted begin sets
// m_dragging, updates go through DragTo, and end or cancel starts a glide. Drags and glide steps
// share MoveWithinView, whose answer also tells a glide when it has come to rest. A glide started
// with announce set fires "OnScrollFinished" once, which the set-scroller action uses to run its
// finished actions. In the editor, listening, centring and gliding are off.
TOVIK_REFERENCE_FAMILY(CSceneScroller);

namespace {

// One slot shared by all scrollers, empty until something is installed.
std::shared_ptr<IScrollerInventory> s_scrollerInventory;

// Squared distances of the glide: beyond the far one the step follows the remaining time, within the
// snap one the scroller jumps onto its destination.
constexpr float kScrollFarDistance = 100.0f;
// Compared with squared lengths, so 100 means 10 units and 3 means about 1.73 units.
constexpr float kScrollSnapDistance = 3.0f;
// Once the glide's time has run out it is taken as this, so the far step stays between 0.2 and 0.26.
constexpr float kScrollTimeRefill = 0.3f;
constexpr float kScrollNearStep = 0.2f;

// Leaves out the square root, so its result must be compared with squared limits.
float SquaredScrollDistance(const vec2& a, const vec2& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return dx * dx + dy * dy;
}

} // namespace

// An empty pointer uninstalls the inventory, and AcceptsDragAt then skips its bar test.
void SetScrollerInventory(std::shared_ptr<IScrollerInventory> inventory)
{
    s_scrollerInventory = std::move(inventory);
}

std::shared_ptr<IScrollerInventory> GetScrollerInventory()
{
    return s_scrollerInventory;
}

// ---- CSceneScroller ------------------------------------------------------------------------------------

CSceneScroller::CSceneScroller() = default;
CSceneScroller::~CSceneScroller() = default;

// A scroller without an owner counts as not being in the editor.
bool CSceneScroller::InEditor() const
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    return owner && owner->IsEditorMode();
}

// Gives null when the scroller's scene is not a CBaseScene2D, and the movement code then has no
// area to clamp against.
std::shared_ptr<CBaseScene2D> CSceneScroller::FindScrollScene() const
{
    return CastByClassDescriptor<CBaseScene2D>(GetScene());
}

void CSceneScroller::Enter()
{
    CWidget::Enter();
    if (m_EnableScrolling)
        EnableInput();
}

// Stops listening whatever "Enable Scrolling" says, since EnableInput may have been called
// separately.
void CSceneScroller::Leave()
{
    CWidget::Leave();
    DisableInput();
}

// m_listening keeps the calls paired: a second enable adds no second listener entry, and
// DisableInput returns early when there is none to remove.
void CSceneScroller::EnableInput()
{
    if (m_listening || InEditor())
        return;
    if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager())
        manager->AddGlobalListener(GetSelfObject(), {GESTURE_DRAG});
    m_listening = true;
}

void CSceneScroller::DisableInput()
{
    if (!m_listening)
        return;
    if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager())
        manager->RemoveGlobalListener(GetSelfObject());
    m_listening = false;
}

void CSceneScroller::EnableConstant()
{
    m_ConstantAutocenter = true;
}

void CSceneScroller::DisableConstant()
{
    m_ConstantAutocenter = false;
}

// Decides at the start of a drag whether the scroller takes it; later updates of the same drag do
// not ask again.
bool CSceneScroller::AcceptsDragAt(const vec2& position) const
{
    // Written as a negated comparison so that a multiplier that is not a number is refused as
    // well. The absolute value lets negative multipliers through, and those scroll against the
    // pointer.
    if (!(std::fabs(m_ScrollRangeMultiplier) > 0.001f) || !m_listening)
        return false;
    if (std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject()); project && project->IsGamePaused())
        return false;
    // The local copy keeps the inventory alive during the call, and drags that begin on its bar
    // are left to it.
    if (std::shared_ptr<IScrollerInventory> inventory = s_scrollerInventory;
        inventory && inventory->BarContainsPoint(position))
        return false;
    ILogicHud* hudRoom = LogicHud();
    std::shared_ptr<CHierarchyObject> hud = hudRoom ? hudRoom->GetHud() : nullptr;
    CWidgetsInputManager* manager = GetEngineWidgetsInputManager();
    std::shared_ptr<CHierarchy> input = manager ? manager->GetHierarchy() : nullptr;
    // Without a HUD or an input hierarchy this test is skipped and the drag is accepted. Otherwise
    // a widget belonging to the HUD's scene keeps the drag for itself.
    if (hud && input) {
        // The widget under the gesture, as the input's hit test finds it.
        HierarchyObjectPtr under = input->PickObject(position, false);
        HierarchyObjectPtr hudScene = hud->GetScene();
        if (under && hudScene && under->GetScene() == hudScene)
            return false;
    }
    return true;
}

// A refused drag leaves m_dragging as it was, so a running glide goes on. An accepted one sets it,
// which pauses the glide in Update until the drag ends.
void CSceneScroller::OnGlobalGestureBegin(SGestureEventRecord* record)
{
    if (!record || record->id != GESTURE_DRAG)
        return;
    const vec2 position{record->x, record->y};
    if (!AcceptsDragAt(position))
        return;
    m_dragging = true;
    // Only the first drag of the scroller's life finds no glide: its position is the origin to return to.
    if (!m_gliding)
        m_destination = GetWorldPosition();
    // The first movement is measured from here, so the scene does not jump by the distance to an
    // older pointer position.
    m_lastPointer = position;
}

void CSceneScroller::OnGlobalGestureUpdate(SGestureEventRecord* record)
{
    if (!record || !m_dragging || !FindScrollScene())
        return;
    DragTo(record->x, record->y, m_ScrollRangeMultiplier, m_ScrollRangeMultiplier);
}

// Every global drag's end arrives here, including drags refused at their start; m_dragging singles
// out the accepted ones.
void CSceneScroller::OnGlobalGestureEnd(SGestureEventRecord*)
{
    if (m_dragging)
        AutocenterScreen();
}

void CSceneScroller::OnGlobalGestureCancel(SGestureEventRecord*)
{
    if (m_dragging)
        AutocenterScreen();
}

// Scales the pointer's way by scene size over scroller size. With a scene 1000 wide, a scroller
// 2000 wide and a multiplier of 1, moving the pointer by 50 moves the scroller by 25.
void CSceneScroller::DragTo(float x, float y, float multiplierX, float multiplierY)
{
    std::shared_ptr<CBaseScene2D> scene = FindScrollScene();
    if (!scene)
        return;
    const vec2 offset = scene->GetOffset();
    const vec2 size = scene->GetSize();
    const float width = GetWidth();
    const float height = GetHeight();
    // A scroller without an extent has nothing to scale the movement by.
    const float dx = width != 0.0f ? size.x * multiplierX / width * (x - m_lastPointer.x) : 0.0f;
    const float dy = height != 0.0f ? size.y * multiplierY / height * (y - m_lastPointer.y) : 0.0f;
    MoveWithinView(dx, dy, offset.x, offset.y, offset.x + size.x, offset.y + size.y);
    // Stored even when the clamp stopped the movement, so turning the drag around moves the
    // scroller at once, without first making up for the blocked way.
    m_lastPointer = {x, y};
}

// Moves by the step, clamped so that a scroller larger than the view keeps covering it. With edges
// 0 and 1000, view 1000 and width 2000, a step to 50 is pulled back to 0, and a step to -1100
// would end at 900, short of the view, so it becomes -1000. Returns true when the scroller moved
// by less than one unit, which the glide reads as having come to rest.
bool CSceneScroller::MoveWithinView(float dx, float dy, float x0, float y0, float x1, float y1)
{
    const vec2 position = GetWorldPosition();
    const vec2 view = GetViewSize();
    // Scales the scroller's size from scene units to view units; equal edges would divide by zero,
    // so the plain size is used then.
    const float sw = x1 != x0 ? GetWidth() * view.x / (x1 - x0) : GetWidth();
    const float sh = y1 != y0 ? GetHeight() * view.y / (y1 - y0) : GetHeight();
    float nx = position.x + dx;
    float ny = position.y + dy;
    if (nx > 0.0f && nx + sw > x0 + view.x)
        nx = 0.0f;
    if (nx < x0 && nx + sw < view.x)
        nx = view.x - sw;
    if (ny > 0.0f && ny + sh > y0 + view.y)
        ny = 0.0f;
    if (ny < y0 && ny + sh < view.y)
        ny = view.y - sh;
    SetWorldPosition({nx, ny});
    // Measured after the clamp, so a large step that is blocked entirely also counts as no
    // movement.
    const float mx = nx - position.x;
    const float my = ny - position.y;
    return mx * mx + my * my < 1.0f;
}

// Falls back from the project's screen size to the scene's native resolution, and to a default
// vec2 when neither is there.
vec2 CSceneScroller::GetViewSize()
{
    if (std::shared_ptr<IProjectDisplay> project = ProjectDisplay(GetProject()))
        return project->GetScreenSize();
    if (std::shared_ptr<CBaseScene2D> scene = FindScrollScene())
        return scene->GetNativeResolution();
    return {};
}

void CSceneScroller::AutocenterScreen()
{
    Autocenter(false);
}

// Common entry of all glides. Ending the drag here is what lets Update move the scroller again,
// and the time left restarts from the full duration.
void CSceneScroller::StartGlide(const vec2& destination, bool announce)
{
    m_destination = destination;
    m_remaining = m_Duration;
    m_gliding = true;
    m_dragging = false;
    // A finish someone waits for stays announced until a glide settles, even when a drag or the constant
    // centring starts a new glide before that.
    m_announce = m_announce || announce;
}

// Without a target the glide goes to the stored destination: the origin noted at the first drag,
// or wherever the latest glide was sent.
void CSceneScroller::Autocenter(bool announce)
{
    if (InEditor())
        return;
    vec2 destination = m_destination;
    if (std::shared_ptr<CHierarchyObject2D> target = m_AutocenterTarget.Lock()) {
        const vec2 own = GetWorldPosition();
        const vec2 at = target->GetWorldPosition();
        const vec2 view = GetViewSize();
        // Assumes that the target moves along with the scroller. With the scroller at 0, the
        // target at 1500 and a view of 1000, the destination is 0 - 1500 + 500 = -1000, which
        // brings the target to 500, the middle.
        destination = {own.x - at.x + view.x / 2.0f, own.y - at.y + view.y / 2.0f};
    }
    StartGlide(destination, announce);
}

// Same formula as Autocenter for a given world point. The point is read once, so the glide does
// not follow it if it moves later on its own.
void CSceneScroller::CenterOnPoint(bool announce, float x, float y)
{
    if (InEditor())
        return;
    const vec2 own = GetWorldPosition();
    const vec2 view = GetViewSize();
    StartGlide({own.x - x + view.x / 2.0f, own.y - y + view.y / 2.0f}, announce);
}

// The flag is cleared before the trigger fires, so a handler that starts another announced glide
// keeps its own announcement.
void CSceneScroller::RaiseFinished()
{
    if (!m_announce)
        return;
    m_announce = false;
    FireTrigger("OnScrollFinished");
}

void CSceneScroller::Update(float dt)
{
    CWidget::Update(dt);
    if (InEditor() || m_dragging)
        return;
    // m_gliding stays set after arrival, so a resting scroller keeps coming through here. An
    // announced glide to the place where it already stands therefore finishes on the next update.
    if (m_gliding) {
        std::shared_ptr<CBaseScene2D> scene = FindScrollScene();
        const vec2 position = GetWorldPosition();
        const float d = SquaredScrollDistance(position, m_destination);
        const vec2 toward{m_destination.x - position.x, m_destination.y - position.y};
        if (d > kScrollFarDistance && scene) {
            // The share of the remaining way covered by this update grows as time runs down: with
            // 1 second left it is 0.06, with 0.3 left it is 0.2.
            const float k = (1.3f - m_remaining) / 5.0f;
            const vec2 offset = scene->GetOffset();
            const vec2 size = scene->GetSize();
            // A true answer here covers a destination beyond the clamp: the scroller cannot get
            // closer, and the finish is raised although the distance is still large.
            if (MoveWithinView(toward.x * k, toward.y * k, offset.x, offset.y, offset.x + size.x,
                               offset.y + size.y))
                RaiseFinished();
            m_remaining -= dt;
            if (!(m_remaining > 0.0f))
                m_remaining = kScrollTimeRefill;
        } else if (d > kScrollSnapDistance && scene) {
            const vec2 offset = scene->GetOffset();
            const vec2 size = scene->GetSize();
            // The step is a fifth of the way, so it drops below one unit at a distance under 5.
            // From 4 units away it is 0.8, and the finish is raised shortly before the snap.
            if (MoveWithinView(toward.x * kScrollNearStep, toward.y * kScrollNearStep, offset.x, offset.y,
                               offset.x + size.x, offset.y + size.y))
                RaiseFinished();
        } else if (!(d > kScrollSnapDistance)) {
            // The snap sets the position directly, past the clamp, and needs no scene.
            SetWorldPosition(m_destination);
            m_remaining = 0.0f;
            RaiseFinished();
        }
    }
    // Aims again after each update, so a moving target is followed. This also restarts the time
    // left, so the far step keeps the share that belongs to the full duration. Passing false does
    // not cancel a finish that is still awaited, because StartGlide merges the flags.
    if (!m_dragging && m_ConstantAutocenter)
        Autocenter(false);
}

TOVIK_IMPLEMENT_CLASS(CSceneScroller, 0)
{
    bind.Field("Autocenter Target", &CSceneScroller::m_AutocenterTarget)
        .Description("If a value is provided, when finishing drag, the screen will center on selected "
                     "Widget, instead of the point of origin.");
    bind.Field("Duration", &CSceneScroller::m_Duration)
        .Description("The approximate duration, in seconds, of autocenter/return animation. Can be "
                     "insignificantly longer due to smoothing.");
    bind.Field("Scroll Range Multiplier", &CSceneScroller::m_ScrollRangeMultiplier)
        .Description("Bigger values will make screen scroll further for the same drag. Set ot 0 to disable. "
                     "This property can be animated.");
    bind.Field("Enable Scrolling", &CSceneScroller::m_EnableScrolling)
        .Description("When selected, player will be able to scroll the scene manually.");
    bind.Field("Constant Autocenter", &CSceneScroller::m_ConstantAutocenter)
        .Description("When selected, the Scroller will try to keep Target in the center constantly.");
    bind.Function(MakeFunctionDef("AutocenterScreen", &CSceneScroller::AutocenterScreen));
    bind.Function(MakeFunctionDef("DisableInput", &CSceneScroller::DisableInput));
    bind.Function(MakeFunctionDef("EnableInput", &CSceneScroller::EnableInput));
    bind.Function(MakeFunctionDef("DisableConstant", &CSceneScroller::DisableConstant, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("EnableConstant", &CSceneScroller::EnableConstant, FUNCTION_STORY_STEP));
    // The trigger's name has to match the one RaiseFinished fires and the action connects to.
    bind.Event(MakeTriggerDef<void()>("OnScrollFinished"));
}

// ---- CSetSceneScrollerAction ---------------------------------------------------------------------------

bool CSetSceneScrollerAction::Execute()
{
    // Target widget and scroller are resolved anew on each run. A missing scroller fails the
    // action before anything is changed, while a missing widget merely selects the default
    // centring.
    std::shared_ptr<CWidget> widget = m_TargetWidget.Lock();
    std::shared_ptr<CSceneScroller> scroller = m_TargetScroller.Lock();
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (!scroller || !self)
        return false;
    if (m_DisableScrolling)
        scroller->DisableInput();
    else
        scroller->EnableInput();
    // 1 turns constant centring on and 2 turns it off; any other value leaves the scroller's
    // setting alone.
    if (m_AutoScrolling == 2)
        scroller->DisableConstant();
    else if (m_AutoScrolling == 1)
        scroller->EnableConstant();
    // Once: a second run before the glide ends still runs the finished actions once.
    scroller->ConnectTriggerOnce("OnScrollFinished", self, "OnActionEnded");
    if (widget) {
        const vec2 at = widget->GetWorldPosition();
        // The glide is started with announce set, otherwise the connected trigger would not fire
        // for it. It finishes in a later Update of the scroller, so Execute returns before the
        // finished actions run.
        scroller->CenterOnPoint(true, at.x, at.y);
    } else {
        scroller->Autocenter(true);
    }
    return true;
}

// Called by the trigger through its bound name once the glide has come to rest.
void CSetSceneScrollerAction::OnActionEnded(const SEventCallInfo& call)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    // Disconnects before the list runs, so an action in the list that executes this one again can
    // make a new connection without losing it here.
    if (call.sender && self)
        call.sender->DisconnectTrigger("OnScrollFinished", self, "OnActionEnded");
    FireUngroupedList("On Finished Actions");
}

TOVIK_IMPLEMENT_CLASS(CSetSceneScrollerAction, 0)
{
    bind.Field("Target Scroller", &CSetSceneScrollerAction::m_TargetScroller)
        .Description("The Scroller to set.");
    bind.Field("Target Widget", &CSetSceneScrollerAction::m_TargetWidget)
        .Description("If set, the Scroller will center on specified object, instead of default.");
    bind.Field("Disable Scrolling", &CSetSceneScrollerAction::m_DisableScrolling)
        .Description("If set, the Scroller will not respond to input, and will have to be enabled by this "
                     "action.");
    bind.Field("AutoScrolling", &CSetSceneScrollerAction::m_AutoScrolling, FIELD_EDITOR_40)
        .Description("Allows to select Constant Autocenter behavior in SceneScroller.");
    UngroupedActionList(bind, "On Finished Actions");
    // ConnectTriggerOnce and DisconnectTrigger name this method by its string, so the binding and
    // those calls must agree.
    bind.Function(MakeFunctionDef("OnActionEnded", &CSetSceneScrollerAction::OnActionEnded));
}

} // namespace Tovik
