// CHighLight's phases (delay, fade-in, typing, shown time, fade-out), its 8-vertex two-texture mesh, the
// flashlight that follows the pointer or glides to a dropped point, and its binding block.
#include "game/hud/highlight.h"

#include "core/porting_manager.h"
#include "core/string_utils.h"
#include "core/value_text.h"
#include "core/zull.h"
#include "filesystem/locale_system.h"
#include "game/hud/hud.h"
#include "game/items/inventory.h"
#include "game/scene/subtitle.h"
#include "gfx/gfx_custom_2d.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/save_as_played.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "widgets/label.h"
#include "widgets/widgets_input_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tovik {

namespace {

const char kHighlightImageFilter[] =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All image formats (*.dds "
    "*.jpg *.jpeg *.png)";
const char kHighlightLabelName[] = "HighlightLabel";
constexpr int kHighlightTriangleList = 1;
// The right mouse button's engine key.
constexpr int kHighlightDropKey = 2;

// The process-wide drop request the next stepping highlight consumes.
struct SFlashlightDropRequest {
    // The flag is separate from the position because every point, (0, 0) included, can be a real
    // drop point.
    bool pending = false;
    vec2 position;
};
SFlashlightDropRequest& DropRequest()
{
    static SFlashlightDropRequest request;
    return request;
}

// The text of a key in the current language; the key itself without a localisation system.
std::string TranslateHighlightText(const std::string& key)
{
    if (key.empty())
        return std::string();
    IZull* engine = GetEngine();
    std::shared_ptr<ILocaleSystem> locale = engine ? engine->GetLocaleSystem() : nullptr;
    return locale ? locale->GetText(key.c_str()) : key;
}

// The code points of a UTF-8 text.
std::vector<std::string> SplitCodePoints(const std::string& text)
{
    std::vector<std::string> points;
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    while (cursor < end) {
        const char* start = cursor;
        DecodeUtf8Char(cursor, end);
        // A decoder that does not advance would loop here forever, so one byte is taken as a piece
        // of its own.
        if (cursor == start)
            ++cursor;
        points.emplace_back(start, cursor);
    }
    return points;
}

} // namespace

CHighLight::CHighLight() = default;

CHighLight::~CHighLight() = default;

// ---- helpers -------------------------------------------------------------------------------------------

bool CHighLight::InEditor() const
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    return owner && owner->IsEditorMode();
}

std::shared_ptr<CBaseScene2D> CHighLight::FindScene2D() const
{
    return CastByClassDescriptor<CBaseScene2D>(GetScene());
}

// The scene point under the screen's top left corner, which is where the rectangle has to sit to
// cover the view when the scene is scrolled. Outside a 2D scene it is (0, 0).
vec2 CHighLight::ScreenOrigin() const
{
    std::shared_ptr<CBaseScene2D> scene = FindScene2D();
    return scene ? scene->ScreenToScene({0.0f, 0.0f}) : vec2{0.0f, 0.0f};
}

vec2 CHighLight::NativeResolution() const
{
    std::shared_ptr<IProjectDisplay> project = ProjectDisplay(GetProject());
    return project ? project->GetNativeResolution() : vec2{1024.0f, 768.0f};
}

// The alpha of a completely faded-in mesh. m_MaxAlpha (0 to 255) counts only without a background
// texture: 204 gives 0.8, while with a texture the result is 1 whatever m_MaxAlpha holds. The
// fades run between 0 and this value.
float CHighLight::GetFullAlpha() const
{
    return m_BackgroundTexture.empty() ? float(m_MaxAlpha) / 255.0f : 1.0f;
}

// The target is kept in local coordinates, so it moves along with the highlight;
// GetFlashlightTarget converts it back to world coordinates.
void CHighLight::SetTargetPointFrom(const vec2& globalPoint)
{
    m_targetPoint = WorldToLocal(globalPoint, true);
}

void CHighLight::RegisterInputListener(bool on)
{
    CWidgetsInputManager* manager = GetEngineWidgetsInputManager();
    if (!manager)
        return;
    if (on) {
        // Removing first keeps a single registration when Activate runs again on a highlight that
        // already listens, as it can from Enter.
        manager->RemoveInputObserver(GetSelfObject());
        manager->AddInputObserver(GetSelfObject(), {GESTURE_FIRST_TOUCH, GESTURE_DRAG});
    } else if (m_listening) {
        manager->RemoveInputObserver(GetSelfObject());
    }
    m_listening = on;
}

