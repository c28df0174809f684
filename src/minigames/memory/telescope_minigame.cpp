// The telescope: the zoom levels and their fades, the two input modes and the moving panels, the per-frame
// driver, the steering with its dead zone and speed ramp, the move sound, the clamp that keeps the view
// covered, the border that pushes the view back, the jump to a control point, the control-point test, the
// scale widgets, and the bindings.
#include "minigames/memory/telescope_minigame.h"

#include "core/porting_manager.h"
#include "core/zull.h"
#include "game/items/inventory.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/input_service.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/field_arrays.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "scenario/base_scene_2d.h"
#include "scenario/hierarchy_switcher.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/widget.h"
#include "widgets/widgets_input_manager.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace TelescopeGame {

// Within this distance of the rest point the pointer causes no motion. MoveStep subtracts it from
// the distance, so speed grows from zero at the rim instead of jumping.
constexpr float kDeadZone = 30.0f;
// Beyond the dead zone the speed rises in a straight line over this distance, so full speed comes
// at 30 + 200 = 230 units.
constexpr float kRampLength = 200.0f;
constexpr float kBorderOverlap = 20.0f;
constexpr float kBorderPushTime = 0.2f;
// In seconds, but MoveView counts it down just in those steps that press towards the border while
// the view overlaps it.
constexpr float kBorderCooldown = 5.0f;
// The largest shift of a scale widget either way, as a share of its own size: a 200 wide scale
// moves at most 97 units.
constexpr float kScaleTravel = 0.485f;
constexpr float kFadeTime = 0.5f;
// The new level starts to fade in at once while the old one waits this long, so the two overlap
// during a change.
constexpr float kFadeOutDelay = 0.3f;
// SetMovingCursor adds its filter entries under this key and clears them by it, so the calls must
// agree on it.
constexpr int kInputFilterKey = 1;
constexpr char kSoundFilter[] = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr char kPanelText[] = "Select a panel on which the telesope will start to move.";

std::shared_ptr<IInput> Input()
{
    // The result is null without a core; the callers test it and then skip their input work.
    IZull* engine = TovikMinigamesObjectsLibrary::GetCore();
    return engine ? engine->GetInput() : nullptr;
}

float Length(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The height of the overlap of two rectangles; 0 when they do not overlap.
float OverlapHeight(const CTelescopeMinigame::SRect& a, const CTelescopeMinigame::SRect& b)
{
    // A rectangle from top 0 to bottom 100 and one from 80 to 200 overlap by 20, provided they
    // also overlap sideways. Edges that just touch give 0, since the comparisons are strict.
    const float left = std::max(a.left, b.left), right = std::min(a.right, b.right);
    const float top = std::max(a.top, b.top), bottom = std::min(a.bottom, b.bottom);
    return right > left && bottom > top ? bottom - top : 0.0f;
}

// Where the view's centre stands between the panorama's edges on one axis, -1 .. 1. An axis on which the
// panorama is exactly as large as the view leaves no room to move: it stands at its centre.
float ScalePlace(float panoramaCentre, float viewCentre, float panoramaSize, float viewSize)
{
    // Half the surplus is how far the centres can be apart with the view still covered. A panorama
    // 1600 wide under a view 800 wide has room 400; its centre 200 to the right of the view's
    // gives 0.5. A positive result thus means the view looks at the left or upper part.
    const float room = (panoramaSize - viewSize) / 2.0f;
    if (room == 0.0f)
        return 0.0f;
    const float place = (panoramaCentre - viewCentre) / room;
    // std::clamp would let a NaN through, and it would end up in the position of a scale widget.
    return std::isfinite(place) ? std::clamp(place, -1.0f, 1.0f) : 0.0f;
}

} // namespace TelescopeGame

CTelescopeMinigame::CTelescopeMinigame() = default;
CTelescopeMinigame::~CTelescopeMinigame() = default;

// ---- views -------------------------------------------------------------------------------------------

void CTelescopeMinigame::ShowView(reference_ptr<CWidget>& view, bool atOnce)
{
    // An empty or dead reference is skipped, so a level may lack its group or its clip window.
    std::shared_ptr<CWidget> widget = view.Lock();
    if (!widget)
        return;
    widget->MakeVisible();
    if (atOnce) {
        // HideView leaves the alpha at 0 when it hides at once, so making the widget visible is
        // not enough and the alpha has to be put back.
        color c = widget->GetColor();
        c.a = 1.0f;
        widget->SetColor(c);
    } else {
        widget->FadeIn(TelescopeGame::kFadeTime);
    }
}

