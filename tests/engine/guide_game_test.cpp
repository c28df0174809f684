// The small game of the game maker's guide (tests/engine/guide_game), written from the guide alone, played
// through the real shell on SDL's offscreen driver by clicks, from its XML maps and from the packs the pack
// tool makes: the menu's Start, a rope picked up into the bar, a notice shown in a dialog (put aside, then
// taken down), the stage
// minigame's two chimes struck in their order, the well's close-up with the bucket's close-up opened inside
// it, the tower reached by its stairs and by the game map, the hidden-object round of its shelf, the Sokoban
// crate pushed onto its mark, then a quit and a second start whose Start goes on in the yard as it was left,
// and a start ended by the menu's Quit button that loses nothing; the crates skipped once the skip bar has
// filled; F3 of its own cheat player; the places clickable under a HUD as large as the screen after the
// shelf's round; and the tower keeper's chat, whose answer gives the oil can that opens the hatch, a step a
// run cannot take and names, leaving the chat behind in the tower. The whole play logs no warning.
#include "guide_player.h"

#include "core/zull.h"
#include "game/diary/achievement.h"
#include "game/hud/hud.h"
#include "game/hud/zoom_content.h"
#include "game/hud/zoom_scene.h"
#include "game/items/inventory.h"
#include "game/items/inventory_slot.h"
#include "game/items/item.h"
#include "game/items/item_box.h"
#include "game/scene/active_element.h"
#include "game/scene/chat.h"
#include "game/scene/chat_panel.h"
#include "hierarchy/hierarchy.h"
#include "platform/durable_file.h"
#include "project/achievements.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "reflection/cast.h"
#include "support/test_game_services.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace GuideGameTest {

using namespace Tovik;

class GuideGameTest : public GuideGame::GuideGameCase<> {
protected:
    template <class T> std::shared_ptr<T> InYard(const std::string& path) const
    {
        return InPlace<T>("Yard", "YardScene.Yard." + path);
    }
    // The name of the close-up open now; empty when none is.
    static std::string OpenZoom()
    {
        std::shared_ptr<CZoomContent> open = CZoomScene::GetActiveZoomContent();
        return open ? open->GetName() : std::string();
    }
    // From the tower its way down to the yard, then the game map's button and the tower's mark.
    void DownToTheYardAndUpByTheMap()
    {
        ClickAndWait(512, 690); // the way down
        ASSERT_EQ(CurrentNode(), "Yard");
        ClickAndWait(966, 58, 1.0); // the map's button
        ClickAndWait(656, 384);     // the tower's mark
        ASSERT_EQ(CurrentNode(), "Tower");
    }
    // F3 of the cheat player in the yard (past the first moments of a map, which take no input), then frames
    // until the run stops.
    void RunUntilTheCandleIsLit()
    {
        Play(1.0);
        PressF3AndPlayTheRun();
        EXPECT_FALSE(Project()->IsFastForwarding()) << "the lit candle stops the run";
    }
    void PlayTheShelfUnderAHudAsLargeAsTheScreen(const std::function<void()>& win);
    void ExpectTheYardAsLeft()
    {
        ASSERT_EQ(CurrentNode(), "Yard");
        auto bell = InYard<CActiveElement>("Bell");
        auto lantern = InYard<CActiveElement>("Lantern");
        auto rope = InYard<CItem>("Items.RopeItem");
        ASSERT_TRUE(bell && lantern && rope);
        EXPECT_EQ(bell->GetCurrentState(), "Rung");
        EXPECT_TRUE(lantern->IsVisible());
        EXPECT_EQ(rope->GetObjectState(), CItem::kStateInInventory);
        EXPECT_FALSE(InYard<CActiveElement>("RopeOnTheGround")->IsVisible());
    }
};

