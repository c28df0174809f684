// The sequence minigame: drawing and attaching a sequence, the showing (each widget's scenario forward,
// then backward, then the next widget), the click rule, the idle update that resets or finishes, the
// rewind of the animations, and the bindings.
#include "minigames/memory/sequence_minigame.h"

#include "game/board_kit/board_random.h"
#include "hierarchy/hierarchy_lists.h"
#include "minigames/framework/board_helpers.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "scenario/scenario.h"
#include "widgets/widget.h"

#include <algorithm>

namespace Tovik {

namespace SequenceGame {

constexpr char kOnClick[] = "OnClick";
constexpr char kOnEnd[] = "OnEnd";
constexpr char kSequences[] = "Sequences";
// A fixed figure that IsInFlight reports as the time left; it is not worked out from the scenarios
// or from the steps still to click.
constexpr float kInFlightTime = 1000.0f;

// The widget's animation: its first child that is a scenario.
std::shared_ptr<CScenario> ScenarioOf(const CHierarchyObject& widget)
{
    // Children are tried in order, so of two scenarios under one widget the first is the one
    // shown, played on a click and rewound.
    for (unsigned i = 0; i < widget.GetChildCount(); ++i)
        if (auto scenario = CastByClassDescriptor<CScenario>(widget.GetChildObject(i)))
            return scenario;
    return nullptr;
}

// "...", "CSequenceList" and the classes derived from it.
void MakeSequenceListClassList(std::vector<std::string>& values, CRttiClass*)
{
    FillClassList(values, "CSequenceList");
    // The class itself goes in second, behind the entry FillClassList puts first; begin() + 1
    // needs that entry to be there.
    values.insert(values.begin() + 1, "CSequenceList");
}

} // namespace SequenceGame

CSequenceList::CSequenceList() = default;
CSequenceList::~CSequenceList() = default;

CSequenceMinigame::CSequenceMinigame() = default;
CSequenceMinigame::~CSequenceMinigame() = default;

// Appends to m_widgets and m_scenarios, so both callers clear them first. Entries that do not
// resolve are skipped, so an index into m_widgets can differ from one into m_Sequence: with the
// second of four entries missing, step 1 expects the third entry.
void CSequenceMinigame::AttachSelectedSequence()
{
    std::shared_ptr<CSequenceList> sequence = m_SelectedSequence.Lock();
    if (!sequence)
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    for (reference_ptr<CWidget>& entry : sequence->m_Sequence) {
        std::shared_ptr<CWidget> widget = entry.Lock();
        if (!widget)
            continue;
        // A sequence widget answers its clicks to this game alone.
        widget->RemoveTrigger(SequenceGame::kOnClick);
        // The old connection has to go first: a click connected twice would reach OnClickObject
        // twice, and the second call would judge it against the next step.
        widget->ConnectTrigger(SequenceGame::kOnClick, self, "OnClickObject");
        m_widgets.push_back(widget);
        // A widget without a scenario still enters m_widgets, so m_scenarios can be the shorter
        // list and the two must not share an index.
        if (std::shared_ptr<CScenario> scenario = SequenceGame::ScenarioOf(*widget))
            m_scenarios.push_back(scenario);
    }
}

std::shared_ptr<CHierarchyObjectCollection> CSequenceMinigame::FiledSequenceLists()
{
    std::shared_ptr<CClassField> field = GetStaticClass()->FindFieldByName(SequenceGame::kSequences, "");
    return CollectFieldObjects(GetSelfObject(), field);
}

void CSequenceMinigame::OnGameStarted()
{
    m_widgets.clear();
    m_scenarios.clear();
    std::shared_ptr<CHierarchyObjectCollection> found = FiledSequenceLists();
    if (found->Count() == 0)
        return; // no sequence has no step: the game is won at its first frame
    const int drawn = BoardRandomIndex(int(found->Count()));
    m_SelectedSequence = CastByClassDescriptor<CSequenceList>(found->GetObjectAt(uint32_t(drawn)));
    // An object of another class fails the cast. No widget is attached then, so the first idle
    // Update finds step 0 at the end of an empty list and finishes the game.
    if (!m_SelectedSequence.Lock()) {
        m_SelectedSequence.Reset();
        return;
    }
    AttachSelectedSequence();
    // One widget without a scenario is enough to leave out the show, because the show passes from
    // scenario to scenario and would stop at the gap. The clicks stay connected.
    if (m_widgets.size() != m_scenarios.size())
        return;
    // Zero means "no countdown" to Update, so a zero delay has to show the sequence here. A delay
    // of 1.5 with frames of 0.5 s shows it in the third Update.
    if (m_SequenceShowDelay == 0.0f)
        ShowSequence();
    else
        m_delayTimer = m_SequenceShowDelay;
}

void CSequenceMinigame::CheckStartingBoard()
{
    constexpr const char* kWhere = "CSequenceMinigame::CheckStartingBoard";
    std::shared_ptr<CSequenceList> sequence = m_SelectedSequence.Lock();
    if (!sequence) {
        if (FiledSequenceLists()->Count() == 0)
            WarnStartsSolved(*this, kWhere, SequenceGame::kSequences, "files no sequence list");
        return;
    }
    // The game is won once the step reaches the count played or the widgets' end: at step 0 it starts won.
    if (sequence->m_UsedCount <= 0)
        WarnStartsSolved(*sequence, kWhere, "Used Count",
                         std::to_string(sequence->m_UsedCount) + " plays no step of the sequence");
    else if (m_widgets.empty())
        WarnStartsSolved(*sequence, kWhere, "Sequence", "names no widget, so the sequence has no step");
}

void CSequenceMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    // Neither list is a bound field, so both are rebuilt from the selected sequence; no new one is
    // drawn.
    m_widgets.clear();
    m_scenarios.clear();
    if (m_SelectedSequence.Lock())
        AttachSelectedSequence();
    // The show locks the lamps ("No Input") until it ends, and it is not saved: a board saved during it
    // would keep them locked for ever. Read back, the show is over and the lamps take the player's taps. A
    // finished board takes no input whatever its lamps say (one skipped during its show keeps them locked),
    // so its lamps are left as saved, with no warning.
    if (!GetFirstTimeStarted() && !IsFinished() && !IsInEditorMap())
        if (std::shared_ptr<CSequenceList> sequence = m_SelectedSequence.Lock())
            for (reference_ptr<CWidget>& entry : sequence->m_Sequence)
                if (std::shared_ptr<CWidget> widget = entry.Lock(); widget && widget->GetNoInput()) {
                    WarnOfField(*widget, "CSequenceMinigame::PostLoad", "No Input",
                                "1 was saved while the sequence was shown, and the show is not saved; it "
                                "is over, 0 is used");
                    widget->SetNoInput(false);
                }
    // The saved step indexes the widgets: one outside them (a damaged or edited save) restarts the attempt.
    if (m_SequenceStep < 0 || size_t(m_SequenceStep) > m_widgets.size()) {
        // A step equal to the widget count is let through, as it is the position after the last
        // click: with 4 widgets a saved 4 is kept, while 5 restarts.
        TOVIK_LOG(
            this, LOG_WARNING, "CSequenceMinigame::PostLoad",
            "%s: saved \"Sequence Step\" %d lies outside the %u widgets of the sequence; restarting at 0",
            GetFullName().c_str(), int(m_SequenceStep), unsigned(m_widgets.size()));
        m_SequenceStep = 0;
    }
}

