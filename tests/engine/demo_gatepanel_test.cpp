// The carved panel on the demo garden's gate post, a puzzle beside the story, played through the real shell:
// never the hint's answer while it is muddled; a click leads to the panel seen close, the lit lantern in
// nine swapped tiles with the HUD's help line, where neighbours are traded by clicks and drags; a board left
// in the middle is found again after a restart; put right, the panel glows for a moment, the way leads back
// into the garden, where the panel shows the lantern whole and the hero remarks on it once.
#include "demo_fixture.h"

#include "game/hud/hud.h"
#include "minigames/tiles/swap_neighbours_minigame.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace Tovik;

namespace {

struct DemoGatePanelTest : DemoTest::DemoFixture {
    std::shared_ptr<CWidget> GatePanel() const { return InGarden<CWidget>("GatePanel"); }
    std::shared_ptr<CWidget> WholePanel() const { return InGarden<CWidget>("GatePanelWhole"); }
    std::shared_ptr<CSwapNeighboursMinigame> Board() const
    {
        return In<CSwapNeighboursMinigame>("GatePanel", "Garden_GatePanel.GatePanelScene.GatePanel");
    }
    std::shared_ptr<CWidget> Glow() const
    {
        return In<CWidget>("GatePanel", "Garden_GatePanel.GatePanelScene.Glow");
    }
    std::shared_ptr<CLabel> Remark() const { return InHud<CLabel>("HUD.HeroRemark.RemarkText"); }

    void EnterThePanel()
    {
        Click(606 + 30, 452 + 24);
        ASSERT_NO_FATAL_FAILURE(WaitFor("GatePanel"));
        ASSERT_TRUE(Board());
    }
    void LeaveThePanel()
    {
        Click(24 + 48, 680 + 32);
        ASSERT_NO_FATAL_FAILURE(WaitFor("Garden"));
    }
    template <class Busy> void UntilIdle(Busy busy)
    {
        for (int frames = 0; busy() && frames < 240; ++frames)
            Play(1.0 / 30);
        ASSERT_FALSE(busy()) << "still moving after eight seconds";
    }
    // The cell of a tile's resting place (its position is its middle, relative to the board).
    static std::pair<int, int> CellOf(const CSwapNeighboursMGElement& tile, const vec2& position)
    {
        return {int(std::floor(position.x / tile.GetWidth())),
                int(std::floor(position.y / tile.GetHeight()))};
    }
    vec2 CentreOf(std::pair<int, int> cell) const
    {
        std::shared_ptr<CSwapNeighboursMinigame> board = Board();
        const auto& tiles = board->GetElements();
        const vec2 origin = board->GetWorldPosition();
        return vec2{origin.x + (float(cell.first) + 0.5f) * tiles[0]->GetWidth(),
                    origin.y + (float(cell.second) + 0.5f) * tiles[0]->GetHeight()};
    }
    // Each tile's cell, in the board's order.
    std::vector<std::pair<int, int>> Cells() const
    {
        std::vector<std::pair<int, int>> cells;
        for (const auto& tile : Board()->GetElements())
            cells.push_back(CellOf(*tile, tile->GetPosition()));
        return cells;
    }
    // One trade of neighbours, by a drag of one tile onto the other or by a click on each.
    void Trade(std::pair<int, int> from, std::pair<int, int> to, bool drag)
    {
        const vec2 a = CentreOf(from), b = CentreOf(to);
        if (drag) {
            Drag(int(a.x), int(a.y), int(b.x), int(b.y));
        } else {
            Click(int(a.x), int(a.y));
            Play(0.5); // two clicks on one spot soon after each other would be one double click
            Click(int(b.x), int(b.y));
        }
        Play(1.0 / 30);
        std::shared_ptr<CSwapNeighboursMinigame> board = Board();
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return board->IsBusy(); }));
        Play(0.1);
    }
    // The panel put right cell by cell in reading order: each cell's own tile is carried there by trades
    // with its neighbours, along its row first, then up its column, so no tile already home moves again;
    // drags and clicks take turns.
    void PutThePanelRight()
    {
        std::shared_ptr<CSwapNeighboursMinigame> board = Board();
        const auto& tiles = board->GetElements();
        ASSERT_EQ(tiles.size(), 9u);
        bool drag = true;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                const std::pair<int, int> home{column, row};
                auto tile = *std::find_if(tiles.begin(), tiles.end(), [&](const auto& candidate) {
                    return CellOf(*candidate, candidate->m_CorrectLocation) == home;
                });
                for (int step = 0; CellOf(*tile, tile->GetPosition()) != home; ++step) {
                    ASSERT_LT(step, 6);
                    ASSERT_FALSE(board->IsFinished());
                    const std::pair<int, int> at = CellOf(*tile, tile->GetPosition());
                    std::pair<int, int> next = at;
                    if (at.first != column)
                        next.first += at.first < column ? 1 : -1;
                    else
                        next.second -= 1;
                    ASSERT_NO_FATAL_FAILURE(Trade(at, next, drag));
                    drag = !drag;
                    ASSERT_EQ(CellOf(*tile, tile->GetPosition()), next);
                }
            }
    }
};

