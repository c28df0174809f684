// CProfileManager: the singleton, the profile folder and file names, the global profile and the profile
// files read and written, creating, selecting and deleting profiles and save slots, the cheat profiles and
// the monitor notifications.
#include "profiles/profile_manager.h"

#include "audio/music_manager.h"
#include "audio/sound_manager.h"
#include "core/config.h"
#include "core/game_variables.h"
#include "core/string_utils.h"
#include "core/value_text.h"
#include "core/xml.h"
#include "core/zull.h"
#include "filesystem/file_system.h"
#include "filesystem/package.h"
#include "input/cursor.h"
#include "platform/durable_file.h"
#include "platform/log.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

namespace Tovik {

namespace {

std::shared_ptr<CProfileManager> g_instance;
bool g_cheatProfileActive = false;

constexpr const char kGlobalProfile[] = "GlobalProfile.prf";
// The global profile's key of the player chosen before a new one whose own file may not be written yet.
constexpr const char kChosenBeforeNewKey[] = "Chosen_before_new_profile_index";
// The number of profile files a load reads at least and at most.
constexpr int kMinProfileFiles = 10;
constexpr int kMaxProfileFiles = 100;

// Configuration keys of the hidden profile names, with the names every released game knows.
constexpr const char kCheatNamesKey[] = "CHEAT_PROFILE_NAMES";
constexpr const char kCheatNamesDefault[] = "zoqwunt,k7plux";
constexpr const char kNoHotkeysKey[] = "NO_HOTKEYS_PROFILE_NAME";
constexpr const char kNoHotkeysDefault[] = "qwtmanifolds";

std::shared_ptr<IConfig> EngineConfig()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetConfig() : nullptr;
}

std::shared_ptr<IFileSystem> EngineFiles()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetFileSystem() : nullptr;
}