std::shared_ptr<CScenario> CSequenceMinigame::FirstScenario() const
{
    if (m_widgets.empty())
        return nullptr;
    std::shared_ptr<CWidget> first = m_widgets.front().lock();
    return first ? SequenceGame::ScenarioOf(*first) : nullptr;
}

// Cuts the chain of the show: the end of a scenario then calls neither PlayReversed nor PlayNext.
// The scenarios themselves are not stopped.
void CSequenceMinigame::DropScenarioEnds()
{
    for (const std::weak_ptr<CScenario>& entry : m_scenarios)
        if (std::shared_ptr<CScenario> scenario = entry.lock())
            scenario->RemoveTrigger(SequenceGame::kOnEnd);
}

// Covers the whole sequence, including the widgets past "Used Count" that the show does not reach.
void CSequenceMinigame::SetSequenceNoInput(bool on)
{
    std::shared_ptr<CSequenceList> sequence = m_SelectedSequence.Lock();
    if (!sequence)
        return;
    for (reference_ptr<CWidget>& entry : sequence->m_Sequence)
        if (std::shared_ptr<CWidget> widget = entry.Lock())
            widget->SetNoInput(on);
}

// A scenario that no longer exists counts as not playing, so it cannot hold up Update.
bool CSequenceMinigame::AnyScenarioPlaying() const
{
    for (const std::weak_ptr<CScenario>& entry : m_scenarios)
        if (std::shared_ptr<CScenario> scenario = entry.lock(); scenario && scenario->IsPlaying())
            return true;
    return false;
}

