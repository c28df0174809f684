// The colour mixing minigame: the mixture lookup, the measures' levels with their delayed cross-fades, the
// containers' input, the rules of every drop with the refusal each fires, the pour with its input lock, the
// draggable pieces that always return to their place, and the binding blocks.
#include "minigames/mirrors/mix_colors_minigame.h"

#include "core/porting_manager.h"
#include "core/zull.h"
#include "effects/particle_effect.h"
#include "input/cursor.h"
#include "input/gesture_records.h"
#include "logic/logic_game.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/field_arrays.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "scenario/scenario.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/widget.h"
#include "widgets/widgets_input_manager.h"

#include <algorithm>

namespace Tovik {

namespace MixColorsMinigame {
namespace {
// The pour's scenario finds its end handler by this name, so it must stay equal to the name
// OnProperScenarioEnd is bound under at the end of the file.
constexpr const char* kProperScenarioEnd = "OnProperScenarioEnd";
const color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A delay that is running counts down; the frame it runs out on starts the fade, once.
bool RunsOut(float& delay, float dt)
{
    // Zero or less means no countdown is pending, so an idle delay reports nothing. With a delay
    // of 0.5 and frames of 0.3 the first call leaves 0.2 and answers false, the second leaves -0.1
    // and answers true, and the third stops here.
    if (!(delay > 0.0f))
        return false;
    delay -= dt;
    return !(delay > 0.0f);
}

// Puts a panel straight into the end state of a fade; FinishFlight uses it in place of FadeIn and
// FadeOut.
void ShowAt(CWidget& panel, bool visible, float alpha)
{
    panel.SetVisible(visible);
    panel.SetAlpha(alpha);
}
} // namespace
} // namespace MixColorsMinigame

// One measure's members, so that the large and the small measure share one level routine.
struct CMixColorsMinigame::SMeasure {
    // The highest level, and also the length of the panels, fadeIn and fadeOut arrays: level n has
    // its entry at index n - 1, and level 0 has no picture.
    int32_t capacity;
    // The level and the flags are references to the game's own members, so a write through a const
    // SMeasure still changes the game.
    int32_t& steps;
    bool &red, &blue, &yellow;
    reference_ptr<CWidget>* panels;
    // Time left before each level picture starts to appear or disappear, counted down by Update;
    // above zero means the fade is still waiting.
    float* fadeIn;
    float* fadeOut;
    // Fired by SetMeasure when the level changes: the first on reaching 0, the second on reaching
    // any other level.
    const char* emptyEvent;
    const char* pigmentEvent;
    // The measure's pour: its parent and scenario when it pours, its destination when it is poured into.
    reference_ptr<CWidget>& parent;
    reference_ptr<CScenario>& scenario;
    reference_ptr<CWidget>& destination;

    // Reads the flags at the moment of the call, so it has to be called before a pour rewrites
    // them.
    color Mixture(const CMixColorsMinigame& game) const { return game.GetMixColor(red, blue, yellow); }
};

CMixColorsMinigame::CMixColorsMinigame() = default;
CMixColorsMinigame::~CMixColorsMinigame() = default;

// Hands the three counters and their limits to the range check after the base class has done its
// part. The levels serve as indexes into the level pictures, and two colours is the count at which
// the bowl refuses more.
void CMixColorsMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    // The bowl holds at most two pigments.
    KeepSavedStateInRange(*this, "CMixColorsMinigame::PostLoad",
                          {{"StepsInLarge", &m_StepsInLarge, 0, kLargeSteps},
                           {"StepsInSmall", &m_StepsInSmall, 0, kSmallSteps},
                           {"NumberOfColorsInBowl", &m_NumberOfColorsInBowl, 0, 2}});
}

// Builds a fresh view of the large measure on each call. It owns nothing and points into this
// object, so it must not outlive the game.
CMixColorsMinigame::SMeasure CMixColorsMinigame::Large()
{
    // The values are matched to the members of SMeasure by position alone, so a member added or
    // moved there has to be added or moved here and in Small too.
    return {kLargeSteps,
            m_StepsInLarge,
            m_RedInLarge,
            m_BlueInLarge,
            m_YellowInLarge,
            m_LargeStepPanels.data(),
            m_largeFadeIn.data(),
            m_largeFadeOut.data(),
            "OnLargeMeasureIsEmpty",
            "OnLargeMeasureHasPigment",
            m_Measure7Parent,
            m_Measure7Scenario,
            m_Measure7Dst};
}

// The same view over the small measure's members; the shared routines tell the two measures apart
// only by what is listed here.
CMixColorsMinigame::SMeasure CMixColorsMinigame::Small()
{
    return {kSmallSteps,
            m_StepsInSmall,
            m_RedInSmall,
            m_BlueInSmall,
            m_YellowInSmall,
            m_SmallStepPanels.data(),
            m_smallFadeIn.data(),
            m_smallFadeOut.data(),
            "OnSmallMeasureIsEmpty",
            "OnSmallMeasureHasPigment",
            m_Measure5Parent,
            m_Measure5Scenario,
            m_Measure5Dst};
}

// ---- the colour model ----------------------------------------------------------------------------------

color CMixColorsMinigame::GetMixColor(bool red, bool blue, bool yellow) const
{
    // Red with blue is tested first, so yellow is ignored when all three flags are set. Red and
    // yellow without blue fall through to the next test and give the red and yellow mixture.
    if (red && blue)
        return m_RedAndBlue;
    if (red)
        return yellow ? m_RedAndYellow : m_Red;
    if (blue)
        return yellow ? m_BlueAndYellow : m_Blue;
    // No pigment at all gives white, which is therefore also the mixture of an empty bowl.
    return yellow ? m_Yellow : MixColorsMinigame::kWhite;
}

