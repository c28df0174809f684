// CMahjongMinigame: tile matching in place of a hidden-object game's item search. Pieces lie in layers on
// a grid described by text ("Level description", one string a layer, bottom first, 'X' a piece); the
// player removes free pairs of matching pieces, and the pairs of hidden-object types pick the items of the
// running hidden-object game. The deal plays the game backwards, so the board can always be cleared; a
// shuffle re-deals the cells the same way.
#pragma once

#include "core/math_types.h"
#include "minigames/framework/hidden_object_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CLabel;
class CMahjongPiece;
class CMahjongPieceType;
class CPanel;
class CParticleEffect2D;
class CScenario;

class CMahjongMinigame : public CHOMinigame {
    TOVIK_CLASS(CMahjongMinigame, CHOMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    using PiecePtr = std::shared_ptr<CMahjongPiece>;
    struct SPair {
        PiecePtr first;
        PiecePtr second;
    };
    // The sizes a level description may ask for.
    static constexpr int kMaxLayers = 16;
    static constexpr int kMaxRows = 64;
    static constexpr int kMaxColumns = 64;
    static constexpr int kMaxPieces = 1024;

    CMahjongMinigame();
    ~CMahjongMinigame() override;

    void DetachAll() override;
    void Update(float dt) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    void Enter() override;
    void PostLoad() override;
    void ShowHint() override;
    // A resume also refreshes the board, turns surplus hidden-object pairs into ordinary ones and counts
    // the moves.
    void SetHOPaused(bool pause) override;
    bool CanBeHinted() const override;
    void OnGameStarted() override;

    // ---- the level and the board -----------------------------------------------------------------------

    // Checks "Level description" (its "\n" escapes written back as line breaks) and takes the board's
    // size from it; false (logged) for an empty, uneven or oversized description or an odd or zero count.
    bool ParseLevelDescription();
    void CollectPieceTypes();
    // Creates, places and deals the pieces; false (logged) when the board cannot be dealt.
    bool BuildBoard();
    // Fills the pool of types still to deal, one entry a pair; false (logged) when a kind of pair is asked
    // for whose type list is empty.
    bool BuildTypePool(int hoCount);
    bool IsFreeForDeal(const PiecePtr& piece) const;
    std::vector<PiecePtr> CollectFreeForDeal(const std::vector<PiecePtr>& pieces, bool admitLocked) const;
    void RebuildBoardFromPieces();
    void RebuildGrid();
    // Script function "Squeeze": every piece at once at the centre of the window.
    void Squeeze();
    // The position of a cell local to "Piece parent", for a piece of the size.
    vec2 CellPosition(int layer, int row, int column, float width, float height) const;

    // ---- play ------------------------------------------------------------------------------------------

    bool IsPieceSelectable(const PiecePtr& piece) const;
    bool IsPieceAvailable(const PiecePtr& piece) const;
    bool PiecesMatch(const PiecePtr& a, const PiecePtr& b) const;
    std::vector<SPair> GroupIntoPairs(const std::vector<PiecePtr>& pieces) const;
    int CountAvailableMoves() const;
    int CountRemainingPieces() const;
    void OnPieceClicked(const PiecePtr& piece);
    void RefreshBoard();
    void Shuffle(bool justStarted);
    void RedealPositions();
    // Script function "PerformShuffle".
    void PerformShuffle();
    void UnlockFinalPair();
    bool RepairStackedPair();
    SPair FindHintPair() const;
    void AdjustHoPairs();

    // The board's pieces, layer by layer, column by column, row by row (the deal's order), or layer by
    // layer, row by row, column by column (the drawing order); those being removed left out unless asked.
    std::vector<PiecePtr> PiecesByColumns(bool withRemoved = false) const;
    std::vector<PiecePtr> PiecesByRows() const;
    PiecePtr PieceAt(int layer, int row, int column) const;
    int GetLayers() const { return m_layers; }
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    int GetPieceTotal() const { return m_pieceTotal; }
    PiecePtr GetSelectedPiece() const { return m_selectedPiece.lock(); }
    bool IsJustStarted() const { return m_justStarted; }
    std::shared_ptr<CHierarchyObject> GetPieceParent();

    // ---- what the board keeps between moves -----------------------------------------------------------

    // A piece of the board began or ended a move or a removal, or was locked, unlocked or loaded: the kept
    // free tests of its cell and of the cells whose tests look at it are made again at the next question.
    void OnPieceChanged(const CMahjongPiece& piece) const;
    // The pieces, their pictures or the types changed: everything kept is made again.
    void DropKeptBoard() const;
    // The pieces changed cells: their free tests are made again, their match classes kept.
    void DropKeptCells() const;
    // The kept free tests of the piece's cell, made again first where a change reached them: whether it is
    // selectable, and whether it is available. False for both when nothing is kept for it.
    bool KeptFreeTests(const CMahjongPiece& piece, bool& selectable, bool& available) const;

    std::vector<std::string> m_LevelDescription;
    int m_PieceWidth = 60;
    int m_PieceHeight = 80;
    float m_PieceMarginX = 5.0f;
    float m_PieceMarginY = 5.0f;
    reference_ptr<CHierarchyObject> m_PieceParent;
    std::string m_CollectSound;
    color m_SelectionColor{0.6f, 0.6f, 0.6f, 1.0f};
    color m_HighlightColor{0.8f, 0.8f, 0.8f, 1.0f};
    reference_ptr<CLabel> m_PiecesToCollectCount;
    color m_NotCollectableColor{1.0f, 0.9f, 0.9f, 1.0f};
    reference_ptr<CParticleEffect2D> m_HintEffect1;
    reference_ptr<CParticleEffect2D> m_HintEffect2;
    reference_ptr<CParticleEffect2D> m_UnlockEffect;
    float m_LayerOffsetX = 0.0f;
    float m_LayerOffsetY = 0.0f;
    reference_ptr<CPanel> m_SelectionPanel;
    reference_ptr<CScenario> m_CollectionScenario;
    reference_ptr<CParticleEffect2D> m_CollectionEffect;
    bool m_UseAdditiveSelection = true;
    float m_AdditiveLayerIntensity = 0.5f;
    float m_IdleAnimationInterval = 40.0f;
    std::string m_PiecesUnlockSound;

private:
    size_t CellIndex(int layer, int row, int column) const;
    bool InBoard(int layer, int row, int column) const;
    // The board has its cells for the level's size.
    bool HasBoard() const;
    // The cell's piece, without a copy of its pointer (the free tests ask for every piece's neighbours);
    // null outside the board.
    const CMahjongPiece* PieceIn(int layer, int row, int column) const;
    // The cell's piece counts as absent for the deal (dealt or being removed) or for play (being removed).
    bool CellBlocksDeal(int layer, int row, int column) const;
    bool CellBlocksPlay(int layer, int row, int column) const;
    bool IsFree(const PiecePtr& piece, bool admitMoving) const;
    void Deselect();
    void ShowMoves();
    void ApplyLabelVisibility();
    void GiveTexture(const PiecePtr& piece, CMahjongPieceType& type);
    // The two pieces of a dealt pair: a picture each from the type's turn, the same one for both of a
    // hidden-object type.
    void GivePairTextures(const PiecePtr& a, const PiecePtr& b, CMahjongPieceType& type);
    // The deal's choice of two distinct free pieces, else the fallback pair.
    bool DrawFreePair(const std::vector<PiecePtr>& free, PiecePtr& a, PiecePtr& b) const;
    void RemovePair(const PiecePtr& selected, const PiecePtr& clicked);
    void LogBoardError(const std::string& field, const std::string& message) const;
    // Brings the kept free tests up to date (all of them after a drop, else the cells a change reached);
    // false when the board has no cells or a piece stands elsewhere than its cell says, where the scans
    // answer.
    bool RefreshKept() const;
    // The cell's kept free tests made again from its piece.
    void KeepCell(size_t cell) const;
    void MarkKeptCell(int layer, int row, int column) const;
    // Each cell's match class: pieces match exactly when their classes are equal, so the moves are the
    // pairs of each class among the available pieces. False when the pictures do not fall into such
    // classes (a picture in two ordinary types, two pieces of one identifier), where the pairing answers.
    bool RefreshKeptClasses() const;

    enum : uint8_t { kKeptInPlay = 1, kKeptAvailable = 2, kKeptSelectable = 4, kKeptMarked = 8 };
    enum class EKeptClasses { Unknown, Usable, Unusable };
    mutable std::vector<uint8_t> m_keptFlags;
    mutable std::vector<int> m_keptClasses;
    mutable std::vector<size_t> m_keptMarked;
    mutable std::vector<int> m_keptCounts;
    mutable bool m_keptValid = false;
    mutable EKeptClasses m_keptClassState = EKeptClasses::Unknown;
    mutable int m_keptLiveTypes = 0;
    // Counts the match classes' findings, so that a piece's class from an earlier one is told apart.
    mutable unsigned m_keptClassEpoch = 0;
    // The moves left, -1 until counted again after a change.
    mutable int m_keptMoves = -1;

    int m_columns = 0;
    int m_rows = 0;
    int m_layers = 0;
    int m_pieceTotal = 0;
    // Which cells of the description hold a piece, in the board's cell order.
    std::vector<bool> m_cells;
    std::vector<std::weak_ptr<CMahjongPieceType>> m_regularTypes;
    std::vector<std::weak_ptr<CMahjongPieceType>> m_hoTypes;
    std::weak_ptr<CMahjongPieceType> m_finalType;
    std::vector<PiecePtr> m_board;
    std::vector<std::weak_ptr<CMahjongPieceType>> m_typePool;
    std::weak_ptr<CMahjongPiece> m_selectedPiece;
    bool m_justStarted = false;
};

} // namespace Tovik
