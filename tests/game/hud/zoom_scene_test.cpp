// The zoom scene: opening and closing across frames (busy, a second Hide ignored, input blocked until the
// end of the animation, "Was Visible"), pop-ups over a zoom and a second pop-up, the next and previous
// stack, the animation keys of the three kinds, expiry, the close for a map switch and the finish-flights
// pass, adopting and returning contents, clicks, and the process-wide list filled from another thread.
#include "zoom_fixture.h"

#include "../scene/scene_fixture.h"
#include "game/hud/zoom_switcher.h"
#include "hierarchy/hierarchy_lists.h"
#include "logic/actions/custom_actions.h"
#include "platform/log.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "reflection/property.h"
#include "support/map_xml.h"
#include "widgets/frame.h"

#include <algorithm>

#include <atomic>
#include <thread>

using namespace Tovik;
using ZoomTest::ZoomFixture;

namespace {

using ZoomLog = std::vector<std::string>;

// Drives the fixture's scene through openings and closings and compares the log, flags and parents
// after each step. No animation plays here: a test calls AfterShow, AfterShowNext or AfterHide
// itself at the point where one would end. A normal round is open, AfterShow, Hide, AfterHide, and
// a Hide before AfterShow does nothing. Tests that loop over cases bring the scene back to no
// current content before the next case. ZoomProjectTest further down adds a second hierarchy with
// a project, to check which scene a location gets and how it is restored.
class ZoomSceneTest : public ZoomFixture {
protected:
    // A pop-up switcher at (400, 100), 50 x 40, opening the letter.
    std::shared_ptr<CPopupSwitcher> MakeNoteSwitcher()
    {
        auto note = MakeAs<CPopupSwitcher>("CPopupSwitcher", "Note");
        note->SetPosition(vec2{400.0f, 100.0f});
        note->SetWidth(50.0f);
        note->SetHeight(40.0f);
        // OpenZoom opens this target, while ShowFrom can take the switcher purely as the source of
        // any pop-up.
        note->m_Target = letter;
        note->m_FadeOnPick = false;
        return note;
    }
    // Opens the desk from a widget at (200, 300) and ends the opening animation.
    std::shared_ptr<CWidget> OpenDesk()
    {
        auto drawer = MakeAs<CWidget>("CWidget", "DrawerSpot");
        drawer->SetPosition(vec2{200.0f, 300.0f});
        // Without AfterShow the scene would stay busy and ignore the test's own close. TakeLog
        // drops the entries of the opening, so the next TakeLog starts with what the test itself
        // did.
        desk->ShowFrom(drawer);
        scene->AfterShow();
        TakeLog();
        return drawer;
    }
};

TEST_F(ZoomSceneTest, AFullZoomOpensAndClosesAcrossItsAnimationsAndASecondHideIsIgnored)
{
    auto drawer = MakeAs<CWidget>("CWidget", "DrawerSpot");
    drawer->SetPosition(vec2{200.0f, 300.0f});
    EXPECT_FALSE(IsVisible(desk));
    // After adoption the desk hangs under the scene's content node, while GetContentNode still
    // tells its home, the room's root, where ReturnContents puts it back.
    EXPECT_EQ(desk->GetParentObject(), contentNode);
    EXPECT_EQ(desk->GetContentNode(), h->GetRoot());

    // Frame 1: the opening starts; the scene and the content take no input until "AfterShow".
    desk->ShowFrom(drawer);
    // The scene's own events come first, then the content's "OnShow" list and last "OnFirstShow".
    // The content's "AfterShow" is not there yet, as it belongs to the end of the animation.
    EXPECT_EQ(TakeLog(), (ZoomLog{"scene:OnShowFirst", "scene:OnShow", "OnShow_Desk", "OnFirstShow_Desk"}));
    EXPECT_EQ(scene->GetContent(), desk);
    EXPECT_TRUE(scene->IsBusy());
    EXPECT_TRUE(scene->m_WasVisible);
    EXPECT_TRUE(IsVisible(scene) && IsVisible(desk) && IsVisible(contentHolder));
    EXPECT_FALSE(IsEnabled(scene));
    EXPECT_FALSE(IsEnabled(desk));
    EXPECT_TRUE(IsVisible(frame));
    EXPECT_FALSE(IsVisible(miniFrame));
    EXPECT_TRUE(desk->WasShown());
    // The opening runs from the drawer's position to the origin. The close below rewrites the last
    // key so that the way back ends at the drawer.
    EXPECT_EQ(positionFirst->GetPosition(), (vec2{200.0f, 300.0f}));
    EXPECT_EQ(positionLast->GetPosition(), (vec2{0.0f, 0.0f}));
    EXPECT_TRUE(CZoomScene::IsAnyZoomOpen());
    EXPECT_EQ(CZoomScene::GetActiveZoomContent(), desk);
    // A close asked while the opening runs does nothing.
    scene->Hide();
    EXPECT_TRUE(TakeLog().empty());

    // Frame 2: the animation ends.
    scene->AfterShow();
    EXPECT_EQ(TakeLog(), ZoomLog{"Desk:AfterShow"});
    EXPECT_FALSE(scene->IsBusy());
    EXPECT_TRUE(IsEnabled(scene) && IsEnabled(desk) && IsEnabled(contentNode));

    // Frame 3: the close starts; the content stays visible while its animation runs.
    desk->Hide();
    // The order turns round on closing: the content's event and list run before the scene's
    // events. "OnHideLast" appears because no other content lies behind the desk.
    EXPECT_EQ(TakeLog(), (ZoomLog{"Desk:OnHiding", "OnHiding_Desk", "scene:OnHideLast", "scene:OnHide"}));
    EXPECT_TRUE(scene->IsBusy());
    EXPECT_TRUE(IsVisible(desk));
    EXPECT_FALSE(IsEnabled(scene) || IsEnabled(desk));
    EXPECT_EQ(positionLast->GetPosition(), (vec2{200.0f, 300.0f}));
    // Tries both ways to ask for a close, through the scene and through the content, while the
    // first close is still running.
    scene->Hide();
    desk->Hide();
    EXPECT_TRUE(TakeLog().empty());

    // Frame 4: the closing animation ends and the scene closes.
    animGroup->SetScale(vec2{2.0f, 2.0f});
    // Leaves a scale other than 1 behind, as an animation might, so that the check below proves
    // that the end of the close resets it.
    scene->AfterHide();
    EXPECT_EQ(TakeLog(), (ZoomLog{"Desk:OnHide", "OnHide_Desk"}));
    EXPECT_FALSE(IsVisible(desk));
    EXPECT_FALSE(IsVisible(scene));
    EXPECT_FALSE(scene->m_WasVisible);
    EXPECT_EQ(scene->GetContent(), nullptr);
    EXPECT_EQ(animGroup->GetScale(), (vec2{1.0f, 1.0f}));
    EXPECT_FALSE(CZoomScene::IsAnyZoomOpen());
    EXPECT_EQ(CZoomScene::GetActiveZoomContent(), nullptr);

    // A second opening runs "OnShow" but not "OnFirstShow".
    desk->ShowFrom(drawer);
    EXPECT_EQ(TakeLog(), (ZoomLog{"scene:OnShowFirst", "scene:OnShow", "OnShow_Desk"}));
    // Showing a content already visible does nothing.
    desk->ShowFrom(drawer);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ZoomSceneTest, APopUpOpensOverAZoomAndClosingItGivesTheZoomItsInputBack)
{
    // The desk has to be open and idle first, since what is tested is a pop-up with a zoom behind
    // it.
    OpenDesk();
    auto note = MakeNoteSwitcher();
    letter->ShowFrom(note);
    // With a zoom already open the scene raises "OnShowNextPopUp" and not "OnShowFirst". No entry
    // of the desk appears: it stays open and visible behind the letter.
    EXPECT_EQ(TakeLog(),
              (ZoomLog{"scene:OnShowPopUp", "scene:OnShowNextPopUp", "OnShow_Letter", "OnFirstShow_Letter"}));
    EXPECT_EQ(scene->GetContent(), letter);
    // Input is taken from the node that holds the zoom, so the desk stays in view without reacting
    // to clicks.
    EXPECT_FALSE(IsEnabled(contentNode));
    EXPECT_TRUE(IsVisible(popUpHolder));
    EXPECT_TRUE(IsVisible(particles));
    EXPECT_TRUE(IsVisible(desk));
    scene->AfterShow();
    TakeLog();

    letter->Hide();
    // Mirrors the opening: "OnHideNextPopUp" takes the place of "OnHideLast" because the desk
    // remains.
    EXPECT_EQ(TakeLog(),
              (ZoomLog{"Letter:OnHiding", "OnHiding_Letter", "scene:OnHidePopUp", "scene:OnHideNextPopUp"}));
    scene->AfterHide();
    EXPECT_EQ(TakeLog(), (ZoomLog{"Letter:OnHide", "OnHide_Letter"}));
    EXPECT_FALSE(IsVisible(letter));
    EXPECT_FALSE(IsVisible(popUpHolder));
    // The zoom behind is current again and takes input; the scene stays open.
    EXPECT_EQ(scene->GetContent(), desk);
    EXPECT_TRUE(IsEnabled(scene) && IsEnabled(desk) && IsEnabled(contentNode));
    EXPECT_TRUE(IsVisible(scene));
    EXPECT_TRUE(scene->m_WasVisible);
    EXPECT_EQ(CZoomScene::GetActiveZoomContent(), desk);
}

TEST_F(ZoomSceneTest, AnotherPlainPopUpClosesTheOpenOneAndDoesNotOpen)
{
    auto note = MakeNoteSwitcher();
    letter->ShowFrom(note);
    scene->AfterShow();
    // Made after SetUp, so it needs an adoption of its own before it can be shown.
    auto photo = MakeContent<CPopUpContent>("CPopUpContent", "Photo");
    scene->AdoptContents();
    TakeLog();
    // One call both closes the letter and turns the photo down. No zoom lies behind this time, so
    // the log has "OnHideLast".
    photo->ShowFrom(note);
    EXPECT_EQ(TakeLog(),
              (ZoomLog{"Letter:OnHiding", "OnHiding_Letter", "scene:OnHideLast", "scene:OnHidePopUp"}));
    // The letter stays current until AfterHide; the close has only begun.
    EXPECT_EQ(scene->GetContent(), letter);
    EXPECT_FALSE(IsVisible(photo));
    // The refused pop-up is not marked as shown, so its first real opening is still ahead.
    EXPECT_FALSE(photo->WasShown());
}

TEST_F(ZoomSceneTest, APopUpTakesItsKeysFromItsSwitcherAndTheSceneRotation)
{
    // Scales are the source's size divided by the letter's 100 x 100: the custom 20 x 10 gives 0.2
    // and 0.1, and the switcher's 50 x 40 gives 0.5 and 0.4. Growing the source by one unit for
    // the close makes that 51 / 100 = 0.51 and 41 / 100 = 0.41.
    struct Case {
        const char* name;
        bool fromSwitcher, useDefaultRotation, useCustomSize, hideTarget;
        float firstRotation, lastRotation;
        vec2 firstScale, lastScale, lastPosition;
    } cases[] = {
        // The custom size (20 x 10) stands for the switcher's; the letter is 100 x 100. The close keeps the
        // opening's last keys when a custom size is used.
        {"custom size, default rotation",
         true,
         true,
         true,
         false,
         0.3f,
         0.5f,
         {0.2f, 0.1f},
         {0.2f, 0.1f},
         {400.0f, 100.0f}},
        {"custom size, own rotation",
         true,
         false,
         true,
         false,
         0.3f,
         0.3f,
         {0.2f, 0.1f},
         {0.2f, 0.1f},
         {400.0f, 100.0f}},
        // Without a custom size the close grows the source by one unit and lifts the end by 1.1.
        {"switcher size",
         true,
         true,
         false,
         false,
         0.3f,
         0.5f,
         {0.5f, 0.4f},
         {0.51f, 0.41f},
         {400.0f, 100.0f - 1.1f}},
        {"hide target",
         true,
         true,
         false,
         true,
         0.3f,
         0.5f,
         {0.5f, 0.4f},
         {0.51f, 0.41f},
         {700.0f, 600.0f - 1.1f}},
        // Without a source nothing scales and there is no rotation.
        {"no source", false, true, true, false, 0.0f, 0.0f, {0.0f, 0.0f}, {0.0f, 0.0f}, {512.0f, 384.0f}},
    };
    auto note = MakeNoteSwitcher();
    // The switcher's own rotation is the first key whenever it is the source. The last key is 0.5
    // when the scene's default rotation is used and stays at this 0.3 when it is not.
    note->m_StartRotation = 0.3f;
    note->m_StartWidth = 20.0f;
    note->m_StartHeight = 10.0f;
    // Serves as the hide target. It moves only the end of the close, to x = 700 and y = 600 - 1.1
    // = 598.9; the scales still come from the switcher.
    auto bin = MakeAs<CWidget>("CWidget", "Bin");
    bin->SetPosition(vec2{700.0f, 600.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->m_UseDefaultPopUpRotation = c.useDefaultRotation;
        note->m_UseCustomSize = c.useCustomSize;
        // The same switcher serves all cases, so the target is cleared when a case does not want
        // it; otherwise the bin would move the end of later closes.
        if (c.hideTarget)
            note->m_HideTarget = bin;
        else
            note->m_HideTarget.Reset();
        // OpenZoom passes the switcher on as the source. MakeVisible opens the same letter with no
        // source, and both position keys are then expected at (512, 384).
        if (c.fromSwitcher)
            note->OpenZoom();
        else
            letter->MakeVisible();
        ASSERT_EQ(scene->GetContent(), letter);
        // The rotation keys and first keys are read right after the opening, before anything else
        // can rewrite them.
        EXPECT_FLOAT_EQ(popUpRotationFirst->m_Value, c.firstRotation);
        EXPECT_FLOAT_EQ(popUpRotationLast->m_Value, c.lastRotation);
        // Compared with a tolerance, as the scales come from divisions of floats.
        EXPECT_NEAR(popUpScaleFirst->GetPosition().x, c.firstScale.x, 1e-5f);
        EXPECT_NEAR(popUpScaleFirst->GetPosition().y, c.firstScale.y, 1e-5f);
        EXPECT_EQ(popUpPositionFirst->GetPosition(),
                  c.fromSwitcher ? (vec2{400.0f, 100.0f}) : (vec2{512.0f, 384.0f}));
        scene->AfterShow();
        scene->Hide();
        // Read after Hide because the close sets the last scale and position anew unless a custom
        // size is used.
        EXPECT_NEAR(popUpScaleLast->GetPosition().x, c.lastScale.x, 1e-5f);
        EXPECT_NEAR(popUpScaleLast->GetPosition().y, c.lastScale.y, 1e-5f);
        EXPECT_NEAR(popUpPositionLast->GetPosition().x, c.lastPosition.x, 1e-4f);
        EXPECT_NEAR(popUpPositionLast->GetPosition().y, c.lastPosition.y, 1e-4f);
        scene->AfterHide();
        EXPECT_EQ(scene->GetContent(), nullptr);
    }
}

TEST_F(ZoomSceneTest, APopUpOfZeroSizeGetsFiniteScales)
{
    auto note = MakeNoteSwitcher();
    note->m_UseCustomSize = false;
    // The pop-up's size is the divisor of the scales, so zero would lead to infinity. Both opening
    // and closing have to give zero scales instead, even though the close enlarges the source by
    // one unit.
    letter->SetWidth(0.0f);
    letter->SetHeight(0.0f);
    note->OpenZoom();
    EXPECT_EQ(popUpScaleFirst->GetPosition(), (vec2{0.0f, 0.0f}));
    scene->AfterShow();
    scene->Hide();
    EXPECT_EQ(popUpScaleLast->GetPosition(), (vec2{0.0f, 0.0f}));
}

TEST_F(ZoomSceneTest, AMiniZoomClampsOnlyItsTwoMiniKeysIntoTheAllowedBox)
{
    // The expected points describe a box from 250 to 774 across and from 250 to 518 down. (100,
    // 100) is lifted to (250, 250), (900, 700) is cut to (774, 518), and a point inside or exactly
    // on the corner (250, 518) stays as it is.
    struct Case {
        vec2 start, clamped;
    } cases[] = {
        {{100.0f, 100.0f}, {250.0f, 250.0f}},
        {{500.0f, 400.0f}, {500.0f, 400.0f}},
        {{900.0f, 700.0f}, {774.0f, 518.0f}},
        {{250.0f, 518.0f}, {250.0f, 518.0f}},
    };
    auto spot = MakeAs<CWidget>("CWidget", "BoxSpot");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.x << ", " << c.start.y);
        spot->SetPosition(c.start);
        box->ShowFrom(spot);
        const ZoomLog log = TakeLog();
        // Counts one entry instead of comparing the whole log, because the first round also
        // contains "OnFirstShow_Box" and the later rounds do not.
        EXPECT_EQ(std::count(log.begin(), log.end(), "scene:OnShowMiniZoom"), 1);
        // The first key keeps the true source, even outside the box: the flight starts at the
        // spot, and only the two keys checked next are held inside.
        EXPECT_EQ(miniPositionFirst->GetPosition(), c.start);
        EXPECT_EQ(miniShow->GetPosition(), c.clamped);
        EXPECT_EQ(miniHide->GetPosition(), c.clamped);
        EXPECT_TRUE(IsVisible(miniHolder));
        scene->AfterShow();
        // A full close is needed in each round, since showing a content that is still visible
        // would do nothing.
        scene->Hide();
        scene->AfterHide();
        EXPECT_EQ(scene->GetContent(), nullptr);
        TakeLog();
    }
}

