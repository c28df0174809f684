// Map files: XML and binary twin round trips, GUID remapping on a second load, editor-only and hidden
// objects, loads under a parent, the raw form, and damaged maps that load what they can.
#include "hierarchy_fixture.h"

#include "core/object_registry.h"
#include "core/stream_memory.h"
#include "core/xml.h"
#include "hierarchy/hierarchy_lists.h"
#include "reflection/serialize_binary.h"
#include "support/byte_layout.h"
#include "support/log_counter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

using namespace Tovik;
using namespace TovikTest;

namespace {

std::shared_ptr<IXMLNode> ParseText(const std::string& text)
{
    std::vector<unsigned char> bytes(text.begin(), text.end());
    return LoadXml(std::make_shared<CMemoryStreamReader>(bytes, "map.zullmap"));
}

std::string ToText(const std::shared_ptr<IXMLNode>& node)
{
    std::vector<unsigned char> bytes;
    node->Save(std::make_shared<CMemoryStreamWriter>(bytes));
    return std::string(bytes.begin(), bytes.end());
}

std::string Guid()
{
    return FormatGuidText(ZULL_GUID::Generate());
}

class MapTest : public HierarchyTest {
protected:
    // Root R with Door (Count 3, Caption KEY_DOOR, Target -> Lamp) holding Handle, and Lamp (hidden).
    void BuildSample()
    {
        auto door = Node("Door");
        door->m_count = 3;
        door->m_speed = 2.5f;
        door->m_caption = "KEY_DOOR";
        auto handle = Node("Handle", door);
        handle->m_count = -4;
        auto lamp = Node("Lamp");
        lamp->SetHidden(true);
        door->m_target = lamp;
        handle->m_target = door;
        ASSERT_TRUE(door->ConnectTrigger("OnPing", lamp, "Ping"));
    }
    std::vector<unsigned char> SaveBinaryBytes(CHierarchy& from)
    {
        std::vector<unsigned char> bytes;
        from.SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
        return bytes;
    }
    std::shared_ptr<CHierarchy> Fresh()
    {
        auto copy = CHierarchy::Create(false);
        others.push_back(copy);
        return copy;
    }
    // Where an object of a saved binary map lies: its block, its data block and its child count.
    struct SObjectSpot {
        std::string name;
        size_t object, data, count;
    };
    // The objects of a saved binary map, depth first as they follow: after the container header (12), the
    // map block header (6), the identifiers and the top count.
    static std::vector<SObjectSpot> ObjectSpots(const std::vector<unsigned char>& bytes)
    {
        std::vector<SObjectSpot> spots;
        std::function<size_t(size_t)> walk = [&](size_t object) {
            const uint32_t nameSize = U32At(bytes, object + 8);
            const std::string name(bytes.begin() + long(object + 12),
                                   bytes.begin() + long(object + 12 + nameSize));
            const size_t data = object + 12 + nameSize + 18;
            const size_t count = data + U32At(bytes, data + 2);
            spots.push_back({name, object, data, count});
            size_t next = count + 2;
            for (unsigned i = 0; i < U16At(bytes, count); ++i)
                next = walk(next);
            return object + U32At(bytes, object + 2);
        };
        walk(12 + 6 + 4 + U32At(bytes, 12 + 6) * 16 + 4);
        return spots;
    }
    static uint16_t U16At(const std::vector<unsigned char>& bytes, size_t at)
    {
        return uint16_t(bytes[at] | bytes[at + 1] << 8);
    }
    static uint32_t U32At(const std::vector<unsigned char>& bytes, size_t at)
    {
        uint32_t v = 0;
        std::memcpy(&v, &bytes[at], 4);
        return v;
    }
    void TearDown() override
    {
        for (auto& o : others)
            o->Shutdown();
        HierarchyTest::TearDown();
    }
    std::vector<std::shared_ptr<CHierarchy>> others;
};

} // namespace

TEST_F(MapTest, XmlRoundTripGivesAnEqualTree)
{
    BuildSample();
    auto node = CreateXmlNode();
    h->SetModified(true);
    h->SaveXml(node);
    EXPECT_FALSE(h->IsModified());
    const std::string text = ToText(node);
    EXPECT_NE(text.find("<HIERARCHY>"), std::string::npos);
    EXPECT_NE(text.find("HIDDEN=\"1\""), std::string::npos);
    EXPECT_EQ(text.find("EDITORONLY"), std::string::npos);

    // Loading into a fresh hierarchy after the original is gone keeps every GUID.
    const std::string expected = Describe(h->GetRoot());
    const ZULL_GUID doorGuid = *h->FindObjectByPath("Door")->GetGuid();
    h->Clear();
    auto copy = Fresh();
    copy->LoadXmlDocument(ParseText(text), true);
    EXPECT_EQ(Describe(copy->GetRoot()), expected);
    auto door = std::static_pointer_cast<CHTNode>(copy->FindObjectByPath("Door"));
    EXPECT_EQ(*door->GetGuid(), doorGuid);
    EXPECT_TRUE(door->m_createdLoading);
    EXPECT_EQ(door->m_postLoads, 1);
    auto lamp = std::static_pointer_cast<CHTNode>(copy->FindObjectByPath("Lamp"));
    door->FireTrigger("OnPing");
    EXPECT_EQ(lamp->m_pings, 1);
}

