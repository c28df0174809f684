// The switcher's zoom towards itself when a switch starts: the view shrinks by "Target Scale" (never
// grows), over the project's fade-out time, and leaving the location undoes it at once.
#include "scene_test_fixture.h"

#include "scenario/hierarchy_switcher.h"

#include <gtest/gtest.h>

using namespace Tovik;
using namespace TovikTest;

namespace {

// Each case installs a project that answers the fade time, starts a switch and compares the
// scene's size before, during and after it. TearDown takes the project out before the scene goes
// away, so it cannot reach into the next test.
class SwitcherZoomTest : public SceneFixture {
protected:
    void TearDown() override
    {
        InstallSwitcherProject(nullptr);
        SceneFixture::TearDown();
    }
};

TEST_F(SwitcherZoomTest, ViewShrinksByTheTargetScale)
{
    // A fade time of zero lets a single Update finish the whole zoom.
    struct SInstantFader : ISwitcherProject {
        float GetFaderDuration(const CHierarchyObject&, int direction, int kind) override
        {
            EXPECT_EQ(direction, 1);
            EXPECT_EQ(kind, 0);
            return 0.0f;
        }
    };
    InstallSwitcherProject(std::make_shared<SInstantFader>());
    // The shrink is targetScale / 100 but at least 1: 170 divides the view by 1.7, while 50 would
    // enlarge it and so changes nothing.
    struct Case {
        float targetScale;
        float shrink;
    } cases[] = {{200, 2}, {170, 1.7f}, {100, 1}, {50, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetScale);
        auto scene = MakeScene("Scene");
        const vec2 before = scene->GetSize();
        auto switcher = CastByClassDescriptor<CHierarchySwitcher>(
            h->CreateObjectByClassName("Door", "CHierarchySwitcher", scene));
        ASSERT_NE(switcher, nullptr);
        switcher->SetPosition({300, 200});
        switcher->m_ZoomOnSwitch = true;
        switcher->m_TargetScale = c.targetScale;
        switcher->SwitchToTarget();
        EXPECT_TRUE(switcher->IsActive());
        scene->Update(0.01f);
        EXPECT_NEAR(scene->GetSize().x, before.x / c.shrink, 0.5f);
        EXPECT_NEAR(scene->GetSize().y, before.y / c.shrink, 0.5f);
        switcher->Leave();
        // No Update runs after Leave, so the size has to be back already.
        EXPECT_NEAR(scene->GetSize().x, before.x, 0.5f);
        h->DeleteObject(scene);
    }
}

} // namespace
