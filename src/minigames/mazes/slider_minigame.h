// The sliding blocks: a board of cells from its layout text (the axes a block may slide along through each
// cell, and the cells that must be covered or empty at the solution), blocks of cells around a pivot from
// their pattern text, slides by dragging along one axis as far as every piece may go, and the minigame that
// restarts, locks and tests the board.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tovik {

class CDebugShapes;
class CSliderBlock;

// One cell of a board layout: the axes (bit 1 horizontal, bit 2 vertical) and the goal (0 none, 1 must be
// empty, 2 must be covered).
struct SSliderCellKind {
    int axes = 3;
    int goal = 0;
};

struct SSliderBoardLayout {
    static constexpr size_t kMaxSide = 256;
    int columns = 0;
    int rows = 0;
    std::vector<SSliderCellKind> cells; // row-major
};

// Reads a "Board Layout": trimmed lines, '#' lines and blank lines dropped, framed with 'X', the legend
// ' ' '-' '|' 'X' 'c' 'h' 'v' 'C' 'H' 'V'. False with the reason in error (the layout then empty).
bool ReadSliderBoardLayout(const std::string& text, SSliderBoardLayout& layout, std::string& error);

// Reads a "Block Layout" into the piece offsets from the pivot, in reading order: untrimmed lines, only
// the space blank, '#' in the first column a comment, exactly one line with an 'O'. False with the reason
// in error (no pieces then).
bool ReadSliderBlockLayout(const std::string& text, std::vector<std::pair<int, int>>& pieces,
                           std::string& error);

class CSliderBoard : public CGameObject {
    TOVIK_CLASS(CSliderBoard, CGameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    struct Cell {
        vec2 centre;
        int column = 0;
        int row = 0;
        int axes = 0;
        int goal = 0;
        std::weak_ptr<CSliderBlock> occupant;
    };
    // Directions of a move mask.
    static constexpr int kLeft = 1, kRight = 2, kUp = 4, kDown = 8;

    CSliderBoard();
    ~CSliderBoard() override;

    void PostLoad() override;
    void LoadGfxResources() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void DetachAll() override;
    void GetExpectedGestures(std::set<int>& gestures) override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }

    void RebuildBoard();
    void RecomputeLayout();
    void LayoutBlocks();
    // Every block on the cell the board starts it on: the one its save holds, or its initial cell.
    void ResetBlocks();
    // Whether a block holds a cell of the save (the board was played before the save).
    bool HoldsSavedCells() const;
    void AddBlock(const std::shared_ptr<CSliderBlock>& block);
    void RemoveBlock(const std::shared_ptr<CSliderBlock>& block);
    std::shared_ptr<Cell> GetCell(int column, int row) const;
    // The cell a board-local point lies in; (-1, -1) when the board has no cell size.
    std::pair<int, int> PointToGrid(const vec2& point) const;
    std::shared_ptr<Cell> GetCellAtPoint(const vec2& point) const;
    std::shared_ptr<CSliderBlock> GetBlockAtPoint(const vec2& point) const;
    void CheckSolved();
    // The script functions.
    void Skip();
    void Reset();

    int GetMoveMask(int column, int row, const CSliderBlock& block) const;
    int ComputeSlideRange(const CSliderBlock& block, vec2& smallest, vec2& largest) const;

    int GetColumnCount() const { return m_columns; }
    int GetRowCount() const { return m_rows; }
    vec2 GetCellSize() const { return m_cellSize; }
    bool IsLocked() const { return m_locked; }
    bool IsSolved() const { return m_solved; }
    void SetLocked(bool locked) { m_locked = locked; }
    void ClearFlags() { m_locked = m_solved = false; }
    const std::shared_ptr<CDebugShapes>& GetDebugShapes() const { return m_debugShapes; }
    // Fires the event's trigger, then its action list.
    void FireNamed(const std::string& name);

    std::string m_BoardLayout;

private:
    vec2 CentreOf(int column, int row) const;
    void PlaceBlock(CSliderBlock& block, const vec2& position);
    std::vector<std::shared_ptr<CSliderBlock>> LiveBlocks() const;
    vec2 DragPoint(const SDragGestureEventInfo& info);

    int m_rows = 0;
    int m_columns = 0;
    std::vector<std::shared_ptr<Cell>> m_cells;
    std::vector<std::weak_ptr<CSliderBlock>> m_blocks;
    vec2 m_origin{0.0f, 0.0f};
    vec2 m_cellSize{0.0f, 0.0f};
    bool m_locked = false;
    bool m_solved = false;
    std::shared_ptr<CSliderBlock> m_dragged;
    int m_dragAxis = 0;
    vec2 m_grabOffset{0.0f, 0.0f};
    bool m_slideBegun = false;
    std::shared_ptr<CDebugShapes> m_debugShapes;
};

class CSliderBlock : public CGameObject {
    TOVIK_CLASS(CSliderBlock, CGameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CSliderBlock();
    ~CSliderBlock() override;

    void PostLoad() override;
    void LoadGfxResources() override;
    void SetParent(const HierarchyObjectPtr& parent) override;
    void OnParentChanged(const HierarchyObjectPtr& moved, int distance) override;
    void DetachAll() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    void ApplyLayout();
    std::shared_ptr<CSliderBoard> FindBoard() const;
    void RegisterWithBoard();
    void UnregisterFromBoard();
    void ReplaceOnBoard();

    const std::vector<std::pair<int, int>>& GetPieces() const { return m_pieces; }

    std::string m_BlockLayout;
    int32_t m_InitialX = 0;
    int32_t m_InitialY = 0;
    int32_t m_TargetX = -1;
    int32_t m_TargetY = -1;
    int32_t m_BlockType = 3;

    // The cell the player last let the block go on, kept in the save and taken back by the board's build
    // at a load; none before the block's first slide since the board's start (the block then starts on its
    // initial cell, as in a map written by an older game).
    bool m_CellSaved = false;
    int32_t m_SavedX = 0;
    int32_t m_SavedY = 0;

    // Kept by the board.
    vec2 m_cachedPosition{0.0f, 0.0f};
    std::pair<int, int> m_gridPosition{0, 0};

private:
    void ReadPattern();

    std::vector<std::pair<int, int>> m_pieces;
    bool m_loaded = false;
};

class CSliderMinigame : public CBaseMinigame {
    TOVIK_CLASS(CSliderMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CSliderMinigame();
    ~CSliderMinigame() override;

    void InitGame() override;
    void OnGameStarted() override;
    void Reset() override;
    void SolveOnSkip() override;
    void FinishGame() override;
    void DetachAll() override;
    // Shows the game when asked to, then puts the board back to its initial state.
    virtual void RestartBoard();

    const std::shared_ptr<CSliderBoard>& GetBoard() const { return m_board; }

    bool m_CreateHidden = false;
    bool m_ShowWhileStarting = false;
    bool m_HideWhileFinishing = false;

private:
    void ResetBoard();
    void LockAndTestBoard();

    std::shared_ptr<CSliderBoard> m_board;
};

} // namespace Tovik
