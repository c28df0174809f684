// What the project asks of the player profiles when it loads and saves content parts: the profile folder,
// the save-slot names of the current profile, whether backups are kept, the played time and the started
// flag of each content part, and the writing of the profiles. The engine installs the profile manager's
// answers when it makes the manager; tests may put a fixed test profile in their place (one profile,
// "developer", save index 1, kept in memory).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tovik {

class CProject;

struct SProfileServices {
    // The folder of the profile files and save packs, ending in "/".
    std::function<std::string(const CProject& project)> profileFolder;
    // The current profile's save name of a content part, or its backup name; makes sure a profile exists.
    std::function<std::string(int contentType, bool backup)> saveName;
    std::function<bool()> backupsEnabled;
    std::function<bool()> hasCurrentProfile;
    std::function<uint32_t(int contentType)> playedTime;
    std::function<void(int contentType, uint32_t milliseconds)> setPlayedTime;
    std::function<bool(int contentType)> isGameStarted;
    std::function<void(int contentType)> setGameStarted;
    std::function<void(int contentType)> clearGameStarted;
    // Writes every profile file; false when that failed.
    std::function<bool()> saveProfiles;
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
// Appends the project's services that wait for a subsystem not built yet.
void ListWaitingProjectServices(std::vector<std::string>& names);

} // namespace Tovik
