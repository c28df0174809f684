// The intersecting circles, played through the real input routing: two rings of four pieces share one slot
// (owned by the later ring); a drag along the rim turns a ring by the slots its angle rounds to, its pieces
// travel there and carry the shared slot into the other ring, and the turn that leaves every ring in its
// own colour finishes the game. A skip paints every ring in its own colour; a save in the middle keeps the
// board the player turned (a damaged saved board is logged and the board starts afresh); the shuffle runs
// at the first start only and never leaves the board solved; an empty ring list shuffles nothing, a ring of
// no radius is fitted to its pieces and a ring of too many pieces is brought to the limit.
#include "../../support/log_counter.h"
#include "../kit/minigame_kit.h"

#include "core/stream_memory.h"
#include "core/xml.h"
#include "hierarchy/hierarchy.h"
#include "minigames/locks/intersecting_circles_minigame.h"
#include "reflection/type_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kCircles = 135;
constexpr float kRadius = 60.0f;
// Ring A's centre; ring B stands two radii to its right, so A's slot 1 (right) is B's slot 3 (left).
constexpr float kAX = 400.0f, kAY = 384.0f;

std::string Ring(const std::string& name, int id, float x, int type, const std::string& starting,
                 const std::string& excluded, const std::string& radius, const std::string& pieces = "4",
                 const std::string& saved = "")
{
    std::string properties = SquareAt(int(x), int(kAY), 160) + Property("Number of pieces", pieces) +
                             Property("Circle Radius", radius) + Property("PieceType", std::to_string(type)) +
                             Property("Starting Piece Types", starting);
    if (!excluded.empty())
        properties += Property("Excluded Pieces", excluded);
    if (!saved.empty())
        properties += Property("Saved Piece Types", saved);
    return Object(name, "CCirclesMinigameElement", Guid(kCircles, id), properties);
}

struct SCirclesOptions {
    std::string randomize = "0";
    std::string radiusA = "60";
    bool rings = true;
    std::string excludedA = "1";
    std::string piecesA = "4";
    std::string savedA, savedB;
};

