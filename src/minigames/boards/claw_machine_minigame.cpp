// The claw machine minigame: the joystick's knob, stick and four directions; the skewed grid, the commands,
// the claw's travel and depth scale, the release, grab and drop with their scenarios, the editor's guide
// lines, and the binding blocks.
#include "minigames/boards/claw_machine_minigame.h"

#include "core/zull.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "logic/logic_binding.h"
#include "minigames/boards/boards_filters.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "scenario/base_scene_2d.h"
#include "scenario/scenario.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace ClawMachine {
namespace {

// A claw is steered over a slanted grid to pick up a prize and let it go at a drop point, which
// wins the game. The joystick turns a dragged knob into four direction flags; the minigame reads
// them in Update, or takes the same moves as text commands, and Step turns each into one grid
// move. Update then carries the claw to the new point, and only when it has arrived is another
// move or a release taken. A release runs through scenarios whose "OnEnd" triggers call OnClawDown
// and OnClawAnimEnd. Two flags, m_Moving and m_Animating, keep travel and release from
// overlapping, and m_Picked decides whether a release grabs or drops.
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kClawSpeed = 100.0f;  // screen units a second
constexpr float kKnobReturn = 200.0f; // units a second
// A share of the knob's travel. Neighbouring direction points lie about 1.41 travels apart and two
// zones together cover 0.86, so no two zones overlap and a diagonal push gives no direction.
constexpr float kDirectionZone = 0.43f;
// PlaceImages scales the stick by 0.015625, which is 1/64, so this height and that factor have to
// change together.
constexpr float kStickHeight = 64.0f;
constexpr float kMarker = 10.0f;
constexpr float kCross = 20.0f;
constexpr int kMaxLines = 1000;
const color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const color kCyan{0.0f, 1.0f, 1.0f, 1.0f};

float ClawLength(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Null while there is no core, so callers check the result before drawing.
std::shared_ptr<CGfxRenderer> Renderer()
{
    IZull* core = TovikMinigamesObjectsLibrary::GetCore();
    return core ? core->GetRenderer() : nullptr;
}

// The rotation about z by the angle, in the graphics layer's row-vector convention.
matrix4 RotationMatrix(float angle)
{
    // A scale of one on each axis gives the identity; only the four x and y terms are then
    // replaced.
    matrix4 m = ScaleMatrix(1.0f, 1.0f, 1.0f);
    const float c = std::cos(angle), s = std::sin(angle);
    m(0, 0) = c;
    m(0, 1) = s;
    m(1, 0) = -s;
    m(1, 1) = c;
    return m;
}

void Cross(CGfxRenderer& renderer, const vec2& at, const color& colour)
{
    renderer.DrawDebugLine(vec2{at.x - kCross, at.y - kCross}, vec2{at.x + kCross, at.y + kCross}, colour);
    renderer.DrawDebugLine(vec2{at.x - kCross, at.y + kCross}, vec2{at.x + kCross, at.y - kCross}, colour);
}

} // namespace
} // namespace ClawMachine

// ---- the joystick -------------------------------------------------------------------------------------

CAutomatJoystick::CAutomatJoystick() = default;
CAutomatJoystick::~CAutomatJoystick() = default;

vec2 CAutomatJoystick::Centre() const
{
    return vec2{GetWidth() * 0.5f, GetHeight() * 0.5f};
}

// Half the shorter side: a 120 by 80 joystick reaches 40. The inner max keeps the upper bound of
// the clamp from falling below its lower bound, which std::clamp does not allow.
float CAutomatJoystick::Reach() const
{
    return std::clamp(GetWidth() * 0.5f, 0.0f, std::max(0.0f, GetHeight() * 0.5f));
}

vec2 CAutomatJoystick::ToLocal(const vec2& scenePoint)
{
    // The pivot plus the point in the pivot's frame: the raw local point, from the upper-left corner.
    return WorldToLocal(scenePoint, true);
}

void CAutomatJoystick::PostLoad()
{
    CWidget::PostLoad();
    SetPivotInCenter(true);
    // With the knob on the centre, the first Update sees a stick of no length and no direction.
    m_knob = Centre();
    CreateImages();
}

