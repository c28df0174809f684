// The padlock minigame: the pieces' states and order, the padlock's turn and landing, the buttons' wiring,
// the win test, the skip, and the binding blocks.
#include "minigames/locks/padlock_minigame.h"

#include "hierarchy/hierarchy.h"
#include "minigames/framework/board_helpers.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "reflection/function_bind.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Tovik {

namespace PadlockMinigame {
namespace {
constexpr float kPadlockFullTurn = 6.2831855f;
constexpr char kButtonPressed[] = "PadlockButtonPressed";

// The turn from start to end brought to within one full turn in the given direction: a left turn never
// increases the angle, a right turn never decreases it, and a turn of whole turns stays one full turn.
float TurnInDirection(float start, float end, bool left)
{
    // Example: a left turn from 0.5 to 6.0 has a change of 5.5. That is positive, so 2π comes off
    // and the result is 0.5 - 0.783 = -0.283, the same place as 6.0 but reached by decreasing the
    // angle.
    const float change = end - start;
    // fmod keeps the sign of the change, so the remainder can point against the wanted direction;
    // the branches below correct that.
    float turn = std::fmod(change, kPadlockFullTurn);
    if (left) {
        if (turn > 0.0f)
            turn -= kPadlockFullTurn;
        else if (turn == 0.0f && change < 0.0f)
            turn = -kPadlockFullTurn;
    } else {
        if (turn < 0.0f)
            turn += kPadlockFullTurn;
        else if (turn == 0.0f && change > 0.0f)
            turn = kPadlockFullTurn;
    }
    // The result may lie outside 0 .. 2π. It has to, because Update interpolates straight from
    // start to end, and a wrapped end would send the padlock round the other way.
    return start + turn;
}

// The angle brought into 0 .. 2π.
float NormalisedAngle(float angle)
{
    float wrapped = std::fmod(angle, kPadlockFullTurn);
    if (wrapped < 0.0f)
        wrapped += kPadlockFullTurn;
    return wrapped;
}
} // namespace
} // namespace PadlockMinigame

// ---- CPadlockPiece ------------------------------------------------------------------------------------

CPadlockPiece::CPadlockPiece() = default;
CPadlockPiece::~CPadlockPiece() = default;

void CPadlockPiece::ShowState()
{
    SetTextureName(m_CurrentState == 0 ? m_TextureState0 : m_TextureState1);
}

// "Initial state" is a bound field, so the -1 written here travels with the object: a later load
// finds it negative and keeps "Current state". The flag must be taken before that overwrite, or
// StateField would name the wrong field.
void CPadlockPiece::PostLoad()
{
    CPanel::PostLoad();
    m_stateFromInitial = m_InitialState >= 0;
    if (m_stateFromInitial) {
        m_CurrentState = m_InitialState;
        m_InitialState = -1;
    }
    ShowState();
}

void CPadlockPiece::ToggleState()
{
    m_CurrentState = 1 - m_CurrentState;
    ShowState();
}

bool ComparePadlockPieceNumbers(const std::shared_ptr<CPadlockPiece>& a,
                                const std::shared_ptr<CPadlockPiece>& b)
{
    return a && b && a->m_PieceNumber < b->m_PieceNumber;
}

// ---- CPadlockObject -----------------------------------------------------------------------------------

CPadlockObject::CPadlockObject() = default;
CPadlockObject::~CPadlockObject() = default;

// "loaded" and "Base rotation" are both bound. A padlock loaded after it has been turned therefore
// keeps its first angle as the base; taking the turned angle would shift every end angle computed
// in RotateBy.
void CPadlockObject::PostLoad()
{
    CPanel::PostLoad();
    if (!m_Loaded) {
        m_BaseRotation = GetRotation();
        m_Loaded = true;
    }
}

// Runs from both PostLoad and OnGameStarted of the game, so the list is emptied first; otherwise
// each piece would be listed twice and the positions would no longer match.
void CPadlockObject::CollectPieces()
{
    m_pieces.clear();
    std::vector<std::weak_ptr<CPadlockPiece>> found;
    CollectInMapOfClass(*this, found);
    for (const std::weak_ptr<CPadlockPiece>& entry : found)
        if (std::shared_ptr<CPadlockPiece> piece = entry.lock())
            m_pieces.push_back(piece);
    // std::sort is not stable, so pieces that share a number have no guaranteed order among
    // themselves.
    std::sort(m_pieces.begin(), m_pieces.end(), ComparePadlockPieceNumbers);
}

// The count is a divisor in RotateBy and Update, so it must not be 0, and a landing indexes the
// list with 0 .. count - 1, so the list must reach that far.
bool CPadlockObject::CanTurn() const
{
    return m_PiecesCount >= 1 && m_pieces.size() >= size_t(m_PiecesCount);
}

bool CPadlockObject::AllPiecesOpen() const
{
    for (const std::shared_ptr<CPadlockPiece>& piece : m_pieces)
        if (!piece->IsOpen())
            return false;
    return true;
}