void CTelescopeMinigame::HideView(reference_ptr<CWidget>& view, bool atOnce)
{
    std::shared_ptr<CWidget> widget = view.Lock();
    if (!widget)
        return;
    if (atOnce) {
        color c = widget->GetColor();
        c.a = 0.0f;
        widget->SetColor(c);
        widget->Hide();
    } else {
        AddFader(widget, false, TelescopeGame::kFadeTime, TelescopeGame::kFadeOutDelay);
    }
}

void CTelescopeMinigame::SwitchView(unsigned index)
{
    // The index is unsigned, so a negative number passed in turns into a huge one and is refused
    // here. Asking for the level already shown does nothing, which keeps its fade from starting
    // again.
    if (index >= unsigned(kLevels) || index == m_CurrentFocus)
        return;
    // Going from level 1 to level 2, level 2 fades in, level 1 fades out after the delay and level
    // 0 is hidden at once.
    for (unsigned i = 0; i < unsigned(kLevels); ++i) {
        if (i == index) {
            ShowView(m_ViewGroups[i], false);
            ShowView(m_ClipWindows[i], false);
        } else {
            // The level that was shown fades out; the others are hidden at once.
            const bool atOnce = i != m_CurrentFocus;
            HideView(m_ViewGroups[i], atOnce);
            HideView(m_ClipWindows[i], atOnce);
        }
    }
    // Set after the loop, because the loop needs the old value to tell which level has to fade
    // out.
    m_CurrentFocus = index;
}

// ---- life cycle --------------------------------------------------------------------------------------

void CTelescopeMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    // InitGame and SwitchView compare level indexes with this value. One outside 0 to 2 would
    // match no level, and InitGame would hide all three.
    KeepSavedStateInRange(*this, "CTelescopeMinigame::PostLoad",
                          {{"Current focus", &m_CurrentFocus, 0, kLevels - 1}});
}

void CTelescopeMinigame::InitGame()
{
    // The rest positions must be read before the scales are first shifted. Read again on a later
    // start, an already shifted position would be taken for the rest position.
    if (m_FirstTimeInitialized) {
        if (std::shared_ptr<CWidget> scale = m_DirectionScale.Lock())
            m_DirectionScalePos = scale->GetWorldPosition();
        if (std::shared_ptr<CWidget> scale = m_InclinationScale.Lock())
            m_InclinationScalePos = scale->GetWorldPosition();
        for (unsigned i = 0; i < unsigned(kLevels); ++i) {
            for (reference_ptr<CWidget>* level : {&m_ViewGroups[i], &m_ClipWindows[i]})
                if (std::shared_ptr<CWidget> widget = level->Lock())
                    widget->MakeVisible();
            if (i == m_CurrentFocus) {
                ShowView(m_ViewGroups[i], true);
                ShowView(m_ClipWindows[i], true);
            } else {
                HideView(m_ViewGroups[i], true);
                HideView(m_ClipWindows[i], true);
            }
        }
        // This ends in UpdateScales, which puts the scales back to their rest positions before
        // shifting them, so those positions have to be noted first.
        CenterPanorama();
        if (std::shared_ptr<CMinigameObject> panel = m_TelescopeMovingPanel.Lock()) {
            std::shared_ptr<CRttiClass> self = GetSelf();
            std::shared_ptr<IInput> input = TelescopeGame::Input();
            // The input mode is chosen here: with touch the panel's drag steers the view,
            // otherwise a click starts the move and another stops it.
            if (input && input->IsTouchAvailable()) {
                m_DragTelMov = true;
                panel->SetAllowDrag(true);
                // The panel supplies the drag's events and positions but does not follow the
                // finger; the panorama is what MoveStep moves.
                panel->SetMoveWithDrag(false);
                panel->ConnectTriggerOnce("OnDragStart", self, "ViewDragStart");
                panel->ConnectTriggerOnce("OnDragEnd", self, "ViewDragEnd");
                panel->ConnectTriggerOnce("OnDragCancel", self, "ViewDragEnd");
                panel->ConnectTriggerOnce("OnClick", self, "OnMovePanelTap");
            } else {
                panel->ConnectTriggerOnce("OnClick", self, "StartStopMove");
                // SetPanelsInput gives input to at most one of the two panels here, so the same
                // toggle starts the move from one and stops it from the other.
                std::shared_ptr<CWidget> stop = m_TelescopeStopMovingPanel.Lock();
                (stop ? stop : std::static_pointer_cast<CWidget>(panel))
                    ->ConnectTriggerOnce("OnClick", self, "StartStopMove");
            }
        }
    }
    // Done even when no move is on, because it also puts the cursor, the input filter and both
    // panels into their resting state.
    StopMove();
}

