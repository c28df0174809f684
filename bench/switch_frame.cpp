// The frames of a map switch and of a player switch in the demo, through its real shell and clock (its draws
// reaching no rasteriser), on this disk and on a durable-file layer whose every fsync (a file's Sync and a
// folder's SyncFolder) sleeps 100 ms more, as a slow or busy disk's would. The map switch is the garden's
// locked toolbox clicked into the padlock's close-up right after a step's progress save has gone to its job,
// so that the job is still writing when the switch saves, and the garden's arrow back to the main menu (which
// unloads the story's part) at such a moment; the player switch is the main menu's players' list
// choosing the other player (two clicks on the name). Each is timed as the longest frame from its click until
// it has settled, the two disks in turns, and the figure is the median over the rounds; so is the menu's
// Start clicked as soon as the menu stands after the arrow back, the step's save still on its job; and so is
// the story's end right after a step's save has gone to its job (the garden's own end of the game run, its
// frame and the frames that hand its unit to the job timed), then the arrow back and Start, a new game.
// Goal: each switch's frame, and the end's, on the slowed layer within 1.2x of the same on this disk.
#include "bench_demo.h"
#include "bench_runs.h"

#include "core/guid.h"
#include "core/zull.h"
#include "hierarchy/hierarchy.h"
#include "platform/durable_file.h"
#include "platform/platform_files.h"
#include "platform/win32/win32_window.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/player_finished_game_action.h"
#include "project/project.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace Tovik;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using TovikBench::Median;

constexpr int kRounds = 5;
constexpr double kGoal = 1.2;

// Passes every call on to the layer in use; every fsync, of a file or of a folder, sleeps 100 ms first, and
// the fsyncs are counted.
class SlowSyncLayer final : public IDurableFileLayer {
public:
    explicit SlowSyncLayer(IDurableFileLayer& real) : m_real(real) {}
    int Create(const std::string& path) override { return m_real.Create(path); }
    bool Write(int handle, const void* data, std::size_t size) override
    {
        return m_real.Write(handle, data, size);
    }
    bool Sync(int handle) override
    {
        Slow();
        return m_real.Sync(handle);
    }
    bool Close(int handle) override { return m_real.Close(handle); }
    bool Rename(const std::string& from, const std::string& to) override { return m_real.Rename(from, to); }
    int Hold(const std::string& path) override { return m_real.Hold(path); }
    void Release(const std::vector<int>& handles) override { m_real.Release(handles); }
    bool Remove(const std::string& path) override { return m_real.Remove(path); }
    bool SyncFolder(const std::string& folder) override
    {
        Slow();
        return m_real.SyncFolder(folder);
    }

    std::atomic<int> syncs{0}, onMainThread{0};

private:
    void Slow()
    {
        ++syncs;
        onMainThread += std::this_thread::get_id() == m_main;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    IDurableFileLayer& m_real;
    const std::thread::id m_main = std::this_thread::get_id();
};

class DemoRun : public TovikBench::PacedDemoRun {
public:
    using PacedDemoRun::PacedDemoRun;

    // The longest turn of the loop over the given seconds.
    double Longest(double seconds)
    {
        double most = 0;
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            double ms = 0;
            if (!Turn(&ms))
                break;
            most = std::max(most, ms);
        }
        return most;
    }
    // A click whose turns are timed from the press until `seconds` after the release: the longest of them.
    double TimedClick(int x, int y, double seconds)
    {
        using namespace Tovik::Win32;
        PostWindowMessage(Window(), MSG_MOUSEMOVE, 0, Point(x, y));
        PostWindowMessage(Window(), MSG_LBUTTONDOWN, MOUSE_KEY_LBUTTON, Point(x, y));
        double most = Longest(0.05);
        PostWindowMessage(Window(), MSG_LBUTTONUP, 0, Point(x, y));
        return std::max(most, Longest(seconds));
    }
    // Every save's job and the durable writes after it ended, so that the next round starts from a still
    // disk.
    void Settle()
    {
        if (std::shared_ptr<CProject> project = Game().GetProject())
            project->WaitForSaveJob();
        RunFor(0.3);
        if (std::shared_ptr<CProject> project = Game().GetProject())
            project->WaitForSaveJob();
    }
    std::string TopDialog() const
    {
        std::shared_ptr<CProject> project = Game().GetProject();
        std::shared_ptr<CHierarchy> map = project ? project->GetActiveMap() : nullptr;
        HierarchyObjectPtr top = map ? map->GetTopDialog() : nullptr;
        return top ? top->GetName() : std::string();
    }
    std::string Player() const
    {
        std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        std::shared_ptr<IProfile> current = profiles ? profiles->GetCurrentProfile() : nullptr;
        return current ? current->GetName() : std::string();
    }
};

// The figures of one switch: the longest frame of each round on each disk, and the fsyncs a slowed round
// made.
struct SSides {
    std::vector<double> plain, slowed;
    int syncs = 0, onMainThread = 0;
    bool failed = false;
};

