// CBasicAchievement's state table, counting, order and time limits and its context test; CEventAchievement's
// collecting; their class records.
#include "game/diary/achievement_kinds.h"
#include "core/counting.h"

#include "core/name_tables.h"
#include "game/diary/achievement_container.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/simple_field.h"

#include <cmath>

namespace Tovik {

// Every event goes through one state table: ClassifyEvent gives a code, and HandleEvent combines
// it with the last state to count a repetition, open an instance, fail or abort. Plain event kinds
// are counted straight from idle, while scene kinds pass through "in progress" between start and
// finish. Resets go through the virtual OnProgressChanged, so derived kinds can clear their own
// counters with them. The static field handles are shared with the finish kinds, which use them to
// recognise a changed property. CEventAchievement bypasses the table and completes when its own
// collect event comes round.
FieldHandle& CBasicAchievement::TypeField()
{
    static FieldHandle handle;
    return handle;
}

FieldHandle& CBasicAchievement::AttributeField()
{
    // Built on first use, so it exists whether the class record or a comparing finish kind asks
    // for it first.
    static FieldHandle handle;
    return handle;
}

FieldHandle& CBasicAchievement::CategoryField()
{
    static FieldHandle handle;
    return handle;
}

CBasicAchievement::CBasicAchievement() = default;
CBasicAchievement::~CBasicAchievement() = default;

// ---- the state table --------------------------------------------------------------------------------------

int CBasicAchievement::HandleEvent(const std::shared_ptr<CAchievementContainer>& container,
                                   const SGameEvent& event)
{
    // Classification comes before the state is touched, because overrides read the last state to
    // interpret the event.
    const int c = ClassifyEvent(container, event);
    const int s = m_LastState;
    int result = kAchievementIdle;
    if (s == kAchievementIdle) {
        if (c == kAchAccept) {
            result = AcceptRepetition(container, event, true);
        } else if (c == kAchInstanceRunning) {
            result = BeginInstance(container, event);
        } else if (c == kAchIgnore) {
            // Returns without a reset, so unrelated events between two repetitions do not disturb
            // the count.
            return kAchievementIdle;
        } else {
            OnProgressChanged();
        }
    } else if (s == kAchievementInProgress) {
        if (c == kAchAccept)
            result = AcceptRepetition(container, event, false);
        else if (c == kAchInstanceRunning)
            return kAchievementInProgress;
        else if (c == kAchFail)
            result = FailAttempt(container, event);
        else if (c == kAchAbort)
            result = AbortAttempt(container, event);
        else
            OnProgressChanged();
    } else {
        // Completed before its progress was lowered from outside (or a state no table row knows): the
        // event only returns the achievement to idle.
        OnProgressChanged();
    }
    // A counted repetition that is not the last one also ends up idle here, so a scene kind waits
    // for a new start before the next.
    m_LastState = result;
    return result;
}

int CBasicAchievement::ClassifyEvent(const std::shared_ptr<CAchievementContainer>& container,
                                     const SGameEvent& event)
{
    // This version never reports a running instance, so plain events count one by one from idle.
    if (event.action == m_Type && event.outcome == m_Attribute && event.category == m_Category &&
        MatchesContext(container, event.object))
        return kAchAccept;
    return kAchIgnore;
}

int CBasicAchievement::AcceptRepetition(const std::shared_ptr<CAchievementContainer>&,
                                        const SGameEvent& event, bool fresh)
{
    const float t = event.value;
    // Without a begun instance the first event itself starts both clocks; otherwise BeginInstance
    // has set them.
    if (fresh && m_RepetitionCount == 0)
        m_StartTime = m_InstanceStartTime = t;
    // Works on a copy, since a reset below zeroes the member while n must still hold the count
    // this event would reach.
    int n = m_RepetitionCount;
    CountUp(n);
    if (m_InOrder) {
        // The n-th counted event must come from the n-th listed object.
        if (n > int(m_EventObjects.size())) {
            OnProgressChanged();
            return kAchievementIdle;
        }
        std::shared_ptr<IHierarchyObject> expected = m_EventObjects[size_t(n - 1)].Lock();
        std::shared_ptr<IHierarchyObject> actual = event.object;
        if (expected != actual) {
            // The mismatching event is not reused as the first of a new attempt: with A, B, C
            // listed, the sequence A, B, A leaves the count at 0.
            OnProgressChanged();
            return kAchievementIdle;
        }
    }
    bool restarted = false;
    // For plain events this limits the gap between two of them, for begun instances the length of
    // one. With a limit of 10 and a count of 3, plain events at 100 and 108 pass; the next at 120
    // is 12 late and becomes the first of a new attempt.
    if (m_Instance > 0.0f && t - m_InstanceStartTime > m_Instance) {
        OnProgressChanged();
        if (m_Count == 1)
            return kAchievementIdle;
        restarted = true;
    }
    // The overall limit is tested only on the repetition that would complete the attempt. With a
    // count of 3, a limit of 60 and a start at 100, a third event at 170 has taken 70 and counts
    // as 1 of 3 again.
    if (m_Count == n && m_Overall > 0.0f && t - m_StartTime > m_Overall) {
        OnProgressChanged();
        if (m_Count == 1)
            return kAchievementIdle;
        restarted = true;
    }
    if (restarted) {
        // This event begins a new attempt, whose limits are measured from it.
        m_StartTime = m_InstanceStartTime = t;
        n = 1;
    }
    m_RepetitionCount = n;
    // Guards the division. A count of 0 or less is never equal to n either, so such an achievement
    // goes on counting without completing.
    if (m_Count > 0)
        SetProgress(float(n) / float(m_Count));
    // The next plain event is measured from this one; a begun instance overwrites the value.
    m_InstanceStartTime = t;
    return n == m_Count ? kAchievementCompleted : kAchievementIdle;
}

int CBasicAchievement::BeginInstance(const std::shared_ptr<CAchievementContainer>&, const SGameEvent& event)
{
    // The overall clock starts with the first instance of an attempt and keeps running through the
    // later ones.
    if (m_RepetitionCount == 0)
        m_StartTime = event.value;
    m_InstanceStartTime = event.value;
    return kAchievementInProgress;
}

int CBasicAchievement::FailAttempt(const std::shared_ptr<CAchievementContainer>&, const SGameEvent&)
{
    OnProgressChanged();
    return kAchievementIdle;
}

int CBasicAchievement::AbortAttempt(const std::shared_ptr<CAchievementContainer>&, const SGameEvent&)
{
    // Count and start time survive, so the player may try the instance again while the overall
    // limit runs on.
    return kAchievementIdle;
}

bool CBasicAchievement::MatchesContext(const std::shared_ptr<CAchievementContainer>& container,
                                       const std::shared_ptr<CHierarchyObject>& object) const
{
    // With no objects listed, a loose achievement accepts events from anywhere, a strict one only
    // events that carry no object.
    if (m_ContextObjects.empty())
        return !object || !m_Strict;
    if (m_Strict) {
        if (!container || container->GetEventScopes().empty())
            return false;
        // Strict matching needs two things: the object is open in the innermost scope, and it is
        // listed below. Outer scopes are not searched.
        const AchievementScope& top = container->GetEventScopes().back();
        bool open = false;
        for (const auto& entry : top)
            if (object && entry.object == object)
                open = true;
        if (!open)
            return false;
    }
    if (!object)
        return false;
    const ZULL_GUID* key = object->GetGuid();
    // Compared by identifier, so the listed references need not be resolved.
    for (const auto& reference : m_ContextObjects)
        if (key && reference.GetKey() == *key)
            return true;
    return false;
}

void CBasicAchievement::OnProgressChanged()
{
    m_RepetitionCount = 0;
    m_StartTime = 0.0f;
    m_InstanceStartTime = 0.0f;
}

void CBasicAchievement::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    if (field && field->GetName() == "Repetition Count") {
        // Completion needs n to equal the count, which starts at 1, so the count is raised to at
        // least 1.
        if (m_Count <= 0)
            m_Count = 1;
        OnProgressChanged();
    }
    CAchievement::OnPropertyChanged(field);
}

