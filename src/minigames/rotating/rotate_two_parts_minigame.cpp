// The rotate two parts minigame: the 45-degree turn of a piece, the side commands filtered by colour state,
// the solution test that reports each colour once, the random start dealt once per game, the skip, and the
// binding block.
#include "minigames/rotating/rotate_two_parts_minigame.h"

#include "game/board_kit/board_random.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "minigames/framework/board_helpers.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"

#include <cmath>

namespace Tovik {

namespace RotateTwoPartsMinigame {
namespace {
// Turns are counted in radians, the unit that RotateStep takes off m_remaining and passes to
// Rotate.
constexpr float kEighthTurn = 0.7853982f; // 45 degrees in radians
constexpr float kPi = 3.1415927f;
// RotateStep cuts a step down to what is left of the turn, so this only has to exceed an eighth of
// a turn (about 0.785) to end one in a single call.
constexpr float kFinishStep = 1000.0f;

float Radians(int64_t degrees)
{
    return float(degrees) * kPi / 180.0f;
}

// Whole degrees as the angle a piece stands at, 0 .. 359: 360 is 0 and 405 is 45.
int32_t OnTheCircle(int64_t degrees)
{
    // The remainder of a negative number is negative in C++, so 360 is added and the remainder
    // taken again: -45 gives -45, then 315, then 315. The 64-bit parameter lets the unsigned
    // correct rotations come in without turning negative.
    return int32_t((degrees % 360 + 360) % 360);
}
} // namespace
} // namespace RotateTwoPartsMinigame

// ---- CRotatingPart ------------------------------------------------------------------------------------

CRotatingPart::CRotatingPart() = default;
CRotatingPart::~CRotatingPart() = default;

// While a turn runs the answer is true and `remaining` keeps the value the caller passed in; the
// panel's own answer counts only when no turn is running.
bool CRotatingPart::IsInFlight(float& remaining) const
{
    if (m_remaining > 0.0f)
        return true;
    return CPanel::IsInFlight(remaining);
}

void CRotatingPart::FinishFlight()
{
    CPanel::FinishFlight();
    // On a piece at rest RotateStep returns at once, so finishing flights there does not run the
    // solution test.
    RotateStep(RotateTwoPartsMinigame::kFinishStep);
}

void CRotatingPart::Update(float dt)
{
    CPanel::Update(dt);
    // The frame time is used directly as an angle in radians, which gives the speed of 1 radian a
    // second: a turn takes about 0.785 seconds.
    RotateStep(dt);
}

// Only records the direction and the angle to go; Update plays the turn through RotateStep. The
// direction is stored per turn, so it cannot change halfway.
bool CRotatingPart::StartTurn(bool clockwise)
{
    if (m_remaining > 0.0f)
        return false; // a command during a turn is dropped
    m_clockwise = clockwise;
    m_remaining = RotateTwoPartsMinigame::kEighthTurn;
    return true;
}

// Plays part of a turn and ends it when nothing is left. With steps of 0.5, the first leaves about
// 0.285, the second is cut to 0.285, and the piece has turned 45 degrees in all, not 57.
void CRotatingPart::RotateStep(float step)
{
    if (m_remaining <= 0.0f)
        return;
    // Without this cut a long frame would carry the piece past its eighth of a turn. It also makes
    // the subtraction below end on exactly zero, so FinishRotation runs in the same call, once a
    // turn.
    if (m_remaining < step)
        step = m_remaining;
    m_remaining -= step;
    Rotate(m_clockwise ? step : -step);
    if (m_remaining <= 0.0f)
        FinishRotation();
}

void CRotatingPart::FinishRotation()
{
    // The angle is read back from the real rotation and rounded, because CheckSolved compares
    // whole degrees for equality. A rotation of 404.99 degrees rounds to 405 and is stored as 45;
    // one of -45.01 rounds to -45 and is stored as 315.
    const float degrees = GetRotation() * 180.0f / RotateTwoPartsMinigame::kPi;
    const int32_t n = int32_t(std::floor(degrees + 0.5f));
    m_CurrentAngle = ((n % 360) + 360) % 360;
    // A piece with no minigame above it still records its angle; just the test is left out.
    if (std::shared_ptr<CRotateTwoPartsMinigame> game = GetMinigame())
        game->CheckSolved();
}

// The weak pointer keeps the piece from owning its ancestor. When it is empty or expired the
// search upwards runs again, so a failed search is repeated on the next call.
std::shared_ptr<CRotateTwoPartsMinigame> CRotatingPart::GetMinigame()
{
    if (std::shared_ptr<CRotateTwoPartsMinigame> cached = m_minigame.lock())
        return cached;
    std::shared_ptr<CRotateTwoPartsMinigame> found = FindAncestorOfClass<CRotateTwoPartsMinigame>(*this);
    m_minigame = found;
    return found;
}

// Sets the recorded angle and the drawn rotation together, and runs no solution test, unlike the
// end of a turn. InitGame and SolveOnSkip count on this, as they place pieces one by one and must
// not have the board judged in between.
void CRotatingPart::PlaceAt(int32_t degrees)
{
    m_CurrentAngle = degrees;
    SetRotation(RotateTwoPartsMinigame::Radians(degrees));
    // Otherwise the next Update would carry on the old turn from the new angle.
    m_remaining = 0.0f;
}

// ---- CRotateTwoPartsMinigame --------------------------------------------------------------------------

CRotateTwoPartsMinigame::CRotateTwoPartsMinigame() = default;
CRotateTwoPartsMinigame::~CRotateTwoPartsMinigame() = default;

// The two colours are tested independently, so state "both" turns both lists. A solved colour is
// left out, which keeps its pieces where they were when it was reported. The result of StartTurn
// is not used: a piece in mid-turn goes on with that turn while its resting neighbours start.
void CRotateTwoPartsMinigame::RotateSide(PartList& yellow, PartList& blue, bool clockwise)
{
    if (!IsActive())
        return;
    if (!m_YellowCorrect && (m_CurrentState == kStateYellow || m_CurrentState == kStateBoth))
        for (reference_ptr<CRotatingPart>& entry : yellow)
            if (std::shared_ptr<CRotatingPart> part = entry.Lock())
                part->StartTurn(clockwise);
    if (!m_BlueCorrect && (m_CurrentState == kStateBlue || m_CurrentState == kStateBoth))
        for (reference_ptr<CRotatingPart>& entry : blue)
            if (std::shared_ptr<CRotatingPart> part = entry.Lock())
                part->StartTurn(clockwise);
}

void CRotateTwoPartsMinigame::RotateLeftPart()
{
    RotateSide(m_LeftYellowParts, m_LeftBlueParts, m_RotateLeftClockwise);
}

void CRotateTwoPartsMinigame::RotateRightPart()
{
    RotateSide(m_RightYellowParts, m_RightBlueParts, m_RotateRightClockwise);
}

void CRotateTwoPartsMinigame::SetState(int32_t state)
{
    // A refused command leaves the state and the visibility as they were, so the two stay in step.
    if (!IsActive())
        return;
    m_CurrentState = state;
    RefreshStateVisibility();
}

void CRotateTwoPartsMinigame::SetStateYellow()
{
    SetState(kStateYellow);
}

void CRotateTwoPartsMinigame::SetStateBlue()
{
    SetState(kStateBlue);
}

void CRotateTwoPartsMinigame::SetStateBoth()
{
    SetState(kStateBoth);
}

// Visibility follows the chosen state alone, not the solved flags: in state yellow the blue pieces
// are hidden even when blue is solved. It has to run after each change of m_CurrentState.
void CRotateTwoPartsMinigame::RefreshStateVisibility()
{
    const bool yellow = m_CurrentState == kStateYellow || m_CurrentState == kStateBoth;
    const bool blue = m_CurrentState == kStateBlue || m_CurrentState == kStateBoth;
    for (PartList* list : {&m_LeftYellowParts, &m_RightYellowParts})
        for (reference_ptr<CRotatingPart>& entry : *list)
            if (std::shared_ptr<CRotatingPart> part = entry.Lock())
                part->SetVisible(yellow);
    for (PartList* list : {&m_LeftBlueParts, &m_RightBlueParts})
        for (reference_ptr<CRotatingPart>& entry : *list)
            if (std::shared_ptr<CRotatingPart> part = entry.Lock())
                part->SetVisible(blue);
}

void CRotateTwoPartsMinigame::CheckSolved()
{
    // An entry that does not resolve counts as wrong: only the skip solves its colour.
    auto solved = [](std::initializer_list<PartList*> lists) {
        // A colour whose lists are both empty keeps this value and so counts as solved at the
        // first test.
        bool all = true;
        for (PartList* list : lists)
            for (reference_ptr<CRotatingPart>& entry : *list) {
                std::shared_ptr<CRotatingPart> part = entry.Lock();
                // Recorded angles lie in 0 .. 359, so the correct angle is brought into the same
                // range first; a "Correct Angle" of 360 then matches a piece at 0.
                if (!part ||
                    part->m_CurrentAngle != RotateTwoPartsMinigame::OnTheCircle(part->m_CorrectAngle))
                    all = false;
            }
        return all;
    };
    const bool yellow = solved({&m_RightYellowParts, &m_LeftYellowParts});
    const bool blue = solved({&m_RightBlueParts, &m_LeftBlueParts});
    // The flags latch: once set, a colour stays solved. Each is set before its event is raised, so
    // a test started from within the event does not report the colour a second time.
    if (!m_BlueCorrect && blue) {
        m_BlueCorrect = true;
        FireEvent("OnBlueSolved");
    }
    if (!m_YellowCorrect && yellow) {
        m_YellowCorrect = true;
        FireEvent("OnYellowSolved");
    }
    // The latched flags are tested, not the results above, so the colours may be solved at
    // different times.
    if (m_BlueCorrect && m_YellowCorrect)
        FinishGame();
}

void CRotateTwoPartsMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    // A value outside 0 .. 2 would match none of the state tests, so no piece would turn and a
    // refresh would hide them all.
    KeepSavedStateInRange(*this, "CRotateTwoPartsMinigame::PostLoad",
                          {{"Current State", &m_CurrentState, kStateYellow, kStateBoth}});
}