// A mixture is needed while some unfilled form asks for exactly that colour. The comparison is
// between colour values, so a form's proper colour has to equal one of the configured colours or
// mixtures to be reachable.
bool CMixColorsMinigame::IsColorNeeded(const color& mixture) const
{
    for (int32_t i = 0; i < kForms; ++i)
        if (!m_FormInCorrectState[size_t(i)] && m_FormProperColor[size_t(i)] == mixture)
            return true;
    return false;
}

bool CMixColorsMinigame::LargeMeasureMatchesBowl() const
{
    // An empty or unpigmented measure agrees with whatever the bowl holds. The level is tested
    // besides the flags because emptying into the outflow sets the level to 0 and leaves the flags
    // standing.
    if (m_StepsInLarge == 0 || !(m_RedInLarge || m_BlueInLarge || m_YellowInLarge))
        return true;
    return GetMixColor(m_RedInLarge, m_BlueInLarge, m_YellowInLarge) ==
           GetMixColor(m_RedInBowl, m_BlueInBowl, m_YellowInBowl);
}

bool CMixColorsMinigame::SmallMeasureMatchesBowl() const
{
    // The same exemption as for the large measure: a level of 0 counts as empty even when pigment
    // flags remain.
    if (m_StepsInSmall == 0 || !(m_RedInSmall || m_BlueInSmall || m_YellowInSmall))
        return true;
    return GetMixColor(m_RedInSmall, m_BlueInSmall, m_YellowInSmall) ==
           GetMixColor(m_RedInBowl, m_BlueInBowl, m_YellowInBowl);
}

// ---- the measures' levels ------------------------------------------------------------------------------

void CMixColorsMinigame::SetMeasure(const SMeasure& measure, int32_t steps, bool red, bool blue, bool yellow)
{
    // A level outside 0 to capacity is refused as a whole: the flags, the pictures and the
    // containers' input stay untouched.
    if (steps < 0 || steps > measure.capacity)
        return;
    // Pictures and events follow a change of level only. When the level stays the same, the flags
    // below are still replaced, but no picture is recoloured or faded.
    if (steps != measure.steps) {
        // Going from level 2 to level 4, the picture at index 1 is shown in full and set to fade
        // out, and the one at index 3 is recoloured, made transparent and set to fade in. Both
        // wait the same delay, so they cross over.
        const int32_t old = measure.steps;
        // Level 0 has no picture, so a measure that was empty has nothing to fade out.
        if (old >= 1 && old <= measure.capacity) {
            if (std::shared_ptr<CWidget> panel = measure.panels[old - 1].Lock()) {
                panel->SetAlpha(1.0f);
                panel->SetVisible(true);
                measure.fadeOut[old - 1] = m_FadeDelay;
            }
        }
        measure.steps = steps;
        if (steps >= 1) {
            if (std::shared_ptr<CWidget> panel = measure.panels[steps - 1].Lock()) {
                // The colour comes from the arguments, since the measure's own flags still
                // describe the old content at this point.
                panel->SetColor(GetMixColor(red, blue, yellow));
                // Visible but fully transparent until Update starts the fade.
                panel->SetAlpha(0.0f);
                panel->SetVisible(true);
                measure.fadeIn[steps - 1] = m_FadeDelay;
            }
        }
        // At this point the new level is already stored, while the flags are still those of the
        // old content.
        FireEvent(steps == 0 ? measure.emptyEvent : measure.pigmentEvent);
    }
    measure.red = red;
    measure.blue = blue;
    measure.yellow = yellow;
    // A level that reaches or leaves 0 changes whether the measure can be picked up, so the input
    // state is brought up to date with every accepted call.
    UpdateContainersInput();
}

void CMixColorsMinigame::SetLargeMeasure(int32_t steps, bool red, bool blue, bool yellow)
{
    SetMeasure(Large(), steps, red, blue, yellow);
}

void CMixColorsMinigame::SetSmallMeasure(int32_t steps, bool red, bool blue, bool yellow)
{
    SetMeasure(Small(), steps, red, blue, yellow);
}

void CMixColorsMinigame::UpdateContainersInput()
{
    // Pairs each container with the number that says whether it holds anything: the level for the
    // measures, the count of pigments for the bowl.
    const std::pair<reference_ptr<CWidget>*, int32_t> containers[] = {
        {&m_Measure7, m_StepsInLarge}, {&m_Measure5, m_StepsInSmall}, {&m_Bowl, m_NumberOfColorsInBowl}};
    for (const auto& [reference, content] : containers) {
        std::shared_ptr<CWidget> container = reference->Lock();
        if (!container)
            continue;
        // A container takes input only while it has something to pour and the game is still open;
        // once the game is finished, all three are switched off.
        const bool takes = content != 0 && !IsFinished();
        container->SetNoInput(!takes);
        container->SetEnabled(takes);
    }
}

// ---- the delayed fades ---------------------------------------------------------------------------------

void CMixColorsMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    using MixColorsMinigame::RunsOut;
    // The views hold pointers to the delays, so counting down here changes the game's own arrays.
    for (const SMeasure& measure : {Small(), Large()}) {
        for (int32_t i = 0; i < measure.capacity; ++i) {
            std::shared_ptr<CWidget> panel = measure.panels[i].Lock();
            if (!panel)
                continue;
            // The two countdowns of a panel are independent, and both are advanced in the same
            // frame.
            if (RunsOut(measure.fadeIn[i], dt))
                panel->FadeIn(kFadeTime);
            if (RunsOut(measure.fadeOut[i], dt))
                panel->FadeOut(kFadeTime);
        }
    }
    std::shared_ptr<CWidget> first = m_BowlPanel1.Lock();
    std::shared_ptr<CWidget> second = m_BowlPanel2.Lock();
    // The bowl's cross-fade needs both panels; with either one missing, its countdowns do not
    // advance.
    if (!first || !second)
        return;
    // The first panel carries the old mixture out while the second brings the new one in.
    if (RunsOut(m_bowlFadeOut, dt))
        first->FadeOut(kFadeTime);
    if (RunsOut(m_bowlFadeIn, dt))
        second->FadeIn(kFadeTime);
}