// Can be called repeatedly: an image that exists is left alone, and one that could not be created
// is tried again at the next call, which PlaceImages makes on each Update. Textures and sizes are
// read only at creation.
void CAutomatJoystick::CreateImages()
{
    if (!m_stick && (m_stick = CreateGfxImage())) {
        m_stick->SetTextureName(m_StickTexture);
        m_stick->SetBlendMode(1);
        m_stick->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
        m_stick->SetSize(m_StickWidth, ClawMachine::kStickHeight);
        m_stick->SetOrder(uint32_t(m_order));
    }
    if (!m_knobImage && (m_knobImage = CreateGfxImage())) {
        m_knobImage->SetTextureName(m_KnobTexture);
        m_knobImage->SetBlendMode(1);
        m_knobImage->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
        m_knobImage->SetSize(2.0f * m_KnobRadius, 2.0f * m_KnobRadius);
        m_knobImage->SetOrder(uint32_t(m_order + 1));
    }
}

void CAutomatJoystick::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_DRAG);
}

void CAutomatJoystick::DragStart(SDragGestureEventInfo* info)
{
    if (!info)
        return;
    const vec2 at = ToLocal(info->position);
    // Only a drag that begins on the knob takes hold of it, measured from where the knob is now,
    // even on its way back to the centre. For other drags the flag stays false and DragUpdate
    // ignores them.
    m_dragging = ClawMachine::ClawLength(vec2{at.x - m_knob.x, at.y - m_knob.y}) < m_KnobRadius;
}

void CAutomatJoystick::DragUpdate(SDragGestureEventInfo* info)
{
    if (!info || !m_dragging)
        return;
    const vec2 c = Centre();
    // The knob's centre stops one radius short of the reach, so its whole disc stays inside.
    // Update places the direction points at this same distance, so a full push along an axis lands
    // exactly on one.
    const float travel = Reach() - m_KnobRadius;
    m_knob = ToLocal(info->position);
    const vec2 d{m_knob.x - c.x, m_knob.y - c.y};
    const float distance = ClawMachine::ClawLength(d);
    if (distance >= travel) {
        // Pulls the knob back along the line to the pointer. With a reach of 40 and a radius of 10
        // the travel is 30, so a pointer 60 to the right gives k = 0.5 and a knob 30 to the right.
        // A knob too large for the joystick stays on the centre, and a zero distance is never
        // divided by.
        const float k = distance > 0.0f ? std::max(travel, 0.0f) / distance : 0.0f;
        m_knob = vec2{c.x + d.x * k, c.y + d.y * k};
    }
}

void CAutomatJoystick::DragEnd(SDragGestureEventInfo* /*info*/)
{
    // The knob is not moved here; Update slides it back once the flag is clear.
    m_dragging = false;
}

void CAutomatJoystick::PlaceImages()
{
    CreateImages();
    const vec2 c = Centre();
    const vec2 d{m_knob.x - c.x, m_knob.y - c.y};
    if (m_knobImage)
        m_knobImage->SetMatrix(TranslationMatrix(m_knob.x - m_KnobRadius, m_knob.y - m_KnobRadius, 0.0f));
    if (m_stick) {
        // The steps apply in the order they are multiplied: the stick is shifted sideways,
        // stretched, turned about its top end and only then moved to the centre. Turning after the
        // last move would swing it about the joystick's corner.
        matrix4 m = TranslationMatrix(-8.0f, 0.0f, 0.0f);
        // The stretched length equals the knob's distance from the centre: at 30 units the scale
        // is 30/64, and a knob at rest leaves a stick of no length.
        m = MultiplyMatrix(m, ScaleMatrix(1.0f, ClawMachine::ClawLength(d) * 0.015625f, 1.0f));
        // The unturned stick points down the y axis. A knob straight below gives pi + pi, a full
        // turn that changes nothing; a knob straight to the right gives pi/2 + pi, which swings
        // the stick to the right.
        m = MultiplyMatrix(m, ClawMachine::RotationMatrix(std::atan2(d.x, -d.y) + ClawMachine::kPi));
        m = MultiplyMatrix(m, TranslationMatrix(c.x, c.y, 0.0f));
        m_stick->SetMatrix(m);
    }
}

