// Boards of the demo's "Puzzles" page played a while by real clicks and drags, then the game ended (its
// window closed, or quit from the menu) and started again: the Puzzles button (or the page) leads back into
// the board as the player left it, every piece on its cell and turned as it was, and the rest of the
// moves that win the board from there wins it by play, ticked on the page.
#include "demo_puzzles.h"

#include "minigames/boards/memo_gate_minigame.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/mazes/maze_minigame.h"
#include "minigames/mazes/slider_minigame.h"
#include "minigames/mazes/sokoban_minigame.h"
#include "widgets/panel.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace Tovik;
using namespace DemoTest;

namespace DemoPlayedRestart {

const PuzzlesCollection kMazes{5,
                               "Mazes",
                               "MazesPuzzles",
                               "MazesScene",
                               {"Maze", "SlidingBlocks", "Pipes", "Circuit", "Lamps", "Sokoban"}};

const PuzzlesCollection kBoards{13,
                                "Boards",
                                "BoardsPuzzles",
                                "BoardsScene",
                                {"Untangle", "FindPath", "Ladder", "MapWalk", "Harbour", "RollingBalls",
                                 "ClawMachine", "BallDrop", "Picross", "MemoGate", "Tableware"},
                                {"", "", "LadderPuzzles", "", "", "", "", "", "", "", ""}};

struct DemoPlayedRestartTest;

// A board: its game, the moves played before the game ends and the rest that wins it from there, and
// how its pieces stand (a line a piece: its name, its cell or place, its turn).
struct PlayedBoard {
    const char* name;
    const PuzzlesCollection& collection;
    std::string game;
    std::function<void(DemoPlayedRestartTest&)> firstMoves;
    std::function<void(DemoPlayedRestartTest&)> restOfTheMoves;
    std::function<std::string(DemoPlayedRestartTest&)> pieces;
};

const std::vector<PlayedBoard>& PlayedBoards();

// How the game ends while the board is played: the window closed (the Puzzles button then leads back into
// the board), or quit from the menu (the board then entered from the page).
enum class End { TheWindowClosed, QuitFromTheMenu };

struct PlayedCase {
    size_t board;
    End end;
};

void PrintTo(const PlayedCase& c, std::ostream* os)
{
    *os << PlayedBoards()[c.board].name << (c.end == End::TheWindowClosed ? " window closed" : " quit");
}

// Where the boards stand (demo/art/puzzles_mazes.py).
constexpr float kBedX = 312, kBedY = 264, kBedCell = 80;
constexpr float kFlowerbedX = 232, kFlowerbedY = 184, kFlowerbedCell = 80;
constexpr float kMazeX = 272, kMazeY = 104, kMazeCell = 80;

struct DemoPlayedRestartTest : DemoPuzzlesFixture, ::testing::WithParamInterface<PlayedCase> {
    DemoPlayedRestartTest() : DemoPuzzlesFixture(Board().collection) {}

    static const PlayedBoard& Board() { return PlayedBoards()[GetParam().board]; }
    int IndexOfTheGame() const
    {
        for (int i = 0; i < GameCount(); ++i)
            if (collection.games[size_t(i)] == Board().game)
                return i;
        return -1;
    }
    // A line of a piece: its name, the cell or the point it stands on and its turn, rounded.
    static std::string PieceLine(const std::string& name, float x, float y, float turn)
    {
        char line[160];
        std::snprintf(line, sizeof line, "%s at %.1f:%.1f turned %.2f\n", name.c_str(), double(x), double(y),
                      double(turn));
        return line;
    }

    // ---- the gardener's flowerbed (the Sokoban) --------------------------------------------------------

