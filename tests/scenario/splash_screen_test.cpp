// The splash screen: the sequence read from a "game.json", the fade-in, hold and fade-out of each entry
// up to "OnEnd", the skip by a click, the background that does not fade, and the drawables' size.
#include "scene_test_fixture.h"

#include "core/game_variables.h"
#include "gfx/gfx_image_2d.h"
#include "hierarchy/hierarchy_services.h"
#include "reflection/property.h"
#include "scenario/splash_screen.h"
#include "support/function_logic.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace Tovik;
using namespace TovikTest;

namespace {

class SplashScreenTest : public SceneFixture {
protected:
    TempDir dir;
    std::shared_ptr<CSplashScreen> splash;
    std::vector<std::string> fired;
    TovikTest::KeepLogic keptLogic;

    void SetUp() override
    {
        SceneFixture::SetUp();
        TovikTest::InstallFunctionLogic([this](const std::shared_ptr<CHierarchyObject>& action) {
            fired.push_back(action->GetName());
            return int(LOGIC_TRUE);
        });
        splash = CastByClassDescriptor<CSplashScreen>(
            h->CreateObjectByClassName("Splash", "CSplashScreen", h->GetRoot()));
        ASSERT_NE(splash, nullptr);
        h->CreateObjectByClassName("OnEnd_done", "CHierarchyObject", splash);
        splash->SetWidth(200);
        splash->SetHeight(100);
    }
    void TearDown() override
    {
        splash.reset();
        SceneFixture::TearDown();
    }
    void Read(const std::string& json)
    {
        WriteFile(dir.File("game.json"), json);
        CJSONManager variables([] { return std::string("en"); }, dir.File("game.json"));
        splash->ReadSequence(variables);
    }
    // Steps the splash by dt until it has finished or the time is up; answers the time it took.
    float RunToEnd(float dt, float limit = 60)
    {
        float t = 0;
        while (!splash->IsFinished() && t < limit) {
            splash->Update(dt);
            t += dt;
        }
        return t;
    }
};

TEST_F(SplashScreenTest, SequenceReadsItsKeysWithTheirDefaults)
{
    Read(R"({"splashscreen": [
        {"image": "logo.png"},
        {"image": "studio.png", "in": "1.5", "out": "0.25", "hold": "3", "background": "1:0.5:0",
         "skippable": "FALSE"},
        {"background": "0:0:1:0.5", "skippable": "True", "in": "", "hold": "x"}
    ]})");
    const auto& e = splash->GetEntries();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].image, "logo.png");
    EXPECT_FLOAT_EQ(e[0].fadeIn, 0.5f);
    EXPECT_FLOAT_EQ(e[0].hold, 1.0f);
    EXPECT_FLOAT_EQ(e[0].fadeOut, 0.5f);
    EXPECT_EQ(e[0].background, color(0, 0, 0, 1));
    EXPECT_TRUE(e[0].skippable);

    EXPECT_FLOAT_EQ(e[1].fadeIn, 1.5f);
    EXPECT_FLOAT_EQ(e[1].fadeOut, 0.25f);
    EXPECT_FLOAT_EQ(e[1].hold, 3.0f);
    EXPECT_EQ(e[1].background, color(1, 0.5f, 0, 1));
    EXPECT_FALSE(e[1].skippable);

    EXPECT_EQ(e[2].image, "");
    EXPECT_FLOAT_EQ(e[2].fadeIn, 0.5f); // empty text keeps the default
    EXPECT_FLOAT_EQ(e[2].hold, 0.0f);   // no leading number reads as 0
    EXPECT_EQ(e[2].background, color(0, 0, 1, 0.5f));
    EXPECT_TRUE(e[2].skippable);
}

TEST_F(SplashScreenTest, EntriesFadeInHoldFadeOutAndThenOnEndFires)
{
    Read(R"({"splashscreen": [{"image": "a.png"}, {"image": "b.png", "hold": "2"}]})");
    splash->Start();
    EXPECT_EQ(splash->GetImageDrawable()->GetTextureName(), "a.png");
    EXPECT_FLOAT_EQ(splash->GetColor().a, 0.0f);
    // 0.5 s in, 1 s hold, 0.5 s out; then 0.5 + 2 + 0.5 s.
    const float t = RunToEnd(0.05f);
    EXPECT_NEAR(t, 5.0f, 0.2f);
    EXPECT_EQ(fired, std::vector<std::string>{"OnEnd_done"});
    EXPECT_FALSE(splash->GetImageDrawable()->IsVisible());
    EXPECT_FALSE(splash->GetBackgroundDrawable()->IsVisible());
    // Restarting plays the sequence again from the first entry.
    splash->Start();
    EXPECT_EQ(splash->GetIndex(), 0);
    EXPECT_EQ(splash->GetImageDrawable()->GetTextureName(), "a.png");
}

