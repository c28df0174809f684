// The labyrinth minigame played through the real input routing: the direction buttons enter moves into the
// program slots and "GO" runs them, the marker sliding each move's way until it meets a wall; a run ending
// in row 9, column 9 finishes the game, any other fires "Auto reset" (whose reset clears the program); more
// than 21 moves fire "Max moves reached"; a slide with no wall stops at the maze's edge; a skip finishes
// with the maze as it is; a resume and a save in the middle keep the program; cells the map puts outside
// the maze or into a taken place, and slot tags that are no move, are left out and logged.
#include "title_board.h"

#include "title/labyrinth_minigame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TitleTest {

using namespace Tovik;
using namespace TovikTest;

namespace labyrinth_board {

// Builds a 10 by 13 maze as map text, loads it into the title board and checks what the minigame
// does with the moves entered. SMazeOptions picks a variant, LabyrinthMap turns it into objects
// tied together by GUID, and the fixture's Open loads and starts the result. A test enters moves
// by tapping a button's position or by calling the game directly; Run then taps GO and waits for
// the program to end. Outcomes are read back from the cell, the slots' tags and colours, the
// hook's position and the events raised.
constexpr int kLabyrinthMap = 76;

std::string LabyrinthGuid(int n)
{
    return Guid(kLabyrinthMap, n);
}

// Columns run across and rows run down, so (9, 9) lies at x 550, y 510. The map places its cells
// with this function and the tests compare the hook with it, so both follow a change of spacing;
// the slots at y 640 and the buttons at 720 need to stay below the last row.
vec2 CellCentre(int row, int column)
{
    return {100.0f + 50.0f * float(column), 60.0f + 50.0f * float(row)};
}

// The defaults give the maze that right, then down solves; a test changes one field to get its
// variant.
struct SMazeOptions {
    bool outerWalls = true;     // walls on every outer side
    int slots = 21;             // program slots
    std::string extraCells;     // cells added after the maze's own
    std::string firstSlotTag;   // the first slot's saved tag
    std::string speed = "3000"; // "move_speed", left out when empty
};

// The maze: walls on the outer sides, a wall on the right of (1, 9) and of (9, 9); the start cell (1, 0).
std::string LabyrinthMap(const SMazeOptions& options = {})
{
    std::string cells;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 13; ++column) {
            const vec2 at = CellCentre(row, column);
            const bool outer = options.outerWalls;
            // The wall at (1, 9) ends a slide right from the start cell in the goal's column, so a
            // slide down then ends in (9, 9). The one at (9, 9) stops a slide along the bottom row
            // on the goal. Neither hinders a slide up or down column 9.
            const bool inner = (row == 1 || row == 9) && column == 9;
            // X takes the row and Y the column, the reverse of the screen axes. The cells count
            // from 0 to 129 and carry the extra argument 9000, since their plain numbers overlap
            // those of the other objects, such as 100 for the first slot.
            cells += Object("Cell" + std::to_string(row) + "_" + std::to_string(column),
                            "CLabirinthMinigameOthers", Guid(kLabyrinthMap, row * 13 + column, 9000),
                            SquareAt(int(at.x), int(at.y), 48) + Property("X", std::to_string(row)) +
                                Property("Y", std::to_string(column)) +
                                Property("Tag", row == 1 && column == 0 ? "start" : "") +
                                Property("isTopBlocked", outer && row == 0 ? "1" : "0") +
                                Property("isBotBlocked", outer && row == 9 ? "1" : "0") +
                                Property("isLeftBlocked", outer && column == 0 ? "1" : "0") +
                                Property("isRightBlocked", (outer && column == 12) || inner ? "1" : "0"));
        }
    std::string slots;
    // The first slot alone is wired to arrow panels, for up and right, which is enough to tell
    // that a move shows its own arrow and leaves the other hidden.
    for (int i = 0; i < options.slots; ++i)
        slots += Object("Slot" + std::to_string(i), "CLabirinthMinigameElement", LabyrinthGuid(100 + i),
                        SquareAt(40 + 35 * i, 640, 30) + (i == 0 ? Property("up", LabyrinthGuid(60)) +
                                                                       Property("right", LabyrinthGuid(61)) +
                                                                       Property("Tag", options.firstSlotTag)
                                                                 : std::string()));
    // The action takes the number after its button's, so the buttons are numbered two apart, from
    // 20 to 28. The name doubles as the function called on object 2, the game, so renaming a
    // button also changes what it calls.
    auto button = [](const std::string& name, int n, int x) {
        return Object(name, "CButton", LabyrinthGuid(n), SquareAt(x, 720, 60),
                      Object("OnClick_call", "CCallFunctionAction", LabyrinthGuid(n + 1),
                             Property("Object", LabyrinthGuid(2)) + Property("Function", name)));
    };
    const std::string game = Object(
        "Game", "CLabirinthMinigame", LabyrinthGuid(2),
        (options.speed.empty() ? std::string() : Property("move_speed", options.speed)) +
            Property("hook", LabyrinthGuid(50)),
        cells + options.extraCells + slots + Object("Hook", "CPanel", LabyrinthGuid(50), SquareAt(0, 0, 30)) +
            Object("UpArrow", "CPanel", LabyrinthGuid(60), SquareAt(40, 600, 10) + Property("Visible", "0")) +
            Object("RightArrow", "CPanel", LabyrinthGuid(61),
                   SquareAt(40, 600, 10) + Property("Visible", "0")) +
            MinigameTest::EventLogs(kLabyrinthMap, 3, {"OnFinished", "OnSkipped", "Auto reset"}) +
            MinigameTest::EventLogs(kLabyrinthMap, 6, {"Max moves reached"}));
    // The buttons stand beside the game, not under it, and reach it through the GUID in their
    // action.
    return Map(Object("Board", "CHierarchyRoot", LabyrinthGuid(1), "",
                      game + button("Up", 20, 100) + button("Down", 22, 200) + button("Left", 24, 300) +
                          button("Right", 26, 400) + button("GO", 28, 600)));
}

