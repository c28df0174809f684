// The profile manager: the process-wide owner of the player profiles and of the current one. It decides
// where the profile files live, reads and writes the global profile and the profile files, creates,
// selects and deletes profiles and their save slots, applies a selected profile's settings, notices the
// hidden cheat profiles, and tells the registered profile monitors about every change.
#pragma once

#include "platform/thread.h"
#include "profiles/profile.h"

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

// A listener of the profile manager; it is held weakly, so a monitor that goes away is simply skipped.
class IProfileMonitor {
public:
    virtual ~IProfileMonitor() = default;
    // A profile's game-started flag of part 0 or 1 became set.
    virtual void OnGameStarted(const std::shared_ptr<IProfile>& profile, int part) = 0;
    // That flag was cleared.
    virtual void OnGameStartCleared(const std::shared_ptr<IProfile>& profile, int part) = 0;
    // Save finished writing every file.
    virtual void OnProfilesSaved() = 0;
    // DeleteProfile starts, before anything is removed.
    virtual void OnProfileDeleted(const std::shared_ptr<IProfile>& profile) = 0;
    // DeleteSave starts, before the packs are removed.
    virtual void OnSaveSlotDeleted(const std::shared_ptr<IProfile>& profile, int part) = 0;
    // SelectProfile made the profile current, after its settings were applied.
    virtual void OnProfileSelected(const std::shared_ptr<IProfile>& profile) = 0;
    virtual void OnDifficultyChanged(const std::shared_ptr<IProfile>& profile, int difficulty) = 0;
};

// A monitor with an empty body for every notification.
class CProfileMonitorBase : public IProfileMonitor {
public:
    void OnGameStarted(const std::shared_ptr<IProfile>&, int) override {}
    void OnGameStartCleared(const std::shared_ptr<IProfile>&, int) override {}
    void OnProfilesSaved() override {}
    void OnProfileDeleted(const std::shared_ptr<IProfile>&) override {}
    void OnSaveSlotDeleted(const std::shared_ptr<IProfile>&, int) override {}
    void OnProfileSelected(const std::shared_ptr<IProfile>&) override {}
    void OnDifficultyChanged(const std::shared_ptr<IProfile>&, int) override {}
};

// A player's deletion as the file events that carry it out, in order, on the writer's job (or in Save when
// no writer takes it): her profile file (or, when only that is there, its backup) renamed to her deletion
// mark, which is the commit: a load lists no player whose mark is there, and cleans what is left of her. Then
// her other files are removed (her progress file and its backup, her slots' packs and their backups, her
// profile's backup), and the mark last. Each step may be taken again after a failure: what is gone stays
// gone. Only her own files are taken: a profile file or backup at her number that names another player is
// left as it is (her number, her save index and her files' names are given to no new player until her
// deletion is carried out whole).
struct SProfileDeletion {
    std::string profileFile;
    std::string backupFile;
    std::string mark;
    std::vector<std::string> files;
    // Her name, as her profile file holds it; empty when it is not known (an unreadable mark).
    std::string name;
    // Carried out whole: a unit tried again does not take it again.
    bool done = false;
    // Set with `done`, for the manager that gave her number out: her names are free again.
    std::shared_ptr<std::atomic<bool>> carriedOut = std::make_shared<std::atomic<bool>>(false);
    // False (logged) when a step failed; the deletion is then to be carried out again.
    bool CarryOut();
};

// What the manager asks of the project that owns it (the project implements it; held weakly).
class IProfileOwner {
public:
    virtual ~IProfileOwner() = default;
    // The window mode the player chose, also while the switch to it is still to be made (or was refused),
    // so that a profile written before the switch keeps the choice.
    virtual bool IsFullScreenChosen() const = 0;
    virtual bool IsAspectCorrectionOn() const = 0;
    virtual int GetDefaultCredentials() const = 0;
    // The keeper of the players' files the owner writes them through, which every read of them asks first;
    // null when it has none.
    virtual IPlayerFilesKeeper* GetPlayerFilesKeeper() { return nullptr; }
    // Save hands the player files to the owner's writer (the game's save, which writes them and the progress
    // file on its job, keeps them when a write fails and tries again): when it takes them (true), Save
    // answers true and tells the monitors nothing, since the writer writes what they would. False (no
    // writer): Save writes them itself, now.
    virtual bool TakePlayerFilesWrite() { return false; }
    // Called before Save writes anything itself, before Load reads and before DeleteSave removes a slot: a
    // save of the game still writing the player's files on its job is waited for, so that the newer files
    // (or the deletion) land last, and a load reads them.
    virtual void WaitForPlayerFilesWrites() {}
};

