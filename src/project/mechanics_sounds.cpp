// The mechanics-sound table, its publication and the hooks through which every scene object declares and
// plays its cues.
#include "project/mechanics_sounds.h"

#include "audio/scene_sounds.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "platform/thread.h"
#include "project/project.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

#include <atomic>
#include <thread>
#include <vector>

namespace Tovik {

namespace {

constexpr const char kMechanicsSoundsList[] = "Mechanics Sounds";

// The published table and the thread that published it (the main thread): the table is a part of the
// project's hierarchy, so only that thread changes it. Objects that join a map on the loader thread declare
// their cues into the pending list, which the main thread files into the table at its next use.
struct SPublished {
    CCriticalSection lock;
    std::weak_ptr<CProject_MechanicsSounds> table;
    std::thread::id owner;
    std::vector<std::string> pending;
    std::vector<std::string> pendingPreloads;
    std::atomic<bool> hasPending{false};
};

SPublished& Published()
{
    static SPublished published;
    return published;
}

// The published table when the caller is the thread that owns it, with the cues declared on other threads
// filed into it first; otherwise empty.
std::shared_ptr<CProject_MechanicsSounds> OwnedTable()
{
    std::vector<std::string> pending, preloads;
    std::shared_ptr<CProject_MechanicsSounds> table;
    {
        SPublished& p = Published();
        CScopedLock guard(p.lock);
        table = p.table.lock();
        if (!table || p.owner != std::this_thread::get_id())
            return nullptr;
        if (p.hasPending.exchange(false)) {
            pending.swap(p.pending);
            preloads.swap(p.pendingPreloads);
        }
    }
    for (const std::string& cue : pending)
        table->RegisterSound(cue);
    for (const std::string& cue : preloads)
        table->PreloadSound(cue);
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
    if (!hierarchy)
        return;
    SPublished& p = Published();
    CScopedLock guard(p.lock);
    if (p.table.expired()) {
        p.table = std::static_pointer_cast<CProject_MechanicsSounds>(GetSelfObject());
        p.owner = std::this_thread::get_id();
        p.pending.clear();
        p.pendingPreloads.clear();
        p.hasPending = false;
    }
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

std::shared_ptr<CMechanicsSound> CProject_MechanicsSounds::FindSound(const std::string& cue)
{
    if (!MechanicsSoundsField(*this))
        return nullptr;
    std::shared_ptr<CMechanicsSound> entry;
    VisitListMembers(*this, kMechanicsSoundsList, [&](const HierarchyObjectPtr& member) {
        if (member->GetName() != cue || !member->IsKindOf(CMechanicsSound::GetStaticClass()))
            return true;
        entry = std::static_pointer_cast<CMechanicsSound>(member);
        return false;
    });
    return entry;
}

bool CProject_MechanicsSounds::PlaySound(const std::string& cue)
{
    std::shared_ptr<CMechanicsSound> entry = FindSound(cue);
    if (!entry)
        return false;
    entry->Play();
    return true;
}

void CProject_MechanicsSounds::PreloadSound(const std::string& cue)
{
    if (std::shared_ptr<CMechanicsSound> entry = FindSound(cue))
        entry->Preload();
}

std::shared_ptr<CProject_MechanicsSounds> CProject_MechanicsSounds::GetInstance()
{
    SPublished& p = Published();
    CScopedLock guard(p.lock);
    return p.table.lock();
}

TOVIK_IMPLEMENT_CLASS(CProject_MechanicsSounds, 0)
{
    bind.Add(MakeEventField(kMechanicsSoundsList, kMechanicsSoundsList), FIELD_EVENT_SLOT)
        .Values(MechanicsSoundClassList);
}

void FilePendingMechanicsSounds()
{
    if (Published().hasPending)
        OwnedTable();
}

namespace {

// Does the work on the table at once on the thread that owns it; elsewhere the cue waits in the queue for
// that thread's next use of the table.
void OnTableOrQueued(const std::string& cue, void (CProject_MechanicsSounds::*work)(const std::string&),
                     std::vector<std::string> SPublished::*queue)
{
    if (auto table = OwnedTable()) {
        ((*table).*work)(cue);
        return;
    }
    SPublished& p = Published();
    CScopedLock guard(p.lock);
    if (!p.table.expired()) {
        (p.*queue).push_back(cue);
        p.hasPending = true;
    }
}

} // namespace

void RegisterMechanicsSound(const std::string& cue)
{
    OnTableOrQueued(cue, &CProject_MechanicsSounds::RegisterSound, &SPublished::pending);
}

void PreloadMechanicsSound(const std::string& cue)
{
    OnTableOrQueued(cue, &CProject_MechanicsSounds::PreloadSound, &SPublished::pendingPreloads);
}

bool PlayMechanicsSound(const std::string& cue)
{
    auto table = OwnedTable();
    return table && table->PlaySound(cue);
}

} // namespace Tovik
