// The fader: its registration, the oscillation of the alpha with the default and irregular waves, the
// clamped limits, damping, the cases that leave the alpha alone, and the fields through a map.
#include "panel_test_support.h"

#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "widgets/fader.h"

#include <cmath>
#include <cstdlib>

using namespace Tovik;
using namespace TovikTest;

namespace {

using FaderTest = PanelTest;

void SetFloat(CRttiClass& object, const std::string& name, float value)
{
    auto property = object.FindProperty(name, "");
    ASSERT_NE(property, nullptr) << name;
    property->SetFloat(value);
}

float Alpha(const CFader& fader)
{
    return fader.GetColor().a;
}

} // namespace

TEST_F(FaderTest, RegistersItsFieldsAndStartsActive)
{
    auto cls = FindClassByName("CFader");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetBaseClass(), FindClassByName("CPanel"));
    std::vector<std::string> own;
    for (unsigned i = 0; i < cls->GetFieldCount(); ++i)
        if (cls->GetField(i)->GetName() == "Min Fade" || !own.empty())
            own.push_back(cls->GetField(i)->GetName());
    EXPECT_EQ(own, (std::vector<std::string>{"Min Fade", "Max Fade", "Randomize", "Frequency", "Phase shift",
                                             "Damping time", "Active", "Ampl Multipler"}));
    EXPECT_NE(cls->FindFieldByName("Ampl Multipler", "")->GetFlags() & FIELD_EDITOR_1, 0u);

    auto fader = Make<CFader>("CFader", "f");
    ASSERT_NE(fader, nullptr);
    EXPECT_TRUE(fader->IsActive());
    EXPECT_TRUE(fader->IsAutostartOnce());
    EXPECT_EQ(fader->GetAmplitudeMultiplier(), 0.0f);
    fader->ApplyClassDefaults();
    EXPECT_TRUE(fader->GetNoInput());
}

TEST_F(FaderTest, DefaultWaveIsAOneSecondSineFromTheMiddleUp)
{
    auto fader = Make<CFader>("CFader", "f");
    ASSERT_NE(fader, nullptr);
    fader->PostLoad();
    EXPECT_FLOAT_EQ(fader->GetAmplitudeMultiplier(), 1.0f);
    const float expected[] = {1.0f, 0.5f, 0.0f, 0.5f, 1.0f};
    for (float e : expected) {
        fader->Update(0.25f);
        EXPECT_NEAR(Alpha(*fader), e, 1e-5f) << "at " << fader->GetElapsedTime();
    }
    // Red, green and blue stay.
    EXPECT_EQ(fader->GetColor().r, 1.0f);
}

TEST_F(FaderTest, IrregularWaveStaysWithinTheLimits)
{
    std::srand(7);
    auto fader = Make<CFader>("CFader", "f");
    ASSERT_NE(fader, nullptr);
    SetFloat(*fader, "Randomize", 1.0f);
    SetFloat(*fader, "Min Fade", 0.2f);
    SetFloat(*fader, "Max Fade", 0.9f);
    fader->PostLoad();
    EXPECT_FLOAT_EQ(fader->GetAmplitudeMultiplier(), 1.0f / 3.0f);
    for (float phase : {fader->GetPhase1(), fader->GetPhase2()}) {
        EXPECT_GE(phase, 0.0f);
        EXPECT_LT(phase, 2.0f * 3.1415927f);
    }
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        fader->Update(0.013f);
        low = std::min(low, Alpha(*fader));
        high = std::max(high, Alpha(*fader));
    }
    EXPECT_GE(low, 0.2f - 1e-5f);
    EXPECT_LE(high, 0.9f + 1e-5f);
    EXPECT_LT(low, high);
}

TEST_F(FaderTest, EditedLimitsAreClampedButSettersStoreAsGiven)
{
    auto fader = Make<CFader>("CFader", "f");
    ASSERT_NE(fader, nullptr);
    struct Case {
        const char* field;
        float set;
        float CFader::*member;
        float stored;
    } cases[] = {
        {"Min Fade", -0.5f, &CFader::m_MinFade, 0.0f},
        {"Max Fade", 2.0f, &CFader::m_MaxFade, 1.0f},
        {"Randomize", 3.0f, &CFader::m_Randomize, 1.0f},
        {"Min Fade", 0.25f, &CFader::m_MinFade, 0.25f},
    };
    for (const Case& c : cases) {
        SetFloat(*fader, c.field, c.set);
        EXPECT_EQ((*fader).*c.member, c.stored) << c.field << " " << c.set;
    }
    // The randomize edit renewed the multiplier.
    EXPECT_FLOAT_EQ(fader->GetAmplitudeMultiplier(), 1.0f / 3.0f);

    fader->SetMinFade(-0.5f);
    fader->SetMaxFade(3.0f);
    fader->SetDampingTime(-1.0f);
    EXPECT_EQ(fader->m_MinFade, -0.5f);
    EXPECT_EQ(fader->m_MaxFade, 3.0f);
    EXPECT_EQ(fader->m_DampingTime, -1.0f);
    EXPECT_FLOAT_EQ(fader->GetAmplitudeMultiplier(), 1.0f / 3.0f);
}

