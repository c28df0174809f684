// The new resource information manager: the resources file beside the startup project, the refresh with
// its two sweeps (the file index, then the maps of the project one game content at a time), the one
// registration step every name goes through, and the mirror of the registry in the resources hierarchy.
#include "editor/new_resource_manager.h"

#include "editor/property_walk.h"

#include "core/config.h"
#include "core/stream.h"
#include "core/zull.h"
#include "filesystem/file_system.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/hierarchy_object.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "reflection/property.h"
#include "reflection/type_info.h"

#include <algorithm>

namespace Tovik {

namespace {

// The number of characters cut from the end of the startup project's name before "resources" is
// appended. A name of 20 characters keeps its first 13.
constexpr size_t kResourcesTail = 7;

// Null while there is no engine or it has no file system, so callers test the result before use.
std::shared_ptr<IFileSystem> EngineFiles()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetFileSystem() : nullptr;
}

// Only a true result makes out meaningful; a missing engine, config or entry gives false.
bool ReadStartupProject(std::string& out)
{
    IZull* engine = GetEngine();
    auto config = engine ? engine->GetConfig() : nullptr;
    return config && config->GetString("STARTUP_PROJECT", out);
}

// Ties a loaded map to its project node, so that the caller of gatherGroup decides when the map is
// cleared.
struct SMapEntry {
    std::shared_ptr<CProject_Hierarchy> node;
    std::shared_ptr<CHierarchy> hierarchy;
    bool noResGroup = false;
};

} // namespace

CNewResourceInformationManager::CNewResourceInformationManager() = default;
CNewResourceInformationManager::~CNewResourceInformationManager() = default;

// Leaves m_resources null when the project's name, the engine or the file system cannot be had, so
// a later call tries again. Otherwise it loads the existing file, or builds the starting groups
// and writes them out at once.
void CNewResourceInformationManager::LoadResources()
{
    std::string project;
    // At least one character has to remain after the cut; without this test the subtraction below
    // would wrap around for a shorter name.
    if (!ReadStartupProject(project) || project.size() < kResourcesTail + 1)
        return;
    m_resourcesFileName = project.substr(0, project.size() - kResourcesTail) + "resources";
    IZull* engine = GetEngine();
    auto files = EngineFiles();
    if (!engine || !files)
        return;
    m_resources = engine->CreateHierarchy(true);
    if (files->FileExists(m_resourcesFileName)) {
        m_resources->Load(m_resourcesFileName, true);
        return;
    }
    auto root = m_resources->CreateObjectByClassName("resources", "CProject_ResourcesRoot", nullptr);
    if (root) {
        if (auto textures = root->CreateChild("textures", "CProject_TextureResources"))
            for (const char* state : {"missing", "used", "unused"})
                textures->CreateChild(state, "CProject_TextureResources");
    }
    // With no folder chosen, the new file goes to the search folder in which the project itself
    // was found.
    SaveTo(m_resourcesFolder.empty() ? files->GetSearchFolderOf(project) : m_resourcesFolder);
}

void CNewResourceInformationManager::SaveTo(const std::string& folder)
{
    // Cleared first, so that each early return below counts as a failed save.
    m_lastSaveOk = false;
    auto files = EngineFiles();
    if (!m_resources || !files || m_resourcesFileName.empty())
        return;
    auto writer = OpenEditorWriter(*files, m_resourcesFileName, folder);
    if (!writer)
        return;
    m_resources->SaveXmlStream(writer);
    // A writer that opened but received nothing is a failure too.
    m_lastSaveOk = writer->Tell() > 0;
}

// Loads on the first request. The result is still null when LoadResources could not find out the
// project, so callers have to test it.
std::shared_ptr<CHierarchy> CNewResourceInformationManager::GetResourcesHierarchy()
{
    if (!m_resources)
        LoadResources();
    return m_resources;
}

// With nothing loaded there is nothing to save, so this only loads; LoadResources itself writes
// the file when there was none.
void CNewResourceInformationManager::SaveResources()
{
    if (!m_resources) {
        LoadResources();
        return;
    }
    SaveTo(m_resourcesFolder);
}

ResourceInfoPtr CNewResourceInformationManager::FindResource(const std::string& name)
{
    auto it = m_registry.find(name);
    return it == m_registry.end() ? nullptr : it->second;
}

