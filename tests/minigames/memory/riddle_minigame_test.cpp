// The word riddle played through the real input routing: the localised answer (English and German texts,
// umlauts among them) dealt over a centred run of the tiles, tapped letter by letter to "OnFinished"; an
// answer of one repeated character shown solved and finished by a tap; a missing text key spelt as the key;
// malformed UTF-8 refused; a skip spells the word; a save in the middle loads into the same tiles. The
// arrangement itself: the given positions, the click step, and a deal that is never solved yet bounded.
#include "../kit/minigame_kit.h"

#include "core/zull.h"
#include "filesystem/locale_system.h"
#include "minigames/memory/riddle_minigame.h"
#include "platform/random.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kRiddle = 321;
constexpr int kTiles = 9;

std::string RiddleGuid(int n)
{
    return Guid(kRiddle, n);
}

// A riddle whose answer is the text key given (its percent given in advance, none by default).
std::string RiddleOf(const std::string& answerKey, int percent)
{
    return Object("Riddle", "CWordRiddle", RiddleGuid(5),
                  Property("Riddle Description", "RIDDLE_Q") + Property("Riddle Answer", answerKey) +
                      Property("Percent", std::to_string(percent)));
}

// Nine tiles in a row below "Letters Root", the description label and one riddle; extra tiles' fields go in
// firstTile.
std::string RiddleMap(const std::string& answerKey, int percent = 0, const std::string& firstTile = "")
{
    std::string tiles;
    for (int i = 0; i < kTiles; ++i)
        tiles += Object("T" + std::to_string(i), "CRiddleLetter", RiddleGuid(20 + i),
                        SquareAt(80 + 100 * i, 400) + (i == 0 ? firstTile : std::string()));
    return Map(Object(
        "Board", "CHierarchyRoot", RiddleGuid(1), "",
        Object(
            "Game", "CRiddleMinigame", RiddleGuid(2),
            Property("Letters Root", RiddleGuid(3)) + Property("Description Label", RiddleGuid(4)) +
                Property("Lock Color", "1:0.8:0.2:1"),
            Object("Tiles", "CHierarchyObject2D", RiddleGuid(3), "", tiles) +
                Object("Question", "CLabel", RiddleGuid(4), SquareAt(500, 200) + Property("No Input", "1")) +
                Object("Riddles", "CHierarchyObject", RiddleGuid(6), "", RiddleOf(answerKey, percent)) +
                EventLogs(kRiddle, 40, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class RiddleTest : public MinigameKit {
protected:
    std::shared_ptr<CRiddleMinigame> game;
    std::vector<std::shared_ptr<CRiddleLetter>> tiles;

    void SetUp() override
    {
        MinigameKit::SetUp();
        auto locale = std::dynamic_pointer_cast<CLocaleSystem>(GetEngine()->GetLocaleSystem());
        ASSERT_NE(locale, nullptr);
        locale->MergeTexts({{"RIDDLE_Q", "I keep the light"},
                            {"ANSWER_LAMP", "LAMP"},
                            {"ANSWER_MILL", "M\xC3\x9Chle"},             // Mühle
                            {"ANSWER_BEE", "B\xC3\xA4r"},                // Bär
                            {"ANSWER_OIL", "\xC3\x96l"},                 // Öl
                            {"ANSWER_AE", "\xC3\x84"},                   // Ä
                            {"ANSWER_SAME", "\xC3\xBC\xC3\xBC\xC3\xBC"}, // üüü
                            {"ANSWER_BAD", "L\xC3(MP"},                  // a lead byte without its tail
                            {"ANSWER_SURROGATE", "A\xED\xA0\x80"}});     // an encoded surrogate
        Open(RiddleMap("ANSWER_MILL"));
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CRiddleMinigame>("Board.Game");
        ASSERT_TRUE(game);
        tiles.clear();
        for (int i = 0; i < kTiles; ++i) {
            tiles.push_back(Find<CRiddleLetter>("Board.Game.Tiles.T" + std::to_string(i)));
            ASSERT_TRUE(tiles.back());
        }
        Start(game);
    }
    // The shown tiles, "*" after a locked one, then "+" once finished.
    std::string Board() const { return game->DescribeTiles() + (game->IsFinished() ? "+" : ""); }
    std::string Visible() const
    {
        std::string marks;
        for (const auto& tile : tiles)
            marks += tile->IsVisible() ? "x" : ".";
        return marks;
    }
    static bool Right(const CRiddleLetter& tile) { return tile.m_Locked || tile.Shown() == tile.m_Letter0; }
    // Each shown tile tapped until it shows its right character; stops once the game is finished.
    void SpellTheWord()
    {
        for (const auto& tile : tiles)
            for (int taps = 0; tile->IsVisible() && !Right(*tile) && taps < 4 && !game->IsFinished(); ++taps)
                Tap(tile);
    }
};

TEST_F(RiddleTest, TheAnswerIsDealtOverTheMiddleTilesAndSpeltByTapsToTheFinish)
{
    EXPECT_EQ(Visible(), "..xxxxx..");
    EXPECT_EQ(tiles[2]->m_Letter0, "M");
    EXPECT_EQ(tiles[3]->m_Letter0, "\xC3\x9C"); // one tile for the two bytes of Ü
    EXPECT_EQ(Find<CLabel>("Board.Game.Question")->GetText(), "RIDDLE_Q");
    EXPECT_FALSE(game->IsWordSolved()); // never dealt solved
    SpellTheWord();
    EXPECT_EQ(Board(), "M\xC3\x9Chle+");
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    for (const auto& tile : tiles)
        EXPECT_TRUE(tile->GetNoInput()); // "Disable Letters On Finish"
}

TEST_F(RiddleTest, AnswersOfOneTwoAndManyCodePointsAreSpeltToTheFinish)
{
    struct Case {
        const char* key;
        const char* word;
        const char* visible;
    };
    const Case cases[] = {
        {"ANSWER_AE", "\xC3\x84", "....x...."},
        {"ANSWER_OIL", "\xC3\x96l", "...xx...."},
        {"ANSWER_BEE", "B\xC3\xA4r", "...xxx..."},
        {"ANSWER_LAMP", "LAMP", "..xxxx..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Open(RiddleMap(c.key));
        EXPECT_EQ(Visible(), c.visible);
        SpellTheWord();
        if (!game->IsFinished())
            Tap(tiles[4]); // a word that could not be shown wrong is finished by any tap
        EXPECT_EQ(Board(), std::string(c.word) + "+");
    }
}

TEST_F(RiddleTest, AKeyMissingFromTheDictionaryIsSpeltAsTheKey)
{
    Open(RiddleMap("OAK"));
    EXPECT_EQ(Visible(), "...xxx...");
    SpellTheWord();
    EXPECT_EQ(Board(), "OAK+");
}

TEST_F(RiddleTest, AnAnswerOfOneRepeatedCharacterIsShownSolvedAndATapFinishesIt)
{
    for (const char* key : {"ANSWER_SAME", "ANSWER_AE"}) {
        SCOPED_TRACE(key);
        Open(RiddleMap(key));
        const int finished = Raised("OnFinished");
        EXPECT_TRUE(game->IsWordSolved());
        EXPECT_FALSE(game->IsFinished());
        Tap(tiles[4]);
        EXPECT_TRUE(game->IsFinished());
        EXPECT_EQ(Raised("OnFinished") - finished, 1);
        EXPECT_EQ(Raised("OnSkipped"), 0);
    }
}

TEST_F(RiddleTest, MalformedUtf8IsRefusedAndTheTilesStayAsTheyWere)
{
    for (const char* key : {"ANSWER_BAD", "ANSWER_SURROGATE"}) {
        SCOPED_TRACE(key);
        Open(RiddleMap(key));
        EXPECT_EQ(Visible(), "xxxxxxxxx"); // nothing dealt, nothing hidden
        EXPECT_TRUE(game->m_Letters.empty());
        Tap(tiles[4]);
        EXPECT_FALSE(game->IsFinished());
        ExpectSolvedAfterSkip(game, [this] { return game->IsFinished(); });
    }
}

TEST_F(RiddleTest, GivenTilesAreLockedInTheLockColourAndIgnoreTaps)
{
    Open(RiddleMap("ANSWER_MILL", 50)); // two of five given, the first among them
    EXPECT_TRUE(tiles[2]->m_Locked);
    int locked = 0;
    for (const auto& tile : tiles)
        if (tile->m_Locked) {
            ++locked;
            EXPECT_EQ(tile->Shown(), tile->m_Letter0);
            EXPECT_FLOAT_EQ(tile->GetColor().g, 0.8f);
        }
    EXPECT_EQ(locked, 2);
    const std::string before = Board();
    Tap(tiles[2]);
    EXPECT_EQ(Board(), before);
    SpellTheWord();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Board().substr(0, 2), "M*");
}

TEST_F(RiddleTest, ASkipSpellsTheWholeWordAndFinishes)
{
    Open(RiddleMap("ANSWER_MILL", 40));
    Tap(tiles[4]);
    ExpectSolvedAfterSkip(game, [this] {
        std::string word;
        for (const auto& tile : tiles)
            if (tile->IsVisible())
                word += tile->GetText();
        return word == "M\xC3\x9Chle";
    });
}

TEST_F(RiddleTest, ASaveInTheMiddleLoadsIntoTheSameTilesAndPlaysOn)
{
    Tap(tiles[3]);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board() + "/" + Visible(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    SpellTheWord(); // a loaded game, active already, still answers its tiles
    EXPECT_EQ(Board(), "M\xC3\x9Chle+");
}

TEST_F(RiddleTest, ATileLeftOverFromAnEarlierDealNeverKeepsTheWordFromBeingSolved)
{
    // The first tile, outside the run of a five-letter answer, still shows a wrong candidate of a longer
    // word dealt before.
    Open(RiddleMap("ANSWER_MILL", 0,
                   Property("Letter0", "X") + Property("Letter1", "Y") + Property("Index", "1")));
    EXPECT_FALSE(tiles[0]->IsVisible());
    SpellTheWord();
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(RiddleTest, AResetMayLeaveTheWordSolvedAndTheNextTapFinishesIt)
{
    Open(RiddleMap("ANSWER_OIL"));
    for (int round = 0; round < 200 && !game->IsWordSolved(); ++round)
        game->Reset();
    ASSERT_TRUE(game->IsWordSolved());
    EXPECT_FALSE(game->IsFinished());
    // A tap on a tile whose candidates all differ from each other leaves it wrong, so tap until solved.
    SpellTheWord();
    for (int taps = 0; taps < 4 && !game->IsFinished(); ++taps)
        Tap(tiles[4]);
    EXPECT_TRUE(game->IsFinished());
}

// ---- the arrangement --------------------------------------------------------------------------------

TEST(RiddleArrangement, TheGivenPositionsTakeThePercentInSinglePrecisionAndNeverAll)
{
    struct Case {
        int percent;
        bool first;
        int n;
        int given;
    };
    const Case cases[] = {
        {50, true, 5, 2}, {20, false, 5, 0}, {40, false, 5, 1}, {30, false, 10, 2}, {100, false, 5, 4},
        {0, true, 5, 0},  {-5, true, 5, 0},  {500, true, 5, 4}, {100, true, 1, 0},  {60, true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << "% of " << c.n);
        SeedRandomNumbers(7);
        const std::vector<bool> given = RiddleGame::ChooseGiven(c.percent, c.first, c.n);
        ASSERT_EQ(given.size(), size_t(c.n));
        EXPECT_EQ(std::count(given.begin(), given.end(), true), c.given);
        if (c.first && c.given > 0) {
            EXPECT_TRUE(given[0]);
        }
    }
}

TEST(RiddleArrangement, AClickStepsOnPastCandidatesEqualToTheOneShown)
{
    RiddleGame::STile tile;
    tile.letters = {"A", "A", "B", "A"};
    EXPECT_EQ(RiddleGame::NextIndex(tile), 2);
    tile.index = 2;
    EXPECT_EQ(RiddleGame::NextIndex(tile), 3);
    tile.letters = {"\xC3\xBC", "\xC3\xBC", "\xC3\xBC", "\xC3\xBC"};
    EXPECT_EQ(RiddleGame::NextIndex(tile), 2); // nothing differs: it stays
}

TEST(RiddleArrangement, ADealIsNeverSolvedUnlessNoTileCanBeShownWrong)
{
    std::vector<std::string> chars;
    ASSERT_TRUE(RiddleGame::SplitAnswer("AB", chars));
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        SeedRandomNumbers(seed);
        std::vector<RiddleGame::STile> tiles;
        const bool playable = RiddleGame::Deal(chars, RiddleGame::ChooseGiven(0, true, 2), tiles);
        EXPECT_EQ(playable, RiddleGame::CanBeShownWrong(tiles));
        EXPECT_EQ(RiddleGame::IsSolved(tiles), !playable);
    }
    // One free tile whose candidates are all its own character: no wrong arrangement exists.
    ASSERT_TRUE(RiddleGame::SplitAnswer("\xC3\xBC\xC3\xBC", chars));
    std::vector<RiddleGame::STile> tiles;
    EXPECT_FALSE(RiddleGame::Deal(chars, {true, false}, tiles));
    EXPECT_TRUE(RiddleGame::IsSolved(tiles));
}

TEST(RiddleArrangement, OnlyWellFormedUtf8IsSplitIntoCharacters)
{
    struct Case {
        const char* text;
        int characters; // -1: refused
    };
    const Case cases[] = {
        {"", 0},
        {"\xC3\x84", 1},
        {"\xC3\x96l", 2},
        {"Gl\xC3\xBChw\xC3\xBCrmchen", 12},
        {"\xE2\x82\xAC\xF0\x9F\x8F\xAE", 2}, // a three-byte and a four-byte character
        {"\xC3", -1},                        // cut off
        {"\x80", -1},                        // a stray continuation byte
        {"\xC0\xAF", -1},                    // an overlong form
        {"\xED\xA0\x80", -1},                // a surrogate
        {"\xF4\x90\x80\x80", -1},            // past U+10FFFF
        {"\xFF", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> out;
        const bool ok = RiddleGame::SplitAnswer(c.text, out);
        EXPECT_EQ(ok, c.characters >= 0);
        EXPECT_EQ(int(out.size()), std::max(c.characters, 0));
    }
    std::vector<std::string> out;
    EXPECT_FALSE(RiddleGame::SplitAnswer(std::string(RiddleGame::kMaxAnswerBytes + 1, 'A'), out));
}

} // namespace MinigameTest