void CAutomatJoystick::Update(float dt)
{
    CWidget::Update(dt);
    PlaceImages();
    const vec2 c = Centre();
    // The test for being off the centre also keeps the division by distance below from meeting
    // zero.
    if (!m_dragging && (m_knob.x != c.x || m_knob.y != c.y)) {
        const vec2 d{c.x - m_knob.x, c.y - m_knob.y};
        const float distance = ClawMachine::ClawLength(d), step = dt * ClawMachine::kKnobReturn;
        // The last step would overshoot, so the knob lands exactly on the centre. Otherwise it
        // would swing around it and the test above would stay true.
        if (step > distance)
            m_knob = c;
        else
            m_knob = vec2{m_knob.x + d.x / distance * step, m_knob.y + d.y / distance * step};
    }
    const float u = Reach() - m_KnobRadius;
    // The comparison is strict, so with no travel (u zero or negative) no direction is ever
    // reported. Along an axis the knob has to pass 57 percent of its travel before the direction
    // switches on.
    auto near = [&](float x, float y) {
        return ClawMachine::ClawLength(vec2{m_knob.x - x, m_knob.y - y}) < ClawMachine::kDirectionZone * u;
    };
    m_up = near(c.x, c.y - u);
    m_down = near(c.x, c.y + u);
    m_left = near(c.x - u, c.y);
    m_right = near(c.x + u, c.y);
}

// Up is -1 because grid rows count from the top. The zones do not overlap, so at most one part is
// non-zero and the claw takes no diagonal step from the joystick.
vec2 CAutomatJoystick::GetDirection() const
{
    return vec2{m_left ? -1.0f : m_right ? 1.0f : 0.0f, m_up ? -1.0f : m_down ? 1.0f : 0.0f};
}

void CAutomatJoystick::PrepareRender()
{
    CWidget::PrepareRender();
    std::shared_ptr<CGfxRenderer> renderer = ClawMachine::Renderer();
    if (!renderer)
        return;
    // The order is taken anew at each render and passed on to both images, the knob's one above
    // the stick's.
    m_order = renderer->NextDrawOrder();
    renderer->NextDrawOrder(); // a second number is reserved for the knob
    if (m_stick)
        m_stick->SetOrder(uint32_t(m_order));
    if (m_knobImage)
        m_knobImage->SetOrder(uint32_t(m_order + 1));
    // The guide lines are the editor's: the played game shows none.
    if (!Tovik::IsInEditorMap(*this))
        return;
    // PostLoad put the pivot in the middle, so the lines reach half a size to each side of the
    // world position.
    const vec2 g = GetWorldPosition();
    const float w = GetWidth() * 0.5f, h = GetHeight() * 0.5f, k = ClawMachine::kMarker;
    renderer->DrawDebugLine(vec2{g.x, g.y + h}, vec2{g.x, g.y - h}, ClawMachine::kGreen);
    renderer->DrawDebugLine(vec2{g.x + w, g.y}, vec2{g.x - w, g.y}, ClawMachine::kGreen);
    auto marker = [](bool on) { return on ? ClawMachine::kGreen : ClawMachine::kRed; };
    renderer->DrawDebugLine(vec2{g.x + k, g.y - h}, vec2{g.x - k, g.y - h}, marker(m_up));
    renderer->DrawDebugLine(vec2{g.x - k, g.y + h}, vec2{g.x + k, g.y + h}, marker(m_down));
    renderer->DrawDebugLine(vec2{g.x - w, g.y + k}, vec2{g.x - w, g.y - k}, marker(m_left));
    renderer->DrawDebugLine(vec2{g.x + w, g.y - k}, vec2{g.x + w, g.y + k}, marker(m_right));
}

// ---- the minigame -------------------------------------------------------------------------------------

CAutomatMinigame::CAutomatMinigame() = default;
CAutomatMinigame::~CAutomatMinigame() = default;

std::shared_ptr<CBaseScene2D> CAutomatMinigame::Scene2D() const
{
    return CastByClassDescriptor<CBaseScene2D>(GetScene());
}

