// The guide's small game (tests/engine/guide_game) at its landing, reached by the cheat word "landing",
// played through the real shell on SDL's offscreen driver in both map forms: a lamp hook whose lantern the
// player wants back in the bar, built as the guide's recipe makes such a box (its "Item Removed" list takes
// the lantern out of the hand and gives its stand-in, the carried lantern, into the bar), the cart the
// lantern's light shows, whose calls hide it and show the gangway, and the boat across the gangway, whose bow
// post takes the stand-in. With the lantern on the hook the hint points at the cart, then rings the hook on
// the landing and points ashore from the boat; F3 of the cheat player plays the landing to the light on the
// bow; a run that cannot take the lantern off names the bow post's use it waited for and the hook that gives
// it, and one that cannot see a call's step names the call.
#include "guide_player.h"

#include "game/hud/hint_data.h"
#include "game/hud/hint_system.h"
#include "game/items/item.h"
#include "game/items/item_box.h"
#include "game/scene/active_element.h"
#include "game/scene/game_map.h"
#include "game/scene/game_map_location.h"
#include "logic/actions/custom_actions.h"
#include "project/project.h"
#include "scenario/hierarchy_switcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace GuideLandingTest {

using namespace Tovik;

class GuideLandingTest : public GuideGame::GuideGameCase<> {
protected:
    template <class T> std::shared_ptr<T> OnTheLanding(const std::string& path) const
    {
        return InPlace<T>("Landing", "LandingScene.Landing." + path);
    }
    template <class T> std::shared_ptr<T> OnTheBoat(const std::string& path) const
    {
        return InPlace<T>("Boat", "BoatScene.Boat." + path);
    }
    std::shared_ptr<CItemBox> Hook() const { return OnTheLanding<CItemBox>("LampHook"); }
    std::shared_ptr<CItem> Lantern() const { return OnTheLanding<CItem>("Items.Lantern"); }
    std::shared_ptr<CItem> StandIn() const { return OnTheLanding<CItem>("Items.CarriedLantern"); }
    // The menu's Start as the cheat player, then the landing by its cheat word.
    void StartOnTheLanding()
    {
        ASSERT_NO_FATAL_FAILURE(SelectTheCheatPlayer());
        ClickAndWait(512, 380); // Start
        ASSERT_EQ(CurrentNode(), "Yard");
        Project()->ExecuteConsoleLine("landing");
        Play(1.5);
        ASSERT_EQ(CurrentNode(), "Landing");
    }
    std::shared_ptr<CActiveElement> Cart() const { return OnTheLanding<CActiveElement>("Cart"); }
    std::shared_ptr<CHierarchySwitcher> Gangway() const
    {
        return OnTheLanding<CHierarchySwitcher>("Gangway");
    }
    // By hand: the lantern taken off the crate into the bar and hung on the hook, whose light shows the cart
    // on the gangway.
    void HangTheLanternOnTheHook()
    {
        ClickAndWait(232, 608, 0.6); // the lantern on the crate, shown in the new-item window
        ClickAndWait(512, 300, 2.0); // which a click sends into the bar
        ASSERT_EQ(Lantern()->GetObjectState(), CItem::kStateInInventory);
        ASSERT_NO_FATAL_FAILURE(UseItem(Lantern(), 512, 192));
        ASSERT_EQ(Hook()->GetInsertedItem(), Lantern()) << "the lantern hangs on the hook";
        ASSERT_TRUE(Cart()->IsVisible()) << "its light shows the cart";
        ASSERT_FALSE(Gangway()->IsVisible());
    }
    // The cart pushed aside: its "OnUse" calls its own "Hide" and the gangway's "Show".
    void PushTheCartAside()
    {
        ClickAndWait(640, 440);
        ASSERT_FALSE(Cart()->IsVisible());
        ASSERT_TRUE(Gangway()->IsVisible()) << "the cart pushed aside shows the gangway";
    }
    void HangTheLanternAndPushTheCartAside()
    {
        ASSERT_NO_FATAL_FAILURE(HangTheLanternOnTheHook());
        ASSERT_NO_FATAL_FAILURE(PushTheCartAside());
    }
    // A mark of the game map's sheet, in the HUD laid over the place the player is in.
    std::shared_ptr<CGameMapLocation> MapMark(const std::string& name) const
    {
        std::shared_ptr<CHierarchy> map = Project()->GetActiveMap();
        return map ? CastByClassDescriptor<CGameMapLocation>(
                         map->FindObjectByPath("HUDScene.GameMap.Sheet." + name))
                   : nullptr;
    }
    // The hint button's click: the records of the hint it shows (the last one is the step).
    HintList PressTheHint()
    {
        Play(1.0); // the hint button's recharge after the last hint
        ClickAndWait(966, 710, 0.5);
        std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
        EXPECT_TRUE(hints);
        return hints ? hints->GetLastHint() : HintList();
    }
};

