// The symbols minigame played through the real input routing: a drag of a letter key onto another swaps
// them, a grab of a number key dropped on another carries that one on until a tap puts it into the empty
// socket, and the lever prints the letters moved on by the digits; the right word finishes the game, a
// wrong one leaves the printed labels; keys fill the loose places; a device with shorter rows plays and
// skips on the positions it has; "On Letters inserted" fires before the start while every socket is full;
// a skip prints the solution and finishes; a save in the middle loads into the same board.
#include "../kit/minigame_kit.h"

#include "minigames/framework/minigame_object.h"
#include "minigames/locks/symbols_minigame.h"
#include "support/map_xml.h"
#include "widgets/button.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kSymbols = 122;

// A row of keys whose position p (from the left) is the child counted from the end, as the device reads
// its rows: "ijzs" puts 'i' at position 0.
std::string Row(const std::string& name, int id, const std::string& prefix, const std::string& symbols, int y)
{
    std::string keys;
    const int n = int(symbols.size());
    for (int i = 0; i < n; ++i) {
        const int p = n - 1 - i;
        keys += Object(name + std::to_string(p), "CMinigameObject", Guid(kSymbols, id + 1 + i),
                       SquareAt(100 + 100 * p, y, 80) +
                           Property("Texture Name", prefix + std::string(1, symbols[size_t(p)]) + ".png"));
    }
    return Object(name, "CWidget", Guid(kSymbols, id), Property("No Input", "1"), keys);
}

std::string Labels(int count)
{
    std::string labels;
    for (int i = 0; i < count; ++i) {
        const int p = count - 1 - i;
        labels +=
            Object("T" + std::to_string(p), "CLabel", Guid(kSymbols, 61 + i),
                   SquareAt(100 + 100 * p, 80, 60) + Property("No Input", "1") + Property("Visible", "0"));
    }
    return Object("Labels", "CWidget", Guid(kSymbols, 60), Property("No Input", "1"), labels);
}

// On the device's plate: letters and digits at their positions, loose places below for the keys j, q, w,
// x, y and v, the labels above and the lever.
std::string SymbolsMap(const std::string& letters, const std::string& digits, const std::string& word)
{
    std::string loose;
    for (int i = 0; i < 6; ++i)
        loose += Object("Place" + std::to_string(i), "CMinigameObject", Guid(kSymbols, 81 + i),
                        SquareAt(150 + 120 * i, 520, 80) +
                            Property("Texture Name", std::string("key_") + "jqwxyv"[i] + ".png"));
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kSymbols, 1), "",
        Object("Game", "CSymbolsMinigame", Guid(kSymbols, 2),
               Property("Letters", Guid(kSymbols, 10)) + Property("Numbers", Guid(kSymbols, 30)) +
                   Property("Labels", Guid(kSymbols, 60)) + Property("Loosen Letters", Guid(kSymbols, 80)) +
                   Property("Letter Print Time", "0.05") + Property("Expected word", word) +
                   Property("Lever", Guid(kSymbols, 90)),
               Object("Device", "CPanel", Guid(kSymbols, 9),
                      SquareAt(512, 384, 1000) + Property("Texture Name", "device.png")) +
                   Row("Letter", 10, "key_", letters, 200) + Row("Number", 30, "num_", digits, 340) +
                   Labels(int(letters.size())) +
                   Object("Loose", "CWidget", Guid(kSymbols, 80), Property("No Input", "1"), loose) +
                   Object("Lever", "CButton", Guid(kSymbols, 90), SquareAt(940, 660, 100)) +
                   EventLogs(kSymbols, 3,
                             {"OnFinished", "OnSkipped", "On Letters inserted", "On lever pushed"}))));
}

} // namespace

class SymbolsTest : public MinigameKit {
protected:
    std::shared_ptr<CSymbolsMinigame> game;
    std::shared_ptr<CButton> lever;

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml, bool start = true)
    {
        Load(saved, form);
        game = Find<CSymbolsMinigame>("Board.Game");
        lever = Find<CButton>("Board.Game.Lever");
        ASSERT_TRUE(game && lever);
        if (start)
            Start(game);
    }
    std::shared_ptr<CMinigameObject> Key(const std::string& row, int position) const
    {
        return Find<CMinigameObject>("Board.Game." + row + "." + row + std::to_string(position));
    }
    // "izjs.3141": the symbols the sockets show by position ('-' for an empty one).
    std::string Board() const
    {
        std::string board;
        for (const auto* keys : {&game->GetLetterKeys(), &game->GetNumberKeys()}) {
            if (!board.empty())
                board += ".";
            for (size_t p = 0; p < keys->size(); ++p) {
                const auto& key = (*keys)[keys->size() - 1 - p];
                board += key->IsVisibleWithTexture() ? CSymbolsMinigame::SymbolOf(*key) : '-';
            }
        }
        return board;
    }
    void PullLever()
    {
        Tap(lever);
        UntilIdle([this] { return !game->IsPrinting(); });
    }
};

