#include "minigames/match_many/register_match_many.h"

#include "minigames/match_many/mm_launch_button.h"

namespace Tovik {

void RegisterMatchManyClasses()
{
    CMMLaunchButton::GetStaticClass();
}

} // namespace Tovik