bool IsDigitsBetween(const std::string& name, size_t from, size_t to)
{
    if (from >= to || to > name.size())
        return false;
    for (size_t i = from; i < to; ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

bool HasEnding(const std::string& name, const std::string& ending)
{
    return name.size() >= ending.size() &&
           name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

// Whether the name is one the game gives the files of its profile folder: the global profile, a profile
// file, a save-slot pack or its backup, or a progress file (a profile name in upper-case hexadecimal) or its
// backup.
bool IsProfileFolderFileName(const std::string& name)
{
    if (name == kGlobalProfile)
        return true;
    if (name.rfind("Profile_", 0) == 0 && HasEnding(name, ".prf")) {
        const size_t end = name.size() - (HasEnding(name, "_bak.prf") ? 8 : 4);
        return IsDigitsBetween(name, 8, end);
    }
    for (const char* prefix : {"Save_", "SaveCE_", "SaveExtras_"}) {
        const std::string start = prefix;
        if (name.rfind(start, 0) != 0 || !HasEnding(name, ".zul"))
            continue;
        size_t end = name.size() - 4;
        if (HasEnding(name.substr(0, end), "_bak"))
            end -= 4;
        return IsDigitsBetween(name, start.size(), end);
    }
    // A progress file's backup is the name with "_bak" before ".ach".
    const size_t hexEnd = HasEnding(name, "_bak.ach") ? name.size() - 8 : name.size() - 4;
    if (HasEnding(name, ".ach") && hexEnd > 0 && hexEnd % 2 == 0 && hexEnd < name.size()) {
        for (size_t i = 0; i < hexEnd; ++i)
            if (!std::isdigit(static_cast<unsigned char>(name[i])) && (name[i] < 'A' || name[i] > 'F'))
                return false;
        return true;
    }
    return false;
}

// Removes the temporary files that writes of the game's own files left behind when they were cut short;
// the file each was to replace is still whole, so nothing is lost. Other files are left alone.
void RemoveStrayTemporaryFiles(const std::string& folder, std::set<std::string>& present)
{
    auto files = EngineFiles();
    if (!files)
        return;
    for (auto it = present.begin(); it != present.end();) {
        const std::string& name = *it;
        std::string target;
        if (!IsDurableTemporaryName(name, target) || !IsProfileFolderFileName(target)) {
            ++it;
            continue;
        }
        const bool removed = files->RemoveFile(folder + name);
        TOVIK_LOG(nullptr, removed ? LOG_INFO : LOG_WARNING, "CProfileManager::Load",
                  "'%s' is left from a write that did not finish: %s", (folder + name).c_str(),
                  removed ? "removed" : "it could not be removed");
        it = removed ? present.erase(it) : std::next(it);
    }
}

bool EqualsIgnoringLetterCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::shared_ptr<IProfilesHud>& ProfilesHudSlot()
{
    static std::shared_ptr<IProfilesHud> hud;
    return hud;
}

// "Profile_" + the number with at least two digits + the ending.
std::string MakeProfileFileName(int number, const char* ending)
{
    return std::string("Profile_") + (number < 10 ? "0" : "") + FormatInt(number) + ending;
}

} // namespace

std::shared_ptr<IProfilesHud> InstallProfilesHud(std::shared_ptr<IProfilesHud> hud)
{
    std::swap(ProfilesHudSlot(), hud);
    return hud;
}

IProfilesHud* ProfilesHud()
{
    return ProfilesHudSlot().get();
}

bool IsCheatProfileActive()
{
    return g_cheatProfileActive;
}

// ---- the singleton ----------------------------------------------------------------------------------------

CProfileManager::CProfileManager()
{
    if (auto config = EngineConfig()) {
        bool inGameFolder = false;
        if (config->GetBool("PROFILES_IN_GAME_DIR", inGameFolder))
            m_profilesInGameFolder = inGameFolder;
    }
    IZull* engine = GetEngine();
    if (auto variables = engine ? engine->GetJSONManager() : nullptr) {
        const std::string count = variables->GetVariable("max_profiles_count");
        if (!count.empty() && StringToInt(count) >= 1)
            m_maxProfilesCount = StringToInt(count);
        const std::string backups = variables->GetVariable("disable_profile_backups");
        if (!backups.empty() && StringToBool(backups))
            m_backupsEnabled = false;
        // A game drawn for one aspect may ask for letterboxing from the first start; the player's global
        // profile, once written, holds the choice from then on.
        const std::string aspect = variables->GetVariable("aspect_correction");
        if (!aspect.empty())
            m_aspectCorrection = StringToBool(aspect);
    }
    std::string cheatNames = kCheatNamesDefault;
    m_noHotkeysName = kNoHotkeysDefault;
    if (auto config = EngineConfig()) {
        config->GetString(kCheatNamesKey, cheatNames);
        config->GetString(kNoHotkeysKey, m_noHotkeysName);
    }
    SplitString(cheatNames, ",", m_cheatNames, true);
    m_cheatNames.erase(std::remove(m_cheatNames.begin(), m_cheatNames.end(), std::string()),
                       m_cheatNames.end());
}

CProfileManager::~CProfileManager() = default;

void CProfileManager::CreateInstance()
{
    g_instance = std::make_shared<CProfileManager>();
    g_cheatProfileActive = false;
}

void CProfileManager::ReleaseInstance()
{
    g_instance.reset();
    g_cheatProfileActive = false;
}

std::shared_ptr<CProfileManager> CProfileManager::GetInstance()
{
    return g_instance;
}

void CProfileManager::SetOwner(const std::shared_ptr<IProfileOwner>& owner)
{
    m_owner = owner;
    SetOwnersPlayerFilesKeeper(owner ? owner->GetPlayerFilesKeeper() : nullptr);
}

void CProfileManager::ForgetOwnersKeeper(const IPlayerFilesKeeper* keeper)
{
    if (keeper && GetPlayerFilesKeeper() == keeper)
        SetOwnersPlayerFilesKeeper(nullptr);
}

// ---- folders and names ------------------------------------------------------------------------------------

std::string CProfileManager::GetProfileFolder() const
{
    if (m_profilesInGameFolder || !m_owner.lock())
        return "profile/";
    return "program_data:" + m_companyName + "/" + m_gameFolderName + "/profile/";
}

std::string CProfileManager::GetProfileFileName(int number)
{
    return MakeProfileFileName(number, ".prf");
}

std::string CProfileManager::GetProfileBackupFileName(int number)
{
    return MakeProfileFileName(number, "_bak.prf");
}

std::string CProfileManager::GetProfileDeletionMarkName(int number)
{
    return MakeProfileFileName(number, "_deleted.prf");
}

bool CProfileManager::IsCheatProfileName(const std::string& name) const
{
    for (const std::string& cheat : m_cheatNames)
        if (EqualsIgnoringLetterCase(name, cheat))
            return true;
    return false;
}

bool CProfileManager::AreDeveloperHotkeysBlocked() const
{
    return m_currentProfile && !m_noHotkeysName.empty() && m_currentProfile->GetName() == m_noHotkeysName;
}

// ---- load and save ----------------------------------------------------------------------------------------

bool CProfileManager::Load()
{
    // A write of the player files still under way lands first: the load reads what was last written.
    if (std::shared_ptr<IProfileOwner> owner = m_owner.lock())
        owner->WaitForPlayerFilesWrites();
    const std::string folder = GetProfileFolder();
    std::set<std::string> present = ListFolderFileNames(folder);
    RemoveStrayTemporaryFiles(folder, present);
    std::shared_ptr<IXMLNode> root;
    if (present.count(kGlobalProfile) != 0) {
        root = ReadXmlFile(folder + kGlobalProfile);
        if (!root)
            SetDamagedFileAside(folder + kGlobalProfile, "it is not a global profile the game can read",
                                "CProfileManager::Load");
    }
    int active = -1;
    int chosenBefore = -1;
    // Without a global profile the list is rebuilt from every profile file there is.
    int count = kMaxProfileFiles;
    if (root) {
        auto readBool = [&](const char* key, bool fallback) {
            const char* text = FindProfileKey(*root, key);
            return text ? CStringToInt(text) != 0 : fallback;
        };
        auto readInt = [&](const char* key, int fallback) {
            const char* text = FindProfileKey(*root, key);
            return text ? CStringToInt(text) : fallback;
        };
        m_fullScreen = readBool("Fullscreen", true);
        m_aspectCorrection = readBool("Aspect_correction", false);
        m_firstRun = readBool("First_Run", true);
        active = readInt("Active_profile_index", 0);
        chosenBefore = readInt(kChosenBeforeNewKey, -1);
        count = std::clamp(readInt("Profiles_count", 0), kMinProfileFiles, kMaxProfileFiles);
    }
    m_unreadable.clear();
    // A player whose deletion mark is there was deleted: her files are not read (her backup would list her
    // again), and what is left of her is cleaned below.
    for (int n = 1; n <= count; ++n)
        if (present.count(GetProfileDeletionMarkName(n)) == 0)
            if (std::shared_ptr<CProfile> profile = ReadProfileFile(n, present))
                m_profiles.push_back(profile);
    CleanDeletedPlayers(present);
    for (const auto& profile : m_profiles)
        if (!profile->IsCorrupted() && profile->GetSaveIndex() < 0) {
            profile->SetSaveIndex(FindFreeSaveIndex(present));
            TOVIK_LOG(nullptr, LOG_WARNING, "CProfileManager::Load",
                      "profile '%s' of '%s' has no save index; it takes the free index %d",
                      profile->GetName().c_str(),
                      (folder + GetProfileFileName(profile->GetFileNumber())).c_str(),
                      profile->GetSaveIndex());
        }
    if (!root && !m_profiles.empty())
        TOVIK_LOG(nullptr, LOG_WARNING, "CProfileManager::Load",
                  "no global profile was read; the list is rebuilt from %d profile files", GetProfileCount());
    for (int chosen : {active, chosenBefore})
        for (const auto& profile : m_profiles)
            if (!m_currentProfile && !profile->IsCorrupted() && profile->GetFileNumber() - 1 == chosen) {
                Choose(profile, false);
                break;
            }
    if (!m_currentProfile)
        for (const auto& profile : m_profiles)
            if (!profile->IsCorrupted()) {
                Choose(profile, false);
                break;
            }
    // The global profile says "not the first run" as soon as it has been written once, which the first
    // start does before the player has given a name (and a profile found damaged since may be the only
    // one). A start with no profile the player can play is a first run all the same, so that the game
    // asks for a name again rather than going on without a player; with one, a rebuilt list is no first
    // run either.
    if (!m_currentProfile) {
        if (!m_firstRun)
            TOVIK_LOG(nullptr, LOG_INFO, "CProfileManager::Load",
                      "'%s' says the first run is over, but no profile there can be played (%d listed): "
                      "the game asks for a player's name as on a first run",
                      (folder + kGlobalProfile).c_str(), GetProfileCount());
        m_firstRun = true;
    } else if (!root) {
        m_firstRun = false;
    } else if (m_firstRun) {
        // Every write of the global profile says the first run is over, so a first run that lists a
        // player comes from a damaged or edited file. Taken as it stands it would lead to the name screen,
        // which has nothing to ask while a player is listed: the game goes on with that player.
        TOVIK_LOG(
            nullptr, LOG_WARNING, "CProfileManager::Load",
            "'%s' says \"First_Run\" 1 but lists %d profiles, of which '%s' can be played: the first run "
            "is over, and the game goes on with '%s'",
            (folder + kGlobalProfile).c_str(), GetProfileCount(), m_currentProfile->GetName().c_str(),
            m_currentProfile->GetName().c_str());
        m_firstRun = false;
    }
    return root != nullptr;
}

std::shared_ptr<CProfile> CProfileManager::ReadProfileFile(int number, const std::set<std::string>& present)
{
    const std::string folder = GetProfileFolder();
    const std::string name = GetProfileFileName(number), backupName = GetProfileBackupFileName(number);
    const bool hasFile = present.count(name) != 0, hasBackup = present.count(backupName) != 0;
    if (!hasFile && !hasBackup)
        return nullptr;
    auto file = std::make_shared<CProfile>();
    std::string why = "it is missing";
    if (hasFile) {
        if (!file->ReadFromTree(folder + name, false)) {
            file.reset();
            why = "it is not a profile file the game can read";
        } else if (file->IsFileDamaged()) {
            why = file->GetCorruptionReason();
        } else {
            // Whole, or corrupted by its save slot, which its backup cannot mend.
            file->WarnCorrupted(folder + name);
            file->SetFileNumber(number);
            return file;
        }
    } else {
        file.reset();
    }
    auto backup = std::make_shared<CProfile>();
    if (!hasBackup || !backup->ReadFromTree(folder + backupName, false))
        backup.reset();
    if (backup && !backup->IsCorrupted()) {
        // The player plays on from the backup: the damaged file is kept aside and written anew from it.
        backup->SetFileNumber(number);
        if (hasFile)
            SetDamagedFileAside(folder + name, why, "CProfileManager::Load");
        TOVIK_LOG(nullptr, LOG_WARNING, "CProfileManager::Load",
                  "'%s' %s: profile '%s' is read from its backup '%s' and plays on", (folder + name).c_str(),
                  hasFile ? "does not serve" : "is missing", backup->GetName().c_str(),
                  (folder + backupName).c_str());
        backup->WriteToTree(name, folder, m_backupsEnabled ? backupName : std::string());
        return backup;
    }
    // A file that still reads is listed as corrupted, named and set aside with its backup by the check.
    if (std::shared_ptr<CProfile> listed = file ? file : backup) {
        listed->WarnCorrupted(folder + (file ? name : backupName));
        listed->SetFileNumber(number);
        if (!file && hasFile)
            SetDamagedFileAside(folder + name, why, "CProfileManager::Load");
        return listed;
    }
    // Nothing of it reads: the files are set aside, the player's saves stay under their own names, and the
    // check tells the player, by the name the start of the file still holds.
    SUnreadableProfile lost;
    lost.fileNumber = number;
    lost.reason = why;
    for (const std::string& copy : {name, backupName}) {
        std::string bytes;
        if (present.count(copy) != 0 && lost.name.empty() && ReadWholeFile(folder + copy, bytes))
            lost.name = FindPlayerNameIn(bytes);
    }
    if (hasFile)
        SetDamagedFileAside(folder + name, why, "CProfileManager::Load");
    if (hasBackup)
        SetDamagedFileAside(folder + backupName,
                            "the backup of a profile file that cannot be read does not read either",
                            "CProfileManager::Load");
    m_unreadable.push_back(lost);
    return nullptr;
}

void CProfileManager::CleanDeletedPlayers(const std::set<std::string>& present)
{
    const std::string folder = GetProfileFolder();
    for (int number = 1; number <= kMaxProfileFiles; ++number) {
        const std::string mark = GetProfileDeletionMarkName(number);
        if (present.count(mark) == 0)
            continue;
        // The mark is her profile file as it was at her deletion: her name and save index say which of the
        // files left are hers.
        CProfile deleted;
        const bool read = deleted.ReadFromTree(folder + mark, false) && !deleted.IsFileDamaged();
        TOVIK_LOG(nullptr, LOG_WARNING, "CProfileManager::Load",
                  "'%s' marks the deletion of player '%s', cut short: she is not listed, and what is left "
                  "of her is removed",
                  (folder + mark).c_str(), read ? deleted.GetName().c_str() : "(unreadable)");
        SProfileDeletion deletion = read ? MakeDeletion(number, deleted.GetSaveIndex(), deleted.GetName())
                                         : MakeDeletion(number, -1, std::string());
        // Her profile file is the mark itself now.
        deletion.profileFile.clear();
        NoteDeleted(deletion);
        m_deletions.push_back(std::move(deletion));
    }
}

SProfileDeletion CProfileManager::MakeDeletion(int number, int saveIndex, const std::string& name) const
{
    const std::string folder = GetProfileFolder();
    SProfileDeletion deletion;
    deletion.profileFile = folder + GetProfileFileName(number);
    deletion.backupFile = folder + GetProfileBackupFileName(number);
    deletion.mark = folder + GetProfileDeletionMarkName(number);
    deletion.name = name;
    // A listed player of the same name keeps her progress file; one holding the save index keeps the slots.
    const bool nameListed = name.empty() || FindProfileByName(name) != nullptr;
    const bool indexListed =
        saveIndex < 0 || std::any_of(m_profiles.begin(), m_profiles.end(),
                                     [&](const auto& listed) { return listed->GetSaveIndex() == saveIndex; });
    if (!nameListed)
        for (bool backup : {false, true})
            deletion.files.push_back(folder + MakeProgressFileName(name, backup));
    if (!indexListed)
        for (int part = 0; part < 3; ++part)
            for (const char* ending : {"", "_bak"})
                deletion.files.push_back(
                    GetPackFileName(folder + MakeSaveFileName(saveIndex, part) + ending));
    return deletion;
}

namespace {

// Whether the profile file (or backup) at the path is the named player's: it names her, or it cannot be read
// (at her number, which no other player takes while her deletion is due). Another player's is logged.
bool IsProfileFileOf(const std::string& path, const std::string& name)
{
    std::string bytes;
    if (name.empty() || !ReadWholeFile(path, bytes))
        return true;
    const std::string inside = FindPlayerNameIn(bytes);
    if (inside.empty() || inside == name)
        return true;
    TOVIK_LOG(nullptr, LOG_ERROR, "CProfileManager::DeleteProfile",
              "'%s' is player '%s''s, not the deleted player '%s''s: it is left as it is", path.c_str(),
              inside.c_str(), name.c_str());
    return false;
}

} // namespace

bool SProfileDeletion::CarryOut()
{
    if (done)
        return true;
    // The commit: her profile file, or the backup she is listed from when it alone is there, becomes the
    // mark. Neither there: she was listed from nothing on disk (or the mark is there already).
    bool backupHers = true;
    for (const std::string& listedFrom : {profileFile, backupFile})
        if (!listedFrom.empty() && IsFileListed(listedFrom)) {
            if (!IsProfileFileOf(listedFrom, name)) {
                backupHers = backupHers && listedFrom != backupFile;
                continue;
            }
            std::string error;
            if (!RenameDurably(listedFrom, mark, &error)) {
                TOVIK_LOG(nullptr, LOG_ERROR, "CProfileManager::DeleteProfile",
                          "'%s' is not deleted: it could not be renamed to '%s' (%s)", listedFrom.c_str(),
                          mark.c_str(), error.c_str());
                return false;
            }
            break;
        }
    std::vector<std::string> removed = files;
    if (backupHers && (!IsFileListed(backupFile) || IsProfileFileOf(backupFile, name)))
        removed.push_back(backupFile);
    removed.push_back(mark);
    for (const std::string& path : removed) {
        std::string error;
        if (!RemoveFileDurably(path, &error)) {
            TOVIK_LOG(nullptr, LOG_ERROR, "CProfileManager::DeleteProfile",
                      "'%s' of a deleted player could not be removed (%s); it is tried again", path.c_str(),
                      error.c_str());
            return false;
        }
    }
    done = true;
    *carriedOut = true;
    return true;
}

void CProfileManager::NoteDeleted(const SProfileDeletion& deletion)
{
    SPendingDeletion pending;
    pending.carriedOut = deletion.carriedOut;
    std::vector<std::string> paths = deletion.files;
    for (const std::string& path : {deletion.profileFile, deletion.backupFile, deletion.mark})
        paths.push_back(path);
    for (const std::string& path : paths)
        if (std::string name = path.substr(path.find_last_of('/') + 1); !name.empty())
            pending.names.insert(std::move(name));
    m_pendingDeletions.push_back(std::move(pending));
}

void CProfileManager::TakeDeletions(std::vector<SProfileDeletion>& out)
{
    for (SProfileDeletion& deletion : m_deletions)
        out.push_back(std::move(deletion));
    m_deletions.clear();
}

void CProfileManager::TakeFilesStartingEmpty(std::vector<std::string>& out)
{
    for (std::string& path : m_startingEmpty)
        if (std::find(out.begin(), out.end(), path) == out.end())
            out.push_back(std::move(path));
    m_startingEmpty.clear();
}

bool CProfileManager::CollectFiles(std::vector<SDurableFile>& out)
{
    std::shared_ptr<IProfileOwner> owner = m_owner.lock();
    if (!owner)
        return false;
    const std::string folder = GetProfileFolder();
    // Each profile keeps its own file; the count names the highest file a load reads.
    int highest = 0;
    for (const auto& profile : m_profiles)
        highest = std::max(highest, profile->GetFileNumber());

    bool whole = true;
    IZull* engine = GetEngine();
    std::shared_ptr<IXMLNode> root = engine ? engine->CreateXmlNode() : nullptr;
    if (root) {
        root->SetName("root");
        AddProfileKey(*root, "Fullscreen", BoolToString(owner->IsFullScreenChosen()));
        AddProfileKey(*root, "Aspect_correction", BoolToString(owner->IsAspectCorrectionOn()));
        AddProfileKey(*root, "First_Run", "0");
        AddProfileKey(*root, "Active_profile_index",
                      FormatInt(m_currentProfile ? m_currentProfile->GetFileNumber() - 1 : -1));
        AddProfileKey(*root, "Profiles_count", FormatInt(highest));
        // A new player chosen at her making: the global profile is written before her own file, and a load
        // that finds no file of hers goes on with the player chosen before (a kill between the two writes,
        // or a write of her file that failed and was not tried again), while that player is listed.
        if (std::shared_ptr<CProfile> before = m_chosenBeforeNew.lock(); before && FindListed(before))
            AddProfileKey(*root, kChosenBeforeNewKey, FormatInt(before->GetFileNumber() - 1));
        out.push_back({folder + kGlobalProfile, std::string(), XmlFileBytes(root), std::string()});
    } else {
        whole = false;
    }
    // Without backups an old one goes, so that it never stands in for a newer file; the folder is listed
    // once for all the profiles (writing a profile file alone adds no backup).
    const std::set<std::string> present =
        m_backupsEnabled ? std::set<std::string>() : ListFolderFileNames(folder);
    // A corrupted profile is not written: its file stays as the game found it.
    for (const auto& profile : m_profiles) {
        const int number = profile->GetFileNumber();
        if (profile->IsCorrupted() || number <= 0)
            continue;
        const std::string backup = folder + GetProfileBackupFileName(number);
        SDurableFile file{folder + GetProfileFileName(number), m_backupsEnabled ? backup : std::string(),
                          XmlFileBytes(profile->BuildTree()), std::string()};
        if (present.count(GetProfileBackupFileName(number)) != 0)
            file.staleCopy = backup;
        out.push_back(std::move(file));
    }
    return whole;
}

bool CProfileManager::Save()
{
    std::vector<SDurableFile> files;
    std::shared_ptr<IProfileOwner> owner = m_owner.lock();
    if (!owner)
        return false;
    if (owner->TakePlayerFilesWrite())
        return true;
    owner->WaitForPlayerFilesWrites();
    // The deletions first: the list written after them lists none of those players. One that fails stays
    // due.
    bool written = true;
    for (SProfileDeletion& deletion : m_deletions)
        written = deletion.CarryOut() && written;
    std::erase_if(m_deletions, [](const SProfileDeletion& deletion) { return deletion.done; });
    // A new player's files that start empty go before her profile file: until they are gone, none of the
    // files is written (they are tried again with the next write).
    bool cleared = true;
    for (const std::string& path : m_startingEmpty)
        cleared = cleared && RemoveFileDurably(path);
    if (cleared)
        m_startingEmpty.clear();
    // The files are one unit with the choice the global profile holds: they stop at the first that fails.
    const bool collected = cleared && CollectFiles(files);
    bool filesWritten = cleared;
    for (const SDurableFile& file : files)
        filesWritten = filesWritten && WriteDurableFile(file);
    written = collected && filesWritten && written;
    NotifyMonitors([](IProfileMonitor& monitor) { monitor.OnProfilesSaved(); });
    return written;
}

int CProfileManager::FindFreeFileNumber(const std::set<std::string>& present) const
{
    for (int number = 1; number <= kMaxProfileFiles; ++number) {
        const bool listed = std::any_of(m_profiles.begin(), m_profiles.end(), [&](const auto& profile) {
            return profile->GetFileNumber() == number;
        });
        if (!listed && present.count(GetProfileFileName(number)) == 0 &&
            present.count(GetProfileBackupFileName(number)) == 0 &&
            present.count(GetProfileDeletionMarkName(number)) == 0)
            return number;
    }
    return 0;
}

int CProfileManager::FindFreeSaveIndex(const std::set<std::string>& present) const
{
    for (int index = 1;; ++index) {
        if (std::any_of(m_profiles.begin(), m_profiles.end(),
                        [&](const auto& profile) { return profile->GetSaveIndex() == index; }))
            continue;
        std::string kept;
        for (int part = 0; part < 3 && kept.empty(); ++part)
            for (const std::string& name :
                 {MakeSaveFileName(index, part) + ".zul", MakeSaveFileName(index, part) + "_bak.zul"})
                if (kept.empty() && present.count(name) != 0)
                    kept = name;
        if (kept.empty())
            return index;
        // A slot of no listed player belongs to one whose file could not be read (or was set aside): it is
        // kept for whoever mends that file, never taken over.
        TOVIK_LOG(
            nullptr, LOG_INFO, "CProfileManager::FindFreeSaveIndex",
            "save index %d is not given out: '%s%s' belongs to no listed player and is kept for its own",
            index, GetProfileFolder().c_str(), kept.c_str());
    }
}

// ---- the list ---------------------------------------------------------------------------------------------

std::shared_ptr<IProfile> CProfileManager::FindProfileByName(const std::string& name) const
{
    for (const auto& profile : m_profiles)
        if (profile->GetName() == name)
            return profile;
    return nullptr;
}

std::shared_ptr<IProfile> CProfileManager::GetProfile(int index) const
{
    if (index < 0 || index >= GetProfileCount())
        return nullptr;
    return m_profiles[size_t(index)];
}

int CProfileManager::GetCurrentProfileIndex() const
{
    for (size_t i = 0; i < m_profiles.size(); ++i)
        if (m_profiles[i] == m_currentProfile)
            return int(i);
    return -1;
}

std::shared_ptr<CProfile> CProfileManager::FindListed(const std::shared_ptr<IProfile>& profile) const
{
    for (const auto& listed : m_profiles)
        if (listed.get() == profile.get())
            return listed;
    return nullptr;
}

bool CProfileManager::IsNameValid(const std::string& name) const
{
    std::string stripped = name;
    stripped.erase(std::remove_if(stripped.begin(), stripped.end(),
                                  [](char c) { return c == ' ' || c == '\t' || c == '\n'; }),
                   stripped.end());
    return !stripped.empty() && !FindProfileByName(name);
}

std::shared_ptr<IProfile> CProfileManager::CreateProfile(const std::string& name)
{
    return Create(name, false);
}

std::shared_ptr<IProfile> CProfileManager::CreateChosenProfile(const std::string& name)
{
    return Create(name, true);
}

std::shared_ptr<IProfile> CProfileManager::Create(const std::string& name, bool choose)
{
    if (!IsNameValid(name))
        return nullptr;
    // The new profile's file and save slots take names whose files do not exist, so that nothing already
    // in the folder (a profile or save the game could not read, or one it does not list) is replaced, nor
    // the names of a deleted player's files while her deletion is not carried out whole.
    std::set<std::string> present = ListFolderFileNames(GetProfileFolder());
    std::erase_if(m_pendingDeletions,
                  [](const SPendingDeletion& pending) { return pending.carriedOut->load(); });
    for (const SPendingDeletion& pending : m_pendingDeletions)
        present.insert(pending.names.begin(), pending.names.end());
    const int number = FindFreeFileNumber(present);
    if (number == 0) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CProfileManager::CreateProfile",
                  "profile '%s' is not made: every one of the %d profile files is taken", name.c_str(),
                  kMaxProfileFiles);
        return nullptr;
    }
    // The files named after her name that a deletion not carried out still takes are none of hers: they
    // are removed before her own files are written.
    for (bool backup : {false, true})
        if (const std::string progress = MakeProgressFileName(name, backup);
            std::any_of(m_pendingDeletions.begin(), m_pendingDeletions.end(),
                        [&](const SPendingDeletion& pending) { return pending.names.count(progress) != 0; }))
            m_startingEmpty.push_back(GetProfileFolder() + progress);
    auto profile = std::make_shared<CProfile>(name);
    profile->SetFileNumber(number);
    profile->SetSaveIndex(FindFreeSaveIndex(present));
    // The list stays in the order of the files, as the next load reads them.
    auto place = std::find_if(m_profiles.begin(), m_profiles.end(),
                              [&](const auto& listed) { return listed->GetFileNumber() > number; });
    m_profiles.insert(place, profile);
    // One write holds the new player and, when none was current (or when asked), her as the one chosen.
    if (!m_currentProfile || choose) {
        std::shared_ptr<CProfile> before = m_currentProfile;
        Choose(profile, false);
        m_chosenBeforeNew = before;
    }
    Save();
    return profile;
}