    // The gardener's steps of the board's solution, each a click on the cell beside him (a walk, or a push
    // of the pot there): from step first, count of them.
    void StepTheGardener(size_t first, size_t count)
    {
        static const int steps[] = {0, 0, 0, 3, 3, 2, 3, 2, 1, 2, 2, 3, 2, 1, 2, 1, 0};
        const int dc[4] = {1, 0, -1, 0}, dr[4] = {0, 1, 0, -1};
        std::shared_ptr<CBaseMinigame> game = Game("Sokoban");
        ASSERT_TRUE(game);
        int c = 3, r = 4;
        for (size_t i = 0; i < first + count && i < std::size(steps); ++i) {
            c += dc[steps[i]];
            r += dr[steps[i]];
            if (i < first)
                continue;
            ASSERT_FALSE(game->IsFinished());
            ClickAt(vec2{kFlowerbedX + (float(c) + 0.5f) * kFlowerbedCell,
                         kFlowerbedY + (float(r) + 0.5f) * kFlowerbedCell});
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->IsBusy(); }));
            Play(0.5); // two clicks on one spot within the double-click time are one double click
        }
    }
    std::string SokobanPieces()
    {
        std::string said;
        std::vector<std::weak_ptr<CSokobanObject>> pieces;
        if (std::shared_ptr<CBaseMinigame> game = Game("Sokoban"))
            CollectInSubtreeOfClass(game, pieces);
        for (const std::weak_ptr<CSokobanObject>& entry : pieces)
            if (std::shared_ptr<CSokobanObject> piece = entry.lock();
                piece && piece->GetObjectType() != CSokobanObject::kCell) {
                said += PieceLine(piece->GetName(), float(piece->m_position.column),
                                  float(piece->m_position.row), piece->GetRotation());
                const vec2 at = piece->GetWorldPosition();
                said += PieceLine(piece->GetName() + " drawn", at.x, at.y, piece->GetRotation());
            }
        return said.empty() ? "no pieces\n" : said;
    }

    // ---- the gardener sent through the hedges (the maze) ----------------------------------------------

    // The arrows of the board's solution, each a cell and the clicks that turn its arrow the way it points:
    // from arrow first, count of them.
    void LayTheArrows(size_t first, size_t count)
    {
        static const int arrows[][3] = {{2, 1, 1}, {2, 4, 3}, {4, 4, 3}, {4, 2, 1}, {4, 6, 2}, {2, 6, 3}};
        for (size_t i = first; i < first + count && i < std::size(arrows); ++i)
            for (int click = 0; click < arrows[i][2]; ++click) {
                ASSERT_FALSE(Game("Maze")->IsFinished());
                ClickAt(vec2{kMazeX + (float(arrows[i][0]) + 0.5f) * kMazeCell,
                             kMazeY + (float(arrows[i][1]) + 0.5f) * kMazeCell});
                Play(0.5); // two clicks on one spot within the double-click time are one double click
            }
    }
    void LayTheRestAndGo()
    {
        ASSERT_NO_FATAL_FAILURE(LayTheArrows(3, 3));
        ClickOn(InGame<CWidget>("Maze", "GO"));
    }
    std::string MazePieces()
    {
        auto game = std::dynamic_pointer_cast<CMazeMinigame>(Game("Maze"));
        if (!game)
            return "no maze\n";
        std::string said;
        for (size_t r = 0; r < game->GetRowCount(); ++r)
            for (size_t c = 0; c < game->GetColumnCount(); ++c) {
                std::shared_ptr<CMazeBlock> cell = game->CellAt(int(c), int(r));
                if (std::shared_ptr<CWidget> arrow = cell ? cell->arrowWidget.lock() : nullptr) {
                    said += PieceLine("arrow pointing " + std::to_string(cell->direction), float(c), float(r),
                                      arrow->GetRotation());
                    const vec2 at = arrow->GetWorldPosition();
                    said += PieceLine("arrow drawn", at.x, at.y, arrow->GetRotation());
                }
            }
        std::vector<std::weak_ptr<CPanel>> shown;
        CollectInSubtreeOfClass(game, shown);
        int arrowsShown = 0;
        for (const std::weak_ptr<CPanel>& entry : shown)
            if (std::shared_ptr<CPanel> widget = entry.lock();
                widget && widget->IsVisibleInTree() && widget->GetTextureName() == "mz_arrow.png")
                ++arrowsShown;
        said += std::to_string(arrowsShown) + " arrows shown\n";
        if (std::shared_ptr<CWidget> gardener = InGame<CWidget>("Maze", "Gardener")) {
            const vec2 at = gardener->GetWorldPosition();
            said += PieceLine("Gardener", at.x, at.y, gardener->GetRotation());
        }
        return said;
    }

    // ---- the pots on the flowerbed (the sliding blocks) ------------------------------------------------

    vec2 BedCentre(int c, int r) const
    {
        return {kBedX + (float(c) + 0.5f) * kBedCell, kBedY + (float(r) + 0.5f) * kBedCell};
    }
    // The pots' slides of the board's solution: from slide first, count of them.
    void SlideThePots(size_t first, size_t count)
    {
        static const int slides[][4] = {{2, 0, 4, 0}, {4, 0, 4, 2}, {0, 0, 4, 0}, {4, 0, 4, 1}};
        for (size_t i = first; i < first + count && i < std::size(slides); ++i) {
            const auto& [c0, r0, c1, r1] = slides[i];
            ASSERT_FALSE(Game("SlidingBlocks")->IsFinished());
            DragFromTo(BedCentre(c0, r0), BedCentre(c1, r1));
            Play(0.2);
        }
    }
    std::string SliderPieces()
    {
        std::string said;
        auto game = std::dynamic_pointer_cast<CSliderMinigame>(Game("SlidingBlocks"));
        if (!game || !game->GetBoard())
            return "no board\n";
        std::vector<std::weak_ptr<CSliderBlock>> blocks;
        CollectInSubtreeOfClass(game->GetBoard(), blocks);
        for (const std::weak_ptr<CSliderBlock>& entry : blocks)
            if (std::shared_ptr<CSliderBlock> block = entry.lock()) {
                const auto [c, r] = game->GetBoard()->PointToGrid(block->m_cachedPosition);
                said += PieceLine(block->GetName(), float(c), float(r), block->GetRotation());
                const vec2 at = block->GetWorldPosition();
                said += PieceLine(block->GetName() + " drawn", at.x, at.y, block->GetRotation());
            }
        return said;
    }
    // ---- the gems of the old gate (the memory gate) ----------------------------------------------------

    std::shared_ptr<CMemoGateMinigame> MemoGate() const
    {
        return std::dynamic_pointer_cast<CMemoGateMinigame>(Game("MemoGate"));
    }
    // The gems shown in their sockets let go by the button, to rest on the cobbles; then the one on top
    // carried into the socket it glowed in.
    void LetTheGemsGoAndCarryOneHome()
    {
        auto game = MemoGate();
        ASSERT_TRUE(game);
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->QueuedSteps() > 0; }));
        ClickOn(InGame<CWidget>("MemoGate", "LetGo"));
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return GemsMoving(); }));
        ASSERT_FALSE(game->GetGems().empty());
        ASSERT_NO_FATAL_FAILURE(CarryHome(game->GetGems().back()));
    }
    bool GemsMoving() const
    {
        for (const auto& gem : MemoGate()->GetGems())
            if (gem->IsMoving())
                return true;
        return false;
    }
    void CarryHome(const std::shared_ptr<CMemoGem>& gem)
    {
        ASSERT_TRUE(gem && gem->GetHomeSlot());
        DragFromTo(gem->GetWorldPosition(), gem->GetHomeSlot()->GetWorldPosition());
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return GemsMoving(); }));
        EXPECT_TRUE(gem->IsInOwnSlot()) << gem->GetName();
    }
    // The gems still out carried home, the one made last (on top) first.
    void CarryTheRestHome()
    {
        const auto gems = MemoGate()->GetGems();
        for (auto gem = gems.rbegin(); gem != gems.rend(); ++gem)
            if (!(*gem)->IsInOwnSlot()) {
                ASSERT_NO_FATAL_FAILURE(CarryHome(*gem));
            }
    }
    std::string Gems()
    {
        std::string said;
        for (const auto& gem : MemoGate()->GetGems()) {
            const vec2 at = gem->GetWorldPosition();
            const std::shared_ptr<CWidget> home = gem->GetHomeSlot();
            said += PieceLine(gem->GetName() + " (" + gem->GetTextureName() + ") of " +
                                  (home ? home->GetName() : "no socket") +
                                  (gem->IsInOwnSlot() ? ", home" : ", out"),
                              at.x, at.y, gem->GetRotation());
        }
        return said.empty() ? "no gems\n" : said;
    }
};

