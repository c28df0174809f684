// The magic square minigame: the layout text read for a board size; a board shuffled on its first entry
// and played back to its solution by drags onto other elements, a grab put down on another element that
// passes the grab to it, a skip that restores the solution, a pause and a save in the middle that keep
// the arrangement, and boards that no shuffle can break, of no size, of too large a size or loaded with
// lists shorter than the board.
#include "../../support/log_counter.h"
#include "../kit/minigame_kit.h"

#include "core/zull.h"
#include "input/input_service.h"
#include "input/low_level_input.h"
#include "minigames/framework/minigames_library.h"
#include "minigames/tokens/magic_square_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kSquare = 93;
// Stands for an element place in a layout that was read, and in the current state for a place
// whose element is being held.
constexpr int32_t E = kMagicSquareEmptyPlace;

std::string SquareGuid(int n)
{
    return Guid(kSquare, n);
}

// The 3 x 3 square of 15 with 7, 9, 4 and 8 printed; the elements 2, 6, 5, 1, 3 belong at 0, 2, 4, 5, 7.
std::string SquareMap(const std::string& layout = "x,7,x,9,x,x,4,x,8", const std::string& extra = "")
{
    std::string elements;
    // In the order of the layout's x fields: 2 goes to the first x at place 0, 6 to the next at
    // place 2, and 3 to the last at place 7.
    const int values[] = {2, 6, 5, 1, 3};
    for (int i = 0; i < 5; ++i)
        elements += Object("E" + std::to_string(values[i]), "CMagicSquareMGElement", SquareGuid(10 + i),
                           SquareAt(0, 0, 90) + Property("Texture Name", "n.png") +
                               Property("Element Value", std::to_string(values[i])));
    return Map(
        Object("Board", "CHierarchyRoot", SquareGuid(1), "",
               Object("Game", "CMagicSquareMinigame", SquareGuid(2),
                      Property("Position", "200:100") + Property("Width", "300") + Property("Height", "300") +
                          Property("Texture Name", "board.png") + Property("Size", "3") +
                          Property("Magic Number", "15") + Property("Flight Time", "0.1") +
                          Property("Board Layout", layout) + extra,
                      elements + EventLogs(kSquare, 3, {"OnFinished", "OnSkipped", "Element Removed"}))));
}

} // namespace

