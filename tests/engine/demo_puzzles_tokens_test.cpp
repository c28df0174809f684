// The tokens collection on the demo's "Puzzles" page, played through the real shell with real clicks and
// drags: each game opens from the page in the collection's map (loaded once for the whole test), plays
// through real input to its end (a finish that the skip did not make) and shows its tick on the page; the
// fast-forward's solve finishes each game.
#include "demo_puzzles.h"

#include "minigames/tokens/letters_minigame.h"
#include "minigames/tokens/linked_sliders_minigame.h"
#include "minigames/tokens/magic_square_minigame.h"
#include "minigames/tokens/move_tokens_minigame.h"
#include "minigames/tokens/shapes_fit_minigame.h"
#include "minigames/tokens/visit_once_minigame.h"

#include <functional>
#include <iterator>
#include <vector>

using namespace Tovik;
using namespace DemoTest;

namespace {

const char* const kTokensGames[] = {"MoveTokens",  "LinkedSliders", "VisitOnce",
                                    "MagicSquare", "ShapesFit",     "Letters"};

struct DemoTokensPuzzlesTest : DemoPuzzlesFixture {
    DemoTokensPuzzlesTest()
        : DemoPuzzlesFixture({2, "Tokens", "TokensPuzzles", "TokensScene",
                              std::vector<std::string>(std::begin(kTokensGames), std::end(kTokensGames))})
    {
    }

    // A pivoted piece's middle, where a player clicks or takes it.
    static vec2 MiddleOf(const std::shared_ptr<CWidget>& piece) { return piece->GetWorldPosition(); }

