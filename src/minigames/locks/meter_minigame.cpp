// The meter minigame: the meter's texture window, moves and proper values, the sliders' steps, the game's
// finish and skip, with the binding blocks.
#include "minigames/locks/meter_minigame.h"

#include "gfx/gfx_image_2d.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/board_helpers.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "reflection/function_bind.h"
#include "scenario/scenario.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

// ---- CMeter -------------------------------------------------------------------------------------------

CMeter::CMeter() = default;
CMeter::~CMeter() = default;

STextureRect CMeter::GetTextureRect() const
{
    const float p = m_ScrollPosition / 100.0f;
    STextureRect rect = CUVPanel::GetTextureRect();
    rect.left += p;
    rect.right += p;
    return rect;
}

// The image keeps the rect it was last given, so this has to follow every change of the scroll
// position or of the base coordinates.
void CMeter::ApplyTextureWindow()
{
    if (!m_Image)
        return;
    const STextureRect rect = GetTextureRect();
    m_Image->SetUVRect(rect.left, rect.top, rect.right, rect.bottom);
}

void CMeter::PostLoad()
{
    CUVPanel::PostLoad();
    if (m_NumberOfSteps == 0) {
        // No steps between the ends: no size to divide by; every move is then refused by the bounds.
        TOVIK_LOG(this, LOG_ERROR, "CMeter::PostLoad", "meter '%s': \"Number of Steps\" is 0",
                  GetName().c_str());
        m_stepSize = 0.0f;
    } else {
        // The scroll of one step, in the units of the scroll position: from 0 to 100 in 4 steps
        // gives 25.
        m_stepSize = (m_EndScrollPosition - m_StartScrollPosition) / float(m_NumberOfSteps);
    }
    // The saved steps lie between the meter's ends, and the last proper value reached is one of its list
    // (-1: none yet).
    constexpr const char* kWhere = "CMeter::PostLoad";
    m_CurrentStep =
        uint32_t(KeepFieldWithin(*this, kWhere, "Current Step", m_CurrentStep, 0, m_NumberOfSteps));
    m_NextStep = uint32_t(KeepFieldWithin(*this, kWhere, "Next Step", m_NextStep, 0, m_NumberOfSteps));
    // The size is made signed before 1 is taken off, so an empty list gives the upper bound -1 and
    // not a huge unsigned number.
    m_ToLastProperStep = int32_t(KeepFieldWithin(*this, kWhere, "To Last Proper Step", m_ToLastProperStep, -1,
                                                 int64_t(m_ProperStepsValues.size()) - 1));
    // A scroll read back under way goes on at its whole length a second: it is never longer than the meter,
    // and what is left of it never more than its whole, or it would not end.
    const float span = std::fabs(m_EndScrollPosition - m_StartScrollPosition);
    m_ToScrollTotal = KeepFloatFieldWithin(*this, kWhere, "To Scroll Total", m_ToScrollTotal, -span, span);
    // The total has to be bounded first, as it is the upper limit here; the max with 0 keeps that
    // limit from falling below the lower one.
    m_ToScroll =
        KeepFloatFieldWithin(*this, kWhere, "To Scroll", m_ToScroll, -span, std::max(m_ToScrollTotal, 0.0f));
    ApplyTextureWindow();
}

void CMeter::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CUVPanel::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == kPropNoTextureClamp) {
        if (m_Image)
            m_Image->SetWrap(m_NoTextureClamp);
        return;
    }
    // The rfind at position 0 is a "starts with" test, so a change reported for one component of
    // the coordinates refreshes the window too.
    if (name == "Scroll Position" || name.rfind(kPropCoords, 0) == 0)
        ApplyTextureWindow();
}

