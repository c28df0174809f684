// The running engine for tests, part of tovik_test_engine: the real composition root started headless over
// a scratch game folder whose pack "Game" holds a load-info index and the given files, with the
// configuration options given (none by default) and the null renderer, destroyed with the object; and a
// bare engine object that was never started. Names no header of src/engine/, so a test of a lower folder
// that links the fixture still includes only its own folder and those below it.
#pragma once

#include "core/zull.h"
#include "platform/host.h"
#include "support/test_support.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tovik {
class CProject;
}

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
    // The build name of the next start (none by default).
    void SetBuild(std::string build) { m_build = std::move(build); }
    // The host handed to the engine: a fixed one with a window handle by default, null for none.
    void SetHost(Tovik::IHost* host) { m_hostUsed = host; }

    // Writes the game folder and creates the engine; a "loadinfo.xml" among the files replaces the default.
    void Start(Files files = {});
    // Destroys the engine when this object started it.
    void Stop();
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
    std::string m_configPath, m_rootPaths, m_variablesPath, m_variablesJson, m_build;
    bool m_started = false;
};

// Loads the project file from the started engine's packs with the fixed test profile (its files under the
// engine's folder), starts it and runs its start-up job to its end; null, with a test failure, when a step
// fails.
std::shared_ptr<Tovik::CProject> StartTestProject(const TestEngine& engine, const std::string& projectFile);

// StartTestProject, then through the switcher of the start-up map's "Scene" into the node of the given name;
// null, with a test failure, when a step fails.
std::shared_ptr<Tovik::CProject> StartTestProjectAt(const TestEngine& engine, const std::string& projectFile,
                                                    const std::string& switcher, const std::string& node);

// A fast-forward run until it ends by itself, at most 600 frames of a sixtieth of a second: each step it
// takes, as `describe` tells it, or "nothing" for a search that found nothing; `frames`, when given, gets
// the frame of each step.
std::vector<std::string> RecordFastForwardRun(Tovik::CProject& project,
                                              const std::function<std::string()>& describe,
                                              std::vector<int>* frames = nullptr);
// The step the run took last: its kind and the names of the objects it names; "-" when there is none.
std::string LastFastForwardStep();

// The name of the project's current node; empty when there is none.
std::string CurrentNodeName(const Tovik::CProject& project);
// Uses the switcher at the path under the active map's "Scene" and runs frames of a sixtieth of a second
// until the project has left its current node (at most ten; a test failure when it has not).
void SwitchThrough(Tovik::CProject& project, const std::string& switcher);

// The engine object by itself, as the composition root constructs it, without CreateEngine: no managers,
// and not the one GetEngine answers.
std::unique_ptr<Tovik::IZull> MakeEngineObject();

} // namespace TovikTest
