// The game's start-up and map switch beside their limits, in one run:
//  - start-up: from constructing the application to the first presented frame of the demo's menu (the
//    splash's time passed as fast as the clamped frame delta allows), beside the bare limit of an SDL
//    window with an OpenGL context, one clear and one swap; goal within 3x;
//  - switch: a switch to a generated location of 1,000 objects (request to the first frame of the
//    target, no fades), beside the binary load of that map alone; goal within 1.5x.
// Both run on SDL's offscreen driver unless a display is named. Medians of several runs are printed.
#include "core/guid.h"
#include "core/stream_memory.h"
#include "core/xml.h"
#include "core/zull.h"
#include "engine/game_services.h"
#include "filesystem/package.h"
#include "hierarchy/hierarchy.h"
#include "platform/application.h"
#include "platform/platform_files.h"
#include "platform/win32/win32_window.h"
#include "project/project.h"
#include "project/project_loader.h"
#include "project/project_nodes.h"
#include "scenario/hierarchy_switcher.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Tovik;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::int64_t g_now = 1;
// The parts of the last start-up: the shell's start-up to the first map, and the frames to the menu's.
double g_initMs = 0;
int g_frames = 0;
std::int64_t FakeCounter()
{
    return g_now;
}

// Start-up of the demo through the real shell, to the first frame of the menu; milliseconds.
double StartToMenuFrame(const std::string& demo)
{
    const std::string configPath = demo + "/tovik";
    const std::string rootPaths = demo + "/Game";
    const auto start = Clock::now();
    double result = -1.0;
    {
        CGameServices game;
        SEngineStartParams params;
        params.configPath = configPath.c_str();
        params.rootPaths = rootPaths.c_str();
        game.SetStartOverrides(params);
        // Every frame advances the clock by the most the shell passes on, 0.1 s.
        game.SetTimerClock(&FakeCounter, 10);
        Application app(game);
        const bool started = app.Init(nullptr, u"");
        g_initMs = Ms(start, Clock::now());
        g_frames = 0;
        if (started) {
            Win32::ShowAppWindow(app.GetWindow(), Win32::SHOW_NORMAL);
            game.ResetTimer();
            Win32::Message message;
            for (int turn = 0; turn < 10000; ++turn) {
                g_now += 1;
                if (!app.RunTurn(message))
                    break;
                if (message.message != Win32::MSG_NULL) {
                    message = Win32::Message{};
                    continue;
                }
                ++g_frames;
                auto node = game.GetProject()->GetCurrentNode();
                // The frame of this turn has been presented once the menu is current after it.
                if (node && node->IsMainMenu()) {
                    result = Ms(start, Clock::now());
                    break;
                }
            }
        }
    }
    Win32::ShutdownWindowing();
    return result;
}

// The bare limit: an SDL window with an OpenGL context, one clear and one swap; milliseconds.
double BareWindowFrame()
{
    const auto start = Clock::now();
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    double result = -1.0;
    if (context) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinish();
        result = Ms(start, Clock::now());
        SDL_GL_DeleteContext(context);
    }
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return result;
}

// Objects keyed 9000:1:1:0:...:n, so the references between the fixture's files are fixed texts.
std::string Key(int n)
{
    return "9000:1:1:0:0:0:0:0:0:" + std::to_string(n / 256) + ":" + std::to_string(n % 256);
}

std::string Obj(const std::string& name, const std::string& cls, int n, const std::string& props,
                const std::string& children = "")
{
    return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + cls + "\" GUID=\"" + Key(n) + "\"><SCHEMA>" +
           props + "</SCHEMA>" + children + "</OBJECT>";
}

std::string Prop(const std::string& name, const std::string& value)
{
    return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
}

// A location of 1,000 objects: panels and 2D groups under one scene, in groups of 20.
std::string LocationMap()
{
    std::string groups;
    int n = 100;
    for (int g = 0; g < 50; ++g) {
        std::string members;
        for (int i = 0; i < 19; ++i, ++n)
            members += Obj("Panel" + std::to_string(n), "CPanel", n,
                           Prop("Position", std::to_string(i * 50) + ":" + std::to_string(g * 15)) +
                               Prop("Width", "32") + Prop("Height", "32") + Prop("Texture Name", "star.png"));
        groups += Obj("Group" + std::to_string(g), "CHierarchyObject2D", n++, "", members);
    }
    return "<HIERARCHY>" + Obj("Big", "CHierarchyRoot", 10, "", Obj("Scene", "CScene2D", 11, "", groups)) +
           "</HIERARCHY>";
}

struct SSwitchTimes {
    double load = -1, switchToFirstFrame = -1;
};