void CHighLight::RegisterSceneBlocker(bool on)
{
    // An aliasing pointer: it shares ownership with the object itself but points at its
    // ISceneControlBlocker base, so no second owner is created.
    std::shared_ptr<ISceneControlBlocker> self(GetSelfObject(), static_cast<ISceneControlBlocker*>(this));
    // The scene that got the blocker is remembered and released first, so the removal reaches that
    // scene even if FindScene2D would now return another one. A scene already destroyed is
    // skipped.
    if (std::shared_ptr<CBaseScene2D> previous = m_blockedScene.lock())
        previous->RemoveDragBlocker(self);
    m_blockedScene.reset();
    if (!on)
        return;
    if (std::shared_ptr<CBaseScene2D> scene = FindScene2D()) {
        scene->AddDragBlocker(self);
        m_blockedScene = scene;
    }
}

// ---- activation and showing ----------------------------------------------------------------------------

void CHighLight::Activate()
{
    if (m_fadingIn)
        return;
    // The layout runs before the pointer is converted below, because it changes the position and
    // pivot on which the local coordinates depend.
    LayOut();
    if (std::shared_ptr<CLabel> label = m_Label.Lock())
        label->Hide();
    m_delayTimer = m_DelayTime;
    m_delaying = true;
    m_fadingIn = false;
    m_fadingOut = false;
    // Both this flag and the cleared m_reached must be set before PlaceFlashlight is called: it
    // does nothing on an inactive highlight, and it skips the target check once the target counts
    // as reached.
    m_HLActive = true;
    m_reached = false;
    if (m_FollowTheCursor) {
        // A following highlight takes no clicks itself and learns of the pointer as an input
        // observer. The other kind blocks the inventory instead, and m_CatchInput decides whether
        // it takes input.
        SetNoInput(true);
        RegisterInputListener(true);
        IZull* engine = GetEngine();
        std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
        SetTargetPointFrom(input ? input->GetPointerPosition() : vec2{});
        m_flashlightPosition = GetFlashlightTarget();
        PlaceFlashlight(m_flashlightPosition);
    } else {
        SetNoInput(!m_CatchInput);
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->AddBlocker(GetSelfObject());
    }
    // Without a delay the highlight shows within this call instead of waiting for the next step.
    if (m_DelayTime == 0.0f)
        Show();
}

// Stretches the highlight over the whole screen while the background picture stays where the
// object had it. The world positions of the label and the pivot are read first, because the
// reparenting and resizing below can shift them, and are put back at the end.
void CHighLight::LayOut()
{
    std::shared_ptr<CLabel> label = m_Label.Lock();
    const vec2 labelPosition = label ? label->GetWorldPosition() : vec2{};
    const vec2 pivotPoint = LocalToWorld(GetPivot(), true);
    const vec2 p0 = GetPosition();
    const float w0 = GetWidth();
    const float h0 = GetHeight();
    if (m_MoveHLToHUD)
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
            if (HierarchyObjectPtr parent = hud->GetHighlightParent();
                parent && parent != GetParentObject()) {
                m_ParentObject = GetParentObject();
                Reparent(parent, true);
            }
    SetPivot({0.0f, 0.0f});
    SetWorldPosition(ScreenOrigin());
    const vec2 size = NativeResolution();
    SetWidth(size.x);
    SetHeight(size.y);
    const vec2 p1 = GetPosition();
    // The texture rectangle is widened by as much as the object grows. An object at (128, 96)
    // sized 512 x 384 that becomes 1024 x 768 at (0, 0) gets left = top = (0 - 128) / 512 = (0 -
    // 96) / 384 = -0.25 and right = bottom = -0.25 + 2 = 1.75, so the picture keeps its size and
    // place. A zero width or height cannot be divided by and takes the default rectangle.
    if (w0 != 0.0f && h0 != 0.0f) {
        m_backgroundRect.left = (p1.x - p0.x) / w0;
        m_backgroundRect.top = (p1.y - p0.y) / h0;
        m_backgroundRect.right = m_backgroundRect.left + size.x / w0;
        m_backgroundRect.bottom = m_backgroundRect.top + size.y / h0;
    } else {
        m_backgroundRect = STextureRect();
    }
    // The pivot keeps its place on the screen, and the rectangle stays where it was just placed.
    SetPivot(WorldToLocal(pivotPoint, true));
    SetWorldPosition(pivotPoint);
    if (label)
        label->SetWorldPosition(labelPosition);
    MakeVisible();
}