// The offset of a grid point from the game's position. Row 0 is the top, where the lean is
// greatest; the bottom row has none. For a 400 by 300 game with 4 vertical and 3 horizontal lines,
// angle 1 at 45 degrees and angle 2 at 0, point (2, 0) gives 200 + 300 - 150 = 350 across and 0
// down, while (2, 3) gives 200 and 300.
vec2 CAutomatMinigame::GetCellOffset(int column, int row) const
{
    // Both counts are divisors below.
    if (m_HorizontalLines == 0 || m_VerticalLines == 0)
        return vec2{0.0f, 0.0f};
    const float w = GetWidth(), h = GetHeight();
    const float y = float(row) * h / float(m_HorizontalLines);
    // Dividing by the tangent of the complement multiplies by the tangent of the skew angle, so an
    // angle of 0 gives practically no lean.
    const float l1 = (h - y) / std::tan(ClawMachine::kHalfPi - m_SkewAngle1);
    const float l2 = (h - y) / std::tan(ClawMachine::kHalfPi - m_SkewAngle2);
    // The skew is shared out over the columns as the editor's grid draws it.
    const float x =
        float(column) * w / float(m_VerticalLines) + l1 + (l2 - l1) * float(column) / float(m_VerticalLines);
    return vec2{x, y};
}

// The fraction is dropped, so a target of (2.9, 1.2) matches the claw at column 2, row 1.
// PrepareRender cuts the fraction the same way when it marks the points.
bool CAutomatMinigame::IsAt(const vec2& gridPoint) const
{
    // Compared as numbers, so that a point beyond the range of an int names no grid point.
    return std::trunc(gridPoint.x) == float(m_ClawPosX) && std::trunc(gridPoint.y) == float(m_ClawPosY);
}

// True means only that the scenario was found and started, not that it has ended. On false the
// callers run the follow-up themselves, since no "OnEnd" will come.
bool CAutomatMinigame::Play(reference_ptr<CScenario>& scenario)
{
    std::shared_ptr<CScenario> found = scenario.Lock();
    if (!found)
        return false;
    found->Play();
    return true;
}

void CAutomatMinigame::Step(int dx, int dy)
{
    // The count itself is a valid position: 5 vertical lines give columns 0 to 5.
    const int column = std::clamp(m_ClawPosX + dx, 0, std::max(0, int(m_VerticalLines)));
    const int row = std::clamp(m_ClawPosY + dy, 0, std::max(0, int(m_HorizontalLines)));
    // Covers both a centred joystick, which asks for (0, 0) on each idle frame, and a push against
    // the edge. Neither starts a travel nor plays the sound.
    if (column == m_ClawPosX && row == m_ClawPosY)
        return;
    m_ClawPosY = row;
    m_Moving = true;
    m_ClawPosX = column;
    // The grid position is already the new one while the claw is still on its way; this offset is
    // where Update and FinishFlight take it.
    m_clawOffset = GetCellOffset(column, row);
    if (!m_ClawMoveSound.empty())
        PlaySound(m_ClawMoveSound);
}

void CAutomatMinigame::ReceiveCustomValue(const std::string& value)
{
    if (!IsActive())
        return;
    // Handled ahead of the busy check because ReleaseClaw makes that check itself.
    if (value == "release") {
        ReleaseClaw();
        return;
    }
    if (m_Moving || m_Animating)
        return;
    if (value == "moveup")
        Step(0, -1);
    else if (value == "movedown")
        Step(0, 1);
    else if (value == "moveleft")
        Step(-1, 0);
    else if (value == "moveright")
        Step(1, 0);
}

void CAutomatMinigame::ReleaseClaw()
{
    if (m_Moving || m_Animating)
        return;
    // Set before any scenario is played: without scenarios OnClawAnimEnd runs inside this very
    // call, and a later assignment would leave the claw locked.
    m_Animating = true;
    if (m_Picked) {
        const bool played = Play(m_ClawDropScenario);
        // Let go anywhere else, the prize is lost and has to be grabbed again at the target point.
        if (IsAt(m_DropPos)) {
            FinishGame();
        } else {
            m_Picked = false;
            FireEvent("OnDrop");
        }
        // Without a drop scenario nothing would end the drop: it ends at once.
        if (!played)
            OnClawAnimEnd();
        return;
    }
    const bool played = Play(m_ClawReleaseScenario);
    if (IsAt(m_TargetPos))
        FireEvent("OnOverTarget");
    // Without a release scenario the claw is down at once.
    if (!played)
        OnClawDown();
}

