// The dial safe lock: turning by drag and by rotation gesture, the snap to the nearest digit, the symbol each
// committed turn enters and how it is judged, the reset turn back to 0, the forced solve, the check of saved
// counters on load, and the binding block.
#include "minigames/dials/dial_safe_lock.h"

#include "input/gesture_records.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/field_arrays.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace Tovik {

namespace DialSafeLock {

// Turns drags and two-finger rotations into movement of the dial, and each finished turn into one
// entered digit. The start of a gesture records the rotation, its updates go through TurnBy, and
// its end starts a snap that Update carries out. When the snap is over, CommitTurn works out the
// digit and SetSymbol judges and counts it, up to five. Reset clears the entry and leaves the dial
// to ResetStep until it stands at 0. Digit d stands at minus d digit angles, so a turn towards
// positive angles lowers the digit.
constexpr float kPi = 3.1415927f;
const float kDigitAngle = 2.0f * kPi / 10.0f;
constexpr float kTickCooldown = 0.1f;

// The digit d into 0..9 whatever its sign.
int WrapDigit(int d)
{
    // In C++ the remainder takes the sign of d: -3 % 10 is -3, corrected here to 7. Without this
    // SetSymbol would refuse a turn below 0 as out of range.
    const int m = d % CNewSafeLockMinigame::kDigits;
    return m < 0 ? m + CNewSafeLockMinigame::kDigits : m;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace DialSafeLock

using DialSafeLock::kDigitAngle;
using DialSafeLock::kPi;

CNewSafeLockMinigame::CNewSafeLockMinigame() = default;
CNewSafeLockMinigame::~CNewSafeLockMinigame() = default;

// Prepares a value for the cast to int in CommitTurn, which cuts towards zero: 2.9995 becomes 3
// and -2.9995 becomes -3. A value just past a whole number, such as 3.0004, comes back unchanged
// because the cast already gives 3.
float CNewSafeLockMinigame::SnapToNearInteger(float x)
{
    if (x > 0.0f && std::ceil(x) - x < 0.001f)
        return std::ceil(x);
    if (x <= 0.0f && std::floor(x) - x > -0.001f)
        return std::floor(x);
    return x;
}

int CNewSafeLockMinigame::SymbolDigit(const std::string& symbol)
{
    return symbol.size() >= 2 && DialSafeLock::IsDigit(symbol[1]) ? symbol[1] - '0' : 0;
}

// ---- turning ------------------------------------------------------------------------------------------

void CNewSafeLockMinigame::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_ROTATION);
}

void CNewSafeLockMinigame::DragStart(SDragGestureEventInfo* info)
{
    if (info)
        info->renderLayer = GetRenderLayer();
    // Drag and rotation shut each other out: the one that starts first owns the turn. A snapping
    // or resetting dial refuses both, since m_startRotation must be read from a dial at rest.
    if (!info || m_resetting || m_rotating || m_IsLocked || m_snapping)
        return;
    m_dragging = true;
    m_lastPointer = info->position;
    m_startRotation = GetRotation();
    m_gestureTotal = 0.0f;
    m_tickMark = 0.0f;
}

void CNewSafeLockMinigame::DragUpdate(SDragGestureEventInfo* info)
{
    if (!info || !m_dragging || m_snapping || m_rotating || m_IsLocked)
        return;
    const vec2 c = GetWorldPosition();
    // With the arguments in the order x, y the angle is measured from the y axis, so old minus new
    // is the change of the usual angle. From (0, 1) to (1, 1) around the centre the angles are 0
    // and pi/4, and the dial turns by -pi/4, an "L" turn.
    const float oldAngle = std::atan2(m_lastPointer.x - c.x, m_lastPointer.y - c.y);
    const float newAngle = std::atan2(info->position.x - c.x, info->position.y - c.y);
    m_lastPointer = info->position;
    TurnBy(oldAngle - newAngle);
}

void CNewSafeLockMinigame::DragEnd(SDragGestureEventInfo* /*info*/)
{
    if (!m_dragging || m_snapping || m_rotating || m_IsLocked)
        return;
    m_dragging = false;
    StartSnap();
}