TEST_P(GuideGameTest, PlaysByClicksAndGoesOnWhereItWasLeftAfterARestart)
{
    ClickAndWait(512, 380); // Start
    ASSERT_EQ(CurrentNode(), "Yard");
    ClickAndWait(230, 614, 0.6); // the rope on the ground, shown in the new-item window
    EXPECT_FALSE(InYard<CActiveElement>("RopeOnTheGround")->IsVisible());
    ClickAndWait(512, 300, 2.0); // which a click sends into the bar
    ASSERT_EQ(InYard<CItem>("Items.RopeItem")->GetObjectState(), CItem::kStateInInventory);

    ClickAndWait(512, 400); // the tower door: the chimes start on the way in
    ASSERT_EQ(CurrentNode(), "Chimes");
    ClickAndWait(694, 380, 0.5); // the high chime first: its stage has not begun
    EXPECT_EQ(CurrentNode(), "Chimes");
    ClickAndWait(330, 380, 0.5); // the low chime
    ClickAndWait(694, 380, 2.0); // now the high one
    ASSERT_EQ(CurrentNode(), "Yard");
    EXPECT_EQ(InYard<CActiveElement>("Bell")->GetCurrentState(), "Rung");

    // The notice board shows its notice, a dialog whose "Later" closes it as cancelled, leaving the notice
    // up, and whose OK takes the notice down.
    ClickAndWait(340, 490, 1.0); // the notice board
    HierarchyObjectPtr notice = Project()->GetActiveMap()->GetTopDialog();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->GetName(), "Notice");
    ClickAndWait(692, 266, 1.0); // its "Later"
    EXPECT_FALSE(Project()->GetActiveMap()->GetTopDialog());
    EXPECT_TRUE(InYard<CActiveElement>("NoticeBoard")->IsVisible());
    ClickAndWait(340, 490, 1.0);
    ASSERT_TRUE(Project()->GetActiveMap()->GetTopDialog());
    ClickAndWait(512, 430, 1.0); // its OK
    EXPECT_FALSE(Project()->GetActiveMap()->GetTopDialog());
    EXPECT_FALSE(InYard<CActiveElement>("NoticeBoard")->IsVisible());

    // The well's close-up, and inside it the bucket's, which opens over the first and takes the clicks;
    // a click beside the close-ups closes the bucket's, and the next one the well's.
    ClickAndWait(190, 330, 1.0); // the well
    ASSERT_EQ(OpenZoom(), "WellZoom");
    ClickAndWait(372, 324, 1.0); // the bucket in the well's close-up
    ASSERT_EQ(OpenZoom(), "BucketZoom");
    auto ring = CastByClassDescriptor<CActiveElement>(CZoomScene::GetActiveZoomContent()->FindChild("Ring"));
    ASSERT_TRUE(ring);
    ClickAndWait(512, 384, 1.0); // the ring in the bucket, over the well's close-up
    EXPECT_FALSE(ring->IsVisible());
    ClickAndWait(900, 100, 1.0); // beside the close-ups
    EXPECT_EQ(OpenZoom(), "WellZoom");
    ClickAndWait(900, 100, 1.0);
    EXPECT_EQ(OpenZoom(), "");

    // Up the stairs to the tower and back down by its back switcher; then the game map's button shows the
    // map, where the tower's mark, revealed by the visit, travels there.
    ClickAndWait(670, 200); // the stairs
    ASSERT_EQ(CurrentNode(), "Tower");
    ASSERT_NO_FATAL_FAILURE(DownToTheYardAndUpByTheMap());
    // The shelf's hidden-object round: its two things found, the tower's candle is lit. The shelf's node has
    // "Force No Back", so the tower's way down still leads to the yard, and the map still to both.
    ClickAndWait(800, 300); // the shelf
    ASSERT_EQ(CurrentNode(), "Shelf");
    ClickAndWait(224, 312, 1.0); // the key
    ClickAndWait(712, 428, 2.0); // the candle
    ClickAndWait(72, 712);       // the arrow back
    ASSERT_EQ(CurrentNode(), "Tower");
    EXPECT_TRUE(InPlace<CActiveElement>("Tower", "TowerScene.Tower.Candle")->IsVisible());
    ClickAndWait(512, 690);
    ASSERT_EQ(CurrentNode(), "Yard");

    ClickAndWait(820, 460); // the shed door: the crates start on the way in
    ASSERT_EQ(CurrentNode(), "Crates");
    ClickAndWait(432, 464); // the crate beside the porter, pushed a cell to the right
    EXPECT_EQ(CurrentNode(), "Crates");
    ClickAndWait(512, 464, 3.0); // and once more, onto its mark
    ASSERT_NO_FATAL_FAILURE(ExpectTheYardAsLeft());

    // Closing the window saves; the next start's Start goes on in the yard as it was.
    ASSERT_NO_FATAL_FAILURE(CloseTheWindow());
    ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    ClickAndWait(512, 380);
    ASSERT_NO_FATAL_FAILURE(ExpectTheYardAsLeft());

    // The window closed once more saves again; the menu's Quit ends the next start, and what was saved stays.
    ASSERT_NO_FATAL_FAILURE(CloseTheWindow());
    ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    Click(512, 500); // Quit
    ASSERT_TRUE(PlayUntilTheLoopEnds()) << "the Quit button ends the game";
    Close();
    ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    ClickAndWait(512, 380);
    ASSERT_NO_FATAL_FAILURE(ExpectTheYardAsLeft());
    EXPECT_TRUE(warnings.lines().empty()) << warnings.lines().front();
}

