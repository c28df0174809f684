// The pipes: the pieces' openings by rotation state, their random start, eased quarter turns and clicks;
// the board's grid from the pieces' positions, the flow search with its colours and solved test, the wait
// before the finish, the skip, the reset, and the binding blocks.
#include "minigames/mazes/pipes_minigame.h"

#include "game/board_kit/board_random.h"
#include "game/board_kit/unsolved_start.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

#include <cmath>

namespace Tovik {

namespace PipesMinigame {

// Turns a click into a new rotation state and an eased turn; when the turn ends, the piece reports
// to its board, which traces the flow again, recolours the pieces and looks for a solve. The grid
// links the two classes: Pieces, SpreadFlow and the search for the origin and the outflow read it,
// so BuildGrid has to run before a trace. The flow marks are stored on the pieces, and TraceFlow
// rewrites them on each call, also when it serves as a mere test during the random draw. A solve
// starts a wait that Update counts down to FinishGame, while a skip turns the solution pieces back
// and finishes through that wait or, failing a sealed path, directly.
constexpr float kGridTolerance = 10.0f;
constexpr float kFinishWait = 2.0f;
const color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The side (0 up, 1 right, 2 down, 3 left) open in the piece's rotation state.
bool OpenTowards(const CPipesElement& piece, int side)
{
    // The order has to match the side numbers the IsOpen methods pass, clockwise from up; a
    // swapped pair would make openings disagree with the picture.
    const bool authored[4] = {piece.m_FlowUp, piece.m_FlowRight, piece.m_FlowDown, piece.m_FlowLeft};
    return SQuarterTurn::IsOpen(authored, piece.m_RotationState, side);
}

int RandomState()
{
    // A fraction of 0.6 gives floor(2.4) = 2. The result stays within 0 to 3 as long as the
    // fraction is below 1.
    return int(std::floor(4.0f * BoardRandomFraction()));
}

} // namespace PipesMinigame

// ---- CPipesElement ------------------------------------------------------------------------------------

CPipesElement::CPipesElement() = default;
CPipesElement::~CPipesElement() = default;

bool CPipesElement::IsOpenUp() const
{
    return PipesMinigame::OpenTowards(*this, 0);
}

bool CPipesElement::IsOpenRight() const
{
    return PipesMinigame::OpenTowards(*this, 1);
}

bool CPipesElement::IsOpenDown() const
{
    return PipesMinigame::OpenTowards(*this, 2);
}

bool CPipesElement::IsOpenLeft() const
{
    return PipesMinigame::OpenTowards(*this, 3);
}

std::shared_ptr<CPipesMinigame> CPipesElement::GetMinigame()
{
    // The ancestor search runs again only when the remembered board is gone. The reference is
    // weak, so a piece does not keep its board alive.
    if (std::shared_ptr<CPipesMinigame> cached = m_minigame.lock())
        return cached;
    std::shared_ptr<CPipesMinigame> found = FindAncestorOfClass<CPipesMinigame>(*this);
    m_minigame = found;
    return found;
}

void CPipesElement::PostLoad()
{
    CPanel::PostLoad();
    // One of the four quarter turns, which a turn steps on from.
    KeepSavedStateInRange(*this, "CPipesElement::PostLoad", {{"rotation_state", &m_RotationState, 0, 3}});
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if ((map && map->IsEditorMode()) || m_LoadedFromSave)
        return;
    // The authored angle is taken before the random turn, because states are angles counted from
    // it. A piece read from a save returned above: its present rotation already includes its turns
    // and would give a wrong base.
    m_InitialRotation = GetRotation();
    if (!m_IsFixed) {
        m_RotationState = PipesMinigame::RandomState();
        SetRotation(SQuarterTurn::AngleOf(m_RotationState, m_InitialRotation));
    }
    // This flag is a bound field, so a later load finds it set and keeps the saved state instead
    // of drawing a new one.
    m_LoadedFromSave = true;
}

void CPipesElement::StartRotation()
{
    if (m_IsFixed)
        return;
    // The state steps on before the turn starts, so AngleOf gives this turn's end angle. A trace
    // made while the piece still moves, because another piece has just finished, therefore already
    // uses the new openings.
    m_RotationState = SQuarterTurn::NextState(m_RotationState);
    m_turn.Begin(GetRotation(), SQuarterTurn::AngleOf(m_RotationState, m_InitialRotation), true);
}

void CPipesElement::TurnBackToStart()
{
    // "Is fixed" is not looked at here, and a piece already in place gets a turn too, so every
    // piece the skip picks starts a turn whose end reports to the board.
    m_turn.Begin(GetRotation(), m_InitialRotation, false);
    m_RotationState = 0;
}

void CPipesElement::EndTurn(float angle)
{
    // The angle is set before the board hears of the turn, so a handler of "OnPipeChanged" finds
    // the piece in its final position.
    SetRotation(angle);
    if (std::shared_ptr<CPipesMinigame> game = GetMinigame())
        game->OnPipeRotated();
}

void CPipesElement::Update(float dt)
{
    CPanel::Update(dt);
    if (!m_turn.IsRunning())
        return;
    std::shared_ptr<CPipesMinigame> game = GetMinigame();
    float angle = GetRotation();
    // The time is asked for on each frame and not kept from the start of the turn, so a turn under
    // way takes the shorter time once a skip is recorded. Without a board the time passed is 0.
    if (m_turn.Advance(dt, game ? game->TurnTime() : 0.0f, angle))
        EndTurn(angle);
    else
        SetRotation(angle);
}

bool CPipesElement::IsInFlight(float& remaining) const
{
    if (m_turn.IsRunning())
        return true;
    return CPanel::IsInFlight(remaining);
}

void CPipesElement::FinishFlight()
{
    CPanel::FinishFlight();
    // Goes through EndTurn like a turn that ran its course, so a hurried turn also gets its flow
    // test and its event.
    if (m_turn.IsRunning())
        EndTurn(m_turn.End());
}

void CPipesElement::HandleMouseClick(int32_t kind, const vec2* position)
{
    CPanel::HandleMouseClick(kind, position);
    std::shared_ptr<CPipesMinigame> game = GetMinigame();
    // The base class has already handled the click; these tests hold back only the turn. During
    // the wait after a solve the pieces must stay put, or the finished path could be broken before
    // the game ends.
    if (!game || !game->IsActive() || game->IsBusy() || game->IsWaitingToFinish() || !IsShownCursorVisible())
        return;
    // A click on a piece that is still turning is dropped, not queued, so the state cannot run
    // several steps ahead of the angle shown.
    if ((kind != kClickLeft && kind != kClickTouch) || m_turn.IsRunning())
        return;
    StartRotation();
}

void CPipesElement::UpdateColor()
{
    std::shared_ptr<CPipesMinigame> game = GetMinigame();
    // White stands for every other case: a piece the flow does not reach, a piece whose marks were
    // cleared after the solve, and a piece without a board to take the colours from.
    if (m_flowing && game)
        SetColor(m_leaking ? game->m_BadPipeColor : game->m_GoodPipesColor);
    else
        SetColor(PipesMinigame::kWhite);
}

// ---- CPipesMinigame -----------------------------------------------------------------------------------

CPipesMinigame::CPipesMinigame() = default;
CPipesMinigame::~CPipesMinigame() = default;

void CPipesMinigame::BuildGrid()
{
    BuildElementGrid(m_grid, CastByClassDescriptor<CHierarchyObject2D>(GetSelf()), "CPipesElement",
                     PipesMinigame::kGridTolerance);
    // Has to follow the build, since it looks for the two flagged pieces in the grid's cells.
    FindOriginAndOutflow();
}

void CPipesMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    m_RotationTime = KeepAnimationTime(*this, "CPipesMinigame::PostLoad", "Rotation time", m_RotationTime,
                                       kDefaultRotationTime);
    BuildGrid();
    // A finished board whose path is sealed was solved before its save: read back, it shows its pieces as
    // its solve left them, and neither says "OnSolved" nor waits to finish again.
    if (IsFinished())
        m_solvedFired = TraceFlow();
    // Comes after m_solvedFired is set for a finished board, because CheckFlow reads that flag to
    // decide whether to announce a solve.
    if (!GetFirstTimeStarted())
        CheckFlow();
}

