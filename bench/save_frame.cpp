// The main thread's part of a progress save (the save where the player is, a step after: an item taken, a
// chat answered) beside a frame's own work. In generated locations of 1,000, 5,000 and 20,000 panels, each in
// a content part of its own: the frame that writes the save (one panel moved a pixel before it, as a step
// changes a saved field) beside the quiet frames before it, the maps' serialisation that frame holds; the
// frame of a save asked with nothing changed since (compared with the last one written and not written)
// beside its own quiet frames; and the check that a waiting save asks every frame (is anything of the map in
// flight?), over a map at rest and with one panel flying at its end. Then the demo through its real shell and
// clock, its draws reaching no rasteriser (the game's own work): the longest frame of each of 13 progress
// saves in the garden (each written: its swaying tufts' rotations are saved) beside the quiet frames before
// them. Goals: the main thread's part under 8 ms at 20,000 objects, no save frame over 16.7 ms in the demo, a
// save with nothing changed within 1.2x a quiet frame, and the waiting check far under a frame.
#include "bench_demo.h"
#include "bench_runs.h"
#include "bench_save_game.h"

#include "core/stream_memory.h"
#include "core/zull.h"
#include "engine/game_services.h"
#include "filesystem/package.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/save_as_played.h"
#include "platform/application.h"
#include "platform/d3d9/d3d9.h"
#include "platform/platform_files.h"
#include "platform/win32/win32_window.h"
#include "profiles/profile_manager.h"
#include "project/profile_services.h"
#include "project/project.h"
#include "project/project_loader.h"
#include "project/project_nodes.h"
#include "scenario/hierarchy_switcher.h"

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

using TovikBench::SaveBenchGuid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

using Clock = TovikBench::SaveBenchClock;
using TovikBench::Ms;

using TovikBench::Median;

