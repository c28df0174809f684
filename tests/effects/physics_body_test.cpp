// Spring physics: steps against values worked out by hand (the fixed 1/60 step, either end of a joint, the
// force pass), the rest length taken once, sleep and waking, the mass and its inverse, several bodies, a
// joint loaded before its object, a long swing that settles, and the force-impulse action from a map.
#include "effects/physics_actions.h"
#include "effects/physics_body.h"
#include "effects/physics_fixture.h"
#include "reflection/property.h"
#include "support/update_walk_setting.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace PhysicsBodyTest {

using namespace Tovik;
using namespace TovikTest;
using PhysicsTest::EffectsMapTest;

constexpr int kMap = 61;

std::string G(int n)
{
    return Guid(kMap, n, 8600);
}

// A physics object with its body inside the "PhysicsBody" folder.
std::string Body(const std::string& name, int n, const std::string& position,
                 const std::string& bodyProperties = "")
{
    return Object(name, "CPhysicsObject2D", G(n), Property("Position", position),
                  Object("PhysicsBody", "CHierarchyObject", G(n + 1), "",
                         Object("Body", "CPhysicsBodyPoint2D", G(n + 2), bodyProperties)));
}

std::string Joint(const std::string& name, int n, const std::string& a, const std::string& b,
                  const std::string& properties)
{
    std::string nodes;
    if (!a.empty())
        nodes += Property("Node A", a);
    if (!b.empty())
        nodes += Property("Node B", b);
    return Object(name, "CSpringJoint2D", G(n), nodes + properties);
}

std::string Root(const std::string& children)
{
    return Object("Root", "CHierarchyRoot", G(1), "", children);
}

class PhysicsBodyTest : public EffectsMapTest {
protected:
    std::shared_ptr<CPhysicsBodyPoint2D> PointBody(const std::string& object)
    {
        return Find<CPhysicsBodyPoint2D>(object + ".PhysicsBody.Body");
    }
};

