// The pipes: pieces of pipe with up to four openings, placed in a grid found from their positions; a click
// turns a piece by a quarter, and after every turn the flow is followed from the origin through openings
// that face each other; the board is solved when the flow reaches the outflow and no reached piece leaks.
#pragma once

#include "game/board_kit/element_grid.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "minigames/framework/quarter_turn.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

class CPipesMinigame;

class CPipesElement : public CPanel {
    TOVIK_CLASS(CPipesElement, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CPipesElement();
    ~CPipesElement() override;

    void Update(float dt) override;
    void PostLoad() override;
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    // The sides open in the current "rotation_state" (up is the row of the next smaller y).
    bool IsOpenUp() const;
    bool IsOpenDown() const;
    bool IsOpenLeft() const;
    bool IsOpenRight() const;
    void StartRotation();
    void UpdateColor();
    std::shared_ptr<CPipesMinigame> GetMinigame();
    bool IsTurning() const { return m_turn.IsRunning(); }
    // The skip's turn back to the authored orientation.
    void TurnBackToStart();

    bool m_FlowUp = false;
    bool m_FlowDown = false;
    bool m_FlowLeft = false;
    bool m_FlowRight = false;
    std::string m_FloodAnimation;
    bool m_Origin = false;
    bool m_Outflow = false;
    bool m_LoadedFromSave = false;
    float m_InitialRotation = 0.0f;
    int32_t m_RotationState = 0;
    bool m_PartOfSolution = false;
    bool m_IsFixed = false;

    // The flow search's marks, written by the board.
    bool m_flowing = false;
    bool m_leaking = false;
    bool m_visited = false;

private:
    void EndTurn(float angle);

    SQuarterTurn m_turn;
    std::weak_ptr<CPipesMinigame> m_minigame;
};

class CPipesMinigame : public CBaseMinigame {
    TOVIK_CLASS(CPipesMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CPipesMinigame();
    ~CPipesMinigame() override;

    void PostLoad() override;
    void OnGameStarted() override;
    // The path sealed before any turn (by the start's draw or by a save): the game starts solved (warned).
    void CheckStartingBoard() override;
    void SolveOnSkip() override;
    void Reset() override;
    void Update(float dt) override;
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void DetachAll() override;

    // A piece's turn ended: the flow test, then "OnPipeChanged".
    void OnPipeRotated();
    void CheckFlow();
    // The flow traced afresh from the origin (the pieces' flow marks set, nothing fired): whether it
    // reaches the outflow with no flowing piece leaking, the win test.
    bool TraceFlow();
    // The pieces of the grid, row by row.
    std::vector<std::shared_ptr<CPipesElement>> Pieces() const;
    // Every piece that is not fixed turned to a random state.
    void DrawRandomStates();
    // A start that seals the path (already solved) drawn again, then one piece turned on.
    void KeepStatesUnsolved();
    void SpreadFlow(const std::shared_ptr<CPipesElement>& piece);
    void FindOriginAndOutflow();

    bool IsWaitingToFinish() const { return m_solvedWait; }
    // The time a piece's turn takes: the "Rotation time", shortened during a skip's show.
    float TurnTime() const;
    const CElementGrid& GetGrid() const { return m_grid; }

    color m_BadPipeColor{1.0f, 0.2f, 0.2f, 1.0f};
    color m_GoodPipesColor{0.85f, 1.0f, 0.85f, 1.0f};
    static constexpr float kDefaultRotationTime = 0.5f;
    float m_RotationTime = kDefaultRotationTime;
    bool m_KeepColorsOnFinish = false;

private:
    void BuildGrid();
    std::shared_ptr<CPipesElement> PieceAt(int column, int row) const;

    CElementGrid m_grid;
    std::weak_ptr<CPipesElement> m_origin;
    std::weak_ptr<CPipesElement> m_outflow;
    bool m_solvedWait = false;
    float m_waitTimer = 0.0f;
    // "OnSolved" has fired in this game: a later flow test that finds the board solved again does not
    // fire it or restart the wait.
    bool m_solvedFired = false;
    // A skip runs: once its turns end, the game finishes even when the authored solution pieces do not
    // make a sealed path.
    bool m_skipping = false;
};

} // namespace Tovik
