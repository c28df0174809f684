// The cables' rope: built with its settings clamped and its links of up to four spans; a first step worked
// by hand and a rope settled by a hundred steps into a hanging, symmetric, finite shape; two points at one
// place leave the rope finite; the widget's rebuilds and their lock; the rope's width the height as a length
// in a 2D scene away from the origin; and a frame after the first allocates nothing.
#include "../kit/minigame_kit.h"

#include "hierarchy/hierarchy.h"
#include "minigames/mirrors/physics_cable_object.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

namespace {
// Allocations counted while the flag is up (the whole test binary allocates through these).
std::atomic<bool> g_countAllocations{false};
std::atomic<long> g_allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    if (g_countAllocations.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
// Every other plain form goes through the same pair, so that no block is made by one allocator and freed
// by another (the engine's locks come from the no-throw form).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (g_countAllocations.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kCables = 284;

bool Finite(const vec2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

std::string CableMap(const std::string& scenePosition = "0:0")
{
    return Map(Object("Board", "CHierarchyRoot", Guid(kCables, 1), "",
                      Object("Scene", "CScene2D", Guid(kCables, 2), Property("Position", scenePosition),
                             Object("Cable", "CPhysicsCableObject", Guid(kCables, 3),
                                    Property("Position", "100:300") + Property("Width", "600") +
                                        Property("Height", "20") + Property("Used Width", "20") +
                                        Property("Used Length", "600") + Property("Segments Count", "20")))));
}

} // namespace

TEST(CableCord, SettingsAreClampedAndTheLinksSpanOneToSixPoints)
{
    struct Case {
        int points, iterations, levels;
        size_t expectedPoints;
        int expectedIterations, expectedLevels;
        size_t links;
    } cases[] = {
        {2, 0, 0, 4, 3, 1, 3},     {1000, 99, 9, 500, 50, 4, 499 + 498 + 496 + 494},
        {4, 5, 4, 4, 5, 4, 3 + 2}, {7, 5, 4, 7, 5, 4, 6 + 5 + 3 + 1},
        {-5, -1, -1, 4, 3, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " " << c.iterations << " " << c.levels);
        CCableCord cord(vec2{0, 0}, 100.0f, 10.0f, c.points, c.iterations, c.levels);
        EXPECT_EQ(cord.points.size(), c.expectedPoints);
        EXPECT_EQ(cord.iterationCount, c.expectedIterations);
        EXPECT_EQ(cord.levelCount, c.expectedLevels);
        EXPECT_EQ(cord.links.size(), c.links);
        EXPECT_TRUE(cord.points.front().pinned && cord.points.back().pinned);
    }
    // The longest links come first; a length of nothing and a width below nothing are clamped.
    CCableCord seven(vec2{0, 0}, 60.0f, 10.0f, 7, 3, 4);
    EXPECT_EQ(seven.links.front().a, &seven.points[0]);
    EXPECT_EQ(seven.links.front().b, &seven.points[6]);
    EXPECT_FLOAT_EQ(seven.links.front().rest, 60.0f);
    CCableCord tiny(vec2{0, 0}, 0.0f, -5.0f, 4, 3, 1);
    EXPECT_FLOAT_EQ(tiny.points.back().position.x, 0.01f);
    EXPECT_FLOAT_EQ(tiny.width, 0.0f);
}

TEST(CableCord, AStepFallsByTheAccelerationAndAHundredStepsHangTheRopeStill)
{
    // A four-point rope at rest: no link pulls, the inner points gain 20 / 3 x 0.1 downwards.
    CCableCord cord(vec2{0, 0}, 90.0f, 10.0f, 4, 3, 1);
    cord.Step(vec2{0, 0}, vec2{90, 0}, 0.1f);
    EXPECT_FLOAT_EQ(cord.points[1].position.y, 20.0f / 3.0f * 0.1f);
    EXPECT_FLOAT_EQ(cord.points[1].position.x, 30.0f);
    EXPECT_FLOAT_EQ(cord.points[1].previousPosition.y, 0.0f);
    EXPECT_FLOAT_EQ(cord.points[0].position.y, 0.0f);
    // The strip's edges lie half the width on either side, across the direction to the next point.
    const float across = 10.0f * 30.0f / std::hypot(30.0f, 2.0f / 3.0f);
    EXPECT_NEAR(cord.points[0].edgeA.y - cord.points[0].edgeB.y, across, 1e-3f);

    // Anchors closer than the rope is long: it sags, symmetric about the middle, and comes to rest.
    CCableCord rope(vec2{0, 0}, 300.0f, 10.0f, 21, 5, 2);
    for (int i = 0; i < 100; ++i)
        rope.Step(vec2{0, 0}, vec2{200, 0}, 0.1f);
    const std::vector<SCordPoint> before = rope.points;
    rope.Step(vec2{0, 0}, vec2{200, 0}, 0.1f);
    for (size_t i = 0; i < rope.points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Finite(rope.points[i].position));
        EXPECT_NEAR(rope.points[i].position.y, before[i].position.y, 0.05f);
        EXPECT_NEAR(rope.points[i].position.y, rope.points[rope.points.size() - 1 - i].position.y, 0.5f);
    }
    EXPECT_GT(rope.points[10].position.y, 50.0f);
    EXPECT_NEAR(rope.points[10].position.x, 100.0f, 0.5f);
    EXPECT_FLOAT_EQ(rope.points.back().position.x, 200.0f);
}

TEST(CableCord, TwoPointsAtOnePlaceLeaveTheRopeFinite)
{
    CCableCord cord(vec2{0, 0}, 30.0f, 10.0f, 4, 3, 2);
    // Both anchors at one place, and an inner point on them: links of no length.
    cord.points[1].position = cord.points[1].previousPosition = vec2{0, 0};
    for (int i = 0; i < 20; ++i)
        cord.Step(vec2{0, 0}, vec2{0, 0}, 0.1f);
    for (const SCordPoint& point : cord.points) {
        EXPECT_TRUE(Finite(point.position));
        EXPECT_TRUE(Finite(point.edgeA));
        EXPECT_TRUE(Finite(point.edgeB));
    }
}

class PhysicsCableTest : public MinigameKit {
protected:
    std::shared_ptr<CPhysicsCableObject> cable;

