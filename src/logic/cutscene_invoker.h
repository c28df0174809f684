// CCutsceneInvoker: an invisible full-screen widget that plays a cutscene, an ordered list of steps (movie
// panels or scenarios named by the CInvokeCutsceneAction objects of its list "Scenarios"), with black bars,
// a skip button, clicks that step forward and all other input blocked; CCutsceneInvokerLooped lets steps be
// looping scenarios that wait for a click; CCutsceneElement plays one step. What the invoker asks of the
// HUD, the hint system and the comments, which sit above this folder, goes through logic/logic_game.h.
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CBaseScene2D;
class CInvokeCutsceneAction;
class CPanel;
class CScenario;
class CZoomingRectangle;

// One step at play time: a movie panel and a scenario, either may be missing.
class CCutsceneElement {
public:
    CCutsceneElement(std::shared_ptr<CPanel> panel, std::shared_ptr<CScenario> scenario, bool fullScreen);
    virtual ~CCutsceneElement();

    // The panel's animation from its first frame, then the scenario.
    virtual void Play();
    // Connects (disconnects) "OnEnd" of the panel and of the scenario to target's function.
    virtual void ConnectEnd(const std::shared_ptr<CRttiClass>& target, const std::string& function);
    virtual void DisconnectEnd(const std::shared_ptr<CRttiClass>& target, const std::string& function);
    virtual bool IsPlaying() const;
    virtual void Finish();
    virtual void SetLooped(bool on);
    // The scenario's "Auto loop"; false without a scenario.
    virtual bool IsLooped() const;
    // A full-screen step whose panel is shown and opaque hides everything behind it: its render layer
    // and order. The renderer has no occlusion cut to hand the key to, so everything behind is still
    // drawn (and covered).
    virtual bool GetOccluderKey(int& layer, uint32_t& order) const;

    const std::shared_ptr<CPanel>& GetPanel() const { return m_panel; }
    const std::shared_ptr<CScenario>& GetScenario() const { return m_scenario; }

private:
    std::shared_ptr<CPanel> m_panel;
    std::shared_ptr<CScenario> m_scenario;
    bool m_fullScreen = false;
};

class CCutsceneInvoker : public CWidget {
    TOVIK_CLASS(CCutsceneInvoker, CWidget)
public:
    // The active-widgets filter layer ("CUTSCENE") that keeps input to the invoker and its skip button.
    static constexpr int kCutsceneFilterLayer = 6;

    CCutsceneInvoker();
    ~CCutsceneInvoker() override;

    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    // Set up anew (not loaded), after a load and after the map's graphics were made again: sized to the
    // screen and the steps read from "Scenarios".
    void OnCreated(bool loading) override;
    void OnGfxResourcesLoaded() override;
    void PostLoad() override;
    void Update(float dt) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    virtual bool IsPlaying() const { return m_playing; }
    virtual void Play();
    virtual void SkipCutscene();
    virtual void EndCutscene();
    virtual void DoStop();

    // Registered: called by a step's "OnEnd".
    void ScenarioFinished(const SEventCallInfo& info);

    // A new element for the step at index; empty past the end of the list, when the step's action is
    // gone, or when it yields neither a panel nor a scenario.
    std::shared_ptr<CCutsceneElement> GetElement(size_t index) const;
    std::shared_ptr<CCutsceneElement> GetCurrentElement() const { return GetElement(size_t(m_currentStep)); }
    std::shared_ptr<CWidget> GetSkipButton();
    int32_t GetCurrentStep() const { return m_currentStep; }
    size_t GetStepListSize() const { return m_steps.size(); }
    bool IsAlreadyPlayed() const { return m_AlreadyPlayed; }

    uint32_t m_StepsCount = 1;
    bool m_StepForwardOnScenarioEnd = true;
    bool m_ShowBlackbars = true;
    bool m_ShowSkip = true;
    bool m_StepForwardOnClick = true;
    reference_ptr<CWidget> m_CustomSkipButton;
    bool m_SkipAutoSave = false;
    bool m_AlreadyPlayed = false;
    reference_ptr<IHierarchyObject> m_OriginalParent;
    reference_ptr<CZoomingRectangle> m_CutsceneZoomRectangle;
    bool m_PerformUnzoom = true;

protected:
    void StepForward();
    void PlayCurrentStep();
    void DisconnectCurrentStep();
    void ShowSkipButton(bool show);
    void RestrictInput(bool on);
    void PrepareAfterLoad();
    // Warns, as the map loads (in play and in the pack tool), of each step whose movie panel is hidden
    // (its "Visible" 0, or a hidden parent of its own between it and the invoker) while no "CShowAction" of
    // the invoker's "OnCutscenePlay" or "OnScenarioPlay" shows it: a step plays its movie and shows nothing,
    // so such a cutscene runs its length in front of a movie nobody sees.
    void WarnOfHiddenMovies() const;
    // Lets go of the scene's zooming rectangle (over one second) when the cutscene set one.
    void ReleaseZoomRectangle();
    std::shared_ptr<CBaseScene2D> FindScene() const;

    bool m_playing = false;
    std::vector<std::weak_ptr<CInvokeCutsceneAction>> m_steps;
    int32_t m_currentStep = 0;
};

class CCutsceneInvokerLooped : public CCutsceneInvoker {
    TOVIK_CLASS(CCutsceneInvokerLooped, CCutsceneInvoker)
public:
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    void SkipCutscene() override;
};

} // namespace Tovik