// Ends the delay and starts the fade-in. It is reached from Activate when there is no delay,
// otherwise from Step when the delay timer runs out.
void CHighLight::Show()
{
    FireEvent("OnShow");
    m_delaying = false;
    if (m_FollowTheCursor) {
        IZull* engine = GetEngine();
        std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
        // The pointer is read again, since it may have moved during the delay.
        SetTargetPointFrom(input ? input->GetPointerPosition() : vec2{});
        m_flashlightPosition = LocalToWorld(m_targetPoint, true) + m_dragOffset;
        PlaceFlashlight(m_flashlightPosition);
    }
    m_fadingIn = true;
    m_fadingOut = false;
    if (std::shared_ptr<CLabel> label = m_Label.Lock()) {
        label->SetNoInput(true);
        m_typedTime = 0.0f;
        m_textDelayTimer = m_TextEnterDelay;
        // The full text is remembered before the label is emptied; TypeTextStep types from this
        // copy. A show speed of 0 means no typing, and the label gets the whole text at once.
        m_shownTextKey = label->GetText();
        if (m_ShowSpeed == 0.0f)
            label->SetTextKey(m_shownTextKey);
        else
            label->SetText(std::string());
        label->MakeVisible();
    }
    // With no fade time the fade-in completes here, so the highlight is fully shown before the
    // next step.
    if (m_FadeTime == 0.0f)
        FadeInStep(0.0f);
    if (!m_shownTextKey.empty())
        PlayCommentSpeech(m_shownTextKey);
}

// ---- per frame -----------------------------------------------------------------------------------------

void CHighLight::Update(float dt)
{
    CLogicObject::Update(dt);
    // A highlight read back from play is ended before the zero-time check, so even an update with
    // dt = 0 ends it.
    if (m_endOnUpdate) {
        m_endOnUpdate = false;
        if (m_HLActive)
            Finish(true);
        return;
    }
    if (dt == 0.0f)
        return;
    Step(dt);
    // In the editor the mesh is rebuilt on each update with time passing, even when inactive, so
    // that it follows a target being moved.
    if (m_HLActive || InEditor())
        RebuildGeometry();
    // The spot is tested here as well as in PlaceFlashlight, because the target can come under a
    // flashlight that is itself at rest.
    if (m_FollowTheCursor && m_HLActive && !m_reached && m_FlashlightSpot.Lock() && m_Target.Lock())
        CheckReached(GetSpotCenter());
}

// Advances one phase per call: delay, fade-in, typing, shown time, fade-out. Time left over when a
// phase ends is not carried into the next one, so even a huge dt needs several calls to reach the
// end; FinishFlight loops for this reason. The second half moves the flashlight.
void CHighLight::Step(float dt)
{
    if (!m_HLActive)
        return;
    if (m_delaying) {
        m_delayTimer -= dt;
        if (m_delayTimer <= 0.0f) {
            m_delayTimer = 0.0f;
            Show();
        }
    } else if (m_fadingIn) {
        FadeInStep(dt);
    } else if (m_fadingOut) {
        FadeOut(dt);
    } else if (!TypeTextStep(dt) && !m_FollowTheCursor) {
        m_shownTimer -= dt;
        if (m_shownTimer <= 0.0f)
            BeginFadeOut();
    }
    // The phase above may have called Finish, after which there is no flashlight left to move.
    if (!m_HLActive)
        return;
    // A pointer move cancels a glide in progress. The drop request is read afterwards, so a
    // request waiting in the same step wins and starts a new glide.
    if (m_pointerMoved) {
        m_following = true;
        m_pointerMoved = false;
        m_dropping = false;
    }
    SFlashlightDropRequest& request = DropRequest();
    if (request.pending) {
        m_dropping = true;
        m_dragOffset = vec2{0.0f, 0.0f};
        SetTargetPointFrom(request.position);
        request.pending = false;
    }
    bool glided = false;
    if (!m_dropping) {
        if (m_following)
            m_flashlightPosition = GetFlashlightTarget();
    } else {
        // The ratio of the present conversion to the one measured in Enter scales the follow
        // speed. Where both conversions leave x unchanged, r = 100 / 100 = 1, and a speed of 300
        // with dt = 0.1 gives a step of 30.
        const float r = WorldToLocal({100.0f, 1.0f}, true).x / m_scaleReference;
        const float step = LocalToWorld({m_FlashlightFollowSpeed * r, 0.0f}, true).x * dt;
        const vec2 target = GetFlashlightTarget();
        const vec2 d = target - m_flashlightPosition;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // With a step of 30 and a target 50 away, the first call moves 30 and the second, with 20
        // left, lands on the target. At the target the length is 0, and a step of 0 or more takes
        // the other branch, so there is no division by zero.
        if (step < length)
            m_flashlightPosition = m_flashlightPosition + vec2{d.x / length * step, d.y / length * step};
        else
            m_flashlightPosition = target;
        // Exact comparison works because the last step copies the target instead of adding to the
        // position.
        m_dropping = !(m_flashlightPosition == target);
        glided = true;
    }
    if (m_following)
        if (std::shared_ptr<CBaseScene2D> scene = FindScene2D()) {
            IZull* engine = GetEngine();
            std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
            if (input)
                SetTargetPointFrom(input->GetPointerPosition());
            scene->UpdateEdgeScroll(GetSpotCenter() - m_dragOffset);
        }
    if (m_following || glided)
        PlaceFlashlight(m_flashlightPosition);
}

