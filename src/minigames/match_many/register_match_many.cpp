// The match-many collection's class list.
#include "minigames/match_many/register_match_many.h"

#include "minigames/match_many/mahjong_minigame.h"
#include "minigames/match_many/mahjong_piece.h"
#include "minigames/match_many/match_many_minigame.h"
#include "minigames/match_many/mm_ghost.h"
#include "minigames/match_many/mm_item_generator.h"
#include "minigames/match_many/mm_launch_button.h"
#include "minigames/match_many/mm_object.h"
#include "minigames/match_many/mm_power_explosion.h"
#include "minigames/match_many/mm_shuffle_button.h"
#include "minigames/match_many/mm_special_objects.h"
#include "minigames/match_many/mm_tile.h"

namespace Tovik {

// Keeps one table of static-class getters for the match-many and mahjong classes and passes it to
// the shared class-list helper at registration. The table holds function addresses, so building it
// calls none of the getters.
std::span<const MinigameClassGetter> MatchManyClasses()
{
    // A new class of the collection needs its line here, or RegisterMatchManyClasses does not
    // touch it.
    static const MinigameClassGetter classes[] = {
        &CMMLaunchButton::GetStaticClass,
        &CMahjongMinigame::GetStaticClass,
        &CMahjongPiece::GetStaticClass,
        &CMahjongPieceType::GetStaticClass,
        &CMahjongShuffleButton::GetStaticClass,
        &CMatchManyMinigame::GetStaticClass,
        &CMMTile::GetStaticClass,
        &CMMObject::GetStaticClass,
        &CMMGem::GetStaticClass,
        &CMMTexture::GetStaticClass,
        &CMMShield::GetStaticClass,
        &CMMObstacle::GetStaticClass,
        &CMMExplosiveItem::GetStaticClass,
        &CMMHOPickItem::GetStaticClass,
        &CMMGhost::GetStaticClass,
        &CMMIsTileInGroupCondition::GetStaticClass,
        &CMMPowerExplosion::GetStaticClass,
        &CMMHOItemGenerator::GetStaticClass,
        &CMMShuffleButton::GetStaticClass,
    };
    // The span only points at the array, which must therefore stay static: a local one would be
    // gone when the caller reads it.
    return classes;
}

// Has to run before a map that names one of these classes is loaded.
void RegisterMatchManyClasses()
{
    TouchMinigameClassList(MatchManyClasses());
}

} // namespace Tovik