void CTelescopeMinigame::FinishGame()
{
    // Update leaves the panels and the cursor alone once the board is finished, so they are put to
    // rest here.
    StopMove();
    CBaseMinigame::FinishGame();
}

void CTelescopeMinigame::ReleaseGrabbedObject()
{
    // The moving view is what the player holds: it stops.
    if (m_moving)
        StopMove();
    CBaseMinigame::ReleaseGrabbedObject();
}

void CTelescopeMinigame::DetachAll()
{
    // A drag move is left running, as its own end or cancel event stops it through ViewDragEnd.
    if (m_moving && !m_DragTelMov)
        StopMove();
    CBaseMinigame::DetachAll();
}

void CTelescopeMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    std::shared_ptr<CHierarchy> owner = GetOwner();
    // In the editor the view is not driven and no control point event fires.
    if (owner && owner->IsEditorMode())
        return;
    // With a stop panel set, the moving panel is disabled while an inventory item is selected, so
    // a click with an item in hand does not start a move. A missing inventory counts as nothing
    // selected.
    if (m_TelescopeStopMovingPanel.Lock())
        if (std::shared_ptr<CMinigameObject> panel = m_TelescopeMovingPanel.Lock()) {
            std::shared_ptr<CInventory> inventory = GetInventory();
            panel->SetEnabled(!inventory || !inventory->GetSelectedItem());
        }
    // Moved before the control point tests below, so that they see where the panorama stands in
    // this frame.
    MoveStep(dt);
    // A finished board rests: the pointer over it switches no panel's input any more.
    if (RefusesInputAsFinished())
        return;
    if (IsPointerOverControlPoint()) {
        // Both panels let the click through to the control point under the pointer.
        SetPanelsInput(false, false);
        // This also clears the filter that denies widgets their input during a move, which would
        // otherwise stand between the click and the control point. The move itself goes on, since
        // m_moving is not touched.
        SetMovingCursor(false);
    } else {
        SetPanelsInput(!m_moving, m_moving);
        SetMovingCursor(m_moving);
    }
    // Panning works before the game is active, but points are not reported as found until it is.
    if (IsActive())
        CheckControlPoints();
}

// ---- moving ------------------------------------------------------------------------------------------

void CTelescopeMinigame::StartStopMove()
{
    // In drag mode the move belongs to the drag's start and end, so a click must not toggle it.
    if (m_DragTelMov)
        return;
    if (m_moving)
        StopMove();
    else
        StartMove();
}

void CTelescopeMinigame::StartMove()
{
    m_moving = true;
    SetMovingCursor(true);
    // The back switcher keeps its input while the view moves: the way back is never shut (a press on it
    // first stops the move, as the framework puts down what the hand holds).
    SetPanelsInput(false, true);
}

void CTelescopeMinigame::StopMove()
{
    // May be called with no move on: it sets a state and toggles nothing.
    m_moving = false;
    SetMovingCursor(false);
    SetPanelsInput(true, false);
}

// Each argument says whether that panel takes input, the reverse of what SetNoInput expects. A
// panel that is not set is skipped.
void CTelescopeMinigame::SetPanelsInput(bool movingPanel, bool stopPanel)
{
    if (std::shared_ptr<CMinigameObject> panel = m_TelescopeMovingPanel.Lock())
        panel->SetNoInput(!movingPanel);
    if (std::shared_ptr<CWidget> panel = m_TelescopeStopMovingPanel.Lock())
        panel->SetNoInput(!stopPanel);
}

