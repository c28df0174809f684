// The memory collection's class list: one line a class.
#include "minigames/memory/register_memory.h"

#include "minigames/memory/collect_money_minigame.h"
#include "minigames/memory/match_minigame.h"

namespace Tovik {

std::span<const MinigameClassGetter> MemoryClasses()
{
    static const MinigameClassGetter classes[] = {
        &CCollectMoneyMinigame::GetStaticClass,
        &CMatchMinigame::GetStaticClass,
    };
    return classes;
}

void RegisterMemoryClasses()
{
    TouchMinigameClassList(MemoryClasses());
}

} // namespace Tovik
