// The resource managers over a generated project of 50 maps (each a scene of 200 panels and 100 labels
// naming textures and text keys, some shared, some missing), beside plainly loading the same 50 maps: the
// texture information manager's gathering with its dump and report, the resource information manager's
// scan with its four reports, and the new resource information manager's refresh with its resources
// hierarchy. The managers load the maps they only read without drawables, and so do the plain loads, so
// that both do the same work. Each is timed in the thread's processor time as the median of several runs
// after a warm-up, and its ratio to the plain loads is printed; the program fails when a ratio passes 1.5. An
// optional argument sets the number of maps.
#include "core/stream.h"
#include "core/zull.h"
#include "editor/new_resource_manager.h"
#include "editor/resource_info_manager.h"
#include "editor/texture_info_manager.h"
#include "filesystem/file_system.h"
#include "hierarchy/hierarchy.h"
#include "project/project.h"

#include "bench_runs.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <time.h>

#include <unistd.h>

namespace {

int g_maps = 50;
constexpr int kPanels = 200;
constexpr int kLabels = 100;
constexpr double kLimit = 1.5;

void Write(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string Guid(int map, int n)
{
    return std::to_string(9000 + map) + ":1:1:0:0:0:0:0:0:" + std::to_string(n / 256) + ":" +
           std::to_string(n % 256);
}

std::string MapText(int m)
{
    std::string body;
    for (int i = 0; i < kPanels; ++i) {
        // A third of the textures are the map's own, the rest shared by every map; every 50th is missing.
        const std::string texture =
            i % 50 == 49 ? "missing_" + std::to_string(m) + "_" + std::to_string(i) + ".png"
            : i % 3 == 0 ? "map" + std::to_string(m) + "_" + std::to_string(i) + ".png"
                         : "shared_" + std::to_string(i % 40) + ".png";
        body += "<OBJECT NAME=\"Panel" + std::to_string(i) + "\" CLASSNAME=\"CPanel\" GUID=\"" +
                Guid(m, i + 2) + "\"><SCHEMA><PROPERTY NAME=\"Position\">" + std::to_string(i) + ":" +
                std::to_string(i % 7) + "</PROPERTY><PROPERTY NAME=\"Texture Name\">" + texture +
                "</PROPERTY></SCHEMA></OBJECT>";
    }
    for (int i = 0; i < kLabels; ++i)
        body += "<OBJECT NAME=\"Label" + std::to_string(i) + "\" CLASSNAME=\"CLabel\" GUID=\"" +
                Guid(m, kPanels + i + 2) + "\"><SCHEMA><PROPERTY NAME=\"Caption\">KEY_" + std::to_string(i) +
                "</PROPERTY></SCHEMA></OBJECT>";
    return "<?xml version=\"1.0\"?><HIERARCHY><OBJECT NAME=\"map" + std::to_string(m) +
           "\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + Guid(m, 0) +
           "\"><OBJECT NAME=\"Scene\" CLASSNAME=\"CScene2D\" GUID=\"" + Guid(m, 1) + "\">" + body +
           "</OBJECT></OBJECT></HIERARCHY>";
}

// The project, its maps, the textures they name (but the missing ones) and a dictionary of the keys.
void WriteGame(const std::filesystem::path& root)
{
    const auto game = root / "Game";
    std::filesystem::create_directories(game / "maps");
    std::filesystem::create_directories(game / "textures");
    std::filesystem::create_directories(root / "Game_en");
    std::string nodes;
    for (int m = 0; m < g_maps; ++m) {
        Write(game / "maps" / ("map" + std::to_string(m) + ".zullmap"), MapText(m));
        nodes += "<OBJECT NAME=\"Location" + std::to_string(m) +
                 "\" CLASSNAME=\"CProject_Location\" GUID=\"" + Guid(999, m + 2) +
                 "\"><SCHEMA><PROPERTY NAME=\"Filename\">map" + std::to_string(m) +
                 ".zullmap</PROPERTY></SCHEMA></OBJECT>";
        for (int i = 0; i < kPanels; i += 3)
            Write(game / "textures" / ("map" + std::to_string(m) + "_" + std::to_string(i) + ".png"), "png");
    }
    for (int i = 0; i < 40; ++i)
        Write(game / "textures" / ("shared_" + std::to_string(i) + ".png"), "png");
    Write(game / "bench.zullproject",
          "<?xml version=\"1.0\"?><HIERARCHY><OBJECT NAME=\"Bench\" CLASSNAME=\"CProject\" GUID=\"" +
              Guid(999, 1) + "\">" + nodes + "</OBJECT></HIERARCHY>");
    std::string rows;
    for (int i = 0; i < kLabels; i += 2)
        rows += "<Row><Cell><Data ss:Type=\"String\">KEY_" + std::to_string(i) +
                "</Data></Cell><Cell><Data ss:Type=\"String\">Text " + std::to_string(i) +
                "</Data></Cell></Row>";
    Write(root / "Game_en" / "text.xml",
          "<?xml version=\"1.0\"?><Workbook><Worksheet><Table>" + rows + "</Table></Worksheet></Workbook>");
    Write(root / "bench.zull",
          "<CONFIG><OPTION NAME=\"STARTUP_PROJECT\">bench.zullproject</OPTION>"
          "<OPTION NAME=\"FileSystem.NoPacks\">1</OPTION><OPTION NAME=\"CURRENT_LANGUAGE\">en"
          "</OPTION></CONFIG>");
}

// The thread's processor time (user and system, so the file calls count), which other work on a busy
// machine disturbs less than the clock on the wall.
double Now()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double Seconds(double from)
{
    return Now() - from;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace Tovik;
    if (argc > 1 && std::atoi(argv[1]) > 0)
        g_maps = std::atoi(argv[1]);
    const auto root =
        std::filesystem::temp_directory_path() / ("tovik_bench_resources_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    WriteGame(root);
    const std::string config = (root / "bench").string();
    const std::string roots = (root / "Game").string();
    const std::string out = (root / "out").string();
    SEngineStartParams params;
    params.configPath = config.c_str();
    params.rootPaths = roots.c_str();
    params.rendererType = "Null";
    params.noSound = 1;
    params.noMusic = 1;
    IZull* engine = CreateEngine(params);
    if (!engine) {
        std::fprintf(stderr, "the engine did not start: %s\n", GetStartupError().c_str());
        return 1;
    }
    auto projectMap = engine->CreateHierarchy(true);
    projectMap->Load("bench.zullproject", true);
    auto project = CastByClassDescriptor<CProject>(projectMap->GetRoot());

    constexpr int kRuns = 7;
    auto plainLoads = [&] {
        const double t0 = Now();
        for (int m = 0; m < g_maps; ++m) {
            auto map = engine->CreateHierarchy(true);
            map->SetForReading(true);
            map->Load("map" + std::to_string(m) + ".zullmap", true);
            map->Clear();
        }
        return Seconds(t0);
    };
    auto textures = engine->GetTextureInformationManager();
    textures->SetReportFolder(out);
    size_t used = 0, missing = 0;
    auto gathering = [&] {
        const double t0 = Now();
        textures->Gather(projectMap);
        textures->WriteTextureReport();
        used = textures->GetUsedTextureMap().size();
        missing = textures->GetMissingTextureMap().size();
        return Seconds(t0);
    };
    auto usage = engine->GetResourceInformationManager();
    usage->SetReportFolder(out);
    auto projectScan = [&] {
        const double t0 = Now();
        usage->ScanProjectAndReport("bench.zullproject");
        return Seconds(t0);
    };
    size_t records = 0;
    auto resourceRefresh = [&] {
        CNewResourceInformationManager resources;
        resources.SetResourcesFolder(out);
        const double t0 = Now();
        resources.Refresh(project);
        resources.SaveResources();
        records = resources.GetResources().size();
        return Seconds(t0);
    };
    // Each warmed up once, then all four take turns; the medians of each are compared.
    const std::vector<double> medians =
        TovikBench::InterleavedMedians(kRuns, {plainLoads, gathering, projectScan, resourceRefresh});
    const double plain = medians[0], texture = medians[1], scan = medians[2], refresh = medians[3];
    projectMap->Clear();
    DestroyEngine();
    std::filesystem::remove_all(root);

    std::printf(
        "%d maps of %d objects; plain loading of the maps: %.3f s of processor time (median of %d runs)\n",
        g_maps, kPanels + kLabels + 2, plain, kRuns);
    bool ok = true;
    const struct {
        const char* what;
        double seconds;
    } rows[] = {{"texture gathering, dump report", texture},
                {"project scan, four usage reports", scan},
                {"resource refresh, resources hierarchy", refresh}};
    for (const auto& row : rows) {
        const double ratio = row.seconds / plain;
        std::printf("%-40s %.3f s  %.2fx the plain loads%s\n", row.what, row.seconds, ratio,
                    ratio > kLimit ? "  (over the 1.5x limit)" : "");
        ok = ok && ratio <= kLimit;
    }
    std::printf("textures: %zu used, %zu missing; %zu resource records\n", used, missing, records);
    return ok ? 0 : 1;
}
