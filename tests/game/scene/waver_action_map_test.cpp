// The waver action from a map, fired as the story fires it: its defaults only activate, a change of the
// amplitude waits its delay and ramps over its time leaving the frequency alone, and clearing alone empties
// the queue.
#include "game/scene/scene_fixture.h"
#include "game/scene/waver.h"
#include "game/scene/waver_actions.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace WaverActionMapTest {

using namespace Tovik;
using namespace TovikTest;

// Loads a map with one waver and four trigger actions, fires the actions by name and watches the
// waver's active flag, its queue of changes and its amplitude. SetUp builds the map anew for each
// test, so queued changes do not carry over. Fire acts on the flag and the queue at once, while
// the amplitude moves only as the map is updated frame by frame.
std::string W(int n)
{
    return Guid(64, n, 8600);
}

class WaverActionMapTest : public ::testing::Test {
protected:
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CWaver> waver;

    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        map = SceneTest::LoadMapXml(
            Map(Object("Root", "CHierarchyRoot", W(1), "",
                       Object("Grass", "CHierarchyObject2D", W(10), Property("Position", "100:50")) +
                           Object("Sway", "CWaver", W(20),
                                  Property("Amplitude", "10") + Property("Frequency", "1") +
                                      Property("Active", "0") + Property("X", "1"),
                                  Object("Objects", "CHierarchyObject", W(21), "",
                                         Object("E", "CWaverElement", W(22), Property("Object", W(10))))) +
                           Object("Wake", "CTriggerWaverAction", W(30), Property("Waver", W(20))) +
                           Object("Calm", "CTriggerWaverAction", W(31),
                                  Property("Waver", W(20)) + Property("Change Amplitude", "1") +
                                      Property("Amplitude", "5") + Property("Change Time", "2") +
                                      Property("Change Delay", "1")) +
                           Object("Clear", "CTriggerWaverAction", W(32),
                                  Property("Waver", W(20)) + Property("Clear waver changes", "1")) +
                           Object("Loose", "CTriggerWaverAction", W(33), ""))));
        ASSERT_TRUE(map);
        map->Activate();
        waver = CastByClassDescriptor<CWaver>(map->FindObjectByPath("Root.Sway"));
        ASSERT_TRUE(waver);
        // Written as inactive in the map, so that a later active state can only come from an
        // action.
        ASSERT_FALSE(waver->IsActive());
    }
    // gtest calls this even when an ASSERT in SetUp failed, so the map may still be null.
    void TearDown() override
    {
        if (map)
            map->Shutdown();
    }
    std::shared_ptr<CTriggerWaverAction> Action(const std::string& name)
    {
        return CastByClassDescriptor<CTriggerWaverAction>(map->FindObjectByPath("Root." + name));
    }
};

TEST_F(WaverActionMapTest, TheDefaultsOnlyActivate)
{
    EXPECT_TRUE(Action("Wake")->Fire());
    EXPECT_TRUE(waver->IsActive());
    EXPECT_EQ(waver->GetPendingChangeCount(), 0u);
    EXPECT_FALSE(Action("Loose")->Fire()) << "no waver";
}

TEST_F(WaverActionMapTest, AnAmplitudeChangeWaitsItsDelayThenRampsOverItsTime)
{
    EXPECT_TRUE(Action("Calm")->Fire());
    EXPECT_TRUE(waver->IsActive());
    ASSERT_EQ(waver->GetPendingChangeCount(), 1u);
    // Frames of 1/8 s: nothing changes for the first second; the frame that ends the delay already counts
    // towards the ramp.
    const float dt = 0.125f;
    // 28 frames make 3.5 s. The ramp is complete in frame 23, at 2.875 s, so the last five frames
    // check that the amplitude stays at 5.
    for (int frame = 1; frame <= 28; ++frame) {
        const float t = float(frame) * dt;
        SCOPED_TRACE(t);
        map->Update(dt);
        // At t = 1.0 progress is 0.125 / 2 = 0.0625 and the amplitude 10 - 0.3125 = 9.6875;
        // without the added dt the ramp would end one frame later.
        const float progress = t < 1.0f ? 0.0f : std::min(1.0f, (t - 1.0f + dt) / 2.0f);
        EXPECT_NEAR(waver->m_Amplitude, 10.0f - 5.0f * progress, 1e-4f);
        EXPECT_FLOAT_EQ(waver->m_Frequency, 1.0f);
    }
    EXPECT_EQ(waver->GetPendingChangeCount(), 0u);
}

TEST_F(WaverActionMapTest, ClearingAloneEmptiesTheQueue)
{
    EXPECT_TRUE(Action("Calm")->Fire());
    EXPECT_TRUE(Action("Calm")->Fire());
    // A second change joins the first instead of replacing it.
    EXPECT_EQ(waver->GetPendingChangeCount(), 2u);
    EXPECT_TRUE(Action("Clear")->Fire());
    EXPECT_EQ(waver->GetPendingChangeCount(), 0u);
    // Calm activated the waver, and clearing its changes does not stop it.
    EXPECT_TRUE(waver->IsActive());
}

} // namespace WaverActionMapTest
