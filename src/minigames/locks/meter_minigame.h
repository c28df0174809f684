// The meter minigame: a gauge (CMeter, a UV panel whose texture window scrolls sideways in equal steps),
// sliders (CMeterSlider) that buttons move step by step, each step scrolling the meter, and the game
// (CMeterMinigame) that finishes once the meter has stood at each of its proper step values in turn.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"
#include "widgets/uv_panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CScenario;

class CMeter : public CUVPanel {
    TOVIK_CLASS(CMeter, CUVPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMeter();
    ~CMeter() override;

    // The "Coords" rectangle moved sideways by "Scroll Position" / 100.
    STextureRect GetTextureRect() const override;
    // The panel's after-load step, the step size, the saved steps kept on the meter, then the texture window.
    void PostLoad() override;
    // A running move scrolls by its whole length a second; at its end the step is taken and a proper
    // value reached in turn plays the sound and its scenario.
    void Update(float dt) override;
    // "No Texture Clamp" sets the tiling from the field; a "Coords" or "Scroll Position" change moves the
    // window.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    // Starts a move of steps to the left or right; refused while a move runs, to the right past "Number of
    // Steps", and to the left with no step below the current one (a longer left move stops at 0).
    bool ScrollSteps(uint32_t steps, bool left);
    // The scenarios of the proper values not reached yet, in order.
    void PlayRemainingScenarios();
    bool IsCompleted() const { return m_completed; }
    float GetStepSize() const { return m_stepSize; }

    float m_ScrollPosition = 0.0f;
    float m_StartScrollPosition = 0.0f;
    float m_EndScrollPosition = 100.0f;
    uint32_t m_NumberOfSteps = 100;
    std::vector<int32_t> m_ProperStepsValues;
    std::vector<reference_ptr<CScenario>> m_ProperStepsScenarios;
    std::string m_ProperStepSound;
    uint32_t m_CurrentStep = 0;
    float m_ToScroll = 0.0f;
    float m_ToScrollTotal = 0.0f;
    bool m_ToScrollLeft = false;
    int32_t m_ToLastProperStep = -1;
    uint32_t m_NextStep = 0;

private:
    void ApplyTextureWindow();

    float m_stepSize = 0.0f;
    bool m_completed = false;
};

class CMeterSlider : public CPanel {
    TOVIK_CLASS(CMeterSlider, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMeterSlider();
    ~CMeterSlider() override;

    void SlideLeft() { Slide(true); }
    void SlideRight() { Slide(false); }
    // One step left or right within 0 .. "Number of Steps", when the slider is not flying and its meter
    // takes the move: the slider flies "Distance Between Steps" sideways in a second.
    void Slide(bool left);

    uint32_t m_NumberOfSteps = 0;
    uint32_t m_DistanceBetweenSteps = 20;
    reference_ptr<CMeter> m_ConnectedMeter;
    uint32_t m_ConnectedMeterSteps = 5;
    uint32_t m_CurrentStep = 0;
};

class CMeterMinigame : public CBaseMinigame {
    TOVIK_CLASS(CMeterMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMeterMinigame();
    ~CMeterMinigame() override;

    // The map's first meter.
    void InitGame() override;
    // While the game runs: finishes once the meter is completed.
    void Update(float dt) override;
    // The scenarios of the values not reached yet, then the finish (also without a meter).
    void SolveOnSkip() override;

    std::shared_ptr<CMeter> GetMeter() { return m_meter.Lock(); }

private:
    reference_ptr<CMeter> m_meter;
};

} // namespace Tovik