// The map's binary load alone, and the switch to it from a small start map, with the null renderer.
SSwitchTimes SwitchToLocation(const std::string& folder)
{
    SSwitchTimes times;
    SEngineStartParams params;
    const std::string configPath = folder + "/bench";
    const std::string rootPaths = folder + "/Game";
    params.configPath = configPath.c_str();
    params.rootPaths = rootPaths.c_str();
    params.rendererType = "Null";
    IZull* engine = CreateEngine(params);
    if (!engine)
        return times;
    {
        // The binary load of the map alone, as the project's start-up job reads it.
        auto alone = engine->CreateHierarchy(false);
        const auto a = Clock::now();
        alone->Load("big.zullmap", true);
        times.load = Ms(a, Clock::now());
        alone->Shutdown();
    }
    auto project = LoadProject(*engine, "bench.zullproject", 0, false);
    if (project) {
        project->Start();
        project->LoadStartup();
        for (int i = 0; i < 1000000 && project->HasStartupJob(); ++i)
            project->Update(0.0);
        auto switcher =
            CastByClassDescriptor<CHierarchySwitcher>(project->GetActiveMap()->FindObjectByPath("Scene.Go"));
        if (switcher) {
            const auto a = Clock::now();
            switcher->DoSwitchTarget();
            for (int frame = 0; frame < 10; ++frame) {
                project->Update(1.0 / 60);
                if (project->GetCurrentNode() && project->GetCurrentNode()->GetName() == "Big") {
                    project->Render();
                    times.switchToFirstFrame = Ms(a, Clock::now());
                    break;
                }
            }
        }
        project->Shutdown(false);
    }
    project.reset();
    DestroyEngine();
    return times;
}

void WriteSwitchFixture(const std::string& folder)
{
    std::filesystem::create_directories(folder + "/staging");
    const std::string project = "<HIERARCHY>" +
                                Obj("Bench", "CProject", 1, Prop("StartUp Hierarchy", Key(2)),
                                    Obj("Start", "CProject_Hierarchy", 2, Prop("Filename", "start.zullmap")) +
                                        Obj("Big", "CProject_Location", 3, Prop("Filename", "big.zullmap"))) +
                                "</HIERARCHY>";
    const std::string start =
        "<HIERARCHY>" +
        Obj("StartRoot", "CHierarchyRoot", 20, "",
            Obj("Scene", "CScene2D", 21, "",
                Obj("Go", "CHierarchySwitcher", 22, Prop("Target", Key(3)) + Prop("NoFade", "1")))) +
        "</HIERARCHY>";
    // The location is packed as the game ships its maps: the binary twin of the XML map.
    auto big = CHierarchy::Create(false);
    auto document = std::make_shared<std::vector<unsigned char>>();
    {
        const std::string text = LocationMap();
        auto reader = std::make_shared<CMemoryStreamReader>(
            reinterpret_cast<const unsigned char*>(text.data()), unsigned(text.size()), "big.zullmap");
        big->LoadXmlDocument(LoadXml(reader), true);
        big->SaveBinary(std::make_shared<CMemoryStreamWriter>(*document));
        big->Shutdown();
    }
    CPackageCreator creator;
    auto add = [&](const std::string& name, const std::string& bytes) {
        const std::string path = folder + "/staging/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        creator.GetFiles().push_back(std::make_shared<CPackageFileInfo>(path, name, uint32_t(bytes.size())));
    };
    add("loadinfo.xml",
        "<loadinfo><languages><lang name=\"en\" packs=\"Game.zul, Game_en.zul\"/></languages><device "
        "name=\"windows\" packages=\"Game\" loc_packages=\"Game\"/></loadinfo>");
    add("bench.zullproject", project);
    add("start.zullmap", start);
    add("big.zullbin", std::string(document->begin(), document->end()));
    creator.Save(folder + "/Game");
    CPackageCreator texts;
    add("text.xml", "<Workbook/>");
    texts.GetFiles().push_back(creator.GetFiles().back());
    texts.Save(folder + "/Game_en");
    std::ofstream(folder + "/bench.zull") << "<CONFIG/>";
}

} // namespace

int main()
{
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::string demo = GetExecutableDirectory() + "/../demo";
    constexpr int kRuns = 5;

    std::vector<double> startups, bares;
    for (int i = 0; i < kRuns; ++i) {
        bares.push_back(BareWindowFrame());
        startups.push_back(StartToMenuFrame(demo));
    }
    const double startup = Median(startups), bare = Median(bares);
    std::printf("(the last start-up: %.2f ms to the splash, then %d frames of the splash's time)\n", g_initMs,
                g_frames);
    std::printf("start-up to the menu's first frame: %8.2f ms   bare window, clear and swap: %8.2f ms   "
                "ratio %.2f (goal 3.00)\n",
                startup, bare, startup / bare);

    const std::string folder = std::filesystem::temp_directory_path().string() + "/tovik_bench_startup";
    std::filesystem::remove_all(folder);
    WriteSwitchFixture(folder);
    std::vector<double> loads, switches;
    for (int i = 0; i < kRuns; ++i) {
        const SSwitchTimes t = SwitchToLocation(folder);
        loads.push_back(t.load);
        switches.push_back(t.switchToFirstFrame);
    }
    const double load = Median(loads), switched = Median(switches);
    std::printf("switch to a 1,000-object location:  %8.2f ms   its binary map load alone:   %8.2f ms   "
                "ratio %.2f (goal 1.50)\n",
                switched, load, switched / load);
    std::filesystem::remove_all(folder);
    return 0;
}