TEST_F(MapTest, BinaryTwinRoundTripGivesAnEqualTree)
{
    BuildSample();
    const std::string expected = Describe(h->GetRoot());
    auto bytes = SaveBinaryBytes(*h);
    ASSERT_GE(bytes.size(), 12u);
    uint32_t magic = 0;
    std::memcpy(&magic, bytes.data(), 4);
    EXPECT_EQ(magic, 0x12345678u);
    h->Clear();
    auto copy = Fresh();
    copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "map.zullbin"), true);
    EXPECT_EQ(Describe(copy->GetRoot()), expected);
    auto door = std::static_pointer_cast<CHTNode>(copy->FindObjectByPath("Door"));
    auto lamp = std::static_pointer_cast<CHTNode>(copy->FindObjectByPath("Lamp"));
    door->FireTrigger("OnPing");
    EXPECT_EQ(lamp->m_pings, 1);
}

TEST_F(MapTest, SecondLoadGetsFreshGuidsAndInternalReferencesFollow)
{
    BuildSample();
    auto outside = Node("Outside");
    auto door = std::static_pointer_cast<CHTNode>(h->FindObjectByPath("Door"));
    auto handle = std::static_pointer_cast<CHTNode>(h->FindObjectByPath("Door.Handle"));
    handle->m_target = outside;
    auto node = CreateXmlNode();
    h->SaveObjectXml(node, door, true);
    auto bytes = ToText(node);

    for (int form = 0; form < 2; ++form) {
        auto target = Node(form == 0 ? "X" : "B");
        if (form == 0) {
            h->LoadXml(ParseText(bytes), target);
        } else {
            std::vector<unsigned char> raw;
            h->SaveObjectRaw(std::make_shared<CMemoryStreamWriter>(raw), door);
            SLoadContext context;
            EXPECT_TRUE(h->LoadRawObjects(std::make_shared<CMemoryStreamReader>(raw, ""), target, context));
        }
        ASSERT_EQ(target->GetChildCount(), 1u) << form;
        auto copy = std::static_pointer_cast<CHTNode>(target->GetChildObject(0));
        auto copyHandle = std::static_pointer_cast<CHTNode>(copy->FindChild("Handle"));
        ASSERT_NE(copyHandle, nullptr);
        EXPECT_NE(*copy->GetGuid(), *door->GetGuid());
        EXPECT_EQ(h->FindObjectByGuid(copy->GetGuid()), copy);
        EXPECT_EQ(h->FindObjectByGuid(door->GetGuid()), door);
        // Inside the copy the reference leads to the copy; outside targets keep theirs.
        EXPECT_EQ(copyHandle->m_target.Lock(), outside);
        EXPECT_EQ(copy->m_target.Lock(), h->FindObjectByPath("Lamp"));
    }
}

// A binary map loaded while its source lives: every object takes a fresh identifier, registered under it,
// and the references and connections inside the copy lead into the copy; also when an editor-only object
// ahead of the others is left out with what it holds, so the objects no longer follow the map's identifier
// list.
TEST_F(MapTest, BinaryCopyBesideItsSourceGetsFreshGuidsAlsoPastALeftOutObject)
{
    auto tool = Node("Tool");
    Node("Inner", tool);
    auto door = Node("Door");
    auto handle = Node("Handle", door);
    auto lamp = Node("Lamp");
    door->m_target = lamp;
    handle->m_target = door;
    lamp->m_target = handle;
    door->ConnectTrigger("OnPing", lamp, "Ping");
    std::vector<unsigned char> bytes = SaveBinaryBytes(*h);
    // The tool's head is the last place its identifier stands (the first is the map's list); its flags
    // follow, and the second bit marks an editor-only object.
    const auto* key = reinterpret_cast<const unsigned char*>(tool->GetGuid());
    auto head = std::find_end(bytes.begin(), bytes.end(), key, key + 16);
    ASSERT_NE(head, bytes.end());
    ASSERT_NE(std::search(bytes.begin(), bytes.end(), key, key + 16), head);
    head[16] |= 2;

    std::vector<HierarchyObjectPtr> source;
    h->CollectObjects(source);
    for (bool inEditor : {true, false}) {
        SCOPED_TRACE(inEditor ? "editor" : "game");
        auto copy = CHierarchy::Create(inEditor);
        others.push_back(copy);
        copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "map.zullbin"), true);
        EXPECT_EQ(copy->FindObjectByPath("Tool.Inner") != nullptr, inEditor);
        auto door2 = std::static_pointer_cast<CHTNode>(copy->FindObjectByPath("Door"));
        auto handle2 = std::static_pointer_cast<CHTNode>(copy->FindObjectByPath("Door.Handle"));
        auto lamp2 = std::static_pointer_cast<CHTNode>(copy->FindObjectByPath("Lamp"));
        ASSERT_TRUE(door2 && handle2 && lamp2);
        std::vector<HierarchyObjectPtr> loaded;
        copy->CollectObjects(loaded);
        EXPECT_EQ(loaded.size(), inEditor ? source.size() : source.size() - 2);
        for (const auto& object : loaded) {
            EXPECT_EQ(ObjectRegistry::Find(*object->GetGuid()), object) << object->GetName();
            for (const auto& original : source)
                EXPECT_NE(*object->GetGuid(), *original->GetGuid()) << object->GetName();
        }
        EXPECT_EQ(door2->m_target.Lock(), lamp2);
        EXPECT_EQ(handle2->m_target.Lock(), door2);
        EXPECT_EQ(lamp2->m_target.Lock(), handle2);
        EXPECT_EQ(door->m_target.Lock(), lamp);
        // The copy's connections lead into the copy too.
        door2->FireTrigger("OnPing");
        EXPECT_EQ(lamp2->m_pings, 1);
        EXPECT_EQ(lamp->m_pings, 0);
    }
}

