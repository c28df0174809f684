// The minigames folder's registration: the framework first, then each collection.
#include "minigames/register_minigames.h"

#include "minigames/framework/register_framework.h"
#include "minigames/match_many/register_match_many.h"

namespace Tovik {

void RegisterMinigamesClasses()
{
    RegisterMinigameFrameworkClasses();
    RegisterMatchManyClasses();
}

} // namespace Tovik
