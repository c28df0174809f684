// Leaving out what later drawables cover: the rectangle arithmetic, and frames of a location with a
// close-up over it on the Direct3D 9 backend over OpenGL (SDL's offscreen driver), read back with the
// covered draws left out and with every drawable drawn whole, which must give the same pixels.
#include "gfx_opengl_support.h"

#include "gfx/gfx_cover.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "support/frame_picture.h"

#include <cmath>

using namespace Tovik;
using namespace TovikTest;

namespace GfxCoverTests {

namespace {

long long Area(const std::vector<SGfxPixelRect>& parts)
{
    long long area = 0;
    for (const SGfxPixelRect& r : parts)
        area += (long long)(r.x1 - r.x0) * (r.y1 - r.y0);
    return area;
}

bool Holds(const std::vector<SGfxPixelRect>& parts, int x, int y)
{
    for (const SGfxPixelRect& r : parts)
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1)
            return true;
    return false;
}

} // namespace

TEST(GfxCoverTest, TheUncoveredPartsHoldEveryPixelNoCoverHoldsAndNoOtherOnce)
{
    const SGfxPixelRect rect{0, 0, 20, 12};
    struct Case {
        const char* name;
        std::vector<SGfxPixelRect> covers;
        long long shown;
    } cases[] = {
        {"no cover", {}, 240},
        {"a cover beside it", {{20, 0, 30, 12}}, 240},
        {"a hole in the middle", {{5, 3, 15, 9}}, 240 - 60},
        {"the left half", {{-4, -4, 10, 20}}, 120},
        {"a corner", {{15, 8, 40, 40}}, 240 - 20},
        {"two overlapping covers", {{0, 0, 12, 12}, {8, 0, 20, 6}}, 240 - 144 - 48},
        {"covered whole", {{-1, -1, 21, 13}}, 0},
        {"covered whole in two", {{0, 0, 10, 12}, {10, 0, 20, 12}}, 0},
    };
    for (const Case& c : cases) {
        std::vector<SGfxPixelRect> parts;
        ASSERT_TRUE(UncoveredParts(rect, c.covers, 16, parts)) << c.name;
        EXPECT_EQ(Area(parts), c.shown) << c.name;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x) {
                bool covered = false;
                for (const SGfxPixelRect& cover : c.covers)
                    covered = covered || (x >= cover.x0 && x < cover.x1 && y >= cover.y0 && y < cover.y1);
                EXPECT_EQ(Holds(parts, x, y), !covered) << c.name << " at " << x << "," << y;
            }
    }
    // Too many parts for the limit: refused.
    std::vector<SGfxPixelRect> parts;
    EXPECT_FALSE(UncoveredParts(rect, {{5, 3, 15, 9}}, 3, parts));
}

namespace {

constexpr int kFrameWidth = 320, kFrameHeight = 200;

// A picture of width x height whose every pixel differs from its neighbours, alpha 255 but within edge
// pixels of the border, where it is 0.
Bytes PatternPng(int width, int height, int seed, int edge = 0)
{
    std::vector<unsigned char> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= edge && y >= edge && x < width - edge && y < height - edge;
            rgba.push_back(static_cast<unsigned char>(x * 7 + y * 3 + seed));
            rgba.push_back(static_cast<unsigned char>(x * 5 + y * 11 + seed * 3));
            rgba.push_back(static_cast<unsigned char>((x ^ y) * 9 + seed * 7));
            rgba.push_back(inside ? 255 : 0);
        }
    return EncodePng(rgba, width, height);
}

// A sprite with a round, soft alpha.
Bytes RoundPng(int size, int seed)
{
    std::vector<unsigned char> rgba;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5) / size * 2 - 1, dy = (y + 0.5) / size * 2 - 1;
            rgba.push_back(static_cast<unsigned char>(40 + x * 9 + seed));
            rgba.push_back(static_cast<unsigned char>(200 - y * 7));
            rgba.push_back(static_cast<unsigned char>(seed * 5));
            rgba.push_back(static_cast<unsigned char>(255 * std::max(0.0, 1.0 - (dx * dx + dy * dy))));
        }
    return EncodePng(rgba, size, size);
}

// How the close-up is drawn over the location.
struct CloseUp {
    const char* name;
    const char* picture;
    int blendMode;
    float alpha;
    float scale;
    float rotation; // radians
    // What becomes of the location's draws: drawn as ever (nothing is covered for sure), every one left
    // out, or some drawn in parts around the close-up.
    enum { AsEver, LeftOut, InParts } location;
};

