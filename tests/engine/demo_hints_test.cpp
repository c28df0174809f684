// The demo's hint button in the HUD's top right corner, played through the real shell with real clicks:
// at each stage of the story its glowing ring plays on the thing to do next (the key in the grass, the shed
// door with the key in the bar, the padlocked toolbox, the matches in its close-up, the way into the shed,
// the jar on the shelf, the way back, the flowerbed, the bare earth with the jar in the bar, the glowworms,
// the hook with the jar of glowworms, the workbench, one thing hidden on it, the way back from it, the
// lantern's holder), and the button recharges for a few seconds, shown on its meter, before it takes a
// click again. The walk is cut in three, the later two from saved stages of the story.
#include "demo_fixture.h"

#include "game/hud/hint_random.h"
#include "game/hud/hint_system.h"
#include "game/hud/switchers.h"
#include "game/hud/zoom_switcher.h"
#include "scenario/scenario.h"

#include <cmath>
#include <vector>

using namespace Tovik;

namespace {

struct DemoHintsTest : DemoTest::DemoFixture {
    // The hint's random choices come from its seeded generator, so that the walk does not depend on the
    // other random draws of the game.
    void SetUp() override
    {
        DemoFixture::SetUp();
        SetHintRandomSeed(4242);
        SetHintRandomSeeded(true);
    }
    void TearDown() override
    {
        SetHintRandomSeeded(false);
        DemoFixture::TearDown();
    }
    std::shared_ptr<CWidget> Ring() const { return InHud<CWidget>("HintRing"); }
    std::shared_ptr<CWidget> ItemRing() const { return InHud<CWidget>("ItemRing"); }
    std::shared_ptr<CWidget> Button() const { return InHud<CWidget>("HintButton"); }
    // A click on the hint button, and a moment for its ring to grow.
    void PressTheHintButton()
    {
        std::shared_ptr<CWidget> button = Button();
        ASSERT_TRUE(button);
        ASSERT_FALSE(button->GetNoInput()) << "the button is charged";
        Click(904, 48);
        Play(0.5);
    }
    // The kinds and objects of the steps the button's last hint found, for a failure's message.
    static std::string LastHintSteps()
    {
        std::string out;
        std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
        for (const auto& step : hints ? hints->GetLastHint() : HintList())
            if (step) {
                out += std::to_string(step->kind);
                for (const std::shared_ptr<CHierarchyObject>& object :
                     {std::shared_ptr<CHierarchyObject>(step->target),
                      std::shared_ptr<CHierarchyObject>(step->pickUpObject),
                      std::shared_ptr<CHierarchyObject>(step->zoomSwitcher),
                      std::shared_ptr<CHierarchyObject>(step->hierarchySwitcher)})
                    if (object)
                        out += ' ' + object->GetFullName();
                out += "; ";
            }
        return out;
    }
    // The ring is shown on the object and stays on it while the effect plays.
    void ExpectTheRingOn(const std::shared_ptr<CWidget>& ring,
                         const std::shared_ptr<CHierarchyObject2D>& object)
    {
        ASSERT_TRUE(ring && object);
        EXPECT_TRUE(ring->IsVisibleInTree()) << "the hint's steps: " << LastHintSteps();
        const vec2 at = object->GetWorldPosition();
        EXPECT_NEAR(ring->GetWorldPosition().x, at.x, 0.5f);
        EXPECT_NEAR(ring->GetWorldPosition().y, at.y, 0.5f);
        Play(1.0);
        EXPECT_NEAR(ring->GetWorldPosition().x, object->GetWorldPosition().x, 0.5f)
            << "it follows the object";
        EXPECT_NEAR(ring->GetWorldPosition().y, object->GetWorldPosition().y, 0.5f);
    }
    // The effect ends and the button has recharged.
    void WaitForTheButton()
    {
        Play(4.0);
        EXPECT_FALSE(Ring()->IsVisibleInTree()) << "the ring has faded";
        EXPECT_FALSE(Button()->GetNoInput());
    }
};

// From the first entry into the garden to the matches in the toolbox's close-up.
TEST_F(DemoHintsTest, TheHintButtonPointsAtTheKeyTheDoorAndTheToolboxAndRecharges)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    ASSERT_TRUE(hints && Ring() && ItemRing() && Button());
    EXPECT_EQ(hints->m_HintButton.Lock(), Button());
    EXPECT_FALSE(Ring()->IsVisibleInTree()) << "no ring before the button is pressed";
    // The lantern is looked at first: its cutscene plays once and asks for nothing more.
    Click(480, 470);
    Play(6.0);

