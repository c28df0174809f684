// IHudMinigame: what the HUD asks of the minigame attached to it while its minigame mode is current. The
// minigame framework, which sits above the game folder, implements it and attaches itself to the HUD when a
// minigame starts; until a minigame attaches, the HUD has none and its minigame buttons do nothing.
#pragma once

#include <memory>

namespace Tovik {

class CHierarchySwitcher;

class IHudMinigame {
public:
    virtual ~IHudMinigame() = default;
    // The player pressed the HUD's skip button; the minigame decides whether the skip goes ahead.
    virtual void RequestSkip() = 0;
    // The player pressed the guidelines button: shows the minigame's guidelines pop-up when it is hidden,
    // else hides it. The sender is the HUD's "MG guidelines popup switcher" (empty when unset).
    virtual void ToggleGuidelinesPopup(const std::shared_ptr<CHierarchySwitcher>& sender) = 0;
};

} // namespace Tovik
