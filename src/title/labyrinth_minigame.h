// The labyrinth minigame: a programmed maze. The player enters up to 21 moves ("Up", "Down", "Left",
// "Right"), shown as arrows in the program slots, and "GO" runs them: the marker (the "hook") slides each
// move's way through a maze of 10 rows by 13 columns until it meets a wall, like a ball on ice. A run that
// ends in row 9, column 9 finishes the game; any other fires "Auto reset".
#pragma once

#include "reflection/reference_ptr.h"
#include "title/title_pieces.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CLabirinthMinigame;

// A program slot: its tag holds the move entered into it, and the arrow of that move is shown.
class CLabirinthMinigameElement : public CTitlePanel {
    TOVIK_CLASS(CLabirinthMinigameElement, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    CLabirinthMinigameElement();
    ~CLabirinthMinigameElement() override;

    // The arrow panel of the move word; empty for another word.
    std::shared_ptr<CPanel> ArrowFor(const std::string& move);
    // Holds the move (empty: none), with only its arrow shown.
    void Hold(const std::string& move);

    reference_ptr<CPanel> m_up;
    reference_ptr<CPanel> m_down;
    reference_ptr<CPanel> m_left;
    reference_ptr<CPanel> m_right;
};

// A maze cell: its row ("X"), column ("Y") and walls; the one tagged "start" is where the marker starts.
class CLabirinthMinigameOthers : public CTitlePanel {
    TOVIK_CLASS(CLabirinthMinigameOthers, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    CLabirinthMinigameOthers();
    ~CLabirinthMinigameOthers() override;

    int m_X = 0;
    int m_Y = 0;
    bool m_isLeftBlocked = false;
    bool m_isRightBlocked = false;
    bool m_isTopBlocked = false;
    bool m_isBotBlocked = false;
};

class CLabirinthMinigame : public CTitleMinigame {
    TOVIK_CLASS(CLabirinthMinigame, CBaseMinigame)
    TOVIK_TITLE_LOOKUP()
public:
    static constexpr int kRows = 10;
    static constexpr int kColumns = 13;
    static constexpr int kMaxMoves = 21;
    static constexpr int kGoalRow = 9;
    static constexpr int kGoalColumn = 9;

    CLabirinthMinigame();
    ~CLabirinthMinigame() override;

    void DetachAll() override;
    // The marker travels while a run plays.
    void Update(float dt) override;
    void InitGame() override;
    // The first start since loading builds the maze and takes up the moves the slots hold, with the marker
    // on the start cell; a resume keeps the program and the run.
    void OnGameStarted() override;
    // The program cleared and the marker back on the start cell.
    void Reset() override;

    void Up() { Enter("up"); }
    void Down() { Enter("down"); }
    void Left() { Enter("left"); }
    void Right() { Enter("right"); }
    void GO();

    // Where the move slides the marker from its cell (the cell becomes the one it stops in): to the first
    // cell with a wall that way, or to the last before the maze's edge or a cell the map left out. Any other
    // word keeps the marker's cell.
    vec2 GetMoveTarget(const std::string& move);

    int GetMoveCount() const { return m_moveCount; }
    int GetRow() const { return m_row; }
    int GetColumn() const { return m_column; }
    bool IsProgramRunning() const { return m_running; }
    const std::vector<std::shared_ptr<CLabirinthMinigameElement>>& GetSlots() const { return m_slots; }

    std::string m_CornerSound;
    std::string m_DragEndSound;
    float m_move_speed = 0.0f;
    reference_ptr<CPanel> m_hook;

private:
    void Enter(const std::string& move);
    void EndRun();
    void BuildMaze();
    void TakeUpProgram();
    void PlaceMarkerOnStart();
    std::shared_ptr<CLabirinthMinigameOthers> CellAt(int row, int column) const;

    std::vector<std::shared_ptr<CLabirinthMinigameElement>> m_slots;
    std::vector<std::shared_ptr<CLabirinthMinigameOthers>> m_cells;
    CBoardGrid<CLabirinthMinigameOthers> m_maze;
    CSetUpOnce m_setUp;
    vec2 m_target{0.0f, 0.0f};
    int m_row = 1;
    int m_column = 0;
    int m_moveCount = 0;
    int m_step = 0;
    bool m_moving = false;
    bool m_running = false;
};

} // namespace Tovik