    // The key in the grass.
    ASSERT_NO_FATAL_FAILURE(PressTheHintButton());
    ASSERT_NO_FATAL_FAILURE(ExpectTheRingOn(Ring(), InGarden<CActiveElement>("KeyInTheGrass")));
    // Meanwhile the button recharges: it takes no click and its meter fills.
    auto meter = InHud<CWidget>("HintButton.Meter");
    auto recharge = InHud<CScenario>("HintRecharge");
    ASSERT_TRUE(meter && recharge);
    EXPECT_TRUE(Button()->GetNoInput());
    EXPECT_TRUE(recharge->IsPlaying());
    EXPECT_TRUE(meter->IsVisibleInTree());
    EXPECT_GT(meter->GetScale().x, 0.0f);
    EXPECT_LT(meter->GetScale().x, 1.0f);
    ASSERT_NO_FATAL_FAILURE(WaitForTheButton());
    EXPECT_FALSE(meter->IsVisibleInTree());

    // With the key in the bar: the key and the shed door.
    ASSERT_NO_FATAL_FAILURE(PickUpTheKey());
    ASSERT_NO_FATAL_FAILURE(PressTheHintButton());
    ASSERT_NO_FATAL_FAILURE(ExpectTheRingOn(Ring(), Door()));
    EXPECT_TRUE(ItemRing()->IsVisibleInTree()) << "the key in the bar glows too";
    ASSERT_NO_FATAL_FAILURE(WaitForTheButton());

    // The door open: the padlocked toolbox on the bench (the way into the padlock's minigame) or the way
    // into the shed, both open now; the toolbox is opened first, and then the hint names the matches in its
    // close-up.
    ASSERT_NO_FATAL_FAILURE(UseTheKeyOn(400, 520));
    ASSERT_EQ(Door()->GetCurrentState(), "Open");
    Play(1.0);
    ASSERT_NO_FATAL_FAILURE(PressTheHintButton());
    const bool onThePadlock =
        std::abs(Ring()->GetWorldPosition().x - LockedToolbox()->GetWorldPosition().x) < 0.5f;
    ASSERT_NO_FATAL_FAILURE(ExpectTheRingOn(Ring(), onThePadlock
                                                        ? std::shared_ptr<CHierarchyObject2D>(LockedToolbox())
                                                        : InGarden<CLocationSwitcher>("Shed.Doorway")));
    ASSERT_NO_FATAL_FAILURE(WaitForTheButton());
    ASSERT_NO_FATAL_FAILURE(OpenTheToolbox());
    ASSERT_NO_FATAL_FAILURE(PressTheHintButton());
    ASSERT_NO_FATAL_FAILURE(ExpectTheRingOn(Ring(), MatchesInTheToolbox()));
    ASSERT_NO_FATAL_FAILURE(WaitForTheButton());

    ASSERT_NO_FATAL_FAILURE(PickUpElement("Matches", MatchesInTheToolbox(), 622, 444, "ITEM_MATCHES"));
    ASSERT_NO_FATAL_FAILURE(CloseTheZoom());
}