// The state is set, not toggled, so a piece that is already open stays open. A turn in progress
// stops where it is, since Update returns once all pieces are open.
void CPadlockObject::OpenAllPieces()
{
    for (const std::shared_ptr<CPadlockPiece>& piece : m_pieces) {
        piece->m_CurrentState = 1;
        piece->ShowState();
    }
}

// Left adds to the position and right subtracts. The target is deliberately not wrapped: with 8
// positions, current 6 and left 3 it is 9, three steps away, and it lands on 1. Wrapped early it
// would look five steps away, and a whole round would equal the current piece and not count as a
// turn.
void CPadlockObject::RotateBy(bool left, int count)
{
    if (IsTurning() || m_pieces.empty() || AllPiecesOpen() || !CanTurn())
        return;
    // A count beyond the int range keeps its position modulo the positions.
    int64_t target = int64_t(m_CurrentPiece) + (left ? int64_t(count) : -int64_t(count));
    // The sum is made in 64 bits so that it can be tested before narrowing. With 8 positions,
    // current 3 and left 2147483647, the remainder 7 gives target 10, which lands on 2.
    if (target > std::numeric_limits<int32_t>::max() || target < std::numeric_limits<int32_t>::min())
        target = int64_t(m_CurrentPiece) + (left ? 1 : -1) * (int64_t(count) % m_PiecesCount);
    // Making the target differ from the current piece is what starts the turn: IsTurning compares
    // the two, and further calls are refused until they are equal again.
    m_TargetPiece = int32_t(target);
    m_StartRotation = GetRotation();
    // The end angle is computed from the base, not from the present angle, so rounding does not
    // build up over many turns. Higher positions have smaller angles, which is why a left turn
    // decreases the angle.
    const float end =
        m_BaseRotation - (PadlockMinigame::kPadlockFullTurn / float(m_PiecesCount)) * float(m_TargetPiece);
    m_EndRotation = PadlockMinigame::TurnInDirection(m_StartRotation, end, left);
    m_AnimationTime = 0.0f;
}

void CPadlockObject::Update(float dt)
{
    CPanel::Update(dt);
    // The turn's fields are bound, so a turn can also come from loaded data without passing
    // through RotateBy; its conditions are therefore tested again here.
    if (!IsTurning() || m_pieces.empty() || AllPiecesOpen() || !CanTurn())
        return;
    m_AnimationTime += dt;
    // The time depends on the number of positions passed: 3 positions at 0.2 each take 0.6. The
    // subtraction is done in 64 bits so that far apart values cannot overflow.
    const float duration =
        float(std::llabs(int64_t(m_TargetPiece) - int64_t(m_CurrentPiece))) * m_PieceRotationTime;
    // With a rotation time of 0 the duration is never greater than the elapsed time, so the turn
    // lands at once and the division below is not reached.
    if (duration > m_AnimationTime) {
        SetRotation(m_StartRotation + (m_AnimationTime / duration) * (m_EndRotation - m_StartRotation));
        return;
    }
    // The last frame usually overshoots the duration, so the exact end angle is set instead of an
    // interpolated one.
    SetRotation(m_EndRotation);
    // The remainder of a negative number is negative in C++: target -1 of 8 gives -1, and adding 8
    // makes it position 7.
    int32_t landed = m_TargetPiece % m_PiecesCount;
    if (landed < 0)
        landed += m_PiecesCount;
    // Setting both fields to the same position ends the turn, so IsTurning is false by the time
    // the piece flips.
    m_CurrentPiece = landed;
    m_TargetPiece = landed;
    SetRotation(PadlockMinigame::NormalisedAngle(GetRotation()));
    // Only the piece where the turn stops flips; the positions passed over do not.
    m_pieces[size_t(landed)]->ToggleState();
}

// ---- CPadlockButton -----------------------------------------------------------------------------------

CPadlockButton::CPadlockButton() = default;
CPadlockButton::~CPadlockButton() = default;

// ---- CPadlockMinigame ---------------------------------------------------------------------------------

CPadlockMinigame::CPadlockMinigame() = default;
CPadlockMinigame::~CPadlockMinigame() = default;

// The piece list is not a bound field, so after a load it has to be rebuilt before a turn in
// progress can go on.
void CPadlockMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    if (std::shared_ptr<CPadlockObject> padlock = m_Padlock.Lock())
        padlock->CollectPieces();
}

