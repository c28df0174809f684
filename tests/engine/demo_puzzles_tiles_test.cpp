// The tiles collection on the demo's "Puzzles" page, played through the real shell with real clicks: the
// carved lid opens from its tab with its squares mixed, is put right by a drag and clicks that swap two
// squares at a time, finishes by play and shows its tick on the page; the fast-forward's solve finishes it.
#include "demo_puzzles.h"

#include "minigames/tiles/relief_minigame.h"

using namespace Tovik;
using namespace DemoTest;

namespace {

struct DemoTilesPuzzlesTest : DemoPuzzlesFixture {
    DemoTilesPuzzlesTest() : DemoPuzzlesFixture({8, "Tiles", "TilesPuzzles", "TilesScene", {"Relief"}}) {}

    // The centre of a cell of the lid on the screen.
    static vec2 CellCentre(CReliefMinigame& relief, int column, int row)
    {
        const vec2 corner = relief.GetWorldPosition();
        return vec2{corner.x + (float(column) + 0.5f) * relief.GetCellWidth(),
                    corner.y + (float(row) + 0.5f) * relief.GetCellHeight()};
    }
    static std::pair<int, int> CellOf(const CHOReliefPiece& piece)
    {
        return {int(piece.m_position.x / piece.m_cellWidth), int(piece.m_position.y / piece.m_cellHeight)};
    }

    // Each cell in turn gets its own square: the first swap by a drag, the others by two clicks.
    void PutTheLidRight()
    {
        auto relief = CastByClassDescriptor<CReliefMinigame>(Game("Relief"));
        ASSERT_TRUE(relief);
        auto moving = [&] {
            const ReliefPieces& pieces = relief->GetPieces();
            return std::any_of(pieces.begin(), pieces.end(),
                               [](const auto& piece) { return piece->m_moving; });
        };
        ASSERT_NO_FATAL_FAILURE(UntilIdle(moving));
        ASSERT_FALSE(relief->IsSolved()) << "the lid does not start solved";
        bool dragged = false;
        const int columns = relief->m_HorizontalPieces, rows = relief->m_VerticalPieces;
        for (int i = 0; i < columns * rows; ++i) {
            const std::pair<int, int> home{i % columns, i / columns};
            const std::pair<int, int> at = CellOf(*relief->GetPieces()[size_t(i)]);
            if (at == home)
                continue;
            ASSERT_FALSE(relief->IsFinished());
            const vec2 from = CellCentre(*relief, at.first, at.second);
            const vec2 to = CellCentre(*relief, home.first, home.second);
            if (!dragged) {
                DragFromTo(from, to);
                dragged = true;
            } else {
                ClickAt(from);
                // (Two clicks on one spot within the double-click time are one double click.)
                Play(0.5);
                ClickAt(to);
            }
            ASSERT_NO_FATAL_FAILURE(UntilIdle(moving));
            Play(0.1);
            ASSERT_EQ(CellOf(*relief->GetPieces()[size_t(i)]), home);
        }
    }
};

TEST_F(DemoTilesPuzzlesTest, EveryGameSolvedThroughRealInputFinishesAndShowsItsTickOnThePage)
{
    PlayEveryGameThroughRealInput([this](int) { PutTheLidRight(); });
}

TEST_F(DemoTilesPuzzlesTest, TheFastForwardsSolveFinishesEveryGame)
{
    FastForwardEveryGame();
}

} // namespace
