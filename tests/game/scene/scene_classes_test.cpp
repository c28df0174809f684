// Key triggers and highlight settings, and a map holding every class of the room (the scene buttons and
// listeners among them) that loads from XML, passes through the binary form and saves back to the same XML.
#include "scene_fixture.h"

#include "game/scene/key_trigger.h"
#include "game/scene/object_highlight_settings.h"
#include "game/scene/scene_buttons.h"
#include "project/project_nodes.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

using namespace Tovik;
using SceneTest::EventLog;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

// The XML text without its object identifiers, which every load into a fresh map gives anew.
std::string WithoutGuids(std::string text)
{
    // The search string is 7 characters long, so at + 7 is the first character of the value and
    // the next quote closes it. In <OBJECT GUID="ab"> the match is at 7 and the closing quote at
    // 16, so 10 characters go, leading space included. The search resumes at the same index
    // because the rest of the text has moved down to it. A value with no closing quote takes the
    // remaining text with it.
    for (size_t at = text.find(" GUID=\""); at != std::string::npos; at = text.find(" GUID=\"", at)) {
        const size_t end = text.find('"', at + 7);
        text.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    }
    return text;
}

// The text with the identifier a reference property holds masked as well, and the reference checked to
// lead to the object of that path in the map.
std::string WithoutGuids(const std::shared_ptr<CHierarchy>& map)
{
    // The reference is stored as element text, not as a GUID attribute, so the other overload
    // leaves it in place. Masking it would also hide a wrong target, so the link is checked on the
    // live objects first.
    auto here = CastByClassDescriptor<CCurrentLocationNotifier>(map->FindObjectByPath("Garden.Here"));
    // EXPECT is used because the ASSERT macros need a function that returns void. The test for a
    // null notifier comes first, so a missing object is reported as a failure and not
    // dereferenced.
    EXPECT_TRUE(here && std::static_pointer_cast<CHierarchyObject>(here->m_Hierarchy.Lock()) ==
                            map->FindObjectByPath("Garden.Garden Node"));
    std::string text = WithoutGuids(SceneTest::SaveMapXml(map));
    const std::string open = "<PROPERTY NAME=\"Hierarchy\">";
    // Only the characters between the opening tag and the next < are erased. The tags stay, so a
    // save that lost the whole property still differs from one that has it.
    if (const size_t at = text.find(open); at != std::string::npos)
        text.erase(at + open.size(), text.find('<', at + open.size()) - at - open.size());
    return text;
}

// Each case differs from the second, firing one in a single respect: the debug limit, a press in
// place of a release, or key 41 against the trigger's Character of 40.
TEST(KeyTriggerTest, FiresOnTheReleaseOfItsKeyOnlyWhenNotLimitedToDebug)
{
    ASSERT_TRUE(SceneTest::SceneClassesReady());
    struct Case {
        const char* debugOnly;
        int key;
        bool press;
        bool fires;
    } cases[] = {
        {"1", 40, false, false},
        {"0", 40, false, true},
        {"0", 40, true, false},
        {"0", 41, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.debugOnly << " " << c.key << " " << c.press);
        // The log is one static vector shared by the whole process. Without this, the entry from
        // the second case would still be counted in the third, which expects none.
        EventLog().clear();
        // A new map is built for each case because the debug setting is part of the XML. The child
        // action writes its name to the log when it executes, so the size of the log is the number
        // of firings.
        auto map = SceneTest::LoadMapXml(
            Map(Object("Root", "CHierarchyRoot", Guid(6, 1), "",
                       Object("Trigger", "CKeyTrigger", Guid(6, 2),
                              Property("Character", "40") + Property("Debug mode only", c.debugOnly) +
                                  Property("Visible", "0"),
                              SceneTest::LogAction("OnKeyPressed_log", Guid(6, 3))))));
        // Paths start below the root object, so Root is not part of them.
        auto trigger = CastByClassDescriptor<CKeyTrigger>(map->FindObjectByPath("Trigger"));
        ASSERT_TRUE(trigger);
        if (c.press)
            trigger->HandleKeyDown(c.key);
        else
            trigger->HandleKeyUp(c.key);
        // An exact count also catches a trigger that fires twice for one release.
        EXPECT_EQ(EventLog().size(), c.fires ? 1u : 0u);
        map->Shutdown();
    }
}

TEST(HighlightSettingsTest, DefaultsAndTheLastAttachedWinUntilAnyDetach)
{
    ASSERT_TRUE(SceneTest::SceneClassesReady());
    // This relies on no settings object from another test still being current in the same process.
    EXPECT_FALSE(CObjectHighlightSettings::GetInstance());
    auto map = CHierarchy::Create(false);
    auto first = CastByClassDescriptor<CObjectHighlightSettings>(
        map->CreateObjectByClassName("First", "CObjectHighlightSettings", map->GetRoot()));
    ASSERT_TRUE(first);
    // The minigame entry is the one expected to start enabled and at full intensity. The other
    // three start disabled.
    EXPECT_FALSE(first->m_ActiveElement.enabled);
    EXPECT_FALSE(first->m_PasiveElement.enabled);
    EXPECT_FALSE(first->m_ZoomSwitcher.enabled);
    EXPECT_TRUE(first->m_MinigameObject.enabled);
    EXPECT_FLOAT_EQ(first->m_MinigameObject.intensity, 1.0f);
    EXPECT_FLOAT_EQ(first->m_ActiveElement.intensity, 0.5f);
    EXPECT_FLOAT_EQ(first->m_ActiveElement.fadeInTime, 0.25f);
    // The second argument is the group, the part before the dot in XML names such as
    // ActiveElement.Enabled. The spelling with one s is the name under which the group is looked
    // up.
    EXPECT_TRUE(first->FindProperty("Enabled", "PasiveElement"));
    EXPECT_FALSE(first->FindProperty("FadeIn Time", "MinigameObject"));
    auto second = CastByClassDescriptor<CObjectHighlightSettings>(
        map->CreateObjectByClassName("Second", "CObjectHighlightSettings", map->GetRoot()));
    EXPECT_EQ(CObjectHighlightSettings::GetInstance(), second);
    // The object removed is not the current instance, as second took over above. The instance is
    // still expected to become null, with no fallback to second, although second remains in the
    // map.
    map->DeleteObject(first);
    EXPECT_FALSE(CObjectHighlightSettings::GetInstance());
    map->Shutdown();
}

