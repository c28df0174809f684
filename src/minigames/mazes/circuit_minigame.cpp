// The electric circuit: the connectors' registration with their fragments, their open sides, quarter
// turns and clicks; the power spread from the sources, the fragments' power events, the three targets'
// test with the wait before the finish, the skip, the editor's neighbour lines, and the binding blocks.
#include "minigames/mazes/circuit_minigame.h"

#include "core/zull.h"
#include "gfx/gfx_renderer.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"

#include <algorithm>
#include <string>

namespace Tovik {

// ---- CCircuitFragment ---------------------------------------------------------------------------------

CCircuitFragment::CCircuitFragment() = default;
CCircuitFragment::~CCircuitFragment() = default;

// A source counts as powered from the load on. The first recomputation then finds no change in it
// and fires no "OnPowerTurnedOn".
void CCircuitFragment::PostLoad()
{
    CMinigameObject::PostLoad();
    if (m_IsPowerSource)
        m_IsPowered = true;
}

// One step of a depth-first walk: Spread calls a connector's ConductPower, which calls
// ReceivePower on the fragments beyond, and each of those spreads in turn. The connector the power
// came through is left out, since it has its other sides in hand already.
void CCircuitFragment::Spread(const CCircuitConnector* from)
{
    // By index, the length read again at each step.
    for (size_t i = 0; i < m_connectors.size(); ++i) {
        std::shared_ptr<CCircuitConnector> connector = m_connectors[i].lock();
        if (!connector || connector.get() == from)
            continue;
        // The list holds every connector that names this fragment as a neighbour, whichever way it
        // is turned, so whether it is open towards this fragment is asked at each spread.
        if (connector->IsConnectedTo(*this))
            connector->ConductPower(*this);
    }
}

// Unlike ReceivePower this does not stop on m_reached: RecomputePower leaves a source's mark set,
// and the source must still spread anew each time.
void CCircuitFragment::EmitPower()
{
    m_reached = true;
    Spread(nullptr);
}

void CCircuitFragment::ReceivePower(const std::shared_ptr<CCircuitConnector>& from)
{
    if (m_reached)
        return;
    // The mark is set before spreading. In a ring of fragments A, B and C the power comes back to
    // A, finds it marked and stops; marked afterwards, the walk would never end.
    m_reached = true;
    Spread(from.get());
}

// m_reached is the result of the latest spread, m_IsPowered the state last announced. A fragment
// that was cleared and reached again in one recomputation compares equal and fires nothing.
void CCircuitFragment::UpdatePoweredState()
{
    if (m_reached == m_IsPowered)
        return;
    // During the event m_IsPowered still holds the old state; it follows on the next line.
    FireEvent(m_reached ? "OnPowerTurnedOn" : "OnPowerTurnedOff");
    m_IsPowered = m_reached;
}

// ---- CCircuitConnector --------------------------------------------------------------------------------

CCircuitConnector::CCircuitConnector() = default;
CCircuitConnector::~CCircuitConnector() = default;

// The links name fixed places on the board and do not turn with the connector; only the open sides
// do. An empty link or an unknown side gives null.
std::shared_ptr<CCircuitFragment> CCircuitConnector::Neighbour(int side)
{
    switch (side) {
    case kUp:
        return m_UpSide.Lock();
    case kRight:
        return m_RightSide.Lock();
    case kDown:
        return m_DownSide.Lock();
    case kLeft:
        return m_LeftSide.Lock();
    default:
        return nullptr;
    }
}

bool CCircuitConnector::IsOpen(int side) const
{
    // The order must follow ESide (up, right, down, left), as the side serves as an index; the
    // flow fields are declared in another order.
    const bool authored[4] = {m_FlowUp, m_FlowRight, m_FlowDown, m_FlowLeft};
    return SQuarterTurn::IsOpen(authored, m_RotationState, side);
}

// The link back is weak because the game holds its connectors by shared pointers, and a strong one
// would keep both alive. When no game is found, the next call searches again.
std::shared_ptr<CCircuitMinigame> CCircuitConnector::GetMinigame()
{
    if (std::shared_ptr<CCircuitMinigame> cached = m_minigame.lock())
        return cached;
    std::shared_ptr<CCircuitMinigame> found = FindAncestorOfClass<CCircuitMinigame>(*this);
    m_minigame = found;
    return found;
}

void CCircuitConnector::PostLoad()
{
    CMinigameObject::PostLoad();
    // One of the four quarter turns, which a turn steps on from.
    KeepSavedStateInRange(*this, "CCircuitConnector::PostLoad", {{"rotation_state", &m_RotationState, 0, 3}});
    // The connector signs on with all four neighbours, closed sides included, since a later turn
    // may open any of them. A fragment named on two sides lists it twice, which does no more than
    // repeat a spread that the m_reached marks stop.
    std::shared_ptr<CCircuitConnector> self = CastByClassDescriptor<CCircuitConnector>(GetSelf());
    for (int side : {kUp, kRight, kDown, kLeft})
        if (std::shared_ptr<CCircuitFragment> fragment = Neighbour(side))
            fragment->AddConnector(self);
}

// Compares addresses, so an open side with no neighbour never matches.
bool CCircuitConnector::IsConnectedTo(const CCircuitFragment& fragment)
{
    for (int side : {kUp, kDown, kLeft, kRight})
        if (IsOpen(side) && Neighbour(side).get() == &fragment)
            return true;
    return false;
}

// Expects the caller to have checked that the connector is joined to the origin, as Spread does.
// With up, right and down open and power coming from the fragment above, the fragments on the
// right and below receive it.
void CCircuitConnector::ConductPower(const CCircuitFragment& origin)
{
    std::shared_ptr<CCircuitConnector> self = CastByClassDescriptor<CCircuitConnector>(GetSelf());
    for (int side : {kUp, kDown, kLeft, kRight}) {
        if (!IsOpen(side))
            continue;
        std::shared_ptr<CCircuitFragment> fragment = Neighbour(side);
        if (fragment && fragment.get() != &origin)
            fragment->ReceivePower(self);
    }
}

// The state steps on at once while the picture takes kTurnTime to follow. The power is recomputed
// when the turn ends, but if another connector's turn ends sooner, that recomputation already sees
// this one in its new state.
void CCircuitConnector::StartRotation()
{
    m_RotationState = SQuarterTurn::NextState(m_RotationState);
    m_turn.Begin(GetRotation(), SQuarterTurn::AngleOf(m_RotationState, m_InitialRotation), true);
}

// The turn begins at the angle the connector shows now, so a skip in the middle of a click's turn
// carries on from there.
void CCircuitConnector::TurnToSolution()
{
    m_RotationState = m_RotationsToSolve;
    m_turn.Begin(GetRotation(), SQuarterTurn::AngleOf(m_RotationsToSolve, m_InitialRotation), false);
}

// Both ways a turn can end, in Update and in FinishFlight, come through here, so no finished turn
// leaves the power out of date.
void CCircuitConnector::EndTurn(float angle)
{
    SetRotation(angle);
    if (std::shared_ptr<CCircuitMinigame> game = GetMinigame())
        game->RecomputePower();
}

void CCircuitConnector::DrawEditorLines()
{
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if (!map || !map->IsEditorMode() || !IsVisibleInTree())
        return;
    IZull* core = TovikMinigamesObjectsLibrary::GetCore();
    std::shared_ptr<CGfxRenderer> renderer = core ? core->GetRenderer() : nullptr;
    if (!renderer)
        return;
    for (int side : {kUp, kRight, kDown, kLeft})
        if (std::shared_ptr<CCircuitFragment> fragment = Neighbour(side))
            renderer->DrawDebugLine(GetWorldPosition(), fragment->GetWorldPosition(), color{1, 1, 1, 1});
}

void CCircuitConnector::Update(float dt)
{
    CMinigameObject::Update(dt);
    DrawEditorLines();
    if (!m_turn.IsRunning())
        return;
    // Advance writes the new angle into this variable and tells whether the turn is over.
    float angle = GetRotation();
    if (m_turn.Advance(dt, kTurnTime, angle))
        EndTurn(angle);
    else
        SetRotation(angle);
}

bool CCircuitConnector::IsInFlight(float& remaining) const
{
    if (m_turn.IsRunning())
        return true;
    return CMinigameObject::IsInFlight(remaining);
}

void CCircuitConnector::FinishFlight()
{
    CMinigameObject::FinishFlight();
    // A connector at rest is left alone, which spares the board a recomputation.
    if (m_turn.IsRunning())
        EndTurn(m_turn.End());
}

void CCircuitConnector::HandleMouseClick(int32_t kind, const vec2* position)
{
    CMinigameObject::HandleMouseClick(kind, position);
    std::shared_ptr<CCircuitMinigame> game = GetMinigame();
    if (!game || !game->IsActive() || game->IsBusy() || !IsShownCursorVisible())
        return;
    // A click during the half second of a turn is dropped, not queued.
    if ((kind != kClickLeft && kind != kClickTouch) || m_turn.IsRunning())
        return;
    StartRotation();
}

// ---- CCircuitMinigame ---------------------------------------------------------------------------------

CCircuitMinigame::CCircuitMinigame() = default;
CCircuitMinigame::~CCircuitMinigame() = default;

// The lists are only added to here, so they must be empty on entry; DetachAll empties them.
void CCircuitMinigame::InitGame()
{
    std::vector<std::weak_ptr<CCircuitConnector>> connectors;
    std::vector<std::weak_ptr<CCircuitFragment>> fragments;
    CollectInSubtreeOfClass(GetSelfObject(), connectors);
    CollectInSubtreeOfClass(GetSelfObject(), fragments);
    for (const std::weak_ptr<CCircuitConnector>& entry : connectors)
        if (std::shared_ptr<CCircuitConnector> connector = entry.lock())
            m_connectors.push_back(std::move(connector));
    for (const std::weak_ptr<CCircuitFragment>& entry : fragments)
        if (std::shared_ptr<CCircuitFragment> fragment = entry.lock()) {
            // A source goes into both lists. It is copied into this one first, because the move
            // below leaves the pointer empty.
            if (fragment->m_IsPowerSource)
                m_powerSources.push_back(fragment);
            m_fragments.push_back(std::move(fragment));
        }
    // A target that names no fragment is a mistake of its own: no turn of the connectors is to blame.
    const bool targets = m_Target1.Lock() && m_Target2.Lock() && m_Target3.Lock();
    if (!IsFinished() && targets && !SolutionPowersTargets())
        WarnOfField(*this, "CCircuitMinigame::InitGame", "Rotations to solve",
                    "of its connectors does not bring power to its three targets; a skip turns them so and "
                    "finishes the game unpowered");
}

bool CCircuitMinigame::SolutionPowersTargets()
{
    // The power spread over the connectors as the skip turns them, with no event; then each connector's
    // state and each fragment's reach as they were.
    std::vector<int32_t> states;
    // The saved states follow the order of m_connectors, and the marks below that of m_fragments.
    // Neither list may change before the loops at the end put the values back by index.
    for (const std::shared_ptr<CCircuitConnector>& connector : m_connectors) {
        states.push_back(connector->m_RotationState);
        connector->m_RotationState = connector->m_RotationsToSolve;
    }
    std::vector<bool> reached;
    for (const std::shared_ptr<CCircuitFragment>& fragment : m_fragments) {
        // The sources' marks are saved as well: EmitPower sets them, and before the first real
        // spread they are still false.
        reached.push_back(fragment->m_reached);
        if (!fragment->m_IsPowerSource)
            fragment->m_reached = false;
    }
    for (const std::shared_ptr<CCircuitFragment>& source : m_powerSources)
        source->EmitPower();
    bool powered = true;
    // A target without power only clears the flag; returning here would leave the connectors in
    // their solved states. The marks are read in place of m_IsPowered, which this trial never
    // updates.
    for (reference_ptr<CCircuitFragment>* target : {&m_Target1, &m_Target2, &m_Target3}) {
        std::shared_ptr<CCircuitFragment> fragment = target->Lock();
        if (!fragment || !(fragment->m_reached || fragment->m_IsPowerSource))
            powered = false;
    }
    for (size_t i = 0; i < m_connectors.size(); ++i)
        m_connectors[i]->m_RotationState = states[i];
    for (size_t i = 0; i < m_fragments.size(); ++i)
        m_fragments[i]->m_reached = reached[i];
    return powered;
}

void CCircuitMinigame::OnGameStarted()
{
    RecomputePower();
}

void CCircuitMinigame::CheckStartingBoard()
{
    // When the start has run since the load, OnGameStarted has already spread the power.
    if (!StartRanSinceLoad())
        RecomputePower();
    // RecomputePower ends in CheckIfFinished, which raises this flag when all three targets carry
    // power.
    if (!m_solvedWait)
        return;
    // The connectors' turns are what a maker sets: the warning names them, on the first one.
    if (m_connectors.empty()) {
        WarnStartsSolved(*this, "CCircuitMinigame::CheckStartingBoard", "Target 1",
                         "and the other targets are powered with no connector to turn");
        return;
    }
    // Two connectors a and b give the text 'a', 'b'.
    std::string names;
    for (const std::shared_ptr<CCircuitConnector>& connector : m_connectors)
        names += (names.empty() ? "'" : ", '") + connector->GetName() + "'";
    WarnStartsSolved(*m_connectors.front(), "CCircuitMinigame::CheckStartingBoard", "rotation_state",
                     "of the connectors " + names + " powers the three targets of '" + GetName() +
                         "' before any turn");
}

// The lists own their objects jointly with the map, so emptying them lets go of those references.
void CCircuitMinigame::DetachAll()
{
    CBaseMinigame::DetachAll();
    m_connectors.clear();
    m_fragments.clear();
    m_powerSources.clear();
}

// The order matters. Marks are cleared and the whole spread is done before any fragment compares
// its state, so events fire for net changes alone. The finish test comes last because it reads the
// m_IsPowered that UpdatePoweredState has just set.
void CCircuitMinigame::RecomputePower()
{
    for (const std::shared_ptr<CCircuitFragment>& fragment : m_fragments)
        if (!fragment->m_IsPowerSource)
            fragment->m_reached = false;
    for (const std::shared_ptr<CCircuitFragment>& source : m_powerSources)
        source->EmitPower();
    for (const std::shared_ptr<CCircuitFragment>& fragment : m_fragments)
        fragment->UpdatePoweredState();
    CheckIfFinished();
}

// All three targets must name a fragment; with one link empty the board never counts as solved.
// Success only starts the wait, and Update or FinishFlight calls FinishGame. A further call while
// the targets are powered starts the wait over.
void CCircuitMinigame::CheckIfFinished()
{
    for (reference_ptr<CCircuitFragment>* target : {&m_Target1, &m_Target2, &m_Target3}) {
        std::shared_ptr<CCircuitFragment> fragment = target->Lock();
        if (!fragment || !fragment->IsPoweredOrSource())
            return;
    }
    m_solvedWait = true;
    m_waitTimer = 0.0f;
    // Input is shut off so that no new click can turn the power away during the wait.
    for (const std::shared_ptr<CCircuitConnector>& connector : m_connectors)
        connector->SetNoInput(true);
}

void CCircuitMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    // A skip whose turns have ended without powering the targets (warned of at load) finishes here.
    if (WasSkipped() && IsActive() && !IsFinished() && !m_solvedWait &&
        std::none_of(
            m_connectors.begin(), m_connectors.end(),
            [](const std::shared_ptr<CCircuitConnector>& connector) { return connector->IsTurning(); })) {
        FinishGame();
        return;
    }
    if (!m_solvedWait)
        return;
    m_waitTimer += dt;
    // The wait must be exceeded, not just met: with steps of 0.25 the fourth brings the timer to
    // 1.0 and the fifth, at 1.25, finishes the game.
    if (m_waitTimer > kFinishWait) {
        // Lowered before the finish, so that later updates do not finish the game a second time.
        m_solvedWait = false;
        FinishGame();
    }
}

