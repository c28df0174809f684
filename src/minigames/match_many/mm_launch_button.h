// CMMLaunchButton: the button that opens and closes the minigame of the running hidden-object game. It shows
// only while that game has a minigame to open or shows one, and each left click toggles it: a shown
// hidden-object minigame is paused and hidden, a hidden one is resumed (or started the first time), and a
// minigame loaded under the game's target node is paused or set running.
#pragma once

#include "widgets/button.h"

namespace Tovik {

class CMMLaunchButton : public CButton {
    TOVIK_CLASS(CMMLaunchButton, CButton)
public:
    static constexpr const char* kOnMinigameActivated = "OnMinigameActivated";
    static constexpr const char* kOnMinigameDeactivated = "OnMinigameDeactivated";

    CMMLaunchButton();
    ~CMMLaunchButton() override;

    // Follows the running game every frame: visible exactly while it can open a minigame or shows one.
    void Update(float dt) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
};

} // namespace Tovik
