// The settings nodes: the hidden marker, the tap settings' registration with the project, the porting
// settings with their bindings, the dashboard's return-to-menu callback, and the strategy guide's first
// entry.
#include "project/project_settings_nodes.h"

#include "core/platform_services.h"
#include "core/porting_manager.h"
#include "core/zull.h"
#include "filesystem/load_info.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "project/project.h"
#include "project/project_zoom_scene.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/type_info.h"

namespace Tovik {

namespace {

// Null while the object is in no hierarchy, or in one without a project, so callers must test the
// result.
std::shared_ptr<CProject> ProjectAbove(const CHierarchyObject& object)
{
    std::shared_ptr<CHierarchy> owner = object.GetOwner();
    return owner ? owner->GetProject() : nullptr;
}

// Asked for anew on each use and not cached. It gives null when the engine, its platform services
// or the dashboard service is absent, and callers then skip their step.
std::shared_ptr<IDashboardService> EngineDashboard()
{
    IZull* engine = GetEngine();
    std::shared_ptr<IPlatformServices> platform = engine ? engine->GetPlatformServices() : nullptr;
    return platform ? platform->GetDashboardService() : nullptr;
}

// The load info has read an index (its languages come from it); the groups are then the load info's.
bool LoadInfoIsLoaded(IZull& engine)
{
    // An info object alone is not enough: without languages it counts as not loaded, and the
    // porting settings still apply their own groups.
    std::shared_ptr<CLoadInfo> info = engine.GetLoadInfo();
    return info && info->HasLanguages();
}

} // namespace

// ---- the hidden marker ------------------------------------------------------------------------------------

CProject_Settings::CProject_Settings() = default;
CProject_Settings::~CProject_Settings() = default;

void CProject_Settings::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject::SetHierarchy(hierarchy);
}

void CProject_Settings::OnCreated(bool fromFile)
{
    CHierarchyObject::OnCreated(fromFile);
    SetHidden(true);
}

// Hides the node again after the base step, so that a visible state read from a file does not
// last.
void CProject_Settings::PostLoad()
{
    CHierarchyObject::PostLoad();
    SetHidden(true);
}

TOVIK_IMPLEMENT_CLASS(CProject_Settings, CLASS_FLAG_FIELDS) {}

// ---- tap settings -----------------------------------------------------------------------------------------

CProject_TapSettings::CProject_TapSettings() = default;
CProject_TapSettings::~CProject_TapSettings() = default;

// The project gets the node only here, after a load; a node that is merely created does not
// register itself. Without a project above it nothing is registered.
void CProject_TapSettings::PostLoad()
{
    CHierarchyObject::PostLoad();
    if (auto project = ProjectAbove(*this))
        project->RegisterTapSettings(std::static_pointer_cast<CProject_TapSettings>(GetSelfObject()));
}

// The strings are the names by which reflection knows the fields. A member can be renamed freely,
// but a changed string no longer matches what was stored under the old one.
TOVIK_IMPLEMENT_CLASS(CProject_TapSettings, CLASS_FLAG_FIELDS)
{
    bind.Field("Tap In Menu", &CProject_TapSettings::m_tapInMenu);
    bind.Field("Tap In Game", &CProject_TapSettings::m_tapInGame);
    bind.Field("Miss Tap In Menu", &CProject_TapSettings::m_missTapInMenu);
    bind.Field("Miss Tap In Game", &CProject_TapSettings::m_missTapInGame);
    bind.Field("Miss Tap In HO", &CProject_TapSettings::m_missTapInHO);
    bind.Field("Miss Tap Count In Game", &CProject_TapSettings::m_missTapCountInGame);
    bind.Field("Enable Touch Effects On Switchers", &CProject_TapSettings::m_touchEffectsOnSwitchers);
    bind.Field("Minimal HOItem size in cm", &CProject_TapSettings::m_minimalHOItemSizeCm);
}

// ---- porting settings -------------------------------------------------------------------------------------

CProject_PortingSettings::CProject_PortingSettings() = default;
CProject_PortingSettings::~CProject_PortingSettings() = default;

// The refresh does not depend on the hierarchy passed in; it reads the engine's porting manager.
void CProject_PortingSettings::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject::SetHierarchy(hierarchy);
    RefreshDeviceNames();
}

