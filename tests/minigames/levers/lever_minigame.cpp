// The lever minigame: the row of levers, the pull that turns a lever and its neighbours, the saved board,
// the shuffle made of pulls from the solved board (so it is always solvable), and the binding block.
#include "minigames/levers/lever_minigame.h"

#include "minigames/framework/forwarders.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"

#include <numbers>

namespace Tovik {

namespace LeverMinigame {
namespace {
constexpr float kTurnTime = 0.25f;
} // namespace
} // namespace LeverMinigame

CLeverMinigame::CLeverMinigame() = default;
CLeverMinigame::~CLeverMinigame() = default;

void CLeverMinigame::InitGame()
{
    m_levers.clear();
    for (auto& row :
         CollectMinigameObjectsInRows(std::static_pointer_cast<CHierarchyObject>(GetSelf()), false))
        for (auto& lever : row)
            m_levers.push_back(lever);
    for (auto& lever : m_levers)
        lever->ConnectTriggerOnce("OnMouseLeftButtonDown", GetSelf(), "OnLeverPulled");
}

void CLeverMinigame::PostLoad()
{
    PostLoadWithEditorInit();
    m_setUp.Reset();
}

void CLeverMinigame::OnGameStarted()
{
    if (!m_setUp.Begin() || RestoreBoard())
        return;
    // Pulls from the solved board: whatever the draw, the board can be solved by pulling them again.
    for (int32_t i = 0; i < m_ShuffleSteps && !m_levers.empty(); ++i)
        Pull(size_t(BoardRandomIndex(int(m_levers.size()))), false);
    SaveBoard();
}

void CLeverMinigame::OnLeverPulled(const SEventCallInfo& call)
{
    if (!IsActive() || IsFinished() || IsBusy() || !m_moves.BeginMove())
        return;
    for (size_t i = 0; i < m_levers.size(); ++i)
        if (m_levers[i] == call.sender)
            Pull(i, true);
    SaveBoard();
}

void CLeverMinigame::Pull(size_t lever, bool animate)
{
    for (size_t i = lever == 0 ? 0 : lever - 1; i <= lever + 1 && i < m_levers.size(); ++i) {
        const std::shared_ptr<CMinigameObject>& piece = m_levers[i];
        piece->SetState(0, !piece->GetState(0));
        if (animate)
            m_moves.Add(AddRotator(piece, float(std::numbers::pi), LeverMinigame::kTurnTime, 0.0f));
        else
            piece->SetRotation(piece->GetState(0) ? float(std::numbers::pi) : 0.0f);
    }
}

void CLeverMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    m_moves.Update(); // a finished turn on a solved board finishes the game
}

bool CLeverMinigame::IsBoardSolved()
{
    for (const std::shared_ptr<CMinigameObject>& lever : m_levers)
        if (lever->GetState(0))
            return false;
    return true;
}

void CLeverMinigame::SolveOnSkip()
{
    FinishFlight();
    for (const std::shared_ptr<CMinigameObject>& lever : m_levers) {
        lever->SetState(0, false);
        lever->SetRotation(0.0f);
    }
    SaveBoard();
    FinishGame();
}

void CLeverMinigame::Reset()
{
    m_BoardState.clear();
    m_setUp.Reset();
    OnGameStarted();
}

void CLeverMinigame::SaveBoard()
{
    m_BoardState.clear();
    for (const std::shared_ptr<CMinigameObject>& lever : m_levers)
        m_BoardState += lever->GetState(0) ? '1' : '0';
}

bool CLeverMinigame::RestoreBoard()
{
    // A saved board is applied only when it fits this board.
    if (m_BoardState.size() != m_levers.size() || m_BoardState.find_first_not_of("01") != std::string::npos)
        return false;
    for (size_t i = 0; i < m_levers.size(); ++i) {
        m_levers[i]->SetState(0, m_BoardState[i] == '1');
        m_levers[i]->SetRotation(m_BoardState[i] == '1' ? float(std::numbers::pi) : 0.0f);
    }
    return true;
}

TOVIK_IMPLEMENT_CLASS(CLeverMinigame, 0)
{
    bind.Field("Board State", &CLeverMinigame::m_BoardState);
    bind.Field("Shuffle Steps", &CLeverMinigame::m_ShuffleSteps);
    bind.Function(MakeFunctionDef("OnLeverPulled", &CLeverMinigame::OnLeverPulled));
}

} // namespace Tovik
