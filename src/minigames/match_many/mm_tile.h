// CMMTile: one square cell of a match-many board, placed by the designer or by the game's tile generator.
// In play the tile is not drawn (its picture is dropped on the first load, its pivot put at its centre);
// it marks where the board may place hidden-object pick items and whether new gems may drop onto it.
#pragma once

#include "minigames/framework/minigames_library.h"
#include "widgets/panel.h"

#include <memory>

namespace Tovik {

class CMatchManyMinigame;

class CMMTile : public CPanel {
    TOVIK_CLASS(CMMTile, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMMTile();
    ~CMMTile() override;

    void PostLoad() override;
    bool IsGemDropTarget() const { return m_IsGemDropTarget; }
    bool IsHOGenerationPoint() const { return m_IsHOGenerationPoint; }
    // The nearest match-many game above the tile (its parent first), kept once found; empty when none.
    std::shared_ptr<CMatchManyMinigame> GetMinigame();

    bool m_IsHOGenerationPoint = false;
    bool m_HOPickItemGenerateAtStart = false;
    bool m_IsGemDropTarget = true;

private:
    std::weak_ptr<CMatchManyMinigame> m_game;
    bool m_built = false;
};

} // namespace Tovik