bool CMixColorsMinigame::IsInFlight(float& remaining) const
{
    // The countdowns run side by side, so the longest one decides and not their sum. With 0.2 and
    // 0.5 left, the answer is 0.5 plus the fade time, because a fade only begins when its delay
    // has run out.
    float longest = 0.0f;
    for (float delay : m_smallFadeIn)
        longest = std::max(longest, delay);
    for (float delay : m_largeFadeIn)
        longest = std::max(longest, delay);
    for (float delay : m_largeFadeOut)
        longest = std::max(longest, delay);
    longest = std::max({longest, m_bowlFadeOut, m_bowlFadeIn});
    if (longest > 0.0f) {
        remaining = longest + kFadeTime;
        return true;
    }
    // With no countdown pending among those looked at, the base class decides, and the out
    // parameter is left to it.
    return CBaseMinigame::IsInFlight(remaining);
}

// Brings the waiting fades to their end state at once. Only countdowns above zero are handled; a
// fade that has already been started has no countdown left and is not touched here.
void CMixColorsMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    using MixColorsMinigame::ShowAt;
    for (const SMeasure& measure : {Small(), Large()}) {
        for (int32_t i = 0; i < measure.capacity; ++i) {
            std::shared_ptr<CWidget> panel = measure.panels[i].Lock();
            if (!panel)
                continue;
            if (measure.fadeIn[i] > 0.0f) {
                ShowAt(*panel, true, 1.0f);
                // Clearing the delay keeps a later Update from starting the fade over the final
                // state.
                measure.fadeIn[i] = 0.0f;
            }
            if (measure.fadeOut[i] > 0.0f) {
                ShowAt(*panel, false, 0.0f);
                measure.fadeOut[i] = 0.0f;
            }
        }
    }
    std::shared_ptr<CWidget> first = m_BowlPanel1.Lock();
    std::shared_ptr<CWidget> second = m_BowlPanel2.Lock();
    if (!first || !second)
        return;
    // The same for the bowl: the old mixture's panel ends hidden, the new one's fully shown.
    if (m_bowlFadeOut > 0.0f) {
        ShowAt(*first, false, 0.0f);
        m_bowlFadeOut = 0.0f;
    }
    if (m_bowlFadeIn > 0.0f) {
        ShowAt(*second, true, 1.0f);
        m_bowlFadeIn = 0.0f;
    }
}

// ---- the pour ------------------------------------------------------------------------------------------

void CMixColorsMinigame::PlayPourScenario(reference_ptr<CWidget>& parentRef,
                                          reference_ptr<CWidget>& destinationRef,
                                          reference_ptr<CScenario>& scenarioRef, const color& colour)
{
    // The visual part of a pour only: if the parent, the particle effect, the destination or the
    // scenario is missing, nothing is shown or locked, and the callers go on to change the
    // contents all the same.
    std::shared_ptr<CWidget> parent = parentRef.Lock();
    std::shared_ptr<CParticleEffect2D> particle = m_ParticleEffect.Lock();
    std::shared_ptr<CWidget> destination = destinationRef.Lock();
    std::shared_ptr<CScenario> scenario = scenarioRef.Lock();
    if (!parent || !particle || !destination || !scenario)
        return;
    // The colour panels are painted from the current flags, which is why the callers start the
    // pour before they change what the bowl or the measures hold.
    if (std::shared_ptr<CWidget> panel = m_BowlColorPanel.Lock())
        panel->SetColor(GetMixColor(m_RedInBowl, m_BlueInBowl, m_YellowInBowl));
    if (std::shared_ptr<CWidget> panel = m_Measure7ColorPanel.Lock())
        panel->SetColor(GetMixColor(m_RedInLarge, m_BlueInLarge, m_YellowInLarge));
    if (std::shared_ptr<CWidget> panel = m_Measure5ColorPanel.Lock())
        panel->SetColor(GetMixColor(m_RedInSmall, m_BlueInSmall, m_YellowInSmall));
    // Connected before the scenario is played, so that an end reached during Play is not missed.
    // The connection serves one end and is made anew for every pour.
    scenario->ConnectTriggerOnce("OnEnd", GetSelf(), MixColorsMinigame::kProperScenarioEnd);
    // World coordinates are used because the parent, the particles and the destination need not
    // share a parent widget.
    const vec2 to = destination->GetWorldPosition();
    parent->SetWorldPosition(to);
    particle->SetWorldPosition(to);
    particle->SetColor(colour);
    // A scenario that still plays its last pour is not restarted.
    if (!scenario->IsPlaying())
        scenario->Play();
    // The lock is taken only for a scenario that runs, so that its end is sure to lift it; a scenario that
    // ended at once or never started leaves the input free.
    if (!scenario->IsPlaying() || m_inputLocked)
        return;
    // From here until OnProperScenarioEnd the three settings below stay changed. The flag keeps a
    // second pour from taking the lock again and tells LiftInputLock that there is something to
    // undo.
    m_inputLocked = true;
    if (std::shared_ptr<CCursor> cursor = MinigameCursor())
        cursor->SetEntryVisible(kPourCursorState, false);
    if (ILogicItems* items = LogicItems())
        items->SetRightClickDrop(false);
    // Denies the widgets under a layer of its own, so that the end of the pour can clear exactly
    // this entry.
    if (CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter())
        filter->AddDeniedClass("CWidget", kPourFilterLayer);
}

