// The moving-mirrors board: the mirrors' reflection rule; the laser tracing over boards drawn as text
// (straight, turned, stopped by a closed side, crossing beams, a circuit of mirrors that must end, colours
// alike in all four components) and over seeded 20 x 20 boards against a plain grid walk; mirrors carried
// by drag and by grab through the real input routing, with the grab handed from one mirror to another; a
// cancelled drag; the laser panels kept from one tracing to the next; the skip; a save in the middle; the
// board sides capped on load and in the editor.
#include "../kit/minigame_kit.h"

#include "core/stream_memory.h"
#include "core/xml.h"
#include "input/cursor.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/mirrors/move_mirrors_minigame.h"
#include "reflection/class_field.h"
#include "support/clone_forms.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kMirrors = 282;
constexpr int kTop = 1, kBottom = 2, kLeft = 4, kRight = 8;

// Board text, one row a line: '.' an empty box, ' ' a hole, 'e' a blue emitter, 'f' a red one, 'g' one of
// blue at an alpha of 0.999, 'x' a blue
// target, 'y' a red one, 'A' + open sides (top 1, bottom 2, left 4, right 8) a mirror: 'F' top and left,
// 'G' bottom and left, 'J' top and right, 'K' bottom and right, 'D' top and bottom, 'P' all four.
struct SBoardText {
    std::vector<std::string> rows;
    // Where each mirror (in reading order) stands in the solved board; none leaves the boxes without.
    std::vector<std::pair<int, int>> proper;
};

bool IsMirror(char c)
{
    return c >= 'A' && c <= 'P';
}

std::string Flag(bool on)
{
    return on ? "1" : "0";
}

// The board as a map: the game at (200, 100), boxes of 80 at (80 x, 80 y), each piece put on its box.
std::string MirrorsMap(const SBoardText& board, const std::string& gameExtra = "", bool laser = true)
{
    const int height = int(board.rows.size());
    const int width = height ? int(board.rows[0].size()) : 0;
    std::string boxes, pieces;
    int id = 100, mirror = 0;
    std::map<std::pair<int, int>, int> properAt;
    for (size_t m = 0; m < board.proper.size(); ++m)
        properAt[board.proper[m]] = int(m);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const char c = board.rows[size_t(y)][size_t(x)];
            if (c == ' ')
                continue;
            std::string props = SquareAt(80 * x, 80 * y, 80) +
                                Property("Board position X", std::to_string(x)) +
                                Property("Board position Y", std::to_string(y));
            const int piece = id + 1;
            if (IsMirror(c)) {
                const int sides = c - 'A';
                pieces += Object("M" + std::to_string(mirror), "CMoveMirrorsMGMirror", Guid(kMirrors, piece),
                                 SquareAt(0, 0, 60) + Property("Reflect top laser", Flag(sides & kTop)) +
                                     Property("Reflect bottom laser", Flag(sides & kBottom)) +
                                     Property("Reflect left laser", Flag(sides & kLeft)) +
                                     Property("Reflect right laser", Flag(sides & kRight)));
                props += Property("Mirror in box", Guid(kMirrors, piece));
                ++mirror;
            } else if (c == 'e' || c == 'f' || c == 'g') {
                const char* colour = c == 'f' ? "1:0:0:1" : c == 'g' ? "0:0:1:0.999" : "0:0:1:1";
                pieces +=
                    Object("E" + std::to_string(x) + "_" + std::to_string(y), "CMoveMirrorsMGEmiter",
                           Guid(kMirrors, piece), SquareAt(0, 0, 60) + Property("Emiter color", colour));
                props += Property("Emiter in box", Guid(kMirrors, piece));
            } else if (c == 'x' || c == 'y') {
                pieces += Object("T" + std::to_string(x) + "_" + std::to_string(y), "CMoveMirrorsMGTarget",
                                 Guid(kMirrors, piece),
                                 SquareAt(0, 0, 60) + (c == 'y' ? Property("Proper color", "1:0:0:1") : ""));
                props += Property("Target in box", Guid(kMirrors, piece));
            }
            boxes += Object("Box_" + std::to_string(x) + "_" + std::to_string(y), "CMoveMirrorsMGBox",
                            Guid(kMirrors, id), props);
            id += 2;
        }
    }
    // The proper mirrors, by the mirrors' guids in reading order.
    std::vector<int> mirrorGuids;
    for (int y = 0, n = 100; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const char c = board.rows[size_t(y)][size_t(x)];
            if (c == ' ')
                continue;
            if (IsMirror(c))
                mirrorGuids.push_back(n + 1);
            n += 2;
        }
    for (const auto& [cell, m] : properAt) {
        const std::string name = "Box_" + std::to_string(cell.first) + "_" + std::to_string(cell.second);
        if (size_t(m) >= mirrorGuids.size()) {
            ADD_FAILURE() << "the board names more proper places than it has mirrors";
            break;
        }
        const std::string field = Property("Proper mirror", Guid(kMirrors, mirrorGuids[size_t(m)]));
        const std::string marker = "NAME=\"" + name + "\"";
        const size_t at = boxes.find(marker);
        if (at != std::string::npos) {
            const size_t schema = boxes.find("<SCHEMA>", at) + 8;
            boxes.insert(schema, field);
        }
    }
    std::string game = Property("Position", "200:100") + Property("Board width", std::to_string(width)) +
                       Property("Board height", std::to_string(height)) +
                       Property("Particle", Guid(kMirrors, 4)) + Property("Laser margin edge", "30") +
                       gameExtra;
    if (laser)
        game += Property("Laser", Guid(kMirrors, 3));
    return Map(Object("Board", "CHierarchyRoot", Guid(kMirrors, 1), "",
                      Object("Game", "CMoveMirrorsMinigame", Guid(kMirrors, 2), game,
                             Object("Boxes", "CGroup", Guid(kMirrors, 5), "", boxes) + pieces +
                                 Object("LaserLook", "CPanel", Guid(kMirrors, 3),
                                        Property("Width", "80") + Property("Height", "10") +
                                            Property("No Input", "1") + Property("Position", "-400:-400")) +
                                 Object("Spark", "CParticleEffect2D", Guid(kMirrors, 4), "") +
                                 EventLogs(kMirrors, 6, {"OnFinished", "OnSkipped"}))));
}

