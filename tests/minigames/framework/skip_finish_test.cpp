// A skipped game always finishes: a game whose own solve leaves it unfinished is finished by the base, as
// skipped, once the skip's wait is over (its animations at an end, or the longest wait whatever runs), with a
// warning that names the map, the game and why (and what of its board still animated); the wait counts every
// animation of the board and only while the game runs, the board is left at rest, and a stage minigame waits
// for its skipped stage, however long that one's wait.
#include "../kit/minigame_kit.h"
#include "../start_boards.h"
#include "minigame_fixture.h"

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/stage_minigame.h"
#include "support/log_counter.h"
#include "support/map_xml.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace SkipFinish {

constexpr int kStranded = 46;
constexpr const char* kUnfinished = "the skip left the game unfinished";

// A stage minigame of two test minigames, each logging its events.
std::string StagesMap()
{
    std::string stages;
    for (int i = 0; i < 2; ++i)
        stages += Object("Stage" + std::to_string(i + 1), "CTestMinigame", Guid(kStranded, 10 + i),
                         Property("No Input", "1"));
    return Map(Object("Board", "CHierarchyRoot", Guid(kStranded, 1), "",
                      Object("Game", "CStageMinigame", Guid(kStranded, 2),
                             Property("No Input", "1") +
                                 Property("Minigames", Guid(kStranded, 10) + "|" + Guid(kStranded, 11)),
                             stages + EventLogs(kStranded, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace SkipFinish

class SkipFinishTest : public MinigameKit {
protected:
    std::shared_ptr<CTestMinigame> game;

    void OpenStranded(const std::string& children = "")
    {
        Load(StartBoards::OneGame(kStrandedGame, "CTestMinigame", "", children));
        game = Find<CTestMinigame>("Board.Game");
        ASSERT_TRUE(game);
        game->strandsOnSkip = true;
        Start(game);
    }
    // Runs the seconds in frames of a tenth of a second.
    void Run(float seconds) { Frames(int(seconds * 10.0f + 0.5f), 0.1f); }

    static constexpr int kStrandedGame = 47;
};

TEST_F(SkipFinishTest, AGameItsSolveLeavesUnfinishedIsFinishedAsSkippedOnceItsWaitIsOver)
{
    const struct {
        const char* what;
        bool animating;      // an animation of the base longer than the longest wait runs
        float stillRunning;  // seconds after the skip at which it still runs
        float finishedBy;    // seconds after the skip by which it is finished
        const char* because; // what the warning says of why
    } cases[] = {
        {"its animations at an end", false, CBaseMinigame::kSkipSettleTime - 0.5f,
         CBaseMinigame::kSkipSettleTime + CBaseMinigame::kSkipQuietTime + 0.5f,
         "its solve did not bring it to its finish"},
        {"an animation still running", true, CBaseMinigame::kSkipSettleTime + 10.0f,
         CBaseMinigame::kSkipLongestWait + 0.5f, "its animations still ran"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ErrorLogCounter log(nullptr, LOG_WARNING);
        ASSERT_NO_FATAL_FAILURE(OpenStranded());
        if (c.animating)
            game->AddRotator(game, 1.0f, 10.0f * CBaseMinigame::kSkipLongestWait, 0.0f);
        EventLog().clear();
        game->RequestSkip();
        EXPECT_EQ(game->solves, 1);
        Run(c.stillRunning);
        EXPECT_FALSE(game->IsFinished());
        EXPECT_EQ(log.count({SkipFinish::kUnfinished}), 0) << log.last();
        Run(c.finishedBy - c.stillRunning);
        EXPECT_TRUE(game->IsFinished());
        EXPECT_FALSE(game->IsActive());
        EXPECT_EQ(Raised("OnSkipped"), 1);
        EXPECT_EQ(Raised("OnFinished"), 1);
        EXPECT_EQ(log.count({"map '" + map->GetName() + "', 'Game': " + SkipFinish::kUnfinished, c.because,
                             "it is finished as skipped"}),
                  1)
            << log.last();
    }
}

// The wait counts every animation of the board, not only the base's forwarders: a piece fading on its own
// holds it (the game is not cut while its board still moves), and a board the base finishes is left at
// rest, the warning naming what still ran.
TEST_F(SkipFinishTest, APieceAnimatingOnItsOwnHoldsTheWaitAndAForcedFinishLeavesTheBoardAtRest)
{
    const struct {
        const char* what;
        float fade;          // seconds the piece fades over, from the skip on
        float stillRunning;  // seconds after the skip at which the game still runs
        float finishedBy;    // seconds after the skip by which it is finished
        const char* because; // what the warning says of why
    } cases[] = {
        {"a fade longer than the wait's settle time", CBaseMinigame::kSkipSettleTime + 5.0f,
         CBaseMinigame::kSkipSettleTime + 4.0f,
         CBaseMinigame::kSkipSettleTime + 5.0f + CBaseMinigame::kSkipQuietTime + 0.5f,
         "its solve did not bring it to its finish"},
        {"a fade longer than the longest wait", 10.0f * CBaseMinigame::kSkipLongestWait,
         CBaseMinigame::kSkipLongestWait - 1.0f, CBaseMinigame::kSkipLongestWait + 0.5f,
         "its animations still ran: 'Piece' (CWidget)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ErrorLogCounter log(nullptr, LOG_WARNING);
        ASSERT_NO_FATAL_FAILURE(OpenStranded(Object("Piece", "CWidget", Guid(kStrandedGame, 10),
                                                    SquareAt(300, 300) + Property("No Input", "1"))));
        auto piece = Find<CWidget>("Board.Game.Piece");
        ASSERT_TRUE(piece);
        piece->FadeOut(c.fade);
        game->RequestSkip();
        Run(c.stillRunning);
        EXPECT_FALSE(game->IsFinished()) << "cut while its board still moved";
        Run(c.finishedBy - c.stillRunning);
        EXPECT_TRUE(game->IsFinished());
        EXPECT_FALSE(piece->IsFading()) << "the board moves on after its finish";
        EXPECT_FALSE(game->FindAnimatedPart());
        EXPECT_EQ(log.count({"map '" + map->GetName() + "', 'Game': " + SkipFinish::kUnfinished, c.because,
                             "it is finished as skipped"}),
                  1)
            << log.last();
    }
}

TEST_F(SkipFinishTest, ASkipAskedForAgainDoesNotPutTheWaitOff)
{
    ErrorLogCounter log(nullptr, LOG_WARNING);
    ASSERT_NO_FATAL_FAILURE(OpenStranded());
    game->RequestSkip();
    Run(CBaseMinigame::kSkipSettleTime - 1.0f);
    game->RequestSkip(); // the cheat keys, say
    Run(CBaseMinigame::kSkipQuietTime + 1.5f);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(log.count({SkipFinish::kUnfinished}), 1) << log.last();
}

TEST_F(SkipFinishTest, TheWaitCountsOnlyWhileTheGameRuns)
{
    ErrorLogCounter log(nullptr, LOG_WARNING);
    ASSERT_NO_FATAL_FAILURE(OpenStranded());
    game->RequestSkip();
    game->PauseGame();
    Run(2.0f * CBaseMinigame::kSkipSettleTime);
    EXPECT_FALSE(game->IsFinished()) << "a paused game is finished by nothing";
    game->StartGame();
    Run(CBaseMinigame::kSkipSettleTime - 1.0f);
    EXPECT_FALSE(game->IsFinished());
    Run(CBaseMinigame::kSkipQuietTime + 1.5f);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(log.count({SkipFinish::kUnfinished}), 1) << log.last();
}

TEST_F(SkipFinishTest, AGameWhoseFinishEndsItItsOwnWayIsToldToFinishOnce)
{
    ErrorLogCounter log(nullptr, LOG_WARNING);
    ASSERT_NO_FATAL_FAILURE(OpenStranded());
    game->endsItsOwnWay = true;
    game->RequestSkip();
    Run(3.0f * CBaseMinigame::kSkipLongestWait);
    EXPECT_EQ(game->ownEnds, 1);
    EXPECT_EQ(log.count({SkipFinish::kUnfinished}), 1) << log.last();
}

TEST_F(SkipFinishTest, AStageMinigameWaitsForItsSkippedStageHoweverLongThatOnesWait)
{
    ErrorLogCounter log(nullptr, LOG_WARNING);
    Load(SkipFinish::StagesMap());
    auto stages = Find<CStageMinigame>("Board.Game");
    auto first = Find<CTestMinigame>("Board.Game.Stage1");
    ASSERT_TRUE(stages && first);
    first->strandsOnSkip = true;
    Start(stages);
    ASSERT_TRUE(first->IsActive());
    // The stage's animation outlasts its wait: the stage minigame, which runs none, waits with it.
    first->AddRotator(first, 1.0f, 10.0f * CBaseMinigame::kSkipLongestWait, 0.0f);
    stages->RequestSkip();
    EXPECT_EQ(first->solves, 1);
    Run(CBaseMinigame::kSkipSettleTime + CBaseMinigame::kSkipQuietTime + 1.0f);
    EXPECT_FALSE(stages->IsFinished());
    EXPECT_FALSE(first->IsFinished());
    Run(CBaseMinigame::kSkipLongestWait - CBaseMinigame::kSkipSettleTime);
    EXPECT_TRUE(first->IsFinished());
    EXPECT_TRUE(stages->IsFinished());
    EXPECT_EQ(Raised("OnSkipped"), 1);
    EXPECT_EQ(Raised("OnFinished"), 1);
    // Only the stage its solve left unfinished is named.
    EXPECT_EQ(log.count({SkipFinish::kUnfinished}), 1) << log.last();
    EXPECT_EQ(log.count({"'Stage1': ", SkipFinish::kUnfinished}), 1) << log.last();
}

} // namespace MinigameTest
