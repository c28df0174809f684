// CScenario playback (start, stop, pause, direction, the per-frame clock, seeking, finishing at once and the
// editor's timeline operations), CScenarioEx, CFaderScenario and CGroup, with their class records.
#include "scenario/scenario.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "reflection/trigger.h"
#include "scenario/timed_action.h"
#include "scenario/track.h"

#include <algorithm>
#include <utility>

namespace Tovik {

namespace {

// Runs a scenario as one clock over its child tracks. The play methods set the clock and the
// playing bit, start the tracks and fire the start event; Update then moves the clock by the frame
// time until it passes an end, where the scenario stops, loops or deletes itself. SetTime and
// EndAtOnce reach the end without waiting for the clock. Direction, looping and the playing state
// are bits of the object word, while the pause and the cached duration are members. Fader
// scenarios add registration with one installed project object.
constexpr const char* kOnPlay = "OnPlay";
constexpr const char* kOnPlayBackward = "OnPlayBackward";
constexpr const char* kOnEnd = "OnEnd";
constexpr const char* kOnLoop = "OnLoop";

} // namespace

// ---- CScenario ----------------------------------------------------------------------------------------

CScenario::CScenario()
{
    SetObjectWord(GetObjectWord() | kAutostartOnce | kForward);
}

CScenario::~CScenario() = default;

std::shared_ptr<CTrack> CScenario::GetTrack(unsigned index) const
{
    if (index >= m_Tracks.size())
        return nullptr;
    return m_Tracks[index];
}

// m_Tracks is a typed side list of those children that are tracks, kept beside the general child
// list. AddChild, RemoveChildAt and DetachAll must keep both in step, since playback walks only
// m_Tracks.
void CScenario::AddChild(const HierarchyObjectPtr& child)
{
    if (auto track = CastByClassDescriptor<CTrack>(child))
        m_Tracks.push_back(track);
    CHierarchyObject::AddChild(child);
}

void CScenario::RemoveChildAt(unsigned index)
{
    if (index < GetChildCount()) {
        // The track has to be looked up before the base call, because after the removal the index
        // no longer names this child.
        if (auto track = CastByClassDescriptor<CTrack>(GetChildObject(index))) {
            auto it = std::find(m_Tracks.begin(), m_Tracks.end(), track);
            if (it != m_Tracks.end())
                m_Tracks.erase(it);
        }
    }
    CHierarchyObject::RemoveChildAt(index);
}

void CScenario::DetachAll()
{
    m_Tracks.clear();
    CHierarchyObject::DetachAll();
}

void CScenario::PostLoad()
{
    CHierarchyObject::PostLoad();
    if (!IsPlaying())
        return;
    // Play returns at once while the playing bit is set, so the stored bit is cleared before the
    // restart below.
    SetWordBit(kPlaying, false);
    // A one-shot copy made to present something (an achievement's banner, which deletes itself at its
    // end) that a save caught while it played has been shown: read back into a map that is not being
    // played, it is ended at its first update, its end state set and its end raised, never played again.
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (HasWordBit(kAutoDelete) && !IsAutoLoop() && map && !map->IsActive()) {
        // Set again only so that Update's IsPlaying test lets EndAtOnce run; the tracks are not
        // started.
        SetWordBit(kPlaying, true);
        m_endOnUpdate = true;
        return;
    }
    // Any other scenario stored or cloned while playing restarts from its beginning.
    Play();
}

void CScenario::Enter()
{
    CHierarchyObject::Enter();
    if (!HasWordBit(kAutostart))
        return;
    Play();
    // Cleared after the first start, so later entries do not play it again. With "Autostart Once"
    // off, the scenario is started at each Enter that finds it not playing.
    if (HasWordBit(kAutostartOnce))
        SetWordBit(kAutostart, false);
}

std::shared_ptr<CClassField> CScenario::FindLegacyProperty(const std::string& name, const std::string& group,
                                                           bool& wholeValue)
{
    // Old files carry the looping switch under a misspelt name.
    if (name == "Auo loop" && group.empty())
        if (auto field = GetClass()->FindFieldByName("Auto loop", ""))
            return field;
    return CHierarchyObject::FindLegacyProperty(name, group, wholeValue);
}

bool CScenario::LoadUnknownProperty(const std::string& name, const std::string& group,
                                    const std::string& text)
{
    // The reader takes a legacy field only from the loading object's own class, so the classes derived from
    // the scenario receive the old looping name here.
    bool whole = false;
    // The qualified call bypasses virtual dispatch, so the scenario's own lookup is used whatever
    // the derived class overrides.
    if (auto field = CScenario::FindLegacyProperty(name, group, whole))
        return field->FromString(static_cast<CRttiClass*>(this), text, GetGuidScope());
    return CHierarchyObject::LoadUnknownProperty(name, group, text);
}

void CScenario::StartTracks(float time, bool forward)
{
    // A copy: a track's start may run actions that change the list.
    std::vector<std::shared_ptr<CTrack>> tracks = m_Tracks;
    for (auto& track : tracks)
        track->Start(time, forward);
}

void CScenario::PlayFromEvent(const std::shared_ptr<CRttiClass>&)
{
    Play();
}

// Does nothing while the playing bit is set, and a paused scenario still has it: resuming is the
// work of SetPaused(false), not of this method.
void CScenario::Play()
{
    if (IsPlaying())
        return;
    float duration = ComputeDuration();
    bool forward = IsForward();
    m_Time = forward ? 0.0f : duration;
    // Set before the tracks start, so that a start action which calls Play on this scenario
    // returns early instead of starting the tracks again.
    SetWordBit(kPlaying, true);
    m_Paused = false;
    StartTracks(m_Time, forward);
    FireEvent(forward ? kOnPlay : kOnPlayBackward);
}

void CScenario::PlayBackward()
{
    if (IsPlaying())
        return;
    float duration = ComputeDuration();
    SetWordBit(kForward, false);
    // With the forced time switched on, the clock runs down from that time and not from the end of
    // the longest track.
    m_Time = HasWordBit(kForceTime) ? m_ForcedTime : duration;
    SetWordBit(kPlaying, true);
    m_Paused = false;
    StartTracks(m_Time, false);
    FireEvent(kOnPlayBackward);
}

void CScenario::PlayForward()
{
    if (IsPlaying())
        return;
    SetWordBit(kForward, true);
    Play();
}

// Raises no event and leaves m_Time where it is. The tracks are paused from a copy of the list, as
// in StartTracks.
void CScenario::Stop()
{
    SetWordBit(kPlaying, false);
    std::vector<std::shared_ptr<CTrack>> tracks = m_Tracks;
    for (auto& track : tracks)
        track->SetPaused(true);
}

void CScenario::ChangeDirection()
{
    bool forward = !IsForward();
    SetWordBit(kForward, forward);
    // A running scenario restarts its tracks from the current time in the new direction. A stopped
    // or paused one only hands them the new direction, so nothing begins to move.
    if (IsPlaying() && !m_Paused) {
        StartTracks(m_Time, forward);
        return;
    }
    for (auto& track : m_Tracks)
        track->SetForward(forward);
}

void CScenario::SetDirection(bool forward)
{
    if (forward != IsForward())
        ChangeDirection();
}

void CScenario::SetPaused(bool paused)
{
    if (!IsPlaying())
        return;
    // The tracks are told only when the state really changes, so repeated calls with the same
    // value do not reach them.
    if (m_Paused != paused) {
        std::vector<std::shared_ptr<CTrack>> tracks = m_Tracks;
        for (auto& track : tracks)
            track->SetPaused(paused);
    }
    m_Paused = paused;
}

// Passes the time to the tracks only; the scenario's clock and playing bit stay as they were.
void CScenario::PreviewAtTime(float t)
{
    for (auto& track : m_Tracks)
        track->PreviewAtTime(t);
}

void CScenario::ResetActions()
{
    for (auto& track : m_Tracks)
        track->ResetActions();
}

void CScenario::FirePlayAndEndEvents()
{
    // Keeps the scenario alive between the two events, since the first one's actions may release
    // the last other owner.
    std::shared_ptr<CRttiClass> self = GetSelf();
    FireEvent(IsForward() ? kOnPlay : kOnPlayBackward);
    FireEvent(IsAutoLoop() ? kOnLoop : kOnEnd);
}

// The longest track decides: tracks of 1.5, 4 and 2 seconds give 4, and no tracks give 0. The
// result is also cached in m_Duration, which Update compares with, so a track changed during
// playback affects the end only after this has run again.
float CScenario::ComputeDuration()
{
    float duration = 0.0f;
    for (auto& track : m_Tracks)
        duration = std::max(duration, track->GetDuration());
    m_Duration = duration;
    return duration;
}

float CScenario::ComputeEndTime()
{
    return HasWordBit(kForceTime) ? m_ForcedTime : ComputeDuration();
}

// Raises the end twice over: first the trigger for code listeners, then the event slot of the same
// name. Callers finish their state changes first, because either may act on this scenario.
void CScenario::RaiseEndOrLoop(bool looped)
{
    const char* name = looped ? kOnLoop : kOnEnd;
    FireTrigger(std::string_view(name));
    FireEvent(name);
}

// The owner may drop its last reference here, so Update and EndAtOnce hold a pointer to the
// scenario across the call.
void CScenario::DeleteSelf()
{
    if (auto hierarchy = GetOwner())
        hierarchy->DeleteObjectByGuid(GetGuid());
}

void CScenario::Update(float dt)
{
    // Held for the whole step: the end events or the auto delete may drop the last other owner.
    std::shared_ptr<CRttiClass> self = GetSelf();
    CHierarchyObject::Update(dt);
    // An end put off by PostLoad is carried out here, and the clock does not move in that update.
    if (m_endOnUpdate) {
        m_endOnUpdate = false;
        if (IsPlaying())
            EndAtOnce();
        return;
    }
    if (!IsPlaying() || m_Paused)
        return;
    bool forward = IsForward();
    m_Time += forward ? dt : -dt;
    bool ended;
    // Forward playback ends strictly past the end time. With a duration of 2, a clock at 1.95 and
    // a step of 0.1, the clock reaches 2.05 and the run ends; at exactly 2 it would go on for
    // another frame.
    if (forward)
        ended = m_Time > (HasWordBit(kForceTime) ? m_ForcedTime : m_Duration);
    else
        ended = m_Time <= 0.0f;
    if (!ended)
        return;
    // Read before Stop and the events, so that one value decides both the restart and the event
    // raised.
    bool looped = IsAutoLoop();
    Stop();
    // Auto delete wins over looping: the scenario raises its end, not its loop, and is gone after
    // one run.
    if (HasWordBit(kAutoDelete)) {
        RaiseEndOrLoop(false);
        DeleteSelf();
        return;
    }
    // The restart comes before the loop event, so listeners see "OnPlay" (or "OnPlayBackward")
    // first, and a listener that calls Stop on the loop stops the new run. Time past the end is
    // dropped: the new run begins at its starting point.
    if (looped)
        Play();
    RaiseEndOrLoop(looped);
}

// Seeks without needing the scenario to be playing. A time short of the end in the current
// direction only moves the clock and tracks; reaching the end stops the tracks there, clears the
// playing bit and raises the end or loop event. Forward, a time equal to the end counts as
// reaching it. Negative times are treated as 0.
void CScenario::SetTime(float t)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    t = std::max(t, 0.0f);
    float end = ComputeEndTime();
    std::vector<std::shared_ptr<CTrack>> tracks = m_Tracks;
    if (IsForward()) {
        if (t < end) {
            m_Time = t;
            for (auto& track : tracks)
                track->SetTime(t);
            return;
        }
        m_Time = end;
        for (auto& track : tracks)
            track->StopAt(end);
    } else {
        if (t > 0.0f) {
            m_Time = t;
            for (auto& track : tracks)
                track->SetTime(t);
            return;
        }
        m_Time = 0.0f;
        for (auto& track : tracks)
            track->StopAt(0.0f);
    }
    SetWordBit(kPlaying, false);
    RaiseEndOrLoop(IsAutoLoop());
}