// The crates left in play, a push made, with the window closed: the next start's Start leads back into them
// with the porter and the crate where the push left them, and the one push more that the board lacks puts
// the crate on its mark and ends it.
TEST_P(GuideGameTest, TheCratesLeftInPlayComeBackAsPushedAfterARestart)
{
    ClickAndWait(512, 380); // Start
    ClickAndWait(820, 460); // the shed door
    ASSERT_EQ(CurrentNode(), "Crates");
    const auto pieces = [this] {
        std::string said;
        for (const char* name : {"Porter", "Crate"}) {
            auto piece =
                InPlace<CHierarchyObject2D>("Crates", std::string("CratesScene.Crates.Floor.Pieces.") + name);
            if (!piece)
                return std::string(name) + " missing";
            const vec2 at = piece->GetWorldPosition();
            said += std::string(name) + " at " + std::to_string(int(at.x)) + ":" + std::to_string(int(at.y)) +
                    " turned " + std::to_string(int(piece->GetRotation() * 100.0f)) + "\n";
        }
        return said;
    };
    const std::string atTheStart = pieces();
    ClickAndWait(432, 464); // the crate beside the porter, pushed a cell to the right
    ASSERT_EQ(CurrentNode(), "Crates");
    const std::string pushed = pieces();
    ASSERT_NE(pushed, atTheStart);

    ASSERT_NO_FATAL_FAILURE(CloseTheWindow());
    ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    ClickAndWait(512, 380); // Start
    ASSERT_EQ(CurrentNode(), "Crates");
    EXPECT_EQ(pieces(), pushed) << "the crates come back as pushed";
    ClickAndWait(512, 464, 3.0); // once more, onto its mark
    EXPECT_EQ(CurrentNode(), "Yard");
    EXPECT_TRUE(InYard<CActiveElement>("Lantern")->IsVisible());
}

// A minigame's skip button takes clicks once the HUD's skip bar has filled over the minigame's time: the
// crates skipped so light the lantern as solved ones do.
TEST_P(GuideGameTest, TheSkipButtonSkipsTheCratesOnceItsBarHasFilled)
{
    ClickAndWait(512, 380); // Start
    ClickAndWait(820, 460); // the shed door
    ASSERT_EQ(CurrentNode(), "Crates");
    ClickAndWait(80, 40, 1.0); // the skip button, while its bar fills
    ASSERT_EQ(CurrentNode(), "Crates");
    Play(10.0); // the crates' skip time
    ClickAndWait(80, 40, 3.0);
    ASSERT_EQ(CurrentNode(), "Yard");
    EXPECT_TRUE(InYard<CActiveElement>("Lantern")->IsVisible());
    ExpectNoWarningSince(0);
}

