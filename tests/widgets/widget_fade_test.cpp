// The widget alpha fade on its own: rate from the current alpha, the minimum time, the remembered
// "Enabled", visibility, and the panel's alpha blend mode during the fade.
#include "widgets/widget_fade.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/register_hierarchy.h"
#include "input/register_input.h"
#include "reflection/register_reflection.h"
#include "reflection/type_info.h"
#include "widgets/panel.h"
#include "widgets/register_widgets.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

using namespace Tovik;

namespace {

// The classes of the widgets and the folders below, and one hierarchy, without an engine.
class WidgetClassesTest : public ::testing::Test {
protected:
    std::shared_ptr<CHierarchy> h;
    void SetUp() override
    {
        // The static initialiser runs once per process, so the classes are registered a single
        // time however many tests share the fixture. Each later SetUp only reads the stored
        // result.
        static bool done = [] {
            RegisterReflectionClasses();
            RegisterHierarchyClasses();
            RegisterInputClasses();
            RegisterWidgetsClasses();
            return InitializeReflection();
        }();
        ASSERT_TRUE(done);
        h = CHierarchy::Create(false);
    }
    void TearDown() override { h->Shutdown(); }
};

class WidgetFadeTest : public WidgetClassesTest {
protected:
    std::shared_ptr<CWidget> Make(const char* className)
    {
        return std::static_pointer_cast<CWidget>(h->CreateObjectByClassName("w", className, nullptr));
    }
};

// The rate is the signed distance to the target divided by the time, which counts as at least
// 0.0001 seconds. From 0.5 up in 0 seconds gives 0.5 / 0.0001 = 5000, and a negative time is
// treated the same way. With no distance left the full range is used, so alpha 1 faded in over 1
// second still gets rate 1.
TEST_F(WidgetFadeTest, RateCoversTheRemainingDistanceInTheTime)
{
    struct Case {
        float alpha, seconds;
        bool in;
        float rate;
    } cases[] = {
        {0.0f, 2.0f, true, 0.5f},       {0.5f, 1.0f, true, 0.5f},   {1.0f, 1.0f, true, 1.0f},
        {1.0f, 4.0f, false, -0.25f},    {0.0f, 1.0f, false, -1.0f}, {0.5f, 0.0f, true, 5000.0f},
        {0.5f, -3.0f, false, -5000.0f},
    };
    for (const auto& c : cases) {
        auto w = Make("CWidget");
        w->SetAlpha(c.alpha);
        WidgetAlphaFade fade(w, c.seconds, c.in);
        EXPECT_FLOAT_EQ(fade.GetRate(), c.rate) << c.alpha << " " << c.seconds << " " << c.in;
        EXPECT_TRUE(fade.IsRunning());
        // The next pass creates another "w", so this one leaves the root first.
        h->GetRoot()->RemoveChild(w);
    }
}

TEST_F(WidgetFadeTest, AFadeOfNoTimeTakesOneStepAndKeepsTheColour)
{
    auto w = Make("CWidget");
    w->SetColor({0.2f, 0.4f, 0.6f, 0.5f});
    WidgetAlphaFade fade(w, 0.0f, false);
    // The step is ten times the minimum time: 0.5 - 5000 * 0.001 would be -4.5, and the exact
    // comparison below shows that alpha is clamped to 0.
    fade.Step(0.001f);
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_EQ(w->GetColor(), (color{0.2f, 0.4f, 0.6f, 0.0f}));
    EXPECT_FALSE(w->IsVisible());
}

TEST_F(WidgetFadeTest, FinishingRestoresEnabledAndHidesAfterAFadeOut)
{
    auto w = Make("CWidget");
    {
        WidgetAlphaFade fade(w, 1.0f, false);
        EXPECT_FALSE(w->IsEnabled());
        fade.Step(0.25f);
        EXPECT_FLOAT_EQ(w->GetColor().a, 0.75f);
        EXPECT_FLOAT_EQ(fade.GetRemainingTime(), 0.75f);
        // Stop does not freeze the fade halfway. It takes alpha from 0.75 to the target and
        // finishes as a last step would.
        fade.Stop();
        EXPECT_FALSE(fade.IsRunning());
        EXPECT_FLOAT_EQ(w->GetColor().a, 0.0f);
        EXPECT_FALSE(w->IsVisible());
        EXPECT_TRUE(w->IsEnabled());
        fade.Step(1.0f); // finished: nothing more happens
        EXPECT_FALSE(w->IsVisible());
    }
    {
        // The first fade left alpha at 0, so this one climbs at 1 per second and two steps of 0.5
        // finish it.
        WidgetAlphaFade fade(w, 1.0f, true);
        EXPECT_TRUE(w->IsVisible()); // a fade in shows the widget at once
        fade.Step(0.5f);
        EXPECT_FLOAT_EQ(w->GetColor().a, 0.5f);
        fade.Step(0.5f);
        EXPECT_FALSE(fade.IsRunning());
        EXPECT_TRUE(w->IsVisible());
        EXPECT_TRUE(w->IsEnabled());
    }
}

TEST_F(WidgetFadeTest, AFadeOfAWidgetThatIsGoneDoesNothing)
{
    auto w = Make("CWidget");
    WidgetAlphaFade fade(w, 1.0f, false);
    h->GetRoot()->RemoveChild(w);
    // The root has let go already, and this drops the test's own reference. Step and Stop must
    // then cope without a widget.
    w.reset();
    fade.Step(0.5f);
    fade.Stop();
    EXPECT_TRUE(fade.IsRunning()); // never reached its target
    WidgetAlphaFade none(nullptr, 1.0f, true);
    EXPECT_FALSE(none.IsRunning());
}

TEST_F(WidgetFadeTest, PanelBlendsDuringTheFadeAndGetsItsModeBack)
{
    auto panel = std::static_pointer_cast<CPanel>(Make("CPanel"));
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->GetAlphaBlendMode(), 0);
    {
        WidgetAlphaFade fade(panel, 1.0f, false);
        // The constructor switches mode 0 to 1 at once, without waiting for a step, and finishing
        // puts 0 back.
        EXPECT_EQ(panel->GetAlphaBlendMode(), 1);
        fade.Stop();
        EXPECT_EQ(panel->GetAlphaBlendMode(), 0);
    }
    // A mode other than 0 is left alone.
    panel->SetAlphaBlendMode(2);
    WidgetAlphaFade fade(panel, 1.0f, true);
    EXPECT_EQ(panel->GetAlphaBlendMode(), 2);
    fade.Stop();
    EXPECT_EQ(panel->GetAlphaBlendMode(), 2);
}

} // namespace
