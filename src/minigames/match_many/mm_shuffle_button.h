// CMMShuffleButton: reshuffles the one match-many game of its map (a third of its resting gems turn into
// one kind); in a hidden-object game's map it shows only while the game's minigame is not busy.
#pragma once

#include "minigames/framework/minigames_library.h"
#include "widgets/button.h"

#include <memory>

namespace Tovik {

class CBaseMinigame;
class CHOInstance;
class CMatchManyMinigame;

class CMMShuffleButton : public CButton {
    TOVIK_CLASS(CMMShuffleButton, CButton)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMMShuffleButton();
    ~CMMShuffleButton() override;

    void Update(float dt) override;
    // Entering its location: enabled in a hidden-object game's map, and shown again when its leave hid it;
    // leaving: disabled and hidden.
    void Enter() override;
    void Leave() override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // The one match-many game of the button's map, else empty.
    std::shared_ptr<CMatchManyMinigame> FindMatchManyMinigame();
    bool IsEnabledInHOGame() const { return m_enabled; }

    // The button was shown when its location was left, which hid it: kept in the save, so that the next
    // entry, also after a restart, shows it again.
    bool m_HiddenByLeave = false;

private:
    bool m_enabled = false;
    std::shared_ptr<CHOInstance> m_instance;
    std::shared_ptr<CBaseMinigame> m_target;
};

} // namespace Tovik
