// CProject's queries: scene kinds, content parts of nodes, the maps of nodes and their file names,
// templates, zoom scenes, the top 2D scene of a map, and the small requests (save, finish, main menu).
#include "project/project.h"

#include "hierarchy/binary_twin.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "project/project_nodes.h"
#include "project/project_zoom_scene.h"
#include "project/save.h"
#include "reflection/cast.h"
#include "reflection/type_info.h"
#include "scenario/base_scene_2d.h"

namespace Tovik {

int CProject::GetCurrentSceneType() const
{
    const auto& node = m_currentNode;
    if (!node)
        return 8;
    struct {
        const std::shared_ptr<CClassTypeInfo>& cls;
        int kind;
    } const kinds[] = {
        {CProject_Location::GetStaticClass(), 0},
        {CProject_HOGame::GetStaticClass(), 1},
        {CProject_CutSceneWorkingThread::GetStaticClass(), 2},
        {CProject_CutScene::GetStaticClass(), 2},
        {CProject_MiniGame::GetStaticClass(), 3},
        {CProject_Diary::GetStaticClass(), 4},
        {CProject_Zoom::GetStaticClass(), 5},
    };
    for (const auto& entry : kinds)
        if (node->IsKindOf(entry.cls))
            return entry.kind;
    if (node->IsMainMenu())
        return 6;
    if (node->IsKindOf(CProject_Dialogs::GetStaticClass()))
        return 7;
    return 8;
}

bool CProject::IsCurrentNodeHOGame() const
{
    return m_currentNode && m_currentNode->IsKindOf(CProject_HOGame::GetStaticClass());
}

std::shared_ptr<CProject_GameContent>
CProject::FindGameContentAncestor(const std::shared_ptr<CHierarchyObject>& node)
{
    if (!node)
        return nullptr;
    for (HierarchyObjectPtr o = node->GetParentObject(); o; o = o->GetParentObject())
        if (o->GetClassName() == "CProject_GameContent")
            return std::static_pointer_cast<CProject_GameContent>(o);
    return nullptr;
}

int CProject::GetContentTypeOf(const std::shared_ptr<CHierarchyObject>& object)
{
    if (!object || !object->IsKindOf(CProject_Hierarchy::GetStaticClass()))
        return 4;
    auto content = FindGameContentAncestor(object);
    return content ? content->GetContentType() : 4;
}

int CProject::GetGameContentType() const
{
    return m_currentContent ? m_currentContent->GetContentType() : 4;
}

std::shared_ptr<CHierarchy> CProject::GetNodeHierarchy(const std::shared_ptr<CProject_Hierarchy>& node) const
{
    if (!node)
        return nullptr;
    auto it = m_hierarchyTable.find(node.get());
    if (it != m_hierarchyTable.end())
        return it->second.map;
    if (auto content = FindGameContentAncestor(node))
        return content->GetMapFor(node);
    return nullptr;
}

std::string CProject::GetMapFileName(const std::shared_ptr<CHierarchy>& map) const
{
    for (const auto& [node, entry] : m_hierarchyTable)
        if (entry.map && entry.map == map)
            return entry.fileName;
    for (const auto& weak : m_contentParts)
        if (auto content = weak.lock()) {
            std::string name = content->FindMapFileName(map);
            if (!name.empty())
                return name;
        }
    return "Unknown HO";
}

std::shared_ptr<const SGameObjects> CProject::GetObjectsOfEveryMap()
{
    // The names are listed before the project's own lock is taken: the list takes the maps' load lock,
    // which a map's load may hold while its checks ask here.
    std::set<std::string> files;
    if (std::shared_ptr<CHierarchy> own = GetOwner()) {
        auto nodes = own->FindObjectsOfClass(CProject_Hierarchy::GetStaticClass());
        for (uint32_t i = 0; nodes && i < nodes->Count(); ++i)
            if (auto node = CastByClassDescriptor<CProject_Hierarchy>(nodes->GetObjectAt(i));
                node && !node->GetFileName().empty())
                files.insert(node->GetFileName());
    }
    CScopedLock lock(m_everyMapLock);
    if (m_everyMapRead)
        return m_everyMapObjects;
    m_everyMapRead = true;
    auto objects = std::make_shared<SGameObjects>();
    for (const std::string& file : files)
        if (!AddGameObjectsOfMapFile(file, *objects))
            return nullptr;
    m_everyMapObjects = std::move(objects);
    return m_everyMapObjects;
}

std::string CProject::GetBinaryMapName(const std::string& name)
{
    // Only a trailing ".zullmap" names an XML map with a binary twin; any other name is its own file.
    static const std::string kSuffix = ".zullmap";
    if (name.size() < kSuffix.size() ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        return name;
    return name.substr(0, name.size() - 3) + "bin";
}

void CProject::SetTemplatesNode(const std::shared_ptr<CHierarchyObject>& node)
{
    if (!m_templatesNode)
        m_templatesNode = node;
}

std::shared_ptr<CHierarchyObject> CProject::FindTemplate(const std::string& name, int contentType) const
{
    static const char* const kSuffixes[] = {"", "_SE", "_CE", "_Extras"};
    if (!m_templatesNode)
        return nullptr;
    const int start = contentType == 0 ? 1 : contentType == 1 ? 2 : contentType == 2 ? 3 : 0;
    for (int i = start; i >= 0; --i)
        if (auto found = m_templatesNode->FindChild(name + kSuffixes[i]))
            return found;
    return nullptr;
}

IProjectZoomScene* AsProjectZoomScene(const std::shared_ptr<CHierarchyObject>& object)
{
    return dynamic_cast<IProjectZoomScene*>(object.get());
}

std::shared_ptr<CHierarchyObject>
CProject::GetZoomSceneFor(const std::shared_ptr<CProject_Hierarchy>& node) const
{
    auto common = const_cast<reference_ptr<CHierarchyObject>&>(m_commonZoomScene).Lock();
    if (!AsProjectZoomScene(common))
        common.reset();
    if (!node)
        return common;
    if (auto custom = node->GetCustomZoomScene())
        return custom;
    if (common)
        return common;
    // The first zoom scene under the active map's "HUDScene".
    HierarchyObjectPtr hudScene = FindNamedObject(m_activeMap, "HUDScene");
    const auto cls = FindClassByName("CZoomScene");
    auto scenes = hudScene && cls ? hudScene->FindObjectsOfClass(cls) : nullptr;
    return scenes && scenes->Count() > 0 ? scenes->GetObjectAt(0) : nullptr;
}

std::shared_ptr<CHierarchyObject> CProject::FindTopScene2D(const std::shared_ptr<CHierarchy>& map)
{
    if (!map || !map->HasRoot())
        return nullptr;
    HierarchyObjectPtr root = map->GetRoot();
    for (unsigned i = root->GetChildCount(); i-- > 0;) {
        const HierarchyObjectPtr& child = root->GetChildObject(i);
        if (child && child->IsKindOf(CBaseScene2D::GetStaticClass()))
            return child;
    }
    return nullptr;
}

void CProject::RequestSave()
{
    m_save->Request();
}

void CProject::RequestSaveOfWin()
{
    m_save->RequestWin();
}

namespace {

// Every object of the subtree told that its story has ended, but the HUD's, which goes on serving the
// closing plate (the bar, the announcements). Gathered first: an object told may change the tree.
void GatherStoryObjects(const HierarchyObjectPtr& object, const HierarchyObjectPtr& hud,
                        std::vector<HierarchyObjectPtr>& out)
{
    if (!object || object == hud)
        return;
    out.push_back(object);
    for (unsigned i = 0; i < object->GetChildCount(); ++i)
        GatherStoryObjects(object->GetChildObject(i), hud, out);
}

} // namespace

void CProject::MarkCurrentContentFinished()
{
    if (!m_currentContent)
        return;
    m_currentContent->MarkFinished();
    // The finished story plays nothing more: the place it ended in stops its timers, delays, scenarios
    // and movements before the rest of the ending's list (the closing plate) runs.
    if (!m_activeMap || !m_activeMap->HasRoot())
        return;
    std::vector<HierarchyObjectPtr> objects;
    GatherStoryObjects(m_activeMap->GetRoot(), m_currentContent->GetHudScene(), objects);
    for (const HierarchyObjectPtr& object : objects)
        object->EndWithStory();
}

} // namespace Tovik
