// A headless engine for tests: a game folder whose pack "Game" holds a load-info index and the given files,
// a configuration with the options given (none by default) and the null renderer; destroyed with the object.
#pragma once

#include "core/zull.h"
#include "platform/host.h"
#include "support/test_support.h"
#include "support/zull_pack.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace TovikTest {

class TestEngine {
public:
    using Files = std::vector<std::pair<std::string, std::string>>;

    TestEngine() = default;
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;
    ~TestEngine() { Stop(); }

    // The text of the "game.json" the engine reads its game variables from (none by default).
    void SetGameVariables(std::string json) { m_variablesJson = std::move(json); }
    // The configuration options (name, value) of the next start.
    void SetOptions(Files options) { m_options = std::move(options); }
    // The host handed to the engine: a fixed one with a window handle by default, null for none.
    void SetHost(Tovik::IHost* host) { m_hostUsed = host; }

    // Writes the game folder and creates the engine; a "loadinfo.xml" among the files replaces the default.
    void Start(Files files = {})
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
    void Stop()
    {
        if (!m_started)
            return;
        Tovik::DestroyEngine();
        Tovik::SetStartupError("");
        m_started = false;
    }
    const TempDir& Dir() const { return m_dir; }

private:
    class FixedHost : public Tovik::IHost {
    public:
        Tovik::WindowHandle GetWindowHandle() override { return this; }
    };

    TempDir m_dir;
    FixedHost m_host;
    Tovik::IHost* m_hostUsed = &m_host;
    Files m_options;
    std::string m_configPath, m_rootPaths, m_variablesPath, m_variablesJson;
    bool m_started = false;
};

} // namespace TovikTest
