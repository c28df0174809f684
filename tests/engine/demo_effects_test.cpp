// The garden's living decoration played through the real shell with real clicks: the stars twinkling in
// the night sky, the sparkles a click on the apple tree bursts out of its crown, the gate sign swinging on
// its springs after a click and coming back to rest, the banner waving over the shed door, and the
// fireflies around the lantern, which start when it is lit and go on after a restart.
#include "demo_fixture.h"

#include "effects/cloth_waves.h"
#include "effects/particle_effect.h"
#include "effects/physics_body.h"
#include "gfx/gfx_particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Tovik;

namespace {

struct DemoEffectsTest : DemoTest::DemoFixture {
    std::shared_ptr<CParticleEffect2D> Effect(const char* name) const
    {
        return InGarden<CParticleEffect2D>(name);
    }
    std::shared_ptr<CPhysicsObject2D> Sign() const { return InGarden<CPhysicsObject2D>("GateSign"); }
    std::shared_ptr<CPhysicsBodyPoint2D> SignBody() const
    {
        return InGarden<CPhysicsBodyPoint2D>("GateSign.PhysicsBody.Body");
    }
    // The screen positions of the effect's live particles, in the order of its emitters (the demo's
    // emitters draw around the effect's own position).
    static std::vector<vec2> Particles(CParticleEffect2D& effect)
    {
        std::vector<vec2> out;
        const vec2 origin = effect.GetWorldPosition();
        for (const SEmitterState& emitter : effect.GetRunState().emitters)
            for (const SParticleQuad& quad : emitter.quads)
                out.push_back(origin + vec2{quad.x, quad.y});
        return out;
    }
    // Lights the lantern the way a player does, at the saved stage with the candle from the workbench and
    // the matches from the toolbox in the bar: the candle goes into the lantern's holder and the matches
    // light it.
    void LightTheLantern()
    {
        ASSERT_NO_FATAL_FAILURE(Use(Item("Candle"), 480, 495));
        ASSERT_EQ(Holder()->GetInsertedItem(), Item("Candle"));
        ASSERT_NO_FATAL_FAILURE(Use(Item("Matches"), 480, 445));
        ASSERT_EQ(Lantern()->GetCurrentState(), "Lit");
    }
    // The fireflies play without end, have particles on screen around the lantern, and the particles move.
    void ExpectTheFirefliesAroundTheLantern()
    {
        std::shared_ptr<CParticleEffect2D> fireflies = Effect("LanternFireflies");
        ASSERT_TRUE(fireflies && Lantern());
        EXPECT_TRUE(fireflies->IsPlaying());
        EXPECT_TRUE(fireflies->IsEmitting());
        Play(3.0);
        const std::vector<vec2> before = Particles(*fireflies);
        ASSERT_FALSE(before.empty()) << "the fireflies are out";
        // The swarm hangs over the lantern; a firefly is born in the effect's 400 x 160 field and drifts
        // at most 14 px a second for at most 5 s, its quad at most 12 px wide.
        const vec2 lantern = Lantern()->GetWorldPosition();
        const vec2 swarm = fireflies->GetWorldPosition();
        EXPECT_LT(std::fabs(swarm.x - lantern.x), 1.0f);
        EXPECT_LT(std::fabs(swarm.y - lantern.y), 40.0f);
        for (const vec2& at : before) {
            EXPECT_LE(std::fabs(at.x - swarm.x), 200.0f + 14.0f * 5.0f + 12.0f) << at.x;
            EXPECT_LE(std::fabs(at.y - swarm.y), 80.0f + 14.0f * 5.0f + 12.0f) << at.y;
        }
        Play(0.5);
        EXPECT_NE(Particles(*fireflies), before) << "they drift";
        Play(20.0);
        EXPECT_TRUE(fireflies->IsPlaying()) << "they do not die out";
        EXPECT_GT(fireflies->GetParticleCount(), size_t(0));
    }
};

TEST_F(DemoEffectsTest, TheNightSkyTwinklesFromTheStartAndKeepsEmitting)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    std::shared_ptr<CParticleEffect2D> sky = Effect("NightTwinkle");
    ASSERT_TRUE(sky);
    ASSERT_TRUE(sky->IsPlaying());
    EXPECT_GT(sky->GetParticleCount(), size_t(0)) << "the sky is already full when the garden opens";
    ASSERT_EQ(sky->GetEmitterDrawables().size(), size_t(1));
    // The stars come and go, each within four seconds: eight seconds on, every one shining was born since,
    // and the sky is never empty meanwhile.
    for (int second = 0; second < 8; ++second) {
        Play(1.0);
        EXPECT_GT(sky->GetParticleCount(), size_t(0)) << "second " << second;
        for (const vec2& at : Particles(*sky)) {
            EXPECT_TRUE(at.x > 20.0f && at.x < 820.0f) << at.x;
            EXPECT_TRUE(at.y > 25.0f && at.y < 235.0f) << at.y;
        }
    }
    for (const SEmitterState& emitter : sky->GetRunState().emitters)
        for (const SParticleMotion& motion : emitter.motions)
            EXPECT_LT(motion.age, 8.0f) << "a star of the first frame still shines";
    // The fireflies wait for the lantern.
    std::shared_ptr<CParticleEffect2D> fireflies = Effect("LanternFireflies");
    ASSERT_TRUE(fireflies);
    EXPECT_FALSE(fireflies->IsPlaying());
    EXPECT_EQ(fireflies->GetParticleCount(), size_t(0));
}

