// The texture information manager: the gathering passes over the file index and the maps of a project,
// the used, unused and missing maps, progress, the used-texture dump and the HTML report, and the
// synchronisation of a resources hierarchy's "textures" branch.
#include "editor/texture_info_manager.h"

#include "editor/property_walk.h"

#include "core/config.h"
#include "core/game_variables.h"
#include "core/stream.h"
#include "core/string_utils.h"
#include "core/value_text.h"
#include "core/xml.h"
#include "core/zull.h"
#include "filesystem/file_system.h"
#include "game/items/item.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/hierarchy_object.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "project/project_resource_nodes.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "scenario/base_scene_2d.h"
#include "scenario/splash_screen.h"
#include "widgets/lipsync.h"
#include "widgets/widget_component.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace Tovik {

namespace {

// GatherFromHierarchy tests this bit in a property's flags and hands the result on as the
// descriptor's FlaggedProperty.
constexpr uint32_t kFlaggedPropertyFlag = 0x20000;
// The weights of the stages in the overall progress. The third stage never moves, so it has none: the
// weights that move sum to one, and a refresh (gathering and synchronisation) ends at 100.
constexpr float kStageWeights[CTextureInformationManager::STAGE_COUNT] = {0.1f / 1.05f, 0.8f / 1.05f, 0.0f,
                                                                          0.05f / 1.05f, 0.1f / 1.05f};

// Null when there is no engine, so callers test this one pointer before any file work.
std::shared_ptr<IFileSystem> TextureFiles()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetFileSystem() : nullptr;
}

// The characters a texture name pattern refuses before the full stop of the extension.
bool IsNameCharacter(char c)
{
    // The 9 is the length of the refused list; it has to change together with the list, or the
    // last characters go unchecked.
    return std::char_traits<char>::find("\\/:*?\"<>|", 9, c) == nullptr;
}

// The eight texture name patterns, tried in order: one or more file-name characters, a full stop and the
// extension, found anywhere in the name and compared case-sensitively (the pattern
// [^\\/:\*\?"<>\|]+[.]png and its like). A match needs no more than the one name character just before
// the full stop, so the names are scanned for that rather than run through a regular expression, which
// took a match-data allocation and a search per pattern for every reference of every map.
bool IsTextureName(const std::string& name)
{
    static constexpr std::string_view kExtensions[] = {"png", "jpg", "jpeg", "dds",
                                                       "bmp", "ogv", "webm", "tovikmovie"};
    for (std::string_view extension : kExtensions) {
        // The search starts at index 1, so there is always a character before the full stop:
        // ".png" alone is refused, and so is "ui/.png", whose preceding character is a slash. Only
        // the start of what follows is compared, so "a.png.bak" is accepted. "A.PNG" is not, which
        // is why references are lower-cased before they get here.
        for (std::size_t dot = name.find('.', 1); dot != std::string::npos; dot = name.find('.', dot + 1)) {
            if (IsNameCharacter(name[dot - 1]) && name.compare(dot + 1, extension.size(), extension) == 0)
                return true;
        }
    }
    return false;
}

std::string LowerAscii(std::string text)
{
    ToLowerAscii(text);
    return text;
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

HierarchyObjectPtr FindChildOfClass(const HierarchyObjectPtr& parent, const std::string& name)
{
    // Looks the child up by name alone. A null parent gives null, so calls can be nested to go
    // down several levels without a test at each.
    return parent ? parent->FindChild(name) : nullptr;
}

HierarchyObjectPtr EnsureStateGroup(const HierarchyObjectPtr& textures, const char* name)
{
    // An existing group is returned as it is, so calling this again for the same name adds
    // nothing.
    if (auto group = textures->FindChild(name))
        return group;
    return textures->CreateChild(name, "CProject_TextureResources");
}

// Renames an object that stands in a new node's way to the first free name + "_" + n.
void MoveAside(const HierarchyObjectPtr& object)
{
    // A copy, because SetName changes the name the attempts are built from. If "a.png_1" is
    // refused, the next try is "a.png_2" and not "a.png_1_2".
    const std::string name = object->GetName();
    for (int n = 1; n < 100000; ++n)
        if (object->SetName(name + "_" + std::to_string(n)))
            return;
}

// The inverse of the state numbers given by GetTextureState and GetTextureResourceState; the three
// must agree. An unknown number gives null, which MoveTextureResource takes as nothing to do.
const char* StateGroupName(int state)
{
    switch (state) {
    case 0:
        return "used";
    case 1:
        return "unused";
    case 2:
        return "missing";
    default:
        return nullptr;
    }
}

// Does not own the manager, so its maps and descriptors are freed with the last outside holder.
std::weak_ptr<CTextureInformationManager> s_textureManager;

} // namespace

// ---- descriptors ------------------------------------------------------------------------------------------

TextureDescriptor::TextureDescriptor(const std::string& name, bool flagged)
    : GivenName(name), Name(name), FlaggedProperty(flagged)
{
}

