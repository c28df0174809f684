// Sokoban with traps, played through the real input routing: taps walk the player and push the pot next to
// it, drags push a pot along its row after the player walks behind it, the board solved by a breadth-first
// search's steps walks the player to the final cell and finishes the game; a skip locks the board and
// finishes; a save in the middle loads into the board at its start with its cells kept once; the traps
// watch their cells (a step into one and straight back, an attack that deactivates a piece that is not
// immune); and the loaded values that would have hung or broken the board (speeds of 0 or less, a trap
// without a body, a board of no width) are kept harmless.
#include "../kit/minigame_kit.h"

#include "minigames/mazes/sokoban_minigame.h"
#include "support/log_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kSokoban = 170;
constexpr float kCell = 80.0f;

std::string SokobanGuid(int n)
{
    return Guid(kSokoban, n);
}

// The flowerbed: two pots ('A' at (1, 2), 'B' at (5, 2)) go onto the marks at (2, 3) and (4, 3); a wasp
// nest at (6, 0) watches (5, 0) and (6, 1); after the solution the gardener walks to the gate at (2, 0).
const std::vector<std::string> kBoardRows = {"#########", "#  $   T#", "#   #   #", "# A   B #",
                                             "#  . .  #", "#   P   #", "#########"};

// The board text: the rows with the pieces' letters as floor.
std::string BoardLayout(const std::vector<std::string>& rows = kBoardRows)
{
    std::string text = "; the flowerbed\\n";
    for (std::string row : rows) {
        std::replace_if(
            row.begin(), row.end(), [](char c) { return c == 'A' || c == 'B' || c == 'P' || c == 'T'; }, ' ');
        text += row + "\\n";
    }
    return text;
}

std::string SokobanLogs(int& id, std::initializer_list<std::string> events)
{
    const std::string text = EventLogs(kSokoban, id, events);
    id += int(events.size());
    return text;
}

std::string Piece(const std::string& name, const std::string& cls, int id, int x, int y,
                  const std::string& more = "", const std::string& children = "")
{
    return Object(name, cls, SokobanGuid(id),
                  Property("Initial coordinate (X)", std::to_string(x)) +
                      Property("Initial coordinate (Y)", std::to_string(y)) + Property("No Input", "1") +
                      more,
                  children);
}

struct SBoardOptions {
    std::string layout = BoardLayout();
    std::string width = std::to_string(int(7 * kCell));
    std::string height = std::to_string(int(5 * kCell));
    std::string boardMore;
    std::string trapMore = Property("Is Movable", "0");
    std::string potBMore;
    int potBX = 5, potBY = 2;
    int playerX = 3, playerY = 4;
};

std::string SokobanMap(const SBoardOptions& o = SBoardOptions())
{
    int id = 40;
    const std::string player =
        Piece("Gardener", "CSokobanPlayer", 10, o.playerX, o.playerY, "",
              SokobanLogs(id, {"OnMoveBegin", "OnMoveEnd", "OnEscape", "OnPushBegin"}));
    const std::string potA = Piece("PotA", "CSokobanBlock", 11, 1, 2);
    const std::string potB = Piece("PotB", "CSokobanBlock", 12, o.potBX, o.potBY, o.potBMore,
                                   SokobanLogs(id, {"OnAttacked", "OnDeactivate"}));
    const std::string trap = Piece(
        "Nest", "CSokobanTrap", 13, 6, 0, o.trapMore,
        SokobanLogs(id, {"OnTriggerBegin", "OnTriggerEnd", "OnAttackBegin", "OnAttackEnd", "OnScarePlayer"}));
    return Map(Object(
        "Root", "CHierarchyRoot", SokobanGuid(1), "",
        Object("Game", "CSokobanMinigame", SokobanGuid(2),
               Property("Width", "1024") + Property("Height", "768"),
               Object("Board", "CSokobanBoard", SokobanGuid(3),
                      Property("Position", "112:64") + Property("Width", o.width) +
                          Property("Height", o.height) + Property("Board Layout", o.layout) + o.boardMore,
                      Object("Pieces", "CGroup", SokobanGuid(4), "", player + potA + potB + trap) +
                          Object("OnSolved_finish", "CFinishMinigameAction", SokobanGuid(5),
                                 Property("Target", SokobanGuid(2))) +
                          SokobanLogs(id, {"OnSolved", "OnReset"})) +
                   EventLogs(kSokoban, 30, {"OnFinished", "OnSkipped"}))));
}