// Rounds of the switch, a warm-up one on each disk first, then the two disks in turns (each round starting
// with the other one); `round` plays one switch and answers its longest frame, below 0 when it failed.
template <class Round> SSides Rounds(SlowSyncLayer& slow, Round&& round)
{
    SSides sides;
    for (int i = -1; i < kRounds && !sides.failed; ++i)
        for (int turn = 0; turn < 2 && !sides.failed; ++turn) {
            const bool slowed = (turn + std::max(i, 0)) % 2 == 1;
            SetDurableFileLayer(slowed ? &slow : nullptr);
            const int syncs = slow.syncs, onMainThread = slow.onMainThread;
            const double ms = round();
            SetDurableFileLayer(nullptr);
            sides.failed = ms < 0;
            if (i < 0)
                continue;
            (slowed ? sides.slowed : sides.plain).push_back(ms);
            if (slowed) {
                sides.syncs = std::max(sides.syncs, slow.syncs - syncs);
                sides.onMainThread = std::max(sides.onMainThread, slow.onMainThread - onMainThread);
            }
        }
    return sides;
}

void Print(const char* what, const SSides& sides)
{
    const double plain = Median(sides.plain), slowed = Median(sides.slowed);
    std::printf("demo, %s: longest frame %.2f ms on this disk, %.2f ms with each fsync 100 ms slower: %.2fx "
                "(goal within %.1fx); at most %d fsyncs a slowed round, %d of them on the main thread\n",
                what, plain, slowed, slowed / plain, kGoal, sides.syncs, sides.onMainThread);
}