// ---- fades ---------------------------------------------------------------------------------------------

void CHighLight::FadeInStep(float dt)
{
    const float full = GetFullAlpha();
    if (m_FadeTime <= 0.0f)
        m_currentAlpha = 1.0f;
    else
        m_currentAlpha += full * dt / m_FadeTime;
    if (m_currentAlpha >= full) {
        m_fadingIn = false;
        m_currentAlpha = full;
        // The shown time is loaded here, at the end of the fade-in, for Step to count down.
        m_shownTimer = m_ShowTime;
    }
    ApplyAlpha();
}

void CHighLight::FadeOut(float seconds)
{
    const float full = GetFullAlpha();
    if (m_FadeTime <= 0.0f)
        m_currentAlpha = 0.0f;
    else
        m_currentAlpha -= full * seconds / m_FadeTime;
    // Finish sets the alpha to 0, so the ApplyAlpha below also works when the subtraction went
    // below zero.
    if (m_currentAlpha <= 0.0f)
        Finish(true);
    ApplyAlpha();
}

void CHighLight::BeginFadeOut()
{
    if (!m_HLActive || m_fadingOut)
        return;
    m_fadingIn = false;
    m_fadingOut = true;
    std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject());
    if (project && project->GetActiveMap() == GetOwner())
        return;
    // Off the active map nothing steps the highlight: it finishes now.
    for (int i = 0; i < 100 && m_HLActive; ++i)
        FadeOut(1000.0f);
}

// The object's own colour gets the alpha as a share of full, while the mesh gets the value itself.
// Halfway through a fade to 0.8 the object has 0.5 and the mesh 0.4.
void CHighLight::ApplyAlpha()
{
    const float full = GetFullAlpha();
    color c = GetColor();
    c.a = full > 0.0f ? m_currentAlpha / full : 0.0f;
    SetColor(c);
    ApplyMeshAlpha();
}

// The editor shows the mesh at full alpha, since no fade has to run there for it to be seen.
void CHighLight::ApplyMeshAlpha()
{
    if (m_mesh)
        m_mesh->SetColor(color{1.0f, 1.0f, 1.0f, InEditor() ? GetFullAlpha() : m_currentAlpha});
}

// Undoes what Activate and LayOut did: parent, rectangle, texture rectangle, inventory blocker and
// input observer. The flags are cleared before "OnHLFinished" fires, so its handlers find the
// highlight inactive and hidden.
void CHighLight::Finish(bool fire)
{
    m_currentAlpha = 0.0f;
    m_delaying = m_fadingIn = m_fadingOut = false;
    m_HLActive = false;
    if (auto parent = std::dynamic_pointer_cast<CHierarchyObject>(m_ParentObject.Lock()))
        if (parent != GetParentObject())
            Reparent(parent, true);
    const vec2 size = NativeResolution();
    SetWidth(size.x);
    SetHeight(size.y);
    SetPivot({0.0f, 0.0f});
    SetWorldPosition(ScreenOrigin());
    m_backgroundRect = STextureRect();
    Hide();
    if (std::shared_ptr<CLabel> label = m_Label.Lock())
        label->Hide();
    // This must mirror the condition in Activate, where only a highlight that does not follow the
    // cursor adds the blocker.
    if (!m_FollowTheCursor)
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->RemoveBlocker(GetSelfObject());
    if (fire)
        FireEvent("OnHLFinished");
    if (m_FollowTheCursor)
        RegisterInputListener(false);
}

// ---- typing --------------------------------------------------------------------------------------------

