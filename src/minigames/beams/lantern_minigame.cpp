// The lantern minigame: the smooth one-state turn of a piece on a click, the scramble dealt once per saved
// game, the solution test that finishes the game once, the skip that turns every piece on to state 0, and
// the binding block.
#include "minigames/beams/lantern_minigame.h"

#include "core/string_utils.h"
#include "game/board_kit/board_random.h"
#include "input/cursor.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace LanternMinigame {
namespace {
constexpr float kFullTurn = 6.2831855f;
constexpr float kHalfTurn = 3.1415927f;
constexpr int32_t kOverCursorContext = 6;
// A speed of 0 or less would never end a turn: such a piece turns at once.
constexpr float kAtOnce = 1.0e9f;
} // namespace
} // namespace LanternMinigame

// ---- CLanternPart -------------------------------------------------------------------------------------

CLanternPart::CLanternPart() = default;
CLanternPart::~CLanternPart() = default;

float CLanternPart::StateAngle() const
{
    return HasValidStates() ? LanternMinigame::kFullTurn / float(m_StatesCount) : 0.0f;
}

void CLanternPart::Update(float dt)
{
    // The panel's own update is not run: the piece only turns.
    if (!(m_CurrentRotate > 0.0f))
        return;
    const float speed =
        std::max(m_RotateSpeed > 0.0f ? m_RotateSpeed : LanternMinigame::kAtOnce, m_hurriedSpeed);
    float step = speed * LanternMinigame::kHalfTurn / 180.0f * dt;
    if (step > m_CurrentRotate)
        step = m_CurrentRotate;
    m_CurrentRotate -= step;
    if (m_CurrentRotate <= 0.0f) {
        m_CurrentRotate = 0.0f;
        m_hurriedSpeed = 0.0f;
        m_CurrentPosition += 1;
        if (m_CurrentPosition >= m_StatesCount)
            m_CurrentPosition = 0;
    }
    Rotate(step);
}

void CLanternPart::HurryTurn(float seconds)
{
    if (m_CurrentRotate > 0.0f && seconds > 0.0f)
        m_hurriedSpeed = m_CurrentRotate * 180.0f / LanternMinigame::kHalfTurn / seconds;
}

void CLanternPart::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CPanel::HandleMouseEnter(from, position);
    if (m_OverCursor != 0)
        if (std::shared_ptr<CCursor> cursor = MinigameCursor())
            cursor->SetCursorType(LanternMinigame::kOverCursorContext, uint32_t(m_OverCursor));
}

void CLanternPart::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CPanel::HandleMouseLeave(to, position);
    if (m_OverCursor != 0)
        if (std::shared_ptr<CCursor> cursor = MinigameCursor())
            cursor->SetImageByName(LanternMinigame::kOverCursorContext, std::string());
}

void CLanternPart::HandleMouseClick(int32_t kind, const vec2* position)
{
    CPanel::HandleMouseClick(kind, position);
    if (kind != kClickLeft && kind != kClickTouch)
        return;
    // A piece whose state count was refused at load never turns.
    if (!(m_CurrentRotate > 0.0f) && HasValidStates())
        m_CurrentRotate = StateAngle();
}

// ---- CLanternMinigame ---------------------------------------------------------------------------------

CLanternMinigame::CLanternMinigame() = default;
CLanternMinigame::~CLanternMinigame()
{
    m_parts.clear();
}

bool CLanternMinigame::IsInFlight(float& remaining) const
{
    if (IsTurnPending())
        return true;
    return CBaseMinigame::IsInFlight(remaining);
}

void CLanternMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    for (const std::shared_ptr<CLanternPart>& part : m_parts)
        if (part->IsTurning())
            part->Update(LanternMinigame::kAtOnce);
    FinishWhenSolved();
}

bool CLanternMinigame::IsTurnPending() const
{
    for (const std::shared_ptr<CLanternPart>& part : m_parts)
        if (part->IsTurning())
            return true;
    return false;
}

void CLanternMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    std::vector<std::weak_ptr<CLanternPart>> found;
    CollectInSubtreeOfClass(std::static_pointer_cast<CHierarchyObject>(GetSelf()), found);
    for (std::weak_ptr<CLanternPart>& entry : found) {
        std::shared_ptr<CLanternPart> part = entry.lock();
        if (!part)
            continue;
        // A designer's count that no turn can go through is refused: the piece stays out of the game
        // (it counts as in place and never turns).
        if (!part->HasValidStates()) {
            WarnOfField(*part, "CLanternMinigame::PostLoad", "States count",
                        StringPrintf("%d is outside 1 .. %d; the piece is left out of the game",
                                     int(part->m_StatesCount), int(CLanternPart::kMaxStates)));
            continue;
        }
        KeepPartInReach(*part);
        if (!(part->m_RotateSpeed > 0.0f))
            WarnOfField(*part, "CLanternMinigame::PostLoad", "Rotate speed",
                        StringPrintf("%g; the piece turns at once", double(part->m_RotateSpeed)));
        m_parts.push_back(part);
    }
    if (m_parts.empty() && !m_Finished) {
        if (found.empty())
            WarnOfMapObject(*this, "CLanternMinigame::PostLoad",
                            "holds no piece (\"CLanternPart\"); only a skip finishes the game");
        else
            WarnOfField(*this, "CLanternMinigame::PostLoad", "States count",
                        "of every piece is outside 1 .. " + std::to_string(CLanternPart::kMaxStates) +
                            ", so every piece is left out of the game; only a skip finishes it");
    }
}

void CLanternMinigame::KeepPartInReach(CLanternPart& part) const
{
    constexpr const char* kWhere = "CLanternMinigame::PostLoad";
    using LanternMinigame::kFullTurn;
    // A skip turns a piece by up to one whole turn (360 degrees).
    part.m_RotateSpeed = KeepAnimationSpeed(part, kWhere, "Rotate speed", part.m_RotateSpeed, 360.0f,
                                            CLanternPart::kDefaultRotateSpeed);
    // What is left of a turn is at most a whole turn (a skip's), and the piece stands on one of its states.
    part.m_CurrentRotate =
        KeepFloatFieldWithin(part, kWhere, "Current rotate", part.m_CurrentRotate, 0.0f, kFullTurn);
    // The scramble leaves a piece of one state on state 1, which its one turn brings home. A piece of more
    // states stands on its states' round: a position outside it stands where its remainder does (-1 on the
    // last state), not on the home state a bound would put it on, which would leave the game solved.
    if (part.m_StatesCount > 1)
        part.m_CurrentPosition =
            KeepFieldWrapped(part, kWhere, "Current position", part.m_CurrentPosition, part.m_StatesCount);
    else
        KeepSavedStateInRange(part, kWhere, {{"Current position", &part.m_CurrentPosition, 0, 1}});
    KeepRotationInReach(part, kWhere);
}

void CLanternMinigame::InitGame()
{
    if (m_IsLoaded)
        return;
    for (const std::shared_ptr<CLanternPart>& part : m_parts) {
        const int32_t n = part->m_StatesCount;
        const float x = BoardRandomFraction();
        const int32_t state = int32_t(float(n - 1) * x) + 1;
        part->m_CurrentPosition = state;
        const float angle = LanternMinigame::kFullTurn * float(state) / float(n);
        part->m_InitialPos = angle;
        part->SetRotation(angle);
    }
    m_IsLoaded = true;
}