// Undoes the lock step by step: the cursor entry, the right-click drop and the widget filter. It
// is reached by name from the scenario's end and directly from LiftInputLock, so anything added to
// the lock in PlayPourScenario must be undone here.
void CMixColorsMinigame::OnProperScenarioEnd()
{
    m_inputLocked = false;
    if (std::shared_ptr<CCursor> cursor = MinigameCursor())
        cursor->RemoveEntry(kPourCursorState);
    if (ILogicItems* items = LogicItems())
        items->SetRightClickDrop(true);
    if (CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter())
        filter->ClearEntry(kPourFilterLayer);
}

// Pausing, leaving and skipping all come through here before their base class runs, so that an
// interrupted pour does not leave the widgets denied and the cursor entry hidden. Without a lock
// it does nothing.
void CMixColorsMinigame::LiftInputLock()
{
    if (m_inputLocked)
        OnProperScenarioEnd();
}

void CMixColorsMinigame::DoPauseGame()
{
    LiftInputLock();
    CBaseMinigame::DoPauseGame();
}

void CMixColorsMinigame::Leave()
{
    LiftInputLock();
    CBaseMinigame::Leave();
}

void CMixColorsMinigame::SolveOnSkip()
{
    LiftInputLock();
    CBaseMinigame::SolveOnSkip();
}

// ---- pigments into the bowl, emptying into the outflow -------------------------------------------------

void CMixColorsMinigame::AddPigmentToBowl(bool CMixColorsMinigame::*flag, const color& pigment)
{
    // The full bowl is tested before the repeated pigment. With red and blue inside, a second red
    // fires the event; with only red inside, a second red is ignored silently.
    if (m_NumberOfColorsInBowl >= 2) {
        FireEvent("OnUsedPigmentOnFullBowl");
        return;
    }
    if (this->*flag)
        return;
    // The pigment's colour value picks which jar pours, by comparison with the three configured
    // colours. This runs before the flag is set, so the bowl's colour panel still shows the old
    // content.
    if (pigment == m_Red)
        PlayPourScenario(m_PigmentRedParent, m_BowlDst, m_PigmentRedScenario, m_Red);
    else if (pigment == m_Blue)
        PlayPourScenario(m_PigmentBlueParent, m_BowlDst, m_PigmentBlueScenario, m_Blue);
    else if (pigment == m_Yellow)
        PlayPourScenario(m_PigmentYellowParent, m_BowlDst, m_PigmentYellowScenario, m_Yellow);
    // The old mixture and whether there was one have to be taken before the count and the flag
    // change.
    const color before = GetMixColor(m_RedInBowl, m_BlueInBowl, m_YellowInBowl);
    const bool heldSomething = m_NumberOfColorsInBowl > 0;
    ++m_NumberOfColorsInBowl;
    this->*flag = true;
    std::shared_ptr<CWidget> first = m_BowlPanel1.Lock();
    std::shared_ptr<CWidget> second = m_BowlPanel2.Lock();
    // The pigment is already counted here; missing panels cost only the cross-fade.
    if (!first || !second)
        return;
    const color after = GetMixColor(m_RedInBowl, m_BlueInBowl, m_YellowInBowl);
    // An unchanged mixture needs no cross-fade. The first pigment is exempt from the test, because
    // the bowl was empty and its picture still has to appear.
    if (heldSomething && after == before)
        return;
    // With yellow dropped on red, the first panel takes the red and fades out while the second
    // takes the red and yellow mixture and fades in.
    first->SetColor(before);
    second->SetColor(after);
    // An empty bowl has no old picture, so the first panel is only shown when something was there
    // before.
    if (heldSomething) {
        first->SetAlpha(1.0f);
        first->SetVisible(true);
        m_bowlFadeOut = m_FadeDelay;
    }
    second->SetAlpha(0.0f);
    second->SetVisible(true);
    m_bowlFadeIn = m_FadeDelay;
}

void CMixColorsMinigame::OnRedPigmentDroppedOnBowl()
{
    AddPigmentToBowl(&CMixColorsMinigame::m_RedInBowl, m_Red);
    // The first pigment turns an empty bowl into one that can be picked up, and this makes the
    // change take effect.
    UpdateContainersInput();
}

void CMixColorsMinigame::OnBluePigmentDroppedOnBowl()
{
    AddPigmentToBowl(&CMixColorsMinigame::m_BlueInBowl, m_Blue);
    UpdateContainersInput();
}

void CMixColorsMinigame::OnYellowPigmentDroppedOnBowl()
{
    AddPigmentToBowl(&CMixColorsMinigame::m_YellowInBowl, m_Yellow);
    UpdateContainersInput();
}

void CMixColorsMinigame::OnBowlDroppedOnOutflow()
{
    if (m_NumberOfColorsInBowl == 0)
        return;
    // Played while the flags are still set, since the stream and the colour panels take their
    // colour from them.
    PlayPourScenario(m_BowlParent, m_OutflowDst, m_BowlScenario,
                     GetMixColor(m_RedInBowl, m_BlueInBowl, m_YellowInBowl));
    m_RedInBowl = m_BlueInBowl = m_YellowInBowl = false;
    m_NumberOfColorsInBowl = 0;
    std::shared_ptr<CWidget> first = m_BowlPanel1.Lock();
    std::shared_ptr<CWidget> second = m_BowlPanel2.Lock();
    // The bowl's pictures go at once, without a cross-fade.
    if (first && second) {
        first->SetVisible(false);
        second->SetVisible(false);
    }
    UpdateContainersInput();
}

void CMixColorsMinigame::EmptyIntoOutflow(const SMeasure& measure)
{
    // An empty measure is tested by its level, since its flags may still be set from earlier
    // content.
    if (measure.steps == 0)
        return;
    PlayPourScenario(measure.parent, m_OutflowDst, measure.scenario, measure.Mixture(*this));
    // The level pictures go at once; the flags stay as they were and no event fires.
    for (int32_t i = 0; i < measure.capacity; ++i)
        if (std::shared_ptr<CWidget> panel = measure.panels[i].Lock())
            panel->SetVisible(false);
    // Written directly and not through SetMeasure, which would fade the picture out, fire the
    // empty event and replace the flags.
    measure.steps = 0;
    UpdateContainersInput();
}

