// The project's mapping of the window's pointer positions onto the design resolution: one to one in a
// window, stretched or letterboxed on a full screen.
#include "project/project.h"

#include <gtest/gtest.h>

using namespace Tovik;

TEST(ProjectInputMapping, WindowedMapsOneToOneAndFullScreenStretchesOrLetterboxes)
{
    const SInputMapping windowed = CProject::ComputeInputMapping(1024, 768, false, true, 1920.0f, 1080.0f);
    EXPECT_FLOAT_EQ(windowed.offset.x, 0.0f);
    EXPECT_FLOAT_EQ(windowed.scale.x, 1.0f);
    EXPECT_FLOAT_EQ(windowed.clampMax.x, 1024.0f);
    EXPECT_FLOAT_EQ(windowed.clampMax.y, 768.0f);

    const SInputMapping boxed = CProject::ComputeInputMapping(1024, 768, true, true, 1920.0f, 1080.0f);
    EXPECT_NEAR(boxed.offset.x, 240.0f, 0.01f);
    EXPECT_FLOAT_EQ(boxed.offset.y, 0.0f);
    EXPECT_NEAR(boxed.scale.x, 1024.0f / 1440.0f, 1e-5f);
    EXPECT_NEAR(boxed.scale.y, 768.0f / 1080.0f, 1e-5f);
    // A pointer on the left bar maps to a negative x inside the clamp rectangle, outside the view.
    const float x = (100.0f - boxed.offset.x) * boxed.scale.x;
    EXPECT_LT(x, 0.0f);
    EXPECT_GE(x, boxed.clampMin.x);
    EXPECT_LT(x, boxed.insideMin.x);

    const SInputMapping stretched = CProject::ComputeInputMapping(1024, 768, true, false, 1280.0f, 1024.0f);
    EXPECT_FLOAT_EQ(stretched.scale.x, 0.8f);
    EXPECT_FLOAT_EQ(stretched.scale.y, 0.75f);
    EXPECT_FLOAT_EQ(stretched.clampMax.x, 1018.0f);
    EXPECT_FLOAT_EQ(stretched.clampMax.y, 762.0f);

    // A display taller than the design letterboxes above and below.
    const SInputMapping tall = CProject::ComputeInputMapping(1024, 768, true, true, 1024.0f, 1024.0f);
    EXPECT_FLOAT_EQ(tall.offset.y, 128.0f);
    EXPECT_FLOAT_EQ(tall.scale.y, 1.0f);
}