// Starts a chain driven by "OnEnd": the end of a forward run calls PlayReversed, the end of a
// backward run calls PlayNext, which starts the next widget. Widgets A and B give A forward, A
// backward, B forward, B backward. When nothing plays any more, Update ends the show.
void CSequenceMinigame::ShowSequence()
{
    if (!IsActive())
        return;
    std::shared_ptr<CScenario> first = FirstScenario();
    if (!first)
        return;
    // A connection left by an interrupted show would otherwise run its own chain beside the new
    // one.
    DropScenarioEnds();
    SetSequenceNoInput(true);
    m_showing = true;
    // The request is used up here; left set, it would make Update start the show again at each
    // idle frame.
    m_pendingShow = false;
    first->Stop();
    first->ConnectTriggerOnce(SequenceGame::kOnEnd, GetSelf(), "PlayReversed");
    first->PlayForward();
}

void CSequenceMinigame::PlayReversed(const SEventCallInfo& info)
{
    // An end that arrives after the show is over, such as that of a clicked widget's animation,
    // must not carry the chain on.
    if (!m_showing || !IsActive())
        return;
    std::shared_ptr<CScenario> scenario = CastByClassDescriptor<CScenario>(info.sender);
    if (!scenario)
        return;
    scenario->RemoveTrigger(SequenceGame::kOnEnd);
    scenario->Stop();
    // Connected before the playback starts, so that its end finds the handler in place.
    scenario->ConnectTriggerOnce(SequenceGame::kOnEnd, GetSelf(), "PlayNext");
    scenario->PlayBackward();
}

void CSequenceMinigame::PlayNext(const SEventCallInfo& info)
{
    if (!IsActive() || !m_showing)
        return;
    std::shared_ptr<CScenario> scenario = CastByClassDescriptor<CScenario>(info.sender);
    if (!scenario)
        return;
    scenario->RemoveTrigger(SequenceGame::kOnEnd);
    std::shared_ptr<CWidget> widget = CastByClassDescriptor<CWidget>(scenario->GetParentObject());
    if (!widget)
        return;
    // ScenarioOf looks at direct children only, so the scenario's parent is its widget. A widget
    // not in the list leaves index at the list's size, and the bounds check below then ends the
    // chain.
    size_t index = 0;
    while (index < m_widgets.size() && m_widgets[index].lock() != widget)
        ++index;
    const size_t next = index + 1;
    std::shared_ptr<CSequenceList> sequence = m_SelectedSequence.Lock();
    // A negative count becomes 0 before it is cast; as a size_t it would turn into a huge limit.
    const size_t limit = sequence && sequence->m_UsedCount > 0 ? size_t(sequence->m_UsedCount) : 0;
    // With 5 widgets and a "Used Count" of 3, the end of the widget at index 2 gives next = 3 and
    // nothing more is started. m_showing stays set until Update sees that all is still.
    if (next >= m_widgets.size() || next >= limit)
        return;
    std::shared_ptr<CWidget> nextWidget = m_widgets[next].lock();
    std::shared_ptr<CScenario> nextScenario = nextWidget ? SequenceGame::ScenarioOf(*nextWidget) : nullptr;
    if (!nextScenario)
        return;
    nextScenario->ConnectTriggerOnce(SequenceGame::kOnEnd, GetSelf(), "PlayReversed");
    nextScenario->PlayForward();
}

