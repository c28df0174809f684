// The rings minigame played through the real input routing: a drag round the centre turns the ring taken
// and the rings it drives directly by their factors; rings let go near their desired angles glide into
// place and the game finishes; a skip snaps them (after a running scramble); a save in the middle loads
// into the same board. The partner text reader is checked over a table of texts.
#include "../../support/log_counter.h"
#include "../kit/minigame_kit.h"

#include "minigames/framework/minigame_object.h"
#include "minigames/locks/rings_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kRings = 66;
constexpr float kRingsQuarter = 1.5707964f;

std::string RingsRing(const std::string& name, int id, int size)
{
    return Object(name, "CMinigameObject", Guid(kRings, id),
                  SquareAt(512, 384, size) + Property("Texture Name", "ring.png"));
}

// Three rings round (512, 384): Outer (400) drives Middle (300) by a half, Middle drives Inner (200)
// against itself; every desired angle is 0.
std::string RingsMap()
{
    return Map(
        Object("Board", "CHierarchyRoot", Guid(kRings, 1), "",
               Object("Game", "CRingsMinigame", Guid(kRings, 2),
                      Property("Partners description", "1;2;0.5\\n2;3;-1"),
                      RingsRing("Outer", 10, 400) + RingsRing("Middle", 11, 300) +
                          RingsRing("Inner", 12, 200) + EventLogs(kRings, 3, {"OnFinished", "OnSkipped"}))));
}

int Degrees(float radians)
{
    return int(std::lround(radians * 180.0f / 3.1415927f));
}

} // namespace

TEST(RingsPartnerTextTest, EntriesAreReadUpToTheFirstFault)
{
    struct Case {
        const char* text;
        int ringCount;
        const char* couplings; // "driver>driven*factor" joined by spaces, 0-based
    } cases[] = {
        {"1;2;0.5\\n2;3;-1", 3, "0>1*0.5 1>2*-1"},
        {"1;2;0.5\n2;3;-1", 3, "0>1*0.5"}, // a real line break is no separator
        {" 1 ; 2;2\\n3;1;1", 3, "0>1*2 2>0*1"},
        {"1;2;1\\n0;2;1\\n1;3;1", 3, "0>1*1"}, // ring 0 stops the reading
        {"1;1;2\\n1;2;1", 3, ""},              // a ring driving itself
        {"1;4;1", 3, ""},                      // past the ring count
        {"-1;2;1", 3, ""},                     // no signs
        {"1;2", 3, ""},
        {"1;2;0.5\\n1;2;0.5", 3, "0>1*0.5 0>1*0.5"}, // a pair twice applies twice
        {"", 3, ""},
        {"1;2;1", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string got;
        for (const SRingPartnerEntry& e : ParseRingPartners(c.text, c.ringCount)) {
            char factor[32];
            std::snprintf(factor, sizeof factor, "%g", e.factor);
            got += (got.empty() ? "" : " ") + std::to_string(e.driver) + ">" + std::to_string(e.driven) +
                   "*" + factor;
        }
        EXPECT_EQ(got, c.couplings);
    }
}

class RingsTest : public MinigameKit {
protected:
    std::shared_ptr<CRingsMinigame> game;
    std::shared_ptr<CMinigameObject> outer, middle, inner;

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CRingsMinigame>("Board.Game");
        outer = Find<CMinigameObject>("Board.Game.Outer");
        middle = Find<CMinigameObject>("Board.Game.Middle");
        inner = Find<CMinigameObject>("Board.Game.Inner");
        ASSERT_TRUE(game && outer && middle && inner);
        Start(game);
    }
    // The board a quarter turn of the outer ring away from solved (its partner half that).
    void Arrange()
    {
        outer->SetRotation(kRingsQuarter);
        middle->SetRotation(kRingsQuarter / 2.0f);
        inner->SetRotation(0.0f);
        UntilIdle([this] { return !(game->m_RandomizationTimeout > 0.0f); });
    }
    // A quarter turn of the outer ring, dragged along its lower edge.
    void DragOuterAQuarter() { Drag(vec2{702.0f, 574.0f}, vec2{702.0f, 194.0f}, 12); }
    // "90 45 0": the rings' rotations in degrees.
    std::string Board() const
    {
        return std::to_string(Degrees(outer->GetRotation())) + " " +
               std::to_string(Degrees(middle->GetRotation())) + " " +
               std::to_string(Degrees(inner->GetRotation()));
    }
};

TEST_F(RingsTest, TheRingsAreSortedWidestFirstAndScrambledAtTheFirstStart)
{
    Open(RingsMap());
    const auto rings = game->GetRings();
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_EQ(rings[0], outer);
    EXPECT_EQ(rings[2], inner);
    EXPECT_FALSE(game->AreRingsAligned(game->m_RingAngleTolerance));
}