namespace {

// Appends the name unless the list holds it. A short list is searched from its end (the references of one
// map or one object follow each other); a long one keeps the hashes of its names, made when it grows long.
void AddName(std::vector<std::string>& names, std::unordered_set<std::size_t>& hashes,
             const std::string& name)
{
    constexpr std::size_t kSearched = 16;
    // Searches backwards, since a repeated name most likely stands near the end.
    auto known = [&] { return std::find(names.rbegin(), names.rend(), name) != names.rend(); };
    if (names.size() < kSearched) {
        if (!known())
            names.push_back(name);
        return;
    }
    const std::hash<std::string> hash;
    // The set is empty only the first time the list is found to hold 16 names or more; it is then
    // filled from the names already there. From that point names must be added through this
    // function alone, since one appended directly would have no hash here and could be listed
    // twice.
    if (hashes.empty())
        for (const std::string& listed : names)
            hashes.insert(hash(listed));
    // A new hash proves the name is new and saves the search. A known hash proves nothing, as two
    // names can share one, so the list is searched before the name is dropped.
    if (!hashes.insert(hash(name)).second && known())
        return;
    names.push_back(name);
}

} // namespace

void TextureDescriptor::AddGroup(const std::string& group)
{
    AddName(Groups, m_groupHashes, group);
}

void TextureDescriptor::AddObject(const std::string& fullName)
{
    AddName(Objects, m_objectHashes, fullName);
}

// ---- the manager ----------------------------------------------------------------------------------------

struct CTextureInformationManager::SReferrer {
    // Keeps a reference to the caller's pointer and takes no share in the object. The pointer must
    // outlive the referrer, as it does when the referrer is made inside the loop over the objects.
    explicit SReferrer(const HierarchyObjectPtr& o) : object(o) {}

    // The full name is built on first use, so objects whose properties refer to no texture never
    // pay for it. A separate flag marks it as made, so an empty full name is not built again
    // either.
    const std::string& FullName()
    {
        if (!named) {
            fullName = object->GetFullName();
            named = true;
        }
        return fullName;
    }

    // Copies the atlas factor of the scene that holds the object (the object itself when it is a scene)
    // into the descriptor; without such a scene the descriptor keeps its factor.
    void ApplySceneFactor(TextureDescriptor& descriptor)
    {
        // Set before the search, so an object without a scene is also looked up only once. The
        // object must not be null here; the callers test it first.
        if (!sceneLooked) {
            sceneLooked = true;
            if (auto scene = CastByClassDescriptor<CBaseScene2D>(
                    object->IsKindOf(CBaseScene2D::GetStaticClass()) ? object : object->GetScene())) {
                hasScene = true;
                sceneFactor = scene->GetAtlasDownscaleFactor();
            }
        }
        // When objects of several scenes refer to one texture, the factor of the scene recorded
        // last stays.
        if (hasScene)
            descriptor.SceneDownscaleFactor = sceneFactor;
    }

    const HierarchyObjectPtr& object;
    std::string fullName;
    bool named = false;
    bool sceneLooked = false;
    bool hasScene = false;
    // Read only when hasScene is set, so this starting value never reaches a descriptor.
    float sceneFactor = 1.0f;
};

CTextureInformationManager::CTextureInformationManager() = default;
CTextureInformationManager::~CTextureInformationManager() = default;

std::shared_ptr<CTextureInformationManager> CTextureInformationManager::Create()
{
    // Callers share one manager while any of them holds it, including its listeners and the
    // results of the last gathering. Reset is what returns a living manager to a blank state.
    if (auto living = s_textureManager.lock())
        return living;
    auto manager = std::make_shared<CTextureInformationManager>();
    s_textureManager = manager;
    return manager;
}

// Drops the listeners along with the gathered data, so they have to be added again before the next
// refresh if progress is to be shown. The report and resources folders are kept.
void CTextureInformationManager::Reset()
{
    m_progress.ClearListeners();
    std::fill(std::begin(m_stage), std::end(m_stage), 0.0f);
    m_progress.ResetLast();
    m_all.clear();
    m_used.clear();
    m_unused.clear();
    m_missing.clear();
    m_project.reset();
    m_projectHierarchy.reset();
    m_visited.clear();
    m_errors.clear();
}

// Each stage holds a fraction from 0 to 1. With stage 0 at 1, stage 1 at 0.5 and the others at 0,
// the sum is (0.1 + 0.4) / 1.05, which gives about 47.6. The upper limit takes off what float
// rounding may add above 100.
float CTextureInformationManager::ComputeProgress() const
{
    float sum = 0.0f;
    for (int i = 0; i < STAGE_COUNT; ++i)
        sum += kStageWeights[i] * m_stage[i];
    return std::min(100.0f, 100.0f * sum);
}

void CTextureInformationManager::SetStage(int stage, float fraction)
{
    // Stored even when Report leaves the listeners untold, so the next computed total is still
    // right.
    m_stage[stage] = fraction;
    m_progress.Report(ComputeProgress());
}

void CTextureInformationManager::GetUsedTextures(std::vector<TextureDescriptorPtr>& out)
{
    // Appends without clearing the list, and the descriptors are shared with the manager and not
    // copied.
    for (const auto& [name, descriptor] : m_used)
        out.push_back(descriptor);
}

// Gives 0 for used, 1 for unused and 2 for missing. A name in none of the maps also gives 2, so a
// caller that must tell unknown from missing asks FindTexture, which returns null for the unknown
// one.
int CTextureInformationManager::GetTextureState(const std::string& name)
{
    const std::string key = ToLowerUtf8(name);
    if (m_missing.count(key))
        return 2;
    if (m_used.count(key))
        return 0;
    if (m_unused.count(key))
        return 1;
    return 2;
}

