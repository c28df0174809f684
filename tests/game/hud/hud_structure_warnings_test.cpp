// What a HUD map written by hand gets wrong in silence, warned of when the map loads, in both map forms:
// a zoom scene whose display nodes share a holder, or whose previous zoom's holder is drawn after the
// current zoom's (a zoom opened inside another then opens hidden under the first), and a HUD that shows
// minigames with a skip button but has no skip bar's scenario, so that the button never takes a click.
// The right structures give no word.
#include "zoom_fixture.h"

#include "game/hud/hud.h"
#include "support/both_forms.h"
#include "support/log_counter.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tovik;
using namespace TovikTest;

// A holder widget with its display node.
std::string Holder(const std::string& holder, int holderId, const std::string& node, int nodeId)
{
    return Object(holder, "CWidget", Guid(93, holderId), Property("Visible", "0"),
                  Object(node, "CWidget", Guid(93, nodeId), ""));
}

struct SStructureCase {
    const char* what;
    std::string body;                 // the objects under the map's root
    std::vector<std::string> warning; // the texts of the one warning; empty: none
};

class HudStructureWarnings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ZoomTest::ZoomClassesReady());
        CZoomScene::ResetSceneList();
    }
};

TEST_F(HudStructureWarnings, AZoomSceneAndAHudThatHideWhatTheyShowAreWarnedOfInBothForms)
{
    const std::string nodes = Property("Content Node", Guid(93, 11)) +
                              Property("Prev Content Node", Guid(93, 13)) +
                              Property("Show Next Node", Guid(93, 15));
    const auto zoomScene = [&](const std::string& holders) {
        return Object("Zooms", "CZoomScene", Guid(93, 2), Property("Visible", "0") + nodes, holders);
    };
    const std::string prev = Holder("PrevHolder", 12, "PrevNode", 13);
    const std::string current = Holder("ZoomHolder", 10, "ContentNode", 11);
    const std::string next = Holder("NextHolder", 14, "NextNode", 15);
    const std::string sharedHolder = Object("ZoomHolder", "CWidget", Guid(93, 10), Property("Visible", "0"),
                                            Object("ContentNode", "CWidget", Guid(93, 11), "") +
                                                Object("PrevNode", "CWidget", Guid(93, 13), "")) +
                                     next;
    const std::string scenario = Object("SkipCharging", "CScenario", Guid(93, 30), "");
    const std::string skip = Object("Skip", "CButton", Guid(93, 31), "");
    const auto hud = [&](const std::string& fields) {
        return Object("HUD", "CHUD", Guid(93, 3), Property("Width", "0") + Property("Height", "0") + fields);
    };
    const SStructureCase cases[] = {
        {"the previous zoom's holder first", zoomScene(prev + current + next), {}},
        {"the previous zoom's holder drawn after the current one's",
         zoomScene(current + prev + next),
         {"object 'Zooms' (CZoomScene), field \"Prev Content Node\": the holder 'PrevHolder' of the previous "
          "zoom's display node 'PrevNode' is drawn after the holder 'ZoomHolder' of the \"Content Node\" "
          "'ContentNode', so a zoom opened inside another opens hidden under the first",
          "see docs/making-a-game.md, 'A zoom inside a zoom'"}},
        {"two display nodes in one holder",
         zoomScene(sharedHolder),
         {"object 'Zooms' (CZoomScene), field \"Prev Content Node\": the display node 'PrevNode' lies in the "
          "holder 'ZoomHolder' of the \"Content Node\" 'ContentNode'",
          "give each display node a holder of its own", "see docs/making-a-game.md, 'A zoom inside a zoom'"}},
        {"a zoom scene without a zoom inside a zoom",
         Object("Zooms", "CZoomScene", Guid(93, 2), Property("Content Node", Guid(93, 11)), current),
         {}},
        {"a skip button with its bar's scenario",
         skip + scenario +
             hud(Property("MG Skip button", Guid(93, 31)) +
                 Property("MG Progress Bar Scenario", Guid(93, 30))),
         {}},
        {"a skip button without a bar's scenario",
         skip + hud(Property("MG Skip button", Guid(93, 31))),
         {"object 'HUD' (CHUD), field \"MG Progress Bar Scenario\": the HUD shows minigames with a skip "
          "button (\"MG Skip button\") but names no \"MG Progress Bar Scenario\"",
          "so no minigame can ever be skipped", "see docs/making-a-game.md, 'What the HUD holds'"}},
        {"a HUD for no minigames", hud(""), {}},
    };
    for (const SStructureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = Map(Object("Root", "CHierarchyRoot", Guid(93, 1), "", c.body));
        LoadInBothForms(
            text, "maps/hud", nullptr,
            [&](const std::string& file, const ErrorLogCounter& log, const std::shared_ptr<CHierarchy>&) {
                EXPECT_EQ(log.errors(), c.warning.empty() ? 0 : 1) << log.last();
                if (c.warning.empty())
                    return;
                std::vector<std::string_view> texts{file};
                for (const std::string& part : c.warning)
                    texts.push_back(part);
                int found = 0;
                for (const std::string& message : log.messages()) {
                    bool all = true;
                    for (std::string_view part : texts)
                        all = all && message.find(part) != std::string::npos;
                    found += all;
                }
                EXPECT_EQ(found, 1) << log.last();
            });
        CZoomScene::ResetSceneList();
        CHUD::ResetInstance();
    }
}

} // namespace
