// A board of the demo's "Puzzles" page left while a move of the player's plays (a ring, a band, a pipe or a
// wire turning) by the page's arrow, a window close or a SIGTERM: the way out lands the move (the piece
// stands one step on, at rest) but the board is not won by it: not finished, no finish reported, not ticked
// on the page, and it plays on from there. A skip whose show is under way when the arrow is clicked still
// finishes the board, as the skip, ticked on the page.
#include "demo_puzzles.h"

#include "minigames/beams/concentric_rings_minigame.h"
#include "minigames/beams/lantern_minigame.h"
#include "minigames/mazes/circuit_minigame.h"
#include "minigames/mazes/pipes_minigame.h"

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace Tovik;
using namespace DemoTest;

namespace {

const PuzzlesCollection& Gears()
{
    static const PuzzlesCollection gears{
        9,
        "Gears",
        "GearsPuzzles",
        "GearsScene",
        {"Lantern", "Rings", "BallPath", "Beams", "Clockwork", "MusicBox", "Invitation"}};
    return gears;
}

const PuzzlesCollection& Mazes()
{
    static const PuzzlesCollection mazes{5,
                                         "Mazes",
                                         "MazesPuzzles",
                                         "MazesScene",
                                         {"Maze", "SlidingBlocks", "Pipes", "Circuit", "Lamps", "Sokoban"}};
    return mazes;
}

struct DemoMidMoveTest;

// A game whose move plays a while: the piece a click turns (clicked that far above its position), how far
// one move turns it, and whether its move is under way. A game with no piece plays no move of the player's
// that lasts; only its skip's show is tried.
struct MovingGame {
    const char* name;
    const PuzzlesCollection& collection;
    std::string game;
    std::function<std::shared_ptr<CWidget>(DemoMidMoveTest&)> piece = {};
    float above = 0.0f;
    std::function<float(DemoMidMoveTest&)> step = {};
    std::function<bool(DemoMidMoveTest&)> moving = {};
};

const std::vector<MovingGame>& MovingGames();

// How the board is left: in the middle of a move of the player's (by the arrow, the window closed, a
// SIGTERM), or in the middle of the skip's show by the arrow.
enum class Leave { TheArrow, TheWindowClosed, ASignal, TheSkipThenTheArrow };

const char* LeaveName(Leave leave)
{
    switch (leave) {
    case Leave::TheArrow:
        return "ByTheArrow";
    case Leave::TheWindowClosed:
        return "ByTheWindowClosed";
    case Leave::ASignal:
        return "ByASignal";
    case Leave::TheSkipThenTheArrow:
        break;
    }
    return "InTheSkipByTheArrow";
}

struct MidMoveCase {
    size_t game;
    Leave leave;
};

void PrintTo(const MidMoveCase& c, std::ostream* os)
{
    *os << MovingGames()[c.game].name << " " << LeaveName(c.leave);
}

std::vector<MidMoveCase> MidMoveCases()
{
    std::vector<MidMoveCase> cases;
    for (size_t i = 0; i < MovingGames().size(); ++i) {
        if (MovingGames()[i].piece)
            for (Leave leave : {Leave::TheArrow, Leave::TheWindowClosed, Leave::ASignal})
                cases.push_back({i, leave});
        cases.push_back({i, Leave::TheSkipThenTheArrow});
    }
    return cases;
}

struct DemoMidMoveTest : DemoPuzzlesFixture, ::testing::WithParamInterface<MidMoveCase> {
    DemoMidMoveTest() : DemoPuzzlesFixture(Moving().collection) {}

    static const MovingGame& Moving() { return MovingGames()[GetParam().game]; }
    int IndexOfTheGame() const
    {
        for (int i = 0; i < GameCount(); ++i)
            if (collection.games[size_t(i)] == Moving().game)
                return i;
        return -1;
    }
    // The finishes reported other than the leave's cancel.
    static size_t Wins(const FinishRecorder& recorder)
    {
        size_t wins = 0;
        for (int finish : recorder.finishes)
            wins += finish != CBaseMinigame::kResultCancel;
        return wins;
    }
    // The turn between the two angles, within half a turn either way.
    static float TurnBetween(float from, float to)
    {
        constexpr float kFull = 6.2831855f;
        float turn = std::fmod(to - from, kFull);
        if (turn > kFull / 2)
            turn -= kFull;
        if (turn < -kFull / 2)
            turn += kFull;
        return turn;
    }
};

const std::vector<MovingGame>& MovingGames()
{
    static const std::vector<MovingGame> games{
        {"TheRings", Gears(), "Rings",
         [](DemoMidMoveTest& t) { return t.InGame<CWidget>("Rings", "Outmost"); }, 200.0f,
         [](DemoMidMoveTest& t) {
             auto game = t.InGame<CFishMinigame>("Rings");
             return game ? 6.2831855f / float(game->m_OutmostSteps) : 0.0f;
         },
         [](DemoMidMoveTest& t) {
             auto game = t.InGame<CFishMinigame>("Rings");
             return game && game->IsTurning();
         }},
        {"TheLantern", Gears(), "Lantern",
         [](DemoMidMoveTest& t) { return t.InGame<CWidget>("Lantern", "Top"); }, 0.0f,
         [](DemoMidMoveTest& t) {
             auto band = t.InGame<CLanternPart>("Lantern", "Top");
             return band ? band->StateAngle() : 0.0f;
         },
         [](DemoMidMoveTest& t) {
             auto band = t.InGame<CLanternPart>("Lantern", "Top");
             return band && band->IsTurning();
         }},
        {"ThePipes", Mazes(), "Pipes",
         [](DemoMidMoveTest& t) -> std::shared_ptr<CWidget> {
             // The first pipe a click turns.
             for (int i = 0; i < 7; ++i)
                 if (auto pipe = t.InGame<CPipesElement>("Pipes", "Pipe" + std::to_string(i));
                     pipe && !pipe->m_IsFixed)
                     return pipe;
             return nullptr;
         },
         0.0f, [](DemoMidMoveTest&) { return SQuarterTurn::kQuarter; },
         [](DemoMidMoveTest& t) {
             for (int i = 0; i < 7; ++i)
                 if (auto pipe = t.InGame<CPipesElement>("Pipes", "Pipe" + std::to_string(i));
                     pipe && pipe->IsTurning())
                     return true;
             return false;
         }},
        {"TheCircuit", Mazes(), "Circuit",
         [](DemoMidMoveTest& t) { return t.InGame<CWidget>("Circuit", "Wire1"); }, 0.0f,
         [](DemoMidMoveTest&) { return SQuarterTurn::kQuarter; },
         [](DemoMidMoveTest& t) {
             auto wire = t.InGame<CCircuitConnector>("Circuit", "Wire1");
             return wire && wire->IsTurning();
         }},
        {"TheLamps", Mazes(), "Lamps"},
        {"TheOldClock", Gears(), "Invitation"},
    };
    return games;
}

TEST_P(DemoMidMoveTest, ABoardLeftInTheMiddleOfAMoveLandsItAndIsNotWon)
{
    const int index = IndexOfTheGame();
    ASSERT_GE(index, 0);
    const std::string& name = Moving().game;
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    FinishRecorder recorder;
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(index));
    std::shared_ptr<CBaseMinigame> game = Game(name);
    ASSERT_TRUE(game);
    const Leave leave = GetParam().leave;