TextureDescriptorPtr CTextureInformationManager::FindTexture(const std::string& name)
{
    const std::string key = ToLowerUtf8(name);
    // The same order as in GetTextureState, so both methods answer from the same map.
    for (const TextureMap* map : {&m_missing, &m_used, &m_unused}) {
        auto it = map->find(key);
        if (it != map->end())
            return it->second;
    }
    return nullptr;
}

std::shared_ptr<CHierarchy> CTextureInformationManager::LoadResourcesHierarchy(const std::string& fileName)
{
    IZull* engine = GetEngine();
    if (!engine)
        return nullptr;
    auto hierarchy = engine->CreateHierarchy(true);
    hierarchy->Load(fileName, true);
    auto roots = hierarchy->FindObjectsOfClass(FindClassByName("CProject_ResourcesRoot"));
    // Exactly one resources root is accepted. With none or several the hierarchy is cleared and
    // null is returned, so a caller never works on an ambiguous file.
    if (roots && roots->Count() == 1)
        return hierarchy;
    hierarchy->Clear();
    return nullptr;
}

// Runs a full refresh on an empty hierarchy, which makes the resources root itself, then saves the
// result. The gathering has already happened when the saving fails, so a null result still leaves
// the manager's maps filled.
std::shared_ptr<CHierarchy>
CTextureInformationManager::CreateResourcesHierarchy(const std::string& fileName,
                                                     const std::shared_ptr<CHierarchy>& project)
{
    IZull* engine = GetEngine();
    auto files = TextureFiles();
    if (!engine || !files)
        return nullptr;
    auto hierarchy = RefreshResourcesHierarchy(engine->CreateHierarchy(true), project);
    // Saved into the root folder that holds the startup project, unless a tool named its own folder.
    std::string folder = m_resourcesFolder;
    if (folder.empty()) {
        std::string startup;
        if (auto config = engine->GetConfig())
            config->GetString("STARTUP_PROJECT", startup);
        folder = files->GetSearchFolderOf(startup);
    }
    // An empty folder here means that no search folder was found for the startup project. Nothing
    // is written then, as OpenEditorWriter would otherwise try the name with no folder at all.
    auto writer = folder.empty() ? nullptr : OpenEditorWriter(*files, fileName, folder);
    if (!writer)
        return nullptr;
    hierarchy->SaveXmlStream(writer);
    // The write position serves as the success test: if nothing was written, the caller gets null
    // and not a hierarchy that exists only in memory.
    return writer->Tell() > 0 ? hierarchy : nullptr;
}

// Works on the given hierarchy in place and returns the same pointer. Nothing is saved here; that
// is left to the caller.
std::shared_ptr<CHierarchy>
CTextureInformationManager::UpdateResourcesHierarchy(const std::shared_ptr<CHierarchy>& resources,
                                                     const std::shared_ptr<CHierarchy>& project)
{
    return RefreshResourcesHierarchy(resources, project);
}

// The common path of creating and updating: find or make the resources root, gather the project's
// textures, then bring the root's "textures" branch into line with them.
std::shared_ptr<CHierarchy>
CTextureInformationManager::RefreshResourcesHierarchy(const std::shared_ptr<CHierarchy>& resources,
                                                      const std::shared_ptr<CHierarchy>& project)
{
    // Cleared before Begin, so the first total computed in this run does not include stages
    // finished in the last one.
    std::fill(std::begin(m_stage), std::end(m_stage), 0.0f);
    m_progress.Begin();
    if (resources) {
        HierarchyObjectPtr root;
        auto roots = resources->FindObjectsOfClass(FindClassByName("CProject_ResourcesRoot"));
        if (roots && roots->Count() > 0)
            root = roots->GetObjectAt(0);
        else
            root = resources->CreateObjectByClassName("resources", "CProject_ResourcesRoot", nullptr);
        if (root) {
            // Has to come first, because the synchronisation reads the used, unused and missing
            // maps that the gathering fills.
            Gather(project);
            SynchronizeTextureResources(root);
        }
    }
    // Reached also when there are no resources or no root could be made, so a listener told of a
    // start is always told of the finish.
    m_progress.End(ComputeProgress());
    return resources;
}

// Rebuilds the maps from nothing and returns true when no referenced texture is missing. A null
// project is allowed: the file and splash passes still run.
bool CTextureInformationManager::Gather(const std::shared_ptr<CHierarchy>& project)
{
    m_projectHierarchy = project;
    m_project = project && project->HasRoot() ? CastByClassDescriptor<CProject>(project->GetRoot()) : nullptr;
    m_all.clear();
    // Must run before the passes that record references. A descriptor gets its size and root
    // folder here only when this pass creates it; had a reference created it first, those two
    // would stay unset.
    GatherFromFileSystem();
    GatherFromHierarchies();
    GatherFromSplashScreen();
    // Comes after every gathering pass, since it sorts the textures by what those passes recorded.
    FinalizeTextures();
    m_errors.clear();
    for (const auto& [name, descriptor] : m_missing)
        m_errors.push_back("Missing texture: \"" + name + "\"!");
    return m_errors.empty();
}

// ---- gathering --------------------------------------------------------------------------------------------

