// The title's own games on the demo's "Puzzles" page, played through the real shell with real clicks and
// drags: each opens from the page in the collection's map (loaded once for the whole test), plays through
// real input to its end (a finish that the skip did not make) and shows its tick on the page; the
// fast-forward's solve finishes each game.
#include "demo_puzzles.h"

#include "title/cake_minigame.h"
#include "title/clock_minigame.h"
#include "title/gather_minigame.h"
#include "title/labyrinth_minigame.h"
#include "title/magnets_minigame.h"
#include "title/mine_slider_minigame.h"
#include "title/nodes_minigame.h"
#include "title/sort_minigame.h"
#include "title/spell_minigame.h"
#include "title/vampire_minigame.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace Tovik;
using namespace DemoTest;

namespace {

const char* const kTitleGames[] = {"Cake",    "Clock",  "Labyrinth", "MineSlider", "Sort",
                                   "Magnets", "Gather", "Nodes",     "Vampire",    "Spell"};

struct DemoTitlePuzzlesTest : DemoPuzzlesFixture {
    DemoTitlePuzzlesTest()
        : DemoPuzzlesFixture({1, "Title", "TitlePuzzles", "TitleScene",
                              std::vector<std::string>(std::begin(kTitleGames), std::end(kTitleGames))})
    {
    }

    // A pivoted piece's middle, where a player clicks or takes it.
    static vec2 MiddleOf(const std::shared_ptr<CWidget>& piece) { return piece->GetWorldPosition(); }
    // A click on a command button, then frames until the game's pieces rest.
    template <class Busy> void Command(const std::string& game, const std::string& button, Busy busy)
    {
        ASSERT_FALSE(Game(game)->IsFinished()) << "no click after the end: it would land on the page";
        ClickOn(InGame<CWidget>(game, button));
        ASSERT_NO_FATAL_FAILURE(UntilIdle(busy));
    }

