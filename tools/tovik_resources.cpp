// The resource tool: runs the editor's build settings and resource managers over a game folder without an
// editor, and writes into an output folder the project's build file (with its default builds), its
// resources hierarchy, the used-texture dump and the reports "texturesDump.html", "hoItems.html" (with
// the items' images in "images/"), "missingTexts.html", "usedSoundsAndMusic.html" and "usedTexts.xml".
// It fails when the project uses a texture or a text key that does not exist, naming each.
//
//     tovik_resources <game folder> <project file> <output folder> [language]
//
// The game folder is the project's root folder of loose files (for example demo/Game); its language
// folders and its game variables ("game.json") lie beside it (demo/Game_en). Nothing is written into the
// game folder.
#include "core/stream.h"
#include "core/stream_file.h"
#include "core/xml.h"
#include "core/zull.h"
#include "editor/build_system.h"
#include "editor/map_ways.h"
#include "editor/new_resource_manager.h"
#include "editor/resource_info_manager.h"
#include "editor/texture_info_manager.h"
#include "filesystem/file_system.h"
#include "filesystem/locale_system.h"
#include "filesystem/spreadsheet.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "platform/log.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "reflection/property.h"
#include "reflection/type_info.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

Tovik::LogSinkFn g_previousSink = nullptr;
std::set<std::string> g_printed;

// The engine's errors (a texts file it refuses, a damaged map) are the tool's messages too, printed before
// what the tool finds; the rest goes where the engine's log goes (standard error with TOVIK_LOG=1). The
// reports read each map once apiece, so a map's warning or error would come once a report: each message is
// printed the first time only.
void PrintLog(const void* sender, int level, const char* file, int line, const char* function,
              const char* message)
{
    if (!g_printed.insert(std::to_string(level) + ':' + message).second)
        return;
    if (level >= Tovik::LOG_ERROR)
        std::fprintf(stderr, "tovik_resources: error: %s\n", message);
    else if (g_previousSink)
        g_previousSink(sender, level, file, line, function, message);
}

std::string Option(const std::string& name, const std::string& value)
{
    std::string escaped;
    Tovik::EncodeXmlEntities(value, escaped);
    return "  <OPTION NAME=\"" + name + "\">" + escaped + "</OPTION>\n";
}

// The tool's own configuration: the project, loose files only, the null renderer, no sound.
bool WriteConfig(const std::filesystem::path& path, const std::string& project, const std::string& language)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\"?>\n<CONFIG>\n"
        << Option("STARTUP_PROJECT", project) << Option("FileSystem.NoPacks", "1")
        << Option("RendererType", "Null") << Option("CURRENT_LANGUAGE", language) << "</CONFIG>\n";
    return bool(out);
}

// Prints every text key of the map that the localisation lacks and counts them. An edit box's "Valid
// Charset" is a key or, when no text has that key, the characters themselves, so it is never missing.
int ReportMissingTexts(Tovik::IZull& engine, const std::string& mapName, Tovik::CHierarchy& map)
{
    auto locale = engine.GetLocaleSystem();
    std::vector<Tovik::HierarchyObjectPtr> objects;
    map.CollectObjects(objects);
    int missing = 0;
    for (const auto& object : objects) {
        for (unsigned i = 0; i < object->GetPropertyCount(); ++i) {
            auto property = object->GetProperty(i);
            if (!property || property->GetKind() != Tovik::PROP_TEXT ||
                !Tovik::CHierarchy::IsRequiredTextKeyField(property->GetName()))
                continue;
            const std::string key = property->AsString();
            if (key.empty() || (locale && locale->HasText(key)))
                continue;
            std::fprintf(stderr, "tovik_resources: %s: %s, \"%s\": no text has the key \"%s\"\n",
                         mapName.c_str(), object->GetFullName().c_str(), property->GetFullName().c_str(),
                         key.c_str());
            ++missing;
        }
    }
    return missing;
}

int CheckTexts(Tovik::IZull& engine, const std::string& project, Tovik::CProject& root)
{
    // A texts file the game refuses leaves it without its texts: its cause is printed above, and no key is
    // listed as missing for it, which would name every key of the game.
    auto locale = std::dynamic_pointer_cast<Tovik::CLocaleSystem>(engine.GetLocaleSystem());
    if (locale && !locale->GetUnreadTextFiles().empty()) {
        for (const std::string& name : locale->GetUnreadTextFiles())
            std::fprintf(stderr,
                         "tovik_resources: the texts file %s cannot be read (see the error above), so the "
                         "game has none of its texts; no text key is checked\n",
                         name.c_str());
        return int(locale->GetUnreadTextFiles().size());
    }
    int missing = 0;
    if (auto nodes = root.FindObjectsOfClass(Tovik::CProject_Hierarchy::GetStaticClass())) {
        for (uint32_t i = 0; i < nodes->Count(); ++i) {
            auto node = Tovik::CastByClassDescriptor<Tovik::CProject_Hierarchy>(nodes->GetObjectAt(i));
            if (!node || node->GetFileName().empty())
                continue;
            auto map = engine.CreateHierarchy(true);
            map->SetForReading(true);
            map->Load(node->GetFileName(), true);
            missing += ReportMissingTexts(engine, node->GetFileName(), *map);
            map->Clear();
        }
    }
    if (auto own = root.GetOwner())
        missing += ReportMissingTexts(engine, project, *own);
    return missing;
}