TEST(SceneMapTest, EveryClassLoadsFromXmlAndBinaryAndSavesBackUnchanged)
{
    ASSERT_TRUE(SceneTest::SceneClassesReady());
    // Here names Guid(7, 22), which belongs to Garden Node further down, so the map also covers a
    // reference to an object that comes later in the text. The second number of each identifier
    // must stay unique within the map.
    const std::string body = Object(
        "Garden", "CLocation", Guid(7, 2),
        Property("Ambient Sounds Volume", "0.5") + Property("Music Volume", "0.25") +
            Property("Music.Force New Track", "1") + Property("All conditions must be true", "1") +
            Property("FirstEnterLeave", "0"),
        Object("Ambient Sounds", "CGroup", Guid(7, 3), "",
               Object("Night", "CAmbientSound", Guid(7, 4), Property("Sound", "night.snd"))) +
            Object("Bench", "CGameObject", Guid(7, 5), Property("No glimmering", "1")) +
            Object("Stone", "CLogicObject", Guid(7, 6), "") +
            Object("Level", "CLevelActions", Guid(7, 7), Property("On enter only once", "0")) +
            Object("Items", "CItemLogicSettings", Guid(7, 8), Property("Drop Item On Wrong Move", "1")) +
            Object("Key", "CKeyTrigger", Guid(7, 9), Property("Character", "44")) +
            Object("CE", "CContentFilter", Guid(7, 10), Property("Content Type", "1")) +
            Object("Links", "CExternalLinksFilter", Guid(7, 11), "") +
            Object("Var", "CVarFilter", Guid(7, 12), Property("Var name", "x")) +
            Object("Debug", "CDebugFilter", Guid(7, 13), "") +
            Object("Cheat", "CCheatProfileFilter", Guid(7, 14), "") +
            Object("Part", "CGameContentFilter", Guid(7, 15), Property("Invert function", "1")) +
            Object("Highlight", "CObjectHighlightSettings", Guid(7, 16),
                   Property("ActiveElement.Enabled", "1")) +
            Object("Look", "CImageButton", Guid(7, 17), Property("Plays mechanics sounds", "1"),
                   Object("Out", "CPanel", Guid(7, 18), Property("No Input", "1"))) +
            Object("Swipe", "CFlickListener", Guid(7, 19),
                   Property("Direction", "1") + Property("Input Active", "1") +
                       Property("Blocked By Dialogs", "1"),
                   SceneTest::LogAction("OnFlick_log", Guid(7, 20))) +
            Object("Here", "CCurrentLocationNotifier", Guid(7, 21), Property("Hierarchy", Guid(7, 22))) +
            Object("Garden Node", "CProject_Location", Guid(7, 22), Property("Filename", "garden.zullmap")) +
            Object("Area", "CNoInputButton", Guid(7, 23), Property("No Input", "1")) +
            Object("Slot", "CMovablePanel", Guid(7, 24), Property("m_FinalPos", "3:4")));
    auto map = SceneTest::LoadMapXml(Map(Object("Root", "CHierarchyRoot", Guid(7, 1), "", body)));
    ASSERT_TRUE(map);
    ASSERT_TRUE(map->FindObjectByPath("Garden.Highlight"));
    auto highlight =
        CastByClassDescriptor<CObjectHighlightSettings>(map->FindObjectByPath("Garden.Highlight"));
    // The values are checked directly because the later comparisons only set one save against
    // another. A property ignored by the first load would be absent from all the saved texts, and
    // they would still agree.
    EXPECT_TRUE(highlight->m_ActiveElement.enabled);
    auto look = CastByClassDescriptor<CImageButton>(map->FindObjectByPath("Garden.Look"));
    ASSERT_TRUE(look);
    EXPECT_TRUE(look->PlaysMechanicsSounds());
    auto swipe = CastByClassDescriptor<CFlickListener>(map->FindObjectByPath("Garden.Swipe"));
    ASSERT_TRUE(swipe);
    EXPECT_EQ(swipe->m_Direction, 1);
    EXPECT_TRUE(swipe->m_InputActive && swipe->m_BlockedByDialogs);
    auto slot = CastByClassDescriptor<CMovablePanel>(map->FindObjectByPath("Garden.Slot"));
    ASSERT_TRUE(slot);
    // The text form of a vector separates its parts with a colon, so 3:4 reads as x 3 and y 4. The
    // extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(slot->m_FinalPos, (vec2{3.0f, 4.0f}));
    // The first save is the baseline for both copies. Each call of this overload also checks the
    // notifier's link in the map it is given.
    const std::string saved = WithoutGuids(map);
    auto copy = SceneTest::CopyThroughBinary(map);
    EXPECT_EQ(WithoutGuids(copy), saved);
    // The reload uses the full text, not the stripped one, since the Hierarchy reference can be
    // matched to its object only through the identifiers.
    auto again = SceneTest::LoadMapXml(SceneTest::SaveMapXml(map));
    EXPECT_EQ(WithoutGuids(again), saved);
    for (auto* h : {&map, &copy, &again})
        (*h)->Shutdown();
}

} // namespace
