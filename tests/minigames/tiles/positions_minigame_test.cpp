// The positions minigame played through the real input routing: pieces dragged along their rows of slots
// (one of them under a moved shelf), released before or past half way, a check asked for by a button's
// action that judges every piece and finishes once when all stand right; a check effect that never ends by
// itself, or loops, does not hold the check; random slots are drawn on the first start only, a piece with
// one slot keeping it; a skip puts every piece right; pause and resume and a save in the middle keep the
// board; the editor's configuration messages.
#include "../kit/minigame_kit.h"

#include "effects/particle_effect.h"
#include "minigames/tiles/positions_minigame.h"
#include "support/log_counter.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kPositions = 431;

struct PositionsBoard {
    bool randomize = false;
    // "" for no check effect, else the effect's own fields.
    std::string effect;
    bool animate = true;
};

// Pieces of 40 with their pivot in the middle. A game at (100, 60) in a frame at (50, 40), its origin at
// (150, 100) on the screen: piece A on the row (40, 40), (140, 40), (240, 40) of the game, starting on
// slot 0 with slot 2 correct; piece B in a shelf at (300, 20) of the game, on the column (40, 20), (40, 120),
// (40, 220) of the shelf, starting on slot 2 with slot 0 correct; piece C with one slot, piece D with none
// (both only on the randomized board). A button beside the game runs the check action.
std::string PositionsMap(const PositionsBoard& board = {})
{
    auto piece = [&](const std::string& name, int id, const std::string& slots, int start, int final) {
        return Object(name, "CPositionsMinigameElement", Guid(kPositions, id),
                      Property("Width", "40") + Property("Height", "40") + Property("Pivot", "20:20") +
                          Property("Slots", slots) + Property("Starting position", std::to_string(start)) +
                          Property("Final position", std::to_string(final)) +
                          Property("Animate move", board.animate ? "1" : "0") +
                          Property("Texture Name", "piece.png"),
                      EventLogs(kPositions, 100 + id, {"OnCheckState"}));
    };
    std::string elements = Guid(kPositions, 30) + "|" + Guid(kPositions, 31);
    std::string extra;
    if (board.randomize) {
        elements += "|" + Guid(kPositions, 32) + "|" + Guid(kPositions, 33);
        extra = piece("PieceC", 32, "200:250", 0, 0) + piece("PieceD", 33, "", 0, 0);
    }
    std::string fields =
        Property("Position", "100:60") + Property("Width", "400") + Property("Height", "300") +
        Property("Randomize Starting Positions", board.randomize ? "1" : "0") +
        Property("Randomize Solution", board.randomize ? "1" : "0") +
        Property("Element textures", "pos_default.png|pos_right.png|pos_near.png|pos_wrong.png") +
        Property("Elements", elements);
    std::string effect;
    if (!board.effect.empty()) {
        fields += Property("OnCheck FX", Guid(kPositions, 40));
        effect = Object("CheckFX", "CParticleEffect2D", Guid(kPositions, 40), board.effect);
    }
    const std::string check =
        Object("CheckButton", "CWidget", Guid(kPositions, 50), SquareAt(40, 680, 60),
               Object("OnClick", "CHierarchyObject", Guid(kPositions, 51), "",
                      Object("Check", "CPositionMGCheckStateAction", Guid(kPositions, 52),
                             Property("Minigame", Guid(kPositions, 3)))));
    return Map(Object("Board", "CHierarchyRoot", Guid(kPositions, 1), "",
                      Object("Frame", "CWidget", Guid(kPositions, 2), Property("Position", "50:40"),
                             Object("Game", "CPositionsMinigame", Guid(kPositions, 3), fields,
                                    EventLogs(kPositions, 10, {"OnFinished", "OnSkipped"}) + effect +
                                        piece("PieceA", 30, "40:40|140:40|240:40", 0, 2) +
                                        Object("Shelf", "CWidget", Guid(kPositions, 20),
                                               Property("Position", "300:20") + Property("Width", "80") +
                                                   Property("Height", "260"),
                                               piece("PieceB", 31, "40:20|40:120|40:220", 2, 0)) +
                                        extra) +
                                 check)));
}

// A slot's point on the screen.
vec2 SlotOfA(int slot)
{
    return vec2{190.0f + 100.0f * float(slot), 140.0f};
}
vec2 SlotOfB(int slot)
{
    return vec2{490.0f, 140.0f + 100.0f * float(slot)};
}

} // namespace