// The order of the steps matters. The file index is rebuilt first because both sweeps ask it for
// files, the file sweep registers what exists before the maps add their usages, and the resources
// hierarchy is matched last, against the finished registry. The registry is not emptied here, so
// records of an earlier refresh stay.
void CNewResourceInformationManager::Refresh(const std::shared_ptr<CProject>& project)
{
    m_progress.Begin();
    m_current = 0.0f;
    std::string autoRefresh;
    IZull* engine = GetEngine();
    auto config = engine ? engine->GetConfig() : nullptr;
    // The setting to put back is taken from the config, not from the file system: anything but
    // "1", or no entry, leaves the automatic refresh off afterwards.
    const bool restoreAutoRefresh =
        config && config->GetString("FileSystem.AutoRefreshMap", autoRefresh) && autoRefresh == "1";
    auto files = EngineFiles();
    if (files) {
        files->SetAutoRefresh(false);
        files->Rebuild(nullptr);
    }
    if (!m_resources)
        LoadResources();
    // Has to run before the maps: a record first made by a map's usage starts as missing even when
    // its file exists, while one made here starts as unused.
    GatherFromFileSystem();
    GatherFromHierarchies(project);
    SyncResourcesHierarchy();
    if (files)
        files->SetAutoRefresh(restoreAutoRefresh);
    m_progress.End(m_current);
}

void CNewResourceInformationManager::GatherFromFileSystem()
{
    auto files = EngineFiles();
    if (!files)
        return;
    std::vector<std::string> names;
    // An empty usage marks a name as coming from the file index. Names already registered are
    // skipped, among them those that an earlier file of this loop brought in as dependencies.
    files->GetFileList(names);
    for (const std::string& name : names)
        if (m_registry.find(name) == m_registry.end())
            AddResourceReference(name, SResourceUsage{});
}

// Each name from outside starts with an empty expansion path; only the recursion in AddReference
// hands a filled one on.
void CNewResourceInformationManager::AddResourceReference(const std::string& name,
                                                          const SResourceUsage& usage)
{
    std::vector<const CResourceInfo*> expanding;
    AddReference(name, usage, expanding);
}

// Finds or makes the record of the name, adds the usage to it, then does the same for each name it
// depends on. The usage is handed down unchanged, so an object that uses a script also counts as a
// user of whatever the script names.
void CNewResourceInformationManager::AddReference(const std::string& name, const SResourceUsage& usage,
                                                  std::vector<const CResourceInfo*>& expanding)
{
    if (name.empty()) {
        // An empty name with an object and no property asks for the object's fonts; other empty names
        // name nothing.
        if (!usage.property && usage.object)
            AddFontReferences(usage);
        return;
    }
    const bool fromFileIndex = usage.IsEmpty();
    auto files = EngineFiles();
    // One look-up serves both the find and the insertion of a new record.
    auto slot = m_registry.lower_bound(name);
    // lower_bound gives the first key not below the name, so the name is listed when it is not
    // below that key either. With "a" and "c" registered, "b" gets the slot of "c", is below it
    // and so not listed, and the slot serves as the hint for inserting it.
    const bool listed = slot != m_registry.end() && !m_registry.key_comp()(name, slot->first);
    ResourceInfoPtr record = listed ? slot->second : nullptr;
    if (!record) {
        record = CreateResourceInfo(ClassifyResourceName(name, usage.object, usage.property));
        // A name for which no record can be made is left out of the registry together with its
        // usage.
        if (!record)
            return;
        record->SetName(name);
        const std::string redirect = record->GetRedirectName();
        // A redirecting record is never stored: it is dropped here, and the name it points to
        // receives the usage instead.
        if (!redirect.empty()) {
            AddReference(redirect, usage, expanding);
            return;
        }
        if (files && files->FileExists(name)) {
            record->SetPath(files->GetFileEntry(name).name);
            record->SetInLanguageRoot(files->IsLocalized(name));
        }
        // A name from the file index has no user yet, while one first met in a map was not
        // registered by the file sweep.
        record->SetState(fromFileIndex ? RESOURCE_UNUSED : RESOURCE_MISSING);
        if (listed)
            slot->second = record;
        else
            m_registry.emplace_hint(slot, name, record);
    }
    if (usage.object)
        record->AddUsage(usage);
    // A record whose dependencies lead back to itself is not expanded again while it is being expanded,
    // so a cycle of dependencies (a script naming itself, effects naming each other) ends.
    if (std::find(expanding.begin(), expanding.end(), record.get()) != expanding.end())
        return;
    // The list is the path from the first name down to this record, not a set of all records
    // visited. If A needs B and B needs A, the path is A, B when A comes up again: A gets the
    // usage and the recursion turns back. A record reached by two separate branches is expanded in
    // both.
    expanding.push_back(record.get());
    std::vector<std::string> dependencies;
    if (record->GetDependencies(dependencies)) {
        for (const std::string& dependency : dependencies) {
            // During the file sweep a dependency without a file is passed over, since it would be
            // registered as unused. It is registered as missing once a map's object leads to it.
            if (fromFileIndex && !(files && files->FileExists(dependency)))
                continue;
            AddReference(dependency, usage, expanding);
        }
    }
    // Has to match the push above on each way out, or the record would look as if it were still
    // being expanded when a sibling reaches it.
    expanding.pop_back();
}