// A breadth-first search over the gardener's single steps (a step into a pot pushes it on when the cell
// behind it is free floor), never into a wall, the nest, or a cell the nest watches: the directions of the
// shortest solution, 0 right, 1 down, 2 left, 3 up.
std::vector<int> SolveBySteps(const std::vector<std::string>& rows)
{
    struct SState {
        std::pair<int, int> player;
        std::set<std::pair<int, int>> pots;
        bool operator<(const SState& o) const { return std::tie(player, pots) < std::tie(o.player, o.pots); }
    };
    std::set<std::pair<int, int>> marks, watched;
    SState start;
    std::pair<int, int> nest{-1, -1};
    const int height = int(rows.size()) - 2, width = int(rows[0].size()) - 2;
    auto at = [&](int c, int r) { return rows[size_t(r + 1)][size_t(c + 1)]; };
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const char ch = at(c, r);
            if (ch == '.')
                marks.insert({c, r});
            if (ch == 'A' || ch == 'B')
                start.pots.insert({c, r});
            if (ch == 'P')
                start.player = {c, r};
            if (ch == 'T')
                nest = {c, r};
        }
    for (const std::pair<int, int>& side :
         std::initializer_list<std::pair<int, int>>{{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        watched.insert({nest.first + side.first, nest.second + side.second});
    auto open = [&](std::pair<int, int> p) {
        return p.first >= 0 && p.second >= 0 && p.first < width && p.second < height &&
               at(p.first, p.second) != '#' && p != nest && !watched.count(p);
    };
    const int dc[4] = {1, 0, -1, 0}, dr[4] = {0, 1, 0, -1};
    std::map<SState, std::pair<SState, int>> from;
    std::deque<SState> queue{start};
    from[start] = {start, -1};
    while (!queue.empty()) {
        const SState s = queue.front();
        queue.pop_front();
        if (std::includes(s.pots.begin(), s.pots.end(), marks.begin(), marks.end())) {
            std::vector<int> steps;
            for (SState t = s; from[t].second >= 0; t = from[t].first)
                steps.insert(steps.begin(), from[t].second);
            return steps;
        }
        for (int d = 0; d < 4; ++d) {
            SState n = s;
            n.player = {s.player.first + dc[d], s.player.second + dr[d]};
            if (!open(n.player))
                continue;
            if (n.pots.count(n.player)) {
                const std::pair<int, int> beyond{n.player.first + dc[d], n.player.second + dr[d]};
                if (!open(beyond) || n.pots.count(beyond))
                    continue;
                n.pots.erase(n.player);
                n.pots.insert(beyond);
            }
            if (from.emplace(n, std::make_pair(s, d)).second)
                queue.push_back(n);
        }
    }
    ADD_FAILURE() << "the board has no solution";
    return {};
}

} // namespace

class SokobanTest : public MinigameKit {
protected:
    std::shared_ptr<CSokobanMinigame> game;
    std::shared_ptr<CSokobanBoard> board;

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CSokobanMinigame>("Root.Game");
        board = Find<CSokobanBoard>("Root.Game.Board");
        ASSERT_TRUE(game && board);
        Start(game);
    }
    std::shared_ptr<CSokobanObject> PieceNamed(const std::string& name) const
    {
        return Find<CSokobanObject>("Root.Game.Board.Pieces." + name);
    }
    SSokobanPos CellOf(const std::string& name) const { return PieceNamed(name)->m_position; }
    vec2 ScreenOf(const SSokobanPos& cell) const
    {
        return board->LocalToWorld(board->CellCentre(cell), true);
    }
    // A tap on the cell, then frames until the move (and a walk to the final cell after it) has ended.
    void TapCell(const SSokobanPos& cell)
    {
        Tap(ScreenOf(cell));
        UntilIdle(game);
    }
    void DragCells(const SSokobanPos& from, const SSokobanPos& to)
    {
        Drag(ScreenOf(from), ScreenOf(to));
        UntilIdle(game);
    }
    size_t CellCount() const
    {
        std::shared_ptr<CHierarchyObject> cells = board->FindChild("Cells");
        return cells ? cells->GetChildCount() : 0;
    }
    // The pieces' cells and the board's flags.
    std::string Board() const
    {
        std::string text;
        for (const char* name : {"Gardener", "PotA", "PotB"}) {
            const SSokobanPos p = CellOf(name);
            text += std::string(name) + "@" + std::to_string(p.column) + "," + std::to_string(p.row) + " ";
        }
        return text + (board->IsSolvedFlag() ? "solved" : "open") + (board->IsLocked() ? " locked" : "");
    }
};