// Tap points, equal to the button positions given in LabyrinthMap; moving a button there means
// moving its point here.
const vec2 kUp{100.0f, 720.0f};
const vec2 kDown{200.0f, 720.0f};
const vec2 kRight{400.0f, 720.0f};
const vec2 kGo{600.0f, 720.0f};

class LabyrinthMinigameTest : public TitleBoardTest {
protected:
    std::shared_ptr<CLabirinthMinigame> game;
    std::shared_ptr<CPanel> hook;

    void SetUp() override
    {
        TitleBoardTest::SetUp();
        Open(LabyrinthMap());
    }
    // Looks game and hook up again after the load, so the tests read the new board. A fatal
    // assertion leaves just this function, which keeps Start from getting a null game.
    void Open(const std::string& text, SaveForm form = SaveForm::Xml)
    {
        Load(text, form);
        game = Find<CLabirinthMinigame>("Board.Game");
        hook = Find<CPanel>("Board.Game.Hook");
        ASSERT_TRUE(game && hook);
        Start(game);
    }
    // The moves the slots hold, as their first letters ("rd" for right, down).
    std::string Program() const
    {
        std::string program;
        // An empty tag marks a free slot and adds nothing. The four moves begin with different
        // letters, so one letter is enough to tell them apart.
        for (const auto& slot : game->GetSlots())
            if (!slot->GetTag().empty())
                program += slot->GetTag().front();
        return program;
    }
    std::string Cell() const
    {
        return std::to_string(game->GetRow()) + "," + std::to_string(game->GetColumn());
    }
    // Returns once the program has ended, so the checks after it see the final cell and colours
    // and not a slide half way.
    void Run()
    {
        Tap(kGo);
        UntilIdle([this] { return !game->IsProgramRunning(); });
    }
    char SlotColour(size_t i) const
    {
        // White has both red and green at full, so it is tested before the single channels. Blue
        // is not looked at.
        const color& c = game->GetSlots()[i]->GetColor();
        return c.r == 1.0f && c.g == 1.0f ? 'w' : c.g == 1.0f ? 'g' : c.r == 1.0f ? 'r' : '?';
    }
};

TEST_F(LabyrinthMinigameTest, TheProgramSlidesTheMarkerToTheGoalAndFinishes)
{
    // The map puts the hook at 0, 0, so this shows that starting the game moved it to the cell
    // tagged "start".
    EXPECT_EQ(hook->GetPosition(), CellCentre(1, 0));
    Tap(kRight);
    Tap(kDown);
    EXPECT_EQ(Program(), "rd");
    EXPECT_TRUE(Find<CPanel>("Board.Game.RightArrow")->IsVisible());
    EXPECT_FALSE(Find<CPanel>("Board.Game.UpArrow")->IsVisible());
    Run();
    EXPECT_EQ(Cell(), "9,9");
    EXPECT_EQ(hook->GetPosition(), CellCentre(9, 9));
    // The two moves that ran are green, the first empty slot is red and the one after it is still
    // white. The leading std::string() makes + join characters; two chars alone would add up as
    // integers.
    EXPECT_EQ(std::string() + SlotColour(0) + SlotColour(1) + SlotColour(2) + SlotColour(3), "ggrw");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_EQ(Raised("Auto reset"), 0);
}

