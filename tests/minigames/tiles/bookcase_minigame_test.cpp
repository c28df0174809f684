// The bookcase minigame played through the real input routing: two shelves of three places hold five
// books and one free place; the first start scrambles them by single moves (never the key object), presses
// slide a book towards the side pressed into the free place, and the books put back where the designer
// placed them finish the game once. Also: the shelves' rows and the free places found from the books'
// scene positions under moved parents, the arrow, drags on a touch screen, the key object's slide (and
// its axis on a board of one row), the designer's own event connections kept, a skip, pause and resume,
// and a save in the middle.
#include "../kit/minigame_kit.h"
#include "sliding_board.h"

#include "input/input_service.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/tiles/bookcase_minigame.h"
#include "reflection/trigger.h"
#include "support/map_xml.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kBookcase = 313;
constexpr int kBookW = 80, kBookH = 100, kShelfStep = 100, kShelfGap = 150;

struct SBook {
    const char* name;
    int x, y; // in the shelf holding it
    int shelf;
};

// The designer's own connection on a book: a press hides the marker.
std::string HidesMarker()
{
    return "<TRIGGERS><TRIGGER name=\"OnMouseLeftButtonDown\" connections=\"1\"><FUNCTION empty=\"0\" "
           "FunID=\"void CWidget::Hide()\" GUID=\"" +
           Guid(kBookcase, 5) + "\"/></TRIGGER></TRIGGERS>";
}

// Two shelf panels under a game at (100, 60) in a frame at (50, 40), the lower shelf moved 150 down; the
// books are placed in the shelves, so only their scene positions line them up. Upper shelf: A B C; lower
// shelf: D, a free place, E. Book E is the key object when asked, 12 below its line and hidden.
std::string BookcaseMap(bool withKey = false, const std::vector<SBook>& books = {})
{
    std::vector<SBook> placed = books;
    if (placed.empty())
        placed = {{"A", 0, 0, 0},
                  {"B", kShelfStep, 0, 0},
                  {"C", 2 * kShelfStep, 0, 0},
                  {"D", 0, 0, 1},
                  {"E", 2 * kShelfStep, withKey ? 12 : 0, 1}};
    std::string shelves[2];
    for (const SBook& book : placed) {
        std::string fields = Property("Position", std::to_string(book.x) + ":" + std::to_string(book.y)) +
                             Property("Width", std::to_string(kBookW)) +
                             Property("Height", std::to_string(kBookH)) +
                             Property("Texture Name", std::string("book_") + book.name + ".png");
        if (withKey && std::string(book.name) == "E")
            fields += Property("Visible", "0");
        if (std::string(book.name) == "A")
            fields += HidesMarker();
        shelves[book.shelf] += Object(std::string("Book") + book.name, "CMinigameObject",
                                      Guid(kBookcase, 30 + (book.name[0] - 'A')), fields);
    }
    std::string gameFields = Property("Position", "100:60") + Property("Width", "400") +
                             Property("Height", "300") + Property("Arrow scenario", Guid(kBookcase, 60)) +
                             Property("Action on move block", Guid(kBookcase, 70));
    if (withKey)
        gameFields += Property("Key object", Guid(kBookcase, 34));
    const std::string arrow =
        Object("Arrow", "CWidget", Guid(kBookcase, 61),
               Property("Width", "20") + Property("Height", "20") + Property("No Input", "1"));
    const std::string scenario =
        Object("ArrowPulse", "CScenario", Guid(kBookcase, 60), "",
               Object("Pulse", "CTrack", Guid(kBookcase, 62),
                      Property("Object", Guid(kBookcase, 61)) + Property("Property", "Scale"),
                      Object("Key", "CKeyVec2", Guid(kBookcase, 63),
                             Property("Time Offset", "0") + Property("Position", "1:1"))));
    const std::string action = Object("MoveAction", "CCustomAction", Guid(kBookcase, 70), "",
                                      EventLogs(kBookcase, 71, {"OnTrigger"}));
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kBookcase, 1), "",
        Object("Frame", "CWidget", Guid(kBookcase, 2), Property("Position", "50:40"),
               Object("Marker", "CWidget", Guid(kBookcase, 5), "") + arrow + scenario + action +
                   Object("Game", "CBookCaseMinigame", Guid(kBookcase, 3), gameFields,
                          EventLogs(kBookcase, 10, {"OnFinished", "OnSkipped"}) +
                              Object("Upper", "CWidget", Guid(kBookcase, 20),
                                     Property("Position", "0:0") + Property("No Input", "1"), shelves[0]) +
                              Object("Lower", "CWidget", Guid(kBookcase, 21),
                                     Property("Position", "0:" + std::to_string(kShelfGap)) +
                                         Property("No Input", "1"),
                                     shelves[1])))));
}

