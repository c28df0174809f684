// Tests of what a map loader says about the parts of a map it does not load: elements an OBJECT or its SCHEMA
// does not hold, actions and conditions that no list of their parent holds, objects of missing classes or
// without an identifier of their own, blocks of another version and damaged binary maps. The XML form and its
// binary twin warn alike, naming the file and the object.
#include "core/guid.h"
#include "core/object_registry.h"
#include "core/stream_memory.h"
#include "core/xml.h"
#include "hierarchy/binary_twin.h"
#include "logic/logic_fixture.h"
#include "support/log_counter.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Map;

namespace {

constexpr const char* kMapFile = "rooms/hall.zullmap";

std::shared_ptr<IXMLNode> Document(const std::string& text)
{
    return LoadXml(std::make_shared<CMemoryStreamReader>(text.data(), unsigned(text.size()), kMapFile));
}

// An object element with its children, without a SCHEMA unless one is among them.
std::string Obj(const std::string& name, const std::string& cls, int n, const std::string& children = "")
{
    return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + cls + "\" GUID=\"" + Guid(40, n) + "\">" +
           children + "</OBJECT>";
}

std::string Room(const std::string& body)
{
    return Map(Obj("Hall", "CHierarchyRoot", 1, body));
}

struct SCase {
    const char* what;
    std::string map;
    // Texts that one warning holds besides the file's name; empty: the map loads without a warning.
    std::vector<std::string> warning;
};

class MapWarnings : public TovikTest::LogicTest {
protected:
    std::vector<unsigned char> SaveBinary()
    {
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(h->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes)));
        return bytes;
    }
    void LoadBinary(const std::vector<unsigned char>& bytes, const char* name)
    {
        h->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, name), true);
    }
};

int CountWith(const TovikTest::ErrorLogCounter& log, const std::string& file,
              const std::vector<std::string>& texts)
{
    int n = 0;
    for (const std::string& message : log.messages()) {
        bool all = message.find(file) != std::string::npos;
        for (const std::string& text : texts)
            all = all && message.find(text) != std::string::npos;
        n += all;
    }
    return n;
}

} // namespace