void CProfileManager::SelectProfile(const std::shared_ptr<IProfile>& chosen)
{
    // Only a listed profile can become current; an outside one would never be saved.
    std::shared_ptr<CProfile> profile = FindListed(chosen);
    if (!profile || profile->IsCorrupted())
        return;
    Choose(profile, profile != m_currentProfile);
}

void CProfileManager::Choose(const std::shared_ptr<CProfile>& profile, bool write)
{
    // A new player chosen again (the list selects her as it closes) is still the one whose own file a load
    // may not find yet: every global profile written while she plays names the player chosen before her.
    if (profile != m_currentProfile)
        m_chosenBeforeNew.reset();
    m_currentProfile = profile;
    if (auto music = CMusicManager::GetInstance())
        music->SetVolume(profile->GetMusicVolume());
    if (auto sound = CSoundManager::GetInstance()) {
        sound->SetSoundVolume(profile->GetSoundVolume());
        sound->SetVoiceOverVolume(profile->GetVoiceoversVolume());
    }
    if (IZull* engine = GetEngine())
        if (auto cursor = engine->GetCursor())
            cursor->UseCustomPreset(profile->GetCustomCursor());
    // The comment system's voice-over switch.
    if (IProfilesHud* hud = ProfilesHud())
        hud->SetVoiceoversEnabled(profile->IsVoiceoversEnabled());
    g_cheatProfileActive = IsCheatProfileName(profile->GetName());
    std::shared_ptr<IProfile> selected = profile;
    NotifyMonitors([&](IProfileMonitor& monitor) { monitor.OnProfileSelected(selected); });
    // A player chosen is written at once (through the writer, on its job), so that a kill at the menu keeps
    // her as the current one.
    if (write)
        Save();
}

