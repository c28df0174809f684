// What the developer commands ask of the player profiles: whether a hidden cheat profile is current, and
// whether the current profile is one for which the developer hotkeys are off. The project's services put
// the profile manager's answers in place; without them both answer false.
#pragma once

#include <memory>

namespace Tovik {

class IDeveloperProfile {
public:
    virtual ~IDeveloperProfile() = default;
    virtual bool IsCheatProfileActive() = 0;
    virtual bool AreHotkeysBlocked() = 0;
};

// Installs the answers (empty uninstalls them) and gives back the ones it replaces.
std::shared_ptr<IDeveloperProfile> InstallDeveloperProfile(std::shared_ptr<IDeveloperProfile> profile);
IDeveloperProfile* DeveloperProfile();

} // namespace Tovik
