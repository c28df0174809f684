// CCheckSolutionMinigame: a shell for boards whose pieces judge themselves. It finishes once every piece on
// its "Connectors" list stands in its solved state; a skip puts every piece there and finishes.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <vector>

namespace Tovik {

class CCheckSolutionMinigame : public CBaseMinigame {
    TOVIK_CLASS(CCheckSolutionMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CCheckSolutionMinigame();
    ~CCheckSolutionMinigame() override;

    // A board whose connectors all stand solved before any move (from a map or a save) is warned of.
    void CheckStartingBoard() override;
    // The framework's update, then the test of every connector while the game runs.
    void Update(float dt) override;
    // Every connector put into its solved state, then the game finished whatever they answer.
    void SolveOnSkip() override;

    // Every connector that resolves stands in its solved state (an empty list does).
    bool AllConnectorsSolved();

    std::vector<reference_ptr<CMinigameObject>> m_Connectors;
};

} // namespace Tovik
