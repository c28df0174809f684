// The lever collection's class list: one line a class.
#include "minigames/levers/register_levers.h"

#include "minigames/levers/lever_minigame.h"

namespace Tovik {

std::span<const MinigameClassGetter> LeversClasses()
{
    static const MinigameClassGetter classes[] = {
        &CLeverMinigame::GetStaticClass,
    };
    return classes;
}

void RegisterLeversClasses()
{
    TouchMinigameClassList(LeversClasses());
}

} // namespace Tovik
