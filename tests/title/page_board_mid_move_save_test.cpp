// Every board of the demo's "Puzzles" page saved in the middle of a move of its own that a tap set going (a
// push, a turn, a slide, a walk): the save's settle lands the move, or the save keeps it going on, so that
// the board read back comes to rest where the same move played out without the save brought it; never
// frozen half-way (a pusher hidden with its bar across the board, gears a few degrees off their steps).
#include "page_board_pieces.h"

#include <gtest/gtest.h>

#include <string>

namespace TitleTest {
namespace page_board_mid_move_save {

using namespace Tovik;

// The frames a tap's move is watched for, and those a board takes to come to rest after it.
constexpr int kWatchFrames = 20;
constexpr int kRestFrames = 150;
// The pieces tapped at most before one sets a move going.
constexpr size_t kMostTries = 24;

class PageBoardMidMoveSaveTest : public PageBoardPiecesTest, public ::testing::WithParamInterface<size_t> {
protected:
    const SPageBoard& Board() const override { return PieceBoards()[GetParam()]; }

    // The board saved as the game saves it on its way out (its flights landed, the map left, what that
    // sets going landed too), read back and entered again.
    void SaveAndReadBack()
    {
        map->FinishAllFlights(3);
        map->Deactivate();
        map->FinishAllFlights(5);
        const std::string saved = Save(MinigameTest::SaveForm::Binary);
        ASSERT_NO_FATAL_FAILURE(Load(saved, MinigameTest::SaveForm::Binary));
        map->Activate();
        Frame(kPieceStep);
    }
    // The tap at the piece's centre, and its frame.
    void TapOn(const std::shared_ptr<CWidget>& piece) { Tap(ScreenPositionOf(piece)); }
};

TEST_P(PageBoardMidMoveSaveTest, AMoveSavedInItsMiddleComesBackWhereItWasGoing)
{
    ASSERT_NO_FATAL_FAILURE(OpenAfresh());
    std::vector<std::shared_ptr<CBaseMinigame>> playing = Playing();
    if (playing.empty())
        GTEST_SKIP() << "no game on the board that plays";
    // The pieces tapped in turn until a tap sets something of the board moving for a while: what stands
    // at the tap's end differs from what stands some frames later.
    const std::vector<std::shared_ptr<CWidget>> pieces = Pieces(playing);
    size_t moving = pieces.size();
    for (size_t i = 0; i < pieces.size() && i < kMostTries && moving == pieces.size(); ++i) {
        TapOn(pieces[i]);
        const PiecePlaces tapped = Places();
        Frames(kWatchFrames, kPieceStep);
        if (AnyFinished(playing))
            GTEST_SKIP() << "a tap finished the board before one set a move going";
        if (!Unlike(Places(), tapped).empty())
            moving = i;
    }
    if (moving == pieces.size())
        GTEST_SKIP() << "no tap of the first pieces sets a move of the board going";
    const std::string piece = pieces[moving]->GetName() + " (" + pieces[moving]->GetClass()->GetName() + ")";
    SCOPED_TRACE(piece);
    // Played out without a save (then saved at rest, as the other run is).
    Frames(kRestFrames - kWatchFrames, kPieceStep);
    ASSERT_NO_FATAL_FAILURE(SaveAndReadBack());
    Frames(kRestFrames, kPieceStep);
    const PiecePlaces playedOut = Places();

    // The same taps, the move's tap saved two frames into its move.
    ASSERT_NO_FATAL_FAILURE(OpenAfresh());
    playing = Playing();
    const std::vector<std::shared_ptr<CWidget>> again = Pieces(playing);
    ASSERT_EQ(again.size(), pieces.size());
    for (size_t i = 0; i < moving; ++i) {
        TapOn(again[i]);
        Frames(kWatchFrames, kPieceStep);
    }
    TapOn(again[moving]);
    ASSERT_NO_FATAL_FAILURE(SaveAndReadBack());
    Frames(kRestFrames - 1, kPieceStep);
    ASSERT_NO_FATAL_FAILURE(SaveAndReadBack());
    Frames(kRestFrames, kPieceStep);
    EXPECT_EQ(Unlike(Places(), playedOut), "")
        << "the board saved in the middle of the move stands elsewhere";
}

INSTANTIATE_TEST_SUITE_P(DemoBoards, PageBoardMidMoveSaveTest,
                         ::testing::Range(size_t(0), PieceBoards().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return PageBoardCaseName(PieceBoards()[info.param].name);
                         });

} // namespace page_board_mid_move_save
} // namespace TitleTest