TEST_F(ZoomSceneTest, AMiniZoomWithoutItsFirstKeyMovesItsHolderToTheSource)
{
    // With no key to write the start into, the scene is expected to place the holder itself at the
    // source.
    scene->m_MiniPositionFirstKey.Reset();
    auto spot = MakeAs<CWidget>("CWidget", "BoxSpot");
    spot->SetPosition(vec2{333.0f, 444.0f});
    box->ShowFrom(spot);
    // A mini zoom raises "OnShowFirst" like any first content, but "OnShowMiniZoom" in place of
    // the "OnShow" of a full zoom.
    EXPECT_EQ(TakeLog(),
              (ZoomLog{"scene:OnShowFirst", "scene:OnShowMiniZoom", "OnShow_Box", "OnFirstShow_Box"}));
    EXPECT_EQ(std::static_pointer_cast<CWidget>(miniHolder)->GetWorldPosition(), (vec2{333.0f, 444.0f}));
    scene->AfterShow();
    scene->Hide();
    // The log was not taken after AfterShow, so the entry of that call leads the ones of the
    // close.
    EXPECT_EQ(TakeLog(), (ZoomLog{"Box:AfterShow", "Box:OnHiding", "OnHiding_Box", "scene:OnHideLast",
                                  "scene:OnHideMiniZoom"}));
}

