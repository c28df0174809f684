// CTutorialObject: one step of the interactive tutorial. Hidden, it waits for its activation conditions;
// shown, it lets input reach only its targets, its own children, the skip button and the HUD's menu button
// (level 10 of the active-widgets filter), reports target clicks as "OnClickTarget1" .. "OnClickTarget8",
// and when it hides fires "OnHide" and then "OnCommit" (finished) or "OnRollBack". One step shows at a time.
#pragma once

#include "project/project_tutorial.h"
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CZoomingRectangle;

class CTutorialObject : public CWidget, public IProjectTutorial {
    TOVIK_CLASS(CTutorialObject, CWidget)
public:
    // The level of the active-widgets filter every tutorial step uses.
    static constexpr int kFilterLevel = 10;
    // Targets beyond this many fire no event of their own.
    static constexpr int kNumberedTargets = 8;

    CTutorialObject();
    ~CTutorialObject() override;

    // Overrides of the bases.
    void Update(float dt) override;
    void Enter() override;
    void Leave() override;
    void PostLoad() override;
    void FadeOutDone() override;
    std::shared_ptr<CClassField> FindLegacyProperty(const std::string& name, const std::string& group,
                                                    bool& wholeValue) override;

    using CWidget::Hide;
    using CWidget::Show;

    // The step's own operations, in slot order.
    virtual void StartTutorial();
    virtual void EndTutorial();
    virtual void ConnectTarget(const std::shared_ptr<CWidget>& widget);
    // Fades the step in and starts it, when it is hidden and may show; a step that may not show is
    // finished without showing.
    virtual void Show();
    // Ends the step: a visible one fades out (and is then ended); one that is not visible is ended at once
    // when it is the current tutorial, so its input filter never outlives it. With finish it is done.
    virtual void Hide(bool finish);

    // Published "TargetClicked": the target whose widget (its click proxy when it has one) sent the click
    // fires its numbered event.
    void TargetClicked(const SEventCallInfo& info);
    // Published "SkipTutorial": a check box sets the profile's tutorials to the opposite of its tick; any
    // other sender switches them off and hides the step as finished.
    void SkipTutorial(const SEventCallInfo& info);
    // Published "SetTutorialAsNotCompulsory".
    void SetTutorialAsNotCompulsory() { m_Compulsory = false; }

    // Not while the project fast-forwards; otherwise when the profile has tutorials on or the step is
    // compulsory.
    bool ShouldShow() const;
    bool IsShown() const { return IsVisibleInTree(); }
    bool IsTutorialShown() const override { return IsShown(); }
    bool IsFinished() const { return m_TutorialFinished; }
    void SetZoom(bool on);

    // The step being shown, empty when none.
    static std::shared_ptr<CTutorialObject> GetInstance();
    static bool IsAnyTutorialActive() { return GetInstance() != nullptr; }
    // Forgets the current step (the tests).
    static void ResetInstance();

    std::vector<reference_ptr<CWidget>> m_Targets;
    bool m_Compulsory = false;
    reference_ptr<CWidget> m_SkipButton;
    bool m_AllConditionsMustBeTrue = true;
    float m_FadeTime = 0.25f;
    bool m_HOLabelsAreTargets = false;
    reference_ptr<CZoomingRectangle> m_ZoomingRectangle;
    bool m_TutorialFinished = false;

protected:
    // The widget that takes the target's clicks: its click proxy when it has one.
    static std::shared_ptr<CWidget> ClickWidget(const std::shared_ptr<CWidget>& target);
    // Fires the numbered event of the first target whose click widget is the sender; true when one matched.
    bool FireTargetEvent(const std::shared_ptr<CRttiClass>& sender);
    void DisconnectAll();
    void ConnectSkipButton();
    bool InEditor() const;
};

} // namespace Tovik
