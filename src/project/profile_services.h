// What the project asks of the player profiles when it loads and saves content parts: the profile folder,
// the save-slot names of the current profile, whether backups are kept, the played time and the started
// flag of each content part, and the writing of the profiles. The engine installs the profile manager's
// answers when it makes the manager; tests may put a fixed test profile in their place (one profile,
// "developer", save index 1, kept in memory).
#pragma once

#include "core/service_hooks.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tovik {

class CProject;

// The slots, each once, all answered by the profile manager (or the fixed test profile): the folder of the
// profile files and save packs, ending in "/"; the current profile's save name of a content part, or its
// backup name (makes sure a profile exists); backups; the played time and the started flags; and the
// writing of every profile file (false when that failed).
#define TOVIK_PROFILE_HOOKS(X)                                                                               \
    X(profileFolder, std::string(const CProject& project), "profiles")                                       \
    X(saveName, std::string(int contentType, bool backup), "profiles")                                       \
    X(backupsEnabled, bool(), "profiles")                                                                    \
    X(hasCurrentProfile, bool(), "profiles")                                                                 \
    X(playedTime, uint32_t(int contentType), "profiles")                                                     \
    X(setPlayedTime, void(int contentType, uint32_t milliseconds), "profiles")                               \
    X(isGameStarted, bool(int contentType), "profiles")                                                      \
    X(setGameStarted, void(int contentType), "profiles")                                                     \
    X(clearGameStarted, void(int contentType), "profiles")                                                   \
    X(saveProfiles, bool(), "profiles")

struct SProfileServices {
    TOVIK_PROFILE_HOOKS(TOVIK_DECLARE_HOOK)
    // Whether the profile manager answers; false while the fixed test profile does.
    bool fromProfileManager = false;
};

SProfileServices& GetProfileServices();
// Answers from the profile manager and its current profile, asked when each question comes (none while the
// engine has no manager): the manager's folder, the current profile's save names (a "developer" profile is
// made when none is current), backups, played time and started flags, and the manager's save.
void UseProfileManager();
// Puts the fixed test profile back in place of whatever is installed, with its state reset.
void UseFixedTestProfile();
// Appends the project's services that nothing has installed (the profile services while the fixed test
// profile answers, the developer profile services), each with the folder that answers it.
void ListWaitingProjectServices(std::vector<std::string>& names);

} // namespace Tovik
