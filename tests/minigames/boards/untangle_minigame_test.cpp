// The untangle minigame played through the real input routing: knots dragged inside the game's area until
// no thread crosses another, the finish at the end of that drag, the crossing rules (ends included, shared
// knots never, collinear threads always), the skip's glide onto the stored solution, a pause, a save in the
// middle and the editor's "Set solution".
#include "../kit/minigame_kit.h"

#include "minigames/boards/untangle_minigame.h"
#include "reflection/class_field.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

// The table number passed to Guid for each object here, so the ids of knots, threads, game and
// board differ only in their second part.
constexpr int kUntangle = 252;

// A knot's starting place and its stored solution, both in the game's coordinates.
struct SUntangleKnotAt {
    int x, y;
    int solutionX, solutionY;
};

// Knot ids run from 10 and thread ids from 30, so a map can hold at most 20 knots before the two
// ranges meet. The solution is written as "x:y", for example "500:150".
std::string UntangleKnot(int index, const SUntangleKnotAt& at)
{
    return Object(
        "Knot" + std::to_string(index), "CUntangledKnot", Guid(kUntangle, 10 + index),
        SquareAt(at.x, at.y, 40) + Property("Texture Name", "_whitetex.png") +
            Property("Solution", std::to_string(at.solutionX) + ":" + std::to_string(at.solutionY)));
}

// No height or rotation is given, because a thread takes both from the places of its two knots.
// The ends are named by the same 10 + index ids that UntangleKnot gives out.
std::string UntangleThread(int index, int a, int b)
{
    return Object("Thread" + std::to_string(index), "CUntangledThread", Guid(kUntangle, 30 + index),
                  Property("Width", "6") + Property("Knot A", Guid(kUntangle, 10 + a)) +
                      Property("Knot B", Guid(kUntangle, 10 + b)));
}

// The game covers 900 x 700 from the screen's corner; the threads stand before the knots, so the knots
// lie over them.
std::string UntangleMap(const std::vector<SUntangleKnotAt>& knots,
                        const std::vector<std::pair<int, int>>& threads)
{
    std::string pieces;
    // Each thread refers to knots that come later in the map, so its references can only be
    // resolved once the knots have been read.
    for (size_t i = 0; i < threads.size(); ++i)
        pieces += UntangleThread(int(i), threads[i].first, threads[i].second);
    for (size_t i = 0; i < knots.size(); ++i)
        pieces += UntangleKnot(int(i), knots[i]);
    return Map(Object("Board", "CHierarchyRoot", Guid(kUntangle, 1), "",
                      Object("Game", "CUntangleMinigame", Guid(kUntangle, 2),
                             Property("Width", "900") + Property("Height", "700"),
                             pieces + EventLogs(kUntangle, 3, {"OnFinished", "OnSkipped"}))));
}

// A square's two diagonals cross; the knot 2's solution moves it above the line from knot 1 to knot 3.
std::string CrossedSquare()
{
    // Only knot 2 has a solution away from its start. The third thread, 0-1, shares a knot with
    // each diagonal and so never counts as crossing; the board starts as "110".
    return UntangleMap(
        {{300, 200, 300, 200}, {700, 200, 700, 200}, {700, 600, 500, 150}, {300, 600, 300, 600}},
        {{0, 2}, {1, 3}, {0, 1}});
}

} // namespace

class UntangleTest : public MinigameKit {
protected:
    std::shared_ptr<CUntangleMinigame> game;
    std::vector<std::shared_ptr<CUntangledKnot>> knots;
    std::vector<std::shared_ptr<CUntangledThread>> threads;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(CrossedSquare());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CUntangleMinigame>("Board.Game");
        ASSERT_TRUE(game);
        // Open runs again within a test for another map or a reload, so the pieces of the earlier
        // map have to be dropped first.
        knots.clear();
        threads.clear();
        // The search stops at the first name that is not found, so knots must be numbered from 0
        // without gaps. Index i here is then the same knot as index i in the map's thread pairs.
        for (int i = 0; auto knot = Find<CUntangledKnot>("Board.Game.Knot" + std::to_string(i)); ++i)
            knots.push_back(knot);
        for (int i = 0; auto thread = Find<CUntangledThread>("Board.Game.Thread" + std::to_string(i)); ++i)
            threads.push_back(thread);
        Start(game);
    }
    // "300:200 ... | 110": the knots' places, then a 1 for each thread marked crossing.
    std::string Board() const
    {
        std::string text;
        char place[40];
        for (const auto& knot : knots) {
            // Places are rounded to whole units, so a knot that ends a drag or a glide a fraction
            // off still compares equal.
            std::snprintf(place, sizeof place, "%.0f:%.0f ", double(knot->GetPosition().x),
                          double(knot->GetPosition().y));
            text += place;
        }
        text += "|";
        for (const auto& thread : threads)
            text += thread->IsCrossing() ? "1" : "0";
        return text;
    }
};