void CMixColorsMinigame::OnLargeMeasureDroppedOnOutflow()
{
    EmptyIntoOutflow(Large());
}

void CMixColorsMinigame::OnSmallMeasureDroppedOnOutflow()
{
    EmptyIntoOutflow(Small());
}

// ---- filling the measures ------------------------------------------------------------------------------

void CMixColorsMinigame::FillFromBowl(const SMeasure& measure)
{
    if (m_NumberOfColorsInBowl == 0)
        return;
    // Both measures are tested, not just the one being filled. If the small measure holds blue, a
    // red bowl is refused for the large one too, even when that is empty.
    if (!LargeMeasureMatchesBowl() || !SmallMeasureMatchesBowl()) {
        FireEvent("OnOtherColorInSmallOrLargeThanInBowl");
        return;
    }
    const color mixture = GetMixColor(m_RedInBowl, m_BlueInBowl, m_YellowInBowl);
    // Only a mixture that an unfilled form still asks for may enter a measure, so a colour is
    // refused once its forms are done.
    if (!IsColorNeeded(mixture)) {
        FireEvent("OnInsertingNotNeededColorToMeasure");
        return;
    }
    // A full measure is left as it is, without a pour or an event.
    if (measure.steps == measure.capacity)
        return;
    PlayPourScenario(m_BowlParent, measure.destination, m_BowlScenario, mixture);
    // Filled to the top whatever it held; the bowl keeps its content.
    SetMeasure(measure, measure.capacity, m_RedInBowl, m_BlueInBowl, m_YellowInBowl);
}

void CMixColorsMinigame::OnBowlDroppedOnLargeMeasure()
{
    FillFromBowl(Large());
}

void CMixColorsMinigame::OnBowlDroppedOnSmallMeasure()
{
    FillFromBowl(Small());
}

void CMixColorsMinigame::PourMeasureInto(const SMeasure& giver, const SMeasure& taker, bool giverIsLarge)
{
    // Pouring keeps the sum of both levels. With 7 in the giver and 2 in a taker of capacity 5,
    // the total is 9, the taker ends at 5 and the giver keeps 4.
    const int32_t total = giver.steps + taker.steps;
    if (giver.steps == 0)
        return;
    const int32_t taken = std::min(total, taker.capacity);
    // The giver holds something here, so an unchanged level means that the taker is already full,
    // and nothing is poured.
    if (taken == taker.steps)
        return;
    // The taker takes the giver's pigments; no colour test.
    const bool red = giver.red, blue = giver.blue, yellow = giver.yellow;
    PlayPourScenario(giver.parent, taker.destination, giver.scenario, giver.Mixture(*this));
    // The large measure's level (and event) first.
    if (giverIsLarge) {
        // The giver may end at 0, which fires its empty event. It keeps its pigment flags even
        // then, which is harmless to the colour match with the bowl because that looks at the
        // level first.
        SetMeasure(giver, total - taken, red, blue, yellow);
        SetMeasure(taker, taken, red, blue, yellow);
    } else {
        SetMeasure(taker, taken, red, blue, yellow);
        SetMeasure(giver, total - taken, red, blue, yellow);
    }
}

void CMixColorsMinigame::OnLargeMeasureDroppedOnSmallMeasure()
{
    PourMeasureInto(Large(), Small(), true);
}

void CMixColorsMinigame::OnSmallMeasureDroppedOnLargeMeasure()
{
    PourMeasureInto(Small(), Large(), false);
}

// ---- the forms -----------------------------------------------------------------------------------------

bool CMixColorsMinigame::TryFillForm(int32_t index, int32_t steps, const color& mixture,
                                     const std::string& successEvent)
{
    // An index outside the forms or an empty measure is refused silently; the refusals below each
    // fire an event of their own.
    if (index < 0 || index >= kForms || steps == 0)
        return false;
    const size_t form = size_t(index);
    if (m_FormInCorrectState[form]) {
        FireEvent("OnCantUseMeasureOnFormBecauseFormIsFilled");
        return false;
    }
    // The colour is judged before the amount, so a wrong mixture reports the colour whatever the
    // level.
    if (!(mixture == m_FormProperColor[form])) {
        FireEvent("OnCantUseMeasureOnFormBecauseWrongColorOrSteps");
        return false;
    }
    // The amount has to match exactly. For a form that wants 3 steps, 4 is too much and 2 is not
    // enough, and in both cases the measure keeps its content.
    if (m_FormProperSteps[form] < steps) {
        FireEvent("OnCantUseMeasureOnFormAreaBecauseTooMuchPigment");
        return false;
    }
    if (m_FormProperSteps[form] > steps) {
        FireEvent("OnCantUseMeasureOnFormAreaBecauseNotEnoughPigment");
        return false;
    }
    // The event goes out before the form is marked and before the game can finish. The answer true
    // then tells the caller to show the pour and empty the measure.
    FireEvent(successEvent);
    m_FormInCorrectState[form] = true;
    FinishWhenAllFormsFilled();
    return true;
}

