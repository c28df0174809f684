// The profile services of the project and the fixed test profile that answers until the profile manager
// is built.
#include "project/profile_services.h"

#include "project/project.h"

#include <array>

namespace Tovik {

namespace {

// WAITS(profiles): the profile manager and the current profile answer these once they exist.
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
        return MakeSaveName(SFixedTestProfile::kSaveIndex, contentType, backup);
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

} // namespace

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

std::string MakeSaveName(int saveIndex, int contentType, bool backup)
{
    std::string name;
    if (saveIndex >= 0) {
        name = contentType == 1 ? "SaveCE_" : contentType == 2 ? "SaveExtras_" : "Save_";
        if (saveIndex < 10)
            name += "0";
        name += std::to_string(saveIndex);
    }
    return backup ? name + "_bak" : name;
}

void ListWaitingProjectServices(std::vector<std::string>& names)
{
    if (!GetProfileServices().fromProfileManager)
        names.push_back("profiles (save slots and played time; a fixed test profile answers)");
}

} // namespace Tovik
