// Boards of the demo's "Puzzles" page that carry for one pointer, under two fingers on a touch screen
// through the real shell (the system's finger events into the game's window): a second finger takes
// neither the piece nor the selection the first one carries, a second finger's tap on the HUD's skip is
// its own whatever the first turns, and a skip under a held finger ends with every piece on its place.
#include "demo_puzzles.h"

#include "game/hidden_objects/relief_board.h"
#include "minigames/mazes/lamps_minigame.h"
#include "minigames/tiles/relief_minigame.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_types.h"
#include "widgets/widgets_input_manager.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Tovik;
using namespace DemoTest;

namespace OneCarry {

constexpr int kFirstFinger = 1;
constexpr int kSecondFinger = 2;
// The HUD's skip in its top left corner, and the seconds it takes to charge after a board is entered.
constexpr int kSkipX = 80;
constexpr int kSkipY = 40;
constexpr double kSkipCharge = 10.5;

// A board of the page: its collection's tab, name, map node and scene, and the game's line in the list.
struct SBoard {
    int tab;
    const char* collection;
    const char* scene;
    int line;
    const char* game;
};

struct OneCarryFixture : OnATouchScreen<DemoPuzzlesFixture> {
    explicit OneCarryFixture(const SBoard& board)
        : OnATouchScreen<DemoPuzzlesFixture>(PuzzlesCollection{
              board.tab, board.collection, std::string(board.collection) + "Puzzles", board.scene, {}}),
          played(board)
    {
    }

    // The board entered from its line of the page, held by the HUD and running.
    void EnterTheBoard()
    {
        ASSERT_NO_FATAL_FAILURE(OpenThePage());
        ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
        Click(kListX + (played.line / kRows) * kColumnStep, kFirstRowY + (played.line % kRows) * kRowStep);
        for (int frames = 0; CurrentNode() == "PuzzlesPage" && frames < 300; ++frames)
            Play(1.0 / 60);
        Play(0.5);
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        std::shared_ptr<CBaseMinigame> held =
            hud ? std::dynamic_pointer_cast<CBaseMinigame>(hud->GetMinigame()) : nullptr;
        ASSERT_TRUE(held) << "the HUD holds the board's game";
        ASSERT_EQ(held->GetName(), played.game);
        ASSERT_TRUE(Game(played.game));
        ASSERT_TRUE(Game(played.game)->IsRunning());
    }
    // The finger put down and moved through the points (the first is where it comes down).
    void FingerThrough(int finger, const std::vector<vec2>& points)
    {
        PutFingerDown(finger, int(points.front().x), int(points.front().y));
        Play(1.0 / 30);
        for (size_t i = 1; i < points.size(); ++i) {
            MoveFinger(finger, int(points[i].x), int(points[i].y));
            Play(1.0 / 30);
        }
    }
    // Points from one place to another in even steps, the start left out.
    static std::vector<vec2> Steps(const vec2& from, const vec2& to, int steps)
    {
        std::vector<vec2> points;
        for (int i = 1; i <= steps; ++i)
            points.push_back(from + (to - from) * (float(i) / float(steps)));
        return points;
    }
    // The second finger's tap on the HUD's skip, and the board finished by it.
    void TapTheSkipAndWaitForTheFinish(FinishRecorder& recorder)
    {
        std::shared_ptr<CBaseMinigame> game = Game(played.game);
        ASSERT_FALSE(game->IsFinished());
        PutFingerDown(kSecondFinger, kSkipX, kSkipY);
        LiftFinger(kSecondFinger, kSkipX, kSkipY);
        for (int frames = 0; !game->IsFinished() && frames < 20 * 30; ++frames)
            Play(1.0 / 30);
        ASSERT_TRUE(game->IsFinished()) << "the second finger's tap on the skip was taken";
        ASSERT_EQ(recorder.finishes.size(), 1u);
        EXPECT_EQ(recorder.finishes.back(), CBaseMinigame::kResultSkip);
    }

    SBoard played;
};

// ---- the relief: one selection ------------------------------------------------------------------------

struct DemoReliefTwoFingersTest : OneCarryFixture {
    DemoReliefTwoFingersTest() : OneCarryFixture({8, "Tiles", "TilesScene", 0, "Relief"}) {}