bool CMixColorsMinigame::TryFillFormByColor(int32_t steps, const color& mixture, bool large)
{
    int32_t index = -1;
    // Picks the lowest-numbered form of this colour, whether or not it is filled already; the
    // index test in the loop's condition stops the search at the first match.
    for (int32_t i = 0; i < kForms && index < 0; ++i)
        if (m_FormProperColor[size_t(i)] == mixture)
            index = i;
    // A colour that belongs to no form is refused without an event, unlike in TryFillForm.
    if (index < 0)
        return false;
    const size_t form = size_t(index);
    if (m_FormInCorrectState[form]) {
        FireEvent("OnCantUseMeasureOnFormAreaBecauseFormAlreadyFilled");
        return false;
    }
    if (m_FormProperSteps[form] < steps) {
        FireEvent("OnCantUseMeasureOnFormAreaBecauseTooMuchPigment");
        return false;
    }
    if (m_FormProperSteps[form] > steps) {
        FireEvent("OnCantUseMeasureOnFormAreaBecauseNotEnoughPigment");
        return false;
    }
    // Here the pour starts before the form is marked, while the measure's flags still hold the
    // mixture. The caller only has to empty the measure afterwards.
    PlayPourScenario(large ? m_Measure7Parent : m_Measure5Parent, m_CandleDst[form],
                     large ? m_Measure7Scenario : m_Measure5Scenario, mixture);
    // Index 0 gives "OnForm1FilledCorrectly"; the names have to match the event slots declared in
    // the bindings.
    FireEvent("OnForm" + std::to_string(index + 1) + "FilledCorrectly");
    m_FormInCorrectState[form] = true;
    FinishWhenAllFormsFilled();
    return true;
}

void CMixColorsMinigame::FinishWhenAllFormsFilled()
{
    // Called each time a form is marked as filled, so the last one finishes the game.
    if (std::all_of(m_FormInCorrectState.begin(), m_FormInCorrectState.end(),
                    [](bool filled) { return filled; }))
        FinishGame();
}

void CMixColorsMinigame::PourIntoForm(const SMeasure& measure, int32_t index)
{
    // Taken first, because emptying the measure at the end clears the flags it is made from.
    const color mixture = measure.Mixture(*this);
    // TryFillForm also rejects an index out of range, so the index is used for the destination
    // below only after it has passed. Filling the last form calls FinishGame in here, before the
    // pour is started.
    if (!TryFillForm(index, measure.steps, mixture, "OnForm" + std::to_string(index + 1) + "FilledCorrectly"))
        return;
    PlayPourScenario(measure.parent, m_CandleDst[size_t(index)], measure.scenario, mixture);
    // Goes through SetMeasure, so the level picture fades out, the empty event fires and the flags
    // are cleared.
    SetMeasure(measure, 0, false, false, false);
}

void CMixColorsMinigame::PourLargeIntoForm(int32_t index)
{
    PourIntoForm(Large(), index);
}

void CMixColorsMinigame::PourSmallIntoForm(int32_t index)
{
    PourIntoForm(Small(), index);
}

void CMixColorsMinigame::OnLargeMeasureDroppedOnFormArea()
{
    // The drop names no form: the measure's colour finds it, and the measure is emptied only when
    // the form accepted it.
    if (TryFillFormByColor(m_StepsInLarge, GetMixColor(m_RedInLarge, m_BlueInLarge, m_YellowInLarge), true))
        SetLargeMeasure(0, false, false, false);
}

void CMixColorsMinigame::OnSmallMeasureDroppedOnFormArea()
{
    if (TryFillFormByColor(m_StepsInSmall, GetMixColor(m_RedInSmall, m_BlueInSmall, m_YellowInSmall), false))
        SetSmallMeasure(0, false, false, false);
}

// ---- CMixColorsItemObject ------------------------------------------------------------------------------

CMixColorsItemObject::CMixColorsItemObject() = default;
CMixColorsItemObject::~CMixColorsItemObject() = default;

// Raises the piece to the gesture's layer and makes it fully visible. The fade is stopped before
// the alpha is set, so that a running one cannot change it again.
void CMixColorsItemObject::Lift(int renderLayer)
{
    SetRenderLayerRecursive(renderLayer);
    StopFade();
    SetAlpha(1.0f);
    SetVisible(true);
}

// Returns the piece to the position kept by DragStart or GrabStart, so one of them must have run
// before.
void CMixColorsItemObject::PutBack()
{
    SetRenderLayerRecursive(kRestingLayer);
    SetPosition(m_returnPosition);
}

void CMixColorsItemObject::DragStart(SDragGestureEventInfo* info)
{
    // Kept before the base class and the gesture can move the piece.
    m_returnPosition = GetPosition();
    CItemObject::DragStart(info);
    // Without gesture data the piece stays on its resting layer.
    Lift(info ? info->renderLayer : kRestingLayer);
}

void CMixColorsItemObject::DragUpdate(SDragGestureEventInfo* info)
{
    CItemObject::DragUpdate(info);
    if (!info)
        return;
    IZull* engine = GetEngine();
    std::shared_ptr<CPortingManager> porting = engine ? engine->GetPortingManager() : nullptr;
    // The piece follows the pointer, shifted by the platform's drag offset; without an engine or a
    // porting manager the shift is zero.
    SetWorldPosition(info->position + (porting ? porting->GetDragOffset() : vec2{}));
}

void CMixColorsItemObject::DragEnd(SDragGestureEventInfo* info)
{
    // The base class handles the end of the drag first, while the piece is still where it was let
    // go; only then does it go back. The other three gesture ends keep the same order.
    CItemObject::DragEnd(info);
    PutBack();
}

void CMixColorsItemObject::DragCancel(SDragGestureEventInfo* info)
{
    CItemObject::DragCancel(info);
    PutBack();
}

void CMixColorsItemObject::GrabStart(SGrabGestureEventInfo* info)
{
    m_returnPosition = GetPosition();
    CItemObject::GrabStart(info);
    Lift(info ? info->renderLayer : kRestingLayer);
    // The grab's cursor entry is hidden while the piece is carried; GrabEnd and GrabCancel both
    // remove it, so every way out of a grab has to do so.
    if (std::shared_ptr<CCursor> cursor = MinigameCursor())
        cursor->SetEntryVisible(kGrabCursorState, false);
}