// From the matches in the bar (the saved stage) to the jar of glowworms.
TEST_F(DemoHintsTest, TheHintButtonPointsTheWayToTheJarAndToEachGlowworm)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::MatchesInTheBar));
    SetHintRandomSeed(4242);
    // The matches in the bar: the way into the shed, and there the jar on the shelf.
    ASSERT_NO_FATAL_FAILURE(PressTheHintButton());
    ASSERT_NO_FATAL_FAILURE(ExpectTheRingOn(Ring(), InGarden<CLocationSwitcher>("Shed.Doorway")));
    ASSERT_NO_FATAL_FAILURE(WaitForTheButton());
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());
    ASSERT_NO_FATAL_FAILURE(PressTheHintButton());
    ASSERT_NO_FATAL_FAILURE(ExpectTheRingOn(Ring(), InShed<CActiveElement>("JarOnTheShelf")));
    ASSERT_NO_FATAL_FAILURE(WaitForTheButton());

    // The jar in the bar: back to the garden, the flowerbed, and in its close-up the bare earth, where the
    // jar is held open; then each glowworm as it lights up.
    ASSERT_NO_FATAL_FAILURE(
        PickUpElement("EmptyJar", InShed<CActiveElement>("JarOnTheShelf"), 300, 266, "ITEM_JAR_EMPTY"));
    ASSERT_NO_FATAL_FAILURE(PressTheHintButton());
    ASSERT_NO_FATAL_FAILURE(ExpectTheRingOn(Ring(), InShed<CBackSwitcher>("Doorway")));
    ASSERT_NO_FATAL_FAILURE(WaitForTheButton());
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    ASSERT_NO_FATAL_FAILURE(PressTheHintButton());
    ASSERT_NO_FATAL_FAILURE(ExpectTheRingOn(Ring(), InGarden<CZoomSwitcher>("Flowerbed")));
    ASSERT_NO_FATAL_FAILURE(WaitForTheButton());
    ASSERT_NO_FATAL_FAILURE(OpenTheFlowerbed());
    ASSERT_NO_FATAL_FAILURE(PressTheHintButton());
    ASSERT_NO_FATAL_FAILURE(ExpectTheRingOn(Ring(), ByGuid<CActiveElement>("7002:1:1:0:0:0:0:0:0:7:12")));
    EXPECT_TRUE(ItemRing()->IsVisibleInTree()) << "the jar in the bar glows too";
    ASSERT_NO_FATAL_FAILURE(WaitForTheButton());
    ASSERT_NO_FATAL_FAILURE(Use(Item("EmptyJar"), 512, 574));
    // Each glowworm, from the top of the heap under the leaf: an item of the round to pick up, on which the
    // item's ring pulses.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NO_FATAL_FAILURE(PressTheHintButton());
        ASSERT_NO_FATAL_FAILURE(ExpectTheRingOn(ItemRing(), Glowworm(i)));
        ASSERT_NO_FATAL_FAILURE(WaitForTheButton());
        ASSERT_NO_FATAL_FAILURE(CatchTheGlowworm(i));
    }
    Click(512, 300);
    Play(2.5);
    ASSERT_TRUE(SlotOf(Item("GlowJar")));
}