bool CProfileManager::DeleteProfile(const std::shared_ptr<IProfile>& profile)
{
    NotifyMonitors([&](IProfileMonitor& monitor) { monitor.OnProfileDeleted(profile); });
    // Her slots are let go now; their files go with the rest of hers, in the deletion's one unit.
    if (profile)
        for (int part = 0; part < 3; ++part) {
            NotifyMonitors([&](IProfileMonitor& monitor) { monitor.OnSaveSlotDeleted(profile, part); });
            if (auto files = EngineFiles(); files && !profile->GetSaveFileName(part).empty()) {
                files->UnmountPack(GetProfileFolder() + profile->GetSaveFileName(part));
                files->UnmountPack(GetProfileFolder() + profile->GetBackupFileName(part));
            }
        }
    auto it =
        std::find_if(m_profiles.begin(), m_profiles.end(),
                     [&](const std::shared_ptr<CProfile>& listed) { return listed.get() == profile.get(); });
    if (it == m_profiles.end())
        return false;
    const bool wasCurrent = *it == m_currentProfile;
    const std::shared_ptr<CProfile> deleted = *it;
    m_profiles.erase(it);
    // The player asked for it: her files go, as one unit whose commit is her profile file renamed to its
    // deletion mark; the other profiles keep theirs. (No new player takes her number nor her save index
    // until the deletion is carried out whole.)
    if (deleted->GetFileNumber() > 0) {
        m_deletions.push_back(
            MakeDeletion(deleted->GetFileNumber(), deleted->GetSaveIndex(), deleted->GetName()));
        NoteDeleted(m_deletions.back());
    }
    if (wasCurrent) {
        // The last profile that is not corrupted becomes current without its settings being applied; the
        // cheat mode follows it, so a deleted cheat profile does not leave the cheats on.
        m_currentProfile.reset();
        for (const auto& listed : m_profiles)
            if (!listed->IsCorrupted())
                m_currentProfile = listed;
        g_cheatProfileActive = m_currentProfile && IsCheatProfileName(m_currentProfile->GetName());
    }
    Save();
    return true;
}

