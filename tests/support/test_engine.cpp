// The running engine for tests over the real composition root: TestEngine's start and stop, the bare engine
// object, and the game's services behind the application shell.
#include "support/test_engine.h"
#include "support/test_game_services.h"

#include "engine/game_services.h"
#include "engine/zull_engine.h"
#include "support/zull_pack.h"

#include <gtest/gtest.h>

namespace TovikTest {

void TestEngine::Start(Files files)
{
    ASSERT_EQ(Tovik::GetEngine(), nullptr);
    bool hasLoadInfo = false;
    for (const auto& file : files)
        hasLoadInfo = hasLoadInfo || file.first == "loadinfo.xml";
    if (!hasLoadInfo)
        files.emplace_back("loadinfo.xml",
                           "<loadinfo><languages><lang name=\"en\" packs=\"Game.zul\"/></languages>"
                           "<device name=\"windows\" packages=\"Game\"/></loadinfo>");
    WriteZullPack(m_dir.Path().string(), "Game", files);
    std::string config = "<CONFIG>";
    for (const auto& [name, value] : m_options)
        config += "<OPTION NAME=\"" + name + "\">" + value + "</OPTION>";
    WriteFile(m_dir.File("engine.zull"), config + "</CONFIG>");
    m_configPath = m_dir.File("engine");
    m_rootPaths = m_dir.File("Game");
    Tovik::SEngineStartParams params;
    params.host = m_hostUsed;
    params.configPath = m_configPath.c_str();
    params.rootPaths = m_rootPaths.c_str();
    params.rendererType = "Null";
    m_variablesPath = m_dir.File("game.json");
    if (!m_variablesJson.empty()) {
        WriteFile(m_variablesPath, m_variablesJson);
        params.variablesPath = m_variablesPath.c_str();
    }
    ASSERT_NE(Tovik::CreateEngine(params), nullptr) << Tovik::GetStartupError();
    m_started = true;
}

void TestEngine::Stop()
{
    if (!m_started)
        return;
    Tovik::DestroyEngine();
    Tovik::SetStartupError("");
    m_started = false;
}

std::unique_ptr<Tovik::IZull> MakeEngineObject()
{
    return std::make_unique<Tovik::CZull>();
}

GameServices::GameServices() : m_game(std::make_unique<Tovik::CGameServices>()) {}

GameServices::~GameServices() = default;

Tovik::IApplicationGame& GameServices::Game()
{
    return *m_game;
}

void GameServices::SetStartOverrides(const Tovik::SEngineStartParams& params)
{
    m_game->SetStartOverrides(params);
}

void GameServices::SetTimerClock(std::int64_t (*counter)(), std::int64_t frequency)
{
    m_game->SetTimerClock(counter, frequency);
}

void GameServices::ResetTimer()
{
    m_game->ResetTimer();
}

std::shared_ptr<Tovik::CProject> GameServices::GetProject() const
{
    return m_game->GetProject();
}

} // namespace TovikTest
