// Tests of the platform cursor implementations: the cache by image and rounded hot spot, the frame hot
// spots, size limits, exact extensions, pixel conversion and tinting, animation, and hiding.
#include "cursor_test_support.h"

#include "renderer/animated_image.h"

namespace CursorTest {
namespace {

CursorImageDesc Desc(const std::string& name, vec2 hotSpot = {0.0f, 0.0f})
{
    CursorImageDesc d;
    d.name = name;
    d.hotSpot = hotSpot;
    return d;
}

// An animated image of fixed sources and frames.
class FakeParser : public IZullImageParser {
public:
    std::vector<std::string> sources;
    std::vector<SAnimatedImageFrame> frames;
    bool Parse(const std::string&) override { return true; }
    const std::vector<std::string>& GetSources() const override { return sources; }
    const std::vector<SAnimatedImageFrame>& GetFrames() const override { return frames; }
    bool GetBlendFrames() const override { return false; }
    bool GetRandomStart() const override { return false; }
    float GetFps() const override { return 1.0f; }
    int GetWidth() const override { return 0; }
    int GetHeight() const override { return 0; }
};

using CursorImplTest = CursorFixture;

TEST_F(CursorImplTest, TheSameImageAndRoundedHotSpotIsBuiltOnce)
{
    PutImage("a.png", 32, 32);
    WindowsCursorImpl impl;
    ASSERT_TRUE(impl.SetCursorImage(Desc("a.png")));
    const Win32::HCursor first = ClassCursor();
    EXPECT_FALSE(impl.IsSystemCursor());
    EXPECT_EQ(first->hotX, 15);
    EXPECT_EQ(first->hotY, 15);
    ASSERT_TRUE(impl.SetCursorImage(Desc("a.png", {0.4f, 0.2f})));
    EXPECT_EQ(impl.GetCacheSize(), 1u);
    EXPECT_EQ(ClassCursor(), first);
    ASSERT_TRUE(impl.SetCursorImage(Desc("a.png", {16.0f, 16.0f})));
    EXPECT_EQ(impl.GetCacheSize(), 2u);
    EXPECT_EQ(ClassCursor()->hotX, 31);
    EXPECT_EQ(ClassCursor()->hotY, 31);
    // The image file, when given, is what is loaded.
    CursorImageDesc d = Desc("Hand");
    d.imageFile = "a.png";
    EXPECT_TRUE(impl.SetCursorImage(d));
    EXPECT_EQ(ClassCursor(), first);
}

TEST_F(CursorImplTest, RefusedImagesLeaveTheShownCursorAndTheCacheAlone)
{
    PutImage("big.png", 64, 64);
    PutImage("wide.png", 33, 8);
    files->Put("caps.PNG", MakePng(8, 8, 0xFFFFFFFFu));
    files->Put("text.txt", std::string("not an image"));
    files->Put("broken.png", std::string("\x89PNG broken"));
    WindowsCursorImpl impl;
    impl.ResetToArrow();
    const Win32::HCursor arrow = ClassCursor();
    for (const char* name : {"big.png", "wide.png", "caps.PNG", "text.txt", "broken.png", "missing.png", ""})
        EXPECT_FALSE(impl.SetCursorImage(Desc(name))) << name;
    EXPECT_EQ(impl.GetCacheSize(), 0u);
    EXPECT_EQ(ClassCursor(), arrow);
    // A larger system cursor lets the big one through.
    Win32::OverrideSystemMetric(Win32::METRIC_CURSOR_WIDTH, 64);
    Win32::OverrideSystemMetric(Win32::METRIC_CURSOR_HEIGHT, 64);
    EXPECT_TRUE(impl.SetCursorImage(Desc("big.png")));
}

TEST(CursorFrames, PixelsAreConvertedAndTinted)
{
    // Two pixels A, R, G, B and a 3-byte image R, G, B.
    SCursorImage argb{2, 1, 4, {0x80, 0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF, 0xFF}};
    SCursorFrame frame;
    ASSERT_TRUE(CutCursorFrame(argb, 0, 0, 1, 1, {1, 1, 1, 1}, frame));
    ASSERT_EQ(frame.pixels.size(), 2u);
    EXPECT_EQ(frame.pixels[0], 0x80302010u);
    EXPECT_EQ(frame.pixels[1], 0xFFFFFFFFu);
    SCursorImage rgb{1, 1, 3, {0x10, 0x20, 0x30}};
    ASSERT_TRUE(CutCursorFrame(rgb, 0, 0, 1, 1, {1, 1, 1, 1}, frame));
    EXPECT_EQ(frame.pixels[0], 0xFF302010u);
    // A tint scales each channel by its own colour component: red stays, green halves, blue goes.
    ASSERT_TRUE(CutCursorFrame(argb, 0.5f, 0, 1, 1, {1.0f, 0.5f, 0.0f, 1.0f}, frame));
    ASSERT_EQ(frame.pixels.size(), 1u);
    EXPECT_EQ(frame.pixels[0], 0xFE007EFEu);
    // Rectangles outside the image and pixel sizes other than 3 and 4 are refused.
    EXPECT_FALSE(CutCursorFrame(argb, 0.5f, 0, 1.5f, 1, {1, 1, 1, 1}, frame));
    EXPECT_FALSE(CutCursorFrame(argb, -1.0f, 0, 0.5f, 1, {1, 1, 1, 1}, frame));
    EXPECT_FALSE(CutCursorFrame(argb, 0, 0, 0, 1, {1, 1, 1, 1}, frame));
    SCursorImage twoBytes{2, 1, 2, {1, 2, 3, 4}};
    EXPECT_FALSE(CutCursorFrame(twoBytes, 0, 0, 1, 1, {1, 1, 1, 1}, frame));
    SCursorImage shortData{2, 2, 4, {1, 2, 3, 4}};
    EXPECT_FALSE(CutCursorFrame(shortData, 0, 0, 1, 1, {1, 1, 1, 1}, frame));
}

class AnimatedCursorTest : public CursorFixture {
protected:
    void SetUp() override
    {
        CursorFixture::SetUp();
        PutImage("sheet.png", 32, 16);
        parser = std::make_shared<FakeParser>();
        parser->sources = {"sheet.png"};
        GetCursorServices().createImageParser = [this] { return parser; };
    }
    void Frames(float first, float second)
    {
        SAnimatedImageFrame a, b;
        a.duration = first;
        a.right = 0.5f;
        b.duration = second;
        b.left = 0.5f;
        parser->frames = {a, b};
    }
    std::shared_ptr<FakeParser> parser;
};

TEST_F(AnimatedCursorTest, FramesAdvanceByTheirDurations)
{
    Frames(0.1f, 0.1f);
    WindowsCursorImpl impl;
    ASSERT_TRUE(impl.SetCursorImage(Desc("walk.zullimage")));
    ASSERT_EQ(impl.GetCurrent().frameCount, 2);
    EXPECT_EQ(impl.GetCurrent().width, 16);
    const Win32::HCursor first = ClassCursor();
    impl.Advance(0.05f);
    EXPECT_EQ(impl.GetFrameIndex(), 0);
    impl.Advance(0.05f);
    EXPECT_EQ(impl.GetFrameIndex(), 1);
    EXPECT_NE(ClassCursor(), first);
    impl.Advance(0.1f);
    EXPECT_EQ(impl.GetFrameIndex(), 0);
    EXPECT_EQ(ClassCursor(), first);
    // A long pause lands on the frame its time says.
    impl.Advance(1000.15f);
    EXPECT_EQ(impl.GetFrameIndex(), 1);
    // No animation runs while the system cursor is set.
    impl.SetSystemCursor(true);
    impl.Advance(0.1f);
    EXPECT_EQ(impl.GetFrameIndex(), 1);
}

TEST_F(AnimatedCursorTest, AFirstFrameOfNoDurationNeverAdvances)
{
    Frames(0.0f, 0.1f);
    WindowsCursorImpl impl;
    ASSERT_TRUE(impl.SetCursorImage(Desc("still.zullimage")));
    impl.Advance(5.0f);
    EXPECT_EQ(impl.GetFrameIndex(), 0);
}

TEST_F(AnimatedCursorTest, AFrameOutsideItsSourceListFailsTheWholeImage)
{
    Frames(0.1f, 0.1f);
    parser->frames[1].sourceIndex = 3;
    WindowsCursorImpl impl;
    EXPECT_FALSE(impl.SetCursorImage(Desc("bad.zullimage")));
    EXPECT_EQ(impl.GetCacheSize(), 0u);
}

TEST_F(CursorImplTest, HidingShowsTheHiddenCursorAndTheDestructorRestoresTheArrow)
{
    PutImage("a.png", 16, 16);
    {
        WindowsCursorImpl impl;
        ASSERT_TRUE(impl.SetCursorImage(Desc("a.png")));
        const Win32::HCursor shown = ClassCursor();
        impl.HideCursor();
        EXPECT_FALSE(impl.IsCursorShown());
        EXPECT_EQ(ClassCursor(), impl.GetHiddenHandle());
        EXPECT_EQ(ClassCursor()->width, 4);
        impl.Reapply();
        EXPECT_EQ(ClassCursor(), impl.GetHiddenHandle());
        impl.ShowCursor();
        EXPECT_EQ(ClassCursor(), shown);
    }
    EXPECT_EQ(ClassCursor(), Win32::LoadStandardCursor(Win32::CURSOR_ARROW));
}

} // namespace
} // namespace CursorTest