    if (leave == Leave::TheSkipThenTheArrow) {
        // The skip button in the HUD's top left corner takes clicks once its ten seconds have charged; its
        // show has begun and not ended when the arrow is clicked.
        Play(10.5);
        Click(80, 40);
        Play(0.1);
        ASSERT_TRUE(game->FindAnimatedPart()) << "the skip's show is under way";
        ASSERT_FALSE(game->IsFinished());
        ASSERT_NO_FATAL_FAILURE(BackToThePage());
        EXPECT_TRUE(game->IsFinished()) << "the skip under way finished the board";
        ASSERT_EQ(Wins(recorder), 1u);
        EXPECT_EQ(recorder.finishes.front(), CBaseMinigame::kResultSkip);
        EXPECT_TRUE(Tick(name)->IsVisibleInTree());
        return;
    }

    std::shared_ptr<CWidget> piece = Moving().piece(*this);
    ASSERT_TRUE(piece);
    const std::string piecePath = piece->GetName();
    const float before = piece->GetRotation();
    const float step = Moving().step(*this);
    ASSERT_GT(step, 0.0f);
    ClickAt(piece->GetWorldPosition() - vec2{0.0f, Moving().above});
    ASSERT_TRUE(Moving().moving(*this)) << "the click set the move going";
    ASSERT_FALSE(game->IsFinished());
    switch (leave) {
    case Leave::TheArrow:
        ASSERT_NO_FATAL_FAILURE(BackToThePage());
        EXPECT_EQ(Wins(recorder), 0u) << "no finish but the leave's cancel is reported";
        EXPECT_FALSE(Tick(name)->IsVisibleInTree()) << "not ticked on the page";
        ASSERT_NO_FATAL_FAILURE(EnterTheGame(index));
        game = Game(name);
        break;
    case Leave::TheWindowClosed:
    case Leave::ASignal:
        ASSERT_NO_FATAL_FAILURE(
            EndAndStartAgain(leave == Leave::ASignal ? GameEnd::ASignal : GameEnd::TheWindowClosed));
        // The menu's "Puzzles" button leads back into a game the player left unfinished.
        Click(72 + 120, 400 + 40);
        for (int frames = 0; CurrentNode() == "MainMenu" && frames < 300; ++frames)
            Play(1.0 / 60);
        Play(0.5);
        if (CurrentNode() == "PuzzlesPage") {
            ADD_FAILURE() << "the menu led to the page, not back into the game left unfinished";
            ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
            ASSERT_NO_FATAL_FAILURE(EnterTheGame(index));
        }
        ASSERT_EQ(CurrentNode(), NodeOf(name));
        game = Game(name);
        piece = InGame<CWidget>(name, piecePath);
        ASSERT_TRUE(game && piece);
        break;
    case Leave::TheSkipThenTheArrow:
        break;
    }
    EXPECT_FALSE(game->IsFinished()) << "the board is not won by a move that did not solve it";
    EXPECT_TRUE(game->IsRunning());
    EXPECT_FALSE(Moving().moving(*this)) << "the move landed";
    EXPECT_NEAR(std::fabs(TurnBetween(before, piece->GetRotation())), step, 1e-3f)
        << "the piece stands one move on";
    ASSERT_NO_FATAL_FAILURE(BackToThePage());
    EXPECT_FALSE(Tick(name)->IsVisibleInTree()) << "not ticked on the page";
}

INSTANTIATE_TEST_SUITE_P(EveryBoardWithAMoveThatLasts, DemoMidMoveTest, ::testing::ValuesIn(MidMoveCases()),
                         [](const ::testing::TestParamInfo<MidMoveCase>& info) {
                             return std::string(MovingGames()[info.param.game].name) + "_" +
                                    LeaveName(info.param.leave);
                         });

} // namespace
