// The forwarders on their own: the fader's ends and its hiding, the rotator's speed with a duration of 0
// and of a negative one, the line path, and the path walker carrying a frame over segment ends.
#include "minigame_fixture.h"

#include "minigames/framework/forwarders.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace MinigameTest {

using namespace Tovik;

class ForwardersTest : public MinigameFixture {
protected:
    std::shared_ptr<CWidget> piece;

    void SetUp() override
    {
        MinigameFixture::SetUp();
        piece = MakeAs<CWidget>("CWidget", "Piece");
        piece->SetColor(color{0.2f, 0.4f, 0.6f, 1.0f});
    }
};

TEST_F(ForwardersTest, AFaderReachesItsEndValueAndOnlyAFinishedFadeOutHidesAWidget)
{
    struct Case {
        bool fadeIn;
        float duration, dt;
        float alpha;
        bool finished, visible;
    } cases[] = {
        {true, 0.0f, 0.0f, 1.0f, true, true},   // no duration: the end value at the first update
        {false, 0.0f, 0.0f, 0.0f, true, false}, // a fade-out that ends hides the widget
        {false, 2.0f, 1.0f, 0.5f, false, true},  {true, 2.0f, 0.5f, 0.25f, false, true},
        {true, 2.0f, 3.0f, 1.0f, true, true}, // a fade-in never hides
        {false, -1.0f, 0.1f, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fadeIn << " " << c.duration << " " << c.dt);
        piece->SetVisible(true);
        piece->SetColor(color{0.2f, 0.4f, 0.6f, 1.0f});
        CSimpleFader fader(piece, c.fadeIn, c.duration);
        fader.Update(c.dt);
        EXPECT_NEAR(piece->GetColor().a, c.alpha, 1e-5f);
        EXPECT_EQ(piece->GetColor().r, 0.2f);
        EXPECT_EQ(fader.IsFinished(), c.finished);
        EXPECT_EQ(piece->IsVisible(), c.visible);
    }
    // Finish applies the end value whatever time is left.
    CSimpleFader fader(piece, false, 100.0f);
    fader.Finish();
    EXPECT_TRUE(fader.IsFinished());
    EXPECT_EQ(piece->GetColor().a, 0.0f);
}

TEST_F(ForwardersTest, ARotatorTurnsAtItsSpeedAndStopsExactlyOnItsTargetAngle)
{
    piece->SetWorldRotation(10.0f);
    CRotator quick(piece, 30.0f, 0.0f);
    // With no duration it turns at a hundred times the change a second: one frame of 0.01 s ends it.
    EXPECT_EQ(quick.GetSpeed(), 3000.0f);
    quick.Update(0.01f);
    EXPECT_TRUE(quick.IsFinished());
    EXPECT_EQ(piece->GetWorldRotation(), 40.0f);

    CRotator back(piece, -20.0f, 2.0f);
    back.Update(1.0f);
    EXPECT_NEAR(piece->GetWorldRotation(), 30.0f, 1e-4f);
    EXPECT_FALSE(back.IsFinished());
    back.Update(5.0f);
    EXPECT_EQ(piece->GetWorldRotation(), 20.0f);
    EXPECT_TRUE(back.IsFinished());

    // A negative duration turns away from the target: it counts as finished at once and turns nothing.
    CRotator wrong(piece, 45.0f, -1.0f);
    EXPECT_TRUE(wrong.IsFinished());
    wrong.Update(1.0f);
    EXPECT_EQ(piece->GetWorldRotation(), 20.0f);

    CRotator orphan(nullptr, 45.0f, 1.0f);
    EXPECT_TRUE(orphan.IsFinished());
}

TEST_F(ForwardersTest, APathWalkerCarriesTheRestOfAFrameIntoItsNextSegment)
{
    CPathWalker walker(piece);
    walker.AddPath(CLinePath(1.0f, vec2{100.0f, 0.0f}));
    walker.AddPath(CLinePath(2.0f, vec2{0.0f, 0.0f})); // no length: no duration, not queued
    walker.AddPath(CLinePath(2.0f, vec2{0.0f, 50.0f}));
    EXPECT_EQ(walker.GetSegmentCount(), 2u);
    EXPECT_EQ(walker.GetEndLocalPosition(), (vec2{100.0f, 50.0f}));

    walker.Update(1.5f);
    EXPECT_NEAR(piece->GetPosition().x, 100.0f, 1e-4f);
    EXPECT_NEAR(piece->GetPosition().y, 12.5f, 1e-4f);
    EXPECT_EQ(walker.GetSegmentCount(), 1u);
    EXPECT_NEAR(walker.GetEndLocalPosition().y, 50.0f, 1e-4f);
    walker.Finish();
    EXPECT_TRUE(walker.IsFinished());
    EXPECT_NEAR(piece->GetPosition().y, 50.0f, 1e-4f);

    // The largest step ends every segment and returns.
    CPathWalker far(piece);
    for (int i = 0; i < 3; ++i)
        far.AddPath(CLinePath(0.001f, vec2{1.0f, 0.0f}));
    far.Update(std::numeric_limits<float>::max());
    EXPECT_TRUE(far.IsFinished());
    EXPECT_NEAR(piece->GetPosition().x, 103.0f, 1e-3f);
}

TEST(LinePathTest, ALinePathMovesAtConstantSpeedOverItsDuration)
{
    CLinePath path(2.0f, vec2{30.0f, 40.0f});
    EXPECT_EQ(path.GetLength(), 50.0f);
    EXPECT_NEAR(path.GetDuration(), 2.0f, 1e-6f);
    EXPECT_NEAR(path.GetOffset(1.0f).x, 15.0f, 1e-5f);
    EXPECT_NEAR(path.GetOffset(1.0f).y, 20.0f, 1e-5f);
    CLinePath still(2.0f, vec2{0.0f, 0.0f});
    EXPECT_EQ(still.GetDuration(), 0.0f);
    EXPECT_EQ(still.GetOffset(5.0f), (vec2{0.0f, 0.0f}));
}

} // namespace MinigameTest
