// The dials collection on the demo's "Puzzles" page, played through the real shell with real clicks: each
// game opens from the page in the collection's map (loaded once for the whole test), plays through real
// input to its end (a finish that the skip did not make) and shows its tick on the page; the
// fast-forward's solve finishes each game.
#include "demo_puzzles.h"

#include "minigames/dials/number_adder.h"

#include <iterator>

using namespace Tovik;
using namespace DemoTest;

namespace {

const char* const kDialsGames[] = {"NumberAdder"};

struct DemoDialsPuzzlesTest : DemoPuzzlesFixture {
    DemoDialsPuzzlesTest()
        : DemoPuzzlesFixture({6, "Dials", "DialsPuzzles", "DialsScene",
                              std::vector<std::string>(std::begin(kDialsGames), std::end(kDialsGames))})
    {
    }

    // The tiles' states reached by the fewest clicks whose numbers on top add up to the plate's, each tile
    // clicked that often, every turn let end before the next click.
    void SolveTheTideTable()
    {
        auto plate = InGame<CAdderConnector>("NumberAdder", "Plate");
        ASSERT_TRUE(plate);
        std::vector<std::shared_ptr<CAdderElement>> tiles;
        for (const char* name : {"TileA", "TileB", "TileC"})
            tiles.push_back(InGame<CAdderElement>("NumberAdder", name));
        for (const auto& tile : tiles)
            ASSERT_TRUE(tile);
        auto number = [](const CAdderElement& tile, int state) {
            const int32_t numbers[] = {tile.m_NumberUp, tile.m_NumberRight, tile.m_NumberDown,
                                       tile.m_NumberLeft};
            return numbers[state];
        };
        int best = -1, bestCost = 1 << 30;
        for (int code = 0; code < 4 * 4 * 4; ++code) {
            int total = 0, cost = 0;
            for (int i = 0, c = code; i < 3; ++i, c /= 4) {
                total += number(*tiles[i], c % 4);
                cost += (c % 4 - tiles[i]->m_RotationState + 4) % 4;
            }
            if (total == plate->m_SolutionNumber && cost < bestCost) {
                best = code;
                bestCost = cost;
            }
        }
        ASSERT_GE(best, 0);
        ASSERT_GT(bestCost, 0) << "the table does not start solved";
        for (int i = 0, c = best; i < 3; ++i, c /= 4)
            for (int clicks = (c % 4 - tiles[i]->m_RotationState + 4) % 4; clicks > 0; --clicks) {
                ASSERT_FALSE(Game("NumberAdder")->IsFinished());
                ClickAt(tiles[i]->GetWorldPosition());
                EXPECT_TRUE(tiles[i]->IsTurning());
                ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return tiles[i]->IsTurning(); }));
                // (Two clicks on one spot within the double-click time are one double click.)
                Play(0.5);
            }
    }
};

TEST_F(DemoDialsPuzzlesTest, EveryGameSolvedThroughRealInputFinishesAndShowsItsTickOnThePage)
{
    PlayEveryGameThroughRealInput([this](int) { SolveTheTideTable(); });
}

TEST_F(DemoDialsPuzzlesTest, TheFastForwardsSolveFinishesEveryGame)
{
    FastForwardEveryGame();
}

} // namespace