// The settings a selected profile hands to the HUD room above this folder (the voice-over switch of the
// comments' and subtitles' speech); the room installs it at its registration, and without it the setting
// is skipped.
class IProfilesHud {
public:
    virtual ~IProfilesHud() = default;
    virtual void SetVoiceoversEnabled(bool enabled) = 0;
};
// Installs the room's answer (empty uninstalls it) and gives back the one it replaces.
std::shared_ptr<IProfilesHud> InstallProfilesHud(std::shared_ptr<IProfilesHud> hud);
IProfilesHud* ProfilesHud();

class IProfileManager {
public:
    virtual ~IProfileManager() = default;
    // Reads the global profile and the profile files; false when there is no global profile it can read,
    // and then the list is rebuilt from the profile files there are. A profile file that cannot be read, or
    // whose check value does not match, is read from its backup (Profile_NN_bak.prf) when that one is
    // whole, and written anew from it; a file it cannot read at all is set aside under a ".damaged" name
    // and a corrupted profile is listed but never current; stray temporary files of the game's own writes
    // are removed first.
    virtual bool Load() = 0;
    // Writes the global profile and each profile that is not corrupted into its own file, with its backup
    // while backups are on (without them, the backup goes); nothing else in the folder is touched. False
    // when a file could not be written. (The manager's writer, when one is installed, writes them.)
    virtual bool Save() = 0;
    // Empty when the name is not valid or no profile file is free. The profile takes the smallest file
    // number and save index whose files do not exist.
    virtual std::shared_ptr<IProfile> CreateProfile(const std::string& name) = 0;
    virtual void SelectProfile(const std::shared_ptr<IProfile>& profile) = 0;
    virtual int GetProfileCount() const = 0;
    virtual int GetMaxProfilesCount() const = 0;
    virtual std::shared_ptr<IProfile> FindProfileByName(const std::string& name) const = 0;
    virtual std::shared_ptr<IProfile> GetProfile(int index) const = 0;
    virtual std::shared_ptr<IProfile> GetCurrentProfile() const = 0;
    virtual bool IsNameValid(const std::string& name) const = 0;
    virtual bool DeleteProfile(const std::shared_ptr<IProfile>& profile) = 0;
    virtual bool DeleteSave(const std::shared_ptr<IProfile>& profile, int part) = 0;
    virtual bool IsFullscreen() const = 0;
    virtual bool IsAspectCorrection() const = 0;
    // Ends in '/': "profile/" beside the game, or the per-user folder of the company and the game.
    virtual std::string GetProfileFolder() const = 0;
    virtual void SetOwner(const std::shared_ptr<IProfileOwner>& owner) = 0;
    virtual std::shared_ptr<IProfileOwner> GetOwner() const = 0;
    // True until a global profile has been written once, and also on every start whose load found no
    // profile the player can play (none, or only damaged ones), so that the game asks for a name again.
    virtual bool IsFirstRun() const = 0;
    virtual void RequestPlatformCredentials() = 0;
    // The same monitor may be added twice and is then notified twice.
    virtual void AddMonitor(const std::shared_ptr<IProfileMonitor>& monitor) = 0;
    virtual void RemoveMonitor(const std::shared_ptr<IProfileMonitor>& monitor) = 0;
};

class CProfileManager : public IProfileManager {
public:
    // Reads "PROFILES_IN_GAME_DIR", "max_profiles_count", "disable_profile_backups" and the names of the
    // cheat profiles and of the profile without developer hotkeys.
    CProfileManager();
    ~CProfileManager() override;

    static void CreateInstance();
    static void ReleaseInstance();
    // Empty before CreateInstance and after ReleaseInstance.
    static std::shared_ptr<CProfileManager> GetInstance();