void CProject_PortingSettings::RefreshDeviceNames()
{
    IZull* engine = GetEngine();
    std::shared_ptr<CPortingManager> porting = engine ? engine->GetPortingManager() : nullptr;
    if (!porting)
        return;
    // Slots past the number of device types keep their old text.
    const std::vector<DeviceTypePtr> devices = porting->GetDeviceTypes();
    // Slot and device share their index. With 3 device types slots 0 to 2 are written; with 42,
    // the last two are left out because the array has 40 slots. A null device leaves its slot as
    // it was.
    for (size_t i = 0; i < devices.size() && i < kDeviceNameSlots; ++i)
        if (devices[i])
            m_deviceNames[i] = devices[i]->GetDisplayName();
}

void CProject_PortingSettings::PostLoad()
{
    CHierarchyObject::PostLoad();
    ApplyPlatformGroups();
}

// The field is not looked at: any change applies all the bindings again.
void CProject_PortingSettings::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CHierarchyObject::OnPropertyChanged(field);
    ApplyPlatformGroups();
}

// Goes through the bindings in list order and gives each one's groups to the device it names. When
// two bindings name the same device, the later one is handed over last. The method only sets
// groups: removing a binding does not by itself take back what was set before.
void CProject_PortingSettings::ApplyPlatformGroups()
{
    IZull* engine = GetEngine();
    if (!engine || LoadInfoIsLoaded(*engine))
        return;
    std::shared_ptr<CPortingManager> porting = engine->GetPortingManager();
    if (!porting)
        return;
    const std::vector<DeviceTypePtr> devices = porting->GetDeviceTypes();
    // The name must stay equal to the one given to MakeEventField in this class's binding block
    // below, since the bindings are gathered through that field.
    auto bindings =
        CollectFieldObjects(GetSelfObject(), GetStaticClass()->FindFieldByName("Platform Groups Map", ""));
    for (uint32_t i = 0; i < bindings->Count(); ++i) {
        auto binding = CastByClassDescriptor<CPlatformGroupBinding>(bindings->GetObjectAt(i));
        if (!binding)
            continue;
        for (const DeviceTypePtr& device : devices) {
            // The device name is tested for null first, because a std::string must not be compared
            // with a null pointer. The comparison is exact: "Tablet" does not match a device named
            // "tablet".
            if (device && device->GetName() && binding->m_platform == device->GetName()) {
                porting->SetDeviceDictionaries(device, binding->m_groups);
                // Only the first device with the name gets the groups.
                break;
            }
        }
    }
}

// Serves as the value list of the "Platform Groups Map" field; the object argument has the place
// the callback's signature gives it and is not used.
void ListPlatformGroupBindingClasses(std::vector<std::string>& values, CRttiClass*)
{
    FillClassList(values, "CPlatformGroupBinding");
}

TOVIK_IMPLEMENT_CLASS(CProject_PortingSettings, CLASS_FLAG_FIELDS)
{
    bind.Add(MakeEventField("", "Platform Groups Map"), FIELD_EVENT_SLOT)
        .Values(ListPlatformGroupBindingClasses);
}

CPlatformGroupBinding::CPlatformGroupBinding() = default;
CPlatformGroupBinding::~CPlatformGroupBinding() = default;

// Climbs from the parent upwards and stops at the first porting settings, so settings further up
// are not touched. A binding without settings above it changes only its own data.
void CPlatformGroupBinding::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CHierarchyObject::OnPropertyChanged(field);
    // Bindings are filed directly under the settings or under its "Platform Groups Map" child.
    for (HierarchyObjectPtr o = GetParentObject(); o; o = o->GetParentObject())
        if (auto settings = CastByClassDescriptor<CProject_PortingSettings>(o)) {
            settings->ApplyPlatformGroups();
            return;
        }
}

TOVIK_IMPLEMENT_CLASS(CPlatformGroupBinding, CLASS_FLAG_FIELDS | CLASS_MARK_8)
{
    bind.Field("Platform", &CPlatformGroupBinding::m_platform, FIELD_EDITOR_40);
    bind.Field("Groups", &CPlatformGroupBinding::m_groups);
}

// ---- dashboard --------------------------------------------------------------------------------------------

CProject_Dashboard::CProject_Dashboard() = default;

CProject_Dashboard::~CProject_Dashboard()
{
    // Drops the node's own copy only. The service's copy is cleared in DetachAll; one still held
    // after that can no longer lock its weak pointer and does nothing.
    m_menuCallback = nullptr;
}

void CProject_Dashboard::RegisterMenuCallback()
{
    // The service keeps a copy; it reaches the node weakly, so a late call after the node went is harmless.
    std::weak_ptr<CHierarchyObject> self = GetSelfObject();
    // The node itself stores this function, so capturing a strong pointer would make the node keep
    // itself alive.
    m_menuCallback = [self] {
        if (auto node = CastByClassDescriptor<CProject_Dashboard>(self.lock()))
            node->ReturnToMainMenu();
    };
    // Without a dashboard service the callback is only stored in the node.
    if (auto dashboard = EngineDashboard())
        dashboard->SetMenuCallback(m_menuCallback);
}

