// The colour mixing minigame: three pigment pots, a bowl that mixes at most two pigments, a large measure of
// seven steps and a small one of five, an outflow, and four candle forms, each filled by one pour of its
// colour in its exact number of steps; the content calls one script function a drop, and each accepted
// drop plays a pour with input locked. CMixColorsItemObject is the draggable pot, bowl or measure.
#pragma once

#include "core/math_types.h"
#include "game/items/item_object.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

class CParticleEffect2D;
class CScenario;
class CWidget;

class CMixColorsMinigame : public CBaseMinigame {
    TOVIK_CLASS(CMixColorsMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    static constexpr int32_t kLargeSteps = 7;
    static constexpr int32_t kSmallSteps = 5;
    static constexpr int32_t kForms = 4;
    // The seconds of the fade a delay starts when it runs out.
    static constexpr float kFadeTime = 0.3f;
    // The cursor state that hides the cursor during a pour, and the filter layer that blocks the widgets.
    static constexpr int32_t kPourCursorState = 13;
    static constexpr int kPourFilterLayer = 7;

    CMixColorsMinigame();
    ~CMixColorsMinigame() override;

    bool IsInFlight(float& remaining) const override;
    // Every waiting fade completed at once.
    void FinishFlight() override;
    void Update(float dt) override;
    // The saved levels of the measures and the bowl's count of pigments kept within what each holds,
    // each warned of.
    void PostLoad() override;
    // A pause, a leave or a skip lifts the input lock of a pour in progress.
    void DoPauseGame() override;
    void Leave() override;
    void SolveOnSkip() override;

    // The configured colour of the set of pigments (white for none).
    color GetMixColor(bool red, bool blue, bool yellow) const;
    // A form not yet filled has exactly this proper colour.
    bool IsColorNeeded(const color& mixture) const;
    bool LargeMeasureMatchesBowl() const;
    bool SmallMeasureMatchesBowl() const;
    void SetLargeMeasure(int32_t steps, bool red, bool blue, bool yellow);
    void SetSmallMeasure(int32_t steps, bool red, bool blue, bool yellow);
    void UpdateContainersInput();
    // Whether a pour holds the input lock.
    bool IsInputLocked() const { return m_inputLocked; }

    // The script functions the content calls, one a drop.
    void OnProperScenarioEnd();
    void OnRedPigmentDroppedOnBowl();
    void OnBluePigmentDroppedOnBowl();
    void OnYellowPigmentDroppedOnBowl();
    void OnBowlDroppedOnOutflow();
    void OnLargeMeasureDroppedOnOutflow();
    void OnSmallMeasureDroppedOnOutflow();
    void OnBowlDroppedOnLargeMeasure();
    void OnBowlDroppedOnSmallMeasure();
    void OnLargeMeasureDroppedOnSmallMeasure();
    void OnSmallMeasureDroppedOnLargeMeasure();
    void OnLargeMeasureDroppedOnForm1() { PourLargeIntoForm(0); }
    void OnLargeMeasureDroppedOnForm2() { PourLargeIntoForm(1); }
    void OnLargeMeasureDroppedOnForm3() { PourLargeIntoForm(2); }
    void OnLargeMeasureDroppedOnForm4() { PourLargeIntoForm(3); }
    void OnSmallMeasureDroppedOnForm1() { PourSmallIntoForm(0); }
    void OnSmallMeasureDroppedOnForm2() { PourSmallIntoForm(1); }
    void OnSmallMeasureDroppedOnForm3() { PourSmallIntoForm(2); }
    void OnSmallMeasureDroppedOnForm4() { PourSmallIntoForm(3); }
    void OnSmallMeasureDroppedOnFormArea();
    void OnLargeMeasureDroppedOnFormArea();

    // The content: bowl, large measure, small measure, forms.
    bool m_RedInBowl = false, m_BlueInBowl = false, m_YellowInBowl = false;
    int32_t m_NumberOfColorsInBowl = 0;
    bool m_RedInLarge = false, m_BlueInLarge = false, m_YellowInLarge = false;
    int32_t m_StepsInLarge = 0;
    bool m_RedInSmall = false, m_BlueInSmall = false, m_YellowInSmall = false;
    int32_t m_StepsInSmall = 0;
    color m_Red{1, 1, 1, 1}, m_Blue{1, 1, 1, 1}, m_Yellow{1, 1, 1, 1};
    color m_RedAndYellow{1, 1, 1, 1}, m_RedAndBlue{1, 1, 1, 1}, m_BlueAndYellow{1, 1, 1, 1};
    reference_ptr<CWidget> m_BowlPanel1, m_BowlPanel2;
    std::array<reference_ptr<CWidget>, kLargeSteps> m_LargeStepPanels;
    std::array<reference_ptr<CWidget>, kSmallSteps> m_SmallStepPanels;
    // The pour set, in the order of the pigments red, blue, yellow, then bowl, large, small.
    reference_ptr<CScenario> m_PigmentRedScenario, m_PigmentBlueScenario, m_PigmentYellowScenario;
    reference_ptr<CScenario> m_BowlScenario, m_Measure7Scenario, m_Measure5Scenario;
    reference_ptr<CWidget> m_PigmentRedParent, m_PigmentBlueParent, m_PigmentYellowParent;
    reference_ptr<CWidget> m_BowlParent, m_Measure7Parent, m_Measure5Parent;
    reference_ptr<CWidget> m_BowlDst, m_OutflowDst, m_Measure7Dst, m_Measure5Dst;
    std::array<reference_ptr<CWidget>, kForms> m_CandleDst;
    reference_ptr<CParticleEffect2D> m_ParticleEffect;
    reference_ptr<CWidget> m_Measure7ColorPanel, m_Measure5ColorPanel, m_BowlColorPanel;
    reference_ptr<CWidget> m_Measure7, m_Measure5, m_Bowl;
    float m_FadeDelay = 1.0f;
    std::array<color, kForms> m_FormProperColor{color{1, 1, 1, 1}, color{1, 1, 1, 1}, color{1, 1, 1, 1},
                                                color{1, 1, 1, 1}};
    std::array<int32_t, kForms> m_FormProperSteps{};
    std::array<bool, kForms> m_FormInCorrectState{};

    // The delays of the waiting fades (seconds; not saved).
    std::array<float, kSmallSteps> m_smallFadeIn{}, m_smallFadeOut{};
    std::array<float, kLargeSteps> m_largeFadeIn{}, m_largeFadeOut{};
    float m_bowlFadeOut = 0.0f, m_bowlFadeIn = 0.0f;

private:
    struct SMeasure;
    SMeasure Large();
    SMeasure Small();
    void SetMeasure(const SMeasure& measure, int32_t steps, bool red, bool blue, bool yellow);
    void AddPigmentToBowl(bool CMixColorsMinigame::*flag, const color& pigment);
    bool TryFillForm(int32_t index, int32_t steps, const color& mixture, const std::string& successEvent);
    bool TryFillFormByColor(int32_t steps, const color& mixture, bool large);
    void FinishWhenAllFormsFilled();
    void EmptyIntoOutflow(const SMeasure& measure);
    void FillFromBowl(const SMeasure& measure);
    void PourMeasureInto(const SMeasure& giver, const SMeasure& taker, bool giverIsLarge);
    void PourIntoForm(const SMeasure& measure, int32_t index);
    void PourLargeIntoForm(int32_t index);
    void PourSmallIntoForm(int32_t index);
    void PlayPourScenario(reference_ptr<CWidget>& parent, reference_ptr<CWidget>& destination,
                          reference_ptr<CScenario>& scenario, const color& colour);
    void LiftInputLock();

    bool m_inputLocked = false;
};

class CMixColorsItemObject : public CItemObject {
    TOVIK_CLASS(CMixColorsItemObject, CItemObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The cursor state a grab hides the cursor through; the render layer the piece returns to.
    static constexpr int32_t kGrabCursorState = 12;
    static constexpr int kRestingLayer = 7;

    CMixColorsItemObject();
    ~CMixColorsItemObject() override;

    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    void GrabStart(SGrabGestureEventInfo* info) override;
    void GrabUpdate(SGrabGestureEventInfo* info) override;
    void GrabEnd(SGrabGestureEventInfo* info) override;
    void GrabCancel(SGrabGestureEventInfo* info) override;
    void ItemFlightEnd() override;

    const vec2& GetReturnPosition() const { return m_returnPosition; }

    reference_ptr<CMixColorsMinigame> m_Minigame;

private:
    void Lift(int renderLayer);
    void PutBack();

    vec2 m_returnPosition;
};

} // namespace Tovik