TEST_F(DemoEffectsTest, EachClickOnTheAppleTreeBurstsIntoSparklesThatDieOut)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    std::shared_ptr<CParticleEffect2D> burst = Effect("TreeSparkles");
    ASSERT_TRUE(burst);
    EXPECT_FALSE(burst->IsPlaying());
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        Click(160, 420);
        Play(0.15);
        EXPECT_EQ(RemarkKey(), "GARDEN_TREE_REMARK");
        EXPECT_TRUE(burst->IsPlaying());
        const size_t sparks = burst->GetParticleCount();
        EXPECT_GT(sparks, size_t(10)) << "the sparkles burst out at once";
        Play(0.5);
        EXPECT_LE(burst->GetParticleCount(), sparks) << "no more are born";
        Play(1.5);
        EXPECT_FALSE(burst->IsPlaying()) << "the burst is over";
        EXPECT_EQ(burst->GetParticleCount(), size_t(0));
        Play(3.0);
    }
}

TEST_F(DemoEffectsTest, TheGateSignSwingsOnItsSpringsWhenClickedAndComesBackToRest)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    std::shared_ptr<CPhysicsObject2D> sign = Sign();
    std::shared_ptr<CPhysicsBodyPoint2D> body = SignBody();
    ASSERT_TRUE(sign && body);
    ASSERT_EQ(sign->GetBody(), body);
    EXPECT_EQ(body->GetJointCount(), size_t(2));
    const vec2 rest = sign->GetWorldPosition();
    EXPECT_FALSE(body->IsAwake()) << "a sign nobody touched hangs still";

    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        Click(int(rest.x), int(rest.y) + 16);
        float farthest = 0.0f;
        bool crossed = false;
        int frames = 0;
        for (; frames < 900 && (frames < 5 || body->IsAwake()); ++frames) {
            Play(1.0 / 60);
            const vec2 at = sign->GetWorldPosition();
            farthest = std::max(farthest, std::hypot(at.x - rest.x, at.y - rest.y));
            crossed = crossed || at.x < rest.x - 2.0f;
            ASSERT_LT(std::hypot(at.x - rest.x, at.y - rest.y), 60.0f) << "frame " << frames;
        }
        EXPECT_GT(farthest, 10.0f) << "the click pushed the sign";
        EXPECT_TRUE(crossed) << "it swings back past where it hung";
        EXPECT_FALSE(body->IsAwake()) << "the swing dies down within " << frames << " frames";
        EXPECT_NEAR(sign->GetWorldPosition().x, rest.x, 0.5f);
        EXPECT_NEAR(sign->GetWorldPosition().y, rest.y, 0.5f);
    }
    EXPECT_EQ(RemarkKey(), "") << "the sign is no item target";
}