TEST_F(SplashScreenTest, EmptySequenceEndsAtOnce)
{
    Read(R"({"other": "1"})");
    EXPECT_TRUE(splash->GetEntries().empty());
    splash->Start();
    EXPECT_TRUE(splash->IsFinished());
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(SplashScreenTest, ClickSkipsSkippableEntriesOnly)
{
    Read(R"({"splashscreen": [{"image": "a.png", "in": "2"}, {"image": "b.png", "skippable": "0"},
                              {"image": "c.png"}, {"image": "d.png"}]})");
    splash->Start();
    splash->Update(0.1f);
    ASSERT_TRUE(splash->IsFading());
    const vec2 at{1, 1};
    splash->HandleMouseClick(CWidget::kClickLeft, &at);
    // The fade-in ended and the zero-time fade-out runs: the next entry starts on the next frame.
    EXPECT_EQ(splash->GetIndex(), 0);
    splash->Update(0.01f);
    EXPECT_EQ(splash->GetIndex(), 1);
    EXPECT_EQ(splash->GetImageDrawable()->GetTextureName(), "b.png");

    // Not skippable: the click changes nothing.
    splash->Update(0.1f);
    splash->HandleMouseClick(CWidget::kClickLeft, &at);
    splash->Update(0.01f);
    EXPECT_EQ(splash->GetIndex(), 1);
    EXPECT_TRUE(splash->IsFading());

    // Skippable and holding: out at once.
    while (splash->GetIndex() < 2)
        splash->Update(0.05f);
    while (!splash->IsHolding())
        splash->Update(0.05f);
    splash->HandleMouseClick(CWidget::kClickTouch, &at);
    splash->Update(0.01f);
    EXPECT_EQ(splash->GetIndex(), 3);

    // During the fade-out: finished at once, on to the next entry (here the end).
    while (!splash->IsHolding())
        splash->Update(0.05f);
    while (splash->IsHolding())
        splash->Update(0.05f);
    ASSERT_TRUE(splash->IsFading());
    splash->HandleMouseClick(CWidget::kClickLeft, &at);
    EXPECT_TRUE(splash->IsFinished());
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(SplashScreenTest, PointerFindsTheSplashWhileItFades)
{
    Read(R"({"splashscreen": [{"image": "a.png"}]})");
    splash->SetPosition({0, 0});
    splash->Start();
    splash->Update(0.1f);
    ASSERT_TRUE(splash->IsFading());
    bool found = false;
    EXPECT_EQ(h->GetRoot()->GetObjectAt({50, 50}, false, found), splash);
}

TEST_F(SplashScreenTest, OnlyTheImageTakesTheWidgetsAlpha)
{
    Read(R"({"splashscreen": [{"image": "a.png", "background": "0.2:0.4:0.6"}]})");
    splash->Start();
    for (int i = 0; i < 3; ++i)
        splash->Update(0.1f);
    const float alpha = splash->GetEffectiveColor().a; // brings the drawables' colour up to date
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    EXPECT_NEAR(splash->GetImageDrawable()->GetColor().a, alpha, 1e-5f);
    EXPECT_EQ(splash->GetBackgroundDrawable()->GetColor(), color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(splash->GetBackgroundDrawable()->GetBlendMode(), 0);
}

TEST_F(SplashScreenTest, WidthAndHeightResizeBothDrawables)
{
    splash->PostLoad();
    EXPECT_FLOAT_EQ(splash->GetBackgroundDrawable()->GetWidth(), 200.0f);
    splash->FindProperty("Width", "")->SetFloat(320);
    splash->FindProperty("Height", "")->SetFloat(240);
    for (const auto& d : {splash->GetBackgroundDrawable(), splash->GetImageDrawable()}) {
        EXPECT_FLOAT_EQ(d->GetWidth(), 320.0f);
        EXPECT_FLOAT_EQ(d->GetHeight(), 240.0f);
    }
}

} // namespace