void CTextureInformationManager::GatherFromFileSystem()
{
    SetStage(STAGE_FILES, 0.0f);
    m_progress.Status("Gathering data from filesystem...");
    auto files = TextureFiles();
    // Refreshes the file index first, so files added or removed since the last gathering are seen
    // by the listing below.
    if (files)
        files->Rebuild(nullptr);
    SetStage(STAGE_FILES, 0.3f);
    SetStage(STAGE_FILES, 0.5f);
    std::vector<SFileListEntry> list;
    if (files)
        files->FindFilesByExtension({"png", "dds", "jpg", "jpeg", "bmp", "ogv", "webm", "tovikmovie"}, list,
                                    true);
    SetStage(STAGE_FILES, 0.8f);
    for (const auto& entry : list) {
        // Indexing creates a null slot for a new name, which the next lines fill. If the list
        // holds a name twice, the size and root folder of the first entry stay.
        auto& slot = m_all[entry.name];
        if (!slot) {
            slot = std::make_shared<TextureDescriptor>(entry.name, false);
            slot->FileSize = entry.size;
            slot->RootFolder = files->GetSearchFolderOf(entry.name);
        }
        // This pass alone sets the mark. A descriptor made later by a reference keeps it unset,
        // which is how a missing texture is recognised.
        slot->OnDisk = true;
    }
    SetStage(STAGE_FILES, 1.0f);
}

void CTextureInformationManager::GatherFromHierarchies()
{
    SetStage(STAGE_HIERARCHIES, 0.0f);
    m_progress.Status("Gathering data from hierarchies...");
    m_visited.clear();
    // Without a project there are no project nodes; the project hierarchy alone is gathered.
    std::vector<std::shared_ptr<CHierarchyObjectCollection>> collections;
    size_t total = 0;
    if (m_projectHierarchy) {
        for (const char* className : {"CProject_Location", "CProject_HUD", "CProject_InGameMenu",
                                      "CProject_Hierarchy", "CProject_CutScene"}) {
            auto cls = FindClassByName(className);
            // A class name that is not registered is skipped, and so is a class of which the
            // project has no collection.
            auto found = cls ? m_projectHierarchy->FindObjectsOfClass(cls) : nullptr;
            if (found) {
                total += found->Count();
                collections.push_back(found);
            }
        }
    }
    // Compares the nodes themselves and not their file names, so two nodes that name the same map
    // are both gathered, each under its own group.
    auto visited = [this](const std::shared_ptr<CProject_Hierarchy>& node) {
        return std::find(m_visited.begin(), m_visited.end(), node) != m_visited.end();
    };
    size_t counter = 0;
    for (const auto& collection : collections) {
        for (uint32_t i = 0; i < collection->Count(); ++i) {
            auto node = CastByClassDescriptor<CProject_Hierarchy>(collection->GetObjectAt(i));
            // A node can turn up again in a later collection, or may have been handled already as
            // a child. It still counts, because the total was summed over whole collections;
            // without this the counter would stop short of the total.
            if (!node || visited(node)) {
                ++counter;
                continue;
            }
            m_visited.push_back(node);
            m_progress.Status("Gathering data from hierarchies... [" + std::to_string(counter) + "/" +
                              std::to_string(total) + "]");
            // A node is gathered under the group chosen for top nodes, its direct children under
            // the one from GetNodeGroupName. Whichever way a node is met first decides its group,
            // since it is then marked as visited.
            GatherFromProjectNode(node, GetTopNodeGroupName(node));
            for (unsigned c = 0; c < node->GetChildCount(); ++c) {
                auto child = CastByClassDescriptor<CProject_Hierarchy>(node->GetChildObject(c));
                if (!child || visited(child))
                    continue;
                m_visited.push_back(child);
                GatherFromProjectNode(child, GetNodeGroupName(child));
            }
            ++counter;
            // The total cannot be zero here, as this line is reached only with a node taken from a
            // counted collection.
            SetStage(STAGE_HIERARCHIES, float(counter) / float(total));
        }
    }
    // The project hierarchy can hold file names in its own properties; these go into the group
    // "project".
    if (m_projectHierarchy)
        GatherFromHierarchy(m_projectHierarchy, "project");
    // Releases the nodes, so the manager does not keep them alive after the pass.
    m_visited.clear();
    SetStage(STAGE_HIERARCHIES, 1.0f);
}

void CTextureInformationManager::GatherFromSplashScreen()
{
    IZull* engine = GetEngine();
    std::shared_ptr<IJSONManager> variables = engine ? engine->GetJSONManager() : nullptr;
    if (!variables)
        return;
    // These images are named by the sequence variables and not by a hierarchy object, so they get
    // a group but no object or scene factor. The group alone is enough for FinalizeTextures to
    // treat them as used or missing.
    for (const std::string& image : CSplashScreen::ListSequenceImages(*variables))
        FindOrCreate(image, "splash");
}

// The HUD and the in-game menu share the group "hud". A cut scene gets its full name behind
// "cutscene.", and any other node its full name alone.
std::string CTextureInformationManager::GetTopNodeGroupName(const HierarchyObjectPtr& node)
{
    const std::string className = node->GetClassName();
    if (className == "CProject_HUD" || className == "CProject_InGameMenu")
        return "hud";
    if (className == "CProject_CutScene")
        return "cutscene." + node->GetFullName();
    return node->GetFullName();
}