// Restarts a running scenario and ignores a stopped one. The bit is cleared directly rather than
// through Stop, so the tracks are not paused before Play starts them.
void CScenario::Replay()
{
    if (!IsPlaying())
        return;
    SetWordBit(kPlaying, false);
    Play();
}

bool CScenario::IsForwardDirection()
{
    // The bit's value is the answer when the property is not found.
    bool forward = IsForward();
    if (auto property = FindProperty("Forward direction", ""))
        property->GetBool(forward);
    return forward;
}

// Answers whether the scenario has an end worth waiting for, and how far it is. Looping and
// stopped scenarios have none, and one marked m_SkipOnlyWhenForced counts only while its hierarchy
// finishes flights with a non-zero argument. With an end at 5 and the clock at 2, 3 remain forward
// and 2 backward. The pointer may be null when only the answer matters.
bool CScenario::GetRemainingTime(float* out) const
{
    if (IsAutoLoop())
        return false;
    if (m_SkipOnlyWhenForced) {
        auto hierarchy = GetOwner();
        if (!hierarchy || !hierarchy->IsFinishingFlights() || hierarchy->GetFinishFlightsArgument() == 0)
            return false;
    }
    if (!IsPlaying())
        return false;
    // The end time refreshes the cached duration, which is state of the scenario rather than a change.
    float end = const_cast<CScenario*>(this)->ComputeEndTime();
    if (out)
        *out = IsForward() ? end - m_Time : m_Time;
    return true;
}

