// The light beams minigame played through the real input routing: a red source, a mirror turned an eighth
// of a turn by a tap so that its beam goes up to the target that asks for it, and the game finishes. The
// beams are pooled under the play area's "Beam Root"; a resume traces them again without doubling them; a
// skip only finishes; a save in the middle keeps the mirror's turn; two mirrors facing each other stop the
// path after eleven reflections; the clipping and the intersections over tables of cases.
#include "../kit/minigame_kit.h"

#include "minigames/beams/beams_minigame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kBeams = 136;
constexpr float kEighthTurn = 0.7853982f;

std::string BeamsPiece(const std::string& name, const std::string& cls, int id, int x, int y, int size,
                       const std::string& extra = "", const std::string& children = "")
{
    return Object(name, cls, Guid(kBeams, id), SquareAt(x, y, size) + extra, children);
}

std::string HitLogs(const std::string& piece, int id)
{
    return Object("OnStartHit", "CHierarchyObject", Guid(kBeams, id), "",
                  Object(piece + " lit_log", "CMgLogAction", Guid(kBeams, id + 1), "")) +
           Object("OnEndHit", "CHierarchyObject", Guid(kBeams, id + 2), "",
                  Object(piece + " dark_log", "CMgLogAction", Guid(kBeams, id + 3), ""));
}

std::string BoardMap(const std::string& pieces)
{
    return Map(
        Object("Board", "CHierarchyRoot", Guid(kBeams, 1), "",
               Object("Game", "CBeamsMinigame", Guid(kBeams, 2), Property("Bounding Box", Guid(kBeams, 5)),
                      Object("Box", "CBeamsMGBoundingBox", Guid(kBeams, 5),
                             Property("Width", "1000") + Property("Height", "700"), pieces) +
                          EventLogs(kBeams, 3, {"OnFinished", "OnSkipped"}))));
}

// The red source S sends its beam right at the middle of the bar mirror M, which stands upright and which
// a tap turns on an eighth of a turn: upright, it sends the beam back; turned to lean right, up to the
// target T that asks for S's red light; turned the other way, down to the border.
std::string MirrorMap()
{
    return BoardMap(
        BeamsPiece("S", "CBeamsMGSource", 10, 100, 300, 40, Property("Green", "0") + Property("Blue", "0")) +
        Object("M", "CBeamsMGMirror", Guid(kBeams, 11),
               Property("Position", "500:300") + Property("Width", "80") + Property("Height", "20") +
                   Property("Pivot", "40:10") + Property("Rotation", std::to_string(2 * kEighthTurn)) +
                   Property("Can be rotated", "1") +
                   Property("Rotation angle", std::to_string(kEighthTurn))) +
        BeamsPiece("T", "CBeamsMGTarget", 12, 468, 80, 60,
                   Property("Required beam sources", Guid(kBeams, 10)) +
                       Property("Required beam colors", "1:0:0:1"),
                   HitLogs("T", 20)));
}

// A source of no size between two mirrors facing each other.
std::string FacingMirrorsMap()
{
    return BoardMap(
        BeamsPiece("S", "CBeamsMGSource", 10, 500, 300, 0) +
        BeamsPiece("L", "CBeamsMGMirror", 11, 200, 300, 60) +
        BeamsPiece("R", "CBeamsMGMirror", 12, 800, 300, 60) +
        BeamsPiece("T", "CBeamsMGTarget", 13, 500, 600, 40, Property("Required beam colors", "0:0:1:1")));
}

} // namespace