// Ring A (colour 0) starts 1 0 0 0 and leaves its slot 1 to ring B (colour 1), which starts 1 1 1 0: one
// quarter turn of A clockwise solves both.
std::string CirclesMap(const SCirclesOptions& o = SCirclesOptions())
{
    const std::string rings =
        o.rings ? Ring("A", 10, kAX, 0, "1|0|0|0", o.excludedA, o.radiusA, o.piecesA, o.savedA) +
                      Ring("B", 11, kAX + 2 * kRadius, 1, "1|1|1|0", "", "60", "4", o.savedB)
                : std::string();
    const std::string connected = o.rings ? Guid(kCircles, 10) + "|" + Guid(kCircles, 11) : std::string();
    return Map(Object("Board", "CHierarchyRoot", Guid(kCircles, 1), "",
                      Object("Game", "CIntersectingCirclesMinigame", Guid(kCircles, 2),
                             Property("Width", "1024") + Property("Height", "768") +
                                 Property("Randomize On Start", o.randomize) +
                                 Property("Piece Type Textures", "piece_red.png|piece_blue.png") +
                                 Property("Connected Elements", connected),
                             rings + EventLogs(kCircles, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class IntersectingCirclesTest : public MinigameKit {
protected:
    std::shared_ptr<CIntersectingCirclesMinigame> game;
    std::shared_ptr<CCirclesMinigameElement> a, b;

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        // The rings of a board closed before are let go, so that the references find the loaded ones.
        game.reset();
        a.reset();
        b.reset();
        Load(saved, form);
        game = Find<CIntersectingCirclesMinigame>("Board.Game");
        a = Find<CCirclesMinigameElement>("Board.Game.A");
        b = Find<CCirclesMinigameElement>("Board.Game.B");
        ASSERT_TRUE(game);
        Start(game);
    }
    static std::string Types(const std::shared_ptr<CCirclesMinigameElement>& ring)
    {
        std::string text;
        for (int type : ring->GetPieceTypes())
            text += std::to_string(type);
        return text;
    }
    std::string Board() const { return Types(a) + " " + Types(b); }
    // A point of ring A's rim at the angle (0 up, growing clockwise).
    static vec2 RimOfA(float degrees)
    {
        const float t = degrees * 3.1415927f / 180.0f;
        return {kAX + kRadius * std::sin(t), kAY - kRadius * std::cos(t)};
    }
    // A drag along A's rim from one angle to another, in small steps, then frames until the turn ends.
    void TurnA(float fromDegrees, float toDegrees)
    {
        Drag(RimOfA(fromDegrees), RimOfA(toDegrees), 12);
        UntilIdle(game);
    }
};

TEST_F(IntersectingCirclesTest, AQuarterTurnDraggedRoundTheRimCarriesTheSharedSlotAndFinishes)
{
    Open(CirclesMap());
    // At the set-up ring A's excluded slot 1 takes ring B's type at the shared slot.
    EXPECT_EQ(Board(), "1000 1110");
    EXPECT_TRUE(a->IsBuilt() && b->IsBuilt());
    ASSERT_EQ(game->GetAllSharedSlots().size(), 2u); // the one shared slot, once from each side
    TurnA(-30.0f, 70.0f);                            // 100 degrees round: one step of 90
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Board(), "0100 1111");
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(IntersectingCirclesTest, ASolvingTurnCompletedWhileThePointerIsStillHeldFinishesOnceTheRingRests)
{
    Open(CirclesMap());
    // A slow drag: the pieces reach the next slot before the release, which rounds the rest of the target
    // away; the ring slides back to rest and the board is tested then.
    Drag(RimOfA(0.0f), RimOfA(90.0f), 60);
    UntilIdle(game);
    EXPECT_EQ(Board(), "0100 1111");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(IntersectingCirclesTest, ATurnShortOfHalfASlotSettlesBackWithoutAShift)
{
    Open(CirclesMap());
    TurnA(0.0f, 40.0f); // 40 of 90 degrees rounds down
    EXPECT_EQ(Board(), "1000 1110");
    EXPECT_FALSE(a->IsTurning());
    TurnA(0.0f, -60.0f); // 60 of 90 the other way rounds up: one step anticlockwise
    EXPECT_EQ(Types(a), "0001");
    EXPECT_EQ(Types(b), "1110"); // A's slot 1 now holds a 0, carried into B's slot 3
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(IntersectingCirclesTest, APointOffTheRimsBandStartsNoTurn)
{
    Open(CirclesMap());
    EXPECT_FALSE(a->HitTest(kAX, kAY)); // the inner disc
    EXPECT_TRUE(a->HitTest(kAX, kAY - kRadius));
    EXPECT_FALSE(a->HitTest(kAX, kAY - kRadius - 30.0f));
    Drag(vec2{kAX, kAY - 10.0f}, vec2{kAX + 30.0f, kAY}, 8);
    UntilIdle(game);
    EXPECT_EQ(Board(), "1000 1110");
}

TEST_F(IntersectingCirclesTest, ASkipPaintsEveryRingInItsOwnColourAndFinishes)
{
    Open(CirclesMap());
    ExpectSolvedAfterSkip(game, [this] { return a->IsSolved() && b->IsSolved() && Board() == "0100 1111"; });
}

TEST_F(IntersectingCirclesTest, ASaveInTheMiddleKeepsTheTurnedBoardAndPlaysOn)
{
    for (const char* randomize : {"0", "1"}) {
        SCOPED_TRACE(std::string("Randomize On Start ") + randomize);
        SCirclesOptions options;
        options.randomize = randomize;
        Open(CirclesMap(options));
        TurnA(0.0f, -60.0f);
        ASSERT_FALSE(game->IsFinished());
        // The board the player left, also when the start was shuffled (the shuffle is not run again).
        ExpectBoardSurvivesSaveAndLoad(
            [this] { return Board(); },
            [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    }
    // From the map's start: one turn back anticlockwise, then the solving quarter turn.
    Open(CirclesMap());
    TurnA(0.0f, -60.0f);
    ASSERT_EQ(Board(), "0001 1110");
    Open(Save(SaveForm::Binary), SaveForm::Binary);
    EXPECT_EQ(Board(), "0001 1110");
    TurnA(-30.0f, 70.0f);
    TurnA(-30.0f, 70.0f);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(IntersectingCirclesTest, ASavedBoardThatDoesNotFitTheRingsIsLoggedAndTheBoardStartsAfresh)
{
    struct SCase {
        const char* name;
        std::string savedA, savedB;
    };
    // Each ring's part k is its slot k's cell: row (the slot) * 256 + column (the type).
    const std::vector<SCase> cases = {
        {"three parts for four slots", "1:0:0", "257:513:769:0"},
        {"a slot out of order", "0:1:512:768", "1:257:513:768"},
        {"a part beyond the saved form", "0:70000:512:768", "1:257:513:768"},
        {"no number", "zero:256:512:768", "1:257:513:768"},
        {"only one ring saved", "0:256:512:768", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCirclesOptions options;
        options.savedA = c.savedA;
        options.savedB = c.savedB;
        ErrorLogCounter errors("CIntersectingCirclesMinigame::RestoreBoard");
        Open(CirclesMap(options));
        EXPECT_GE(errors.errors(), 1);
        EXPECT_EQ(Board(), "1000 1110"); // the map's start types
        TurnA(-30.0f, 70.0f);
        EXPECT_TRUE(game->IsFinished());
    }
    // A saved board that fits is taken as it is, before the game starts.
    SCirclesOptions options;
    options.savedA = "1:256:512:768";
    options.savedB = "1:257:513:768";
    ErrorLogCounter errors("CIntersectingCirclesMinigame::RestoreBoard");
    Open(CirclesMap(options));
    EXPECT_EQ(errors.errors(), 0);
    EXPECT_EQ(Board(), "1000 1110");
}

TEST_F(IntersectingCirclesTest, TheShuffleRunsAtTheFirstStartOnlyAndAPauseAndResumeKeepTheBoard)
{
    SCirclesOptions options;
    options.randomize = "1";
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Seed(seed);
        Open(CirclesMap(options));
        const std::string dealt = Board();
        game->PauseGame();
        Frame();
        game->StartGame();
        Frame();
        EXPECT_TRUE(game->IsActive());
        EXPECT_EQ(Board(), dealt);
    }
}

TEST_F(IntersectingCirclesTest, AResetPutsTheStartTypesBackOrShufflesARandomBoardAgain)
{
    Open(CirclesMap());
    TurnA(0.0f, -60.0f);
    game->Reset();
    EXPECT_EQ(Board(), "1000 1110");
    // With "Randomize On Start" the list holds each ring's own type: the board is shuffled, never solved.
    SCirclesOptions options;
    options.randomize = "1";
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Seed(seed);
        Open(CirclesMap(options));
        game->Reset();
        EXPECT_FALSE(game->IsBoardSolved()) << Board();
    }
}

TEST_F(IntersectingCirclesTest, ARingOfTooManyPiecesIsBroughtToTheLimitAndLogged)
{
    SCirclesOptions options;
    options.piecesA = "4294967295";
    LogLineCapture lines;
    Open(CirclesMap(options));
    EXPECT_EQ(a->m_NumberOfPieces, CCirclesMinigameElement::kMaxPieces);
    EXPECT_EQ(a->GetPieceTypes().size(), size_t(CCirclesMinigameElement::kMaxPieces));
    EXPECT_TRUE(lines.Has({"Number of pieces", "is above 256"}));
    EXPECT_GT(a->GetCircleRadius(), 0.0f);
    for (int index : {-1, 0, 255, 256, 1000})
        EXPECT_TRUE(std::isfinite(a->GetSlotPosition(index, false).x));
    Frames(5);
    ExpectSolvedAfterSkip(game, nullptr);
}

TEST_F(IntersectingCirclesTest, TheShuffleKeepsEachColoursCountAndAnEmptyListShufflesNothing)
{
    SCirclesOptions options;
    options.randomize = "1";
    Open(CirclesMap(options));
    // Started solved and turned at random: A's three own slots and B's four pieces still hold three 0s and
    // five 1s between them, the shared slot counted once.
    const std::string types = Types(a).substr(0, 1) + Types(a).substr(2) + Types(b);
    EXPECT_EQ(std::count(types.begin(), types.end(), '0'), 3) << Board();
    EXPECT_FALSE(game->IsFinished());
    options.rings = false;
    Open(CirclesMap(options));
    EXPECT_TRUE(game->IsActive());
    ExpectSolvedAfterSkip(game, nullptr);
}

TEST_F(IntersectingCirclesTest, ARingOfNoRadiusIsFittedToItsPiecesAndStillTurns)
{
    SCirclesOptions options;
    options.radiusA = "0";
    Open(CirclesMap(options));
    EXPECT_NEAR(a->GetCircleRadius(), 20.0f * 4.0f / 3.1415927f, 1e-3f);
    EXPECT_TRUE(a->IsBuilt());
    const float r = a->GetCircleRadius();
    Drag(vec2{kAX, kAY - r}, vec2{kAX + r, kAY}, 12); // a quarter round the fitted rim
    UntilIdle(game);
    EXPECT_FALSE(a->IsTurning());
    EXPECT_EQ(Types(a).size(), 4u);
}

// ---- the editing aids ---------------------------------------------------------------------------------

class IntersectingCirclesEditorTest : public IntersectingCirclesTest {
protected:
    // The board's map open as the editor opens it.
    void OpenInEditor(const SCirclesOptions& options)
    {
        const std::string text = CirclesMap(options);
        std::vector<unsigned char> bytes(text.begin(), text.end());
        auto document =
            LoadXml(std::make_shared<CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), "map.xml"));
        ASSERT_TRUE(document);
        Close();
        map = CHierarchy::Create(true);
        map->LoadXmlDocument(document, true);
        game = Find<CIntersectingCirclesMinigame>("Board.Game");
        a = Find<CCirclesMinigameElement>("Board.Game.A");
        b = Find<CCirclesMinigameElement>("Board.Game.B");
        ASSERT_TRUE(game && a && b);
        game->PrepareRender();
    }
    void Edited(const std::shared_ptr<CCirclesMinigameElement>& ring, const char* field)
    {
        ring->OnPropertyChanged(ring->GetStaticClass()->FindFieldByName(field, ""));
    }
};

TEST_F(IntersectingCirclesEditorTest, ANewSharedSlotIsExcludedFromTheEarlierRingAndDropsOutOnceNoLongerShared)
{
    SCirclesOptions options;
    options.excludedA = "";
    OpenInEditor(options);
    EXPECT_EQ(a->m_ExcludedPieces, (std::vector<int32_t>{1}));
    EXPECT_TRUE(b->m_ExcludedPieces.empty());
    // The editor shows the starting types: A's slot 1 takes B's type at set-up only when A excludes it.
    EXPECT_EQ(Types(a), "1000");
    b->SetPosition(vec2{kAX + 4 * kRadius, kAY}); // moved apart: nothing is shared any more
    game->PrepareRender();
    EXPECT_TRUE(a->m_ExcludedPieces.empty());
}

TEST_F(IntersectingCirclesEditorTest, ARingFitsItsRadiusToItsPiecesHoldsItsRotationAndFollowsItsCount)
{
    OpenInEditor(SCirclesOptions());
    a->m_CircleRadius = 10.0f;
    Edited(a, "Circle Radius");
    EXPECT_NEAR(a->m_CircleRadius, 20.0f * 4.0f / 3.1415927f, 1e-3f);
    EXPECT_NEAR(a->GetWidth(), 2.0f * (a->m_CircleRadius + 20.0f), 1e-3f);
    EXPECT_TRUE(a->IsPivotInCenter());
    a->SetRotation(1.0f);
    Edited(a, "Rotation");
    EXPECT_NEAR(a->GetRotation(), 3.1415927f / 4.0f, 1e-5f);
    a->m_NumberOfPieces = 6;
    Edited(a, "Number of pieces");
    EXPECT_EQ(a->GetPieceTypes().size(), 6u);
    a->PrepareRender();
    EXPECT_EQ(a->m_StartingPieceTypes, (std::vector<int32_t>{1, 0, 0, 0, 0, 0}));
    a->m_NumberOfPieces = 3;
    a->PrepareRender();
    EXPECT_EQ(a->m_StartingPieceTypes.size(), 3u);
}

} // namespace MinigameTest