bool CHighLight::TypeTextStep(float dt)
{
    if (m_textDelayTimer > 0.0f) {
        m_textDelayTimer -= dt;
        if (m_textDelayTimer > 0.0f)
            return true;
        // Time beyond the delay goes to the typing: 0.3 left and dt = 0.5 bring the timer to -0.2,
        // so 0.2 is typed. The timer then stays at or below zero and this block is skipped.
        dt = -m_textDelayTimer;
    }
    std::shared_ptr<CLabel> label = m_Label.Lock();
    if (!label)
        return false;
    const std::vector<std::string> full = SplitCodePoints(TranslateHighlightText(m_shownTextKey));
    // The label may hold a key instead of the final text, and then its translation is what has to
    // be counted.
    const std::string currentText =
        label->IsTranslateText() ? TranslateHighlightText(label->GetText()) : label->GetText();
    const size_t current = SplitCodePoints(currentText).size();
    if (current >= full.size())
        return false;
    m_typedTime += dt;
    const double typed = std::floor(double(m_typedTime) * double(m_ShowSpeed));
    // At 10 characters a second, 0.37 seconds give 3 characters. The value is limited to 1e9
    // before the cast, because a double too large for size_t has no defined conversion.
    const size_t n = typed <= 0.0 ? 0 : std::min(full.size(), size_t(std::min(typed, 1e9)));
    // A prefix ending in a backslash is held back, so the label does not show half of an escape
    // pair. For the characters a, b, \, n the label goes from "ab" straight to all four.
    if (n > current && full[n - 1] != "\\") {
        std::string text;
        for (size_t i = 0; i < n; ++i)
            text += full[i];
        label->SetText(text);
    }
    return true;
}

// ---- clicks, keys and closing ----------------------------------------------------------------------------

void CHighLight::HandleMouseClick(int32_t kind, const vec2* position)
{
    CLogicObject::HandleMouseClick(kind, position);
    if ((kind == kClickLeft || kind == kClickTouch) && m_HLActive)
        Close();
}

// The first call during typing completes the text, because 1000 seconds of typing are added at
// once and TypeTextStep returns true. The next call finds nothing left to type and starts the
// fade-out.
void CHighLight::Close()
{
    if (!m_HLActive)
        return;
    if (!TypeTextStep(1000.0f))
        BeginFadeOut();
}

// The key only fires the event; the flashlight moves when RequestFlashlightDrop is called and a
// later Step reads the request.
void CHighLight::HandleKeyDown(int key)
{
    CLogicObject::HandleKeyDown(key);
    if (IsActive() && m_FollowTheCursor && key == kHighlightDropKey)
        FireEvent("OnDropFlashlight");
}

void CHighLight::OnAnyItemSelected()
{
    if (m_FollowTheCursor && m_HLActive)
        FireEvent("DoFlashlightDrop");
}

// Only the last request counts: a second one before the next step replaces the position.
void CHighLight::RequestFlashlightDrop(const vec2& globalPosition)
{
    DropRequest().pending = true;
    DropRequest().position = globalPosition;
}

void CHighLight::ClearFlashlightDropRequest()
{
    DropRequest() = SFlashlightDropRequest();
}

// ---- the flashlight --------------------------------------------------------------------------------------

vec2 CHighLight::GetSpotCenter()
{
    if (!m_FollowTheCursor) {
        std::shared_ptr<CWidget> target = m_Target.Lock();
        return target ? target->GetWorldPosition() - m_Offset : vec2{kDefaultCentreX, kDefaultCentreY};
    }
    if (std::shared_ptr<CHierarchyObject2D> spot = m_FlashlightSpot.Lock())
        return spot->GetWorldPosition();
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    return (input ? input->GetPointerPosition() : vec2{}) - m_Offset;
}

vec2 CHighLight::GetFlashlightTarget()
{
    return LocalToWorld(m_targetPoint, true) + m_dragOffset;
}

void CHighLight::PlaceFlashlight(const vec2& position)
{
    if (!m_HLActive || !m_FollowTheCursor)
        return;
    std::shared_ptr<CHierarchyObject2D> spot = m_FlashlightSpot.Lock();
    if (!spot)
        return;
    spot->SetWorldPosition(position + m_Offset);
    if (!m_reached && m_Target.Lock())
        CheckReached(position + m_Offset);
}

// Fires "OnFlashlightReachTarget" once per activation, since only Activate clears m_reached. The
// target itself has to be the object picked at the point; another object picked there does not
// count.
void CHighLight::CheckReached(const vec2& point)
{
    std::shared_ptr<CWidget> target = m_Target.Lock();
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!target || !owner || m_reached)
        return;
    if (owner->PickObject(point, false) == std::static_pointer_cast<CHierarchyObject>(target)) {
        m_reached = true;
        FireEvent("OnFlashlightReachTarget");
    }
}

void CHighLight::OnInputMouseMove(const std::shared_ptr<CWidget>& /*widget*/, const vec2& position,
                                  uint32_t /*modifiers*/)
{
    if (!m_FollowTheCursor)
        return;
    m_dragOffset = vec2{0.0f, 0.0f};
    SetTargetPointFrom(position);
    // The move is only noted here. Step turns it into following, so several moves between two
    // steps cost one placement.
    m_pointerMoved = true;
}