class BeamsTest : public MinigameKit {
protected:
    std::shared_ptr<CBeamsMinigame> game;
    std::shared_ptr<CBeamsMGBoundingBox> box;
    std::shared_ptr<CBeamsMGMirror> mirror;
    std::shared_ptr<CBeamsMGTarget> target;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(MirrorMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CBeamsMinigame>("Board.Game");
        box = Find<CBeamsMGBoundingBox>("Board.Game.Box");
        mirror = Find<CBeamsMGMirror>("Board.Game.Box.M");
        target = Find<CBeamsMGTarget>("Board.Game.Box.T");
        ASSERT_TRUE(game && box);
        Start(game);
    }
    int VisibleBeams() const
    {
        int visible = 0;
        std::shared_ptr<CHierarchyObject> root = box->GetBeamRoot();
        for (unsigned i = 0; root && i < root->GetChildCount(); ++i)
            if (auto beam = CastByClassDescriptor<CBeamsMGBeam>(root->GetChildObject(i)))
                visible += beam->IsVisible() ? 1 : 0;
        return visible;
    }
    std::string Board() const
    {
        return std::to_string(int(std::lround(mirror->GetRotation() / kEighthTurn)));
    }
};

TEST_F(BeamsTest, ATapTurnsTheMirrorSoTheRedBeamReachesTheTargetAndFinishes)
{
    ASSERT_TRUE(mirror && target);
    // The upright mirror sends the beam back: two beams, the target dark.
    ASSERT_EQ(box->GetActiveBeams().size(), 2u);
    EXPECT_EQ(box->GetActiveBeams()[0]->m_target.lock(), mirror);
    EXPECT_EQ(box->GetActiveBeams()[0]->GetColor(), (color{1, 0, 0, 1}));
    EXPECT_EQ(box->GetBeamRoot(), box->GetChildObject(0)) << "the beam root is the play area's first child";
    EXPECT_FALSE(game->IsFinished());
    const unsigned pooled = box->GetBeamRoot()->GetChildCount();

    Tap(mirror);
    EXPECT_NEAR(mirror->GetRotation(), 3 * kEighthTurn, 1e-5f);
    ASSERT_EQ(box->GetActiveBeams().size(), 2u);
    const std::shared_ptr<CBeamsMGBeam> up = box->GetActiveBeams()[1];
    EXPECT_EQ(up->m_target.lock(), target);
    EXPECT_EQ(up->m_generation, 1u);
    EXPECT_NEAR(up->m_start.y, 300.0f, 0.01f);
    EXPECT_NEAR(up->m_end.x, up->m_start.x, 0.01f) << "reflected straight up";
    EXPECT_EQ(Raised("T lit"), 1);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_EQ(box->GetBeamRoot()->GetChildCount(), pooled) << "the move reuses the pooled beams";
    // A finished game takes no more turns.
    Tap(mirror);
    EXPECT_NEAR(mirror->GetRotation(), 3 * kEighthTurn, 1e-5f);
}

TEST_F(BeamsTest, TheButtonsTurnEachTheirWayAndAnyClickTracesAgain)
{
    mirror->HandleMouseClick(CWidget::kClickRight, nullptr);
    EXPECT_NEAR(mirror->GetRotation(), kEighthTurn, 1e-5f);
    EXPECT_GT(box->GetActiveBeams()[1]->m_end.y, 690.0f) << "leaning left, it sends the beam down";
    EXPECT_FALSE(game->IsFinished());
    mirror->HandleMouseClick(CWidget::kClickLeft, nullptr);
    EXPECT_NEAR(mirror->GetRotation(), 2 * kEighthTurn, 1e-5f);
    const int lit = int(RaisedEvents().size());
    mirror->HandleMouseClick(CWidget::kClickTouch, nullptr);
    EXPECT_NEAR(mirror->GetRotation(), 2 * kEighthTurn, 1e-5f) << "a touch click turns nothing";
    EXPECT_EQ(int(RaisedEvents().size()), lit) << "the target stays dark";
    EXPECT_EQ(box->GetActiveBeams().size(), 2u) << "traced again, not doubled";
}