// Registers the fonts an object draws with, each together with the text it is used for. Reached
// from AddReference through the empty name that GatherFromHierarchy sends once for each object.
void CNewResourceInformationManager::AddFontReferences(const SResourceUsage& usage)
{
    if (usage.property || !usage.object)
        return;
    std::vector<FontUsageRecord> fonts;
    usage.object->CollectFontUsage(fonts);
    for (const auto& [fontName, text] : fonts) {
        // Uses without a font name are gathered under one key of their own; other names are
        // lower-cased, so spellings that differ only in case share a record.
        const std::string key = fontName.empty() ? std::string("empty_font_name") : ToLowerUtf8(fontName);
        std::shared_ptr<CFontResourceInfo> font;
        auto it = m_registry.find(key);
        // The kind test is what makes the static cast valid. A record of another kind under the
        // same key gives way to a new font record.
        if (it != m_registry.end() && it->second->GetKind() == 4) {
            font = std::static_pointer_cast<CFontResourceInfo>(it->second);
        } else {
            font = std::make_shared<CFontResourceInfo>();
            font->SetName(key);
            font->SetState(RESOURCE_UNUSED);
            font->SetInLanguageRoot(true);
            if (it != m_registry.end())
                m_registry.erase(it);
            m_registry[key] = font;
        }
        font->AddUsage(usage);
        font->AddText(text);
    }
}

// The node is null for the project's own hierarchy. Objects no longer alive are skipped.
void CNewResourceInformationManager::GatherFromHierarchy(const std::shared_ptr<CProject>& project,
                                                         const HierarchyObjectPtr& node,
                                                         const std::shared_ptr<CHierarchy>& hierarchy)
{
    if (!hierarchy)
        return;
    std::vector<HierarchyObjectPtr> objects;
    hierarchy->CollectObjects(objects);
    // Every name of the map shares the node's facts, and every name of an object its full name.
    const SResourceNodeFacts facts = MakeResourceNodeFacts(node);
    std::string fullName;
    for (const auto& object : objects) {
        if (!object || !object->IsAlive())
            continue;
        fullName = object->GetFullName();
        // The usage points at facts and fullName, which are locals here, and fullName is
        // overwritten for the next object. Whoever keeps a usage must not keep these two pointers
        // beyond the call.
        SResourceUsage usage{project, node, hierarchy, object, nullptr, &facts, &fullName};
        // Asks for the object's fonts. It has to come before the loop below sets usage.property,
        // since AddReference takes an empty name as a font request only while no property is set.
        AddResourceReference(std::string(), usage);
        auto names = [](int kind) {
            // With the vector bit masked out, a list of names passes the same test as a single
            // name.
            const int element = kind & ~PROP_VECTOR;
            return element == PROP_STRING || element == PROP_FILENAME || element == PROP_FONTNAME ||
                   element == PROP_TEXT;
        };
        ForEachFilledPropertyOfKind(*object, names, [&](const std::shared_ptr<IProperty>& property) {
            usage.property = property;
            // A single value is one name, while a list gives one name for each element that yields
            // a text. Empty texts register nothing, as the property is set by now.
            if ((property->GetKind() & PROP_VECTOR) == 0) {
                AddResourceReference(property->AsString(), usage);
                return;
            }
            for (int j = 0; j < property->GetElementCount(); ++j) {
                std::string text;
                if (property->GetElementText(j, text))
                    AddResourceReference(text, usage);
            }
        });
    }
}