TEST_F(ZoomSceneTest, ANextZoomStacksTheCurrentOneAndClosingItBringsThePreviousBack)
{
    // This reference is what allows a second full zoom; the fixture leaves it empty.
    scene->m_ShowNextNode = nextNode;
    OpenDesk();
    auto shelf = MakeContent<CZoomContent>("CZoomContent", "Shelf");
    scene->AdoptContents();
    TakeLog();

    shelf->MakeVisible();
    // The desk is still open, so "OnShowNext" replaces "OnShowFirst".
    EXPECT_EQ(TakeLog(), (ZoomLog{"scene:OnShowNext", "scene:OnShow", "OnShow_Shelf", "OnFirstShow_Shelf"}));
    EXPECT_EQ(scene->GetContent(), shelf);
    // The desk changes its parent with the phase: the next node while the switch runs, then the
    // previous node once AfterShowNext is called. Closing the shelf leads it back through the next
    // node to the content node.
    EXPECT_EQ(desk->GetParentObject(), nextNode);
    EXPECT_TRUE(IsVisible(nextHolder));
    // Ends the move of the stacked zoom only. It clears the busy state, while input comes back
    // with the separate AfterShow below, so the two must not be treated as one signal.
    scene->AfterShowNext();
    EXPECT_EQ(desk->GetParentObject(), prevNode);
    EXPECT_FALSE(IsVisible(nextHolder));
    EXPECT_TRUE(IsVisible(prevHolder));
    EXPECT_FALSE(scene->IsBusy());
    // Input stays blocked until the opening's own end.
    EXPECT_FALSE(IsEnabled(scene));
    scene->AfterShow();
    EXPECT_TRUE(IsEnabled(scene));
    TakeLog();

    shelf->Hide();
    // "OnShowPrev" stands where a last zoom would log "OnHideLast", because the desk is about to
    // return.
    EXPECT_EQ(TakeLog(), (ZoomLog{"Shelf:OnHiding", "OnHiding_Shelf", "scene:OnShowPrev", "scene:OnHide"}));
    EXPECT_EQ(desk->GetParentObject(), nextNode);
    EXPECT_FALSE(IsVisible(prevHolder));
    EXPECT_TRUE(IsVisible(nextHolder));
    // One AfterHide both ends the shelf and makes the desk current, with its input on and without
    // a new opening.
    scene->AfterHide();
    EXPECT_EQ(scene->GetContent(), desk);
    EXPECT_EQ(desk->GetParentObject(), contentNode);
    EXPECT_FALSE(IsVisible(nextHolder));
    EXPECT_TRUE(IsVisible(scene));
    EXPECT_TRUE(IsEnabled(desk));
    TakeLog();

    // The stack is empty now, so this close is the last one and hides the scene as well.
    desk->Hide();
    EXPECT_EQ(TakeLog(), (ZoomLog{"Desk:OnHiding", "OnHiding_Desk", "scene:OnHideLast", "scene:OnHide"}));
    scene->AfterHide();
    EXPECT_FALSE(IsVisible(scene));
    EXPECT_FALSE(scene->m_WasVisible);
}

