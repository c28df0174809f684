// The emission step, the particle update and spawning at set times with a seeded generator: emission
// windows, the carried fraction, the particle limit, a negative frequency, damping, gravity, the shapes and
// direction rules, the spread along the origin's path, world space, and the bounded advance of a run state
// that is far behind.
#include "effects/effect_instance.h"
#include "effects/particle_emission.h"
#include "platform/random.h"
#include "scenario/curve.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace ParticleEmissionTest {

using namespace Tovik;

// An effect of one emitter that emits at once, without end, whose particles stand still and live long.
struct OneEmitter {
    CEffectInstance2D description;
    SEffectRunState state;

    OneEmitter()
    {
        description.m_Emitters.resize(1);
        SEmitterDesc& e = Emitter();
        e.duration = 0.0f;
        e.lifeTime = {100.0f, 100.0f, 100.0f, false, false};
        e.initialSpeed = {0.0f, 0.0f, 0.0f, false, false};
        e.maxParticles = 1000;
        Reset();
    }
    SEmitterDesc& Emitter() { return description.m_Emitters[0]; }
    void Reset()
    {
        description.ResetRunState(state, matrix4{});
        state.alive = true;
        state.stopEmitting = false;
    }
    void Step(float dt) { StepEffect(description, state, {}, matrix4{}, dt); }
    size_t Live() const { return state.emitters[0].motions.size(); }
};

