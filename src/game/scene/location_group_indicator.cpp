// The group-resolved indicator: its groups built from its children, the check once a second, and the
// question it asks the hint system; and its binding block.
#include "game/scene/location_group_indicator.h"

#include "game/scene/eye_object.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "platform/thread.h"
#include "project/project_nodes.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"

namespace Tovik {

namespace {

// Installed at registration (on the main thread) and read by the indicators' updates.
struct SLocationActionQuerySlot {
    // Guards the pointer itself, not the calls made on the query.
    CCriticalSection lock;
    std::shared_ptr<ILocationActionQuery> query;
};

SLocationActionQuerySlot& LocationActionQuerySlot()
{
    // Created on first use, so the query can be installed at any point of start-up.
    static SLocationActionQuerySlot slot;
    return slot;
}

} // namespace

void SetLocationActionQuery(const std::shared_ptr<ILocationActionQuery>& query)
{
    CScopedLock guard(LocationActionQuerySlot().lock);
    LocationActionQuerySlot().query = query;
}

std::shared_ptr<ILocationActionQuery> GetLocationActionQuery()
{
    CScopedLock guard(LocationActionQuerySlot().lock);
    // Returns a shared copy, so the caller can ask its question after the lock is released, even
    // if another query is installed meanwhile.
    return LocationActionQuerySlot().query;
}

CLocationGroupResolvedIndicator::CLocationGroupResolvedIndicator() = default;
CLocationGroupResolvedIndicator::~CLocationGroupResolvedIndicator() = default;

void CLocationGroupResolvedIndicator::PostLoad()
{
    CPanel::PostLoad();
    // Cleared first so that a second load does not add the groups twice.
    m_groups.clear();
    for (unsigned i = 0; i < GetChildCount(); ++i) {
        HierarchyObjectPtr child = GetChildObject(i);
        Group group;
        // Children that are not hierarchy pointers are skipped. A child without pointers still
        // adds an empty group, which can never match a map.
        for (unsigned j = 0; child && j < child->GetChildCount(); ++j)
            if (auto pointer = CastByClassDescriptor<CHierarchyPointer>(child->GetChildObject(j)))
                group.push_back(pointer->GetTarget());
        m_groups.push_back(std::move(group));
    }
}

void CLocationGroupResolvedIndicator::DetachAll()
{
    // The pointers FindOwnGroup hands out lead into this vector, so they must not be kept beyond
    // the check that asked for them.
    m_groups.clear();
    CPanel::DetachAll();
}

void CLocationGroupResolvedIndicator::Update(float dt)
{
    CPanel::Update(dt);
    if (!GetProject())
        return;
    m_countdown -= dt;
    // The countdown starts at 0, so the first update with a positive dt checks at once. It is then
    // reset, not added to: at 0.01 left and a dt of 0.05 it goes to -0.04 and back to 1.0,
    // dropping the overshoot.
    if (m_countdown < 0.0f) {
        m_countdown = kCheckInterval;
        Check();
    }
}

const CLocationGroupResolvedIndicator::Group* CLocationGroupResolvedIndicator::FindOwnGroup() const
{
    std::shared_ptr<CHierarchy> ownMap = GetOwner();
    std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject());
    if (!ownMap || !project)
        return nullptr;
    // Returns the first group with a match, so a location listed in two groups counts for the
    // earlier one.
    for (const Group& group : m_groups)
        for (const auto& weak : group) {
            std::shared_ptr<CHierarchy> map = project->GetNodeHierarchy(weak.lock());
            // Maps are matched by GUID, so two different objects for the same map still count as
            // equal.
            if (map && *map->GetGuid() == *ownMap->GetGuid())
                return &group;
        }
    return nullptr;
}

void CLocationGroupResolvedIndicator::Check()
{
    const Group* group = FindOwnGroup();
    // A panel whose map is in no group keeps its state and fires nothing.
    if (!group)
        return;
    // The hint system installs the query; without one no action is found.
    std::shared_ptr<ILocationActionQuery> query = GetLocationActionQuery();
    bool found = false;
    for (const auto& weak : *group) {
        std::shared_ptr<CProject_Hierarchy> node = weak.lock();
        if (node && query && query->HasAvailableAction(node)) {
            found = true;
            break;
        }
    }
    // The two flags are opposites when nothing has changed: "indicate" is true while no action is
    // available. If found is true and "indicate" is true, it drops to false and "OnActionsFound"
    // runs; if both are false, it rises and "OnNoActionsFound" runs.
    if (found != m_Indicate)
        return;
    // Keeps the indicator alive while the event's actions run, should one of them remove it.
    std::shared_ptr<CRttiClass> self = GetSelf();
    const bool wasResolved = m_Indicate;
    // Flipped before the event, so its actions already read the new state.
    m_Indicate = !m_Indicate;
    FireEvent(wasResolved ? "OnActionsFound" : "OnNoActionsFound");
}

TOVIK_IMPLEMENT_CLASS(CLocationGroupResolvedIndicator, 0)
{
    // Starts as true, so a group without actions at the first check fires no event.
    bind.Field("indicate", &CLocationGroupResolvedIndicator::m_Indicate, FIELD_EDITOR_1);
    bind.Group("Events");
    bind.EventSlot("OnNoActionsFound").Values(MakeActionClassList);
    bind.EventSlot("OnActionsFound").Values(MakeActionClassList);
}

} // namespace Tovik