    std::shared_ptr<CMoveTokensMGToken> OccupantOf(const std::shared_ptr<CMoveTokensMGSlot>& slot) const
    {
        for (int i = 1; i <= 6; ++i)
            if (auto token = InGame<CMoveTokensMGToken>("MoveTokens", "Token" + std::to_string(i));
                token && token->m_CurrentSlot.Lock() == slot)
                return token;
        return nullptr;
    }
    // The board's fewest clicks, each on the slot whose token moves into the free slot beside it.
    void SolveTheVane()
    {
        for (int slot : {2, 3, 7, 5, 6, 7}) {
            SCOPED_TRACE(slot);
            ASSERT_FALSE(Game("MoveTokens")->IsFinished());
            auto widget = InGame<CMoveTokensMGSlot>("MoveTokens", "Slot" + std::to_string(slot));
            ASSERT_TRUE(widget);
            std::shared_ptr<CMoveTokensMGToken> token = OccupantOf(widget);
            ASSERT_TRUE(token) << "a token stands there";
            ClickAt(MiddleOf(widget));
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return token->IsMoving(); }));
            EXPECT_NE(token->m_CurrentSlot.Lock(), widget) << "the token moved on";
            // (Two clicks on one spot within the double-click time are one double click.)
            Play(0.5);
        }
    }
    // Each stop dragged onto its mark in turn: the red one first (it takes the green one down too), then the
    // green one up (it pushes the blue one down), then the blue one up.
    void SolveTheStops()
    {
        const std::pair<const char*, float> drags[] = {{"Stop1", 0.6f}, {"Stop2", -0.2f}, {"Stop3", -0.4f}};
        for (const auto& [name, share] : drags) {
            SCOPED_TRACE(name);
            ASSERT_FALSE(Game("LinkedSliders")->IsFinished());
            auto stop = InGame<CLinkedSlider>("LinkedSliders", name);
            ASSERT_TRUE(stop);
            const vec2 from = MiddleOf(stop);
            DragFromTo(from, from + vec2{0.0f, share * 300.0f});
            Play(0.1);
        }
    }
    // The lamplighter's round: every lamp once, each a click on the next lamp beside him.
    void SolveTheRound()
    {
        auto lighter = InGame<CVisitOnceMGToken>("VisitOnce", "Lighter");
        ASSERT_TRUE(lighter);
        for (int lamp : {2, 3, 5, 8, 7, 4, 6}) {
            SCOPED_TRACE(lamp);
            ASSERT_FALSE(Game("VisitOnce")->IsFinished());
            auto slot = InGame<CVisitOnceMGSlot>("VisitOnce", "Lamp" + std::to_string(lamp));
            ASSERT_TRUE(slot);
            ClickAt(MiddleOf(slot));
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return lighter->IsMoving(); }));
            EXPECT_EQ(lighter->GetCurrentSlot(), slot);
            EXPECT_TRUE(slot->m_Visited);
        }
    }
    // The shuffled tiles dragged one by one onto the tile standing on their place.
    void SolveTheSquare()
    {
        auto game = std::dynamic_pointer_cast<CMagicSquareMinigame>(Game("MagicSquare"));
        ASSERT_TRUE(game);
        ASSERT_TRUE(game->m_Randomized) << "the first entry shuffled the tiles";
        const size_t places = game->m_SolutionVector.size();
        ASSERT_EQ(places, 9u);
        for (size_t place = 0; place < places && !game->IsFinished(); ++place) {
            std::shared_ptr<CMagicSquareMGElement> wanted = game->m_SolutionVector[place].Lock();
            std::shared_ptr<CMagicSquareMGElement> there = game->m_ElementsPositions[place].Lock();
            if (!wanted || wanted == there)
                continue;
            ASSERT_TRUE(there);
            DragFromTo(MiddleOf(wanted), MiddleOf(there));
            Play(0.5);
            EXPECT_EQ(game->m_ElementsPositions[place].Lock(), wanted);
        }
    }
    // The pieces' places found by trying each piece, in turn, on every cell where it lies on free cells of
    // the tray (the first way that fills the tray), then each piece dragged from the shelf onto its place.
    void SolveTheToolTray()
    {
        auto game = InGame<CShapesFitMinigame>("ShapesFit");
        auto tray = InGame<CWidget>("ShapesFit", "Tray");
        ASSERT_TRUE(game && tray);
        const std::vector<std::shared_ptr<CMinigameObject>>& pieces = game->GetBlocks();
        ASSERT_EQ(pieces.size(), game->m_BlocksDesc.size());
        std::vector<ShapeGrid> shapes(pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            std::string error;
            ASSERT_TRUE(ReadShapeGrid(game->m_BlocksDesc[i], shapes[i], error)) << error;
        }
        ShapeGrid free = game->GetBoard();
        ASSERT_GT(free.columns, 0);
        std::vector<std::pair<int, int>> places(pieces.size());
        auto mark = [&](size_t i, int x, int y, bool filled) {
            for (int r = 0; r < shapes[i].rows; ++r)
                for (int c = 0; c < shapes[i].columns; ++c)
                    if (shapes[i].GetCell(c, r))
                        free.SetCell(x + c, y + r, filled);
        };
        std::function<bool(size_t)> place = [&](size_t i) {
            if (i == pieces.size()) {
                for (int y = 0; y < free.rows; ++y)
                    for (int x = 0; x < free.columns; ++x)
                        if (free.GetCell(x, y))
                            return false;
                return true;
            }
            for (int y = 0; y < free.rows; ++y)
                for (int x = 0; x < free.columns; ++x)
                    if (CShapesFitMinigame::ShapeFits(shapes[i], free, x, y, true)) {
                        mark(i, x, y, false);
                        places[i] = {x, y};
                        if (place(i + 1))
                            return true;
                        mark(i, x, y, true);
                    }
            return false;
        };
        ASSERT_TRUE(place(0)) << "the pieces cannot fill the tray";
        const float cell = tray->GetWidth() / float(game->GetBoard().columns);
        for (size_t i = 0; i < pieces.size(); ++i) {
            ASSERT_FALSE(game->IsFinished());
            const auto& piece = pieces[i];
            const vec2 half{piece->GetWidth() / 2, piece->GetHeight() / 2};
            const vec2 to = tray->GetWorldPosition() +
                            vec2{float(places[i].first) * cell, float(places[i].second) * cell} + half;
            DragFromTo(piece->GetWorldPosition() + half, to);
            Play(0.3);
            EXPECT_NEAR(piece->GetWorldPosition().x + half.x, to.x, 1.0f) << piece->GetName();
            EXPECT_NEAR(piece->GetWorldPosition().y + half.y, to.y, 1.0f) << piece->GetName();
        }
    }
    std::shared_ptr<CLetterItem> Letter(char c) const
    {
        return InGame<CLetterItem>("Letters", std::string("Letters.Letter") + c);
    }
    std::shared_ptr<CLetterItemBox> LetterBox(int i) const
    {
        return InGame<CLetterItemBox>("Letters", "Box" + std::to_string(i + 1));
    }
    // "LI-H-": the letter in each box of the sign.
    std::string Sign() const
    {
        std::string sign;
        for (int i = 0; i < 5; ++i) {
            auto letter = std::dynamic_pointer_cast<CLetterItem>(LetterBox(i)->GetInsertedItem());
            sign += letter ? letter->m_SpecialName : "-";
        }
        return sign;
    }
    // The letters the game handed into the bar, each dragged into a box of the sign: the T first into the
    // L's box, taken back into the hand by a click on that box and put into its own by a click there, then
    // the others into theirs.
    void SpellTheWord(int from = 0, int to = 5)
    {
        const std::pair<char, int> moves[] = {{'T', 0}, {'L', 0}, {'I', 1}, {'G', 2}, {'H', 3}};
        for (int m = from; m < to; ++m) {
            const auto& [c, box] = moves[m];
            SCOPED_TRACE(std::string(1, c));
            ASSERT_FALSE(Game("Letters")->IsFinished());
            ASSERT_NO_FATAL_FAILURE(DragFromTheBar(Letter(c), LetterBox(box)));
            EXPECT_EQ(LetterBox(box)->GetInsertedItem(), Letter(c));
            EXPECT_FALSE(SlotOf(Letter(c))) << "the letter left the bar";
            if (c != 'T')
                continue;
            EXPECT_EQ(Sign(), "T----");
            // The wrong letter taken back out of its box, and put where it belongs. (Two clicks on one spot
            // within the double-click time are one double click.)
            Play(0.5);
            ClickAt(LetterBox(0)->GetWorldPosition());
            std::shared_ptr<CInventory> bar = CInventory::GetInstance();
            ASSERT_EQ(bar->GetSelectedItem(), Letter('T')) << "the filled box gave its letter back";
            ClickAt(LetterBox(4)->GetWorldPosition());
            Play(0.3);
            EXPECT_FALSE(bar->GetSelectedItem());
            EXPECT_EQ(Sign(), "----T");
        }
        Play(0.2);
    }
    void Solve(int index)
    {
        switch (index) {
        case 0:
            return SolveTheVane();
        case 1:
            return SolveTheStops();
        case 2:
            return SolveTheRound();
        case 3:
            return SolveTheSquare();
        case 4:
            return SolveTheToolTray();
        default:
            return SpellTheWord();
        }
    }
};

