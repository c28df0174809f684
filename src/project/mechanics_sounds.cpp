// The mechanics-sound table, its publication and the hooks through which every scene object declares and
// plays its cues.
#include "project/mechanics_sounds.h"

#include "audio/scene_sounds.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/hierarchy_services.h"
#include "project/project.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

namespace Tovik {

namespace {

constexpr const char kMechanicsSoundsList[] = "Mechanics Sounds";

// Main thread only, like every use of the table.
std::weak_ptr<CProject_MechanicsSounds>& PublishedTable()
{
    static std::weak_ptr<CProject_MechanicsSounds> table;
    return table;
}

// The list field, filed under its own name as prefix.
std::shared_ptr<CClassField> MechanicsSoundsField(const CHierarchyObject& table)
{
    auto cls = table.GetClass();
    return cls ? cls->FindFieldByName(kMechanicsSoundsList, kMechanicsSoundsList) : nullptr;
}

void MechanicsSoundClassList(std::vector<std::string>& values, CRttiClass*)
{
    FillClassList(values, "CMechanicsSound");
}

} // namespace

CProject_MechanicsSounds::CProject_MechanicsSounds() = default;
CProject_MechanicsSounds::~CProject_MechanicsSounds() = default;

void CProject_MechanicsSounds::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject::SetHierarchy(hierarchy);
    if (hierarchy && PublishedTable().expired())
        PublishedTable() = std::static_pointer_cast<CProject_MechanicsSounds>(GetSelfObject());
}

void CProject_MechanicsSounds::RegisterSound(const std::string& cue)
{
    if (!MechanicsSoundsField(*this))
        return;
    HierarchyObjectPtr group = FindChild(kMechanicsSoundsList);
    if (!group)
        group = CreateChild(kMechanicsSoundsList, "CGroup");
    if (!group)
        return;
    group->SetHidden(true);
    if (!group->FindChild(cue))
        group->CreateChild(cue, "CMechanicsSound");
}

bool CProject_MechanicsSounds::PlaySound(const std::string& cue)
{
    auto list = CollectFieldObjectsOfClass(GetSelfObject(), MechanicsSoundsField(*this),
                                           CMechanicsSound::GetStaticClass());
    for (uint32_t i = 0; i < list->Count(); ++i) {
        const HierarchyObjectPtr& entry = list->GetObjectAt(i);
        if (entry->GetName() == cue) {
            std::static_pointer_cast<CMechanicsSound>(entry)->Play();
            return true;
        }
    }
    return false;
}

std::shared_ptr<CProject_MechanicsSounds> CProject_MechanicsSounds::GetInstance()
{
    return PublishedTable().lock();
}

TOVIK_IMPLEMENT_CLASS(CProject_MechanicsSounds, 0)
{
    bind.Add(MakeEventField(kMechanicsSoundsList, kMechanicsSoundsList), FIELD_EVENT_SLOT)
        .Values(MechanicsSoundClassList);
}

void RegisterMechanicsSound(const std::string& cue)
{
    if (auto table = CProject_MechanicsSounds::GetInstance())
        table->RegisterSound(cue);
}

bool PlayMechanicsSound(const std::string& cue)
{
    auto table = CProject_MechanicsSounds::GetInstance();
    return table && table->PlaySound(cue);
}

void InstallMechanicsSoundServices()
{
    SHierarchyServices& services = GetHierarchyServices();
    services.registerMechanicsSound = [](const std::shared_ptr<CHierarchy>&, const std::string& cue) {
        RegisterMechanicsSound(cue);
    };
    services.playMechanicsSound = [](const std::shared_ptr<CHierarchy>&, const std::string& cue) {
        return PlayMechanicsSound(cue);
    };
    services.isFastForwarding = [](const std::shared_ptr<CHierarchy>& map) {
        std::shared_ptr<CProject> project = map ? map->GetProject() : nullptr;
        return project && project->IsFastForwarding();
    };
}

} // namespace Tovik