    void Open(const std::string& text)
    {
        Load(text);
        cable = Find<CPhysicsCableObject>("Board.Scene.Cable");
        ASSERT_TRUE(cable);
        map->Activate();
    }
};

TEST_F(PhysicsCableTest, TheRopeWidthIsTheHeightAsALengthWhereverTheSceneStands)
{
    for (const char* at : {"0:0", "300:200"}) {
        SCOPED_TRACE(at);
        Open(CableMap(at));
        vec2 left, right;
        float width = 0.0f;
        cable->GetEndpoints(left, right, width);
        EXPECT_FLOAT_EQ(width, 20.0f);
        EXPECT_FLOAT_EQ(right.x - left.x, 600.0f);
        EXPECT_FLOAT_EQ(left.y, right.y);
        // A rebuild from the rectangle takes that width.
        cable->SetSegmentsCount(30);
        ASSERT_TRUE(cable->GetCord());
        EXPECT_FLOAT_EQ(cable->m_UsedWidth, 20.0f);
        EXPECT_FLOAT_EQ(cable->GetCord()->width, 20.0f);
        EXPECT_EQ(cable->GetCord()->points.size(), 30u);
    }
}

TEST_F(PhysicsCableTest, ALoadedRopeKeepsItsLengthAndTheLockStopsOnlyTheRectanglesRebuilds)
{
    Open(CableMap());
    std::shared_ptr<CCableCord> loaded = cable->GetCord();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->points.size(), 20u);
    EXPECT_FLOAT_EQ(loaded->points.back().position.x - loaded->points.front().position.x, 600.0f);
    cable->SetSegmentsCount(20); // the same value: no rebuild
    EXPECT_EQ(cable->GetCord(), loaded);
    cable->LockCordChanges();
    cable->SetWidth(300.0f);
    cable->OnPropertyChanged(CPhysicsCableObject::GetStaticClass()->FindField("Width"));
    EXPECT_EQ(cable->GetCord(), loaded);
    EXPECT_FLOAT_EQ(cable->m_UsedLength, 600.0f);
    cable->SetCorrectLevels(3);
    EXPECT_NE(cable->GetCord(), loaded);
    EXPECT_FLOAT_EQ(cable->m_UsedLength, 300.0f);
    EXPECT_EQ(cable->GetCord()->levelCount, 3);
    // Settled before play: a rope longer than its anchors are apart hangs below them.
    cable->SetWidth(200.0f);
    cable->SetCorrectIterations(4); // rebuilt from the 200 wide rectangle: a straight rope
    cable->SetWidth(100.0f);        // locked: the rope keeps its 200, the anchors come closer
    cable->Simulate(100, 0.1f);
    const std::shared_ptr<CCableCord>& cord = cable->GetCord();
    EXPECT_GT(cord->points[10].position.y, cord->points.front().position.y + 1.0f);
}

TEST_F(PhysicsCableTest, AFrameAfterTheFirstAllocatesNothing)
{
    Open(CableMap());
    Frame(); // the first frame makes the mesh
    ASSERT_TRUE(cable->GetMesh());
    cable->Update(kStep);
    g_allocations = 0;
    g_countAllocations = true;
    for (int i = 0; i < 10; ++i)
        cable->Update(kStep);
    g_countAllocations = false;
    EXPECT_EQ(g_allocations.load(), 0);
    for (const SCordPoint& point : cable->GetCord()->points)
        EXPECT_TRUE(Finite(point.edgeA));
}

} // namespace MinigameTest