TEST_F(SymbolsTest, KeysSwappedIntoTheSolutionPrintTheWordAndFinish)
{
    Open(SymbolsMap("ijzszilm", "11435926", "lanterns"));
    EXPECT_EQ(Board(), "ijzszilm.11435926");
    PullLever(); // the wrong word stays printed
    EXPECT_EQ(game->PrintedWord(), "JKDVERNS");
    EXPECT_FALSE(game->IsFinished());
    // A drag of a letter onto another swaps the two.
    Drag(Key("Letter", 1), ScreenPositionOf(Key("Letter", 2)));
    EXPECT_EQ(Board(), "izjszilm.11435926");
    EXPECT_FALSE(game->GetLetterHand());
    // A grab dropped on another number carries that one on; a tap puts it into the empty socket.
    Grab(Key("Number", 0), ScreenPositionOf(Key("Number", 3)));
    EXPECT_EQ(Board(), "izjszilm.-1415926");
    ASSERT_TRUE(game->GetNumberHand());
    Tap(Key("Number", 0));
    EXPECT_EQ(Board(), "izjszilm.31415926");
    EXPECT_FALSE(game->GetNumberHand());
    PullLever();
    EXPECT_EQ(game->PrintedWord(), "LANTERNS");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_EQ(Raised("On lever pushed"), 2);
}

TEST_F(SymbolsTest, AKeyPutOnALoosePlaceLiesThereAndComesBackToItsSocket)
{
    Open(SymbolsMap("ijzszilm", "31415926", "LANTERNS"));
    std::shared_ptr<CMinigameObject> place = Find<CMinigameObject>("Board.Game.Loose.Place0");
    ASSERT_TRUE(place);
    EXPECT_FALSE(place->IsVisibleWithTexture()); // the loose places start empty
    Drag(Key("Letter", 1), ScreenPositionOf(place));
    EXPECT_EQ(Board(), "i-zszilm.31415926");
    EXPECT_EQ(CSymbolsMinigame::SymbolOf(*place), 'j');
    EXPECT_TRUE(place->IsVisibleWithTexture());
    Tap(lever); // a position without its key prints nothing
    UntilIdle([this] { return !game->IsPrinting(); });
    EXPECT_EQ(game->PrintedWord(), "LDTERNS");
    Drag(place, ScreenPositionOf(Key("Letter", 1)));
    EXPECT_EQ(Board(), "ijzszilm.31415926");
    EXPECT_FALSE(place->IsVisibleWithTexture());
}

TEST_F(SymbolsTest, EveryFullSocketBeforeTheStartIsReported)
{
    Open(SymbolsMap("ijzszilm", "31415926", "LANTERNS"), SaveForm::Xml, false);
    game->EnsureInitialized();
    Frame();
    EXPECT_GE(Raised("On Letters inserted"), 1);
}

TEST_F(SymbolsTest, ADeviceWithShorterRowsPlaysAndSkipsOnThePositionsItHas)
{
    Open(SymbolsMap("zijsz", "13415", "LANTE"));
    EXPECT_EQ(game->PositionCount(), 5u);
    Drag(Key("Letter", 0), ScreenPositionOf(Key("Letter", 1)));
    EXPECT_EQ(Board(), "izjsz.13415");
    ExpectSolvedAfterSkip(game,
                          [this] { return Board() == "izjsz.31415" && game->PrintedWord() == "LANTE"; });
}

TEST_F(SymbolsTest, ASkipPrintsTheSolutionAndFinishes)
{
    Open(SymbolsMap("ijzszilm", "11435926", "LANTERNS"));
    ExpectSolvedAfterSkip(
        game, [this] { return Board() == "izjszilm.31415926" && game->PrintedWord() == "LANTERNS"; });
}

TEST_F(SymbolsTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Open(SymbolsMap("ijzszilm", "11435926", "LANTERNS"));
    Drag(Key("Letter", 1), ScreenPositionOf(Key("Letter", 2)));
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Drag(Key("Number", 0), ScreenPositionOf(Key("Number", 3)));
    EXPECT_EQ(Board(), "izjszilm.31415926");
    PullLever();
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(SymbolsTest, TheLetterMovesOnByTheDigitAsACapitalAndWrapsAfterZ)
{
    struct SCase {
        const char *letter, *digit, *printed;
    };
    for (const SCase& c :
         {SCase{"x", "5", "C"}, SCase{"B", "0", "B"}, SCase{"a", "0", "A"}, SCase{"z", "1", "A"}}) {
        SCOPED_TRACE(std::string(c.letter) + c.digit);
        Open(SymbolsMap(c.letter, c.digit, c.printed));
        PullLever();
        EXPECT_EQ(game->PrintedWord(), c.printed);
        EXPECT_TRUE(game->IsFinished());
    }
}

} // namespace MinigameTest
