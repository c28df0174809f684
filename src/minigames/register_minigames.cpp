// The minigames folder's registration: the framework first, then each collection.
#include "minigames/register_minigames.h"

#include "minigames/beams/register_beams.h"
#include "minigames/boards/register_boards.h"
#include "minigames/dials/register_dials.h"
#include "minigames/framework/minigames_library.h"
#include "minigames/framework/register_framework.h"
#include "minigames/locks/register_locks.h"
#include "minigames/match_many/register_match_many.h"
#include "minigames/mazes/register_mazes.h"
#include "minigames/memory/register_memory.h"
#include "minigames/mirrors/register_mirrors.h"
#include "minigames/rotating/register_rotating.h"
#include "minigames/tiles/register_tiles.h"
#include "minigames/tokens/register_tokens.h"

namespace Tovik {

// Returns a view of one table that binds each collection's name to its class list function and its
// register function. The order of the rows is the registration order, so "framework" has to stay
// at the top and a new collection gets a row below it.
std::span<const SMinigameCollection> MinigameCollections()
{
    // Static because the span does not own the rows: a plain local array would be gone when the
    // caller reads it.
    static const SMinigameCollection collections[] = {
        {"framework", &MinigameFrameworkClasses, &RegisterMinigameFrameworkClasses},
        {"match_many", &MatchManyClasses, &RegisterMatchManyClasses},
        {"rotating", &RotatingClasses, &RegisterRotatingClasses},
        {"tokens", &TokensClasses, &RegisterTokensClasses},
        {"tiles", &TilesClasses, &RegisterTilesClasses},
        {"boards", &BoardsClasses, &RegisterBoardsClasses},
        {"locks", &LocksClasses, &RegisterLocksClasses},
        {"memory", &MemoryClasses, &RegisterMemoryClasses},
        {"dials", &DialsClasses, &RegisterDialsClasses},
        {"beams", &BeamsClasses, &RegisterBeamsClasses},
        {"mazes", &MazesClasses, &RegisterMazesClasses},
        {"mirrors", &MirrorsClasses, &RegisterMirrorsClasses},
    };
    return collections;
}

void RegisterMinigamesClasses()
{
    // One call takes the whole table, so a collection without a row there is left out of it. The
    // framework's services are installed only after this call returns.
    TovikMinigamesObjectsLibrary::TouchMinigameClasses(MinigameCollections());
    InstallMinigameFrameworkServices();
}

} // namespace Tovik