// A field count that doesn't match the size still reads successfully and only clears the valid
// flag. Only a lower-case x makes an element place. Other text gives its leading number or 0, so
// "7a" is 7 and "word" is 0. Places filled in for missing fields hold E but are not counted: eight
// fields for nine places end in E with a count of 0.
TEST(MagicSquareLayout, ReadsNumbersAndElementPlacesForTheBoardSize)
{
    struct Case {
        const char* text;
        unsigned size;
        std::vector<int32_t> values;
        int elementPlaces;
        bool valid;
    } cases[] = {
        {"x,5,x,10,x,x,2,x,8", 3, {E, 5, E, 10, E, E, 2, E, 8}, 5, true},
        {"  x , 5,x,10 ,x,x,2,x,8\n", 3, {E, 5, E, 10, E, E, 2, E, 8}, 5, true},
        {"X,-3,7a,,word,x,x,x,x", 3, {0, -3, 7, 0, 0, E, E, E, E}, 4, true},
        {"1,2,3,4,5,6,7,8", 3, {1, 2, 3, 4, 5, 6, 7, 8, E}, 0, false},       // too few fields
        {"1,2,3,4,5,6,7,8,9,x,x", 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, false}, // extra ones ignored
        {"", 2, {E, E, E, E}, 0, false},
        {"99999999999,x,x,x", 2, {kMaxMagicSquareNumber, E, E, E}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SMagicSquareLayout layout;
        std::string error;
        // The return value tells only whether the text could be read at all; whether it suits the
        // board is checked through the valid flag below.
        ASSERT_TRUE(ReadMagicSquareLayout(c.text, c.size, layout, error)) << error;
        EXPECT_EQ(layout.values, c.values);
        EXPECT_EQ(layout.elementPlaces, c.elementPlaces);
        EXPECT_EQ(layout.valid, c.valid);
    }
}

TEST(MagicSquareLayout, RefusesBoardsOfNoSizeOrTooLargeAndTooLongTexts)
{
    SMagicSquareLayout layout;
    std::string error;
    EXPECT_FALSE(ReadMagicSquareLayout("x", 0, layout, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ReadMagicSquareLayout("x", kMaxMagicSquareSize + 1, layout, error));
    // The size is a good one here, so only the length, one byte over the limit, can cause the
    // refusal.
    EXPECT_FALSE(ReadMagicSquareLayout(std::string(kMaxMagicSquareLayoutBytes + 1, 'x'), 3, layout, error));
    // The same layout went through all three refused calls, so none of them may leave values
    // behind.
    EXPECT_TRUE(layout.values.empty());
}

// Each test starts on a board that has been loaded, entered and so already shuffled. Tests that
// need another map call Open again, which looks the game up anew.
class MagicSquareTest : public MinigameKit {
protected:
    std::shared_ptr<CMagicSquareMinigame> game;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(SquareMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CMagicSquareMinigame>("Board.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    // Gives null for a place beyond the list as well as for one without an element, so callers
    // check the result before using it.
    std::shared_ptr<CMagicSquareMGElement> At(size_t place)
    {
        return place < game->m_ElementsPositions.size() ? game->m_ElementsPositions[place].Lock() : nullptr;
    }
    // The values of the places: "2 7 6 9 5 1 4 3 8".
    std::string Board()
    {
        std::string board;
        for (int32_t value : game->m_CurrentState)
            board += (board.empty() ? "" : " ") + std::to_string(value);
        return board;
    }
    // Gives a put-down element's flight, 0.1 in the map, the frames to end before the board is
    // looked at.
    void Settle() { Frames(20); }
};

TEST_F(MagicSquareTest, TheShuffledBoardIsPlayedBackByDragsOntoOtherElements)
{
    ASSERT_TRUE(game->m_Randomized);
    ASSERT_TRUE(game->IsLayoutValid());
    EXPECT_NE(Board(), "2 7 6 9 5 1 4 3 8"); // some line is wrong
    // Indexed by place like the current positions, with nothing at the places of printed numbers.
    const std::vector<reference_ptr<CMagicSquareMGElement>> solution = game->m_SolutionVector;
    for (size_t place = 0; place < solution.size(); ++place) {
        std::shared_ptr<CMagicSquareMGElement> wanted =
            const_cast<reference_ptr<CMagicSquareMGElement>&>(solution[place]).Lock();
        // Looked up afresh on every pass, because each earlier drag has also moved the element it
        // displaced.
        std::shared_ptr<CMagicSquareMGElement> there = At(place);
        if (!wanted || wanted == there)
            continue;
        // The two elements trade places. Places already passed hold their own elements, so the
        // wanted one always comes from a later place and no finished place is disturbed.
        Drag(wanted, ScreenPositionOf(there));
        Settle();
        EXPECT_EQ(At(place), wanted);
    }
    EXPECT_EQ(Board(), "2 7 6 9 5 1 4 3 8");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(MagicSquareTest, AGrabPutDownOnAnotherElementPassesTheGrabToIt)
{
    UseMouseInput();
    // Places 0 and 2 are the first two element places; place 1 between them holds the printed 7.
    std::shared_ptr<CMagicSquareMGElement> a = At(0), b = At(2);
    ASSERT_TRUE(a && b);
    Tap(a);
    ASSERT_TRUE(a->IsHeld());
    // Picking up blanks the number at once, so a held element counts in no line.
    EXPECT_EQ(game->m_CurrentState[0], E);
    MoveTo(ScreenPositionOf(b), 10);
    Tap(ScreenPositionOf(b));
    Settle();
    EXPECT_EQ(At(2), a);
    // The displaced element is already assigned to place 0 although it is in hand, which is why
    // that place's number stays blank below.
    EXPECT_EQ(At(0), b);
    EXPECT_TRUE(b->IsHeld()); // the displaced element is in hand
    EXPECT_EQ(game->m_CurrentState[0], E);
    // One for the element picked up by the tap and one for the element displaced into the hand.
    EXPECT_EQ(Raised("Element Removed"), 2);
    // Worked out from the place rather than from the element, which is in hand and away from it.
    // The centre is in the game's own space and has to be turned into world space for the mouse.
    const vec2 home = game->ParentToWorld(game->GetPlaceCenter(0), false);
    MoveTo(home, 10);
    Tap(home); // put down on its own place: back there
    Settle();
    EXPECT_FALSE(b->IsHeld());
    EXPECT_EQ(game->m_CurrentState[0], b->m_ElementValue);
}

TEST_F(MagicSquareTest, ASkipRestoresTheSolutionAndFinishes)
{
    ExpectSolvedAfterSkip(game, [this] { return Board() == "2 7 6 9 5 1 4 3 8"; });
}

TEST_F(MagicSquareTest, APauseAndASaveInTheMiddleKeepTheArrangementWithoutAReshuffle)
{
    const std::string shuffled = Board();
    game->PauseGame();
    game->StartGame();
    Frame();
    EXPECT_EQ(Board(), shuffled);
    // Loading goes through Open, which starts the game again, so a second shuffle would show up as
    // a changed board.
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    ASSERT_TRUE(game->GetImage()); // the loaded board has its panel texture
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(MagicSquareTest, ABoardNoShuffleCanBreakStartsAsItIs)
{
    Open(SquareMap("x,7,x,9,x,x,4,x,8", Property("Shuffle Steps", "0")));
    // The shuffle counts as done even with no steps.
    EXPECT_TRUE(game->m_Randomized);
    EXPECT_EQ(Board(), "2 7 6 9 5 1 4 3 8");
    Frame();
    EXPECT_TRUE(game->IsFinished()); // solved as designed
}

TEST_F(MagicSquareTest, AShuffleOfMoreStepsThanAnyBoardNeedsIsKeptToTheMostAndLogged)
{
    // Has to exist before the load, since the line it looks for is logged before the game starts.
    LogLineCapture lines;
    // -1 in a map is the largest unsigned number: four billion swaps a shuffle.
    Load(SquareMap("x,7,x,9,x,x,4,x,8", Property("Shuffle Steps", "-1")));
    game = Find<CMagicSquareMinigame>("Board.Game");
    ASSERT_TRUE(game);
    // Fatal and placed before the start, so an uncapped count ends the test instead of running the
    // shuffle. This is also why the test calls Load and not Open, which would start the game at
    // once.
    ASSERT_EQ(game->m_ShuffleSteps, 10000u) << "the shuffle would run for minutes";
    EXPECT_TRUE(lines.Has({"map '", "'Game'", "\"Shuffle Steps\" 4294967295 is above 10000"}));
    Start(game);
    EXPECT_TRUE(game->m_Randomized);
    EXPECT_FALSE(game->AllLinesCorrect()) << Board();
}

TEST_F(MagicSquareTest, ABoardOfNoSizeBuildsNothingAndATooLargeSizeIsCapped)
{
    Open(SquareMap("x,7,x,9,x,x,4,x,8", Property("Size", "0")));
    EXPECT_TRUE(game->m_CurrentState.empty());
    // The elements still exist on a board without places, so a drag must cope with having nowhere
    // to put one.
    Drag(Find<CMagicSquareMGElement>("Board.Game.E2"), vec2{400, 300});
    Frames(5);
    EXPECT_FALSE(game->IsFinished());
    // A single field is far too few for this size, yet the board is still built in full at the
    // capped size.
    Open(SquareMap("x", Property("Size", "100000")));
    EXPECT_EQ(game->m_Size, kMaxMagicSquareSize);
    EXPECT_EQ(game->m_CurrentState.size(), size_t(kMaxMagicSquareSize) * kMaxMagicSquareSize);
}

TEST_F(MagicSquareTest, ListsShorterThanTheBoardAreReadOnlyInsideTheirLengths)
{
    std::shared_ptr<CMagicSquareMGElement> a = At(0), b = At(2);
    ASSERT_TRUE(a && b);
    // The state now covers places 0 to 2 and the solution only 0 and 1, so the drag to place 2
    // lies inside the first list and beyond the second.
    game->m_CurrentState.resize(3);
    game->m_SolutionVector.resize(2);
    Drag(a, ScreenPositionOf(b));
    Settle();
    game->CheckLines(true);
    EXPECT_FALSE(game->IsFinished());
    // The shortened lists can't describe a whole solved board, so the condition accepts any
    // arrangement and the skip only has to finish the game.
    ExpectSolvedAfterSkip(game, [] { return true; });
}

} // namespace MinigameTest