void CNewSafeLockMinigame::DragCancel(SDragGestureEventInfo* info)
{
    // A cancelled drag counts as a finished one: the dial snaps and the digit it reaches is
    // entered.
    DragEnd(info);
}

void CNewSafeLockMinigame::RotateStart(SRotateGestureEventInfo* /*info*/)
{
    if (m_resetting || m_dragging || m_IsLocked || m_snapping)
        return;
    m_rotating = true;
    m_startRotation = GetRotation();
    m_gestureTotal = 0.0f;
    m_tickMark = 0.0f;
}

void CNewSafeLockMinigame::RotateUpdate(SRotateGestureEventInfo* info)
{
    if (!info || !m_rotating || m_snapping || m_dragging || m_IsLocked)
        return;
    TurnBy(info->angleChange);
}

void CNewSafeLockMinigame::RotateEnd(SRotateGestureEventInfo* /*info*/)
{
    if (!m_rotating || m_snapping || m_dragging || m_IsLocked)
        return;
    m_rotating = false;
    StartSnap();
}

void CNewSafeLockMinigame::RotateCancel(SRotateGestureEventInfo* info)
{
    RotateEnd(info);
}

// m_gestureTotal keeps the signed sum that later gives the symbol its letter. m_direction keeps
// only the sign of the first movement, for the snap's sound, and does not follow when the player
// turns back. The negated test below also drops a delta that is not a number.
void CNewSafeLockMinigame::TurnBy(float delta)
{
    // A pointer passing through the centre jumps by half a turn or more: dropped.
    if (!(std::fabs(delta) < kPi))
        return;
    m_gestureTotal += delta;
    if (m_direction == 0) {
        if (m_gestureTotal > 0.0f)
            m_direction = kRight;
        else if (m_gestureTotal < 0.0f)
            m_direction = kLeft;
    }
    RotateBy(delta);
}

void CNewSafeLockMinigame::StartSnap()
{
    // A positive remainder means turning back down, a negative one turning on up. At 2.3 digits f
    // is 0.3 and g is 0.7, which gives +0.3 digits; at 2.7 the result is -0.3. On an exact digit
    // both are 0 and the snap ends in its first step.
    const float a = GetRotation() / kDigitAngle;
    const float f = a - std::floor(a);
    const float g = std::ceil(a) - a;
    m_snapRemaining = f < g ? f * kDigitAngle : -g * kDigitAngle;
    m_snapping = true;
    m_snapAmount = m_snapRemaining;
}

// Turns at half a turn a second. The last step is cut to what is left, so the dial lands on the
// digit and does not pass it.
void CNewSafeLockMinigame::SnapStep(float dt)
{
    float s = kPi * dt;
    if (m_snapRemaining > 0.0f) {
        if (m_snapRemaining < s) {
            s = m_snapRemaining;
            m_snapping = false;
        }
        m_snapRemaining -= s;
        RotateBy(-s);
    } else {
        if (m_snapRemaining > -s) {
            s = -m_snapRemaining;
            m_snapping = false;
        }
        m_snapRemaining += s;
        RotateBy(s);
    }
    if (m_snapRemaining == 0.0f)
        m_snapping = false;
    // Comes after the last rotation, because CommitTurn reads the digit from GetRotation.
    if (!m_snapping)
        CommitTurn();
    // m_snapAmount is cleared after the first step, so the sound comes at most once in a snap, and
    // only if the snap goes on in the direction the turn began: a negative amount raises the
    // angle, as an "R" turn does.
    if ((m_snapAmount < 0.0f && m_direction == kRight) || (m_snapAmount > 0.0f && m_direction == kLeft))
        PlayStepSound();
    m_snapAmount = 0.0f;
}

