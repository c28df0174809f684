// What the developer commands ask of the player profiles; the project's services fill it from the profile
// manager (empty entries answer false).
#pragma once

#include <functional>

namespace Tovik {

struct SDeveloperProfileServices {
    // A hidden cheat profile is current.
    std::function<bool()> isCheatProfileActive;
    // The current profile is the one for which the developer hotkeys are off.
    std::function<bool()> areHotkeysBlocked;
};

SDeveloperProfileServices& GetDeveloperProfileServices();

} // namespace Tovik