TEST_F(MapTest, ReferenceInsideSecondCopyLeadsToSecondCopy)
{
    auto a = Node("A");
    auto b = Node("B", a);
    b->m_target = a;
    auto node = CreateXmlNode();
    h->SaveObjectXml(node, a, true);
    auto text = ToText(node);
    auto holder = Node("Holder");
    h->LoadXml(ParseText(text), holder);
    auto a2 = std::static_pointer_cast<CHTNode>(holder->FindChild("A"));
    ASSERT_NE(a2, nullptr);
    auto b2 = std::static_pointer_cast<CHTNode>(a2->FindChild("B"));
    EXPECT_EQ(b2->m_target.Lock(), a2);
    EXPECT_EQ(b->m_target.Lock(), a);
}

TEST_F(MapTest, EditorOnlyHiddenSchemaAndSiblingNames)
{
    const std::string text = "<HIERARCHY><OBJECT NAME=\"R\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + Guid() +
                             "\">"
                             "<OBJECT NAME=\"Door\" CLASSNAME=\"CHTNode\" HIDDEN=\"1\" GUID=\"" +
                             Guid() +
                             "\"><SCHEMA><PROPERTY NAME=\"Count\">1</PROPERTY></SCHEMA>"
                             "<CUSTOMDATA/><SCHEMA><PROPERTY NAME=\"Count\">2</PROPERTY></SCHEMA></OBJECT>"
                             "<OBJECT NAME=\"Door\" CLASSNAME=\"CHTNode\" HIDDEN=\"true\" GUID=\"" +
                             Guid() +
                             "\"/>"
                             "<OBJECT NAME=\"Tool\" CLASSNAME=\"CHTNode\" EDITORONLY=\"0\" GUID=\"" +
                             Guid() + "\"><OBJECT NAME=\"Inner\" CLASSNAME=\"CHTNode\" GUID=\"" + Guid() +
                             "\"/></OBJECT>"
                             "<JUNK/></OBJECT></HIERARCHY>";
    h->LoadXmlDocument(ParseText(text), true);
    EXPECT_EQ(Describe(h->GetRoot()),
              "R(CHierarchyRoot)[Door(CHTNode,hidden,2,1.000000,,-) Door_1(CHTNode,0,1.000000,,-)]");

    auto editor = Fresh();
    editor = CHierarchy::Create(true);
    others.push_back(editor);
    editor->LoadXmlDocument(ParseText(text), true);
    EXPECT_NE(editor->FindObjectByPath("R.Tool.Inner"), nullptr);
}

// Every identifier a map lists is reserved while it loads; those no loaded object claims (the stored root of
// a map loaded under a parent, editor-only objects and what they hold, objects of unknown classes, and
// identifiers a file lists for nothing) are released when the load ends, in every stored form.
TEST_F(MapTest, ReservationsNobodyClaimsAreReleasedWhenTheLoadEnds)
{
    std::vector<ZULL_GUID> ids(6);
    std::vector<std::string> text(6);
    for (size_t i = 0; i < ids.size(); ++i) {
        ids[i] = ZULL_GUID::Generate();
        text[i] = FormatGuidText(ids[i]);
        ids[i].scope = h->GetGuidScope();
    }
    const std::string document =
        "<HIERARCHY><OBJECT NAME=\"R\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + text[0] +
        "\"><OBJECT NAME=\"Door\" CLASSNAME=\"CHTNode\" GUID=\"" + text[1] +
        "\"/><OBJECT NAME=\"Tool\" CLASSNAME=\"CHTNode\" EDITORONLY=\"1\" GUID=\"" + text[2] +
        "\"><OBJECT NAME=\"Inner\" CLASSNAME=\"CHTNode\" GUID=\"" + text[3] +
        "\"/></OBJECT><OBJECT NAME=\"Ghost\" CLASSNAME=\"CNoSuchClass\" GUID=\"" + text[4] +
        "\"/></OBJECT></HIERARCHY>";
    auto holder = Node("Holder");
    h->LoadXml(ParseText(document), holder);
    ASSERT_NE(holder->FindChild("Door"), nullptr);
    EXPECT_TRUE(ObjectRegistry::Contains(ids[1]));
    for (size_t i : {0, 2, 3, 4})
        EXPECT_FALSE(ObjectRegistry::Contains(ids[i])) << "XML, identifier " << i;

    // The raw form of a root with one child, its identifier list grown by one that names no object.
    auto source = Fresh();
    source->LoadXmlDocument(ParseText(document), true);
    std::vector<unsigned char> raw;
    source->SaveObjectRaw(std::make_shared<CMemoryStreamWriter>(raw), source->GetRoot());
    const ZULL_GUID rootId = *source->GetRoot()->GetGuid();
    source->Shutdown();
    ASSERT_FALSE(ObjectRegistry::Contains(rootId));
    uint32_t count = 0, total = 0;
    std::memcpy(&total, raw.data() + 2, 4);
    std::memcpy(&count, raw.data() + 6, 4);
    ZULL_GUID extra = ids[5];
    raw.insert(raw.begin() + 10 + 20 * count, reinterpret_cast<unsigned char*>(&extra),
               reinterpret_cast<unsigned char*>(&extra) + 20);
    ++count;
    total += 20;
    std::memcpy(raw.data() + 2, &total, 4);
    std::memcpy(raw.data() + 6, &count, 4);
    auto second = Node("Second");
    h->LoadRaw(std::make_shared<CMemoryStreamReader>(raw, "map.raw"), second);
    ASSERT_NE(second->FindChild("Door"), nullptr);
    EXPECT_TRUE(ObjectRegistry::Contains(*second->FindChild("Door")->GetGuid()));
    EXPECT_FALSE(ObjectRegistry::Contains(rootId)) << "raw, stored root";
    EXPECT_FALSE(ObjectRegistry::Contains(ids[5])) << "raw, identifier of no object";
}

