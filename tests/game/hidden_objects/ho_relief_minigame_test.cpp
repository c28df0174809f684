// The relief minigame inside a running hidden-object game, played through the engine's input routing: the
// default board and its saved arrangement, the shuffle, the slides and their swell, drag and tap swaps, the
// solved state that wins the game, and the check of saved arrangements that do not fit the board.
#include "core/stream_memory.h"
#include "game/board_kit/board_save_string.h"
#include "game/game_fixture.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_relief_hall.h"
#include "game/hidden_objects/ho_relief_minigame.h"
#include "game/hud/hud.h"
#include "game/scene/scene_fixture.h"
#include "gfx/gfx_image_2d.h"
#include "hierarchy/hierarchy_services.h"
#include "input/input_event_queue.h"
#include "input/low_level_input.h"
#include "reflection/property_selection.h"
#include "support/hierarchy_answers.h"
#include "support/log_counter.h"
#include "support/map_xml.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace HoReliefTest {

using namespace Tovik;
using namespace TovikTest;

std::string G(int n)
{
    return Guid(141, n);
}

// A hall whose game of one key holds a relief puzzle of 400 x 300 in a frame at (100, 100).
std::string Hall(const std::string& puzzleFields)
{
    return HoReliefHall::ReliefHallMap(141, "Game", "Relief", puzzleFields,
                                       SceneTest::LogAction("OnSelect_log", G(51)) +
                                           SceneTest::LogAction("OnDeselect_log", G(52)) +
                                           SceneTest::LogAction("OnSwap_log", G(53)),
                                       "");
}

// The arrangement with the first two pieces of the default board exchanged.
const char* kTwoExchanged = "1:0:2:3:256:257:258:259:512:513:514:515";

// The centre of a cell of the default board on the screen.
vec2 Cell(int column, int row)
{
    return vec2{150.0f + 100.0f * float(column), 150.0f + 100.0f * float(row)};
}

class HoReliefTest : public ::testing::Test {
protected:
    TestEngine engine;
    std::shared_ptr<CHierarchy> map;
    std::vector<std::string> moves;
    TovikTest::ScopedAnswers<TovikTest::FakeHierarchyProject> project{TovikTest::kDeferInstall};

    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        engine.Start();
        srand(11);
        SceneTest::EventLog().clear();
        project.Install();
        project->reportGameEvent = [this](const std::shared_ptr<CHierarchy>&,
                                          const SGameEventReport& report) {
            if (report.category == CHoMinigameBase::kCategoryMinigame &&
                report.code == CHoMinigameBase::kEventMove)
                moves.push_back("Move " + std::to_string(report.param));
        };
    }
    void TearDown() override
    {
        project.Uninstall();
        if (map)
            map->Shutdown();
        map.reset();
        CHUD::ResetInstance();
    }
    // Loads the hall with the puzzle's fields (by default the known arrangement, restored without a shuffle),
    // attaches the puzzle and, when asked, starts it.
    void Load(const std::string& fields = Property("Randomize On Create", "1") +
                                          Property("Save String", kTwoExchanged),
              bool start = true)
    {
        if (map)
            map->Shutdown();
        CHUD::ResetInstance();
        map = SceneTest::LoadMapXml(Hall(fields));
        ASSERT_TRUE(map);
        map->Activate();
        map->CreateGraphics();
        Frame();
        ASSERT_TRUE(Game() && Game()->IsRunning());
        relief = CastByClassDescriptor<CHOReliefMinigame>(map->FindObjectByPath("Hall.Stage.Relief"));
        ASSERT_TRUE(relief);
        ASSERT_TRUE(relief->AttachToInstance(Game()));
        if (start) {
            Game()->StartHoMinigame();
            ASSERT_TRUE(relief->IsMinigameActive());
        }
        SceneTest::EventLog().clear();
    }
    std::shared_ptr<CHOInstance> Game()
    {
        return CastByClassDescriptor<CHOInstance>(map->FindObjectByPath("Hall.Scene.Game"));
    }
    void Frame(float dt = 0.05f) { GameTest::RunInputFrame(map, dt); }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    std::shared_ptr<CLowLevelInput> Low() { return GameTest::LowLevelInput(); }
    void Click(const vec2& at, int button = 0)
    {
        Low()->OnMouseMove(at, 0);
        Frame();
        Low()->OnMouseButtonDown(at, button, 0);
        Frame();
        Low()->OnMouseButtonUp(at, button, 0);
        Frame();
    }
    // Presses at one point, moves in steps to the other (looking at the board before the release) and
    // releases there.
    void Drag(const vec2& from, const vec2& to, const std::function<void()>& beforeRelease = {})
    {
        Low()->OnMouseMove(from, 0);
        Frame();
        Low()->OnMouseButtonDown(from, 0, 0);
        Frame();
        for (int i = 1; i <= 8; ++i) {
            const float t = float(i) / 8.0f;
            Low()->OnMouseMove(vec2{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)}, 0);
            Frame();
        }
        if (beforeRelease)
            beforeRelease();
        Low()->OnMouseButtonUp(to, 0, 0);
        Frame();
    }
    // The cell each piece stands in, in the pieces' order, as "column,row".
    std::vector<std::string> Cells()
    {
        std::vector<std::string> out;
        for (const std::shared_ptr<CHOReliefPiece>& piece : relief->GetPieces())
            out.push_back(std::to_string(int(piece->m_position.x / piece->m_cellWidth)) + "," +
                          std::to_string(int(piece->m_position.y / piece->m_cellHeight)));
        return out;
    }
    bool AnyMoving()
    {
        const auto& pieces = relief->GetPieces();
        return std::any_of(pieces.begin(), pieces.end(), [](const auto& p) { return p->m_moving; });
    }
    int Logged(const std::string& name)
    {
        const std::vector<std::string>& log = SceneTest::EventLog();
        return int(std::count(log.begin(), log.end(), name));
    }

    std::shared_ptr<CHOReliefMinigame> relief;
};

