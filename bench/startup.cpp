// The game's start-up and map switch beside their limits, in one run:
//  - start-up as a player waits for it: from the start of a fresh process to its first presented frame,
//    the demo through the real shell beside a bare SDL window with an OpenGL context, one clear and one
//    swap (the "startup_peer" program beside this one); goal within 2x. The demo's splash and its way to
//    the menu's first frame are timed apart, in the same processes, on the real clock;
//  - switch: a switch to a generated location of 1,000 objects (request to the first frame of the
//    target, no fades; the start-up job has loaded the map before, so the switch loads nothing), beside
//    the same entry made directly on the map loaded alone: its graphics, its activation and its first
//    frame, warm as well (a second time); goal within 1.5x;
//  - switch to a realistic location: a 1920x1080 background and 150 sprites read from PNG files in a
//    pack, through the Direct3D 9 backend behind a half-second fade-out: from the end of the fade-out to
//    the target's first presented frame (limit 500 ms), and the longest frame of the fade (limit 33 ms),
//    beside the same pictures decoded one after another by stb_image alone (the work any loader does);
//  - zoom: in that location, a zoom of a 1920x1080 close-up with 50 sprites opened by its switcher: the
//    longest frame of its opening animation (limit 33 ms) beside the location's frame without it (one of
//    its sprites stepping a pixel each frame, so that every frame is drawn);
//  - register: registering the minigame classes built so far (every collection's list, the framework's
//    included), and the title module's classes, each beside registering as many of the engine's own
//    classes (the last rooms of the game folder, as many classes as the minigames or the title have or as
//    close as whole rooms come), each in a fresh process over everything those classes stand on, touching
//    the class records and registering them; goal within 1.5x per class;
//  - ho: the same switch behind the fade-out to a hidden-object scene of a 1920x1080 picture and 80 sprites
//    with three games of 12 names from a pool of 40, whose first frame starts the first game and so runs the
//    item-choosing search for all three: the same two limits, beside the pictures decoded by stb_image and
//    the first frame's own length.
// Everything runs on SDL's offscreen driver unless a display is named, with a per-user data folder and a
// lock folder of the benchmark's own (a temporary folder it removes), so neither the player's files nor
// another running game touch the figures. The demo's profile is made first through its name screen, so
// every start-up lands on the menu. A run that fails to start or to reach its point fails the benchmark.
// Medians of several runs after a warm-up run are printed.
#include "bench_runs.h"
#include "frame_wait.h"

#include "core/guid.h"
#include "core/stream_memory.h"
#include "core/xml.h"
#include "core/zull.h"
#include "engine/game_services.h"
#include "engine/register_classes.h"
#include "filesystem/package.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hud/zoom_scene.h"
#include "game/hud/zoom_switcher.h"
#include "game/register_game.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "minigames/register_minigames.h"
#include "platform/application.h"
#include "platform/d3d9/d3d9.h"
#include "platform/platform_files.h"
#include "platform/thread.h"
#include "platform/win32/win32_window.h"
#include "project/project.h"
#include "project/project_loader.h"
#include "project/project_nodes.h"
#include "reflection/type_info.h"
#include "scenario/hierarchy_switcher.h"
#include "title/register_title.h"

#include "../tests/support/stb_image_write_impl.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using namespace Tovik;
using Clock = std::chrono::steady_clock;
using TovikBench::Median;