void CHighLight::OnInputGestureUpdate(const std::shared_ptr<CWidget>& /*widget*/, SGestureEventInfo* record)
{
    if (!record || !m_FollowTheCursor)
        return;
    // A pinch updates the target point but does not make the flashlight follow.
    m_following = record->gestureId != GESTURE_PINCH;
    IZull* engine = GetEngine();
    std::shared_ptr<CPortingManager> porting = engine ? engine->GetPortingManager() : nullptr;
    m_dragOffset = porting ? porting->GetDragOffset() : vec2{0.0f, 0.0f};
    SetTargetPointFrom(record->position);
}

// The last position is taken over as an ordinary update, and following is switched off afterwards
// because the update may have switched it on.
void CHighLight::OnInputGestureEnd(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record)
{
    if (!record || !m_FollowTheCursor)
        return;
    OnInputGestureUpdate(widget, record);
    m_following = false;
}

void CHighLight::OnInputGestureCancel(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record)
{
    OnInputGestureEnd(widget, record);
}

void CHighLight::OnInputGestureRecognized(const std::shared_ptr<CWidget>& /*widget*/,
                                          SGestureEventInfo* record)
{
    if (!record || !m_FollowTheCursor || record->gestureId != GESTURE_FIRST_TOUCH)
        return;
    m_dragOffset = vec2{0.0f, 0.0f};
    m_following = false;
    std::shared_ptr<CHierarchy> owner = GetOwner();
    HierarchyObjectPtr picked = owner ? owner->PickObject(record->position, false) : nullptr;
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    HierarchyObjectPtr hudScene = hud ? hud->GetScene() : nullptr;
    // A first touch starts a glide to the touched point, unless it landed on an object of the
    // HUD's scene. Touching a HUD element thus leaves the flashlight where it is.
    if (!picked || picked->GetScene() != hudScene) {
        SetTargetPointFrom(record->position);
        m_dropping = true;
    }
}

// ---- flights -------------------------------------------------------------------------------------------

bool CHighLight::IsInFlight(float& remaining) const
{
    // A save of the maps as they stand need not wait for a highlight of a place being played: read back
    // shown from it, the highlight is ended at once (PostLoad).
    std::shared_ptr<CHierarchy> map = GetOwner();
    auto root = map ? CastByClassDescriptor<CHierarchyRoot>(map->GetRoot()) : nullptr;
    if (root && root->IsFirstEnterPassed() &&
        (map->GetFinishFlightsArgument() & CHierarchy::kSaveInPlaceQuery) != 0)
        return CLogicObject::IsInFlight(remaining);
    // A following highlight has no end of its own and would hold up a wait for flights, so it
    // counts only while it fades out. The other kind counts for as long as it is active.
    if (IsActive() && (!m_FollowTheCursor || m_fadingOut)) {
        remaining = 1000.0f;
        return true;
    }
    return CLogicObject::IsInFlight(remaining);
}

void CHighLight::FinishFlight()
{
    CLogicObject::FinishFlight();
    if (!IsActive() || (m_FollowTheCursor && !m_fadingOut))
        return;
    // One step must outlast the shown time: for m_ShowTime = 2000 it is 2001. Delay, fade-in,
    // typing, shown time and fade-out take about one call each, which 10 calls cover when each
    // phase fits into a step.
    const float step = std::max(1000.0f, m_ShowTime + 1.0f);
    for (int i = 0; i < 10 && m_HLActive; ++i)
        Step(step);
}

// ---- the mesh ------------------------------------------------------------------------------------------

void CHighLight::RecreateMesh()
{
    if (m_mesh)
        RemoveGfxObject(m_mesh);
    m_mesh = CreateGfxCustom();
    RefreshMesh();
}

// Puts the rectangle back over the whole screen and passes textures, blend mode, visibility,
// geometry and alpha to the mesh. It needs the mesh from RecreateMesh and does nothing before
// that.
void CHighLight::RefreshMesh()
{
    if (!m_mesh)
        return;
    const vec2 size = NativeResolution();
    SetWidth(size.x);
    SetHeight(size.y);
    SetPivot({0.0f, 0.0f});
    SetWorldPosition(ScreenOrigin());
    m_mesh->SetFirstTextureName(m_SpotTexture);
    if (m_BackgroundTexture.empty()) {
        m_mesh->SetUseSecondTexture(false);
    } else {
        m_mesh->SetSecondTextureName(m_BackgroundTexture);
        m_mesh->SetUseSecondTexture(true);
        m_mesh->SetSecondColorOp(3);
    }
    m_mesh->SetBlendMode(GetAlphaBlendMode());
    m_mesh->SetVisible(IsVisibleInTree());
    RebuildGeometry();
    ApplyMeshAlpha();
}