TEST_F(BeamsTest, APauseAndASaveInTheMiddleTraceTheBeamsAgainWithoutDoublingThem)
{
    mirror->HandleMouseClick(CWidget::kClickRight, nullptr);
    const int beams = VisibleBeams();
    game->PauseGame();
    game->StartGame();
    EXPECT_EQ(VisibleBeams(), beams);
    EXPECT_EQ(box->GetActiveBeams().size(), size_t(beams));
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    mirror = Find<CBeamsMGMirror>("Board.Game.Box.M");
    mirror->HandleMouseClick(CWidget::kClickLeft, nullptr);
    mirror->HandleMouseClick(CWidget::kClickLeft, nullptr);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(BeamsTest, ASkipOnlyFinishes)
{
    ExpectSolvedAfterSkip(game, [this] { return Board() == "2"; });
}

TEST_F(BeamsTest, TwoMirrorsFacingEachOtherStopThePathAfterElevenReflections)
{
    Open(FacingMirrorsMap());
    ASSERT_EQ(box->GetActiveBeams().size(), 12u);
    EXPECT_EQ(box->GetActiveBeams().back()->m_generation, 11u);
    EXPECT_FALSE(game->IsFinished()) << "the target asks for blue";
    // Withdrawn, every beam of the path goes back to the pool.
    box->WithdrawBeams();
    EXPECT_TRUE(box->GetActiveBeams().empty());
    EXPECT_EQ(VisibleBeams(), 0);
}

TEST(BeamsGeometryTest, SegmentsCrossAtTheirEndsButNeverWhenParallel)
{
    vec2 at;
    EXPECT_TRUE(IntersectSegments({0, 0}, {10, 0}, {5, -5}, {5, 5}, at));
    EXPECT_EQ(at, (vec2{5, 0}));
    EXPECT_TRUE(IntersectSegments({0, 0}, {10, 0}, {10, 0}, {10, 5}, at)) << "an end point counts";
    EXPECT_FALSE(IntersectSegments({0, 0}, {10, 0}, {0, 0}, {10, 0}, at)) << "overlapping, parallel";
    EXPECT_FALSE(IntersectSegments({0, 0}, {10, 0}, {11, -5}, {11, 5}, at));
    // The nearest side of an outline wins.
    EXPECT_TRUE(IntersectSegmentQuad({0, 5}, {100, 5}, {20, 0}, {30, 0}, {20, 10}, {30, 10}, at));
    EXPECT_EQ(at, (vec2{20, 5}));
    EXPECT_TRUE(PointOnSegment({0, 0}, {0, 10}, {0, 5}));
    EXPECT_TRUE(PointOnSegment({0, 0}, {10, 10}, {5, 5}));
    EXPECT_FALSE(PointOnSegment({0, 0}, {10, 0}, {11, 0}));
    EXPECT_NEAR(LineAngle({0, 10}, {0, 0}), 1.5707964f, 1e-5f);
    EXPECT_NEAR(LineAngle({0, 0}, {10, 0}), 0.0f, 1e-5f);
    EXPECT_EQ(LineAngle({3, 3}, {3, 3}), 0.0f) << "a side of no length";
}

TEST_F(BeamsTest, ABeamLeavesThePlayAreaBySideAsItsDirectionSays)
{
    Open(BoardMap(""));
    struct Case {
        const char* name;
        float rotation;
        vec2 exit;
    } cases[] = {{"right", 0.0f, {1000, 300}},
                 {"down", 1.5707964f, {400, 700}},
                 {"left", 3.1415927f, {0, 300}},
                 {"up", -1.5707964f, {400, 0}},
                 {"down and right", 0.7853982f, {800, 700}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<CBeamsMGBeam> beam = box->AcquireBeam();
        ASSERT_TRUE(beam);
        beam->m_start = {400, 300};
        beam->m_end = beam->m_start;
        beam->UpdateGeometry();
        beam->SetRotation(c.rotation);
        const vec2 exit = box->ClipToBounds(beam);
        EXPECT_NEAR(exit.x, c.exit.x, 0.5f);
        EXPECT_NEAR(exit.y, c.exit.y, 0.5f);
        box->ReleaseBeam(beam);
    }
}

} // namespace MinigameTest
