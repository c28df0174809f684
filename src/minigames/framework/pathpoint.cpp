// The pathpoint network: linking after load and after an edit, the editor marker, the binding block.
#include "minigames/framework/pathpoint.h"

#include "hierarchy/hierarchy.h"
#include "logic/logic_binding.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"

namespace Tovik {

CPathpoint::CPathpoint() = default;
CPathpoint::~CPathpoint() = default;

std::shared_ptr<CPathpoint> CPathpoint::GetNextPathpoint(int index)
{
    if (index < 0 || index >= GetNextPathpointCount())
        return nullptr;
    return m_linked[size_t(index)].Lock();
}

void CPathpoint::AddLinkedPathpoint(const std::shared_ptr<CPathpoint>& pathpoint)
{
    if (!pathpoint)
        return;
    for (reference_ptr<CPathpoint>& linked : m_linked)
        if (linked.Lock() == pathpoint)
            return;
    m_linked.emplace_back(pathpoint);
}

void CPathpoint::PostLoad()
{
    CPanel::PostLoad();
    auto self = std::static_pointer_cast<CPathpoint>(GetSelf());
    for (reference_ptr<CPathpoint>& entry : m_NextPathpoints) {
        std::shared_ptr<CPathpoint> next = entry.Lock();
        if (!next)
            continue; // gone, or of another class: it stays in the saved list
        m_linked.push_back(entry);
        next->AddLinkedPathpoint(self);
    }
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if (map && map->IsEditorMode())
        ShowAsMarker();
    else
        SetVisible(false);
}

void CPathpoint::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CPanel::OnPropertyChanged(field);
    if (!field || field->GetName() != "Next pathpoints")
        return;
    m_linked.clear();
    for (reference_ptr<CPathpoint>& entry : m_NextPathpoints)
        if (entry.Lock())
            m_linked.push_back(entry);
}

void CPathpoint::ShowAsMarker()
{
    SetTextureName("_whitetex.png");
    SetWidth(10.0f);
    SetHeight(10.0f);
    SetPivotInCenter(true);
}

TOVIK_IMPLEMENT_CLASS(CPathpoint, 0)
{
    bind.Field("Next pathpoints", &CPathpoint::m_NextPathpoints);
    bind.Field("Start pathpoint", &CPathpoint::m_StartPathpoint);
    bind.Field("End pathpoint", &CPathpoint::m_EndPathpoint);
    bind.Field("Special pathpoint", &CPathpoint::m_SpecialPathpoint);
    bind.Field("Checkpoint pathpoint", &CPathpoint::m_CheckpointPathpoint);
    bind.Field("Blocked", &CPathpoint::m_Blocked);
    bind.Field("Progress", &CPathpoint::m_Progress);
    bind.Function(MakeFunctionDef("Block", &CPathpoint::Block));
    bind.Function(MakeFunctionDef("Unblock", &CPathpoint::Unblock));
    for (const char* name : {"OnPathpointPassed", "OnPathpointPassedForward", "OnPathpointPassedBackward"})
        ActionList(bind, name);
}

} // namespace Tovik