// The ways between the places of the game map that a back switcher loses, which only the files of the
// whole game tell: every map and project file of the folder, read as the pack tool reads them.
void CheckMapWays(const std::filesystem::path& game)
{
    std::vector<Tovik::SGameFileDocument> documents;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(game, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::string extension = it->path().extension().string();
        if (extension != ".zullmap" && extension != ".zullproject")
            continue;
        auto input = std::make_shared<Tovik::CStreamReader>(it->path().string());
        if (std::shared_ptr<Tovik::IXMLNode> document = input->Open() ? Tovik::LoadXml(input) : nullptr)
            documents.push_back({it->path().string(), document});
    }
    Tovik::WarnOfWaysLostToBackSwitchers(documents);
}

int Run(Tovik::IZull& engine, const std::string& project, const std::string& output)
{
    using namespace Tovik;
    int failures = 0;
    auto files = engine.GetFileSystem();
    if (!files->FileExists(project)) {
        std::fprintf(stderr, "tovik_resources: the game folder holds no project file %s\n", project.c_str());
        return 1;
    }

    // The build settings: the build file with the two default builds and their resource sets.
    CBuildSystem builds(output);
    builds.GetBuild("default_pc");
    builds.GetBuild("default_mac");
    if (!builds.Save(output)) {
        std::fprintf(stderr, "tovik_resources: cannot write %s\n", builds.GetFileName().c_str());
        ++failures;
    }

    // The resources hierarchy: every resource of the project, then its texture branch with the texture
    // manager's finer view, saved once.
    auto projectMap = engine.CreateHierarchy(true);
    projectMap->Load(project, true);
    auto root = projectMap->HasRoot() ? CastByClassDescriptor<CProject>(projectMap->GetRoot()) : nullptr;
    if (!root) {
        std::fprintf(stderr, "tovik_resources: %s is not a readable project\n", project.c_str());
        return 1;
    }
    CNewResourceInformationManager resources;
    resources.SetResourcesFolder(output);
    resources.Refresh(root);
    auto textures = engine.GetTextureInformationManager();
    textures->SetReportFolder(output);
    if (auto hierarchy = resources.GetResourcesHierarchy())
        textures->UpdateResourcesHierarchy(hierarchy, projectMap);
    resources.SaveResources();
    if (!resources.LastSaveSucceeded()) {
        std::fprintf(stderr, "tovik_resources: cannot write the resources hierarchy\n");
        ++failures;
    }
    if (auto dump = OpenEditorWriter(*files, "usedtextures.dump", output))
        textures->WriteUsedTextures(dump);
    for (const std::string& error : textures->GetErrors()) {
        std::fprintf(stderr, "tovik_resources: %s\n", error.c_str());
        ++failures;
    }

    // The usage reports.
    auto usage = engine.GetResourceInformationManager();
    usage->SetReportFolder(output);
    for (const auto& [name, descriptor] : textures->GetUsedTextureMap())
        usage->AddUsedName(name);
    usage->ScanProjectAndReport(project);
    failures += CheckTexts(engine, project, *root);
    projectMap->Clear();
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr,
                     "usage: tovik_resources <game folder> <project file> <output folder> [language]\n");
        return 2;
    }
    std::error_code error;
    const std::filesystem::path game = std::filesystem::absolute(argv[1], error);
    const std::filesystem::path output = std::filesystem::absolute(argv[3], error);
    if (!std::filesystem::is_directory(game)) {
        std::fprintf(stderr, "tovik_resources: %s is no folder\n", argv[1]);
        return 2;
    }
    std::filesystem::create_directories(output, error);
    const std::filesystem::path config = output / "tovik_resources.zull";
    if (!WriteConfig(config, argv[2], argc == 5 ? argv[4] : "en")) {
        std::fprintf(stderr, "tovik_resources: cannot write %s\n", config.string().c_str());
        return 1;
    }
    const std::string configBase = (output / "tovik_resources").string();
    const std::string rootPaths = game.lexically_normal().string();
    // The tool draws nothing and opens no window, so it asks SDL for its dummy video driver (unless the
    // caller chose one): it then needs no display server, and on a machine without a desktop session SDL's
    // probe of Wayland does not print its complaint about XDG_RUNTIME_DIR.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    g_previousSink = Tovik::SetLogSink(&PrintLog);
    Tovik::SEngineStartParams params;
    params.configPath = configBase.c_str();
    params.rootPaths = rootPaths.c_str();
    // The game variables (the splash screen's pictures among them) lie beside the game folder, as they lie
    // beside the game's executable.
    std::filesystem::path folder = game.lexically_normal();
    if (!folder.has_filename())
        folder = folder.parent_path();
    const std::string variables = (folder.parent_path() / "game.json").string();
    if (std::filesystem::is_regular_file(variables, error))
        params.variablesPath = variables.c_str();
    params.rendererType = "Null";
    params.noSound = 1;
    params.noMusic = 1;
    Tovik::IZull* engine = Tovik::CreateEngine(params);
    if (!engine) {
        std::fprintf(stderr, "tovik_resources: the engine did not start: %s\n",
                     Tovik::GetStartupError().c_str());
        return 1;
    }
    CheckMapWays(game);
    const int result = Run(*engine, argv[2], output.lexically_normal().string());
    Tovik::DestroyEngine();
    return result;
}
