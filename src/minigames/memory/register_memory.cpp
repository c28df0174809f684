// The memory collection's class list: one line a class.
#include "minigames/memory/register_memory.h"

#include "minigames/memory/collect_money_minigame.h"
#include "minigames/memory/match_minigame.h"
#include "minigames/memory/memo_minigame.h"
#include "minigames/memory/riddle_minigame.h"
#include "minigames/memory/sequence_minigame.h"
#include "minigames/memory/sequence_object.h"
#include "minigames/memory/telescope_minigame.h"

namespace Tovik {

// Keeps the class getters of the collection in one function-local static array and hands it out as
// a span, which the registering function passes on to the framework. The array is set up on the
// first call and lives until the program ends, so a returned span stays valid. A class added to
// the array reaches both functions with no other change.
std::span<const MinigameClassGetter> MemoryClasses()
{
    // One line a class.
    // clang-format off
    static const MinigameClassGetter classes[] = {
        &CTelescopeMinigame::GetStaticClass,
        &CSequenceObject::GetStaticClass,
        &CSequenceObject2::GetStaticClass,
        &CSequenceList::GetStaticClass,
        &CSequenceMinigame::GetStaticClass,
        &CRiddleLetter::GetStaticClass,
        &CWordRiddle::GetStaticClass,
        &CRiddleMinigame::GetStaticClass,
        &CMemoMinigame::GetStaticClass,
        &CCollectMoneyMinigame::GetStaticClass,
        &CMatchMinigame::GetStaticClass,
    };
    // clang-format on
    return classes;
}

void RegisterMemoryClasses()
{
    TouchMinigameClassList(MemoryClasses());
}

} // namespace Tovik