void CTelescopeMinigame::SetMovingCursor(bool on)
{
    const bool desktop = IsDesktopPlatform();
    CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter();
    if (!on) {
        if (desktop)
            SetGrabCursor(std::string());
        // Cleared without asking whether a stop panel exists, so entries made while there was one
        // do not stay behind.
        if (filter)
            filter->ClearEntry(TelescopeGame::kInputFilterKey);
        return;
    }
    if (desktop)
        SetGrabCursor(m_OverCursor);
    std::shared_ptr<CWidget> stop = m_TelescopeStopMovingPanel.Lock();
    // Without a stop panel no filter is set: widgets would be denied their input with no exception
    // made for the click that ends the move.
    if (stop && filter) {
        // Asked every frame of a move: the layer is rebuilt, not added to, so it never grows.
        filter->ClearEntry(TelescopeGame::kInputFilterKey);
        // The whole class is denied and the stop panel is then allowed by object, so that the
        // click ending the move still reaches it.
        filter->AddDeniedClass("CWidget", TelescopeGame::kInputFilterKey);
        filter->AddAllowedWidget(stop, TelescopeGame::kInputFilterKey);
    }
}

void CTelescopeMinigame::ViewDragStart()
{
    // MoveStep steers by the offset from this point, so it is noted before the move starts.
    if (std::shared_ptr<CMinigameObject> panel = m_TelescopeMovingPanel.Lock())
        m_dragStart = panel->GetStoredPosition();
    if (!m_moving)
        StartMove();
}

void CTelescopeMinigame::ViewDragEnd()
{
    // The move may already have been stopped by ReleaseGrabbedObject when the drag's end arrives.
    if (m_moving)
        StopMove();
}

void CTelescopeMinigame::OnMovePanelTap(vec2 position)
{
    // In touch mode the moving panel receives the tap, so this hands it on to a control point. A
    // tap outside the control area is dropped, even if a point lies under it.
    if (!RectContainsPoint(GetControlAreaRect(), position))
        return;
    for (reference_ptr<CWidget>& entry : m_ControlPoints) {
        std::shared_ptr<CWidget> point = entry.Lock();
        if (point && point->IsVisibleInTree() && point->ContainsPoint(position)) {
            // The first visible point in array order takes the tap, even where points overlap.
            point->HandleMouseClick(CWidget::kClickTouch, &position);
            return;
        }
    }
}

// ---- geometry ----------------------------------------------------------------------------------------

vec2 CTelescopeMinigame::GetSceneScale()
{
    // The scale is looked up once and kept; 0, 0 marks that it has not been found yet.
    if (m_sceneScale.x != 0.0f || m_sceneScale.y != 0.0f)
        return m_sceneScale;
    std::shared_ptr<CHierarchy> owner = GetOwner();
    std::shared_ptr<CHierarchyObjectCollection> scenes =
        owner ? owner->FindObjectsOfClass(CBaseScene2D::GetStaticClass()) : nullptr;
    auto scene =
        scenes && scenes->Count() > 0 ? CastByClassDescriptor<CBaseScene2D>(scenes->GetObjectAt(0)) : nullptr;
    // This fallback is not stored, so a scene that turns up later is still found by the next call.
    if (!scene)
        return {1.0f, 1.0f};
    m_sceneScale = scene->GetScale();
    return m_sceneScale;
}

vec2 CTelescopeMinigame::GetPanoramaPosition()
{
    std::shared_ptr<CWidget> panorama = m_PanoramaGroup.Lock();
    return panorama ? panorama->GetWorldPosition() : vec2{0.0f, 0.0f};
}

vec2 CTelescopeMinigame::GetCenter()
{
    std::shared_ptr<CHierarchyObject2D> centre = m_CenterOfTelescope.Lock();
    // A fixed point stands in for a missing centre object, so steering and centring still have
    // something to measure from.
    return centre ? centre->GetWorldPosition() : vec2{512.0f, 384.0f};
}

CTelescopeMinigame::SRect CTelescopeMinigame::RectOf(const std::shared_ptr<CHierarchyObject2D>& object)
{
    // The empty rectangle contains no point and overlaps nothing, so callers need no null test of
    // their own.
    if (!object)
        return {};
    const vec2 at = object->GetWorldPosition();
    const vec2 scale = GetSceneScale();
    // The position is in world units already and the size is not: an object at x 100, 400 wide
    // under a scale of 0.5, has its right edge at 300.
    return {at.x, at.y, at.x + object->GetWidth() * scale.x, at.y + object->GetHeight() * scale.y};
}

