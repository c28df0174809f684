// The blocks minigame played through the real input routing: a block dragged along the track's segments
// onto the pathpoint a rotator faces, and carried round by a click on the rotator onto its correct
// pathpoint with its correct rotation, which finishes the game at the turn's end. The pathpoints and the
// rotator stand in a moved frame outside the game, the blocks in another: the game collects the whole map.
// Also: drags refused (too far from a segment, onto another block's pathpoint, towards a closed one, while
// a rotator turns), the rotator's stops and direction changes, the rotation rule, the skip, pause and
// resume, and a save in the middle.
#include "../kit/minigame_kit.h"

#include "minigames/framework/pathpoint.h"
#include "minigames/tiles/blocks_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kBlocks = 310;

struct SBlocksOptions {
    int rotatorAngle = 270;         // faces the left pathpoint, where the track arrives
    std::string connected = "TLRB"; // the rotator's connected pathpoints
    int steps = 0;                  // "Steps To Change Rotation"
    int correctRotation = 90;
};

std::string Pathpoint(const char* name, int id, int x, int y, const std::string& next = "")
{
    return Object(name, "CPathpoint", Guid(kBlocks, id),
                  Property("Position", std::to_string(x) + ":" + std::to_string(y)) +
                      (next.empty() ? "" : Property("Next pathpoints", next)));
}

// In a track frame at (50, 40): pathpoints P0 (100, 300), P1 (200, 300) and L (300, 300) in a line, Q
// (200, 400) below P1, and the rotator at (400, 300) with T above it, R right of it, B below it and L on its
// left. Block X starts on P0 and belongs on T turned 90 degrees; block Y stands on Q, its own place.
std::string BlocksMap(const SBlocksOptions& o = {})
{
    // Holders of no size, which take no input themselves.
    const std::string kHolder = Property("Width", "0") + Property("Height", "0") + Property("No Input", "1");
    const std::string track = Pathpoint("P0", 20, 100, 300, Guid(kBlocks, 21)) +
                              Pathpoint("P1", 21, 200, 300, Guid(kBlocks, 22) + "|" + Guid(kBlocks, 23)) +
                              Pathpoint("L", 22, 300, 300) + Pathpoint("Q", 23, 200, 400) +
                              Pathpoint("T", 24, 400, 200) + Pathpoint("R", 25, 500, 300) +
                              Pathpoint("B", 26, 400, 400);
    std::string rotator = Property("Position", "400:300") + Property("Width", "150") +
                          Property("Height", "150") + Property("Pivot", "75:75") +
                          Property("Pivot In Center", "1") + Property("Texture Name", "rotator.png") +
                          Property("Rotator Angle", std::to_string(o.rotatorAngle)) +
                          Property("Rotation", std::to_string(float(o.rotatorAngle) * 3.1415927f / 180.0f)) +
                          Property("Steps To Change Rotation", std::to_string(o.steps));
    const std::pair<char, std::pair<const char*, int>> sides[] = {
        {'T', {"Top", 24}}, {'R', {"Right", 25}}, {'B', {"Bottom", 26}}, {'L', {"Left", 22}}};
    for (const auto& [side, field] : sides)
        if (o.connected.find(side) != std::string::npos)
            rotator +=
                Property(std::string(field.first) + " Connected Pathpoint", Guid(kBlocks, field.second));
    auto block = [](const char* name, int id, int start, int correct, int rotation) {
        return Object(name, "CBlock", Guid(kBlocks, id),
                      Property("Width", "60") + Property("Height", "60") + Property("Pivot", "30:30") +
                          Property("Pivot In Center", "1") +
                          Property("Texture Name", std::string("block_") + name + ".png") +
                          Property("Start pathpoint", Guid(kBlocks, start)) +
                          Property("Correct pathpoint", Guid(kBlocks, correct)) +
                          Property("Correct rotation", std::to_string(rotation)));
    };
    return Map(Object("Board", "CHierarchyRoot", Guid(kBlocks, 1), "",
                      Object("Game", "CBlocksMinigame", Guid(kBlocks, 3), "",
                             EventLogs(kBlocks, 10, {"OnFinished", "OnSkipped"})) +
                          Object("Track", "CWidget", Guid(kBlocks, 2),
                                 Property("Position", "50:40") + Property("No Input", "1"),
                                 track + Object("Rotator", "CBlocksRotator", Guid(kBlocks, 30), rotator)) +
                          Object("Pieces", "CWidget", Guid(kBlocks, 4), kHolder,
                                 block("X", 40, 20, 24, o.correctRotation) + block("Y", 41, 23, 23, 0))));
}

