// The zoom switchers: the click through the real input routing, the click kinds, items and triggers, the
// conditions, the gate while a zoom is open, an already shown content, the switch-off of an expired target,
// the hover cursor and highlight, the pop-up switcher's part of the open record and its fade, the picture
// pop-up's texture name, the switch action and the zoom actions.
#include "zoom_fixture.h"

#include "../scene/scene_fixture.h"
#include "core/zull.h"
#include "game/hud/zoom_actions.h"
#include "game/hud/zoom_switcher.h"
#include "game/scene/object_highlight_settings.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_resource.h"
#include "hierarchy/hierarchy_services.h"
#include "input/cursor.h"
#include "logic/actions/action_logic.h"
#include "logic/logic_game.h"
#include "reflection/property.h"
#include "renderer/Source/LowLevel/Null/null_renderer.h"
#include "scenario/base_scene_2d.h"
#include "scenario/wide_scene_2d.h"
#include "support/hierarchy_answers.h"
#include "widgets/widget.h"
#include "widgets/widgets_input_manager.h"

#include <algorithm>

using namespace Tovik;
using ZoomTest::ZoomFixture;

namespace {

using SwitchLog = std::vector<std::string>;

// Drives zoom switchers and zoom actions through clicks, item use, triggers and direct calls, then
// checks the log, the content the scene holds and the state left on the objects. The fixture aims
// one switcher, the drawer, at the desk content and hangs a log action under it, so an opening
// shows up as log entries. TakeLog empties the log as it returns it, so a bare call discards what
// earlier steps wrote. Tests finish a transition by hand: AfterShow completes an opening, and Hide
// followed by AfterHide completes a closing.
class ZoomSwitcherTest : public ZoomFixture {
protected:
    std::shared_ptr<CZoomSwitcher> drawer;

    void SetUp() override
    {
        // The base set-up has to run first, because the hierarchy and the desk content used below
        // come from it.
        ZoomFixture::SetUp();
        drawer = MakeAs<CZoomSwitcher>("CZoomSwitcher", "Drawer");
        // The rectangle must contain (120, 120), the point that the input routing test clicks.
        drawer->SetPosition(vec2{100.0f, 100.0f});
        drawer->SetWidth(50.0f);
        drawer->SetHeight(50.0f);
        drawer->m_Target = desk;
        Make("CSceneLogAction", "OnCloseUp_Drawer", drawer);
    }