void CPipesMinigame::OnGameStarted()
{
    BuildGrid();
    // The pieces drew their states as they were loaded; the first start draws again while they seal
    // the path.
    if (GetFirstTimeStarted())
        KeepStatesUnsolved();
    // Runs after the redraw: a path that is sealed at this point counts as a solve, fires
    // "OnSolved" and starts the wait.
    CheckFlow();
}

void CPipesMinigame::DrawRandomStates()
{
    for (const std::shared_ptr<CPipesElement>& piece : Pieces())
        if (!piece->m_IsFixed) {
            piece->m_RotationState = PipesMinigame::RandomState();
            // The angle is counted from the authored one and not from the present one, so repeated
            // draws do not add up.
            piece->SetRotation(SQuarterTurn::AngleOf(piece->m_RotationState, piece->m_InitialRotation));
        }
}

void CPipesMinigame::KeepStatesUnsolved()
{
    // The forced move: the first piece whose turn to another state breaks the path.
    const auto nudge = [this] {
        for (const std::shared_ptr<CPipesElement>& piece : Pieces()) {
            if (piece->m_IsFixed)
                continue;
            const int32_t state = piece->m_RotationState;
            // Tries the three other states in turn: from state 3 these are 0, 1 and 2. Only the
            // state is changed for the test, since TraceFlow does not look at the angle.
            for (int step = 1; step < 4; ++step) {
                piece->m_RotationState = (state + step) % 4;
                if (!TraceFlow()) {
                    // The shown angle follows once a state that opens the path is found; the
                    // return then leaves the remaining pieces as drawn.
                    piece->SetRotation(
                        SQuarterTurn::AngleOf(piece->m_RotationState, piece->m_InitialRotation));
                    return;
                }
            }
            // No state of this piece broke the path, so its own is put back; otherwise its
            // openings would no longer match its unchanged angle.
            piece->m_RotationState = state;
        }
    };
    // A draw that cannot leave the path open leaves it sealed, which CheckStartingBoard says.
    KeepRandomStartUnsolved([this] { DrawRandomStates(); }, [this] { return TraceFlow(); }, nudge);
}