// A pathpoint's place on the screen.
vec2 At(const char* name)
{
    const struct {
        const char* name;
        float x, y;
    } places[] = {{"P0", 150, 340}, {"P1", 250, 340}, {"L", 350, 340}, {"Q", 250, 440},
                  {"T", 450, 240},  {"R", 550, 340},  {"B", 450, 440}};
    for (const auto& place : places)
        if (std::string(place.name) == name)
            return vec2{place.x, place.y};
    return vec2{};
}

} // namespace

class BlocksTest : public MinigameKit {
protected:
    std::shared_ptr<CBlocksMinigame> game;
    std::shared_ptr<CBlocksRotator> rotator;
    std::shared_ptr<CBlock> x, y;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(BlocksMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CBlocksMinigame>("Board.Game");
        rotator = Find<CBlocksRotator>("Board.Track.Rotator");
        x = Find<CBlock>("Board.Pieces.X");
        y = Find<CBlock>("Board.Pieces.Y");
        ASSERT_TRUE(game && rotator && x && y);
        Start(game);
    }
    std::string PathpointOf(const std::shared_ptr<CBlock>& block) const
    {
        auto at = block->m_StartPathpoint.Lock();
        return at ? at->GetName() : "-";
    }
    static bool Near(const vec2& a, const vec2& b)
    {
        return std::fabs(a.x - b.x) < 0.05f && std::fabs(a.y - b.y) < 0.05f;
    }
    // Where each block stands and how it is turned, and where the rotator faces.
    std::string Board() const
    {
        auto text = [&](const std::shared_ptr<CBlock>& block) {
            const vec2 at = block->GetWorldPosition();
            return PathpointOf(block) + "@" + std::to_string(std::lround(at.x)) + ":" +
                   std::to_string(std::lround(at.y)) + "/" +
                   std::to_string(std::lround(block->GetRotation() * 180.0f / 3.1415927f));
        };
        return text(x) + " " + text(y) + " rotator " + std::to_string(rotator->m_RotatorAngle);
    }
    void DragBlock(const std::shared_ptr<CBlock>& block, const vec2& to, int steps = 10)
    {
        Drag(block, to, steps);
        Frame();
    }
    void TurnTheRotator()
    {
        Tap(rotator->GetWorldPosition());
        UntilIdle([this] { return !rotator->IsTurning(); });
        Frames(2);
    }
    bool IsOpen(const char* name) const
    {
        return !Find<CPathpoint>(std::string("Board.Track.") + name)->GetNoInput();
    }
};

TEST_F(BlocksTest, ABlockDraggedOntoTheRotatorAndTurnedIntoItsPlaceFinishesAtTheTurnsEnd)
{
    EXPECT_TRUE(Near(x->GetWorldPosition(), At("P0"))) << "a block stands on its start pathpoint";
    EXPECT_TRUE(IsOpen("L"));
    EXPECT_FALSE(IsOpen("T")) << "only the pathpoint the rotator faces is open";
    DragBlock(x, At("L"));
    EXPECT_EQ(PathpointOf(x), "L");
    EXPECT_TRUE(Near(x->GetWorldPosition(), At("L")));
    EXPECT_FALSE(game->IsFinished());
    TurnTheRotator();
    EXPECT_EQ(PathpointOf(x), "T") << "carried round the rotator to the top";
    EXPECT_TRUE(Near(x->GetWorldPosition(), At("T")));
    EXPECT_EQ(rotator->m_RotatorAngle, 360) << "a quarter turn clockwise from the left";
    EXPECT_TRUE(IsOpen("T"));
    EXPECT_FALSE(IsOpen("L"));
    EXPECT_TRUE(game->IsFinished()) << "the win is seen when the turn ends";
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_TRUE(x->GetNoInput());
    EXPECT_TRUE(rotator->GetNoInput());
}

