// The minigames folder's registration: the framework first, then each collection.
#include "minigames/register_minigames.h"

#include "minigames/framework/register_framework.h"

namespace Tovik {

void RegisterMinigamesClasses()
{
    RegisterMinigameFrameworkClasses();
}

} // namespace Tovik
