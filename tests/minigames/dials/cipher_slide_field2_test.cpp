// The second slide cipher field on a strip of ten symbols whose cells take the size of the first picture
// the renderer can measure (the null renderer reads it from the picture's header): flings of one symbol
// each way glide, damp at each cell boundary and snap one symbol on at the times the speeds give; a
// settling "Solve" takes the short way round; clicks beside the middle cell fling, the mouse drags
// nothing; the flight finish; the location enter, also one right after a fling; values outside their
// ranges from a loaded map.
#include "../kit/minigame_kit.h"

#include "minigames/dials/cipher_slide_field2.h"
#include "minigames/framework/base_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kStrip = 194;

uint32_t Crc(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string BigEndian(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The head of a PNG picture of the size: the signature and its header chunk, all a measure reads.
std::string PngHead(uint32_t width, uint32_t height)
{
    const std::string chunk =
        std::string("IHDR") + BigEndian(width) + BigEndian(height) + std::string{8, 6, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + chunk + BigEndian(Crc(chunk));
}

// A strip of 100 x 100 centred on (400, 300); cells of 40 x 30 (the first measurable picture), so the
// middle cell spans local y 35..65.
std::string StripMap(const std::string& extra = "")
{
    std::string textures = "nothere.png";
    for (int i = 1; i < 10; ++i)
        textures += "|cell.png";
    const std::string strip = Object("Strip", "CCipherSlideField2", Guid(kStrip, 20),
                                     SquareAt(400, 300, 100) + Property("Symbol Textures", textures) +
                                         Property("Valid Positions", "1|4") + extra);
    return Map(Object("Board", "CHierarchyRoot", Guid(kStrip, 1), "",
                      Object("Game", "CBaseMinigame", Guid(kStrip, 2), "",
                             strip + EventLogs(kStrip, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class CipherSlideField2Test : public MinigameKit {
protected:
    std::shared_ptr<CBaseMinigame> game;
    std::shared_ptr<CCipherSlideField2> strip;

    TestEngine::Files EngineFiles() const override { return {{"cell.png", PngHead(40, 30)}}; }
    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(StripMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CBaseMinigame>("Board.Game");
        strip = Find<CCipherSlideField2>("Board.Game.Strip");
        ASSERT_TRUE(game && strip);
        Start(game);
    }
    // Frames of 10 ms until the strip rests (at most two seconds); the time it took.
    float GlideToRest()
    {
        int frames = 0;
        while ((strip->GetSpeed() != 0.0f || strip->IsSettling()) && frames < 200) {
            Frame(0.01f);
            ++frames;
        }
        return float(frames) * 0.01f;
    }
};

TEST_F(CipherSlideField2Test, CellsTakeTheSizeOfTheFirstPictureTheRendererCanMeasure)
{
    EXPECT_EQ(strip->GetCellSize().x, 40.0f);
    EXPECT_EQ(strip->GetCellSize().y, 30.0f);
    EXPECT_EQ(strip->StripLength(), 300.0f);
    EXPECT_EQ(strip->GetImages().size(), 3u);
}

TEST_F(CipherSlideField2Test, AForwardFlingOfOneSymbolSnapsOneOnAtTheNextBoundary)
{
    ASSERT_EQ(strip->m_CurrentPosition, 0);
    strip->FlingForward(1);
    EXPECT_NEAR(strip->GetSpeed(), 2.0f * 30.0f / 0.9f, 0.01f);
    // 30 units at 66.7 a second: the boundary is crossed after 0.45 s, where the speed falls below 60.
    const float took = GlideToRest();
    EXPECT_NEAR(took, 0.46f, 0.011f);
    EXPECT_EQ(strip->m_CurrentPosition, 1);
    EXPECT_FLOAT_EQ(strip->GetScrollOffset(), 30.0f);
}

TEST_F(CipherSlideField2Test, ABackwardFlingOfOneSymbolCrossesABoundaryAtOnceAndSnapsAtTheNext)
{
    strip->FlingBackward(1);
    EXPECT_NEAR(strip->GetSpeed(), -2.0f * 30.0f / 0.65f, 0.01f);
    Frame(0.01f);
    EXPECT_NEAR(strip->GetSpeed(), -2.0f * 30.0f / 0.65f * 0.7f, 0.01f); // damped once, still gliding
    const float took = GlideToRest();
    EXPECT_NEAR(took, 29.0f / 64.6f, 0.02f);
    EXPECT_EQ(strip->m_CurrentPosition, 9);
    EXPECT_FLOAT_EQ(strip->GetScrollOffset(), 270.0f);
}

TEST_F(CipherSlideField2Test, SolveTakesTheShortWayAndRestsOnTheFirstValidPosition)
{
    strip->FlingBackward(1);
    GlideToRest();
    ASSERT_EQ(strip->m_CurrentPosition, 9);
    EXPECT_FALSE(strip->IsAtValidRest());
    strip->Solve(); // 9 to 1: two forward
    EXPECT_TRUE(strip->IsSettling());
    EXPECT_NEAR(strip->GetSpeed(), 2.0f * 2.0f * 30.0f / 0.81f, 0.01f);
    GlideToRest();
    EXPECT_EQ(strip->m_CurrentPosition, 1);
    EXPECT_TRUE(strip->IsAtValidRest());
}

TEST_F(CipherSlideField2Test, ClicksBesideTheMiddleCellFlingAndTheMouseDragsNothing)
{
    Tap(vec2{400.0f, 340.0f}); // below the middle cell: forward
    GlideToRest();
    EXPECT_EQ(strip->m_CurrentPosition, 1);
    Tap(vec2{400.0f, 300.0f}); // the middle cell
    EXPECT_EQ(strip->GetSpeed(), 0.0f);
    Tap(vec2{400.0f, 260.0f}); // above: backward
    GlideToRest();
    EXPECT_EQ(strip->m_CurrentPosition, 0);
    Drag(vec2{400.0f, 300.0f}, vec2{400.0f, 200.0f});
    Frames(5);
    EXPECT_EQ(strip->m_CurrentPosition, 0);
    EXPECT_EQ(strip->GetScrollOffset(), 0.0f);
}

TEST_F(CipherSlideField2Test, AFlightFinishPutsTheStripOnItsFirstValidPositionToStay)
{
    strip->FlingForward(3);
    Frame(0.01f);
    strip->FinishFlight();
    EXPECT_EQ(strip->m_CurrentPosition, 1);
    EXPECT_TRUE(strip->IsAtValidRest());
    // The glide ended with it: later frames keep the strip where it was put.
    Frames(60);
    EXPECT_EQ(strip->m_CurrentPosition, 1);
    EXPECT_TRUE(strip->IsAtValidRest());
}

TEST_F(CipherSlideField2Test, EnteringTheLocationShowsTheInitialPositionAgain)
{
    strip->FinishFlight();
    ASSERT_EQ(strip->m_CurrentPosition, 1);
    map->Deactivate();
    map->Activate();
    EXPECT_EQ(strip->m_CurrentPosition, 0);
    EXPECT_EQ(strip->GetScrollOffset(), 0.0f);
}

// The location left while the strip glides and entered again at once: the strip shows its initial position
// and rests there; the glide it had does not carry it on by itself.
TEST_F(CipherSlideField2Test, AQuickReturnLeavesTheStripAtRestOnItsInitialPosition)
{
    Tap(vec2{400.0f, 340.0f}); // a fling of one symbol forward
    Frame(0.01f);
    ASSERT_NE(strip->GetSpeed(), 0.0f);
    map->Deactivate();
    map->Activate();
    EXPECT_EQ(strip->m_CurrentPosition, 0);
    EXPECT_EQ(strip->GetSpeed(), 0.0f);
    Frames(100, 0.01f);
    EXPECT_EQ(strip->m_CurrentPosition, 0);
    EXPECT_EQ(strip->GetScrollOffset(), 0.0f);
}

TEST_F(CipherSlideField2Test, ValuesOutsideTheirRangesFromAMapAreKeptWithinThem)
{
    Open(StripMap(Property("Initial Position", "12") + Property("Visible Symbols Before", "-4") +
                  Property("Visible Symbols After", "5000")));
    EXPECT_EQ(strip->m_InitialPosition, 2);
    EXPECT_EQ(strip->m_VisibleBefore, 0);
    EXPECT_EQ(strip->m_VisibleAfter, CCipherSlideField2::kMaxVisibleSide);
    EXPECT_EQ(strip->m_CurrentPosition, 2);
}

TEST_F(CipherSlideField2Test, ASaveInTheMiddleLoadsAndTheEnterShowsTheInitialPosition)
{
    strip->FlingForward(1);
    GlideToRest();
    const std::string saved = Save(SaveForm::Binary);
    Open(saved, SaveForm::Binary);
    // The saved position is loaded; entering the location with its root shown starts the strip again.
    EXPECT_EQ(strip->m_CurrentPosition, 0);
    strip->FlingForward(1);
    GlideToRest();
    EXPECT_EQ(strip->m_CurrentPosition, 1);
}

} // namespace MinigameTest