// Draws the screen as a frame around a square of side 2 * m_Radius. Vertices 0, 1, 6 and 7 are the
// corners of the rectangle, and 2 to 5 are the corners of the square around the spot.
void CHighLight::RebuildGeometry()
{
    if (!m_mesh)
        return;
    const float w = GetWidth();
    const float h = GetHeight();
    const vec2 c = WorldToLocal(GetSpotCenter(), true);
    const float r = m_Radius;
    const STextureRect& b = m_backgroundRect;
    // The background coordinates of the inner corners are interpolated, so the picture runs
    // through the square without distortion. With w = 1000, a rectangle from 0 to 1, c.x = 500 and
    // r = 100, hl is 0.4 and hr is 0.6.
    const float hl = w != 0.0f ? b.left + (b.right - b.left) * (c.x - r) / w : b.left;
    const float hr = w != 0.0f ? b.left + (b.right - b.left) * (c.x + r) / w : b.left;
    const float ht = h != 0.0f ? b.top + (b.bottom - b.top) * (c.y - r) / h : b.top;
    const float hb = h != 0.0f ? b.top + (b.bottom - b.top) * (c.y + r) / h : b.top;
    struct SVertex {
        vec2 position, spot, background;
    };
    // The square shows the spot texture from 0.1 to 0.9, and the four outer quads stretch its
    // border, 0.05 to 0.1 and 0.9 to 0.95, out to the screen edges. The border of the texture
    // therefore sets how the rest of the screen looks.
    const SVertex vertices[8] = {
        {{0.0f, 0.0f}, {0.05f, 0.05f}, {b.left, b.top}}, {{w, 0.0f}, {0.95f, 0.05f}, {b.right, b.top}},
        {{c.x - r, c.y - r}, {0.1f, 0.1f}, {hl, ht}},    {{c.x + r, c.y - r}, {0.9f, 0.1f}, {hr, ht}},
        {{c.x - r, c.y + r}, {0.1f, 0.9f}, {hl, hb}},    {{c.x + r, c.y + r}, {0.9f, 0.9f}, {hr, hb}},
        {{0.0f, h}, {0.05f, 0.95f}, {b.left, b.bottom}}, {{w, h}, {0.95f, 0.95f}, {b.right, b.bottom}},
    };
    m_mesh->Begin(kHighlightTriangleList);
    for (const SVertex& v : vertices) {
        m_mesh->AddVertex(v.position);
        m_mesh->AddUV(v.spot.x, v.spot.y);
        m_mesh->AddUV2(v.background.x, v.background.y);
    }
    // The quads are top, right, bottom, left and the square itself; the indices follow the vertex
    // order above, so the two have to change together.
    m_mesh->AddQuad(0, 1, 3, 2);
    m_mesh->AddQuad(3, 1, 7, 5);
    m_mesh->AddQuad(4, 5, 7, 6);
    m_mesh->AddQuad(0, 2, 4, 6);
    m_mesh->AddQuad(2, 3, 5, 4);
    m_mesh->End();
}

// ---- loading and the location ----------------------------------------------------------------------------

void CHighLight::PostLoad()
{
    CLogicObject::PostLoad();
    RecreateMesh();
    if (!m_HLActive && !InEditor())
        Hide();
    // Caught by a save while it was shown: the player has seen it, so it is not shown again; the first
    // update ends it as its own end does, with "OnHLFinished".
    if (m_HLActive && IsReadBackFromPlay(*this))
        m_endOnUpdate = true;
    EnsureLabel();
}

// Builds a label from the older properties that LoadUnknownProperty has collected, when no label
// is linked. It runs at the end of PostLoad, after those values have been read.
void CHighLight::EnsureLabel()
{
    if (m_Label.Lock())
        return;
    auto label = CastByClassDescriptor<CLabel>(CreateChild(kHighlightLabelName, "CLabel"));
    if (!label)
        return;
    m_Label = label;
    label->SetWorldPosition(m_legacyTextPosition);
    label->SetTextKey(m_legacyTextKey);
    label->SetFontName(m_legacyFontName);
    label->SetLineSpacing(m_legacyLineSpacing);
    label->SetWidth(m_legacyTextWidth);
}

// Accepts properties that are no longer bound as fields and keeps them for EnsureLabel. Only names
// without a group match, and the rest go to the base class. Text that is not a number reads as 0
// through strtod.
bool CHighLight::LoadUnknownProperty(const std::string& name, const std::string& group,
                                     const std::string& text)
{
    if (group.empty()) {
        if (name == "Text") {
            m_legacyTextKey = text;
            return true;
        }
        if (name == "HL font") {
            m_legacyFontName = text;
            return true;
        }
        if (name == "Line spacing") {
            m_legacyLineSpacing = float(std::strtod(text.c_str(), nullptr));
            return true;
        }
        if (name == "Text position") {
            m_legacyTextPosition = StringToVec2(text);
            return true;
        }
        if (name == "Text width") {
            m_legacyTextWidth = float(std::strtod(text.c_str(), nullptr));
            return true;
        }
    }
    return CLogicObject::LoadUnknownProperty(name, group, text);
}