double Max(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

constexpr int kRounds = 11;

// ---- the generated game
// -------------------------------------------------------------------------------------

// The menu, and a content part with one location of that many panels and a switcher back. (A game has two
// content parts whose progress is saved: each size runs in a process of its own.)
std::vector<std::pair<std::string, std::string>> GameFiles(int objects)
{
    const std::string menu = SaveBenchGuid(0, 2), place = SaveBenchGuid(0, 10);
    return {
        {"loadinfo.xml", "<loadinfo><languages><lang name=\"en\" packs=\"Game.zul\"/></languages><device "
                         "name=\"windows\" packages=\"Game\"/></loadinfo>"},
        {"bench.zullproject",
         Map(Object(
             "Bench", "CProject", SaveBenchGuid(0, 1), Property("StartUp Hierarchy", menu),
             Object("Menu", "CProject_Hierarchy", menu,
                    Property("Filename", "menu.zullmap") + Property("Is Main Menu", "1")) +
                 Object("Part", "CProject_GameContent", SaveBenchGuid(0, 20), Property("Content Type", "0"),
                        Object("Big", "CProject_Location", place, Property("Filename", "big.zullmap")))))},
        {"menu.zullmap", Map(Object("Root", "CHierarchyRoot", SaveBenchGuid(1, 1), "",
                                    Object("Scene", "CScene2D", SaveBenchGuid(1, 2), "",
                                           TovikBench::SaveBenchSwitcher(1, 3, "ToBig", place))))},
        {"big.zullmap", Map(Object("Root", "CHierarchyRoot", SaveBenchGuid(2, 1), "",
                                   Object("Scene", "CScene2D", SaveBenchGuid(2, 2), "",
                                          TovikBench::SaveBenchSwitcher(2, 3, "ToMenu", menu) +
                                              TovikBench::SaveBenchPanels(2, objects))))}};
}

struct SSizeFigures {
    int objects = 0;
    double quiet = 0, saveFrame = 0, saveFrameMax = 0, serialise = 0, restCheck = 0, flightCheck = 0,
           restWalk = 0, flightWalk = 0, compareFrame = 0, compareQuiet = 0;
    int written = 0, unwritten = 0;
    bool saved = false;
};

// One frame as the game runs it, timed.
double Frame(CProject& game)
{
    const auto t0 = Clock::now();
    game.Update(1.0 / 60);
    game.Render();
    return Ms(t0, Clock::now());
}

bool Switch(CProject& game, const std::string& name)
{
    auto switcher =
        CastByClassDescriptor<CHierarchySwitcher>(game.GetActiveMap()->FindObjectByPath("Scene." + name));
    if (!switcher)
        return false;
    const auto before = game.GetCurrentNode();
    switcher->DoSwitchTarget();
    // The part's maps load on a job: frames until it has switched, for up to a minute.
    const auto end = Clock::now() + std::chrono::seconds(60);
    while (game.GetCurrentNode() == before && Clock::now() < end) {
        game.Update(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 30; ++i)
        game.Update(1.0 / 60);
    return game.GetCurrentNode() != before;
}

// Every map of the current part serialised as the save serialises it, on this thread; the part's separate
// HUD map (in its XML form) timed alone into `hud` when asked for.
double Serialise(CProject& game, double* hud = nullptr)
{
    auto content = game.GetGameContent();
    if (std::shared_ptr<CHierarchy> hudMap = content->GetHudMap(); hudMap && hud) {
        const auto h0 = Clock::now();
        std::vector<unsigned char> bytes;
        hudMap->SaveXmlStream(std::make_shared<CMemoryStreamWriter>(bytes));
        *hud = Ms(h0, Clock::now());
    }
    const auto t0 = Clock::now();
    for (const auto& [node, entry] : content->GetHierarchyTable())
        if (entry.contentEntry && entry.map) {
            std::vector<unsigned char> bytes;
            SaveBinaryAsPlayed(*entry.map, std::make_shared<CMemoryStreamWriter>(bytes));
        }
    return Ms(t0, Clock::now());
}

// The waiting save's question, asked as it asks it, the mean of many askings; with `everyObject`, the walk
// the question was before resting objects were passed by: every object of the map collected and asked in
// turn until one is in flight (the panels here answer alike whatever the pass's argument).
double FlightCheck(CHierarchy& map, bool everyObject = false)
{
    constexpr int kAskings = 200;
    const auto t0 = Clock::now();
    int found = 0;
    for (int i = 0; i < kAskings; ++i) {
        if (!everyObject) {
            found += map.FindObjectInFlight(8 | CHierarchy::kSaveInPlaceQuery) != nullptr;
            continue;
        }
        std::vector<HierarchyObjectPtr> all;
        map.CollectObjects(all);
        for (const HierarchyObjectPtr& object : all) {
            float remaining = 0;
            if (object && object->IsInFlight(remaining)) {
                ++found;
                break;
            }
        }
    }
    (void)found;
    return Ms(t0, Clock::now()) * 1000.0 / kAskings;
}

// The newest time a save pack (a ".zul" file) of the folder was written: a save that writes moves it, one
// that is not written leaves it (the game's other files, as its log, are not looked at).
fs::file_time_type LastWritten(const fs::path& folder)
{
    fs::file_time_type newest = fs::file_time_type::min();
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && it->path().extension() == ".zul")
            newest = std::max(newest, it->last_write_time(error));
    return newest;
}

// A progress save asked as a step asks it: its frames of delay, then the frame that takes it, timed; that
// frame's time, and into `written` whether the save reached the player's folder.
double SaveFrame(CProject& game, const fs::path& profile, bool& written)
{
    const fs::file_time_type before = LastWritten(profile);
    game.RequestSave();
    double ms = -1;
    int frames = 0;
    while (game.IsStorySaveDue() && frames++ < 600) {
        const double frame = Frame(game);
        if (!game.IsStorySaveDue())
            ms = frame;
    }
    // The save's job and the pack's end before the next round.
    game.WaitForSaveJob();
    while (game.GetGameContent()->IsJobRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    written = LastWritten(profile) != before;
    return ms;
}

SSizeFigures MeasureSize(CProject& game, int objects, const fs::path& profile)
{
    SSizeFigures figures;
    figures.objects = objects;
    if (!Switch(game, "ToBig") || !game.GetGameContent())
        return figures;
    // The field a step changes before each written save: one panel's position, a pixel to and fro.
    auto moved = CastByClassDescriptor<CHierarchyObject2D>(game.GetActiveMap()->FindObjectByPath(
        "Scene.Group" + std::to_string(objects / 2 / 50 * 50) + ".Item" + std::to_string(objects / 2)));
    if (!moved)
        return figures;
    std::vector<double> quiet, saveFrames, compareFrames, compareQuiet, serialise, rest, flight, restWalk,
        flightWalk;
    int written = 0, unwritten = 0;
    for (int round = 0; round < kRounds; ++round) {
        // A save with a change: written.
        for (int i = 0; i < 30; ++i)
            quiet.push_back(Frame(game));
        moved->SetPosition(moved->GetPosition() + vec2{round % 2 ? -1.0f : 1.0f, 0});
        bool wrote = false;
        const double ms = SaveFrame(game, profile, wrote);
        written += wrote;
        if (ms >= 0)
            saveFrames.push_back(ms);
        // A save with nothing changed since: compared with the last one written, and not written.
        for (int i = 0; i < 30; ++i)
            compareQuiet.push_back(Frame(game));
        const double same = SaveFrame(game, profile, wrote);
        unwritten += !wrote;
        if (same >= 0)
            compareFrames.push_back(same);
        serialise.push_back(Serialise(game));
        rest.push_back(FlightCheck(*game.GetActiveMap()));
        restWalk.push_back(FlightCheck(*game.GetActiveMap(), true));
    }
    // One panel flying at the map's end: the check walks to it.
    std::shared_ptr<CHierarchy> map = game.GetActiveMap();
    auto last = CastByClassDescriptor<CHierarchyObject2D>(map->FindObjectByPath(
        "Scene.Group" + std::to_string((objects - 1) / 50 * 50) + ".Item" + std::to_string(objects - 1)));
    if (last) {
        for (int round = 0; round < kRounds; ++round) {
            last->StartFlight(vec2{0, 0}, vec2{100, 100}, 1000.0f, false, 0);
            game.Update(1.0 / 60);
            flight.push_back(FlightCheck(*map));
            flightWalk.push_back(FlightCheck(*map, true));
        }
        last->FinishFlight();
    }
    figures.saved = saveFrames.size() == size_t(kRounds) && compareFrames.size() == size_t(kRounds);
    figures.written = written;
    figures.unwritten = unwritten;
    figures.quiet = Median(quiet);
    figures.saveFrame = Median(saveFrames);
    figures.saveFrameMax = Max(saveFrames);
    figures.compareFrame = Median(compareFrames);
    figures.compareQuiet = Median(compareQuiet);
    figures.serialise = Median(serialise);
    figures.restCheck = Median(rest);
    figures.flightCheck = last ? Median(flight) : -1.0;
    figures.restWalk = Median(restWalk);
    figures.flightWalk = last ? Median(flightWalk) : -1.0;
    Switch(game, "ToMenu");
    return figures;
}

int GeneratedLocation(int objects)
{
    const fs::path dir = fs::temp_directory_path() / ("tovik-save-frame-" + std::to_string(::getpid()));
    auto game = TovikBench::StartSaveBenchGame(dir, GameFiles(objects));
    if (!game)
        return 1;
    int status = 0;
    const SSizeFigures f = MeasureSize(*game, objects, dir / "profile");
    if (!f.saved || f.written != kRounds || f.unwritten != kRounds) {
        std::printf("%6d objects: of %d saves with a change %d written, of %d with none %d left unwritten\n",
                    f.objects, kRounds, f.written, kRounds, f.unwritten);
        status = 1;
    } else {
        std::printf("%6d objects: save frame %7.2f ms (longest %7.2f), quiet frame %6.3f ms: %6.1fx; maps "
                    "serialised %6.2f ms (goal under 8 ms at 20,000)\n",
                    f.objects, f.saveFrame, f.saveFrameMax, f.quiet, f.saveFrame / f.quiet, f.serialise);
        std::printf("%6d objects: nothing changed, compare frame %7.2f ms beside its quiet frame %6.3f ms: "
                    "%.2fx\n",
                    f.objects, f.compareFrame, f.compareQuiet, f.compareFrame / f.compareQuiet);
        std::printf(
            "              the waiting save's check, the map at rest: %8.2f us beside every object asked "
            "%8.2f us (%.4fx; %.4fx the quiet frame)\n",
            f.restCheck, f.restWalk, f.restCheck / f.restWalk, f.restCheck / 1000.0 / f.quiet);
        std::printf(
            "              one panel flying at its end:              %8.2f us beside every object asked "
            "%8.2f us (%.4fx; %.4fx the quiet frame)\n",
            f.flightCheck, f.flightWalk, f.flightCheck / f.flightWalk, f.flightCheck / 1000.0 / f.quiet);
    }
    game->Shutdown(false);
    game.reset();
    DestroyEngine();
    fs::remove_all(dir);
    return status;
}

// ---- the demo
// ------------------------------------------------------------------------------------------------

using DemoRun = TovikBench::PacedDemoRun;

int Demo()
{
    const std::string demo = GetExecutableDirectory() + "/../demo";
    const std::string made = TovikBench::MakeDemoScratch("tovik-bench-save-frame-", demo);
    if (made.empty())
        return 1;
    const fs::path scratch = made;
    int status = 1;
    {
        DemoRun run(demo);
        constexpr int kSaves = 13;
        std::vector<double> quiet, longest, serialised, huds;
        int written = 0;
        if (run.StartUndrawn() && run.RunUntil("MainMenu", 30.0)) {
            run.RunFor(1.0);
            // The menu's start button, into the garden.
            run.Click(712 + 120, 300 + 40);
            if (run.RunUntil("Garden", 20.0)) {
                run.RunFor(3.0);
                std::shared_ptr<CProject> project = run.Game().GetProject();
                // The garden's tufts sway, and their rotations are saved fields: every save asked there is
                // written (none is ever equal to the last one), as a step's save is.
                for (int save = 0; save < kSaves; ++save) {
                    for (int i = 0; i < 60; ++i) {
                        double ms = 0;
                        run.Turn(&ms);
                        quiet.push_back(ms);
                    }
                    // A step's save, asked as the game asks it; its frames until it is written, and a few
                    // after.
                    const fs::file_time_type before = LastWritten(scratch);
                    project->RequestSave();
                    double most = 0;
                    int frames = 0, after = 0;
                    while (frames++ < 600 && after < 30) {
                        double ms = 0;
                        run.Turn(&ms);
                        most = std::max(most, ms);
                        if (!project->IsStorySaveDue())
                            ++after;
                    }
                    project->WaitForSaveJob();
                    written += !project->IsStorySaveDue() && LastWritten(scratch) != before;
                    longest.push_back(most);
                    double hud = 0;
                    serialised.push_back(Serialise(*project, &hud));
                    huds.push_back(hud);
                }
            }
        }
        if (written == kSaves) {
            std::sort(longest.begin(), longest.end());
            const double q = Median(quiet);
            int over = 0;
            for (double ms : longest)
                over += ms > 16.7;
            std::printf(
                "demo, the garden: the maps of the part serialised %.2f ms, its HUD map's XML form %.2f ms "
                "(medians)\n",
                Median(serialised), Median(huds));
            std::printf(
                "demo, the garden: %d progress saves, the longest frame of each %.2f-%.2f ms (median %.2f) "
                "beside the quiet frames' median %.3f ms (%.1fx); %d over 16.7 ms (goal none)\n",
                kSaves, longest.front(), longest.back(), Median(longest), q, Median(longest) / q, over);
            status = 0;
        } else {
            std::printf("demo: %d of %d progress saves written in the garden\n", written, kSaves);
        }
    }
    fs::remove_all(scratch);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    TovikBench::UseHeadlessDrivers();
    const std::string only = argc > 1 ? argv[1] : "";
    bool ok = true;
    if (only.empty() || only == "demo")
        ok = TovikBench::InProcess(Demo) && ok;
    if (only.empty() || only == "generated") {
        std::printf("generated locations, null renderer: medians of %d saves (the longest save frame beside "
                    "them)\n",
                    kRounds);
        // A size named after "generated" runs alone (for a profiler).
        const int alone = argc > 2 ? std::atoi(argv[2]) : 0;
        for (int objects : {1000, 5000, 20000})
            if (alone <= 0 || alone == objects)
                ok = TovikBench::InProcess([objects] { return GeneratedLocation(objects); }) && ok;
    }
    return ok ? 0 : 1;
}