// Reached from the release scenario's end or directly from ReleaseClaw. The grab is played over an
// empty point too; only the position decides whether anything is picked up.
void CAutomatMinigame::OnClawDown()
{
    const bool played = Play(m_ClawGrabScenario);
    m_Picked = IsAt(m_TargetPos);
    if (m_Picked)
        FireEvent("OnGrab");
    // Without a grab scenario the claw is back up at once.
    if (!played)
        OnClawAnimEnd();
}

// The common end of a grab and a drop; from here moves and releases are accepted again.
void CAutomatMinigame::OnClawAnimEnd()
{
    m_Animating = false;
}

void CAutomatMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    std::shared_ptr<CBaseScene2D> scene = Scene2D();
    std::shared_ptr<CWidget> claw = m_ClawReference.Lock();
    if (!scene || !IsActive() || !claw)
        return;
    // The joystick is read only while the claw is idle, so holding it moves the claw one grid
    // point after another. A step begun here starts to travel in the same frame.
    if (std::shared_ptr<CAutomatJoystick> joystick = m_JoystickReference.Lock())
        if (!m_Moving && !m_Animating) {
            const vec2 direction = joystick->GetDirection();
            Step(int(direction.x), int(direction.y));
        }
    if (!m_Moving || m_Animating || Tovik::IsInEditorMap(*this))
        return;
    // The travel is worked out in screen units, so its speed does not depend on the scene's scale.
    // The origin is read again each frame, so the target follows a game or view that moves.
    const vec2 origin = scene->SceneToScreen(GetWorldPosition());
    vec2 current = scene->SceneToScreen(claw->GetWorldPosition());
    const vec2 target{origin.x + m_clawOffset.x, origin.y + m_clawOffset.y};
    if (current.x != target.x || current.y != target.y) {
        const vec2 d{target.x - current.x, target.y - current.y};
        const float distance = ClawMachine::ClawLength(d);
        // A step that would reach or pass the target ends exactly on it. A move of 50 units takes
        // half a second.
        if (dt * ClawMachine::kClawSpeed >= distance) {
            m_Moving = false;
            current = target;
        } else {
            const float k = ClawMachine::kClawSpeed * dt / distance;
            current = vec2{current.x + d.x * k, current.y + d.y * k};
        }
    } else {
        m_Moving = false;
    }
    claw->SetWorldPosition(scene->ScreenToScene(current));
    const float h = GetHeight();
    const float u = h == 0.0f ? 1.0f : h;
    // The claw's height above the bottom edge as a share of the game's height: 0 at the bottom,
    // where the scale is 1, and 1 at the top, where it is the far scale. With a far scale of 0.6,
    // halfway up gives 0.8.
    const float t = (h - (current.y - origin.y)) / u;
    claw->SetScale(vec2{1.0f + t * (m_FarScale.x - 1.0f), 1.0f + t * (m_FarScale.y - 1.0f)});
}

// A travelling claw counts as in flight with a fixed figure, not a measured time; otherwise the
// base class answers.
bool CAutomatMinigame::IsInFlight(float& remaining) const
{
    if (m_Moving) {
        remaining = 10000.0f;
        return true;
    }
    return CBaseMinigame::IsInFlight(remaining);
}

void CAutomatMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    if (!m_Moving)
        return;
    // The claw jumps to the point Step chose, so picture and grid position agree. The flag is
    // cleared even without a claw, or the game would stay in flight.
    if (std::shared_ptr<CWidget> claw = m_ClawReference.Lock()) {
        const vec2 at = GetWorldPosition();
        claw->SetWorldPosition(vec2{at.x + m_clawOffset.x, at.y + m_clawOffset.y});
    }
    m_Moving = false;
}