    // Searches the whole log, since the entry need not be first or last: the drawer's own action
    // is logged after it. It recognises only the desk, so tests that open the letter check the
    // scene's content instead.
    bool Opened(const SwitchLog& log) const
    {
        return std::find(log.begin(), log.end(), "OnShow_Desk") != log.end();
    }
};

TEST_F(ZoomSwitcherTest, AClickThroughTheInputRoutingOpensTheZoom)
{
    h->Activate();
    h->Update(0.0f);
    {
        // The inner block destroys the input manager first and the picking object second, in
        // reverse order of declaration, and both are gone before the results are read.
        TovikTest::UnblockedPicking picking;
        CWidgetsInputManager input;
        input.SetHierarchy(h);
        input.OnMouseMove({120.0f, 120.0f}, 0);
        input.OnMouseButtonDown({120.0f, 120.0f}, 0, 0);
        input.OnMouseButtonUp({120.0f, 120.0f}, 0, 0);
    }
    const SwitchLog log = TakeLog();
    EXPECT_TRUE(Opened(log));
    // Being last in the log proves the order: the switcher's own action runs after the show action
    // of the content it opened.
    EXPECT_EQ(log.back(), "OnCloseUp_Drawer");
    EXPECT_EQ(scene->GetContent(), desk);
    EXPECT_EQ(desk->GetOpenInfo().Source.lock(), drawer);
    // The expected point is the drawer's own position, not the clicked point (120, 120).
    EXPECT_EQ(positionFirst->GetPosition(), (vec2{100.0f, 100.0f}));
}

TEST_F(ZoomSwitcherTest, OnlyALeftClickOrATouchOpensTheZoom)
{
    // The left click must come last. It opens the zoom, and an open zoom would make the drawer
    // refuse the later kinds whatever they were.
    for (int kind : {CWidget::kClickRight, CWidget::kClickMiddle, CWidget::kClickLeft}) {
        SCOPED_TRACE(kind);
        drawer->HandleMouseClick(kind, nullptr);
        EXPECT_EQ(Opened(TakeLog()), kind == CWidget::kClickLeft);
    }
    // Closes the zoom completely, so that the touch click is judged by its kind and not refused
    // because of an open zoom.
    scene->AfterShow();
    scene->Hide();
    scene->AfterHide();
    drawer->HandleMouseClick(CWidget::kClickTouch, nullptr);
    EXPECT_TRUE(Opened(TakeLog()));
}

TEST_F(ZoomSwitcherTest, AnyItemAndATriggerWithAContextOpenTheZoom)
{
    // Without an item both entries refuse: UseOnObject does nothing, and TriggerUse reports it by
    // returning false.
    drawer->UseOnObject(nullptr);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(drawer->TriggerUse(nullptr));
    auto pebble = Make("CItem", "Pebble");
    drawer->UseOnObject(pebble);
    EXPECT_TRUE(Opened(TakeLog()));
    EXPECT_EQ(h->GetRoot()->FindChild("Pebble"), pebble); // not consumed
    scene->AfterShow();
    TakeLog();
    // With the zoom open a switcher of the location behind it refuses the trigger.
    EXPECT_FALSE(drawer->TriggerUse(pebble));
    EXPECT_TRUE(TakeLog().empty());
    scene->Hide();
    scene->AfterHide();
    TakeLog();
    // The same trigger with the same item now succeeds, which shows that the refusal above came
    // from the open zoom alone.
    EXPECT_TRUE(drawer->TriggerUse(pebble));
    EXPECT_TRUE(Opened(TakeLog()));
}

TEST_F(ZoomSwitcherTest, FailingConditionsOrAnExpiredTargetMakeTheSwitcherDeaf)
{
    // The condition takes effect as a child of the switcher; nothing else links the two.
    auto condition =
        MakeAs<SceneTest::CSceneFixedCondition>("CSceneFixedCondition", "Conditions_gate", drawer);
    condition->m_Value = false;
    EXPECT_FALSE(drawer->CheckConditions());
    EXPECT_FALSE(drawer->IsInteractive());
    drawer->HandleMouseClick(CWidget::kClickLeft, nullptr);
    EXPECT_TRUE(TakeLog().empty());
    // Once the condition holds the switcher works without anything else.
    condition->m_Value = true;
    EXPECT_TRUE(drawer->IsInteractive());
    drawer->Update(0.1f);
    EXPECT_FALSE(drawer->GetNoInput());
    // An expired target: not interactive, and the next update switches the input off for good.
    desk->SetExpiredCounter(0);
    // The target's state is read directly here, so the switcher is already deaf before an update
    // has set the no-input flag.
    EXPECT_FALSE(drawer->IsInteractive());
    drawer->Update(0.1f);
    EXPECT_TRUE(drawer->GetNoInput());
    // Moving the counter off 0 does not bring the switcher back: update sets the no-input flag and
    // leaves it set, even when the target changes later.
    desk->SetExpiredCounter(-1);
    drawer->Update(0.1f);
    EXPECT_TRUE(drawer->GetNoInput());
    // No target at all.
    auto empty = MakeAs<CZoomSwitcher>("CZoomSwitcher", "Empty");
    EXPECT_FALSE(empty->IsInteractive());
}

TEST_F(ZoomSwitcherTest, WhileAZoomIsOpenOnlyASwitcherInsideItOpens)
{
    drawer->HandleMouseClick(CWidget::kClickLeft, nullptr);
    scene->AfterShow();
    TakeLog();
    // Both pop-up switchers aim at the same letter and differ only in their parent. This one hangs
    // outside the desk and is refused, while the one made under the desk counts as part of the
    // current scene.
    auto outside = MakeAs<CPopupSwitcher>("CPopupSwitcher", "Outside");
    outside->m_Target = letter;
    outside->HandleMouseClick(CWidget::kClickLeft, nullptr);
    EXPECT_EQ(scene->GetContent(), desk);
    auto inside = MakeAs<CPopupSwitcher>("CPopupSwitcher", "Inside", desk);
    inside->m_Target = letter;
    EXPECT_TRUE(inside->IsInCurrentScene());
    EXPECT_FALSE(outside->IsInCurrentScene());
    inside->HandleMouseClick(CWidget::kClickLeft, nullptr);
    EXPECT_EQ(scene->GetContent(), letter);
    // The pop-up switcher fades out when it opens its pop-up.
    EXPECT_TRUE(inside->IsFading());
}

TEST_F(ZoomSwitcherTest, AShownContentIsNotOpenedAgainButAPopUpSwitcherRunsItsActionsAgain)
{
    drawer->OpenZoom();
    scene->AfterShow();
    TakeLog();
    // The desk is already the scene's content, so a plain switcher stops before running even its
    // own actions. The pop-up switcher below differs in exactly this.
    drawer->OpenZoom();
    EXPECT_TRUE(TakeLog().empty());
    auto note = MakeAs<CPopupSwitcher>("CPopupSwitcher", "Note", desk);
    note->m_Target = letter;
    // Fading is on by default, as the switcher inside the desk in the test before shows. Left on,
    // it would start with the first opening and change the switcher before the second.
    note->m_FadeOnPick = false;
    Make("CSceneLogAction", "OnCloseUp_Note", note);
    note->OpenZoom();
    scene->AfterShow();
    TakeLog();
    note->OpenZoom();
    // The pop-up itself refuses to open twice.
    EXPECT_EQ(TakeLog(), SwitchLog{"OnCloseUp_Note"});
    EXPECT_EQ(scene->GetContent(), letter);
    EXPECT_FALSE(scene->IsBusy());
    // The probe entry runs the actions and opens nothing.
    scene->Hide();
    scene->AfterHide();
    TakeLog();
    note->TryClick();
    EXPECT_EQ(TakeLog(), SwitchLog{"OnCloseUp_Note"});
}

TEST_F(ZoomSwitcherTest, TheSwitchActionOpensAZoomSwitcherWithoutTheGate)
{
    ILogicHud* hud = LogicHud();
    ASSERT_TRUE(hud);
    // The desk is a content and not a switcher, so the call has to turn it down instead of opening
    // it.
    EXPECT_FALSE(hud->OpenZoomSwitcher(desk));
    auto condition =
        MakeAs<SceneTest::CSceneFixedCondition>("CSceneFixedCondition", "Conditions_gate", drawer);
    // The same failing condition makes a click do nothing, yet the direct call still opens the
    // zoom. Callers that want the condition respected must check it themselves.
    condition->m_Value = false;
    EXPECT_TRUE(hud->OpenZoomSwitcher(drawer));
    EXPECT_TRUE(Opened(TakeLog()));
}

TEST_F(ZoomSwitcherTest, AGlimmerOffSwitcherTurnsGlimmeringOffOnItsFirstOpening)
{
    // The bit is added with OR to keep the other flags in the word. The check that follows makes
    // sure glimmering was not already off, so the later change can only come from the opening.
    drawer->SetObjectWord(drawer->GetObjectWord() | CZoomSwitcher::kTurnOffGlimmeringAfterVisit);
    EXPECT_EQ(drawer->GetObjectWord() & CGameObject::kNoGlimmering, 0u);
    drawer->OpenZoom();
    EXPECT_NE(drawer->GetObjectWord() & CGameObject::kNoGlimmering, 0u);
    // A pop-up switcher made anew has the flag set.
    auto fresh = MakeAs<CPopupSwitcher>("CPopupSwitcher", "Fresh");
    EXPECT_TRUE(fresh->TurnsOffGlimmeringAfterVisit());
}

TEST_F(ZoomSwitcherTest, TheHoverHighlightFadesInAndOutWithTheSettingsTimes)
{
    // A graphics renderer over the null backend, so that the switcher can make its highlight drawable.
    CGfxRenderer::SetBackendFactory(
        [](int) -> std::shared_ptr<IRenderer> { return std::make_shared<cNullRenderer>(); });
    SetGfxShuttingDown(false);
    auto renderer = std::make_shared<CGfxRenderer>();
    ASSERT_TRUE(renderer->Init(renderer, nullptr, -1));
    auto settings = MakeAs<CObjectHighlightSettings>("CObjectHighlightSettings", "Highlights");
    settings->m_ZoomSwitcher.enabled = true;
    settings->m_ZoomSwitcher.intensity = 0.5f;
    settings->m_ZoomSwitcher.fadeInTime = 0.5f;
    settings->m_ZoomSwitcher.fadeOutTime = 0.0f;
    drawer->SetTextureName("drawer.png");
    drawer->HandleMouseEnter(nullptr, nullptr);
    ASSERT_TRUE(drawer->GetHighlightDrawable());
    EXPECT_EQ(drawer->GetHighlightFade(), CZoomSwitcher::kFadingIn);
    for (int i = 0; i < 4; ++i)
        drawer->Update(0.1f);
    // Four updates of 0.1 against a fade time of 0.5 give 0.4 / 0.5 = 0.8. The fifth reaches 1.0,
    // and the fade state returns to idle in that same update.
    EXPECT_NEAR(drawer->GetHighlightAlpha(), 0.8f, 1e-5f);
    drawer->Update(0.1f);
    EXPECT_FLOAT_EQ(drawer->GetHighlightAlpha(), 1.0f);
    EXPECT_EQ(drawer->GetHighlightFade(), CZoomSwitcher::kIdle);
    // A fade time of 0 completes within one update.
    drawer->HandleMouseLeave(nullptr, nullptr);
    drawer->Update(0.001f);
    EXPECT_FLOAT_EQ(drawer->GetHighlightAlpha(), 0.0f);
    // The drawable is made once.
    auto first = drawer->GetHighlightDrawable();
    drawer->HandleMouseEnter(nullptr, nullptr);
    EXPECT_EQ(drawer->GetHighlightDrawable(), first);
    EXPECT_EQ(first->GetBlendMode(), CZoomSwitcher::kHighlightBlend);
    // Teardown reverses the set-up: the hierarchy is shut down and released while the renderer
    // still exists, then the renderer goes, and the factory is reset last.
    h->Shutdown();
    h.reset();
    renderer->Shutdown();
    renderer.reset();
    CGfxRenderer::SetBackendFactory({});
}

TEST_F(ZoomSwitcherTest, APictureSwitcherNamesItsPictureAfterItsThumbnail)
{
    // Only one suffix is removed, so "a_thumb_thumb.png" becomes "a_thumb.png", and a name without
    // the suffix comes back unchanged.
    struct Case {
        const char* texture;
        const char* picture;
    } cases[] = {
        {"desk_thumb.png", "desk.png"},
        {"lamp.png", "lamp.png"},
        {"a_thumb_thumb.png", "a_thumb.png"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texture);
        EXPECT_EQ(CSGPopupSwitcher::StripThumbSuffix(c.texture), c.picture);
    }
    auto picture = MakeAs<CSGPopupSwitcher>("CSGPopupSwitcher", "Picture");
    picture->SetTextureName("desk_thumb.png");
    picture->m_Target = letter;
    // PostLoad derives the picture name from the switcher's own texture, so the texture has to be
    // set before this call.
    picture->PostLoad();
    EXPECT_EQ(picture->m_PopupTextureName, "desk.png");
    // A name given is kept outside the editor.
    picture->m_PopupTextureName = "other.png";
    picture->PostLoad();
    EXPECT_EQ(picture->m_PopupTextureName, "other.png");
    picture->OpenZoom();
    // Opening writes the picture name into the target content, so the letter shows the picture of
    // the switcher that opened it.
    EXPECT_EQ(letter->GetTextureName(), "other.png");
    EXPECT_EQ(scene->GetContent(), letter);
}

TEST_F(ZoomSwitcherTest, TheCounterActionFindsItsContentAndCountsItDown)
{
    // The counter runs 2, 1, 0 over two real firings. The probe between them leaves it at 1, and
    // only the step to 0 logs the expiry and makes the scene busy.
    desk->SetExpiredCounter(2);
    drawer->OpenZoom();
    scene->AfterShow();
    TakeLog();
    auto inside = MakeAs<CDecZoomCounterAction>("CDecZoomCounterAction", "Count", desk);
    // No target is set on this action, so the desk is found by walking up from the action to its
    // ancestors.
    EXPECT_EQ(inside->FindContent(), desk);
    EXPECT_TRUE(inside->Fire());
    EXPECT_EQ(desk->GetExpiredCounter(), 1);
    EXPECT_FALSE(scene->IsBusy());
    // The probe variant probes "OnExpired" and lowers nothing.
    SetHintProbeMode(true);
    EXPECT_TRUE(inside->Fire());
    // Probe mode is a global switch and not part of the action, so it must be off again before the
    // next firing, which has to count.
    SetHintProbeMode(false);
    EXPECT_EQ(desk->GetExpiredCounter(), 1);
    EXPECT_FALSE(scene->IsBusy());
    TakeLog();
    EXPECT_TRUE(inside->Fire());
    EXPECT_EQ(desk->GetExpiredCounter(), 0);
    EXPECT_TRUE(scene->IsBusy());
    const SwitchLog log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnExpired_Desk"), 1);
    // At 0 the action still answers true and changes nothing.
    EXPECT_TRUE(inside->Fire());
    // The counter stops at 0 and does not go negative, however often the action fires.
    EXPECT_EQ(desk->GetExpiredCounter(), 0);

    // A target that is set but gone gives no content and no fallback to the ancestors.
    auto loose = MakeAs<CDecZoomCounterAction>("CDecZoomCounterAction", "Loose", desk);
    // This action also sits under the desk, so a search through the ancestors would find a
    // content. The null result therefore shows that a lost target is treated differently from one
    // never set.
    loose->m_Target = MakeAs<CZoomContent>("CZoomContent", "Gone");
    h->DeleteObject(h->GetRoot()->FindChild("Gone"));
    EXPECT_EQ(loose->FindContent(), nullptr);
    EXPECT_FALSE(loose->Execute());
    auto outside = MakeAs<CDecZoomCounterAction>("CDecZoomCounterAction", "Outside");
    EXPECT_FALSE(outside->Execute());
}

TEST_F(ZoomSwitcherTest, TheZoomingActionsBlockAndAllowThePlayersZoom)
{
    auto view = MakeAs<CBaseScene2D>("CBaseScene2D", "View");
    // The zoom and unzoom actions can only add a block: with the option off, a view that was
    // blocked stays blocked. The last two classes set or clear the flag regardless of the block
    // column.
    struct Case {
        const char* cls;
        bool block, before, after;
    } cases[] = {
        {"CZoomToPointAction", false, false, false},   {"CZoomToPointAction", true, false, true},
        {"CZoomToPointAction", false, true, true},     {"CUnzoomAction", true, false, true},
        {"CUnzoomAction", false, true, true},          {"CBlockZoomingAction", false, false, true},
        {"CUnblockZoomingAction", false, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cls << " block " << c.block << " before " << c.before);
        auto action = Make(c.cls, "Action" + std::to_string(n++));
        // The lookup may return null, in which case the block column has no effect on that row.
        if (std::shared_ptr<IProperty> block = action->FindProperty("Block zooming", ""))
            block->SetBool(c.block);
        // One view serves all the rows, so its flag must be set anew for each of them.
        view->SetZoomBlocked(c.before);
        auto actionLogic = std::static_pointer_cast<CActionLogic>(action);
        EXPECT_FALSE(actionLogic->Execute()); // no target yet
        std::shared_ptr<IProperty> target = action->FindProperty("Target", "");
        ASSERT_TRUE(target);
        target->SetGuid(*view->GetGuid());
        EXPECT_TRUE(actionLogic->Execute());
        EXPECT_EQ(view->IsZoomBlocked(), c.after);
    }
}

TEST_F(ZoomSwitcherTest, TheZoomToPointAndUnzoomActionsMoveTheViewAsTheSceneItselfWould)
{
    // Two scenes with the same limits: the actions work on the first, the scene's own calls on the second.
    auto makeScene = [&](const std::string& name) {
        auto scene = MakeAs<CNonWideScene2D>("CNonWideScene2D", name);
        // The limits go in before the first unzoom, so both scenes start from the same view under
        // the same limits.
        scene->GetLimits().maxZoom = 1;
        scene->GetLimits().maxZoomFactor = 2.0f;
        scene->Unzoom(0.0f);
        return scene;
    };
    auto view = makeScene("View");
    auto twin = makeScene("Twin");
    const vec2 unzoomedSize = view->GetSize();
    auto expectSameView = [&] {
        EXPECT_NEAR(view->GetOffset().x, twin->GetOffset().x, 1e-3f);
        EXPECT_NEAR(view->GetOffset().y, twin->GetOffset().y, 1e-3f);
        EXPECT_NEAR(view->GetSize().x, twin->GetSize().x, 1e-3f);
        EXPECT_NEAR(view->GetSize().y, twin->GetSize().y, 1e-3f);
    };
    auto makeAction = [&](const char* cls, const char* name) {
        auto action = std::static_pointer_cast<CActionLogic>(Make(cls, name));
        action->FindProperty("Target", "")->SetGuid(*view->GetGuid());
        // A time of 0 applies the move at once, so the views can be compared without running
        // updates.
        action->FindProperty("Time", "")->SetFloat(0.0f);
        return action;
    };
    auto zoomIn = makeAction("CZoomToPointAction", "ZoomIn");
    zoomIn->FindProperty("Position", "")->SetVec2({300.0f, 300.0f});
    ASSERT_TRUE(zoomIn->Execute());
    twin->ZoomToPointMax({300.0f, 300.0f}, 0.0f);
    expectSameView();
    // Guards against an empty match: two scenes that both ignored the zoom would also agree with
    // each other.
    EXPECT_LT(view->GetSize().x, unzoomedSize.x);
    auto zoomOut = makeAction("CUnzoomAction", "ZoomOut");
    ASSERT_TRUE(zoomOut->Execute());
    twin->Unzoom(0.0f);
    expectSameView();
    EXPECT_NEAR(view->GetSize().x, unzoomedSize.x, 1e-3f);
}

} // namespace