namespace {

// The warnings of the scene's content switch, while a test listens.
std::vector<std::string>& SetContentWarnings()
{
    // Kept in a function-local static because the sink is a plain function pointer and cannot
    // carry a list with it.
    static std::vector<std::string> lines;
    return lines;
}

void CollectSetContentWarnings(const void*, int level, const char*, int, const char* function,
                               const char* text)
{
    // Keeps warnings from one function and drops the rest. The function name is tested for null
    // before it is compared, since building a std::string from null is undefined.
    if (level == LOG_WARNING && function && std::string(function) == "CZoomScene::SetContent")
        SetContentWarnings().push_back(text);
}

} // namespace

// The second zoom stays closed, and the game maker is told why.
TEST_F(ZoomSceneTest, ASecondFullZoomWithoutANextNodeLeavesTheCurrentOneCurrent)
{
    OpenDesk();
    auto shelf = MakeContent<CZoomContent>("CZoomContent", "Shelf");
    scene->AdoptContents();
    TakeLog();
    SetContentWarnings().clear();
    // The former sink is kept so that it can be put back right after the one call being watched,
    // before any check runs.
    LogSinkFn previous = SetLogSink(&CollectSetContentWarnings);
    shelf->MakeVisible();
    SetLogSink(previous);
    EXPECT_EQ(SetContentWarnings(),
              std::vector<std::string>{
                  "'Shelf' cannot open over 'Desk': the zoom scene 'Zoom' has no \"Show Next Node\""});
    // The shelf is turned down at the switch of contents, after its opening events and lists have
    // run. That is why the log is full and WasShown is true here, unlike the plain pop-up that was
    // refused over another one.
    EXPECT_EQ(scene->GetContent(), desk);
    EXPECT_FALSE(IsVisible(shelf));
    EXPECT_TRUE(shelf->WasShown());
    EXPECT_EQ(TakeLog(), (ZoomLog{"scene:OnShowFirst", "scene:OnShow", "OnShow_Shelf", "OnFirstShow_Shelf"}));
}

