// The HUD: the current HUD, the cursor-context label beside an object with its flips at the screen's
// edges and its font restored on clear, the black bars with and without their hide scenario, and the
// hooks the switcher and the cutscene invoker reach the HUD through.
#include "game/game_fixture.h"

#include "game/hud/hud.h"
#include "logic/cutscene_invoker.h"
#include "logic/logic_game.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/scenario.h"
#include "widgets/hud_cursor_context.h"
#include "widgets/label_variants.h"

using namespace Tovik;

namespace {

class HudTest : public GameTest::GameFixture {
protected:
    std::shared_ptr<CHUD> hud;
    std::shared_ptr<CLabel> label;
    std::shared_ptr<CWidget> bars;

    void SetUp() override
    {
        GameTest::GameFixture::SetUp();
        hud = MakeAs<CHUD>("CHUD", "HUD");
        label = MakeAs<CLabel>("CLabel", "Context", hud);
        label->SetWidth(80.0f);
        label->SetHeight(20.0f);
        bars = MakeAs<CWidget>("CWidget", "Bars", hud);
        MakeAs<CLabel>("CLabel", "BarText", bars)->SetTextKey("TXT_BAR");
        hud->m_CursorContextLabel = label;
        hud->m_BlackbarsWidget = bars;
        hud->PostLoad();
    }
};

TEST_F(HudTest, TheLastLoadedHudIsCurrentAndHidesItsContextLabel)
{
    EXPECT_EQ(CHUD::GetInstance(), hud);
    EXPECT_FALSE(label->IsVisible());
    auto second = MakeAs<CHUD>("CHUD", "Second");
    second->PostLoad();
    EXPECT_EQ(CHUD::GetInstance(), second);
    h->DeleteObject(second);
    second.reset();
    EXPECT_EQ(CHUD::GetInstance(), nullptr);
}

TEST_F(HudTest, TheContextLabelNamesTheObjectBesideItAndFlipsAtTheEdges)
{
    auto lantern = MakeAs<CHierarchyObject2D>("CHierarchyObject2D", "Lantern");
    lantern->SetWidth(40.0f);
    lantern->SetHeight(60.0f);
    hud->SetCursorContextObject(lantern);
    // The screen is what the project answers; here a 1024 x 768 one.
    struct SScreen : ISwitcherProject {
        vec2 GetScreenSize(const CHierarchyObject&) override { return vec2{1024.0f, 768.0f}; }
    };
    const std::shared_ptr<ISwitcherProject> savedProject =
        InstallSwitcherProject(std::make_shared<SScreen>());
    // Left of the object, its bottom at the label's middle; flipped to the right past the left edge, to
    // the left again past the right edge, and pulled up above the bottom edge.
    struct {
        float x, y;
        float expectX, expectY;
    } cases[] = {{500.0f, 300.0f, 420.0f, 350.0f},
                 {20.0f, 300.0f, 20.0f - 80.0f + 10.0f + 80.0f + 40.0f, 350.0f},
                 {1100.0f, 300.0f, 1020.0f - 10.0f - 80.0f - 40.0f, 350.0f},
                 {500.0f, 740.0f, 420.0f, 768.0f - 20.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        lantern->SetPosition(vec2{c.x, c.y});
        hud->ShowCursorContextText("TXT_LANTERN", color{1, 1, 1, 1}, "");
        EXPECT_TRUE(label->IsVisible());
        EXPECT_EQ(label->GetText(), "TXT_LANTERN");
        EXPECT_TRUE(label->GetNoInput());
        EXPECT_NEAR(label->GetWorldPosition().x, c.expectX, 1e-3f);
        EXPECT_NEAR(label->GetWorldPosition().y, c.expectY, 1e-3f);
    }
    InstallSwitcherProject(savedProject);
    hud->ClearCursorContext();
    EXPECT_FALSE(label->IsVisible());
    EXPECT_EQ(label->GetText(), "");
    EXPECT_FALSE(hud->IsCursorContextShown());
}

TEST_F(HudTest, AnEmptyKeyLeavesTheLabelAndAFontIsRestoredOnClear)
{
    const std::string own = label->GetFontName();
    hud->ShowCursorContextText("", color{1, 1, 1, 1}, "Other");
    EXPECT_FALSE(label->IsVisible());
    EXPECT_EQ(label->GetFontName(), own);
    hud->ShowCursorContextText("TXT", color{1, 1, 1, 1}, "Other");
    EXPECT_EQ(label->GetFontName(), "Other");
    hud->ClearCursorContext();
    EXPECT_EQ(label->GetFontName(), own);
}

TEST_F(HudTest, TheInstalledCursorContextShowsAndClearsTheTextOfTheCurrentHud)
{
    ASSERT_TRUE(SwitcherHud() && GetHudCursorContext());
    EXPECT_EQ(SwitcherHud()->GetHud(), hud);
    EXPECT_TRUE(ShowHudCursorContext("TXT_GATE"));
    EXPECT_EQ(label->GetText(), "TXT_GATE");
    EXPECT_EQ(label->GetColor(), (color{1, 1, 1, 1}));
    std::string font;
    EXPECT_TRUE(GetHudCursorContextFontName(font));
    EXPECT_EQ(font, label->GetFontName());
    ClearHudCursorContext();
    EXPECT_FALSE(label->IsVisible());
    CHUD::ResetInstance();
    EXPECT_FALSE(ShowHudCursorContext("TXT_GATE"));
    EXPECT_FALSE(GetHudCursorContextFontName(font));
}

TEST_F(HudTest, BlackBarsFrameACutsceneAndHideWithoutAScenarioAtOnce)
{
    ILogicHud* services = LogicHud();
    ASSERT_TRUE(services);
    bars->SetVisible(false);
    services->ShowBlackbars();
    EXPECT_TRUE(bars->IsVisible());
    EXPECT_FALSE(hud->IsActive());
    EXPECT_FALSE(services->HideBlackbarsWithCallback(hud, "Activate")); // no hide scenario: no callback
    EXPECT_FALSE(bars->IsVisible());
    EXPECT_TRUE(hud->IsActive());
    auto text = std::static_pointer_cast<CLabel>(bars->FindChild("BarText"));
    EXPECT_EQ(text->GetText(), "");

    hud->m_BlackbarsWidget.Reset();
    EXPECT_FALSE(hud->HideBlackbarsWithCallback(nullptr, ""));
}

TEST_F(HudTest, WithAHideScenarioTheCallbackRunsOnceWhenItEnds)
{
    auto hide = MakeAs<CScenario>("CScenario", "HideScenario", bars);
    hide->SetDuration(0.5f);
    LogicHud()->ShowBlackbars();
    EXPECT_FALSE(hud->IsActive());
    // The callback deactivates the HUD again, which shows when it runs.
    EXPECT_TRUE(hud->HideBlackbarsWithCallback(hud, "Deactivate"));
    EXPECT_TRUE(hud->IsActive());
    EXPECT_TRUE(hide->IsPlaying());
    // The labels are emptied at once, before the scenario ends; the bars are left to the scenario.
    EXPECT_EQ(std::static_pointer_cast<CLabel>(bars->FindChild("BarText"))->GetText(), "");
    EXPECT_TRUE(bars->IsVisible());
    hide->Update(1.0f);
    EXPECT_FALSE(hide->IsPlaying());
    EXPECT_FALSE(hud->IsActive());

    // A later hide without a callback does not run the old one again.
    hud->HideBlackbars();
    EXPECT_TRUE(hud->IsActive());
    hide->Update(1.0f);
    EXPECT_FALSE(hide->IsPlaying());
    EXPECT_TRUE(hud->IsActive());
}

TEST_F(HudTest, TheHighlightParentFallsBackToTheHud)
{
    EXPECT_EQ(hud->GetHighlightParent(), hud);
    hud->m_HighlightParent = bars;
    EXPECT_EQ(hud->GetHighlightParent(), bars);
}

} // namespace