// A zoom normally shares the group of its parent, so its textures are listed together with those
// of the place it belongs to. It keeps a group of its own when it asks for one or when its
// lower-cased name contains "poe". Nodes that are not zooms use their full name.
std::string CTextureInformationManager::GetNodeGroupName(const HierarchyObjectPtr& node)
{
    if (node->GetClassName() != "CProject_Zoom")
        return node->GetFullName();
    auto zoom = CastByClassDescriptor<CProject_Zoom>(node);
    if ((zoom && zoom->UsesOwnResGroup()) || Contains(LowerAscii(node->GetName()), "poe"))
        return node->GetFullName();
    const HierarchyObjectPtr& parent = node->GetParentObject();
    // A zoom without a parent has no group to share and falls back to its own name.
    return parent ? parent->GetFullName() : node->GetFullName();
}

void CTextureInformationManager::GatherFromProjectNode(const std::shared_ptr<CProject_Hierarchy>& node,
                                                       const std::string& group)
{
    std::string fileName;
    if (auto property = node->FindProperty("Filename", ""))
        fileName = property->AsString();
    IZull* engine = GetEngine();
    // Tested before a hierarchy is created, so nodes that opt out of groups or name no file cost
    // no loading.
    if (node->IsNoResGroup() || fileName.empty() || !engine)
        return;
    auto map = engine->CreateHierarchy(true);
    map->SetForReading(true);
    map->Load(fileName, true);
    GatherFromHierarchy(map, group);
    // The map can be cleared at once because descriptors keep names as strings and hold no pointer
    // to its objects.
    map->Clear();
}

void CTextureInformationManager::GatherFromHierarchy(const std::shared_ptr<CHierarchy>& hierarchy,
                                                     const std::string& group)
{
    std::vector<HierarchyObjectPtr> objects;
    hierarchy->CollectObjects(objects);
    // Compared for equality, so just a single file name or a vector of them is taken; a kind with
    // any further bit set is passed over.
    auto fileNames = [](int kind) { return kind == PROP_FILENAME || kind == (PROP_FILENAME | PROP_VECTOR); };
    for (const auto& object : objects) {
        // One referrer serves all properties of the object, so its full name and scene are looked
        // up at most once however many textures it names.
        SReferrer referrer(object);
        // A widget with a hit-map component has its hit map made by the pack tool (or the editor): the
        // file its "Hitmap file" names need not lie in the source folder.
        bool madeHitmap = false;
        for (unsigned i = 0; i < object->GetChildCount() && !madeHitmap; ++i)
            madeHitmap = dynamic_cast<CWidgetHitmapComponent*>(object->GetChild(i).get()) != nullptr;
        ForEachFilledPropertyOfKind(*object, fileNames, [&](const std::shared_ptr<IProperty>& property) {
            const bool hitmap = property->GetName() == "Hitmap file";
            // Leaving the reference out keeps a hit map that is still to be made from being
            // reported as missing. Without the component the file is recorded like any other.
            if (hitmap && madeHitmap)
                return;
            const bool flagged = (property->GetFlags() & kFlaggedPropertyFlag) != 0;
            if (property->GetKind() == PROP_FILENAME) {
                const std::string text = property->AsString();
                // An empty property names no texture and is not recorded.
                if (!text.empty())
                    RecordReference(group, referrer, text, hitmap, flagged);
                return;
            }
            for (int j = 0; j < property->GetElementCount(); ++j) {
                std::string text;
                // Elements are handled one by one, so an unreadable or empty one is skipped while
                // the others are still recorded.
                if (property->GetElementText(j, text) && !text.empty())
                    RecordReference(group, referrer, text, hitmap, flagged);
            }
        });
    }
}

// Records a file reached through another resource, such as a frame of an image description. Unlike
// the plain path of RecordReference it leaves the flagged and hit-map marks alone, since those
// describe the property and not the files behind it.
void CTextureInformationManager::RecordComposite(const std::string& localGroup, SReferrer& referrer,
                                                 const std::string& name)
{
    // Null for a name without a known texture extension, which is then left out.
    TextureDescriptor* descriptor = FindOrCreate(name, localGroup);
    if (descriptor && referrer.object) {
        referrer.ApplySceneFactor(*descriptor);
        descriptor->AddObject(referrer.FullName());
    }
}

// Records a single reference for callers that are not walking an object's properties. The object
// may be null; the texture then gets its group but no object name or scene factor.
void CTextureInformationManager::RecordTextureReference(const std::string& group,
                                                        const HierarchyObjectPtr& object,
                                                        const std::string& fileName, bool hitmap,
                                                        bool flagged)
{
    SReferrer referrer(object);
    RecordReference(group, referrer, fileName, hitmap, flagged);
}