// From the jar of glowworms in the bar (the saved stage) to the lantern's cage and its holder.
TEST_F(DemoHintsTest, TheHintButtonPointsTheWayToTheCandleAndBackToTheLantern)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::GlowJarInTheBar));
    SetHintRandomSeed(4242);
    // The jar of glowworms in the bar: into the shed again, where it goes onto the hook, and then the candle
    // on the lit workbench.
    ASSERT_NO_FATAL_FAILURE(PressTheHintButton());
    ASSERT_NO_FATAL_FAILURE(ExpectTheRingOn(Ring(), InGarden<CLocationSwitcher>("Shed.Doorway")));
    ASSERT_NO_FATAL_FAILURE(WaitForTheButton());
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());
    ASSERT_NO_FATAL_FAILURE(PressTheHintButton());
    ASSERT_NO_FATAL_FAILURE(ExpectTheRingOn(Ring(), InShed<CItemBox>("Hook")));
    EXPECT_TRUE(ItemRing()->IsVisibleInTree()) << "the jar of glowworms in the bar glows too";
    ASSERT_NO_FATAL_FAILURE(WaitForTheButton());
    ASSERT_NO_FATAL_FAILURE(HangTheJarOnTheHook());
    ASSERT_NO_FATAL_FAILURE(PressTheHintButton());
    ASSERT_NO_FATAL_FAILURE(ExpectTheRingOn(Ring(), WorkbenchSwitcher()));
    {
        // On the clutter lying on the bench's top (x 560 to 960, its front edge at y 470), not on the wall.
        const vec2 at = Ring()->GetWorldPosition();
        EXPECT_GT(at.x, 600.0f);
        EXPECT_LT(at.x, 920.0f);
        EXPECT_GT(at.y, 430.0f);
        EXPECT_LT(at.y, 480.0f);
    }
    ASSERT_NO_FATAL_FAILURE(WaitForTheButton());

    // In the workbench's hidden-object round the ring points at one thing still lying on the bench, and
    // once everything is found and the candle is in the bar, at the way back.
    ASSERT_NO_FATAL_FAILURE(EnterTheWorkbench());
    ASSERT_NO_FATAL_FAILURE(FindTheThing("Hammer"));
    ASSERT_NO_FATAL_FAILURE(PressTheHintButton());
    std::shared_ptr<CWidget> ring = Ring();
    ASSERT_TRUE(ring && ring->IsVisibleInTree());
    std::vector<std::string> pointedAt;
    for (const std::string& name : ThingNames())
        if (std::shared_ptr<CHOItem> thing = Thing(name); thing && !thing->IsFound()) {
            const vec2 at = thing->GetWorldPosition();
            const vec2 shown = ring->GetWorldPosition();
            if (std::abs(at.x - shown.x) < 0.5f && std::abs(at.y - shown.y) < 0.5f)
                pointedAt.push_back(name);
        }
    EXPECT_EQ(pointedAt.size(), 1u) << "the ring lies on one thing not yet found";
    ASSERT_NO_FATAL_FAILURE(WaitForTheButton());
    ASSERT_NO_FATAL_FAILURE(FindEverythingOnTheWorkbench());
    ASSERT_NO_FATAL_FAILURE(PressTheHintButton());
    ASSERT_NO_FATAL_FAILURE(ExpectTheRingOn(Ring(), OnTheWorkbench<CBackSwitcher>("WayBack")));
    ASSERT_NO_FATAL_FAILURE(WaitForTheButton());
    ASSERT_NO_FATAL_FAILURE(LeaveTheWorkbench());

    // The candle in the bar: back to the garden, where the lantern's cage, still askew, is put right first;
    // then the candle goes into the lantern's holder.
    ASSERT_NO_FATAL_FAILURE(PressTheHintButton());
    ASSERT_NO_FATAL_FAILURE(ExpectTheRingOn(Ring(), InShed<CBackSwitcher>("Doorway")));
    ASSERT_NO_FATAL_FAILURE(WaitForTheButton());
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    ASSERT_NO_FATAL_FAILURE(PressTheHintButton());
    ASSERT_NO_FATAL_FAILURE(ExpectTheRingOn(Ring(), Cage()));
    ASSERT_NO_FATAL_FAILURE(WaitForTheButton());
    ASSERT_NO_FATAL_FAILURE(PutTheCageRight());
    ASSERT_NO_FATAL_FAILURE(PressTheHintButton());
    ASSERT_NO_FATAL_FAILURE(ExpectTheRingOn(Ring(), Holder()));
    EXPECT_TRUE(ItemRing()->IsVisibleInTree()) << "the candle in the bar glows too";
}

} // namespace