// Clashing sibling names are made unique the same way whether the parent has few children or so many that
// the loader keeps their names, in the XML and the binary form.
TEST_F(MapTest, ClashingSiblingNamesUnderAParentWithManyChildren)
{
    for (int fillers : {0, 40}) {
        std::string document =
            "<HIERARCHY><OBJECT NAME=\"R\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + Guid() + "\">";
        for (int i = 0; i < fillers; ++i)
            document +=
                "<OBJECT NAME=\"F" + std::to_string(i) + "\" CLASSNAME=\"CHTNode\" GUID=\"" + Guid() + "\"/>";
        for (const char* name : {"Door", "Door", "Door_1", "F3", "Door"})
            document +=
                std::string("<OBJECT NAME=\"") + name + "\" CLASSNAME=\"CHTNode\" GUID=\"" + Guid() + "\"/>";
        document += "</OBJECT></HIERARCHY>";
        auto fromXml = Fresh();
        fromXml->LoadXmlDocument(ParseText(document), true);
        std::vector<unsigned char> bytes = SaveBinaryBytes(*fromXml);
        auto fromBinary = Fresh();
        fromBinary->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "map.zullbin"), true);
        for (const auto& loaded : {fromXml, fromBinary}) {
            auto root = loaded->GetRoot();
            ASSERT_EQ(root->GetChildCount(), unsigned(fillers + 5));
            std::string names;
            for (unsigned i = unsigned(fillers); i < root->GetChildCount(); ++i)
                names += root->GetChildObject(i)->GetName() + " ";
            EXPECT_EQ(names, fillers ? "Door Door_1 Door_2 F3_1 Door_3 " : "Door Door_1 Door_2 F3 Door_3 ")
                << fillers << " fillers";
        }
    }
}

// Every object a binary load makes is counted once by its class and freed again when its map is cleared,
// or when its hierarchy is dropped without a clear, whose identifiers are then free for the next load.
TEST_F(MapTest, ObjectsOfALoadedMapAreFreedWhenTheMapIsClearedOrDropped)
{
    for (int i = 0; i < 20; ++i)
        Node("Holder" + std::to_string(i)); // enough siblings for the loader to keep their names
    for (int i = 0; i < 3; ++i)
        Node("Inner", h->FindObjectByPath("Holder" + std::to_string(i)));
    const std::vector<unsigned char> bytes = SaveBinaryBytes(*h);
    h->Clear();
    const auto nodes = CHTNode::GetStaticClass();
    const auto roots = CHierarchyRoot::GetStaticClass();
    const int nodesBefore = nodes->GetLiveCount(), rootsBefore = roots->GetLiveCount();
    for (bool clear : {true, false}) {
        SCOPED_TRACE(clear ? "cleared" : "dropped");
        std::vector<ZULL_GUID> ids;
        {
            auto loaded = CHierarchy::Create(false);
            loaded->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "map.zullbin"), true);
            ASSERT_NE(loaded->FindObjectByPath("Holder2.Inner"), nullptr);
            EXPECT_EQ(nodes->GetLiveCount(), nodesBefore + 23);
            EXPECT_EQ(roots->GetLiveCount(), rootsBefore + 1);
            std::vector<HierarchyObjectPtr> all;
            loaded->CollectObjects(all);
            for (const auto& o : all)
                ids.push_back(*o->GetGuid());
            all.clear();
            if (clear)
                loaded->Clear();
        }
        EXPECT_EQ(nodes->GetLiveCount(), nodesBefore);
        EXPECT_EQ(roots->GetLiveCount(), rootsBefore);
        for (const auto& id : ids)
            EXPECT_FALSE(ObjectRegistry::Contains(id));
    }
}