TEST_F(DemoEffectsTest, TheBannerOverTheShedDoorWavesWhileItsRodStaysStill)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    std::shared_ptr<CCloth2D> banner = InGarden<CCloth2D>("Banner");
    ASSERT_TRUE(banner);
    ASSERT_TRUE(banner->GetVertexImage()) << "the banner's grid is regular";
    const std::vector<std::vector<float>>& points = banner->GetWavePoints();
    ASSERT_EQ(points.size(), size_t(16)) << "eight rows, each with its two ends";
    std::vector<vec2> previous = banner->GetCurrentPositions();
    float widest = 0.0f;
    int moved = 0;
    for (int frame = 0; frame < 90; ++frame) {
        Play(1.0 / 60);
        const std::vector<vec2>& now = banner->GetCurrentPositions();
        ASSERT_EQ(now.size(), points.size());
        if (now != previous)
            ++moved;
        for (size_t i = 0; i < now.size(); ++i) {
            const float rest = points[i][0], swing = std::fabs(now[i].x - rest);
            EXPECT_FLOAT_EQ(now[i].y, points[i][1]) << "point " << i << " sways sideways only";
            EXPECT_LE(swing, 5.0f * points[i][1] / banner->m_Height + 1e-3f) << "point " << i;
            if (points[i][1] == 0.0f) {
                EXPECT_FLOAT_EQ(swing, 0.0f) << "the rod stays on the wall";
            }
            widest = std::max(widest, swing);
        }
        previous = now;
    }
    EXPECT_EQ(moved, 90) << "the banner moves every frame";
    EXPECT_GT(widest, 3.0f) << "its hem swings visibly";
}

// The lit lantern ends the game: the fireflies come out with the closing cutscene and stay round the
// lantern while the closing plate is shown, and they come back when the player walks into the shed and out.
TEST_F(DemoEffectsTest, TheFirefliesReturnWhenTheLanternIsLitAndStayToTheEnd)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CageOpen));
    ASSERT_TRUE(Effect("LanternFireflies"));
    ASSERT_NO_FATAL_FAILURE(LightTheLantern());
    ASSERT_NO_FATAL_FAILURE(ExpectTheFirefliesAroundTheLantern());

    // They stay through the closing cutscene and behind the closing plate, which ends the game.
    Play(6.0);
    ASSERT_TRUE(In<CWidget>("Garden", "Garden.GardenScene.EndPlate")->IsVisibleInTree());
    ASSERT_EQ(Lantern()->GetCurrentState(), "Lit");
    ASSERT_NO_FATAL_FAILURE(ExpectTheFirefliesAroundTheLantern());
    ASSERT_NO_FATAL_FAILURE(LeaveByTheClosingPlate());
    EXPECT_TRUE(Quit());
}

TEST_F(DemoEffectsTest, TheFirefliesStayAwayFromAColdLanternAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(2.0);
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(3.0);
    ASSERT_TRUE(Effect("LanternFireflies") && Effect("NightTwinkle"));
    EXPECT_FALSE(Effect("LanternFireflies")->IsPlaying());
    EXPECT_EQ(Effect("LanternFireflies")->GetParticleCount(), size_t(0));
    EXPECT_TRUE(Effect("NightTwinkle")->IsPlaying()) << "the sky twinkles on every entry";
    EXPECT_GT(Effect("NightTwinkle")->GetParticleCount(), size_t(0));
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

} // namespace
