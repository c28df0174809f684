// Fuzz target for the ".ach" achievement progress reader: an achievements node whose own map is the demo's
// splash map reads the input as the progress file of the current profile "Mira", with the map emptied
// first as a profile switch does; a file it refuses is set aside, and the target removes what was set
// aside before the next input. The input is also united with the node's own progress file, each way round,
// as the save unites two progress files of one player.
//
// With TOVIK_FUZZ_WRITE_SEEDS set to a folder, the target instead writes there the progress file the node
// saves for "Mira" over the demo map, and ends.
#include "hierarchy/hierarchy.h"
#include "profiles/profile_manager.h"
#include "project/achievements.h"
#include "reflection/type_info.h"

#include "fuzz_engine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace Tovik;

namespace {

class AchievementsOwner : public IProfileOwner {
public:
    bool IsFullScreenChosen() const override { return false; }
    bool IsAspectCorrectionOn() const override { return true; }
    int GetDefaultCredentials() const override { return 0; }
};

// Takes every event and changes nothing: the node saves only while it has a container.
class QuietContainer : public IAchievementContainer {
public:
    bool ProcessGameEvent(const SGameEvent&) override { return false; }
    void Refresh() override {}
    void ResetForNewGame() override {}
    void GainAll() override {}
};

struct SAchievementsSetUp {
    std::shared_ptr<CHierarchy> project;
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CProject_Achievements> node;
    std::string progressPath;
    // The progress file the node writes for "Mira" over the demo map, before any input.
    std::string ownProgress;
};

SAchievementsSetUp& AchievementsSetUp()
{
    static SAchievementsSetUp* made = [] {
        IZull& engine = TovikFuzz::DemoEngine();
        static auto owner = std::make_shared<AchievementsOwner>();
        CProfileManager::CreateInstance();
        auto manager = CProfileManager::GetInstance();
        manager->SetOwner(owner);
        manager->SetCompanyName("Tovik demo team");
        manager->SetGameFolderName("LanternKeeper");
        manager->SelectProfile(manager->CreateProfile("Mira"));
        auto* setUp = new SAchievementsSetUp;
        setUp->project = engine.CreateHierarchy(false);
        setUp->node = CastByClassDescriptor<CProject_Achievements>(setUp->project->CreateObjectByClassName(
            "Achievements", "CProject_Achievements", setUp->project->GetRoot()));
        if (!setUp->node)
            std::abort();
        setUp->node->m_fileName = "splash.zullmap";
        setUp->map = engine.CreateHierarchy(false);
        setUp->map->Load("splash.zullmap", true);
        if (!setUp->map->HasRoot())
            std::abort();
        setUp->node->SetAchievementMap(setUp->map);
        setUp->node->SetContainer(std::make_shared<QuietContainer>());
        setUp->node->SyncWithCurrentProfile();
        setUp->progressPath =
            manager->GetProfileFolder() + CProject_Achievements::GetProgressFileName("Mira");
        setUp->node->SaveProgress();
        std::ifstream own(MapProgramDataPath(setUp->progressPath), std::ios::binary);
        setUp->ownProgress.assign(std::istreambuf_iterator<char>(own), std::istreambuf_iterator<char>());
        if (setUp->ownProgress.empty())
            std::abort();
        return setUp;
    }();
    return *made;
}

void WriteAchievementsSeeds(const std::string& out, SAchievementsSetUp& setUp)
{
    setUp.node->SaveProgress();
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(MapProgramDataPath(setUp.progressPath), out + "/Mira.ach",
                               std::filesystem::copy_options::overwrite_existing);
    std::exit(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SAchievementsSetUp& setUp = AchievementsSetUp();
    if (const char* out = std::getenv("TOVIK_FUZZ_WRITE_SEEDS"))
        WriteAchievementsSeeds(out, setUp);

    const std::string input(reinterpret_cast<const char*>(data), size);
    CProject_Achievements::UniteProgress(input, setUp.ownProgress);
    CProject_Achievements::UniteProgress(setUp.ownProgress, input);

    TovikFuzz::WriteWholeFile(setUp.progressPath, data, size);
    setUp.map->Clear();
    setUp.node->LoadProgress();
    // What a refused file was set aside as, under whatever name.
    const std::filesystem::path real = MapProgramDataPath(setUp.progressPath);
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(real.parent_path(), ignored))
        if (entry.path().filename().string().starts_with(real.filename().string() + "."))
            std::filesystem::remove(entry.path(), ignored);
    return 0;
}