TEST_F(FaderTest, CasesThatNeverChangeTheAlpha)
{
    auto editor = CHierarchy::Create(true);
    others.push_back(editor);
    editor->CreateGraphics();

    struct Case {
        const char* what;
        bool inEditor;
        float minFade, maxFade, frequency;
        bool active;
    } cases[] = {
        {"min above max", false, 0.8f, 0.2f, 1.0f, true}, {"min equal to max", false, 0.5f, 0.5f, 1.0f, true},
        {"frequency 0", false, 0.0f, 1.0f, 0.0f, true},   {"inactive", false, 0.0f, 1.0f, 1.0f, false},
        {"editor", true, 0.0f, 1.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        CHierarchy& target = c.inEditor ? *editor : *h;
        auto fader =
            CastByClassDescriptor<CFader>(target.CreateObjectByClassName("f", "CFader", target.GetRoot()));
        ASSERT_NE(fader, nullptr) << c.what;
        fader->PostLoad();
        fader->SetMinFade(c.minFade);
        fader->SetMaxFade(c.maxFade);
        fader->m_Frequency = c.frequency;
        fader->SetActive(c.active);
        for (int i = 0; i < 10; ++i)
            fader->Update(0.1f);
        EXPECT_EQ(Alpha(*fader), 1.0f) << c.what;
        EXPECT_EQ(fader->GetElapsedTime(), 0.0f) << c.what;
    }
}

TEST_F(FaderTest, DampingShrinksTheSwingThenStopsForGood)
{
    auto fader = Make<CFader>("CFader", "f");
    ASSERT_NE(fader, nullptr);
    fader->PostLoad();
    fader->SetDampingTime(4.0f);
    // The peaks of the wave at t = 0.25, 1.25, 2.25, 3.25 shrink with the elapsed time before the step.
    const float peaks[] = {1.0f, 0.75f, 0.5f, 0.25f};
    for (float peak : peaks) {
        fader->Update(0.25f);
        EXPECT_NEAR(Alpha(*fader), peak, 1e-4f) << "at " << fader->GetElapsedTime();
        for (int i = 0; i < 3; ++i)
            fader->Update(0.25f);
    }
    // Elapsed 4: the swing is gone, the alpha stays and the elapsed time stops.
    const float last = Alpha(*fader);
    for (int i = 0; i < 10; ++i)
        fader->Update(0.3f);
    EXPECT_EQ(Alpha(*fader), last);
    EXPECT_FLOAT_EQ(fader->GetElapsedTime(), 4.0f);

    // A step that carries the elapsed time past the damping time is the last one that sets the alpha.
    auto other = Make<CFader>("CFader", "g");
    other->PostLoad();
    other->SetDampingTime(4.0f);
    for (int i = 0; i < 13; ++i)
        other->Update(0.3f);
    EXPECT_NEAR(other->GetElapsedTime(), 3.9f, 1e-4f);
    other->Update(0.3f);
    EXPECT_NEAR(other->GetElapsedTime(), 4.2f, 1e-4f);
    const float final = Alpha(*other);
    other->SetActive(false);
    other->SetActive(true);
    for (int i = 0; i < 5; ++i)
        other->Update(0.3f);
    EXPECT_EQ(Alpha(*other), final);
    EXPECT_NEAR(other->GetElapsedTime(), 4.2f, 1e-4f);
}

TEST_F(FaderTest, UpdateBeforePostLoadHoldsTheMiddle)
{
    auto fader = Make<CFader>("CFader", "f");
    ASSERT_NE(fader, nullptr);
    fader->SetMinFade(0.2f);
    fader->SetMaxFade(0.6f);
    for (int i = 0; i < 4; ++i) {
        fader->Update(0.1f);
        EXPECT_NEAR(Alpha(*fader), 0.4f, 1e-6f);
    }
}

TEST_F(FaderTest, FieldsSurviveAMap)
{
    auto fader = Make<CFader>("CFader", "f");
    ASSERT_NE(fader, nullptr);
    SetFloat(*fader, "Min Fade", 0.1f);
    SetFloat(*fader, "Max Fade", 0.7f);
    SetFloat(*fader, "Randomize", 0.5f);
    SetFloat(*fader, "Frequency", 2.0f);
    SetFloat(*fader, "Phase shift", 0.25f);
    SetFloat(*fader, "Damping time", 6.0f);
    auto active = fader->FindProperty("Active", "");
    ASSERT_NE(active, nullptr);
    active->SetBool(false);
    fader->SetTextureName("a.png");

    auto copy = RoundTrip();
    auto loaded = CastByClassDescriptor<CFader>(copy->FindObjectByPath("f"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_MinFade, 0.1f);
    EXPECT_EQ(loaded->m_MaxFade, 0.7f);
    EXPECT_EQ(loaded->m_Randomize, 0.5f);
    EXPECT_EQ(loaded->m_Frequency, 2.0f);
    EXPECT_EQ(loaded->m_PhaseShift, 0.25f);
    EXPECT_EQ(loaded->m_DampingTime, 6.0f);
    EXPECT_FALSE(loaded->IsActive());
    // The multiplier is computed again on load: 1 / (1 + 0.5 + 0.25).
    EXPECT_FLOAT_EQ(loaded->GetAmplitudeMultiplier(), 1.0f / 1.75f);
    ASSERT_NE(loaded->GetImage(), nullptr);
    EXPECT_EQ(loaded->GetImage()->GetTextureName(), "a.png");
}
