// The find-path minigame played through the real input routing: strokes over the map panel that follow the
// pathpoint links from checkpoint to checkpoint up to the end pathpoint, the route erased when the pen
// leaves the links or lifts before a checkpoint, the stamps of the route mesh, the skip that draws the
// solution, a pause, a save in the middle, and a route longer than one mesh holds.
#include "../kit/minigame_kit.h"

#include "game/game_fixture.h"
#include "gfx/gfx_custom_2d.h"
#include "input/gesture_records.h"
#include "input/input_event_queue.h"
#include "minigames/boards/find_path_minigame.h"
#include "minigames/framework/pathpoint.h"
#include "reflection/delegate.h"
#include "scenario/scenario.h"
#include "support/log_counter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kFindPath = 253;

struct SFindPathPoint {
    const char* name;
    int x, y;
    std::vector<const char*> next;
    const char* marks; // "S" start, "E" end, "C" checkpoint, "P" special
};

int FindPathIndex(const std::vector<SFindPathPoint>& points, const std::string& name)
{
    for (size_t i = 0; i < points.size(); ++i)
        if (name == points[i].name)
            return int(i);
    return -1;
}

std::string FindPathPoints(const std::vector<SFindPathPoint>& points)
{
    std::string text;
    for (size_t i = 0; i < points.size(); ++i) {
        const SFindPathPoint& p = points[i];
        std::string next;
        for (const char* name : p.next)
            next += (next.empty() ? "" : "|") + Guid(kFindPath, 40 + FindPathIndex(points, name));
        const std::string marks = p.marks;
        std::string properties = Property("Position", std::to_string(p.x) + ":" + std::to_string(p.y));
        if (!next.empty())
            properties += Property("Next pathpoints", next);
        if (marks.find('S') != std::string::npos)
            properties += Property("Start pathpoint", "1");
        if (marks.find('E') != std::string::npos)
            properties += Property("End pathpoint", "1");
        if (marks.find('C') != std::string::npos)
            properties += Property("Checkpoint pathpoint", "1");
        if (marks.find('P') != std::string::npos)
            properties += Property("Special pathpoint", "1");
        text += Object(p.name, "CPathpoint", Guid(kFindPath, 40 + int(i)), properties);
    }
    return text;
}

// A road along y = 400 from S to E with a checkpoint C on the way, a side road from A up to D, and a
// detour from C through F to E that bypasses nothing.
const std::vector<SFindPathPoint> kRoad = {
    {"S", 100, 400, {"A"}, "SP"}, {"A", 300, 400, {"C", "D"}, "P"}, {"D", 300, 200, {}, ""},
    {"C", 500, 400, {"B"}, "CP"}, {"B", 700, 400, {"E"}, "P"},      {"E", 900, 400, {}, "EP"},
};

