// What the developer commands ask of the player profiles, which answer through this record until the
// profile manager is built.
#pragma once

#include <functional>

namespace Tovik {

struct SDeveloperProfileServices {
    // WAITS(profiles): a hidden cheat profile is current (false).
    std::function<bool()> isCheatProfileActive;
    // WAITS(profiles): the current profile is the one for which the developer hotkeys are off (false).
    std::function<bool()> areHotkeysBlocked;
};

SDeveloperProfileServices& GetDeveloperProfileServices();

} // namespace Tovik