// Only sets up a move, which Update then carries out; true means it was accepted, and the slider
// moves on that answer alone. A move asked for while another is under way is refused, not queued.
bool CMeter::ScrollSteps(uint32_t steps, bool left)
{
    if (m_ToScroll > 0.0f)
        return false;
    if (left) {
        // A left move longer than the steps below the current one stops at step 0.
        steps = std::min(steps, m_CurrentStep);
        if (steps == 0)
            return false;
        m_NextStep = m_CurrentStep - steps;
        m_ToScrollLeft = true;
    } else {
        // Unlike a left move, a right move is not shortened: from step 3 of 5, three steps right
        // are refused, while four steps left stop at 0. The sum is taken in 64 bits so that a
        // large step count cannot wrap past the test.
        if (uint64_t(m_CurrentStep) + steps > m_NumberOfSteps)
            return false;
        m_NextStep = m_CurrentStep + steps;
        m_ToScrollLeft = false;
    }
    // The total stays fixed as the speed while the other value counts down to 0; the direction is
    // kept apart in m_ToScrollLeft.
    m_ToScroll = m_ToScrollTotal = float(steps) * m_stepSize;
    return true;
}

void CMeter::Update(float dt)
{
    CUVPanel::Update(dt);
    if (!m_Image || !(m_ToScroll > 0.0f))
        return;
    // Speed is the whole length per second, so long and short moves both take about a second: a
    // total of 50 with dt 0.1 advances 5. The min stops the last advance from overshooting the
    // step.
    const float d = std::min(m_ToScrollTotal * dt, m_ToScroll);
    m_ToScroll -= d;
    m_ScrollPosition += m_ToScrollLeft ? -d : d;
    ApplyTextureWindow();
    if (m_ToScroll > 0.0f)
        return;
    // The step changes only once the scroll has ended, so proper values are tested where the meter
    // rests, not where it passes.
    m_CurrentStep = m_NextStep;
    // Proper values count in list order. With 3 and 5 listed and none reached, resting on 5 does
    // nothing; resting on 3 and later on 5 completes the meter. An empty list ends at the size
    // test below, so it never completes.
    const int32_t k = m_ToLastProperStep + 1;
    if (k < 0 || size_t(k) >= m_ProperStepsValues.size() || uint32_t(m_ProperStepsValues[k]) != m_CurrentStep)
        return;
    // Holds the meter alive to the end of the method, since a scenario played below might drop the
    // last other reference while members are still used.
    std::shared_ptr<CRttiClass> keep = GetSelf();
    m_ToLastProperStep = k;
    if (!m_ProperStepSound.empty())
        PlaySound(m_ProperStepSound);
    // The scenario list may be shorter than the values, or hold an entry that does not resolve;
    // the step still counts.
    if (size_t(k) < m_ProperStepsScenarios.size())
        if (std::shared_ptr<CScenario> scenario = m_ProperStepsScenarios[k].Lock())
            scenario->Play();
    if (size_t(k) + 1 >= m_ProperStepsValues.size())
        m_completed = true;
}

// Begins after the last proper step reached: with step 0 reached and three scenarios, it plays
// those at 1 and 2. The progress itself is left unchanged.
void CMeter::PlayRemainingScenarios()
{
    std::shared_ptr<CRttiClass> keep = GetSelf();
    for (size_t i = size_t(std::max(m_ToLastProperStep + 1, 0)); i < m_ProperStepsScenarios.size(); ++i)
        if (std::shared_ptr<CScenario> scenario = m_ProperStepsScenarios[i].Lock())
            scenario->Play();
}

// ---- CMeterSlider -------------------------------------------------------------------------------------

CMeterSlider::CMeterSlider() = default;
CMeterSlider::~CMeterSlider() = default;

void CMeterSlider::Slide(bool left)
{
    std::shared_ptr<CMeter> meter = m_ConnectedMeter.Lock();
    // One step at a time: the next flight starts from the current position, which during a flight
    // would lie between two steps.
    if (HasActiveFlight() || !meter)
        return;
    if (left ? m_CurrentStep == 0 : m_CurrentStep >= m_NumberOfSteps)
        return;
    // The meter is asked before the slider changes anything, so a refused move leaves the slider's
    // step and position as they were.
    if (!meter->ScrollSteps(m_ConnectedMeterSteps, left))
        return;
    m_CurrentStep += left ? -1 : 1;
    const vec2 from = GetPosition();
    const float distance = float(m_DistanceBetweenSteps);
    StartFlight(from, vec2{from.x + (left ? -distance : distance), from.y}, 1.0f, false, 0);
}