void CNewSafeLockMinigame::CommitTurn()
{
    // A pull of -100 degrees from 0 snaps to -108, so n is 3 and the symbol is L3. A turn of +108
    // degrees gives -3, which wraps to 7 and enters R7.
    const int n = int(SnapToNearInteger((m_startRotation - GetRotation()) / kDigitAngle));
    // A turn that came back to its own digit enters nothing. A full turn does: n is then 10 and m
    // is 0, and the same digit is entered again.
    if (n == 0) {
        m_gestureTotal = 0.0f;
        m_direction = 0;
        return;
    }
    const int m = n % kDigits;
    if (m != 0)
        m_atZero = false;
    // Taken modulo ten, so that a step saved outside 0..9 cannot leave the dial's digits.
    m_CurrentStep = DialSafeLock::WrapDigit(m_CurrentStep + m);
    if (m_CurrentStep == 0)
        m_atZero = true;
    // The letter comes from the gesture and not from the snap, which may go the other way, so the
    // total must survive until here.
    const int direction = m_gestureTotal < 0.0f ? kLeft : kRight;
    SetSymbol(m_CurrentStep, direction);
    m_gestureTotal = 0.0f;
    m_direction = 0;
}

// ---- entering ------------------------------------------------------------------------------------------

void CNewSafeLockMinigame::SetSymbol(int digit, int direction)
{
    if (digit == kDigits)
        digit = 0;
    // The counter indexes the labels, solutions and distances: nothing past the fifth step.
    if (m_EnteredLength < 0 || m_EnteredLength >= kSteps || digit < 0 || digit >= kDigits)
        return;
    const int step = m_EnteredLength;
    const std::string symbol = (direction == kLeft ? "L" : "R") + std::to_string(digit);
    const std::string& text = direction == kLeft ? m_LeftTexts[size_t(digit)] : m_RightTexts[size_t(digit)];
    if (std::shared_ptr<CLabel> label = m_Labels[size_t(step)].Lock())
        label->SetTextKey(text.empty() ? symbol : text);
    if (!m_SequenceCorrupted && symbol != m_Solutions[size_t(step)]) {
        m_SequenceCorrupted = true;
        FireEvent("OnSequenceCorrupted");
    }
    // The way from the last digit in the direction of the turn, 0..9 for L and -9..0 for R: from 3
    // to 8 it is 5 by L and -5 by R. Whole turns are not counted.
    int distance = digit - m_LastSymbol;
    if (direction == kLeft) {
        if (distance < 0)
            distance += kDigits;
    } else if (distance > 0) {
        distance -= kDigits;
    }
    m_LastSymbol = digit;
    // This event judges only the distance, the sequence mark only the symbol. With solutions L3
    // and R8, entering L2 corrupts the sequence, yet a following R7 fires "OnCorrectSymbolSet",
    // because 2 to 7 is -5 just as 3 to 8 is.
    FireEvent(distance == m_Distances[size_t(step)] ? "OnCorrectSymbolSet" : "OnIncorrectSymbolSet");
    m_EnteredLength = step + 1;
    if (m_EnteredLength == kSteps) {
        m_IsLocked = true;
        if (m_SequenceCorrupted) {
            FireEvent("OnWrongSequenceCompleted");
        } else {
            FireEvent("OnSequenceCompleted");
            m_solved = true;
        }
    }
}

void CNewSafeLockMinigame::ForceSolve()
{
    // SetSymbol tests the count and not the lock, so this also solves a dial locked by a wrong
    // sequence. A solution that is not two characters long enters nothing; the count then stops
    // short of five and no completion event fires.
    m_EnteredLength = 0;
    m_SequenceCorrupted = false;
    // The distances are counted from a dial at 0, so that the solve enters every step as correct.
    m_LastSymbol = 0;
    for (const std::string& solution : m_Solutions)
        if (solution.size() == 2)
            SetSymbol(SymbolDigit(solution), solution[0] == 'L' ? kLeft : kRight);
}

void CNewSafeLockMinigame::Reset()
{
    if (m_solved)
        return;
    if (!m_atZero && !m_ResetSound.empty() && m_CurrentStep != 0)
        PlaySound(m_ResetSound);
    // Brings the rotation into one turn and picks the shorter way as a signed angle. Digit 3
    // stands at -108 degrees, read as 252, and turns by +108; digit 8 stands at -288, read as 72,
    // and turns by -72.
    float f = GetRotation();
    while (f < 0.0f)
        f += 2.0f * kPi;
    while (f > 2.0f * kPi)
        f -= 2.0f * kPi;
    m_resetRemaining = f < kPi ? -f : 2.0f * kPi - f;
    // The counters are at 0 at once while the dial still turns. This flag keeps new gestures out
    // until the rotation matches them, and clearing the gesture flags below drops one in progress.
    m_resetting = true;
    m_direction = 0;
    m_CurrentStep = 0;
    m_EnteredLength = 0;
    for (reference_ptr<CLabel>& entry : m_Labels)
        if (std::shared_ptr<CLabel> label = entry.Lock())
            label->SetTextKey(std::string());
    m_snapping = false;
    m_gestureTotal = 0.0f;
    m_dragging = false;
    m_rotating = false;
    m_SequenceCorrupted = false;
    m_IsLocked = false;
    m_snapRemaining = 0.0f;
    m_atZero = true;
    m_LastSymbol = 0;
}

