// Saves and loads a content part of 5,000 objects through the game's own road (the save the players'
// saves are: the durable save pack with its backup and the player files, written on the save's job and
// waited for; the load from the save slot) and prints each time beside its limit: writing and syncing the
// pack's and its backup's bytes with plain file calls, and reading them back. Then saves once more
// through the saving screen's background job and prints the longest frame of the frame loop meanwhile.
// Optional arguments set the number of objects and of timed rounds (more rounds for a profiler).
#include "bench_runs.h"
#include "bench_save_game.h"

#include "core/zull.h"
#include "engine/register_classes.h"
#include "filesystem/package.h"
#include "hierarchy/hierarchy.h"
#include "project/profile_services.h"
#include "project/project.h"
#include "project/project_loader.h"
#include "project/project_nodes.h"
#include "project/save.h"
#include "scenario/hierarchy_switcher.h"
#include "support/map_xml.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Tovik;
namespace fs = std::filesystem;

using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

using Clock = TovikBench::SaveBenchClock;
using TovikBench::Ms;

using TovikBench::Median;

std::string Guid(int map, int n)
{
    return TovikBench::SaveBenchGuid(map, n);
}

std::string Switcher(int map, int n, const std::string& name, const std::string& target)
{
    return TovikBench::SaveBenchSwitcher(map, n, name, target);
}

// A location of `count` panels in groups of 50, each with a few fields set.
std::string BigMap(int count, const std::string& saving)
{
    return Map(Object("Root", "CHierarchyRoot", Guid(2, 1), "",
                      Object("Scene", "CScene2D", Guid(2, 2), "",
                             Switcher(2, 3, "ToSaving", saving) + TovikBench::SaveBenchPanels(2, count))));
}

// Writes and syncs `bytes` bytes into a fresh file with plain calls: what saving them can cost at least. The
// file of the round before is removed outside the timing, so the limit frees no blocks of its own.
double PlainWriteAndSync(const std::string& path, size_t bytes)
{
    std::vector<char> data(bytes, 'x');
    ::unlink(path.c_str());
    const auto t0 = Clock::now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, data.data(), data.size()) != ssize_t(data.size()) || ::fsync(fd) != 0)
        std::fprintf(stderr, "plain write of %s failed\n", path.c_str());
    ::close(fd);
    return Ms(t0, Clock::now());
}

// Reads the file whole with plain calls, into a buffer of its size: what reading it back can cost at least.
double PlainRead(const std::string& path)
{
    const auto t0 = Clock::now();
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat info {};
    std::vector<char> data;
    if (fd >= 0 && ::fstat(fd, &info) == 0 && info.st_size > 0) {
        data.resize(size_t(info.st_size));
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t got = ::read(fd, data.data() + done, data.size() - done);
            if (got <= 0)
                break;
            done += size_t(got);
        }
        data.resize(done);
    }
    if (fd >= 0)
        ::close(fd);
    const double ms = Ms(t0, Clock::now());
    return data.empty() ? -1.0 : ms;
}

} // namespace