    // The tarts' colouring reached by the fewest clicks (a click moves a tart on to the next colour) in
    // which no tart shares its colour with one its ribbons join; each tart clicked that often. No colouring
    // on the way is a finished one, as it would have taken fewer clicks.
    void SolveTheCake()
    {
        std::vector<std::shared_ptr<CCakeMinigameElement>> tarts;
        for (char tag = 'a'; tag <= 'f'; ++tag)
            tarts.push_back(InGame<CCakeMinigameElement>("Cake", std::string("Tart_") + tag));
        for (const auto& tart : tarts)
            ASSERT_TRUE(tart);
        const int n = int(tarts.size());
        auto index = [&](const std::shared_ptr<CPanel>& panel) {
            for (int i = 0; i < n; ++i)
                if (tarts[i] == panel)
                    return i;
            return -1;
        };
        int best = -1, bestCost = 1 << 30;
        for (int code = 0; code < (1 << (2 * n)); ++code) {
            auto colour = [&](int i) { return (code >> (2 * i)) & 3; };
            bool proper = true;
            for (int i = 0; i < n && proper; ++i)
                for (auto& link : tarts[i]->m_ConnectedPanels)
                    if (int j = index(link.Lock()); j >= 0 && colour(j) == colour(i))
                        proper = false;
            int cost = 0;
            for (int i = 0; i < n; ++i)
                cost += (colour(i) - tarts[i]->m_CurrentState + 4) % 4;
            if (proper && cost < bestCost) {
                best = code;
                bestCost = cost;
            }
        }
        ASSERT_GE(best, 0) << "four colours do";
        ASSERT_GT(bestCost, 0) << "the cake does not start finished";
        for (int i = 0; i < n; ++i)
            for (int taps = (((best >> (2 * i)) & 3) - tarts[i]->m_CurrentState + 4) % 4; taps > 0; --taps) {
                ASSERT_FALSE(Game("Cake")->IsFinished());
                ClickAt(MiddleOf(tarts[i]));
            }
    }
    // The board's shortest commands (both hands take each one; a command while a hand moves is dropped).
    void SolveTheClock()
    {
        auto left = InGame<CClockMinigameElement>("Clock", "Chip_left");
        auto right = InGame<CClockMinigameElement>("Clock", "Chip_right");
        ASSERT_TRUE(left && right);
        EXPECT_EQ(std::make_pair(left->GetX(), left->GetY()), std::make_pair(3, 4));
        for (const char* button : {"Down", "Left", "Down", "Right"})
            ASSERT_NO_FATAL_FAILURE(
                Command("Clock", button, [&] { return left->IsMoving() || right->IsMoving(); }));
        EXPECT_EQ(std::make_pair(right->GetX(), right->GetY()), std::make_pair(4, 4));
    }
    // The program of the pond's shortest way to the basket, entered with the arrows and run by Go.
    void SolveTheLabyrinth()
    {
        auto game = std::dynamic_pointer_cast<CLabirinthMinigame>(Game("Labyrinth"));
        ASSERT_TRUE(game);
        for (const char* move : {"Right", "Down", "Left", "Up", "Right", "Down", "Right"})
            ClickOn(InGame<CWidget>("Labyrinth", move));
        ClickOn(InGame<CWidget>("Labyrinth", "GO"));
        EXPECT_TRUE(game->IsProgramRunning());
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->IsProgramRunning(); }));
    }
    // The board's fewest drags, one cell each (a drag takes along every piece of its line that can move
    // the same way).
    void SolveTheMineSlider()
    {
        const std::pair<const char*, vec2> drags[] = {
            {"CrateA", {120, 0}},  {"CrateE", {0, 120}},  {"CrateA", {-120, 0}}, {"CrateD", {120, 0}},
            {"Lantern", {120, 0}}, {"CrateB", {0, -120}}, {"CrateA", {120, 0}}};
        for (const auto& [name, by] : drags) {
            SCOPED_TRACE(name);
            ASSERT_FALSE(Game("MineSlider")->IsFinished());
            auto piece = InGame<CMineSliderMinigameElement>("MineSlider", name);
            ASSERT_TRUE(piece);
            const int before = piece->m_currentX * 5 + piece->m_currentY;
            const vec2 from = MiddleOf(piece);
            DragFromTo(from, {from.x + by.x, from.y + by.y});
            Play(0.1);
            EXPECT_NE(piece->m_currentX * 5 + piece->m_currentY, before) << "the drag moves it";
        }
        auto lantern = InGame<CMineSliderMinigameElement>("MineSlider", "Lantern");
        EXPECT_EQ(std::make_pair(lantern->m_currentX, lantern->m_currentY), std::make_pair(1, 4));
    }
    // The board's fewest pushes, each let end before the next.
    void SolveTheSort()
    {
        auto game = std::dynamic_pointer_cast<CSortMinigame>(Game("Sort"));
        ASSERT_TRUE(game);
        for (const char* pusher : {"Left0", "Left0", "Left0", "Right1", "Right1", "Right1", "Left2", "Left2",
                                   "Right3", "Right3", "Right3", "Right4", "Right4", "Right4"}) {
            SCOPED_TRACE(pusher);
            ASSERT_FALSE(game->IsFinished());
            ClickOn(InGame<CWidget>("Sort", pusher));
            EXPECT_TRUE(game->IsBusy()) << "the push plays";
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->IsBusy(); }));
            // (Two clicks on one spot within the double-click time are one double click.)
            Play(0.5);
        }
        for (const auto& chip : game->GetChips())
            EXPECT_TRUE(chip->IsInPlace()) << chip->GetName();
    }
    // Each pulling magnet put down at twice its crystal's slot's distance from the crystal's home: the
    // crystal comes to rest halfway, in its slot.
    void SolveTheMagnets()
    {
        for (int i = 1; i <= 2; ++i) {
            auto crystal = InGame<CMagnetsMinigameOthers>("Magnets", "Crystal" + std::to_string(i));
            auto slot = InGame<CWidget>("Magnets", "Slot" + std::to_string(i));
            auto magnet = InGame<CWidget>("Magnets", i == 1 ? "PullA" : "PullB");
            ASSERT_TRUE(crystal && slot && magnet);
            ASSERT_FALSE(crystal->m_inSlot);
            const vec2 home = crystal->GetWorldPosition();
            EXPECT_EQ(crystal->GetPosition(), crystal->m_CorrectLocation) << "the crystal rests at its home";
            const vec2 to = slot->GetWorldPosition() * 2.0f - home;
            DragFromTo(MiddleOf(magnet), to);
            Play(1.0);
            EXPECT_TRUE(crystal->m_inSlot) << "crystal " << i;
        }
    }
    // The beads dealt at random: each drag takes the bead (and the beads of its colour within its ring) off
    // the cloth; the bead with the most room from other beads is dragged first, by a short way, so that no
    // other colour spills them.
    void SolveTheGather()
    {
        auto game = std::dynamic_pointer_cast<CGatherMinigame>(Game("Gather"));
        ASSERT_TRUE(game);
        ASSERT_EQ(game->GetTiles().size(), 8u) << "the template dealt as eight beads";
        for (int drags = 0; drags < 24 && !game->IsFinished(); ++drags) {
            std::shared_ptr<CGatherMinigameElement> best;
            float room = -1.0f;
            for (const auto& tile : game->GetTiles()) {
                if (tile->m_gathered || !tile->IsVisible())
                    continue;
                float nearest = 1e9f;
                for (const auto& other : game->GetTiles())
                    if (other != tile && !other->m_gathered && other->IsVisible()) {
                        const vec2 d = other->GetWorldPosition() - tile->GetWorldPosition();
                        nearest = std::min(nearest, std::sqrt(d.x * d.x + d.y * d.y));
                    }
                if (nearest > room) {
                    room = nearest;
                    best = tile;
                }
            }
            ASSERT_TRUE(best);
            const vec2 from = MiddleOf(best);
            // A drag (not a tap) towards the cloth's middle, so that the bead stays on the cloth.
            const vec2 towards = vec2{512.0f, 385.0f} - from;
            const float length = std::max(1.0f, std::sqrt(towards.x * towards.x + towards.y * towards.y));
            DragFromTo(from, from + towards * (30.0f / length));
        }
    }
    // For each round, the pegs put where the round's ropes cross its lamps; a round may end before the
    // last peg is moved.
    void SolveTheNodes()
    {
        auto game = std::dynamic_pointer_cast<CNodesMinigame>(Game("Nodes"));
        ASSERT_TRUE(game);
        const vec2 rounds[3][3] = {{{300, 250}, {512, 450}, {724, 250}},
                                   {{300, 560}, {512, 300}, {724, 560}},
                                   {{340, 210}, {512, 210}, {774, 210}}};
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(round);
            ASSERT_EQ(game->m_Round, round);
            for (int peg = 0; peg < 3 && game->m_Round == round && !game->IsFinished(); ++peg) {
                auto widget = InGame<CWidget>("Nodes", "Peg" + std::to_string(peg + 1));
                ASSERT_TRUE(widget);
                DragFromTo(MiddleOf(widget), rounds[round - 1][peg]);
                Play(0.1);
                EXPECT_EQ(MiddleOf(widget), rounds[round - 1][peg]) << "the peg stays where it is put";
            }
            if (round < 3) {
                EXPECT_EQ(game->m_Round, round + 1);
            }
        }
    }
    // The lanterns put on the floor so that every stone is lit (the first one shines right and down), then
    // the last one lifted and put back twice, lighting the crypt again each time.
    void SolveTheVampire()
    {
        auto game = std::dynamic_pointer_cast<CVampireMinigame>(Game("Vampire"));
        ASSERT_TRUE(game);
        const std::pair<const char*, const char*> drops[] = {
            {"Lantern1", "Cell_0_0"}, {"Lantern2", "Cell_2_1"}, {"Lantern3", "Cell_1_2"}};
        for (const auto& [lantern, cell] : drops) {
            auto piece = InGame<CVampireMinigameElement>("Vampire", lantern);
            ASSERT_TRUE(piece);
            DragFromTo(MiddleOf(piece), MiddleOf(InGame<CWidget>("Vampire", cell)));
            Play(0.1);
            EXPECT_TRUE(piece->m_placed) << lantern;
        }
        EXPECT_EQ(game->m_Round, 2);
        for (int round = 3; round <= 4; ++round) {
            ASSERT_FALSE(game->IsFinished());
            auto piece = InGame<CVampireMinigameElement>("Vampire", "Lantern3");
            const vec2 at = MiddleOf(piece);
            DragFromTo(at, at + vec2{20.0f, 0.0f});
            Play(0.1);
            if (round == 3) {
                EXPECT_EQ(game->m_Round, 3);
            }
        }
    }
    // The wand drawn round the rune's ring (the spark follows), then Cast.
    void SolveTheSpell()
    {
        auto wand = InGame<CWidget>("Spell", "Wand");
        auto spark = InGame<CWidget>("Spell", "Spark");
        ASSERT_TRUE(wand && spark);
        const vec2 start = MiddleOf(spark);
        DragFromTo(MiddleOf(wand), {700.0f, 520.0f});
        EXPECT_NE(MiddleOf(spark), start) << "the spark follows the wand";
        ClickOn(InGame<CWidget>("Spell", "Cast"));
    }
    void Solve(int index)
    {
        switch (index) {
        case 6:
            return SolveTheGather();
        case 7:
            return SolveTheNodes();
        case 8:
            return SolveTheVampire();
        case 9:
            return SolveTheSpell();
        case 4:
            return SolveTheSort();
        case 5:
            return SolveTheMagnets();
        case 0:
            return SolveTheCake();
        case 1:
            return SolveTheClock();
        case 2:
            return SolveTheLabyrinth();
        default:
            return SolveTheMineSlider();
        }
    }
};

TEST_F(DemoTitlePuzzlesTest, EveryGameSolvedThroughRealInputFinishesAndShowsItsTickOnThePage)
{
    PlayEveryGameThroughRealInput([this](int i) { Solve(i); });
}

TEST_F(DemoTitlePuzzlesTest, TheFastForwardsSolveFinishesEveryGame)
{
    FastForwardEveryGame();
}

} // namespace
