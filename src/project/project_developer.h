// What the developer commands ask of the player profiles; the project's services fill it from the profile
// manager (empty entries answer false).
#pragma once

#include "core/service_hooks.h"

#include <functional>

namespace Tovik {

// The slots: a hidden cheat profile is current; the current profile is the one for which the developer
// hotkeys are off.
#define TOVIK_DEVELOPER_PROFILE_HOOKS(X)                                                                     \
    X(isCheatProfileActive, bool(), "project")                                                               \
    X(areHotkeysBlocked, bool(), "project")

struct SDeveloperProfileServices {
    TOVIK_DEVELOPER_PROFILE_HOOKS(TOVIK_DECLARE_HOOK)
};

SDeveloperProfileServices& GetDeveloperProfileServices();

} // namespace Tovik
