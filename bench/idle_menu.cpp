// The demo idling at its menu through the real shell and its real clock: the processor time the whole
// process takes (every thread, the software rasteriser's too) as a share of one core, beside the frames
// it presents a second; goal under half a core. The same with the device's wait for the display's refresh
// turned off shows what the wait saves. Every turn waits until its frame is drawn, so that a second's
// share holds the drawing of the frames it presented. Runs on SDL's offscreen driver unless a video driver is
// named.
#include "bench_demo.h"
#include "frame_wait.h"

#include "engine/game_services.h"
#include "engine/zull_engine.h"
#include "platform/application.h"
#include "platform/d3d9/d3d9.h"
#include "platform/platform_files.h"
#include "platform/win32/win32_window.h"
#include "profiles/profile_manager.h"
#include "project/project.h"
#include "project/project_nodes.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace Tovik;
using Clock = std::chrono::steady_clock;

namespace {

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct SIdle {
    bool reached = false;
    double cores = 0.0;
    double framesPerSecond = 0.0;
    double drawnPerSecond = 0.0; // presented frames that were drawn, not left on screen as repeats
};

// The shell's turns for the seconds, or until the main menu is current when untilMenu is set, each waited for
// until its frame is drawn.
class DemoRun : public TovikBench::DemoShell {
public:
    using DemoShell::DemoShell;
    bool RunFor(double seconds, bool untilMenu)
    {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            if (!RunTurn())
                return false;
            TovikBench::WaitForFrame();
            auto node = Game().GetProject() ? Game().GetProject()->GetCurrentNode() : nullptr;
            if (untilMenu && node && node->IsMainMenu())
                return true;
        }
        return !untilMenu;
    }
};

SIdle IdleAtTheMenu(const std::string& demo, bool waitForRefresh, double seconds)
{
    SIdle idle;
    DemoRun run(demo);
    if (!run.Start() || !run.RunFor(30.0, true))
        return idle;
    D3D9::Controls().waitForRefresh = waitForRefresh;
    // The menu's fades and its music's fade-in settle first.
    run.RunFor(2.0, false);
    const std::uint32_t presents = D3D9::Controls().presents;
    const std::uint32_t repeats = D3D9::Controls().repeatedFrames;
    const double cpu = ProcessorSeconds();
    const auto start = Clock::now();
    run.RunFor(seconds, false);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    idle.reached = true;
    idle.cores = (ProcessorSeconds() - cpu) / wall;
    idle.framesPerSecond = double(D3D9::Controls().presents - presents) / wall;
    idle.drawnPerSecond = idle.framesPerSecond - double(D3D9::Controls().repeatedFrames - repeats) / wall;
    D3D9::ResetControls();
    return idle;
}

} // namespace

int main()
{
    TovikBench::UseHeadlessDrivers();
    // A data folder and an instance lock of its own, in a temporary folder made new for this run: a first
    // player made here, nobody else's game (nor another run of this benchmark) in the way.
    const std::string made = CreateTemporaryFolder("tovik-bench-idle-menu-");
    if (made.empty()) {
        std::printf("no temporary folder could be made\n");
        return 1;
    }
    const std::filesystem::path scratch = made;
    std::filesystem::create_directories(scratch / "data");
    std::filesystem::create_directories(scratch / "runtime");
    setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);

    const std::string demo = GetExecutableDirectory() + "/../demo";
    int status = 0;
    if (!TovikBench::MakeDemoPlayer(demo)) {
        std::printf("the demo did not start\n");
        status = 1;
    } else {
        constexpr double kSeconds = 5.0;
        const SIdle paced = IdleAtTheMenu(demo, true, kSeconds);
        const SIdle unpaced = IdleAtTheMenu(demo, false, kSeconds);
        if (!paced.reached || !unpaced.reached) {
            std::printf("the demo did not reach its menu\n");
            status = 1;
        } else {
            std::printf("idle menu, %.0f s:                        %5.2f of a core at %6.1f frames a second, "
                        "%.1f of them drawn (goal under 0.50)\n",
                        kSeconds, paced.cores, paced.framesPerSecond, paced.drawnPerSecond);
            std::printf(
                "  without the wait for the display's refresh: %5.2f of a core at %6.1f frames a second, "
                "%.1f of them drawn\n",
                unpaced.cores, unpaced.framesPerSecond, unpaced.drawnPerSecond);
        }
    }
    std::filesystem::remove_all(scratch);
    return status;
}