CTelescopeMinigame::SRect CTelescopeMinigame::GetViewRect()
{
    // The close level's clip window serves as the view at every zoom level.
    return RectOf(m_ClipWindows[0].Lock());
}

CTelescopeMinigame::SRect CTelescopeMinigame::GetControlAreaRect()
{
    return RectOf(m_ControlArea.Lock());
}

CTelescopeMinigame::SRect CTelescopeMinigame::GetPanoramaRect()
{
    const vec2 at = GetPanoramaPosition();
    const vec2 scale = GetSceneScale();
    // The extent comes from the set panorama size and not from the group widget's own width and
    // height.
    return {at.x, at.y, at.x + m_PanoramaSize.x * scale.x, at.y + m_PanoramaSize.y * scale.y};
}

bool CTelescopeMinigame::RectContainsPoint(const SRect& rect, const vec2& point)
{
    // The edges count as inside, so without this test the empty rectangle of an unset object would
    // contain the point 0, 0.
    if (rect.right - rect.left == 0.0f || rect.bottom - rect.top == 0.0f)
        return false;
    return rect.left <= point.x && point.x <= rect.right && rect.top <= point.y && point.y <= rect.bottom;
}

// ---- motion ------------------------------------------------------------------------------------------

void CTelescopeMinigame::CenterPanorama()
{
    const vec2 scale = GetSceneScale();
    const vec2 size{m_PanoramaSize.x * scale.x, m_PanoramaSize.y * scale.y};
    const vec2 centre = GetCenter();
    // With the centre at x 512 and a scaled width of 2000 the left edge goes to -488.
    SetPanoramaPosition({centre.x - size.x / 2.0f, centre.y - size.y / 2.0f});
}

void CTelescopeMinigame::SetPanoramaPosition(const vec2& position)
{
    std::shared_ptr<CWidget> panorama = m_PanoramaGroup.Lock();
    if (!panorama)
        return;
    // The position is taken as given: a caller that may uncover the view has to clamp it
    // afterwards.
    panorama->SetWorldPosition(position);
    UpdateScales();
}

void CTelescopeMinigame::MoveStep(float dt)
{
    if (!m_moving)
        return;
    std::shared_ptr<IInput> input = TelescopeGame::Input();
    if (!input || !input->GetPositionsTransformer().WasLastInside())
        return;
    vec2 d{};
    if (m_DragTelMov) {
        std::shared_ptr<CMinigameObject> panel = m_TelescopeMovingPanel.Lock();
        const vec2 last = panel ? panel->GetStoredPosition() : m_dragStart;
        // The start minus the present point, so the drag works like a stick: the motion goes on
        // while the finger rests away from its start. If the panel is gone both points are the
        // same and nothing moves.
        const vec2 a = ToLocal(m_dragStart), b = ToLocal(last);
        d = {a.x - b.x, a.y - b.y};
    } else {
        // The vector runs from the pointer to the centre, so with the pointer on the right the
        // panorama goes left and the view pans right.
        const vec2 a = ToLocal(GetCenter()), b = ToLocal(input->GetPointerPosition());
        d = {a.x - b.x, a.y - b.y};
    }
    const float length = TelescopeGame::Length(d);
    if (length * GetSceneScale().x > m_ActiveCursorAreaRadius) {
        SetMovingCursor(false);
        return;
    }
    SetMovingCursor(true);
    // At a length of 130 this gives (130 - 30) / 200 = 0.5. Up to 30 it is 0, and from 230 on it
    // stays at 1.
    const float f =
        std::min(std::max(length - TelescopeGame::kDeadZone, 0.0f) / TelescopeGame::kRampLength, 1.0f);
    // With a top speed of 500, a frame of 0.02 seconds and f at 0.5, the step is 5 units long.
    const float speed = m_MaxSpeedTelescope * dt * f;
    // A pointer exactly on the centre has no direction, and dividing by its length would give NaN.
    const vec2 step = length > 0.0f ? vec2{d.x / length * speed, d.y / length * speed} : vec2{0.0f, 0.0f};
    m_travelled += TelescopeGame::Length(step);
    // At 5 units a frame and the default distance of 150 the sound comes every 30 frames. The
    // count starts again from 0 even when no sound is set.
    if (m_TelescopeDistanceToPlaySound <= m_travelled) {
        if (!m_TelescopeMoveSound.empty())
            PlaySound(m_TelescopeMoveSound);
        m_travelled = 0.0f;
    }
    MoveView(step, dt);
    // Must follow the step, which may have pulled an edge of the panorama into the view.
    ClampToView();
}