    std::shared_ptr<CReliefMinigame> Relief() const
    {
        return CastByClassDescriptor<CReliefMinigame>(Game("Relief"));
    }
    vec2 CellCentre(int column, int row) const
    {
        std::shared_ptr<CReliefMinigame> relief = Relief();
        const vec2 corner = relief->GetWorldPosition();
        return vec2{corner.x + (float(column) + 0.5f) * relief->GetCellWidth(),
                    corner.y + (float(row) + 0.5f) * relief->GetCellHeight()};
    }
    void UntilTheSquaresRest()
    {
        std::shared_ptr<CReliefMinigame> relief = Relief();
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] {
            for (const auto& piece : relief->GetPieces())
                if (piece->m_moving)
                    return true;
            return false;
        }));
    }
    // Every square rests on a cell of its own, and the saved arrangement names each cell once.
    void ExpectEverySquareOnACellOfItsOwn()
    {
        std::shared_ptr<CReliefMinigame> relief = Relief();
        const float width = relief->GetCellWidth(), height = relief->GetCellHeight();
        std::set<std::pair<int, int>> cells;
        for (const auto& piece : relief->GetPieces()) {
            const int column = int(std::lround(piece->m_position.x / width));
            const int row = int(std::lround(piece->m_position.y / height));
            EXPECT_NEAR(piece->m_position.x, float(column) * width, 1.5f) << "a square left off the grid";
            EXPECT_NEAR(piece->m_position.y, float(row) * height, 1.5f) << "a square left off the grid";
            EXPECT_TRUE(cells.insert({column, row}).second) << "two squares in one cell";
        }
        std::vector<std::pair<int, int>> saved;
        std::string error;
        EXPECT_TRUE(ParseReliefSaveString(relief->m_SaveString, relief->m_HorizontalPieces,
                                          relief->m_VerticalPieces, relief->GetPieces().size(), saved, error))
            << "the saved arrangement '" << relief->m_SaveString << "' does not fit the board: " << error;
    }
};

// Whether the second finger comes down before the first one sets off (so it rests on the board while the
// first one's carry starts) or while the first one carries.
struct DemoReliefTwoDragsTest : DemoReliefTwoFingersTest, ::testing::WithParamInterface<bool> {};

TEST_P(DemoReliefTwoDragsTest, ASecondFingersDragNeitherTakesTheFirstOnesSquareNorLeavesItOffTheGrid)
{
    const bool secondDownFirst = GetParam();
    ASSERT_NO_FATAL_FAILURE(EnterTheBoard());
    ASSERT_NO_FATAL_FAILURE(UntilTheSquaresRest());
    std::shared_ptr<CReliefMinigame> relief = Relief();
    ASSERT_GE(relief->m_HorizontalPieces, 2);
    ASSERT_GE(relief->m_VerticalPieces, 2);
    const std::shared_ptr<CHOReliefPiece> first = relief->PieceAtCell(0, 0);
    const std::shared_ptr<CHOReliefPiece> second = relief->PieceAtCell(1, 1);
    const std::shared_ptr<CHOReliefPiece> atTheDrop = relief->PieceAtCell(1, 0);
    ASSERT_TRUE(first && second && atTheDrop);

    // The first finger carries the top left square half-way to its right neighbour's cell; the second
    // finger drags another square to the cell beside it and lets go.
    std::vector<vec2> path{CellCentre(0, 0)};
    for (const vec2& point : Steps(CellCentre(0, 0), (CellCentre(0, 0) + CellCentre(1, 0)) * 0.5f, 4))
        path.push_back(point);
    std::vector<vec2> other{CellCentre(1, 1)};
    for (const vec2& point : Steps(CellCentre(1, 1), CellCentre(0, 1), 4))
        other.push_back(point);
    if (secondDownFirst) {
        PutFingerDown(kFirstFinger, int(path.front().x), int(path.front().y));
        Play(1.0 / 30);
        PutFingerDown(kSecondFinger, int(other.front().x), int(other.front().y));
        Play(1.0 / 30);
        for (size_t i = 1; i < path.size(); ++i) {
            MoveFinger(kFirstFinger, int(path[i].x), int(path[i].y));
            Play(1.0 / 30);
        }
        ASSERT_EQ(relief->GetSelectedPiece(), first);
        for (size_t i = 1; i < other.size(); ++i) {
            MoveFinger(kSecondFinger, int(other[i].x), int(other[i].y));
            Play(1.0 / 30);
        }
    } else {
        FingerThrough(kFirstFinger, path);
        ASSERT_EQ(relief->GetSelectedPiece(), first);
        FingerThrough(kSecondFinger, other);
    }
    EXPECT_EQ(relief->GetSelectedPiece(), first) << "the second finger took the first one's square";
    LiftFinger(kSecondFinger, int(other.back().x), int(other.back().y));
    Play(1.0 / 30);
    // The first finger goes on to the neighbour's cell and lets go there: the two squares swap.
    const vec2 drop = CellCentre(1, 0);
    MoveFinger(kFirstFinger, int(drop.x), int(drop.y));
    Play(1.0 / 30);
    LiftFinger(kFirstFinger, int(drop.x), int(drop.y));
    Play(1.0 / 30);
    ASSERT_NO_FATAL_FAILURE(UntilTheSquaresRest());
    Play(0.1);

    ExpectEverySquareOnACellOfItsOwn();
    EXPECT_EQ(relief->PieceAtCell(1, 0), first) << "the first finger's drop is taken";
    EXPECT_EQ(relief->PieceAtCell(0, 0), atTheDrop);
    EXPECT_EQ(relief->PieceAtCell(1, 1), second) << "the second finger moved nothing";
}