// The game's own cheat player, named in its configuration: F3 in the yard lets the game play itself, for
// that player only, until the tower's candle is lit: it takes the rope, climbs to the tower and finds the
// shelf's two things, passing by the minigames, which start on the way in.
TEST_P(GuideGameTest, F3OfItsOwnCheatPlayerPlaysUntilTheTowersCandleIsLit)
{
    ASSERT_NO_FATAL_FAILURE(SelectTheCheatPlayer());
    ASSERT_TRUE(IsCheatProfileActive());
    ClickAndWait(512, 380); // Start
    ASSERT_EQ(CurrentNode(), "Yard");
    ASSERT_NE(InYard<CItem>("Items.RopeItem")->GetObjectState(), CItem::kStateInInventory);
    RunUntilTheCandleIsLit();
    EXPECT_EQ(CurrentNode(), "Shelf");
    EXPECT_TRUE(InPlace<CActiveElement>("Tower", "TowerScene.Tower.Candle")->IsVisible());
    EXPECT_EQ(InYard<CItem>("Items.RopeItem")->GetObjectState(), CItem::kStateInInventory);
    ExpectNoWarningSince(0);
}

// A place of the story left for another, with nothing done there, and the game killed (the player's files
// left as they are on disk): the switch saved where the player arrived, and the next start's Start goes on
// there.
TEST_P(GuideGameTest, APlaceLeftIsSavedWhereThePlayerArrivesAndAKillLosesNoStep)
{
    ClickAndWait(512, 380); // Start
    ASSERT_EQ(CurrentNode(), "Yard");
    ClickAndWait(512, 400); // the tower door
    ASSERT_EQ(CurrentNode(), "Chimes");

    TovikTest::KeepFolderThrough(userData.Path(), [this] { Close(); });
    ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    ClickAndWait(512, 380);
    EXPECT_EQ(CurrentNode(), "Chimes");
}

// An item put into an item box (the rope hung on the yard's hook) asks the save as every other step does: a
// kill seconds after it keeps it.
TEST_P(GuideGameTest, AnItemPutIntoABoxIsKeptByAKillSecondsAfterIt)
{
    auto killAndGoOn = [this] {
        TovikTest::KeepFolderThrough(userData.Path(), [this] { Close(); });
        ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
        ClickAndWait(512, 380); // Start goes on where the player was
        ASSERT_EQ(CurrentNode(), "Yard");
    };
    ClickAndWait(512, 380); // Start
    ASSERT_EQ(CurrentNode(), "Yard");
    ClickAndWait(230, 614, 0.6); // the rope, shown in the new-item window
    ClickAndWait(512, 300, 3.0); // sent into the bar
    auto rope = InYard<CItem>("Items.RopeItem");
    ASSERT_EQ(rope->GetObjectState(), CItem::kStateInInventory);
    ASSERT_NO_FATAL_FAILURE(UseItem(rope, 932, 232));
    ASSERT_EQ(InYard<CItemBox>("RopeHook")->GetInsertedItem(), rope) << "the rope hangs on the hook";
    Play(3.0);
    ASSERT_NO_FATAL_FAILURE(killAndGoOn());
    rope = InYard<CItem>("Items.RopeItem");
    EXPECT_EQ(InYard<CItemBox>("RopeHook")->GetInsertedItem(), rope) << "the rope on its hook is kept";
    EXPECT_NE(rope->GetObjectState(), CItem::kStateInInventory);
}

// The durable writes of the game's files passed on to the real layer, with the story's save packs put in
// place counted.
class CPackWritesCounted final : public IDurableFileLayer {
public:
    explicit CPackWritesCounted(IDurableFileLayer& real) : m_real(real) {}
    int Create(const std::string& path) override { return m_real.Create(path); }
    bool Write(int handle, const void* data, std::size_t size) override
    {
        return m_real.Write(handle, data, size);
    }
    bool Sync(int handle) override { return m_real.Sync(handle); }
    bool Close(int handle) override { return m_real.Close(handle); }
    bool Rename(const std::string& from, const std::string& to) override
    {
        if (to.size() >= 11 && to.compare(to.size() - 11, 11, "Save_01.zul") == 0)
            ++packs;
        return m_real.Rename(from, to);
    }
    int Hold(const std::string& path) override { return m_real.Hold(path); }
    void Release(const std::vector<int>& handles) override { m_real.Release(handles); }
    bool Remove(const std::string& path) override { return m_real.Remove(path); }
    bool SyncFolder(const std::string& folder) override { return m_real.SyncFolder(folder); }

