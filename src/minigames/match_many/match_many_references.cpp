// The reflection template instances of the match-many collection: the references to the mahjong pieces'
// lock panels' owners and to the mahjong game.
#include "reflection/reference_family.h"

#include "minigames/match_many/mahjong_minigame.h"
#include "minigames/match_many/mahjong_piece.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CMahjongMinigame);
TOVIK_REFERENCE_FAMILY(CMahjongPiece);

} // namespace Tovik