INSTANTIATE_TEST_SUITE_P(Relief, DemoReliefTwoDragsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "SecondDownBeforeTheFirstSetsOff"
                                                           : "SecondDownWhileTheFirstCarries");
                         });

TEST_F(DemoReliefTwoFingersTest, ASecondFingersTapWhileTheFirstCarriesSwapsNothing)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheBoard());
    ASSERT_NO_FATAL_FAILURE(UntilTheSquaresRest());
    std::shared_ptr<CReliefMinigame> relief = Relief();
    const std::shared_ptr<CHOReliefPiece> first = relief->PieceAtCell(0, 0);
    const std::shared_ptr<CHOReliefPiece> second = relief->PieceAtCell(1, 1);
    ASSERT_TRUE(first && second);

    std::vector<vec2> path{CellCentre(0, 0)};
    for (const vec2& point : Steps(CellCentre(0, 0), (CellCentre(0, 0) + CellCentre(0, 1)) * 0.5f, 4))
        path.push_back(point);
    FingerThrough(kFirstFinger, path);
    const vec2 tap = CellCentre(1, 1);
    PutFingerDown(kSecondFinger, int(tap.x), int(tap.y));
    LiftFinger(kSecondFinger, int(tap.x), int(tap.y));
    Play(1.0 / 30);
    EXPECT_EQ(relief->GetSelectedPiece(), first) << "the tap took the first finger's square";
    // Let go where it was taken: the square goes back to its cell.
    MoveFinger(kFirstFinger, int(path.front().x), int(path.front().y));
    Play(1.0 / 30);
    LiftFinger(kFirstFinger, int(path.front().x), int(path.front().y));
    Play(1.0 / 30);
    ASSERT_NO_FATAL_FAILURE(UntilTheSquaresRest());
    Play(0.1);

    ExpectEverySquareOnACellOfItsOwn();
    EXPECT_EQ(relief->PieceAtCell(0, 0), first);
    EXPECT_EQ(relief->PieceAtCell(1, 1), second);
}

// ---- a second finger on the HUD while the first turns or holds ----------------------------------------

// A board whose widget under the first finger takes a turn of two fingers, and how the first finger moves
// on it: round the widget's middle (a dial), or a little aside (a piece held).
struct STurnCase {
    SBoard board;
    const char* widget;
    bool round;
};

const STurnCase kTurnCases[] = {
    {{6, "Dials", "DialsScene", 1, "DialSafe"}, "Dial", true},
    {{9, "Gears", "GearsScene", 6, "Invitation"}, "LeftTray.Slot1", false},
};

struct DemoSkipBesideATurnTest : OneCarryFixture, ::testing::WithParamInterface<STurnCase> {
    DemoSkipBesideATurnTest() : OneCarryFixture(GetParam().board) {}
};