// Resolves a file name to the textures behind it and records those. The kinds are tried in a fixed
// order and each branch returns, so a container file is never recorded itself; if it cannot be
// resolved, the reference leaves no trace. A name that fits no container is recorded as a texture
// of its own.
void CTextureInformationManager::RecordReference(const std::string& group, SReferrer& referrer,
                                                 const std::string& fileName, bool hitmap, bool flagged)
{
    const HierarchyObjectPtr& object = referrer.object;
    std::string localGroup = group;
    // Textures of items go into one common group, whatever map the item lies in.
    if (object && object->IsKindOf(CItem::GetStaticClass()))
        localGroup = "items";
    // Lower-cased first, because both the tests below and IsTextureName compare case-sensitively.
    const std::string name = LowerAscii(fileName);
    IZull* engine = GetEngine();
    auto files = TextureFiles();
    // Takes its list by value and sorts it, as unique removes only neighbouring repeats. A frame
    // shown several times is thus recorded once.
    auto distinctSorted = [](std::vector<std::string> list) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        return list;
    };
    if (Contains(name, ".zullimage")) {
        std::vector<std::string> frames;
        if (engine && engine->GetResourceFiles(name, frames))
            for (const std::string& frame : distinctSorted(frames))
                RecordComposite(localGroup, referrer, frame);
        return;
    }
    if (Contains(name, ".tovikeffect") || Contains(name, ".zull_effect")) {
        std::vector<std::string> textures;
        if (engine && engine->GetResourceFiles(name, textures))
            for (const std::string& texture : distinctSorted(textures)) {
                // Any ".dds" file behind an effect is left out, so it gains neither a group nor a
                // place among the missing ones from this reference.
                if (Contains(texture, ".dds"))
                    continue;
                const size_t dot = texture.rfind('.');
                // Each texture of an effect gets a group named after itself without the extension:
                // "fx/smoke.png" goes into "fx/smoke". The group of the referring map is not used
                // here.
                RecordComposite(dot == std::string::npos ? texture : texture.substr(0, dot), referrer,
                                texture);
            }
        return;
    }
    if (Contains(name, ".tovikmovie")) {
        RecordComposite(localGroup, referrer, name);
        return;
    }
    // A movie is recorded under its description when one exists beside it: "intro.ogv" becomes
    // "intro.tovikmovie" if that file is found. Otherwise, or without a file system, the movie's
    // own name is recorded.
    if (Contains(name, ".ogv") || Contains(name, ".webm")) {
        const size_t dot = name.rfind('.');
        const std::string description = name.substr(0, dot) + ".tovikmovie";
        RecordComposite(localGroup, referrer, files && files->FileExists(description) ? description : name);
        return;
    }
    if (Contains(name, ".lipchar")) {
        std::vector<std::string> images;
        if (CLipsync::ListCharacterImages(name, images))
            for (const std::string& image : images)
                RecordComposite(localGroup, referrer, image);
        return;
    }
    TextureDescriptor* descriptor = FindOrCreate(name, localGroup);
    if (!descriptor)
        return;
    // Overwritten by each plain reference, so the last one decides. The hit-map mark below
    // differs: once set by one reference, it is not taken back by another.
    descriptor->FlaggedProperty = flagged;
    if (object)
        descriptor->AddObject(referrer.FullName());
    if (hitmap)
        descriptor->IsHitmap = true;
    if (object)
        referrer.ApplySceneFactor(*descriptor);
}

TextureDescriptorPtr CTextureInformationManager::FindOrCreateTexture(const std::string& name,
                                                                     const std::string& group)
{
    // The map is indexed only after the name was accepted. Indexing it with a refused name would
    // leave a null descriptor behind.
    return FindOrCreate(name, group) ? m_all[name] : nullptr;
}

// The single place where a reference enters the map of all textures. An existing entry, on disk or
// not, is reused and gains the group. The returned pointer belongs to the map and is valid only
// until its entry is removed, which the next Gather or a Reset does.
TextureDescriptor* CTextureInformationManager::FindOrCreate(const std::string& name, const std::string& group)
{
    // Tested before the map is touched, because FinalizeTextures reads every entry without a null
    // test.
    if (!IsTextureName(name))
        return nullptr;
    auto& slot = m_all[name];
    if (!slot)
        slot = std::make_shared<TextureDescriptor>(name, false);
    slot->AddGroup(group);
    return slot.get();
}

// Divides the textures by two facts: whether the file exists and whether any group refers to it.
// Existing with a group is used, a group without a file is missing, and a file without a group is
// unused. The descriptors are shared with the map of all textures, so a later change shows in
// both.
void CTextureInformationManager::FinalizeTextures()
{
    SetStage(STAGE_FINALIZE, 0.0f);
    m_progress.Status("Finalizing texture informations...");
    m_used.clear();
    m_missing.clear();
    m_unused.clear();
    size_t i = 0;
    // The entries come in key order, so each lands at the end of its map.
    for (const auto& [name, descriptor] : m_all) {
        if (descriptor->OnDisk && !descriptor->Groups.empty())
            m_used.emplace_hint(m_used.end(), name, descriptor);
        else if (!descriptor->OnDisk && !descriptor->Groups.empty())
            m_missing.emplace_hint(m_missing.end(), name, descriptor);
        else if (descriptor->OnDisk)
            m_unused.emplace_hint(m_unused.end(), name, descriptor);
        // Counts from zero, so with four textures it reports 0, 0.25, 0.5 and 0.75. The line after
        // the loop completes the stage, also when there were no textures.
        SetStage(STAGE_FINALIZE, float(i++) / float(m_all.size()));
    }
    SetStage(STAGE_FINALIZE, 1.0f);
}

// ---- the dump and the report --------------------------------------------------------------------------

void CTextureInformationManager::WriteUsedTextures(const std::shared_ptr<IStreamWriter>& writer)
{
    // A missing writer skips just the dump; the HTML report is written in either case.
    if (writer) {
        auto root = CreateXmlNode();
        root->SetName("used_textures");
        for (const auto& [name, descriptor] : m_used) {
            auto child = root->AddChild();
            child->SetName("texture");
            // LoadUsedTextures of both managers reads this attribute back from the root's
            // children, so its name must stay the same on both sides.
            child->SetAttribute("name", name);
        }
        root->Save(writer);
    }
    WriteTextureReport();
}