bool CProfileManager::SetProfileAside(const std::shared_ptr<IProfile>& profile, const std::string& reason)
{
    auto it =
        std::find_if(m_profiles.begin(), m_profiles.end(),
                     [&](const std::shared_ptr<CProfile>& listed) { return listed.get() == profile.get(); });
    if (it == m_profiles.end())
        return false;
    const int number = (*it)->GetFileNumber();
    if (number > 0) {
        const std::string path = GetProfileFolder() + GetProfileFileName(number);
        if (IsFileListed(path) && !SetDamagedFileAside(path, reason, "CProfileManager::SetProfileAside"))
            return false;
        // Its backup goes aside with it, so that the next load does not list the player again from it.
        const std::string backup = GetProfileFolder() + GetProfileBackupFileName(number);
        if (IsFileListed(backup))
            SetDamagedFileAside(backup, "the backup of a profile set aside: " + reason,
                                "CProfileManager::SetProfileAside");
    }
    const bool wasCurrent = *it == m_currentProfile;
    m_profiles.erase(it);
    if (wasCurrent) {
        // The first usable profile takes its place, as a load without a usable active profile picks it.
        m_currentProfile.reset();
        auto usable =
            std::find_if(m_profiles.begin(), m_profiles.end(),
                         [](const std::shared_ptr<CProfile>& listed) { return !listed->IsCorrupted(); });
        if (usable != m_profiles.end())
            m_currentProfile = *usable;
        g_cheatProfileActive = m_currentProfile && IsCheatProfileName(m_currentProfile->GetName());
    }
    Save();
    return true;
}