TEST_F(BlocksTest, ADragFollowsOnlyOpenSegmentsAndNeverOntoAnotherBlock)
{
    struct SCase {
        const char* what;
        SBlocksOptions options;
        const char* first; // dragged there first
        vec2 to;
        const char* ends;
    } cases[] = {
        {"far from every segment it stays", {}, nullptr, vec2{150, 500}, "P0"},
        {"onto the pathpoint another block stands on it stops before", {}, "P1", At("Q"), "P1"},
        {"towards a pathpoint the rotator does not face it stops before",
         {.rotatorAngle = 0},
         nullptr,
         At("L"),
         "P1"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        Open(BlocksMap(c.options));
        if (c.first)
            DragBlock(x, At(c.first));
        DragBlock(x, c.to);
        EXPECT_EQ(PathpointOf(x), c.ends);
        EXPECT_TRUE(Near(x->GetWorldPosition(), At(c.ends)));
        EXPECT_EQ(PathpointOf(y), "Q");
    }
}

TEST_F(BlocksTest, NoBlockIsDraggedWhileARotatorTurns)
{
    Tap(rotator->GetWorldPosition());
    ASSERT_TRUE(rotator->IsTurning());
    DragBlock(x, At("P1"), 4);
    EXPECT_EQ(PathpointOf(x), "P0");
    UntilIdle([this] { return !rotator->IsTurning(); });
}

TEST_F(BlocksTest, TheRotatorStopsAtItsNextConnectedPathpointAndChangesDirectionAfterItsSteps)
{
    struct SCase {
        const char* what;
        SBlocksOptions options;
        std::vector<int> angles; // "Rotator Angle" after each click
    } cases[] = {
        {"clockwise through all four", {.rotatorAngle = 0}, {90, 180, 270, 360}},
        {"past sides without a pathpoint", {.rotatorAngle = 0, .connected = "TB"}, {180, 360}},
        {"one pathpoint: a full turn", {.rotatorAngle = 0, .connected = "T"}, {360, 720}},
        {"the direction turns after every second step",
         {.rotatorAngle = 0, .steps = 2},
         {90, 180, 90, 0, 90}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        Open(BlocksMap(c.options));
        for (int angle : c.angles) {
            TurnTheRotator();
            EXPECT_EQ(rotator->m_RotatorAngle, angle);
        }
    }
    // A full turn carries the block on the one pathpoint back where it was.
    Open(BlocksMap({.rotatorAngle = 270, .connected = "L"}));
    DragBlock(x, At("L"));
    TurnTheRotator();
    EXPECT_EQ(PathpointOf(x), "L");
    EXPECT_TRUE(Near(x->GetWorldPosition(), At("L")));
}

TEST_F(BlocksTest, ABlockIsCorrectOnlyWithARotationOfItsCorrectDegrees)
{
    struct SCase {
        int correct;
        float turned; // degrees
        bool met;
    } cases[] = {{90, 90, true},   {90, -270, true}, {180, 180, true}, {0, 360, true},
                 {270, 90, false}, {360, 0, false},  {-90, 270, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.correct);
        y->m_CorrectRotation = c.correct;
        y->SetRotation(c.turned * 3.1415927f / 180.0f);
        EXPECT_EQ(y->IsCorrect(), c.met) << c.turned;
    }
}

TEST_F(BlocksTest, ASkipPutsEveryBlockInPlaceAndFinishes)
{
    DragBlock(x, At("P1"));
    ExpectSolvedAfterSkip(game, [this] {
        return PathpointOf(x) == "T" && Near(x->GetWorldPosition(), At("T")) && x->IsCorrect() &&
               y->IsCorrect();
    });
}

TEST_F(BlocksTest, ASkipDuringATurnEndsItFirst)
{
    DragBlock(x, At("L"));
    Tap(rotator->GetWorldPosition());
    ASSERT_TRUE(x->IsTurning());
    ExpectSolvedAfterSkip(game,
                          [this] { return !x->IsTurning() && !rotator->IsTurning() && x->IsCorrect(); });
    Frames(40);
    EXPECT_TRUE(Near(x->GetWorldPosition(), At("T"))) << "nothing turns on after the skip";
}

TEST_F(BlocksTest, PauseAndResumeAndASaveInTheMiddleKeepTheBoard)
{
    DragBlock(x, At("L"));
    const std::string played = Board();
    for (int cycle = 0; cycle < 10; ++cycle) {
        game->PauseGame();
        Frame();
        game->StartGame();
        Frame();
    }
    EXPECT_EQ(Board(), played);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_TRUE(IsOpen("L")) << "the loaded rotator opens the pathpoint it faces";
    TurnTheRotator();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
}

} // namespace MinigameTest