TEST_P(DemoSkipBesideATurnTest, ASecondFingersTapOnTheSkipIsItsOwnWhileTheFirstTurnsOrHolds)
{
    const STurnCase& turn = GetParam();
    ASSERT_NO_FATAL_FAILURE(EnterTheBoard());
    Play(kSkipCharge);
    std::shared_ptr<CWidget> widget = InGame<CWidget>(turn.board.game, turn.widget);
    ASSERT_TRUE(widget) << turn.widget;
    const vec2 at = widget->GetWorldPosition();
    std::vector<vec2> path;
    if (turn.round) {
        for (int leg = 0; leg <= 4; ++leg)
            path.push_back(
                at + vec2{110.0f * std::sin(0.15f * float(leg)), 110.0f * std::cos(0.15f * float(leg))});
    } else {
        for (int step = 0; step <= 3; ++step)
            path.push_back(at + vec2{20.0f * float(step), -30.0f * float(step)});
    }
    FinishRecorder recorder;
    FingerThrough(kFirstFinger, path);
    // The first finger's sequence takes a gesture of two fingers: its widget's turn, or the scene's pinch.
    std::set<int> gestures;
    ASSERT_TRUE(GetEngineWidgetsInputManager());
    GetEngineWidgetsInputManager()->GetExpectedGestures(kTouchSequenceId, gestures);
    ASSERT_TRUE(gestures.count(GESTURE_ROTATION) || gestures.count(GESTURE_PINCH));
    ASSERT_NO_FATAL_FAILURE(TapTheSkipAndWaitForTheFinish(recorder));
    LiftFinger(kFirstFinger, int(path.back().x), int(path.back().y));
    for (int frames = 0; CurrentNode() != "PuzzlesPage" && frames < 600; ++frames)
        Play(1.0 / 60);
    ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
    EXPECT_TRUE(Tick(turn.board.game)->IsVisibleInTree()) << "ticked on the page";
}

INSTANTIATE_TEST_SUITE_P(Boards, DemoSkipBesideATurnTest, ::testing::ValuesIn(kTurnCases),
                         [](const ::testing::TestParamInfo<STurnCase>& info) {
                             return std::string(info.param.board.game);
                         });

// ---- the lamps: a skip under a held lantern -----------------------------------------------------------

// Where the lamps board stands and its two solution tiles' corners (demo/art/puzzles_mazes.py).
constexpr float kLampsX = 432, kLampsY = 224, kLampTile = 96;

struct DemoLampsSkipUnderAFingerTest : OneCarryFixture {
    DemoLampsSkipUnderAFingerTest() : OneCarryFixture({5, "Mazes", "MazesScene", 4, "Lamps"}) {}

    void ExpectEveryLanternOnASolutionTile(const char* when)
    {
        auto game = CastByClassDescriptor<CLampsMinigame>(Game("Lamps"));
        const vec2 tiles[2] = {{kLampsX, kLampsY}, {kLampsX + 2 * kLampTile, kLampsY + 2 * kLampTile}};
        for (const auto& lantern : game->GetLanterns()) {
            const vec2 at = lantern->GetWorldPosition();
            float nearest = 1e9f;
            for (const vec2& tile : tiles)
                nearest = std::min(nearest, std::hypot(at.x - tile.x, at.y - tile.y));
            EXPECT_LT(nearest, 0.5f) << lantern->GetName() << " stands off its tile " << when << " at "
                                     << at.x << ":" << at.y;
        }
    }
};

TEST_F(DemoLampsSkipUnderAFingerTest, ALanternHeldAtTheSkipEndsOnItsSolvedPlaceWhenTheFingerGoesOnAndLifts)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheBoard());
    Play(kSkipCharge);
    auto game = CastByClassDescriptor<CLampsMinigame>(Game("Lamps"));
    ASSERT_TRUE(game);
    ASSERT_EQ(game->GetLanterns().size(), 2u);
    // The first finger carries a lantern out of its compartment towards the board and holds it there.
    const vec2 from = game->GetLanterns()[0]->GetWorldPosition() + vec2{8.0f, 8.0f};
    std::vector<vec2> path{from};
    for (const vec2& point : Steps(from, from + vec2{-60.0f, -40.0f}, 4))
        path.push_back(point);
    FinishRecorder recorder;
    FingerThrough(kFirstFinger, path);
    ASSERT_NO_FATAL_FAILURE(TapTheSkipAndWaitForTheFinish(recorder));
    ExpectEveryLanternOnASolutionTile("at the finish");
    // The held finger goes on and lifts: nothing of the finished board moves.
    for (const vec2& point : Steps(path.back(), path.back() + vec2{-30.0f, 25.0f}, 3)) {
        MoveFinger(kFirstFinger, int(point.x), int(point.y));
        Play(1.0 / 30);
    }
    LiftFinger(kFirstFinger, int(path.back().x) - 30, int(path.back().y) + 25);
    Play(0.3);
    ExpectEveryLanternOnASolutionTile("after the finger lifted");
}

} // namespace OneCarry