void CPadlockMinigame::OnGameStarted()
{
    CBaseMinigame::OnGameStarted();
    std::vector<std::weak_ptr<CPadlockObject>> padlocks;
    CollectInMapOfClass(*this, padlocks);
    std::shared_ptr<CPadlockObject> padlock = padlocks.empty() ? nullptr : padlocks.front().lock();
    if (!padlock)
        return;
    m_Padlock = padlock;
    std::vector<std::weak_ptr<CPadlockButton>> buttons;
    CollectInMapOfClass(*this, buttons);
    std::shared_ptr<CRttiClass> self = GetSelf();
    for (const std::weak_ptr<CPadlockButton>& entry : buttons)
        if (std::shared_ptr<CPadlockButton> button = entry.lock())
            button->ConnectTriggerOnce("OnClick", self, PadlockMinigame::kButtonPressed);
    padlock->CollectPieces();
    // These checks only log. The buttons stay wired, and it is the CanTurn test in RotateBy that
    // makes their clicks do nothing. A count below 1 is sorted out first, so the second message
    // can only mean too few pieces.
    if (padlock->m_PiecesCount < 1)
        TOVIK_LOG(this, LOG_ERROR, "CPadlockMinigame::OnGameStarted",
                  "'%s': padlock '%s' has \"Pieces count\" %d (at least 1 is needed); its buttons do nothing",
                  GetName().c_str(), padlock->GetName().c_str(), int(padlock->m_PiecesCount));
    else if (!padlock->CanTurn())
        TOVIK_LOG(this, LOG_ERROR, "CPadlockMinigame::OnGameStarted",
                  "'%s': padlock '%s' has \"Pieces count\" %d but %u pieces; its buttons do nothing",
                  GetName().c_str(), padlock->GetName().c_str(), int(padlock->m_PiecesCount),
                  unsigned(padlock->GetPieces().size()));
}

// Only warns; the finish itself comes from Update. The empty list is handled first because the
// other branch reads the first piece.
void CPadlockMinigame::CheckStartingBoard()
{
    // Every piece open before any turn (or none to open): the first frame finishes the game.
    std::shared_ptr<CPadlockObject> padlock = m_Padlock.Lock();
    if (!padlock || !padlock->AllPiecesOpen())
        return;
    if (padlock->GetPieces().empty()) {
        WarnStartsSolved(*padlock, "CPadlockMinigame::CheckStartingBoard", "Pieces count",
                         std::to_string(padlock->m_PiecesCount) + ": the map holds no piece to open");
    } else {
        // A map's start names the field its maker set on the pieces, a save the one it holds for them.
        const CPadlockPiece& first = *padlock->GetPieces().front();
        WarnStartsSolved(first, "CPadlockMinigame::CheckStartingBoard", first.StateField(),
                         "is 1, open, on every piece of '" + padlock->GetName() + "'");
    }
}

// A click during a turn is dropped, not queued, because RotateBy refuses it.
void CPadlockMinigame::PadlockButtonPressed(const SEventCallInfo& info)
{
    std::shared_ptr<CPadlockButton> button = CastByClassDescriptor<CPadlockButton>(info.sender);
    if (!button)
        return;
    if (std::shared_ptr<CPadlockObject> padlock = m_Padlock.Lock())
        padlock->RotateBy(button->m_LeftRotation, button->m_ElementCount);
}

void CPadlockMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    std::shared_ptr<CPadlockObject> padlock = m_Padlock.Lock();
    // FinishGame does nothing before the start or once the game is finished.
    if (padlock && padlock->AllPiecesOpen())
        FinishGame();
}

// FinishGame stands outside the test, so a skip also finishes a game with no padlock bound.
void CPadlockMinigame::SolveOnSkip()
{
    if (std::shared_ptr<CPadlockObject> padlock = m_Padlock.Lock())
        padlock->OpenAllPieces();
    FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CPadlockMinigame, 0)
{
    // The name must be the one passed to ConnectTriggerOnce in OnGameStarted, hence the shared
    // constant.
    bind.Function(MakeFunctionDef(PadlockMinigame::kButtonPressed, &CPadlockMinigame::PadlockButtonPressed));
    bind.Field("Padlock", &CPadlockMinigame::m_Padlock);
}

TOVIK_IMPLEMENT_CLASS(CPadlockObject, 0)
{
    bind.Field("Pieces count", &CPadlockObject::m_PiecesCount);
    bind.Field("Current piece", &CPadlockObject::m_CurrentPiece);
    bind.Field("Target piece", &CPadlockObject::m_TargetPiece);
    bind.Field("Base rotation", &CPadlockObject::m_BaseRotation);
    bind.Field("Piece rotation time", &CPadlockObject::m_PieceRotationTime);
    bind.Field("loaded", &CPadlockObject::m_Loaded);
    // Start, end and elapsed time are bound together with the target piece, so a turn can be
    // resumed from the middle; without any one of them Update could not work out the angle.
    bind.Field("Start rotation", &CPadlockObject::m_StartRotation);
    bind.Field("End rotation", &CPadlockObject::m_EndRotation);
    bind.Field("AnimationTime", &CPadlockObject::m_AnimationTime);
}

TOVIK_IMPLEMENT_CLASS(CPadlockPiece, 0)
{
    bind.Field("Piece number", &CPadlockPiece::m_PieceNumber);
    bind.Field("Texture - state 0", &CPadlockPiece::m_TextureState0, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Texture - state 1", &CPadlockPiece::m_TextureState1, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Initial state", &CPadlockPiece::m_InitialState);
    bind.Field("Current state", &CPadlockPiece::m_CurrentState);
}

TOVIK_IMPLEMENT_CLASS(CPadlockButton, 0)
{
    bind.Field("Left rotation", &CPadlockButton::m_LeftRotation);
    bind.Field("Element count", &CPadlockButton::m_ElementCount);
}

} // namespace Tovik