// Collects the project's nodes without repeats, then loads and gathers their maps one content type
// at a time, so that the maps of only one type are held beside the common ones.
void CNewResourceInformationManager::GatherFromHierarchies(const std::shared_ptr<CProject>& project)
{
    if (!project)
        return;
    IZull* engine = GetEngine();
    if (!engine)
        return;
    std::vector<std::shared_ptr<CProject_Hierarchy>> nodes;
    m_entriesTotal = 0;
    m_entriesDone = 0;
    // A node can turn up under several class names or again as the child of another; without this
    // test its map would be gathered twice.
    auto listed = [&nodes](const std::shared_ptr<CProject_Hierarchy>& node) {
        return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
    };
    for (const char* className : {"CProject_Location", "CProject_HUD", "CProject_InGameMenu",
                                  "CProject_Hierarchy", "CProject_CutScene"}) {
        auto cls = FindClassByName(className);
        auto found = cls ? project->FindObjectsOfClass(cls) : nullptr;
        if (!found)
            continue;
        // Counts the objects found, before repeats, children and nodes without a file are
        // considered, so the progress is an estimate and the end is reported as 1 separately.
        m_entriesTotal += int(found->Count());
        for (uint32_t i = 0; i < found->Count(); ++i) {
            auto node = CastByClassDescriptor<CProject_Hierarchy>(found->GetObjectAt(i));
            if (node && !listed(node))
                nodes.push_back(node);
            // Goes one level down only. The test of node ends the loop at once when the cast above
            // failed.
            for (unsigned c = 0; node && c < node->GetChildCount(); ++c) {
                auto child = CastByClassDescriptor<CProject_Hierarchy>(node->GetChildObject(c));
                if (child && !listed(child))
                    nodes.push_back(child);
            }
        }
    }

    // Loads all maps of the type before it gathers from the first, and returns them still loaded.
    auto gatherGroup = [&](int contentType) {
        std::vector<SMapEntry> entries;
        for (const auto& node : nodes) {
            if (CProject::GetContentTypeOf(node) != contentType)
                continue;
            std::string fileName;
            if (auto property = node->FindProperty("Filename", ""))
                fileName = property->AsString();
            if (fileName.empty())
                continue;
            SMapEntry entry{node, engine->CreateHierarchy(true), node->IsNoResGroup()};
            entry.hierarchy->SetForReading(true);
            entry.hierarchy->Load(fileName, true);
            entries.push_back(std::move(entry));
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            m_progress.Status("Gathering data from hierarchies... [" + std::to_string(i) + "/" +
                              std::to_string(entries.size()) + "]");
            ++m_entriesDone;
            m_current = m_entriesTotal > 0 ? float(m_entriesDone) / float(m_entriesTotal) : 1.0f;
            m_progress.Report(m_current);
            // A node marked this way is still loaded and counted in the progress, but its map adds
            // no usages.
            if (!entries[i].noResGroup)
                GatherFromHierarchy(project, entries[i].node, entries[i].hierarchy);
        }
        return entries;
    };

    // The maps of this type stay loaded while the others are gathered and are cleared last.
    std::vector<SMapEntry> common = gatherGroup(4);
    GatherFromHierarchy(project, nullptr, project->GetOwner());
    // The temporary that gatherGroup returns lives until its loop ends, so the maps of one type
    // are cleared before those of the next are loaded. Nodes of a content type not listed here or
    // above are not gathered.
    for (int type : {0, 1, 2}) {
        for (auto& entry : gatherGroup(type))
            entry.hierarchy->Clear();
    }
    for (auto& entry : common)
        entry.hierarchy->Clear();
    m_current = 1.0f;
    m_progress.Report(m_current);
}

// Matches both ways: nodes are first bound to the records of their names, and childless nodes
// without a record are deleted; then each record brings its own node up to date. The root and
// groups that have children stay even without a record.
void CNewResourceInformationManager::SyncResourcesHierarchy()
{
    if (!m_resources)
        return;
    std::vector<HierarchyObjectPtr> objects;
    m_resources->CollectObjects(objects);
    for (const auto& object : objects) {
        // The list was taken before the loop, so a deletion made in an earlier turn may have left
        // an object dead or without an owner.
        if (!object || !object->IsAlive() || !object->GetOwner())
            continue;
        auto record = FindResource(ToLowerUtf8(object->GetName()));
        if (record)
            record->BindProjectNode(object);
        else if (object->GetChildCount() == 0 && object->GetParentObject())
            m_resources->DeleteObject(object);
    }
    auto root = m_resources->GetRoot();
    // Records with a node first (they may move and rename nodes), then, with the hierarchy indexing the
    // names of each group's children, the records whose nodes are made anew.
    auto bound = [](const ResourceInfoPtr& record) {
        // A node that has been taken out of its hierarchy has no owner and counts as none, which
        // sends its record to the second pass.
        auto node = record->GetProjectNode();
        return node && node->GetOwner();
    };
    for (const auto& [name, record] : m_registry)
        if (bound(record))
            record->SyncProjectNode(m_resources, root);
    // Stays in force to the end of the method. It must not be opened before the first pass, whose
    // moves and renames would change the names being indexed.
    CHierarchy::CNamingScope naming(*m_resources);
    for (const auto& [name, record] : m_registry)
        if (!bound(record))
            record->SyncProjectNode(m_resources, root);
}

} // namespace Tovik