void CLanternMinigame::CheckStartingBoard()
{
    // The pieces as they will be played, scrambled at the start or as a save left them: each stands on its
    // home state, or a turn left pending brings it there, so the game finishes with no move.
    if (!m_IsLoaded || m_parts.empty())
        return;
    const CLanternPart* turning = nullptr;
    bool oneState = true;
    for (const std::shared_ptr<CLanternPart>& part : m_parts) {
        int32_t lands = part->m_CurrentPosition;
        if (part->IsTurning()) {
            // A turn a save caught under way is the player's own move (only a start's is the board's),
            // unless the piece has no other state to turn from.
            if (!GetFirstTimeStarted() && part->m_StatesCount > 1)
                return;
            lands = lands + 1 >= part->m_StatesCount ? 0 : lands + 1;
            if (!turning)
                turning = part.get();
        }
        if (lands != 0)
            return;
        oneState = oneState && part->m_StatesCount == 1;
    }
    constexpr const char* kWhere = "CLanternMinigame::CheckStartingBoard";
    const CLanternPart& first = *m_parts.front();
    if (oneState)
        WarnStartsSolved(
            first, kWhere, "States count",
            "1 of every piece leaves it no state but its home, where it stands or its turn ends");
    else if (turning)
        WarnStartsSolved(*turning, kWhere, "Current rotate",
                         StringPrintf("%g ends a turn on the home state, where every other piece stands",
                                      double(turning->m_CurrentRotate)));
    else
        WarnStartsSolved(first, kWhere, "Current position",
                         StringPrintf("%d stands the piece on its home state, as every other piece stands",
                                      int(first.m_CurrentPosition)));
}

bool CLanternMinigame::IsSolved() const
{
    for (const std::shared_ptr<CLanternPart>& part : m_parts)
        if (part->m_CurrentPosition != 0)
            return false;
    return true;
}

void CLanternMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    FinishWhenSolved();
}

void CLanternMinigame::FinishWhenSolved()
{
    // Not before the scramble: the pieces of a game not yet set up all stand in state 0.
    if (m_IsLoaded && IsSolved() && !m_parts.empty()) {
        // Emptied first, so that the finish happens once. The finished game's hit test then keeps every
        // click off its pieces, so that a board ticked as solved, also after a restart, stays as solved.
        m_parts.clear();
        FinishGame();
    }
}

void CLanternMinigame::FinishGame()
{
    for (const std::shared_ptr<CLanternPart>& part : m_parts)
        part->SetNoInput(true);
    CBaseMinigame::FinishGame();
}

void CLanternMinigame::SolveOnSkip()
{
    // A lantern with no piece in the game has nothing to turn.
    if (m_parts.empty()) {
        FinishGame();
        return;
    }
    for (const std::shared_ptr<CLanternPart>& part : m_parts) {
        const int32_t a = part->m_CurrentPosition;
        const int32_t n = part->m_StatesCount;
        const float step = part->StateAngle();
        if (part->IsTurning()) {
            // Mid-turn the state has not advanced yet and part of its step is already turned: what is
            // left of this turn plus the whole states after it, so the piece still ends on state 0.
            part->m_CurrentRotate += step * float(n - a - 1);
        } else if (a != 0) {
            part->m_CurrentRotate = step * float(n - a);
        } else {
            continue;
        }
        part->m_CurrentPosition = n - 1;
        if (!(part->m_CurrentRotate > 0.0f)) {
            part->m_CurrentRotate = 0.0f;
            part->m_CurrentPosition = 0;
        }
        // The pieces turn together, in no longer than the skip's show whatever their "Rotate speed".
        part->HurryTurn(kSkipShowDuration);
    }
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CLanternPart, 0)
{
    bind.Field("States count", &CLanternPart::m_StatesCount).Description("Rotation states");
    bind.Field("Rotate speed", &CLanternPart::m_RotateSpeed)
        .Description("Rotation speed expressed in degrees per second");
    bind.Field("Current position", &CLanternPart::m_CurrentPosition, FIELD_EDITOR_1);
    bind.Field("Current rotate", &CLanternPart::m_CurrentRotate, FIELD_EDITOR_1);
    bind.Field("Initial Pos", &CLanternPart::m_InitialPos, FIELD_EDITOR_1);
    bind.Field("Over cursor", &CLanternPart::m_OverCursor, FIELD_EDITOR_40);
}

TOVIK_IMPLEMENT_CLASS(CLanternMinigame, 0)
{
    bind.Field("Is loaded", &CLanternMinigame::m_IsLoaded, FIELD_EDITOR_1);
}

} // namespace Tovik