// ---- CMeterMinigame -----------------------------------------------------------------------------------

CMeterMinigame::CMeterMinigame() = default;
CMeterMinigame::~CMeterMinigame() = default;

void CMeterMinigame::InitGame()
{
    std::vector<std::weak_ptr<CMeter>> meters;
    CollectInMapOfClass(*this, meters);
    // Only the first meter found counts for finishing the game; with none, the reference is empty
    // and Update does not finish it.
    m_meter = meters.empty() ? reference_ptr<CMeter>() : reference_ptr<CMeter>(meters.front().lock());
}

void CMeterMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if ((map && map->IsEditorMode()) || !IsActive())
        return;
    // Completion is polled here, as the meter merely raises a flag and does not know the game.
    if (std::shared_ptr<CMeter> meter = m_meter.Lock(); meter && meter->IsCompleted())
        FinishGame();
}

void CMeterMinigame::SolveOnSkip()
{
    // The remaining scenarios are played before the finish, so a skip still sets off what the
    // unreached steps would have.
    if (std::shared_ptr<CMeter> meter = m_meter.Lock())
        meter->PlayRemainingScenarios();
    // Without a meter the skip still finishes the game.
    FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CMeter, 0)
{
    // OnPropertyChanged compares against this very name, so the two have to be changed together.
    bind.Field("Scroll Position", &CMeter::m_ScrollPosition);
    bind.Field("Start Scroll Position", &CMeter::m_StartScrollPosition);
    bind.Field("End Scroll Position", &CMeter::m_EndScrollPosition);
    bind.Field("Number of Steps", &CMeter::m_NumberOfSteps);
    bind.Field("Proper Steps Values", &CMeter::m_ProperStepsValues);
    bind.Field("Proper Steps Scenarios", &CMeter::m_ProperStepsScenarios);
    bind.Field("Proper Step Sound", &CMeter::m_ProperStepSound, FIELD_FILE_NAME).FileFilter(kFilterSounds);
    // From here on the fields are progress, not set-up: with them a scroll under way can be read
    // back and continued, once PostLoad has bounded them.
    bind.Field("Current Step", &CMeter::m_CurrentStep, FIELD_EDITOR_1);
    bind.Field("To Scroll", &CMeter::m_ToScroll, FIELD_EDITOR_1);
    bind.Field("To Scroll Total", &CMeter::m_ToScrollTotal, FIELD_EDITOR_1);
    bind.Field("To Scroll Left", &CMeter::m_ToScrollLeft, FIELD_EDITOR_1);
    bind.Field("To Last Proper Step", &CMeter::m_ToLastProperStep, FIELD_EDITOR_1);
    bind.Field("Next Step", &CMeter::m_NextStep, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CMeterSlider, 0)
{
    bind.Field("Number of Steps", &CMeterSlider::m_NumberOfSteps);
    bind.Field("Distance Between Steps", &CMeterSlider::m_DistanceBetweenSteps);
    bind.Field("Connected Meter", &CMeterSlider::m_ConnectedMeter);
    bind.Field("Connected Meter Steps", &CMeterSlider::m_ConnectedMeterSteps);
    bind.Field("Current Step", &CMeterSlider::m_CurrentStep, FIELD_EDITOR_1);
    bind.Function(MakeFunctionDef("SlideLeft", &CMeterSlider::SlideLeft));
    bind.Function(MakeFunctionDef("SlideRight", &CMeterSlider::SlideRight));
}

// No fields are bound: the meter reference is found anew by InitGame.
TOVIK_IMPLEMENT_CLASS(CMeterMinigame, 0) {}

} // namespace Tovik
