// Tests of what a map loader says about the parts of a map it does not load: elements an OBJECT or its SCHEMA
// does not hold, actions and conditions that no list of their parent holds, objects of missing classes or
// without an identifier of their own, blocks of another version and damaged binary maps. The XML form and its
// binary twin warn alike, naming the file and the object.
#include "core/guid.h"
#include "core/object_registry.h"
#include "core/stream_memory.h"
#include "core/xml.h"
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
