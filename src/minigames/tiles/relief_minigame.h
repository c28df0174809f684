// The relief minigame of the tiles collection: one picture cut into a grid of pieces, mixed by pair swaps
// and put right by tapping two pieces or dragging one onto another cell. The board is the one the
// workbench's candle-box lid plays: one relief board (relief_board.h) serves both.
#pragma once

#include "game/hidden_objects/relief_board.h"
#include "minigames/framework/base_minigame.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class CReliefMinigame : public TReliefGame<CBaseMinigame> {
    TOVIK_CLASS(CReliefMinigame, CBaseMinigame)
public:
    // Grids beyond this many pieces a side are refused: the saved arrangement holds a byte per axis.
    static constexpr int kMaxPiecesPerSide = CReliefBoard::kMaxPiecesPerSide;

    CReliefMinigame();
    ~CReliefMinigame() override;

    // Overrides of the bases.
    void FinishFlight() override;
    void Update(float dt) override;
    void PostLoad() override;
    // Mixes the board with slides on the first start only; a later start resumes it.
    void OnGameStarted() override;
    // A board that builds no piece has every piece home: it starts solved (warned of).
    void CheckStartingBoard() override;
    void SolveOnSkip() override;

    // The game's own operations, in slot order.
    virtual void LayoutPieces();
    virtual void ApplyReliefImage();
    virtual void ApplySelectImage();
    virtual void ShufflePieces();
    virtual void CompleteGame();
    virtual void SolvePieces();
    virtual bool IsSolved() const;
    virtual void CreatePieces();
    virtual void RemovePieces();
    virtual std::shared_ptr<CHOReliefPiece>
    FindPieceAt(int column, int row, const std::shared_ptr<CHOReliefPiece>& excluded) const;
    virtual std::shared_ptr<CHOReliefPiece> PieceAtCell(int column, int row) const;
    virtual void BuildSaveString();
    // Places the pieces as "Save String" says; false, leaving them, when it does not fit the board.
    virtual bool ApplySaveString();

    std::string m_ReliefImage;
    std::string m_SelectImage;
    int32_t m_HorizontalPieces = 4;
    int32_t m_VerticalPieces = 3;
    int32_t m_Space = 2;
    bool m_RandomizeOnCreate = false;
    bool m_AdditiveSelectImage = false;
    static constexpr float kDefaultMoveSpeed = CReliefBoard::kDefaultMoveSpeed;
    static constexpr float kDefaultMaxMoveTime = CReliefBoard::kDefaultMaxMoveTime;
    float m_PieceMoveSpeed = kDefaultMoveSpeed;
    float m_MaxMoveTime = kDefaultMaxMoveTime;
    std::string m_SwapSound;
    // The game's own "Finished": the picture was completed.
    bool m_ReliefFinished = false;
    std::string m_SaveString;
    color m_SelectColor{1.0f, 1.0f, 1.0f, 1.0f};

private:
    // The board's questions, answered from the game's fields and state.
    SReliefFields ReliefFields() override;
    SReliefLook ReliefLook() override;
    bool ReliefTakesInput() const override;

    // The board stands as loaded (a saved arrangement, or mixed at once): the first start does not mix it.
    bool m_mixedAtLoad = false;
};

} // namespace Tovik
