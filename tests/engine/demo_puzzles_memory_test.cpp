// The memory collection on the demo's "Puzzles" page, played through the real shell with real clicks and
// drags: each game opens from the page in the collection's map (loaded once for the whole test), plays
// through real input to its end (a finish that the skip did not make) and shows its tick on the page; the
// fast-forward's solve finishes each game.
#include "demo_puzzles.h"

#include "minigames/framework/minigame_object.h"

#include <iterator>

using namespace Tovik;
using namespace DemoTest;

namespace {

const char* const kMemoryGames[] = {"Match", "CollectMoney"};

struct DemoMemoryPuzzlesTest : DemoPuzzlesFixture {
    DemoMemoryPuzzlesTest()
        : DemoPuzzlesFixture({4, "Memory", "MemoryPuzzles", "MemoryScene",
                              std::vector<std::string>(std::begin(kMemoryGames), std::end(kMemoryGames))})
    {
    }

    static vec2 MiddleOf(const std::shared_ptr<CWidget>& piece) { return piece->GetWorldPosition(); }

    // A wrong pair first (it only shakes), then the two keys alike.
    void SolveTheKeys()
    {
        for (const char* key : {"Key1", "Key3"})
            ClickOn(InGame<CWidget>("Match", std::string("Keys.") + key));
        Play(0.5);
        EXPECT_FALSE(Game("Match")->IsFinished()) << "two keys unlike are no pair";
        for (const char* key : {"Key2", "Key7"}) {
            ASSERT_FALSE(Game("Match")->IsFinished());
            auto widget = InGame<CWidget>("Match", std::string("Keys.") + key);
            ASSERT_TRUE(widget);
            ClickAt(MiddleOf(widget));
            Play(0.2);
        }
    }
    // The junk dragged aside, the top piece first, then a click on the coin.
    void SolveTheCoin()
    {
        const std::pair<const char*, vec2> moves[] = {
            {"Rag", {230.0f, 600.0f}}, {"Tin", {820.0f, 600.0f}}, {"Book", {250.0f, 250.0f}}};
        auto coin = InGame<CMinigameObject>("CollectMoney", "Pile.Coin");
        ASSERT_TRUE(coin);
        for (const auto& [name, to] : moves) {
            SCOPED_TRACE(name);
            ASSERT_FALSE(Game("CollectMoney")->IsFinished()) << "the coin is still hidden";
            auto junk = InGame<CWidget>("CollectMoney", std::string("Pile.") + name);
            ASSERT_TRUE(junk);
            DragFromTo(MiddleOf(junk), to);
            Play(0.2);
            EXPECT_EQ(MiddleOf(junk), to) << "put down off the pile";
        }
        ClickAt(MiddleOf(coin));
        Play(0.2);
    }
};

TEST_F(DemoMemoryPuzzlesTest, EveryGameSolvedThroughRealInputFinishesAndShowsItsTickOnThePage)
{
    PlayEveryGameThroughRealInput([this](int i) { return i == 0 ? SolveTheKeys() : SolveTheCoin(); });
}

TEST_F(DemoMemoryPuzzlesTest, TheFastForwardsSolveFinishesEveryGame)
{
    FastForwardEveryGame();
}

} // namespace
