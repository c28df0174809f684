// The guide's small game (tests/engine/guide_game) played through the real shell on SDL's offscreen driver,
// for what only the player answers: the yard's pedlar offers his ring in a question whose "Yes" gives it and
// whose "No" sends him away, and neither a window closed, a SIGTERM, the focus lost, the way to the menu, a
// suspend nor a run of the cheat player's F3 answers it; after a restart nothing was given, he is there and
// asks again. The player's own "No" sends him away for good; a step taken just before the question opens is
// kept by a kill with it open. The tower keeper's chat left open when the player leaves the tower closes,
// keeps its state and goes on from there; Escape opens the game's in-game menu.
#include "guide_player.h"

#include "game/dialogs/message_dialogs.h"
#include "game/items/item.h"
#include "game/scene/active_element.h"
#include "game/scene/chat.h"
#include "game/scene/chat_panel.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "platform/win32/win32_types.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "reflection/cast.h"
#include "support/dialog_closers.h"
#include "support/test_game_services.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace GuideAnswersTest {

using namespace Tovik;

// The guide's game in one map form ("xml" or "bin"), started to its menu, with a fresh player's folder.
class GuideAnswers : public GuideGame::GuidePlayer {
public:
    void StartInTheYardAsTheCheatPlayer()
    {
        ASSERT_NO_FATAL_FAILURE(SelectTheCheatPlayer());
        ClickAndWait(512, 380, 1.5); // Start
        ASSERT_EQ(CurrentNode(), "Yard");
    }
    std::string TopDialog() const
    {
        std::shared_ptr<CHierarchy> map = Project()->GetActiveMap();
        HierarchyObjectPtr top = map ? map->GetTopDialog() : nullptr;
        return top ? top->GetName() : std::string();
    }
    std::shared_ptr<CItem> Ring() const { return InPlace<CItem>("Yard", "YardScene.Yard.Items.PedlarRing"); }
    // The questions (CQuestionDialog) the yard's map holds.
    size_t QuestionsInTheYard() const
    {
        HierarchyObjectPtr story = Project()->FindChild("Story");
        auto node = CastByClassDescriptor<CProject_Hierarchy>(story ? story->FindChild("Yard") : nullptr);
        std::shared_ptr<CHierarchy> map = node ? Project()->GetNodeHierarchy(node) : nullptr;
        auto found = map && map->GetRoot()
                         ? map->GetRoot()->FindObjectsOfClass(CQuestionDialog::GetStaticClass())
                         : nullptr;
        return found ? found->Count() : 0;
    }
    bool ThePedlarIsThere() const
    {
        auto pedlar = InPlace<CActiveElement>("Yard", "YardScene.Yard.Pedlar");
        return pedlar && pedlar->IsVisible();
    }
    bool HoldsTheRing() const
    {
        std::shared_ptr<CItem> ring = Ring();
        return ring && ring->GetObjectState() == CItem::kStateInInventory;
    }
    void AskThePedlar()
    {
        ClickAndWait(60, 500); // the pedlar
        ASSERT_EQ(TopDialog(), "Offer");
    }
    // F3, then frames while the run lasts.
    void RunTheCheatPlayersF3()
    {
        PressF3AndPlayTheRun();
        EXPECT_FALSE(Project()->IsFastForwarding());
    }
    static std::string ChatState()
    {
        std::shared_ptr<CChatPanel> panel = CChatPanel::GetInstance();
        std::shared_ptr<CChatState> state = panel ? panel->GetCurrentState() : nullptr;
        return state ? state->GetName() : std::string();
    }
    static bool ThePanelShows()
    {
        std::shared_ptr<CChatPanel> panel = CChatPanel::GetInstance();
        return panel && panel->IsVisibleInTree() && panel->GetColor().a > 0.0f;
    }
};

// ---- the question the player alone answers

// The closers of any game, and a run of the cheat player's F3, which takes no step under the question: it
// stops at once in the yard, names the question, and leaves it open for the player.
std::vector<TovikTest::SDialogCloser> Closers()
{
    std::vector<TovikTest::SDialogCloser> closers = TovikTest::DialogClosers();
    closers.push_back(
        {"F3", [](TovikTest::DemoPlayer& player) {
             auto& game = static_cast<GuideAnswers&>(player);
             game.Play(1.0);
             const size_t warned = game.warnings.lines().size();
             game.RunTheCheatPlayersF3();
             EXPECT_EQ(game.CurrentNode(), "Yard");
             EXPECT_EQ(game.TopDialog(), "Offer");
             ASSERT_EQ(game.warnings.lines().size(), warned + 1);
             const std::string& stop = game.warnings.lines().back();
             EXPECT_NE(stop.find("fast-forward stopped: the dialog 'Offer' (CQuestionDialog) shown "
                                 "over yard waits for an answer; a run and the hint choose no chat "
                                 "option and answer no dialog"),
                       std::string::npos)
                 << stop;
             EXPECT_NE(stop.find("the run answers no dialog: 'yard.YardScene.Yard.NoticeBoard' opens "
                                 "'Notice', 'yard.YardScene.Yard.Pedlar' opens 'Offer'"),
                       std::string::npos)
                 << stop;
             ASSERT_NO_FATAL_FAILURE(game.CloseTheWindow());
         }});
    return closers;
}