TEST_F(UntangleTest, DraggingAKnotClearOfTheOtherThreadFinishesAtTheEndOfTheDrag)
{
    // The sizes are asserted, not just expected, because the lines below index into the knots and
    // threads.
    ASSERT_EQ(game->GetKnots().size(), 4u);
    ASSERT_EQ(game->GetThreads().size(), 3u);
    EXPECT_EQ(Board(), "300:200 700:200 700:600 300:600 |110");
    Frame();
    EXPECT_EQ(threads[0]->GetTextureName(), "_blacktex.png");
    EXPECT_EQ(threads[2]->GetTextureName(), "_whitetex.png");
    // The thread is stretched from its knot A to its knot B along its +y axis.
    EXPECT_FLOAT_EQ(threads[2]->GetHeight(), 400.0f);
    EXPECT_NEAR(threads[2]->GetRotation(), -1.5707964f, 1e-5f);

    // A drag that ends still tangled does not finish; a knot does not follow the pointer by itself.
    Drag(knots[2], vec2{650.0f, 550.0f});
    // Thread 1-3 lies on the line x + y = 900. Knot 0 has the sum 500 and knot 2 now 1200, so they
    // stand on opposite sides and the diagonals still cross.
    EXPECT_EQ(Board(), "300:200 700:200 650:550 300:600 |110");
    EXPECT_FALSE(game->IsFinished());

    Drag(knots[2], vec2{500.0f, 150.0f});
    // Knot 2 now has the sum 650 and knot 0 still 500, both below 900, so thread 0-2 stays on one
    // side of thread 1-3.
    EXPECT_EQ(Board(), "300:200 700:200 500:150 300:600 |000");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    // The finish and the crossing marks are checked straight after the drag, the texture only
    // after one more frame.
    Frame();
    EXPECT_EQ(threads[0]->GetTextureName(), "_whitetex.png");
    // The knots take no input once solved.
    Drag(knots[2], vec2{700.0f, 600.0f});
    EXPECT_EQ(Board(), "300:200 700:200 500:150 300:600 |000");
}

TEST_F(UntangleTest, AKnotDraggedPastTheEdgeStopsInsideTheGamesArea)
{
    Drag(knots[1], vec2{1000.0f, 200.0f}, 20);
    const float x = knots[1]->GetWorldPosition().x;
    // The pointer ends 100 beyond the area's width of 900. The range shows that the knot followed
    // it close to the edge and stopped there, without fixing the exact margin.
    EXPECT_GT(x, 850.0f);
    EXPECT_LT(x, 900.0f);
}

TEST_F(UntangleTest, ASkipGlidesEveryKnotOntoItsSolutionInOneSecond)
{
    game->SkipGame();
    EXPECT_TRUE(game->IsSolving());
    Frames(30); // about half of the glide
    EXPECT_FALSE(game->IsFinished());
    // Knot 2 glides from x 700 to x 500, so half way is 600. The bounds allow between a quarter
    // and three quarters of the path.
    EXPECT_GT(knots[2]->GetPosition().x, 550.0f);
    EXPECT_LT(knots[2]->GetPosition().x, 650.0f);
    ExpectSolvedAfterSkip(game, [this] { return Board() == "300:200 700:200 500:150 300:600 |000"; });
}

TEST_F(UntangleTest, ForcingTheGlideToEndPutsEveryKnotOnItsSolutionAndFinishes)
{
    game->SkipGame();
    float remaining = 0.0f;
    EXPECT_TRUE(game->IsInFlight(remaining));
    // No frame has run since the skip, so the whole second of the glide is still left.
    EXPECT_FLOAT_EQ(remaining, 1.0f);
    game->FinishFlight();
    // The finish must come from FinishFlight itself, as no frame runs between the two.
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->IsInFlight(remaining));
    EXPECT_EQ(Board(), "300:200 700:200 500:150 300:600 |000");
    EXPECT_EQ(Raised("OnSkipped"), 1);
}