TEST_F(ZoomSceneTest, TheExpiredCounterClosesTheZoomOnceAndThenRefusesIt)
{
    // A counter of -1 does not count, so three steps leave it at -1. A counter of 1 expires at its
    // first step, and the two further steps change nothing. A counter of 2 needs two steps; after
    // one it stands at 1 and the zoom stays open.
    struct Case {
        int32_t counter;
        int decrements;
        int32_t after;
        bool expiredLog, closing;
    } cases[] = {
        {-1, 3, -1, false, false}, {1, 1, 0, true, true}, {1, 3, 0, true, true},
        {2, 1, 1, false, false},   {2, 2, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counter << " x" << c.decrements);
        // Set afresh in each round, since a desk left at 0 by the round before could not be
        // opened.
        desk->SetExpiredCounter(c.counter);
        OpenDesk();
        for (int i = 0; i < c.decrements; ++i)
            desk->DecExpiredCounter();
        EXPECT_EQ(desk->GetExpiredCounter(), c.after);
        ZoomLog log = TakeLog();
        // Counts the entries, so that a list run twice by extra steps would show.
        const int expired = int(std::count(log.begin(), log.end(), "OnExpired_Desk"));
        EXPECT_EQ(expired, c.expiredLog ? 1 : 0);
        EXPECT_EQ(scene->IsBusy(), c.closing);
        // An expired zoom has begun to close by itself; the others need a Hide before AfterHide
        // can end the round.
        if (!c.closing)
            scene->Hide();
        scene->AfterHide();
        ASSERT_EQ(scene->GetContent(), nullptr);
        // An expired content can no longer be shown.
        desk->MakeVisible();
        // Both 1 and -1 still allow an opening; 0 alone refuses it.
        EXPECT_EQ(scene->GetContent() != nullptr, c.after != 0);
        if (scene->GetContent()) {
            scene->AfterShow();
            scene->Hide();
            scene->AfterHide();
        }
        TakeLog();
    }
}

// "Expired Counter" is saved: each use a list counts down by a CCallFunctionAction of "DecExpiredCounter"
// is a step of the story, which asks a save, so that a restart does not give the close-up its uses back; a
// counter that does not count (-1, or already 0) makes the call no step.
TEST_F(ZoomSceneTest, ACountDownOfTheExpiredCounterCalledByAListIsAStepOfTheStory)
{
    struct Case {
        int32_t counter;
        bool step;
    } cases[] = {{3, true}, {1, true}, {0, false}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "counter " << c.counter);
        desk->SetExpiredCounter(c.counter);
        // With a counter of 0 this opens nothing, so in that round the call is made on a content
        // that is not current.
        OpenDesk();
        auto call = MakeAs<CCallFunctionAction>("CCallFunctionAction", "UseUp");
        call->m_Object = desk;
        call->m_Function = "DecExpiredCounter";
        // Fire succeeds in each case, even where the counter does not move; whether the call was a
        // step has to be asked separately.
        EXPECT_TRUE(call->Fire());
        EXPECT_EQ(desk->GetExpiredCounter(), c.counter > 0 ? c.counter - 1 : c.counter);
        EXPECT_EQ(call->IsStoryStep(), c.step);
        // The next round creates an action of the same name, so this one is removed first.
        h->DeleteObject(call);
        // Covers three states. With 0 there is no content; with 1 the desk is already closing, so
        // Hide is ignored and AfterHide ends it; with 3 or -1 Hide starts the close.
        if (scene->GetContent()) {
            scene->Hide();
            scene->AfterHide();
        }
        TakeLog();
    }
    desk->SetExpiredCounter(-1);
}

TEST_F(ZoomSceneTest, AZoomThatExpiredUnderAPopUpClosesAfterThePopUpButNotDuringASwitch)
{
    for (const bool forSwitch : {false, true}) {
        SCOPED_TRACE(forSwitch ? "closing for a switch" : "plain close");
        desk->SetExpiredCounter(1);
        OpenDesk();
        letter->MakeVisible();
        scene->AfterShow();
        desk->DecExpiredCounter(); // the desk is not the current content: only "OnExpired" runs
        EXPECT_EQ(scene->GetContent(), letter);
        // Passing true restricts the close to pop-ups, and the letter on top is one, so the call
        // succeeds.
        if (forSwitch)
            EXPECT_TRUE(scene->CloseForSwitch(true));
        else
            scene->Hide();
        // Ends the letter's close. In the plain round the same call goes on to start the desk's
        // close, as its counter is 0; in the round for a switch it leaves the desk open, and the
        // test closes it by hand.
        scene->AfterHide();
        EXPECT_FALSE(scene->IsClosingForSwitch());
        if (forSwitch) {
            EXPECT_EQ(scene->GetContent(), desk);
            EXPECT_FALSE(scene->IsBusy());
            scene->Hide();
        } else {
            // The expired desk started closing right after the pop-up's end.
            EXPECT_EQ(scene->GetContent(), desk);
            EXPECT_TRUE(scene->IsBusy());
        }
        // The second AfterHide ends the desk's close, whichever way that was started.
        scene->AfterHide();
        EXPECT_EQ(scene->GetContent(), nullptr);
        desk->SetExpiredCounter(-1);
        TakeLog();
    }
}

TEST_F(ZoomSceneTest, HideExpiredClosesOnlyAnExpiredContentOfAVisibleScene)
{
    OpenDesk();
    // The desk is open but not expired, so the call leaves it alone; once the counter is 0 the
    // same call starts the close.
    scene->HideExpired();
    EXPECT_FALSE(scene->IsBusy());
    desk->SetExpiredCounter(0);
    scene->HideExpired();
    EXPECT_TRUE(scene->IsBusy());
}

TEST_F(ZoomSceneTest, ASwitchClosesAnyContentOrOnlyAPlainPopUp)
{
    struct Case {
        const char* name;
        bool popUp, popUpsOnly, closed;
    } cases[] = {
        {"zoom, any content", false, false, true},
        {"zoom, pop-ups only", false, true, false},
        {"pop-up, any content", true, false, true},
        {"pop-up, pop-ups only", true, true, true},
    };
    // With nothing open there is nothing to close, and the answer is false.
    EXPECT_FALSE(scene->CloseForSwitch(false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.popUp)
            letter->MakeVisible();
        else
            desk->MakeVisible();
        scene->AfterShow();
        // The result tells whether a close began, which is why it has to agree with IsBusy on the
        // next line.
        EXPECT_EQ(scene->CloseForSwitch(c.popUpsOnly), c.closed);
        EXPECT_EQ(scene->IsBusy(), c.closed);
        // The mark is set only for the close limited to pop-ups; closing any content for a switch
        // leaves it clear.
        EXPECT_EQ(scene->IsClosingForSwitch(), c.closed && c.popUpsOnly);
        if (!c.closed)
            scene->Hide();
        scene->AfterHide();
        EXPECT_EQ(scene->GetContent(), nullptr);
    }
}