// ---- frames, load, flight -------------------------------------------------------------------------------

void CNewSafeLockMinigame::PlayStepSound()
{
    if (!m_StepSound.empty())
        PlaySound(m_StepSound);
}

void CNewSafeLockMinigame::ResetStep(float dt)
{
    float& r = m_resetRemaining;
    if (std::fabs(r) < 0.01f) {
        SetRotation(0.0f);
        m_resetting = false;
        m_atZero = true;
        r = 0.0f;
        return;
    }
    const float step = std::fmin(kPi * dt, std::fabs(r)) * (r < 0.0f ? -1.0f : 1.0f);
    // Compares the whole digits left before and after the step, so a long frame that passes two
    // digits still sounds once.
    const int before = int(r / kDigitAngle);
    r -= step;
    if (int(r / kDigitAngle) != before)
        PlayStepSound();
    RotateBy(step);
}

void CNewSafeLockMinigame::Update(float dt)
{
    if (m_resetting) {
        ResetStep(dt);
        return;
    }
    CMinigameObject::Update(dt);
    if (m_snapping && !m_dragging && !m_rotating)
        SnapStep(dt);
    if (m_tickCooldown > 0.0f)
        m_tickCooldown -= dt;
    // Ticks follow the gesture and not the snap. The mark jumps to the current total, so a fast
    // turn over several digits sounds once, and the cooldown keeps these sounds at least a tenth
    // of a second apart.
    if (m_tickCooldown <= 0.0f && std::fabs(m_tickMark - m_gestureTotal) >= m_tickSpacing * kPi / 180.0f) {
        m_tickMark = m_gestureTotal;
        if (!m_StepSound.empty()) {
            PlaySound(m_StepSound);
            m_tickCooldown = DialSafeLock::kTickCooldown;
        }
    }
}

// Gives each step the distance SetSymbol measures for a right entry, so the sign rules of both
// must change together. L3, R8, L1 give 3, then 5 turned to -5, then -7 turned to 3. Any loaded
// values are overwritten.
void CNewSafeLockMinigame::RecomputeDistances()
{
    int previous = 0;
    for (int i = 0; i < kSteps; ++i) {
        const std::string& solution = m_Solutions[size_t(i)];
        int value = 0;
        // A solution without a digit after its letter expects no distance and keeps the previous digit.
        if (solution.size() >= 2 && DialSafeLock::IsDigit(solution[1])) {
            const int d = solution[1] - '0';
            value = d - previous;
            if (solution[0] == 'L') {
                if (value < 0)
                    value += kDigits;
            } else if (value > 0) {
                value -= kDigits;
            }
            previous = d;
        }
        m_Distances[size_t(i)] = value;
    }
}

void CNewSafeLockMinigame::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CMinigameObject::CollectFontUsage(records);
    // Each font the labels show the entered symbols in draws the two letters, the digits and the texts
    // shown instead of symbols.
    std::vector<std::string> fonts;
    for (reference_ptr<CLabel> entry : m_Labels) // a copy: Lock caches the target
        if (std::shared_ptr<CLabel> label = entry.Lock())
            if (std::find(fonts.begin(), fonts.end(), label->GetFontName()) == fonts.end())
                fonts.push_back(label->GetFontName());
    for (const std::string& font : fonts) {
        records.emplace_back(font, "LR0123456789");
        for (const auto* texts : {&m_LeftTexts, &m_RightTexts})
            for (const std::string& text : *texts)
                if (!text.empty())
                    records.emplace_back(font, text);
    }
}

