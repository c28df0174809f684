// The profile services of the project: the answers of the profile manager, and the fixed test profile that
// tests may put in their place.
#include "project/profile_services.h"

#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/project.h"

#include <memory>
#include <string>

namespace Tovik {

namespace {

bool IsProfilePart(int contentType)
{
    return contentType == 0 || contentType == 1;
}

std::shared_ptr<CProfile> CurrentProfile()
{
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    return manager ? manager->GetCurrentCProfile() : nullptr;
}

class CProfileManagerAnswers : public IProjectProfiles {
public:
    std::string ProfileFolder(const CProject&) override
    {
        std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
        return manager ? manager->GetProfileFolder() : std::string();
    }
    std::string SaveName(int contentType, bool backup) override
    {
        std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
        if (!manager)
            return std::string();
        // A save needs a slot: without a current profile the "developer" profile is made (and selected);
        // when a corrupted profile holds that name, "developer 2" and on, so that the game still saves;
        // when none can be made, no profile is asked and there is no slot. (The project asks this only of
        // a game without a name screen; one with a name screen has no slot until the player gives a name.)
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
    }
    bool BackupsEnabled() override
    {
        std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
        return !manager || manager->AreBackupsEnabled();
    }
    bool HasCurrentProfile() override { return CurrentProfile() != nullptr; }
    // The profile keeps the content part's unsigned milliseconds in a signed field: the bits go through.
    uint32_t PlayedTime(int type) override
    {
        std::shared_ptr<CProfile> profile = CurrentProfile();
        return profile ? static_cast<uint32_t>(profile->GetPlayedTime(type)) : 0u;
    }
    void SetPlayedTime(int type, uint32_t ms) override
    {
        if (std::shared_ptr<CProfile> profile = CurrentProfile())
            profile->SetPlayedTime(type, static_cast<int>(ms));
    }
    bool IsGameStarted(int type) override
    {
        std::shared_ptr<CProfile> profile = CurrentProfile();
        return profile && profile->IsGameStarted(type);
    }
    void SetGameStarted(int type) override
    {
        if (std::shared_ptr<CProfile> profile = CurrentProfile())
            profile->SetGameStarted(type);
    }
    void ClearGameStarted(int type) override
    {
        if (std::shared_ptr<CProfile> profile = CurrentProfile())
            profile->ClearGameStarted(type);
    }
    bool SaveProfiles() override
    {
        std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
        return manager && manager->Save();
    }
    bool CollectProfileFiles(std::vector<SDurableFile>& files) override
    {
        std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
        return manager && manager->CollectFiles(files);
    }
};

struct SProjectProfilesSlot {
    std::unique_ptr<IProjectProfiles> answers = std::make_unique<CFixedTestProfile>();
    bool fromProfileManager = false;
};

SProjectProfilesSlot& ProfilesSlot()
{
    static SProjectProfilesSlot slot;
    return slot;
}

} // namespace

std::string CFixedTestProfile::ProfileFolder(const CProject& project)
{
    if (!m_folder.empty())
        return m_folder;
    return "program_data:" + project.GetCompanyName() + "/" + project.GetProfileFolderName() + "/profile/";
}

std::string CFixedTestProfile::SaveName(int contentType, bool backup)
{
    const std::string name = MakeSaveFileName(kSaveIndex, contentType);
    return backup ? name + "_bak" : name;
}

uint32_t CFixedTestProfile::PlayedTime(int type)
{
    return IsProfilePart(type) ? m_playedTime[type] : 0u;
}

void CFixedTestProfile::SetPlayedTime(int type, uint32_t ms)
{
    if (IsProfilePart(type))
        m_playedTime[type] = ms;
}

bool CFixedTestProfile::IsGameStarted(int type)
{
    return IsProfilePart(type) && m_started[type];
}

void CFixedTestProfile::SetGameStarted(int type)
{
    if (IsProfilePart(type))
        m_started[type] = true;
}

void CFixedTestProfile::ClearGameStarted(int type)
{
    if (IsProfilePart(type))
        m_started[type] = false;
}

bool CFixedTestProfile::SaveProfiles()
{
    ++m_profileSaves;
    return true;
}

bool CFixedTestProfile::CollectProfileFiles(std::vector<SDurableFile>&)
{
    ++m_profileSaves;
    return true;
}

IProjectProfiles& GetProjectProfiles()
{
    return *ProfilesSlot().answers;
}

void UseProfileManager()
{
    ProfilesSlot().answers = std::make_unique<CProfileManagerAnswers>();
    ProfilesSlot().fromProfileManager = true;
}

CFixedTestProfile& UseFixedTestProfile()
{
    auto fixed = std::make_unique<CFixedTestProfile>();
    CFixedTestProfile& answers = *fixed;
    ProfilesSlot().answers = std::move(fixed);
    ProfilesSlot().fromProfileManager = false;
    return answers;
}

void ListWaitingProjectServices(std::vector<std::string>& names)
{
    if (!ProfilesSlot().fromProfileManager)
        names.push_back("profile manager (profiles)");
}

} // namespace Tovik