void CRotateTwoPartsMinigame::InitGame()
{
    // The lists are held by reference, so the deal below works on the members' own entries.
    struct Group {
        PartList& parts;
        uint32_t correct;
        const char* field;
    } groups[] = {{m_RightYellowParts, m_RightYellowCorrectRotation, "Right Yellow Correct Rotation"},
                  {m_LeftYellowParts, m_LeftYellowCorrectRotation, "Left Yellow Correct Rotation"},
                  {m_RightBlueParts, m_RightBlueCorrectRotation, "Right Blue Correct Rotation"},
                  {m_LeftBlueParts, m_LeftBlueCorrectRotation, "Left Blue Correct Rotation"}};
    // The pieces stand on whole eighths of a turn: a correct rotation between two is one no play reaches.
    for (const Group& group : groups)
        if (!group.parts.empty() && RotateTwoPartsMinigame::OnTheCircle(group.correct) % 45 != 0) {
            // A rotation of 405 passes, being 45 on the circle; 100 leaves 10 and is warned of.
            // The check stands before the "Loaded" test, so it runs on every InitGame, not just at
            // the deal.
            std::shared_ptr<CHierarchy> map = GetOwner();
            TOVIK_LOG(this, LOG_WARNING, "CRotateTwoPartsMinigame::InitGame",
                      "map '%s', '%s': \"%s\" %u is no whole eighth of a turn, which the pieces turn by; "
                      "only a skip solves them",
                      map ? map->GetName().c_str() : "", GetName().c_str(), group.field,
                      unsigned(group.correct));
        }
    // "Loaded" is a bound field: when it comes back true, the angles and solved flags already
    // there are kept, not dealt anew.
    if (m_Loaded)
        return;
    for (Group& group : groups) {
        // A start other than the correct angle (360 is 0); any start when the correct angle is none of the
        // eight.
        const int32_t correct = RotateTwoPartsMinigame::OnTheCircle(group.correct);
        // Drawn once per group, so all pieces of a group start at the same angle. At most one of
        // the eight angles equals the correct one, so a redraw can always succeed.
        int32_t start = 0;
        do
            start = BoardRandomIndex(8) * 45;
        while (start == correct);
        for (reference_ptr<CRotatingPart>& entry : group.parts)
            if (std::shared_ptr<CRotatingPart> part = entry.Lock()) {
                // The group's rotation replaces whatever "Correct Angle" the piece had; from here
                // on CheckSolved and SolveOnSkip read the piece's own value.
                part->m_CorrectAngle = correct;
                part->PlaceAt(start);
            }
    }
    m_Loaded = true;
}