// ---- the board
// ----------------------------------------------------------------------------------------------

TEST_F(HoReliefTest, TheDefaultBoardIsFourByThreeWithAGapOfTwoAndItsSolvedArrangementIsSaved)
{
    Load(Property("Save String", "0:1:2:3:256:257:258:259:512:513:514:515"), false);
    EXPECT_EQ(relief->m_HorizontalPieces, 4);
    EXPECT_EQ(relief->m_VerticalPieces, 3);
    EXPECT_EQ(relief->m_Space, 2);
    ASSERT_EQ(relief->GetPieces().size(), 12u);
    EXPECT_TRUE(relief->IsSolved());
    const std::shared_ptr<CHOReliefPiece>& last = relief->GetPieces().back();
    EXPECT_EQ(last->m_homeColumn, 3);
    EXPECT_EQ(last->m_homeRow, 2);
    EXPECT_FLOAT_EQ(last->m_position.x, 301.0f) << "half the gap inside its cell";
    EXPECT_FLOAT_EQ(last->m_position.y, 201.0f);
    if (last->m_image) {
        EXPECT_FLOAT_EQ(last->m_image->GetWidth(), 98.0f);
        EXPECT_FLOAT_EQ(last->m_image->GetHeight(), 98.0f);
    }
    relief->UpdateSaveString();
    EXPECT_EQ(relief->m_SaveString, "0:1:2:3:256:257:258:259:512:513:514:515");
}

TEST_F(HoReliefTest, AOneByOneBoardIsSolvedByTheFirstUpdateAndTheWinFinishesTheGame)
{
    Load(Property("Horizontal Pieces", "1") + Property("Vertical Pieces", "1"));
    EXPECT_TRUE(Game()->IsRunning());
    Frame();
    EXPECT_TRUE(relief->IsPuzzleFinished());
    EXPECT_TRUE(relief->IsMinigameFinished());
    EXPECT_FALSE(Game()->IsRunning()) << "the win finished the hidden-object game";
    Frames(5);
    EXPECT_FALSE(Game()->IsRunning()) << "a game won by its minigame does not start again";
    EXPECT_TRUE(Game()->IsCompleted(false));
    EXPECT_EQ(relief->m_SaveString, "0");
}