class GfxCoverFrameTest : public OpenGlSceneTest<::testing::TestWithParam<CloseUp>> {
protected:
    void SetUp() override
    {
        files->Put("ground.png", PatternPng(kFrameWidth, kFrameHeight, 1));
        files->Put("closeup.png", PatternPng(kFrameWidth, kFrameHeight, 77));
        files->Put("edged.png", PatternPng(kFrameWidth, kFrameHeight, 77, 3));
        files->Put("sprite.png", RoundPng(20, 3));
        files->Put("detail.png", RoundPng(12, 40));
        files->Put("black.png", MakeRgbaPng(4, 4, 0xFF000000u));
        StartRenderer(kFrameWidth, kFrameHeight);
    }
    void Image(const std::string& name, const matrix4& at, float w, float h, int mode,
               const color& colour = {1.0f, 1.0f, 1.0f, 1.0f})
    {
        auto image = renderer->CreateImage2D();
        image->SetTextureName(name);
        image->SetSize(w, h);
        image->SetAbsoluteMatrix(at);
        image->SetBlendMode(mode);
        image->SetColor(colour);
        image->SetOrder(uint32_t(keep.size()));
        image->Load();
        Keep(image);
    }
    // The location, its dimming and the close-up with two details, grown about the point (200.3, 117.6).
    void MakeScene(const CloseUp& c)
    {
        Image("ground.png", matrix4{}, kFrameWidth, kFrameHeight, 0);
        for (int i = 0; i < 8; ++i)
            Image("sprite.png", TranslationMatrix(float(i * 37 % 300) + 0.25f, float(i * 23 % 180), 0.0f), 20,
                  20, 1);
        Image("black.png", matrix4{}, kFrameWidth, kFrameHeight, 1, {0.0f, 0.0f, 0.0f, 0.6f});
        const float cs = std::cos(c.rotation) * c.scale, sn = std::sin(c.rotation) * c.scale;
        matrix4 grow;
        grow(0, 0) = cs;
        grow(0, 1) = sn;
        grow(1, 0) = -sn;
        grow(1, 1) = cs;
        grow(3, 0) = 200.3f;
        grow(3, 1) = 117.6f;
        const matrix4 content = MultiplyMatrix(TranslationMatrix(-200.3f, -117.6f, 0.0f), grow);
        Image(c.picture, content, kFrameWidth, kFrameHeight, c.blendMode, {1.0f, 1.0f, 1.0f, c.alpha});
        Image("detail.png", MultiplyMatrix(TranslationMatrix(150, 90, 0), content), 12, 12, 1);
        Image("detail.png", MultiplyMatrix(TranslationMatrix(230.5f, 131, 0), content), 12, 12, 1);
    }
    // A frame, with the draws the device was given for it.
    std::vector<uint32_t> CountedFrame(uint32_t& draws)
    {
        const uint32_t before = D3D9::Controls().drawCalls;
        std::vector<uint32_t> pixels = Frame({0.1f, 0.2f, 0.3f, 1.0f});
        draws = D3D9::Controls().drawCalls - before;
        return pixels;
    }
};

} // namespace

TEST_P(GfxCoverFrameTest, TheFrameIsTheSameWithTheCoveredDrawsLeftOut)
{
    const CloseUp& c = GetParam();
    MakeScene(c);
    uint32_t wholeDraws = 0, coveredDraws = 0;
    renderer->SetLeaveOutCovered(false);
    const std::vector<uint32_t> whole = CountedFrame(wholeDraws);
    renderer->SetLeaveOutCovered(true);
    const std::vector<uint32_t> covered = CountedFrame(coveredDraws);
    ASSERT_EQ(whole.size(), size_t(kFrameWidth * kFrameHeight));
    ASSERT_EQ(covered.size(), whole.size());
    int differing = 0;
    for (size_t i = 0; i < whole.size(); ++i)
        if ((whole[i] & 0xFFFFFFu) != (covered[i] & 0xFFFFFFu) && ++differing <= 5)
            ADD_FAILURE() << c.name << ": pixel " << i % kFrameWidth << "," << i / kFrameWidth
                          << " drawn whole " << Hex(whole[i]) << ", with the covered draws left out "
                          << Hex(covered[i]);
    EXPECT_EQ(differing, 0) << c.name;
    if (c.location == CloseUp::LeftOut)
        // The ground, the eight sprites and the dimming are left out; the close-up's three draws are left.
        EXPECT_EQ(wholeDraws - coveredDraws, 10u) << c.name;
    else if (c.location == CloseUp::AsEver)
        EXPECT_EQ(coveredDraws, wholeDraws) << c.name;
    else
        // The ground and the dimming go in parts around the close-up (a draw a part), sprites below it
        // are left out.
        EXPECT_NE(coveredDraws, wholeDraws) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    CloseUps, GfxCoverFrameTest,
    ::testing::Values(
        CloseUp{"opaque_at_a_tenth", "closeup.png", 0, 1.0f, 0.1f, 0.0f, CloseUp::AsEver},
        CloseUp{"opaque_off_the_pixel_grid", "closeup.png", 0, 1.0f, 0.537f, 0.0f, CloseUp::InParts},
        CloseUp{"opaque_nearly_whole", "closeup.png", 0, 1.0f, 0.93f, 0.0f, CloseUp::InParts},
        CloseUp{"opaque_beyond_the_window", "closeup.png", 0, 1.0f, 1.3f, 0.0f, CloseUp::LeftOut},
        CloseUp{"blended_opaque_picture", "closeup.png", 1, 1.0f, 0.6f, 0.0f, CloseUp::InParts},
        CloseUp{"blended_beyond_the_window", "closeup.png", 1, 1.0f, 1.3f, 0.0f, CloseUp::LeftOut},
        CloseUp{"fading_in", "closeup.png", 1, 0.5f, 0.6f, 0.0f, CloseUp::AsEver},
        CloseUp{"fading_in_beyond_the_window", "closeup.png", 1, 0.99f, 1.3f, 0.0f, CloseUp::AsEver},
        CloseUp{"transparent_edges", "edged.png", 1, 1.0f, 0.8f, 0.0f, CloseUp::AsEver},
        CloseUp{"transparent_edges_beyond_the_window", "edged.png", 1, 1.0f, 1.3f, 0.0f, CloseUp::AsEver},
        CloseUp{"turned", "closeup.png", 0, 1.0f, 0.8f, 0.3f, CloseUp::AsEver},
        CloseUp{"turned_beyond_the_window", "closeup.png", 0, 1.0f, 1.6f, 0.3f, CloseUp::AsEver}),
    [](const ::testing::TestParamInfo<CloseUp>& info) { return std::string(info.param.name); });

} // namespace GfxCoverTests