TEST_F(MapTest, DefaultObjectsWriteNoSchema)
{
    Node("Plain");
    auto node = CreateXmlNode();
    h->SaveXml(node);
    EXPECT_EQ(ToText(node).find("SCHEMA"), std::string::npos);
}

TEST_F(MapTest, LoadingAWholeMapUnderAParentDropsTheStoredRoot)
{
    BuildSample();
    auto node = CreateXmlNode();
    h->SaveXml(node);
    auto bytes = SaveBinaryBytes(*h);
    auto text = ToText(node);
    h->Clear();

    auto target = Fresh();
    auto holder = target->CreateObjectByClassName("Holder", "CHTNode", nullptr);
    target->LoadXml(ParseText(text), holder);
    EXPECT_EQ(holder->GetChildCount(), 2u);
    EXPECT_NE(holder->FindChild("Door"), nullptr);

    auto target2 = Fresh();
    auto holder2 = target2->CreateObjectByClassName("Holder", "CHTNode", nullptr);
    CBlockReader reader;
    ASSERT_TRUE(reader.Open(std::make_shared<CMemoryStreamReader>(bytes, "map.zullbin")));
    target2->ReadBinaryObjects(reader, holder2);
    EXPECT_EQ(holder2->GetChildCount(), 2u);
    EXPECT_NE(holder2->FindChild("Door"), nullptr);
}

TEST_F(MapTest, RawFormLoadRawAndLoadRawObjectsDiffer)
{
    auto a = Node("A");
    Node("A1", a);
    Node("A2", a);
    std::vector<unsigned char> raw;
    const uint32_t written = h->SaveObjectRaw(std::make_shared<CMemoryStreamWriter>(raw), a);
    EXPECT_EQ(written, raw.size());

    auto p = Node("P");
    h->LoadRaw(std::make_shared<CMemoryStreamReader>(raw, ""), p);
    EXPECT_EQ(Describe(p), "P(CHTNode,0,1.000000,,-)[A1(CHTNode,0,1.000000,,-) A2(CHTNode,0,1.000000,,-)]");
    auto q = Node("Q");
    SLoadContext context;
    context.wantReplacer = true;
    EXPECT_TRUE(h->LoadRawObjects(std::make_shared<CMemoryStreamReader>(raw, ""), q, context));
    ASSERT_EQ(q->GetChildCount(), 1u);
    EXPECT_EQ(q->GetChildObject(0)->GetChildCount(), 2u);
    ASSERT_NE(context.replacer, nullptr);
    EXPECT_EQ(context.replacer->size(), 3u);

    std::vector<unsigned char> wrong = {9, 1, 6, 0, 0, 0};
    EXPECT_FALSE(h->LoadRawObjects(std::make_shared<CMemoryStreamReader>(wrong, ""), q, context));
}

TEST_F(MapTest, BinaryMapNames)
{
    EXPECT_EQ(CHierarchy::GetBinaryMapName("levels/hall.zullmap"), "levels/hall.zullbin");
    EXPECT_EQ(CHierarchy::GetBinaryMapName("levels/hall.xml"), "");
    EXPECT_EQ(CHierarchy::GetBinaryMapName("hall.zullmap.old"), "hall.zullmap.bin");
}