void CNewSafeLockMinigame::PostLoad()
{
    CMinigameObject::PostLoad();
    constexpr const char* kWhere = "CNewSafeLockMinigame::PostLoad";
    if (m_EnteredLength < 0 || m_EnteredLength > kSteps) {
        // The entry starts again.
        WarnFieldOutOfBounds(*this, kWhere, "Entered Length", m_EnteredLength, 0, kSteps, 0);
        m_EnteredLength = 0;
        m_SequenceCorrupted = false;
        m_IsLocked = false;
        m_LastSymbol = 0;
        for (reference_ptr<CLabel>& entry : m_Labels)
            if (std::shared_ptr<CLabel> label = entry.Lock())
                label->SetTextKey(std::string());
    }
    // The step and the last symbol are digits of the dial: taken modulo ten.
    for (auto [field, value] :
         {std::pair{"Current Step", &m_CurrentStep}, std::pair{"LastSymbol", &m_LastSymbol}})
        *value = KeepFieldWrapped(*this, kWhere, field, *value, kDigits);
    // Needs the step already wrapped: digit 3 puts the dial at -108 degrees.
    SetRotation(-float(m_CurrentStep) * kDigitAngle);
    RecomputeDistances();
}

bool CNewSafeLockMinigame::IsInFlight(float& remaining) const
{
    return m_snapping || CMinigameObject::IsInFlight(remaining);
}

void CNewSafeLockMinigame::FinishFlight()
{
    CMinigameObject::FinishFlight();
    if (m_resetting) {
        SetRotation(0.0f);
        m_resetRemaining = 0.0f;
        m_resetting = false;
        m_atZero = true;
    }
    if (m_snapping) {
        m_snapRemaining = 0.0f;
        m_snapping = false;
        CommitTurn();
    }
}

void CNewSafeLockMinigame::HandleMouseClick(int32_t kind, const vec2* position)
{
    CMinigameObject::HandleMouseClick(kind, position);
    // A dial locked by a wrong sequence reports the click just as a solved one does, and the kind
    // of click is not tested.
    if (m_IsLocked)
        FireEvent("OnClickWhenAllSet");
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CNewSafeLockMinigame, 0)
{
    BindFieldArray(bind, &CNewSafeLockMinigame::m_Labels, "", "Label", 1, 0);
    BindFieldArray(bind, &CNewSafeLockMinigame::m_Solutions, "", "Solution", 1, 0);
    BindFieldArray(bind, &CNewSafeLockMinigame::m_LeftTexts, "Left Texts", "Text", 1, FIELD_TEXT);
    BindFieldArray(bind, &CNewSafeLockMinigame::m_RightTexts, "Right Texts", "Text", 1, FIELD_TEXT);
    bind.Field("Step sound", &CNewSafeLockMinigame::m_StepSound, FIELD_FILE_NAME);
    bind.Field("Reset sound", &CNewSafeLockMinigame::m_ResetSound, FIELD_FILE_NAME);
    bind.Field("Is locked", &CNewSafeLockMinigame::m_IsLocked, FIELD_EDITOR_1);
    BindFieldArray(bind, &CNewSafeLockMinigame::m_Distances, "", "Solution2_", 0, FIELD_EDITOR_1);
    bind.Field("LastSymbol", &CNewSafeLockMinigame::m_LastSymbol, FIELD_EDITOR_1);
    bind.Function(MakeFunctionDef("Reset", &CNewSafeLockMinigame::Reset));
    bind.Function(MakeFunctionDef("ForceSolve", &CNewSafeLockMinigame::ForceSolve, FUNCTION_STORY_STEP));
    for (const char* event :
         {"OnCorrectSymbolSet", "OnIncorrectSymbolSet", "OnSequenceCompleted", "OnWrongSequenceCompleted",
          "OnSequenceCorrupted", "OnSafeBlocked", "OnClickWhenAllSet"})
        ActionList(bind, event);
    bind.Field("Entered Length", &CNewSafeLockMinigame::m_EnteredLength, FIELD_EDITOR_1);
    bind.Field("Sequence Corrupted", &CNewSafeLockMinigame::m_SequenceCorrupted, FIELD_EDITOR_1);
    bind.Field("Current Step", &CNewSafeLockMinigame::m_CurrentStep, FIELD_EDITOR_1);
}

} // namespace Tovik