void CTextureInformationManager::WriteTextureReport()
{
    auto files = TextureFiles();
    auto writer = files ? OpenEditorWriter(*files, "texturesDump.html", m_reportFolder) : nullptr;
    if (!writer)
        return;
    // Every listed name goes through here, so escaping is done in one place.
    auto item = [&writer](const std::string& key) {
        writer->WriteText("<li>");
        writer->WriteText(EscapeReportText(key));
        writer->WriteText("</li>");
    };
    writer->WriteText("<h3>Texture raport</h3></br><br>");
    writer->WriteText("<h4>Missing textures</h4><ul>");
    for (const auto& [name, descriptor] : m_missing)
        item(name);
    writer->WriteText("</ul><h4 color=\"darkorange\">Unused textures</h4><ul>");
    // The maps date from the last gathering, so the file is looked up again in case it has gone
    // since. Files whose indexed path contains "/atlas/" are not listed as unused.
    for (const auto& [name, descriptor] : m_unused)
        if (files->FileExists(name) && !Contains(files->GetFileEntry(name).name, "/atlas/"))
            item(name);
    writer->WriteText("</ul><h4 color=\"green\">Used textures</h4><ul>");
    for (const auto& [name, descriptor] : m_used)
        item(name);
    writer->WriteText("</ul>");
}

// Fills the used map without a gathering, from the dump if there is one and otherwise from the
// "used" group of a resources hierarchy. The descriptors made here carry a name only: groups,
// objects, size and the on-disk mark are not filled in.
void CTextureInformationManager::LoadUsedTextures(const std::string& resourcesFileName)
{
    auto files = TextureFiles();
    IZull* engine = GetEngine();
    if (!files || !engine)
        return;
    if (files->FileExists("usedtextures.dump")) {
        auto stream = files->OpenFile("usedtextures.dump", false);
        auto root = stream ? LoadXml(stream) : nullptr;
        if (!root)
            return;
        for (unsigned i = 0; i < root->GetChildCount(); ++i) {
            auto child = root->GetChild(i);
            // A child without the attribute gives a null pointer, which must not be turned into a
            // string directly.
            const char* value = child ? child->GetAttribute("name") : nullptr;
            const std::string name = value ? value : "";
            m_used[name] = std::make_shared<TextureDescriptor>(name, false);
        }
        return;
    }
    auto hierarchy = engine->CreateHierarchy(true);
    hierarchy->Load(resourcesFileName, true);
    auto roots = hierarchy->FindObjectsOfClass(FindClassByName("CProject_ResourcesRoot"));
    // The used map is untouched up to this point, so a file without exactly one resources root
    // leaves the earlier names in place.
    if (!roots || roots->Count() != 1)
        return;
    auto used = FindChildOfClass(FindChildOfClass(roots->GetObjectAt(0), "textures"), "used");
    if (!used)
        return;
    m_used.clear();
    // Takes the direct children of the group only; nodes in subgroups are not followed.
    for (unsigned i = 0; i < used->GetChildCount(); ++i) {
        const std::string& name = used->GetChildObject(i)->GetName();
        m_used[name] = std::make_shared<TextureDescriptor>(name, false);
    }
    hierarchy->Clear();
}

// ---- the "textures" branch of a resources hierarchy -------------------------------------------------------

void CTextureInformationManager::SynchronizeTextureResources(const HierarchyObjectPtr& root)
{
    if (!root)
        return;
    auto textures = root->FindChild("textures");
    SetStage(STAGE_SYNC, 0.0f);
    m_progress.Status("Synchronizing texture resource hierarchies...");
    // A new branch is built straight from the maps. An existing one is adjusted, so that the atlas
    // settings and subgroups kept in its nodes survive.
    if (!textures)
        BuildTextureResources(root);
    else
        SyncTextureResources(textures);
    SetStage(STAGE_SYNC, 1.0f);
}

void CTextureInformationManager::BuildTextureResources(const HierarchyObjectPtr& root)
{
    auto textures = root->CreateChild("textures", "CProject_TextureResources");
    if (!textures)
        return;
    // All three groups are made, even those that stay empty, since moving a node later needs its
    // target group to exist.
    for (const char* state : {"missing", "used", "unused"})
        EnsureStateGroup(textures, state);
    // The owner outlives the scope that indexes its names while the nodes are made.
    const auto owner = root->GetOwner();
    std::unique_ptr<CHierarchy::CNamingScope> naming;
    if (owner)
        naming = std::make_unique<CHierarchy::CNamingScope>(*owner);
    const std::pair<const char*, const TextureMap*> order[] = {
        {"used", &m_used}, {"missing", &m_missing}, {"unused", &m_unused}};
    for (const auto& [state, map] : order) {
        auto group = textures->FindChild(state);
        if (!group)
            continue;
        for (const auto& [name, descriptor] : *map) {
            // Texture nodes are created directly under their state group; subgroups are not made
            // here.
            auto node = group->CreateChild(name, "CProject_TextureResource");
            if (!node)
                continue;
            // The three settings get an explicit starting value where the node has such a
            // property.
            if (auto p = node->FindProperty("Atlas category", ""))
                p->SetInt(0);
            if (auto p = node->FindProperty("Force common group", ""))
                p->SetBool(false);
            if (auto p = node->FindProperty("Exclude from atlas", ""))
                p->SetBool(false);
        }
    }
}

