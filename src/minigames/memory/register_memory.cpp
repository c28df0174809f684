// The memory collection's class list: one line a class.
#include "minigames/memory/register_memory.h"

#include "minigames/memory/collect_money_minigame.h"
#include "minigames/memory/match_minigame.h"
#include "minigames/memory/memo_minigame.h"

namespace Tovik {

std::span<const MinigameClassGetter> MemoryClasses()
{
    static const MinigameClassGetter classes[] = {
        &CMemoMinigame::GetStaticClass,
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
