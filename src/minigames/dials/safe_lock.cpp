// The safe lock: the press, the one-way turn position by position, the symbol each release enters and how
// it is judged, the reset, and the binding block.
#include "minigames/dials/safe_lock.h"

#include "core/zull.h"
#include "game/finished_board_input.h"
#include "input/input_service.h"
#include "logic/logic_binding.h"
#include "minigames/framework/field_arrays.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"

#include <cmath>

namespace Tovik {

namespace SafeLock {

// Turns pointer movement around the dial's centre into a stepped rotation and, on release, into a
// symbol checked against a five-step solution. A press stores the pointer and a snapshot of the
// dial; Update then adds the pointer's angular change to m_angle, and SnapToPosition shows the
// nearest position. The release goes to SetSymbol, which writes the label, judges the symbol and
// sets the direction of the next hold. m_entered and m_corrupted carry the sequence from release
// to release until Reset clears them.
constexpr float kPi = 3.1415927f;
constexpr float kTurn = 2.0f * kPi;
const float kPositionAngle = kTurn / float(CSafeLock::kPositions);
constexpr uint32_t kLeftMouseKey = 1;

std::shared_ptr<IInput> Input()
{
    IZull* engine = TovikMinigamesObjectsLibrary::GetCore();
    return engine ? engine->GetInput() : nullptr;
}

vec2 UnitFrom(const vec2& c, const vec2& p)
{
    const float dx = p.x - c.x, dy = p.y - c.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    return length > 0.0f ? vec2{dx / length, dy / length} : vec2{0.0f, 0.0f};
}

// The angle brought onto one turn as turns taken off one at a time would leave it (0 .. a full turn, a
// full turn kept), in one step whatever its size; an angle that is no number becomes 0.
float WrapTurn(float angle)
{
    if (!std::isfinite(angle))
        return 0.0f;
    if (angle > kTurn) {
        angle = std::fmod(angle, kTurn);
        // An exact multiple of a turn leaves a remainder of 0 and comes back as kTurn, while 7.0
        // becomes about 0.717.
        return angle > 0.0f ? angle : kTurn;
    }
    if (angle < 0.0f) {
        angle = std::fmod(angle, kTurn);
        // fmod keeps the sign of the angle, so -0.5 stays -0.5 and the added turn makes it about
        // 5.78.
        return angle < 0.0f ? angle + kTurn : 0.0f;
    }
    return angle;
}

} // namespace SafeLock

CSafeLock::CSafeLock() = default;
CSafeLock::~CSafeLock() = default;

void CSafeLock::HandleMouseButtonDown(int32_t key, const vec2* position)
{
    CMinigameObject::HandleMouseButtonDown(key, position);
    if (key != kKeyLeft)
        return;
    m_pressed = true;
    // The direction belongs to the snapshot because the first movement of a sequence may choose
    // one, which an undone hold must take back.
    m_heldFrom = SHeldFrom{GetRotation(), m_angle, m_position, m_direction};
    if (std::shared_ptr<IInput> input = SafeLock::Input())
        m_lastPointer = input->GetPointerPosition();
}

void CSafeLock::Update(float dt)
{
    CMinigameObject::Update(dt);
    // Tested ahead of the release, so that a button let go in this same frame enters no digit.
    if (m_pressed && IFinishedBoardInput::IsUnderGameRefusingInput(*this)) {
        m_pressed = false;
        SetRotation(m_heldFrom.rotation);
        m_angle = m_heldFrom.angle;
        m_position = m_heldFrom.position;
        m_direction = m_heldFrom.direction;
        return;
    }
    std::shared_ptr<IInput> input = SafeLock::Input();
    if (!input)
        return;
    if (input->WasKeyReleased(SafeLock::kLeftMouseKey) && m_pressed) {
        m_pressed = false;
        // Drops the part of the turn that fell between positions, so the next hold starts from the
        // rotation shown.
        m_angle = GetRotation();
        if (m_direction == 0)
            m_direction = kLeft;
        // Digits run against positions: position 3 enters 7, and position 0 passes 10, which
        // SetSymbol turns into 0.
        SetSymbol(kPositions - m_position, m_direction);
        return;
    }
    if (!m_pressed)
        return;
    const vec2 pointer = input->GetPointerPosition();
    const vec2 c = GetWorldPosition();
    const vec2 from = SafeLock::UnitFrom(c, m_lastPointer), to = SafeLock::UnitFrom(c, pointer);
    m_lastPointer = pointer;
    // Angles are measured from the y axis: a move from (0, 1) to (1, 0) gives 0 - 1.57, which is
    // negative and so counts as left.
    const float b = std::atan2(from.x, from.y) - std::atan2(to.x, to.y);
    if (m_direction == 0) {
        if (b < 0.0f)
            m_direction = kLeft;
        else if (b > 0.0f)
            m_direction = kRight;
    }
    // Movement the wrong way is dropped, yet m_lastPointer has already advanced, so the dial
    // follows again as soon as the pointer turns back.
    if ((b < 0.0f && m_direction == kLeft) || (b > 0.0f && m_direction == kRight)) {
        m_angle += b;
        SnapToPosition();
    }
}

void CSafeLock::SnapToPosition()
{
    m_angle = SafeLock::WrapTurn(m_angle);
    int chosen = 0;
    float best = 5.0f;
    for (int i = 0; i < kPositions; ++i) {
        const float distance = std::fabs(m_angle - float(i) * SafeLock::kPositionAngle);
        if (distance < best) {
            best = distance;
            chosen = i;
        }
    }
    // Only the shown rotation is snapped. m_angle keeps the unsnapped sum, so that small moves add
    // up over frames; at 1.0 the nearest position is 2 (1.257), not 1 (0.628).
    SetRotation(float(chosen) * SafeLock::kPositionAngle);
    if (chosen != m_position && !m_StepSound.empty())
        PlaySound(m_StepSound);
    m_position = chosen;
}

void CSafeLock::SetSymbol(int digit, int direction)
{
    if (digit == kPositions)
        digit = 0;
    // After the fifth symbol further releases change nothing here until Reset sets the count back
    // to 0.
    if (m_entered < 0 || m_entered >= kSteps)
        return;
    const std::string symbol = (direction == kLeft ? "L" : "R") + std::to_string(digit);
    if (std::shared_ptr<CLabel> label = m_Labels[size_t(m_entered)].Lock())
        label->SetTextKey(symbol);
    // "ANY" (0) accepts either direction for the first symbol.
    if (m_entered == 0 && m_FirstRotation != kAny && direction != m_FirstRotation) {
        m_corrupted = true;
        FireEvent("OnSequenceCorrupted");
    }
    // Once corrupted, a sequence stays so: later symbols still fill labels and count, but their
    // digits are not compared.
    if (m_corrupted) {
        FireEvent("OnIncorrectSymbolSet");
    } else {
        if (digit != m_Solutions[size_t(m_entered)]) {
            m_corrupted = true;
            FireEvent("OnSequenceCorrupted");
        }
        FireEvent(m_corrupted ? "OnIncorrectSymbolSet" : "OnCorrectSymbolSet");
    }
    // Counted after the symbol's own events, so during those GetEnteredCount still gives this
    // symbol's index.
    ++m_entered;
    if (m_entered == kSteps && !m_corrupted)
        FireEvent("OnSequenceCompleted");
    m_direction = direction == kLeft ? kRight : kLeft;
}

void CSafeLock::PostLoad()
{
    CMinigameObject::PostLoad();
    // "Rotation" comes from the map or a save unchecked: a value of many turns is wrapped onto one turn
    // (counting turns off one by one would take for ever), and one that is no number starts at 0.
    const float rotation = GetRotation();
    if (!std::isfinite(rotation))
        TOVIK_LOG(this, LOG_WARNING, "CSafeLock::PostLoad", "'%s': \"Rotation\" is %g; the dial starts at 0",
                  GetName().c_str(), double(rotation));
    m_angle = SafeLock::WrapTurn(rotation);
    // A rotation that is NaN compares unequal to everything, so it too is replaced, by 0.
    if (m_angle != rotation)
        SetRotation(m_angle);
}

void CSafeLock::Reset()
{
    m_direction = 0;
    SetRotation(0.0f);
    m_angle = 0.0f;
    // Set directly rather than through SnapToPosition, so a reset plays no step sound.
    m_position = 0;
    m_entered = 0;
    for (reference_ptr<CLabel>& entry : m_Labels)
        if (std::shared_ptr<CLabel> label = entry.Lock())
            label->SetTextKey(std::string());
    m_corrupted = false;
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CSafeLock, 0)
{
    BindFieldArray(bind, &CSafeLock::m_Labels, "", "Label");
    BindFieldArray(bind, &CSafeLock::m_Solutions, "", "Solution");
    bind.Field("Step sound", &CSafeLock::m_StepSound);
    bind.Field("FirstRotation", &CSafeLock::m_FirstRotation, FIELD_EDITOR_40);
    bind.Function(MakeFunctionDef("Reset", &CSafeLock::Reset));
    for (const char* event :
         {"OnCorrectSymbolSet", "OnIncorrectSymbolSet", "OnSequenceCompleted", "OnSequenceCorrupted"})
        ActionList(bind, event);
}

} // namespace Tovik
