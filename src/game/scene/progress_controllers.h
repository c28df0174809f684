// Progress controllers: objects that turn one progress between 0 (hidden) and 1 (shown) into a visible
// change of a target (a scenario scrubbed to a time, a colour fade, a switch of hierarchies). The owner
// keeps the clock and hands each frame's progress to SetProgress; the controllers have no update of their
// own. The helpers below are the arithmetic the inventory's open behaviours share with them.
#pragma once

#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Tovik {

class CHierarchySwitcher;
class CScenario;

// The shared arithmetic of the controllers and the open behaviours.
namespace ProgressMath {
// p clamped to 0..1 (a value that is not a number counts as 0).
float Clamp(float p);
// start + p x (end - start) per component, p clamped first.
color Blend(const color& start, const color& end, float p);
// The sine ease in and out: 0 -> 0, 0.5 -> 0.5, 1 -> 1; p clamped first.
float Ease(float p);
// The inverse of Ease for t in 0..1.
float Uneased(float t);
// The duration of a scenario kind: the scenario's duration, 0 when the reference does not resolve.
float ScenarioDuration(reference_ptr<CScenario>& scenario);
// Moves the scenario (when it resolves) and its tracks to its duration x p, p clamped first.
void ApplyScenario(reference_ptr<CScenario>& scenario, float p);
} // namespace ProgressMath

class CProgressControler : public CHierarchyObject {
    TOVIK_CLASS(CProgressControler, CHierarchyObject)
public:
    CProgressControler();
    ~CProgressControler() override;

    // Seconds the owner takes to move the progress from 0 to 1; 1 here.
    virtual float GetDuration();
    // Applies the progress to the target; nothing here.
    virtual void SetProgress(float progress, const std::shared_ptr<CHierarchyObject>& target);

    // Owners may skip a controller that is not active.
    bool IsActive() const { return m_Active; }

    bool m_Active = true;
};

class CScenarioProgressControler : public CProgressControler {
    TOVIK_CLASS(CScenarioProgressControler, CProgressControler)
public:
    CScenarioProgressControler();
    ~CScenarioProgressControler() override;

    // The scenario's duration read at the call, 0 without a scenario.
    float GetDuration() override;
    // Scrubs the scenario to its duration x progress; the target is not used.
    void SetProgress(float progress, const std::shared_ptr<CHierarchyObject>& target) override;

    reference_ptr<CScenario> m_Scenario;
};

class CColorProgressControler : public CProgressControler {
    TOVIK_CLASS(CColorProgressControler, CProgressControler)
public:
    CColorProgressControler();
    ~CColorProgressControler() override;

    // "Time".
    float GetDuration() override;
    // Colours the target between "Start" and "End"; nothing when the target is not a 2D object.
    void SetProgress(float progress, const std::shared_ptr<CHierarchyObject>& target) override;

    float m_Time = 1.0f;
    color m_Start{1.0f, 1.0f, 1.0f, 1.0f};
    color m_End{1.0f, 1.0f, 1.0f, 1.0f};
};

// Shows and hides by switching hierarchies instead of animating: progress 1 (or more) switches through
// "Map Switcher", progress 0 (or less) through "Back Switcher"; anything between does nothing.
class CHierarchySwitchController : public CProgressControler {
    TOVIK_CLASS(CHierarchySwitchController, CProgressControler)
public:
    CHierarchySwitchController();
    ~CHierarchySwitchController() override;

    // 0: the owner shows and hides at once.
    float GetDuration() override;
    // The target is not used.
    void SetProgress(float progress, const std::shared_ptr<CHierarchyObject>& target) override;

    reference_ptr<CHierarchySwitcher> m_BackSwitcher;
    reference_ptr<CHierarchySwitcher> m_MapSwitcher;
};

} // namespace Tovik
