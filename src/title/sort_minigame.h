// The sort minigame: chips on a board of 5 rows by 8 columns, shoved by pushers at the ends of the rows and
// columns. A pusher clicked sends its panel across the board, shoving the run of chips nearest to it one
// cell further unless the run already touches the far wall. A green chip belongs in the right half, any
// other in the left; each chip's light is on while it is in its half, and the game finishes when all are.
#pragma once

#include "reflection/reference_ptr.h"
#include "title/title_pieces.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CLabel;
class CSortMinigame;

// A chip: its row ("Matrix_x"), column ("Matrix_y") and light ("Active panel"); "green" by its tag.
class CSortMinigameElement : public CTitlePanel {
    TOVIK_CLASS(CSortMinigameElement, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    CSortMinigameElement();
    ~CSortMinigameElement() override;

    // A chip takes no clicks.
    void HandleMouseClick(int32_t, const vec2*) override {}
    bool IsInPlace() const;

    vec2 m_CorrectLocation{0.0f, 0.0f};
    int m_Matrix_x = 0;
    int m_Matrix_y = 0;
    reference_ptr<CPanel> m_ActivePanel;
    vec2 m_moveTarget{0.0f, 0.0f};
};

// A pusher: its tag is the row (left and right) or column (up and down) it pushes along; its "pusher panel"
// travels during a push.
class CSortMinigameOthers : public CTitlePanel {
    TOVIK_CLASS(CSortMinigameOthers, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    CSortMinigameOthers();
    ~CSortMinigameOthers() override;

    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    // A left click or a touch starts the pusher's pushes (only while no push of the game plays).
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // The panel travels to its target, the chips in its last stretch, then it travels back.
    void Update(float dt) override;
    // A push under way is a move of the board that a save lands: the seconds of travel left, to the target
    // and back; its landing puts the chips of the push on their cells and the pusher back at rest, shown.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;

    bool IsPushing() const { return m_pushing; }
    bool IsBusy() const { return m_pushing || m_returning; }
    void StartPush(const vec2& target)
    {
        m_target = target;
        m_pushing = true;
    }
    void StopAtRest();

    vec2 m_CorrectLocation{0.0f, 0.0f};
    bool m_goesUp = false;
    bool m_goesDown = false;
    bool m_goesLeft = false;
    bool m_goesRight = false;
    reference_ptr<CPanel> m_pusherPanel;

private:
    // The pusher's bar at its target, on its way back, the chips ended on their cells.
    void ArrivePushed(CPanel* panel, CSortMinigame* owner);
    // The bar home and the pusher shown again.
    void ArriveHome(CPanel* panel);
    vec2 m_target{0.0f, 0.0f};
    bool m_pushing = false;
    bool m_returning = false;
};

class CSortMinigame : public CTitleMinigame {
    TOVIK_CLASS(CSortMinigame, CBaseMinigame)
    TOVIK_TITLE_LOOKUP()
public:
    static constexpr int kRows = 5;
    static constexpr int kColumns = 8;
    static constexpr int kSlideSounds = 8;

    CSortMinigame();
    ~CSortMinigame() override;

    void DetachAll() override;
    void InitGame() override;
    // Checks the board once a load (chips outside it or sharing a cell, pushers without a line or a panel are
    // left out, logged), then the reset without light sounds.
    void OnGameStarted() override;
    // The board as it will be played (checked here for a game resumed from a save, which ran no start):
    // no chip left on it, or every chip in its half, and the game starts solved.
    void CheckStartingBoard() override;
    // Every chip onto the cell of its row and column, every pusher at rest, the lights.
    void Reset() override;
    // A push plays: the player's input waits.
    bool IsBusy() const override;

    void UpdateLights();
    // One push of the pusher in the direction (the step in rows and columns) along its line.
    void Push(CSortMinigameOthers& pusher, int rowStep, int columnStep);
    // The pusher's push has arrived: the chips of the push onto their targets, the lights.
    void EndPush();
    vec2 CellPosition(int row, int column) const;
    void ShowDistance(float distance);

    const std::vector<std::shared_ptr<CSortMinigameElement>>& GetChips() const { return m_chips; }
    const std::vector<std::shared_ptr<CSortMinigameElement>>& GetMoving() const { return m_moving; }

    std::string m_LightOnSound;
    std::string m_LightOffSound;
    std::string m_ChipHitSound;
    std::string m_SlideSounds[kSlideSounds];
    float m_cell_size = 0.0f;
    float m_border_size = 0.0f;
    float m_move_speed = 0.0f;
    reference_ptr<CLabel> m_Label;

private:
    void CheckBoard();

    std::vector<std::shared_ptr<CSortMinigameElement>> m_chips;
    std::vector<std::shared_ptr<CSortMinigameOthers>> m_pushers;
    std::vector<std::shared_ptr<CSortMinigameElement>> m_moving;
    // The first chip the board's check left out.
    std::shared_ptr<CSortMinigameElement> m_firstLeftOut;
    CSetUpOnce m_checked;
    bool m_soundsOn = false;
};

} // namespace Tovik