TEST_F(HoReliefTest, TheShuffleExchangesDisjointPairsSoAnOddBoardKeepsExactlyOnePieceHome)
{
    for (int seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        for (const char* columns : {"3", "2"}) {
            Load(Property("Horizontal Pieces", columns) + Property("Vertical Pieces", "1"), false);
            srand(unsigned(seed));
            relief->Shuffle();
            relief->FinishFlight();
            int home = 0;
            for (const std::shared_ptr<CHOReliefPiece>& piece : relief->GetPieces())
                home += int(piece->m_position.x / piece->m_cellWidth) == piece->m_homeColumn ? 1 : 0;
            EXPECT_EQ(home, std::string(columns) == "3" ? 1 : 0) << columns << " pieces";
        }
    }
}

TEST_F(HoReliefTest, ASlideOfThreeHundredLastsOneAndAHalfSecondsAndSwellsInItsMiddle)
{
    Load();
    std::shared_ptr<CHOReliefPiece> piece = relief->GetPieces().front();
    const vec2 start = piece->m_position;
    piece->MoveTo(vec2{start.x, start.y + 300.0f});
    EXPECT_FLOAT_EQ(piece->m_moveSpeed, 200.0f);
    float elapsed = 0.0f, largest = 0.0f;
    while (piece->m_moving && elapsed < 5.0f) {
        piece->Advance(0.05f);
        elapsed += 0.05f;
        if (piece->m_image)
            largest = std::max(largest, piece->m_image->GetMatrix().m[0]);
    }
    EXPECT_NEAR(elapsed, 1.5f, 0.051f);
    if (piece->m_image) {
        EXPECT_NEAR(largest, 1.25f, 0.01f);
        EXPECT_FLOAT_EQ(piece->m_image->GetMatrix().m[0], 1.0f) << "back to its size at the end";
    }
    // Longer slides go faster to keep to the longest time.
    piece->MoveTo(vec2{start.x, start.y + 1200.0f});
    EXPECT_FLOAT_EQ(piece->m_moveSpeed, 600.0f);
}

// ---- drags
// --------------------------------------------------------------------------------------------------

TEST_F(HoReliefTest, ADragOntoAnotherPieceSwapsTheTwoWithoutAMoveEvent)
{
    Load();
    Drag(Cell(2, 1), Cell(3, 2));
    EXPECT_EQ(Logged("OnSelect_log"), 1);
    EXPECT_EQ(Logged("OnSwap_log"), 1);
    Frames(40);
    EXPECT_FALSE(AnyMoving());
    std::vector<std::string> cells = Cells();
    EXPECT_EQ(cells[6], "3,2");
    EXPECT_EQ(cells[11], "2,1");
    EXPECT_EQ(relief->m_SaveString, "1:0:2:3:256:257:515:259:512:513:514:258");
    EXPECT_TRUE(moves.empty()) << "a drag swap reports no move";
}

TEST_F(HoReliefTest, ADropOutsideEveryOtherCellSendsThePieceBackAndTheDragStaysInsideTheBoard)
{
    Load();
    std::shared_ptr<CHOReliefPiece> piece = relief->GetPieces()[5];
    Drag(Cell(1, 1), vec2{900.0f, 650.0f}, [&] {
        EXPECT_FLOAT_EQ(piece->m_position.x, 300.0f) << "the centre keeps inside the board";
        EXPECT_FLOAT_EQ(piece->m_position.y, 200.0f);
    });
    EXPECT_EQ(Logged("OnDeselect_log"), 1);
    EXPECT_EQ(Logged("OnSwap_log"), 0);
    Frames(40);
    EXPECT_EQ(Cells()[5], "1,1");
    EXPECT_EQ(relief->GetSelectedPiece(), nullptr);
}

// ---- taps
// ---------------------------------------------------------------------------------------------------

