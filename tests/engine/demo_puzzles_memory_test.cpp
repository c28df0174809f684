// The memory collection on the demo's "Puzzles" page, played through the real shell with real clicks and
// drags: each game opens from the page in the collection's map (loaded once for the whole test), plays
// through real input to its end (a finish that the skip did not make) and shows its tick on the page; the
// fast-forward's solve finishes each game.
#include "demo_puzzles.h"

#include "gfx/text_drawable.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/memory/memo_minigame.h"
#include "minigames/memory/riddle_minigame.h"
#include "minigames/memory/sequence_minigame.h"
#include "minigames/memory/sequence_object.h"
#include "minigames/memory/telescope_minigame.h"
#include "scenario/scenario.h"
#include "widgets/label_variants.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace Tovik;
using namespace DemoTest;

namespace {

const char* const kMemoryGames[] = {"Match",          "CollectMoney", "Riddle", "Sequence",
                                    "SymbolSequence", "Telescope",    "Memo",   "Bells"};

struct DemoMemoryPuzzlesTest : DemoPuzzlesFixture {
    DemoMemoryPuzzlesTest()
        : DemoPuzzlesFixture({4, "Memory", "MemoryPuzzles", "MemoryScene",
                              std::vector<std::string>(std::begin(kMemoryGames), std::end(kMemoryGames))})
    {
    }

