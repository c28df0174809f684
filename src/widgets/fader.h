// CFader: a panel whose own alpha oscillates between two limits while the game runs (a glow, a pulsing
// light, a flickering candle): a sine wave, optionally made irregular and damped to nothing over time.
#pragma once

#include "widgets/panel.h"

#include <cstdint>

namespace Tovik {

class CFader : public CPanel {
    TOVIK_CLASS(CFader, CPanel)
public:
    // "Active": bit of the object word.
    static constexpr uint32_t kActive = 0x2000;

    CFader();
    ~CFader() override;

    // The panel's update, then one step of the oscillation.
    void Update(float dt) override;
    // The panel's post-load, then new random phases and the amplitude multiplier.
    void PostLoad() override;
    // "Min Fade", "Max Fade" and "Randomize" edits are clamped to 0..1 and renew the multiplier.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    // A plain fader ("CFader" itself) takes no input.
    void ApplyClassDefaults() override;

    // Each stores directly: no change report, no clamping, no recomputation.
    virtual void SetActive(bool active);
    virtual void SetDampingTime(float seconds);
    virtual void SetMinFade(float value);
    virtual void SetMaxFade(float value);

    bool IsActive() const { return (GetObjectWord() & kActive) != 0; }
    float GetElapsedTime() const { return m_ElapsedTime; }
    float GetAmplitudeMultiplier() const { return m_AmplMultiplier; }
    float GetPhase1() const { return m_Phase1; }
    float GetPhase2() const { return m_Phase2; }

    float m_MinFade = 0.0f;
    float m_MaxFade = 1.0f;
    float m_Randomize = 0.0f;
    float m_PhaseShift = 0.0f;
    float m_Frequency = 1.0f;
    float m_Phase1 = 0.0f;
    float m_Phase2 = 0.0f;
    float m_ElapsedTime = 0.0f;
    float m_AmplMultiplier = 0.0f;
    float m_DampingTime = 0.0f;

private:
    // A = 1 / (1 + R + R²) keeps the sum of the three sines within -1..1.
    void ComputeAmplitudeMultiplier();
};

} // namespace Tovik