    std::atomic<int> packs{0};

private:
    IDurableFileLayer& m_real;
};

// The story kept to one place, as in a game of one place: each kind of step (an item taken, a dialog
// answered, a chat answered with its gift, an item used that earns an achievement, a cutscene played out)
// is saved within seconds, without a switch, a win or a quit, so a kill after it keeps it; a dialog open
// holds no such save up; and a kill before that save loses the step and its achievement alike, so that
// after the restart the two agree.
TEST_P(GuideGameTest, EachStepInOnePlaceIsSavedSoonAfterAndAKillKeepsItWithItsAchievement)
{
    CPackWritesCounted counted(GetDurableFileLayer());
    SetDurableFileLayer(&counted);
    auto killAndGoOn = [this](const char* place) {
        TovikTest::KeepFolderThrough(userData.Path(), [this] { Close(); });
        ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
        ClickAndWait(512, 380); // Start goes on where the player was
        ASSERT_EQ(CurrentNode(), place);
    };
    auto hatchEarned = [this] { return HatchEarned(); };
    const double kSoon = 3.0;

    ClickAndWait(512, 380); // Start
    ASSERT_EQ(CurrentNode(), "Yard");
    // The rope taken, and the notice board's notice shown at once: the open dialog does not hold the save
    // up, which holds the yard as it stands under it; once the notice is answered, the answer is saved.
    const int before = counted.packs;
    ClickAndWait(230, 614, 0.4);   // the rope, shown in the new-item window
    ClickAndWait(512, 300, 0.4);   // sent into the bar
    ClickAndWait(340, 490, kSoon); // the notice board's notice, left open
    ASSERT_TRUE(Project()->GetActiveMap()->GetTopDialog());
    EXPECT_EQ(counted.packs - before, 1) << "the rope is saved while the notice is open";
    ClickAndWait(512, 430, kSoon); // its OK takes the notice down
    EXPECT_EQ(counted.packs - before, 2) << "the answer is saved after it";
    ASSERT_NO_FATAL_FAILURE(killAndGoOn("Yard"));
    EXPECT_EQ(InYard<CItem>("Items.RopeItem")->GetObjectState(), CItem::kStateInInventory) << "an item taken";
    EXPECT_FALSE(InYard<CActiveElement>("NoticeBoard")->IsVisible()) << "a dialog answered";
    std::vector<HierarchyObjectPtr> yard;
    Project()->GetActiveMap()->CollectObjects(yard);
    for (const HierarchyObjectPtr& object : yard)
        EXPECT_NE(object->GetName(), "Notice") << "the saved yard holds the notice's dialog";

    ClickAndWait(670, 200); // up the stairs, where the rest is played
    ASSERT_EQ(CurrentNode(), "Tower");
    // The keeper's chat answered: its gift, the oil can, goes into the bar.
    ClickAndWait(140, 460);      // the keeper
    ClickAndWait(400, 130, 1.0); // "I will help."
    ClickAndWait(512, 300, 2.0); // the new-item window
    ClickAndWait(400, 130, 1.0); // "Goodbye."
    Play(kSoon);
    ASSERT_NO_FATAL_FAILURE(killAndGoOn("Tower"));
    auto oilCan = InTower<CItem>("Items.OilCan");
    ASSERT_EQ(oilCan->GetObjectState(), CItem::kStateInInventory) << "a chat's gift";

    // The oil can used on the hatch earns the achievement. Killed at once, neither is kept; killed seconds
    // later, both are. (The bar slid up on the way to the slot asks a save too, written a moment after the
    // use: the kill comes first.)
    ASSERT_NO_FATAL_FAILURE(UseItem(oilCan, 500, 208, 0.1));
    ASSERT_EQ(InTower<CActiveElement>("Hatch")->GetCurrentState(), "Open");
    EXPECT_TRUE(hatchEarned());
    ASSERT_NO_FATAL_FAILURE(killAndGoOn("Tower"));
    EXPECT_NE(InTower<CActiveElement>("Hatch")->GetCurrentState(), "Open");
    EXPECT_FALSE(hatchEarned()) << "an achievement for a step the story does not show";
    oilCan = InTower<CItem>("Items.OilCan");
    ASSERT_NO_FATAL_FAILURE(UseItem(oilCan, 500, 208));
    Play(kSoon);
    ASSERT_NO_FATAL_FAILURE(killAndGoOn("Tower"));
    EXPECT_EQ(InTower<CActiveElement>("Hatch")->GetCurrentState(), "Open") << "an item used";
    EXPECT_TRUE(hatchEarned()) << "an achievement earned";

    // The pigeon's cutscene played out: it has flown for good.
    ClickAndWait(892, 576, 1.5);
    EXPECT_FALSE(InTower<CActiveElement>("Pigeon")->IsVisible());
    Play(kSoon);
    ASSERT_NO_FATAL_FAILURE(killAndGoOn("Tower"));
    EXPECT_FALSE(InTower<CActiveElement>("Pigeon")->IsVisible()) << "a cutscene finished";
    SetDurableFileLayer(nullptr);
    ExpectNoWarningSince(0);
}