// GetMoveTarget moves the game's own row and column as well as returning the target, so each slide
// starts where the one before ended. The second slide ends at the inner wall of (9, 9), while the
// last runs on to column 12, since row 0 has no inner wall.
TEST_F(LabyrinthMinigameTest, SlidesStopAtTheWallsInEachDirection)
{
    struct SSlide {
        const char* move;
        const char* cell;
    } slides[] = {{"down", "9,0"}, {"right", "9,9"}, {"up", "0,9"}, {"left", "0,0"}, {"right", "0,12"}};
    for (const SSlide& slide : slides) {
        SCOPED_TRACE(slide.move);
        game->GetMoveTarget(slide.move);
        EXPECT_EQ(Cell(), slide.cell);
    }
    EXPECT_EQ(game->GetMoveTarget("left"), CellCentre(0, 0)); // back along the top row to the outer wall
    EXPECT_EQ(game->GetMoveTarget("up"), CellCentre(0, 0));   // against a wall: it stays
}

// Up from (1, 0) ends in (0, 0), which is not the goal. Raising the event does not itself clear
// anything here: the program is still "u" until Reset() empties it and puts the marker back on its
// start cell.
TEST_F(LabyrinthMinigameTest, ALostRunFiresAutoResetAndLeavesTheProgram)
{
    Tap(kUp);
    Run();
    EXPECT_EQ(Cell(), "0,0");
    EXPECT_EQ(Raised("Auto reset"), 1);
    EXPECT_FALSE(game->IsFinished());
    EXPECT_EQ(Program(), "u");
    game->Reset();
    EXPECT_EQ(Program(), "");
    EXPECT_EQ(Cell(), "1,0");
    EXPECT_EQ(hook->GetPosition(), CellCentre(1, 0));
}

TEST_F(LabyrinthMinigameTest, The22ndMoveFiresMaxMovesReachedEachTime)
{
    // The moves only fill slots until GO, so 21 times up is a valid program although the marker
    // could move up just once. The two taps that follow are refused, each with its own event, and
    // the count stays at 21.
    for (int i = 0; i < 21; ++i)
        game->Up();
    EXPECT_EQ(game->GetMoveCount(), 21);
    EXPECT_EQ(Raised("Max moves reached"), 0);
    Tap(kDown);
    Tap(kDown);
    EXPECT_EQ(Raised("Max moves reached"), 2);
    EXPECT_EQ(game->GetMoveCount(), 21);
}

TEST_F(LabyrinthMinigameTest, CommandsDuringARunChangeNothing)
{
    Tap(kRight);
    Tap(kGo);
    // The run must still be going when the tap returns, which needs a map with a move_speed above
    // zero.
    ASSERT_TRUE(game->IsProgramRunning());
    game->Down();
    game->GO();
    EXPECT_EQ(Program(), "r");
    UntilIdle([this] { return !game->IsProgramRunning(); });
    // Had the Down() been taken into the program, the marker would have ended in 9,9.
    EXPECT_EQ(Cell(), "1,9");
}

// With the outer walls gone, only the limits of the grid can end these slides: row 0, column 0 and
// row 9.
TEST_F(LabyrinthMinigameTest, ASlideWithNoWallStopsAtTheMazesEdge)
{
    SMazeOptions open;
    open.outerWalls = false;
    Open(LabyrinthMap(open));
    game->GetMoveTarget("up");
    EXPECT_EQ(Cell(), "0,0");
    game->GetMoveTarget("left");
    EXPECT_EQ(Cell(), "0,0");
    game->GetMoveTarget("down");
    EXPECT_EQ(Cell(), "9,0");
}