bool CProfileManager::DeleteSave(const std::shared_ptr<IProfile>& profile, int part)
{
    if (!profile)
        return false;
    // A save of the game still writing the slot lands first, so that the deletion is the last word.
    if (std::shared_ptr<IProfileOwner> owner = m_owner.lock())
        owner->WaitForPlayerFilesWrites();
    NotifyMonitors([&](IProfileMonitor& monitor) { monitor.OnSaveSlotDeleted(profile, part); });
    auto files = EngineFiles();
    if (!files)
        return false;
    const std::string folder = GetProfileFolder();
    const bool save = files->DeletePack(folder + profile->GetSaveFileName(part));
    const bool backup = files->DeletePack(folder + profile->GetBackupFileName(part));
    return save || backup;
}

void CProfileManager::RequestPlatformCredentials()
{
    // No platform-services object exists on the desktop, so there is nobody to ask; the request needs an
    // owner for its "Default Credentials" all the same.
    if (!m_owner.lock())
        return;
}

// ---- monitors ---------------------------------------------------------------------------------------------

void CProfileManager::AddMonitor(const std::shared_ptr<IProfileMonitor>& monitor)
{
    if (!monitor)
        return;
    CScopedLock guard(m_monitorsLock);
    m_monitors.push_back(monitor);
}

void CProfileManager::RemoveMonitor(const std::shared_ptr<IProfileMonitor>& monitor)
{
    CScopedLock guard(m_monitorsLock);
    m_monitors.erase(std::remove_if(m_monitors.begin(), m_monitors.end(),
                                    [&](const std::weak_ptr<IProfileMonitor>& entry) {
                                        auto held = entry.lock();
                                        return !held || held == monitor;
                                    }),
                     m_monitors.end());
}

void CProfileManager::NotifyMonitors(const std::function<void(IProfileMonitor&)>& call) const
{
    std::vector<std::weak_ptr<IProfileMonitor>> copy;
    {
        CScopedLock guard(m_monitorsLock);
        copy = m_monitors;
    }
    for (const auto& entry : copy)
        if (auto monitor = entry.lock())
            call(*monitor);
}

} // namespace Tovik