TEST_F(MapTest, LoadingIntoHierarchyWithGraphicsCallsHooksTwice)
{
    Node("A");
    auto node = CreateXmlNode();
    h->SaveXml(node);
    auto text = ToText(node);
    auto target = Fresh();
    target->CreateGraphics();
    target->LoadXml(ParseText(text), nullptr);
    auto a = std::static_pointer_cast<CHTNode>(target->FindObjectByPath("A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_gfxLoads, 2);
    EXPECT_EQ(a->m_gfxLoaded, 2);
}

TEST_F(MapTest, WrongClassesAndBadValuesLoadWhatTheyCan)
{
    const std::string text =
        "<HIERARCHY><OBJECT NAME=\"R\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + Guid() +
        "\"><OBJECT NAME=\"Gone\" CLASSNAME=\"CNoSuchClass\" GUID=\"" + Guid() +
        "\"><OBJECT NAME=\"Lost\" CLASSNAME=\"CHTNode\" GUID=\"" + Guid() +
        "\"/></OBJECT><OBJECT NAME=\"Kept\" CLASSNAME=\"CHTNode\" GUID=\"" + Guid() +
        "\"><SCHEMA><PROPERTY NAME=\"Count\">abc</PROPERTY><PROPERTY NAME=\"Speed\">1e999x"
        "</PROPERTY><PROPERTY NAME=\"Nope\">1</PROPERTY><PROPERTY NAME=\"Target\">1:2</PROPERTY>"
        "</SCHEMA></OBJECT><OBJECT NAME=\"Abstract\" CLASSNAME=\"CHierarchyObject\" GUID=\"bad\"/>"
        "</OBJECT></HIERARCHY>";
    h->LoadXmlDocument(ParseText(text), true);
    EXPECT_EQ(listener->Count("message:1:Missing class:Class: CNoSuchClass"), 1);
    EXPECT_EQ(h->FindObjectByPath("R.Gone"), nullptr);
    EXPECT_NE(h->FindObjectByPath("R.Kept"), nullptr);

    // Damaged XML text: nothing loaded, nothing cleared.
    auto before = Describe(h->GetRoot());
    h->LoadXmlDocument(ParseText("<HIERARCHY><OBJECT NAME="), false);
    EXPECT_EQ(Describe(h->GetRoot()), before);
}

TEST_F(MapTest, DamagedBinaryTwinsNeverCrash)
{
    BuildSample();
    auto bytes = SaveBinaryBytes(*h);
    std::vector<unsigned char> raw;
    h->SaveObjectRaw(std::make_shared<CMemoryStreamWriter>(raw), h->GetRoot());
    h->Clear();

    auto target = Fresh();
    // Truncations at every length.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + long(n));
        target->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(cut, "cut.zullbin"), true);
    }
    for (size_t n = 0; n < raw.size(); ++n) {
        std::vector<unsigned char> cut(raw.begin(), raw.begin() + long(n));
        SLoadContext context;
        target->LoadRawObjects(std::make_shared<CMemoryStreamReader>(cut, "cut.raw"), nullptr, context);
        target->Clear();
    }
    // Bytes flipped at random places, with huge counts among them.
    srand(7);
    for (int round = 0; round < 300; ++round) {
        auto damaged = bytes;
        for (int k = 0; k < 4; ++k)
            damaged[size_t(rand()) % damaged.size()] = static_cast<unsigned char>(rand() & 0xFF);
        target->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(damaged, "bad.zullbin"), true);
        auto damagedRaw = raw;
        for (int k = 0; k < 4; ++k)
            damagedRaw[size_t(rand()) % damagedRaw.size()] = static_cast<unsigned char>(rand() & 0xFF);
        SLoadContext context;
        target->LoadRawObjects(std::make_shared<CMemoryStreamReader>(damagedRaw, "bad.raw"), nullptr,
                               context);
    }
    // A GUID count far beyond the data.
    auto huge = bytes;
    const uint32_t count = 0x7FFFFFFF;
    std::memcpy(huge.data() + 12 + 6, &count, 4);
    target->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(huge, "huge.zullbin"), true);
    EXPECT_EQ(target->HasRoot(), false);

    // The intact twin still loads.
    target->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "good.zullbin"), true);
    EXPECT_NE(target->FindObjectByPath("Door.Handle"), nullptr);
}

