// The switcher's touch highlight through the real input service: the first tap shows a copy of the HUD's
// template on the switcher with its hint image and context label, the second tap switches; without touch
// or without a HUD a tap switches at once; a mouse click elsewhere removes it; the context label is kept
// on the screen.
#include "logic/logic_fixture.h"

#include "input/input_service.h"
#include "reflection/class_binder.h"
#include "reflection/type_info.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/scenario.h"
#include "scenario/track.h"
#include "support/test_engine.h"
#include "widgets/label_variants.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

using namespace Tovik;
using namespace TovikTest;

namespace {

// A location switcher: it shows the cursor context and highlights on the first tap.
class CTouchTestSwitcher : public CHierarchySwitcher {
    TOVIK_CLASS(CTouchTestSwitcher, CHierarchySwitcher)
public:
    CTouchTestSwitcher()
    {
        // These two fields set this class apart from the plain switcher: with them the first tap
        // highlights, and the context text is written to a label.
        m_ShowsCursorContext = true;
        m_HighlightOnFirstTap = 1;
    }
};

TOVIK_IMPLEMENT_CLASS(CTouchTestSwitcher, 0) {}

class TouchHighlightTest : public LogicTest {
protected:
    TestEngine engine;
    std::shared_ptr<CTouchTestSwitcher> switcher;
    HierarchyObjectPtr hud;
    std::shared_ptr<CScenario> pattern;
    std::shared_ptr<CPanel> image;
    std::shared_ptr<CLabel> label;
    // The HUD room as the switcher sees it: the HUD and its touch highlight template.
    struct STouchHud : ISwitcherHud {
        HierarchyObjectPtr hud;
        std::shared_ptr<CScenario> pattern;
        HierarchyObjectPtr GetHud() override { return hud; }
        std::shared_ptr<CScenario> GetTouchHighlightTemplate() override { return pattern; }
    };
    // Tests keep this pointer after installing it, so changing its hud field later changes what
    // the switcher is told without another install.
    std::shared_ptr<STouchHud> hudRoom = std::make_shared<STouchHud>();

    void SetUp() override
    {
        engine.Start();
        // A fatal assertion inside Start only returns from Start itself, so without this check the
        // set-up would go on with an engine that failed to start.
        if (HasFatalFailure())
            return;
        LogicTest::SetUp();
        // The descriptor is requested before InitializeReflection runs, and the switcher is
        // created by its class name only after that.
        CTouchTestSwitcher::GetStaticClass();
        ASSERT_TRUE(InitializeReflection());
        GetEngine()->GetInput()->SetInputMode(INPUT_MODE_DEVELOPER_TOUCH);
        switcher = MakeAs<CTouchTestSwitcher>("CTouchTestSwitcher", "Switcher");
        switcher->SetPosition({300.0f, 200.0f});
        switcher->m_HintImage = "hint.png";
        switcher->m_CursorContextText = "GO_GARDEN";
        hud = Make("CHierarchyObject", "HUD");
        // The image hangs under the HUD, beside the template and not inside it. A copy of the
        // template therefore still drives this one panel, and tests can read the result from it
        // directly.
        image = MakeAs<CPanel>("CPanel", "HighlightImage", hud);
        pattern = MakeAs<CScenario>("CScenario", "TouchTemplate", hud);
        auto track = MakeAs<CTrack>("CTrack", "Track", pattern);
        // The track finds its panel by guid, which is the only link between the template and the
        // image.
        track->SetTargetGuid(*image->GetGuid());
        label = MakeAs<CLabel>("CLabel", "Context", pattern);
        // The placement cases below depend on this size: 100 wide and 20 high.
        label->SetWidth(100.0f);
        label->SetHeight(20.0f);
        hudRoom->hud = hud;
        hudRoom->pattern = pattern;
        InstallSwitcherHud(hudRoom);
        struct SScreen : ISwitcherProject {
            vec2 GetScreenSize(const CHierarchyObject&) override { return vec2{1024.0f, 768.0f}; }
        };
        InstallSwitcherProject(std::make_shared<SScreen>());
    }
    // Undoes SetUp in reverse: the installed services go first and the engine stops last.
    void TearDown() override
    {
        InstallSwitcherProject(nullptr);
        InstallSwitcherItems(nullptr);
        InstallSwitcherScene(nullptr);
        InstallSwitcherHud(nullptr);
        switcher.reset();
        hud.reset();
        pattern.reset();
        image.reset();
        label.reset();
        LogicTest::TearDown();
        engine.Stop();
    }
    // Calls the click handler directly, so no hit testing is involved and the position plays no
    // part in choosing the switcher.
    void Tap()
    {
        const vec2 at{1.0f, 1.0f};
        switcher->HandleMouseClick(CWidget::kClickTouch, &at);
    }
    // Looks the label up by name inside the current copy, since the fixture's own label belongs to
    // the template. Gives null while no highlight exists.
    std::shared_ptr<CLabel> CloneLabel()
    {
        std::shared_ptr<CScenario> clone = switcher->GetTouchHighlight();
        return clone ? CastByClassDescriptor<CLabel>(clone->FindChild("Context")) : nullptr;
    }
};

TEST_F(TouchHighlightTest, TheFirstTapHighlightsAndTheSecondSwitches)
{
    Tap();
    EXPECT_FALSE(switcher->IsActive());
    ASSERT_TRUE(switcher->IsTouchHighlightShown());
    std::shared_ptr<CScenario> clone = switcher->GetTouchHighlight();
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, pattern);
    EXPECT_EQ(clone->GetParentObject(), hud);
    EXPECT_TRUE(clone->IsPlaying());
    EXPECT_NE(clone->GetObjectWord() & CHierarchySwitcher::kTouchHighlightCloneBit, 0u);
    // Hint image and position are checked on the shared panel: 300, 200 is where SetUp put the
    // switcher.
    EXPECT_EQ(image->GetTextureName(), "hint.png");
    EXPECT_FLOAT_EQ(image->GetWorldPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(image->GetWorldPosition().y, 200.0f);
    std::shared_ptr<CLabel> context = CloneLabel();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetText(), "GO_GARDEN");
    EXPECT_TRUE(context->GetNoInput());

