// CHintSystem, the designer-placed object behind the hint button: it asks the hint search for the next
// step, lets its presenter show it, turns the compass, recharges the button by difficulty and lets one
// usable object glimmer now and then. CGlimmerableWrapper is one candidate of the glimmering.
#pragma once

#include "game/hud/hint_data.h"
#include "game/hud/hint_presenter.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <vector>

namespace Tovik {

class CHierarchy;
class CHierarchyObject2D;
class CHintCompass;
class CItemV2Owner;
class CPAHintLogic;
class CScenario;
class CWidget;

// One object that may glimmer: a game object or an item owner, held weakly.
class CGlimmerableWrapper {
public:
    virtual ~CGlimmerableWrapper() = default;
    virtual std::shared_ptr<CHierarchyObject2D> GetObject() const = 0;
    virtual bool CanGlimmer() const = 0;
    virtual bool IsInOpenZoom() const = 0;
};

class CHintSystem : public CHierarchyObject {
    TOVIK_CLASS(CHintSystem, CHierarchyObject)
public:
    static constexpr const char* kInvokeSound = "Hint_Invoking";
    // Below this recharge time the button never waits.
    static constexpr float kMinRechargeTime = 0.1f;
    static constexpr float kCheatRechargeTime = 0.05f;
    static constexpr float kButtonFadeTime = 0.5f;
    // The game event of every hint shown.
    static constexpr int kHintEventCategory = 6;
    static constexpr int kHintEventAction = 6;

    CHintSystem();
    ~CHintSystem() override;

    // The current hint system: the last one loaded while it lives; empty when there is none.
    static std::shared_ptr<CHintSystem> GetInstance();
    static void ResetInstance();

    // Hierarchy hooks.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void Update(float dt) override;
    void Leave() override;
    void DetachAll() override;
    void PostLoad() override;
    // In the editor, declares the hint's mechanics sound.
    void OnCreated(bool loading) override;

    // The registered functions.
    void ShowHint();
    bool ForceShowHint();
    void ForceShowHintFunction() { ForceShowHint(); }
    void Enable() { m_HintSystemEnabled = true; }
    void Disable() { m_HintSystemEnabled = false; }
    void LoadHintScenarioFinished() { SetHintButtonEnabled(true); }

    bool SearchAndShow();
    void SetHintButtonEnabled(bool enabled);
    // The HUD's minigame mode fades the button in or out, resuming or pausing a running recharge.
    void ShowHintButton(bool show);
    void SetGlimmeringEnabled(bool enabled) { m_GlimmeringEnabled = enabled; }
    bool IsEnabled() const { return m_HintSystemEnabled; }
    bool IsGlimmeringEnabled() const { return m_GlimmeringEnabled; }
    // Ends every running hint effect.
    void Refresh();
    float GetRechargeTime() const;
    void StartRecharge();
    void StartRechargeScenario();

    // The search's entry points.
    std::shared_ptr<CHierarchyObject> GetSearchRoot() const;
    bool FindHints(const std::shared_ptr<CHierarchyObject>& root, HintList& out, bool normalMode,
                   bool shuffle);
    bool FindNextStep(HintList& out);
    bool FindNextStepSeeded(HintList& out);
    bool HasAvailableHint(const std::shared_ptr<CHierarchy>& hierarchy);
    bool HasClickOrPickTarget(const std::shared_ptr<CHierarchyObject>& root);
    // Something inside the object is still to be done: a hint target, an object a click would set off, or
    // one to pick up; asked inside a search or outside one alike, changing nothing. False for none.
    bool HasHintInside(const std::shared_ptr<CHierarchyObject>& object);

    // Glimmering.
    void GlimmerNext();
    std::shared_ptr<CGlimmerableWrapper> UpdateGlimmerCandidates();
    const std::vector<std::shared_ptr<CGlimmerableWrapper>>& GetGlimmerCandidates() const
    {
        return m_glimmer;
    }
    float GetGlimmerClock() const { return m_glimmerClock; }

    CHintPresenter& GetPresenter() { return m_presenter; }
    const HintList& GetLastHint() const { return m_lastHint; }

    // Fields.
    reference_ptr<CHierarchyObject> m_HOHintScenario;
    reference_ptr<CHierarchyObject> m_ItemHintScenario;
    reference_ptr<CHierarchyObject> m_ItemInInvHintScenario;
    reference_ptr<CHierarchyObject> m_AEHintScenario;
    reference_ptr<CHierarchyObject> m_HOSwitcherHintScenario;
    reference_ptr<CHierarchyObject> m_MGSwitcherHintScenario;
    reference_ptr<CHierarchyObject> m_LocationSwitcherHintScenario;
    reference_ptr<CHierarchyObject> m_FlyToLocationSwitcherScenario;
    reference_ptr<CHierarchyObject> m_ZoomSwitcherHintScenario;
    reference_ptr<CHierarchyObject> m_GlimmeringScenario;
    float m_HintLoadTime = 0.0f;
    float m_HintAdvancedLoadTime = 2.5f;
    float m_HintExpertLoadTime = 5.0f;
    reference_ptr<CScenario> m_RechargeHintScenario;
    float m_GlimmeringDeltaTime = 5.0f;
    reference_ptr<CWidget> m_HintButton;
    bool m_FloatingHintEffect = false;
    float m_FloatingHintEffectSpeed = 100.0f;
    float m_FloatingHintEffectMinTime = 1.0f;
    float m_CommentShowTime = 8.0f;
    reference_ptr<CHintCompass> m_HintCompass;
    reference_ptr<CHierarchyObject2D> m_HintStartMarker;
    bool m_HintSystemEnabled = true;
    bool m_GlimmeringEnabled = true;

private:
    CHintPresenter m_presenter;
    float m_glimmerClock = 0.0f;
    // The recharge left when there is no recharge scenario to end it.
    float m_rechargeLeft = 0.0f;
    std::vector<std::shared_ptr<CGlimmerableWrapper>> m_glimmer;
    HintList m_lastHint;
    std::shared_ptr<CPAHintLogic> m_search;
};

} // namespace Tovik