std::string CellsText(const std::vector<MirrorsCell>& beam)
{
    std::string text;
    for (const MirrorsCell& cell : beam)
        text += (text.empty() ? "" : " ") + std::to_string(cell.first) + "," + std::to_string(cell.second);
    return text;
}

// Two emitters and two targets: blue along row 1 turned up to the blue target at (2, 0) by the top-left
// mirror M1 in (2, 1), red along row 3 turned down to the red target at (4, 4) by the bottom-left mirror
// M0 in (4, 3); both mirrors start aside.
SBoardText TwoBeamBoard()
{
    return {{"..x..", "e....", "...G.", "f....", ".F..y"}, {{4, 3}, {2, 1}}};
}

// A seeded board of boxes, holes, mirrors of every kind and targets, with one emitter in the first column.
std::vector<std::string> SeededBoard(unsigned& seed, int side)
{
    auto next = [&seed](int below) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(below));
    };
    std::vector<std::string> rows(size_t(side), std::string(size_t(side), '.'));
    for (std::string& row : rows)
        for (char& c : row) {
            const int roll = next(100);
            c = roll < 5 ? ' ' : roll < 35 ? char('A' + next(16)) : roll < 38 ? 'x' : '.';
        }
    rows[size_t(next(side))][0] = 'e';
    return rows;
}