// Judges the click and starts its animation, but neither resets nor finishes: Update does that
// once the animations are over. After a wrong click m_noWrongMove stays false and turns away
// further clicks until Reset.
void CSequenceMinigame::OnClickObject(const SEventCallInfo& info)
{
    if (m_showing || !m_noWrongMove || !IsActive())
        return;
    std::shared_ptr<CWidget> clicked = CastByClassDescriptor<CWidget>(info.sender);
    if (!clicked)
        return;
    // Between the last expected click and the idle update that finishes the game there is no widget to
    // expect: such a click changes nothing.
    if (m_SequenceStep < 0 || size_t(m_SequenceStep) >= m_widgets.size())
        return;
    const bool expected = m_widgets[size_t(m_SequenceStep)].lock() == clicked;
    m_noWrongMove = expected;
    if (expected) {
        // Fired before the step moves on, so a handler that reads "Sequence Step" sees the step
        // just clicked.
        FireEvent("OnGoodMove");
        ++m_SequenceStep;
    } else {
        FireEvent("OnWrongMove");
    }
    // Right or wrong, the widget plays. m_showing is false here, so the end of this run does not
    // start the show's chain.
    if (std::shared_ptr<CScenario> scenario = SequenceGame::ScenarioOf(*clicked))
        scenario->PlayForward();
}

void CSequenceMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    if (!IsActive())
        return;
    if (m_delayTimer != 0.0f) {
        m_delayTimer -= dt;
        if (m_delayTimer <= 0.0f) {
            m_delayTimer = 0.0f;
            ShowSequence();
        }
    }
    // Unlocking, reset, finish and a repeated show all wait for the animations, so the last
    // clicked widget plays out before the game finishes.
    if (AnyScenarioPlaying())
        return;
    // Reset sets m_showing too, so this runs at the end of a show or of a rewind. Ordinary idle
    // frames leave the widgets' "No Input" as it is.
    if (m_showing)
        SetSequenceNoInput(false);
    m_showing = false;
    // Reset starts the rewind and sets m_showing again, so the rest is left to a later idle frame.
    if (!m_noWrongMove) {
        Reset();
        return;
    }
    std::shared_ptr<CSequenceList> sequence = m_SelectedSequence.Lock();
    // With a "Used Count" of 3 the third right click makes the step 3 and the game finishes. A
    // count above the number of widgets ends at the last widget.
    if (m_SequenceStep < 0 || size_t(m_SequenceStep) >= m_widgets.size() ||
        (sequence && m_SequenceStep >= sequence->m_UsedCount)) {
        FinishGame();
        return;
    }
    if (m_pendingShow)
        ShowSequence();
}

// Begins a new attempt, which opens only when the rewind is over: m_showing is set without a show,
// so that OnClickObject refuses clicks although the widgets get their input back at once. Update
// then clears the flag and starts the pending show, if one is wanted.
void CSequenceMinigame::Reset()
{
    if (!IsActive())
        return;
    m_showing = true;
    m_pendingShow = m_ShowSequenceAfterReset;
    RewindScenarios();
    m_SequenceStep = 0;
    m_noWrongMove = true;
    SetSequenceNoInput(false);
}