TEST_F(UntangleTest, APauseAndAResumeKeepTheKnotsAndConnectThemOnce)
{
    Drag(knots[2], vec2{650.0f, 550.0f});
    game->PauseGame();
    game->StartGame();
    Frame();
    EXPECT_EQ(Board(), "300:200 700:200 650:550 300:600 |110");
    Drag(knots[2], vec2{500.0f, 150.0f});
    EXPECT_TRUE(game->IsFinished());
    // A knot connected a second time by the resume could report its drag twice; the single event
    // guards against that.
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(UntangleTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Drag(knots[3], vec2{250.0f, 650.0f});
    // The reload goes through Open, which refills the knots and threads, so Board and the drag
    // below work on the loaded pieces.
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Drag(knots[2], vec2{500.0f, 150.0f});
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(UntangleTest, WithoutThreadsTheFirstFinishedDragSolves)
{
    // The solution is the starting place and the drag ends 50 units away from it, so the win comes
    // from having no crossings, not from reaching the solution.
    Open(UntangleMap({{300, 300, 300, 300}}, {}));
    Drag(knots[0], vec2{350.0f, 300.0f});
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(UntangleTest, SetSolutionStoresThePositionAndSwitchesItselfOff)
{
    // This place differs from the loaded solution of 500:150, so the checks below can only pass if
    // the position was stored.
    knots[2]->SetPosition(vec2{420.0f, 310.0f});
    knots[2]->m_SetSolution = true;
    // Writing the field directly tells the knot nothing; this call reports the change, and the
    // knot then stores its position and clears the switch.
    knots[2]->NotifyPropertyChanged(CUntangledKnot::GetStaticClass()->FindFieldByName("Set solution", ""));
    EXPECT_FALSE(knots[2]->m_SetSolution);
    EXPECT_FLOAT_EQ(knots[2]->m_Solution.x, 420.0f);
    EXPECT_FLOAT_EQ(knots[2]->m_Solution.y, 310.0f);
}

// Two threads between knots at the places given: 0-1 and 2-3, or 0-1 and 1-2 when they share knot 1.
struct SUntangleCrossCase {
    const char* name;
    std::vector<SUntangleKnotAt> knots;
    bool shareKnot;
    bool crosses;
};

// WithParamInterface adds only the parameter, since UntangleTest already brings the test base
// class. SetUp still opens the crossed square, and the test body replaces it.
class UntangleCrossingTest : public UntangleTest, public ::testing::WithParamInterface<SUntangleCrossCase> {};

TEST_P(UntangleCrossingTest, TwoThreadsCrossAsTheRulesSay)
{
    const SUntangleCrossCase& c = GetParam();
    const std::vector<std::pair<int, int>> pairs = c.shareKnot
                                                       ? std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}
                                                       : std::vector<std::pair<int, int>>{{0, 1}, {2, 3}};
    Open(UntangleMap(c.knots, pairs));
    ASSERT_EQ(threads.size(), 2u);
    // Crosses answers for this pair, IsCrossing for the thread against the whole board. With just
    // two threads the answers must agree.
    EXPECT_EQ(threads[0]->Crosses(*threads[1]), c.crosses);
    EXPECT_EQ(threads[0]->IsCrossing(), c.crosses);
}

// Solutions are all 0:0 because no case skips the game. In the first case the threads cover x 100
// to 300 and 200 to 300 on one line, yet the shared knot rules out a crossing. In CollinearApart
// they cover 100 to 200 and 400 to 500, a gap of 200, and still count as crossing. The case names
// become part of the test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Threads, UntangleCrossingTest,
    ::testing::Values(
        SUntangleCrossCase{"SharedKnotOverlappingAlongALine",
                           {{100, 100, 0, 0}, {300, 100, 0, 0}, {200, 100, 0, 0}},
                           true,
                           false},
        SUntangleCrossCase{"DistinctKnotsOnOnePlace",
                           {{100, 100, 0, 0}, {300, 300, 0, 0}, {300, 300, 0, 0}, {500, 100, 0, 0}},
                           false,
                           true},
        SUntangleCrossCase{"AnEndOnTheOtherThread",
                           {{100, 100, 0, 0}, {500, 100, 0, 0}, {300, 100, 0, 0}, {300, 400, 0, 0}},
                           false,
                           true},
        SUntangleCrossCase{"CollinearApart",
                           {{100, 100, 0, 0}, {200, 100, 0, 0}, {400, 100, 0, 0}, {500, 100, 0, 0}},
                           false,
                           true},
        SUntangleCrossCase{"ParallelOnTwoLines",
                           {{100, 100, 0, 0}, {500, 100, 0, 0}, {100, 300, 0, 0}, {500, 300, 0, 0}},
                           false,
                           false},
        SUntangleCrossCase{"ApartAtAnAngle",
                           {{100, 100, 0, 0}, {200, 200, 0, 0}, {400, 100, 0, 0}, {600, 400, 0, 0}},
                           false,
                           false}),
    [](const ::testing::TestParamInfo<SUntangleCrossCase>& info) { return std::string(info.param.name); });

} // namespace MinigameTest