TEST_F(RingsTest, ADragRoundTheCentreTurnsTheRingAndItsDirectPartnerAndAlignedRingsFinish)
{
    Open(RingsMap());
    Arrange();
    DragOuterAQuarter();
    EXPECT_FALSE(game->GetHeldRing());
    // The outer ring turned back a quarter, its partner half that, the partner's partner not at all.
    EXPECT_NEAR(outer->GetRotation(), 0.0f, 0.2f);
    EXPECT_NEAR(middle->GetRotation(), 0.0f, 0.1f);
    EXPECT_EQ(Degrees(inner->GetRotation()), 0);
    EXPECT_TRUE(game->IsAutoSolving() || game->IsFinished());
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_TRUE(game->AreRingsAligned(0.5f));
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

// A drag sideways along the outer ring's lower edge, 190 pixels below the centre: the ring turns by the
// pointer's angle about the centre from where the button went down, so a drag of a few pixels (a few
// degrees) turns it a few degrees, none of the way lost to the drag gesture's start; a move that stays
// within a tap's reach (0.4 cm) is no drag and turns nothing.
TEST_F(RingsTest, TheHeldRingTurnsByThePointersAngleFromThePress)
{
    Open(RingsMap());
    struct Case {
        float length; // pixels
        bool drags;
    } cases[] = {{12.0f, false}, {16.0f, true}, {24.0f, true}, {40.0f, true}, {80.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("a drag of " + std::to_string(int(c.length)) + " pixels");
        Arrange();
        // The middle ring square, so that its corners lie beside the outer ring's lower edge.
        middle->SetRotation(0.0f);
        const float before = outer->GetRotation();
        Drag(vec2{512.0f, 574.0f}, vec2{512.0f + c.length, 574.0f}, 4);
        Frame();
        EXPECT_NEAR(outer->GetRotation() - before, c.drags ? -std::atan2(c.length, 190.0f) : 0.0f, 0.003f);
        EXPECT_NEAR(middle->GetRotation(), c.drags ? -0.5f * std::atan2(c.length, 190.0f) : 0.0f, 0.003f);
    }
}

TEST_F(RingsTest, ASkipSnapsTheRingsAndFinishes)
{
    Open(RingsMap());
    Arrange();
    ExpectSolvedAfterSkip(game, [this] { return game->AreRingsAligned(0.5f); });
}

TEST_F(RingsTest, ASkipDuringAScrambleWaitsForItsEnd)
{
    Open(RingsMap());
    Arrange();
    game->Reset(); // a new scramble gliding a second
    ASSERT_GT(game->m_RandomizationTimeout, 1.0f);
    game->SkipGame();
    EXPECT_TRUE(game->m_PerformSkip);
    EXPECT_FALSE(game->IsAutoSolving());
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_TRUE(game->AreRingsAligned(0.5f));
    EXPECT_EQ(Raised("OnSkipped"), 1);
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(RingsTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Open(RingsMap());
    Arrange();
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(Board(), "90 45 0"); // a loaded game is not scrambled again
    UntilIdle([this] { return !(game->m_RandomizationTimeout > 0.0f); });
    DragOuterAQuarter();
    UntilIdle([this] { return game->IsFinished(); });
}

// A save whose scramble time left is edited or damaged (read back in both forms): a time longer than a
// scramble sets is kept to the longest one, with a warning naming the map, the object and the field, and the
// skip asked at once waits no longer than that: the rings snap and the game finishes by its own skip within
// the skip's show. A scramble over (a time just below 0, as a save after one holds) is read back as it is.
TEST_F(RingsTest, ASavedScrambleTimeBeyondAScramblesIsKeptSoThatTheSkipEndsWithinItsShow)
{
    struct Case {
        const char* timeout;
        bool warned;
    } cases[] = {{"65536", true}, {"1e+30", true}, {"3", true}, {"-0.0166", false}, {"0.5", false}};
    for (SaveForm form : {SaveForm::Xml, SaveForm::Binary}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(SaveFormName(form)) + ", \"Randomization Timeout\" " + c.timeout);
            Open(RingsMap());
            Arrange();
            game->m_RandomizationTimeout = std::stof(c.timeout);
            const std::string saved = Save(form);
            LogLineCapture lines;
            Open(saved, form);
            EXPECT_EQ(lines.Has({"Game", "Randomization Timeout", "1.1 is used"}), c.warned);
            EXPECT_LE(game->m_RandomizationTimeout, 1.1f);
            game->SkipGame();
            int frames = 0;
            while (!game->IsFinished() && frames < 600) {
                Frame();
                ++frames;
            }
            EXPECT_TRUE(game->IsFinished());
            EXPECT_LE(float(frames) * kStep, CBaseMinigame::kSkipShowTime);
            EXPECT_TRUE(game->AreRingsAligned(0.5f));
            EXPECT_FALSE(lines.Has({"the skip left the game unfinished"})) << "finished by its own skip";
        }
    }
}

} // namespace MinigameTest

namespace MinigameTest {

// A scramble with a tolerance so wide that most draws land within it: the forced move turns a ring to the
// far side of its desired angle, so the start is never solved; only a tolerance of half a turn, in which
// every angle lies, starts solved, and only then is it logged.
TEST_F(RingsTest, AWideToleranceStartsUnsolvedAndOnlyOneOfHalfATurnIsLogged)
{
    struct Case {
        const char* tolerance;
        unsigned seed;
        bool startsSolved;
    } cases[] = {{"170", 218, false}, {"170", 322, false}, {"170", 431, false},
                 {"179", 5, false},   {"180", 218, true},  {"360", 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("tolerance ") + c.tolerance + ", seed " + std::to_string(c.seed));
        std::string text = RingsMap();
        const std::string partners = Property("Partners description", "1;2;0.5\\n2;3;-1");
        ASSERT_NE(text.find(partners), std::string::npos);
        text.replace(text.find(partners), partners.size(),
                     partners + Property("Ring Angle Tolerance", c.tolerance));
        LogLineCapture lines;
        Seed(c.seed);
        Open(text);
        EXPECT_EQ(game->AreRingsAligned(game->m_RingAngleTolerance), c.startsSolved) << Board();
        EXPECT_EQ(lines.Has({"every turn of every ring stays within", c.tolerance}), c.startsSolved);
        if (!c.startsSolved) {
            Frames(80); // no input: the rings stay where the scramble left them
            EXPECT_FALSE(game->IsFinished()) << Board();
        }
    }
}

} // namespace MinigameTest
