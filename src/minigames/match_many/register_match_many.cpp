// The match-many collection's class list.
#include "minigames/match_many/register_match_many.h"

#include "minigames/match_many/mm_launch_button.h"

namespace Tovik {

std::span<const MinigameClassGetter> MatchManyClasses()
{
    static const MinigameClassGetter classes[] = {
        &CMMLaunchButton::GetStaticClass,
    };
    return classes;
}

void RegisterMatchManyClasses()
{
    TouchMinigameClassList(MatchManyClasses());
}

} // namespace Tovik
