// Fuzz target for the player profile readers: the input is written as the global profile
// "GlobalProfile.prf" and as the first player's "Profile_01.prf" of the demo's profile folder, which a fresh
// profile manager then loads (the global keys, the profile files it lists, the selection); the profile file
// is also read on its own, and every profile read is written back into a tree.
//
// With TOVIK_FUZZ_WRITE_SEEDS set to a folder, the target instead writes the profile files the demo game
// makes for a first player there and ends.
#include "core/xml.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"

#include "fuzz_engine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace Tovik;

namespace {

class ProfileOwner : public IProfileOwner {
public:
    bool IsFullScreenChosen() const override { return false; }
    bool IsAspectCorrectionOn() const override { return true; }
    int GetDefaultCredentials() const override { return 0; }
};

std::shared_ptr<CProfileManager> FreshManager(const std::shared_ptr<ProfileOwner>& owner)
{
    CProfileManager::CreateInstance();
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    manager->SetOwner(owner);
    manager->SetCompanyName("Tovik demo team");
    manager->SetGameFolderName("LanternKeeper");
    return manager;
}

void WriteProfileSeeds(const std::string& out, const std::shared_ptr<ProfileOwner>& owner)
{
    std::shared_ptr<CProfileManager> manager = FreshManager(owner);
    const std::string folder = manager->GetProfileFolder();
    manager->CreateProfile("Mira");
    manager->CreateProfile("Tomas");
    std::filesystem::create_directories(out);
    for (const char* name : {"GlobalProfile.prf", "Profile_01.prf", "Profile_02.prf"})
        std::filesystem::copy_file(MapProgramDataPath(folder + name), out + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    std::exit(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TovikFuzz::DemoEngine();
    static const auto owner = std::make_shared<ProfileOwner>();
    if (const char* out = std::getenv("TOVIK_FUZZ_WRITE_SEEDS"))
        WriteProfileSeeds(out, owner);

    std::shared_ptr<CProfileManager> manager = FreshManager(owner);
    const std::string folder = manager->GetProfileFolder();
    const std::string profile = folder + CProfileManager::GetProfileFileName(1);
    TovikFuzz::WriteWholeFile(folder + "GlobalProfile.prf", data, size);
    TovikFuzz::WriteWholeFile(profile, data, size);

    manager->Load();
    for (int i = 0; i < manager->GetProfileCount(); ++i) {
        auto listed = std::static_pointer_cast<CProfile>(manager->GetProfile(i));
        listed->BuildTree();
        listed->GetSaveFileName(0);
        listed->GetBackupFileName(2);
    }
    auto alone = std::make_shared<CProfile>();
    if (alone->ReadFromTree(profile))
        alone->BuildTree();
    return 0;
}