TEST_F(ZoomSceneTest, TheFinishFlightsPassClosesAnOpenZoomByItsReasonCode)
{
    // The project's passes: 2 and 4 while it leaves a location, 3 and 5 while it settles the map for a save,
    // 8 after a fast-forward step (which leaves the zoom the step opened open, "HideAllOnLeave" or not).
    struct Case {
        // Reasons 1 and 3 close the zoom even with "HideAllOnLeave" off, while 2 and 4 close it
        // only when it is on. Reason 1 leaves a zoom alone while its opening still runs.
        int reason;
        bool hideAllOnLeave, busy, closes;
    } cases[] = {
        {1, false, false, true},  {3, false, false, true}, {2, false, false, false}, {2, true, false, true},
        {4, false, false, false}, {4, true, false, true},  {1, false, true, false},  {8, false, false, false},
        {8, true, false, false},  {5, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "reason " << c.reason << " all " << c.hideAllOnLeave << " busy " << c.busy);
        scene->m_HideAllOnLeave = c.hideAllOnLeave;
        desk->MakeVisible();
        // Skipping AfterShow keeps the opening unfinished, which makes the busy case.
        if (!c.busy)
            scene->AfterShow();
        TakeLog();
        h->FinishAllFlights(c.reason);
        const ZoomLog log = TakeLog();
        // The content's own event marks the start of a close, so it tells whether the pass acted
        // at all.
        EXPECT_EQ(std::count(log.begin(), log.end(), "Desk:OnHiding"), c.closes ? 1 : 0);
        // A zoom the pass left open and idle is closed by hand. In the busy case Hide would be
        // ignored, and AfterHide alone is enough to empty the scene.
        if (!c.busy && !c.closes)
            scene->Hide();
        scene->AfterHide();
        EXPECT_EQ(scene->GetContent(), nullptr);
    }
}

TEST_F(ZoomSceneTest, AdoptingTakesContentsOfTheRoomAndOwnPopUpsButNotThoseOfAnotherScene)
{
    // A second scene in the same room with its own pop-up node; what hangs under it has to stay
    // there when the first scene adopts.
    auto other = MakeAs<CZoomScene>("CZoomScene", "OtherZoom");
    auto otherPopUps = Make("CWidget", "OtherPopUps", other);
    other->m_PopUpNode = otherPopUps;
    auto foreignPopUp = MakeAs<CPopUpContent>("CPopUpContent", "Foreign", otherPopUps);
    auto foreignZoom = MakeAs<CZoomContent>("CZoomContent", "ForeignZoom", other);
    auto ownPopUp = MakeAs<CPopUpContent>("CPopUpContent", "Own", popUpNode);
    // Starts away from the origin so that the reset to (0, 0) shows. The loose full zoom below
    // keeps its (30, 40), as custom sizes are off here.
    ownPopUp->SetPosition(vec2{5.0f, 5.0f});
    auto loose = MakeAs<CZoomContent>("CZoomContent", "Loose");
    loose->SetPosition(vec2{30.0f, 40.0f});
    scene->AdoptContents();
    EXPECT_EQ(foreignPopUp->GetParentObject(), otherPopUps);
    EXPECT_EQ(foreignZoom->GetParentObject(), other);
    EXPECT_EQ(ownPopUp->GetParentObject(), popUpNode);
    EXPECT_EQ(ownPopUp->GetPosition(), (vec2{0.0f, 0.0f}));
    EXPECT_EQ(loose->GetParentObject(), contentNode);
    EXPECT_EQ(loose->GetPosition(), (vec2{30.0f, 40.0f}));
    EXPECT_FALSE(IsVisible(loose));

    // Sends the contents back to the homes noted at adoption and clears the note, so
    // GetContentNode is null afterwards.
    scene->ReturnContents();
    EXPECT_EQ(loose->GetParentObject(), h->GetRoot());
    EXPECT_EQ(desk->GetParentObject(), h->GetRoot());
    EXPECT_EQ(loose->GetContentNode(), nullptr);
    // The pop-up's home is the node it came from.
    EXPECT_EQ(ownPopUp->GetParentObject(), popUpNode);
}

TEST_F(ZoomSceneTest, ACustomSizeZoomIsCentredInTheDefaultAreaAndItsFrameFitted)
{
    scene->m_AllowCustomSizeZooms = true;
    // A frame placed inside the scene's own frame widget, where the scene has to find it and size
    // it to the content.
    auto fitted = MakeAs<CFrame>("CFrame", "Fitted", frame);
    auto small = MakeContent<CZoomContent>("CZoomContent", "Small");
    small->SetWidth(200.0f);
    small->SetHeight(100.0f);
    scene->AdoptContents();
    // The place fits a default area of 640 x 480: (640 - 200) / 2 = 220 and (480 - 100) / 2 = 190.
    EXPECT_EQ(small->GetPosition(), (vec2{220.0f, 190.0f}));
    small->MakeVisible();
    // The frame is the content's width plus one margin on each side.
    EXPECT_EQ(fitted->GetWidth(), 200.0f + 2.0f * fitted->GetMargin().x);
}

TEST_F(ZoomSceneTest, ClicksReachTheSceneOnlyAsLeftClicksOrTouches)
{
    auto counter = MakeAs<SceneTest::CSceneCounter>("CSceneCounter", "Clicks");
    ASSERT_TRUE(scene->ConnectTrigger("OnClick", counter, "Count"));
    for (int kind :
         {CWidget::kClickLeft, CWidget::kClickRight, CWidget::kClickMiddle, CWidget::kClickTouch}) {
        SCOPED_TRACE(kind);
        // Cleared for each kind, so that the result shows exactly one call or none and not a
        // running total.
        SceneTest::CounterCalls() = 0;
        scene->HandleMouseClick(kind, nullptr);
        EXPECT_EQ(SceneTest::CounterCalls(),
                  kind == CWidget::kClickLeft || kind == CWidget::kClickTouch ? 1 : 0);
    }
}

