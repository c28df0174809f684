// A board of the demo's "Puzzles" page left while a move of the player's plays (a ring, a band, a pipe, a
// wire or a train of gears turning, a pusher's push) by the page's arrow, a window close or a SIGTERM: the
// way out lands the move (the piece stands one step on, at rest) but the board is not won by it: not
// finished, no finish reported, not ticked on the page, and it plays on from there, its next move landing
// where a whole move leaves it. A skip whose show is under way when the arrow is clicked still
// finishes the board, as the skip, ticked on the page.
#include "demo_puzzles.h"

#include "minigames/beams/concentric_rings_minigame.h"
#include "minigames/beams/lantern_minigame.h"
#include "minigames/locks/gears_and_story_minigame.h"
#include "minigames/mazes/circuit_minigame.h"
#include "minigames/mazes/pipes_minigame.h"
#include "title/sort_minigame.h"

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace Tovik;
using namespace DemoTest;

namespace {

// The collections of the boards tried, as the page shows them, by name.
const PuzzlesCollection& Collection(const std::string& name)
{
    static const std::vector<PuzzlesCollection> collections{
        {1,
         "Title",
         "TitlePuzzles",
         "TitleScene",
         {"Cake", "Clock", "Labyrinth", "MineSlider", "Sort", "Magnets", "Gather", "Nodes", "Vampire",
          "Spell"}},
        {3,
         "Locks",
         "LocksPuzzles",
         "LocksScene",
         {"Buttons", "Dice", "Padlock", "DoorLock", "Wires", "DoorPuzzle", "Vending", "Picklock", "Rings",
          "Meter", "Icons", "Gears", "TrapDoor", "Symbols", "Circles", "Battery"}},
        {5,
         "Mazes",
         "MazesPuzzles",
         "MazesScene",
         {"Maze", "SlidingBlocks", "Pipes", "Circuit", "Lamps", "Sokoban"}},
        {9,
         "Gears",
         "GearsPuzzles",
         "GearsScene",
         {"Lantern", "Rings", "BallPath", "Beams", "Clockwork", "MusicBox", "Invitation"}}};
    for (const PuzzlesCollection& collection : collections)
        if (collection.name == name)
            return collection;
    return collections.front();
}

struct DemoMidMoveTest;

// A game whose move plays a while: the piece a click moves (clicked that far from its position), how far
// one move turns it (none for a piece that travels and comes back), whether its move is under way, and how
// the board stands at rest once a move has landed. A game with no piece plays no move of the player's that
// lasts; only its skip's show is tried.
struct MovingGame {
    const char* name;
    const PuzzlesCollection& collection;
    std::string game;
    std::function<std::shared_ptr<CWidget>(DemoMidMoveTest&)> piece = {};
    vec2 offset{0.0f, 0.0f};
    std::function<float(DemoMidMoveTest&)> step = {};
    std::function<bool(DemoMidMoveTest&)> moving = {};
    std::function<void(DemoMidMoveTest&)> atRest = {};
    // Whether the skip's show lasts a while (else the skip finishes the board at once).
    bool skipShows = true;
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
        if (MovingGames()[i].skipShows)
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
        {"TheRings",
         Collection("Gears"),
         "Rings",
         [](DemoMidMoveTest& t) { return t.InGame<CWidget>("Rings", "Outmost"); },
         {0.0f, -200.0f},
         [](DemoMidMoveTest& t) {
             auto game = t.InGame<CFishMinigame>("Rings");
             return game ? 6.2831855f / float(game->m_OutmostSteps) : 0.0f;
         },
         [](DemoMidMoveTest& t) {
             auto game = t.InGame<CFishMinigame>("Rings");
             return game && game->IsTurning();
         }},
        {"TheLantern",
         Collection("Gears"),
         "Lantern",
         [](DemoMidMoveTest& t) { return t.InGame<CWidget>("Lantern", "Top"); },
         {},
         [](DemoMidMoveTest& t) {
             auto band = t.InGame<CLanternPart>("Lantern", "Top");
             return band ? band->StateAngle() : 0.0f;
         },
         [](DemoMidMoveTest& t) {
             auto band = t.InGame<CLanternPart>("Lantern", "Top");
             return band && band->IsTurning();
         }},
        {"ThePipes",
         Collection("Mazes"),
         "Pipes",
         [](DemoMidMoveTest& t) -> std::shared_ptr<CWidget> {
             // The first pipe a click turns.
             for (int i = 0; i < 7; ++i)
                 if (auto pipe = t.InGame<CPipesElement>("Pipes", "Pipe" + std::to_string(i));
                     pipe && !pipe->m_IsFixed)
                     return pipe;
             return nullptr;
         },
         {},
         [](DemoMidMoveTest&) { return SQuarterTurn::kQuarter; },
         [](DemoMidMoveTest& t) {
             for (int i = 0; i < 7; ++i)
                 if (auto pipe = t.InGame<CPipesElement>("Pipes", "Pipe" + std::to_string(i));
                     pipe && pipe->IsTurning())
                     return true;
             return false;
         }},
        {"TheCircuit",
         Collection("Mazes"),
         "Circuit",
         [](DemoMidMoveTest& t) { return t.InGame<CWidget>("Circuit", "Wire1"); },
         {},
         [](DemoMidMoveTest&) { return SQuarterTurn::kQuarter; },
         [](DemoMidMoveTest& t) {
             auto wire = t.InGame<CCircuitConnector>("Circuit", "Wire1");
             return wire && wire->IsTurning();
         }},
        // The first gear turns the whole train a quarter, each gear rolling its window one picture on.
        {"TheGears",
         Collection("Locks"),
         "Gears",
         [](DemoMidMoveTest& t) { return t.InGame<CWidget>("Gears", "Gear1"); },
         {},
         [](DemoMidMoveTest&) { return SQuarterTurn::kQuarter; },
         [](DemoMidMoveTest& t) {
             for (int i = 1; i <= 3; ++i) {
                 auto gear = t.InGame<CGearGAS>("Gears", "Gear" + std::to_string(i));
                 auto window = t.InGame<CStoryPartGAS>("Gears", "Window" + std::to_string(i));
                 if ((gear && gear->IsTurning()) || (window && window->IsRolling()))
                     return true;
             }
             return false;
         },
         [](DemoMidMoveTest& t) {
             // Every gear of the train stands at a whole number of quarter turns from its start (upright).
             for (int i = 1; i <= 3; ++i) {
                 auto gear = t.InGame<CGearGAS>("Gears", "Gear" + std::to_string(i));
                 ASSERT_TRUE(gear);
                 const float quarters = gear->GetRotation() / SQuarterTurn::kQuarter;
                 EXPECT_NEAR(quarters, std::round(quarters), 1e-3f) << "gear " << i << " is off a quarter";
             }
         },
         false},
        // The pusher at the left of the top row: it hides while its bar crosses the board and comes back.
        {"ThePusher",
         Collection("Title"),
         "Sort",
         [](DemoMidMoveTest& t) { return t.InGame<CWidget>("Sort", "Left0"); },
         {28.0f, 30.0f},
         {},
         [](DemoMidMoveTest& t) {
             // On its way there or back.
             auto pusher = t.InGame<CSortMinigameOthers>("Sort", "Left0");
             return pusher && pusher->IsBusy();
         },
         [](DemoMidMoveTest& t) {
             auto game = std::dynamic_pointer_cast<CSortMinigame>(t.Game("Sort"));
             auto pusher = t.InGame<CSortMinigameOthers>("Sort", "Left0");
             ASSERT_TRUE(game && pusher);
             EXPECT_TRUE(pusher->IsVisible()) << "the pusher is shown";
             std::shared_ptr<CPanel> bar = pusher->m_pusherPanel.Lock();
             ASSERT_TRUE(bar);
             EXPECT_NEAR(bar->GetPosition().x, pusher->m_CorrectLocation.x, 1e-3f) << "its bar is home";
             EXPECT_NEAR(bar->GetPosition().y, pusher->m_CorrectLocation.y, 1e-3f) << "its bar is home";
             for (const auto& chip : game->GetChips()) {
                 const vec2 cell = game->CellPosition(chip->m_Matrix_x, chip->m_Matrix_y);
                 EXPECT_NEAR(chip->GetPosition().x, cell.x, 1e-3f) << chip->GetName() << " rests on its cell";
                 EXPECT_NEAR(chip->GetPosition().y, cell.y, 1e-3f) << chip->GetName() << " rests on its cell";
             }
         },
         false},
        {"TheLamps", Collection("Mazes"), "Lamps"},
        {"TheOldClock", Collection("Gears"), "Invitation"},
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
    const float step = Moving().step ? Moving().step(*this) : 0.0f;
    if (Moving().step) {
        ASSERT_GT(step, 0.0f);
    }
    // The piece stands that many moves on from where it stood before the first, at rest.
    auto expectAtRest = [&](int moves) {
        EXPECT_FALSE(Moving().moving(*this)) << "the move landed";
        if (Moving().step) {
            EXPECT_NEAR(std::fabs(TurnBetween(before, piece->GetRotation())),
                        std::fabs(TurnBetween(0.0f, float(moves) * step)), 1e-3f)
                << "the piece stands " << moves << " moves on";
        }
        if (Moving().atRest)
            Moving().atRest(*this);
    };
    ClickAt(piece->GetWorldPosition() + Moving().offset);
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
    ASSERT_NO_FATAL_FAILURE(expectAtRest(1));

    // The board plays on: a later click moves the piece again, and that move lands a whole move on.
    // (Two clicks on one spot within the double-click time are one double click.)
    Play(0.5);
    ClickAt(piece->GetWorldPosition() + Moving().offset);
    EXPECT_TRUE(Moving().moving(*this)) << "a later click moves the piece";
    ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return Moving().moving(*this); }));
    ASSERT_FALSE(game->IsFinished());
    ASSERT_NO_FATAL_FAILURE(expectAtRest(2));
    ASSERT_NO_FATAL_FAILURE(BackToThePage());
    EXPECT_FALSE(Tick(name)->IsVisibleInTree()) << "not ticked on the page";
}

INSTANTIATE_TEST_SUITE_P(EveryBoardWithAMoveThatLasts, DemoMidMoveTest, ::testing::ValuesIn(MidMoveCases()),
                         [](const ::testing::TestParamInfo<MidMoveCase>& info) {
                             return std::string(MovingGames()[info.param.game].name) + "_" +
                                    LeaveName(info.param.leave);
                         });

} // namespace