bool CScenario::IsInFlight(float& remaining) const
{
    // A save of the maps as they stand need not wait for a scenario: one read back playing plays again
    // from its beginning, its end still to come.
    if (std::shared_ptr<CHierarchy> map = GetOwner())
        if ((map->GetFinishFlightsArgument() & CHierarchy::kSaveInPlaceQuery) != 0)
            return false;
    return GetRemainingTime(&remaining);
}

void CScenario::FinishFlight()
{
    // Used purely as a test, so a looping scenario is not ended here.
    if (GetRemainingTime(nullptr))
        EndAtOnce();
}

void CScenario::EndWithStory()
{
    CHierarchyObject::EndWithStory();
    // Withdraws an end that PostLoad may have left waiting, so the next Update does not raise it.
    // Stop then halts playback silently.
    m_endOnUpdate = false;
    if (IsPlaying())
        Stop();
}

// Puts every track in its final state and raises the end, without running the clock there. The
// mode tells the tracks which case applies: 2 for a forced time, which takes precedence over
// direction, 1 for forward and 0 for backward.
void CScenario::EndAtOnce()
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    float end;
    int mode;
    if (HasWordBit(kForceTime)) {
        end = m_ForcedTime;
        mode = 2;
    } else {
        end = ComputeDuration();
        mode = IsForward() ? 1 : 0;
    }
    std::vector<std::shared_ptr<CTrack>> tracks = m_Tracks;
    for (auto& track : tracks)
        track->Finish(end, mode);
    SetWordBit(kPlaying, false);
    // The end is raised even for a looping scenario, because nothing restarts after this.
    RaiseEndOrLoop(false);
    if (HasWordBit(kAutoDelete))
        DeleteSelf();
}