// An object whose head (class number, name, identifier, flags) is damaged is passed over with its subtree,
// as the map's reader reports; its siblings load.
TEST_F(MapTest, AnObjectWithADamagedHeadIsSkippedAndItsSiblingsLoad)
{
    BuildSample();
    const auto bytes = SaveBinaryBytes(*h);
    h->Clear();
    // The head of Lamp: class number, name length 4, "Lamp", 16 identifier bytes, flags.
    const unsigned char lampName[] = {4, 0, 0, 0, 'L', 'a', 'm', 'p'};
    const auto found = std::search(bytes.begin(), bytes.end(), std::begin(lampName), std::end(lampName));
    ASSERT_NE(found, bytes.end());
    const size_t name = size_t(found - bytes.begin());
    auto patch32 = [](std::vector<unsigned char>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    const struct {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
        int errors; // of the string read
    } cases[] = {
        {"a class number naming no class", [&](auto& b) { b[name - 2] = b[name - 1] = 0xFF; }, 0},
        {"a name beyond the object's block", [&](auto& b) { patch32(b, name, 0x7FFFFFF0); }, 1},
        {"a name longer than the rest of the block", [&](auto& b) { patch32(b, name, 0x10000); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto damaged = bytes;
        c.damage(damaged);
        ErrorLogCounter errors("CBlockReader::ReadString");
        auto copy = Fresh();
        copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(damaged, "bad.zullbin"), true);
        EXPECT_EQ(errors.errors(), c.errors);
        EXPECT_EQ(copy->FindObjectByPath("Lamp"), nullptr);
        EXPECT_NE(copy->FindObjectByPath("Door.Handle"), nullptr);
    }
}

TEST_F(MapTest, TopCountOtherThanOneLoadsNothing)
{
    Node("A");
    auto bytes = SaveBinaryBytes(*h);
    const uint32_t guidCount = 2;
    // Map block header (6) then the GUID count, the GUIDs, then the top count.
    const size_t topAt = 12 + 6 + 4 + guidCount * 16;
    for (uint32_t top : {0u, 2u}) {
        auto changed = bytes;
        std::memcpy(changed.data() + topAt, &top, 4);
        auto target = Fresh();
        target->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(changed, "top.zullbin"), true);
        EXPECT_FALSE(target->HasRoot()) << top;
    }
}
// The binary twin of the sample, value by value. Sizes and offsets are those of the format; the numbers of
// classes, fields, events and functions are this program's own, so they are read from the class records.
TEST_F(MapTest, BinaryTwinHasTheExactLayoutOfTheFormat)
{
    BuildSample();
    auto root = h->GetRoot();
    auto door = h->FindObjectByPath("Door");
    auto handle = h->FindObjectByPath("Door.Handle");
    auto lamp = h->FindObjectByPath("Lamp");
    const auto node = CHTNode::GetStaticClass();
    const auto rootClass = root->GetClass();
    auto number = [&](const char* name) {
        for (unsigned i = 0; i < node->GetStoredFieldCount(); ++i)
            if (node->GetStoredField(i)->GetFullName() == name)
                return uint32_t(node->GetStoredField(i)->GetNumber());
        ADD_FAILURE() << name;
        return 0u;
    };
    const uint16_t nodeClass = uint16_t(node->GetSerial());
    const uint16_t onPing = uint16_t(node->FindTriggerDef("OnPing")->GetNumber());
    const uint16_t ping = uint16_t(node->FindFunction("Ping")->GetNumber());
    ASSERT_LT(rootClass->GetSerial(), node->GetSerial()); // the dictionary lists entries by number
    auto guid = [](const HierarchyObjectPtr& o) { return o->GetGuid(); };
    // The object word of these classes holds only their visible flag.
    ASSERT_EQ(door->GetObjectWord(), 1u);

    ByteLayout e;
    e.U32(0x12345678).U32(455).U32(637);
    e.Block(7, 1, 443).U32(4); // the map: the identifiers of its objects, depth first
    for (const auto& o : {root, door, handle, lamp})
        e.Raw(guid(o), 16);
    e.U32(1);
    e.Block(2, 1, 365).U16(uint16_t(rootClass->GetSerial())).Str("root").Raw(guid(root), 16).U16(0);
    e.Block(3, 2, 15).U16(0).U16(0x8000).U32(1).U8(0).U16(2); // no fields, the object word, no custom data
    e.Block(2, 1, 263).U16(nodeClass).Str("Door").Raw(guid(door), 16).U16(0);
    e.Block(3, 2, 130).U16(4).U16(0x8001).U32(1);
    e.Block(1, 2, 14).U32(number("Count")).I32(3);
    e.Block(1, 2, 14).U32(number("Speed")).F32(2.5f);
    e.Block(1, 2, 22).U32(number("Caption")).Str("KEY_DOOR");
    e.Block(1, 2, 30).U32(number("Target")).Raw(guid(lamp), 16).U32(0);
    e.U16(onPing).Block(6, 1, 33).U16(1);
    e.Block(5, 2, 25).U8(0).Raw(guid(lamp), 16).U16(ping);
    e.U8(0).U16(1);
    e.Block(2, 1, 97).U16(nodeClass).Str("Handle").Raw(guid(handle), 16).U16(0);
    e.Block(3, 2, 59).U16(2).U16(0x8000).U32(1);
    e.Block(1, 2, 14).U32(number("Count")).I32(-4);
    e.Block(1, 2, 30).U32(number("Target")).Raw(guid(door), 16).U32(0);
    e.U8(0).U16(0);
    e.Block(2, 1, 51).U16(nodeClass).Str("Lamp").Raw(guid(lamp), 16).U16(1); // hidden
    e.Block(3, 2, 15).U16(0).U16(0x8000).U32(1).U8(0).U16(0);
    // The dictionary: for each table the entries, its room (the highest number plus one), then each entry.
    e.U32(2)
        .U32(nodeClass + 1u)
        .U32(rootClass->GetSerial())
        .Str("CHierarchyRoot")
        .U32(nodeClass)
        .Str("CHTNode");
    e.U32(1).U32(onPing + 1u).U32(onPing).U32(nodeClass).Str("OnPing");
    e.U32(4).U32(number("Target") + 1);
    for (const auto& [name, type] : {std::pair{"Count", 7}, {"Speed", 9}, {"Caption", 11}, {"Target", 13}})
        e.U32(number(name)).U32(nodeClass).Str(name).U16(uint16_t(type));
    e.U32(1).U32(ping + 1u).U32(ping).U32(nodeClass).Str("Ping");

    const auto bytes = SaveBinaryBytes(*h);
    EXPECT_EQ(FirstDifference(bytes, e.bytes), -1)
        << bytes.size() << " bytes written, " << e.bytes.size() << " expected";
}

// A loaded tree's long child lists answer look-ups by name, and its lists their members, from the first
// look-up on, as the tree they were saved from does.
TEST_F(MapTest, LoadedChildListsAreFoundByName)
{
    auto source = Node("Source");
    for (int i = 0; i < 30; ++i)
        Node((i % 3 ? "N" : "OnClick_") + std::to_string(i), source);
    auto node = CreateXmlNode();
    h->SaveObjectXml(node, source, true);
    auto holder = Node("Holder");
    h->LoadXml(ParseText(ToText(node)), holder);
    auto copy = holder->FindChild("Source");
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetChildCount(), 30u);
    for (int i = 0; i < 30; ++i) {
        const std::string name = (i % 3 ? "N" : "OnClick_") + std::to_string(i);
        EXPECT_EQ(copy->FindChild(name), copy->GetChildObject(unsigned(i))) << name;
    }
    EXPECT_EQ(copy->FindChild("Source"), nullptr);
    std::vector<std::string> members;
    VisitListMembers(*copy, "OnClick", [&](const HierarchyObjectPtr& member) {
        members.push_back(member->GetName());
        return true;
    });
    EXPECT_EQ(members.size(), 10u);
    EXPECT_EQ(members.front(), "OnClick_0");
    EXPECT_EQ(members.back(), "OnClick_27");
}