// `only` ("players") plays the player switch alone, for a profiler.
int Demo(const std::string& only)
{
    const std::string demo = GetExecutableDirectory() + "/../demo";
    const std::string made = TovikBench::MakeDemoScratch("tovik-bench-switch-frame-", demo);
    if (made.empty())
        return 1;
    const fs::path scratch = made;
    int status = 1;
    {
        DemoRun run(demo);
        SlowSyncLayer slow(GetDurableFileLayer());
        std::shared_ptr<CProfileManager> profiles;
        if (run.StartUndrawn() && run.RunUntil("MainMenu", 30.0) &&
            (profiles = CProfileManager::GetInstance())) {
            run.RunFor(1.0);
            // A second player, the first one still playing.
            std::shared_ptr<IProfile> first = profiles->GetCurrentProfile();
            profiles->CreateProfile("Other");
            profiles->SelectProfile(first);
            profiles->Save();
            run.Settle();

            // The players' list, and two clicks on the other player's name: the second one chooses her.
            const SSides players = Rounds(slow, [&] {
                const std::string before = run.Player();
                run.Click(682 + 150, 200 + 40);
                run.RunFor(0.5);
                if (run.TopDialog() != "Profiles")
                    return -1.0;
                const int slot = before == "Bench" ? 1 : 0;
                run.Click(512, 220 + 70 * slot + 25);
                run.RunFor(0.2);
                const double ms = run.TimedClick(512, 220 + 70 * slot + 25, 0.6);
                const bool switched = run.Player() != before && run.TopDialog().empty();
                run.Settle();
                return switched ? ms : -1.0;
            });

            // The garden, then the padlock's close-up and back, a step's save on its job at each click.
            SSides padlock, menu, start, end;
            padlock.failed = true;
            menu.failed = true;
            start.failed = true;
            end.failed = true;
            if (only != "players")
                run.Click(712 + 120, 300 + 40);
            if (only == "players") {
                Print("a player switch", players);
                status = players.failed ? 1 : 0;
            } else if (!players.failed && run.RunUntil("Garden", 20.0)) {
                run.RunFor(6.0);
                run.Settle();
                std::shared_ptr<CProject> project = run.Game().GetProject();
                int busy = 0;
                // A step's save, asked as the game asks it, until its frame has handed it to the job.
                auto aStep = [&] {
                    project->RequestSave();
                    for (int frames = 0; project->IsStorySaveDue() && frames < 600; ++frames)
                        run.Turn();
                };
                // A step, then a click into the node, timed until it has settled there (below 0 when it is
                // not reached).
                auto clickAfterAStep = [&](int x, int y, const char* node) {
                    aStep();
                    busy += project->IsSaveJobRunning();
                    double ms = run.TimedClick(x, y, 0.05);
                    for (int frames = 0; run.Node() != node && frames < 200; ++frames)
                        ms = std::max(ms, run.Longest(1.0 / 60));
                    const bool reached = run.Node() == node;
                    ms = std::max(ms, run.Longest(0.5));
                    run.Settle();
                    return reached ? ms : -1.0;
                };
                padlock = Rounds(slow, [&] {
                    const double ms = clickAfterAStep(966, 584, "Padlock");
                    // The arrow back into the garden, the pointer resting on it first.
                    run.Move(24 + 48, 680 + 32);
                    run.RunFor(1.0);
                    run.Click(24 + 48, 680 + 32);
                    const bool back = run.RunUntil("Garden", 10.0);
                    run.RunFor(0.5);
                    run.Settle();
                    return ms >= 0 && back ? ms : -1.0;
                });
                std::printf("demo: the step's save job still running at %d of the padlock's %d clicks\n",
                            busy, 2 * (kRounds + 1));
                // The garden's arrow back to the main menu right after a step's save has gone to its job,
                // which unloads the story's part; then the menu's Start into the garden again.
                busy = 0;
                if (!padlock.failed)
                    menu = Rounds(slow, [&] {
                        run.Move(24 + 48, 680 + 32);
                        run.RunFor(1.0);
                        run.Settle();
                        const double ms = clickAfterAStep(24 + 48, 680 + 32, "MainMenu");
                        run.Click(712 + 120, 300 + 40);
                        const bool back = run.RunUntil("Garden", 20.0);
                        run.RunFor(1.0);
                        run.Settle();
                        return ms >= 0 && back ? ms : -1.0;
                    });
                std::printf("demo: the step's save job still running at %d of the menu's %d clicks\n", busy,
                            2 * (kRounds + 1));
                // The garden's arrow back to the main menu right after a step's save has gone to its job, and
                // the menu's Start clicked as soon as the menu stands, the step's job still writing: the
                // Start reads the story's slot from the save, which still holds it, and waits for no job.
                busy = 0;
                if (!menu.failed)
                    start = Rounds(slow, [&] {
                        run.Move(24 + 48, 680 + 32);
                        run.RunFor(1.0);
                        run.Settle();
                        aStep();
                        run.Click(24 + 48, 680 + 32);
                        if (!run.RunUntil("MainMenu", 10.0))
                            return -1.0;
                        run.RunFor(0.3);
                        busy += project->IsSaveJobRunning();
                        double ms = run.TimedClick(712 + 120, 300 + 40, 0.05);
                        for (int frames = 0; run.Node() != "Garden" && frames < 600; ++frames)
                            ms = std::max(ms, run.Longest(1.0 / 60));
                        const bool reached = run.Node() == "Garden";
                        ms = std::max(ms, run.Longest(0.5));
                        run.Settle();
                        return reached ? ms : -1.0;
                    });
                std::printf("demo: the step's save job still running at %d of the %d Starts\n", busy,
                            2 * (kRounds + 1));
                // The story's end right after a step's save has gone to its job: the garden's own action that
                // finishes the game, run as its closing cutscene runs it, timed with the frames after it that
                // hand the end's unit to the job; then the arrow back and Start, which begins a new game.
                busy = 0;
                if (!start.failed)
                    end = Rounds(slow, [&] {
                        run.Move(24 + 48, 680 + 32);
                        run.RunFor(1.0);
                        run.Settle();
                        std::shared_ptr<CHierarchy> map = project->GetActiveMap();
                        ZULL_GUID guid = ParseGuidText("7002:1:1:0:0:0:0:0:0:52:7");
                        guid.scope = map ? map->GetRoot()->GetGuidScope() : 0;
                        auto finish = CastByClassDescriptor<CPlayerFinishedGameAction>(
                            map ? map->FindObjectByGuid(&guid) : nullptr);
                        if (!finish)
                            return -1.0;
                        aStep();
                        busy += project->IsSaveJobRunning();
                        const Clock::time_point begun = Clock::now();
                        const bool finished = finish->Execute();
                        double ms = std::chrono::duration<double, std::milli>(Clock::now() - begun).count();
                        ms = std::max(ms, run.Longest(0.5));
                        run.Settle();
                        run.Click(24 + 48, 680 + 32);
                        if (!finished || !run.RunUntil("MainMenu", 10.0))
                            return -1.0;
                        run.RunFor(0.5);
                        run.Click(712 + 120, 300 + 40);
                        const bool back = run.RunUntil("Garden", 20.0);
                        run.RunFor(6.0);
                        run.Settle();
                        return back ? ms : -1.0;
                    });
                std::printf("demo: the step's save job still running at %d of the %d ends\n", busy,
                            2 * (kRounds + 1));
            }
            if (only == "players") {
            } else if (players.failed)
                std::printf("demo: the players' list did not choose the other player\n");
            else if (padlock.failed)
                std::printf("demo: the switch into the padlock's close-up could not be played\n");
            else if (menu.failed)
                std::printf("demo: the switch back to the main menu could not be played\n");
            else if (start.failed)
                std::printf("demo: the menu's Start after a step could not be played\n");
            else if (end.failed)
                std::printf("demo: the story's end after a step could not be played\n");
            else {
                std::printf("demo: medians of %d rounds on each disk, in turns\n", kRounds);
                Print("the switch into the padlock's close-up", padlock);
                Print("the switch back to the main menu", menu);
                Print("the menu's Start right after a step, its save still written", start);
                Print("the story's end right after a step, its save still written", end);
                Print("a player switch", players);
                status = 0;
            }
        }
        SetDurableFileLayer(nullptr);
    }
    fs::remove_all(scratch);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string only = argc > 1 ? argv[1] : "";
    TovikBench::UseHeadlessDrivers();
    return TovikBench::InProcess([&only] { return Demo(only); }) ? 0 : 1;
}
