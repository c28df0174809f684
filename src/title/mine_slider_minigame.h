// The mine slider minigame: pieces on a board of 3 rows by 5 columns of cells, whose sides may be walls. A
// piece is dragged along its row or its column, and every other piece of that line that can move the same
// way follows, by at most one cell a drag; the game finishes when the key piece reaches row 1, column 4.
#pragma once

#include "reflection/reference_ptr.h"
#include "title/title_pieces.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CLabel;
class CMineSliderMinigame;
class CMineSliderMinigameOthers;

// A piece: its row ("current X") and column ("current Y") on the board.
class CMineSliderMinigameElement : public CTitlePanel {
    TOVIK_CLASS(CMineSliderMinigameElement, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    enum EAxis { kAxisNone = 0, kAxisRow = 1, kAxisColumn = 2 };

    CMineSliderMinigameElement();
    ~CMineSliderMinigameElement() override;

    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }

    // Whether the piece can move one cell each way: going that way over a run of taken cells, a free cell
    // comes before the board's edge and no taken cell of the run has a wall on that side.
    void UpdateMoveFlags();
    void PrepareForPlay();
    void BackToDragStart() { SetPosition(m_dragStart); }

    vec2 m_CorrectLocation{0.0f, 0.0f};
    int m_currentX = 0;
    int m_currentY = 0;
    bool m_isKey = false;

    vec2 m_dragStart{0.0f, 0.0f};
    int m_axis = kAxisNone;
    bool m_dragging = false;
    bool m_canMoveLeft = false;
    bool m_canMoveRight = false;
    bool m_canMoveTop = false;
    bool m_canMoveBottom = false;
};

// A cell of the board: its row ("X"), column ("Y") and walls.
class CMineSliderMinigameOthers : public CTitlePanel {
    TOVIK_CLASS(CMineSliderMinigameOthers, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    CMineSliderMinigameOthers();
    ~CMineSliderMinigameOthers() override;

    vec2 m_CorrectLocation{0.0f, 0.0f};
    int m_X = 0;
    int m_Y = 0;
    bool m_isLeftBlocked = false;
    bool m_isRightBlocked = false;
    bool m_isTopBlocked = false;
    bool m_isBotBlocked = false;
};

class CMineSliderMinigame : public CTitleMinigame {
    TOVIK_CLASS(CMineSliderMinigame, CBaseMinigame)
    TOVIK_TITLE_LOOKUP()
public:
    static constexpr int kRows = 3;
    static constexpr int kColumns = 5;
    static constexpr int kGoalRow = 1;
    static constexpr int kGoalColumn = 4;

    CMineSliderMinigame();
    ~CMineSliderMinigame() override;

    void DetachAll() override;
    void InitGame() override;
    // Builds the board from the cells' and pieces' rows and columns (a resumed game keeps its board).
    void OnGameStarted() override;
    // No key piece on the board (none set as the key, or the key off it): the board takes no move.
    void CheckStartingBoard() override;
    // The board is not rearranged by a reset.
    void Reset() override {}

    // The cell at (row, column); empty outside the board or where the map has none.
    std::shared_ptr<CMineSliderMinigameOthers> CellAt(int row, int column) const;
    // Some piece of the board stands at (row, column).
    bool IsTaken(int row, int column) const;
    // The pieces on the board (a piece the map puts outside it, or into a taken cell, is left out).
    const std::vector<std::shared_ptr<CMineSliderMinigameElement>>& GetPieces() const { return m_pieces; }
    std::vector<std::shared_ptr<CMineSliderMinigameElement>>& Chain() { return m_chain; }
    void RefreshAllMoveFlags();
    void CheckSolved();
    void ShowCanMoveLeft(bool canMove);

    reference_ptr<CLabel> m_Label_1;
    reference_ptr<CLabel> m_Label_2;
    std::string m_CrystalSlotSound;
    std::string m_CrystalMoveSound;
    std::string m_DragStartSound;
    std::string m_DragEndSound;

private:
    void BuildBoard();

    std::vector<std::shared_ptr<CMineSliderMinigameElement>> m_pieces;
    std::vector<std::shared_ptr<CMineSliderMinigameOthers>> m_cells;
    std::vector<std::shared_ptr<CMineSliderMinigameElement>> m_chain;
    std::shared_ptr<CMineSliderMinigameElement> m_key;
    CBoardGrid<CMineSliderMinigameOthers> m_board;
    CSetUpOnce m_boardBuilt;
};

} // namespace Tovik
