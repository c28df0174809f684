// Wavers: the wave at set times, the normaliser, the rotation amplitude's one-time conversion, the queued
// changes ramping after their delay, the blended amplitude jump, the waver action, and the waver 2 putting
// its targets back when its flight is finished.
#include "game/game_fixture.h"

#include "game/scene/waver.h"
#include "game/scene/waver_actions.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/type_info.h"

#include <algorithm>
#include <cmath>

using namespace Tovik;

namespace {

// Drives wavers without a map: objects are made in code, fields are set directly and time is
// passed by hand through Update. MakeWaver joins a target, a waver and the element linking them,
// and leaves PostLoad to the test, because load-time work such as the degree conversion and the
// automatic change depends on what is set before it. Changed is called after a direct write where
// derived values must follow.
class WaverTest : public GameTest::GameFixture {
protected:
    std::shared_ptr<CHierarchyObject2D> target;
    std::shared_ptr<CWaver> MakeWaver(uint32_t affectBits)
    {
        target = MakeAs<CHierarchyObject2D>("CHierarchyObject2D", "Grass");
        target->SetPosition(vec2{100.0f, 50.0f});
        auto waver = MakeAs<CWaver>("CWaver", "Sway");
        auto objects = Make("CHierarchyObject", "Objects", waver);
        auto element = MakeAs<CWaverElement>("CWaverElement", "E", objects);
        element->m_Object = target;
        element->PostLoad();
        waver->SetObjectWord(waver->GetObjectWord() | affectBits);
        waver->m_Amplitude = 10.0f;
        waver->m_Frequency = 1.0f;
        Changed(*waver, "Amplitude");
        return waver;
    }
    // Writing a member directly tells the object nothing; this hands it the field's descriptor,
    // found by name in its class, so that it can bring derived values up to date.
    static void Changed(CHierarchyObject& object, const char* field)
    {
        object.OnPropertyChanged(object.GetClass()->FindFieldByName(field, ""));
    }
};

TEST_F(WaverTest, APureSineMovesTheTargetFromItsRestPosition)
{
    auto waver = MakeWaver(CWaverBase::kAffectX);
    waver->PostLoad();
    EXPECT_FLOAT_EQ(waver->m_AmplMultipler, 1.0f);
    EXPECT_EQ(waver->m_Affect, SWaverAffect::kX);
    // At frequency 1 and amplitude 10 the four quarter periods give +10, 0, -10 and 0 around the
    // rest position 100.
    struct {
        float dt;
        float x;
    } steps[] = {{0.25f, 110.0f}, {0.25f, 100.0f}, {0.25f, 90.0f}, {0.25f, 100.0f}};
    for (const auto& s : steps) {
        SCOPED_TRACE(waver->GetPhaseTime());
        waver->Update(s.dt);
        EXPECT_NEAR(target->GetPosition().x, s.x, 1e-3f);
        EXPECT_FLOAT_EQ(target->GetPosition().y, 50.0f); // the other axis stays
    }
}

TEST_F(WaverTest, TheNormaliserFollowsRandomizeAndAZeroOneGivesTheOffsetOnly)
{
    auto waver = MakeWaver(CWaverBase::kAffectY);
    waver->m_Randomize = 3.0f;
    Changed(*waver, "Randomize");
    EXPECT_FLOAT_EQ(waver->m_Randomize, 1.0f);
    EXPECT_FLOAT_EQ(waver->m_AmplMultipler, 1.0f / 3.0f);
    // With a zero multiplier the amplitude of 10 passed to Wave contributes nothing, and the
    // offset of 4 is left.
    waver->m_AmplMultipler = 0.0f;
    waver->m_AmplitudeOffset = 4.0f;
    EXPECT_FLOAT_EQ(waver->Wave(0.3f, 10.0f), 4.0f);
}

TEST_F(WaverTest, ARotationOnlyAmplitudeIsConvertedToDegreesOnce)
{
    auto waver = MakeWaver(CWaverBase::kAffectRotation);
    waver->m_Amplitude = 0.5f;
    // The flag marks an amplitude already in degrees, so it is cleared to let PostLoad convert.
    waver->SetObjectWord(waver->GetObjectWord() & ~CWaverBase::kRotationFixed);
    waver->PostLoad();
    // The divisor is 3.14, not pi: the result is 28.662, while pi would give 28.648 and miss the
    // tolerance.
    EXPECT_NEAR(waver->m_Amplitude, 0.5f / 3.14f * 180.0f, 1e-4f);
    EXPECT_TRUE(waver->IsRotationFixed());
    // The flag set by the first call stops this one; a second conversion would give about 1643.
    waver->PostLoad();
    EXPECT_NEAR(waver->m_Amplitude, 28.662f, 1e-3f);
}

TEST_F(WaverTest, TheAutomaticChangeWaitsThenRampsLinearly)
{
    auto waver = MakeWaver(CWaverBase::kAffectX);
    waver->m_Amplitude = 0.0f;
    waver->m_AutoChangeTime = 2.0f;
    waver->m_NewAmplitude = 10.0f;
    waver->m_NewFrequency = 3.0f;
    waver->PostLoad();
    waver->PostLoad(); // queued once only
    EXPECT_EQ(waver->GetPendingChangeCount(), 1u);
    // Frames of 1/8 s: nothing moves for the first 2 s; the frame that ends the delay starts the ramp and
    // already counts towards it, so the ramp is one frame ahead and ends in the frame that ends at 3.875 s.
    const float dt = 0.125f;
    for (int frame = 1; frame <= 32; ++frame) {
        const float t = frame * dt;
        SCOPED_TRACE(t);
        waver->Update(dt);
        // At t = 2.0 progress is 0.125 / 2 = 0.0625, so the amplitude is 0.625 and the frequency
        // 1.125.
        const float progress = t < 2.0f ? 0.0f : std::min(1.0f, (t - 2.0f + dt) / 2.0f);
        EXPECT_NEAR(waver->m_Amplitude, 10.0f * progress, 1e-4f);
        EXPECT_NEAR(waver->m_Frequency, 1.0f + 2.0f * progress, 1e-4f);
        // The change stays queued through its whole ramp and leaves in the frame that reaches
        // progress 1.
        EXPECT_EQ(waver->GetPendingChangeCount(), t < 3.875f ? 1u : 0u);
    }
    EXPECT_EQ(waver->GetPendingChangeCount(), 0u);
}

TEST_F(WaverTest, AnAmplitudeJumpIsBlendedFromTheLastValue)
{
    auto waver = MakeWaver(CWaverBase::kAffectX);
    waver->m_Frequency = 0.1f;
    waver->PostLoad();
    // After 0.5 s at frequency 0.1 the sine stands near 3.1; at amplitude 40 the next frame's wave
    // alone would be near 12.6, so the limits of 1 below tell a blend from a jump.
    waver->Update(0.5f);
    const float before = waver->GetLastValue();
    waver->SetAmplitude(40.0f);
    waver->Update(0.01f);
    EXPECT_GT(waver->GetBlend(), 0.0f);
    // The output moves on from the last value instead of jumping to the new wave.
    EXPECT_LT(std::fabs(waver->GetLastValue() - before), 1.0f);
    EXPECT_GT(std::fabs(waver->Wave(waver->GetPhaseTime(), 40.0f) - waver->GetLastValue()), 1.0f);
    waver->Enter();
    EXPECT_FLOAT_EQ(waver->GetBlend(), 0.0f);
}

TEST_F(WaverTest, TheWaverActionActivatesClearsAndQueues)
{
    auto waver = MakeWaver(CWaverBase::kAffectX);
    waver->PostLoad();
    // Queued so that there is something to clear: a single change left after Execute shows that
    // the clearing comes before the new change is queued.
    waver->AddParameterChange(5.0f, 1.0f, 1.0f, CWaverBase::kChangeFrequency, 0.0f);
    auto action = MakeAs<CTriggerWaverAction>("CTriggerWaverAction", "Calm");
    EXPECT_FALSE(action->Execute());
    action->m_Waver = waver;
    action->m_Activate = false;
    action->m_ClearWaverChanges = true;
    action->m_ChangeAmplitude = true;
    action->m_Amplitude = 2.0f;
    action->m_ChangeTime = 0.0f;
    EXPECT_TRUE(action->Execute());
    EXPECT_FALSE(waver->IsActive());
    EXPECT_EQ(waver->GetPendingChangeCount(), 1u);
    waver->SetActive(true);
    waver->Update(0.1f);
    EXPECT_FLOAT_EQ(waver->m_Amplitude, 2.0f); // a change of time 0 lands at once
    EXPECT_EQ(waver->GetPendingChangeCount(), 0u);
}

TEST_F(WaverTest, AWaver2PutsItsTargetsBackWhenItsFlightIsFinished)
{
    auto a = MakeAs<CHierarchyObject2D>("CHierarchyObject2D", "A");
    a->SetScale(vec2{1.0f, 1.0f});
    auto waver = MakeAs<CWaver2>("CWaver2", "Pulse");
    waver->m_ObjectsList.emplace_back(a);
    waver->m_ObjectsList.emplace_back(); // unresolved: skipped
    waver->SetObjectWord(waver->GetObjectWord() | CWaverBase::kAffectScaleX);
    waver->m_Amplitude = 0.5f;
    waver->m_Frequency = 1.0f;
    Changed(*waver, "Amplitude");
    waver->PostLoad();
    waver->Update(0.25f);
    // The scale swings around its rest value: 1 + 0.5 at the quarter period.
    EXPECT_NEAR(a->GetScale().x, 1.5f, 1e-4f);
    float remaining = 0.0f;
    EXPECT_TRUE(waver->IsInFlight(remaining));
    // Finishing restores the scale from before the flight, not the 1.5 last written.
    waver->FinishFlight();
    EXPECT_FALSE(waver->IsInFlight(remaining));
    EXPECT_FLOAT_EQ(a->GetScale().x, 1.0f);
}

} // namespace