// The third move finds no free slot and is dropped without counting. Had it been taken, the run
// would have gone on up from (9, 9) and not finished.
TEST_F(LabyrinthMinigameTest, AMoveBeyondTheLastSlotDoesNothing)
{
    SMazeOptions few;
    few.slots = 2;
    Open(LabyrinthMap(few));
    game->Right();
    game->Down();
    game->Up();
    EXPECT_EQ(Program(), "rd");
    EXPECT_EQ(game->GetMoveCount(), 2);
    Run(); // every slot holds a move: none turns red
    EXPECT_EQ(std::string() + SlotColour(0) + SlotColour(1), "gg");
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(LabyrinthMinigameTest, ASkipFinishesWithTheMazeAsItIs)
{
    Tap(kRight);
    // The entered move stays unrun and the marker stays on its start cell: a skip neither plays
    // the program nor moves the marker to the goal.
    ExpectSolvedAfterSkip(game, [this] { return Program() == "r" && Cell() == "1,0"; });
}

TEST_F(LabyrinthMinigameTest, AResumeAndASaveInTheMiddleKeepTheProgram)
{
    Tap(kRight);
    game->PauseGame();
    game->StartGame();
    EXPECT_EQ(Program(), "r");
    // The second lambda reopens the saved text through Open, which renews game, so the first
    // lambda reads the loaded board when it is called after that.
    ExpectBoardSurvivesSaveAndLoad([this] { return Program() + " " + Cell(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_TRUE(Find<CPanel>("Board.Game.RightArrow")->IsVisible());
    // This move must land in the second slot: the run reaches the goal only if the loaded "r" is
    // still in front of it.
    Tap(kDown);
    Run();
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(LabyrinthMinigameTest, ASavedSlotTagThatIsNoMoveIsClearedWithALoggedLine)
{
    SMazeOptions odd;
    odd.firstSlotTag = "sideways";
    // The counter has to exist before Open, since the line is logged while the map is opened.
    ErrorLogCounter errors("CLabirinthMinigame::TakeUpProgram");
    Open(LabyrinthMap(odd));
    EXPECT_EQ(errors.errors(), 1);
    EXPECT_EQ(errors.count({"Slot0", "sideways"}), 1);
    EXPECT_EQ(Program(), "");
    Tap(kRight);
    Tap(kDown);
    Run();
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(LabyrinthMinigameTest, ACellOutsideTheMazeOrInATakenPlaceIsLeftOutWithALoggedLine)
{
    auto extra = [](const std::string& name, int id, const char* x, const char* y) {
        return Object(name, "CLabirinthMinigameOthers", LabyrinthGuid(id),
                      SquareAt(900, 300, 48) + Property("X", x) + Property("Y", y) +
                          Property("isRightBlocked", "1"));
    };
    SMazeOptions faulty;
    // Row 10 and column 13 lie one past the last row, 9, and the last column, 12. The fourth cell
    // claims (1, 3) with a wall on its right: if it replaced the real one, the slide right would
    // stop in column 3 and the run would end in (9, 3).
    faulty.extraCells = extra("Below", 90, "10", "0") + extra("Beside", 91, "0", "13") +
                        extra("Negative", 92, "-1", "4") + extra("Twice", 93, "1", "3");
    ErrorLogCounter errors("CTitleMinigame::PlaceOnBoard");
    Open(LabyrinthMap(faulty));
    EXPECT_EQ(errors.errors(), 4);
    EXPECT_EQ(errors.count({"Twice", "shares"}), 1);
    EXPECT_EQ(errors.count({"outside"}), 3);
    Tap(kRight);
    Tap(kDown);
    Run(); // the walled duplicate of (1, 3) stops nothing
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(LabyrinthMinigameTest, AMoveSpeedAtOrBelowZeroOrLeftOutRunsTheProgramAtOnce)
{
    for (const char* speed : {"", "0", "-5"}) {
        SCOPED_TRACE(std::string("move_speed \"") + speed + "\"");
        SMazeOptions options;
        options.speed = speed;
        // A fresh capture per pass, made before Open, so a line logged for an earlier speed cannot
        // satisfy the check.
        LogLineCapture lines;
        Open(LabyrinthMap(options));
        // Each pass expects exactly one OnFinished, so events from the passes before must not
        // remain in the log.
        MinigameTest::EventLog().clear();
        EXPECT_TRUE(lines.Has({"move_speed", "at once"}));
        Tap(kRight);
        Tap(kDown);
        Run(); // GO once left the marker on its start cell for good
        EXPECT_EQ(Cell(), "9,9");
        EXPECT_EQ(hook->GetPosition(), CellCentre(9, 9));
        EXPECT_TRUE(game->IsFinished());
        EXPECT_EQ(Raised("OnFinished"), 1);
    }
}

} // namespace labyrinth_board

} // namespace TitleTest