// Returns the previous setting, so a caller can put it back later.
bool CScenario::SetAutoLoop(bool on)
{
    bool was = IsAutoLoop();
    SetWordBit(kAutoLoop, on);
    return was;
}

void CScenario::SetDuration(float duration)
{
    float old = ComputeDuration();
    // Without a positive duration there is no timeline to stretch.
    if (!(old > 0.0f))
        return;
    // Stretching 4 seconds to 6 gives a factor of 1.5, so a key at 2 moves to 3.
    float factor = duration / old;
    for (auto& track : m_Tracks) {
        // Sorting is held back because the loop addresses keys by index; reordering midway could
        // move one key twice and miss another.
        track->SuspendKeySorting();
        unsigned count = track->GetKeyCount();
        for (unsigned i = 0; i < count; ++i) {
            float t = 0.0f;
            if (track->GetKeyTime(i, t))
                track->SetKeyTime(i, t * factor);
        }
        track->ResumeKeySorting();
    }
    ComputeDuration();
}

std::shared_ptr<CScenario> CScenario::CloneForTarget(const HierarchyObjectPtr& parent,
                                                     const HierarchyObjectPtr& target)
{
    auto hierarchy = GetOwner();
    auto self = GetSelfObject();
    if (!hierarchy || !self)
        return nullptr;
    auto clone = CastByClassDescriptor<CScenario>(hierarchy->Clone(self, parent));
    if (!clone)
        return nullptr;
    // Only tracks that are direct children of the copy are pointed at the new target. With an
    // empty target the copy keeps the targets it was cloned with.
    if (target) {
        for (unsigned i = 0; i < clone->GetChildCount(); ++i)
            if (auto track = CastByClassDescriptor<CTrack>(clone->GetChildObject(i)))
                track->SetTargetGuid(*target->GetGuid());
    }
    return clone;
}

