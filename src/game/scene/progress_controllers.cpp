// The progress controllers and the arithmetic they share with the inventory's open behaviours: clamping,
// colour blending, the sine ease and its inverse, and scrubbing a scenario; then the binding blocks.
#include "game/scene/progress_controllers.h"

#include "game/scene/progress_binding.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_binder.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/scenario.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace {
// Pi and its half in single precision, as the easing was tuned with them.
constexpr float kProgressPi = 3.1415927f;
constexpr float kProgressHalfPi = 1.5707964f;
} // namespace

namespace ProgressMath {

float Clamp(float p)
{
    if (!(p > 0.0f))
        return 0.0f;
    return std::min(p, 1.0f);
}

color Blend(const color& start, const color& end, float p)
{
    p = Clamp(p);
    color c;
    c.r = start.r + p * (end.r - start.r);
    c.g = start.g + p * (end.g - start.g);
    c.b = start.b + p * (end.b - start.b);
    c.a = start.a + p * (end.a - start.a);
    return c;
}

float Ease(float p)
{
    p = Clamp(p);
    return (std::sin(p * kProgressPi - kProgressHalfPi) + 1.0f) / 2.0f;
}

float Uneased(float t)
{
    t = Clamp(t);
    return (std::asin(2.0f * t - 1.0f) + kProgressHalfPi) / kProgressPi;
}

float ScenarioDuration(reference_ptr<CScenario>& scenario)
{
    // Computed at the call: the cached duration stays 0 until the scenario first plays or seeks, which would
    // make a first show instant and land on the scenario's start.
    std::shared_ptr<CScenario> resolved = scenario.Lock();
    return resolved ? resolved->ComputeDuration() : 0.0f;
}

void ApplyScenario(reference_ptr<CScenario>& scenario, float p)
{
    std::shared_ptr<CScenario> resolved = scenario.Lock();
    if (!resolved)
        return;
    // The scenario's own time and then each of its tracks; setting a track's time does not show its keys
    // while the scenario stands still, so the keys' values at that time are applied as well.
    const float t = resolved->ComputeDuration() * Clamp(p);
    resolved->SetTime(t);
    resolved->PreviewAtTime(t);
}

} // namespace ProgressMath

// ---- CProgressControler --------------------------------------------------------------------------------

CProgressControler::CProgressControler() = default;
CProgressControler::~CProgressControler() = default;

float CProgressControler::GetDuration()
{
    return 1.0f;
}

void CProgressControler::SetProgress(float, const std::shared_ptr<CHierarchyObject>&) {}

TOVIK_IMPLEMENT_CLASS(CProgressControler, CLASS_NOT_LISTED)
{
    BindProgressActive(bind);
}

// ---- CScenarioProgressControler ------------------------------------------------------------------------

CScenarioProgressControler::CScenarioProgressControler() = default;
CScenarioProgressControler::~CScenarioProgressControler() = default;

float CScenarioProgressControler::GetDuration()
{
    return ProgressMath::ScenarioDuration(m_Scenario);
}

void CScenarioProgressControler::SetProgress(float progress, const std::shared_ptr<CHierarchyObject>&)
{
    ProgressMath::ApplyScenario(m_Scenario, progress);
}

TOVIK_IMPLEMENT_CLASS(CScenarioProgressControler, 0)
{
    BindProgressScenario(bind);
}

// ---- CColorProgressControler ---------------------------------------------------------------------------

CColorProgressControler::CColorProgressControler() = default;
CColorProgressControler::~CColorProgressControler() = default;

float CColorProgressControler::GetDuration()
{
    return m_Time;
}

void CColorProgressControler::SetProgress(float progress, const std::shared_ptr<CHierarchyObject>& target)
{
    if (std::shared_ptr<CHierarchyObject2D> object = CastByClassDescriptor<CHierarchyObject2D>(target))
        object->SetColor(ProgressMath::Blend(m_Start, m_End, progress));
}

TOVIK_IMPLEMENT_CLASS(CColorProgressControler, 0)
{
    BindProgressColor(bind);
}

// ---- CHierarchySwitchController ------------------------------------------------------------------------

CHierarchySwitchController::CHierarchySwitchController() = default;
CHierarchySwitchController::~CHierarchySwitchController() = default;

float CHierarchySwitchController::GetDuration()
{
    return 0.0f;
}

void CHierarchySwitchController::SetProgress(float progress, const std::shared_ptr<CHierarchyObject>&)
{
    // No clamping: anything at or past an end switches.
    reference_ptr<CHierarchySwitcher>* chosen = nullptr;
    if (progress <= 0.0f)
        chosen = &m_BackSwitcher;
    else if (progress >= 1.0f)
        chosen = &m_MapSwitcher;
    if (!chosen)
        return;
    if (std::shared_ptr<CHierarchySwitcher> switcher = chosen->Lock())
        switcher->SwitchToTarget();
}

TOVIK_IMPLEMENT_CLASS(CHierarchySwitchController, 0)
{
    bind.Field("Back Switcher", &CHierarchySwitchController::m_BackSwitcher);
    bind.Field("Map Switcher", &CHierarchySwitchController::m_MapSwitcher);
}

} // namespace Tovik
