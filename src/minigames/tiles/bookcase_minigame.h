// The bookcase minigame: books standing on shelves, the places a shelf leaves free are empty cells, and the
// player slides a book into a free neighbouring cell, along its shelf or to the shelf above or below, until
// every book stands in the cell the designer placed it in. With a mouse a press moves the book towards the
// side the pointer is on (an arrow shows where it would go); on a touch screen a drag moves it. The board
// is scrambled by single moves on the very first start; a key object slides into line when the game
// starts and is never moved by the scramble.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_element.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <utility>
#include <vector>

namespace Tovik {

class CCustomAction;
class CMinigameObject;
class CPathWalker;
class CScenario;
class CWidget;
struct SDragGestureEventInfo;
struct SEventCallInfo;

// One cell of the bookcase: a book (its widget) or an empty place on a shelf. Positions are scene
// (world) positions, so books on different shelf objects compare directly.
class CBookBlock : public CBaseMinigameElement {
public:
    CBookBlock(const std::shared_ptr<CMinigameObject>& widget, bool readSavedIndex);

    // An empty cell's stored place; a moving book's end of move; else where the book stands.
    vec2 GetPosition() const override;
    void SetPosition(const vec2& position) override;
    // Empty cells are always in place; a book when it stands in its home cell and does not move.
    bool IsInPlace() const override;
    bool IsEmpty() const { return !GetWidget(); }
    bool IsMoving() const;
    // Where the book stands now, its move disregarded (an empty cell's stored place).
    vec2 GetRestingPosition() const;

    std::weak_ptr<CPathWalker> m_moveWalker;
    int m_homeRow = -1;
    int m_homeColumn = -1;
    int m_row = -1;
    int m_column = -1;
    vec2 m_storedPosition;
    bool m_fixed = false;
};

class CBookCaseMinigame : public CBaseMinigame {
    TOVIK_CLASS(CBookCaseMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    using BlockPtr = std::shared_ptr<CBookBlock>;
    using Grid = std::vector<std::vector<BlockPtr>>;

    // Moves of the player, the key object's slide and the skip's walk home, in seconds.
    static constexpr float kMoveTime = 0.3f;
    static constexpr float kKeyTime = 2.0f;
    static constexpr float kSkipTime = 1.0f;

    CBookCaseMinigame();
    ~CBookCaseMinigame() override;

    void Update(float dt) override;
    // Every move ends at once, and a board then solved finishes (the fast-forward's skip ends so).
    void FinishFlight() override;
    void FinishGame() override;
    void DetachAll() override;
    void InitGame() override;
    void CheckStartingBoard() override;
    void OnGameStarted() override;
    void SolveOnSkip() override;

    // The functions the books' events are wired to.
    void CursorOverBlock(const SEventCallInfo& info);
    void CursorLeaveBlock();
    void BlockPressed(const SEventCallInfo& info);
    void BlockDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void BlockDragged(const SEventCallInfo& info, SDragGestureEventInfo* drag);

    BlockPtr GetBlock(int row, int column) const;
    // The block of the book and its cell; empty (the cell untouched) when the book is not in the grid.
    BlockPtr FindBlock(const std::shared_ptr<CWidget>& widget, int& row, int& column) const;
    // Tries the direction (dx the column step, dy the row step) and moves the block there.
    bool TryMove(const BlockPtr& block, int dx, int dy);
    // Whether the block could move in the direction; with the fallback, the first free direction (right,
    // up, left, down) is written back when that one is refused. Nothing moves.
    bool CanMoveBlock(const BlockPtr& block, int& dx, int& dy, bool fallback);
    // The direction of the side of the book under the pointer: the larger offset's axis, its sign.
    std::pair<int, int> GetPointerDirection(const BlockPtr& block) const;
    bool CheckWin();
    // Every book stands in the cell the designer placed it in.
    bool AllInPlace() const;
    // Whether some book of the case can move to a free place beside it.
    bool AnyBookMoves();
    const Grid& GetGrid() const { return m_grid; }
    bool IsTouchMode() const { return m_touchMode; }
    std::shared_ptr<CWidget> GetArrowWidget();

    reference_ptr<CMinigameObject> m_KeyObject;
    reference_ptr<CScenario> m_ArrowScenario;
    reference_ptr<CCustomAction> m_ActionOnMoveBlock;

private:
    void WireBook(CMinigameObject& book, bool fixed);
    void CompleteGrid();
    void PadRow(const std::vector<BlockPtr>& reference, std::vector<BlockPtr>& row);
    void Shuffle();
    bool MoveBlock(int row, int column, int row2, int column2);
    bool TryMoveDirection(int dx, int dy, int wantX, int wantY);
    bool TryMoveAnyDirection(const BlockPtr& block, int& dx, int& dy);
    std::pair<int, int> GetPointerOffset(const std::shared_ptr<CWidget>& widget) const;
    void ShowArrow(const BlockPtr& block);
    void HideArrow();
    void TriggerMoveAction();
    // The block of an event's sender that may take input: in the grid, a book, not moving.
    BlockPtr InputBlock(const SEventCallInfo& info) const;

    Grid m_grid;
    BlockPtr m_selected;
    BlockPtr m_hovered;
    std::weak_ptr<CWidget> m_dragged;
    vec2 m_dragStart;
    bool m_animateMoves = true;
    bool m_probe = false;
    bool m_touchMode = false;
};

} // namespace Tovik