// The game's HUD panel grown as large as the screen ("Width" 1024, "Height" 768, "No Input" left at 1 as
// its map has it), as a game maker may draw it: the shelf's round won, by clicks or by the cheat player's
// run, activates the HUD as a round's finish does, and still every click on the HUD's own area goes on to
// the place beneath: the shelf's arrow back, the tower's way down and the HUD map's game-map button lead on;
// and so do the tower's way down and the yard's stairs once the game is started again from the save the
// window's closing wrote, with the HUD's "No Input" cleared.
void GuideGameTest::PlayTheShelfUnderAHudAsLargeAsTheScreen(const std::function<void()>& win)
{
    ClickAndWait(512, 380); // Start
    ASSERT_EQ(CurrentNode(), "Yard");
    ASSERT_NO_FATAL_FAILURE(GrowTheHudToTheScreen());
    ASSERT_NO_FATAL_FAILURE(win());
    ASSERT_EQ(CurrentNode(), "Shelf");
    EXPECT_TRUE(InPlace<CActiveElement>("Tower", "TowerScene.Tower.Candle")->IsVisible());
    EXPECT_TRUE(CHUD::GetInstance()->IsActive()) << "the round's finish activates the HUD";

    ClickAndWait(72, 712); // the arrow back
    ASSERT_EQ(CurrentNode(), "Tower");
    ASSERT_NO_FATAL_FAILURE(DownToTheYardAndUpByTheMap());

    ASSERT_NO_FATAL_FAILURE(CloseTheWindow());
    ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    ClickAndWait(512, 380);
    ASSERT_EQ(CurrentNode(), "Tower");
    ASSERT_NO_FATAL_FAILURE(GrowTheHudToTheScreen());
    EXPECT_TRUE(CHUD::GetInstance()->IsActive()) << "the save keeps the HUD's \"No Input\" cleared";
    ClickAndWait(512, 690); // the way down
    ASSERT_EQ(CurrentNode(), "Yard");
    ClickAndWait(670, 200); // the stairs
    ASSERT_EQ(CurrentNode(), "Tower");
    ExpectNoWarningSince(0);
}

TEST_P(GuideGameTest, AHudAsLargeAsTheScreenLeavesThePlacesTheirClicksAfterTheRoundIsWonByClicks)
{
    PlayTheShelfUnderAHudAsLargeAsTheScreen([this] {
        ClickAndWait(670, 200); // the stairs
        ASSERT_EQ(CurrentNode(), "Tower");
        ClickAndWait(800, 300); // the shelf
        ASSERT_EQ(CurrentNode(), "Shelf");
        ClickAndWait(224, 312, 1.0); // the key
        ClickAndWait(712, 428, 2.0); // the candle
    });
}

