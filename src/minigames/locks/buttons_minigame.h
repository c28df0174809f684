// CButtonsMinigame: a lights-out board of two-state buttons placed anywhere below the game. The game finds
// rows and columns from the buttons' positions; a press flips the button (its own behaviour) and the game
// flips its four orthogonal neighbours. The board is solved when every button is on.
#pragma once

#include "game/board_kit/element_grid.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovik {

class CToggleButton;
struct SEventCallInfo;

class CButtonsMinigame : public CBaseMinigame {
    TOVIK_CLASS(CButtonsMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    // Columns and rows whose positions lie closer than this share a column or a row.
    static constexpr float kTolerance = 10.0f;

    CButtonsMinigame();
    ~CButtonsMinigame() override;

    // At load of a running game: the grid rebuilt and wired again, no states recorded.
    void PostLoad() override;
    // The grid built and wired; the start states recorded once, while "Reset state" is empty.
    void OnGameStarted() override;
    // The framework's finish, then no more input for any button.
    void FinishGame() override;
    // Every button on, then the finish.
    void SolveOnSkip() override;
    // Every button back to its recorded start state, in grid order.
    void Reset() override;

    // The press of a button of the grid: its neighbours flipped, then the win test.
    void ButtonToggled(const SEventCallInfo& info);
    // Rebuilds the grid from the buttons' positions.
    void BuildButtonGrid();
    // Every button of the grid is on (empty cells ignored).
    bool AllButtonsOn() const;

    const CElementGrid& GetGrid() const { return m_grid; }

    std::vector<uint32_t> m_ResetState;

private:
    void ConnectButtons();
    // The grid's buttons row by row, left to right, empty cells skipped.
    std::vector<std::shared_ptr<CToggleButton>> Buttons() const;

    CElementGrid m_grid;
};

} // namespace Tovik