void CAutomatMinigame::PrepareRender()
{
    CBaseMinigame::PrepareRender();
    if (!Tovik::IsInEditorMap(*this))
        return;
    std::shared_ptr<CGfxRenderer> renderer = ClawMachine::Renderer();
    if (!renderer || m_HorizontalLines <= 0 || m_VerticalLines <= 0)
        return;
    const vec2 p = GetWorldPosition();
    const float w = GetWidth(), h = GetHeight();
    for (int i = 0; i <= m_HorizontalLines; ++i) {
        const float y = float(i) * h / float(m_HorizontalLines);
        const float l1 = (h - y) / std::tan(ClawMachine::kHalfPi - m_SkewAngle1);
        const float l2 = (h - y) / std::tan(ClawMachine::kHalfPi - m_SkewAngle2);
        renderer->DrawDebugLine(vec2{p.x + l1, p.y + y}, vec2{p.x + w + l2, p.y + y}, ClawMachine::kRed);
    }
    const float t1 = h / std::tan(ClawMachine::kHalfPi - m_SkewAngle1);
    const float t2 = h / std::tan(ClawMachine::kHalfPi - m_SkewAngle2);
    // Each line runs from the unskewed bottom edge to its leaned top. The lean grows evenly with
    // height, so the crossings are the points GetCellOffset returns.
    for (int j = 0; j <= m_VerticalLines; ++j) {
        const float x = p.x + float(j) * w / float(m_VerticalLines);
        renderer->DrawDebugLine(vec2{x, p.y + h},
                                vec2{x + t1 + (float(j) / float(m_VerticalLines)) * (t2 - t1), p.y},
                                ClawMachine::kRed);
    }
    auto at = [&](const vec2& gridPoint) {
        const vec2 offset = GetCellOffset(int(gridPoint.x), int(gridPoint.y));
        return vec2{p.x + offset.x, p.y + offset.y};
    };
    ClawMachine::Cross(*renderer, at(m_TargetPos), ClawMachine::kGreen);
    ClawMachine::Cross(*renderer, at(m_DropPos), ClawMachine::kWhite);
    if (std::shared_ptr<CWidget> claw = m_ClawReference.Lock())
        ClawMachine::Cross(*renderer, claw->GetWorldPosition(), ClawMachine::kCyan);
}

// An edited line count is kept from 1 to the maximum, since the grid formulas divide by it.
void CAutomatMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseMinigame::OnPropertyChanged(field);
    if (!field)
        return;
    if (field->GetName() == "Horizontal Lines")
        m_HorizontalLines = std::clamp(int(m_HorizontalLines), 1, ClawMachine::kMaxLines);
    else if (field->GetName() == "Vertical Lines")
        m_VerticalLines = std::clamp(int(m_VerticalLines), 1, ClawMachine::kMaxLines);
}

void CAutomatMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    constexpr const char* kWhere = "CAutomatMinigame::PostLoad";
    // The line counts are settled first because they are the upper limits for the claw's position
    // below.
    m_HorizontalLines = int32_t(
        KeepFieldWithin(*this, kWhere, "Horizontal Lines", m_HorizontalLines, 1, ClawMachine::kMaxLines));
    m_VerticalLines =
        int32_t(KeepFieldWithin(*this, kWhere, "Vertical Lines", m_VerticalLines, 1, ClawMachine::kMaxLines));
    m_ClawPosX = int32_t(KeepFieldWithin(*this, kWhere, "Claw Pos X", m_ClawPosX, 0, m_VerticalLines));
    m_ClawPosY = int32_t(KeepFieldWithin(*this, kWhere, "Claw Pos Y", m_ClawPosY, 0, m_HorizontalLines));
}

void CAutomatMinigame::FinishGame()
{
    if (IsActive())
        CBaseMinigame::FinishGame();
}

void CAutomatMinigame::OnGameStarted()
{
    // Puts the claw on its stored grid point, which need not be the first one.
    if (std::shared_ptr<CWidget> claw = m_ClawReference.Lock()) {
        const vec2 at = GetWorldPosition(), offset = GetCellOffset(m_ClawPosX, m_ClawPosY);
        claw->SetWorldPosition(vec2{at.x + offset.x, at.y + offset.y});
    }
    const HierarchyObjectPtr self = GetSelfObject();
    // The release leads on to OnClawDown, the grab and the drop to OnClawAnimEnd. An empty
    // reference is skipped here, and Play's false result then stands in for the trigger.
    if (std::shared_ptr<CScenario> release = m_ClawReleaseScenario.Lock())
        release->ConnectTriggerOnce("OnEnd", self, "OnClawDown");
    for (reference_ptr<CScenario>* scenario : {&m_ClawGrabScenario, &m_ClawDropScenario})
        if (std::shared_ptr<CScenario> found = scenario->Lock())
            found->ConnectTriggerOnce("OnEnd", self, "OnClawAnimEnd");
}

