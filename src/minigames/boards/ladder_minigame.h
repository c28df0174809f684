// The ladder minigame: every panel of its map is a nail; a press on a nail pushes it in, and the ladder is
// solved once no nail stands out.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <vector>

namespace Tovik {

class CPanel;
struct SEventCallInfo;

class CLadderMinigame : public CBaseMinigame {
    TOVIK_CLASS(CLadderMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    // A nail of the ladder: state 1 while it stands out, 0 once pushed.
    struct NailHolder {
        std::weak_ptr<CPanel> nail;
        int state = 1;
    };

    CLadderMinigame();
    ~CLadderMinigame() override;

    // Lists every panel of the map as a nail (state 1, or 0 for a nail pushed before) and routes each
    // nail's "OnMouseLeftButtonDown" to "NailPushed".
    void OnGameStarted() override;
    // A game loaded while running lists its nails again.
    void PostLoad() override;
    // A press on a nail while the game runs pushes it; the last nail pushed finishes the game.
    void NailPushed(const SEventCallInfo& info);
    bool IsSolved() const;

    const std::vector<std::shared_ptr<NailHolder>>& GetNails() const { return m_nails; }

    // The nails pushed so far, saved with the game so that a load keeps them pushed.
    std::vector<reference_ptr<CPanel>> m_PushedNails;

private:
    void CollectNails();
    bool WasPushed(const std::shared_ptr<CPanel>& nail);

    std::vector<std::shared_ptr<NailHolder>> m_nails;
};

} // namespace Tovik
