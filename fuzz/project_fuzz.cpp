// Fuzz target for the project loader: the input is read by the demo's engine as an XML project file
// ("fuzz.zullproject"), and then as the binary twin of one ("fuzz.zullbinproj") in a mounted pack, which the
// loader prefers; a project that loads is shut down again, which releases its hierarchy.
//
// With TOVIK_FUZZ_WRITE_SEEDS set to a folder, the target instead writes there the binary twin of the
// demo's own project file, and ends.
#include "core/stream_memory.h"
#include "filesystem/file_system.h"
#include "filesystem/package.h"
#include "hierarchy/hierarchy.h"
#include "project/project.h"
#include "project/project_loader.h"

#include "fuzz_engine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace Tovik;

namespace {

constexpr const char kProjectFolder[] = "program_data:fuzz_project/";

void WriteProjectSeeds(IZull& engine, const std::string& out)
{
    auto hierarchy = engine.CreateHierarchy(false);
    hierarchy->Load("demo.zullproject", true);
    if (!hierarchy->HasRoot())
        std::abort();
    std::vector<unsigned char> bytes;
    hierarchy->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    hierarchy->Shutdown();
    std::filesystem::create_directories(out);
    TovikFuzz::WriteWholeFile(out + "/demo.zullbinproj", bytes.data(), bytes.size());
    std::exit(0);
}

void LoadOnce(IZull& engine, const std::string& name)
{
    if (std::shared_ptr<CProject> project = LoadProject(engine, name, 0, false))
        project->Shutdown(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    IZull& engine = TovikFuzz::DemoEngine();
    if (const char* out = std::getenv("TOVIK_FUZZ_WRITE_SEEDS"))
        WriteProjectSeeds(engine, out);

    // The XML file is read from the folder directly.
    const std::string xml = std::string(kProjectFolder) + "fuzz.zullproject";
    TovikFuzz::WriteWholeFile(xml, data, size);
    LoadOnce(engine, xml);

    // The binary twin is taken only when the file system's index lists it, as a game's pack does: the
    // input goes into a pack of its own beside the file, which is mounted for the load.
    const std::string pack = MapProgramDataPath(std::string(kProjectFolder) + "fuzz_project");
    CPackageCreator creator;
    auto entry = std::make_shared<CPackageFileInfo>("", "fuzz.zullbinproj", uint32_t(size));
    entry->source = std::make_shared<CMemoryStreamReader>(data, unsigned(size), "fuzz.zullbinproj");
    creator.GetFiles().push_back(entry);
    auto files = engine.GetFileSystem();
    if (creator.Save(pack) && files->MountPack(pack, false)) {
        LoadOnce(engine, "fuzz.zullproject");
        files->UnmountPack(pack);
    }
    return 0;
}