void CRotateTwoPartsMinigame::SolveOnSkip()
{
    // PlaceAt also drops running turns, so no piece moves off its correct angle or starts a
    // solution test afterwards.
    for (PartList* list : {&m_RightYellowParts, &m_LeftYellowParts, &m_RightBlueParts, &m_LeftBlueParts})
        for (reference_ptr<CRotatingPart>& entry : *list)
            if (std::shared_ptr<CRotatingPart> part = entry.Lock())
                part->PlaceAt(part->m_CorrectAngle);
    // Set directly and not through CheckSolved, so a skip raises neither colour event. Unresolved
    // entries do not hold it up either.
    m_YellowCorrect = true;
    m_BlueCorrect = true;
    if (IsActive()) {
        // State "both" makes the pieces of both colours visible, whichever colour was chosen
        // before.
        m_CurrentState = kStateBoth;
        RefreshStateVisibility();
    }
    // Last, so that angles, flags and visibility are final when the game finishes.
    FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CRotatingPart, 0)
{
    bind.Field("Current Angle", &CRotatingPart::m_CurrentAngle, FIELD_EDITOR_1);
    bind.Field("Correct Angle", &CRotatingPart::m_CorrectAngle, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CRotateTwoPartsMinigame, 0)
{
    bind.Field("Left Yellow Parts", &CRotateTwoPartsMinigame::m_LeftYellowParts);
    bind.Field("Right Yellow Parts", &CRotateTwoPartsMinigame::m_RightYellowParts);
    bind.Field("Left Blue Parts", &CRotateTwoPartsMinigame::m_LeftBlueParts);
    bind.Field("Right Blue Parts", &CRotateTwoPartsMinigame::m_RightBlueParts);
    bind.Field("Left Yellow Correct Rotation", &CRotateTwoPartsMinigame::m_LeftYellowCorrectRotation);
    bind.Field("Right Yellow Correct Rotation", &CRotateTwoPartsMinigame::m_RightYellowCorrectRotation);
    bind.Field("Left Blue Correct Rotation", &CRotateTwoPartsMinigame::m_LeftBlueCorrectRotation);
    bind.Field("Right Blue Correct Rotation", &CRotateTwoPartsMinigame::m_RightBlueCorrectRotation);
    bind.Field("Rotate Left Clockwise", &CRotateTwoPartsMinigame::m_RotateLeftClockwise);
    bind.Field("Rotate Right Clockwise", &CRotateTwoPartsMinigame::m_RotateRightClockwise);
    bind.Field("Yellow Correct", &CRotateTwoPartsMinigame::m_YellowCorrect, FIELD_EDITOR_1);
    bind.Field("Blue Correct", &CRotateTwoPartsMinigame::m_BlueCorrect, FIELD_EDITOR_1);
    bind.Field("Current State", &CRotateTwoPartsMinigame::m_CurrentState, FIELD_EDITOR_1);
    bind.Field("Loaded", &CRotateTwoPartsMinigame::m_Loaded, FIELD_EDITOR_1);
    // The commands are bound under these strings, so a method can be renamed as long as its string
    // stays.
    bind.Function(MakeFunctionDef("RotateLeftPart", &CRotateTwoPartsMinigame::RotateLeftPart));
    bind.Function(MakeFunctionDef("RotateRightPart", &CRotateTwoPartsMinigame::RotateRightPart));
    bind.Function(MakeFunctionDef("SetStateYellow", &CRotateTwoPartsMinigame::SetStateYellow));
    bind.Function(MakeFunctionDef("SetStateBlue", &CRotateTwoPartsMinigame::SetStateBlue));
    bind.Function(MakeFunctionDef("SetStateBoth", &CRotateTwoPartsMinigame::SetStateBoth));
    bind.Group("Events");
    // The two slot names must match the strings that CheckSolved passes to FireEvent.
    bind.EventSlot("OnBlueSolved").Values(&MakeActionClassList);
    bind.EventSlot("OnYellowSolved").Values(&MakeActionClassList);
    bind.Group(std::string());
}

} // namespace Tovik