class PositionsTest : public MinigameKit {
protected:
    std::shared_ptr<CPositionsMinigame> game;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(PositionsMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CPositionsMinigame>("Board.Frame.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::shared_ptr<CPositionsMinigameElement> Piece(const char* name) const
    {
        std::string path =
            std::string("Board.Frame.Game.") + (name[0] == 'B' ? "Shelf." : "") + "Piece" + name;
        return Find<CPositionsMinigameElement>(path);
    }
    // Each piece's slot, correct slot and texture: "A0/2:pos_wrong.png B2/0:...".
    std::string Board() const
    {
        std::string text;
        for (const auto& piece : game->ResolvedElements())
            text += piece->GetName().substr(5) + std::to_string(piece->GetCurrentSlot()) + "/" +
                    std::to_string(piece->GetFinalSlot()) + ":" + piece->GetTextureName() + " ";
        return text;
    }
    void Check()
    {
        Tap(Find<CWidget>("Board.Frame.CheckButton"));
        Frame();
    }
    void Settle() { ASSERT_TRUE(UntilIdle(game)); }
};

TEST_F(PositionsTest, DragsCarryThePiecesAlongTheirSlotsAndACheckWithEveryPieceRightFinishesOnce)
{
    EXPECT_EQ(ScreenPositionOf(Piece("A")), SlotOfA(0));
    EXPECT_EQ(ScreenPositionOf(Piece("B")), SlotOfB(2)) << "the shelf's place counts";
    // One drag along the row passes a slot on the way.
    Drag(Piece("A"), SlotOfA(2), 20);
    Settle();
    EXPECT_EQ(Piece("A")->GetCurrentSlot(), 2);
    EXPECT_EQ(ScreenPositionOf(Piece("A")), SlotOfA(2));
    // A check with B still wrong judges both and does not finish.
    Check();
    EXPECT_EQ(Board(), "A2/2:pos_right.png B2/0:pos_wrong.png ");
    EXPECT_EQ(Raised("OnCheckState"), 2);
    EXPECT_FALSE(game->IsFinished());
    EXPECT_FALSE(game->IsChecking());
    Drag(Piece("B"), SlotOfB(1));
    Settle();
    EXPECT_EQ(Piece("B")->GetTextureName(), "pos_default.png") << "a drag shows the default texture";
    Check();
    EXPECT_EQ(Board(), "A2/2:pos_right.png B1/0:pos_near.png ");
    Drag(Piece("B"), SlotOfB(0));
    Settle();
    EXPECT_EQ(ScreenPositionOf(Piece("B")), SlotOfB(0));
    Check();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_EQ(Board(), "A2/2:pos_right.png B0/0:pos_right.png ");
}

struct ReleaseCase {
    const char* what;
    float share;
    bool animate;
    int slot;
};

class PositionsReleaseTest : public PositionsTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(PositionsReleaseTest, APieceReleasedOnTheWayEndsOnTheNearerSlot)
{
    const ReleaseCase& c = GetParam();
    Open(PositionsMap({false, "", c.animate}));
    const vec2 from = SlotOfA(0), to = SlotOfA(1);
    Drag(Piece("A"), from + (to - from) * c.share);
    if (c.animate) {
        EXPECT_TRUE(Piece("A")->IsMoving()) << "it glides";
    }
    Settle();
    EXPECT_EQ(Piece("A")->GetCurrentSlot(), c.slot);
    EXPECT_EQ(ScreenPositionOf(Piece("A")), SlotOfA(c.slot));
}

INSTANTIATE_TEST_SUITE_P(Shares, PositionsReleaseTest,
                         ::testing::Values(ReleaseCase{"back before half way", 0.4f, true, 0},
                                           ReleaseCase{"on past half way", 0.6f, true, 1},
                                           ReleaseCase{"jumping, back", 0.4f, false, 0},
                                           ReleaseCase{"jumping, on", 0.6f, false, 1}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST_F(PositionsTest, APieceDraggedBackwardsOffItsFirstSlotStaysOnIt)
{
    Drag(Piece("A"), SlotOfA(0) - vec2{80.0f, 0.0f});
    Settle();
    EXPECT_EQ(Piece("A")->GetCurrentSlot(), 0);
    EXPECT_EQ(ScreenPositionOf(Piece("A")), SlotOfA(0));
}

TEST_F(PositionsTest, ACurvedPathUsesItsEndsAsTheOuterHandlesAndGlidesOffTheChord)
{
    auto a = Piece("A");
    a->m_Slots = {vec2{0.0f, 0.0f}, vec2{100.0f, 0.0f}, vec2{100.0f, 100.0f}};
    a->m_BezierPath = true;
    // Between the first two slots the start stands for the point before it; the third slot is after.
    const std::vector<vec2> first = a->BuildPathControlPoints(0, 1);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[1], (vec2{40.0f, 0.0f}));
    const float h = 40.0f / std::sqrt(2.0f);
    EXPECT_NEAR(first[2].x, 100.0f - h, 1e-3f);
    EXPECT_NEAR(first[2].y, -h, 1e-3f);
    // Between the last two the end stands for the point after it.
    const std::vector<vec2> last = a->BuildPathControlPoints(1, 2);
    EXPECT_EQ(last[2], (vec2{100.0f, 60.0f}));
    EXPECT_TRUE(a->BuildPathControlPoints(2, 3).empty());
    // Half way along the curve the piece stands off the straight chord.
    EXPECT_LT(a->GetPathPoint(0, 1, 0.5f).y, -1.0f);
    // A vertical chord measures along y only; a point beyond the chord on both axes is off the path.
    EXPECT_FLOAT_EQ(a->ProjectOnPath(1, 2, vec2{100.0f, 25.0f}), 0.25f);
    EXPECT_FLOAT_EQ(a->ProjectOnPath(1, 2, vec2{300.0f, 300.0f}), -1.0f);
}

TEST_F(PositionsTest, ACheckEffectThatNeverEndsByItselfVisitsEachPieceNoLongerThanItLasts)
{
    // An effect without a file plays until it is stopped.
    Open(PositionsMap({false, Property("Position", "0:0")}));
    auto effect = Find<CParticleEffect2D>("Board.Frame.Game.CheckFX");
    ASSERT_TRUE(effect);
    Check();
    EXPECT_EQ(Raised("OnCheckState"), 1) << "the first piece is judged, the effect visits it";
    EXPECT_TRUE(game->IsWaitingForEffect());
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->GetWorldPosition(), SlotOfA(0));
    // While the check runs the pieces stay put.
    Drag(Piece("A"), SlotOfA(1), 4);
    EXPECT_EQ(Piece("A")->GetCurrentSlot(), 0);
    ASSERT_TRUE(UntilIdle([&] { return !game->IsChecking(); }, 60));
    EXPECT_EQ(Raised("OnCheckState"), 2);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_FALSE(game->IsFinished());
    // An effect that ends by itself goes on at once, through its one connection.
    Check();
    game->StartCheck();
    EXPECT_EQ(Raised("OnCheckState"), 4) << "a check started again begins at the first piece";
    effect->Stop();
    EXPECT_EQ(Raised("OnCheckState"), 5);
    EXPECT_EQ(effect->GetWorldPosition(), SlotOfB(2));
    effect->Stop();
    EXPECT_FALSE(game->IsChecking());
    EXPECT_EQ(Raised("OnCheckState"), 5);
}

TEST_F(PositionsTest, ALoopingCheckEffectDoesNotHoldTheCheck)
{
    Open(PositionsMap({false, Property("Looped", "1")}));
    Check();
    EXPECT_FALSE(game->IsChecking());
    EXPECT_EQ(Raised("OnCheckState"), 2);
}

TEST_F(PositionsTest, ACheckWhilePausedDoesNothingAndTheActionAlwaysSucceeds)
{
    game->PauseGame();
    Frame();
    Check();
    EXPECT_EQ(Raised("OnCheckState"), 0);
    CPositionMGCheckStateAction unset;
    EXPECT_TRUE(unset.Execute());
}

TEST_F(PositionsTest, RandomSlotsAreDrawnOnTheFirstStartOnlyAndAPieceWithOneSlotKeepsIt)
{
    Seed(7);
    Open(PositionsMap({true, "", true}));
    for (const auto& piece : game->ResolvedElements()) {
        SCOPED_TRACE(piece->GetName());
        if (piece->GetSlotCount() >= 2) {
            EXPECT_NE(piece->GetCurrentSlot(), piece->GetFinalSlot()) << "every piece starts wrong";
        }
    }
    EXPECT_EQ(Piece("C")->GetCurrentSlot(), 0);
    EXPECT_EQ(Piece("C")->GetFinalSlot(), 0) << "its only slot is its correct one";
    EXPECT_EQ(Piece("D")->GetCurrentSlot(), -1);
    EXPECT_EQ(Piece("D")->GetFinalSlot(), -1);
    const std::string drawn = Board();
    for (int cycle = 0; cycle < 10; ++cycle) {
        game->PauseGame();
        Frame();
        game->StartGame();
        Frame();
    }
    EXPECT_EQ(Board(), drawn);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
}

// A save whose piece's picture state is none of the four: kept on the default, warned of once, the piece
// drawn with the default picture, and a move and a check judge it on.
TEST_F(PositionsTest, ASavedPictureStateBeyondTheFourIsKeptOnTheDefaultAndJudgedOn)
{
    std::string saved = PositionsMap();
    const std::string schema = "GUID=\"" + Guid(kPositions, 30) + "\"><SCHEMA>";
    ASSERT_NE(saved.find(schema), std::string::npos);
    saved.insert(saved.find(schema) + schema.size(), Property("Current texture", "-5"));
    ErrorLogCounter log(nullptr, LOG_WARNING);
    Open(saved);
    EXPECT_EQ(log.count({"'PieceA': \"Current texture\""}), 1) << log.last();
    EXPECT_EQ(Piece("A")->GetTextureName(), "pos_default.png");
    Drag(Piece("A"), SlotOfA(2));
    Settle();
    Check();
    EXPECT_EQ(Piece("A")->GetTextureName(), "pos_right.png");
}

TEST_F(PositionsTest, ASaveInTheMiddleKeepsTheSlotsAndTheJudgedTextures)
{
    Drag(Piece("A"), SlotOfA(1));
    Settle();
    Check();
    EXPECT_EQ(Board(), "A1/2:pos_near.png B2/0:pos_wrong.png ");
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(ScreenPositionOf(Piece("A")), SlotOfA(1));
    Drag(Piece("A"), SlotOfA(2));
    Drag(Piece("B"), SlotOfB(0), 20);
    Settle();
    Check();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(PositionsTest, ASkipPutsEveryPieceOnItsCorrectSlotAndFinishes)
{
    Drag(Piece("A"), SlotOfA(1));
    ExpectSolvedAfterSkip(game, [this] { return Board() == "A2/2:pos_right.png B0/0:pos_right.png "; });
    EXPECT_EQ(ScreenPositionOf(Piece("B")), SlotOfB(0));
}

TEST_F(PositionsTest, TheEditorNamesEveryConfigurationFault)
{
    EXPECT_TRUE(game->ConfigurationErrors().empty());
    game->m_Elements.resize(1);
    game->m_Elements.emplace_back();
    game->m_ElementTextures[2].clear();
    Piece("A")->m_Slots = {vec2{-100.0f, -100.0f}, vec2{1.0f, 1.0f}};
    Piece("B")->m_Slots = {vec2{1.0f, 1.0f}, vec2{2.0f, 2.0f}, vec2{2.0f, 2.0f}};
    const std::vector<std::string> expected = {
        "Minigame contains empty place for elements", "PieceB not connected to minigame",
        "PieceA: slots have identical position", "PieceB: slots have identical position",
        "One of state textures has not been defined"};
    EXPECT_EQ(game->ConfigurationErrors(), expected);
    game->m_Elements.clear();
    EXPECT_EQ(game->ConfigurationErrors()[0], "PieceA not connected to minigame");
}

TEST_F(PositionsTest, InTheEditorAPieceMovedCarriesItsTrackAndTheGamesSetUpLeavesTheTrackWhereItIs)
{
    std::shared_ptr<CHierarchy> editor = CHierarchy::Create(true);
    auto built = CastByClassDescriptor<CPositionsMinigame>(
        editor->CreateObjectByClassName("Game", "CPositionsMinigame", editor->GetRoot()));
    auto piece = CastByClassDescriptor<CPositionsMinigameElement>(
        editor->CreateObjectByClassName("Piece", "CPositionsMinigameElement", built));
    ASSERT_TRUE(built && piece);
    piece->m_Slots = {vec2{0.0f, 0.0f}, vec2{100.0f, 0.0f}};
    piece->m_StartingPosition = 1;
    piece->SetPosition(vec2{110.0f, 20.0f});
    EXPECT_EQ(piece->m_Slots, (std::vector<vec2>{vec2{10.0f, 20.0f}, vec2{110.0f, 20.0f}}));
    // The game's set-up puts the piece on its slot without moving the track again.
    built->m_Elements.emplace_back();
    built->m_Elements.back() = piece;
    piece->m_StartingPosition = 0;
    built->PrepareRender();
    EXPECT_TRUE(built->IsSetUp());
    EXPECT_EQ(piece->GetPosition(), (vec2{10.0f, 20.0f}));
    EXPECT_EQ(piece->m_Slots, (std::vector<vec2>{vec2{10.0f, 20.0f}, vec2{110.0f, 20.0f}}));
    editor->Shutdown();
}

} // namespace MinigameTest