    bool Load() override;
    bool Save() override;
    // The files Save writes, taken now and written later by the caller (a save of the game writes them on
    // its background job, after its story pack); false when the global profile's tree cannot be made.
    // It tells the monitors nothing: the caller's save writes what they would.
    bool CollectFiles(std::vector<SDurableFile>& files);
    std::shared_ptr<IProfile> CreateProfile(const std::string& name) override;
    // A new player made and chosen in one write: a kill at any moment leaves the list as it was, or with her
    // listed and chosen. Empty as CreateProfile.
    std::shared_ptr<IProfile> CreateChosenProfile(const std::string& name);
    void SelectProfile(const std::shared_ptr<IProfile>& profile) override;
    int GetProfileCount() const override { return int(m_profiles.size()); }
    int GetMaxProfilesCount() const override { return m_maxProfilesCount; }
    std::shared_ptr<IProfile> FindProfileByName(const std::string& name) const override;
    std::shared_ptr<IProfile> GetProfile(int index) const override;
    std::shared_ptr<IProfile> GetCurrentProfile() const override { return m_currentProfile; }
    bool IsNameValid(const std::string& name) const override;
    bool DeleteProfile(const std::shared_ptr<IProfile>& profile) override;
    bool DeleteSave(const std::shared_ptr<IProfile>& profile, int part) override;
    bool IsFullscreen() const override { return m_fullScreen; }
    bool IsAspectCorrection() const override { return m_aspectCorrection; }
    std::string GetProfileFolder() const override;
    // The owner's keeper of the players' files is the one every read of them asks from then on.
    void SetOwner(const std::shared_ptr<IProfileOwner>& owner) override;
    // The owner is going: its keeper, when it is the one reads ask, is asked no more.
    static void ForgetOwnersKeeper(const IPlayerFilesKeeper* keeper);
    std::shared_ptr<IProfileOwner> GetOwner() const override { return m_owner.lock(); }
    bool IsFirstRun() const override { return m_firstRun; }
    void RequestPlatformCredentials() override;
    void AddMonitor(const std::shared_ptr<IProfileMonitor>& monitor) override;
    void RemoveMonitor(const std::shared_ptr<IProfileMonitor>& monitor) override;
    virtual bool AreBackupsEnabled() const { return m_backupsEnabled; }
    virtual int GetCurrentProfileIndex() const;
    // Takes a listed profile off the list and keeps its file (and its backup) under a ".damaged" name
    // beside the others, with its saves, so nothing of the player's is lost; false when it is not listed or
    // the file could not be renamed (it then stays listed).
    virtual bool SetProfileAside(const std::shared_ptr<IProfile>& profile, const std::string& reason);

    // A player whose profile file the last load could not read, nor its backup: the file was set aside and
    // the player's saves are kept under their own names, which no new player takes.
    struct SUnreadableProfile {
        int fileNumber = 0;
        // The name the start of the file still holds; empty when none could be read.
        std::string name;
        std::string reason;
    };
    const std::vector<SUnreadableProfile>& GetUnreadableProfiles() const { return m_unreadable; }
    // The unreadable players have been told of: they are not reported again.
    void ClearUnreadableProfiles() { m_unreadable.clear(); }
    virtual void SetGameFolderName(const std::string& name) { m_gameFolderName = name; }
    virtual void SetCompanyName(const std::string& name) { m_companyName = name; }