void CTelescopeMinigame::MoveView(const vec2& delta, float dt)
{
    std::shared_ptr<CWidget> panorama = m_PanoramaGroup.Lock();
    if (!panorama)
        return;
    panorama->MoveBy(delta);
    std::shared_ptr<CHierarchyObject2D> border = m_BorderWidget.Lock();
    // The panorama moving down the screen takes the view up over it, towards the border.
    if (border && delta.y > 0.0f) {
        float h = TelescopeGame::OverlapHeight(GetViewRect(), RectOf(border));
        // Once the view is clear of the border the cooldown ends early, so the next approach is
        // pushed back without a wait.
        if (h <= 0.0f) {
            m_borderCooldown = 0.0f;
        } else if (m_borderCooldown > 0.0f) {
            // During the cooldown the vertical part of the step is undone and the sideways part
            // stays: the view can slide along the border but not go deeper.
            panorama->MoveBy({0.0f, -delta.y});
            m_borderCooldown = std::max(0.0f, m_borderCooldown - dt);
        }
        // Measured again, because the step may just have been undone.
        h = TelescopeGame::OverlapHeight(GetViewRect(), RectOf(border));
        if (m_borderCooldown == 0.0f && h >= TelescopeGame::kBorderOverlap) {
            m_borderCooldown = TelescopeGame::kBorderCooldown;
            const vec2 at = panorama->GetWorldPosition();
            // Moving up by h - 1 leaves an overlap of 1 if the border moves with the panorama:
            // from 25 it goes up 24. The overlap stays above 0, so the test above does not end the
            // cooldown at once.
            AddPathWalker(panorama, {at.x, at.y - (h - 1.0f)}, TelescopeGame::kBorderPushTime);
            FireEvent("Move out of border");
        }
    }
    UpdateScales();
}

void CTelescopeMinigame::ClampToView()
{
    const SRect v = GetViewRect();
    const vec2 at = GetPanoramaPosition();
    const vec2 scale = GetSceneScale();
    const float w = m_PanoramaSize.x * scale.x, h = m_PanoramaSize.y * scale.y;
    vec2 c{0.0f, 0.0f};
    // With the view's left edge at 100 and the panorama's at 130 the correction is -30. Should the
    // panorama be narrower than the view, the left edge wins; on the vertical axis the bottom edge
    // is tested first and wins.
    if (at.x > v.left)
        c.x = v.left - at.x;
    else if (at.x + w < v.right)
        c.x = v.right - (at.x + w);
    if (at.y + h < v.bottom)
        c.y = v.bottom - (at.y + h);
    else if (at.y > v.top)
        c.y = v.top - at.y;
    // A time of 0 keeps the correction from using up the border cooldown.
    if (c.x != 0.0f || c.y != 0.0f)
        MoveView(c, 0.0f);
}

void CTelescopeMinigame::SkipToCtrlPoint(unsigned index)
{
    if (index >= unsigned(kControlPoints))
        return;
    std::shared_ptr<CWidget> area = m_ControlArea.Lock();
    std::shared_ptr<CWidget> point = m_ControlPoints[index].Lock();
    if (!area || !point)
        return;
    // The area's width and height are unscaled, so its corner is brought into local coordinates
    // before half of them is added.
    const vec2 corner = ToLocal(area->GetWorldPosition());
    const vec2 target{corner.x + area->GetWidth() / 2.0f, corner.y + area->GetHeight() / 2.0f};
    const vec2 from = ToLocal(point->GetWorldPosition());
    // This aims the point's position, not the middle of its widget, at the centre of the control
    // area. The clamp that follows can leave a point near the panorama's edge off centre.
    MoveView({target.x - from.x, target.y - from.y}, 1.0f);
    ClampToView();
}

void CTelescopeMinigame::RestoreScalePositions()
{
    if (std::shared_ptr<CWidget> scale = m_InclinationScale.Lock())
        scale->SetWorldPosition(m_InclinationScalePos);
    if (std::shared_ptr<CWidget> scale = m_DirectionScale.Lock())
        scale->SetWorldPosition(m_DirectionScalePos);
}