class AQuestionLeftOpen
    : public GuideGame::GuideGameCase<GuideAnswers, std::tuple<const char*, TovikTest::SDialogCloser>> {};

// The pedlar's question, whose "Yes" gives his ring and whose "No" sends him away, left open by each closer:
// neither answer is given, and after a restart he stands in the yard and asks again; then "Yes" gives the
// ring.
TEST_P(AQuestionLeftOpen, GivesNothingTakesNothingAndIsAskedAgainAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(StartInTheYardAsTheCheatPlayer());
    ASSERT_NO_FATAL_FAILURE(AskThePedlar());
    ASSERT_FALSE(HoldsTheRing());
    const size_t before = warnings.lines().size();
    ASSERT_NO_FATAL_FAILURE(std::get<1>(GetParam()).close(*this));
    if (std::string(std::get<1>(GetParam()).name) != "F3")
        ExpectNoWarningSince(before);

    ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    ASSERT_NO_FATAL_FAILURE(StartInTheYardAsTheCheatPlayer());
    EXPECT_FALSE(HoldsTheRing()) << "nobody said yes";
    EXPECT_TRUE(ThePedlarIsThere()) << "nobody said no";
    EXPECT_EQ(TopDialog(), "");
    ASSERT_NO_FATAL_FAILURE(AskThePedlar());
    const size_t answered = warnings.lines().size();
    ClickAndWait(392, 430); // "Yes"
    EXPECT_EQ(TopDialog(), "");
    ClickAndWait(512, 300, 2.0); // the new-item window sends the ring into the bar
    EXPECT_TRUE(HoldsTheRing());
    EXPECT_TRUE(ThePedlarIsThere());
    ExpectNoWarningSince(answered);
}

class GuideQuestionTest : public GuideGame::GuideGameCase<GuideAnswers> {
protected:
    // Ends the game as a crash or a kill -9 does (the player's files as they are on disk), then starts it
    // again into the yard.
    void KillAndStartAgainInTheYard()
    {
        TovikTest::KeepFolderThrough(userData.Path(), [this] { Close(); });
        ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
        ASSERT_NO_FATAL_FAILURE(StartInTheYardAsTheCheatPlayer());
    }
};

// The player's own "No" is an answer: the pedlar leaves, and a restart after a kill finds him gone.
TEST_P(GuideQuestionTest, ThePlayersNoSendsThePedlarAwayForGood)
{
    ASSERT_NO_FATAL_FAILURE(StartInTheYardAsTheCheatPlayer());
    ASSERT_NO_FATAL_FAILURE(AskThePedlar());
    ClickAndWait(632, 430, 4.0); // "No"
    EXPECT_EQ(TopDialog(), "");
    EXPECT_FALSE(ThePedlarIsThere());
    ASSERT_NO_FATAL_FAILURE(KillAndStartAgainInTheYard());
    EXPECT_FALSE(ThePedlarIsThere()) << "the answer was saved soon after it";
    EXPECT_FALSE(HoldsTheRing());
    ExpectNoWarningSince(0);
}

// Dialogs the player answered so that their elements went (the notice taken down by its OK, the pedlar sent
// away by "No") are no steps a run waits for: a run that stops short afterwards names the keeper's chat and
// the hatch's oil can, but neither of them.
TEST_P(GuideQuestionTest, ARunNamesNoDialogWhoseAnswerTookItsElementAway)
{
    ASSERT_NO_FATAL_FAILURE(StartInTheYardAsTheCheatPlayer());
    ClickAndWait(340, 490, 1.0); // the notice board
    ASSERT_EQ(TopDialog(), "Notice");
    ClickAndWait(512, 430, 1.0); // its OK takes the notice down
    ASSERT_NO_FATAL_FAILURE(AskThePedlar());
    ClickAndWait(632, 430, 4.0); // "No"
    ASSERT_FALSE(ThePedlarIsThere());
    Project()->StartSeededPlay(-1);
    PlayWhileFastForwarding();
    ASSERT_FALSE(Project()->IsFastForwarding());
    ASSERT_EQ(warnings.lines().size(), 1u);
    const std::string& stop = warnings.lines().front();
    EXPECT_NE(
        stop.find("the run opens no chat: 'tower.TowerScene.Tower.Keeper' opens 'KeeperChat'; the run "
                  "gives no item these uses wait for: 'tower.TowerScene.Tower.Hatch' waits for 'OilCan'"),
        std::string::npos)
        << stop;
    EXPECT_EQ(stop.find("answers no dialog"), std::string::npos) << stop;
}