    // The current profile as the concrete class (the save slots and the conditions read its names).
    std::shared_ptr<CProfile> GetCurrentCProfile() const { return m_currentProfile; }
    // "Profile_" + the number with at least two digits + ".prf".
    static std::string GetProfileFileName(int number);
    // Its backup: "Profile_" + the number with at least two digits + "_bak.prf".
    static std::string GetProfileBackupFileName(int number);
    // The deletion mark of a deleted player's profile file: "Profile_" + the number + "_deleted.prf".
    static std::string GetProfileDeletionMarkName(int number);
    // The deletions asked since the last call (DeleteProfile, and a load that found a player's deletion mark
    // left by a deletion cut short), handed to the writer with the player files that list the players
    // without them.
    void TakeDeletions(std::vector<SProfileDeletion>& out);
    // The files of new players that start empty, taken since the last call: a player made under the name
    // of one whose deletion is not carried out whole takes none of the files named after her name (her
    // progress file and its backup). The writer removes them after the deletions and before it writes
    // anything else of the unit, so that her profile file is never on disk beside an older file of her
    // name.
    void TakeFilesStartingEmpty(std::vector<std::string>& out);
    // Whether the name is one of the hidden cheat profile names (letters A to Z in any case).
    bool IsCheatProfileName(const std::string& name) const;
    // Whether the current profile is the one for which the developer hotkeys are switched off.
    bool AreDeveloperHotkeysBlocked() const;
    // Calls the notification on every monitor that still exists, over a copy of the list.
    void NotifyMonitors(const std::function<void(IProfileMonitor&)>& call) const;

private:
    std::shared_ptr<CProfile> FindListed(const std::shared_ptr<IProfile>& profile) const;
    // Makes the profile current and applies its settings; `write`: the choice is written at once.
    void Choose(const std::shared_ptr<CProfile>& profile, bool write);
    // The deletion of a player: her profile file number, save index and name; files of hers that a
    // listed player holds (her name, her save index) are not removed. (A player listed under her name at a
    // load was made after her deletion, and her files of that name were removed before her profile file
    // was written: what is there is hers.)
    SProfileDeletion MakeDeletion(int number, int saveIndex, const std::string& name) const;
    // A load found deletion marks: what is left of those players is not listed and is removed by the next
    // write of the player files.
    void CleanDeletedPlayers(const std::set<std::string>& present);
    // The smallest profile-file number no listed profile holds and whose file is not among the names of
    // the folder's files; 0 when all are taken.
    int FindFreeFileNumber(const std::set<std::string>& present) const;
    // The smallest save index from 1 that no listed profile holds and of which no save pack or backup is
    // among the names of the folder's files; a slot passed over that no listed profile holds is kept for
    // its player, and the log says so.
    int FindFreeSaveIndex(const std::set<std::string>& present) const;
    // Reads profile file number n (and its backup, when the file does not serve); empty when neither can
    // be read, and then the files are set aside and the player is noted as unreadable.
    std::shared_ptr<CProfile> ReadProfileFile(int number, const std::set<std::string>& present);

    std::vector<std::shared_ptr<CProfile>> m_profiles;
    std::vector<SUnreadableProfile> m_unreadable;
    // Deletions asked and not yet handed to the writer.
    std::vector<SProfileDeletion> m_deletions;
    // The files of new players that start empty, not yet handed to the writer (or removed by Save).
    std::vector<std::string> m_startingEmpty;
    // The names of the files of each deletion asked and not yet carried out whole: no new player takes them
    // (her profile number, her save index), so that nothing still held for the deleted player reaches one
    // made after her.
    struct SPendingDeletion {
        std::set<std::string> names;
        std::shared_ptr<std::atomic<bool>> carriedOut;
    };
    std::vector<SPendingDeletion> m_pendingDeletions;
    // Notes the deletion's files as taken until it is carried out.
    void NoteDeleted(const SProfileDeletion& deletion);
    // Makes a new profile, chosen in the same write when `choose` (or when none is current).
    std::shared_ptr<IProfile> Create(const std::string& name, bool choose);
    // The player chosen before a new one was made and chosen: a load whose chosen player's file is not
    // there (a kill before her file was written) goes on with her.
    std::weak_ptr<CProfile> m_chosenBeforeNew;
    std::shared_ptr<CProfile> m_currentProfile;
    bool m_fullScreen = true;
    bool m_aspectCorrection = false;
    bool m_firstRun = true;
    // Monitors join in their post-load, which may run on the loader thread while the main thread
    // notifies them, so the list is touched only under its lock.
    mutable CCriticalSection m_monitorsLock;
    std::vector<std::weak_ptr<IProfileMonitor>> m_monitors;
    bool m_profilesInGameFolder = false;
    int m_maxProfilesCount = 100;
    bool m_backupsEnabled = true;
    std::weak_ptr<IProfileOwner> m_owner;
    std::string m_gameFolderName;
    std::string m_companyName;
    std::vector<std::string> m_cheatNames;
    std::string m_noHotkeysName;
};

// Whether a cheat profile is current (the last selected profile had a hidden cheat name).
bool IsCheatProfileActive();

} // namespace Tovik