TEST_P(GuideGameTest, AHudAsLargeAsTheScreenLeavesThePlacesTheirClicksAfterTheRoundIsWonByTheRun)
{
    ASSERT_NO_FATAL_FAILURE(SelectTheCheatPlayer());
    PlayTheShelfUnderAHudAsLargeAsTheScreen([this] { RunUntilTheCandleIsLit(); });
}

// A story step behind a chat's answer, as the guide writes one: the tower keeper's chat gives the oil can,
// which opens the hatch, when the player answers "I will help" (the answer's state's "OnFirstShow"). A run
// chooses no chat option: one that meets the chat open plays what it can, which takes it out of the tower
// (the chat closes there, keeping its state), and stops; its warning names the keeper as a step it does not
// take (by his map and path, and the chat he opens). The answer given by hand, back in the tower where the
// chat goes on at its state, gives the oil can, and the oil can opens the hatch.
TEST_P(GuideGameTest, ARunStopsAtTheKeepersChatAndNamesItWhileTheAnswerByHandGivesTheOilCan)
{
    ClickAndWait(512, 380); // Start
    ClickAndWait(670, 200); // the stairs
    ASSERT_EQ(CurrentNode(), "Tower");
    ClickAndWait(140, 460); // the keeper
    ASSERT_EQ(OpenChat(), "KeeperChat");

    Project()->StartSeededPlay(-1);
    PlayWhileFastForwarding();
    ASSERT_FALSE(Project()->IsFastForwarding());
    EXPECT_TRUE(InTower<CActiveElement>("Candle")->IsVisible()) << "the run played what it could";
    EXPECT_NE(InTower<CActiveElement>("Hatch")->GetCurrentState(), "Open")
        << "but not the step behind the chat";
    ASSERT_EQ(warnings.lines().size(), 1u);
    const std::string& stop = warnings.lines().front();
    EXPECT_NE(stop.find("fast-forward stopped: 11 steps in a row found nothing to do; the run opens no chat: "
                        "'tower.TowerScene.Tower.Keeper' opens 'KeeperChat'"),
              std::string::npos)
        << stop;
    const size_t warned = warnings.lines().size();

    // The run left the player where its last step led; the keeper is up the stairs, and his chat goes on
    // at the state it was left at.
    if (CurrentNode() == "Shelf")
        ClickAndWait(72, 712); // the arrow back
    if (CurrentNode() == "Yard")
        ClickAndWait(670, 200);
    ASSERT_EQ(CurrentNode(), "Tower");
    if (OpenChat().empty())
        ClickAndWait(140, 460);
    ASSERT_EQ(OpenChat(), "KeeperChat");

    // The answer by hand: "I will help" gives the oil can, which the new-item window shows and a click
    // sends into the bar; "Goodbye" ends the chat, and the oil can opens the hatch.
    ClickAndWait(400, 130, 1.0); // "I will help."
    auto oilCan = InTower<CItem>("Items.OilCan");
    ASSERT_TRUE(oilCan);
    ClickAndWait(512, 300, 2.0); // the new-item window
    ASSERT_EQ(oilCan->GetObjectState(), CItem::kStateInInventory);
    EXPECT_EQ(OpenChat(), "KeeperChat");
    ClickAndWait(400, 130, 1.0); // "Goodbye."
    EXPECT_EQ(OpenChat(), "");
    ASSERT_NO_FATAL_FAILURE(UseItem(oilCan, 500, 208));
    EXPECT_EQ(InTower<CActiveElement>("Hatch")->GetCurrentState(), "Open");
    ExpectNoWarningSince(warned);
}

INSTANTIATE_TEST_SUITE_P(BothMapForms, GuideGameTest, ::testing::Values("xml", "bin"));

} // namespace GuideGameTest