TEST_F(DemoTokensPuzzlesTest, EveryGameSolvedThroughRealInputFinishesAndShowsItsTickOnThePage)
{
    PlayEveryGameThroughRealInput([this](int i) { Solve(i); });
}

TEST_F(DemoTokensPuzzlesTest, TheFastForwardsSolveFinishesEveryGame)
{
    // The tray's solve puts the pieces on their places, and the filled tray finishes it on the next frame.
    // The sign's skip spells the word and takes no letter left in the bar.
    FastForwardEveryGame(
        {},
        [this](int i) {
            if (std::string(kTokensGames[i]) != "Letters")
                return;
            EXPECT_EQ(Sign(), "LIGHT");
            std::vector<std::shared_ptr<CItem>> inTheBar;
            CInventory::GetInstance()->CollectItems(inTheBar);
            EXPECT_TRUE(inTheBar.empty());
        },
        [](int i) {
            return std::string(kTokensGames[i]) == "ShapesFit" ? FastForwardEnd::OnTheNextFrame
                                                               : FastForwardEnd::BySolve;
        });
}

// How the first player leaves the Puzzles after the skip: back to the menu by the arrows, or the game
// ended on the page or in the moment the finished board is shown (its window closed, or killed) and
// started again.
// Whether every row, column and diagonal of the square's numbers, as they lie now, adds up to its number.
bool SquareAddsUp(const CMagicSquareMinigame& game)
{
    const std::vector<int32_t>& at = game.m_CurrentState;
    if (at.size() != 9)
        return false;
    const int lines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                             {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
    for (const auto& line : lines)
        if (at[size_t(line[0])] + at[size_t(line[1])] + at[size_t(line[2])] != game.m_MagicNumber)
            return false;
    return true;
}

enum class FirstPlayerLeaves { ByTheArrows, ClosedOnThePage, ClosedInTheMoment, KilledInTheMoment };

struct DemoTwoPlayersPuzzlesTest : DemoTokensPuzzlesTest, ::testing::WithParamInterface<FirstPlayerLeaves> {};

// A player's boards are the player's own: the square of fifteen skipped by the first player is ticked for
// that player only; a second player made on the same machine finds it unticked, shuffled and unsolved (also
// when it is the first game the player opens in its map, which starts it before the map's entry), and the
// first player, chosen again, finds the tick kept.
TEST_P(DemoTwoPlayersPuzzlesTest, ASecondPlayerFindsTheBoardsFreshThatTheFirstPlayerSkipped)
{
    const FirstPlayerLeaves leaves = GetParam();
    const int square = 3;
    ASSERT_EQ(std::string(kTokensGames[square]), "MagicSquare");
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(square));
    // The skip button in the HUD's top left corner, once its ten seconds have charged.
    Play(10.5);
    Click(80, 40);
    Play(1.0 / 30);
    ASSERT_TRUE(Game("MagicSquare")->IsFinished()) << "the skip solved the square";
    switch (leaves) {
    case FirstPlayerLeaves::ByTheArrows:
        ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
        ASSERT_TRUE(Tick("MagicSquare")->IsVisibleInTree());
        ASSERT_NO_FATAL_FAILURE(BackToTheMenu());
        break;
    case FirstPlayerLeaves::ClosedOnThePage:
        ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
        ASSERT_NO_FATAL_FAILURE(EndAndStartAgain(GameEnd::TheWindowClosed));
        break;
    case FirstPlayerLeaves::ClosedInTheMoment:
        ASSERT_NO_FATAL_FAILURE(EndAndStartAgain(GameEnd::TheWindowClosed));
        break;
    case FirstPlayerLeaves::KilledInTheMoment:
        Play(0.2);
        ASSERT_NO_FATAL_FAILURE(EndAndStartAgain(GameEnd::AKill));
        break;
    }
    ASSERT_EQ(CurrentPlayer(), "Mira");

    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ann"));
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    EXPECT_FALSE(Tick("MagicSquare")->IsVisibleInTree()) << "the new player has solved nothing";
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(square));
    auto game = std::dynamic_pointer_cast<CMagicSquareMinigame>(Game("MagicSquare"));
    ASSERT_TRUE(game);
    EXPECT_FALSE(game->IsFinished());
    EXPECT_TRUE(game->m_Randomized);
    EXPECT_FALSE(SquareAddsUp(*game)) << "the new player's square starts shuffled";
    EXPECT_FALSE(game->AllLinesCorrect());
    ASSERT_NO_FATAL_FAILURE(BackToThePage());
    ASSERT_NO_FATAL_FAILURE(BackToTheMenu());

    ASSERT_NO_FATAL_FAILURE(ChoosePlayer(0));
    ASSERT_EQ(CurrentPlayer(), "Mira");
    Click(72 + 120, 400 + 40);
    for (int frames = 0; CurrentNode() == "MainMenu" && frames < 300; ++frames)
        Play(1.0 / 60);
    // The first player comes back to the page (or, killed in the moment, to the finished board, which leads
    // back to the page by itself).
    ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    EXPECT_TRUE(Tick("MagicSquare")->IsVisibleInTree()) << "the first player's tick is kept";
}

