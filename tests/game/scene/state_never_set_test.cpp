// A condition that asks an element for a state, where the element starts in "Default" (no "m_CurState" of
// its own) and no set-state action ever sets the state asked for, never holds: the map's load says so in both
// map forms, naming the file, the condition, its field, the element, the state and the guide's section. With
// the objects of every map of the game given (as the pack tool gives them) a setter in another map counts,
// and the element may lie in a map that is not loaded.
#include "scene_fixture.h"

#include "core/stream_memory.h"
#include "core/xml.h"
#include "hierarchy/binary_twin.h"
#include "platform/log.h"
#include "support/both_forms.h"
#include "support/log_counter.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

std::shared_ptr<IXMLNode> StateDocument(const std::string& text)
{
    return LoadXml(std::make_shared<CMemoryStreamReader>(text.data(), unsigned(text.size()), "x"));
}

// The door with its two states, starting in the state given ("" writes no "m_CurState").
std::string StatefulDoor(int map, const std::string& start)
{
    return Object(
        "Door", "CActiveElement", Guid(map, 2), start.empty() ? "" : Property("m_CurState", start),
        Object("States", "CHierarchyObject", Guid(map, 3), "",
               Object("Shut", "CActiveElementState", Guid(map, 4), Property("State Name", "Shut")) +
                   Object("Open", "CActiveElementState", Guid(map, 5), Property("State Name", "Open"))));
}

// A show action whose one condition asks the element for the state.
std::string AskedState(int map, int n, const std::string& element, const std::string& state)
{
    return Object("Show" + std::to_string(n), "CShowAction", Guid(map, n), "",
                  Object("Conditions_Is" + state, "CIsAEInStateCondition", Guid(map, n + 1),
                         Property("Active Element", element) + Property("State name", state)));
}

std::string SetsState(int map, int n, const std::string& element, const std::string& state)
{
    return Object("Set" + state, "CSetStateAction", Guid(map, n),
                  Property("Target", element) + Property("State", state));
}

} // namespace

TEST(StateNeverSet, AConditionOnAStateNothingSetsIsWarnedOfInBothForms)
{
    ASSERT_TRUE(SceneTest::SceneClassesReady());
    struct SCase {
        const char* name;
        const char* start;  // the door's "m_CurState"
        const char* asked;  // the condition's "State name"
        const char* setter; // the state a set-state action of the map sets ("" for none)
        bool warned;
    };
    const SCase cases[] = {
        {"starts in Default, nothing sets it", "", "Shut", "", true},
        {"starts in Default, another state is set", "", "Shut", "Open", true},
        {"starts in Default, the state is set", "", "Open", "Open", false},
        {"starts in Default, which is asked", "", "Default", "", false},
        {"starts in the state", "Shut", "Shut", "", false},
        {"starts in another state", "Open", "Shut", "", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string door = Guid(44, 2);
        const std::string text =
            Map(Object("Root", "CHierarchyRoot", Guid(44, 1), "",
                       StatefulDoor(44, c.start) + AskedState(44, 10, door, c.asked) +
                           (*c.setter ? SetsState(44, 20, door, c.setter) : std::string())));
        TovikTest::LoadInBothForms(
            text, "rooms/hall", "CIsAEInStateCondition::PostLoad",
            [&](const std::string& file, const TovikTest::ErrorLogCounter& log, const auto&) {
                EXPECT_EQ(log.errors(), c.warned ? 1 : 0) << log.last();
                if (c.warned) {
                    EXPECT_EQ(
                        log.count(
                            {file + ": object 'Conditions_IsShut' (CIsAEInStateCondition), field "
                                    "\"State name\": it asks whether 'Door' (CActiveElement) is in "
                                    "the state \"Shut\", but the element starts in the state \"Default\" "
                                    "(its map "
                                    "writes no other \"m_CurState\") and no CSetStateAction of this map or "
                                    "the element's sets it to \"Shut\", so the condition never holds "
                                    "unless an action of another map does; write the state the "
                                    "element starts in as its \"m_CurState\"",
                             "see docs/making-a-game.md, 'Traps the engine does not warn of'"}),
                        1)
                        << log.last();
                }
            });
    }
}

TEST(StateNeverSet, WithEveryMapOfTheGameASetterElsewhereCounts)
{
    ASSERT_TRUE(SceneTest::SceneClassesReady());
    // The door in one map, its "Open" set in a second, and the conditions in a third, converted alone as the
    // pack tool converts it, with the objects of all three.
    const std::string door = Guid(45, 2);
    auto doorMap =
        StateDocument(Map(Object("Hall", "CHierarchyRoot", Guid(45, 1), "", StatefulDoor(45, ""))));
    auto setterMap = StateDocument(
        Map(Object("Cellar", "CHierarchyRoot", Guid(46, 1), "", SetsState(46, 20, door, "Open"))));
    auto askingMap =
        StateDocument(Map(Object("Tower", "CHierarchyRoot", Guid(47, 1), "",
                                 AskedState(47, 10, door, "Open") + AskedState(47, 12, door, "Shut"))));
    ASSERT_TRUE(doorMap && setterMap && askingMap);
    SGameObjects game;
    for (const auto& document : {doorMap, setterMap, askingMap})
        AddGameObjects(*document, game);
    TovikTest::ErrorLogCounter log("CIsAEInStateCondition::PostLoad", LOG_WARNING);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(MakeBinaryTwin(askingMap, "src/maps/tower.zullmap", bytes, &game));
    EXPECT_EQ(log.errors(), 1) << log.last();
    EXPECT_EQ(log.count({"src/maps/tower.zullmap: object 'Conditions_IsShut' (CIsAEInStateCondition)",
                         "no CSetStateAction of the game's maps sets it to \"Shut\", so the condition never "
                         "holds; write"}),
              1)
        << log.last();
}