void CBasicAchievement::RepairLoadedState()
{
    CAchievement::RepairLoadedState();
    // An unknown state would otherwise swallow the first event, which HandleEvent would spend on
    // returning to idle.
    if (m_LastState != kAchievementIdle && m_LastState != kAchievementInProgress &&
        m_LastState != kAchievementCompleted) {
        LogDamagedValue("Last State", "is no state; the achievement starts idle");
        m_LastState = kAchievementIdle;
        OnProgressChanged();
    }
    // A count already past the target could not meet it again by counting up, so the attempt
    // restarts.
    if (m_RepetitionCount < 0 || (m_Count > 0 && m_RepetitionCount > m_Count)) {
        LogDamagedValue("Repetition Count", "is out of range; the attempt starts again");
        OnProgressChanged();
        m_LastState = kAchievementIdle;
    }
    // Comparisons with NaN are false, so a damaged time would switch the limits off unnoticed.
    if (!std::isfinite(m_StartTime) || !std::isfinite(m_InstanceStartTime)) {
        LogDamagedValue("Start Time", "is not a time; the attempt starts again");
        OnProgressChanged();
        m_LastState = kAchievementIdle;
    }
}

TOVIK_IMPLEMENT_CLASS(CBasicAchievement, 0)
{
    bind.Group("Event");
    // The handle ties this property to TypeField, which lets the finish kinds hold it at their
    // fixed value.
    bind.Field("Type", &CBasicAchievement::m_Type).Flags(FIELD_EDITOR_40).Handle(TypeField());
    bind.Field("Attribute", &CBasicAchievement::m_Attribute).Flags(FIELD_EDITOR_40).Handle(AttributeField());
    // The two lists of objects share a name; their groups are part of their full names.
    bind.Add(MakeVectorField<reference_ptr<IHierarchyObject>>(
        "Objects", "Event", BindDetail::MemberOffset<CBasicAchievement>(&CBasicAchievement::m_EventObjects)));
    bind.Group("Context");
    bind.Field("Category", &CBasicAchievement::m_Category).Flags(FIELD_EDITOR_40).Handle(CategoryField());
    bind.Add(MakeVectorField<reference_ptr<IHierarchyObject>>(
        "Objects", "Context",
        BindDetail::MemberOffset<CBasicAchievement>(&CBasicAchievement::m_ContextObjects)));
    bind.Field("Strict", &CBasicAchievement::m_Strict)
        .Description("When checked, only events from listed objects will be accepted.");
    bind.Group("Repetition");
    bind.Field("Count", &CBasicAchievement::m_Count);
    bind.Field("In Order", &CBasicAchievement::m_InOrder);
    bind.Field("Continuous", &CBasicAchievement::m_Continuous);
    bind.Group("Time Constrain");
    bind.Field("Overall", &CBasicAchievement::m_Overall);
    bind.Field("Instance", &CBasicAchievement::m_Instance);
    bind.Group("State");
    bind.Field("Last State", &CBasicAchievement::m_LastState).Flags(FIELD_EDITOR_1);
    bind.Field("Repetition Count", &CBasicAchievement::m_RepetitionCount).Flags(FIELD_EDITOR_1);
    bind.Field("Start Time", &CBasicAchievement::m_StartTime).Flags(FIELD_EDITOR_1);
    bind.Field("Instance Start Time", &CBasicAchievement::m_InstanceStartTime).Flags(FIELD_EDITOR_1);
    bind.Group("");
}

// ---- CEventAchievement ------------------------------------------------------------------------------------

CEventAchievement::CEventAchievement() = default;
CEventAchievement::~CEventAchievement() = default;

int CEventAchievement::HandleEvent(const std::shared_ptr<CAchievementContainer>&, const SGameEvent& event)
{
    // The event must carry this very object; another achievement's collect event is passed over.
    if (event.action == kAchVerbCollect && event.category == kAchSubjectAchievement &&
        event.object.get() == this) {
        SetProgress(1.0f);
        return kAchievementCompleted;
    }
    return kAchievementIdle;
}

void CEventAchievement::Collect()
{
    if (IsCompleted())
        return;
    // Nothing is completed here: the achievement reports itself as the event's object, and
    // HandleEvent completes it once that event is delivered.
    ReportGameEvent(kAchSubjectAchievement, kAchVerbCollect, GetSelfObject(), CurrentPlayTime());
}

TOVIK_IMPLEMENT_CLASS(CEventAchievement, 0) {}

} // namespace Tovik