void CTelescopeMinigame::UpdateScales()
{
    std::shared_ptr<CWidget> inclination = m_InclinationScale.Lock();
    std::shared_ptr<CWidget> direction = m_DirectionScale.Lock();
    // Both scales are needed: with one of them missing the other is not moved either.
    if (!inclination || !direction)
        return;
    const SRect v = GetViewRect(), r = GetPanoramaRect();
    const float ny = TelescopeGame::ScalePlace((r.top + r.bottom) / 2.0f, (v.top + v.bottom) / 2.0f,
                                               r.bottom - r.top, v.bottom - v.top);
    const float nx = TelescopeGame::ScalePlace((r.left + r.right) / 2.0f, (v.left + v.right) / 2.0f,
                                               r.right - r.left, v.right - v.left);
    // MoveBy is relative, so without going back to the rest positions first the shifts would add
    // up from frame to frame.
    RestoreScalePositions();
    // A scale 100 high with ny at 0.5 moves 24.25 units down from its rest position.
    inclination->MoveBy({0.0f, inclination->GetHeight() * TelescopeGame::kScaleTravel * ny});
    direction->MoveBy({direction->GetWidth() * TelescopeGame::kScaleTravel * nx, 0.0f});
}

// ---- control points ----------------------------------------------------------------------------------

bool CTelescopeMinigame::IsPointerOverControlPoint()
{
    std::shared_ptr<IInput> input = TelescopeGame::Input();
    if (!input)
        return false;
    const vec2 pointer = input->GetPointerPosition();
    // A point counts just where it lies inside the control area, the same rule OnMovePanelTap
    // follows.
    if (!RectContainsPoint(GetControlAreaRect(), pointer))
        return false;
    for (reference_ptr<CWidget>& entry : m_ControlPoints) {
        std::shared_ptr<CWidget> point = entry.Lock();
        if (point && point->IsVisibleInTree() && point->ContainsPoint(pointer))
            return true;
    }
    return false;
}

