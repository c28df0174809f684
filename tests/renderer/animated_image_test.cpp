// The animated-image parser: timing from "fps", frame sizes and offsets relative to the reference size,
// shared sources, attribute reading rules and the documents that fail.
#include "renderer/animated_image.h"
#include "renderer/image_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace Tovik {
namespace {

// Feeds small XML texts to the animated-image parser and checks the frames it derives. Each test
// puts documents into a map by name, and the parser opens them through a callback that looks the
// name up there, so no disk is used. One parser is reused for several documents, which also shows
// what a later Parse call does to earlier results.
class AnimatedImageTest : public ::testing::Test {
protected:
    CZullImageParser Parser()
    {
        // The callback captures the fixture, so the parser must not outlive the test, and
        // documents are looked up when opened. A null stream is how an unknown name is reported.
        return CZullImageParser([this](const std::string& name) -> std::shared_ptr<IStreamReader> {
            auto it = files.find(name);
            if (it == files.end())
                return nullptr;
            return image_test::MemoryStream(image_test::Bytes(it->second.begin(), it->second.end()));
        });
    }
    std::map<std::string, std::string> files;
};

TEST_F(AnimatedImageTest, TimingSizesOffsetsAndSources)
{
    // The root element is written in mixed case here and in lower case in the other tests; both
    // are accepted.
    files["walk.zullimage"] =
        R"(<AnimatedImage fps="25" width="200" height="100" blendframes="1" randomstart="true">
  <frame source="walk_01.png" width="100" dx="50" dy="25" left="0.25" top="0.5" right="0.75" bottom="1"/>
  <frame source="walk_02.png dropped" height="50"/>
  <frame source="walk_01.png"/>
</AnimatedImage>)";
    CZullImageParser parser = Parser();
    ASSERT_TRUE(parser.Parse("walk.zullimage"));
    EXPECT_FLOAT_EQ(parser.GetFps(), 25.0f);
    EXPECT_EQ(parser.GetWidth(), 200);
    EXPECT_EQ(parser.GetHeight(), 100);
    EXPECT_TRUE(parser.GetBlendFrames());
    EXPECT_FALSE(parser.GetRandomStart()) << "\"true\" is not a readable bool";
    // Sources are listed once, in order of first use, and a source name ends at the first blank,
    // which drops the second word of frame two.
    ASSERT_EQ(parser.GetSources(), (std::vector<std::string>{"walk_01.png", "walk_02.png"}));
    const auto& frames = parser.GetFrames();
    ASSERT_EQ(frames.size(), 3u);
    // One frame lasts 1 / 25 s. Sizes and offsets are fractions of the reference size: width 100 /
    // 200 = 0.5, dx 50 / 200 and dy 25 / 100 both 0.25. A size that is not given counts as 1.
    EXPECT_FLOAT_EQ(frames[0].duration, 0.04f);
    EXPECT_FLOAT_EQ(frames[0].width, 0.5f);
    EXPECT_FLOAT_EQ(frames[0].height, 1.0f);
    EXPECT_FLOAT_EQ(frames[0].dx, 0.25f);
    EXPECT_FLOAT_EQ(frames[0].dy, 0.25f);
    EXPECT_FLOAT_EQ(frames[0].left, 0.25f);
    EXPECT_FLOAT_EQ(frames[0].top, 0.5f);
    EXPECT_FLOAT_EQ(frames[0].right, 0.75f);
    EXPECT_EQ(frames[1].sourceIndex, 1);
    EXPECT_FLOAT_EQ(frames[1].width, 1.0f);
    EXPECT_FLOAT_EQ(frames[1].height, 0.5f);
    EXPECT_FLOAT_EQ(frames[1].right, 1.0f);
    EXPECT_FLOAT_EQ(frames[1].bottom, 1.0f);
    EXPECT_EQ(frames[2].sourceIndex, 0);
}

TEST_F(AnimatedImageTest, DefaultsWithoutReferenceSizeOrFps)
{
    files["a.zullimage"] =
        R"(<animatedimage><frame source="a.png" width="100" dx="30" dy="7"/></animatedimage>)";
    files["zero.zullimage"] = R"(<animatedimage fps="0"><frame source="a.png"/></animatedimage>)";
    CZullImageParser parser = Parser();
    ASSERT_TRUE(parser.Parse("a.zullimage"));
    // Without fps the rate is 1. Without a reference size the frame's pixel width and offsets have
    // nothing to be divided by, so they fall back to 1 and 0.
    EXPECT_FLOAT_EQ(parser.GetFps(), 1.0f);
    const SAnimatedImageFrame& frame = parser.GetFrames().at(0);
    EXPECT_FLOAT_EQ(frame.duration, 1.0f);
    EXPECT_FLOAT_EQ(frame.width, 1.0f);
    EXPECT_FLOAT_EQ(frame.dx, 0.0f);
    EXPECT_FLOAT_EQ(frame.dy, 0.0f);
    ASSERT_TRUE(parser.Parse("zero.zullimage"));
    // A rate of 0 is kept and gives an infinite duration, which code that adds up durations must
    // expect.
    EXPECT_TRUE(std::isinf(parser.GetFrames().at(0).duration));
}

TEST_F(AnimatedImageTest, DocumentsThatFail)
{
    files["other.zullimage"] = R"(<image><frame source="a.png"/></image>)";
    files["empty.zullimage"] = R"(<animatedimage fps="5"></animatedimage>)";
    files["nosource.zullimage"] =
        R"(<animatedimage><frame source="a.png"/><frame left="1"/></animatedimage>)";
    files["broken.zullimage"] = R"(<animatedimage><frame source="a.png")";
    files["good.zullimage"] = R"(<animatedimage blendframes="1"><frame source="a.png"/></animatedimage>)";
    CZullImageParser parser = Parser();
    // A successful parse with blending on comes first, so the first failure has frames and a flag
    // to clear.
    ASSERT_TRUE(parser.Parse("good.zullimage"));
    for (const char* name : {"missing.zullimage", "other.zullimage", "empty.zullimage", "broken.zullimage"}) {
        EXPECT_FALSE(parser.Parse(name)) << name;
        EXPECT_TRUE(parser.GetFrames().empty()) << name;
        EXPECT_FALSE(parser.GetBlendFrames()) << name;
    }
    // Kept out of the loop because its first frame is valid and remains; callers must go by the
    // return value, not by whether frames exist.
    EXPECT_FALSE(parser.Parse("nosource.zullimage"));
    EXPECT_EQ(parser.GetFrames().size(), 1u) << "frames read before the failure are kept";
}

} // namespace
} // namespace Tovik
