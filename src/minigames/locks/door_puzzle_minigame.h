// CDoorPuzzleMinigame: a door with a turning handle and four corner panels. Each "HandleClicked" turns the
// handle a quarter turn and cross-fades the two opposite corner panels its direction before the turn
// chooses, so the lit panel walks round the door. The game has no solution test of its own: the map's
// wiring finishes it, and the framework's skip does.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

namespace Tovik {

class CPanel;

class CDoorPuzzleMinigame : public CBaseMinigame {
    TOVIK_CLASS(CDoorPuzzleMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CDoorPuzzleMinigame();
    ~CDoorPuzzleMinigame() override;

    // The handle spins one and a half turns while the panels fade to their starting looks.
    void OnGameStarted() override;

    // A quarter turn of the handle and the cross-fade of the pair its direction before the turn chooses.
    void HandleClicked();

    reference_ptr<CPanel> m_HandleImage;
    reference_ptr<CPanel> m_TopLeftPanel;
    reference_ptr<CPanel> m_TopRightPanel;
    reference_ptr<CPanel> m_BottomLeftPanel;
    reference_ptr<CPanel> m_BottomRightPanel;

private:
    struct SParts;
    // The five parts, or false when any does not resolve.
    bool Resolve(SParts& parts);
};

} // namespace Tovik