// Reads the state from where the node stands, not from the gathered maps; the synchronisation
// compares the two to find nodes to move. It climbs past subgroups to the nearest
// CProject_TextureResources, so a node in "used/ui/icons" gives 0. Without a parent, or under a
// group with any other name, the answer is 2.
int CTextureInformationManager::GetTextureResourceState(const HierarchyObjectPtr& node)
{
    auto groupClass = CProject_TextureResources::GetStaticClass();
    HierarchyObjectPtr current = node ? node->GetParentObject() : nullptr;
    while (current && current->GetParentObject() && !current->IsKindOf(groupClass))
        current = current->GetParentObject();
    if (!current)
        return 2;
    const std::string& name = current->GetName();
    if (name == "used")
        return 0;
    if (name == "unused")
        return 1;
    return 2;
}

// Moves a node to another state group and rebuilds its subgroups there, so the sorting done by
// hand is kept. A node in "used/ui/icons" that became unused ends in "unused/ui/icons".
void CTextureInformationManager::MoveTextureResource(const HierarchyObjectPtr& textures, int state,
                                                     const HierarchyObjectPtr& node)
{
    const char* stateName = StateGroupName(state);
    HierarchyObjectPtr group = stateName ? textures->FindChild(stateName) : nullptr;
    if (!group)
        return;
    std::vector<std::string> path;
    auto groupClass = CProject_TextureResources::GetStaticClass();
    // Collected from the inside out, so the example gives "icons", then "ui". The loop below
    // therefore walks it backwards to create the outer group first.
    for (auto o = node->GetParentObject(); o && !o->IsKindOf(groupClass); o = o->GetParentObject())
        path.push_back(o->GetName());
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        auto next = group->FindChild(*it);
        // A child with the right name that is not a CProject_Group cannot serve as a subgroup, so
        // a new one is asked for.
        if (!next || !next->IsKindOf(CProject_Group::GetStaticClass()))
            next = group->CreateChild(*it, "CProject_Group");
        if (!next)
            return;
        group = next;
    }
    // The other object gives way because the node has to keep its name: that name is the key by
    // which its texture is found.
    if (auto clash = group->FindChild(node->GetName()))
        MoveAside(clash);
    if (auto hierarchy = node->GetOwner())
        hierarchy->Reparent(node, group, false);
}

// Works in a fixed order: settings are read from the nodes, nodes of unknown textures are deleted,
// the remaining ones are moved to their state, and textures without a node get one. Nodes are
// moved before new ones are added; otherwise a texture that changed state would look absent from
// its new group and be given a second node.
void CTextureInformationManager::SyncTextureResources(const HierarchyObjectPtr& textures)
{
    for (const char* state : {"missing", "used", "unused"})
        EnsureStateGroup(textures, state);
    auto nodeClass = CProject_TextureResource::GetStaticClass();
    // Copies the nodes into a vector, so the walk does not depend on the collection while nodes
    // are deleted or moved. The search covers subgroups as well as direct children.
    auto collect = [&nodeClass](const HierarchyObjectPtr& under) {
        std::vector<HierarchyObjectPtr> nodes;
        if (auto found = under->FindObjectsOfClass(nodeClass))
            for (uint32_t i = 0; i < found->Count(); ++i)
                nodes.push_back(found->GetObjectAt(i));
        return nodes;
    };
    const auto nodes = collect(textures);
    for (const auto& node : nodes) {
        auto texture = CastByClassDescriptor<CProject_TextureResource>(node);
        auto descriptor = FindTexture(node->GetName());
        if (!descriptor || !texture)
            continue;
        // The hierarchy is the source of these settings: they pass from the node to the freshly
        // gathered descriptor, which knows nothing of earlier choices.
        descriptor->AtlasCategory = texture->GetAtlasCategoryIndex();
        descriptor->ExcludeFromAtlas = texture->IsExcludedFromAtlas();
        descriptor->ForceCommonGroup = texture->IsForceCommonGroup();
        descriptor->AtlasDownscaleFactor = texture->GetDownscaleFactor();
    }
    for (const auto& node : nodes) {
        // Known but missing textures are found here too, so their nodes stay and go to "missing".
        // Only a node whose texture is neither on disk nor referred to is deleted.
        if (FindTexture(node->GetName()))
            continue;
        if (auto hierarchy = node->GetOwner())
            hierarchy->DeleteObject(node);
    }
    // Collected anew, because the earlier list still holds the deleted nodes.
    for (const auto& node : collect(textures)) {
        const int wanted = GetTextureState(node->GetName());
        if (GetTextureResourceState(node) != wanted)
            MoveTextureResource(textures, wanted, node);
    }
    const std::pair<const char*, const TextureMap*> order[] = {
        {"missing", &m_missing}, {"used", &m_used}, {"unused", &m_unused}};
    for (const auto& [state, map] : order) {
        auto group = textures->FindChild(state);
        if (!group)
            continue;
        std::set<std::string> present;
        // Includes nodes in subgroups, so a texture sorted into "used/ui" is not added again
        // directly under "used".
        for (const auto& node : collect(group))
            present.insert(node->GetName());
        for (const auto& [name, descriptor] : *map) {
            if (present.count(name))
                continue;
            // No texture node of this name exists in the group, so a child that has it is of
            // another class. It is renamed to free the name for the new node.
            if (auto clash = group->FindChild(name))
                MoveAside(clash);
            group->CreateChild(name, "CProject_TextureResource");
        }
    }
}

} // namespace Tovik