void CPipesMinigame::CheckStartingBoard()
{
    // The flow traced at the start's draw, or at the load of a game saved in play, found the path sealed.
    if (m_solvedWait)
        WarnStartsSolved(*this, "CPipesMinigame::CheckStartingBoard", "Is fixed",
                         "and the flows of the pieces: every turn of the pieces seals the path");
}

void CPipesMinigame::DetachAll()
{
    CBaseMinigame::DetachAll();
    m_grid.Clear();
}

std::shared_ptr<CPipesElement> CPipesMinigame::PieceAt(int column, int row) const
{
    // Negative indices must be caught before the casts, where -1 would become a huge unsigned
    // number. The upper bounds are left to the caller, and SpreadFlow tests them for the right and
    // lower neighbours.
    if (column < 0 || row < 0)
        return nullptr;
    return CastByClassDescriptor<CPipesElement>(m_grid.At(size_t(row), size_t(column)));
}

void CPipesMinigame::FindOriginAndOutflow()
{
    for (const auto& row : m_grid.GetRows())
        for (const auto& cell : row)
            if (std::shared_ptr<CPipesElement> piece = CastByClassDescriptor<CPipesElement>(cell)) {
                // With several flagged pieces the last one in row order wins, and a piece flagged
                // as both counts as the origin only.
                if (piece->m_Origin)
                    m_origin = piece;
                else if (piece->m_Outflow)
                    m_outflow = piece;
            }
}

// Walks depth first from a piece through its open sides. A null piece ends the walk, which covers
// a board without an origin.
void CPipesMinigame::SpreadFlow(const std::shared_ptr<CPipesElement>& piece)
{
    if (!piece || piece->m_visited)
        return;
    // The mark is set before the neighbours are visited, so pipes that form a ring do not recurse
    // without end.
    piece->m_flowing = piece->m_visited = true;
    const SGridCell at = FindGridCell(piece, m_grid);
    if (!at.IsValid())
        return;
    const int c = at.column, r = at.row;
    const int columns = int(m_grid.GetColumnCount()), rows = int(m_grid.GetRowCount());
    const std::shared_ptr<CPipesElement> left = PieceAt(c - 1, r),
                                         right = c + 1 < columns ? PieceAt(c + 1, r) : nullptr;
    const std::shared_ptr<CPipesElement> up = PieceAt(c, r - 1),
                                         down = r + 1 < rows ? PieceAt(c, r + 1) : nullptr;
    // An open side leaks unless the neighbour there is open towards it. A piece open to the right
    // in the last column has no neighbour on that side, so it leaks.
    const bool leaks = (piece->IsOpenLeft() && (!left || !left->IsOpenRight())) ||
                       (piece->IsOpenRight() && (!right || !right->IsOpenLeft())) ||
                       (piece->IsOpenUp() && (!up || !up->IsOpenDown())) ||
                       (piece->IsOpenDown() && (!down || !down->IsOpenUp()));
    if (leaks) {
        // A leaking piece is itself reached, but passes nothing on, not even through its sides
        // that do fit. Pieces behind it stay unmarked unless another way leads to them.
        piece->m_leaking = true;
        return;
    }
    // Past the leak test each open side has a facing neighbour, so the calls below pass existing
    // pieces.
    if (piece->IsOpenLeft())
        SpreadFlow(left);
    if (piece->IsOpenRight())
        SpreadFlow(right);
    if (piece->IsOpenUp())
        SpreadFlow(up);
    if (piece->IsOpenDown())
        SpreadFlow(down);
}