const std::vector<PlayedBoard>& PlayedBoards()
{
    static const std::vector<PlayedBoard> boards{
        {"TheGardenersFlowerbed", kMazes, "Sokoban",
         [](DemoPlayedRestartTest& t) { t.StepTheGardener(0, 5); },
         [](DemoPlayedRestartTest& t) { t.StepTheGardener(5, 12); },
         [](DemoPlayedRestartTest& t) { return t.SokobanPieces(); }},
        {"TheGardenerThroughTheHedges", kMazes, "Maze",
         [](DemoPlayedRestartTest& t) { t.LayTheArrows(0, 3); },
         [](DemoPlayedRestartTest& t) { t.LayTheRestAndGo(); },
         [](DemoPlayedRestartTest& t) { return t.MazePieces(); }},
        {"ThePotsOnTheFlowerbed", kMazes, "SlidingBlocks",
         [](DemoPlayedRestartTest& t) { t.SlideThePots(0, 2); },
         [](DemoPlayedRestartTest& t) { t.SlideThePots(2, 2); },
         [](DemoPlayedRestartTest& t) { return t.SliderPieces(); }},
        {"TheGemsOfTheOldGate", kBoards, "MemoGate",
         [](DemoPlayedRestartTest& t) { t.LetTheGemsGoAndCarryOneHome(); },
         [](DemoPlayedRestartTest& t) { t.CarryTheRestHome(); },
         [](DemoPlayedRestartTest& t) { return t.Gems(); }},
    };
    return boards;
}