// Ends the game as it stands, without moving the claw or playing a scenario.
void CAutomatMinigame::SolveOnSkip()
{
    if (IsActive())
        FinishGame();
}

void CAutomatMinigame::Reset()
{
    if (!IsActive())
        return;
    m_Picked = m_Moving = m_Animating = false;
    // Back to the top left grid point, whatever position the game was started with.
    m_ClawPosX = m_ClawPosY = 0;
    m_clawOffset = GetCellOffset(0, 0);
    if (std::shared_ptr<CWidget> claw = m_ClawReference.Lock()) {
        const vec2 at = GetWorldPosition();
        claw->SetWorldPosition(vec2{at.x + m_clawOffset.x, at.y + m_clawOffset.y});
    }
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CAutomatJoystick, 0)
{
    bind.Field("Stick Texture", &CAutomatJoystick::m_StickTexture, FIELD_FILE_NAME)
        .FileFilter(BoardsFilters::kImage);
    bind.Field("Knob Texture", &CAutomatJoystick::m_KnobTexture, FIELD_FILE_NAME)
        .FileFilter(BoardsFilters::kImage);
    bind.Field("Stick Width", &CAutomatJoystick::m_StickWidth);
    bind.Field("Knob Radius", &CAutomatJoystick::m_KnobRadius);
}

TOVIK_IMPLEMENT_CLASS(CAutomatMinigame, 0)
{
    bind.Field("Claw Reference", &CAutomatMinigame::m_ClawReference);
    bind.Field("Joystick Reference", &CAutomatMinigame::m_JoystickReference);
    bind.Field("Horizontal Lines", &CAutomatMinigame::m_HorizontalLines);
    bind.Field("Vertical Lines", &CAutomatMinigame::m_VerticalLines);
    bind.Field("Drop Pos", &CAutomatMinigame::m_DropPos);
    bind.Field("Target Pos", &CAutomatMinigame::m_TargetPos);
    bind.Field("Far Scale", &CAutomatMinigame::m_FarScale);
    bind.Field("Skew Angle 1", &CAutomatMinigame::m_SkewAngle1, FIELD_ANGLE).Step(1.0f).CharParam(1);
    bind.Field("Skew Angle 2", &CAutomatMinigame::m_SkewAngle2, FIELD_ANGLE).Step(1.0f).CharParam(1);
    bind.Field("Claw Release Scenario", &CAutomatMinigame::m_ClawReleaseScenario);
    bind.Field("Claw Grab Scenario", &CAutomatMinigame::m_ClawGrabScenario);
    bind.Field("Claw Drop Scenario", &CAutomatMinigame::m_ClawDropScenario);
    bind.Field("Claw Move Sound", &CAutomatMinigame::m_ClawMoveSound, FIELD_FILE_NAME)
        .FileFilter(BoardsFilters::kSound);
    bind.Field("Moving", &CAutomatMinigame::m_Moving).Flags(FIELD_EDITOR_1);
    bind.Field("Animating", &CAutomatMinigame::m_Animating).Flags(FIELD_EDITOR_1);
    bind.Field("Picked", &CAutomatMinigame::m_Picked).Flags(FIELD_EDITOR_1);
    bind.Field("Claw Pos X", &CAutomatMinigame::m_ClawPosX).Flags(FIELD_EDITOR_1);
    bind.Field("Claw Pos Y", &CAutomatMinigame::m_ClawPosY).Flags(FIELD_EDITOR_1);
    bind.Function(MakeFunctionDef("ReceiveCustomValue", &CAutomatMinigame::ReceiveCustomValue));
    // The scenario triggers in OnGameStarted find this handler and the next by name, so the
    // strings must match the ones given there.
    bind.Function(MakeFunctionDef("OnClawDown", &CAutomatMinigame::OnClawDown));
    bind.Function(MakeFunctionDef("OnClawAnimEnd", &CAutomatMinigame::OnClawAnimEnd));
    // These names must match the ones passed to FireEvent.
    for (const char* event : {"OnGrab", "OnDrop", "OnOverTarget"})
        bind.EventSlot(event).Values(&MakeActionClassList);
}

} // namespace Tovik
