// The picklock minigame played through the real input routing: a tap on the tray takes the current picklock
// into the hand, a tap on its own lock inserts it (the cover fades away), a tap on the lock with the
// inserted picklock fires the opening event whose actions report the lock open, and the third lock's
// actions finish the game; a wrong lock whose event has actions leaves the picklock stuck, and letting go or
// a reset brings it back; a wrong lock without actions keeps the picklock in the hand; a skip finishes; a
// save in the middle loads into the same board and plays on.
#include "../kit/minigame_kit.h"

#include "minigames/framework/minigame_object.h"
#include "minigames/locks/picklock_minigame.h"
#include "support/map_xml.h"
#include "widgets/button.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kPicklock = 121;

std::string Game()
{
    return Guid(kPicklock, 2);
}

std::string Call(const std::string& name, int id, const std::string& function)
{
    return Object(name, "CCallFunctionAction", Guid(kPicklock, id),
                  Property("Object", Game()) + Property("Function", function));
}

// An event folder of the game with the actions under it.
std::string Event(const std::string& name, int id, const std::string& actions)
{
    return Object(name, "CHierarchyObject", Guid(kPicklock, id), "", actions);
}

// Locks L1..L3 in a row, their picklocks K1..K3 hidden below them, covers M1..M3 over the locks (without
// input), and the tray button whose click takes the current picklock. Opening lock n reports it open; the
// third also finishes the game. The wrong insertion of picklock 1 into lock 2 is answered by the content,
// the one into lock 3 is not.
std::string PicklockMap()
{
    std::string pieces, fields;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        const int x = 250 + 250 * i;
        pieces += Object("L" + n, "CMinigameObject", Guid(kPicklock, 10 + i),
                         SquareAt(x, 300, 120) + Property("Texture Name", "lock" + n + ".png"));
        pieces += Object("K" + n, "CMinigameObject", Guid(kPicklock, 20 + i),
                         SquareAt(x, 300, 60) + Property("Texture Name", "picklock" + n + ".png"));
        pieces +=
            Object("M" + n, "CPanel", Guid(kPicklock, 30 + i),
                   SquareAt(x, 300, 120) + Property("Texture Name", "cover.png") + Property("No Input", "1"));
        fields += Property("Picklock " + n, Guid(kPicklock, 20 + i)) +
                  Property("Lock " + n, Guid(kPicklock, 10 + i)) +
                  Property("Lock Mask " + n, Guid(kPicklock, 30 + i));
    }
    const std::string tray = Object("Tray", "CButton", Guid(kPicklock, 40), SquareAt(500, 620, 100),
                                    Call("OnClick_Take", 41, "TakePicklockInHand"));
    const std::string events =
        Event("OnTryOpenLock_1", 50, Call("Opened", 51, "LockWasOpened")) +
        Event("OnTryOpenLock_2", 52, Call("Opened", 53, "LockWasOpened")) +
        Event("OnTryOpenLock_3", 54,
              Call("Opened", 55, "LockWasOpened") + Object("Finish", "CFinishMinigameAction",
                                                           Guid(kPicklock, 56), Property("Target", Game()))) +
        Event("OnInsertPicklockToLock_1_2", 57, Object("Stuck_log", "CMgLogAction", Guid(kPicklock, 58), ""));
    return Map(Object("Board", "CHierarchyRoot", Guid(kPicklock, 1), "",
                      Object("Game", "CPicklockMinigame", Game(), fields,
                             pieces + tray + events + EventLogs(kPicklock, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class PicklockTest : public MinigameKit {
protected:
    std::shared_ptr<CPicklockMinigame> game;
    std::shared_ptr<CButton> tray;
    std::shared_ptr<CMinigameObject> locks[3], picklocks[3];
    std::shared_ptr<CPanel> covers[3];

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CPicklockMinigame>("Board.Game");
        tray = Find<CButton>("Board.Game.Tray");
        ASSERT_TRUE(game && tray);
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i + 1);
            locks[i] = Find<CMinigameObject>("Board.Game.L" + n);
            picklocks[i] = Find<CMinigameObject>("Board.Game.K" + n);
            covers[i] = Find<CPanel>("Board.Game.M" + n);
            ASSERT_TRUE(locks[i] && picklocks[i] && covers[i]);
        }
        Start(game);
    }
    // "1:2:110": the picklock index, the state, and which picklocks show.
    std::string Board() const
    {
        std::string board =
            std::to_string(game->m_PicklockIndex) + ":" + std::to_string(game->m_PicklockState) + ":";
        for (const auto& picklock : picklocks)
            board += picklock->IsVisible() ? "1" : "0";
        return board;
    }
    void OpenLock(int i)
    {
        Tap(tray);
        ASSERT_EQ(game->m_PicklockState, CPicklockMinigame::kInHand);
        Tap(locks[i]);
        ASSERT_EQ(game->m_PicklockState, CPicklockMinigame::kInserted);
        Frames(40); // the picklock fades in, the cover away
        Tap(locks[i]);
    }
};

TEST_F(PicklockTest, EachPicklockInsertedIntoItsLockOpensItAndTheThirdFinishes)
{
    Open(PicklockMap());
    EXPECT_EQ(Board(), "0:0:000");
    Tap(locks[0]); // nothing in the hand
    EXPECT_EQ(Board(), "0:0:000");
    Tap(tray);
    EXPECT_EQ(Board(), "0:1:000");
    EXPECT_TRUE(game->HasGrabCursor());
    Tap(tray); // blocked while the picklock is held: only the locks take input
    EXPECT_EQ(game->m_PicklockState, CPicklockMinigame::kInHand);
    Tap(locks[0]);
    EXPECT_EQ(Board(), "0:2:100");
    EXPECT_FALSE(game->HasGrabCursor());
    EXPECT_EQ(locks[0]->GetOverCursor(), 9);
    Frames(40);
    EXPECT_FLOAT_EQ(covers[0]->GetColor().a, 0.0f);
    Tap(locks[1]); // not the current lock
    EXPECT_EQ(Board(), "0:2:100");
    Tap(locks[0]);
    EXPECT_EQ(Board(), "1:0:100");
    EXPECT_EQ(locks[0]->GetOverCursor(), 7);
    ASSERT_NO_FATAL_FAILURE(OpenLock(1));
    EXPECT_EQ(Board(), "2:0:110");
    EXPECT_FALSE(game->IsFinished());
    ASSERT_NO_FATAL_FAILURE(OpenLock(2));
    EXPECT_EQ(Board(), "2:0:111");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(PicklockTest, AWrongLockWithoutAnAnswerKeepsThePicklockInTheHand)
{
    Open(PicklockMap());
    Tap(tray);
    Tap(locks[2]);
    EXPECT_EQ(Board(), "0:1:000");
    EXPECT_EQ(Raised("Stuck"), 0);
    Tap(locks[0]); // the right one still takes it
    EXPECT_EQ(Board(), "0:2:100");
}

struct SWayOut {
    const char* name;
    bool reset;
};

class PicklockStuckTest : public PicklockTest, public ::testing::WithParamInterface<SWayOut> {};

TEST_P(PicklockStuckTest, APicklockStuckInAWrongLockComesBack)
{
    Open(PicklockMap());
    Tap(tray);
    Tap(locks[1]);
    EXPECT_EQ(Raised("Stuck"), 1);
    EXPECT_EQ(Board(), "0:3:000");
    if (GetParam().reset)
        game->Reset();
    else
        game->ReleaseGrabbedObject();
    EXPECT_EQ(Board(), "0:0:000");
    EXPECT_FALSE(game->HasGrabCursor());
    Tap(tray); // the filter was cleared: the tray takes input again
    EXPECT_EQ(Board(), "0:1:000");
    Tap(locks[0]);
    EXPECT_EQ(Board(), "0:2:100");
}

INSTANTIATE_TEST_SUITE_P(WaysOut, PicklockStuckTest,
                         ::testing::Values(SWayOut{"LettingGo", false}, SWayOut{"Reset", true}),
                         [](const ::testing::TestParamInfo<SWayOut>& info) { return info.param.name; });

TEST_F(PicklockTest, ADirectInsertionLeavesTheIndexAndASkipFinishes)
{
    Open(PicklockMap());
    game->PL2Inserted();
    EXPECT_EQ(Board(), "0:2:010");
    Tap(locks[1]); // the index is still 0
    EXPECT_EQ(Board(), "0:2:010");
    ExpectSolvedAfterSkip(game, [] { return true; });
}

TEST_F(PicklockTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Open(PicklockMap());
    ASSERT_NO_FATAL_FAILURE(OpenLock(0));
    Tap(tray);
    Tap(locks[1]);
    Frames(40);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    // The wiring of the first start was saved with the pieces: the loaded board plays on.
    Tap(locks[1]);
    EXPECT_EQ(Board(), "2:0:110");
    ASSERT_NO_FATAL_FAILURE(OpenLock(2));
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
