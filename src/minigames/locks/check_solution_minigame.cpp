// The check solution minigame: the per-frame test of its connectors, the skip, and its binding block.
#include "minigames/locks/check_solution_minigame.h"

#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

#include <string>

namespace Tovik {

CCheckSolutionMinigame::CCheckSolutionMinigame() = default;
CCheckSolutionMinigame::~CCheckSolutionMinigame() = default;

bool CCheckSolutionMinigame::AllConnectorsSolved()
{
    // A dangling reference neither blocks nor counts.
    for (reference_ptr<CMinigameObject>& entry : m_Connectors)
        if (std::shared_ptr<CMinigameObject> piece = entry.Lock(); piece && !piece->IsInSolvedState())
            return false;
    return true;
}

void CCheckSolutionMinigame::CheckStartingBoard()
{
    if (!AllConnectorsSolved())
        return;
    // The field of the first connector that judges its own state by one names what its maker set; an empty
    // list finishes as well, and the list names what does.
    for (reference_ptr<CMinigameObject>& entry : m_Connectors) {
        std::shared_ptr<CMinigameObject> piece = entry.Lock();
        if (!piece)
            continue;
        const CMinigameObject::SSolvedStateField named = piece->SolvedStateField();
        if (!named.field)
            continue;
        const size_t others = m_Connectors.size() - 1;
        WarnStartsSolved(
            *piece, "CCheckSolutionMinigame::CheckStartingBoard", named.field,
            named.said + " before any move" +
                (others ? ", and the other connectors of '" + GetName() + "' stand solved" : std::string()));
        return;
    }
    WarnStartsSolved(*this, "CCheckSolutionMinigame::CheckStartingBoard", "Connectors",
                     m_Connectors.empty() ? std::string("is empty")
                                          : std::string("stand in their solved state before any move"));
}

void CCheckSolutionMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    if (IsFinished())
        return;
    // FinishGame acts only on an active game, so nothing finishes before the start.
    if (AllConnectorsSolved())
        FinishGame();
}

void CCheckSolutionMinigame::SolveOnSkip()
{
    for (reference_ptr<CMinigameObject>& entry : m_Connectors)
        if (std::shared_ptr<CMinigameObject> piece = entry.Lock())
            piece->SetSolvedState();
    // A piece that cannot put itself into its solved state must not keep a skipped game open.
    FinishGame();
}

TOVIK_IMPLEMENT_CLASS(CCheckSolutionMinigame, 0)
{
    bind.Field("Connectors", &CCheckSolutionMinigame::m_Connectors);
}

} // namespace Tovik
