// Every board of the demo's "Puzzles" page skipped while a finger of a touch screen carries one of its pieces
// (the skip comes from outside the finger's gesture, as a timer's or a list's "Solve" does): the carry is
// put back where the finger took it, and the board ends with every piece where the same skip leaves it with
// nothing held (its solution) and at rest, also after a save and load. The finger is a touch of its own
// (the input source's touch calls), not the mouse.
#include "page_board_pieces.h"

#include "widgets/widgets_input_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TitleTest {
namespace page_board_held_finger_skip {

using namespace Tovik;

constexpr int kFinger = 1;
constexpr int kCarrySteps = 4;
constexpr int kSkipFrames = int(40.0f / (1.0f / 30.0f));
constexpr int kRestFrames = 150;
constexpr size_t kMostTries = 24;

class PageBoardHeldFingerSkipTest : public PageBoardPiecesTest, public ::testing::WithParamInterface<size_t> {
protected:
    const SPageBoard& Board() const override { return PieceBoards()[GetParam()]; }

    vec2 finger{};
    // The finger put down there, a frame, and carried 47 points on in steps of a frame each.
    void PutDownAndCarry(const vec2& at)
    {
        auto low = GameTest::LowLevelInput();
        ASSERT_TRUE(low);
        finger = at;
        low->OnTouchBegin(kFinger, finger, 1);
        Frame(kPieceStep);
        MoveFingerBy(vec2{40.0f, 25.0f});
    }
    void MoveFingerBy(const vec2& by)
    {
        auto low = GameTest::LowLevelInput();
        ASSERT_TRUE(low);
        const vec2 from = finger;
        for (int i = 1; i <= kCarrySteps; ++i) {
            finger = from + by * (float(i) / float(kCarrySteps));
            low->OnTouchMove(kFinger, finger, 1);
            Frame(kPieceStep);
        }
    }
    void Lift()
    {
        auto low = GameTest::LowLevelInput();
        ASSERT_TRUE(low);
        low->OnTouchEnd(kFinger, finger, 1);
        Frame(kPieceStep);
    }
    void SkipAll(const std::vector<std::shared_ptr<CBaseMinigame>>& games)
    {
        for (const std::shared_ptr<CBaseMinigame>& game : games)
            game->SkipGame();
    }
    void UntilAllFinished()
    {
        for (int frame = 0; frame < kSkipFrames && !AllBoardGamesFinished(map); ++frame)
            Frame(kPieceStep);
        ASSERT_TRUE(AllBoardGamesFinished(map)) << "the board did not finish";
        Frames(kRestFrames, kPieceStep);
    }
};

TEST_P(PageBoardHeldFingerSkipTest, ASkipUnderAHeldFingerEndsOnTheSolutionAtRest)
{
    ASSERT_NO_FATAL_FAILURE(OpenAfresh());
    std::vector<std::shared_ptr<CBaseMinigame>> playing = Playing();
    if (playing.empty())
        GTEST_SKIP() << "no game on the board that a skip shuts";
    const std::vector<std::shared_ptr<CWidget>> pieces = Pieces(playing);
    CWidgetsInputManager* manager = GetEngineWidgetsInputManager();
    ASSERT_TRUE(manager);
    size_t carried = pieces.size();
    for (size_t i = 0; i < pieces.size() && i < kMostTries; ++i) {
        PiecePlaces before;
        CollectPlaces(pieces[i], before);
        ASSERT_NO_FATAL_FAILURE(PutDownAndCarry(ScreenPositionOf(pieces[i])));
        PiecePlaces now;
        CollectPlaces(pieces[i], now);
        if (manager->IsCarryingUnder(*pieces[i]) && !Unlike(now, before).empty() && !AnyFinished(playing)) {
            carried = i;
            break;
        }
        ASSERT_NO_FATAL_FAILURE(Lift());
        Frames(2, kPieceStep);
        if (AnyFinished(playing))
            GTEST_SKIP() << "a try at a carry finished the board";
    }
    if (carried == pieces.size())
        GTEST_SKIP() << "no piece of the board that a finger carries";
    SCOPED_TRACE(pieces[carried]->GetName() + " (" + pieces[carried]->GetClass()->GetName() + ") carried");

    // The skip while the finger carries; the finger goes on a little and lifts.
    SkipAll(playing);
    Frame(kPieceStep);
    ASSERT_NO_FATAL_FAILURE(MoveFingerBy(vec2{80.0f, 50.0f}));
    ASSERT_NO_FATAL_FAILURE(Lift());
    ASSERT_NO_FATAL_FAILURE(UntilAllFinished());
    const PiecePlaces underTheFinger = Places();
    const std::string saved = Save(MinigameTest::SaveForm::Binary);

    // The same tries, then the same skip with nothing held.
    ASSERT_NO_FATAL_FAILURE(OpenAfresh());
    playing = Playing();
    const std::vector<std::shared_ptr<CWidget>> again = Pieces(playing);
    ASSERT_EQ(again.size(), pieces.size());
    for (size_t i = 0; i < carried; ++i) {
        ASSERT_NO_FATAL_FAILURE(PutDownAndCarry(ScreenPositionOf(again[i])));
        ASSERT_NO_FATAL_FAILURE(Lift());
        Frames(2, kPieceStep);
    }
    Frames(1 + kCarrySteps, kPieceStep);
    SkipAll(playing);
    Frames(2 + kCarrySteps, kPieceStep);
    ASSERT_NO_FATAL_FAILURE(UntilAllFinished());
    const PiecePlaces nothingHeld = Places();

    EXPECT_EQ(Unlike(underTheFinger, nothingHeld), "") << "pieces off their solved places";
    ASSERT_NO_FATAL_FAILURE(Load(saved, MinigameTest::SaveForm::Binary));
    map->Activate();
    Frames(30, kPieceStep);
    EXPECT_EQ(Unlike(Places(), nothingHeld), "") << "pieces off their solved places after a load";
}

INSTANTIATE_TEST_SUITE_P(DemoBoards, PageBoardHeldFingerSkipTest,
                         ::testing::Range(size_t(0), PieceBoards().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return PageBoardCaseName(PieceBoards()[info.param].name);
                         });

} // namespace page_board_held_finger_skip
} // namespace TitleTest
