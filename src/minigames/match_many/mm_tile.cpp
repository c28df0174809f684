// The match-many tile: hidden in play, its pivot at its centre, and its binding block.
#include "minigames/match_many/mm_tile.h"

#include "hierarchy/hierarchy.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/match_many/match_many_minigame.h"
#include "reflection/class_binder.h"

namespace Tovik {

CMMTile::CMMTile() = default;
CMMTile::~CMMTile() = default;

void CMMTile::PostLoad()
{
    CPanel::PostLoad();
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if ((map && map->IsEditorMode()) || m_built)
        return;
    // In play the tile only holds the board's objects: it is not drawn.
    SetTextureName(std::string());
    SetPivot(vec2{GetWidth() * 0.5f, GetHeight() * 0.5f});
    m_built = true;
}

std::shared_ptr<CMatchManyMinigame> CMMTile::GetMinigame()
{
    if (std::shared_ptr<CMatchManyMinigame> game = m_game.lock())
        return game;
    std::shared_ptr<CMatchManyMinigame> game = FindAncestorOfClass<CMatchManyMinigame>(*this);
    m_game = game;
    return game;
}

TOVIK_IMPLEMENT_CLASS(CMMTile, 0)
{
    bind.Field("Is HO generation point", &CMMTile::m_IsHOGenerationPoint);
    bind.Field("HOPickItem generate at start", &CMMTile::m_HOPickItemGenerateAtStart);
    bind.Field("Is Gem Drop Target", &CMMTile::m_IsGemDropTarget)
        .Description("When selected, new gems can be generated above and dropped on this tile.");
}

} // namespace Tovik