int main(int argc, char** argv)
{
    const int objects = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 5000;
    const fs::path dir = fs::temp_directory_path() / ("tovik-save-load-" + std::to_string(::getpid()));
    const std::string menu = Guid(0, 2), saving = Guid(0, 3), big = Guid(0, 5);
    const std::string project =
        Map(Object("Bench", "CProject", Guid(0, 1), Property("StartUp Hierarchy", menu),
                   Object("Menu", "CProject_Hierarchy", menu,
                          Property("Filename", "menu.zullmap") + Property("Is Main Menu", "1")) +
                       Object("Saving", "CProject_CutSceneWorkingThread", saving,
                              Property("Filename", "saving.zullmap") + Property("Job Type", "1")) +
                       Object("Part", "CProject_GameContent", Guid(0, 4), Property("Content Type", "0"),
                              Object("Big", "CProject_Location", big, Property("Filename", "big.zullmap")))));
    const std::vector<std::pair<std::string, std::string>> files{
        {"loadinfo.xml", "<loadinfo><languages><lang name=\"en\" packs=\"Game.zul\"/></languages><device "
                         "name=\"windows\" packages=\"Game\"/></loadinfo>"},
        {"bench.zullproject", project},
        {"menu.zullmap",
         Map(Object("Root", "CHierarchyRoot", Guid(1, 1), "",
                    Object("Scene", "CScene2D", Guid(1, 2), "", Switcher(1, 3, "ToBig", big))))},
        {"saving.zullmap",
         Map(Object("Root", "CHierarchyRoot", Guid(3, 1), "",
                    Object("Scene", "CScene2D", Guid(3, 2), "", Switcher(3, 3, "ToBig", Guid(0, 5)))))},
        {"big.zullmap", BigMap(objects, saving)}};
    const std::string folder = (dir / "profile").string() + "/";
    auto game = TovikBench::StartSaveBenchGame(dir, files);
    if (!game)
        return 1;
    auto click = [&](const std::string& name) {
        auto switcher = CastByClassDescriptor<CHierarchySwitcher>(
            game->GetActiveMap()->FindObjectByPath("Scene." + name));
        const auto before = game->GetCurrentNode();
        if (!switcher) {
            std::fprintf(stderr, "no switcher %s in the map of %s\n", name.c_str(),
                         before ? before->GetName().c_str() : "nothing");
            std::exit(1);
        }
        switcher->DoSwitchTarget();
        for (int i = 0; i < 10 && game->GetCurrentNode() == before; ++i)
            game->Update(1.0 / 60);
    };
    click("ToBig");
    auto content = game->GetGameContent();
    if (!content)
        return 1;

    // One save as the players' are: the unit taken, written on its job, and waited for.
    auto saveAsPlayers = [&game] {
        game->GetSave().Write();
        game->GetSave().WaitForJob();
    };
    const int kRounds = argc > 2 && std::atoi(argv[2]) > 0 ? std::atoi(argv[2]) : 11;
    std::vector<double> saves, loads, plainWrites, plainReads;
    // A first save gives the sizes of the limit's files; then each round saves and writes the limit's
    // files right after, so that both see the disk in the same state (its sync times vary a lot).
    saveAsPlayers();
    const std::string slot = folder + "Save_01.zul", backup = folder + "Save_01_bak.zul";
    const size_t packBytes = fs::file_size(slot), backupBytes = fs::file_size(backup);
    for (int round = 0; round < kRounds; ++round) {
        const auto t0 = Clock::now();
        saveAsPlayers();
        saves.push_back(Ms(t0, Clock::now()));
        // The save lets the files it replaced go on a thread of its own: that is done before the limit runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        plainWrites.push_back(PlainWriteAndSync(folder + "plain_a", packBytes) +
                              PlainWriteAndSync(folder + "plain_b", backupBytes));
    }
    // The frame loop while the saving screen's job writes the pack on its worker.
    click("ToSaving");
    double longest = 0.0, total = 0.0;
    int frames = 0;
    const auto jobStart = Clock::now();
    while (content->IsLoaded() && frames < 100000) {
        const auto t0 = Clock::now();
        game->Update(1.0 / 60);
        game->Render();
        const double ms = Ms(t0, Clock::now());
        longest = std::max(longest, ms);
        total += ms;
        ++frames;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const double jobMs = Ms(jobStart, Clock::now());
    // Back into the part from the saving screen: the part is read from its slot.
    click("ToBig");
    content = game->GetGameContent();
    if (!content)
        return 1;

    // The content part stays the current one; its maps are dropped and read back from the slot.
    for (int round = 0; round < kRounds; ++round) {
        content->Unload();
        const auto t0 = Clock::now();
        content->Load(true);
        loads.push_back(Ms(t0, Clock::now()));
        plainReads.push_back(PlainRead(slot));
    }
    size_t loaded = 0;
    for (const auto& [node, entry] : content->GetHierarchyTable())
        if (entry.map) {
            std::vector<HierarchyObjectPtr> all;
            entry.map->CollectObjects(all);
            loaded += all.size();
        }

    const double save = Median(saves), plainWrite = Median(plainWrites);
    const double load = Median(loads), plainRead = Median(plainReads);
    std::printf("content part of %d objects (%zu loaded back): save pack %zu bytes, backup %zu bytes\n",
                objects, loaded, packBytes, backupBytes);
    std::printf("save: %8.2f ms   limit (write and sync the same bytes, plain calls): %8.2f ms   ratio %.2fx "
                "(goal 2x)\n",
                save, plainWrite, save / plainWrite);
    std::printf("load: %8.2f ms   limit (read the pack back, plain calls):            %8.2f ms   ratio %.2fx "
                "(goal 3x)\n",
                load, plainRead, load / plainRead);

    std::printf("background save: %.2f ms over %d frames; longest frame %.3f ms, mean %.3f ms\n", jobMs,
                frames, longest, frames ? total / frames : 0.0);

    game->Shutdown(false);
    game.reset();
    DestroyEngine();
    fs::remove_all(dir);
    return loaded > size_t(objects) ? 0 : 1;
}