// A binary map whose block sizes or child counts are damaged never loses objects or values in silence:
// every load that comes out other than the intact map logs an error naming the map. The cases are every
// object block and every data block of the sample with its size a few bytes short or long, and every
// object's child count made smaller or larger.
TEST_F(MapTest, ADamagedBlockSizeOrChildCountIsNamed)
{
    BuildSample();
    Node("Pole", h->FindObjectByPath("Lamp"))->m_count = 9;
    const std::string intact = Describe(h->GetRoot());
    const auto bytes = SaveBinaryBytes(*h);
    h->Clear();
    auto u16 = [&](size_t at) { return U16At(bytes, at); };
    auto u32 = [&](size_t at) { return U32At(bytes, at); };
    // Where each object's block size, data block size and child count lie.
    struct SSpot {
        size_t at;
        int width; // 4: a block size, 2: a child count
        std::string what;
    };
    std::vector<SSpot> spots;
    for (const SObjectSpot& object : ObjectSpots(bytes)) {
        spots.push_back({object.object + 2, 4, "the block size of " + object.name});
        spots.push_back({object.data + 2, 4, "the data block size of " + object.name});
        spots.push_back({object.count, 2, "the child count of " + object.name});
    }
    ASSERT_EQ(spots.size(), 5u * 3u);

    int silent = 0;
    for (const SSpot& spot : spots) {
        for (int delta : {-4, -3, -2, -1, 1, 2, 3, 4}) {
            if (spot.width == 2 && (delta < -2 || delta > 2))
                continue;
            const std::string what =
                spot.what + (delta > 0 ? " + " : " - ") + std::to_string(std::abs(delta));
            SCOPED_TRACE(what);
            auto damaged = bytes;
            if (spot.width == 4) {
                const uint32_t size = u32(spot.at) + uint32_t(delta);
                std::memcpy(&damaged[spot.at], &size, 4);
            } else {
                const uint16_t count = uint16_t(u16(spot.at) + delta);
                if (u16(spot.at) + delta < 0)
                    continue;
                std::memcpy(&damaged[spot.at], &count, 2);
            }
            ErrorLogCounter errors;
            auto copy = Fresh();
            copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(damaged, "bad.zullbin"), true);
            const std::string loaded = copy->HasRoot() ? Describe(copy->GetRoot()) : "nothing";
            if (loaded == intact)
                continue;
            if (errors.count({"bad.zullbin"}) == 0) {
                ++silent;
                ADD_FAILURE() << what << " loads " << loaded << " in silence";
            }
        }
    }
    EXPECT_EQ(silent, 0);
}

// A damaged child count, or an object block that ends before it, is named with the object, the byte its
// block starts at and what the block holds; an intact map names nothing.
TEST_F(MapTest, ADamagedChildCountNamesTheObjectAndWhatItsBlockHolds)
{
    BuildSample();
    const auto bytes = SaveBinaryBytes(*h);
    h->Clear();
    const std::vector<SObjectSpot> spots = ObjectSpots(bytes);
    const auto door =
        std::find_if(spots.begin(), spots.end(), [](const SObjectSpot& s) { return s.name == "Door"; });
    ASSERT_NE(door, spots.end());
    ASSERT_EQ(U16At(bytes, door->count), 1u);
    const size_t handleSize = U32At(bytes, door->count + 2 + 2);
    const std::string object = "object 'Door' (" + std::string(CHTNode::GetStaticClass()->GetName()) +
                               ") at byte " + std::to_string(door->object);
    const struct {
        const char* what;
        size_t at;
        int width;
        uint32_t value;
        std::string message;
    } cases[] = {
        {"intact", 0, 0, 0, ""},
        {"a child more", door->count, 2, 2, object + " counts 2 children but its block ends after 1"},
        {"a child fewer", door->count, 2, 0,
         object + " holds " + std::to_string(handleSize) +
             " bytes after its 0 children, which are passed over: its child count or a block size is "
             "damaged"},
        {"the block ending before the count", door->object + 2, 4, uint32_t(door->count - door->object),
         object + " ends before its child count; its children are not loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto damaged = bytes;
        if (c.width == 2) {
            const uint16_t v = uint16_t(c.value);
            std::memcpy(&damaged[c.at], &v, 2);
        } else if (c.width == 4) {
            std::memcpy(&damaged[c.at], &c.value, 4);
        }
        ErrorLogCounter errors;
        Fresh()->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(damaged, "bad.zullbin"), true);
        if (c.message.empty()) {
            EXPECT_EQ(errors.errors(), 0);
            continue;
        }
        ASSERT_GE(errors.errors(), 1);
        EXPECT_EQ(errors.messages().front(), "bad.zullbin: " + c.message + "; the map is damaged");
    }
}
