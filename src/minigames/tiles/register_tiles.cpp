// The tiles collection's class list: one line a class.
#include "minigames/tiles/register_tiles.h"

#include "minigames/tiles/blocks_minigame.h"
#include "minigames/tiles/bookcase_minigame.h"
#include "minigames/tiles/catch_prey_minigame.h"
#include "minigames/tiles/chapel_minigame.h"
#include "minigames/tiles/jigsaw_minigame.h"
#include "minigames/tiles/jumping_blocks_minigame.h"
#include "minigames/tiles/place_and_toggle_minigame.h"
#include "minigames/tiles/portal_minigame.h"
#include "minigames/tiles/positions_minigame.h"
#include "minigames/tiles/relief_minigame.h"
#include "minigames/tiles/separate_minigame.h"
#include "minigames/tiles/statue_minigame.h"
#include "minigames/tiles/swap_neighbours_minigame.h"
#include "minigames/tiles/swap_similar_minigame.h"
#include "minigames/tiles/switchable_mosaic_minigame.h"

namespace Tovik {

// Keeps one fixed table of the collection's static class getters and hands it out as a read-only
// view, which the registering function passes on to the framework's class list code. The table
// holds the getters' addresses, so building it calls none of them. Both functions work from this
// single table, so a class added to it reaches callers of either one.
std::span<const MinigameClassGetter> TilesClasses()
{
    // Static because the returned span only points at the array and does not own it: an automatic
    // array would be gone once the function returns, leaving the caller a dangling view.
    static const MinigameClassGetter classes[] = {
        &CReliefMinigame::GetStaticClass,
        &CPortalPiece::GetStaticClass,
        &CPortalMinigame::GetStaticClass,
        &CPositionMGCheckStateAction::GetStaticClass,
        &CPositionsMinigameElement::GetStaticClass,
        &CPositionsMinigame::GetStaticClass,
        &CMosaicMGPiece::GetStaticClass,
        &CSwitchableMosaicMinigame::GetStaticClass,
        &CPlaceAndToggleMinigameElement::GetStaticClass,
        &CPlaceAndToggleMinigameElContainer::GetStaticClass,
        &CPlaceAndToggleMinigame::GetStaticClass,
        &CSwapSimilarMGElement::GetStaticClass,
        &CSwapSimilarMinigame::GetStaticClass,
        &CSwapNeighboursMGElement::GetStaticClass,
        &CSwapNeighboursMinigame::GetStaticClass,
        &CSeparateMinigame::GetStaticClass,
        &CSeparateMGFloatingObject::GetStaticClass,
        &CSeparateMGGameArea::GetStaticClass,
        &CSeparateMGGroupingObject::GetStaticClass,
        &CStatueObjectSlot::GetStaticClass,
        &CStatueObject::GetStaticClass,
        &CStatueMinigame::GetStaticClass,
        &CBookCaseMinigame::GetStaticClass,
        &CChapelMinigame::GetStaticClass,
        &CBlock::GetStaticClass,
        &CBlocksRotator::GetStaticClass,
        &CBlocksMinigame::GetStaticClass,
        &CCatchPreyBlock::GetStaticClass,
        &CCatchPreyMinigame::GetStaticClass,
        &CJigsawMinigame::GetStaticClass,
        &CJumpingBlock::GetStaticClass,
        &CJumpingBlocksBoard::GetStaticClass,
        &CJumpingBlocksMinigame::GetStaticClass,
    };
    // The span takes its length from the array's type, so a line added or removed above needs no
    // count changed here.
    return classes;
}

void RegisterTilesClasses()
{
    // Fetching the table through the function means it is initialised by the time it is read, even
    // if this runs during another file's static initialisation.
    TouchMinigameClassList(TilesClasses());
}

} // namespace Tovik