// A question a place's first visit asked and the player answered is no step left either: with the belfry's
// bell question answered "No", a run that stops short there does not name it (it names the pigeon's timer,
// whose end would ask its own question once something started it).
TEST_P(GuideQuestionTest, ARunNamesNoFirstVisitsQuestionOnceItIsAnswered)
{
    ASSERT_NO_FATAL_FAILURE(StartInTheYardAsTheCheatPlayer());
    Project()->ExecuteConsoleLine("belfry");
    Play(1.5);
    ASSERT_EQ(CurrentNode(), "Belfry");
    ASSERT_EQ(TopDialog(), "BellQuestion") << "the first visit asks";
    ClickAndWait(632, 430); // "No": the bell stays silent
    ASSERT_EQ(TopDialog(), "");
    Project()->StartSeededPlay(-1);
    PlayWhileFastForwarding();
    ASSERT_FALSE(Project()->IsFastForwarding());
    ASSERT_EQ(warnings.lines().size(), 1u);
    const std::string& stop = warnings.lines().front();
    EXPECT_EQ(stop.rfind("fast-forward stopped: 11 steps in a row found nothing to do", 0), 0u) << stop;
    EXPECT_EQ(stop.find("'BellQuestion'"), std::string::npos) << stop;
    EXPECT_NE(stop.find("the run answers no dialog: 'belfry.BelfryScene.Belfry.PigeonTimer' opens "
                        "'PigeonQuestion'"),
              std::string::npos)
        << stop;
}

// The rope taken and the pedlar asked at once: the save after the step is not held up by the question, which
// it leaves out, so a kill with the question open keeps the rope, and the restart finds the pedlar there, no
// question open, and asks again.
TEST_P(GuideQuestionTest, AStepJustBeforeTheQuestionIsKeptByAKillWithItOpen)
{
    ASSERT_NO_FATAL_FAILURE(StartInTheYardAsTheCheatPlayer());
    ClickAndWait(230, 614, 0.6); // the rope on the ground, shown in the new-item window
    ClickAndWait(512, 300, 0.3); // which a click sends into the bar
    ASSERT_NO_FATAL_FAILURE(AskThePedlar());
    Play(4.0);
    ASSERT_EQ(TopDialog(), "Offer");
    ASSERT_NO_FATAL_FAILURE(KillAndStartAgainInTheYard());
    auto rope = InPlace<CItem>("Yard", "YardScene.Yard.Items.RopeItem");
    ASSERT_TRUE(rope);
    EXPECT_EQ(rope->GetObjectState(), CItem::kStateInInventory) << "the step before the question is lost";
    EXPECT_TRUE(ThePedlarIsThere());
    EXPECT_EQ(TopDialog(), "");
    EXPECT_EQ(QuestionsInTheYard(), 0u) << "the question was saved in the yard";
    ASSERT_NO_FATAL_FAILURE(AskThePedlar());
    ExpectNoWarningSince(0);
}

INSTANTIATE_TEST_SUITE_P(BothMapForms, GuideQuestionTest, ::testing::Values("xml", "bin"));