// With the lantern on the hook the hint points at the cart its light shows, whose calls hide it and show
// the gangway, as it would at a cart whose actions did. With the cart pushed aside and nothing else to do,
// the hint rings the hook, whose "Item Removed" list gives the carried lantern that the bow post takes; from
// the boat it points ashore, the way to the hook. Taken off by hand, the lantern goes into the bar as its
// stand-in, and the hint points across the gangway.
TEST_P(GuideLandingTest, TheHintRingsTheHookWhoseLanternTheBowPostWantsBack)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTheLanding());
    ASSERT_NO_FATAL_FAILURE(HangTheLanternOnTheHook());
    HintList hint = PressTheHint();
    ASSERT_FALSE(hint.empty()) << "the cart's calls are a step";
    EXPECT_EQ(hint.back()->kind, SHintData::Click);
    EXPECT_EQ(hint.back()->target, Cart());
    ASSERT_NO_FATAL_FAILURE(PushTheCartAside());
    hint = PressTheHint();
    ASSERT_FALSE(hint.empty());
    EXPECT_EQ(hint.back()->kind, SHintData::TakeFromBox);
    EXPECT_EQ(hint.back()->target, Hook());
    EXPECT_EQ(hint.back()->item, StandIn());

    ClickAndWait(810, 440); // the gangway
    ASSERT_EQ(CurrentNode(), "Boat");
    hint = PressTheHint();
    ASSERT_EQ(hint.size(), 2u);
    EXPECT_EQ(hint.front()->kind, SHintData::TakeFromBox);
    EXPECT_EQ(hint.front()->target, Hook());
    EXPECT_EQ(hint.back()->kind, SHintData::HierarchySwitcher);
    EXPECT_EQ(hint.back()->hierarchySwitcher, OnTheBoat<CHierarchySwitcher>("Ashore"));

    ClickAndWait(512, 690); // ashore
    ASSERT_EQ(CurrentNode(), "Landing");
    ClickAndWait(512, 192, 0.6); // the hook: the lantern comes off, its stand-in shown in the new-item window
    ClickAndWait(512, 300, 2.0); // which a click sends into the bar
    EXPECT_FALSE(Hook()->GetInsertedItem());
    EXPECT_EQ(Lantern()->GetObjectState(), CItem::kStateUsedUp);
    ASSERT_EQ(StandIn()->GetObjectState(), CItem::kStateInInventory);
    hint = PressTheHint();
    ASSERT_FALSE(hint.empty());
    EXPECT_EQ(hint.back()->kind, SHintData::HierarchySwitcher);
    EXPECT_EQ(hint.back()->hierarchySwitcher, Gangway());
    ExpectNoWarningSince(0);
}

// The game map counts a step as the hint does: with the lantern on the hook, taking it off is the one step
// left, so the landing's mark shows something to do there, and the boat's, from where the hint only points
// ashore, shows nothing; with the lantern taken off, the landing's mark goes and the boat's shows.
TEST_P(GuideLandingTest, TheMapMarksTheLandingWhoseHookHoldsWhatTheBowPostWants)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTheLanding());
    ASSERT_NO_FATAL_FAILURE(HangTheLanternAndPushTheCartAside());
    ClickAndWait(810, 440); // the gangway
    ASSERT_EQ(CurrentNode(), "Boat");
    ClickAndWait(966, 58); // the map button
    std::shared_ptr<CGameMapLocation> landing = MapMark("LandingMark");
    std::shared_ptr<CGameMapLocation> boat = MapMark("BoatMark");
    ASSERT_TRUE(landing && boat);
    ASSERT_TRUE(landing->m_Visited && boat->m_Visited);
    EXPECT_TRUE(landing->IsActionAvailable()) << "the hook's lantern is a step left on the landing";
    EXPECT_TRUE(landing->IsActionIconShown());
    EXPECT_FALSE(boat->IsActionAvailable());

    ClickAndWait(966, 58);  // the map put away
    ClickAndWait(512, 690); // ashore
    ASSERT_EQ(CurrentNode(), "Landing");
    ClickAndWait(512, 192, 0.6); // the hook: the lantern comes off, its stand-in shown in the new-item window
    ClickAndWait(512, 300, 2.0); // which a click sends into the bar
    ASSERT_FALSE(Hook()->GetInsertedItem());
    ClickAndWait(966, 58);
    landing = MapMark("LandingMark");
    ASSERT_TRUE(landing);
    EXPECT_FALSE(landing->IsActionAvailable()) << "nothing is left to do on the landing";
    EXPECT_TRUE(MapMark("BoatMark")->IsActionAvailable()) << "the bow post takes the carried lantern";
    ExpectNoWarningSince(0);
}