TEST_F(PhysicsBodyTest, AStretchedSpringPullsEitherEndBackAlongItsAxis)
{
    // The spring is 100 long and rests at 90; whichever end the body is, the first step leaves it where it
    // is and gives it a velocity of F / 60 = -20 / 60 towards the other end, the second moves it by that
    // velocity over 1/60 s and adds (-20 + 1/3) / 60 (the damping slows it).
    struct Case {
        const char* name;
        const char* anchor;
        bool bodyIsNodeA;
        vec2 towards; // unit vector from the body to the anchor
    } cases[] = {
        {"body at end B, anchor to the left", "0:0", false, {-1, 0}},
        {"body at end A, anchor to the left", "0:0", true, {-1, 0}},
        {"body at end B, anchor above", "100:-100", false, {0, -1}},
        {"body at end A, anchor to the right", "200:0", true, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string spring = Property("Init rest from position", "0") + Property("x0", "90");
        Load(Root(Object("Anchor", "CPanel", G(10), Property("Position", c.anchor)) +
                  Body("Sign", 20, "100:0") +
                  (c.bodyIsNodeA ? Joint("Spring", 30, G(20), G(10), spring)
                                 : Joint("Spring", 30, G(10), G(20), spring))));
        auto sign = Find<CPhysicsObject2D>("Sign");
        auto body = PointBody("Sign");
        ASSERT_TRUE(sign && body);
        ASSERT_EQ(body->GetJointCount(), 1u);
        EXPECT_TRUE(body->IsAwake());
        const vec2 start = sign->GetWorldPosition();

        map->Update(1.0f / 60.0f);
        EXPECT_NEAR(sign->GetWorldPosition().x, start.x, 1e-4f);
        EXPECT_NEAR(sign->GetWorldPosition().y, start.y, 1e-4f);
        EXPECT_NEAR(body->m_Velocity.x, c.towards.x * 0.333333f, 1e-5f);
        EXPECT_NEAR(body->m_Velocity.y, c.towards.y * 0.333333f, 1e-5f);

        map->Update(1.0f / 60.0f);
        EXPECT_NEAR(sign->GetWorldPosition().x, start.x + c.towards.x * 0.0055556f, 1e-5f);
        EXPECT_NEAR(sign->GetWorldPosition().y, start.y + c.towards.y * 0.0055556f, 1e-5f);
        EXPECT_NEAR(body->m_Velocity.x, c.towards.x * 0.661111f, 1e-5f);
        EXPECT_NEAR(body->m_Velocity.y, c.towards.y * 0.661111f, 1e-5f);
        map->Shutdown();
        map.reset();
    }
}

TEST_F(PhysicsBodyTest, AFrameStepsTheFixedStepsItsTimeHoldsAndAPausedFrameNone)
{
    const std::string spring = Property("Init rest from position", "0") + Property("x0", "90");
    Load(Root(Object("Anchor", "CPanel", G(10), "") + Body("Sign", 20, "100:0") +
              Joint("Spring", 30, G(10), G(20), spring)));
    auto body = PointBody("Sign");
    ASSERT_TRUE(body);
    map->Update(0.0f);
    EXPECT_EQ(body->m_Velocity.x, 0.0f) << "a paused frame does not step";
    map->Update(1.0f / 120.0f);
    EXPECT_EQ(body->m_Velocity.x, 0.0f) << "half a step waits for the next frame";
    map->Update(1.0f / 120.0f);
    EXPECT_NEAR(body->m_Velocity.x, -0.333333f, 1e-5f) << "two half steps make one";

    // A long frame runs at most ten steps: the same as ten frames of 1/60 s.
    map->Shutdown();
    Load(Root(Object("Anchor", "CPanel", G(10), "") + Body("Sign", 20, "100:0") +
              Joint("Spring", 30, G(10), G(20), spring)));
    auto stalled = PointBody("Sign");
    map->Update(0.5f);
    const float afterStall = stalled->m_Velocity.x;
    map->Shutdown();
    Load(Root(Object("Anchor", "CPanel", G(10), "") + Body("Sign", 20, "100:0") +
              Joint("Spring", 30, G(10), G(20), spring)));
    auto steady = PointBody("Sign");
    for (int i = 0; i < 10; ++i)
        map->Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(afterStall, steady->m_Velocity.x);
}

// A pushed sign swings the same at 60 and at 120 frames a second: the simulation follows time, not frames.
TEST_F(PhysicsBodyTest, ASwingIsTheSameAtSixtyAndAHundredAndTwentyFramesASecond)
{
    std::vector<float> positions[2];
    const int rates[2] = {60, 120};
    for (int r = 0; r < 2; ++r) {
        if (map)
            map->Shutdown();
        Load(Root(Object("Anchor", "CPanel", G(10), "") + Body("Sign", 20, "0:150") +
                  Joint("Spring", 30, G(10), G(20), "")));
        auto sign = Find<CPhysicsObject2D>("Sign");
        ASSERT_TRUE(sign);
        sign->AddForce({0.0f, 3000.0f});
        const int perSample = rates[r] / 10;
        for (int frame = 1; frame <= rates[r] * 2; ++frame) {
            map->Update(1.0f / static_cast<float>(rates[r]));
            if (frame % perSample == 0)
                positions[r].push_back(sign->GetWorldPosition().y);
        }
    }
    ASSERT_EQ(positions[0].size(), positions[1].size());
    float largest = 0.0f;
    for (size_t i = 0; i < positions[0].size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(positions[0][i], positions[1][i], 1e-3f);
        largest = std::max(largest, std::fabs(positions[0][i] - 150.0f));
    }
    EXPECT_GT(largest, 10.0f) << "the sign swung";
}

TEST_F(PhysicsBodyTest, APushedSignSwingsAndSettlesAtItsRestAndFallsAsleep)
{
    Load(Root(Object("Anchor", "CPanel", G(10), "") + Body("Sign", 20, "0:150") +
              Joint("Spring", 30, G(10), G(20), "")));
    auto sign = Find<CPhysicsObject2D>("Sign");
    auto body = PointBody("Sign");
    auto spring = Find<CSpringJoint2D>("Spring");
    ASSERT_TRUE(sign && body && spring);
    EXPECT_FLOAT_EQ(spring->m_x0, 150.0f);
    sign->AddForce({0.0f, 3000.0f});
    float farthest = 0.0f;
    int frames = 0;
    for (; frames < 3600 && body->IsAwake(); ++frames) {
        map->Update(1.0f / 60.0f);
        farthest = std::max(farthest, std::fabs(sign->GetWorldPosition().y - 150.0f));
        ASSERT_LT(std::fabs(sign->GetWorldPosition().y - 150.0f), 100.0f) << "frame " << frames;
    }
    EXPECT_GT(farthest, 10.0f) << "the push moved the sign";
    EXPECT_FALSE(body->IsAwake()) << "the swing dies down";
    // The body sleeps once its speed is below 0.001 and the spring's pull in a step would not take it past
    // that speed: within 0.001 / (k dt) = 0.03 units of its rest.
    EXPECT_NEAR(sign->GetWorldPosition().y, 150.0f, 0.03f);
    EXPECT_NEAR(sign->GetWorldPosition().x, 0.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, TheRestLengthIsTakenOnceFromThePositionsThatResolve)
{
    struct Case {
        const char* name;
        std::string a, b;
        float x0;
    } cases[] = {
        {"both ends", G(10), G(20), 100.0f},
        {"only Node B: from the joint itself", "", G(20), std::sqrt(100.0f * 100.0f + 50.0f * 50.0f)},
        {"only Node A: from the joint itself", G(10), "", 50.0f},
        {"neither: the stored value", "", "", 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(Root(Object("Anchor", "CPanel", G(10), "") + Body("Sign", 20, "100:0") +
                  Joint("Spring", 30, c.a, c.b, Property("x0", "7") + Property("Position", "0:50"))));
        auto spring = Find<CSpringJoint2D>("Spring");
        ASSERT_TRUE(spring);
        EXPECT_NEAR(spring->m_x0, c.x0, 1e-3f);
        EXPECT_TRUE(spring->m_Initialized);
        map->Shutdown();
        map.reset();
    }

    // A saved map keeps the rest length it took: the sign moved away does not change it on the next load.
    Load(Root(Object("Anchor", "CPanel", G(10), "") + Body("Sign", 20, "100:0") +
              Joint("Spring", 30, G(10), G(20), "")));
    Find<CPhysicsObject2D>("Sign")->SetPosition({300.0f, 0.0f});
    const std::string saved = PhysicsTest::SavePhysicsMap(map);
    map->Shutdown();
    map.reset();
    LoadText(saved);
    auto spring = Find<CSpringJoint2D>("Spring");
    ASSERT_TRUE(spring);
    EXPECT_FLOAT_EQ(spring->m_x0, 100.0f);
}

TEST_F(PhysicsBodyTest, AJointBeforeItsObjectInTheMapStillWorks)
{
    const std::string spring = Property("Init rest from position", "0") + Property("x0", "90");
    Load(Root(Object("Anchor", "CPanel", G(10), "") + Joint("Spring", 30, G(10), G(20), spring) +
              Body("Sign", 20, "100:0")));
    auto body = PointBody("Sign");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->GetJointCount(), 1u);
    map->Update(1.0f / 60.0f);
    EXPECT_NEAR(body->m_Velocity.x, -0.333333f, 1e-5f);
}

TEST_F(PhysicsBodyTest, TheForcePassMovesWithTheOldVelocityAndOneShotForcesActOnce)
{
    Load(Root(Body("Free", 20, "10:10", Property("Mass", "2"))));
    auto free = Find<CPhysicsObject2D>("Free");
    auto body = PointBody("Free");
    ASSERT_TRUE(free && body);
    EXPECT_FLOAT_EQ(body->GetInverseMass(), 0.5f) << "the stored mass counts from the load on";
    free->AddForce({60.0f, 30.0f});
    map->Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(free->GetWorldPosition().x, 10.0f);
    EXPECT_NEAR(body->m_Velocity.x, 0.5f, 1e-6f);
    EXPECT_NEAR(body->m_Velocity.y, 0.25f, 1e-6f);
    // No force left and no joint: nothing moves the body any more.
    map->Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(free->GetWorldPosition().x, 10.0f);
    EXPECT_NEAR(body->m_Velocity.x, 0.5f, 1e-6f);

    // A constant force acts in every step: the position follows the velocity of the step before.
    free->AddConstantForce({120.0f, 0.0f});
    map->Update(1.0f / 60.0f);
    EXPECT_NEAR(free->GetWorldPosition().x, 10.0f + 0.5f / 60.0f, 1e-5f);
    EXPECT_NEAR(body->m_Velocity.x, 1.5f, 1e-5f);
    map->Update(1.0f / 60.0f);
    EXPECT_NEAR(free->GetWorldPosition().x, 10.0f + 2.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(body->m_Velocity.x, 2.5f, 1e-5f);

    float position = 1.0f, velocity = 2.0f;
    IntegrateAxis(3.0f, 0.5f, &position, &velocity);
    EXPECT_FLOAT_EQ(position, 2.0f);
    EXPECT_FLOAT_EQ(velocity, 3.5f);
}

TEST_F(PhysicsBodyTest, ABodyFallsAsleepBelowTheSpeedLimitAndAForceWakesIt)
{
    Load(Root(Body("Free", 20, "0:0")));
    auto free = Find<CPhysicsObject2D>("Free");
    auto body = PointBody("Free");
    ASSERT_TRUE(free && body);
    EXPECT_TRUE(body->IsAwake()) << "every body is awake after a load in the game";

    // A zero push on a body at rest: it wakes, steps once and sleeps again.
    map->Update(1.0f / 60.0f);
    EXPECT_FALSE(body->IsAwake());
    free->AddForce({0.0f, 0.0f});
    EXPECT_TRUE(body->IsAwake());
    map->Update(1.0f / 60.0f);
    EXPECT_FALSE(body->IsAwake());

    // A constant force too weak for the limit: one step to 0.0005 per second, then asleep, and a sleeping
    // body ignores it.
    free->AddConstantForce({0.03f, 0.0f});
    map->Update(1.0f / 60.0f);
    EXPECT_FALSE(body->IsAwake());
    EXPECT_NEAR(body->m_Velocity.x, 0.0005f, 1e-7f);
    map->Update(1.0f / 60.0f);
    EXPECT_NEAR(body->m_Velocity.x, 0.0005f, 1e-7f);
    // The end of a drag wakes it.
    free->DragEnd(nullptr);
    EXPECT_TRUE(body->IsAwake());
}

TEST_F(PhysicsBodyTest, AMassThatIsNotPositiveMakesTheBodyImmovableNotInfinitelyLight)
{
    struct Case {
        const char* mass;
        float inverse;
    } cases[] = {{"1", 1.0f}, {"4", 0.25f}, {"0", 0.0f}, {"-2", 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        Load(Root(Object("Anchor", "CPanel", G(10), "") +
                  Body("Sign", 20, "100:0", Property("Mass", c.mass)) +
                  Joint("Spring", 30, G(10), G(20), Property("Init rest from position", "0"))));
        auto sign = Find<CPhysicsObject2D>("Sign");
        auto body = PointBody("Sign");
        ASSERT_TRUE(sign && body);
        EXPECT_FLOAT_EQ(body->GetInverseMass(), c.inverse);
        sign->AddForce({600.0f, 0.0f});
        for (int i = 0; i < 30; ++i)
            map->Update(1.0f / 60.0f);
        EXPECT_TRUE(std::isfinite(sign->GetWorldPosition().x));
        EXPECT_TRUE(std::isfinite(body->m_Velocity.x));
        if (c.inverse == 0.0f) {
            EXPECT_FLOAT_EQ(sign->GetWorldPosition().x, 100.0f);
        }
        map->Shutdown();
        map.reset();
    }

    // An edit of "Mass" renews the inverse mass; the spring term scales with it, the damping does not.
    Load(Root(Body("Free", 20, "0:0") +
              Joint("Loose", 30, "", "", Property("Init rest from position", "0") + Property("x0", "-10"))));
    auto body = PointBody("Free");
    auto joint = Find<CSpringJoint2D>("Loose");
    ASSERT_TRUE(body && joint);
    auto mass = body->FindProperty("Mass", "");
    ASSERT_TRUE(mass);
    mass->SetFloat(2.0f);
    EXPECT_FLOAT_EQ(body->GetInverseMass(), 0.5f);
    // Both ends are the joint itself: the span is 0, 10 longer than the rest length.
    EXPECT_FLOAT_EQ(joint->ComputeForce(0.5f, 3.0f), 10.0f * (2.0f * -0.5f) - 3.0f);
    EXPECT_FLOAT_EQ(joint->ComputeForce(1.0f, 3.0f), 10.0f * (2.0f * -1.0f) - 3.0f);
}

TEST_F(PhysicsBodyTest, TheFirstOfSeveralBodiesIsStepped)
{
    PhysicsTest::WarningLog warnings("CPhysicsObject2D::PostLoad");
    Load(Root(Object("Sign", "CPhysicsObject2D", G(20), "",
                     Object("PhysicsBody", "CHierarchyObject", G(21), "",
                            Object("First", "CPhysicsBodyPoint2D", G(22), "") +
                                Object("Second", "CPhysicsBodyPoint2D", G(23), "")))));
    auto sign = Find<CPhysicsObject2D>("Sign");
    ASSERT_TRUE(sign);
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_EQ(warnings.Messages()[0],
              "Object " + sign->GetFullName() + " has more than one physics body! Using first one!");
    EXPECT_EQ(sign->GetBody(), Find<CPhysicsBody2D>("Sign.PhysicsBody.First"));
}

TEST_F(PhysicsBodyTest, TheImpulseActionPushesItsTargetFromTheMap)
{
    struct Case {
        const char* name;
        std::string properties;
        bool randomValue, randomDirection;
        vec2 fixed; // the impulse when nothing is drawn
    } cases[] = {
        {"fixed (3, 4) times 10",
         Property("Direction", "3:4") + Property("Value", "10"),
         false,
         false,
         {6, 8}},
        {"zero direction", Property("Value", "10"), false, false, {0, 0}},
        {"random value between 1 and 2",
         Property("Direction", "0:2") + Property("Randomize value", "1") + Property("Min value", "1") +
             Property("Max value", "2"),
         true,
         false,
         {}},
        {"random value and direction",
         Property("Randomize value", "1") + Property("Min value", "1") + Property("Max value", "2") +
             Property("Randomize direction", "1"),
         true,
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(Root(Body("Free", 20, "0:0") +
                  Object("Push", "CForceImpulseAction", G(40), Property("Target", G(20)) + c.properties) +
                  Object("Loose", "CForceImpulseAction", G(41), "")));
        auto push = Find<CForceImpulseAction>("Push");
        auto body = PointBody("Free");
        ASSERT_TRUE(push && body);
        vec2 expected = c.fixed;
        srand(7);
        if (c.randomValue) {
            const float magnitude = 1.0f + float(rand() % 10000) / 10000.0f;
            EXPECT_GE(magnitude, 1.0f);
            EXPECT_LE(magnitude, 1.9999f);
            vec2 direction{0.0f, 1.0f};
            if (c.randomDirection) {
                const float angle = float(rand() % 10000) / 10000.0f * 6.2831855f;
                direction = {std::cos(angle), std::sin(angle)};
            }
            expected = direction * magnitude;
        }
        srand(7);
        EXPECT_TRUE(push->Fire());
        map->Update(1.0f / 60.0f);
        EXPECT_NEAR(body->m_Velocity.x, expected.x / 60.0f, 1e-5f);
        EXPECT_NEAR(body->m_Velocity.y, expected.y / 60.0f, 1e-5f);
        EXPECT_FALSE(Find<CForceImpulseAction>("Loose")->Fire()) << "no target";
        map->Shutdown();
        map.reset();
    }
}

// The positions and velocities a map of springs reaches, to the bit: free and anchored ends, either end of a
// joint, a body under a rotated, scaled and pivoted parent, two joints on one body, a constant force, a
// joint with an end that does not resolve, a heavy body, uneven frame times with a stall and a paused
// frame, and pushes now and then. The values are those of the step as it stands; a faster step must land
// on the same floats.
TEST_F(PhysicsBodyTest, ASpringMapReachesTheSameFloatsFrameAfterFrame)
{
    const std::string fixedRest = Property("Init rest from position", "0");
    Load(Root(Object("Anchor0", "CHierarchyObject2D", G(10), Property("Position", "100:100")) +
              Body("Sign0", 20, "100:160") + Joint("Spring0", 30, G(10), G(20), "") +
              Object("Anchor1", "CPanel", G(40), Property("Position", "300:100")) +
              Body("Sign1", 50, "360:120", Property("Mass", "2")) +
              Joint("Spring1", 60, G(50), G(40),
                    fixedRest + Property("x0", "30") + Property("k", "5") + Property("b", "0.5")) +
              Object("Frame", "CHierarchyObject2D", G(70),
                     Property("Position", "500:300") + Property("Rotation", "0.5") +
                         Property("Scale", "1.5:0.75") + Property("Pivot", "10:5"),
                     Object("Anchor2", "CHierarchyObject2D", G(71), Property("Position", "0:0")) +
                         Body("Sign2", 80, "40:30")) +
              Joint("Spring2", 90, G(71), G(80), "") +
              Object("Anchor3a", "CHierarchyObject2D", G(100), Property("Position", "700:100")) +
              Object("Anchor3b", "CHierarchyObject2D", G(101), Property("Position", "800:100")) +
              Body("Sign3", 110, "750:180") + Joint("Spring3a", 120, G(100), G(110), "") +
              Joint("Spring3b", 121, G(110), G(101), fixedRest + Property("x0", "60")) +
              Body("Sign4", 130, "900:300") +
              Joint("Spring4", 140, "", G(130), Property("Position", "880:250"))));
    const char* names[] = {"Sign0", "Sign1", "Frame.Sign2", "Sign3", "Sign4"};
    std::vector<std::shared_ptr<CPhysicsObject2D>> signs;
    std::vector<std::shared_ptr<CPhysicsBodyPoint2D>> bodies;
    for (const char* name : names) {
        signs.push_back(Find<CPhysicsObject2D>(name));
        bodies.push_back(PointBody(name));
        ASSERT_TRUE(signs.back() && bodies.back()) << name;
    }
    ASSERT_EQ(bodies[3]->GetJointCount(), 2u);

    struct Row {
        int frame;
        int sign;
        float x, y, vx, vy;
    };
    const Row expected[] = {
        {1, 0, 0x1.9p+6f, 0x1.4p+7f, 0x1.400002p+2f, 0x1.900002p+4f},
        {1, 1, 0x1.67fa64p+8f, 0x1.dff886p+6f, -0x1.29704ep+2f, 0x1.3a86b8p+0f},
        {1, 2, 0x1.0eef16p+9f, 0x1.5c82dap+8f, 0x1.aaaaacp+1f, -0x1.400002p+2f},
        {1, 3, 0x1.77014cp+9f, 0x1.67f7b8p+7f, 0x1.369d4ap-1f, -0x1.1944p-3f},
        {1, 4, 0x1.c2p+9f, 0x1.2cp+8f, 0x0p+0f, 0x0p+0f},
        {2, 0, 0x1.9p+6f, 0x1.40d556p+7f, 0x1.400002p+2f, 0x1.895558p+4f},
        {2, 1, 0x1.67ea1ep+8f, 0x1.dfe2d4p+6f, -0x1.7b738ep+2f, 0x1.9a5a18p-1f},
        {2, 2, 0x1.0eecd8p+9f, 0x1.5c7da8p+8f, 0x1.ace834p+1f, -0x1.3eb3bep+2f},
        {2, 3, 0x1.77049cp+9f, 0x1.67ec9ap+7f, 0x1.351b58p+0f, -0x1.15254p-2f},
        {2, 4, 0x1.c2p+9f, 0x1.2cp+8f, 0x0p+0f, 0x0p+0f},
        {30, 0, 0x1.9p+6f, 0x1.518dc6p+7f, 0x1.400002p+2f, 0x1.7957e4p+3f},
        {30, 1, 0x1.5f1728p+8f, 0x1.d41eep+6f, -0x1.0a5ep+5f, -0x1.0a447ep+3f},
        {30, 2, 0x1.0ebfe6p+9f, 0x1.5c1582p+8f, 0x1.f1ae48p+1f, -0x1.16dbeap+2f},
        {30, 3, 0x1.79f5a8p+9f, 0x1.63fdb8p+7f, 0x1.c28828p+3f, -0x1.270c58p+1f},
        {30, 4, 0x1.c25d96p+9f, 0x1.2dd3e4p+8f, -0x1.292534p+3f, 0x1.29231p+3f},
        {90, 0, 0x1.912a1ap+6f, 0x1.491a32p+7f, 0x1.252042p+4f, -0x1.a32d2ap+3f},
        {90, 1, 0x1.37b63cp+8f, 0x1.9f38ecp+6f, -0x1.9639d2p+3f, -0x1.ece2a2p+3f},
        {90, 2, 0x1.0f45p+9f, 0x1.5cc268p+8f, 0x1.07e564p+4f, -0x1.b0ebcap+3f},
        {90, 3, 0x1.8b6ffcp+9f, 0x1.51f8c8p+7f, 0x1.700d98p+3f, -0x1.4d491ap+2f},
        {90, 4, 0x1.c24342p+9f, 0x1.2df894p+8f, 0x1.8f5d16p+0f, -0x1.544532p+2f},
        {200, 0, 0x1.956b74p+6f, 0x1.327cc2p+7f, 0x1.277ffap+5f, -0x1.515eb8p-1f},
        {200, 1, 0x1.53dd34p+8f, 0x1.be2676p+6f, 0x1.7bae0ap+4f, -0x1.9703e8p+3f},
        {200, 2, 0x1.0fdb2cp+9f, 0x1.5c019cp+8f, 0x1.0eaffep+5f, -0x1.b248cp+4f},
        {200, 3, 0x1.8351bap+9f, 0x1.5cfdb4p+7f, -0x1.0b6c08p+1f, 0x1.7c0c5p-2f},
        {200, 4, 0x1.c19ec2p+9f, 0x1.297cf2p+8f, 0x1.781a64p+4f, -0x1.16e1f2p+3f},
    };
    std::vector<Row> reached;
    for (int frame = 1; frame <= 200; ++frame) {
        if (frame == 1) {
            signs[0]->AddForce({300.0f, 1500.0f});
            signs[1]->AddForce({-400.0f, 200.0f});
            signs[2]->AddForce({200.0f, -300.0f});
            signs[3]->AddConstantForce({0.0f, 50.0f});
        }
        if (frame == 11)
            signs[4]->AddForce({-500.0f, 700.0f});
        if (frame == 61)
            signs[1]->AddForce({0.0f, -900.0f});
        if (frame % 40 == 0)
            for (auto& sign : signs)
                sign->AddForce({float(frame % 7) * 100.0f, -250.0f});
        // Uneven frame times: a slow frame, a fast one, a stall of more steps than a frame runs, a pause.
        const float dt = frame == 20   ? 1.0f / 45.0f
                         : frame == 21 ? 1.0f / 120.0f
                         : frame == 50 ? 0.25f
                         : frame == 51 ? 0.0f
                                       : 1.0f / 60.0f;
        map->Update(dt);
        if (frame == 1 || frame == 2 || frame == 30 || frame == 90 || frame == 200)
            for (int i = 0; i < int(signs.size()); ++i) {
                const vec2 at = signs[size_t(i)]->GetWorldPosition();
                const vec2 v = bodies[size_t(i)]->m_Velocity;
                reached.push_back({frame, i, at.x, at.y, v.x, v.y});
            }
    }
    ASSERT_EQ(reached.size(), std::size(expected));
    const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    for (size_t i = 0; i < reached.size(); ++i) {
        const Row& r = reached[i];
        const Row& e = expected[i];
        SCOPED_TRACE(testing::Message() << "frame " << r.frame << ", " << names[r.sign]);
        char text[200];
        std::snprintf(text, sizeof text, "{%d, %d, %af, %af, %af, %af},", r.frame, r.sign, double(r.x),
                      double(r.y), double(r.vx), double(r.vy));
        EXPECT_EQ(r.frame, e.frame);
        EXPECT_EQ(r.sign, e.sign);
        EXPECT_TRUE(bits(r.x) == bits(e.x) && bits(r.y) == bits(e.y) && bits(r.vx) == bits(e.vx) &&
                    bits(r.vy) == bits(e.vy))
            << "reached " << text;
    }
}

// A sign whose body fell asleep, left through frames of uneven length and then pushed, swings on the same
// frames to the same floats whether the update walk passes the resting sign by or updates it every frame:
// the time a frame leaves unstepped waits for the wake either way.
TEST_F(PhysicsBodyTest, ASleepingBodyWokenAfterUnevenFramesStepsAsInTheWalkThatUpdatesEveryObject)
{
    struct Case {
        const char* frames;
        std::vector<float> asleep; // the frames the body sleeps through before the push
        std::vector<float> awake;  // and after it
    };
    const Case cases[] = {
        {"steady", {1 / 60.0f, 1 / 60.0f, 1 / 60.0f}, {1 / 60.0f, 1 / 60.0f, 1 / 60.0f, 1 / 60.0f}},
        {"slow and fast",
         {1 / 45.0f, 1 / 120.0f, 1 / 45.0f, 1 / 100.0f},
         {1 / 45.0f, 1 / 120.0f, 1 / 50.0f, 1 / 90.0f, 1 / 40.0f}},
        {"each short of a step",
         {1 / 70.0f, 1 / 70.0f, 1 / 70.0f},
         {1 / 70.0f, 1 / 70.0f, 1 / 70.0f, 1 / 70.0f, 1 / 70.0f}},
        {"a stall and a pause",
         {0.25f, 0.0f, 1 / 45.0f},
         {1 / 120.0f, 1 / 45.0f, 0.0f, 1 / 75.0f, 1 / 30.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        // The sign's position and velocity after each frame from the push on, in one walk and the other.
        std::vector<std::string> swings[2];
        for (int walk = 0; walk < 2; ++walk) {
            const ScopedUpdateWalk setting(walk == 0);
            if (map)
                map->Shutdown();
            // The spring holds the sign at its rest: the body falls asleep in its first step.
            Load(Root(Object("Anchor", "CPanel", G(10), "") + Body("Sign", 20, "0:150") +
                      Joint("Spring", 30, G(10), G(20), "")));
            auto sign = Find<CPhysicsObject2D>("Sign");
            auto body = PointBody("Sign");
            ASSERT_TRUE(sign && body);
            map->Update(1 / 60.0f);
            ASSERT_FALSE(body->IsAwake());
            for (float dt : c.asleep)
                map->Update(dt);
            EXPECT_EQ(sign->IsPassedByInUpdate(), walk == 0) << "the sign rests";
            sign->AddForce({0.0f, 3000.0f});
            for (float dt : c.awake) {
                map->Update(dt);
                char text[120];
                std::snprintf(text, sizeof text, "%a %a %a", double(sign->GetWorldPosition().y),
                              double(body->m_Velocity.y), double(dt));
                swings[walk].push_back(text);
            }
        }
        EXPECT_EQ(swings[0], swings[1]) << "passing resting objects by, then updating every object";
    }
}

} // namespace PhysicsBodyTest
