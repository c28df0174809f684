// When a body falls asleep: a body that is still for a moment while its forces would set it moving again
// (thrown straight up under gravity, a spring stretched at a turning point) stays awake, and a body at rest
// with nothing pulling it still sleeps; a spring body that no step moves any more sleeps too.
#include "effects/physics_body.h"
#include "effects/physics_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace PhysicsSleepTest {

using namespace Tovik;
using namespace TovikTest;
using PhysicsTest::EffectsMapTest;

constexpr int kMap = 62;
constexpr float kStep = 1.0f / 60.0f;

std::string G(int n)
{
    return Guid(kMap, n, 8610);
}

std::string Root(const std::string& children)
{
    return Object("Root", "CHierarchyRoot", G(1), "", children);
}

std::string Body(const std::string& name, int n, const std::string& position)
{
    return Object(name, "CPhysicsObject2D", G(n), Property("Position", position),
                  Object("PhysicsBody", "CHierarchyObject", G(n + 1), "",
                         Object("Body", "CPhysicsBodyPoint2D", G(n + 2), "")));
}

class PhysicsSleepTest : public EffectsMapTest {
protected:
    std::shared_ptr<CPhysicsBodyPoint2D> PointBody(const std::string& object)
    {
        return Find<CPhysicsBodyPoint2D>(object + ".PhysicsBody.Body");
    }
    // A sign at the position on a spring of rest length 100 from an anchor at 0:0.
    void LoadSpringSign(const std::string& position)
    {
        Load(Root(Object("Anchor", "CPanel", G(10), "") + Body("Sign", 20, position) +
                  Object("Spring", "CSpringJoint2D", G(30),
                         Property("Node A", G(10)) + Property("Node B", G(20)) +
                             Property("Init rest from position", "0") + Property("x0", "100"))));
    }
};

// The match-many gems' throw: a pull of 2000 down and one kick of 22000 straight up. After the kick's step
// the speed is ten steps of the pull, so the tenth step after it ends a rounding away from standing still,
// at the top of the arc, where the body used to fall asleep and hang.
TEST_F(PhysicsSleepTest, ABodyThrownStraightUpUnderGravityLands)
{
    Load(Root(Body("Gem", 10, "300:400")));
    auto gem = Find<CPhysicsObject2D>("Gem");
    auto body = PointBody("Gem");
    ASSERT_TRUE(gem && body);
    map->Update(kStep);
    ASSERT_FALSE(body->IsAwake()) << "a body at rest with no force sleeps";

    gem->AddConstantForce({0.0f, 2000.0f});
    gem->AddForce({0.0f, -22000.0f});
    float highest = 400.0f;
    bool stillAtTheTop = false;
    int frames = 0;
    for (; frames < 120 && gem->GetWorldPosition().y <= 400.0f; ++frames) {
        map->Update(kStep);
        ASSERT_TRUE(body->IsAwake()) << "frame " << frames;
        highest = std::min(highest, gem->GetWorldPosition().y);
        const vec2 v = body->m_Velocity;
        stillAtTheTop = stillAtTheTop || v.x * v.x + v.y * v.y < 0.000001f;
    }
    EXPECT_TRUE(stillAtTheTop) << "the throw reaches a standstill at the top of its arc";
    EXPECT_LT(highest, 370.0f) << "the kick threw it up";
    EXPECT_GT(gem->GetWorldPosition().y, 400.0f) << "it came back down past where it was thrown from";
    EXPECT_EQ(gem->GetWorldPosition().x, 300.0f);
    EXPECT_GT(body->m_Velocity.y, 300.0f) << "and is falling";
}

// A sign on a spring, 50 units past its rest and moving outwards just so fast that its first step ends at
// a standstill: the spring still pulls it back, so it stays awake, swings, and sleeps only at its rest.
TEST_F(PhysicsSleepTest, ASpringStretchedAtATurningPointSwingsBackAndSleepsAtItsRest)
{
    LoadSpringSign("0:150");
    auto sign = Find<CPhysicsObject2D>("Sign");
    auto body = PointBody("Sign");
    ASSERT_TRUE(sign && body);
    // v (1 - b dt) = k d dt: the spring and the damping take the whole speed in one step.
    body->m_Velocity = {0.0f, 2.0f * 50.0f * kStep / (1.0f - kStep)};
    map->Update(kStep);
    const vec2 v = body->m_Velocity;
    ASSERT_LT(v.x * v.x + v.y * v.y, 0.000001f) << "the first step ends at a standstill";
    EXPECT_NEAR(sign->GetWorldPosition().y, 150.0f, 0.1f);
    EXPECT_TRUE(body->IsAwake()) << "stretched 50 units, the spring would move it";

    int frames = 0;
    for (; frames < 3600 && body->IsAwake(); ++frames)
        map->Update(kStep);
    EXPECT_FALSE(body->IsAwake()) << "the swing dies down";
    // At rest the spring's pull in a step is below the speed limit: within 0.001 / (k dt) = 0.03 units.
    EXPECT_NEAR(sign->GetWorldPosition().y, 100.0f, 0.03f);
    EXPECT_GT(frames, 60) << "it swung before it slept";
}

// Bodies on a spring that no step moves any more, which used to be stepped every frame for good: one
// hanging under a constant force (the spring's pass and the force's cancel out at a speed of 0.42), one
// pushed across its spring's axis (no pass moves it that way, and it kept its speed of 200). Each comes
// to rest and sleeps, its speed dropped.
TEST_F(PhysicsSleepTest, ASpringBodyThatNoStepMovesSleeps)
{
    struct SCase {
        const char* what;
        vec2 constantForce;
        vec2 velocity;
        float restY; // where it comes to rest
    };
    const SCase cases[] = {
        {"hanging under a constant force", {0.0f, 50.0f}, {0.0f, 0.0f}, 124.8f},
        {"pushed across its axis", {0.0f, 0.0f}, {200.0f, 0.0f}, 100.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        LoadSpringSign("0:100");
        auto sign = Find<CPhysicsObject2D>("Sign");
        auto body = PointBody("Sign");
        ASSERT_TRUE(sign && body);
        if (c.constantForce.y != 0.0f)
            sign->AddConstantForce(c.constantForce);
        body->m_Velocity = c.velocity;
        map->Update(kStep);
        int frames = 0;
        for (; frames < 3600 && body->IsAwake(); ++frames)
            map->Update(kStep);
        EXPECT_FALSE(body->IsAwake())
            << "still stepped after a minute, speed " << body->m_Velocity.x << ":" << body->m_Velocity.y;
        EXPECT_NEAR(sign->GetWorldPosition().y, c.restY, 0.5f);
        EXPECT_EQ(sign->GetWorldPosition().x, 0.0f);
        EXPECT_EQ(body->m_Velocity.x, 0.0f);
        EXPECT_EQ(body->m_Velocity.y, 0.0f);
        // Once asleep, frames leave it where it is.
        const vec2 rest = sign->GetWorldPosition();
        map->Update(kStep);
        EXPECT_EQ(sign->GetWorldPosition(), rest);
    }
}

} // namespace PhysicsSleepTest