void CMixColorsItemObject::GrabUpdate(SGrabGestureEventInfo* info)
{
    CItemObject::GrabUpdate(info);
    // A grab brings its own offset in the event, where a drag asks the porting manager for one.
    if (info)
        SetWorldPosition(info->position + info->offset);
}

void CMixColorsItemObject::GrabEnd(SGrabGestureEventInfo* info)
{
    CItemObject::GrabEnd(info);
    PutBack();
    if (std::shared_ptr<CCursor> cursor = MinigameCursor())
        cursor->RemoveEntry(kGrabCursorState);
}

void CMixColorsItemObject::GrabCancel(SGrabGestureEventInfo* info)
{
    CItemObject::GrabCancel(info);
    PutBack();
    if (std::shared_ptr<CCursor> cursor = MinigameCursor())
        cursor->RemoveEntry(kGrabCursorState);
}

void CMixColorsItemObject::ItemFlightEnd()
{
    // The game's rule is applied after the base class has finished the flight, so that the
    // containers' input state again follows what they hold.
    CItemObject::ItemFlightEnd();
    if (std::shared_ptr<CMixColorsMinigame> game = m_Minigame.Lock())
        game->UpdateContainersInput();
}

// ---- bindings ------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CMixColorsMinigame, 0)
{
    using G = CMixColorsMinigame;
    bind.Group("Large measure");
    // Array elements are bound one by one; the labels count from 1, so "Large step 1 panel" is
    // index 0, the picture of level 1.
    for (size_t i = 0; i < size_t(kLargeSteps); ++i)
        BindFieldArrayElement(bind, &G::m_LargeStepPanels, i, std::string(),
                              "Large step " + std::to_string(i + 1) + " panel");
    bind.Group("Small measure");
    for (size_t i = 0; i < size_t(kSmallSteps); ++i)
        BindFieldArrayElement(bind, &G::m_SmallStepPanels, i, std::string(),
                              "Small step " + std::to_string(i + 1) + " panel");
    bind.Group(std::string());
    bind.Field("Bowl panel 1", &G::m_BowlPanel1);
    bind.Field("Bowl panel 2", &G::m_BowlPanel2);
    bind.Group("Forms");
    for (size_t i = 0; i < size_t(kForms); ++i) {
        const std::string form = "Form" + std::to_string(i + 1);
        // The colour and the exact number of steps that TryFillForm and TryFillFormByColor compare
        // a measure with.
        BindFieldArrayElement(bind, &G::m_FormProperColor, i, std::string(), form + " proper color");
        BindFieldArrayElement(bind, &G::m_FormProperSteps, i, std::string(), form + " proper steps");
    }
    bind.Group("Colors");
    bind.Field("Red", &G::m_Red);
    bind.Field("Blue", &G::m_Blue);
    bind.Field("Yellow", &G::m_Yellow);
    bind.Field("Red and Yellow", &G::m_RedAndYellow);
    bind.Field("Red and Blue", &G::m_RedAndBlue);
    bind.Field("Blue and Yellow", &G::m_BlueAndYellow);
    bind.Group("Scenarios");
    bind.Field("Pigment Red Scenario", &G::m_PigmentRedScenario);
    bind.Field("Pigment Blue Scenario", &G::m_PigmentBlueScenario);
    bind.Field("Pigment Yellow Scenario", &G::m_PigmentYellowScenario);
    bind.Field("Bowl Scenario", &G::m_BowlScenario);
    bind.Field("Measure7 Scenario", &G::m_Measure7Scenario);
    bind.Field("Measure5 Scenario", &G::m_Measure5Scenario);
    // The wait before each cross-fade. It has to be above zero: RunsOut takes zero for no
    // countdown, and the fades would then not start.
    bind.Field("Fade Delay", &G::m_FadeDelay);
    bind.Field("Particle effect", &G::m_ParticleEffect);
    bind.Field("Measure7 color panel", &G::m_Measure7ColorPanel);
    bind.Field("Measure5 color panel", &G::m_Measure5ColorPanel);
    bind.Field("Bowl color panel", &G::m_BowlColorPanel);
    bind.Group("Parents");
    bind.Field("Pigment Red Parent", &G::m_PigmentRedParent);
    bind.Field("Pigment Blue Parent", &G::m_PigmentBlueParent);
    bind.Field("Pigment Yellow Parent", &G::m_PigmentYellowParent);
    bind.Field("Bowl Parent", &G::m_BowlParent);
    bind.Field("Measure7 Parent", &G::m_Measure7Parent);
    bind.Field("Measure5 Parent", &G::m_Measure5Parent);
    bind.Group("Positions");
    bind.Field("Bowl Dst", &G::m_BowlDst);
    bind.Field("Outflow Dst", &G::m_OutflowDst);
    bind.Field("Measure7 Dst", &G::m_Measure7Dst);
    bind.Field("Measure5 Dst", &G::m_Measure5Dst);
    for (size_t i = 0; i < size_t(kForms); ++i)
        BindFieldArrayElement(bind, &G::m_CandleDst, i, std::string(),
                              "Candle" + std::to_string(i + 1) + " Dst");
    bind.Group("Objects");
    bind.Field("Measure7", &G::m_Measure7);
    bind.Field("Measure5", &G::m_Measure5);
    bind.Field("Bowl", &G::m_Bowl);
    bind.Group(std::string());

    // Needed for more than scripts: PlayPourScenario connects the scenario's end to this very
    // name.
    bind.Function(MakeFunctionDef("OnProperScenarioEnd", &G::OnProperScenarioEnd));
    bind.Function(MakeFunctionDef("OnRedPigmentDroppedOnBowl", &G::OnRedPigmentDroppedOnBowl));
    bind.Function(MakeFunctionDef("OnBluePigmentDroppedOnBowl", &G::OnBluePigmentDroppedOnBowl));
    bind.Function(MakeFunctionDef("OnYellowPigmentDroppedOnBowl", &G::OnYellowPigmentDroppedOnBowl));
    bind.Function(MakeFunctionDef("OnBowlDroppedOnOutflow", &G::OnBowlDroppedOnOutflow));
    bind.Function(MakeFunctionDef("OnLargeMeasureDroppedOnOutflow", &G::OnLargeMeasureDroppedOnOutflow));
    bind.Function(MakeFunctionDef("OnSmallMeasureDroppedOnOutflow", &G::OnSmallMeasureDroppedOnOutflow));
    bind.Function(MakeFunctionDef("OnBowlDroppedOnLargeMeasure", &G::OnBowlDroppedOnLargeMeasure));
    bind.Function(MakeFunctionDef("OnBowlDroppedOnSmallMeasure", &G::OnBowlDroppedOnSmallMeasure));
    bind.Function(
        MakeFunctionDef("OnLargeMeasureDroppedOnSmallMeasure", &G::OnLargeMeasureDroppedOnSmallMeasure));
    bind.Function(
        MakeFunctionDef("OnSmallMeasureDroppedOnLargeMeasure", &G::OnSmallMeasureDroppedOnLargeMeasure));
    bind.Function(MakeFunctionDef("OnLargeMeasureDroppedOnForm1", &G::OnLargeMeasureDroppedOnForm1));
    bind.Function(MakeFunctionDef("OnLargeMeasureDroppedOnForm2", &G::OnLargeMeasureDroppedOnForm2));
    bind.Function(MakeFunctionDef("OnLargeMeasureDroppedOnForm3", &G::OnLargeMeasureDroppedOnForm3));
    bind.Function(MakeFunctionDef("OnLargeMeasureDroppedOnForm4", &G::OnLargeMeasureDroppedOnForm4));
    bind.Function(MakeFunctionDef("OnSmallMeasureDroppedOnForm1", &G::OnSmallMeasureDroppedOnForm1));
    bind.Function(MakeFunctionDef("OnSmallMeasureDroppedOnForm2", &G::OnSmallMeasureDroppedOnForm2));
    bind.Function(MakeFunctionDef("OnSmallMeasureDroppedOnForm3", &G::OnSmallMeasureDroppedOnForm3));
    bind.Function(MakeFunctionDef("OnSmallMeasureDroppedOnForm4", &G::OnSmallMeasureDroppedOnForm4));
    bind.Function(MakeFunctionDef("OnSmallMeasureDroppedOnFormArea", &G::OnSmallMeasureDroppedOnFormArea));
    bind.Function(MakeFunctionDef("OnLargeMeasureDroppedOnFormArea", &G::OnLargeMeasureDroppedOnFormArea));

    bind.Group("Events");
    // Each name here is spelled again where the event is fired or put together, so a renamed event
    // has to be changed in both places.
    for (const char* name :
         {"OnUsedPigmentOnFullBowl", "OnOtherColorInSmallOrLargeThanInBowl",
          "OnInsertingNotNeededColorToMeasure", "OnCantUseMeasureOnFormBecauseWrongColorOrSteps",
          "OnCantUseMeasureOnFormBecauseFormIsFilled", "OnForm1FilledCorrectly", "OnForm2FilledCorrectly",
          "OnForm3FilledCorrectly", "OnForm4FilledCorrectly", "OnLargeMeasureIsEmpty",
          "OnSmallMeasureIsEmpty", "OnLargeMeasureHasPigment", "OnSmallMeasureHasPigment",
          "OnCantUseMeasureOnFormAreaBecauseFormAlreadyFilled",
          "OnCantUseMeasureOnFormAreaBecauseTooMuchPigment",
          "OnCantUseMeasureOnFormAreaBecauseNotEnoughPigment"})
        bind.EventSlot(name).Values(&MakeActionClassList);
    bind.Group(std::string());

    // The state of play, as opposed to the set-up above: what the bowl and the measures hold, and
    // which forms are done.
    bind.Field("RedInBowl", &G::m_RedInBowl, FIELD_EDITOR_1);
    bind.Field("BlueInBowl", &G::m_BlueInBowl, FIELD_EDITOR_1);
    bind.Field("YellowInBowl", &G::m_YellowInBowl, FIELD_EDITOR_1);
    bind.Field("NumberOfColorsInBowl", &G::m_NumberOfColorsInBowl, FIELD_EDITOR_1);
    bind.Field("RedInLarge", &G::m_RedInLarge, FIELD_EDITOR_1);
    bind.Field("BlueInLarge", &G::m_BlueInLarge, FIELD_EDITOR_1);
    bind.Field("YellowInLarge", &G::m_YellowInLarge, FIELD_EDITOR_1);
    bind.Field("StepsInLarge", &G::m_StepsInLarge, FIELD_EDITOR_1);
    bind.Field("RedInSmall", &G::m_RedInSmall, FIELD_EDITOR_1);
    bind.Field("BlueInSmall", &G::m_BlueInSmall, FIELD_EDITOR_1);
    bind.Field("YellowInSmall", &G::m_YellowInSmall, FIELD_EDITOR_1);
    bind.Field("StepsInSmall", &G::m_StepsInSmall, FIELD_EDITOR_1);
    // These names count from 0, unlike the labels of the forms above, so "FormInCorrectState0"
    // belongs to "Form1".
    for (size_t i = 0; i < size_t(kForms); ++i)
        BindFieldArrayElement(bind, &G::m_FormInCorrectState, i, std::string(),
                              "FormInCorrectState" + std::to_string(i), FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CMixColorsItemObject, 0)
{
    // The game whose containers are refreshed when this item's flight ends; without it the flight
    // ends with the base class's part alone.
    bind.Field("Minigame", &CMixColorsItemObject::m_Minigame);
}

} // namespace Tovik