// The beam of the board's one emitter walked over the text itself: along the travel until a hole or the
// edge (ending in the last box), a target, an emitter, a box the beam has run through (ending there) or a
// mirror, which turns it when the side it meets is open; a turn from a place and direction it has turned
// from before ends it.
std::vector<MirrorsCell> GridWalk(const std::vector<std::string>& rows, size_t& steps)
{
    const int h = int(rows.size()), w = int(rows[0].size());
    auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ? ' ' : rows[size_t(y)][size_t(x)];
    };
    const int dx[4] = {0, 0, -1, 1}, dy[4] = {-1, 1, 0, 0};
    // The side a travel enters through, and the exits in the order top, bottom, left, right.
    const int entry[4] = {kBottom, kTop, kRight, kLeft};
    const int back[4] = {kMirrorsDown, kMirrorsUp, kMirrorsRight, kMirrorsLeft};
    std::vector<MirrorsCell> beam;
    std::set<std::pair<int, int>> marked;
    std::set<std::pair<MirrorsCell, int>> turns;
    for (int y = 0; y < h; ++y)
        if (at(0, y) == 'e')
            beam.push_back({0, y});
    int d = kMirrorsRight;
    for (;;) {
        if (!turns.insert({beam.back(), d}).second)
            return beam;
        int x = beam.back().first, y = beam.back().second;
        int turn = -1;
        if (d <= kMirrorsRight) {
            for (;;) {
                ++steps;
                const char c = at(x + dx[d], y + dy[d]);
                if (c == ' ')
                    break;
                x += dx[d];
                y += dy[d];
                if (IsMirror(c)) {
                    const int sides = c - 'A';
                    if (sides & entry[d]) {
                        turn = kMirrorsNone;
                        const int order[4] = {kTop, kBottom, kLeft, kRight};
                        for (int k = 0; k < 4 && turn == kMirrorsNone; ++k)
                            if ((sides & order[k]) && k != back[d])
                                turn = k;
                    }
                    break;
                }
                if (c != '.' || !marked.insert({x, y}).second)
                    break;
            }
        }
        beam.push_back({x, y});
        if (turn < 0)
            return beam;
        d = turn;
    }
}

} // namespace

// ---- the reflection rule -------------------------------------------------------------------------------

