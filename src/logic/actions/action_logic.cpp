// The action base: firing with the condition check and the hint-probe steps, the owner lookups, and the
// process-wide probe state.
#include "logic/actions/action_logic.h"

#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/unresolved_references.h"
#include "logic/actions/probe_state.h"
#include "logic/conditions/condition.h"
#include "logic/logic_binding.h"
#include "logic/logic_project.h"
#include "logic/logic_services.h"
#include "widgets/widget.h"

namespace Tovik {

namespace {

const char kConditionsList[] = "Conditions";

// The guards' cast: the member as a condition, null for any other object.
void* AsGuard(CHierarchyObject& member)
{
    return AsCondition(member);
}

} // namespace

CActionLogic::CActionLogic() : m_Guards(&AsGuard)
{
    SetObjectWord(GetObjectWord() | kAllConditions);
}

CActionLogic::~CActionLogic() = default;

void CActionLogic::SetAllConditionsMustHold(bool on)
{
    SetObjectWord(on ? GetObjectWord() | kAllConditions : GetObjectWord() & ~kAllConditions);
}

bool CActionLogic::Fire()
{
    if (!CanFire())
        return false;
    SHintProbeState& probe = GetHintProbeState();
    if (!probe.mode) {
        // A reference that finds nothing makes the work do nothing there: the game maker is told once,
        // at the action's first firing.
        if (!m_ReferencesLookedAt) {
            m_ReferencesLookedAt = true;
            WarnOfReferencesToNoObject(*this, "CActionLogic::Fire");
        }
        // A change the story's logic makes runs through an action's work: one that did its work and changes
        // what the save keeps is a step the save must keep, whatever made it fire (a click, an item used,
        // an enter, a timer).
        if (!Execute())
            return false;
        if (IsStoryStep())
            NoteStoryChange(*this);
        return true;
    }
    if (probe.hit)
        return true;
    if (ProbeTest()) {
        probe.hit = true;
        return true;
    }
    if (probe.hit)
        return true;
    return ProbeExecute();
}

bool CActionLogic::CanFire()
{
    return CheckOwnConditions();
}

bool CActionLogic::ProbeTest()
{
    return ConditionsAnswerProbe();
}

bool CActionLogic::CheckOwnConditions()
{
    // All must hold: false at the first that fails; any: true at the first that holds. Members that are no
    // conditions are passed over, and a list of none gives true.
    const bool all = AllConditionsMustHold();
    bool answer = all;
    bool any = false;
    m_Guards.Walk(*this, kConditionsList, [&](void* guard) {
        any = true;
        if (!guard)
            return true;
        const bool holds = static_cast<CCondition*>(guard)->Check();
        if (holds == all)
            return true;
        answer = holds;
        return false;
    });
    return any ? answer : true;
}

bool CActionLogic::ConditionsAnswerProbe()
{
    // Stops at the first condition that answers the probe.
    return !m_Guards.Walk(*this, kConditionsList, [](void* guard) {
        return !(guard && static_cast<CCondition*>(guard)->ProbeTest());
    });
}

bool CActionLogic::PutLandingInSave(bool landed)
{
    if (landed && !IsMovementUnderWay())
        return false;
    SetObjectWord(landed ? GetObjectWord() | kEndOwed : GetObjectWord() & ~kEndOwed);
    return true;
}

bool CActionLogic::IsAtRest() const
{
    return !IsEndOwed(kEndOwed) && CHierarchyObject::IsAtRest();
}

void CActionLogic::Update(float dt)
{
    CHierarchyObject::Update(dt);
    FireOwedEnd(kEndOwed, [this] { FireMovementEnd(); });
}

void CActionLogic::EndWithStory()
{
    SetObjectWord(GetObjectWord() & ~kEndOwed);
}

std::shared_ptr<CWidget> CActionLogic::FindOwner() const
{
    for (HierarchyObjectPtr o = GetParentObject(); o; o = o->GetParentObject()) {
        if (IsLogicObject(*o))
            return std::static_pointer_cast<CWidget>(o);
        if (o->IsKindOf(CWidget::GetStaticClass()))
            return nullptr;
    }
    return nullptr;
}

std::shared_ptr<CWidget> CActionLogic::ResolveTargetOrOwner(reference_ptr<CWidget>& target) const
{
    if (target.IsNull())
        return FindOwner();
    return target.Lock();
}

void CActionLogic::FireUngroupedList(const std::string& listName)
{
    const CClassTypeInfo* cls = GetClass().get();
    if (!cls || !cls->FindFieldByName(listName, ""))
        return;
    VisitListMembers(*this, listName, [](const HierarchyObjectPtr& member) {
        if (CActionLogic* action = AsAction(*member)) {
            // The action may change the tree while it runs.
            const HierarchyObjectPtr held = member;
            action->Fire();
        }
        return true;
    });
}

CActionLogic* AsAction(CHierarchyObject& object)
{
    static const CClassTypeInfo* const actionClass = CActionLogic::GetStaticClass().get();
    return object.GetClass()->IsKindOfClass(actionClass) ? static_cast<CActionLogic*>(&object) : nullptr;
}

void SetHintProbeMode(bool on)
{
    GetHintProbeState().mode = on;
}

bool IsHintProbeMode()
{
    return GetHintProbeState().mode;
}

bool IsHintProbeHit()
{
    return GetHintProbeState().hit;
}

void ClearStaticMap()
{
    SHintProbeState& probe = GetHintProbeState();
    probe.hit = false;
    probe.delayVisits.clear();
}

SHintProbeState& GetHintProbeState()
{
    static SHintProbeState state;
    return state;
}

TOVIK_IMPLEMENT_CLASS(CActionLogic, CLASS_MARK_20)
{
    bind.Flag("All conditions must be true", CActionLogic::kAllConditions)
        .Description("Indicates that all of the conditions must be true to fire the action.");
    ConditionList(bind);
}

} // namespace Tovik
