// Group, random, if-else and delay actions.
#include "logic/actions/list_actions.h"

#include "hierarchy/hierarchy.h"
#include "logic/actions/probe_state.h"
#include "logic/logic_binding.h"
#include "platform/random.h"
#include "reflection/type_info.h"

namespace Tovik {

namespace {

const char kActions[] = "Actions";
const char kOnTrue[] = "On True Actions";
const char kOnFalse[] = "On False Actions";
// How often one delay passes a probe pass on to its actions.
constexpr int kMaxProbeVisits = 10;

} // namespace

// ---- CGroupAction --------------------------------------------------------------------------------------

bool CGroupAction::Execute()
{
    FireEvent(kActions);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CGroupAction, 0)
{
    ActionList(bind, kActions);
}

// ---- CRandomAction -------------------------------------------------------------------------------------

bool CRandomAction::Execute()
{
    auto cls = GetClass();
    auto list =
        CollectFieldObjects(GetSelfObject(), cls ? cls->FindFieldByName(kActions, "Events") : nullptr);
    if (list->Count() == 0)
        return false;
    auto chosen =
        CastByClassDescriptor<CActionLogic>(list->GetObjectAt(uint32_t(RandomNumber()) % list->Count()));
    return chosen && chosen->Fire();
}

TOVIK_IMPLEMENT_CLASS(CRandomAction, 0)
{
    ActionList(bind, kActions);
}

// ---- CIfElseAction -------------------------------------------------------------------------------------

bool CIfElseAction::Execute()
{
    FireEvent(CheckOwnConditions() ? kOnTrue : kOnFalse);
    return true;
}

bool CIfElseAction::ProbeTest()
{
    return CheckOwnConditions() && ConditionsAnswerProbe();
}

TOVIK_IMPLEMENT_CLASS(CIfElseAction, 0)
{
    ActionList(bind, kOnTrue);
    ActionList(bind, kOnFalse);
}

// ---- CDelayAction --------------------------------------------------------------------------------------

CDelayAction::CDelayAction() = default;
CDelayAction::~CDelayAction() = default;

void CDelayAction::SetCounting(bool on)
{
    SetObjectWord(on ? GetObjectWord() | kCounting : GetObjectWord() & ~kCounting);
}

bool CDelayAction::Execute()
{
    if (m_Elapsing) {
        // Fired again by its own delayed actions: the run in progress is the pending one, so a new cycle
        // starts after it (a delay of 0 runs at the next update rather than inside this run).
        m_Restarted = true;
        m_ReplaysLeft = m_ReplayNumber;
        m_TimeLeftToFire = m_Delay;
        SetCounting(true);
        return true;
    }
    if (IsCounting())
        FinishFlight();
    m_ReplaysLeft = m_ReplayNumber;
    if (m_Delay == 0.0f) {
        OnDelayElapsed();
        return true;
    }
    SetCounting(true);
    m_TimeLeftToFire = m_Delay;
    return true;
}

void CDelayAction::Update(float dt)
{
    // Held: the delayed actions may delete the delay.
    std::shared_ptr<CRttiClass> self = GetSelf();
    CActionLogic::Update(dt);
    if (!IsCounting())
        return;
    m_TimeLeftToFire -= dt;
    if (m_TimeLeftToFire <= 0.0f)
        OnDelayElapsed();
}

void CDelayAction::OnDelayElapsed()
{
    const bool wasElapsing = m_Elapsing;
    m_Elapsing = true;
    m_Restarted = false;
    FireDelayedActions();
    m_Elapsing = wasElapsing;
    if (m_Restarted) {
        m_Restarted = false;
        return;
    }
    SetCounting(false);
    if (!IsLooped())
        return;
    if (m_ReplayNumber > 0) {
        if (m_ReplaysLeft <= 0)
            return;
        --m_ReplaysLeft;
    }
    const float lo = m_IntervalConst;
    const float hi = m_IntervalConst + m_IntervalVar;
    m_TimeLeftToFire = lo + float((RandomNumber() % 10000) / 10000.0 * double(hi - lo));
    SetCounting(true);
}

void CDelayAction::EndWithStory()
{
    CActionLogic::EndWithStory();
    SetCounting(false);
    m_ReplaysLeft = 0;
    // Inside its own run: the run ends there, with no next cycle scheduled after it.
    if (m_Elapsing)
        m_Restarted = true;
}

void CDelayAction::FireDelayedActions()
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    FireUngroupedList(kActions);
}

bool CDelayAction::IsInFlight(float& remaining) const
{
    // A save of the maps as they stand need not wait for a delay: its time left is saved with it, and it
    // counts on after a load.
    std::shared_ptr<CHierarchy> map = GetOwner();
    const bool saveQuery = map && (map->GetFinishFlightsArgument() & CHierarchy::kSaveInPlaceQuery) != 0;
    if (IsCounting() && !saveQuery) {
        remaining = m_TimeLeftToFire;
        return true;
    }
    return CActionLogic::IsInFlight(remaining);
}

void CDelayAction::FinishFlight()
{
    CActionLogic::FinishFlight();
    // Inside its own run the pending run is already happening.
    if (m_Elapsing || !IsCounting())
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    // A counted loop owes the pending run and every replay left; any other delay owes the pending run.
    int owed = IsLooped() && m_ReplayNumber > 0 ? m_ReplaysLeft + 1 : 1;
    while (owed-- > 0 && IsCounting())
        OnDelayElapsed();
    SetCounting(false);
}

bool CDelayAction::ProbeExecute()
{
    auto& visits = GetHintProbeState().delayVisits;
    std::weak_ptr<CHierarchyObject> self = GetSelfObject();
    auto it = visits.find(self);
    if (it == visits.end())
        visits.emplace(self, 0);
    else if (++it->second > kMaxProbeVisits)
        return false;
    FireDelayedActions();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CDelayAction, 0)
{
    bind.Field("Delay", &CDelayAction::m_Delay);
    bind.Field("Interval const", &CDelayAction::m_IntervalConst, FIELD_EDITOR_1);
    bind.Field("Interval var", &CDelayAction::m_IntervalVar, FIELD_EDITOR_1);
    bind.Field("Replay number", &CDelayAction::m_ReplayNumber, FIELD_EDITOR_1);
    bind.Flag("Looped", CDelayAction::kLooped, FIELD_EDITOR_1);
    UngroupedActionList(bind, kActions);
    bind.Field("m_TimeLeftToFire", &CDelayAction::m_TimeLeftToFire, FIELD_EDITOR_1);
    bind.Flag("m_Counting", CDelayAction::kCounting, FIELD_EDITOR_1);
    bind.Field("m_ReplaysLeft", &CDelayAction::m_ReplaysLeft, FIELD_EDITOR_1);
}

} // namespace Tovik
