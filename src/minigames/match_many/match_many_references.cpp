// The reflection template instances of the match-many collection: the references to the mahjong pieces'
// lock panels' owners and to the mahjong game, and to the match-many board's tiles and objects.
#include "reflection/reference_family.h"

#include "minigames/match_many/mahjong_minigame.h"
#include "minigames/match_many/mahjong_piece.h"
#include "minigames/match_many/mm_ghost.h"
#include "minigames/match_many/mm_object.h"
#include "minigames/match_many/mm_special_objects.h"
#include "minigames/match_many/mm_tile.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CMahjongMinigame);
TOVIK_REFERENCE_FAMILY(CMahjongPiece);
TOVIK_REFERENCE_FAMILY(CMMObject);
TOVIK_REFERENCE_FAMILY(CMMShield);
TOVIK_REFERENCE_FAMILY(CMMHOPickItem);
TOVIK_REFERENCE_FAMILY(CMMTile);
TOVIK_REFERENCE_FAMILY(CMMGhost);

} // namespace Tovik