TEST_F(ZoomSceneTest, TheListSkipsAndDropsScenesThatAreGoneAndListsAReloadedSceneOnce)
{
    // SetUp has already called PostLoad on this scene, so a list without a check for duplicates
    // would now count two.
    scene->PostLoad();
    EXPECT_EQ(CZoomScene::GetKnownSceneCount(), 1u);
    auto second = MakeAs<CZoomScene>("CZoomScene", "Second");
    second->PostLoad();
    EXPECT_EQ(CZoomScene::GetKnownSceneCount(), 2u);
    // The first scene is hidden: the visible second one is active.
    EXPECT_EQ(CZoomScene::GetActiveZoomScene(), second);
    h->DeleteObject(second);
    // The test's own reference has to go too; while it is held the object would live on after its
    // deletion from the hierarchy.
    second.reset();
    // The list still has the entry of the deleted scene at this point. It must be passed over, and
    // the remaining scene is hidden, so none is active.
    EXPECT_EQ(CZoomScene::GetActiveZoomScene(), nullptr);
    EXPECT_EQ(CZoomScene::GetKnownSceneCount(), 1u);
}

TEST_F(ZoomSceneTest, ScenesJoinTheListFromTheLoaderThreadWhileTheMainThreadAsks)
{
    std::vector<std::shared_ptr<CZoomScene>> loaded;
    // The objects are created on the main thread; the loader thread does nothing but run their
    // PostLoad.
    for (int i = 0; i < 50; ++i)
        loaded.push_back(MakeAs<CZoomScene>("CZoomScene", "Loaded" + std::to_string(i)));
    // The loader starts once the main thread is asking, so that the two overlap.
    std::atomic<bool> asking{false}, done{false};
    std::thread loader([&] {
        // Waits until the main loop has asked at least once, so the loader cannot finish before
        // the asking begins.
        while (!asking)
            std::this_thread::yield();
        for (const auto& each : loaded)
            each->PostLoad();
        done = true;
    });
    size_t asked = 0;
    // A do loop, so at least one question is asked and the loader is released even on a slow
    // start.
    do {
        CZoomScene::IsAnyZoomOpen();
        ++asked;
        asking = true;
    } while (!done);
    // The thread has to be joined before the count is compared and before the vector it reads goes
    // out of scope.
    loader.join();
    EXPECT_GT(asked, 0u);
    // The fifty loaded scenes and the fixture's own, 51 together; an entry lost between the two
    // threads would lower the number.
    EXPECT_EQ(CZoomScene::GetKnownSceneCount(), loaded.size() + 1);
}

TEST_F(ZoomSceneTest, TheCloseButtonIsFoundInTheFramePopUpOrMiniHolder)
{
    // Each button sits where its kind of content looks: in the scene's frame for a full zoom, in
    // the pop-up itself, and in the holder of the mini zooms.
    auto frameButton = MakeAs<CHierarchyObject2D>("CButton", "FrameClose", frame);
    auto letterButton = MakeAs<CHierarchyObject2D>("CButton", "LetterClose", letter);
    auto miniButton = MakeAs<CHierarchyObject2D>("CButton", "MiniClose", miniHolder);
    EXPECT_EQ(desk->GetCloseButton(), nullptr); // no active scene
    desk->MakeVisible();
    EXPECT_EQ(desk->GetCloseButton(), frameButton);
    // Neither the letter nor the box is open here; that the scene is active is enough for them to
    // find their buttons.
    EXPECT_EQ(letter->GetCloseButton(), letterButton);
    EXPECT_EQ(box->GetCloseButton(), miniButton);
}

} // namespace

namespace {

// The project's side of the zooms: a project file with a content part and a location whose zoom scene is
// the fixture's.
class ZoomProjectTest : public ZoomFixture {
protected:
    // The project lives in a hierarchy of its own, separate from the room in h, and so has to be
    // shut down on its own.
    std::shared_ptr<CHierarchy> projectMap;
    std::shared_ptr<CProject> project;
    std::shared_ptr<CProject_GameContent> part;
    std::shared_ptr<CProject_Location> room;