TEST_F(HoReliefTest, TapsSelectDeselectAndSwapReportingOneMoveAndTheSolvedBoardWins)
{
    Load();
    Click(Cell(0, 0), 1);
    Click(Cell(0, 0), 2);
    EXPECT_EQ(relief->GetSelectedPiece(), nullptr) << "right and middle clicks do nothing";
    Click(Cell(0, 0));
    ASSERT_NE(relief->GetSelectedPiece(), nullptr);
    EXPECT_EQ(relief->GetSelectedPiece(), relief->GetPieces()[1]) << "the piece standing in the cell";
    Click(Cell(0, 0));
    EXPECT_EQ(relief->GetSelectedPiece(), nullptr);
    EXPECT_EQ(Logged("OnDeselect_log"), 1);

    Click(Cell(0, 0));
    Click(Cell(1, 0));
    EXPECT_EQ(Logged("OnSwap_log"), 1);
    EXPECT_EQ(moves, (std::vector<std::string>{"Move 0"}));
    EXPECT_FALSE(relief->IsPuzzleFinished()) << "the pieces are still on their way";
    Frames(40);
    EXPECT_TRUE(relief->IsPuzzleFinished());
    EXPECT_EQ(relief->m_SaveString, "0:1:2:3:256:257:258:259:512:513:514:515");
    EXPECT_FALSE(Game()->IsRunning());
    // A finished puzzle takes no gestures.
    std::set<int> gestures;
    relief->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty());
}

TEST_F(HoReliefTest, SolvingSendsEveryPieceHomeAndRefusesInputUntilTheBoardIsDone)
{
    // Without "Randomize On Create" the start shuffles with slides; the solve comes while they run.
    Load(Property("Save String", kTwoExchanged), true);
    ASSERT_TRUE(AnyMoving());
    relief->SolvePuzzle();
    EXPECT_TRUE(relief->IsSolving());
    Click(Cell(2, 2));
    EXPECT_EQ(relief->GetSelectedPiece(), nullptr);
    Frames(60);
    EXPECT_TRUE(relief->IsPuzzleFinished());
    EXPECT_FALSE(Game()->IsRunning());
}

// A won relief read back (stored "Finished", as its map in XML writes it for both its flags, and the binary
// of the saves made from that load): finished for its hidden-object game as well as by its own flag, never
// started again, and showing its solution, every piece home.
TEST_F(HoReliefTest, AWonReliefReadBackInBothFormsStaysFinishedAndShowsItsSolution)
{
    const std::string text = Hall(Property("Finished", "1") + Property("Save String", kTwoExchanged));
    std::vector<unsigned char> bytes;
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "XML");
        if (map)
            map->Shutdown();
        CHUD::ResetInstance();
        if (binary) {
            map = CHierarchy::Create(false);
            map->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "hall.zullbin"), true);
        } else {
            map = SceneTest::LoadMapXml(text);
        }
        ASSERT_TRUE(map && map->HasRoot());
        map->Activate();
        map->CreateGraphics();
        Frame();
        relief = CastByClassDescriptor<CHOReliefMinigame>(map->FindObjectByPath("Hall.Stage.Relief"));
        ASSERT_TRUE(relief);
        EXPECT_TRUE(relief->IsPuzzleFinished());
        EXPECT_TRUE(relief->IsMinigameFinished());
        EXPECT_EQ(relief->GetPieces().size(), 12u) << "the won relief shows no picture";
        EXPECT_TRUE(relief->IsSolved());
        relief->StartMinigame();
        EXPECT_FALSE(relief->IsMinigameActive()) << "a won relief is started again";
        if (!binary) {
            ASSERT_TRUE(map->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes)));
        }
    }
}

// ---- saved arrangements
// -------------------------------------------------------------------------------------

TEST_F(HoReliefTest, ASavedArrangementPlacesEveryPieceInItsCell)
{
    Load(Property("Horizontal Pieces", "2") + Property("Vertical Pieces", "2") +
             Property("Save String", "1:0:257:256"),
         false);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1,0", "0,0", "1,1", "0,1"}));
}