TEST(ParticleEmission, EmissionWindowsAndCounts)
{
    struct Case {
        const char* what;
        float start, duration, frequency;
        int maxParticles;
        // Live particles after each step of 0.05 s.
        std::vector<size_t> live;
    };
    const Case cases[] = {
        // 1.25, 1.5, 1.75 and 2.0 carried before truncation.
        {"frequency 25 gives 1, 1, 1, 2", 0.0f, 0.0f, 25.0f, 1000, {1, 2, 3, 5}},
        {"Max Particles 0 spawns the first step's one only", 0.0f, 0.0f, 25.0f, 0, {1, 1, 1, 1}},
        {"a limit of 2 holds", 0.0f, 0.0f, 100.0f, 2, {2, 2, 2, 2}},
        {"a negative frequency spawns nothing", 0.0f, 0.0f, -50.0f, 1000, {0, 0, 0, 0}},
        {"a frequency of 0 spawns the first step's one", 0.0f, 0.0f, 0.0f, 1000, {1, 1, 1, 1}},
        {"duration 0 never ends", 0.0f, 0.0f, 20.0f, 1000, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"a later window waits for its start", 0.1f, 0.0f, 20.0f, 1000, {0, 1, 2, 3}},
        {"the lowest limit is a limit of 0",
         0.0f,
         0.0f,
         25.0f,
         std::numeric_limits<int>::min(),
         {1, 1, 1, 1}},
        {"the highest limit holds no one back",
         0.0f,
         0.0f,
         20.0f,
         std::numeric_limits<int>::max(),
         {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeedRandomNumbers(7);
        OneEmitter fx;
        fx.Emitter().startOffset = c.start;
        fx.Emitter().duration = c.duration;
        fx.Emitter().particleFrequency = c.frequency;
        fx.Emitter().maxParticles = c.maxParticles;
        fx.Reset();
        for (size_t i = 0; i < c.live.size(); ++i) {
            SCOPED_TRACE(i);
            fx.Step(0.05f);
            EXPECT_EQ(fx.Live(), c.live[i]);
        }
    }
}

TEST(ParticleEmission, WindowFromTwoToThree)
{
    // Start Offset 2, Duration 1, frequency 10: the first particle when t1 reaches 2, then one every second
    // step until t1 passes 3; alive until the last particle has died.
    SeedRandomNumbers(1);
    OneEmitter fx;
    SEmitterDesc& e = fx.Emitter();
    e.startOffset = 2.0f;
    e.duration = 1.0f;
    e.particleFrequency = 10.0f;
    e.lifeTime.value = 0.5f;
    fx.Reset();
    std::vector<int> births;
    size_t before = 0;
    int step = 0;
    while (fx.state.alive && step < 200) {
        fx.Step(0.05f);
        ++step;
        // A step whose count grew had a birth (one whose birth and death meet is not seen; enough here).
        const size_t now = fx.Live();
        if (now > before)
            births.push_back(step);
        before = now;
    }
    ASSERT_FALSE(births.empty());
    // t1 = 2.0 is reached in step 40 (summed steps may round it to the next one).
    EXPECT_NEAR(births.front(), 40, 1);
    EXPECT_LE(births.back(), 61);
    EXPECT_FALSE(fx.state.alive);
    EXPECT_EQ(fx.Live(), 0u);
    EXPECT_GT(step, 61);
    EXPECT_LT(step, 75);
}

TEST(ParticleEmission, StopEmittingDrains)
{
    SeedRandomNumbers(3);
    OneEmitter fx;
    fx.Emitter().particleFrequency = 100.0f;
    fx.Emitter().lifeTime.value = 0.2f;
    fx.Emitter().initialSpeed.value = 10.0f;
    fx.Reset();
    fx.Step(0.05f);
    fx.Step(0.05f);
    const size_t live = fx.Live();
    ASSERT_GT(live, 0u);
    const float y = fx.state.emitters[0].quads[0].y;
    fx.state.stopEmitting = true;
    fx.Step(0.05f);
    EXPECT_LE(fx.Live(), live);
    EXPECT_NE(fx.state.emitters[0].quads[0].y, y);
    for (int i = 0; i < 10; ++i)
        fx.Step(0.05f);
    EXPECT_EQ(fx.Live(), 0u);
    EXPECT_FALSE(fx.state.alive);
}

// One particle at rest put straight into an emitter state.
SEmitterState OneParticle(vec3 velocity, vec2 damping, vec2 gravity, float life = 100.0f)
{
    SEmitterState s;
    s.quads.emplace_back();
    SParticleMotion m;
    m.life = life;
    m.velocity = velocity;
    m.damping = damping;
    m.gravity = gravity;
    m.startColour = {1.0f, 1.0f, 1.0f, 1.0f};
    m.startSize = {10.0f, 10.0f};
    s.motions.push_back(m);
    return s;
}

TEST(ParticleEmission, DampingAndGravity)
{
    struct Case {
        const char* what;
        bool perAxis;
        vec3 velocity;
        vec2 damping, gravity;
        float dt;
        int steps;
        vec3 expected;
    };
    const Case cases[] = {
        {"along the velocity",
         false,
         {3.0f, -4.0f, 0.0f},
         {10.0f, 10.0f},
         {},
         0.1f,
         1,
         {2.151f, -2.869f, 0.0f}},
        {"per axis, limited to the speed",
         true,
         {0.5f, 0.0f, 0.0f},
         {10.0f, 10.0f},
         {},
         0.1f,
         1,
         {0.0f, 0.0f, 0.0f}},
        {"negative damping does nothing",
         true,
         {3.0f, -4.0f, 0.0f},
         {-10.0f, -10.0f},
         {},
         0.1f,
         1,
         {3.0f, -4.0f, 0.0f}},
        {"gravity for a second",
         true,
         {0.0f, 0.0f, 0.0f},
         {},
         {0.0f, 100.0f},
         0.05f,
         20,
         {0.0f, 100.0f, 0.0f}},
        {"z is not damped", true, {0.0f, 0.0f, 2.0f}, {10.0f, 10.0f}, {}, 0.1f, 1, {0.0f, 0.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SEmitterDesc r;
        r.perAxis = c.perAxis;
        SEmitterState s = OneParticle(c.velocity, c.damping, c.gravity);
        for (int i = 0; i < c.steps; ++i)
            UpdateParticles(r, s, c.dt);
        ASSERT_EQ(s.motions.size(), 1u);
        EXPECT_NEAR(s.motions[0].velocity.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(s.motions[0].velocity.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(s.motions[0].velocity.z, c.expected.z, 1e-3f);
    }
    // Semi-implicit: the position moves with the velocity of the same step.
    SEmitterDesc r;
    SEmitterState s = OneParticle({}, {}, {0.0f, 10.0f});
    UpdateParticles(r, s, 0.1f);
    EXPECT_NEAR(s.quads[0].y, 0.1f, 1e-6f);
}

TEST(ParticleEmission, AgeingAndRemoval)
{
    SEmitterDesc r;
    // Life 1 in steps of 0.05: removed in the 20th step counted from the one that spawned it (aged there).
    SEmitterState s = OneParticle({}, {}, {}, 1.0f);
    int steps = 0;
    while (!s.motions.empty() && steps < 30) {
        UpdateParticles(r, s, 0.05f);
        ++steps;
    }
    EXPECT_NEAR(steps, 20, 1);

    // Removing the first of three keeps the other two in order.
    SEmitterState three;
    for (int i = 0; i < 3; ++i) {
        SEmitterState one = OneParticle({}, {}, {}, i == 0 ? 0.01f : 10.0f);
        one.quads[0].x = float(i);
        three.quads.push_back(one.quads[0]);
        three.motions.push_back(one.motions[0]);
    }
    UpdateParticles(r, three, 0.05f);
    ASSERT_EQ(three.quads.size(), 2u);
    EXPECT_EQ(three.quads[0].x, 1.0f);
    EXPECT_EQ(three.quads[1].x, 2.0f);
    EXPECT_EQ(three.motions.size(), 2u);
}

TEST(ParticleEmission, CurvesDriveColourAndSize)
{
    auto two = std::make_shared<CCatmulRomSpline>("", "");
    two->AddPoint({0.0f, 2.0f});
    two->AddPoint({1.0f, 2.0f});
    SEmitterDesc r;
    r.colour.useCurve = true;
    r.colour.curves[1] = two;
    r.size.useCurve = true;
    r.size.curves[0] = two;
    SEmitterState s = OneParticle({}, {}, {});
    s.motions[0].startColour = {0.4f, 0.8f, 0.3f, 0.5f};
    UpdateParticles(r, s, 0.1f);
    const SParticleQuad& q = s.quads[0];
    // An empty slot counts as the factor 1; a factor 2 on green clamps it to 1.
    EXPECT_FLOAT_EQ(q.red, 0.4f);
    EXPECT_FLOAT_EQ(q.green, 1.0f);
    EXPECT_FLOAT_EQ(q.alpha, 0.5f);
    EXPECT_FLOAT_EQ(q.width, 20.0f);
    EXPECT_FLOAT_EQ(q.height, 10.0f);
}

// Spawns n particles of the emitter with the generator seeded, through a fresh context.
SEmitterState Spawn(const SEmitterDesc& r, int n, vec2 movement = {}, matrix4 world = {})
{
    SeedRandomNumbers(11);
    SEmitterState s;
    SSpawnContext context;
    context.originMovement = movement;
    context.world = world;
    context.genMapSize = {200.0f, 100.0f};
    SpawnParticles(r, s, n, context);
    return s;
}

TEST(ParticleSpawning, NothingToSpawnDrawsNothing)
{
    SEmitterDesc r;
    r.shape = kShapeCircle;
    SeedRandomNumbers(11);
    const int first = RandomNumber();
    Spawn(r, 0);
    EXPECT_EQ(RandomNumber(), first);
    EXPECT_TRUE(Spawn(r, -3).motions.empty());
}

TEST(ParticleSpawning, Shapes)
{
    SEmitterDesc line;
    line.shape = kShapeLine;
    line.fieldSize = {100.0f, 0.0f};
    for (const SParticleQuad& q : Spawn(line, 200).quads) {
        EXPECT_EQ(q.y, 0.0f);
        EXPECT_GE(q.x, -50.0f);
        EXPECT_LT(q.x, 50.0f);
    }

    // A circle takes half the diagonal as its radius.
    SEmitterDesc circle;
    circle.shape = kShapeCircle;
    circle.fieldSize = {30.0f, 40.0f};
    circle.emitOnEdge = true;
    for (const SParticleQuad& q : Spawn(circle, 100).quads)
        EXPECT_NEAR(std::hypot(q.x, q.y), 25.0f, 1e-3f);
    circle.emitOnEdge = false;
    for (const SParticleQuad& q : Spawn(circle, 100).quads)
        EXPECT_LE(std::hypot(q.x, q.y), 25.0f + 1e-3f);

    SEmitterDesc ellipse;
    ellipse.shape = kShapeEllipse;
    ellipse.fieldSize = {100.0f, 40.0f};
    ellipse.emitOnEdge = true;
    for (const SParticleQuad& q : Spawn(ellipse, 100).quads)
        EXPECT_NEAR((q.x / 50.0f) * (q.x / 50.0f) + (q.y / 20.0f) * (q.y / 20.0f), 1.0f, 1e-3f);

    // The rectangle's outline: each edge in proportion to its length, so about two thirds on top and bottom.
    SEmitterDesc box;
    box.shape = kShapeRectangle;
    box.fieldSize = {100.0f, 50.0f};
    box.emitOnEdge = true;
    int horizontal = 0, vertical = 0;
    for (const SParticleQuad& q : Spawn(box, 3000).quads) {
        const bool onTopOrBottom = std::fabs(std::fabs(q.y) - 25.0f) < 1e-3f && std::fabs(q.x) <= 50.0f;
        const bool onSide = std::fabs(std::fabs(q.x) - 50.0f) < 1e-3f && std::fabs(q.y) <= 25.0f;
        EXPECT_TRUE(onTopOrBottom || onSide);
        horizontal += onTopOrBottom;
        vertical += onSide && !onTopOrBottom;
    }
    EXPECT_NEAR(double(horizontal) / 3000.0, 2.0 / 3.0, 0.04);
    EXPECT_NEAR(double(vertical) / 3000.0, 1.0 / 3.0, 0.04);
    box.emitOnEdge = false;
    for (const SParticleQuad& q : Spawn(box, 200).quads) {
        EXPECT_LE(std::fabs(q.x), 50.0f);
        EXPECT_LE(std::fabs(q.y), 25.0f);
    }

    // The hit-map shape without a GenMap file spreads the particles over the GenMap size.
    SEmitterDesc genMap;
    genMap.shape = kShapeHitMap;
    float maxX = 0.0f, maxY = 0.0f;
    for (const SParticleQuad& q : Spawn(genMap, 500).quads) {
        EXPECT_LE(std::fabs(q.x), 100.0f);
        EXPECT_LE(std::fabs(q.y), 50.0f);
        maxX = std::max(maxX, std::fabs(q.x));
        maxY = std::max(maxY, std::fabs(q.y));
    }
    EXPECT_GT(maxX, 90.0f);
    EXPECT_GT(maxY, 45.0f);
}

TEST(ParticleSpawning, DirectionsAndPath)
{
    struct Case {
        const char* what;
        int shape, type;
        vec2 field;
        float angle;
        vec2 expected;
    };
    const float pi = 3.14159265f;
    const Case cases[] = {
        {"a point uses the angle whatever its type", kShapePoint, kDirectionOutward, {}, 0.0f, {0.0f, 1.0f}},
        {"a point turned by a quarter", kShapePoint, kDirectionInward, {}, pi / 2, {-1.0f, 0.0f}},
        {"outward from a spawn point at the origin is still",
         kShapeLine,
         kDirectionOutward,
         {0.0f, 0.0f},
         0.0f,
         {}},
        {"an unknown type goes along y", kShapeLine, 7, {10.0f, 0.0f}, 0.0f, {0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SEmitterDesc r;
        r.shape = c.shape;
        r.initialDirectionType = c.type;
        r.fieldSize = c.field;
        r.initialDirection.value = c.angle;
        const SEmitterState s = Spawn(r, 1);
        EXPECT_NEAR(s.motions[0].velocity.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(s.motions[0].velocity.y, c.expected.y, 1e-5f);
    }
    // Outward and inward on a circle's edge point along and against the spawn offset.
    SEmitterDesc ring;
    ring.shape = kShapeCircle;
    ring.fieldSize = {0.0f, 20.0f};
    ring.initialSpeed.value = 2.0f;
    for (int type : {kDirectionOutward, kDirectionInward}) {
        ring.initialDirectionType = type;
        const SEmitterState s = Spawn(ring, 20);
        for (size_t i = 0; i < s.quads.size(); ++i) {
            const float sign = type == kDirectionOutward ? 1.0f : -1.0f;
            EXPECT_NEAR(s.motions[i].velocity.x, sign * s.quads[i].x / 10.0f * 2.0f, 1e-4f);
            EXPECT_NEAR(s.motions[i].velocity.y, sign * s.quads[i].y / 10.0f * 2.0f, 1e-4f);
        }
    }
    // Particles of one step are spread along the origin's path.
    SEmitterDesc point;
    const SEmitterState moved = Spawn(point, 2, {10.0f, 0.0f});
    EXPECT_FLOAT_EQ(moved.quads[0].x, 0.0f);
    EXPECT_FLOAT_EQ(moved.quads[1].x, 5.0f);
}

TEST(ParticleSpawning, RandomParametersAndWorldSpace)
{
    SEmitterDesc grey;
    grey.colour.useRandom = true;
    grey.colour.proportionalRandom = true;
    grey.colour.min = {0.0f, 0.0f, 0.0f, 0.0f};
    grey.colour.max = {1.0f, 1.0f, 1.0f, 1.0f};
    for (const SParticleQuad& q : Spawn(grey, 50).quads) {
        EXPECT_EQ(q.red, q.green);
        EXPECT_EQ(q.green, q.blue);
        EXPECT_EQ(q.blue, q.alpha);
    }
    SEmitterDesc life;
    life.lifeTime = {1.0f, 2.0f, 3.0f, true, false};
    for (const SParticleMotion& m : Spawn(life, 50).motions) {
        EXPECT_GE(m.life, 2.0f);
        EXPECT_LT(m.life, 3.0f);
    }
    // World space: the position through the whole matrix, the velocity and sizes through its rotation and
    // scale.
    SEmitterDesc world;
    world.worldSpace = true;
    world.initialSpeed.value = 1.0f;
    world.size.value = {4.0f, 2.0f};
    matrix4 m;
    m.m[0] = 0.0f;
    m.m[1] = 2.0f;
    m.m[4] = -2.0f;
    m.m[5] = 0.0f;
    m.m[12] = 100.0f;
    m.m[13] = 50.0f;
    const SEmitterState s = Spawn(world, 1, {}, m);
    EXPECT_FLOAT_EQ(s.quads[0].x, 100.0f);
    EXPECT_FLOAT_EQ(s.quads[0].y, 50.0f);
    EXPECT_NEAR(s.motions[0].velocity.x, -2.0f, 1e-5f);
    EXPECT_NEAR(s.motions[0].velocity.y, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(s.quads[0].width, -4.0f);
    EXPECT_FLOAT_EQ(s.quads[0].height, 8.0f);
}

TEST(ParticleAdvance, StepsOfAtMostAFifth)
{
    struct Case {
        const char* what;
        float dt;
        float time;
    };
    const Case cases[] = {
        {"0.12 s runs 0.05, 0.05 and 0.02", 0.12f, 0.12f},
        {"exactly 0.05 runs one step", 0.05f, 0.05f},
        {"0 runs one empty step", 0.0f, 0.0f},
        {"a negative step goes back", -0.03f, -0.03f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneEmitter fx;
        fx.description.Advance(fx.state, matrix4{}, c.dt);
        EXPECT_NEAR(fx.state.time, c.time, 1e-5f);
    }
    // The first advance after a reset reports the change; the next does not, until the description changes.
    OneEmitter fx;
    EXPECT_TRUE(fx.description.Advance(fx.state, matrix4{}, 0.01f));
    EXPECT_FALSE(fx.description.Advance(fx.state, matrix4{}, 0.01f));
    fx.description.AppendEmitterDesc();
    EXPECT_TRUE(fx.description.Advance(fx.state, matrix4{}, 0.01f));
    EXPECT_EQ(fx.state.emitters.size(), 2u);
}

TEST(ParticleAdvance, FarBehindJumpsToItsSteadyState)
{
    // Huge, unending and damaged frame times and start offsets end at once and leave the effect as it
    // would stand after long play: frequency 10, life 1, so about ten particles alive.
    const float cases[] = {1.0e3f,
                           2.1e6f,
                           1.0e30f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (float dt : cases) {
        SCOPED_TRACE(dt);
        SeedRandomNumbers(5);
        OneEmitter fx;
        fx.Emitter().lifeTime.value = 1.0f;
        const auto start = std::chrono::steady_clock::now();
        fx.description.Advance(fx.state, matrix4{}, dt);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_TRUE(fx.state.alive);
        if (std::isfinite(dt)) {
            EXPECT_NEAR(double(fx.Live()), 10.0, 2.0);
            EXPECT_GT(fx.state.time, 0.0f);
        } else {
            EXPECT_EQ(fx.state.time, 0.0f);
        }
    }
    // The start offset read from a file is bounded the same way.
    for (float offset :
         {1.0e9f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(offset);
        OneEmitter fx;
        fx.Emitter().lifeTime.value = 1.0f;
        fx.description.m_OffsetStartTime = offset;
        fx.description.Prewarm(fx.state, matrix4{});
        EXPECT_LE(fx.state.time, CEffectInstance2D::kMaxOffsetStart);
        EXPECT_TRUE(fx.state.alive);
    }
    // An emitter whose window ended long ago is over after a jump.
    OneEmitter ended;
    ended.Emitter().duration = 1.0f;
    ended.Emitter().lifeTime.value = 1.0f;
    ended.description.Advance(ended.state, matrix4{}, 1.0e6f);
    EXPECT_FALSE(ended.state.alive);
    EXPECT_EQ(ended.Live(), 0u);
}

TEST(ParticleAdvance, OriginMovementIsInTheEffectsAxes)
{
    // The effect turned by a quarter (its x axis along the scene's y) moves by (0, 10): in its own axes a
    // move of 10 along x, along which the two particles of the step are spread.
    OneEmitter fx;
    fx.Emitter().particleFrequency = 40.0f;
    matrix4 w;
    fx.description.Advance(fx.state, w, 0.0f);
    fx.state.emitters[0] = {};
    w.m[0] = 0.0f;
    w.m[1] = 1.0f;
    w.m[4] = -1.0f;
    w.m[5] = 0.0f;
    w.m[13] = 10.0f;
    fx.description.Advance(fx.state, w, 0.05f);
    const auto& quads = fx.state.emitters[0].quads;
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(quads[1].x, 5.0f, 1e-4f);
    EXPECT_NEAR(quads[1].y, 0.0f, 1e-4f);
}

} // namespace ParticleEmissionTest
