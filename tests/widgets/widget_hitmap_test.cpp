// A widget's hit map through the real wiring: the map file comes from the engine's file system over a
// pack and goes through the shared cache, which the engine empties at shutdown.
#include "widgets/widget_test_fixture.h"

#include "core/zull.h"
#include "support/test_engine.h"
#include "widgets/hitmap_image.h"

#include <cstring>

using namespace Tovik;
using namespace TovikTest;

namespace {

// A 1-bit top-down hit map of the given rows ('#' set), as the hit-map component writes it.
std::string HitmapBytes(const std::vector<std::string>& rows)
{
    const int width = int(rows[0].size()), height = int(rows.size());
    const int stride = ((width + 31) / 32) * 4;
    std::string b(62 + size_t(stride * height), '\0');
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
    put16(0, 0x4D42);
    put32(2, uint32_t(b.size()));
    put32(10, 62);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(-height));
    put16(26, 1);
    put16(28, 1);
    put32(34, uint32_t(stride * height));
    put32(38, 2835);
    put32(42, 2835);
    put32(54, 0xFF000000u);
    put32(58, 0xFFFFFFFFu);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[size_t(y)][size_t(x)] == '#')
                b[62 + size_t(y * stride + x / 8)] |= char(0x80 >> (x % 8));
    return b;
}

// The hit maps come through the engine's file system and the shared cache: an engine over a pack.
class HitMapTest : public WidgetTest {
protected:
    TestEngine engine;
    std::shared_ptr<CWTWidget> w;

    void SetUp() override
    {
        engine.Start({{"half_hitmap.bmp", HitmapBytes({"##..", "##.."})},
                      {"a_hitmap.bmp", HitmapBytes({"#."})},
                      {"b_hitmap.bmp", HitmapBytes({".#"})},
                      {"bad_hitmap.bmp", "BM but not a bitmap"}});
        ASSERT_FALSE(HasFatalFailure());
        WidgetTest::SetUp();
        w = Widget("w");
        w->SetWidth(100);
        w->SetHeight(50);
    }
    bool Hit(float x, float y) { return w->HitTest(x, y); }
    void TearDown() override
    {
        w.reset();
        WidgetTest::TearDown();
        engine.Stop();
    }
};

TEST_F(HitMapTest, HitMapDecidesInsideTheRectangleUnlessTheOffsetIsLarge)
{
    // Left half set, right half clear.
    w->SetHitmapFile("half_hitmap.bmp");
    EXPECT_TRUE(Hit(25, 25));
    ASSERT_TRUE(w->GetHitmap()); // loaded by the first hit test that needed it
    EXPECT_FALSE(Hit(75, 25));
    EXPECT_FALSE(Hit(150, 25)); // outside the rectangle, whatever the map says

    struct Case {
        vec2 offset;
        bool hitAt75; // point (75, 25)
    } cases[] = {{{0.1f, 0.1f}, false}, {{0.11f, 0}, true}, {{0, -0.11f}, true}, {{-10, -10}, true}};
    for (const auto& c : cases) {
        w->m_ActiveAreaOffset = c.offset;
        EXPECT_EQ(Hit(75, 25), c.hitAt75) << c.offset.x << "," << c.offset.y;
    }

    // With force the map is stretched over the shrunk rectangle: lx 45 is u = 35 / 80, column 1 (set);
    // lx 55 is u = 0.5625, column 2 (clear).
    const vec2 offset{-10, -10};
    const vec2 a{45, 25}, b{55, 25};
    EXPECT_TRUE(w->HitTestWithOffset(&a, &offset, true));
    EXPECT_FALSE(w->HitTestWithOffset(&b, &offset, true));
    EXPECT_TRUE(w->HitTestWithOffset(&b, &offset, false));
}

TEST_F(HitMapTest, HitMapKeptUntilReloadedAndSharedByName)
{
    w->SetHitmapFile("a_hitmap.bmp");
    EXPECT_TRUE(Hit(25, 25));
    auto other = Widget("other");
    other->SetWidth(100);
    other->SetHeight(50);
    other->SetHitmapFile("a_hitmap.bmp");
    EXPECT_FALSE(other->HitTest(75, 25));
    EXPECT_EQ(other->GetHitmap(), w->GetHitmap());

    w->SetHitmapFile("b_hitmap.bmp");
    EXPECT_TRUE(Hit(25, 25)); // the old map stays until LoadHitmap
    w->LoadHitmap();
    EXPECT_FALSE(Hit(25, 25));
    EXPECT_TRUE(Hit(75, 25));
}

TEST_F(HitMapTest, MissingOrDamagedHitMapLeavesTheRectangle)
{
    for (const char* name : {"missing_hitmap.bmp", "bad_hitmap.bmp"}) {
        w->SetHitmapFile(name);
        w->LoadHitmap();
        EXPECT_FALSE(w->GetHitmap()) << name;
        EXPECT_TRUE(Hit(75, 25)) << name;
    }
}

TEST_F(HitMapTest, TheCacheKeepsOneHitMapPerNameAndStoresNoFailures)
{
    std::shared_ptr<CHitMap> half = HitMapCache::Get("half_hitmap.bmp");
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->GetWidth(), 4u);
    EXPECT_EQ(half->GetSetPixelCount(), 4u);
    EXPECT_TRUE(half->Test(0.0f, 0.0f));
    EXPECT_FALSE(half->Test(0.75f, 0.0f));
    EXPECT_EQ(HitMapCache::Get("half_hitmap.bmp"), half);

    EXPECT_EQ(HitMapCache::Get("missing_hitmap.bmp"), nullptr);
    EXPECT_EQ(HitMapCache::Get("bad_hitmap.bmp"), nullptr);
    EXPECT_EQ(HitMapCache::Get("bad_hitmap.bmp"), nullptr);

    // Engine shutdown empties the cache: without an engine nothing comes back, not even the old entry.
    engine.Stop();
    EXPECT_EQ(HitMapCache::Get("half_hitmap.bmp"), nullptr);
    EXPECT_TRUE(half->Test(0.0f, 0.0f)); // holders keep their image
}

} // namespace