using Board = std::vector<std::string>; // the grid row by row, "-" for a free place

} // namespace

class BookcaseTest : public MinigameKit {
protected:
    std::shared_ptr<CBookCaseMinigame> game;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(BookcaseMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CBookCaseMinigame>("Board.Frame.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::shared_ptr<CMinigameObject> Book(const std::string& name) const
    {
        for (const char* shelf : {"Upper", "Lower"})
            if (auto book = Find<CMinigameObject>(std::string("Board.Frame.Game.") + shelf + ".Book" + name))
                return book;
        return nullptr;
    }
    Board Cells() const
    {
        Board cells;
        for (const auto& row : game->GetGrid())
            for (const auto& block : row)
                cells.push_back(block->IsEmpty() ? "-" : block->GetWidget()->GetName().substr(4));
        return cells;
    }
    // The grid as text, shelves separated by "/", and where each book stands on the screen.
    std::string Text() const
    {
        std::string text;
        size_t i = 0;
        for (const auto& row : game->GetGrid()) {
            if (!text.empty())
                text += "/";
            for (size_t c = 0; c < row.size(); ++c)
                text += Cells()[i++];
        }
        for (const char* name : {"A", "B", "C", "D", "E"})
            if (auto book = Book(name)) {
                const vec2 at = book->GetWorldPosition();
                text += " " + std::string(name) + "@" + std::to_string(std::lround(at.x)) + ":" +
                        std::to_string(std::lround(at.y));
            }
        return text;
    }
    // The free place's index in Cells().
    int FreeCell() const
    {
        const Board cells = Cells();
        return int(std::find(cells.begin(), cells.end(), "-") - cells.begin());
    }
    // The book beside the free place on its shelf, and the step from it towards the free place.
    std::pair<std::string, int> BesideFree() const
    {
        const int free = FreeCell(), column = free % 3 > 0 ? free % 3 - 1 : free % 3 + 1;
        return {Cells()[size_t(free / 3 * 3 + column)], free % 3 - column};
    }
    bool Moving() const { return game->GetForwarderCount() > 0; }
    void Settle()
    {
        UntilIdle([this] { return !Moving(); });
        Frames(32); // no two presses on one spot make a double click
    }
    // A press on the book, on its side towards the direction.
    void Press(const std::string& name, int dx, int dy)
    {
        const vec2 centre = ScreenPositionOf(Book(name));
        Tap(vec2{centre.x + float(dx * kBookW / 4), centre.y + float(dy * kBookH / 4)});
        Frame();
        Settle();
    }
    std::vector<SlidingBoard::SSlide> Solve(const Board& from, const Board& goal)
    {
        return SlidingBoard::Solve(from, goal, 3);
    }
    static Board Solution() { return {"A", "B", "C", "D", "-", "E"}; }
};

TEST_F(BookcaseTest, TheScrambledBooksArePutBackByPressesToOneFinish)
{
    EXPECT_NE(Cells(), Solution()) << "the first start scrambles the board";
    const auto moves = Solve(Cells(), Solution());
    ASSERT_FALSE(moves.empty());
    for (const SlidingBoard::SSlide& move : moves) {
        ASSERT_FALSE(game->IsFinished());
        const Board before = Cells();
        Press(move.piece, move.dx, move.dy);
        ASSERT_NE(Cells(), before) << move.piece << " " << move.dx << ":" << move.dy;
    }
    Frames(2);
    EXPECT_EQ(Cells(), Solution());
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_EQ(Raised("OnTrigger"), int(moves.size())) << "the move action runs after every move";
    EXPECT_TRUE(Book("A")->GetNoInput()) << "a finished bookcase takes no more presses";
}

TEST_F(BookcaseTest, TheGridLinesTheShelvesUpByScenePositionsWithAFreePlaceWhereABookIsMissing)
{
    // Each book's home cell is written to it, and the books stand in line on the screen.
    const std::map<std::string, std::pair<int, int>> homes{
        {"A", {0, 0}}, {"B", {0, 1}}, {"C", {0, 2}}, {"D", {1, 0}}, {"E", {1, 2}}};
    for (const auto& [name, home] : homes) {
        int row = -1, column = -1;
        Book(name)->GetSavedIndex(row, column);
        EXPECT_EQ(std::make_pair(row, column), home) << name;
    }
    // Every cell, books and the free place alike, stands on the 100 by 150 lattice from (150, 100).
    ASSERT_EQ(game->GetGrid().size(), 2u);
    for (size_t r = 0; r < 2; ++r) {
        ASSERT_EQ(game->GetGrid()[r].size(), 3u);
        for (size_t c = 0; c < 3; ++c) {
            const vec2 at = game->GetGrid()[r][c]->GetPosition();
            EXPECT_NEAR(at.x, 150.0f + float(c * kShelfStep), 0.01f) << r << ":" << c;
            EXPECT_NEAR(at.y, 100.0f + float(r * kShelfGap), 0.01f) << r << ":" << c;
        }
    }
}

TEST_F(BookcaseTest, APressMovesTowardsThePressedSideOrTheFirstFreeSideAndNeverIntoABook)
{
    // A book beside the free place, pressed on either side, and one across from it pressed in its centre.
    const auto [beside, towards] = BesideFree();
    const int free = FreeCell();
    const std::string across = Cells()[size_t((1 - free / 3) * 3 + free % 3)];
    struct SCase {
        const char* what;
        std::string book;
        int dx, dy;
    } cases[] = {
        {"pressed on its side away from the free place, it moves to the free side", beside, -towards, 0},
        {"pressed on the free place's side, it moves back", beside, towards, 0},
        {"pressed in its centre, it tries right first, then any free side", across, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Board before = Cells();
        Press(c.book, c.dx, c.dy);
        EXPECT_NE(Cells(), before);
    }
    // A book diagonal to the free place has no free neighbour and stays.
    const int now = FreeCell();
    const std::string blocked = Cells()[size_t((1 - now / 3) * 3 + (now % 3 == 0 ? 1 : now % 3 - 1))];
    const Board before = Cells();
    Press(blocked, 0, 0);
    EXPECT_EQ(Cells(), before);
}

TEST_F(BookcaseTest, TheArrowShowsOverTheHoveredBookWhereItWouldGo)
{
    const auto [name, towards] = BesideFree();
    auto book = Book(name);
    auto arrow = Find<CWidget>("Board.Frame.Arrow");
    const vec2 centre = ScreenPositionOf(book);
    MoveTo(centre);
    Frame();
    EXPECT_TRUE(arrow->IsVisible());
    const float side = float(towards);
    // A quarter of the book's width towards the free side, turned that way.
    EXPECT_NEAR(arrow->GetWorldPosition().x, centre.x + side * kBookW / 4.0f, 0.5f);
    EXPECT_NEAR(arrow->GetWorldPosition().y, centre.y, 0.5f);
    EXPECT_NEAR(arrow->GetRotation(), side > 0 ? 0.0f : 3.14159265f, 1e-4f);
    MoveTo(vec2{900.0f, 700.0f});
    Frame();
    EXPECT_FALSE(arrow->IsVisible()) << "leaving the book hides it";
}

TEST_F(BookcaseTest, ADesignersConnectionOnABookIsKeptThroughStartsPausesAndSaves)
{
    auto connections = [this] {
        auto trigger = Book("A")->GetTrigger("OnMouseLeftButtonDown");
        return trigger ? int(trigger->GetConnectionCount()) : 0;
    };
    EXPECT_EQ(connections(), 2) << "the designer's and the game's";
    for (int cycle = 0; cycle < 10; ++cycle) {
        game->PauseGame();
        Frame();
        game->StartGame();
        Frame();
    }
    EXPECT_EQ(connections(), 2);
    ExpectBoardSurvivesSaveAndLoad([this] { return Text(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(connections(), 2) << "a load wires the game's once again, beside the designer's";
    Tap(Book("A"));
    Frame();
    EXPECT_FALSE(Find<CWidget>("Board.Frame.Marker")->IsVisible()) << "the designer's action still runs";
}

TEST_F(BookcaseTest, ASkipWalksEveryBookHomeAndFinishes)
{
    ExpectSolvedAfterSkip(game, [this] {
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            int row = -1, column = -1;
            Book(name)->GetSavedIndex(row, column);
            const vec2 at = Book(name)->GetWorldPosition();
            if (std::fabs(at.x - 150.0f - float(column * kShelfStep)) > 0.01f ||
                std::fabs(at.y - 100.0f - float(row * kShelfGap)) > 0.01f)
                return false;
        }
        return true;
    });
}

TEST_F(BookcaseTest, ASkipWhoseWalksAreEndedAtOnceFinishesAtOnce)
{
    // As the fast-forward solves it: the skip, then every walk ended.
    game->SkipGame();
    game->FinishFlight();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(BookcaseTest, PauseAndResumeAndASaveInTheMiddleKeepTheBoardAndItsSolution)
{
    const auto [book, towards] = BesideFree();
    Press(book, towards, 0);
    const std::string played = Text();
    for (int cycle = 0; cycle < 10; ++cycle) {
        game->PauseGame();
        Frame();
        game->StartGame();
        Frames(2);
    }
    EXPECT_EQ(Text(), played) << "a start after a pause does not scramble again";
    ExpectBoardSurvivesSaveAndLoad([this] { return Text(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Frames(3);
    EXPECT_EQ(Text(), played) << "the loaded board is not scrambled again";
    for (const SlidingBoard::SSlide& move : Solve(Cells(), Solution()))
        Press(move.piece, move.dx, move.dy);
    Frames(2);
    EXPECT_TRUE(game->IsFinished()) << "the solution survives the load";
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(BookcaseTest, TheKeyObjectIsShownAndSlidesIntoLineAndTheScrambleNeverMovesIt)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Seed(seed);
        Open(BookcaseMap(true));
        auto key = Book("E");
        EXPECT_TRUE(key->IsVisible());
        EXPECT_EQ(Cells()[5], "E") << "the scramble leaves the key in its place";
        EXPECT_NEAR(key->GetWorldPosition().y, 100.0f + kShelfGap + 12.0f, 1.0f) << "it starts off its line";
        Frames(int(2.1f / kStep));
        EXPECT_NEAR(key->GetWorldPosition().y, 100.0f + kShelfGap, 0.01f)
            << "in line with the book left of it";
        EXPECT_NEAR(key->GetWorldPosition().x, 150.0f + 2.0f * kShelfStep, 0.01f) << "and with the one above";
        game->PauseGame();
        game->StartGame();
        Frame();
        EXPECT_EQ(game->GetForwarderCount(), 0u) << "a start in line makes no new slide";
    }
}

TEST_F(BookcaseTest, AKeyObjectOnABoardOfOneShelfKeepsItsOwnHeight)
{
    // One shelf: the key has no neighbour above or below, so its X stays too.
    Open(BookcaseMap(true, {{"A", 0, 0, 0}, {"B", 2 * kShelfStep, 0, 0}, {"E", 4 * kShelfStep, 12, 0}}));
    auto key = Book("E");
    const vec2 before = key->GetWorldPosition();
    Frames(int(2.1f / kStep));
    EXPECT_EQ(key->GetWorldPosition().x, before.x) << "no book above or below to line up with";
    EXPECT_EQ(key->GetWorldPosition().y, 100.0f) << "in line with the shelf";
}

// Two shelves of A B over C and a gap: the books go round one cycle of twelve orders, and a hundred random
// moves end on the solved order about one start in six. The scramble goes on until the books are out of
// order, so no start is finished before it is played.
TEST_F(BookcaseTest, AScrambleThatComesBackToTheSolvedOrderGoesOnUntilTheBooksAreOutOfOrder)
{
    for (int start = 0; start < 40; ++start) {
        SCOPED_TRACE(start);
        Open(BookcaseMap(false, {{"A", 0, 0, 0}, {"B", kShelfStep, 0, 0}, {"C", 0, 0, 1}}));
        Frames(2);
        ASSERT_FALSE(game->IsFinished()) << "the game starts out of order";
    }
}

TEST_F(BookcaseTest, OnATouchScreenADragBeyondAThirdOfTheBookMovesItOneCellOnly)
{
    std::shared_ptr<IInput> input = TovikMinigamesObjectsLibrary::GetCore()->GetInput();
    const uint32_t mode = input->GetInputMode();
    input->SetInputMode(INPUT_MODE_DEVELOPER_TOUCH);
    Open(BookcaseMap());
    input->SetInputMode(mode);
    ASSERT_TRUE(game->IsTouchMode());
    const Board cells = Cells();
    const int free = FreeCell();
    const auto [name, step] = BesideFree();
    auto book = Book(name);
    const float towards = float(step);
    const vec2 centre = ScreenPositionOf(book);
    // A third of the width is not enough; far past it the book still moves one cell only.
    Drag(centre, vec2{centre.x + towards * (kBookW / 3.0f - 2.0f), centre.y});
    Frame();
    Settle();
    EXPECT_EQ(Cells(), cells);
    Drag(centre, vec2{centre.x + towards * 250.0f, centre.y}, 20);
    Frame();
    Settle();
    EXPECT_NE(Cells(), cells);
    EXPECT_EQ(Cells()[size_t(free)], book->GetName().substr(4));
    EXPECT_NEAR(book->GetWorldPosition().x, 150.0f + float((free % 3) * kShelfStep), 0.01f);
}

} // namespace MinigameTest
