// The clock minigame: a twin maze. A left and a right chip each sit on an 8 x 8 grid of their own; "Up",
// "Down", "Left" and "Right" move both one cell the same way, each only where its own grid lets it. A spring
// is stretched between two points and the chips turn along the line that joins them. The game finishes when
// the left chip stands on (4, 3) of its grid and the right one on (4, 4) of its.
#pragma once

#include "reflection/reference_ptr.h"
#include "title/title_pieces.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CLabel;
class CClockMinigame;

// A chip: the one tagged "left" walks grid A, the one tagged "right" grid B.
class CClockMinigameElement : public CTitlePanel {
    TOVIK_CLASS(CClockMinigameElement, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    CClockMinigameElement();
    ~CClockMinigameElement() override;

    // Travels towards its target at the owner's "move_speed", put exactly on it in the frame that reaches
    // it; then the win test runs.
    void Update(float dt) override;

    void PlaceAt(int x, int y, const vec2& position);
    void MoveTo(int x, int y, const vec2& target);
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    bool IsMoving() const { return m_moving; }

private:
    int m_x = 0;
    int m_y = 0;
    bool m_moving = false;
    vec2 m_target{0.0f, 0.0f};
};

// A cell of a grid: tagged "left" it belongs to grid A, else to grid B.
class CClockMinigameOthers : public CTitlePanel {
    TOVIK_CLASS(CClockMinigameOthers, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    CClockMinigameOthers();
    ~CClockMinigameOthers() override;

    int m_X = 0;
    int m_Y = 0;
    bool m_isBlock = false;
};

class CClockMinigame : public CTitleMinigame {
    TOVIK_CLASS(CClockMinigame, CBaseMinigame)
    TOVIK_TITLE_LOOKUP()
public:
    static constexpr int kGridSize = 8;

    CClockMinigame();
    ~CClockMinigame() override;

    void DetachAll() override;
    // The spring follows the chip points, and in play the chips turn along the line between them.
    void Update(float dt) override;
    void InitGame() override;
    // Finds the chips and fills the grids; the first start since load puts the chips on the cells the
    // saved "Chip cells" give (or, without them, on their start cells), a resume keeps them where they are.
    void OnGameStarted() override;
    // The left chip to (3, 4) of grid A, the right one to (3, 3) of grid B.
    void Reset() override;

    // The commands: both chips one cell that way, each where its grid lets it; nothing while a chip moves.
    void Up() { Command(-1, 0); }
    void Down() { Command(1, 0); }
    void Left() { Command(0, -1); }
    void Right() { Command(0, 1); }

    void CheckSolved();

    std::shared_ptr<CClockMinigameElement> GetLeftChip() const { return m_leftChip; }
    std::shared_ptr<CClockMinigameElement> GetRightChip() const { return m_rightChip; }

    reference_ptr<CPanel> m_spring;
    reference_ptr<CPanel> m_leftChipPoint;
    reference_ptr<CPanel> m_rightChipPoint;
    reference_ptr<CLabel> m_label;
    float m_move_speed = 0.0f;
    // The chips' cells as a board save string (grid A in columns 0..7, grid B in 8..15), kept up to date
    // with every move so that a save in the middle loads into the same board.
    std::string m_ChipCells;

private:
    using Grid = CBoardGrid<CClockMinigameOthers>;

    void Command(int dx, int dy);
    void MoveChip(CClockMinigameElement& chip, const Grid& grid, int dx, int dy);
    void PlaceChip(const std::shared_ptr<CClockMinigameElement>& chip, const Grid& grid, int x, int y);
    bool RestoreChipCells();
    void StoreChipCells();

    std::shared_ptr<CClockMinigameElement> m_leftChip;
    std::shared_ptr<CClockMinigameElement> m_rightChip;
    std::vector<std::shared_ptr<CClockMinigameElement>> m_chips;
    std::vector<std::shared_ptr<CClockMinigameOthers>> m_cells;
    Grid m_gridA;
    Grid m_gridB;
    CSetUpOnce m_setUp;
};

} // namespace Tovik
