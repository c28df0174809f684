// The object state actions: CSetStateAction (an active element's state), CActivateAction and
// CDeactivateAction (whether widgets take input), CShowAction and CHideAction (visibility, at once or with a
// fade). Without targets the last four act on the logic object that owns them.
#pragma once

#include "logic/actions/action_logic.h"

#include <string>
#include <vector>

namespace Tovik {

class CSetStateAction : public CActionLogic {
    TOVIK_CLASS(CSetStateAction, CActionLogic)
public:
    bool Execute() override;
    bool ProbeTest() override;
    // Warns when the element the action switches does not have the state it names.
    void PostLoad() override;
    // Sets the action's own "Resize after change" to false through its property (announced like an edit);
    // only on objects of exactly this class.
    virtual void ClearResizeAfterChange();

    // The active element to switch (the element classes come with the scene objects).
    reference_ptr<CHierarchyObject> m_Target;
    bool m_ResizeAfterChange = true;
    std::string m_State = "Default";
};

// The per-widget steps of activate and deactivate; nothing for an empty pointer.
void ActivateWidget(const std::shared_ptr<CWidget>& widget);
void DeactivateWidget(const std::shared_ptr<CWidget>& widget);

// What the widget-list actions share (not a class of its own for the maps): the "Target" list, and a new
// action made in an editor-mode hierarchy starts with one empty entry in it.
class CWidgetTargetsAction : public CActionLogic {
public:
    void OnCreated(bool loading) override;

    std::vector<reference_ptr<CWidget>> m_Targets;
};

// Activate and deactivate, which differ only in the per-widget step.
class CInputSwitchAction : public CWidgetTargetsAction {
public:
    bool Execute() override;
    bool ProbeTest() override;

protected:
    virtual bool Activates() const = 0;
};

class CActivateAction : public CInputSwitchAction {
    TOVIK_CLASS(CActivateAction, CInputSwitchAction)
protected:
    bool Activates() const override { return true; }
};

class CDeactivateAction : public CInputSwitchAction {
    TOVIK_CLASS(CDeactivateAction, CInputSwitchAction)
protected:
    bool Activates() const override { return false; }
};

// Show and hide share "Do fade" (bit 25) and "Fade time".
class CVisibilityAction : public CWidgetTargetsAction {
public:
    static constexpr uint32_t kDoFade = 1u << 25;

    bool DoesFade() const { return (GetObjectWord() & kDoFade) != 0; }

    float m_FadeTime = 1.0f;

protected:
    // Starts the fade of a widget to shown or hidden, as the action fades, as a step of the story.
    void StartFade(const std::shared_ptr<CWidget>& widget);
    bool IsMovementUnderWay() const override;
    // The events of the fades' end on the targets, as the show or hide would pick them now.
    void FireMovementEnd() override;
    virtual bool FadesIn() const = 0;

    // The widgets the last run faded, while they live.
    std::vector<std::weak_ptr<CWidget>> m_faded;
};

class CShowAction : public CVisibilityAction {
    TOVIK_CLASS(CShowAction, CVisibilityAction)
public:
    bool Execute() override;
    bool ProbeTest() override;

protected:
    bool FadesIn() const override { return true; }
};

class CHideAction : public CVisibilityAction {
    TOVIK_CLASS(CHideAction, CVisibilityAction)
public:
    bool Execute() override;

protected:
    bool FadesIn() const override { return false; }
};

} // namespace Tovik
