// Conditions about one object of the scene or of the project, named by a reference: whether a widget or
// logic object is active, an active element's state, a toggle button, check box or slider, a tutorial
// step, a zoom, a cutscene, a minigame, a hidden-object instance, a diary objective, a visited location.
// Targets of classes that folders above this one own (active elements, tutorials, zooms, cutscene
// invokers, minigames, hidden-object instances, diary objectives, project locations) are references to
// any hierarchy object that count as resolved only when the object is of that class by name.
#pragma once

#include "logic/conditions/condition.h"
#include "reflection/reference_ptr.h"

#include <string>

namespace Tovik {

class CCheckbox;
class CSlider;
class CToggleButton;
class CWidget;

class CIsActiveCondition : public CCondition {
    TOVIK_CLASS(CIsActiveCondition, CCondition)
public:
    // A game object is judged as if the zoom that holds it were open.
    bool Evaluate() override;

    reference_ptr<CWidget> m_Target;

private:
    // Where the target's parent held it at the last check.
    unsigned m_TargetSlot = 0;
};

class CIsAEInStateCondition : public CCondition {
    TOVIK_CLASS(CIsAEInStateCondition, CCondition)
public:
    bool Evaluate() override;
    // After a load and when "Active Element" changes the editor is told to rebuild the state choice.
    void PostLoad() override;

    reference_ptr<CHierarchyObject> m_ActiveElement;
    std::string m_StateName = "Default";

private:
    void NotifyStateNameChoice();
    // Warns when the element starts in "Default" and no set-state action sets the state asked for: the
    // condition would never hold.
    void WarnOfAStateNeverSet();
};

class CCompareStatesCondition : public CCondition {
    TOVIK_CLASS(CCompareStatesCondition, CCondition)
public:
    bool Evaluate() override;

    bool m_Equal = true;
    reference_ptr<CHierarchyObject> m_TargetA;
    reference_ptr<CHierarchyObject> m_TargetB;
};

class CIsToggledCondition : public CCondition {
    TOVIK_CLASS(CIsToggledCondition, CCondition)
public:
    bool Evaluate() override;

    reference_ptr<CToggleButton> m_ToggleButton;
};

class CIsCheckboxCheckedCondition : public CCondition {
    TOVIK_CLASS(CIsCheckboxCheckedCondition, CCondition)
public:
    bool Evaluate() override;

    reference_ptr<CCheckbox> m_Checkbox;
};

class CSliderPositionCondition : public CCondition {
    TOVIK_CLASS(CSliderPositionCondition, CCondition)
public:
    bool Evaluate() override;

    reference_ptr<CSlider> m_Slider;
    int m_SliderValue = 0;
};

// The two tutorial conditions share their field.
class CTutorialCondition : public CCondition {
public:
    reference_ptr<CHierarchyObject> m_Tutorial;
};

class CIsTutorialActiveCondition : public CTutorialCondition {
    TOVIK_CLASS(CIsTutorialActiveCondition, CTutorialCondition)
public:
    bool Evaluate() override;
};

class CIsTutorialFinishedCondition : public CTutorialCondition {
    TOVIK_CLASS(CIsTutorialFinishedCondition, CTutorialCondition)
public:
    bool Evaluate() override;
};

// The three zoom conditions share their field.
class CZoomCondition : public CCondition {
public:
    reference_ptr<CHierarchyObject> m_Zoom;
};

class CZoomShownCondition : public CZoomCondition {
    TOVIK_CLASS(CZoomShownCondition, CZoomCondition)
public:
    bool Evaluate() override;
};

class CZoomFinishedCondition : public CZoomCondition {
    TOVIK_CLASS(CZoomFinishedCondition, CZoomCondition)
public:
    bool Evaluate() override;
};

class CZoomCurrentlyOpenCondition : public CZoomCondition {
    TOVIK_CLASS(CZoomCurrentlyOpenCondition, CZoomCondition)
public:
    bool Evaluate() override;
};

class CCutscenePlayedCondition : public CCondition {
    TOVIK_CLASS(CCutscenePlayedCondition, CCondition)
public:
    bool Evaluate() override;

    reference_ptr<CHierarchyObject> m_Cutscene;
};

class CMinigamePassedCondition : public CCondition {
    TOVIK_CLASS(CMinigamePassedCondition, CCondition)
public:
    bool Evaluate() override;

    reference_ptr<CHierarchyObject> m_Minigame;
};

class CHOPassedCondition : public CCondition {
    TOVIK_CLASS(CHOPassedCondition, CCondition)
public:
    // The instance running now never counts as passed.
    bool Evaluate() override;

    reference_ptr<CHierarchyObject> m_HoInstance;
};

class CObjectiveStateCondition : public CCondition {
    TOVIK_CLASS(CObjectiveStateCondition, CCondition)
public:
    bool Evaluate() override;

    reference_ptr<CHierarchyObject> m_Target;
    int m_ObjectiveState = 0;
};

class CIsLocationVisitedCondition : public CCondition {
    TOVIK_CLASS(CIsLocationVisitedCondition, CCondition)
public:
    bool Evaluate() override;

    reference_ptr<CHierarchyObject> m_Location;
};

} // namespace Tovik
