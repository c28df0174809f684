// The fader action from a map, fired through an event list: activation alone, the fade range, the damping,
// and no fader.
#include "logic_fixture.h"

#include "core/stream_memory.h"
#include "core/xml.h"
#include "logic/actions/fader_actions.h"
#include "support/map_xml.h"
#include "widgets/fader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovik;
using namespace TovikTest;

namespace {

// One number names one object: FaderG(10) is the id of "Glow" and also the value the test gives
// the action's "Fader" property, so the two must stay the same for the action to reach its fader.
std::string FaderG(int n)
{
    return Guid(63, n, 8600);
}

class FaderActionTest : public LogicTest {
protected:
    // A fader at damping 3 and fade 0.2 .. 0.8, and an owner whose "OnClick" list holds the action.
    void LoadMap(const std::string& actionProperties)
    {
        // actionProperties goes to "Trigger" alone. The fader's own values stay fixed, so a test
        // can tell what the action changed from what the map set.
        const std::string text = Map(Object(
            "Root", "CHierarchyRoot", FaderG(1), "",
            Object("Glow", "CFader", FaderG(10),
                   Property("Min Fade", "0.2") + Property("Max Fade", "0.8") +
                       Property("Damping time", "3")) +
                Object("Owner", "CEventOwner", FaderG(20), "",
                       Object("OnClick", "CHierarchyObject", FaderG(21), "",
                              Object("Trigger", "CTriggerFaderAction", FaderG(22), actionProperties)))));
        std::vector<unsigned char> bytes(text.begin(), text.end());
        h->LoadXmlDocument(
            LoadXml(std::make_shared<CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), "fader.xml")),
            true);
        // Looked up again after each load, since a test may load several times. The damping case
        // expects 0.2 .. 0.8 although the case before it left its fader at 0.1 .. 0.6.
        fader = CastByClassDescriptor<CFader>(h->FindObjectByPath("Root.Glow"));
        owner = h->FindObjectByPath("Root.Owner");
        action =
            CastByClassDescriptor<CTriggerFaderAction>(h->FindObjectByPath("Root.Owner.OnClick.Trigger"));
        ASSERT_TRUE(fader && owner && action);
        // The fader has to start active, otherwise the case that clears "Activate" would prove
        // nothing.
        ASSERT_TRUE(fader->IsActive());
    }

    std::shared_ptr<CFader> fader;
    HierarchyObjectPtr owner;
    std::shared_ptr<CTriggerFaderAction> action;
};

TEST_F(FaderActionTest, TheActionSetsWhatItsSwitchesSelect)
{
    // Values a case doesn't select are expected as the map set them: 0.2, 0.8 and 3. The last case
    // selects the damping without giving "Damping Time", so the fader gets 0 and loses its 3.
    struct Case {
        const char* name;
        std::string properties;
        bool active;
        float minFade, maxFade, damping;
    } cases[] = {
        {"only \"Activate\" cleared", Property("Activate", "0"), false, 0.2f, 0.8f, 3.0f},
        {"the fade range",
         Property("Set Fade", "1") + Property("Minimum Fade", "0.1") + Property("Maximum Fade", "0.6"), true,
         0.1f, 0.6f, 3.0f},
        {"the damping", Property("Set Damping", "1") + Property("Damping Time", "7"), true, 0.2f, 0.8f, 7.0f},
        {"both, values outside 0..1 kept as given",
         Property("Set Fade", "1") + Property("Minimum Fade", "-1") + Property("Maximum Fade", "2") +
             Property("Set Damping", "1"),
         true, -1.0f, 2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadMap(Property("Fader", FaderG(10)) + c.properties);
        // Fired through the owner, so the path from the event to its list and on to the action is
        // tested too.
        EXPECT_TRUE(owner->FireEvent("OnClick"));
        EXPECT_EQ(fader->IsActive(), c.active);
        EXPECT_FLOAT_EQ(fader->m_MinFade, c.minFade);
        EXPECT_FLOAT_EQ(fader->m_MaxFade, c.maxFade);
        EXPECT_FLOAT_EQ(fader->m_DampingTime, c.damping);
    }
}

TEST_F(FaderActionTest, WithoutAFaderTheActionDoesNothing)
{
    // There is no "Fader" property here. "Activate" is cleared so that an action that picked up
    // the map's fader anyway would show: "Glow" would turn inactive.
    LoadMap(Property("Activate", "0"));
    EXPECT_FALSE(action->Fire());
    EXPECT_TRUE(fader->IsActive());
}

} // namespace