void CProject_Dashboard::ReturnToMainMenu()
{
    if (auto project = GetProject())
        project->ForceMainMenu();
}

void CProject_Dashboard::OnCreated(bool fromFile)
{
    CProject_Hierarchy::OnCreated(fromFile);
    // A node read from a file waits for PostLoad, so it registers after its data are loaded and
    // not twice.
    if (!fromFile)
        RegisterMenuCallback();
}

void CProject_Dashboard::PostLoad()
{
    CProject_Hierarchy::PostLoad();
    RegisterMenuCallback();
}

void CProject_Dashboard::DetachAll()
{
    CProject_Hierarchy::DetachAll();
    // The service is cleared without asking whose callback it holds, so detaching one dashboard
    // node also removes a callback that another one set later.
    if (auto dashboard = EngineDashboard())
        dashboard->SetMenuCallback(nullptr);
}

TOVIK_IMPLEMENT_CLASS(CProject_Dashboard, CLASS_FLAG_FIELDS) {}

// ---- strategy guide ---------------------------------------------------------------------------------------

void CProject_StrategyGuide::BuildZoomGroups(const std::shared_ptr<CHierarchy>& map)
{
    // If the class is not known, the groups are still created and loaded; only the hiding of
    // pop-ups is skipped.
    const auto popUpClass = FindClassByName("CPopUpContent");
    for (unsigned i = 0; i < GetChildCount(); ++i) {
        const HierarchyObjectPtr& child = GetChildObject(i);
        if (!child || !child->IsKindOf(CProject_Zoom::GetStaticClass()))
            continue;
        const std::string fileName = std::static_pointer_cast<CProject_Hierarchy>(child)->GetFileName();
        if (fileName.empty())
            continue;
        // The file name also serves as the group's name. A group that cannot be made skips this
        // zoom only, and the loop goes on with the next child.
        HierarchyObjectPtr group = map->CreateObjectByClassName(fileName, "CZoomGroup", nullptr);
        if (!group)
            continue;
        map->LoadFile(fileName, group);
        // Written after the load, so that the property ends up naming the file the group was
        // filled from, whatever the load put there.
        if (std::shared_ptr<IProperty> groupName = group->FindProperty("Filename", ""))
            groupName->SetString(fileName);
        // Down the chain of first children, the first pop-up met is hidden.
        for (HierarchyObjectPtr at = group->GetChildCount() > 0 ? group->GetChildObject(0) : nullptr; at;
             at = at->GetChildCount() > 0 ? at->GetChildObject(0) : nullptr)
            if (popUpClass && at->IsKindOf(popUpClass)) {
                // In a chain of group, panel, pop-up P, pop-up Q, only P is hidden: the walk ends
                // there, and the panel's other children are never visited.
                if (std::shared_ptr<IProperty> visible = at->FindProperty("Visible", ""))
                    visible->SetBool(false);
                break;
            }
    }
}

void CProject_StrategyGuide::OnEnter(const std::shared_ptr<CHierarchyObject>&)
{
    // The groups are built on the first entry only; a second pass would create and load them all
    // again.
    if (m_opened)
        return;
    // Leaving here keeps m_opened false, so an entry without a project is tried again next time. A
    // project that has no map for the node does not retry, as the flag is then set below.
    std::shared_ptr<CProject> project = GetProject();
    if (!project)
        return;
    if (std::shared_ptr<CHierarchy> map =
            project->GetNodeHierarchy(std::static_pointer_cast<CProject_Hierarchy>(GetSelfObject()))) {
        // Must come before AdoptContents, so that the groups are already in the map when the scene
        // takes over its contents.
        BuildZoomGroups(map);
        const auto cls = FindClassByName("CZoomScene");
        // The root is tested before it is used, since a map without one has nothing to search.
        auto scenes = cls && map->HasRoot() ? map->GetRoot()->FindObjectsOfClass(cls) : nullptr;
        // Only the first zoom scene found adopts the contents; further ones are left alone.
        if (scenes && scenes->Count() > 0)
            if (IProjectZoomScene* scene = AsProjectZoomScene(scenes->GetObjectAt(0)))
                scene->AdoptContents();
    }
    // Opened also when the map holds no zoom scene.
    m_opened = true;
}

} // namespace Tovik
