// Fuzz target for a save slot as a whole: the demo's story part loads its maps from the input as the
// player's slot pack "Save_01.zul" (mounted with its check, the maps in it read, the zoom groups restored)
// and unloads them again. The input's check trailer is sealed anew over its bytes first, as a slot written
// by another version or copied from another profile carries a valid one, so that the mutations reach past
// the check; the unsealed input is only verified.
//
// With TOVIK_FUZZ_WRITE_SEEDS set to a folder, the target instead writes there the slot the demo saves for
// a fresh garden, and ends.
#include "filesystem/file_system.h"
#include "filesystem/package.h"
#include "hierarchy/hierarchy.h"
#include "project/profile_services.h"
#include "project/project.h"
#include "project/project_loader.h"
#include "project/project_nodes.h"
#include "project/save.h"
#include "reflection/type_info.h"

#include "fuzz_engine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Tovik;

namespace {

constexpr const char kSlotFolder[] = "program_data:fuzz_slot/";

struct SSlotSetUp {
    std::shared_ptr<CProject> project;
    std::shared_ptr<CProject_GameContent> story;
};

SSlotSetUp& SlotSetUp()
{
    static SSlotSetUp* made = [] {
        IZull& engine = TovikFuzz::DemoEngine();
        // One profile kept in memory whose slot is "Save_01" in the target's own folder.
        UseFixedTestProfile().SetFolder(kSlotFolder);
        std::filesystem::create_directories(MapProgramDataPath(kSlotFolder));
        auto* setUp = new SSlotSetUp;
        setUp->project = LoadProject(engine, "demo.zullproject", 0, false);
        if (!setUp->project)
            std::abort();
        setUp->story = CastByClassDescriptor<CProject_GameContent>(setUp->project->FindChild("Story"));
        if (!setUp->story)
            std::abort();
        setUp->story->PrepareHierarchyTable();
        return setUp;
    }();
    return *made;
}

// The story's slot written by the save players use, and waited for.
void SaveTheStory(SSlotSetUp& setUp)
{
    setUp.project->GetSave().WritePart(setUp.story);
    setUp.project->GetSave().WaitForJob();
}

void WriteSlotSeeds(SSlotSetUp& setUp, const std::string& out)
{
    std::filesystem::create_directories(out);
    const std::filesystem::path slot = MapProgramDataPath(std::string(kSlotFolder) + "Save_01.zul");
    setUp.story->Load(false);
    SaveTheStory(setUp);
    std::filesystem::copy_file(slot, out + "/Save_01.zul", std::filesystem::copy_options::overwrite_existing);
    // The whole garden does not fit the 4 KB inputs: also the slot saved after the garden's scene lost its
    // last objects, one at a time, until it fits.
    auto garden = CastByClassDescriptor<CProject_Hierarchy>(setUp.story->FindChild("Garden"));
    std::shared_ptr<CHierarchy> map = setUp.story->GetMapFor(garden);
    HierarchyObjectPtr scene = map ? map->FindObjectByPath("GardenScene") : nullptr;
    if (!scene)
        std::abort();
    while (std::filesystem::file_size(slot) > 4096 && scene->GetChildCount() > 0) {
        map->DeleteObject(scene->GetChildObject(scene->GetChildCount() - 1));
        SaveTheStory(setUp);
    }
    std::filesystem::copy_file(slot, out + "/Save_01_part.zul",
                               std::filesystem::copy_options::overwrite_existing);
    std::exit(0);
}

// The input with its trailer's check value computed anew over the bytes before it, from the start index
// it names; an input shorter than a trailer is kept as it is.
std::vector<unsigned char> Sealed(const std::uint8_t* data, std::size_t size)
{
    std::vector<unsigned char> bytes(data, data + size);
    if (size < kPackageTrailerSize)
        return bytes;
    const std::size_t body = size - kPackageTrailerSize;
    uint32_t start = 0;
    std::memcpy(&start, bytes.data() + body + 4, 4);
    CheckValue check;
    check.Reset(start);
    check.Update(bytes.data(), body);
    const uint32_t value = check.GetValue();
    const uint32_t index = check.GetStartIndex();
    std::memcpy(bytes.data() + body, &value, 4);
    std::memcpy(bytes.data() + body + 4, &index, 4);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SSlotSetUp& setUp = SlotSetUp();
    if (const char* out = std::getenv("TOVIK_FUZZ_WRITE_SEEDS"))
        WriteSlotSeeds(setUp, out);

    const std::string slot = std::string(kSlotFolder) + "Save_01";
    TovikFuzz::RemoveFile(slot + "_bak.zul");
    TovikFuzz::WriteWholeFile(slot + ".zul", data, size);
    auto files = GetEngine()->GetFileSystem();
    bool exists = false;
    files->VerifyPack(slot, exists);

    const std::vector<unsigned char> sealed = Sealed(data, size);
    TovikFuzz::RemoveFile(slot + ".zul");
    TovikFuzz::WriteWholeFile(slot + ".zul", sealed.data(), sealed.size());
    setUp.story->Load(true);
    setUp.story->Unload();
    // Each input is a slot of its own: the next one does not find this one's entries.
    files->UnmountPack(slot);
    TovikFuzz::RemoveFile(slot + ".zul");
    return 0;
}
