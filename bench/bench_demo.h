// The demo played through its real shell and clock by the benchmarks that run it: the game's services over
// the demo's folder, its window shown, and one turn of the loop at a time; and a player of its own made
// first.
#pragma once

#include "core/zull.h"
#include "engine/game_services.h"
#include "platform/application.h"
#include "platform/win32/win32_window.h"
#include "profiles/profile_manager.h"

#include <memory>
#include <string>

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

} // namespace TovikBench