    Tap();
    EXPECT_TRUE(switcher->IsActive());
    EXPECT_FALSE(switcher->IsTouchHighlightShown());
    // The local pointer still keeps the copy alive, so removal is checked by looking under the
    // HUD. Comparing with the copy itself lets another child of the same name pass.
    EXPECT_EQ(hud->FindChild(clone->GetName()) == clone, false) << "the copy is removed";
}

TEST_F(TouchHighlightTest, WithoutTouchOrWithoutAHudATapSwitchesAtOnce)
{
    struct Case {
        const char* what;
        bool touch;
        bool hasHud;
    };
    for (const Case& c : {Case{"no touch", false, true}, Case{"no HUD", true, false}}) {
        SCOPED_TRACE(c.what);
        GetEngine()->GetInput()->SetInputMode(c.touch ? std::uint32_t(INPUT_MODE_DEVELOPER_TOUCH) : 0u);
        hudRoom->hud = c.hasHud ? hud : nullptr;
        // Clears the request left by the previous case, which would otherwise satisfy the IsActive
        // check below without any switch.
        switcher->SetActiveProperty(false);
        EXPECT_FALSE(switcher->ToggleTouchHighlight());
        Tap();
        EXPECT_TRUE(switcher->IsActive());
        EXPECT_FALSE(switcher->IsTouchHighlightShown());
    }
}

TEST_F(TouchHighlightTest, AnEmptyContextTextShowsNoLabel)
{
    switcher->m_CursorContextText.clear();
    // Must precede the tap, because the copy is made from the template at that moment. The marker
    // text surviving in the copy shows that an empty context text writes nothing; the label itself
    // is still there.
    label->SetTextKey("UNCHANGED");
    Tap();
    ASSERT_TRUE(switcher->IsTouchHighlightShown());
    EXPECT_EQ(CloneLabel()->GetText(), "UNCHANGED");
}

TEST_F(TouchHighlightTest, MouseClicksElsewhereRemoveTheHighlight)
{
    Tap();
    ASSERT_TRUE(switcher->IsTouchHighlightShown());
    switcher->OnInputClick(switcher, {0.0f, 0.0f}, 1, 0);
    EXPECT_TRUE(switcher->IsTouchHighlightShown()) << "a click on the switcher itself keeps it";
    auto other = MakeAs<CWidget>("CWidget", "Other");
    switcher->OnInputClick(other, {0.0f, 0.0f}, 1, 0);
    EXPECT_FALSE(switcher->IsTouchHighlightShown());
    // The highlight is gone, so this counts as a first tap again and shows a new one instead of
    // switching.
    Tap();
    switcher->OnInputClick(nullptr, {0.0f, 0.0f}, 1, 0);
    EXPECT_FALSE(switcher->IsTouchHighlightShown()) << "a click on no widget removes it too";
}

TEST_F(TouchHighlightTest, TheContextLabelIsKeptOnTheScreen)
{
    struct Case {
        const char* what;
        vec2 at;
        vec2 placed;
    };
    // The axes differ. Past the right, the label moves left by its width less 10: 950 - 100 + 10 =
    // 860, and 1000 becomes 910. Past the bottom it is held to the edge: 768 - 20 = 748, for 760
    // and 768 alike.
    const Case cases[] = {
        {"inside", {500.0f, 300.0f}, {500.0f, 300.0f}},
        {"past the right edge less 10", {950.0f, 300.0f}, {860.0f, 300.0f}},
        {"past the bottom", {500.0f, 760.0f}, {500.0f, 748.0f}},
        {"past both", {1000.0f, 768.0f}, {910.0f, 748.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Works on the template itself, without a tap or a copy. The label keeps its place from
        // the previous case, so each call has to position it from the given point alone.
        switcher->ShowCursorContextLabel(pattern, c.at);
        EXPECT_NEAR(label->GetWorldPosition().x, c.placed.x, 1e-3f);
        EXPECT_NEAR(label->GetWorldPosition().y, c.placed.y, 1e-3f);
    }
    // Without a project's screen size the configuration's display size (1024 x 768 here) holds.
    InstallSwitcherProject(nullptr);
    switcher->ShowCursorContextLabel(pattern, {1000.0f, 768.0f});
    EXPECT_NEAR(label->GetWorldPosition().x, 910.0f, 1e-3f);
    EXPECT_NEAR(label->GetWorldPosition().y, 748.0f, 1e-3f);
}

} // namespace
