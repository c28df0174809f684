// The toggled linked buttons minigame: buttons that are on or off, each pressed turning itself over with the
// buttons on its own "Connected buttons" list; the game finishes once every button is on.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/button.h"

#include <memory>
#include <vector>

namespace Tovik {

class CToggleLinkedButtonsMinigame;

class CLinkedToggleButton : public CButton {
    TOVIK_CLASS(CLinkedToggleButton, CButton)
    TOVIK_MINIGAME_LOOKUP()
public:
    CLinkedToggleButton();
    ~CLinkedToggleButton() override;

    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    // The end of a press gesture (a touch) is a move.
    void HandleGestureEnd(SGestureEventRecord* record) override;
    // A left press is a move (at the press, not at the release).
    void HandleMouseButtonDown(int32_t key, const vec2* position) override;
    // The pressed look while on, the normal look while off; the over look is never chosen.
    void UpdateSkin() override;

    // The move: this button and each connected one turned over, then the win check.
    void Toggle();
    // The owning minigame: the nearest ancestor that is one (cached).
    std::shared_ptr<CToggleLinkedButtonsMinigame> FindMinigame();

    bool m_Toggled = false;
    std::vector<reference_ptr<CLinkedToggleButton>> m_ConnectedButtons;

private:
    void TurnOver();

    std::weak_ptr<CToggleLinkedButtonsMinigame> m_minigame;
};

class CToggleLinkedButtonsMinigame : public CBaseMinigame {
    TOVIK_CLASS(CToggleLinkedButtonsMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CToggleLinkedButtonsMinigame();
    ~CToggleLinkedButtonsMinigame() override;

    void DetachAll() override;
    void InitGame() override;
    // Every button on, without following connections, then FinishGame.
    void SolveOnSkip() override;

    // Finishes when every collected button still alive is on.
    void CheckAllToggled();
    const std::vector<std::weak_ptr<CLinkedToggleButton>>& GetButtons() const { return m_buttons; }

private:
    std::vector<std::weak_ptr<CLinkedToggleButton>> m_buttons;
};

} // namespace Tovik
