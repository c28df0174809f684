// What the project asks of the player profiles when it loads and saves content parts: the profile folder,
// the save-slot names of the current profile, whether backups are kept, the played time and the started
// flag of each content part, and the writing of the profiles. The engine puts the profile manager's answers
// in place when it makes the manager; tests may put a fixed test profile in their place (one profile,
// "developer", save index 1, kept in memory).
#pragma once

#include "profiles/profile.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Tovik {

class CProject;

// The folder of the profile files and save packs, ending in "/"; the current profile's save name of a
// content part, or its backup name (makes sure a profile exists); backups; the played time and the started
// flags; and the writing of every profile file (false when that failed), or the files taken for a save of the
// game to write on its job.
class IProjectProfiles {
public:
    virtual ~IProjectProfiles() = default;
    virtual std::string ProfileFolder(const CProject& project) = 0;
    virtual std::string SaveName(int contentType, bool backup) = 0;
    virtual bool BackupsEnabled() = 0;
    virtual bool HasCurrentProfile() = 0;
    virtual uint32_t PlayedTime(int contentType) = 0;
    virtual void SetPlayedTime(int contentType, uint32_t milliseconds) = 0;
    virtual bool IsGameStarted(int contentType) = 0;
    virtual void SetGameStarted(int contentType) = 0;
    virtual void ClearGameStarted(int contentType) = 0;
    virtual bool SaveProfiles() = 0;
    virtual bool CollectProfileFiles(std::vector<SDurableFile>& files) = 0;
};

// The fixed test profile: the played time and started flags of the two content parts in memory, the
// profiles folder under the project's program data unless a folder is set, backups on unless turned off,
// and a count of the profile saves asked (each answers true).
class CFixedTestProfile : public IProjectProfiles {
public:
    void SetFolder(std::string folder) { m_folder = std::move(folder); }
    void SetBackupsEnabled(bool on) { m_backups = on; }
    int GetProfileSaves() const { return m_profileSaves; }

    std::string ProfileFolder(const CProject& project) override;
    std::string SaveName(int contentType, bool backup) override;
    bool BackupsEnabled() override { return m_backups; }
    bool HasCurrentProfile() override { return true; }
    uint32_t PlayedTime(int contentType) override;
    void SetPlayedTime(int contentType, uint32_t milliseconds) override;
    bool IsGameStarted(int contentType) override;
    void SetGameStarted(int contentType) override;
    void ClearGameStarted(int contentType) override;
    bool SaveProfiles() override;
    // Counted as a profile save; the fixed profile keeps no file.
    bool CollectProfileFiles(std::vector<SDurableFile>& files) override;

private:
    static constexpr int kSaveIndex = 1;
    std::string m_folder;
    bool m_backups = true;
    int m_profileSaves = 0;
    uint32_t m_playedTime[2] = {};
    bool m_started[2] = {};
};

// The profiles the project asks now: the profile manager's answers or the fixed test profile.
IProjectProfiles& GetProjectProfiles();
// Answers from the profile manager and its current profile, asked when each question comes (none while the
// engine has no manager): the manager's folder, the current profile's save names (a "developer" profile is
// made when none is current), backups, played time and started flags, and the manager's save.
void UseProfileManager();
// Puts a fresh fixed test profile in place of whatever answers, and gives it back for the test to set.
CFixedTestProfile& UseFixedTestProfile();
// Appends the project's services that nothing has put in place (the profile manager while the fixed test
// profile answers), each with the folder that answers it.
void ListWaitingProjectServices(std::vector<std::string>& names);

} // namespace Tovik
