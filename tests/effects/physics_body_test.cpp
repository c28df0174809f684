// Spring physics: steps against values worked out by hand (the fixed 1/60 step, either end of a joint, the
// force pass), the rest length taken once, sleep and waking, the mass and its inverse, several bodies, a
// joint loaded before its object, a long swing that settles, and the force-impulse action from a map.
#include "effects/physics_actions.h"
#include "effects/physics_body.h"
#include "effects/physics_fixture.h"
#include "reflection/property.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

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
    // The body sleeps once its speed is below 0.001, which may be at a turning point of the last tiny swing.
    EXPECT_NEAR(sign->GetWorldPosition().y, 150.0f, 0.5f);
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

} // namespace PhysicsBodyTest
