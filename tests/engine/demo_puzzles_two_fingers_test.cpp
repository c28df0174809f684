// Two fingers on a touch screen over every board of the demo's "Puzzles" page, through the real shell: the
// system's finger events (SDL's, which the platform layer turns into the window's touch messages) reach the
// game's input source; one finger rests on the board, or carries what it came down on, while a second
// finger taps the HUD's skip, which finishes the board as the skip, and the page comes back by itself.
#include "demo_puzzles.h"

#include "platform/win32/win32_system.h"
#include "platform/win32/win32_types.h"
#include "widgets/widgets_input_manager.h"

#include <set>
#include <string>
#include <vector>

using namespace Tovik;
using namespace DemoTest;

namespace {

// The page's tabs from the top, each the name of its collection.
const char* const kTabs[] = {"Rotating", "Title", "Tokens", "Locks",    "Memory", "Mazes",   "Dials",
                             "Snowdome", "Tiles", "Gears",  "Starfish", "Match",  "Devices", "Boards"};

constexpr int kRestingFinger = 1;
constexpr int kSkippingFinger = 2;
// The HUD's skip in its top left corner, and the seconds it takes to charge after a board is entered.
constexpr int kSkipX = 80;
constexpr int kSkipY = 40;
constexpr double kSkipCharge = 10.5;
// Where the first finger comes down on a board: the middle of the board, else a point of the board whose
// widget takes no gesture of two fingers (a pinch or a turn, which the second finger would join).
const int kFirstFingerAt[][2] = {{512, 384}, {400, 300}, {620, 470}, {300, 500}, {700, 260}};

struct DemoTwoFingersTest : OnATouchScreen<DemoPuzzlesFixture>, ::testing::WithParamInterface<int> {
    DemoTwoFingersTest()
        : OnATouchScreen<DemoPuzzlesFixture>(PuzzlesCollection{GetParam(), kTabs[GetParam()], "", "", {}})
    {
    }

    // The games of the chosen tab's list, in its order.
    std::vector<std::string> ListedGames() const
    {
        std::vector<std::string> games;
        std::shared_ptr<CWidget> list = OnPage<CWidget>("List_" + collection.name);
        for (unsigned i = 0; list && i < list->GetChildCount(); ++i)
            if (HierarchyObjectPtr line = list->GetChildObject(i); line && line->FindChild("Tick"))
                games.push_back(line->GetName());
        return games;
    }
    // The game the HUD holds.
    static std::shared_ptr<CBaseMinigame> HeldByTheHUD()
    {
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        return hud ? std::dynamic_pointer_cast<CBaseMinigame>(hud->GetMinigame()) : nullptr;
    }
    // The first finger's widget takes a gesture of two fingers (which a second finger joins).
    static bool FirstFingerTakesTwo()
    {
        CWidgetsInputManager* manager = GetEngineWidgetsInputManager();
        std::shared_ptr<CInputEventsProxy> record =
            manager ? manager->GetTouchRecord(kTouchSequenceId) : nullptr;
        if (!record)
            return false;
        const std::set<int>& gestures = record->GetExpectedGestures();
        return gestures.count(GESTURE_PINCH) != 0 || gestures.count(GESTURE_ROTATION) != 0;
    }
    // The first finger put down on the board and moved on a little (carrying what it came down on, if that
    // is carried), and held there: where it is held.
    std::pair<int, int> PutTheFirstFingerDown()
    {
        for (const auto& at : kFirstFingerAt) {
            PutFingerDown(kRestingFinger, at[0], at[1]);
            if (FirstFingerTakesTwo()) {
                LiftFinger(kRestingFinger, at[0], at[1]);
                Play(0.3);
                continue;
            }
            for (int step = 1; step <= 3; ++step)
                MoveFinger(kRestingFinger, at[0] + 10 * step, at[1] + 6 * step);
            return {at[0] + 30, at[1] + 18};
        }
        ADD_FAILURE() << "every point tried is on a widget of a pinch or a turn";
        return {kFirstFingerAt[0][0], kFirstFingerAt[0][1]};
    }
};

TEST_P(DemoTwoFingersTest, ASecondFingersTapOnTheSkipFinishesEveryBoardWhileTheFirstRestsOrCarries)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    const std::vector<std::string> games = ListedGames();
    ASSERT_FALSE(games.empty());
    FinishRecorder recorder;
    for (size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(games[i]);
        Click(kListX + int(i / kRows) * kColumnStep, kFirstRowY + int(i % kRows) * kRowStep);
        for (int frames = 0; CurrentNode() == "PuzzlesPage" && frames < 300; ++frames)
            Play(1.0 / 60);
        Play(0.5);
        std::shared_ptr<CBaseMinigame> game = HeldByTheHUD();
        ASSERT_TRUE(game) << "the HUD holds the board's game";
        ASSERT_EQ(game->GetName(), games[i]);
        Play(kSkipCharge);
        ASSERT_FALSE(game->IsFinished());

        const size_t finishes = recorder.finishes.size();
        const auto [x, y] = PutTheFirstFingerDown();
        PutFingerDown(kSkippingFinger, kSkipX, kSkipY);
        LiftFinger(kSkippingFinger, kSkipX, kSkipY);
        for (int frames = 0; !game->IsFinished() && frames < 20 * 30; ++frames)
            Play(1.0 / 30);
        EXPECT_TRUE(game->IsFinished()) << "the second finger's tap on the skip was taken";
        ASSERT_EQ(recorder.finishes.size(), finishes + 1) << "one finish";
        EXPECT_EQ(recorder.finishes.back(), CBaseMinigame::kResultSkip) << "finished as the skip";
        LiftFinger(kRestingFinger, x, y);
        for (int frames = 0; CurrentNode() != "PuzzlesPage" && frames < 600; ++frames)
            Play(1.0 / 60);
        ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
        EXPECT_TRUE(Tick(games[i])->IsVisibleInTree()) << "ticked on the page";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTab, DemoTwoFingersTest, ::testing::Range(0, int(std::size(kTabs))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kTabs[info.param]);
                         });

} // namespace
