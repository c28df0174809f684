// The relief minigame: one picture cut into a grid of pieces that are shuffled and put back by dragging a
// piece onto another cell or by tapping two pieces; CHOReliefMinigame with its configuration
// CHOReliefMinigameConfig, played on the relief board every host of the puzzle shares (relief_board.h).
#pragma once

#include "game/hidden_objects/ho_minigame.h"
#include "game/hidden_objects/relief_board.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tovik {

class CLabel;

class CHOReliefMinigameConfig : public CHoMinigameConfig {
    TOVIK_CLASS(CHOReliefMinigameConfig, CHoMinigameConfig)
public:
    CHOReliefMinigameConfig();
    ~CHOReliefMinigameConfig() override;

    std::string m_SelectImage;
    bool m_AdditiveSelectImage = false;
    float m_PieceMoveSpeed = CReliefBoard::kDefaultMoveSpeed;
    float m_MaxMoveTime = CReliefBoard::kDefaultMaxMoveTime;
    std::string m_SwapSound;
    color m_SelectColor{1.0f, 1.0f, 1.0f, 1.0f};
    reference_ptr<CLabel> m_DebugLabel;
};

class CHOReliefMinigame : public TReliefGame<CHoMinigameBase> {
    TOVIK_CLASS(CHOReliefMinigame, CHoMinigameBase)
public:
    // Grids beyond this many pieces a side are refused: the saved arrangement holds a byte per axis.
    static constexpr int kMaxPiecesPerSide = CReliefBoard::kMaxPiecesPerSide;

    CHOReliefMinigame();
    ~CHOReliefMinigame() override;

    // Overrides of the bases.
    void FinishFlight() override;
    void Update(float dt) override;
    void PostLoad() override;
    // Shuffles with slides unless the board was shuffled at load; always true.
    bool CanStartMinigame() override;
    // A board that builds no piece: the round starts solved.
    void CheckStartingBoard() override;

    // The puzzle's own operations, in slot order.
    virtual void SolvePuzzle();
    virtual void RelayoutPieces();
    virtual void ApplyReliefImage();
    virtual void ApplySelectImage();
    virtual void Shuffle();
    virtual void FinishPuzzle();
    // Every piece slides home; input is refused from then on.
    virtual void MovePiecesHome();
    virtual bool IsSolved() const;
    virtual void BuildPieces();
    virtual void DestroyPieces();
    virtual std::shared_ptr<CHOReliefPiece>
    FindPieceAtCell(int column, int row, const std::shared_ptr<CHOReliefPiece>& excluded) const;
    virtual std::shared_ptr<CHOReliefPiece> FindPieceAtCell(int column, int row) const;
    // The piece in the cell under a point of the world, none off the board.
    std::shared_ptr<CHOReliefPiece> FindPieceAt(const vec2& world);
    virtual void UpdateSaveString();
    // Places the pieces as "Save String" says; false, leaving them, when it does not fit the board.
    virtual bool LoadSaveString();

    bool IsPuzzleFinished() const { return m_ReliefFinished; }

    int32_t m_HorizontalPieces = 4;
    int32_t m_VerticalPieces = 3;
    int32_t m_Space = 2;
    bool m_RandomizeOnCreate = false;
    // The puzzle's own "Finished": the picture was completed.
    bool m_ReliefFinished = false;
    std::string m_ReliefImage;
    std::string m_SaveString;

private:
    // The board's questions, answered from the fields, the configuration and the minigame's state.
    SReliefFields ReliefFields() override;
    SReliefLook ReliefLook() override;
    bool ReliefTakesInput() const override;
    // A swap by taps is a move of the game.
    void OnReliefTap(CReliefBoard::Tap tap) override;
    std::shared_ptr<CHOReliefMinigameConfig> ReliefConfig();

    std::shared_ptr<CHOReliefMinigameConfig> m_defaultConfig;
};

} // namespace Tovik