bool CCircuitMinigame::IsInFlight(float& remaining) const
{
    if (m_solvedWait)
        return true;
    return CBaseMinigame::IsInFlight(remaining);
}

void CCircuitMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    // The connectors' running turns end first, each with its power recomputation.
    for (const std::shared_ptr<CCircuitConnector>& connector : m_connectors)
        if (connector->IsTurning())
            connector->FinishFlight();
    // Tested after the loop, because the last turn to end may be the one that solves the board and
    // starts the wait.
    if (m_solvedWait) {
        m_solvedWait = false;
        FinishGame();
    }
}

// Every connector gets its solved state in this one pass, so the first turn to end already
// recomputes the power for the full solution. The game then finishes through the usual wait.
void CCircuitMinigame::SolveOnSkip()
{
    for (const std::shared_ptr<CCircuitConnector>& connector : m_connectors)
        connector->TurnToSolution();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CCircuitMinigame, 0)
{
    bind.Field("Target 1", &CCircuitMinigame::m_Target1).Description("First target to check for power");
    bind.Field("Target 2", &CCircuitMinigame::m_Target2).Description("Second target to check for power");
    bind.Field("Target 3", &CCircuitMinigame::m_Target3).Description("Third target to check for power");
    // Lets the map's logic ask for the test by name; it judges the power as last recomputed and
    // spreads none itself.
    bind.Function(MakeFunctionDef("CheckIfFinished", &CCircuitMinigame::CheckIfFinished));
}

