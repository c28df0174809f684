// Every board of the demo's "Puzzles" page resumed by a restart, in its collection's whole map as the page
// plays it: the page's way in puts every other board of the map away, shows the board and starts its games;
// a restart loads the map from its save and enters it with no start, the board shown as it was saved. The
// board resumed takes the player's input as the board entered from the page does (the same taps and drags
// move it the same way, and win it only where they win that one), and after the restart no board of the map
// but the one shown draws anything, whichever of them the player had finished: the map draws what it drew
// before the restart.
#include "page_board_in_its_map.h"
#include "page_board_pieces.h"
#include "page_boards.h"
#include "title_board.h"

#include "../../fuzz/puzzle_boards.h"

#include "core/stream_memory.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "minigames/framework/base_minigame.h"
#include "support/drawn_board.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace TitleTest {
namespace page_board_resumed {

using namespace Tovik;
using TovikTest::SDrawn;

const std::vector<SPageBoard>& Boards()
{
    static const auto* boards = new std::vector<SPageBoard>(ListPageBoards());
    return *boards;
}

// ---- the board resumed takes the player's input as the board entered from the page ----------------------

class PageBoardResumedInputTest : public PageBoardInItsMap,
                                  public ::testing::WithParamInterface<std::tuple<size_t, SaveForm>> {
protected:
    const SPageBoard& Board() const override { return Boards()[std::get<0>(GetParam())]; }
    SaveForm Form() const { return std::get<1>(GetParam()); }
    size_t BoardIndex() const { return Board().holder; }

    // After each gesture: whether it changed what the board draws (a board's own animations may run in
    // another phase after a load, so the pictures themselves are not compared), and which of the board's
    // games are finished.
    std::vector<std::string> RunTheGestures(const std::vector<SGesture>& gestures)
    {
        Seed(7);
        pointer = vec2{1000.0f, 10.0f};
        std::vector<std::string> steps;
        for (const SGesture& gesture : gestures) {
            const std::map<std::string, SDrawn> before = PiecesDrawn(BoardIndex());
            PlayTheGesture(BoardIndex(), gesture);
            steps.push_back((TovikTest::DrawnDifferences(before, PiecesDrawn(BoardIndex())).empty()
                                 ? "moves nothing;"
                                 : "moves the board;") +
                            FinishedGames(BoardIndex()));
        }
        return steps;
    }
};

TEST_P(PageBoardResumedInputTest, ABoardResumedByARestartTakesInputAsOneEnteredFromThePage)
{
    const std::string text = PageMaps()[Board().map].text;
    ASSERT_NO_FATAL_FAILURE(LoadTheMap(text, SaveForm::Xml));
    ASSERT_NO_FATAL_FAILURE(EnterFromThePage(BoardIndex()));
    Rest(BoardIndex());
    const std::vector<std::shared_ptr<CBaseMinigame>> games = GamesIn(Holder(BoardIndex()));
    ASSERT_FALSE(games.empty()) << Board().name << " holds no game";
    const std::string saved = Save(Form());
    const std::vector<SGesture> gestures = Gestures(BoardIndex());
    if (gestures.empty())
        GTEST_SKIP() << Board().name
                     << " shows no widget on the screen once entered (its board opens later, "
                        "in a zoom or a hidden-object round of its map)";
    const std::vector<std::string> entered = RunTheGestures(gestures);

    ASSERT_NO_FATAL_FAILURE(LoadTheMap(saved, Form()));
    map->Activate();
    Play(1);
    Rest(BoardIndex());
    for (const std::shared_ptr<CBaseMinigame>& game : GamesIn(Holder(BoardIndex())))
        EXPECT_FALSE(game->IsFinished()) << game->GetName() << " is finished by the restart alone";
    const std::vector<std::string> resumed = RunTheGestures(gestures);
    ASSERT_EQ(resumed.size(), entered.size());
    for (size_t i = 0; i < gestures.size(); ++i)
        if (entered[i] != resumed[i]) {
            ADD_FAILURE() << Board().name << ": " << gestures[i].name
                          << " takes the board resumed otherwise than the one entered from the page"
                          << "\nentered from the page: " << entered[i]
                          << "\nresumed by a restart:  " << resumed[i];
            break;
        }
    Close();
}

INSTANTIATE_TEST_SUITE_P(EveryPageBoard, PageBoardResumedInputTest,
                         ::testing::Combine(::testing::Range(size_t(0), Boards().size()),
                                            ::testing::Values(SaveForm::Xml, SaveForm::Binary)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, SaveForm>>& info) {
                             return PageBoardCaseName(Boards()[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) == SaveForm::Xml ? "_Xml" : "_Binary");
                         });

// ---- after a restart only the board shown draws ---------------------------------------------------------

// What the player did with the map's boards before the restart: every other board finished, or entered and
// left unfinished; the board shown then played, or finished too.
enum class EBefore { OthersFinishedBoardPlayed, OthersFinishedBoardFinished, OthersPlayedBoardPlayed };

const char* BeforeName(EBefore before)
{
    switch (before) {
    case EBefore::OthersFinishedBoardPlayed:
        return "OthersFinished";
    case EBefore::OthersFinishedBoardFinished:
        return "AllFinished";
    case EBefore::OthersPlayedBoardPlayed:
        break;
    }
    return "OthersPlayed";
}

class PageBoardResumedDrawnTest : public PageBoardInItsMap,
                                  public ::testing::WithParamInterface<std::tuple<size_t, EBefore>> {
protected:
    const SPageBoard& Board() const override { return Boards()[std::get<0>(GetParam())]; }
    EBefore Before() const { return std::get<1>(GetParam()); }
    size_t BoardIndex() const { return Board().holder; }
};

TEST_P(PageBoardResumedDrawnTest, AfterARestartNoOtherBoardOfTheMapIsDrawn)
{
    ASSERT_NO_FATAL_FAILURE(LoadTheMap(PageMaps()[Board().map].text, SaveForm::Xml));
    if (HolderCount() < 2)
        GTEST_SKIP() << Board().name << " is the only board of its map";
    const bool othersFinished = Before() != EBefore::OthersPlayedBoardPlayed;
    for (size_t other = 0; other < HolderCount(); ++other) {
        if (other == BoardIndex())
            continue;
        SCOPED_TRACE(Holder(other)->GetName());
        ASSERT_NO_FATAL_FAILURE(EnterFromThePage(other));
        if (othersFinished) {
            ASSERT_NO_FATAL_FAILURE(FinishByTheSkip(other));
        }
        Play(10);
    }
    ASSERT_NO_FATAL_FAILURE(EnterFromThePage(BoardIndex()));
    if (Before() == EBefore::OthersFinishedBoardFinished) {
        ASSERT_NO_FATAL_FAILURE(FinishByTheSkip(BoardIndex()));
    }
    Play(kSettleFrames);
    const std::string drawnByOthers = DrawnByOtherBoards(BoardIndex());
    ASSERT_TRUE(drawnByOthers.empty())
        << "before the restart, other boards draw over " << Board().name << ":\n"
        << drawnByOthers;
    const std::map<std::string, SDrawn> before = TovikTest::DrawnBy(map);

    for (SaveForm form : {SaveForm::Binary, SaveForm::Xml}) {
        SCOPED_TRACE(form == SaveForm::Xml ? "read back from XML" : "read back from binary");
        ASSERT_NO_FATAL_FAILURE(Restart(form));
        Play(kSettleFrames);
        EXPECT_EQ(DrawnByOtherBoards(BoardIndex()), "")
            << "after the restart, other boards draw over " << Board().name;
        // A board in play may animate on in another phase after a load; a finished one rests.
        if (Before() == EBefore::OthersFinishedBoardFinished) {
            EXPECT_EQ(TovikTest::DrawnDifferences(before, TovikTest::DrawnBy(map)), "")
                << "after the restart the map draws otherwise than before it";
        }
    }
    Close();
}

INSTANTIATE_TEST_SUITE_P(EveryPageBoard, PageBoardResumedDrawnTest,
                         ::testing::Combine(::testing::Range(size_t(0), Boards().size()),
                                            ::testing::Values(EBefore::OthersFinishedBoardPlayed,
                                                              EBefore::OthersFinishedBoardFinished,
                                                              EBefore::OthersPlayedBoardPlayed)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, EBefore>>& info) {
                             return PageBoardCaseName(Boards()[std::get<0>(info.param)].name) + "_" +
                                    BeforeName(std::get<1>(info.param));
                         });

} // namespace page_board_resumed
} // namespace TitleTest