std::string FirstPlayerLeavesName(const ::testing::TestParamInfo<FirstPlayerLeaves>& info)
{
    static const char* const names[] = {"ByTheArrows", "ClosedOnThePage", "ClosedInTheMoment",
                                        "KilledInTheMoment"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Leaves, DemoTwoPlayersPuzzlesTest,
                         ::testing::Values(FirstPlayerLeaves::ByTheArrows, FirstPlayerLeaves::ClosedOnThePage,
                                           FirstPlayerLeaves::ClosedInTheMoment,
                                           FirstPlayerLeaves::KilledInTheMoment),
                         FirstPlayerLeavesName);

// The sign left in the middle, the game quit to the menu and started again: the two letters put in are
// still in their boxes and the other three in the bar, each once, and the word spelt from there finishes
// the game by play.
TEST_F(DemoTokensPuzzlesTest, TheSignLeftInTheMiddleComesBackAsItWasAfterARestart)
{
    LeaveInTheMiddleAndFinishAfterARestart(
        int(std::size(kTokensGames)) - 1, [this] { SpellTheWord(0, 2); },
        [this] {
            EXPECT_EQ(Sign(), "L---T");
            EXPECT_EQ(ItemsInTheBar(), 3u) << "the three letters left, each once";
        },
        [this] {
            SpellTheWord(2);
            EXPECT_TRUE(InGame<CWidget>("Letters", "Glow")->IsVisible()) << "the word lights up";
        });
}

} // namespace
