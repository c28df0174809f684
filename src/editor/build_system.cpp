// The build system: the build file's name, its loading or first creation, and the lookup and creation of
// builds with their resource-set groups.
#include "editor/build_system.h"

#include "core/config.h"
#include "core/stream.h"
#include "core/zull.h"
#include "editor/build_settings.h"
#include "editor/resource_progress.h"
#include "filesystem/file_system.h"
#include "hierarchy/hierarchy.h"

namespace Tovik {

namespace {

// Finds or makes the project's build tree at construction and keeps weak handles to its two
// definition nodes, one for builds and one for resource-set groups. GetBuild searches the first
// and passes a missing default name to CreateBuild, which adds a node under both and links them.
// When construction stops early, no tree exists: Save answers false and GetBuild null.
// CBuildResourceSetsReader copies a finished build's values into plain structures.
constexpr size_t kProjectTail = 11;

} // namespace

// Only the length is tested, not the ending itself. "game.zullproject" has 16 characters, so the
// first 5, "game.", are kept and the result is "game.tovikbuilds".
std::string MakeBuildFileName(const std::string& projectFile)
{
    if (projectFile.size() < kProjectTail)
        return std::string();
    return projectFile.substr(0, projectFile.size() - kProjectTail) + "tovikbuilds";
}

CBuildSystem::CBuildSystem(const std::string& folder)
{
    IZull* engine = GetEngine();
    auto config = engine ? engine->GetConfig() : nullptr;
    auto files = engine ? engine->GetFileSystem() : nullptr;
    std::string project;
    if (!config || !files || !config->GetString("STARTUP_PROJECT", project))
        return;
    m_fileName = MakeBuildFileName(project);
    if (m_fileName.empty())
        return;
    m_hierarchy = engine->CreateHierarchy(true);
    if (files->FileExists(m_fileName)) {
        m_hierarchy->Load(m_fileName, true);
        m_loaded = true;
        auto root = m_hierarchy->HasRoot() ? m_hierarchy->GetRoot() : nullptr;
        if (root) {
            // The spelling "Definitons" is part of the lookup key and must match the names
            // CreateDefaultConfiguration gives, or saved trees would load with empty handles.
            m_resourceSets = CastByClassDescriptor<CBuildSettings_ResSetDefinitions>(
                root->FindChild("ResourcesSetsDefinitons"));
            m_builds =
                CastByClassDescriptor<CBuildSettings_BuildDefinitions>(root->FindChild("BuildsDefinitons"));
        }
        return;
    }
    CreateDefaultConfiguration();
    // Runs only when no build file exists yet, so an empty folder is replaced here by the one that
    // holds the project.
    Save(folder.empty() ? files->GetSearchFolderOf(project) : folder);
}

CBuildSystem::~CBuildSystem()
{
    // Only a tree read from a file is cleared explicitly; one made by CreateDefaultConfiguration
    // is just released with the pointer.
    if (m_hierarchy && m_loaded)
        m_hierarchy->Clear();
}

void CBuildSystem::CreateDefaultConfiguration()
{
    auto root = m_hierarchy->CreateObjectByClassName("BuildSystemConfiguration", "CHierarchyRoot", nullptr);
    if (!root)
        return;
    root->SetName("BuildSystemConfiguration");
    m_hierarchy->SetName("BuildSystemConfiguration");
    m_resourceSets = CastByClassDescriptor<CBuildSettings_ResSetDefinitions>(
        root->CreateChild("ResourcesSetsDefinitons", "CBuildSettings_ResSetDefinitions"));
    m_builds = CastByClassDescriptor<CBuildSettings_BuildDefinitions>(
        root->CreateChild("BuildsDefinitons", "CBuildSettings_BuildDefinitions"));
}

bool CBuildSystem::Save(const std::string& folder)
{
    IZull* engine = GetEngine();
    auto files = engine ? engine->GetFileSystem() : nullptr;
    if (!m_hierarchy || !files)
        return false;
    auto writer = OpenEditorWriter(*files, m_fileName, folder);
    if (!writer)
        return false;
    m_hierarchy->SaveXmlStream(writer);
    // Success means the writer's position has moved past zero, so a save that produced no bytes
    // counts as failed.
    return writer->Tell() > 0;
}

std::shared_ptr<CBuildSettings_Build> CBuildSystem::GetBuild(const std::string& name)
{
    auto builds = m_builds.lock();
    if (!builds || !m_hierarchy)
        return nullptr;
    if (auto build = CastByClassDescriptor<CBuildSettings_Build>(builds->FindChild(name)))
        return build;
    // A prefix test: "default" and "default_mac" both pass, while a shorter name such as "def"
    // does not. The new build joins the tree in memory; nothing here saves it.
    if (name.compare(0, 7, "default") == 0)
        return CreateBuild(name);
    return nullptr;
}

std::shared_ptr<CBuildSettings_Build> CBuildSystem::CreateBuild(const std::string& name)
{
    auto builds = m_builds.lock();
    auto sets = m_resourceSets.lock();
    if (!builds || !sets)
        return nullptr;
    auto build =
        CastByClassDescriptor<CBuildSettings_Build>(builds->CreateChild(name, "CBuildSettings_Build"));
    if (!build)
        return nullptr;
    // Set before ApplyPlatformDefaults, so that the defaults can depend on it. "default_mac" gets
    // 1, any other name 0.
    build->SetPlatform(name == "default_mac" ? 1 : 0);
    build->SetMultivalueGroups({});
    build->ApplyPlatformDefaults();
    auto group = CastByClassDescriptor<CBuildSettings_ResSetGroup>(
        sets->CreateChild(name, "CBuildSettings_ResSetGroup"));
    if (group) {
        // A resource set takes its platform from its parent group, so the group must have it
        // before "all" receives its defaults below.
        group->SetTargetPlatform(build->GetPlatform());
        group->CreateChild("all", "CBuildSettings_ResourcesSet");
    }
    // The lookup of "all" goes through the build's group, so the link has to come first.
    build->SetResourcesSetsGroup(group);
    if (auto all = build->GetResourcesSet("all"))
        all->ApplyPlatformDefaults();
    return build;
}

void CBuildResourceSetsReader::Read(const CBuildSettings_Build& build, std::vector<SBuildResourceSet>& sets,
                                    std::vector<std::string>& multivalueGroups) const
{
    sets.clear();
    multivalueGroups = build.GetMultivalueGroups();
    const unsigned count = build.GetResourcesSetCount();
    for (unsigned i = 0; i < count; ++i) {
        auto set = build.GetResourcesSet(i);
        // An index whose direct child is no resource set gives null and is skipped, so a position
        // in sets need not equal the child's index.
        if (!set)
            continue;
        SBuildResourceSet values;
        values.supportedDevices = set->GetSupportedDevices();
        values.textFiles = set->GetTextFiles();
        values.useCustomMultivalueGroups = set->GetMultivalueGroups(values.customMultivalueGroups);
        values.fontsDefinitionsFile = set->GetFontsDefinitionsFile();
        values.videoContainer = set->GetVideoSettings().container;
        // Nine is the number of scene types a texture set holds, indices 0 to 8.
        for (unsigned scene = 0; scene < 9; ++scene)
            values.maxZoomFactors[scene] = set->GetMaxZoomFactor(scene);
        sets.push_back(std::move(values));
    }
}

} // namespace Tovik