TEST_F(SokobanTest, TheSearchsStepsPlayedByTapsSolveTheBoardWalkToTheGateAndFinish)
{
    Open(SokobanMap());
    EXPECT_EQ(Board(), "Gardener@3,4 PotA@1,2 PotB@5,2 open");
    EXPECT_EQ(board->GetRowCount(), 5);
    EXPECT_EQ(board->GetColumnCount(), 7);
    EXPECT_EQ(CellCount(), 35u);
    EXPECT_FALSE(board->GetDebugShapes()); // the game runs without the editor
    const std::vector<int> steps = SolveBySteps(kBoardRows);
    ASSERT_FALSE(steps.empty());
    const SSokobanPos direction[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const SSokobanPos target = CellOf("Gardener") + direction[steps[i]];
        TapCell(target);
        if (!game->IsFinished()) {
            ASSERT_EQ(CellOf("Gardener"), target);
        }
    }
    EXPECT_TRUE(board->IsSolvedFlag());
    EXPECT_EQ(CellOf("PotA"), (SSokobanPos{2, 3}));
    EXPECT_EQ(CellOf("PotB"), (SSokobanPos{4, 3}));
    EXPECT_EQ(CellOf("Gardener"), (SSokobanPos{2, 0})); // the walk to the gate after the solution
    EXPECT_EQ(Raised("OnSolved"), 1);
    EXPECT_EQ(Raised("OnTriggerBegin"), 0); // the search kept clear of the nest
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(SokobanTest, TapsWalkAroundObstaclesAndPushOnlyThePotNextToThePlayer)
{
    Open(SokobanMap());
    TapCell({3, 4}); // the player's own cell is not free
    EXPECT_EQ(Raised("OnMoveBegin"), 0);
    TapCell({1, 2}); // a pot two cells away: no free path onto it
    EXPECT_EQ(Raised("OnMoveBegin"), 0);
    TapCell({3, 0}); // around the wall at (3, 1)
    EXPECT_EQ(CellOf("Gardener"), (SSokobanPos{3, 0}));
    EXPECT_EQ(Raised("OnMoveEnd"), 1);
    TapCell({1, 1});
    TapCell({1, 2}); // pushes pot A down one cell
    EXPECT_EQ(CellOf("PotA"), (SSokobanPos{1, 3}));
    EXPECT_EQ(CellOf("Gardener"), (SSokobanPos{1, 2}));
    EXPECT_EQ(Raised("OnPushBegin"), 1);
    EXPECT_TRUE(board->GetCell({1, 3})->HasOccupantOfType(CSokobanObject::kBlock));
    EXPECT_FALSE(board->GetCell({1, 1})->GetOccupant());
    EXPECT_FALSE(board->IsSolvedFlag());
}

TEST_F(SokobanTest, ADragAlongAPotsRowPushesItThatFarAfterThePlayerWalksBehindIt)
{
    SBoardOptions options; // with a second wall at (0, 4)
    options.layout = BoardLayout(
        {"#########", "#  $   T#", "#   #   #", "# A   B #", "#  . .  #", "##  P   #", "#########"});
    Open(SokobanMap(options));
    DragCells({1, 2}, {3, 2});
    EXPECT_EQ(CellOf("PotA"), (SSokobanPos{3, 2}));
    EXPECT_EQ(CellOf("Gardener"), (SSokobanPos{2, 2}));
    DragCells({3, 2}, {4, 3}); // a diagonal drag is refused
    EXPECT_EQ(CellOf("PotA"), (SSokobanPos{3, 2}));
    DragCells({3, 1}, {0, 0}); // from a wall to the floor: nothing
    EXPECT_EQ(CellOf("PotA"), (SSokobanPos{3, 2}));
    // A drag from a wall cell to another puts every piece back, without "OnReset".
    const int resets = Raised("OnReset");
    DragCells({3, 1}, {0, 4});
    EXPECT_EQ(Board(), "Gardener@3,4 PotA@1,2 PotB@5,2 open");
    EXPECT_EQ(Raised("OnReset"), resets);
}

TEST_F(SokobanTest, ASkipLocksTheBoardAsItIsAndFinishes)
{
    Open(SokobanMap());
    TapCell({3, 3});
    ExpectSolvedAfterSkip(game, [this] { return board->IsLocked() && !board->IsSolvedFlag(); });
    EXPECT_EQ(Raised("OnSolved"), 0);
    EXPECT_EQ(CellOf("Gardener"), (SSokobanPos{3, 3}));
    TapCell({3, 4}); // a locked board takes no more moves
    EXPECT_EQ(CellOf("Gardener"), (SSokobanPos{3, 3}));
}

TEST_F(SokobanTest, ASaveInTheMiddleLoadsIntoTheBoardAsLeftWithItsCellsOnceAndPlaysOn)
{
    Open(SokobanMap());
    const std::string start = Board();
    DragCells({1, 2}, {2, 2});
    ASSERT_EQ(CellOf("PotA"), (SSokobanPos{2, 2}));
    const std::string played = Board();
    ASSERT_NE(played, start);
    for (SaveForm form : {SaveForm::Xml, SaveForm::Binary}) {
        SCOPED_TRACE(SaveFormName(form));
        const std::string saved = Save(form);
        Open(saved, form);
        EXPECT_EQ(Board(), played);  // every piece on the cell the player left it on
        EXPECT_EQ(CellCount(), 35u); // the saved cells are used again, none made twice
    }
    TapCell({2, 2}); // from (1, 2): pushes the pot on to (3, 2)
    EXPECT_EQ(CellOf("PotA"), (SSokobanPos{3, 2}));
    // A reset puts every piece back on its initial cell, and a save then holds the start.
    game->Reset();
    EXPECT_EQ(Board(), start);
    Open(Save(SaveForm::Binary), SaveForm::Binary);
    EXPECT_EQ(Board(), start);
}

// A piece given another initial cell (as the editor gives it) stands there, whatever cell the board's play
// kept for its save.
TEST_F(SokobanTest, ANewInitialCellPutsThePieceThereAfterPlay)
{
    Open(SokobanMap());
    DragCells({1, 2}, {2, 2});
    ASSERT_EQ(CellOf("PotA"), (SSokobanPos{2, 2}));
    Frame();
    const std::shared_ptr<CSokobanObject> pot = PieceNamed("PotA");
    pot->m_InitialY = 3;
    pot->OnPropertyChanged(CSokobanObject::GetStaticClass()->FindField("Initial coordinate (Y)"));
    EXPECT_EQ(CellOf("PotA"), (SSokobanPos{pot->m_InitialX, 3}));
}

TEST_F(SokobanTest, AStepIntoAWatchedCellGoesStraightBackAndTheNestAttacksNothing)
{
    SBoardOptions options;
    options.playerX = 6;
    options.playerY = 2;
    Open(SokobanMap(options));
    TapCell({6, 1});
    EXPECT_EQ(CellOf("Gardener"), (SSokobanPos{6, 2}));
    const std::vector<std::string> expected = {"OnMoveBegin", "OnTriggerBegin", "OnScarePlayer",
                                               "OnEscape",    "OnMoveEnd",      "OnTriggerEnd"};
    std::vector<std::string> raised = RaisedEvents();
    std::erase_if(raised, [](const std::string& e) { return e == "OnReset"; });
    EXPECT_EQ(raised, expected);
    EXPECT_EQ(Raised("OnAttackBegin"), 0);
    // The path to a cell beyond the watched one goes round it.
    TapCell({6, 4});
    TapCell({4, 0});
    EXPECT_EQ(CellOf("Gardener"), (SSokobanPos{4, 0}));
    EXPECT_EQ(Raised("OnTriggerBegin"), 1);
}

TEST_F(SokobanTest, APotPushedIntoAWatchedCellIsAttackedAndOneNotImmuneLeavesTheBoard)
{
    for (bool immune : {true, false}) {
        SCOPED_TRACE(immune ? "immune" : "not immune");
        SBoardOptions options;
        options.potBX = 5;
        options.potBY = 1;
        options.playerX = 5;
        options.playerY = 2;
        options.potBMore = immune ? "" : Property("Is Immune", "0");
        Open(SokobanMap(options));
        const int attacked = Raised("OnAttacked");
        TapCell({5, 1}); // pushes pot B into (5, 0), beside the nest
        EXPECT_EQ(CellOf("PotB"), (SSokobanPos{5, 0}));
        EXPECT_EQ(Raised("OnAttacked") - attacked, 1);
        EXPECT_EQ(PieceNamed("PotB")->IsPieceActive(), immune);
        EXPECT_EQ(board->GetCell({5, 0})->GetOccupant() != nullptr, immune);
        EXPECT_FALSE(std::static_pointer_cast<CSokobanTrap>(PieceNamed("Nest"))->IsTriggered());
    }
    EXPECT_EQ(Raised("OnDeactivate"), 1);
    EXPECT_EQ(Raised("OnAttackEnd"), 2);
}

TEST_F(SokobanTest, ATrapWithoutABodyNeverReachesItsOwnCell)
{
    // A refused "Object Layout" leaves the nest without a body: the gardener can stand on its cell, and
    // the nest, whose influence holds its pivot, neither triggers on it nor attacks (which would have had
    // no direction).
    SBoardOptions options;
    options.playerX = 5;
    options.playerY = 2;
    options.trapMore =
        Property("Is Movable", "0") + Property("Object Layout", "OO") + Property("Trap Layout", "OX");
    Open(SokobanMap(options));
    auto nest = std::static_pointer_cast<CSokobanTrap>(PieceNamed("Nest"));
    EXPECT_TRUE(nest->GetBody().empty());
    EXPECT_EQ(nest->GetInfluence(), (SokobanOffsets{{0, 0}, {1, 0}}));
    EXPECT_FALSE(nest->Reaches({6, 0}));
    TapCell({6, 0});
    EXPECT_EQ(CellOf("Gardener"), (SSokobanPos{6, 0}));
    EXPECT_EQ(Raised("OnMoveEnd"), 1);
    EXPECT_EQ(Raised("OnTriggerBegin"), 0);
    EXPECT_EQ(Raised("OnAttackBegin"), 0);
    EXPECT_FALSE(nest->IsTriggered());
}

struct SSpeedCase {
    const char* what;
    const char* walk;
    const char* rotation;
};

class SokobanSpeedTest : public SokobanTest, public ::testing::WithParamInterface<SSpeedCase> {};

TEST_P(SokobanSpeedTest, ASpeedOfNothingOrLessLoadsAsOneAndTheMoveStillEnds)
{
    const SSpeedCase& c = GetParam();
    SBoardOptions options;
    options.boardMore = Property("Walk Speed", c.walk) + Property("Rotation Speed", c.rotation);
    Open(SokobanMap(options));
    EXPECT_GT(board->m_WalkSpeed, 0.0f);
    EXPECT_GT(board->m_RotationSpeed, 0.0f);
    Tap(ScreenOf({2, 4})); // a turn to the left, then one step
    EXPECT_TRUE(UntilIdle(game, 200));
    EXPECT_EQ(CellOf("Gardener"), (SSokobanPos{2, 4}));
    EXPECT_EQ(Raised("OnMoveEnd"), 1);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SokobanSpeedTest,
                         ::testing::Values(SSpeedCase{"no walk speed", "0", "10"},
                                           SSpeedCase{"a negative walk speed", "-3", "10"},
                                           SSpeedCase{"no rotation speed", "10", "0"}),
                         [](const ::testing::TestParamInfo<SSpeedCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

TEST_F(SokobanTest, ABoardOfNoWidthHasNoCellAndMapsNoPoint)
{
    SBoardOptions options;
    options.width = "0";
    Open(SokobanMap(options));
    EXPECT_EQ(board->PointToGrid(vec2{10.0f, 10.0f}), (SSokobanPos{-1, -1}));
    EXPECT_FALSE(board->GetCellAtPoint(vec2{0.0f, 0.0f}));
    Tap(vec2{200.0f, 200.0f});
    Drag(vec2{200.0f, 200.0f}, vec2{400.0f, 200.0f});
    EXPECT_EQ(Raised("OnMoveBegin"), 0);
    board->Skip();
    EXPECT_TRUE(board->IsLocked());
}

TEST_F(SokobanTest, ReReadingTheLayoutReusesTheCellsKeepsTheirFlagsAndDeletesThoseLeftOut)
{
    Open(SokobanMap());
    const std::shared_ptr<CSokobanCell> mark = board->GetCell({2, 3});
    ASSERT_TRUE(mark && mark->m_IsBlockTarget);
    EXPECT_TRUE(board->GetCell({2, 0})->m_IsFinal);
    EXPECT_FALSE(board->GetCell({3, 1})->m_walkable);
    // The mark written as floor: the same cell, still a mark; one row fewer: that row's cells are deleted.
    std::vector<std::string> rows = kBoardRows;
    rows[4][3] = ' ';
    rows.erase(rows.begin() + 5);
    board->m_BoardLayout = BoardLayout(rows);
    board->RebuildBoard();
    EXPECT_EQ(board->GetCell({2, 3}), mark);
    EXPECT_TRUE(mark->m_IsBlockTarget);
    EXPECT_EQ(board->GetRowCount(), 4);
    EXPECT_EQ(CellCount(), 28u);
    EXPECT_FALSE(board->GetCell({3, 4}));
    // A text of comments only leaves the cells; two board lines leave no row and delete them all.
    board->m_BoardLayout = "; nothing";
    board->RebuildBoard();
    EXPECT_EQ(CellCount(), 28u);
    board->m_BoardLayout = "#####\\n#####";
    board->RebuildBoard();
    EXPECT_EQ(CellCount(), 0u);
}

TEST_F(SokobanTest, AResetAfterTheSolutionPlaysAgainWithoutASecondOnSolved)
{
    Open(SokobanMap());
    board->Skip();
    EXPECT_EQ(Raised("OnSolved"), 0);
    board->Reset();
    EXPECT_FALSE(board->IsLocked());
    // Both pots onto their marks by drags: the board is solved and announced once.
    DragCells({1, 2}, {2, 2});
    TapCell({2, 1});
    TapCell({2, 2});
    DragCells({5, 2}, {4, 2});
    TapCell({4, 1});
    TapCell({4, 2});
    ASSERT_TRUE(board->IsSolvedFlag());
    EXPECT_EQ(Raised("OnSolved"), 1);
    board->Reset();
    EXPECT_EQ(Board(), "Gardener@3,4 PotA@1,2 PotB@5,2 open");
    board->Skip();
    EXPECT_FALSE(board->IsSolvedFlag());
    EXPECT_EQ(Raised("OnSolved"), 1);
}

// The board's grid leaves out its layout's outer ring: a piece placed by the layout's own coordinates falls
// off at the edge, and the load says so in both map forms, naming the piece, its field and the guide's
// section; the pieces of the flowerbed, all inside, give no word.
TEST_F(SokobanTest, APieceOutsideItsBoardsGridIsWarnedOfInBothForms)
{
    for (SaveForm form : {SaveForm::Xml, SaveForm::Binary}) {
        SCOPED_TRACE(SaveFormName(form));
        for (int x : {5, 7}) {
            SCOPED_TRACE(x);
            SBoardOptions options;
            options.potBX = x;
            std::string text = SokobanMap(options);
            if (form == SaveForm::Binary) {
                Load(text);
                text = Save(SaveForm::Binary);
            }
            ErrorLogCounter log(nullptr, LOG_WARNING);
            Load(text, form);
            EXPECT_EQ(
                log.count({"object 'PotB' (CSokobanBlock), field \"Initial coordinate (X)\": its cell " +
                               std::to_string(x) +
                               ":2 lies outside the grid of 'Board', which has 7 columns "
                               "and 5 rows",
                           "see docs/making-a-game.md, 'A Sokoban board'"}),
                x == 7 ? 1 : 0)
                << log.last();
            EXPECT_EQ(log.count({"lies outside the grid"}), x == 7 ? 1 : 0) << log.last();
            Close();
        }
    }
}

// A cell farther off the board than a board is wide is kept within a board's side either way, logged
// naming the map, the piece and the field, and still warned of as off the grid; the board plays on.
TEST_F(SokobanTest, ACellFarOffTheBoardIsKeptWithinABoardsSideAndLogged)
{
    SBoardOptions options;
    options.potBX = -2147483647 - 1;
    options.potBY = 2147483647;
    LogLineCapture lines;
    Open(SokobanMap(options));
    std::shared_ptr<CSokobanBlock> pot = Find<CSokobanBlock>("Root.Game.Board.Pieces.PotB");
    ASSERT_TRUE(pot);
    EXPECT_EQ(pot->m_InitialX, -256);
    EXPECT_EQ(pot->m_InitialY, 256);
    EXPECT_TRUE(lines.Has({"map '", "'PotB'", "\"Initial coordinate (X)\" -2147483648 is below -256"}));
    EXPECT_TRUE(lines.Has({"'PotB'", "\"Initial coordinate (Y)\" 2147483647 is above 256"}));
    EXPECT_TRUE(lines.Has({"its cell -256:256 lies outside the grid"}));
    Frames(10);
    EXPECT_FALSE(game->IsFinished());
}

} // namespace MinigameTest
