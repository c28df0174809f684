// The minigame test kit on one small board: taps, drags and grabs at its pieces' screen positions (one piece
// under a moved, scaled and turned parent) reach the pieces through the real input routing; the frame loop
// stops once the board is idle and fails the test at its cap instead of hanging; a skip is checked to leave
// the board solved; a piece's place survives a save and load in both forms; the seed repeats the draws.
#include "minigame_kit.h"

#include "minigames/framework/minigame_object.h"
#include "platform/random.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kKitBoard = 59;

std::string KitGuid(int n)
{
    return Guid(kKitBoard, n);
}

// A piece to tap inside a frame that is moved, scaled and turned half round, a piece to drag, a piece to
// grab, a target to drop on and the probe the taps report to.
std::string KitMap()
{
    const std::string frame =
        Object("Frame", "CWidget", KitGuid(9),
               Property("Position", "150:150") + Property("Scale", "2:2") +
                   Property("Rotation", "3.14159274") + Property("Width", "10") + Property("Height", "10"),
               Object("Tap", "CMinigameObject", KitGuid(10), SquareAt(50, 25, 20)));
    const std::string pieces =
        frame +
        Object("Drag", "CMinigameObject", KitGuid(11),
               SquareAt(300, 100) + Property("Allow Drag", "1") + Property("Allow Tap", "0")) +
        Object("Grab", "CMinigameObject", KitGuid(12),
               SquareAt(500, 100) + Property("Allow Grab", "1") + Property("Allow Tap", "0"));
    return Map(Object("Board", "CHierarchyRoot", KitGuid(1), "",
                      Object("Game", "CTestMinigame", KitGuid(2),
                             Property("Width", "800") + Property("Height", "600") + Property("No Input", "1"),
                             pieces + EventLogs(kKitBoard, 3, {"OnFinished", "OnSkipped"})) +
                          Object("Target", "CWidget", KitGuid(20), SquareAt(300, 400)) +
                          Object("Probe", "CMgTriggerProbe", KitGuid(21), "")));
}

const vec2 kKitTarget{300.0f, 400.0f};
const vec2 kKitNowhere{700.0f, 500.0f};

} // namespace

class MinigameKitTest : public MinigameKit {
protected:
    std::shared_ptr<CTestMinigame> game;
    std::vector<std::string> tapped;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(KitMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CTestMinigame>("Board.Game");
        ASSERT_TRUE(game);
        tapped.clear();
        auto probe = Find<CMgTriggerProbe>("Board.Probe");
        probe->onNote = [this](const std::string& what) { tapped.push_back(what); };
        std::vector<std::shared_ptr<CMinigameObject>> pieces;
        CBaseMinigame::CollectMinigameObjects(game, pieces, probe, "Tapped");
        Start(game);
    }
    std::shared_ptr<CMinigameObject> Piece(const std::string& name)
    {
        return Find<CMinigameObject>(name == "Tap" ? "Board.Game.Frame.Tap" : "Board.Game." + name);
    }
};

TEST_F(MinigameKitTest, GesturesAtThePiecesScreenPositionsReachThemThroughTheInputRouting)
{
    // The tap piece's centre, under the turned and doubled frame, is far from its own position.
    const vec2 tapAt = ScreenPositionOf(Piece("Tap"));
    EXPECT_NEAR(tapAt.x, 50.0f, 0.01f);
    EXPECT_NEAR(tapAt.y, 100.0f, 0.01f);
    Tap(Piece("Tap"));
    EXPECT_EQ(tapped, std::vector<std::string>{"tapped Tap"});
    EXPECT_EQ(pointer, tapAt);

    Drag(Piece("Drag"), kKitTarget);
    EXPECT_EQ(ScreenPositionOf(Piece("Drag")), kKitTarget);
    EXPECT_EQ(Piece("Drag")->GetDropTarget(), map->FindObjectByPath("Board.Target"));

    Grab(Piece("Grab"), kKitNowhere);
    EXPECT_EQ(ScreenPositionOf(Piece("Grab")), kKitNowhere);
    EXPECT_FALSE(game->HasGrabCursor());
}

TEST_F(MinigameKitTest, TheFrameLoopStopsWhenIdleAndFailsAtItsCapInsteadOfHanging)
{
    int asked = 0;
    EXPECT_TRUE(UntilIdle([&asked] { return ++asked == 3; }));
    EXPECT_EQ(asked, 3);

    // A board that never becomes idle fails the test once the cap is reached.
    ::testing::TestPartResultArray failures;
    bool idle = true;
    asked = 0;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        idle = UntilIdle([&asked] { return ++asked < 0; }, 20);
    }
    EXPECT_FALSE(idle);
    EXPECT_EQ(asked, 21);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(failures.GetTestPartResult(0).message(), ::testing::HasSubstr("not idle after 20 frames"));
    // A game that plays no move is idle at once.
    EXPECT_TRUE(UntilIdle(game, 1));
}

TEST_F(MinigameKitTest, TheSkipCheckRaisesTheEventsAndAsksTheBoard)
{
    ExpectSolvedAfterSkip(game, [this] { return game->solves == 1; });
    EXPECT_EQ(RaisedEvents(), (std::vector<std::string>{"OnSkipped", "OnFinished"}));

    // A board that is not solved after its skip fails the check.
    Open(KitMap());
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        ExpectSolvedAfterSkip(game, [] { return false; });
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(failures.GetTestPartResult(0).message(), ::testing::HasSubstr("not in its solved state"));
}

TEST_F(MinigameKitTest, ADraggedPieceKeepsItsPlaceThroughASaveAndLoadInBothForms)
{
    Drag(Piece("Drag"), kKitTarget);
    std::vector<SaveForm> reopened;
    ExpectBoardSurvivesSaveAndLoad(
        [this] {
            const vec2 at = ScreenPositionOf(Piece("Drag"));
            return std::to_string(int(at.x)) + ":" + std::to_string(int(at.y));
        },
        [this, &reopened](const std::string& saved, SaveForm form) {
            reopened.push_back(form);
            Open(saved, form);
        });
    EXPECT_EQ(reopened, (std::vector<SaveForm>{SaveForm::Xml, SaveForm::Binary}));
    // The board loaded from the binary form plays on.
    Tap(Piece("Tap"));
    EXPECT_EQ(tapped, std::vector<std::string>{"tapped Tap"});
}

TEST_F(MinigameKitTest, TheSeedRepeatsTheDraws)
{
    Seed(42);
    const int first = RandomNumber(), second = RandomNumber();
    Seed(42);
    EXPECT_EQ(RandomNumber(), first);
    EXPECT_EQ(RandomNumber(), second);
}

} // namespace MinigameTest