TOVIK_IMPLEMENT_CLASS(CCircuitConnector, 0)
{
    bind.Field("Up Side", &CCircuitConnector::m_UpSide)
        .Description("Neighbouring fragment of circuit, above connector");
    bind.Field("Right Side", &CCircuitConnector::m_RightSide)
        .Description("Neighbouring fragment of circuit, right of connector");
    bind.Field("Down Side", &CCircuitConnector::m_DownSide)
        .Description("Neighbouring fragment of circuit, below connector");
    bind.Field("Left Side", &CCircuitConnector::m_LeftSide)
        .Description("Neighbouring fragment of circuit, left of connector");
    // The four flow flags describe the connector before the turns in "rotation_state" are applied.
    bind.Field("Flow up", &CCircuitConnector::m_FlowUp);
    bind.Field("Flow down", &CCircuitConnector::m_FlowDown);
    bind.Field("Flow left", &CCircuitConnector::m_FlowLeft);
    bind.Field("Flow right", &CCircuitConnector::m_FlowRight);
    // A state to end in, not a number of turns to add: with 3 here the skip sets state 3 wherever
    // the player had left the connector.
    bind.Field("Rotations to solve", &CCircuitConnector::m_RotationsToSolve);
    bind.Field("loaded_from_save", &CCircuitConnector::m_LoadedFromSave, FIELD_EDITOR_1);
    bind.Field("initial_rotation", &CCircuitConnector::m_InitialRotation, FIELD_EDITOR_1);
    bind.Field("rotation_state", &CCircuitConnector::m_RotationState, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CCircuitFragment, 0)
{
    bind.Field("Is Power Source", &CCircuitFragment::m_IsPowerSource)
        .Description("Determines if this part of circuit generates voltage");
    // A value loaded with the map is what the first recomputation compares against, so a fragment
    // loaded as powered and reached again fires no event.
    bind.Field("Is Powered", &CCircuitFragment::m_IsPowered, FIELD_EDITOR_1);
    bind.Group("Events");
    // Both names must match the strings that UpdatePoweredState fires.
    ActionList(bind, "OnPowerTurnedOn");
    ActionList(bind, "OnPowerTurnedOff");
}

} // namespace Tovik