INSTANTIATE_TEST_SUITE_P(BothMapForms, AQuestionLeftOpen,
                         ::testing::Combine(::testing::Values("xml", "bin"), ::testing::ValuesIn(Closers())),
                         [](const ::testing::TestParamInfo<AQuestionLeftOpen::ParamType>& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

// ---- the chat left open, and Escape

class GuideAnswersTest : public GuideGame::GuideGameCase<GuideAnswers> {};

// The keeper's chat answered once ("I will help" gives the oil can) and left open as the player goes down to
// the yard: the panel closes with the tower, covering nothing in the yard; talking to the keeper again goes
// on at the state the chat was left at, and the oil can is not given twice.
TEST_P(GuideAnswersTest, AChatLeftOpenClosesWithItsPlaceAndGoesOnWhereItWasLeft)
{
    ASSERT_NO_FATAL_FAILURE(StartInTheYardAsTheCheatPlayer());
    ClickAndWait(670, 200, 1.5); // the stairs
    ASSERT_EQ(CurrentNode(), "Tower");
    ClickAndWait(140, 460); // the keeper
    ASSERT_EQ(OpenChat(), "KeeperChat");
    EXPECT_EQ(ChatState(), "Ask");
    ClickAndWait(400, 130); // "I will help."
    auto oilCan = InPlace<CItem>("Tower", "TowerScene.Tower.Items.OilCan");
    ASSERT_TRUE(oilCan);
    ClickAndWait(512, 300, 2.0); // the new-item window
    ASSERT_EQ(oilCan->GetObjectState(), CItem::kStateInInventory);
    ASSERT_EQ(ChatState(), "Thanks");

    MovePointer(512, 400);
    Play(2.0);
    ClickAndWait(512, 690, 1.5); // the way down, the chat still open
    ASSERT_EQ(CurrentNode(), "Yard");
    EXPECT_EQ(OpenChat(), "");
    EXPECT_FALSE(ThePanelShows()) << "the chat of the tower covers the yard";

    ClickAndWait(670, 200, 1.5);
    ASSERT_EQ(CurrentNode(), "Tower");
    EXPECT_FALSE(ThePanelShows());
    ClickAndWait(140, 460);
    EXPECT_EQ(OpenChat(), "KeeperChat");
    EXPECT_EQ(ChatState(), "Thanks") << "the chat goes on where it was left";
    EXPECT_TRUE(ThePanelShows());
    ClickAndWait(400, 130); // "Goodbye."
    EXPECT_EQ(OpenChat(), "");
    EXPECT_EQ(oilCan->GetObjectState(), CItem::kStateInInventory);
    ExpectNoWarningSince(0);
}

// A run that meets the keeper's chat open plays on and takes the player out of the tower: the chat closes
// there and covers nothing where the run stops, and its warning names the objects of the places it reached
// that open a chat or a dialog, the steps it does not take, the hatch that waits for the oil can the chat
// gives, and the yard's boards started on the way in, which it passed by.
TEST_P(GuideAnswersTest, ARunLeavesTheChatBehindAndNamesWhatOpensAChatOrADialog)
{
    ASSERT_NO_FATAL_FAILURE(StartInTheYardAsTheCheatPlayer());
    ClickAndWait(670, 200, 1.5); // the stairs
    ClickAndWait(140, 460);      // the keeper
    ASSERT_EQ(OpenChat(), "KeeperChat");
    Project()->StartSeededPlay(-1);
    PlayWhileFastForwarding();
    ASSERT_FALSE(Project()->IsFastForwarding());
    if (CurrentNode() != "Tower") {
        EXPECT_EQ(OpenChat(), "");
        EXPECT_FALSE(ThePanelShows());
    }
    ASSERT_EQ(warnings.lines().size(), 1u);
    const std::string& stop = warnings.lines().front();
    for (const char* part :
         {"fast-forward stopped: 11 steps in a row found nothing to do",
          "the run opens no chat: 'tower.TowerScene.Tower.Keeper' opens 'KeeperChat'",
          "the run answers no dialog: 'yard.YardScene.Yard.NoticeBoard' opens 'Notice', "
          "'yard.YardScene.Yard.Pedlar' opens 'Offer'",
          "the run gives no item these uses wait for: 'tower.TowerScene.Tower.Hatch' waits for "
          "'OilCan' (which 'tower.TowerScene.Tower.KeeperChat.Thanks' gives)",
          "the run plays no board started on the way in: 'yard.YardScene.Yard.TowerDoor' \"OnMove\" starts "
          "'Chimes', 'yard.YardScene.Yard.ShedDoor' \"OnMove\" starts 'Crates'"})
        EXPECT_NE(stop.find(part), std::string::npos) << part << "\n" << stop;
    EXPECT_EQ(stop.find("(kind "), std::string::npos) << stop;
}

// Escape in the yard opens the game's in-game menu: its "Go on" closes it; its "Main menu" asks first, and
// the question's "Yes" leads to the main menu. The game loads without the warning a game without that menu
// gets.
TEST_P(GuideAnswersTest, EscapeOpensTheInGameMenuWhoseMainMenuAsksFirst)
{
    ASSERT_NO_FATAL_FAILURE(StartInTheYardAsTheCheatPlayer());
    Play(1.0);
    PressKey(Win32::VKEY_ESCAPE);
    Play(0.5);
    EXPECT_EQ(TopDialog(), "InGameMenu");
    ClickAndWait(512, 340, 1.0); // "Go on"
    EXPECT_EQ(TopDialog(), "");

    PressKey(Win32::VKEY_ESCAPE);
    Play(0.5);
    ASSERT_EQ(TopDialog(), "InGameMenu");
    ClickAndWait(512, 450, 1.0); // "Main menu"
    ASSERT_EQ(TopDialog(), "BackQuestion");
    ClickAndWait(392, 430, 2.0); // "Yes"
    EXPECT_EQ(CurrentNode(), "MainMenu");
    ExpectNoWarningSince(0);
}

INSTANTIATE_TEST_SUITE_P(BothMapForms, GuideAnswersTest, ::testing::Values("xml", "bin"));

} // namespace GuideAnswersTest