TEST(MoveMirrorsReflection, AMirrorTakesALaserThroughAnOpenSideAndSendsItOutOfTheFirstOtherOpenSide)
{
    struct Case {
        int sides;
        int32_t direction;
        bool accepts;
        int32_t exit;
    } cases[] = {
        {0, kMirrorsDown, false, kMirrorsNone},
        {kTop | kLeft, kMirrorsDown, true, kMirrorsLeft},
        {kTop | kLeft, kMirrorsRight, true, kMirrorsUp},
        {kTop | kLeft, kMirrorsUp, false, kMirrorsUp},
        {kTop | kLeft, kMirrorsLeft, false, kMirrorsUp},
        {kTop | kBottom, kMirrorsDown, true, kMirrorsDown},
        {kTop | kBottom, kMirrorsUp, true, kMirrorsUp},
        {kTop | kBottom, kMirrorsRight, false, kMirrorsUp},
        {kTop | kLeft | kRight, kMirrorsDown, true, kMirrorsLeft},
        {kTop | kLeft | kRight, kMirrorsLeft, true, kMirrorsUp},
        {kTop | kLeft | kRight, kMirrorsRight, true, kMirrorsUp},
        {kTop | kLeft | kRight, kMirrorsUp, false, kMirrorsUp},
        {kTop, kMirrorsDown, true, kMirrorsNone},
        {kTop | kBottom | kLeft | kRight, kMirrorsNone, false, kMirrorsNone},
        {kTop | kBottom | kLeft | kRight, 7, false, kMirrorsNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sides " << c.sides << " travelling " << c.direction);
        auto mirror = std::make_shared<CMoveMirrorsMGMirror>();
        mirror->m_ReflectTop = c.sides & kTop;
        mirror->m_ReflectBottom = c.sides & kBottom;
        mirror->m_ReflectLeft = c.sides & kLeft;
        mirror->m_ReflectRight = c.sides & kRight;
        EXPECT_EQ(mirror->AcceptsBeam(c.direction), c.accepts);
        EXPECT_EQ(mirror->ExitDirection(c.direction), c.exit);
    }
}

// ---- the tracing over boards drawn as text -------------------------------------------------------------

class MoveMirrorsTest : public MinigameKit {
protected:
    std::shared_ptr<CMoveMirrorsMinigame> game;

    void SetUp() override
    {
        MinigameKit::SetUp();
        UseMouseInput();
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CMoveMirrorsMinigame>("Board.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::shared_ptr<CMoveMirrorsMGBox> Box(int x, int y)
    {
        return Find<CMoveMirrorsMGBox>("Board.Game.Boxes.Box_" + std::to_string(x) + "_" + std::to_string(y));
    }
    std::shared_ptr<CMoveMirrorsMGMirror> Mirror(int n)
    {
        return Find<CMoveMirrorsMGMirror>("Board.Game.M" + std::to_string(n));
    }
    std::shared_ptr<CMoveMirrorsMGTarget> Target(int x, int y)
    {
        return Find<CMoveMirrorsMGTarget>("Board.Game.T" + std::to_string(x) + "_" + std::to_string(y));
    }
    std::string Beams() const
    {
        std::string text;
        for (const std::vector<MirrorsCell>& beam : game->GetBeams())
            text += (text.empty() ? "" : " | ") + CellsText(beam);
        return text;
    }
    size_t GroupSize(const char* name) const
    {
        HierarchyObjectPtr group = game->FindChild(name);
        return group ? group->GetChildCount() : 0;
    }
    // Which box each mirror stands in ("-" for none), in mirror order.
    std::string Arrangement()
    {
        std::string text;
        for (int n = 0; auto mirror = Mirror(n); ++n) {
            std::shared_ptr<CMoveMirrorsMGBox> box = game->FindBoxOfMirror(mirror);
            text += (text.empty() ? "" : " ") +
                    (box ? std::to_string(box->m_BoardPositionX) + "," + std::to_string(box->m_BoardPositionY)
                         : "-");
        }
        return text;
    }
};

struct TraceCase {
    const char* name;
    std::vector<std::string> rows;
    const char* beams;
    const char* lit; // the targets' lit flags in reading order
    size_t particles;
};

class MoveMirrorsTraceTest : public MoveMirrorsTest, public ::testing::WithParamInterface<TraceCase> {};

TEST_P(MoveMirrorsTraceTest, TheBeamsRunAsTheBoardSends)
{
    const TraceCase& c = GetParam();
    Open(MirrorsMap({c.rows, {}}));
    EXPECT_EQ(Beams(), c.beams);
    std::string lit;
    for (int y = 0; y < int(c.rows.size()); ++y)
        for (int x = 0; x < int(c.rows[0].size()); ++x)
            if (auto target = Target(x, y))
                lit += target->IsLit() ? "1" : "0";
    EXPECT_EQ(lit, c.lit);
    EXPECT_EQ(GroupSize("Particles"), c.particles);
    // Every target lit (also none at all) finishes the game.
    EXPECT_EQ(game->IsFinished(), lit.find('0') == std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, MoveMirrorsTraceTest,
    ::testing::Values(
        TraceCase{"StraightToTheEdge", {"e...."}, "0,0 4,0", "", 1},
        TraceCase{"FromTheLastColumn", {"...e"}, "3,0 3,0", "", 1},
        TraceCase{"TurnedUpToATarget", {"..x..", "e.F.."}, "0,1 2,1 2,0", "1", 0},
        TraceCase{"TurnedStraightOffTheBoard", {"e.F.."}, "0,0 2,0 2,0", "", 1},
        TraceCase{"StoppedByAClosedSide", {"e.J.."}, "0,0 2,0", "", 1},
        TraceCase{"PassedStraightOnByATwoSidedMirror", {".x.", ".D.", "eF."}, "0,2 1,2 1,1 1,0", "1", 0},
        TraceCase{"AWrongColourLightsNothing", {"e..y"}, "0,0 3,0", "0", 0},
        TraceCase{"AColourOffInItsAlphaLightsNothing", {"g..x"}, "0,0 3,0", "0", 0},
        TraceCase{"StoppedByAnotherEmitter", {"e.f"}, "0,0 2,0 | 2,0 2,0", "", 2},
        TraceCase{"AHoleStopsTheBeam", {"e. ."}, "0,0 1,0", "", 1},
        TraceCase{"CrossingBeamsBothEndInTheCrossing",
                  {"e.G.", "....", "f...", "...."},
                  "0,0 2,0 2,2 | 0,2 2,2",
                  "",
                  2},
        TraceCase{"ACircuitOfMirrorsEnds", {"     ", "eOG..", " JF  "}, "0,1 1,1 1,2 2,2 2,1 1,1", "", 1}),
    [](const ::testing::TestParamInfo<TraceCase>& info) { return std::string(info.param.name); });

TEST_F(MoveMirrorsTest, SeededBoardsOfTwentyByTwentyTraceAsTheGridWalkAndEndInTime)
{
    unsigned seed = 7;
    for (int board = 0; board < 12; ++board) {
        const std::vector<std::string> rows = SeededBoard(seed, 20);
        SCOPED_TRACE(testing::Message() << "board " << board);
        Open(MirrorsMap({rows, {}}));
        size_t steps = 0;
        const std::vector<MirrorsCell> expected = GridWalk(rows, steps);
        ASSERT_EQ(game->GetBeams().size(), 1u);
        EXPECT_EQ(CellsText(game->GetBeams()[0]), CellsText(expected));
        EXPECT_LE(steps, size_t(4 * 20 * 20));
    }
}

TEST_F(MoveMirrorsTest, WithoutTheLaserPanelNothingIsTracedAndNothingFinishes)
{
    Open(MirrorsMap({{"e..x"}, {}}, "", false));
    EXPECT_TRUE(game->GetBeams().empty());
    EXPECT_EQ(game->FindChild("Lasers"), nullptr);
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(MoveMirrorsTest, EachStraightRunIsOneStretchedLaserPanelInTheEmittersColour)
{
    Open(MirrorsMap({{"..x..", "f.F.."}, {}}));
    HierarchyObjectPtr lasers = game->FindChild("Lasers");
    ASSERT_TRUE(lasers);
    ASSERT_EQ(lasers->GetChildCount(), 2u);
    auto along = CastByClassDescriptor<CPanel>(lasers->GetChildObject(0));
    auto up = CastByClassDescriptor<CPanel>(lasers->GetChildObject(1));
    ASSERT_TRUE(along && up);
    EXPECT_FLOAT_EQ(along->GetWidth(), 160.0f);
    EXPECT_FLOAT_EQ(along->GetRotation(), 0.0f);
    EXPECT_FLOAT_EQ(along->GetPosition().y, 80.0f);
    EXPECT_EQ(along->GetColor().r, 1.0f);
    EXPECT_EQ(along->GetColor().b, 0.0f);
    EXPECT_FLOAT_EQ(up->GetWidth(), 80.0f);
    EXPECT_NEAR(up->GetRotation(), -1.5707963f, 1e-5f);
    // The red beam on the blue target lights nothing.
    EXPECT_FALSE(Target(2, 0)->IsLit());
}

TEST_F(MoveMirrorsTest, TheKeptLaserPanelsStandAsFreshCopiesWouldAsTheRunsGrowAndShrink)
{
    // Each panel of the "Lasers" group: place, length, turn and colour.
    auto panels = [this] {
        std::string text;
        HierarchyObjectPtr lasers = game->FindChild("Lasers");
        for (unsigned i = 0; lasers && i < lasers->GetChildCount(); ++i) {
            auto panel = CastByClassDescriptor<CPanel>(lasers->GetChildObject(i));
            if (!panel) {
                text += "? ";
                continue;
            }
            char line[160];
            std::snprintf(line, sizeof line, "%.2f,%.2f w%.2f r%.4f c%.1f%.1f%.1f%.1f; ",
                          panel->GetPosition().x, panel->GetPosition().y, panel->GetWidth(),
                          panel->GetRotation(), panel->GetColor().r, panel->GetColor().g, panel->GetColor().b,
                          panel->GetColor().a);
            text += line;
        }
        return text;
    };
    Open(MirrorsMap(TwoBeamBoard()));
    // Two straight runs; the blue one turned up (three runs), turned up later (three), then straight again
    // (two): each time the panels kept from the tracing before match those a freshly loaded board makes.
    const struct {
        int x, y;
        size_t runs;
    } moves[] = {{2, 1, 3}, {3, 1, 3}, {0, 4, 2}};
    for (const auto& move : moves) {
        SCOPED_TRACE(testing::Message() << "to " << move.x << "," << move.y);
        Drag(Mirror(1), ScreenPositionOf(Box(move.x, move.y)));
        ASSERT_EQ(GroupSize("Lasers"), move.runs);
        const std::string kept = panels();
        const std::string beams = Beams();
        Open(Save(SaveForm::Xml));
        EXPECT_EQ(Beams(), beams);
        EXPECT_EQ(panels(), kept);
    }
}

// The laser panels and end effects a tracing makes, and the board's other pieces, cloned directly are what
// their XML form reads back as, field by field, with the same warnings: the clone a tracing makes of the
// end effect and the laser panel takes no detour through the form.
TEST_F(MoveMirrorsTest, TheBoardsPiecesCloneAsTheirXmlFormReadsBack)
{
    Open(MirrorsMap(TwoBeamBoard()));
    Drag(Mirror(1), ScreenPositionOf(Box(2, 1)));
    ASSERT_GT(GroupSize("Particles"), 0u);
    ASSERT_GT(GroupSize("Lasers"), 2u);
    HierarchyObjectPtr root = map->GetRoot();
    const char* const pieces[] = {
        "Board.Game.LaserLook",     "Board.Game.Spark", "Board.Game.Lasers", "Board.Game.Particles",
        "Board.Game.Boxes.Box_2_1", "Board.Game.Boxes", "Board.Game.M1",     "Board.Game.T2_0",
        "Board.Game.Boxes.Box_0_1", "Board.Game",
    };
    for (const char* path : pieces) {
        SCOPED_TRACE(path);
        HierarchyObjectPtr source = map->FindObjectByPath(path);
        ASSERT_TRUE(source);
        HierarchyObjectPtr direct =
            map->CreateObjectByClassName(std::string("Direct ") + path, "CGroup", root);
        HierarchyObjectPtr throughXml =
            map->CreateObjectByClassName(std::string("Xml ") + path, "CGroup", root);
        SClonedBothWays cloned = CloneBothWays(*map, source, direct, throughXml);
        ASSERT_TRUE(cloned.direct && cloned.throughXml);
        EXPECT_EQ(CopyDifferences(cloned.direct, cloned.throughXml), std::vector<std::string>{});
        EXPECT_EQ(cloned.directWarnings, cloned.xmlWarnings);
        map->DeleteObject(direct);
        map->DeleteObject(throughXml);
    }
}

TEST_F(MoveMirrorsTest, MirrorsCarriedByDragAndGrabLightBothTargetsAndFinish)
{
    Open(MirrorsMap(TwoBeamBoard()));
    EXPECT_EQ(Beams(), "0,1 4,1 | 0,3 4,3");
    EXPECT_EQ(Arrangement(), "3,2 1,4");
    // M1 dragged into (2, 1): the blue beam turns up onto its target.
    Drag(Mirror(1), ScreenPositionOf(Box(2, 1)));
    EXPECT_EQ(Arrangement(), "3,2 2,1");
    EXPECT_FLOAT_EQ(Mirror(1)->GetPosition().x, Box(2, 1)->GetPosition().x);
    EXPECT_FLOAT_EQ(Mirror(1)->GetPosition().y, Box(2, 1)->GetPosition().y);
    EXPECT_EQ(Box(1, 4)->GetMirror(), nullptr);
    EXPECT_TRUE(Target(2, 0)->IsLit());
    EXPECT_FALSE(Mirror(1)->IsPicked());
    EXPECT_FALSE(game->IsFinished());
    // M0 grabbed and put down in (4, 3): the red beam turns down onto its target.
    Grab(Mirror(0), ScreenPositionOf(Box(4, 3)));
    Frames(2);
    EXPECT_EQ(Arrangement(), "4,3 2,1");
    EXPECT_EQ(Beams(), "0,1 2,1 2,0 | 0,3 4,3 4,4");
    EXPECT_TRUE(Target(4, 4)->IsLit());
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    // A finished board takes no mirror in hand.
    EXPECT_TRUE(Mirror(0)->GetNoInput());
    EXPECT_TRUE(Mirror(1)->GetNoInput());
}

TEST_F(MoveMirrorsTest, AGrabPutDownOnAnotherMirrorHandsThatOneOverAndItGoesToTheFirstOnesBox)
{
    Open(MirrorsMap(TwoBeamBoard()));
    std::shared_ptr<CCursor> cursor = MinigameCursor();
    ASSERT_TRUE(cursor);
    auto m0 = Mirror(0), m1 = Mirror(1);
    const vec2 m0Place = m0->GetPosition();
    Tap(m1);
    ASSERT_TRUE(m1->IsPicked());
    EXPECT_FALSE(cursor->IsEntryVisible(CMinigameObject::kGrabCursorLayer));
    MoveTo(ScreenPositionOf(m0), 10);
    Tap(ScreenPositionOf(m0));
    Frames(2);
    // M1 took M0's box; M0 belongs to M1's old box, is shown where it was, and is in the hand.
    EXPECT_EQ(Arrangement(), "1,4 3,2");
    EXPECT_FALSE(m1->IsPicked());
    EXPECT_TRUE(m0->IsPicked());
    EXPECT_FALSE(m0->IsHandedOver());
    EXPECT_FLOAT_EQ(m0->GetPosition().x, m0Place.x);
    // Put down over no box: back to the box it now belongs to.
    const vec2 outside{980.0f, 740.0f};
    MoveTo(outside, 10);
    Tap(outside);
    Frames(2);
    EXPECT_FALSE(m0->IsPicked());
    EXPECT_EQ(Arrangement(), "1,4 3,2");
    EXPECT_FLOAT_EQ(m0->GetPosition().x, Box(1, 4)->GetPosition().x);
    EXPECT_FLOAT_EQ(m0->GetPosition().y, Box(1, 4)->GetPosition().y);
    EXPECT_TRUE(cursor->IsEntryVisible(CMinigameObject::kGrabCursorLayer));
}

TEST_F(MoveMirrorsTest, ADropOnAMirrorSwapsADropOnAFullBoxOrACancelSendsBack)
{
    Open(MirrorsMap(TwoBeamBoard()));
    auto m0 = Mirror(0), m1 = Mirror(1);
    // A drag onto the other mirror swaps the two at once.
    Drag(m1, ScreenPositionOf(m0));
    EXPECT_EQ(Arrangement(), "1,4 3,2");
    // Onto the emitter's box: refused, back.
    Drag(m1, ScreenPositionOf(Box(0, 1)));
    EXPECT_EQ(Arrangement(), "1,4 3,2");
    EXPECT_FLOAT_EQ(m1->GetPosition().x, Box(3, 2)->GetPosition().x);
    // A cancelled drag returns the mirror to where it was when the drag began, traced without it meanwhile.
    SDragGestureEventInfo drag;
    m1->DragStart(&drag);
    EXPECT_TRUE(m1->IsPicked());
    drag.position = vec2{600.0f, 600.0f};
    m1->DragUpdate(&drag);
    EXPECT_NE(m1->GetPosition().x, Box(3, 2)->GetPosition().x);
    m1->DragCancel(&drag);
    EXPECT_FALSE(m1->IsPicked());
    EXPECT_FLOAT_EQ(m1->GetPosition().x, Box(3, 2)->GetPosition().x);
    EXPECT_FLOAT_EQ(m1->GetPosition().y, Box(3, 2)->GetPosition().y);
    EXPECT_EQ(Arrangement(), "1,4 3,2");
}

TEST_F(MoveMirrorsTest, APickedMirrorLetsTheBeamsPassAndItsTargetGoesDark)
{
    SBoardText lit = TwoBeamBoard();
    lit.rows = {"..x..", "e.F..", ".....", "f....", "....y"};
    lit.proper.clear(); // one mirror left on the board: no proper places to name
    Open(MirrorsMap(lit));
    ASSERT_TRUE(Target(2, 0)->IsLit());
    SDragGestureEventInfo drag;
    auto m0 = Mirror(0);
    m0->DragStart(&drag);
    EXPECT_FALSE(Target(2, 0)->IsLit());
    EXPECT_EQ(Beams(), "0,1 4,1 | 0,3 4,3");
    m0->DragCancel(&drag);
    EXPECT_TRUE(Target(2, 0)->IsLit());
}

TEST_F(MoveMirrorsTest, ASkipPlacesEveryProperMirrorAndFinishes)
{
    Open(MirrorsMap(TwoBeamBoard()));
    ExpectSolvedAfterSkip(game, [this] {
        return Arrangement() == "4,3 2,1" && Target(2, 0)->IsLit() && Target(4, 4)->IsLit();
    });
}

TEST_F(MoveMirrorsTest, APauseAndASaveInTheMiddleKeepTheArrangement)
{
    Open(MirrorsMap(TwoBeamBoard()));
    Drag(Mirror(1), ScreenPositionOf(Box(2, 1)));
    game->PauseGame();
    std::set<int> gestures;
    Mirror(0)->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty()); // a paused board carries nothing
    Drag(Mirror(0), ScreenPositionOf(Box(4, 3)));
    EXPECT_EQ(Arrangement(), "3,2 2,1");
    game->StartGame();
    ExpectBoardSurvivesSaveAndLoad([this] { return Arrangement() + " / " + Beams(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_TRUE(Target(2, 0)->IsLit());
    Drag(Mirror(0), ScreenPositionOf(Box(4, 3)));
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(MoveMirrorsTest, BoardSidesBeyondSixtyFourAreCutDownOnLoad)
{
    Open(MirrorsMap({{"e..."}, {}},
                    Property("Board width", "100000") + Property("Board height", "4000000000")));
    EXPECT_EQ(game->m_BoardWidth, CMoveMirrorsMinigame::kMaxBoardSide);
    EXPECT_EQ(game->m_BoardHeight, CMoveMirrorsMinigame::kMaxBoardSide);
    EXPECT_EQ(Beams(), "0,0 3,0");
}

TEST_F(MoveMirrorsTest, BoxesAtTheEndsOfTheCellRangeEndTheBeamThereAndNeverWrapRound)
{
    // Board positions come from the map as any int: a beam leaving the last cell of the range stops
    // there (it does not come back in at the other end), and beams far apart are compared without
    // overflow.
    Open(MirrorsMap({{"e.x", "f..", "y  "}, {}}));
    ASSERT_TRUE(Target(2, 0)->IsLit());
    constexpr int32_t kLow = std::numeric_limits<int32_t>::min(), kHigh = std::numeric_limits<int32_t>::max();
    const struct {
        int x, y;
        int32_t cellX;
    } moves[] = {{0, 0, kHigh}, {1, 0, kLow}, {2, 0, kLow + 1}, {0, 1, -2}};
    for (const auto& move : moves)
        Box(move.x, move.y)->m_BoardPositionX = move.cellX;
    game->TraceLasers();
    EXPECT_EQ(Beams(), "2147483647,0 2147483647,0 | -2,1 -2,1");
    EXPECT_FALSE(Target(2, 0)->IsLit());
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(MoveMirrorsTest, TheEditorGeneratesTheBoxesOnABoardSideChangeWithinTheCap)
{
    const std::string text = MirrorsMap({{"e.", ".."}, {}});
    std::vector<unsigned char> bytes(text.begin(), text.end());
    auto document =
        LoadXml(std::make_shared<CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), "m.xml"));
    ASSERT_TRUE(document);
    std::shared_ptr<CHierarchy> editor = CHierarchy::Create(true);
    editor->LoadXmlDocument(document, true);
    auto board = CastByClassDescriptor<CMoveMirrorsMinigame>(editor->FindObjectByPath("Board.Game"));
    ASSERT_TRUE(board);
    // The board's own object list ahead of the boxes, so that the regenerated group must move first.
    board->m_BoxSize = 50.0f;
    board->m_BoxPadding = 10.0f;
    board->m_BoardWidth = 4;
    board->OnPropertyChanged(CMoveMirrorsMinigame::GetStaticClass()->FindField("Board width"));
    HierarchyObjectPtr boxes = board->FindChild("Boxes");
    ASSERT_TRUE(boxes);
    EXPECT_EQ(board->GetChildObject(0), boxes);
    ASSERT_EQ(boxes->GetChildCount(), 8u);
    auto box = CastByClassDescriptor<CMoveMirrorsMGBox>(boxes->FindChild("Box_3_1"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetCell(), (MirrorsCell{3, 1}));
    EXPECT_FLOAT_EQ(box->GetPosition().x, 180.0f);
    EXPECT_FLOAT_EQ(box->GetPosition().y, 60.0f);
    EXPECT_FLOAT_EQ(box->GetWidth(), 50.0f);
    // Another field changes no box; a side beyond the cap generates the capped board.
    board->OnPropertyChanged(CMoveMirrorsMinigame::GetStaticClass()->FindField("Box size"));
    EXPECT_EQ(board->FindChild("Boxes")->GetChildCount(), 8u);
    board->m_BoardHeight = 1000;
    board->m_BoardWidth = 1;
    board->OnPropertyChanged(CMoveMirrorsMinigame::GetStaticClass()->FindField("Board height"));
    EXPECT_EQ(board->m_BoardHeight, CMoveMirrorsMinigame::kMaxBoardSide);
    EXPECT_EQ(board->FindChild("Boxes")->GetChildCount(), size_t(CMoveMirrorsMinigame::kMaxBoardSide));
    editor->Clear();
}

} // namespace MinigameTest