TEST_F(HoReliefTest, SavedTextsAreCheckedAgainstTheBoard)
{
    struct Case {
        const char* text;
        int columns, rows;
        bool fits;
        std::vector<std::pair<int, int>> cells;
    };
    const Case cases[] = {
        {"1:0:257:256", 2, 2, true, {{1, 0}, {0, 0}, {1, 1}, {0, 1}}},
        {"0x1:0:0x101:0X100", 2, 2, true, {{1, 0}, {0, 0}, {1, 1}, {0, 1}}},
        {"0", 1, 1, true, {{0, 0}}},
        {"", 1, 1, true, {{0, 0}}},
        {"1:", 2, 1, false, {}},              // the empty part repeats 1: two pieces in one cell
        {":1", 2, 1, true, {{0, 0}, {1, 0}}}, // the first empty part is 0
        {"0:1:2", 2, 2, false, {}},           // too few parts
        {"0:1:256:257:0", 2, 2, false, {}},   // too many
        {"0:2:256:257", 2, 2, false, {}},     // column outside
        {"0:1:256:513", 2, 2, false, {}},     // row outside
        {"0:0:256:257", 2, 2, false, {}},     // two in one cell
        {"0:1:256:a", 2, 2, false, {}},
        {"0:1:256:0x", 2, 2, false, {}},
        {"0:1:256:-1", 2, 2, false, {}},
        {"0:1:256:257 ", 2, 2, false, {}},
        {"0:1:256:65793", 2, 2, false, {}}, // 257 wrapped past a byte per axis
        {"0:1:256:99999999999999999999", 2, 2, false, {}},
        {"0", 0, 1, false, {}},
        {"0", 300, 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::pair<int, int>> cells;
        std::string error;
        EXPECT_EQ(ParseBoardSaveString(c.text, c.columns, c.rows,
                                       size_t(std::max(c.columns, 0) * std::max(c.rows, 0)), cells, error),
                  c.fits);
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(error.empty(), c.fits);
    }
}

TEST_F(HoReliefTest, ASavedTextThatDoesNotFitIsIgnoredWithAnErrorAndTheBoardIsShuffledAnew)
{
    for (const char* text :
         {"0:1:2", "0:1:2:3:256:257:258:259:512:513:514:4", "0:0:2:3:256:257:258:259:512:513:514:515",
          "0:1:2:3:256:257:258:259:512:513:514:768", "x"}) {
        SCOPED_TRACE(text);
        ErrorLogCounter errors("CHOReliefMinigame::LoadSaveString");
        Load(Property("Randomize On Create", "1") + Property("Save String", text), false);
        EXPECT_EQ(errors.errors(), 1);
        std::set<std::string> taken;
        int home = 0;
        for (const std::shared_ptr<CHOReliefPiece>& piece : relief->GetPieces()) {
            const int column = int(piece->m_position.x / piece->m_cellWidth);
            const int row = int(piece->m_position.y / piece->m_cellHeight);
            EXPECT_TRUE(column >= 0 && column < 4 && row >= 0 && row < 3);
            taken.insert(std::to_string(column) + "," + std::to_string(row));
            home += column == piece->m_homeColumn && row == piece->m_homeRow ? 1 : 0;
        }
        EXPECT_EQ(taken.size(), 12u) << "one piece a cell";
        EXPECT_EQ(home, 0) << "every piece was exchanged by the fresh shuffle";
    }
    // No saved text is no error.
    ErrorLogCounter errors("CHOReliefMinigame::LoadSaveString");
    Load(Property("Randomize On Create", "1"), false);
    EXPECT_EQ(errors.errors(), 0);
}

// A board of no space whose counts put a piece's corner a rounding error short of its cell's edge: the
// saved arrangement is read and written cell for cell, the solve that sends the pieces home wins, and so
// do the player's own swaps.
struct STightBoard {
    const char* name;
    int across;
    int down;
};

class HoTightReliefTest : public HoReliefTest, public ::testing::WithParamInterface<STightBoard> {
protected:
    // The saved arrangement with the first and the last piece exchanged, or none exchanged.
    std::string Arrangement(bool exchanged) const
    {
        std::vector<int> cells;
        for (int row = 0; row < GetParam().down; ++row)
            for (int column = 0; column < GetParam().across; ++column)
                cells.push_back(column + 256 * row);
        if (exchanged)
            std::swap(cells.front(), cells.back());
        std::string text;
        for (int cell : cells)
            text += (text.empty() ? "" : ":") + std::to_string(cell);
        return text;
    }
    void LoadTight()
    {
        Load(Property("Space", "0") + Property("Horizontal Pieces", std::to_string(GetParam().across)) +
             Property("Vertical Pieces", std::to_string(GetParam().down)) +
             Property("Randomize On Create", "1") + Property("Save String", Arrangement(true)));
    }
    // The centre of the cell of a piece's home on the screen (the board's corner at 100, 100).
    vec2 CentreOf(int column, int row) const
    {
        const float width = 400.0f / float(GetParam().across), height = 300.0f / float(GetParam().down);
        return vec2{100.0f + width * (float(column) + 0.5f), 100.0f + height * (float(row) + 0.5f)};
    }
};

TEST_P(HoTightReliefTest, TheArrangementIsKeptExactlyAndTheSolveAndTheSwapsWin)
{
    ErrorLogCounter errors("CHOReliefMinigame::LoadSaveString");
    LoadTight();
    EXPECT_EQ(errors.errors(), 0);
    relief->UpdateSaveString();
    EXPECT_EQ(relief->m_SaveString, Arrangement(true)) << "written as it was read";
    EXPECT_FALSE(relief->IsSolved());
    // The solve sends every piece home and wins.
    relief->SolvePuzzle();
    Frames(60);
    EXPECT_TRUE(relief->IsPuzzleFinished());
    EXPECT_FALSE(Game()->IsRunning());
    EXPECT_EQ(relief->m_SaveString, Arrangement(false));
    // The player's own swap of the two exchanged pieces wins as well.
    LoadTight();
    Click(CentreOf(0, 0));
    Click(CentreOf(GetParam().across - 1, GetParam().down - 1));
    Frames(60);
    EXPECT_TRUE(relief->IsPuzzleFinished());
    EXPECT_EQ(relief->m_SaveString, Arrangement(false));
}

INSTANTIATE_TEST_SUITE_P(NoSpace, HoTightReliefTest,
                         ::testing::Values(STightBoard{"SeventeenAcross", 17, 1},
                                           STightBoard{"NineteenAcross", 19, 1},
                                           STightBoard{"ElevenDown", 1, 11},
                                           STightBoard{"SeventeenBy11", 17, 11}),
                         [](const ::testing::TestParamInfo<STightBoard>& info) { return info.param.name; });

// ---- input after the finish
// ------------------------------------------------------------------------------------

// A relief played where its map puts it, at (100, 100) on the stage with no frame holding it (so that its
// finish leaves it on the screen), with a plain button and a button with the back cursor of its own, each
// logging its click, and a button of the story beside it. Before and after the win, a click on each and on
// a piece: once finished, nothing under the relief takes a press but its map's way back; what stands beside
// it keeps its input.
TEST_F(HoReliefTest, AFinishedReliefLetsNoPressBelowItThroughButTheWayBack)
{
    const auto button = [](const std::string& name, int n, const std::string& position,
                           const std::string& fields) {
        return Object(name, "CButton", G(n),
                      Property("Position", position) + Property("Width", "30") + Property("Height", "30") +
                          fields,
                      SceneTest::LogAction("OnClick_" + name, G(n + 1)));
    };
    const std::string children = SceneTest::LogAction("OnSelect_log", G(51)) +
                                 button("Lever", 80, "10:10", "") +
                                 button("Back", 82, "360:10", Property("Cursor", "Nav Back"));
    map = SceneTest::LoadMapXml(HoReliefHall::ReliefHallMap(141, "Game", "Relief",
                                                            Property("Position", "100:100") +
                                                                Property("Randomize On Create", "1") +
                                                                Property("Save String", kTwoExchanged),
                                                            children, button("Story", 84, "700:100", "")));
    ASSERT_TRUE(map);
    map->Activate();
    map->CreateGraphics();
    Frame();
    relief = CastByClassDescriptor<CHOReliefMinigame>(map->FindObjectByPath("Hall.Stage.Relief"));
    auto frame = CastByClassDescriptor<CWidget>(map->FindObjectByPath("Hall.Stage.Frame"));
    ASSERT_TRUE(relief && frame && Game());
    frame->SetVisible(false);
    ASSERT_TRUE(Game()->StartHoMinigame());
    ASSERT_TRUE(relief->IsMinigameActive());
    Frame();

    struct SRow {
        const char* widget;
        vec2 at;
        bool takenWhenFinished;
    };
    const SRow rows[] = {
        {"Lever", {125.0f, 125.0f}, false},
        {"Back", {475.0f, 125.0f}, true},
        {"Story", {715.0f, 115.0f}, true},
    };
    for (bool finished : {false, true}) {
        if (finished) {
            Click(Cell(0, 0));
            Click(Cell(1, 0));
            Frames(40);
            ASSERT_TRUE(relief->IsMinigameFinished());
            ASSERT_TRUE(relief->IsVisibleInTree());
        }
        for (const SRow& row : rows) {
            SCOPED_TRACE(std::string(row.widget) + (finished ? ", finished" : ", running"));
            SceneTest::EventLog().clear();
            Click(row.at);
            EXPECT_EQ(Logged(std::string("OnClick_") + row.widget),
                      !finished || row.takenWhenFinished ? 1 : 0);
        }
        SCOPED_TRACE(finished ? "the piece, finished" : "the piece, running");
        SceneTest::EventLog().clear();
        const std::vector<std::string> before = Cells();
        Click(Cell(2, 1));
        EXPECT_EQ(relief->GetSelectedPiece() != nullptr, !finished);
        EXPECT_EQ(Logged("OnSelect_log"), finished ? 0 : 1);
        if (!finished)
            Click(Cell(2, 1));
        Drag(Cell(2, 1), Cell(3, 1));
        Frames(40);
        if (finished)
            EXPECT_EQ(Cells(), before) << "a drag on a finished board moves no piece";
        else
            EXPECT_NE(Cells(), before) << "a drag on a running board swaps two pieces";
        if (!finished)
            Drag(Cell(3, 1), Cell(2, 1)); // back to the arrangement of the start
        Frames(40);
    }
}

// ---- class records and references
// ---------------------------------------------------------------------------

TEST_F(HoReliefTest, TheMinigameBasesStayOutOfClassListsAndReferencesResolveByKind)
{
    auto names = [](const std::string& base) {
        auto list = std::make_shared<CDropDownList>(TYPE_STRING);
        FillClassDropDown(list, base);
        std::set<std::string> out;
        for (unsigned i = 0; i < list->GetCount(); ++i)
            out.insert(list->GetName(i));
        return out;
    };
    const std::set<std::string> widgets = names("CWidget");
    EXPECT_EQ(widgets.count("CHoMinigameBase"), 0u);
    EXPECT_EQ(widgets.count("CHOReliefMinigame"), 1u);
    EXPECT_EQ(widgets.count("CHoMinigameBackground"), 1u);
    const std::set<std::string> configs = names("CHoMinigameConfig");
    EXPECT_EQ(configs.count("CHoMinigameConfig"), 0u);
    EXPECT_EQ(configs.count("CHOReliefMinigameConfig"), 1u);

    Load(Property("Randomize On Create", "1"), false);
    HierarchyObjectPtr config = map->CreateObjectByClassName("Settings", "CHOReliefMinigameConfig",
                                                             map->FindObjectByPath("Hall.Stage"));
    ASSERT_TRUE(config);
    reference_ptr<CHoMinigameConfig> toConfig(*config->GetGuid());
    EXPECT_EQ(toConfig.Lock(), config) << "a reference to the base resolves to a derived configuration";
    reference_ptr<CHoMinigameBase> toMinigame(*relief->GetBackground()->GetGuid());
    EXPECT_EQ(toMinigame.Lock(), nullptr) << "a background is no minigame";
    EXPECT_FALSE(toMinigame.HasCachedObject());
}

} // namespace HoReliefTest