void CHighLight::Enter()
{
    CLogicObject::Enter();
    if (!InEditor())
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance()) {
            // Disconnecting first leaves one connection when the location is entered repeatedly;
            // otherwise one picked item could call the handler several times.
            inventory->DisconnectTrigger("OnItemPickFromInv", GetSelf(), "OnAnyItemSelected");
            inventory->ConnectTrigger("OnItemPickFromInv", GetSelf(), "OnAnyItemSelected");
        }
    if (m_HLActive)
        Activate();
    if (m_FollowTheCursor)
        RegisterSceneBlocker(true);
    const float reference = WorldToLocal({100.0f, 1.0f}, true).x;
    // Step divides by this value, so a zero measurement is replaced by 100.
    m_scaleReference = reference != 0.0f ? reference : 100.0f;
}

void CHighLight::Leave()
{
    CLogicObject::Leave();
    RegisterSceneBlocker(false);
}

void CHighLight::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CLogicObject::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    // The names must match the strings bound below. New textures need the whole mesh set up again,
    // while the other properties only rebuild the vertices.
    if (name == "Background texture" || name == "Spot texture")
        RefreshMesh();
    else if (name == "Radius" || name == "Offset" || name == "Alpha Blend Mode" || name == "Target")
        RebuildGeometry();
}

void CHighLight::UpdateGfxVisibility()
{
    CLogicObject::UpdateGfxVisibility();
    if (m_mesh)
        m_mesh->SetVisible(IsVisibleInTree());
}

void CHighLight::ApplyColorToGfx()
{
    CLogicObject::ApplyColorToGfx();
    ApplyMeshAlpha();
}

void CHighLight::RefreshTexts()
{
    CLogicObject::RefreshTexts();
    // Zero time adds no typing progress, but the text is translated again. If the count typed so
    // far exceeds what the label shows, the label is rewritten from the new translation.
    TypeTextStep(0.0f);
}

TOVIK_IMPLEMENT_CLASS(CHighLight, 0)
{
    bind.Field("Target", &CHighLight::m_Target);
    bind.Field("Offset", &CHighLight::m_Offset);
    bind.Field("Radius", &CHighLight::m_Radius);
    bind.Field("Show Speed", &CHighLight::m_ShowSpeed);
    bind.Field("Text enter delay", &CHighLight::m_TextEnterDelay);
    bind.Field("Show time", &CHighLight::m_ShowTime);
    bind.Field("Max alpha", &CHighLight::m_MaxAlpha);
    bind.Field("Delay time", &CHighLight::m_DelayTime);
    bind.Field("Label", &CHighLight::m_Label);
    bind.Field("Background texture", &CHighLight::m_BackgroundTexture).FileFilter(kHighlightImageFilter);
    bind.Field("Spot texture", &CHighLight::m_SpotTexture).FileFilter(kHighlightImageFilter);
    bind.Field("Fade time", &CHighLight::m_FadeTime);
    bind.Field("Follow the cursor", &CHighLight::m_FollowTheCursor);
    bind.Field("Move HL to HUD", &CHighLight::m_MoveHLToHUD);
    bind.Field("Flashlight Spot", &CHighLight::m_FlashlightSpot);
    bind.Field("Catch input", &CHighLight::m_CatchInput);
    bind.Field("Flashlight follow Speed", &CHighLight::m_FlashlightFollowSpeed);
    bind.Field("HL Active", &CHighLight::m_HLActive).Flags(FIELD_EDITOR_1);
    bind.Field("ParentObject", &CHighLight::m_ParentObject).Flags(FIELD_EDITOR_1);
    bind.EventSlot("DoFlashlightDrop").Values(&MakeActionClassList);
    bind.EventSlot("OnShow").Values(&MakeActionClassList);
    bind.EventSlot("OnHLFinished").Values(&MakeActionClassList);
    bind.EventSlot("OnDropFlashlight").Values(&MakeActionClassList);
    bind.EventSlot("OnFlashlightReachTarget").Values(&MakeActionClassList);
    // The name is the one Enter passes to ConnectTrigger; renaming it in one place only would
    // break the link to the inventory's event.
    bind.Function(MakeFunctionDef("OnAnyItemSelected", &CHighLight::OnAnyItemSelected));
}

} // namespace Tovik