void CSequenceMinigame::RewindScenarios()
{
    for (const std::weak_ptr<CScenario>& entry : m_scenarios) {
        std::shared_ptr<CScenario> scenario = entry.lock();
        if (!scenario)
            continue;
        scenario->RemoveTrigger(SequenceGame::kOnEnd);
        scenario->SetForwardFlag(false);
        // Read before the restart, because PlayBackward moves the time to the end. A 1 s scenario
        // left at 0.4 would jump to 1.0; setting 0.4 again lets it run back from where it stood,
        // and one left at 0 stays at its start.
        const float at = scenario->GetTime();
        scenario->Stop();
        scenario->PlayBackward(); // starts at the end time
        scenario->SetTime(std::clamp(at, 0.0f, scenario->GetTime()));
    }
}

void CSequenceMinigame::FinishGame()
{
    if (!IsActive())
        return;
    // Done before the base finishes the game, so that a show cut short by a skip does not go on to
    // its next widget.
    DropScenarioEnds();
    if (m_RewindObjectsAfterFinish)
        RewindScenarios();
    CBaseMinigame::FinishGame();
}

void CSequenceMinigame::SolveOnSkip()
{
    if (IsActive())
        FinishGame();
}

bool CSequenceMinigame::IsInFlight(float& remaining) const
{
    // A step above 0 counts even while nothing moves, since the player is then between two clicks.
    if (AnyScenarioPlaying() || m_SequenceStep != 0) {
        remaining = SequenceGame::kInFlightTime;
        return true;
    }
    return CBaseMinigame::IsInFlight(remaining);
}

void CSequenceMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    // Reset does nothing while the game is inactive, so the step is zeroed here as well; otherwise
    // IsInFlight would go on answering true.
    if (m_SequenceStep != 0) {
        Reset();
        m_SequenceStep = 0;
    }
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CSequenceList, 8)
{
    bind.Field("Sequence", &CSequenceList::m_Sequence);
    bind.Field("Used Count", &CSequenceList::m_UsedCount);
}

TOVIK_IMPLEMENT_CLASS(CSequenceMinigame, 0)
{
    // FiledSequenceLists finds the slot by this same name, so the two share one constant.
    bind.Add(MakeEventField("", SequenceGame::kSequences), FIELD_EVENT_SLOT)
        .Values(&SequenceGame::MakeSequenceListClassList);
    bind.Field("Show Sequence After Reset", &CSequenceMinigame::m_ShowSequenceAfterReset);
    bind.Field("Rewind Objects After Finish", &CSequenceMinigame::m_RewindObjectsAfterFinish);
    bind.Field("Sequence Show Delay", &CSequenceMinigame::m_SequenceShowDelay);
    // PostLoad depends on these two fields to pick up an attempt; the flags of the show and the
    // delay timer are not bound.
    bind.Field("Sequence Step", &CSequenceMinigame::m_SequenceStep, FIELD_EDITOR_1);
    bind.Field("Selected Sequence", &CSequenceMinigame::m_SelectedSequence, FIELD_EDITOR_1);
    bind.EventSlot("OnWrongMove").Values(&MakeActionClassList);
    bind.EventSlot("OnGoodMove").Values(&MakeActionClassList);
    // The triggers call these functions by name: each name must match the string given to
    // ConnectTrigger or ConnectTriggerOnce.
    bind.Function(MakeFunctionDef("OnClickObject", &CSequenceMinigame::OnClickObject));
    bind.Function(MakeFunctionDef("PlayNext", &CSequenceMinigame::PlayNext));
    bind.Function(MakeFunctionDef("PlayReversed", &CSequenceMinigame::PlayReversed));
    bind.Function(MakeFunctionDef("ShowSequence", &CSequenceMinigame::ShowSequence));
}

} // namespace Tovik
