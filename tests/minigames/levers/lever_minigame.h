// CLeverMinigame: a row of levers to be set so that every lever stands up; pulling a lever turns it and its
// two neighbours a half turn.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/minigames_library.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CLeverMinigame : public CBaseMinigame, public IBoardSolution {
    TOVIK_CLASS(CLeverMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CLeverMinigame();
    ~CLeverMinigame() override;

    // Collects the levers, left to right: once per load, before the first start.
    void InitGame() override;
    // On every start (also after a pause): the first start since load shuffles or restores the board.
    void OnGameStarted() override;
    // Puts the board into its solved state and ends with FinishGame.
    void SolveOnSkip() override;
    // Starts the puzzle again from a fresh shuffle.
    void Reset() override;
    // The pull is dropped while a turn plays.
    bool IsBusy() const override { return m_moves.IsBusy(); }
    void Update(float dt) override;
    void PostLoad() override;
    bool IsBoardSolved() override;

    // Connected to each lever's "OnMouseLeftButtonDown".
    void OnLeverPulled(const SEventCallInfo& call);

    std::string m_BoardState; // "Board State": one digit a lever, 1 when it stands down
    int32_t m_ShuffleSteps = 5;

private:
    void Pull(size_t lever, bool animate);
    void SaveBoard();
    bool RestoreBoard();

    std::vector<std::shared_ptr<CMinigameObject>> m_levers;
    CMoveRunner m_moves{*this, *this};
    CSetUpOnce m_setUp;
};

} // namespace Tovik
