// The game's start-up and map switch beside their limits, in one run:
//  - start-up: from constructing the application to the first presented frame of the demo's menu (the
//    splash's time passed as fast as the clamped frame delta allows), beside the bare limit of an SDL
//    window with an OpenGL context, one clear and one swap; goal within 3x;
//  - switch: a switch to a generated location of 1,000 objects (request to the first frame of the
//    target, no fades), beside the binary load of that map alone; goal within 1.5x;
//  - switch to a realistic location: a 1920x1080 background and 150 sprites read from PNG files in a
//    pack, through the Direct3D 9 backend behind a half-second fade-out: from the end of the fade-out to
//    the target's first presented frame (limit 500 ms), and the longest frame of the fade (limit 33 ms),
//    beside the same pictures decoded one after another by stb_image alone (the work any loader does).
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
#include "platform/thread.h"
#include "platform/win32/win32_window.h"
#include "project/project.h"
#include "project/project_loader.h"
#include "project/project_nodes.h"
#include "scenario/hierarchy_switcher.h"

#include "../tests/support/stb_image_write_impl.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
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

// The location: a 1920x1080 background and 150 sprites of 96 to 320 pixels, each from its own PNG file.
std::string PlaceMap()
{
    std::string sprites;
    for (int i = 0; i < kSprites; ++i)
        sprites += Obj(
            "Sprite" + std::to_string(i), "CPanel", 200 + i,
            Prop("Position", std::to_string((i * 97) % 1700) + ":" + std::to_string((i * 61) % 900)) +
                Prop("Width", "128") + Prop("Height", "128") +
                Prop("Texture Name", "sprite" + std::to_string(i) + ".png") + Prop("Alpha Blend Mode", "1"));
    const std::string background =
        Obj("Background", "CPanel", 199,
            Prop("Width", "1920") + Prop("Height", "1080") + Prop("Texture Name", "background.png"));
    return "<HIERARCHY>" +
           Obj("PlaceRoot", "CHierarchyRoot", 190, "",
               Obj("Scene", "CScene2D", 191, "", background + sprites)) +
           "</HIERARCHY>";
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

struct SPlacePictures {
    std::vector<std::pair<std::string, std::string>> files; // name, PNG bytes
};

const SPlacePictures& PlacePictures()
{
    static const SPlacePictures pictures = [] {
        SPlacePictures out;
        out.files.emplace_back("background.png", PaintedPng(1920, 1080, 3, 0));
        for (int i = 0; i < kSprites; ++i) {
            const int w = 96 + (i * 37) % 225, h = 96 + (i * 53) % 225;
            out.files.emplace_back("sprite" + std::to_string(i) + ".png", PaintedPng(w, h, 4, i + 1));
        }
        out.files.emplace_back("black.png", PaintedPng(4, 4, 4, 99));
        return out;
    }();
    return pictures;
}

void WritePlaceFixture(const std::string& folder)
{
    const std::string project =
        "<HIERARCHY>" +
        Obj("Bench", "CProject", 1, Prop("StartUp Hierarchy", Key(2)),
            Obj("Start", "CProject_Hierarchy", 2, Prop("Filename", "start.zullmap")) +
                Obj("Place", "CProject_Location", 3, Prop("Filename", "place.zullmap"))) +
        "</HIERARCHY>";
    std::vector<std::pair<std::string, std::string>> files = {
        {"place.zullproject", project},
        {"start.zullmap", FadingStartMap()},
        {"place.zullbin", BinaryTwin(PlaceMap(), "place.zullmap")}};
    for (const auto& picture : PlacePictures().files)
        files.push_back(picture);
    WriteGamePacks(folder, files);
    std::ofstream(folder + "/place.zull")
        << "<CONFIG><OPTION NAME=\"STARTUP_PROJECT\">place.zullproject</OPTION><OPTION "
           "NAME=\"RendererType\">Direct3D9</OPTION><OPTION NAME=\"CURRENT_LANGUAGE\">en</OPTION></CONFIG>";
}

struct SPlaceTimes {
    double fadeEndToFirstFrame = -1, longestFadeFrame = -1;
    int fadeFrames = 0;
};

// Plays the start map through the real shell, uses its switcher and times the fade-out's frames and the
// turn from the fade-out's end to the location's first presented frame.
SPlaceTimes SwitchToPlace(const std::string& folder)
{
    SPlaceTimes times;
    const std::string configPath = folder + "/place";
    const std::string rootPaths = folder + "/Game";
    {
        CGameServices game;
        SEngineStartParams params;
        params.configPath = configPath.c_str();
        params.rootPaths = rootPaths.c_str();
        game.SetStartOverrides(params);
        // Every turn advances the clock by one sixtieth of a second.
        game.SetTimerClock(&FakeCounter, 60);
        Application app(game);
        if (app.Init(nullptr, u"")) {
            Win32::ShowAppWindow(app.GetWindow(), Win32::SHOW_NORMAL);
            game.ResetTimer();
            Win32::Message message;
            enum { kWaiting, kFading, kSwitching } phase = kWaiting;
            Clock::time_point fadeEnd;
            int settle = 0;
            for (int turn = 0; turn < 20000; ++turn) {
                g_now += 1;
                const auto a = Clock::now();
                if (!app.RunTurn(message))
                    break;
                const auto b = Clock::now();
                if (message.message != Win32::MSG_NULL) {
                    message = Win32::Message{};
                    continue;
                }
                // Turns are paced at 60 a second, as a display's refresh paces a game's frames.
                std::this_thread::sleep_until(a + std::chrono::microseconds(16667));
                const std::shared_ptr<CProject>& project = game.GetProject();
                auto node = project ? project->GetCurrentNode() : nullptr;
                if (phase == kWaiting) {
                    // A few frames on the start map once its start-up is done, then the switcher is used.
                    if (node && node->GetName() == "Start" && !project->HasStartupJob() && ++settle == 10) {
                        auto switcher = CastByClassDescriptor<CHierarchySwitcher>(
                            project->GetActiveMap()->FindObjectByPath("Scene.Go"));
                        if (!switcher)
                            break;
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
                    break;
                }
            }
        }
    }
    Win32::ShutdownWindowing();
    return times;
}

// The limit any loader meets: the same PNG files decoded one after another by stb_image; milliseconds.
double DecodePlacePicturesSerially()
{
    const auto a = Clock::now();
    for (const auto& [name, bytes] : PlacePictures().files) {
        int w = 0, h = 0, components = 0;
        stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                int(bytes.size()), &w, &h, &components, 4);
        stbi_image_free(pixels);
    }
    return Ms(a, Clock::now());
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

    const std::string place = std::filesystem::temp_directory_path().string() + "/tovik_bench_place";
    std::filesystem::remove_all(place);
    WritePlaceFixture(place);
    std::vector<double> firstFrames, longest, serial;
    int fadeFrames = 0;
    for (int i = 0; i < kRuns; ++i) {
        const SPlaceTimes t = SwitchToPlace(place);
        firstFrames.push_back(t.fadeEndToFirstFrame);
        longest.push_back(t.longestFadeFrame);
        fadeFrames = t.fadeFrames;
        serial.push_back(DecodePlacePicturesSerially());
    }
    std::printf("switch to a location of a 1920x1080 background and %d PNG sprites, %u cores usable:\n",
                kSprites, GetUsableProcessorCount());
    std::printf("  fade-out end to the location's first frame: %8.2f ms   limit 500 ms; the same pictures "
                "decoded one after another by stb_image: %8.2f ms\n",
                Median(firstFrames), Median(serial));
    std::printf("  longest of the fade-out's %d frames:       %8.2f ms   limit 33 ms\n", fadeFrames,
                Median(longest));
    std::filesystem::remove_all(place);
    return 0;
}