std::string FindPathMap(const std::vector<SFindPathPoint>& points, int stamp = 20,
                        const std::string& density = "1")
{
    const std::string stampPanels =
        Object("Stamp", "CPanel", Guid(kFindPath, 10),
               Property("Position", "-100:-100") + Property("Width", std::to_string(stamp)) +
                   Property("Height", std::to_string(stamp)) + Property("Texture Name", "_whitetex.png")) +
        Object("Mark", "CPanel", Guid(kFindPath, 11),
               Property("Position", "-100:-100") + Property("Width", "30") + Property("Height", "30") +
                   Property("Pivot", "15:15") + Property("Texture Name", "_blacktex.png"));
    const std::string mapPanel =
        Object("Map", "CMinigameObject", Guid(kFindPath, 12),
               Property("Position", "0:0") + Property("Width", "1024") + Property("Height", "768") +
                   Property("Texture Name", "_whitetex.png"));
    const std::string astray =
        Object("Astray", "CScenario", Guid(kFindPath, 13), "", EventLogs(kFindPath, 30, {"OnPlay"}));
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kFindPath, 1), "",
        Object("Game", "CFindPathMinigame", Guid(kFindPath, 2),
               Property("Map panel", Guid(kFindPath, 12)) + Property("Path texture", Guid(kFindPath, 10)) +
                   Property("Checkpoint texture", Guid(kFindPath, 11)) + Property("Path density", density) +
                   Property("Out of map borders scenario", Guid(kFindPath, 13)),
               stampPanels + mapPanel + astray + FindPathPoints(points) +
                   EventLogs(kFindPath, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class FindPathTest : public MinigameKit {
protected:
    std::shared_ptr<CFindPathMinigame> game;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(FindPathMap(kRoad));
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CFindPathMinigame>("Board.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::shared_ptr<CPathpoint> Point(const std::string& name) const
    {
        return Find<CPathpoint>("Board.Game." + name);
    }
    // A stroke with the left button held: pressed at the first point, carried through the others in steps
    // of about 10 pixels (a frame each), released at the last.
    void Stroke(std::initializer_list<vec2> points)
    {
        auto low = GameTest::LowLevelInput();
        ASSERT_TRUE(low);
        auto at = points.begin();
        MoveTo(*at);
        low->OnMouseButtonDown(*at, 0, 0);
        Frame();
        for (++at; at != points.end(); ++at) {
            const vec2 d = *at - pointer;
            MoveTo(*at, std::max(1, int(std::sqrt(d.x * d.x + d.y * d.y) / 10.0f)));
        }
        low->OnMouseButtonUp(pointer, 0, 0);
        Frame();
    }
    // "S-A A-C | B-E | C": the committed links, the pending ones and the passed checkpoints.
    std::string Route() const
    {
        auto links = [](const std::vector<std::shared_ptr<SPathSegment>>& list) {
            std::string text;
            for (const auto& link : list) {
                auto from = link->from.lock(), to = link->to.lock();
                text += (text.empty() ? "" : " ") + (from ? from->GetName() : "?") + "-" +
                        (to ? to->GetName() : "?");
            }
            return text;
        };
        std::string passed;
        for (const auto& entry : game->GetPassedCheckpoints())
            if (auto checkpoint = entry.lock())
                passed += (passed.empty() ? "" : " ") + checkpoint->GetName();
        return links(game->GetCommittedLinks()) + " | " + links(game->GetPendingLinks()) + " | " + passed;
    }
    // The vertices of a route mesh.
    static std::vector<vec2> Vertices(const std::shared_ptr<IGfxCustom2D>& drawable)
    {
        auto mesh = std::dynamic_pointer_cast<CGfxMesh2D>(drawable);
        return mesh ? mesh->GetPositions() : std::vector<vec2>{};
    }
    // Calls the game's stroke function as the map panel's drag does, with the pen at the local point.
    void Pen(void (CFindPathMinigame::*function)(const SEventCallInfo&, SDragGestureEventInfo*), vec2 at)
    {
        SDragGestureEventInfo drag;
        drag.position = at;
        SEventCallInfo info{Find<CRttiClass>("Board.Game.Map")};
        (game.get()->*function)(info, &drag);
    }
};

TEST_F(FindPathTest, StrokesAlongTheLinksFromCheckpointToCheckpointReachTheEnd)
{
    EXPECT_EQ(game->GetLastCheckpoint(), Point("S"));
    Stroke({{100, 400}, {520, 400}});
    EXPECT_EQ(Route(), "S-A A-C |  | C");
    EXPECT_EQ(game->GetLastCheckpoint(), Point("C"));
    EXPECT_FALSE(game->IsDrawing());
    // Stamps every 20 pixels along the two links, a mark on the checkpoint.
    EXPECT_EQ(Vertices(game->GetPathDrawable()).size(), 4u * 20u);
    const std::vector<vec2> marks = Vertices(game->GetCheckpointDrawable());
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_FLOAT_EQ(marks[0].x, 485.0f);
    EXPECT_FLOAT_EQ(marks[0].y, 385.0f);
    EXPECT_FALSE(game->IsFinished());

    Stroke({{500, 400}, {920, 400}});
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Route(), "S-A A-C | C-B B-E | C");
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(FindPathTest, AStrokeThatLeavesTheLinksIsErasedAndPlaysTheAstrayScenario)
{
    // Along the road to A, then off it into the open.
    Stroke({{100, 400}, {330, 400}, {330, 600}});
    EXPECT_EQ(Route(), " |  | ");
    EXPECT_FALSE(game->IsDrawing());
    EXPECT_EQ(Raised("OnPlay"), 1);
    EXPECT_TRUE(Vertices(game->GetPathDrawable()).empty());
}

TEST_F(FindPathTest, LiftingThePenBeforeACheckpointErasesTheStrokeAndTheNextStartsAtTheLastCheckpoint)
{
    Stroke({{100, 400}, {520, 400}});
    Stroke({{500, 400}, {720, 400}});
    EXPECT_EQ(Route(), "S-A A-C |  | C");
    EXPECT_EQ(game->GetCurrent(), Point("B")); // the head stays; the next stroke restarts at C
    // A stroke begun away from the last checkpoint draws nothing.
    Stroke({{700, 400}, {920, 400}});
    EXPECT_FALSE(game->IsFinished());
    EXPECT_EQ(Route(), "S-A A-C |  | C");
}

TEST_F(FindPathTest, AStrokeStartsWithinTheLimitOfTheLastCheckpointOnly)
{
    Pen(&CFindPathMinigame::OnMapDragStart, {139, 400});
    EXPECT_TRUE(game->IsDrawing());
    Pen(&CFindPathMinigame::OnMapDragEnd, {139, 400});
    Pen(&CFindPathMinigame::OnMapDragStart, {140, 400});
    EXPECT_FALSE(game->IsDrawing());
}

TEST_F(FindPathTest, ThePenFollowsALinkWithinTheLimitInWholePixelsAndAdvancesOnlyPastTheMiddle)
{
    Pen(&CFindPathMinigame::OnMapDragStart, {100, 400});
    Pen(&CFindPathMinigame::OnMapDragUpdate, {190, 440.9f}); // 40.9 from the link counts as 40
    EXPECT_FALSE(game->IsDrawing());
    Open(FindPathMap(kRoad));
    game->m_MaximumDistanceFromPath = 41;
    Pen(&CFindPathMinigame::OnMapDragStart, {100, 400});
    Pen(&CFindPathMinigame::OnMapDragUpdate, {190, 440.9f});
    EXPECT_TRUE(game->IsDrawing());
    EXPECT_EQ(game->GetCurrent(), Point("S")); // still nearer to S than to A
    Pen(&CFindPathMinigame::OnMapDragUpdate, {210, 420});
    EXPECT_EQ(game->GetCurrent(), Point("A"));
    EXPECT_EQ(Route(), " | S-A | ");
}

TEST_F(FindPathTest, ALinkWalkedBackAndForthIsAddedOnce)
{
    Pen(&CFindPathMinigame::OnMapDragStart, {100, 400});
    Pen(&CFindPathMinigame::OnMapDragUpdate, {250, 400});
    Pen(&CFindPathMinigame::OnMapDragUpdate, {300, 250});
    EXPECT_EQ(game->GetCurrent(), Point("D"));
    Pen(&CFindPathMinigame::OnMapDragUpdate, {300, 350});
    EXPECT_EQ(game->GetCurrent(), Point("A"));
    Pen(&CFindPathMinigame::OnMapDragUpdate, {300, 250});
    EXPECT_EQ(game->GetCurrent(), Point("D"));
    EXPECT_EQ(Route(), " | S-A A-D | ");
}

TEST_F(FindPathTest, ReachingTheEndFinishesEvenWhenACheckpointWasBypassed)
{
    Open(FindPathMap({{"S", 100, 400, {"C", "E"}, "S"}, {"C", 100, 100, {}, "C"}, {"E", 500, 400, {}, "E"}}));
    Stroke({{100, 400}, {520, 400}});
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Route(), " | S-E | ");
}

// A 100-pixel link under a 20-pixel stamp: one stamp a stamp width at density 1, two at density 2.
struct SFindPathStampCase {
    const char* density;
    std::vector<float> centres;
};

class FindPathStampTest : public FindPathTest, public ::testing::WithParamInterface<SFindPathStampCase> {};

TEST_P(FindPathStampTest, StampsStandEvenlyAlongALinkAndStopOneStepShortOfItsEnd)
{
    Open(FindPathMap({{"S", 100, 400, {"E"}, "SP"}, {"E", 200, 400, {}, "EP"}}, 20, GetParam().density));
    game->SkipGame();
    const std::vector<vec2> vertices = Vertices(game->GetPathDrawable());
    ASSERT_EQ(vertices.size(), 4 * GetParam().centres.size());
    for (size_t k = 0; k < GetParam().centres.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(vertices[4 * k].x, 100.0f + GetParam().centres[k] - 10.0f); // top-left
        EXPECT_FLOAT_EQ(vertices[4 * k + 3].y, 410.0f);                             // bottom-right
    }
}

INSTANTIATE_TEST_SUITE_P(Densities, FindPathStampTest,
                         ::testing::Values(SFindPathStampCase{"1", {0, 20, 40, 60, 80}},
                                           SFindPathStampCase{"2", {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}}));

TEST_F(FindPathTest, ASkipDrawsEverySpecialLinkOnceAndMarksEveryCheckpoint)
{
    Stroke({{100, 400}, {520, 400}}); // C passed before: marked twice after the skip
    ExpectSolvedAfterSkip(game, [this] { return Route() == "S-A A-C | C-B B-E | C C"; });
    EXPECT_EQ(Vertices(game->GetCheckpointDrawable()).size(), 8u);
}

TEST_F(FindPathTest, APauseAndAResumeKeepTheRoute)
{
    Stroke({{100, 400}, {520, 400}});
    game->PauseGame();
    game->StartGame();
    Frame();
    EXPECT_EQ(Route(), "S-A A-C |  | C");
    Stroke({{500, 400}, {920, 400}});
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(FindPathTest, ASaveInTheMiddleLoadsWithTheRouteStartedAfresh)
{
    // The route is play state of the moment: a loaded game starts it again from the start pathpoint.
    Stroke({{100, 400}, {520, 400}});
    ExpectBoardSurvivesSaveAndLoad([this] { return game->IsFinished() ? "finished" : "playing"; },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(Route(), " |  | ");
    EXPECT_EQ(game->GetLastCheckpoint(), Point("S"));
    Stroke({{100, 400}, {920, 400}});
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(FindPathTest, AFinishedGameLoadedAgainShowsItsSolution)
{
    game->SkipGame();
    Frame();
    const std::string saved = Save(SaveForm::Binary);
    Open(saved, SaveForm::Binary);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Route(), " | S-A A-C C-B B-E | C");
}

TEST_F(FindPathTest, ARouteLongerThanOneMeshHoldsStopsStampingAtTheLimitAndSaysSoOnce)
{
    // A one-pixel stamp ten times a pixel along two 900-pixel links: 72,000 vertices wanted.
    ErrorLogCounter warnings("CFindPathMinigame::RedrawPath", LOG_WARNING);
    Open(FindPathMap({{"S", 50, 100, {"M"}, "SP"}, {"M", 950, 100, {"E"}, "P"}, {"E", 50, 700, {}, "EP"}}, 1,
                     "10"));
    game->SkipGame();
    const std::vector<vec2> vertices = Vertices(game->GetPathDrawable());
    EXPECT_LE(vertices.size(), size_t(CFindPathMinigame::kMaxMeshVertices));
    EXPECT_GT(vertices.size(), 60000u);
    auto mesh = std::dynamic_pointer_cast<CGfxMesh2D>(game->GetPathDrawable());
    ASSERT_TRUE(mesh);
    for (uint16_t index : mesh->GetIndexList())
        ASSERT_LT(size_t(index), vertices.size());
    game->RedrawPath(false);
    EXPECT_EQ(warnings.count({"vertices"}), 1);
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
