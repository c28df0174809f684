// The demo played through its real shell and clock by the benchmarks that run it: the game's services over
// the demo's folder, its window shown, and one turn of the loop at a time; and a player of its own made
// first.
#pragma once

#include "core/zull.h"
#include "engine/game_services.h"
#include "platform/application.h"
#include "platform/d3d9/d3d9.h"
#include "platform/platform_files.h"
#include "platform/win32/win32_window.h"
#include "profiles/profile_manager.h"
#include "project/project.h"
#include "project/project_nodes.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace TovikBench {

class DemoShell {
public:
    explicit DemoShell(const std::string& demo) : m_config(demo + "/tovik"), m_roots(demo + "/Game")
    {
        Tovik::SEngineStartParams params;
        params.configPath = m_config.c_str();
        params.rootPaths = m_roots.c_str();
        m_game.SetStartOverrides(params);
    }
    ~DemoShell()
    {
        m_app.reset();
        Tovik::Win32::ShutdownWindowing();
    }
    DemoShell(const DemoShell&) = delete;
    DemoShell& operator=(const DemoShell&) = delete;

    bool Start()
    {
        m_app = std::make_unique<Tovik::Application>(m_game);
        if (!m_app->Init(nullptr, u""))
            return false;
        Tovik::Win32::ShowAppWindow(m_app->GetWindow(), Tovik::Win32::SHOW_NORMAL);
        m_game.ResetTimer();
        return true;
    }
    // One turn of the loop (every waiting message, then a frame); false once the loop has ended.
    bool RunTurn()
    {
        Tovik::Win32::Message message{};
        return m_app->RunTurn(message);
    }
    Tovik::CGameServices& Game() { return m_game; }
    const Tovik::CGameServices& Game() const { return m_game; }
    Tovik::Win32::HWindow Window() const { return m_app->GetWindow(); }

private:
    std::string m_config, m_roots;
    Tovik::CGameServices m_game;
    std::unique_ptr<Tovik::Application> m_app;
};

// The demo played as a player would, at the display's pace of about 60 frames a second by the real clock:
// the pointer moved and clicked by the window's messages, and the node the game stands in.
class PacedDemoRun : public DemoShell {
public:
    using Clock = std::chrono::steady_clock;
    using DemoShell::DemoShell;

    // The draws reach no rasteriser, and the frames are not held for the display's refresh.
    bool StartUndrawn()
    {
        if (!Start())
            return false;
        Tovik::D3D9::Controls().waitForRefresh = false;
        Tovik::D3D9::Controls().skipDraws = true;
        return true;
    }
    // One turn of the loop, its milliseconds in ms if asked; false when the loop ended.
    bool Turn(double* ms = nullptr)
    {
        const auto t0 = Clock::now();
        const bool running = RunTurn();
        if (ms)
            *ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
        return running;
    }
    std::string Node() const
    {
        auto project = Game().GetProject();
        auto node = project ? project->GetCurrentNode() : nullptr;
        return node ? node->GetName() : std::string();
    }
    bool RunUntil(const std::string& node, double seconds)
    {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end)
            if (!Turn() || Node() == node)
                return Node() == node;
        return false;
    }
    void RunFor(double seconds)
    {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end && Turn()) {
        }
    }
    void Move(int x, int y)
    {
        Tovik::Win32::PostWindowMessage(Window(), Tovik::Win32::MSG_MOUSEMOVE, 0, Point(x, y));
        RunFor(0.02);
    }
    void Click(int x, int y)
    {
        using namespace Tovik::Win32;
        PostWindowMessage(Window(), MSG_MOUSEMOVE, 0, Point(x, y));
        PostWindowMessage(Window(), MSG_LBUTTONDOWN, MOUSE_KEY_LBUTTON, Point(x, y));
        RunFor(0.05);
        PostWindowMessage(Window(), MSG_LBUTTONUP, 0, Point(x, y));
        RunFor(0.05);
    }
    // A point of the window as its mouse messages carry it.
    static Tovik::Win32::LParam Point(int x, int y)
    {
        return Tovik::Win32::LParam((std::uint32_t(y) << 16) | std::uint32_t(x & 0xFFFF));
    }
};

// A player of its own, so that the splash leads to the menu rather than to the screen asking for a name.
inline bool MakeDemoPlayer(const std::string& demo)
{
    DemoShell run(demo);
    if (!run.Start())
        return false;
    auto profiles = Tovik::CProfileManager::GetInstance();
    if (!profiles)
        return false;
    profiles->SelectProfile(profiles->CreateProfile("Bench"));
    return profiles->Save();
}

// A run's own folders for the demo beside the benchmark: a new temporary folder named from the prefix, its
// data and runtime folders the game's, and a player of its own made there. Empty, with the folder gone, when
// it could not be made or the demo did not start.
inline std::string MakeDemoScratch(const std::string& prefix, const std::string& demo)
{
    const std::string made = Tovik::CreateTemporaryFolder(prefix);
    if (made.empty())
        return made;
    const std::filesystem::path scratch = made;
    std::filesystem::create_directories(scratch / "data");
    std::filesystem::create_directories(scratch / "runtime");
    setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);
    if (!MakeDemoPlayer(demo)) {
        std::printf("demo: the demo did not start\n");
        std::filesystem::remove_all(scratch);
        return std::string();
    }
    return made;
}

// The drivers a demo run uses where none is set: SDL's offscreen video and its dummy audio.
inline void UseHeadlessDrivers()
{
    if (!std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Runs the work in a process of its own, so that no two engines meet; true when it ended well (exit 0).
template <class Work> bool InProcess(Work&& work)
{
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        const int code = work();
        std::fflush(stdout);
        ::_exit(code);
    }
    int code = 1;
    return child > 0 && ::waitpid(child, &code, 0) == child && WIFEXITED(code) && WEXITSTATUS(code) == 0;
}

} // namespace TovikBench