    static vec2 MiddleOf(const std::shared_ptr<CWidget>& piece) { return piece->GetWorldPosition(); }
    // A picture drawn over a piece of its own size covers it exactly, corner for corner on the screen.
    static void ExpectCovers(const std::shared_ptr<CHierarchyObject2D>& picture,
                             const std::shared_ptr<CHierarchyObject2D>& piece)
    {
        ASSERT_TRUE(picture && piece);
        SCOPED_TRACE(piece->GetName() + "." + picture->GetName());
        vec2 drawn[4], under[4];
        picture->GetWorldCorners(drawn);
        piece->GetWorldCorners(under);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(drawn[i].x, under[i].x, 0.5f) << "corner " << i;
            EXPECT_NEAR(drawn[i].y, under[i].y, 0.5f) << "corner " << i;
        }
    }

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
    // What a label puts on the screen: the text of its line drawables that have a font to draw with and
    // a width; empty when it is hidden or its font is one the game does not have.
    static std::string DrawnText(const std::shared_ptr<CLabel>& label)
    {
        std::string text;
        if (!label || !label->IsVisibleInTree() || label->GetColor().a <= 0.0f)
            return text;
        for (const std::shared_ptr<IGfxText2D>& line : label->GetLines())
            if (line && line->GetFont() && line->GetTextWidth() > 0.0f)
                text += line->GetText();
        return text;
    }
    // The riddle as a player sees it: the question written out, and each tile of the answer showing its
    // letter over the wooden back it stands on (drawn after it).
    void ExpectTheRiddleDrawn()
    {
        auto tiles = InGame<CHierarchyObject2D>("Riddle", "Tiles");
        auto backs = InGame<CHierarchyObject2D>("Riddle", "TileBacks");
        ASSERT_TRUE(tiles && backs);
        EXPECT_FALSE(DrawnText(InGame<CLabel>("Riddle", "Question")).empty()) << "the question is shown";
        int drawn = 0;
        for (unsigned i = 0; i < tiles->GetChildCount(); ++i) {
            auto tile = CastByClassDescriptor<CRiddleLetter>(tiles->GetChildObject(i));
            ASSERT_TRUE(tile);
            if (!tile->IsVisible())
                continue;
            SCOPED_TRACE(tile->GetName());
            EXPECT_EQ(DrawnText(tile), tile->Shown()) << "the tile shows its letter";
            drawn += DrawnText(tile).empty() ? 0 : 1;
            auto back = InGame<CWidget>("Riddle", "TileBacks.Back" + std::to_string(i));
            ASSERT_TRUE(back);
            EXPECT_TRUE(back->IsVisibleInTree());
            EXPECT_GT(tile->GetDrawOrder(), back->GetDrawOrder()) << "the letter is drawn over its back";
        }
        EXPECT_GT(drawn, 0) << "the answer's letters are drawn";
        // No wooden back stands empty: each carries a letter of the answer.
        ASSERT_EQ(backs->GetChildCount(), tiles->GetChildCount());
        for (unsigned i = 0; i < tiles->GetChildCount(); ++i) {
            auto tile = CastByClassDescriptor<CRiddleLetter>(tiles->GetChildObject(i));
            EXPECT_TRUE(tile && tile->IsVisible() && !tile->Shown().empty()) << "the back of tile " << i;
        }
    }
    // Each tile of the answer clicked until it shows its right letter; no letter is given in advance, so
    // every tile of the answer is the player's.
    void SolveTheRiddle()
    {
        ASSERT_NO_FATAL_FAILURE(ExpectTheRiddleDrawn());
        auto tiles = InGame<CHierarchyObject2D>("Riddle", "Tiles");
        ASSERT_TRUE(tiles);
        int shown = 0;
        for (unsigned i = 0; i < tiles->GetChildCount(); ++i) {
            auto tile = CastByClassDescriptor<CRiddleLetter>(tiles->GetChildObject(i));
            ASSERT_TRUE(tile);
            if (!tile->IsVisible())
                continue;
            ++shown;
            EXPECT_FALSE(tile->m_Locked) << tile->GetName() << " is given in advance";
            for (int clicks = 0; !tile->m_Locked && tile->Shown() != tile->m_Letter0 && clicks < 4;
                 ++clicks) {
                ASSERT_FALSE(Game("Riddle")->IsFinished());
                ClickAt(MiddleOf(tile));
                Play(0.5);
            }
            EXPECT_TRUE(tile->m_Locked || tile->Shown() == tile->m_Letter0) << tile->GetName();
        }
        EXPECT_GT(shown, 0) << "the answer is spelt over the tiles";
        ExpectTheRiddleDrawn();
    }
    // The signal watched to its end, then the lamps clicked in its order, each flash let end first.
    void SolveTheSignal()
    {
        auto game = InGame<CSequenceMinigame>("Sequence");
        ASSERT_TRUE(game);
        std::shared_ptr<CSequenceList> signal = game->m_SelectedSequence.Lock();
        ASSERT_TRUE(signal);
        std::vector<std::shared_ptr<CWidget>> lamps;
        for (auto& lamp : signal->m_Sequence)
            lamps.push_back(lamp.Lock());
        auto flashing = [&] {
            for (const auto& lamp : lamps) {
                auto glow = CastByClassDescriptor<CScenario>(lamp ? lamp->FindChild("Glow") : nullptr);
                if (glow && glow->IsPlaying())
                    return true;
            }
            return false;
        };
        ASSERT_GE(int(lamps.size()), signal->m_UsedCount);
        // Each lamp's light lies over the lamp it lights.
        for (const auto& lamp : lamps)
            ExpectCovers(CastByClassDescriptor<CHierarchyObject2D>(lamp ? lamp->FindChild("Lit") : nullptr),
                         lamp);
        for (int step = 0; step < signal->m_UsedCount; ++step) {
            ASSERT_TRUE(lamps[size_t(step)]);
            ASSERT_NO_FATAL_FAILURE(UntilIdle(flashing));
            Play(0.1);
            ASSERT_FALSE(game->IsFinished());
            EXPECT_EQ(game->m_SequenceStep, step);
            ClickAt(MiddleOf(lamps[size_t(step)]));
        }
        ASSERT_NO_FATAL_FAILURE(UntilIdle(flashing));
        Play(0.2);
    }
    // The carved stones pressed in the order of the keeper's note, each off its middle towards its lower
    // right, where the order object standing on the stone to press next lies over it.
    void SolveTheStones()
    {
        auto order = InGame<CSequenceObject>("SymbolSequence", "Order");
        ASSERT_TRUE(order);
        for (int n = 0; n < order->m_SymbolCount; ++n) {
            std::shared_ptr<CWidget> stone = order->m_Symbols[size_t(n)].Lock();
            ASSERT_TRUE(stone);
            ASSERT_FALSE(Game("SymbolSequence")->IsFinished());
            ClickAt(MiddleOf(stone) + vec2{stone->GetWidth() / 4, stone->GetHeight() / 4});
            Play(0.3);
        }
    }
    // A wrong bell first (the tune starts again), then the bells of the card's tune in its order, each
    // clicked on its body, below the middle where the tune object stands on the bell to ring next.
    void SolveTheBells()
    {
        auto tune = InGame<CSequenceObject2>("Bells", "Tune");
        ASSERT_TRUE(tune);
        ASSERT_GE(tune->m_SymbolList.size(), 2u);
        auto ring = [this](const std::shared_ptr<CWidget>& bell) {
            ClickAt(MiddleOf(bell) + vec2{0.0f, bell->GetHeight() / 5});
            Play(0.3);
        };
        std::shared_ptr<CWidget> first = tune->m_SymbolList[0].Lock();
        std::shared_ptr<CWidget> second = tune->m_SymbolList[1].Lock();
        ASSERT_TRUE(first && second && first != second);
        ring(first);
        EXPECT_EQ(tune->m_CurrentSymbol, 1u);
        ring(first);
        EXPECT_EQ(tune->m_CurrentSymbol, 0u) << "a wrong bell starts the tune again";
        for (reference_ptr<CWidget> entry : tune->m_SymbolList) {
            std::shared_ptr<CWidget> bell = entry.Lock();
            ASSERT_TRUE(bell);
            ASSERT_FALSE(Game("Bells")->IsFinished());
            ring(bell);
        }
        EXPECT_TRUE(tune->m_Resolved);
    }
    // A click on the view sets the spyglass moving; the pointer is then held towards the lost boat (never
    // farther off than full speed needs, nor inside the middle where nothing moves) until the boat stands in
    // the cross-hairs.
    void SolveTheSpyglass()
    {
        auto game = InGame<CTelescopeMinigame>("Telescope");
        auto boat = InGame<CWidget>("Telescope", "Panorama.Boat");
        auto view = InGame<CWidget>("Telescope", "MovePanel");
        ASSERT_TRUE(game && boat && view);
        const vec2 centre = view->GetWorldPosition() + vec2{view->GetWidth() / 2, view->GetHeight() / 2};
        ClickAt(centre + vec2{100.0f, 0.0f});
        EXPECT_TRUE(game->IsMoving());
        for (int steps = 0; !game->IsFinished() && steps < 200; ++steps) {
            const vec2 to =
                boat->GetWorldPosition() + vec2{boat->GetWidth() / 2, boat->GetHeight() / 2} - centre;
            const float distance = std::sqrt(to.x * to.x + to.y * to.y);
            const float reach = std::min(std::max(distance, 40.0f), 230.0f);
            const vec2 aim = distance > 0.0f ? centre + to * (reach / distance) : centre;
            MovePointer(int(std::lround(aim.x)), int(std::lround(aim.y)));
        }
        EXPECT_TRUE(game->IsFinished()) << "the boat is found";
    }
    // The cards dealt, each pair of a picture clicked one after the other, every turn let end.
    void SolveTheCards()
    {
        auto game = InGame<CMemoMinigame>("Memo");
        auto cards = InGame<CHierarchyObject2D>("Memo", "Cards");
        ASSERT_TRUE(game && cards);
        std::map<std::string, std::vector<std::shared_ptr<CWidget>>> pairs;
        for (unsigned i = 0; i < cards->GetChildCount(); ++i)
            if (auto card = CastByClassDescriptor<CWidget>(cards->GetChildObject(i));
                card && !card->GetTag().empty())
                pairs[card->GetTag()].push_back(card);
        ASSERT_EQ(int(pairs.size()), game->m_Pairs);
        ASSERT_GT(game->m_Pairs, 0);
        for (const auto& [type, two] : pairs) {
            SCOPED_TRACE(type);
            ASSERT_EQ(two.size(), 2u);
            ASSERT_FALSE(game->IsFinished());
            const int left = game->m_Pairs;
            ClickAt(MiddleOf(two[0]));
            Play(0.5);
            // The card's own picture shows (its turn plays on this card, not on the template).
            auto picture = CastByClassDescriptor<CWidget>(two[0]->FindChild("GFX"));
            ASSERT_TRUE(picture);
            EXPECT_GT(picture->GetColor().a, 0.9f);
            ExpectCovers(picture, two[0]); // the face lies on the card, not beside it
            ClickAt(MiddleOf(two[1]));
            for (int frames = 0; game->m_Pairs == left && frames < 60; ++frames)
                Play(1.0 / 30);
            EXPECT_EQ(game->m_Pairs, left - 1) << "the pair is taken";
            Play(0.6);
        }
    }
};

TEST_F(DemoMemoryPuzzlesTest, EveryGameSolvedThroughRealInputFinishesAndShowsItsTickOnThePage)
{
    PlayEveryGameThroughRealInput([this](int i) {
        switch (i) {
        case 0:
            return SolveTheKeys();
        case 1:
            return SolveTheCoin();
        case 2:
            return SolveTheRiddle();
        case 3:
            return SolveTheSignal();
        case 4:
            return SolveTheStones();
        case 5:
            return SolveTheSpyglass();
        case 6:
            return SolveTheCards();
        default:
            return SolveTheBells();
        }
    });
}

TEST_F(DemoMemoryPuzzlesTest, TheFastForwardsSolveFinishesEveryGame)
{
    FastForwardEveryGame();
}

} // namespace
