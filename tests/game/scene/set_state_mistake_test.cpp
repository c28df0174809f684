// A set-state action that names a state its element does not have changes nothing when it runs: its map's
// load says so in both map forms, naming the file, the action, its field, the states the element has and
// the guide's section; one that names a state the element has gives no word.
#include "scene_fixture.h"

#include "core/stream_memory.h"
#include "core/xml.h"
#include "platform/log.h"
#include "support/log_counter.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

// Loads one small map with a set-state action and counts the warnings its load gives. The map is
// built for a misspelt state, for a state written in the map and for "Default". In each case the
// XML form is loaded and saved as bytes, and the second pass loads those bytes as the binary form,
// so the XML pass must come first. Both passes must give the same count and, for the misspelt
// state, the same text under the file's own name.
TEST(SetStateMistake, AStateTheElementDoesNotHaveIsWarnedOfInBothForms)
{
    ASSERT_TRUE(SceneTest::SceneClassesReady());
    // "Default" is not among the states written below, yet it gives no warning, and the message
    // lists it before Shut and Open.
    for (const char* state : {"Opne", "Open", "Default"}) {
        SCOPED_TRACE(state);
        const bool wrong = std::string(state) == "Opne";
        const std::string text = Map(Object(
            "Root", "CHierarchyRoot", Guid(43, 1), "",
            Object("Door", "CActiveElement", Guid(43, 2), "",
                   Object("States", "CHierarchyObject", Guid(43, 3), "",
                          Object("Shut", "CActiveElementState", Guid(43, 4), Property("State Name", "Shut")) +
                              Object("Open", "CActiveElementState", Guid(43, 5),
                                     Property("State Name", "Open")))) +
                Object("Unlock", "CSetStateAction", Guid(43, 6),
                       Property("Target", Guid(43, 2)) + Property("State", state))));
        auto document =
            LoadXml(std::make_shared<CMemoryStreamReader>(text.data(), unsigned(text.size()), "x"));
        ASSERT_TRUE(document);
        // Filled by the XML pass and read by the binary one; it lives outside the inner loop to
        // last from one to the other.
        std::vector<unsigned char> bytes;
        for (bool binary : {false, true}) {
            SCOPED_TRACE(binary ? "binary" : "XML");
            const std::string file = binary ? "rooms/shed.zullbin" : "rooms/shed.zullmap";
            // A fresh counter for each form, made before the load that warns: one shared by both
            // would stand at 2 after the second.
            TovikTest::ErrorLogCounter log("CSetStateAction::PostLoad", LOG_WARNING);
            auto map = CHierarchy::Create(false);
            if (binary)
                map->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, file.c_str()), true);
            else
                map->LoadXmlDocument(document, true, file);
            ASSERT_TRUE(map->HasRoot());
            EXPECT_EQ(log.errors(), wrong ? 1 : 0) << log.last();
            if (wrong) {
                EXPECT_EQ(
                    log.count(
                        {file + ": object 'Unlock' (CSetStateAction), field \"State\": it names the state "
                                "\"Opne\", which 'Door' (CActiveElement) does not have, so the action "
                                "changes nothing; its states are: Default, Shut, Open",
                         "see docs/making-a-game.md, 'A location with an element, an item and a zoom'"}),
                    1)
                    << log.last();
            }
            if (!binary) {
                ASSERT_TRUE(map->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes)));
            }
            map->Shutdown();
        }
    }
}