// F3 on the landing plays its whole story until the bow post's light burns: the lantern taken off the crate
// and hung on the hook, the cart its light shows pushed aside (its calls hide it and show the gangway, a
// step the run sees as it sees a list's actions), the lantern taken off the hook again into the bar as its
// stand-in, carried across the gangway and hung on the bow post.
TEST_P(GuideLandingTest, F3PlaysTheLandingToTheLightOnTheBow)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTheLanding());
    Play(1.0);
    PressF3AndPlayTheRun();
    EXPECT_FALSE(Project()->IsFastForwarding()) << "the light on the bow stops the run";
    EXPECT_FALSE(Cart()->IsVisible());
    EXPECT_TRUE(Gangway()->IsVisible());
    EXPECT_EQ(CurrentNode(), "Boat");
    EXPECT_TRUE(OnTheBoat<CActiveElement>("BowLight")->IsVisible());
    EXPECT_FALSE(Hook()->GetInsertedItem());
    EXPECT_EQ(Lantern()->GetObjectState(), CItem::kStateUsedUp);
    EXPECT_EQ(StandIn()->GetObjectState(), CItem::kStateUsedUp);
    ExpectNoWarningSince(0);
}

// A hook that takes no input gives no lantern back, to the player or to a run: the run plays what it can and
// stops, and its warning names the step it could not take, the bow post's use of the carried lantern, with
// the hook whose list gives that lantern, and nothing else (no chat or dialog opens at the landing). Its last
// step is the game map, whose mark of the yard, left at the start, shows steps left there: a map that
// travels only along its connectors takes no run anywhere, and the landing has no way to the yard.
TEST_P(GuideLandingTest, ARunThatCannotTakeTheLanternOffNamesTheUseItWaitedFor)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTheLanding());
    ASSERT_NO_FATAL_FAILURE(HangTheLanternAndPushTheCartAside());
    Hook()->SetNoInput(true);
    Project()->StartSeededPlay(-1);
    PlayWhileFastForwarding();
    ASSERT_FALSE(Project()->IsFastForwarding());
    EXPECT_FALSE(OnTheBoat<CActiveElement>("BowLight")->IsVisible());
    ASSERT_EQ(warnings.lines().size(), 1u);
    EXPECT_EQ(
        warnings.lines().front(),
        "fast-forward stopped: 11 steps in a row changed nothing, each found again in a state of the play it "
        "was found in before; the last was the step 'use the game map' of 'landing.HUDScene.GameMap'; the "
        "run "
        "gives no item these uses wait for: 'boat.BoatScene.Boat.BowPost' waits for 'CarriedLantern' (which "
        "'landing.LandingScene.Landing.LampHook' gives)");
}

// A call of a story step that equals no action the hint reads is a step a run cannot see: with the cart's
// second call turned into the hint system's "Enable", the cart (its other call only hides it) is no step, the
// run plays what it can and stops, and its warning names the cart, its list and the call it could not take.
TEST_P(GuideLandingTest, ARunNamesTheCallOfAStepItCannotSee)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTheLanding());
    ASSERT_NO_FATAL_FAILURE(HangTheLanternOnTheHook());
    auto call = OnTheLanding<CCallFunctionAction>("Cart.OnUse.ShowTheGangway");
    ASSERT_TRUE(call);
    std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    ASSERT_TRUE(hints);
    call->m_Object = hints;
    call->m_Function = "Enable";
    Project()->StartSeededPlay(-1);
    PlayWhileFastForwarding();
    ASSERT_FALSE(Project()->IsFastForwarding());
    EXPECT_TRUE(Cart()->IsVisible()) << "the run did not push the cart aside";
    ASSERT_EQ(warnings.lines().size(), 1u);
    EXPECT_EQ(
        warnings.lines().front(),
        "fast-forward stopped: 11 steps in a row changed nothing, each found again in a state of the play "
        "it was found in before; the last was the step 'use the game map' of 'landing.HUDScene.GameMap'; "
        "the run takes no step these calls make: 'landing.LandingScene.Landing.Cart' \"OnUse\" calls "
        "\"Enable\" of 'HintSystem'");
}

// A call misspelt ("Hyde") calls nothing: at the click the cart stays, and the game logs once, naming the map
// file as the pack tool does (in both forms the XML map the game maker edits, by its name in the project),
// what the cart does not publish and the nearest name it does, while the gangway's call does its work.
TEST_P(GuideLandingTest, AMisspeltCallLeavesTheCartAndIsLoggedOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTheLanding());
    ASSERT_NO_FATAL_FAILURE(HangTheLanternOnTheHook());
    auto call = OnTheLanding<CCallFunctionAction>("Cart.OnUse.PushAside");
    ASSERT_TRUE(call);
    call->m_Function = "Hyde";
    ClickAndWait(640, 440);
    EXPECT_TRUE(Cart()->IsVisible());
    EXPECT_TRUE(Gangway()->IsVisible());
    ClickAndWait(640, 440);
    ASSERT_EQ(warnings.lines().size(), 1u);
    EXPECT_NE(warnings.lines().front().find(
                  "landing.zullmap: object 'PushAside' (CCallFunctionAction), field \"Function\": 'Cart' "
                  "(CActiveElement) publishes no function \"Hyde\", so the call does nothing; the nearest it "
                  "publishes is \"Hide\""),
              std::string::npos)
        << warnings.lines().front();
}

INSTANTIATE_TEST_SUITE_P(BothMapForms, GuideLandingTest, ::testing::Values("xml", "bin"));

} // namespace GuideLandingTest
