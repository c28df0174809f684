// The tiles collection's class list: one line a class.
#include "minigames/tiles/register_tiles.h"

#include "minigames/tiles/relief_minigame.h"

namespace Tovik {

std::span<const MinigameClassGetter> TilesClasses()
{
    static const MinigameClassGetter classes[] = {
        &CReliefMinigame::GetStaticClass,
    };
    return classes;
}

void RegisterTilesClasses()
{
    TouchMinigameClassList(TilesClasses());
}

} // namespace Tovik