TEST_F(DemoGatePanelTest, TheGatePanelIsNoStepOfTheStoryAndGlowsOncePutRight)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::DoorOpen));
    ASSERT_TRUE(GatePanel() && WholePanel());
    EXPECT_TRUE(GatePanel()->IsVisibleInTree()) << "the muddled panel hangs on the gate post";
    EXPECT_FALSE(WholePanel()->IsVisibleInTree());

    // The hint leads on with the story, never to the muddled panel.
    ASSERT_NO_FATAL_FAILURE(ExpectTheHintNotToLeadThrough(GatePanel()));

    // The panel leads to its close-up, set going on the way in, with the HUD's help line.
    ASSERT_NO_FATAL_FAILURE(EnterThePanel());
    std::shared_ptr<CSwapNeighboursMinigame> board = Board();
    EXPECT_TRUE(board->IsRunning());
    EXPECT_FALSE(board->IsSolved()) << "the tiles start muddled";
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    ASSERT_TRUE(hud && hud->m_HelpLabel.Lock());
    EXPECT_EQ(hud->m_HelpLabel.Lock()->GetText(), "GATEPANEL_HELP");
    EXPECT_FALSE(Glow()->IsVisibleInTree());

    // A trade or two, then the garden and a restart: the panel is found again as it was left.
    const std::vector<std::pair<int, int>> before = Cells();
    ASSERT_NO_FATAL_FAILURE(Trade({0, 0}, {1, 0}, true));
    ASSERT_NO_FATAL_FAILURE(Trade({1, 1}, {1, 2}, false));
    const std::vector<std::pair<int, int>> left = Cells();
    EXPECT_NE(left, before);
    ASSERT_NO_FATAL_FAILURE(LeaveThePanel());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(StartAt("Garden"));
    ASSERT_NO_FATAL_FAILURE(EnterThePanel());
    EXPECT_EQ(Cells(), left) << "the tiles lie as they were left";
    EXPECT_FALSE(Board()->IsSolved());

    // Put right by play: the panel glows for a moment before the way leads back into the garden.
    ASSERT_NO_FATAL_FAILURE(PutThePanelRight());
    board = Board();
    EXPECT_TRUE(board->IsFinished());
    EXPECT_FALSE(board->WasSkipped());
    std::shared_ptr<CWidget> glow = Glow();
    ASSERT_TRUE(glow);
    EXPECT_TRUE(glow->IsVisibleInTree()) << "the panel glows";
    Play(0.6);
    EXPECT_GT(glow->GetColor().a, 0.3f) << "the glow swells";
    EXPECT_EQ(CurrentNode(), "GatePanel") << "the glow is seen before the way leads back";

    // Back in the garden the panel shows the lantern whole, and the hero remarks on it.
    ASSERT_NO_FATAL_FAILURE(WaitFor("Garden"));
    EXPECT_FALSE(GatePanel()->IsVisibleInTree());
    EXPECT_TRUE(WholePanel()->IsVisibleInTree());
    std::shared_ptr<CLabel> remark = Remark();
    ASSERT_TRUE(remark);
    EXPECT_TRUE(remark->IsVisibleInTree());
    EXPECT_EQ(remark->GetText(), "GATEPANEL_LIT");
    Play(7.0);

    // After a restart the panel is still whole, and the hero does not say it again.
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(StartAt("Garden"));
    EXPECT_FALSE(GatePanel()->IsVisibleInTree());
    EXPECT_TRUE(WholePanel()->IsVisibleInTree());
    remark = Remark();
    ASSERT_TRUE(remark);
    EXPECT_FALSE(remark->IsVisibleInTree() && remark->GetText() == "GATEPANEL_LIT");
}

} // namespace
