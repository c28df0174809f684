// CFader: the oscillation of the panel's alpha, the clamping of its limits, and the class registration.
#include "widgets/fader.h"

#include "hierarchy/hierarchy.h"
#include "platform/random.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "reflection/property.h"

#include <cmath>

namespace Tovik {

namespace {

constexpr float kPi = 3.1415927f;

// Filled in by the class registration below and compared in OnPropertyChanged to tell which field
// was edited.
FieldHandle s_minFadeField, s_maxFadeField, s_randomizeField;

float Clamp01(float value)
{
    if (value < 0.0f)
        return 0.0f;
    if (value > 1.0f)
        return 1.0f;
    return value;
}

// A random phase in [0, 2π) in steps of 2π / 10000.
float RandomPhase()
{
    // The remainder is 0 to 9999, so the fraction stays below 1; 2500 gives 0.25, a quarter turn.
    const float fraction = float(RandomNumber() % 10000) / 10000.0f;
    return fraction * 2.0f * kPi;
}

} // namespace

CFader::CFader()
{
    SetObjectWord(GetObjectWord() | kActive | kAutostartOnce);
}

CFader::~CFader() = default;

void CFader::ComputeAmplitudeMultiplier()
{
    const float r = m_Randomize;
    // The three sines have weights 1, R and R², so their sum can't exceed 1 + R + R². R = 0 gives
    // 1, and R = 1 gives one third.
    m_AmplMultiplier = 1.0f / (r * r + (r + 1.0f));
}

void CFader::SetActive(bool active)
{
    SetObjectWord(active ? (GetObjectWord() | kActive) : (GetObjectWord() & ~kActive));
}

void CFader::SetDampingTime(float seconds)
{
    m_DampingTime = seconds;
}

void CFader::SetMinFade(float value)
{
    m_MinFade = value;
}

void CFader::SetMaxFade(float value)
{
    m_MaxFade = value;
}

void CFader::PostLoad()
{
    CPanel::PostLoad();
    // Fresh phases keep faders with the same settings from flickering in step; they show only when
    // Randomize is above 0.
    m_Phase1 = RandomPhase();
    m_Phase2 = RandomPhase();
    ComputeAmplitudeMultiplier();
}

void CFader::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CPanel::OnPropertyChanged(field);
    if (!field)
        return;
    // An expired handle locks to null, which can't equal the field, already checked as non-null.
    if (field == s_minFadeField.field.lock()) {
        m_MinFade = Clamp01(m_MinFade);
        ComputeAmplitudeMultiplier();
    }
    if (field == s_maxFadeField.field.lock()) {
        m_MaxFade = Clamp01(m_MaxFade);
        ComputeAmplitudeMultiplier();
    }
    if (field == s_randomizeField.field.lock()) {
        m_Randomize = Clamp01(m_Randomize);
        ComputeAmplitudeMultiplier();
    }
}

void CFader::Update(float dt)
{
    CPanel::Update(dt);
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    if ((hierarchy && hierarchy->IsEditorMode()) || !IsActive() || m_Frequency == 0.0f)
        return;
    float span = m_MaxFade - m_MinFade;
    if (m_DampingTime != 0.0f) {
        // Once past the damping time the fader leaves the alpha alone for good.
        if (m_DampingTime < m_ElapsedTime)
            return;
        // The swing shrinks linearly towards Min Fade: with damping 10, elapsed 4 and limits 0.8
        // apart, the span is 0.48.
        span = (1.0f - m_ElapsedTime / m_DampingTime) * span;
    }
    // Limits that are equal or reversed leave the alpha untouched.
    if (span <= 0.0f)
        return;
    m_ElapsedTime += dt;
    // Phase shift is counted in whole cycles, so 0.5 starts half a wave later.
    const float theta = ((m_ElapsedTime * m_Frequency + m_PhaseShift) * kPi) * 2.0f;
    const float r = m_Randomize;
    // The extra waves run at a half and about a third of the main speed, which makes the pattern
    // repeat less often.
    const float second = m_Phase1 + 0.5f * theta;
    const float third = m_Phase2 + 0.33333f * theta;
    const float s = std::sin(theta) + r * std::sin(second) + r * r * std::sin(third);
    // Maps -1..1 onto the span above Min Fade: a sum of 0 with limits 0.2 and 0.8 gives 0.5.
    const float alpha = (s * m_AmplMultiplier + 1.0f) * 0.5f * span + m_MinFade;
    // The current colour is read first so that only its alpha changes.
    color value = GetColor();
    value.a = alpha;
    SetColor(value);
}

void CFader::ApplyClassDefaults()
{
    // The exact name test leaves derived classes with their own input setting.
    if (GetClassName() != "CFader")
        return;
    if (std::shared_ptr<IProperty> noInput = FindProperty(kPropNoInput, ""))
        noInput->SetBool(true);
}

TOVIK_IMPLEMENT_CLASS(CFader, 0)
{
    bind.Field("Min Fade", &CFader::m_MinFade).Handle(s_minFadeField);
    bind.Field("Max Fade", &CFader::m_MaxFade).Handle(s_maxFadeField);
    bind.Field("Randomize", &CFader::m_Randomize).Handle(s_randomizeField);
    bind.Field("Frequency", &CFader::m_Frequency);
    bind.Field("Phase shift", &CFader::m_PhaseShift);
    bind.Field("Damping time", &CFader::m_DampingTime);
    bind.Flag("Active", kActive);
    bind.Field("Ampl Multipler", &CFader::m_AmplMultiplier, FIELD_EDITOR_1);
}

} // namespace Tovik