TEST_F(MapWarnings, TableOfMalformedMaps)
{
    const SCase cases[] = {
        {"triggers beside the schema",
         Room(Obj("Owner", "CEventOwner", 2, "<SCHEMA/><TRIGGERS/>")),
         {"object 'Owner' (CEventOwner)", "the element <TRIGGERS> is not read", "inside SCHEMA"}},
        {"a property beside the schema",
         Room(Obj("Owner", "CEventOwner", 2, "<PROPERTY NAME=\"Visible\">0</PROPERTY>")),
         {"object 'Owner' (CEventOwner)", "the element <PROPERTY> is not read"}},
        {"an empty room", Room(""), {}},
        {"a condition beside an action, not in its list",
         Room(Obj("Owner", "CEventOwner", 2,
                  Obj("OnClick_Open", "CRecordingAction", 3, Obj("IfState", "CFixedCondition", 4)))),
         {"object 'IfState' (CFixedCondition) belongs to no list of 'OnClick_Open' (CRecordingAction)",
          "Conditions"}},
        {"an action under an object that has no list of its name",
         Room(Obj("Owner", "CEventOwner", 2, Obj("OnPress_Open", "CRecordingAction", 3))),
         {"object 'OnPress_Open' (CRecordingAction) belongs to no list of 'Owner' (CEventOwner)", "OnClick"}},
        // The folder is the misnamed event: it is named, once, with the members it keeps from running.
        {"a folder of actions named after no list of its owner",
         Room(Obj("Owner", "CEventOwner", 2,
                  Obj("OnClik", "CHierarchyObject", 3,
                      Obj("Open", "CRecordingAction", 4) + Obj("Close", "CRecordingAction", 5)))),
         {"object 'OnClik' (CHierarchyObject) is named after no list of 'Owner' (CEventOwner), so 'Open' "
          "(CRecordingAction) and 'Close' (CRecordingAction) in it never run",
          "the lists of CEventOwner are: OnClick"}},
        // A folder named after an event of its owner: the warning says it is an event, to be connected in
        // the owner's TRIGGERS, whether the owner has lists of its own or none.
        {"a folder of actions named after an event of an owner with lists",
         Room(Obj("Cart", "CCutsceneInvoker", 2,
                  Obj("OnFlightFinished", "CHierarchyObject", 3, Obj("Open", "CRecordingAction", 4)))),
         {"object 'OnFlightFinished' (CHierarchyObject) is named after no list of 'Cart' (CCutsceneInvoker)",
          "the lists of CCutsceneInvoker are: WidgetComponents, OnClick, Scenarios",
          "; \"OnFlightFinished\" is an event of CCutsceneInvoker, not a list: connect what it is to call in "
          "the TRIGGERS of the SCHEMA of 'Cart'"}},
        {"an action in a folder named after an event of an owner without lists",
         Room(Obj("Sprite", "CHierarchyObject2D", 2,
                  Obj("OnFlightFinished", "CHierarchyObject", 3, Obj("Open", "CRecordingAction", 4)))),
         {"object 'Open' (CRecordingAction) belongs to no list of 'OnFlightFinished' (CHierarchyObject)",
          "; \"OnFlightFinished\" is an event of CHierarchyObject2D, not a list: connect what it is to call "
          "in the TRIGGERS of the SCHEMA of 'Sprite'"}},
        {"members named after their lists",
         Room(
             Obj("Owner", "CEventOwner", 2,
                 Obj("OnClick_Open", "CRecordingAction", 3, Obj("Conditions_IfState", "CFixedCondition", 4)) +
                     Obj("OnClick", "CHierarchyObject", 5, Obj("Second", "CRecordingAction", 6)))),
         {}},
        {"an object of a missing class",
         Room(Obj("Ghost", "CNoSuchClass", 2, Obj("Inside", "CEventOwner", 3))),
         {"object 'Ghost' of the missing class 'CNoSuchClass' is not loaded"}},
        {"an object of a class that makes no map object",
         Room(Obj("Plain", "CRttiClass", 2, Obj("Inside", "CEventOwner", 3))),
         {"object 'Plain' of the class 'CRttiClass' is not loaded", "makes no map object"}},
        {"an element of a schema that is no property",
         Room(Obj("Owner", "CEventOwner", 2, "<SCHEMA><FIELD NAME=\"Visible\">0</FIELD></SCHEMA>")),
         {"object 'Owner' (CEventOwner)", "the element <FIELD> of its SCHEMA is not read"}},
        {"a schema of properties and triggers",
         Room(Obj("Sprite", "CHierarchyObject2D", 2,
                  "<SCHEMA><PROPERTY NAME=\"Width\">40</PROPERTY><TRIGGERS/></SCHEMA>")),
         {}},
        {"a property that names no field",
         Room(Obj("Sprite", "CHierarchyObject2D", 2,
                  "<SCHEMA><PROPERTY NAME=\"Widht\">40</PROPERTY></SCHEMA>")),
         {"object 'Sprite' (CHierarchyObject2D): its class has no field \"Widht\"; it is not read"}},
        {"a property of a group the class does not have",
         Room(Obj("Sprite", "CHierarchyObject2D", 2,
                  "<SCHEMA><PROPERTY NAME=\"Looks.Width\">40</PROPERTY></SCHEMA>")),
         {"object 'Sprite' (CHierarchyObject2D): its class has no field \"Looks.Width\""}},
        {"a trigger that names no event",
         Room(Obj("Owner", "CEventOwner", 2,
                  "<SCHEMA><TRIGGERS><TRIGGER name=\"OnClik\" connections=\"0\"/></TRIGGERS></SCHEMA>")),
         {"object 'Owner' (CEventOwner): its class has no event \"OnClik\"; it is not read"}},
        {"a GUID that is no identifier",
         Room("<OBJECT NAME=\"Owner\" CLASSNAME=\"CEventOwner\" GUID=\"door\"/>"),
         {"object 'Owner' (CEventOwner): its GUID \"door\" is no identifier; it takes a fresh one"}},
        {"an object without a GUID",
         Room("<OBJECT NAME=\"Owner\" CLASSNAME=\"CEventOwner\"/>"),
         {"object 'Owner' (CEventOwner): its GUID \"\" is no identifier"}},
        {"a GUID that another object of the map has",
         Room(Obj("First", "CEventOwner", 2) + Obj("Second", "CEventOwner", 2)),
         {"object 'Second' (CEventOwner): its GUID", "is another object's of the map; it takes a fresh one"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
        h->LoadXmlDocument(Document(c.map), true, kMapFile);
        EXPECT_TRUE(h->HasRoot());
        EXPECT_EQ(log.errors(), c.warning.empty() ? 0 : 1) << log.last();
        if (!c.warning.empty()) {
            EXPECT_EQ(CountWith(log, kMapFile, c.warning), 1) << log.last();
        }
    }
    // A top-level element that is no object is named too.
    TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
    h->LoadXmlDocument(Document(Map("<TRIGGERS/>" + Obj("Hall", "CHierarchyRoot", 1))), true, kMapFile);
    EXPECT_EQ(CountWith(log, kMapFile, {"the element <TRIGGERS> of <HIERARCHY> is not read"}), 1)
        << log.last();
}

TEST_F(MapWarnings, TheBinaryTwinWarnsAsTheXmlFormDoes)
{
    const std::string stray =
        Room(Obj("Owner", "CEventOwner", 2,
                 Obj("OnClick_Open", "CRecordingAction", 3, Obj("IfState", "CFixedCondition", 4)) +
                     Obj("Keep", "CEventOwner", 5)));
    h->LoadXmlDocument(Document(stray), true, kMapFile);
    const std::vector<unsigned char> bytes = SaveBinary();
    {
        TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
        LoadBinary(bytes, "rooms/hall.zullbin");
        EXPECT_EQ(CountWith(log, "rooms/hall.zullbin",
                            {"object 'IfState' (CFixedCondition) belongs to no list of 'OnClick_Open'"}),
                  1)
            << log.last();
        EXPECT_EQ(log.errors(), 1);
    }
    // Three changed bytes of a class name in the dictionary: the object is dropped with a warning that names
    // it and its class, as the XML form's missing class is.
    std::vector<unsigned char> renamed = bytes;
    const std::string name = "CEventOwner";
    auto at = std::search(renamed.begin(), renamed.end(), name.begin(), name.end());
    ASSERT_NE(at, renamed.end());
    std::memcpy(&*at, "CEventXYZer", name.size());
    {
        TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
        LoadBinary(renamed, "rooms/hall.zullbin");
        EXPECT_TRUE(h->HasRoot());
        EXPECT_EQ(CountWith(log, "rooms/hall.zullbin",
                            {"object 'Owner' of the missing class 'CEventXYZer' is not loaded"}),
                  1)
            << log.last();
        EXPECT_EQ(CountWith(log, "rooms/hall.zullbin", {"object 'Keep' of the missing class 'CEventXYZer'"}),
                  0);
    }
}

TEST_F(MapWarnings, DamagedBinaryMapsAreRefusedByName)
{
    h->LoadXmlDocument(Document(Room(Obj("Owner", "CEventOwner", 2))), true, kMapFile);
    const std::vector<unsigned char> bytes = SaveBinary();
    // Garbage after the map: refused as the XML form with garbage after it is.
    std::vector<unsigned char> longer = bytes;
    longer.insert(longer.end(), 4096, 0x5A);
    {
        TovikTest::ErrorLogCounter log;
        LoadBinary(longer, "rooms/hall.zullbin");
        EXPECT_FALSE(h->HasRoot());
        EXPECT_EQ(CountWith(log, "rooms/hall.zullbin", {"container ends at byte", "not loaded"}), 1)
            << log.last();
    }
    // A top-level count other than one.
    std::vector<unsigned char> counted = bytes;
    LoadBinary(bytes, "rooms/hall.zullbin");
    ASSERT_TRUE(h->HasRoot());
    // The identifier list ends with the last object's key; the top-level count follows it.
    const ZULL_GUID last = *h->GetRoot()->GetChildObject(0)->GetGuid();
    const auto* key = reinterpret_cast<const unsigned char*>(&last);
    auto found = std::search(counted.begin(), counted.end(), key, key + 16);
    ASSERT_NE(found, counted.end());
    const size_t topAt = size_t(found - counted.begin()) + 16;
    uint32_t top = 0;
    std::memcpy(&top, &counted[topAt], 4);
    ASSERT_EQ(top, 1u);
    top = 3;
    std::memcpy(&counted[topAt], &top, 4);
    {
        TovikTest::ErrorLogCounter log;
        LoadBinary(counted, "rooms/hall.zullbin");
        EXPECT_FALSE(h->HasRoot());
        EXPECT_EQ(CountWith(log, "rooms/hall.zullbin", {"holds 3 top objects"}), 1) << log.last();
    }
}

TEST_F(MapWarnings, ObjectsWithoutAnIdentifierOfTheirOwnTakeFreshOnes)
{
    // Two objects of one identifier and two without one: each is found under an identifier of its own,
    // where the later ones used to take the first one's place in the registry.
    h->LoadXmlDocument(Document(Room(Obj("First", "CEventOwner", 2) + Obj("Second", "CEventOwner", 2) +
                                     "<OBJECT NAME=\"Third\" CLASSNAME=\"CEventOwner\" GUID=\"x\"/>"
                                     "<OBJECT NAME=\"Fourth\" CLASSNAME=\"CEventOwner\"/>")),
                       true, kMapFile);
    ASSERT_TRUE(h->HasRoot());
    const HierarchyObjectPtr& root = h->GetRoot();
    ASSERT_EQ(root->GetChildCount(), 4u);
    EXPECT_EQ(root->GetChildObject(0)->GetName(), "First");
    std::vector<ZULL_GUID> keys;
    for (unsigned i = 0; i < 4; ++i) {
        const HierarchyObjectPtr& child = root->GetChildObject(i);
        SCOPED_TRACE(child->GetName());
        EXPECT_NE(*child->GetGuid(), GetNullGuid());
        EXPECT_EQ(ObjectRegistry::Find(*child->GetGuid()).get(), static_cast<CRttiClass*>(child.get()));
        for (const ZULL_GUID& seen : keys)
            EXPECT_NE(*child->GetGuid(), seen);
        keys.push_back(*child->GetGuid());
    }
}

TEST_F(MapWarnings, BinaryMapsNameWhatTheyDoNotRead)
{
    h->LoadXmlDocument(Document(Room(Obj("Sprite", "CHierarchyObject2D", 2,
                                         "<SCHEMA><PROPERTY NAME=\"Width\">40</PROPERTY></SCHEMA>"))),
                       true, kMapFile);
    const std::vector<unsigned char> bytes = SaveBinary();
    // The object's head holds its class number and name just after its block header; its data block
    // follows the head (name, identifier, flags), and its first field block the data block's counts.
    const std::string name = "Sprite";
    const auto found = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(found, bytes.end());
    const size_t nameAt = size_t(found - bytes.begin());
    const size_t objectAt = nameAt - 4 - 2 - 6;
    const size_t dataAt = nameAt + name.size() + 16 + 2;
    // The counts' top bit tells of an object word after them.
    const size_t fieldAt = dataAt + 6 + 4 + ((bytes[dataAt + 9] & 0x80) ? 4 : 0);
    ASSERT_EQ(bytes[objectAt], 2);
    ASSERT_EQ(bytes[dataAt], 3);
    ASSERT_EQ(bytes[fieldAt], 1);
    // The dictionary names the field once.
    const std::string width = "Width";
    const auto widthFound = std::search(bytes.begin(), bytes.end(), width.begin(), width.end());
    ASSERT_NE(widthFound, bytes.end());
    ASSERT_EQ(std::search(widthFound + 1, bytes.end(), width.begin(), width.end()), bytes.end());
    const size_t widthAt = size_t(widthFound - bytes.begin());
    struct SBinaryCase {
        const char* what;
        size_t at;           // the byte changed
        unsigned char value; // its new value
        bool loaded;         // whether the sprite is loaded
        std::vector<std::string> warning;
    };
    const SBinaryCase cases[] = {
        {"an object block",
         objectAt + 1,
         9,
         false,
         {"an object inside 'Hall', and what it holds, at byte " + std::to_string(objectAt),
          "has version 9 where version 1 is read"}},
        {"a data block",
         dataAt + 1,
         9,
         true,
         {"the data of object 'Sprite' (CHierarchyObject2D) at byte " + std::to_string(dataAt),
          "has version 9 where version 2 is read"}},
        {"a field block",
         fieldAt + 1,
         0,
         true,
         {"a field of object 'Sprite' (CHierarchyObject2D) at byte " + std::to_string(fieldAt),
          "has version 0 where version 2 is read"}},
        {"a field the class does not have",
         widthAt + 4,
         'x',
         true,
         {"the field \"Widtx\" of CHierarchyObject2D that the dictionary names is no field of the class"}},
        {"a class number the dictionary does not name",
         nameAt - 6,
         0xEE,
         false,
         {"object 'Sprite' of the missing class '#", "is not loaded"}},
    };
    for (const SBinaryCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> changed = bytes;
        changed[c.at] = c.value;
        TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
        LoadBinary(changed, "rooms/hall.zullbin");
        ASSERT_TRUE(h->HasRoot());
        EXPECT_EQ(h->GetRoot()->GetChildCount(), c.loaded ? 1u : 0u);
        EXPECT_EQ(log.errors(), 1) << log.last();
        EXPECT_EQ(CountWith(log, "rooms/hall.zullbin", c.warning), 1) << log.last();
    }
}

namespace {

// The warning of a mistake in the one wording the loaders and the pack tool share, with its guide section.
std::vector<std::string> Mistake(const std::string& where, const std::string& what,
                                 const std::string& section)
{
    return {where, what, "see docs/making-a-game.md, '" + section + "'"};
}

std::string Schema(const std::string& properties)
{
    return "<SCHEMA>" + properties + "</SCHEMA>";
}

std::string Prop(const std::string& name, const std::string& value)
{
    return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
}

// A widget whose "OnMouseEnter" calls the function on the object n.
std::string Caller(const std::string& function, int target)
{
    return Obj(
        "Button", "CTestLogicObject", 10,
        "<SCHEMA><TRIGGERS><TRIGGER name=\"OnMouseEnter\" connections=\"1\"><FUNCTION empty=\"0\" FunID=\"" +
            function + "\" GUID=\"" + Guid(40, target) + "\"/></TRIGGER></TRIGGERS></SCHEMA>");
}

struct SMistakeCase {
    const char* what;
    std::string map;
    std::vector<std::string> xml;    // the warning of the XML form; empty: none
    std::vector<std::string> binary; // the warning of its binary twin; empty: none (the twin holds no text)
};

} // namespace

TEST_F(MapWarnings, SilentMistakesWarnInBothForms)
{
    const std::string scenario = Obj("Intro", "CScenario", 20);
    const std::string owner = Obj("Owner", "CEventOwner", 21);
    const auto showing = [](const std::string& target) {
        return Obj("Owner2", "CEventOwner", 30,
                   Obj("OnClick_Show", "CShowAction", 31,
                       Schema(Prop("Target", Guid(40, target.empty() ? 0 : 20)))));
    };
    const SMistakeCase cases[] = {
        {"a size that is no number",
         Room(Obj("Sprite", "CHierarchyObject2D", 2, Schema(Prop("Width", "abc")))),
         Mistake("object 'Sprite' (CHierarchyObject2D), field \"Width\"",
                 "the value \"abc\" is no number; it is read as", "Field values"),
         {}},
        {"a position that is not two numbers",
         Room(Obj("Sprite", "CHierarchyObject2D", 2, Schema(Prop("Position", "12;x")))),
         Mistake("object 'Sprite' (CHierarchyObject2D), field \"Position\"",
                 "the value \"12;x\" is not two numbers joined by ':' (as 12:30)", "Field values"),
         {}},
        {"a flag that is neither 0 nor 1",
         Room(Obj("Owner", "CEventOwner", 2,
                  Obj("OnClick_Switch", "CSetStateAction", 3, Schema(Prop("Resize after change", "yes"))))),
         Mistake("field \"Resize after change\"", "the value \"yes\" is neither 0 nor 1", "Field values"),
         {}},
        {"well-written values",
         Room(Obj("Sprite", "CHierarchyObject2D", 2,
                  Schema(Prop("Width", " 40.5 ") + Prop("Position", "-12:3e2") + Prop("Visible", "true")))),
         {},
         {}},
        {"a reference to an object of the wrong class", Room(scenario + showing("Intro")),
         Mistake("object 'OnClick_Show' (CShowAction), field \"Target\"",
                 "it names 'Intro' (CScenario), which is no CWidget; the reference finds nothing",
                 "References between objects"),
         Mistake("object 'OnClick_Show' (CShowAction), field \"Target\"",
                 "it names 'Intro' (CScenario), which is no CWidget", "References between objects")},
        {"a connection to a function the target's class does not have",
         Room(owner + Caller("void CScenario::Play()", 21)),
         Mistake("object 'Button' (CTestLogicObject), event \"OnMouseEnter\"",
                 "its connection calls CScenario::Play on 'Owner' (CEventOwner), whose class has no such "
                 "function",
                 "References between objects"),
         Mistake("object 'Button' (CTestLogicObject), event \"OnMouseEnter\"",
                 "its connection calls CScenario::Play on 'Owner' (CEventOwner)",
                 "References between objects")},
        {"a connection to a function no class has",
         Room(scenario + Caller("void CScenario::Plya()", 20)),
         Mistake("object 'Button' (CTestLogicObject), event \"OnMouseEnter\"",
                 "its connection names \"void CScenario::Plya()\", which CScenario does not have; the "
                 "connection is "
                 "not made",
                 "References between objects"),
         {}},
        {"a connection to a class that does not exist",
         Room(scenario + Caller("void CScenery::Play()", 20)),
         Mistake("event \"OnMouseEnter\"",
                 "its connection names CScenery::Play, and there is no class CScenery",
                 "References between objects"),
         {}},
        {"a connection that is right", Room(scenario + Caller("void CScenario::Play()", 20)), {}, {}},
        // In the game a reference to a GUID nothing loaded has may reach a map loaded later: only the pack
        // tool, which knows every map of the game, says so (below).
        {"a reference to a GUID no loaded object has", Room(showing("")), {}, {}},
    };
    for (const SMistakeCase& c : cases) {
        SCOPED_TRACE(c.what);
        {
            TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
            h->LoadXmlDocument(Document(c.map), true, kMapFile);
            ASSERT_TRUE(h->HasRoot());
            EXPECT_EQ(log.errors(), c.xml.empty() ? 0 : 1) << log.last();
            if (!c.xml.empty()) {
                EXPECT_EQ(CountWith(log, kMapFile, c.xml), 1) << log.last();
            }
        }
        const std::vector<unsigned char> bytes = SaveBinary();
        TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
        LoadBinary(bytes, "rooms/hall.zullbin");
        ASSERT_TRUE(h->HasRoot());
        EXPECT_EQ(log.errors(), c.binary.empty() ? 0 : 1) << log.last();
        if (!c.binary.empty()) {
            EXPECT_EQ(CountWith(log, "rooms/hall.zullbin", c.binary), 1) << log.last();
        }
    }
}

// What the loader cannot tell, the game tells when the action uses it: a reference to a GUID that no object
// of a loaded map has, fired again and again, is named once, with the map, the action and its field, in both
// forms; one that finds its object, or an unset one (the action's owner), gives no word.
TEST_F(MapWarnings, AnActionWhoseReferenceFindsNothingSaysSoOnceWhenItFires)
{
    const struct {
        const char* what;
        const char* target; // "": unset
        bool warned;
    } cases[] = {
        {"a GUID no object has", "8041:1:1:0:0:0:0:0:0:0:9", true},
        {"an object of the map", "8040:1:1:0:0:0:0:0:0:0:20", false},
        {"unset", "", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        for (const bool binary : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (binary ? ", binary" : ", XML"));
            // A name of its own for each row: each action and field is told of once a run.
            const std::string action = "OnClick_Show" + std::to_string(n++);
            const std::string map =
                Room(Obj("Lamp", "CEventOwner", 20) +
                     Obj("Door", "CEventOwner", 30,
                         Obj(action, "CShowAction", 31, *c.target ? Schema(Prop("Target", c.target)) : "")));
            h->LoadXmlDocument(Document(map), true, kMapFile);
            if (binary)
                LoadBinary(SaveBinary(), "rooms/hall.zullbin");
            ASSERT_TRUE(h->HasRoot());
            // In play a map is named by the file it was read from, which the message gives.
            h->SetName("hall");
            auto door = h->FindObjectByPath("Door");
            ASSERT_TRUE(door);
            TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
            for (int i = 0; i < 3; ++i)
                door->FireEvent("OnClick");
            EXPECT_EQ(log.errors(), c.warned ? 1 : 0) << log.last();
            if (c.warned) {
                EXPECT_EQ(CountWith(log, "the map 'hall': ",
                                    {"object '" + action +
                                         "' (CShowAction), field \"Target\": it names the GUID "
                                         "\"8041:1:1:0:0:0:0:0:0:0:9\", which no object of a "
                                         "loaded map has",
                                     "see docs/making-a-game.md, 'References between objects'"}),
                          1)
                    << log.last();
            }
        }
    }
}

TEST_F(MapWarnings, TheBinaryTwinKnowsTheObjectsOfEveryMapOfTheGame)
{
    // The twin is made as the pack tool makes it: with the objects of every map of the game known, a link
    // to one of another map is right, and a link to a GUID no map has is named.
    const std::string other = Map(Obj("Other", "CHierarchyRoot", 50, Obj("Panel", "CTestLogicObject", 51)));
    const auto show = [](int target) {
        return Room(Obj("Owner", "CEventOwner", 30,
                        Obj("OnClick_Show", "CShowAction", 31, Schema(Prop("Target", Guid(40, target))))) +
                    "<OBJECT NAME=\"Note\" CLASSNAME=\"CTestLogicObject\" GUID=\"" + Guid(40, 32) +
                    "\" EDITORONLY=\"1\"/>");
    };
    const struct {
        const char* what;
        int target;
        std::vector<std::string> warning;
    } cases[] = {
        {"an object of another map", 51, {}},
        {"no object of any map", 99,
         Mistake("object 'OnClick_Show' (CShowAction), field \"Target\"",
                 "it names the GUID \"" + Guid(40, 99) + "\", which no object of the map or of the game has",
                 "References between objects")},
        {"an object marked for the editor only", 32,
         Mistake("field \"Target\"", "which no object of the map or of the game has",
                 "References between objects")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SGameObjects objects;
        auto document = Document(show(c.target));
        AddGameObjects(*document, objects);
        AddGameObjects(*Document(other), objects);
        std::vector<unsigned char> bytes;
        {
            TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
            ASSERT_TRUE(MakeBinaryTwin(document, kMapFile, bytes, &objects));
            EXPECT_EQ(log.errors(), c.warning.empty() ? 0 : 1) << log.last();
            if (!c.warning.empty()) {
                EXPECT_EQ(CountWith(log, kMapFile, c.warning), 1) << log.last();
            }
        }
        // The twin keeps no object marked for the editor only.
        LoadBinary(bytes, "rooms/hall.zullbin");
        ASSERT_TRUE(h->HasRoot());
        ASSERT_EQ(h->GetRoot()->GetChildCount(), 1u);
        EXPECT_EQ(h->GetRoot()->GetChildObject(0)->GetName(), "Owner");
    }
}

TEST_F(MapWarnings, DamagedBinaryMapsNeverLoseObjectsInSilence)
{
    // Three objects, each holding one: a damaged byte in one of them may cost it and what it holds, but it
    // is logged with the file and the byte.
    std::string body;
    for (int i = 0; i < 3; ++i)
        body += Obj("Box" + std::to_string(i), "CHierarchyObject2D", 2 + 2 * i,
                    Schema(Prop("Width", "40")) + Obj("Lid" + std::to_string(i), "CEventOwner", 3 + 2 * i));
    h->LoadXmlDocument(Document(Room(body)), true, kMapFile);
    const std::vector<unsigned char> bytes = SaveBinary();
    // The object's block header lies before its class number and name; its flag word after its name and
    // identifier.
    const auto find = [&](const std::string& text) {
        const auto found = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
        EXPECT_NE(found, bytes.end()) << text;
        return size_t(found - bytes.begin());
    };
    const size_t nameAt = find("Box1");
    const size_t objectAt = nameAt - 4 - 2 - 6;
    const size_t flagsAt = nameAt + 4 + 16;
    ASSERT_EQ(bytes[objectAt], 2);
    ASSERT_EQ(bytes[flagsAt] & 2, 0);
    uint32_t size = 0;
    std::memcpy(&size, &bytes[objectAt + 2], 4);
    struct SDamage {
        const char* what;
        size_t at;
        std::vector<unsigned char> value; // the bytes written at `at`
        std::vector<std::string> first;   // what the first line logged holds
    };
    const auto le32 = [](uint32_t v) {
        return std::vector<unsigned char>{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    };
    const SDamage cases[] = {
        {"a damaged block tag",
         objectAt,
         {0},
         {"the block at byte " + std::to_string(objectAt) + " has the tag 0 where an object block is read",
          "the map is damaged"}},
        {"the editor-only bit in the flag word",
         flagsAt,
         {uint8_t(bytes[flagsAt] | 2)},
         {"object 'Box1' (CHierarchyObject2D) at byte " + std::to_string(objectAt),
          "marks it for the editor only, and a game map holds no such object", "the map is damaged"}},
        {"a shrunken block size", objectAt + 2, le32(size - 2), {"the map is damaged"}},
        {"a grown block size", objectAt + 2, le32(size + 3), {"the map is damaged"}},
    };
    for (const SDamage& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> damaged = bytes;
        std::copy(c.value.begin(), c.value.end(), damaged.begin() + std::ptrdiff_t(c.at));
        TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
        LoadBinary(damaged, "rooms/hall.zullbin");
        ASSERT_TRUE(h->HasRoot());
        // Whatever is lost, the first object stays and the loss is logged by file.
        EXPECT_EQ(h->GetRoot()->GetChildObject(0)->GetName(), "Box0");
        ASSERT_GE(log.errors(), 1);
        EXPECT_TRUE(log.messages()[0].find("rooms/hall.zullbin") != std::string::npos) << log.messages()[0];
        for (const std::string& text : c.first)
            EXPECT_TRUE(log.messages()[0].find(text) != std::string::npos) << log.messages()[0];
    }
    // The same bytes undamaged load without a word.
    TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
    LoadBinary(bytes, "rooms/hall.zullbin");
    EXPECT_EQ(log.errors(), 0) << log.last();
    EXPECT_EQ(h->GetRoot()->GetChildCount(), 3u);
}

TEST_F(MapWarnings, ABinaryMapThatListsOneIdentifierTwiceWarnsAsTheXmlFormDoes)
{
    h->LoadXmlDocument(Document(Room(Obj("First", "CEventOwner", 2) + Obj("Second", "CEventOwner", 3))), true,
                       kMapFile);
    std::vector<unsigned char> bytes = SaveBinary();
    // The second object's identifier, in the map's list and in its head, made the first's.
    const ZULL_GUID first = *h->GetRoot()->GetChildObject(0)->GetGuid();
    const ZULL_GUID second = *h->GetRoot()->GetChildObject(1)->GetGuid();
    const auto* from = reinterpret_cast<const unsigned char*>(&second);
    const auto* to = reinterpret_cast<const unsigned char*>(&first);
    int replaced = 0;
    for (auto at = std::search(bytes.begin(), bytes.end(), from, from + 16); at != bytes.end();
         at = std::search(at + 16, bytes.end(), from, from + 16), ++replaced)
        std::copy(to, to + 16, at);
    ASSERT_EQ(replaced, 2);
    TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
    LoadBinary(bytes, "rooms/hall.zullbin");
    ASSERT_TRUE(h->HasRoot());
    ASSERT_EQ(h->GetRoot()->GetChildCount(), 2u);
    EXPECT_EQ(CountWith(log, "rooms/hall.zullbin",
                        {"object 'Second' (CEventOwner): its GUID \"" + FormatGuidText(first) +
                         "\" is another object's of the map; it takes a fresh one"}),
              1)
        << log.last();
    EXPECT_EQ(log.errors(), 1) << log.last();
    EXPECT_NE(*h->GetRoot()->GetChildObject(1)->GetGuid(), *h->GetRoot()->GetChildObject(0)->GetGuid());
}