    void SetUp() override
    {
        // The base set-up comes first: it readies the classes that the project map is about to be
        // loaded with.
        ZoomFixture::SetUp();
        using TovikTest::Guid;
        using TovikTest::Object;
        using TovikTest::Property;
        // The guide has three children that differ in one respect each: a zoom node with a file, a
        // zoom node without one, and a location with a file. Only the first should give a zoom
        // group.
        projectMap = SceneTest::LoadMapXml(TovikTest::Map(Object(
            "Fixture", "CProject", Guid(90, 1), "",
            Object("Part", "CProject_GameContent", Guid(90, 2), Property("Content Type", "0"),
                   Object("Room", "CProject_Location", Guid(90, 3), Property("Filename", "room.zullmap"))) +
                Object("Guide", "CProject_StrategyGuide", Guid(90, 4), Property("Filename", "guide.zullmap"),
                       Object("Page", "CProject_Zoom", Guid(90, 5), Property("Filename", "page.zullmap")) +
                           Object("Blank", "CProject_Zoom", Guid(90, 6), "") +
                           Object("Other", "CProject_Location", Guid(90, 7),
                                  Property("Filename", "other.zullmap"))))));
        ASSERT_TRUE(projectMap);
        project = CastByClassDescriptor<CProject>(projectMap->GetRoot());
        ASSERT_TRUE(project);
        part = CastByClassDescriptor<CProject_GameContent>(project->FindChild("Part"));
        ASSERT_TRUE(part);
        room = CastByClassDescriptor<CProject_Location>(part->FindChild("Room"));
        ASSERT_TRUE(room);
    }
    void TearDown() override
    {
        // The references into the project go before its map is shut down, and the room of the base
        // fixture is taken down last.
        room.reset();
        part.reset();
        project.reset();
        if (projectMap)
            projectMap->Shutdown();
        projectMap.reset();
        ZoomFixture::TearDown();
    }
};

TEST_F(ZoomProjectTest, TheZoomSceneOfANodeIsItsOwnElseTheCommonOneAndNothingElseCounts)
{
    EXPECT_EQ(project->GetZoomSceneFor(room), nullptr);
    // The field accepts any hierarchy object, so the class has to be checked when the scene is
    // asked for; a widget counts as none.
    project->m_commonZoomScene = std::static_pointer_cast<CHierarchyObject>(frame);
    EXPECT_EQ(project->GetZoomSceneFor(room), nullptr) << "a widget is no zoom scene";
    project->m_commonZoomScene = std::static_pointer_cast<CHierarchyObject>(scene);
    EXPECT_EQ(project->GetZoomSceneFor(room), scene);
    auto own = MakeAs<CZoomScene>("CZoomScene", "OwnZoom");
    // A node's own scene wins over the common one.
    room->m_customZoomScene = std::static_pointer_cast<CHierarchyObject>(own);
    EXPECT_EQ(project->GetZoomSceneFor(room), own);
    // An object of the wrong class in the node's own field is treated as if the field were empty,
    // and the common scene is used again.
    room->m_customZoomScene = std::static_pointer_cast<CHierarchyObject>(letter);
    EXPECT_EQ(room->GetCustomZoomScene(), nullptr);
    EXPECT_EQ(project->GetZoomSceneFor(room), scene);
}

TEST_F(ZoomProjectTest, EnteringANodeAgainReturnsAndAdoptsTheContentsByWasVisible)
{
    room->m_customZoomScene = std::static_pointer_cast<CHierarchyObject>(scene);
    // The closed case runs first, so the desk is still shut when the second round opens it.
    for (const bool wasVisible : {false, true}) {
        SCOPED_TRACE(wasVisible ? "a zoom was open" : "no zoom was open");
        // The zoom was left open (or not) when the node was left; the project hid the scene then.
        if (wasVisible) {
            desk->MakeVisible();
            scene->AfterShow();
        }
        // Hiding the scene this way is not a close: "Was Visible" keeps telling whether a zoom was
        // open.
        scene->SetSceneVisible(false);
        EXPECT_EQ(scene->m_WasVisible, wasVisible);
        // A content moved out of the scene meanwhile comes back in either way.
        letter->Reparent(h->GetRoot(), false);
        // Checks the ways RestoreSharedObjects depends on, from the part to its project and from
        // the project to the scene, so that a failure there is not mistaken for one in the
        // restore.
        ASSERT_EQ(part->GetProject(), project);
        ASSERT_EQ(project->GetZoomSceneFor(room), scene);
        part->RestoreSharedObjects(room);
        EXPECT_EQ(letter->GetParentObject(), popUpNode);
        EXPECT_EQ(desk->GetParentObject(), contentNode);
        // The scene is shown again only if a zoom was open when it was hidden.
        EXPECT_EQ(IsVisible(scene), wasVisible);
        // Without a zoom open the contents went home first: their homes are those of the room again.
        EXPECT_EQ(desk->GetContentNode(), h->GetRoot());
    }
}

// A scene read back from a save written with a zoom open: its "Was Visible" set and the content shown in its
// node, but no content current (that is not saved). The restore makes the content shown current, so that it
// closes as any open zoom; with none shown the scene stays hidden, since empty it would cover the place.
TEST_F(ZoomProjectTest, AZoomReadBackOpenIsShownAgainAndClosesOrTheSceneStaysHiddenWithNone)
{
    room->m_customZoomScene = std::static_pointer_cast<CHierarchyObject>(scene);
    // The round with the desk shown ends with a complete close, so the second round starts without
    // a current content, as the first assertion requires.
    for (const bool contentShown : {true, false}) {
        SCOPED_TRACE(contentShown ? "the desk was open" : "nothing was open");
        ASSERT_EQ(scene->GetContent(), nullptr);
        // Sets by hand the two things a save would bring back, the flag and the visible content,
        // and leaves the current content empty.
        scene->m_WasVisible = true;
        desk->SetVisible(contentShown);
        part->RestoreSharedObjects(room);
        EXPECT_EQ(IsVisible(scene), contentShown);
        // With no content to show, the restore clears the mark as well, so the scene does not
        // count as open later.
        EXPECT_EQ(scene->m_WasVisible, contentShown);
        if (!contentShown)
            continue;
        EXPECT_EQ(scene->GetContent(), desk);
        // The zoom comes back as already open: no opening is left to wait for, and input is on at
        // once.
        EXPECT_FALSE(scene->IsBusy());
        EXPECT_TRUE(IsEnabled(scene) && IsEnabled(desk) && IsEnabled(contentNode));
        TakeLog();
        desk->Hide();
        EXPECT_TRUE(scene->IsBusy()) << "the zoom closes";
        scene->AfterHide();
        EXPECT_FALSE(IsVisible(scene));
        EXPECT_FALSE(IsVisible(desk));
        EXPECT_EQ(scene->GetContent(), nullptr);
    }
}

TEST_F(ZoomProjectTest, TheGuideBuildsAZoomGroupForEachZoomNodeThatNamesAMap)
{
    auto guide = CastByClassDescriptor<CProject_StrategyGuide>(project->FindChild("Guide"));
    ASSERT_TRUE(guide);
    // The guide belongs to the project's hierarchy, but the groups are created in the one passed
    // in, the room's.
    guide->BuildZoomGroups(h);
    auto groups = h->GetRoot()->FindObjectsOfClass(CZoomGroup::GetStaticClass());
    ASSERT_TRUE(groups);
    // The node without a file and the location are both passed over. The count is asserted before
    // the first element is read.
    ASSERT_EQ(groups->Count(), 1u);
    auto group = std::static_pointer_cast<CZoomGroup>(groups->GetObjectAt(0));
    // The group is named after the file, not after the node "Page".
    EXPECT_EQ(group->GetName(), "page.zullmap");
    EXPECT_EQ(group->m_Filename, "page.zullmap");
}

TEST_F(ZoomProjectTest, ZoomGroupsReadBackAreKnownByTheirFileNameElseByTheirName)
{
    // One group has a file name that differs from its own name; the other has no file name and
    // bears the file's name itself.
    auto named = MakeAs<CZoomGroup>("CZoomGroup", "CloseUp");
    named->m_Filename = "closeup.zullmap";
    auto old = MakeAs<CZoomGroup>("CZoomGroup", "attic.zullmap");
    std::vector<std::string> names;
    part->RestoreZoomGroups(h, room, names);
    EXPECT_EQ(part->FindZoomGroup("closeup.zullmap"), named);
    // A group with a file name is not found by its own name; the name serves only when no file
    // name is set.
    EXPECT_EQ(part->FindZoomGroup("CloseUp"), nullptr);
    EXPECT_EQ(part->FindZoomGroup("attic.zullmap"), old);
}

} // namespace