std::vector<PlayedCase> PlayedCases()
{
    std::vector<PlayedCase> cases;
    for (size_t i = 0; i < PlayedBoards().size(); ++i)
        for (End end : {End::TheWindowClosed, End::QuitFromTheMenu})
            cases.push_back({i, end});
    return cases;
}

TEST_P(DemoPlayedRestartTest, ABoardPlayedComesBackAsLeftAfterARestartAndIsWonFromThere)
{
    const int index = IndexOfTheGame();
    ASSERT_GE(index, 0);
    const std::string& name = Board().game;
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(index));
    const std::string atTheStart = Board().pieces(*this);
    ASSERT_NO_FATAL_FAILURE(Board().firstMoves(*this));
    Play(0.5);
    const std::string asLeft = Board().pieces(*this);
    ASSERT_NE(asLeft, atTheStart) << "the first moves move the board";
    ASSERT_FALSE(Game(name)->IsFinished());

    if (GetParam().end == End::TheWindowClosed) {
        ASSERT_NO_FATAL_FAILURE(EndAndStartAgain(GameEnd::TheWindowClosed));
        ASSERT_NO_FATAL_FAILURE(BackIntoTheGameLeft(name));
    } else {
        ASSERT_NO_FATAL_FAILURE(QuitAndEnterAgain(index));
    }
    Play(0.5);
    EXPECT_EQ(Board().pieces(*this), asLeft) << "the board comes back as the player left it";
    EXPECT_FALSE(Game(name)->IsFinished());

    FinishRecorder recorder;
    ASSERT_NO_FATAL_FAILURE(Board().restOfTheMoves(*this));
    ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !Game(name)->IsFinished(); }));
    ASSERT_EQ(recorder.finishes.size(), 1u) << "the rest of the moves wins the board";
    EXPECT_NE(recorder.finishes.back(), CBaseMinigame::kResultSkip);
    ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
    EXPECT_TRUE(Tick(name)->IsVisibleInTree());
}

INSTANTIATE_TEST_SUITE_P(PlayedBoards, DemoPlayedRestartTest, ::testing::ValuesIn(PlayedCases()),
                         [](const ::testing::TestParamInfo<PlayedCase>& info) {
                             return std::string(PlayedBoards()[info.param.board].name) +
                                    (info.param.end == End::TheWindowClosed ? "_WindowClosed" : "_Quit");
                         });

} // namespace DemoPlayedRestart
