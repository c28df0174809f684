// The generated game of the save benchmarks: identifiers of their own for every object, switchers without a
// fade, and locations of many panels in groups of 50, as map text; and the game started from its files.
#pragma once

#include "core/zull.h"
#include "filesystem/package.h"
#include "project/profile_services.h"
#include "project/project.h"
#include "project/project_loader.h"
#include "support/map_xml.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TovikBench {

using SaveBenchClock = std::chrono::steady_clock;

inline double Ms(SaveBenchClock::time_point a, SaveBenchClock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Every object has an identifier of its own, as in a real map: the number goes into the two 16-bit words
// (the bytes of the text form's last eight places would wrap after 255 objects).
inline std::string SaveBenchGuid(int map, int n)
{
    return std::to_string(9100 + map) + ":" + std::to_string(n % 65536) + ":" +
           std::to_string(1 + n / 65536) + ":0:0:0:0:0:0:0:1";
}

inline std::string SaveBenchSwitcher(int map, int n, const std::string& name, const std::string& target)
{
    return TovikTest::NoFadeSwitcher(name, SaveBenchGuid(map, n), target, "10");
}

// The panels of a location: `count` of them in groups of 50, each with a few fields set; identifiers from
// `n` on in the map's numbers.
inline std::string SaveBenchPanels(int map, int count, int n = 10)
{
    using TovikTest::Object;
    using TovikTest::Property;
    std::string groups;
    for (int first = 0; first < count; first += 50) {
        std::string panels;
        for (int i = first; i < std::min(count, first + 50); ++i)
            panels += Object("Item" + std::to_string(i), "CPanel", SaveBenchGuid(map, n++),
                             Property("Position", std::to_string(i % 1024) + ":" + std::to_string(i % 768)) +
                                 Property("Width", "32") + Property("Height", "32") +
                                 Property("Color", "1:0.5:0.25:1"));
        groups += Object("Group" + std::to_string(first), "CHierarchyObject2D", SaveBenchGuid(map, n++), "",
                         panels);
    }
    return groups;
}

// Packs the game's files (names and bytes, "bench.zullproject" among them) into "Game" in the folder and
// starts the engine over it on the null renderer, the player's files in "profile/" there; the project
// loaded and played to its start-up map, or empty (the engine may then be running: DestroyEngine ends it).
inline std::shared_ptr<Tovik::CProject>
StartSaveBenchGame(const std::filesystem::path& dir,
                   const std::vector<std::pair<std::string, std::string>>& files)
{
    namespace fs = std::filesystem;
    fs::create_directories(dir / "staging");
    Tovik::CPackageCreator creator;
    for (const auto& [name, bytes] : files) {
        const fs::path source = dir / "staging" / name;
        std::ofstream(source, std::ios::binary) << bytes;
        creator.GetFiles().push_back(
            std::make_shared<Tovik::CPackageFileInfo>(source.string(), name, uint32_t(bytes.size())));
    }
    if (!creator.Save((dir / "Game").string()))
        return nullptr;
    std::ofstream(dir / "bench.zull") << "<CONFIG/>";
    const std::string configPath = (dir / "bench").string(), rootPaths = (dir / "Game").string();
    Tovik::SEngineStartParams params;
    params.configPath = configPath.c_str();
    params.rootPaths = rootPaths.c_str();
    params.rendererType = "Null";
    Tovik::IZull* engine = Tovik::CreateEngine(params);
    if (!engine)
        return nullptr;
    // The fixed test profile keeps the slots in the scratch folder, away from the player's own.
    Tovik::UseFixedTestProfile().SetFolder((dir / "profile").string() + "/");
    auto game = Tovik::LoadProject(*engine, "bench.zullproject", 0, false);
    if (!game)
        return nullptr;
    game->Start();
    game->LoadStartup();
    while (game->HasStartupJob())
        game->Update(0.0);
    return game;
}

} // namespace TovikBench