namespace {

double Ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The benchmark's own temporary folder (removed at the end and on a failure).
std::string g_scratch;

// Ends the run with a message and a non-zero exit code.
[[noreturn]] void Fail(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::fprintf(stderr, "bench_startup: ");
    std::vfprintf(stderr, format, args);
    std::fprintf(stderr, "\n");
    va_end(args);
    if (!g_scratch.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(g_scratch, ignored);
    }
    std::exit(1);
}

// A fresh temporary folder with a data folder ("data") and a lock folder ("run") for the game, named in
// the environment so the game and every child process use them.
void MakeScratch()
{
    g_scratch = CreateTemporaryFolder("tovik-bench-startup-");
    if (g_scratch.empty())
        Fail("cannot make a temporary folder: %s", std::strerror(errno));
    std::error_code error;
    std::filesystem::create_directories(g_scratch + "/data", error);
    std::filesystem::create_directories(g_scratch + "/run", error);
    if (error)
        Fail("cannot make the folders in '%s': %s", g_scratch.c_str(), error.message().c_str());
    std::filesystem::permissions(g_scratch + "/run", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    setenv("XDG_DATA_HOME", (g_scratch + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (g_scratch + "/run").c_str(), 1);
}

std::int64_t g_now = 1;
std::int64_t FakeCounter()
{
    return g_now;
}

std::int64_t Nanoseconds(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// The demo's shell as the game's process entry makes it, with the demo's folders named.
struct SDemoShell {
    std::string configPath, rootPaths;
    std::unique_ptr<CGameServices> game = std::make_unique<CGameServices>();
    std::unique_ptr<Application> app;

    explicit SDemoShell(const std::string& demo) : configPath(demo + "/tovik"), rootPaths(demo + "/Game")
    {
        SEngineStartParams params;
        params.configPath = configPath.c_str();
        params.rootPaths = rootPaths.c_str();
        game->SetStartOverrides(params);
    }
    SDemoShell(const SDemoShell&) = delete;
    SDemoShell& operator=(const SDemoShell&) = delete;
    ~SDemoShell()
    {
        app.reset();
        game.reset();
        Win32::ShutdownWindowing();
    }
    bool Start()
    {
        app = std::make_unique<Application>(*game);
        if (!app->Init(nullptr, u""))
            return false;
        Win32::ShowAppWindow(app->GetWindow(), Win32::SHOW_NORMAL);
        game->ResetTimer();
        return true;
    }
    std::string CurrentNode()
    {
        auto node = game->GetProject() ? game->GetProject()->GetCurrentNode() : nullptr;
        return node ? node->GetName() : std::string("(none)");
    }
    bool AtRestOn(const char* name)
    {
        const std::shared_ptr<CProject>& project = game->GetProject();
        return project && CurrentNode() == name && !project->IsSwitching() && !project->HasStartupJob();
    }
};

// One turn of the shell's loop: false once it has ended. Messages are handled without counting as frames.
bool Turn(Application& app, Win32::Message& message, bool& frame)
{
    const bool running = app.RunTurn(message);
    frame = running && message.message == Win32::MSG_NULL;
    if (running && !frame)
        message = Win32::Message{};
    return running;
}

// The first run of the demo on the fresh data folder: its splash leads to the screen that asks the
// player's name, which is typed and accepted there, as a player does, so the profile leads every later
// start-up to the menu. The clock runs one sixtieth of a second a frame.
void MakeProfile(const std::string& demo)
{
    SDemoShell shell(demo);
    shell.game->SetTimerClock(&FakeCounter, 60);
    if (!shell.Start())
        Fail("the demo does not start to make its profile: %s", GetStartupError().c_str());
    Win32::HWindow window = shell.app->GetWindow();
    auto point = [](int x, int y) { return Win32::LParam((std::uint32_t(y) << 16) | std::uint32_t(x)); };
    // The accept button of the name screen, in window coordinates.
    const int x = 392 + 120, y = 430 + 40;
    enum { kToNameScreen, kNamed, kPressed, kToMenu } phase = kToNameScreen;
    int rest = 0;
    Win32::Message message;
    for (int turn = 0; turn < 20000; ++turn) {
        g_now += 1;
        bool frame = false;
        if (!Turn(*shell.app, message, frame))
            Fail("the demo ended before its name screen led to the menu");
        if (!frame)
            continue;
        if (phase == kToNameScreen && shell.AtRestOn("NewProfile") && ++rest == 30) {
            for (char c : std::string("Bench"))
                Win32::PostWindowMessage(window, Win32::MSG_CHAR, Win32::WParam(c), 0);
            Win32::PostWindowMessage(window, Win32::MSG_MOUSEMOVE, 0, point(x, y));
            Win32::PostWindowMessage(window, Win32::MSG_LBUTTONDOWN, Win32::MOUSE_KEY_LBUTTON, point(x, y));
            phase = kNamed;
            rest = 0;
        } else if (phase == kNamed && ++rest == 3) {
            Win32::PostWindowMessage(window, Win32::MSG_LBUTTONUP, 0, point(x, y));
            phase = kPressed;
        } else if (phase == kPressed && shell.AtRestOn("MainMenu")) {
            return;
        }
        if (phase == kToNameScreen && shell.AtRestOn("MainMenu"))
            Fail("the fresh data folder already holds a profile: the demo went straight to the menu");
    }
    Fail("the name screen did not lead to the menu (the demo is on '%s')", shell.CurrentNode().c_str());
}

// The child process of a start-up: the demo through the real shell on the real clock, as a player starts
// it. Prints the steady clock's nanoseconds at its main, at its first presented frame and at the first
// frame presented on the menu; fails with a message when it does not get there.
int ChildStartup(const std::string& demo, Clock::time_point mainEntered)
{
    Clock::time_point first, menu;
    {
        SDemoShell shell(demo);
        if (!shell.Start()) {
            std::fprintf(stderr, "bench_startup: the demo does not start: %s\n", GetStartupError().c_str());
            return 1;
        }
        const std::uint32_t presentsBefore = D3D9::Controls().presents;
        bool presented = false, onMenu = false;
        Win32::Message message;
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!onMenu) {
            bool frame = false;
            if (!Turn(*shell.app, message, frame)) {
                std::fprintf(stderr, "bench_startup: the demo ended before its menu\n");
                return 1;
            }
            if (!frame)
                continue;
            const bool shown = D3D9::Controls().presents != presentsBefore;
            if (shown && !presented) {
                TovikBench::WaitForFrame();
                first = Clock::now();
                presented = true;
            }
            if (presented && shell.CurrentNode() == "MainMenu") {
                menu = Clock::now();
                onMenu = true;
            }
            if (Clock::now() > deadline) {
                std::fprintf(stderr,
                             "bench_startup: the demo is on '%s' a minute after its start, not on %s\n",
                             shell.CurrentNode().c_str(), presented ? "its menu" : "a presented frame");
                return 1;
            }
        }
    }
    std::printf("main %lld first %lld menu %lld\n", static_cast<long long>(Nanoseconds(mainEntered)),
                static_cast<long long>(Nanoseconds(first)), static_cast<long long>(Nanoseconds(menu)));
    return 0;
}

// The times of one child process, in milliseconds from just before it was spawned.
struct SChildTimes {
    double main = -1, first = -1, menu = -1;
};

// Spawns the program with the arguments, reads what it prints and waits for it; fails the run unless it
// exits with 0. The spawn's moment is set in spawnedAt when given.
std::string RunChildOutput(const std::string& program, const std::vector<std::string>& arguments,
                           const char* what, Clock::time_point* spawnedAt = nullptr)
{
    int pipes[2];
    if (pipe2(pipes, O_CLOEXEC) != 0)
        Fail("cannot make a pipe for %s: %s", what, std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipes[1], 1);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto spawned = Clock::now();
    if (spawnedAt)
        *spawnedAt = spawned;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipes[1]);
    if (error != 0) {
        close(pipes[0]);
        Fail("cannot start %s ('%s'): %s", what, program.c_str(), std::strerror(error));
    }
    std::string out;
    char buffer[256];
    for (;;) {
        const ssize_t got = read(pipes[0], buffer, sizeof buffer);
        if (got > 0)
            out.append(buffer, std::size_t(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(pipes[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail("%s failed (%s %d)", what, WIFEXITED(status) ? "exit code" : "signal",
             WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
    return out;
}

// The child's times after its spawn; fails the run unless it prints them.
SChildTimes RunChild(const std::string& program, const std::vector<std::string>& arguments, const char* what)
{
    Clock::time_point spawned;
    const std::string out = RunChildOutput(program, arguments, what, &spawned);
    SChildTimes times;
    std::istringstream in(out);
    std::string word;
    long long value = 0;
    while (in >> word >> value) {
        const double ms = double(value - Nanoseconds(spawned)) / 1e6;
        if (word == "main")
            times.main = ms;
        else if (word == "first")
            times.first = ms;
        else if (word == "menu")
            times.menu = ms;
    }
    if (times.main < 0 || times.first < times.main)
        Fail("%s printed no times: '%s'", what, out.c_str());
    return times;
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
    double load = -1, entry = -1, switchToFirstFrame = -1;
};

// The switch to the map from a small start map, with the null renderer, beside the work of entering the map
// done directly: the start-up job loads every map outside a game content, so the switch loads nothing and
// its own work is the map's graphics, its activation and its first frame. That work is timed on the map
// loaded alone (its load, untimed, is timed apart as what the start-up job spent on it), twice, the first
// warming the heap, the class tables and the renderer.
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
    for (int pass = 0; pass < 2; ++pass) {
        auto alone = engine->CreateHierarchy(false);
        const auto a = Clock::now();
        alone->Load("big.zullmap", true);
        const auto b = Clock::now();
        alone->CreateGraphics();
        alone->Activate();
        alone->Update(1.0f / 60);
        alone->Render();
        times.load = Ms(a, b);
        times.entry = Ms(b, Clock::now());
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

// The binary twin of an XML map, as the game ships its maps.
std::string BinaryTwin(const std::string& xml, const char* name)
{
    auto map = CHierarchy::Create(false);
    std::vector<unsigned char> document;
    auto reader = std::make_shared<CMemoryStreamReader>(reinterpret_cast<const unsigned char*>(xml.data()),
                                                        unsigned(xml.size()), name);
    map->LoadXmlDocument(LoadXml(reader), true);
    map->SaveBinary(std::make_shared<CMemoryStreamWriter>(document));
    map->Shutdown();
    return std::string(document.begin(), document.end());
}

// The game's pack (the load info and the files) and its English texts' pack, staged under the folder.
void WriteGamePacks(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& files)
{
    std::filesystem::create_directories(folder + "/staging");
    CPackageCreator creator;
    auto add = [&](const std::string& name, const std::string& bytes) {
        const std::string path = folder + "/staging/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        creator.GetFiles().push_back(std::make_shared<CPackageFileInfo>(path, name, uint32_t(bytes.size())));
    };
    add("loadinfo.xml",
        "<loadinfo><languages><lang name=\"en\" packs=\"Game.zul, Game_en.zul\"/></languages><device "
        "name=\"windows\" packages=\"Game\" loc_packages=\"Game\"/></loadinfo>");
    for (const auto& [name, bytes] : files)
        add(name, bytes);
    creator.Save(folder + "/Game");
    CPackageCreator texts;
    add("text.xml", "<Workbook/>");
    texts.GetFiles().push_back(creator.GetFiles().back());
    texts.Save(folder + "/Game_en");
}

void WriteSwitchFixture(const std::string& folder)
{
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
    WriteGamePacks(folder, {{"bench.zullproject", project},
                            {"start.zullmap", start},
                            {"big.zullbin", BinaryTwin(LocationMap(), "big.zullmap")}});
    std::ofstream(folder + "/bench.zull") << "<CONFIG/>";
}

// ---- the switch to a realistic location

void CollectBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), size_t(size));
}

// A painted-looking picture: smooth waves with a little noise, and with alpha a soft round sprite.
std::string PaintedPng(int w, int h, int components, int seed)
{
    std::vector<unsigned char> pixels(size_t(w) * h * components);
    unsigned noise = 12345u + unsigned(seed) * 7919u;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int jitter = int((noise >> 16) % 9) - 4;
            for (int c = 0; c < components; ++c) {
                int value;
                if (c == 3) {
                    const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
                    value = int(255 * std::max(0.0, 1.0 - (dx * dx + dy * dy)) * 1.6);
                } else {
                    const double wave =
                        std::sin((x + 40 * c + seed) * 0.017) * std::cos((y - 25 * c + 3 * seed) * 0.023);
                    value = int(128 + 100 * wave) + jitter;
                }
                pixels[(size_t(y) * w + x) * components + size_t(c)] =
                    (unsigned char)std::clamp(value, 0, 255);
            }
        }
    std::string bytes;
    stbi_write_png_to_func(CollectBytes, &bytes, w, h, components, pixels.data(), w * components);
    return bytes;
}

constexpr int kSprites = 150;

// Sprites first to first + count - 1 of the class, named <name><i> with keys from firstKey + first, each
// showing <texture><i>.png at size x size and spread over the picture by the steps; more(i) gives sprite i's
// further properties.
std::string Sprites(const std::string& name, const std::string& cls, int firstKey, int first, int count,
                    const std::string& texture, int size, int stepX, int stepY,
                    const std::function<std::string(int)>& more = nullptr)
{
    std::string out;
    for (int i = first; i < first + count; ++i)
        out += Obj(
            name + std::to_string(i), cls, firstKey + i,
            Prop("Position", std::to_string((i * stepX) % 1700) + ":" + std::to_string((i * stepY) % 900)) +
                Prop("Width", std::to_string(size)) + Prop("Height", std::to_string(size)) +
                Prop("Texture Name", texture + std::to_string(i) + ".png") + Prop("Alpha Blend Mode", "1") +
                (more ? more(i) : std::string()));
    return out;
}

// A panel showing a 1920x1080 picture, holding the children.
std::string Picture(const std::string& name, int key, const std::string& texture,
                    const std::string& children = "")
{
    return Obj(name, "CPanel", key,
               Prop("Width", "1920") + Prop("Height", "1080") + Prop("Texture Name", texture), children);
}

// The map of a location: one 2D scene holding the objects.
std::string SceneMap(const std::string& objects)
{
    return "<HIERARCHY>" +
           Obj("PlaceRoot", "CHierarchyRoot", 190, "", Obj("Scene", "CScene2D", 191, "", objects)) +
           "</HIERARCHY>";
}

// The location: a 1920x1080 background and 150 sprites of 96 to 320 pixels, each from its own PNG file,
// and the further objects of its scene.
std::string PlaceMap(const std::string& more = "")
{
    return SceneMap(Picture("Background", 199, "background.png") +
                    Sprites("Sprite", "CPanel", 200, 0, kSprites, "sprite", 128, 97, 61) + more);
}

constexpr int kCloseUpSprites = 50;

// A zoom in the location: a zoom scene that dims the location and grows its holder from a tenth to full
// size over half a second, a close-up of a 1920x1080 picture and 50 sprites, and the switcher that opens it.
std::string ZoomObjects()
{
    auto key = [](int n, const std::string& time, const std::string& value) {
        return Obj("Key", "CKeyVec2", n,
                   Prop("Time Offset", time) + Prop("Blend Mode", "1") + Prop("Position", value));
    };
    const std::string triggers = "<TRIGGERS><TRIGGER name=\"OnShow\" connections=\"1\"><FUNCTION empty=\"0\" "
                                 "FunID=\"void CScenario::Play()\" GUID=\"" +
                                 Key(410) + "\"/></TRIGGER></TRIGGERS>";
    const std::string scene =
        Obj("ZoomScene", "CZoomScene", 400,
            Prop("Visible", "0") + Prop("Width", "1920") + Prop("Height", "1080") +
                Prop("Color", "0:0:0:0.6") + Prop("Texture Name", "black.png") +
                Prop("Alpha Blend Mode", "1") + Prop("Content Node", Key(402)) + triggers,
            Obj("ZoomHolder", "CWidget", 401, Prop("Visible", "0") + Prop("Position", "960:540"),
                Obj("ZoomContentNode", "CWidget", 402, "")));
    const std::string opening =
        Obj("ZoomOpening", "CScenario", 410, "",
            Obj("OnEnd", "CHierarchyObject", 411, "",
                Obj("TellAfterShow", "CCallFunctionAction", 412,
                    Prop("Object", Key(400)) + Prop("Function", "AfterShow"))) +
                Obj("ScaleTrack", "CTrack", 413, Prop("Object", Key(401)) + Prop("Property", "Scale"),
                    key(414, "0", "0.1:0.1") + key(415, "0.5", "1:1")));
    const std::string closeUp =
        Obj("CloseUp", "CZoomContent", 420,
            Prop("Visible", "0") + Prop("Shared", "1") + Prop("Position", "-960:-540") +
                Prop("Width", "1920") + Prop("Height", "1080"),
            Picture("Picture", 421, "closeup.png") +
                Sprites("Detail", "CPanel", 500, 0, kCloseUpSprites, "detail", 160, 131, 71));
    const std::string opener = Obj("Opener", "CZoomSwitcher", 430,
                                   Prop("Position", "100:100") + Prop("Width", "64") + Prop("Height", "64") +
                                       Prop("Target", Key(420)));
    return opener + closeUp + opening + scene;
}

constexpr int kHoSprites = 80;
constexpr int kHoPool = 40;
constexpr int kHoGames = 3;
constexpr int kHoToFind = 12;

// A hidden-object scene: a 1920x1080 picture holding three games of 12 names each and 80 sprites, of which
// the first 40 are the findable objects the games share as their pool (more than the lists take together,
// so the item-choosing search has names to leave out) and the rest clutter; the games' list of names along
// the bottom in a font of its own, and the HUD, whose update lets the first game start itself.
std::string HoMap()
{
    std::string games;
    for (int g = 0; g < kHoGames; ++g)
        games +=
            Obj("Game" + std::to_string(g), "CHOInstance", 601 + g,
                Prop("HO Scene Root", Key(600)) + Prop("HO Required Items count", std::to_string(kHoToFind)) +
                    Prop("Order Number", std::to_string(g)) + Prop("Built in location", "1"));
    const std::string pool = Sprites("Thing", "CHOItem", 610, 0, kHoPool, "sprite", 128, 97, 61, [](int i) {
        return Prop("HO Item name", "THING_" + std::string(size_t(3 + i % 9), 'X') + std::to_string(i)) +
               Prop("Item difficulty", std::to_string(i % 5 == 0 ? 2 : (i % 4 == 0 ? 1 : 0)));
    });
    const std::string clutter =
        Sprites("Clutter", "CPanel", 610, kHoPool, kHoSprites - kHoPool, "sprite", 128, 97, 61);
    const std::string list =
        Obj("List", "CHOInventory", 605,
            Prop("Position", "12:620") + Prop("Width", "1000") + Prop("Height", "140") +
                Prop("No Input", "1") + Prop("Font", "HoList") + Prop("Max label columns count", "5") +
                Prop("Use old logic", "0") + Prop("ShowVisualsOnHoItemFound", "0"));
    return SceneMap(Picture("Hall", 600, "hall.png", games + pool + clutter) + list +
                    Obj("HUD", "CHUD", 606, ""));
}

// The start map: a switcher to the location and a black curtain whose fader fades out over 0.5 s.
std::string FadingStartMap()
{
    auto key = [](int n, const std::string& time, const std::string& colour) {
        return Obj("Key", "CKeyColor", n,
                   Prop("Time Offset", time) + Prop("Blend Mode", "1") + Prop("Color", colour));
    };
    const std::string fader =
        Obj("FadeOut", "CFaderScenario", 31, Prop("Direction", "1") + Prop("Type", "0"),
            Obj("Track", "CTrack", 32, Prop("Object", Key(30)) + Prop("Property", "Color"),
                key(33, "0", "0:0:0:0") + key(34, "0.5", "0:0:0:1")));
    const std::string curtain =
        Obj("Curtain", "CPanel", 30,
            Prop("Width", "1024") + Prop("Height", "768") + Prop("Color", "0:0:0:0") + Prop("No Input", "1") +
                Prop("Texture Name", "black.png") + Prop("Alpha Blend Mode", "1"),
            fader);
    const std::string go = Obj("Go", "CHierarchySwitcher", 22, Prop("Target", Key(3)));
    return "<HIERARCHY>" +
           Obj("StartRoot", "CHierarchyRoot", 20, "", Obj("Scene", "CScene2D", 21, "", go + curtain)) +
           "</HIERARCHY>";
}

struct SPictures {
    std::vector<std::pair<std::string, std::string>> files; // name, PNG bytes
};

// A 1920x1080 picture and sprites <prefix><i>.png of size(i), painted from the seeds after the picture's.
SPictures PaintedPictures(const std::string& picture, int seed, const std::string& prefix, int count,
                          const std::function<std::pair<int, int>(int)>& size)
{
    SPictures out;
    out.files.emplace_back(picture, PaintedPng(1920, 1080, 3, seed));
    for (int i = 0; i < count; ++i) {
        const auto [w, h] = size(i);
        out.files.emplace_back(prefix + std::to_string(i) + ".png", PaintedPng(w, h, 4, seed + 1 + i));
    }
    return out;
}

// Sprites of 96 to 320 pixels a side.
std::pair<int, int> VariedSize(int i)
{
    return {96 + (i * 37) % 225, 96 + (i * 53) % 225};
}

const SPictures& PlacePictures()
{
    static const SPictures pictures = PaintedPictures("background.png", 0, "sprite", kSprites, VariedSize);
    return pictures;
}

// The close-up's pictures.
const SPictures& ZoomPictures()
{
    static const SPictures pictures = PaintedPictures("closeup.png", 500, "detail", kCloseUpSprites,
                                                      [](int) { return std::pair(160, 160); });
    return pictures;
}

// The hidden-object scene's pictures.
const SPictures& HoPictures()
{
    static const SPictures pictures = PaintedPictures("hall.png", 700, "sprite", kHoSprites, VariedSize);
    return pictures;
}

// A game of the fading start map (node "Start") and a location (node "Place") of the map, shipped as its
// binary twin, with the further files, and its config file "place.zull", which names the Direct3D 9
// backend. With startThere the game starts in the location, else on the start map that leads there.
void WriteLocationGame(const std::string& folder, const std::string& map, bool startThere,
                       const std::vector<std::pair<std::string, std::string>>& more)
{
    const std::string project =
        "<HIERARCHY>" +
        Obj("Bench", "CProject", 1, Prop("StartUp Hierarchy", Key(startThere ? 3 : 2)),
            Obj("Start", "CProject_Hierarchy", 2, Prop("Filename", "start.zullmap")) +
                Obj("Place", "CProject_Location", 3, Prop("Filename", "place.zullmap"))) +
        "</HIERARCHY>";
    std::vector<std::pair<std::string, std::string>> files = {
        {"place.zullproject", project},
        {"start.zullmap", FadingStartMap()},
        {"place.zullbin", BinaryTwin(map, "place.zullmap")},
        {"black.png", PaintedPng(4, 4, 4, 99)}};
    files.insert(files.end(), more.begin(), more.end());
    WriteGamePacks(folder, files);
    std::ofstream(folder + "/place.zull")
        << "<CONFIG><OPTION NAME=\"STARTUP_PROJECT\">place.zullproject</OPTION><OPTION "
           "NAME=\"RendererType\">Direct3D9</OPTION><OPTION NAME=\"CURRENT_LANGUAGE\">en</OPTION></CONFIG>";
}

// The location's game: with a zoom, it starts in the location, which holds the zoom; else it starts on the
// start map that leads there.
void WritePlaceFixture(const std::string& folder, bool zoom)
{
    std::vector<std::pair<std::string, std::string>> files = PlacePictures().files;
    if (zoom)
        files.insert(files.end(), ZoomPictures().files.begin(), ZoomPictures().files.end());
    WriteLocationGame(folder, PlaceMap(zoom ? ZoomObjects() : ""), zoom, files);
}

// The hidden-object scene's game, started on the start map. The list's font file lies loose in the root
// folder beside the packs, as the demo's fonts do.
void WriteHoFixture(const std::string& folder)
{
    std::vector<std::pair<std::string, std::string>> files = HoPictures().files;
    files.emplace_back("fonts.zullfont", "<fontscript><font name=\"HoList\" source=\"DejaVuSans.ttf\" "
                                         "size=\"20\" lineheight=\"26\" dynamic=\"1\"/></fontscript>");
    WriteLocationGame(folder, HoMap(), false, files);
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::error_code error;
    std::filesystem::create_directories(folder + "/Game", error);
    std::filesystem::copy_file(font, folder + "/Game/DejaVuSans.ttf", error);
    if (error)
        Fail("cannot copy the list's font '%s' (Debian's fonts-dejavu-core): %s", font,
             error.message().c_str());
}

struct SPlaceTimes {
    double fadeEndToFirstFrame = -1, longestFadeFrame = -1, firstFrame = -1;
    int fadeFrames = 0;
    std::string problem; // what the location's first frame lacked, when anything
};

// Plays the fixture's game (the config file "<name>.zull" of the folder) through the real shell on a clock
// that advances one sixtieth of a second a turn, with the turns paced at 60 a second as a display's refresh
// paces a game's frames. Every turn waits until its frame is drawn. Every presented turn calls step with the
// project and the turn's start and end (its frame drawn); the run ends when step answers false, the shell
// ends or after 20,000 turns.
template <class Step> void PlayThroughShell(const std::string& folder, const char* name, Step step)
{
    const std::string configPath = folder + "/" + name;
    const std::string rootPaths = folder + "/Game";
    {
        CGameServices game;
        SEngineStartParams params;
        params.configPath = configPath.c_str();
        params.rootPaths = rootPaths.c_str();
        game.SetStartOverrides(params);
        game.SetTimerClock(&FakeCounter, 60);
        Application app(game);
        if (app.Init(nullptr, u"")) {
            Win32::ShowAppWindow(app.GetWindow(), Win32::SHOW_NORMAL);
            game.ResetTimer();
            Win32::Message message;
            for (int turn = 0; turn < 20000; ++turn) {
                g_now += 1;
                const auto a = Clock::now();
                if (!app.RunTurn(message))
                    break;
                TovikBench::WaitForFrame();
                const auto b = Clock::now();
                if (message.message != Win32::MSG_NULL) {
                    message = Win32::Message{};
                    continue;
                }
                std::this_thread::sleep_until(a + std::chrono::microseconds(16667));
                if (!step(game.GetProject(), a, b))
                    break;
            }
        }
    }
    Win32::ShutdownWindowing();
}

// Plays the start map through the real shell, uses its switcher and times the fade-out's frames, the turn
// from the fade-out's end to the location's first presented frame and that frame's own turn. After that
// frame, arrived(project) answers what the location lacks then (empty when nothing).
SPlaceTimes SwitchBehindFade(const std::string& folder,
                             const std::function<std::string(const std::shared_ptr<CProject>&)>& arrived)
{
    SPlaceTimes times;
    enum { kWaiting, kFading, kSwitching } phase = kWaiting;
    Clock::time_point fadeEnd;
    int settle = 0;
    PlayThroughShell(folder, "place",
                     [&](const std::shared_ptr<CProject>& project, Clock::time_point a, Clock::time_point b) {
                         auto node = project ? project->GetCurrentNode() : nullptr;
                         if (phase == kWaiting) {
                             // A few frames on the start map once its start-up is done, then the switcher is
                             // used.
                             if (node && node->GetName() == "Start" && !project->HasStartupJob() &&
                                 ++settle == 10) {
                                 auto switcher = CastByClassDescriptor<CHierarchySwitcher>(
                                     project->GetActiveMap()->FindObjectByPath("Scene.Go"));
                                 if (!switcher)
                                     return false;
                                 switcher->DoSwitchTarget();
                                 phase = kFading;
                             }
                         } else if (phase == kFading) {
                             times.longestFadeFrame = std::max(times.longestFadeFrame, Ms(a, b));
                             ++times.fadeFrames;
                             if (!project->IsSwitching() && times.fadeFrames > 1) {
                                 fadeEnd = b;
                                 phase = kSwitching;
                             }
                         } else if (node && node->GetName() == "Place") {
                             times.fadeEndToFirstFrame = Ms(fadeEnd, b);
                             times.firstFrame = Ms(a, b);
                             times.problem = arrived(project);
                             return false;
                         }
                         return true;
                     });
    return times;
}

struct SZoomTimes {
    double locationFrame = -1, longestLocationFrame = -1, longestOpeningFrame = -1, openingFrame = -1;
    int openingFrames = 0;
};

// Plays the location with its zoom through the real shell: once the location has settled, 60 of its frames,
// then the switcher opens the zoom and every frame of the opening animation is timed until the zoom scene
// is no longer busy.
SZoomTimes OpenZoomInPlace(const std::string& folder)
{
    SZoomTimes times;
    enum { kSettling, kLocation, kOpening } phase = kSettling;
    std::vector<double> frames, opening;
    std::shared_ptr<CZoomScene> scene;
    int settle = 0;
    PlayThroughShell(
        folder, "place",
        [&](const std::shared_ptr<CProject>& project, Clock::time_point a, Clock::time_point b) {
            auto node = project ? project->GetCurrentNode() : nullptr;
            if (phase == kSettling) {
                if (node && node->GetName() == "Place" && !project->HasStartupJob() &&
                    !project->IsSwitching() && ++settle == 30)
                    phase = kLocation;
            } else if (phase == kLocation) {
                frames.push_back(Ms(a, b));
                // A location of the game always has something moving (a waver, a walking character): one
                // sprite steps a pixel to and fro, so that every frame has to be drawn again rather than
                // repeating the one on screen.
                if (auto sprite = CastByClassDescriptor<CHierarchyObject2D>(
                        project->GetActiveMap()->FindObjectByPath("Scene.Sprite0"))) {
                    const vec2 at = sprite->GetPosition();
                    sprite->SetPosition({at.x + (frames.size() % 2 ? 1.0f : -1.0f), at.y});
                }
                if (frames.size() == 60) {
                    times.locationFrame = Median(frames);
                    times.longestLocationFrame = *std::max_element(frames.begin(), frames.end());
                    auto map = project->GetActiveMap();
                    auto opener = CastByClassDescriptor<CZoomSwitcher>(map->FindObjectByPath("Scene.Opener"));
                    scene = CastByClassDescriptor<CZoomScene>(map->FindObjectByPath("Scene.ZoomScene"));
                    if (!opener || !scene)
                        return false;
                    opener->OpenZoom();
                    phase = kOpening;
                }
            } else {
                times.longestOpeningFrame = std::max(times.longestOpeningFrame, Ms(a, b));
                opening.push_back(Ms(a, b));
                times.openingFrame = Median(opening);
                ++times.openingFrames;
                if (!scene->IsBusy() && CZoomScene::IsAnyZoomOpen())
                    return false;
                if (times.openingFrames > 600) {
                    times.openingFrames = -1;
                    return false;
                }
            }
            return true;
        });
    return times;
}

// The limit any loader meets: the same PNG files decoded one after another by stb_image; milliseconds.
double DecodeSerially(const SPictures& pictures)
{
    const auto a = Clock::now();
    for (const auto& [name, bytes] : pictures.files) {
        int w = 0, h = 0, components = 0;
        stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                int(bytes.size()), &w, &h, &components, 4);
        stbi_image_free(pixels);
    }
    return Ms(a, Clock::now());
}

// Start-up in fresh processes, the demo and the bare window taking turns; the first pair warms the page
// cache and the driver's shader cache and is not counted.
void StartupPart(const std::string& here, const std::string& demo, int runs)
{
    const int kRuns = runs;
    MakeProfile(demo);
    const std::string self = here + "/bench_startup", peer = here + "/startup_peer";
    std::vector<double> firsts, mains, splashes, bares, bareMains;
    for (int i = 0; i <= kRuns; ++i) {
        const SChildTimes bare = RunChild(peer, {}, "the bare window's process");
        const SChildTimes ours = RunChild(self, {"--child-startup"}, "the demo's start-up");
        if (i == 0)
            continue;
        bares.push_back(bare.first);
        bareMains.push_back(bare.main);
        firsts.push_back(ours.first);
        mains.push_back(ours.main);
        splashes.push_back(ours.menu - ours.first);
    }
    const double first = Median(firsts), bare = Median(bares);
    std::printf("start-up in a fresh process to its first presented frame (median of %d):\n", kRuns);
    std::printf(
        "  the demo: %8.2f ms (%.2f ms to its main)   bare window, clear and swap: %8.2f ms (%.2f ms to "
        "its main)   ratio %.2f (goal 2.00)\n",
        first, Median(mains), bare, Median(bareMains), first / bare);
    std::printf("  then the splash and its way to the menu's first frame: %8.2f ms\n", Median(splashes));
}

void SwitchPart(int kRuns)
{
    const std::string folder = g_scratch + "/switch";
    WriteSwitchFixture(folder);
    std::vector<double> loads, entries, switches;
    for (int i = 0; i < kRuns; ++i) {
        const SSwitchTimes t = SwitchToLocation(folder);
        if (t.load < 0 || t.switchToFirstFrame < 0)
            Fail("the switch to the 1,000-object location did not %s",
                 t.load < 0 ? "start" : "reach its map");
        loads.push_back(t.load);
        entries.push_back(t.entry);
        switches.push_back(t.switchToFirstFrame);
    }
    const double entry = Median(entries), switched = Median(switches);
    std::printf(
        "switch to a 1,000-object location:  %8.2f ms   the map's graphics, activation and first frame made "
        "directly: %8.2f ms   ratio %.2f (goal 1.50)\n",
        switched, entry, switched / entry);
    std::printf("  (its binary map load, made by the start-up job before the switch: %8.2f ms)\n",
                Median(loads));
}

struct SFadeSwitchFigures {
    double fadeEndToFirstFrame = -1, longestFadeFrame = -1, firstFrame = -1, serialDecode = -1;
    int fadeFrames = 0;
};

// Medians of the runs of a switch behind the fade-out to the fixture's location ("what" in messages), and
// of the location's pictures decoded one after another by stb_image.
SFadeSwitchFigures
TimeFadeSwitches(const std::string& folder, const SPictures& pictures, int runs, const char* what,
                 const std::function<std::string(const std::shared_ptr<CProject>&)>& arrived)
{
    std::vector<double> firstFrames, longest, frames, serial;
    SFadeSwitchFigures figures;
    for (int i = 0; i < runs; ++i) {
        const SPlaceTimes t = SwitchBehindFade(folder, arrived);
        if (t.fadeEndToFirstFrame < 0)
            Fail("the switch to %s did not reach it (%d frames of its fade)", what, t.fadeFrames);
        if (!t.problem.empty())
            Fail("the first frame of %s: %s", what, t.problem.c_str());
        firstFrames.push_back(t.fadeEndToFirstFrame);
        longest.push_back(t.longestFadeFrame);
        frames.push_back(t.firstFrame);
        figures.fadeFrames = t.fadeFrames;
        serial.push_back(DecodeSerially(pictures));
    }
    figures.fadeEndToFirstFrame = Median(firstFrames);
    figures.longestFadeFrame = Median(longest);
    figures.firstFrame = Median(frames);
    figures.serialDecode = Median(serial);
    return figures;
}

void PlacePart(int kRuns)
{
    const std::string place = g_scratch + "/place";
    WritePlaceFixture(place, false);
    const SFadeSwitchFigures f =
        TimeFadeSwitches(place, PlacePictures(), kRuns, "the location of PNG pictures",
                         [](const std::shared_ptr<CProject>&) { return std::string(); });
    std::printf("switch to a location of a 1920x1080 background and %d PNG sprites, %u cores usable:\n",
                kSprites, GetUsableProcessorCount());
    std::printf("  fade-out end to the location's first frame: %8.2f ms   limit 500 ms; the same pictures "
                "decoded one after another by stb_image: %8.2f ms\n",
                f.fadeEndToFirstFrame, f.serialDecode);
    std::printf("  longest of the fade-out's %d frames:       %8.2f ms   limit 33 ms\n", f.fadeFrames,
                f.longestFadeFrame);
}

// What the hidden-object scene's first frame lacks: the first game running, and every game holding its list
// of names, which the first game's start has the item-choosing search choose.
std::string HoSceneStarted(const std::shared_ptr<CProject>& project)
{
    std::shared_ptr<CHierarchy> map = project->GetActiveMap();
    std::string lacks;
    for (int g = 0; g < kHoGames; ++g) {
        const std::string name = "Game" + std::to_string(g);
        auto game =
            map ? CastByClassDescriptor<CHOInstance>(map->FindObjectByPath("Scene.Hall." + name)) : nullptr;
        if (!game)
            lacks += " " + name + " is missing;";
        else if (g == 0 && !game->IsRunning())
            lacks += " " + name + " is not running;";
        else if (!game->AreItemsAssigned() || game->GetRealItemsToFind() != kHoToFind)
            lacks += " " + name + " has " +
                     (game->AreItemsAssigned() ? std::to_string(game->GetRealItemsToFind()) : "no") +
                     " names to find, not " + std::to_string(kHoToFind) + ";";
    }
    return lacks;
}

void HoPart(int kRuns)
{
    const std::string folder = g_scratch + "/ho";
    WriteHoFixture(folder);
    const SFadeSwitchFigures f =
        TimeFadeSwitches(folder, HoPictures(), kRuns, "the hidden-object scene", HoSceneStarted);
    std::printf(
        "switch to a hidden-object scene of a 1920x1080 picture and %d PNG sprites, %d games of %d names "
        "chosen from a pool of %d, %u cores usable:\n",
        kHoSprites, kHoGames, kHoToFind, kHoPool, GetUsableProcessorCount());
    std::printf("  fade-out end to the scene's first frame:    %8.2f ms   limit 500 ms; the same pictures "
                "decoded one after another by stb_image: %8.2f ms; the first frame itself (the first game's "
                "start with its item-choosing search): %.2f ms\n",
                f.fadeEndToFirstFrame, f.serialDecode, f.firstFrame);
    std::printf("  longest of the fade-out's %d frames:       %8.2f ms   limit 33 ms\n", f.fadeFrames,
                f.longestFadeFrame);
}

void ZoomPart(int kRuns)
{
    const std::string place = g_scratch + "/zoom";
    WritePlaceFixture(place, true);
    // Each run is followed by one with the device's draws skipped (states, resources and presents as ever,
    // nothing handed to the rasteriser): what is left of a frame is the engine's, the Direct3D 9 stand-in's
    // and the driver's work on the main thread, and the difference is the rasteriser's.
    std::vector<double> location, longestLocation, longestOpening, openingFrame, skippedLocation,
        skippedOpening;
    int openingFrames = 0;
    for (int i = 0; i < kRuns; ++i) {
        for (const bool skip : {false, true}) {
            D3D9::Controls().skipDraws = skip;
            const SZoomTimes t = OpenZoomInPlace(place);
            D3D9::Controls().skipDraws = false;
            if (t.locationFrame < 0 || t.openingFrames <= 0)
                Fail("the zoom in the location of PNG pictures did not %s",
                     t.locationFrame < 0 ? "start" : "finish opening");
            (skip ? skippedLocation : location).push_back(t.locationFrame);
            (skip ? skippedOpening : longestOpening).push_back(t.longestOpeningFrame);
            if (!skip) {
                longestLocation.push_back(t.longestLocationFrame);
                openingFrame.push_back(t.openingFrame);
            }
            openingFrames = t.openingFrames;
        }
    }
    std::printf(
        "a zoom of a 1920x1080 close-up with %d sprites opened over that location, %u cores usable:\n",
        kCloseUpSprites, GetUsableProcessorCount());
    std::printf("  longest of the opening's %d frames:        %8.2f ms   limit 33 ms; the location's frame "
                "without it: %8.2f ms (longest of 60: %.2f ms)\n",
                openingFrames, Median(longestOpening), Median(location), Median(longestLocation));
    // The frames of a loaded machine vary a lot from one to the next: the opening's typical frame beside the
    // location's tells what the opening costs over the location's frame better than its longest one.
    std::printf("  the opening's median frame:                %8.2f ms\n", Median(openingFrame));
    const double drawn = Median(longestOpening), skipped = Median(skippedOpening);
    std::printf("  the same with the device's draws skipped (the engine's, the stand-in's and the driver's "
                "work without the rasteriser's): longest opening frame %.2f ms, location frame %.2f ms; the "
                "rasteriser's share of the longest opening frame %.2f ms (%.0f%%)\n",
                skipped, Median(skippedLocation), drawn - skipped,
                drawn > 0 ? 100.0 * (drawn - skipped) / drawn : 0.0);
}

// ---- registration ------------------------------------------------------------------------------------

unsigned RegisteredTypes()
{
    return CRTTISystem::Get()->GetTypeCount();
}

// The child of the registration part, in a fresh process. "rooms" prints the classes each room of the game
// folder adds; "minigames" registers everything up to the game folder and then times the minigame
// classes; "title" registers everything up to the minigames and then times the title's classes;
// "engine <first>" registers everything below the game folder and its rooms before <first>, and then times
// the rooms from <first> on. Each prints "classes <count> ns <time>".
int ChildRegister(const std::string& what, int firstRoom)
{
    RegisterClassesBelowGame();
    const std::span<const SGameRoomRegistration> rooms = GameRoomRegistrations();
    if (what == "rooms") {
        InitializeReflection();
        for (const SGameRoomRegistration& room : rooms) {
            const unsigned before = RegisteredTypes();
            room.registerClasses();
            InitializeReflection();
            std::printf("%u\n", RegisteredTypes() - before);
        }
        return 0;
    }
    const bool minigames = what == "minigames";
    const bool title = what == "title";
    if (!minigames && !title && (what != "engine" || firstRoom < 0 || size_t(firstRoom) >= rooms.size()))
        return 2;
    const size_t first = minigames || title ? rooms.size() : size_t(firstRoom);
    for (size_t i = 0; i < first; ++i)
        rooms[i].registerClasses();
    if (title)
        RegisterMinigamesClasses();
    if (!InitializeReflection())
        return 3;
    const unsigned before = RegisteredTypes();
    const auto start = Clock::now();
    if (minigames)
        RegisterMinigamesClasses();
    else if (title)
        RegisterTitleClasses();
    else
        for (size_t i = first; i < rooms.size(); ++i)
            rooms[i].registerClasses();
    const bool registered = InitializeReflection();
    const auto end = Clock::now();
    if (!registered)
        return 3;
    std::printf(
        "classes %u ns %lld\n", RegisteredTypes() - before,
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count()));
    return 0;
}

struct SRegistration {
    unsigned classes = 0;
    double microseconds = -1;
};

SRegistration RunRegistration(const std::string& self, const std::vector<std::string>& arguments,
                              const char* what)
{
    std::istringstream in(RunChildOutput(self, arguments, what));
    std::string classesWord, nsWord;
    SRegistration result;
    long long ns = -1;
    if (!(in >> classesWord >> result.classes >> nsWord >> ns) || classesWord != "classes" ||
        nsWord != "ns" || result.classes == 0 || ns < 0)
        Fail("%s printed no figures", what);
    result.microseconds = double(ns) / 1e3;
    return result;
}

// One set of classes (the child mode "minigames" or "title", named by the noun) and as many of the engine's,
// in fresh processes taking turns; the first pair warms the page cache and is not counted.
void RegisterPartOf(const std::string& self, const char* mode, const char* noun, const char* what, int runs)
{
    const unsigned ourClasses = RunRegistration(self, {"--child-register", mode}, what).classes;
    // The last rooms of the game folder whose classes come closest to that count.
    std::istringstream counts(RunChildOutput(self, {"--child-register", "rooms"}, "the rooms' count"));
    std::vector<unsigned> perRoom;
    for (unsigned n = 0; counts >> n;)
        perRoom.push_back(n);
    if (perRoom.empty())
        Fail("the game folder's rooms were not counted");
    size_t first = perRoom.size() - 1;
    unsigned suffix = perRoom[first];
    auto distance = [ourClasses](unsigned n) { return n > ourClasses ? n - ourClasses : ourClasses - n; };
    while (first > 0 && distance(suffix + perRoom[first - 1]) < distance(suffix)) {
        --first;
        suffix += perRoom[first];
    }
    std::vector<double> mine, engine;
    unsigned engineClasses = 0;
    for (int i = 0; i <= runs; ++i) {
        const SRegistration ours = RunRegistration(self, {"--child-register", mode}, what);
        const SRegistration peer = RunRegistration(
            self, {"--child-register", "engine", std::to_string(first)}, "the engine classes' registration");
        if (i == 0)
            continue;
        mine.push_back(ours.microseconds / ours.classes);
        engine.push_back(peer.microseconds / peer.classes);
        engineClasses = peer.classes;
    }
    const std::span<const SGameRoomRegistration> rooms = GameRoomRegistrations();
    std::string roomNames;
    for (size_t i = first; i < rooms.size(); ++i)
        roomNames += std::string(roomNames.empty() ? "" : ", ") + rooms[i].name;
    const double ours = Median(mine), peer = Median(engine);
    std::printf(
        "  the %u %s classes: %8.2f us a class   %u classes of the game folder's rooms %s: %8.2f us a "
        "class   ratio %.2f (goal 1.50)\n",
        ourClasses, noun, ours, engineClasses, roomNames.c_str(), peer, ours / peer);
}

void RegisterPart(const std::string& here, int runs)
{
    const std::string self = here + "/bench_startup";
    std::printf("registering classes in a fresh process, touched and registered (median of %d):\n", runs);
    RegisterPartOf(self, "minigames", "minigame", "the minigame classes' registration", runs);
    RegisterPartOf(self, "title", "title module", "the title classes' registration", runs);
}

} // namespace

int main(int argc, char** argv)
{
    const auto mainEntered = Clock::now();
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::string here = GetExecutableDirectory();
    const std::string demo = here + "/../demo";
    if (argc > 1 && std::strcmp(argv[1], "--child-startup") == 0)
        return ChildStartup(demo, mainEntered);
    if (argc > 2 && std::strcmp(argv[1], "--child-register") == 0)
        return ChildRegister(argv[2], argc > 3 ? std::atoi(argv[3]) : -1);
    constexpr int kRuns = 7;
    // One part alone when named ("startup", "register", "switch", "place", "zoom" or "ho"), which suits a
    // profiler.
    const std::string part = argc > 1 ? argv[1] : "";
    if (!part.empty() && part != "startup" && part != "register" && part != "switch" && part != "place" &&
        part != "zoom" && part != "ho")
        Fail("the parts are 'startup', 'register', 'switch', 'place', 'zoom' and 'ho', not '%s'",
             part.c_str());
    const bool all = part.empty();

    // The fixtures' maps are made before any engine runs: the class records come first.
    RegisterEngineClasses();
    InitializeReflection();
    MakeScratch();
    if (all || part == "startup")
        StartupPart(here, demo, kRuns);
    if (all || part == "register")
        RegisterPart(here, 15);
    if (all || part == "switch")
        SwitchPart(kRuns);
    if (all || part == "place")
        PlacePart(kRuns);
    if (all || part == "zoom")
        ZoomPart(kRuns);
    if (all || part == "ho")
        HoPart(kRuns);
    std::filesystem::remove_all(g_scratch);
    return 0;
}
