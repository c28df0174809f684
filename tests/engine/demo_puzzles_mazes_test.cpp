// The mazes collection on the demo's "Puzzles" page, played through the real shell with real clicks and
// drags: each game opens from the page in the collection's map (loaded once for the whole test), plays
// through real input to its end (a finish that the skip did not make) and shows its tick on the page; the
// fast-forward's solve finishes each game.
#include "demo_puzzles.h"

#include "minigames/mazes/circuit_minigame.h"
#include "minigames/mazes/lamps_minigame.h"
#include "minigames/mazes/maze_minigame.h"
#include "minigames/mazes/pipes_minigame.h"
#include "minigames/mazes/slider_minigame.h"
#include "minigames/mazes/sokoban_minigame.h"

#include <iterator>

using namespace Tovik;
using namespace DemoTest;

namespace {

const char* const kMazesGames[] = {"Maze", "SlidingBlocks", "Pipes", "Circuit", "Lamps", "Sokoban"};

// Where the boards stand (demo/art/puzzles_mazes.py).
constexpr float kMazeCell = 80;
constexpr float kBedX = 312, kBedY = 264, kBedCell = 80;
constexpr float kPipesX = 352, kPipesY = 224, kPipeCell = 120;
constexpr float kLampsX = 432, kLampsY = 224, kLampTile = 96;
constexpr float kFlowerbedX = 232, kFlowerbedY = 184, kFlowerbedCell = 80;

struct DemoMazesPuzzlesTest : DemoPuzzlesFixture {
    DemoMazesPuzzlesTest()
        : DemoPuzzlesFixture({5, "Mazes", "MazesPuzzles", "MazesScene",
                              std::vector<std::string>(std::begin(kMazesGames), std::end(kMazesGames))})
    {
    }

    // The arrows of the board's breadth-first solution (the map's script finds them): each clicked until it
    // shows its direction, then GO.
    void SolveTheMaze()
    {
        auto game = std::dynamic_pointer_cast<CMazeMinigame>(Game("Maze"));
        ASSERT_TRUE(game);
        // The cells count from the board's top left corner.
        const vec2 corner = game->GetWorldPosition();
        const int arrows[][3] = {{2, 1, 3}, {2, 0, 0}, {4, 0, 1}, {4, 4, 2}, {2, 4, 1}};
        for (const auto& [c, r, direction] : arrows) {
            SCOPED_TRACE(c * 10 + r);
            std::shared_ptr<CMazeBlock> cell = game->CellAt(c, r);
            ASSERT_TRUE(cell);
            for (int clicks = 0; clicks < 4 && (cell->arrowWidget.expired() || cell->direction != direction);
                 ++clicks) {
                ClickAt(corner + vec2{(float(c) + 0.5f) * kMazeCell, (float(r) + 0.5f) * kMazeCell});
                Play(0.5); // two clicks on one spot within the double-click time are one double click
            }
            ASSERT_EQ(cell->direction, direction);
        }
        ClickOn(InGame<CWidget>("Maze", "GO"));
        EXPECT_TRUE(game->IsBusy());
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->IsBusy(); }));
    }
    vec2 BedCentre(int c, int r) const
    {
        return {kBedX + (float(c) + 0.5f) * kBedCell, kBedY + (float(r) + 0.5f) * kBedCell};
    }
    // The pots' slides of the breadth-first solution: the right one to the far side and down, then the left.
    void SolveThePots()
    {
        const int slides[][4] = {{2, 0, 4, 0}, {4, 0, 4, 2}, {0, 0, 4, 0}, {4, 0, 4, 1}};
        for (const auto& [c0, r0, c1, r1] : slides) {
            ASSERT_FALSE(Game("SlidingBlocks")->IsFinished());
            DragFromTo(BedCentre(c0, r0), BedCentre(c1, r1));
            Play(0.2);
        }
    }
    // Each solution pipe clicked until it stands as it was laid.
    void SolveThePipes()
    {
        for (int i = 0; i < 7; ++i) {
            auto pipe = InGame<CPipesElement>("Pipes", "Pipe" + std::to_string(i));
            ASSERT_TRUE(pipe);
            SCOPED_TRACE(pipe->GetName());
            while (pipe->m_RotationState != 0 && !pipe->m_IsFixed) {
                ASSERT_FALSE(Game("Pipes")->IsFinished());
                const vec2 at = pipe->GetWorldPosition();
                ClickAt(at);
                ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return pipe->IsTurning(); }));
                Play(0.5);
            }
        }
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !Game("Pipes")->IsFinished(); }));
    }
    // Each wire clicked once: a quarter turns it along its way.
    void SolveTheCircuit()
    {
        auto game = std::dynamic_pointer_cast<CCircuitMinigame>(Game("Circuit"));
        for (const char* name : {"Wire1", "Wire2", "Wire3"}) {
            auto wire = InGame<CCircuitConnector>("Circuit", name);
            ASSERT_TRUE(wire);
            ClickAt(wire->GetWorldPosition());
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return wire->IsTurning(); }));
            Play(0.5);
        }
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !game->IsFinished(); }));
    }
    // The two lanterns carried onto the corners.
    void SolveTheLamps()
    {
        auto game = std::dynamic_pointer_cast<CLampsMinigame>(Game("Lamps"));
        ASSERT_TRUE(game);
        ASSERT_EQ(game->GetLanterns().size(), 2u);
        const vec2 tiles[2] = {{kLampsX, kLampsY}, {kLampsX + 2 * kLampTile, kLampsY + 2 * kLampTile}};
        for (int i = 0; i < 2; ++i) {
            ASSERT_FALSE(game->IsFinished());
            DragFromTo(game->GetLanterns()[size_t(i)]->GetWorldPosition(), tiles[i]);
            Play(0.2);
        }
    }
    // The gardener's steps of the board's breadth-first solution (the map's script finds them), each a click
    // on the cell beside him: a walk, or a push of the pot there; the last push walks him to the gate.
    void SolveTheSokoban()
    {
        auto game = std::dynamic_pointer_cast<CSokobanMinigame>(Game("Sokoban"));
        ASSERT_TRUE(game);
        const int steps[] = {0, 0, 0, 3, 3, 2, 3, 2, 1, 2, 2, 3, 2, 1, 2, 1, 0};
        const int dc[4] = {1, 0, -1, 0}, dr[4] = {0, 1, 0, -1};
        int c = 3, r = 4;
        for (int d : steps) {
            ASSERT_FALSE(game->IsFinished());
            c += dc[d];
            r += dr[d];
            ClickAt(vec2{kFlowerbedX + (float(c) + 0.5f) * kFlowerbedCell,
                         kFlowerbedY + (float(r) + 0.5f) * kFlowerbedCell});
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->IsBusy(); }));
            Play(0.5); // two clicks on one spot within the double-click time are one double click
        }
    }
    void Solve(int index)
    {
        switch (index) {
        case 0:
            return SolveTheMaze();
        case 1:
            return SolveThePots();
        case 2:
            return SolveThePipes();
        case 3:
            return SolveTheCircuit();
        case 4:
            return SolveTheLamps();
        default:
            return SolveTheSokoban();
        }
    }
};

TEST_F(DemoMazesPuzzlesTest, EveryGameSolvedThroughRealInputFinishesAndShowsItsTickOnThePage)
{
    PlayEveryGameThroughRealInput([this](int i) { Solve(i); });
}

TEST_F(DemoMazesPuzzlesTest, TheFastForwardsSolveFinishesEveryGame)
{
    FastForwardEveryGame();
}

} // namespace