std::vector<std::shared_ptr<CPipesElement>> CPipesMinigame::Pieces() const
{
    std::vector<std::shared_ptr<CPipesElement>> pieces;
    for (const auto& row : m_grid.GetRows())
        for (const auto& cell : row)
            if (std::shared_ptr<CPipesElement> piece = CastByClassDescriptor<CPipesElement>(cell))
                pieces.push_back(std::move(piece));
    return pieces;
}

bool CPipesMinigame::TraceFlow()
{
    const std::vector<std::shared_ptr<CPipesElement>> pieces = Pieces();
    // Old marks would stop SpreadFlow at pieces visited by the previous trace, so they are cleared
    // first.
    for (const std::shared_ptr<CPipesElement>& piece : pieces)
        piece->m_flowing = piece->m_leaking = piece->m_visited = false;
    SpreadFlow(m_origin.lock());
    bool sealed = true;
    for (const std::shared_ptr<CPipesElement>& piece : pieces)
        if (piece->m_flowing && piece->m_leaking)
            sealed = false;
    std::shared_ptr<CPipesElement> outflow = m_outflow.lock();
    // Only reached pieces matter: a stray piece with loose openings does not spoil the solve,
    // while a leaking outflow does, although it was reached.
    return outflow && outflow->m_visited && sealed;
}

void CPipesMinigame::CheckFlow()
{
    const bool solved = TraceFlow();
    const std::vector<std::shared_ptr<CPipesElement>> pieces = Pieces();
    // From its solve on, a board that keeps no colours shows its pieces plain: a turn that ends after the
    // solve (the skip's turns end together) colours none of them again.
    const bool plain = m_solvedFired && !m_KeepColorsOnFinish;
    for (const std::shared_ptr<CPipesElement>& piece : pieces) {
        // Clearing the marks is what makes UpdateColor choose white.
        if (plain)
            piece->m_flowing = piece->m_leaking = piece->m_visited = false;
        piece->UpdateColor();
    }
    if (!solved || m_solvedFired)
        return;
    for (const std::shared_ptr<CPipesElement>& piece : pieces) {
        // The loop above has just coloured the pieces, since m_solvedFired was still false there;
        // without kept colours they turn plain again before the flood animations start.
        if (!m_KeepColorsOnFinish) {
            piece->m_flowing = piece->m_leaking = piece->m_visited = false;
            piece->UpdateColor();
        }
        if (piece->m_PartOfSolution && !piece->m_FloodAnimation.empty()) {
            piece->SetTextureName(piece->m_FloodAnimation);
            piece->Play();
        }
    }
    // Set before the event, so that a handler leading to another flow test does not fire
    // "OnSolved" a second time.
    m_solvedFired = true;
    FireEvent("OnSolved");
    m_solvedWait = true;
    m_waitTimer = 0.0f;
}

void CPipesMinigame::OnPipeRotated()
{
    // The test comes first because the skip's check below needs to know whether this turn started
    // the wait.
    CheckFlow();
    FireEvent("OnPipeChanged");
    // Once a sealed path has started the wait, Update finishes the game. Otherwise a skip waits
    // for its last turn: with three pieces turning, the first two ends return from the loop below,
    // and the third finds none turning and finishes.
    if (!m_skipping || m_solvedWait)
        return;
    for (const auto& row : m_grid.GetRows())
        for (const auto& cell : row)
            if (std::shared_ptr<CPipesElement> piece = CastByClassDescriptor<CPipesElement>(cell))
                if (piece->IsTurning())
                    return;
    // The skip's turns ended without a sealed path: the skip still ends the game.
    m_skipping = false;
    FinishGame();
}

void CPipesMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    if (!m_solvedWait)
        return;
    m_waitTimer += dt;
    // The limit itself does not finish yet: with steps of 0.5 the sum 2.0 still waits and 2.5 ends
    // the game.
    if (m_waitTimer > PipesMinigame::kFinishWait) {
        m_solvedWait = false;
        FinishGame();
    }
}

float CPipesMinigame::TurnTime() const
{
    // A skip's turns and the flow's wait after them share the skip's longest show; a player's own turns
    // take the designer's time.
    return WasSkipped() ? SkipShowStep(m_RotationTime, 2) : m_RotationTime;
}

bool CPipesMinigame::IsInFlight(float& remaining) const
{
    // The wait after a solve counts as unfinished motion; remaining is left as the caller passed
    // it.
    if (m_solvedWait)
        return true;
    return CBaseMinigame::IsInFlight(remaining);
}

void CPipesMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    // The pieces' running turns end first, so that their flow tests see the final openings.
    for (const auto& row : m_grid.GetRows())
        for (const auto& cell : row)
            if (std::shared_ptr<CPipesElement> piece = CastByClassDescriptor<CPipesElement>(cell))
                if (piece->IsTurning())
                    piece->FinishFlight();
    // Tested after the turns, because the last of them may have sealed the path and started a
    // wait, which then ends in this same call.
    if (m_solvedWait) {
        FinishGame();
        m_solvedWait = false;
    }
}

void CPipesMinigame::SolveOnSkip()
{
    bool turned = false;
    for (const auto& row : m_grid.GetRows())
        for (const auto& cell : row)
            if (std::shared_ptr<CPipesElement> piece = CastByClassDescriptor<CPipesElement>(cell))
                if (piece->m_PartOfSolution) {
                    // Only pieces of the solution turn; the others keep their random states, which
                    // does no harm to the path unless the flow reaches them.
                    piece->TurnBackToStart();
                    turned = true;
                }
    if (turned)
        m_skipping = true;
    else
        FinishGame(); // nothing to turn: the skip ends the game at once
}

void CPipesMinigame::Reset()
{
    DrawRandomStates();
    // Has to come before CheckFlow, which would take a draw that happens to seal the path for the
    // player's solve.
    KeepStatesUnsolved();
    CheckFlow();
    FireEvent("OnPipeChanged");
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CPipesMinigame, 0)
{
    bind.Field("Bad pipe color", &CPipesMinigame::m_BadPipeColor);
    bind.Field("Good pipes color", &CPipesMinigame::m_GoodPipesColor);
    bind.Field("Rotation time", &CPipesMinigame::m_RotationTime)
        .Description("Time of pipe rotation animation");
    bind.Field("Keep colors on finish", &CPipesMinigame::m_KeepColorsOnFinish);
    bind.Group("Events");
    // These names must equal the strings passed to FireEvent, or the lists of actions would not
    // run.
    ActionList(bind, "OnSolved");
    ActionList(bind, "OnPipeChanged");
}

TOVIK_IMPLEMENT_CLASS(CPipesElement, 0)
{
    bind.Field("Flow up", &CPipesElement::m_FlowUp);
    bind.Field("Flow down", &CPipesElement::m_FlowDown);
    bind.Field("Flow left", &CPipesElement::m_FlowLeft);
    bind.Field("Flow right", &CPipesElement::m_FlowRight);
    bind.Field("Flood animation (from up)", &CPipesElement::m_FloodAnimation, FIELD_FILE_NAME)
        .FileFilter("ZULL image (*.zullimage)");
    bind.Field("Origin", &CPipesElement::m_Origin);
    bind.Field("Outflow", &CPipesElement::m_Outflow);
    // These three belong together in a save: the flag makes PostLoad keep the state, and the state
    // has a meaning only with the authored angle it is counted from.
    bind.Field("loaded_from_save", &CPipesElement::m_LoadedFromSave, FIELD_EDITOR_1);
    bind.Field("initial_rotation", &CPipesElement::m_InitialRotation, FIELD_EDITOR_1);
    bind.Field("rotation_state", &CPipesElement::m_RotationState, FIELD_EDITOR_1);
    bind.Field("Part of solution", &CPipesElement::m_PartOfSolution);
    bind.Field("Is fixed", &CPipesElement::m_IsFixed)
        .Description("If set, orientation of this element will not be randomized.");
}

} // namespace Tovik