void CScenario::ShiftKeysAfter(float t, float delta)
{
    for (auto& track : m_Tracks) {
        unsigned keys = track->GetKeyCount();
        if (keys > 0) {
            track->SuspendKeySorting();
            int k = track->FindKeyIndex(t);
            // Starts at the key after the one found; an index of -1 becomes 0, so all keys move.
            // Times stop at 0: a key at 1 shifted by -1.5 lands on 0.
            for (unsigned i = unsigned(std::max(k + 1, 0)); i < keys; ++i) {
                float time = 0.0f;
                if (track->GetKeyTime(i, time))
                    track->SetKeyTime(i, std::max(0.0f, time + delta));
            }
            track->ResumeKeySorting();
        }
        unsigned actions = track->GetActionCount();
        if (actions > 0) {
            track->SuspendKeySorting();
            int j = track->FindActionIndex(t);
            for (unsigned i = unsigned(std::max(j + 1, 0)); i < actions; ++i)
                if (auto action = track->GetAction(i))
                    action->SetTimeOffset(std::max(0.0f, action->GetTimeOffset() + delta));
            track->ResumeKeySorting();
        }
    }
    ComputeDuration();
}

TOVIK_IMPLEMENT_CLASS(CScenario, 0)
{
    bind.Field("Time indicator", &CScenario::m_TimeIndicator)
        .Description("Indicates time offset, at which new actions or keys will be added.");
    bind.Field("Forced scenario time", &CScenario::m_ForcedTime)
        .Description("Set the Force Scenario Time flag to enable. This affects only the events and not the "
                     "speed, but will cut the animation short if set to a lower value, than the actual "
                     "duration.");
    bind.Flag("Auto delete", CScenario::kAutoDelete)
        .Description("When selected, the scenario will be automatically deleted after the playback is "
                     "finished.");
    // FindLegacyProperty looks this field up by its exact name, so renaming it here would cut off
    // the old files' misspelt switch.
    bind.Flag("Auto loop", CScenario::kAutoLoop)
        .Description("When selected, the scenario will be played in a loop.");
    bind.Flag("Force scenario time", CScenario::kForceTime)
        .Description("When selected, the Forced Scenario Time property is used instead of the actual "
                     "duration. Forces the scenario to have a fixed duration regardless of the actual tracks "
                     "duration.");
    // IsForwardDirection finds this property by name, so both strings must change together.
    bind.Flag("Forward direction", CScenario::kForward)
        .Description("When selected, the scenario will be played from the beginning to the end. When "
                     "deselected, the scenario will be played backwards.");
    bind.Flag("Autostart", CScenario::kAutostart)
        .Description("When selected, the scenario will be automatically started when the location is first "
                     "entered.");
    bind.Flag("Autostart Once", CScenario::kAutostartOnce)
        .Description("Select to clear autostart flag after first invoke.");
    bind.Flag("Playing", CScenario::kPlaying).Flags(0x1);
    bind.Group("Events");
    bind.EventSlot(kOnPlay).Values(MakeActionClassList);
    bind.EventSlot(kOnPlayBackward).Values(MakeActionClassList);
    bind.EventSlot(kOnEnd).Values(MakeActionClassList);
    bind.EventSlot(kOnLoop).Values(MakeActionClassList);
    bind.Group("");
    bind.Function(MakeFunctionDef("Play", &CScenario::Play, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("PlayBackward", &CScenario::PlayBackward, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("PlayForward", &CScenario::PlayForward, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("ChangeDirection", &CScenario::ChangeDirection, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("Pause", &CScenario::Pause, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("Unpause", &CScenario::Unpause, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("Rewind", &CScenario::Rewind, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("Stop", &CScenario::Stop, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("Replay", &CScenario::Replay, FUNCTION_STORY_STEP));
    // Only the end and the loop are triggers as well as event slots, matching the FireTrigger call
    // in RaiseEndOrLoop. The two start events exist as slots alone.
    bind.Event(MakeTriggerDef<void()>(kOnEnd));
    bind.Event(MakeTriggerDef<void()>(kOnLoop));
}

// ---- CScenarioEx --------------------------------------------------------------------------------------

CScenarioEx::CScenarioEx() = default;
CScenarioEx::~CScenarioEx() = default;

TOVIK_IMPLEMENT_CLASS(CScenarioEx, 0) {}

// ---- CFaderScenario -----------------------------------------------------------------------------------

CFaderScenario::CFaderScenario() = default;
CFaderScenario::~CFaderScenario() = default;

void CFaderScenario::Enter()
{
    CScenario::Enter();
    // PostLoad registers whatever the type, so a loaded fader of non-zero type is registered again
    // on entry, and the project object receives it more than once.
    if (m_Type != 0)
        RegisterFader();
}

namespace {

// The single owner of the installed project, created empty on first use and shared by the two
// functions below.
std::shared_ptr<IFaderProject>& FaderProjectSlot()
{
    static std::shared_ptr<IFaderProject> project;
    return project;
}

} // namespace

// Swaps the new project in and returns the former one, so the caller can restore it later. An
// empty pointer leaves none installed, and faders then skip their registration calls.
std::shared_ptr<IFaderProject> InstallFaderProject(std::shared_ptr<IFaderProject> project)
{
    std::swap(FaderProjectSlot(), project);
    return project;
}

// Gives a plain pointer that owns nothing: it must not be kept past the next InstallFaderProject,
// which may release the project.
IFaderProject* FaderProject()
{
    return FaderProjectSlot().get();
}

void CFaderScenario::DetachAll()
{
    // Unregistered before the base class detaches, while the scenario still has its tracks.
    if (IFaderProject* project = FaderProject())
        project->UnregisterFader(std::static_pointer_cast<CFaderScenario>(GetSelfObject()));
    CScenario::DetachAll();
}

void CFaderScenario::PostLoad()
{
    CScenario::PostLoad();
    RegisterFader();
}

void CFaderScenario::RegisterFader()
{
    if (IFaderProject* project = FaderProject())
        project->RegisterFader(std::static_pointer_cast<CFaderScenario>(GetSelfObject()));
}

TOVIK_IMPLEMENT_CLASS(CFaderScenario, 0)
{
    bind.Field("Direction", &CFaderScenario::m_Direction, FIELD_EDITOR_40);
    bind.Field("Type", &CFaderScenario::m_Type, FIELD_EDITOR_40);
}

// ---- CGroup -------------------------------------------------------------------------------------------

CGroup::CGroup() = default;
CGroup::~CGroup() = default;

TOVIK_IMPLEMENT_CLASS(CGroup, 0) {}

} // namespace Tovik
