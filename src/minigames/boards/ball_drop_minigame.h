// The ball drop minigame: rows of blocks and open cells, shifted a block at a time by their arrow buttons
// or dragged and snapped to whole blocks; whenever the board comes to rest every ball falls through the
// open cells below it. The game is won when every proper ball lies on the bottom row. The board is
// generated from a text (its reader is pure and shared with the fuzz target).
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/button.h"
#include "widgets/panel.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class IGfxImage2D;

// One row of a ball drop board text: its cells (1 a block, 0 open) and the cells that hold a ball.
struct SBallDropRow {
    std::vector<int32_t> cells;
    std::vector<int> balls;
};

// The board text: "\n" (backslash, n) and real line breaks end a row; "#" is a block, "_" an open cell,
// "@" an open cell with a ball, and any other character makes no cell. False, with the reason in error and
// no rows, for a text over the size caps.
bool ReadBallDropBoard(const std::string& text, std::vector<SBallDropRow>& rows, std::string& error);

class CBallDropMinigame;

class CBDBlocksRow : public CPanel {
    TOVIK_CLASS(CBDBlocksRow, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CBDBlocksRow();
    ~CBDBlocksRow() override;

    void PostLoad() override;
    void DetachAll() override;
    void OnFlightFinished() override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    void GetExpectedGestures(std::set<int>& gestures) override;

    // A 0.5 s flight one cell to the side; the new shift is taken when it lands. Nothing without cells.
    void Shift(bool left);
    // One image a block, the edge texture in the first and last cell.
    void BuildBlockImages();
    // The width of one cell (the row's width over its cells; 0 without cells).
    float CellWidth() const;

    std::string m_BlockTexture;
    std::string m_EdgeBlockTexture;
    std::vector<int32_t> m_BlocksInRow;
    int32_t m_CurrentShift = 0;
    int32_t m_RowNumber = 0;
    reference_ptr<CBallDropMinigame> m_ConnectedMinigame;

private:
    int32_t m_pendingShift = 0;
    std::vector<std::shared_ptr<IGfxImage2D>> m_blockImages;
    vec2 m_lastPointer;
};

class CBDBall : public CPanel {
    TOVIK_CLASS(CBDBall, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CBDBall();
    ~CBDBall() override;

    // The row and the places a map or a save gives are kept on the board (logged when they were not).
    void PostLoad() override;
    void OnFlightFinished() override;

    // A 0.5 s flight one ball width to the side, with the row.
    void ShiftWithRow(bool left);
    // The fall through the open cells below, onto a block or the balls under it.
    void TryFall();
    // Whether the ball lies on the bottom row; proper tells whether it is a proper ball.
    bool IsOnBottomRow(bool& proper);
    // "Position In Row" plus its row's "Current Shift"; false when its row is not found.
    bool GetBoardColumn(int& column);

    bool m_ProperBall = true;
    int32_t m_PositionInRow = 0;
    int32_t m_CurrentRow = 0;
    reference_ptr<CBallDropMinigame> m_ConnectedMinigame;
    int32_t m_StartPositionInRow = 0;
    int32_t m_StartCurrentRow = 0;
    vec2 m_StartPosition;

private:
    int32_t m_pendingRow = 0;
    int32_t m_pendingPositionInRow = 0;
};

class CBDControllButton : public CButton {
    TOVIK_CLASS(CBDControllButton, CButton)
    TOVIK_MINIGAME_LOOKUP()
public:
    CBDControllButton();
    ~CBDControllButton() override;

    void HandleMouseClick(int32_t kind, const vec2* position) override;

    reference_ptr<CBDBlocksRow> m_ConnectedRow;
    reference_ptr<CBallDropMinigame> m_ConnectedMinigame;
    bool m_IsLeft = true;
};

class CBallDropMinigame : public CBaseMinigame {
    TOVIK_CLASS(CBallDropMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CBallDropMinigame();
    ~CBallDropMinigame() override;

    void Enter() override;
    void DetachAll() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void InitGame() override;
    void OnGameStarted() override;
    // A "Max Row Shift" that leaves no row a shift (0, or below 0 for the rows' drags): the board takes no
    // move (warned of); else balls that fall, with no move, until every proper one is on the bottom row and
    // no other: the game starts solved.
    void CheckStartingBoard() override;
    void SolveOnSkip() override;
    bool IsBusy() const override;

    // Rebuilds the rows, balls and buttons from "Board description"; a text over the caps is logged and
    // the board kept.
    void GenerateBoard();
    // The registered "Reset": every row back to no shift and every ball to its start (running flights end
    // first); the balls fall at the next drop.
    void ResetBoard();
    void ShiftRow(const std::shared_ptr<CBDBlocksRow>& row, bool left);
    // The cell of the row at the board's column has no block (and the row exists).
    bool IsBlockOpen(int rowNumber, int column) const;
    bool IsCellOpen(int rowNumber, int column, bool& occupied) const;
    std::shared_ptr<CBDBlocksRow> FindRow(int rowNumber) const;
    void MoveBallsInRow(float dx, int rowNumber);
    void CheckBottomRow();
    void DropBalls();

    int RowCount() const { return int(m_rows.size()); }
    bool IsDragging() const { return m_dragging; }
    void SetDragging(bool on) { m_dragging = on; }
    const std::vector<std::weak_ptr<CBDBall>>& GetBalls() const { return m_balls; }

    float m_BlockSize = 40.0f;
    std::string m_BoardDescription;
    std::string m_BlockTexture;
    std::string m_EdgeBlockTexture;
    std::string m_BallTexture;
    std::string m_ButtonTexture;
    int32_t m_MaxRowShift = 2;
    bool m_AllowDragControll = true;

private:
    // The balls' falls from where they stand, with no row moved, end in a win; the rows whose open cells
    // the falls went through are put in fallenThrough (by row number, in order).
    bool FallsSolvedUnmoved(std::set<int>& fallenThrough) const;

    std::vector<std::weak_ptr<CBDBlocksRow>> m_rows;
    std::vector<std::weak_ptr<CBDBall>> m_balls;
    bool m_dragging = false;
};

} // namespace Tovik
