// The match-many collection's class list.
#include "minigames/match_many/register_match_many.h"

#include "minigames/match_many/mahjong_minigame.h"
#include "minigames/match_many/mahjong_piece.h"
#include "minigames/match_many/match_many_minigame.h"
#include "minigames/match_many/mm_launch_button.h"
#include "minigames/match_many/mm_tile.h"

namespace Tovik {

std::span<const MinigameClassGetter> MatchManyClasses()
{
    static const MinigameClassGetter classes[] = {
        &CMMLaunchButton::GetStaticClass,
        &CMahjongMinigame::GetStaticClass,
        &CMahjongPiece::GetStaticClass,
        &CMahjongPieceType::GetStaticClass,
        &CMahjongShuffleButton::GetStaticClass,
        &CMatchManyMinigame::GetStaticClass,
        &CMMTile::GetStaticClass,
    };
    return classes;
}

void RegisterMatchManyClasses()
{
    TouchMinigameClassList(MatchManyClasses());
}

} // namespace Tovik
