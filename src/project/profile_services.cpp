// The profile services of the project: the answers of the profile manager, and the fixed test profile that
// tests may put in their place.
#include "project/profile_services.h"

#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/project.h"
#include "project/project_developer.h"

#include <array>
#include <string>

namespace Tovik {

namespace {

struct SFixedTestProfile {
    static constexpr int kSaveIndex = 1;
    std::array<uint32_t, 2> playedTime{};
    std::array<bool, 2> started{};
};

SFixedTestProfile& FixedProfile()
{
    static SFixedTestProfile profile;
    return profile;
}

bool IsProfilePart(int contentType)
{
    return contentType == 0 || contentType == 1;
}

SProfileServices MakeFixedTestProfileServices()
{
    SProfileServices s;
    s.profileFolder = [](const CProject& project) {
        return "program_data:" + project.GetCompanyName() + "/" + project.GetProfileFolderName() +
               "/profile/";
    };
    s.saveName = [](int contentType, bool backup) {
        const std::string name = MakeSaveFileName(SFixedTestProfile::kSaveIndex, contentType);
        return backup ? name + "_bak" : name;
    };
    s.backupsEnabled = [] { return true; };
    s.hasCurrentProfile = [] { return true; };
    s.playedTime = [](int type) {
        return IsProfilePart(type) ? FixedProfile().playedTime[size_t(type)] : 0u;
    };
    s.setPlayedTime = [](int type, uint32_t ms) {
        if (IsProfilePart(type))
            FixedProfile().playedTime[size_t(type)] = ms;
    };
    s.isGameStarted = [](int type) { return IsProfilePart(type) && FixedProfile().started[size_t(type)]; };
    s.setGameStarted = [](int type) {
        if (IsProfilePart(type))
            FixedProfile().started[size_t(type)] = true;
    };
    s.clearGameStarted = [](int type) {
        if (IsProfilePart(type))
            FixedProfile().started[size_t(type)] = false;
    };
    s.saveProfiles = [] { return true; };
    return s;
}

std::shared_ptr<CProfile> CurrentProfile()
{
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    return manager ? manager->GetCurrentCProfile() : nullptr;
}

SProfileServices MakeProfileManagerServices()
{
    SProfileServices s;
    s.profileFolder = [](const CProject&) {
        std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
        return manager ? manager->GetProfileFolder() : std::string();
    };
    s.saveName = [](int contentType, bool backup) {
        std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
        if (!manager)
            return std::string();
        // A save needs a slot: without a current profile the "developer" profile is made (and selected);
        // when a corrupted profile holds that name, "developer 2" and on, so that the game still saves;
        // when none can be made, no profile is asked and there is no slot.
        for (int n = 1; !manager->GetCurrentProfile() && n <= manager->GetMaxProfilesCount(); ++n) {
            const std::string name = n == 1 ? std::string("developer") : "developer " + std::to_string(n);
            if (std::shared_ptr<IProfile> existing = manager->FindProfileByName(name))
                manager->SelectProfile(existing); // refused while it is corrupted
            else if (!manager->CreateProfile(name))
                break;
        }
        std::shared_ptr<IProfile> profile = manager->GetCurrentProfile();
        if (!profile)
            return std::string();
        return backup ? profile->GetBackupFileName(contentType) : profile->GetSaveFileName(contentType);
    };
    s.backupsEnabled = [] {
        std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
        return !manager || manager->AreBackupsEnabled();
    };
    s.hasCurrentProfile = [] { return CurrentProfile() != nullptr; };
    // The profile keeps the content part's unsigned milliseconds in a signed field: the bits go through.
    s.playedTime = [](int type) {
        std::shared_ptr<CProfile> profile = CurrentProfile();
        return profile ? static_cast<uint32_t>(profile->GetPlayedTime(type)) : 0u;
    };
    s.setPlayedTime = [](int type, uint32_t ms) {
        if (std::shared_ptr<CProfile> profile = CurrentProfile())
            profile->SetPlayedTime(type, static_cast<int>(ms));
    };
    s.isGameStarted = [](int type) {
        std::shared_ptr<CProfile> profile = CurrentProfile();
        return profile && profile->IsGameStarted(type);
    };
    s.setGameStarted = [](int type) {
        if (std::shared_ptr<CProfile> profile = CurrentProfile())
            profile->SetGameStarted(type);
    };
    s.clearGameStarted = [](int type) {
        if (std::shared_ptr<CProfile> profile = CurrentProfile())
            profile->ClearGameStarted(type);
    };
    s.saveProfiles = [] {
        std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
        return manager && manager->Save();
    };
    s.fromProfileManager = true;
    return s;
}

} // namespace

void UseProfileManager()
{
    GetProfileServices() = MakeProfileManagerServices();
}

SProfileServices& GetProfileServices()
{
    static SProfileServices services = MakeFixedTestProfileServices();
    return services;
}

void UseFixedTestProfile()
{
    FixedProfile() = SFixedTestProfile{};
    GetProfileServices() = MakeFixedTestProfileServices();
}

void ListWaitingProjectServices(std::vector<std::string>& names)
{
    if (!GetProfileServices().fromProfileManager)
        names.push_back("profile manager (profiles)");
    TOVIK_LIST_WAITING_HOOKS(TOVIK_PROFILE_HOOKS, GetProfileServices(), names);
    TOVIK_LIST_WAITING_HOOKS(TOVIK_DEVELOPER_PROFILE_HOOKS, GetDeveloperProfileServices(), names);
}

} // namespace Tovik