void CTelescopeMinigame::CheckControlPoints()
{
    const SRect area = GetControlAreaRect();
    bool found = false;
    for (int i = 0; i < kControlPoints; ++i) {
        std::shared_ptr<CWidget> point = m_ControlPoints[size_t(i)].Lock();
        // A point is in the area when its position is, whatever the size of its widget.
        if (!point || !point->IsVisibleInTree() || !RectContainsPoint(area, point->GetWorldPosition()))
            continue;
        // Once when the point comes in; again after the area was empty or another point's event fired.
        if (!m_controlPointInside || i != m_lastControlPoint) {
            // The event number is the index plus one, so index 0 fires OnFoundCtrlPoint_1; the
            // bindings below declare the slots under the same names.
            FireEvent("OnFoundCtrlPoint_" + std::to_string(i + 1));
            m_lastControlPoint = i;
        }
        found = true;
    }
    // Written after the loop, so that the tests inside it still read the last frame's state.
    m_controlPointInside = found;
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CTelescopeMinigame, 0)
{
    using T = CTelescopeMinigame;
    bind.Group("Logic");
    // The order has to match the indexes that SwitchToCloseView, SwitchToMiddleView and
    // SwitchToFarView pass on: 0, 1 and 2.
    const char* const levels[] = {"Close", "Middle", "Far"};
    for (size_t i = 0; i < size_t(kLevels); ++i) {
        const std::string name = std::string(levels[i]) + " view group";
        BindFieldArrayElement(bind, &T::m_ViewGroups, i, "", name).Description(name);
    }
    for (size_t i = 0; i < size_t(kLevels); ++i)
        BindFieldArrayElement(bind, &T::m_ClipWindows, i, "", std::string(levels[i]) + " clip window");
    bind.Field("Panorama group", &T::m_PanoramaGroup).Description("Panorama group");
    bind.Field("Center of Telescope", &T::m_CenterOfTelescope).Description("Center of Telescope");
    bind.Field("Panorama size", &T::m_PanoramaSize).Description("Panorama size");
    bind.Field("Max speed telescope", &T::m_MaxSpeedTelescope).Description("Max speed telescope");
    bind.Field("Inclination scale", &T::m_InclinationScale).Description("Inclination scale");
    bind.Field("Direction scale", &T::m_DirectionScale).Description("Direction scale");
    for (size_t i = 0; i < size_t(kControlPoints); ++i) {
        const std::string n = std::to_string(i + 1);
        BindFieldArrayElement(bind, &T::m_ControlPoints, i, "", "Control point " + n)
            .Description("Select a control point widget.");
        bind.EventSlot("OnFoundCtrlPoint_" + n).Values(&MakeActionClassList);
    }
    bind.Field("Control Area", &T::m_ControlArea).Description("Control Area");
    bind.Field("Border widget", &T::m_BorderWidget)
        .Description("Select a HierarchyObject object to specify the boundaries for the telescope.");
    bind.Field("Active cursor area radius", &T::m_ActiveCursorAreaRadius)
        .Description("The radius where the pointer will be active and the telescope will be movable.");
    bind.Field("Over cursor", &T::m_OverCursor, FIELD_FILE_NAME)
        .FileFilter("Cur (*.cur)")
        .Description("Select a filename for the cursor texture.");
    bind.Field("Telescope move sound", &T::m_TelescopeMoveSound, FIELD_FILE_NAME)
        .FileFilter(TelescopeGame::kSoundFilter)
        .Description("Select a sound to indicate the movement of the telescope.");
    bind.Field("Telescope distance to play sound", &T::m_TelescopeDistanceToPlaySound)
        .Description("Specify the distance the telescope has to move to play the sound.");
    // The name must be the one MoveView fires.
    bind.EventSlot("Move out of border").Values(&MakeActionClassList);
    bind.Field("Back switcher", &T::m_BackSwitcher)
        .Description("Select a location switcher to return to the location.");
    bind.Field("Telescope moving panel", &T::m_TelescopeMovingPanel).Description(TelescopeGame::kPanelText);
    bind.Field("Telescope stop moving panel", &T::m_TelescopeStopMovingPanel)
        .Description(TelescopeGame::kPanelText);
    bind.Group("");
    bind.Field("Current focus", &T::m_CurrentFocus, FIELD_EDITOR_1);
    bind.Field("Direction scale Pos", &T::m_DirectionScalePos, FIELD_EDITOR_1);
    bind.Field("Inclination scale Pos", &T::m_InclinationScalePos, FIELD_EDITOR_1);
    bind.Field("DragTelMov", &T::m_DragTelMov, FIELD_EDITOR_1);
    // InitGame wires the panel's events by name to OnMovePanelTap, StartStopMove, ViewDragStart
    // and ViewDragEnd, so renaming one of these here cuts its connection.
    bind.Function(MakeFunctionDef("OnMovePanelTap", &T::OnMovePanelTap));
    bind.Function(MakeFunctionDef("SwitchToCloseView", &T::SwitchToCloseView));
    bind.Function(MakeFunctionDef("SwitchToMiddleView", &T::SwitchToMiddleView));
    bind.Function(MakeFunctionDef("SwitchToFarView", &T::SwitchToFarView));
    bind.Function(MakeFunctionDef("StartStopMove", &T::StartStopMove));
    bind.Function(MakeFunctionDef("StartMove", &T::StartMove));
    bind.Function(MakeFunctionDef("StopMove", &T::StopMove));
    bind.Function(MakeFunctionDef("RemoveTelescopeBorder", &T::RemoveTelescopeBorder));
    bind.Function(MakeFunctionDef("SkipToCtrlPoint1", &T::SkipToCtrlPoint1));
    bind.Function(MakeFunctionDef("SkipToCtrlPoint2", &T::SkipToCtrlPoint2));
    bind.Function(MakeFunctionDef("SkipToCtrlPoint3", &T::SkipToCtrlPoint3));
    bind.Function(MakeFunctionDef("SkipToCtrlPoint4", &T::SkipToCtrlPoint4));
    bind.Function(MakeFunctionDef("SkipToCtrlPoint5", &T::SkipToCtrlPoint5));
    bind.Function(MakeFunctionDef("SkipToCtrlPoint6", &T::SkipToCtrlPoint6));
    // The reflected name differs from the method's: PauseTelescope passes the call to PauseGame,
    // as ResumeGame does to StartGame.
    bind.Function(MakeFunctionDef("PauseGame", &T::PauseTelescope));
    bind.Function(MakeFunctionDef("ResumeGame", &T::ResumeGame));
    bind.Function(MakeFunctionDef("ViewDragStart", &T::ViewDragStart));
    bind.Function(MakeFunctionDef("ViewDragEnd", &T::ViewDragEnd));
}

} // namespace Tovik
