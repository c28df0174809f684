// Stored forms of reflected objects: the plain records, the block container and XML read back equal; the
// scope rule for keys read into another hierarchy; damaged data; the signature texts.
#include "panel_fixture.h"

#include "core/stream_memory.h"
#include "core/xml.h"
#include "reflection/class_field.h"
#include "reflection/serialize_binary.h"
#include "reflection/serialize_xml.h"
#include "reflection/trigger.h"
#include "support/byte_layout.h"
#include "support/log_counter.h"

#include <algorithm>
#include <cstring>

using namespace Tovik;
using TovikTest::RegisteredPanel;

namespace {

using Bytes = std::vector<unsigned char>;

// The scope is set on the object and is not an argument of the read calls, so it has to be in
// place before anything is loaded: keys read later take it over. Reflection must be initialised
// before GetStaticClass is used, which is why that call comes first. The cast needs no check
// because the static class of CTestPanel creates a CTestPanel.
std::shared_ptr<CTestPanel> NewPanel(uint32_t scope = 0)
{
    TovikTest::InitReflectionOnce();
    auto p = std::static_pointer_cast<CTestPanel>(
        CTestPanel::GetStaticClass()->CreateInstance(ObjectRegistry::CreateGuid(), ""));
    p->m_scope = scope;
    return p;
}

// Fills every field kind, the flag word, the custom data and three connections (the second empty).
void Fill(CTestPanel& p, const std::shared_ptr<CTestPanel>& target)
{
    // The numbers are exactly representable in binary, so ExpectSame can compare floats with plain
    // equality even after a trip through text. The caption holds the characters that XML has to
    // escape.
    p.m_count = 42;
    p.m_speed = -2.5f;
    p.m_caption = "Hello <&> \"world\"";
    p.m_position = vec2{3, 4};
    p.m_tint = color{1, 0, 0.5f, 1};
    // A non-zero object word makes the block form write four extra bytes after its two counts.
    // Code that computes offsets into a filled object has to allow for them.
    p.SetObjectWord(0x80);
    p.m_target = target;
    // One link is made from the object and the other from its key alone. Both must be stored as
    // the same key and resolve to the same object. The target must not be null, as its key is read
    // here.
    p.m_links.emplace_back(target);
    p.m_links.emplace_back(*target->GetGuid());
    p.m_custom = "chunk";
    // Connecting creates the OnClick instance that GetTrigger returns on the next line, so this
    // has to come first. A failed ASSERT here leaves only Fill, and the calling test goes on.
    ASSERT_TRUE(p.ConnectTrigger("OnClick", target, "Play"));
    // The empty connection sits between two bound ones, so a reader that drops it or misjudges its
    // size shifts or loses the Show connection behind it.
    p.GetTrigger("OnClick")->AddEmptyConnection();
    ASSERT_TRUE(p.ConnectTrigger("OnClick", target, "Show"));
}

// Compares stored state and keys, not resolved pointers, so it says nothing on whether the target
// can be found; tests that care call Lock or fire the event. m_custom is left out as well, and
// tests that expect it compare it themselves.
void ExpectSame(CTestPanel& got, const CTestPanel& want, const ZULL_GUID& targetKey)
{
    EXPECT_EQ(got.m_count, want.m_count);
    EXPECT_EQ(got.m_speed, want.m_speed);
    EXPECT_EQ(got.m_caption, want.m_caption);
    EXPECT_EQ(got.m_position, want.m_position);
    EXPECT_EQ(got.m_tint, want.m_tint);
    EXPECT_EQ(got.GetObjectWord(), want.GetObjectWord());
    EXPECT_EQ(got.m_target.GetKey(), targetKey);
    // The size must be right before index 1 is read, so this is an ASSERT. It returns from this
    // helper only. The same holds for the trigger and its connection count below.
    ASSERT_EQ(got.m_links.size(), 2u);
    EXPECT_EQ(got.m_links[1].GetKey(), targetKey);
    auto click = got.GetTrigger("OnClick");
    ASSERT_NE(click, nullptr);
    ASSERT_EQ(click->GetConnectionCount(), 3u);
    EXPECT_EQ(click->GetConnection(0)->GetFunctionName(), "Play");
    EXPECT_EQ(click->GetConnection(0)->GetTargetKey(), targetKey);
    EXPECT_EQ(click->GetConnection(1)->GetCaller(false), nullptr);
    EXPECT_EQ(click->GetConnection(2)->GetFunctionName(), "Show");
}

// The byte count reported by the object is checked against what the stream really received. EXPECT
// is used because gtest's ASSERT macros need a function that returns void.
Bytes WriteRaw(CRttiClass& p)
{
    auto w = std::make_shared<CMemoryStreamWriter>();
    uint32_t bytes = 0;
    EXPECT_TRUE(p.WriteBinaryRaw(w, bytes));
    EXPECT_EQ(bytes, w->GetData().size());
    return w->GetData();
}

// Asserts nothing, so that tests of damaged data can use it as well as the round trips. The count
// of consumed bytes is handed out even when the read fails. The empty remap table leaves the keys
// without replacements.
bool ReadRaw(CRttiClass& p, const Bytes& data, uint32_t* consumed = nullptr)
{
    auto r = std::make_shared<CMemoryStreamReader>(data, "test");
    uint32_t bytes = 0;
    bool ok = p.ReadBinaryRaw(r, GuidRemapMap(), bytes);
    if (consumed)
        *consumed = bytes;
    return ok;
}

// All objects go through one writer and therefore share one dictionary, which lies behind the last
// object. The data is taken from the stream only after Close, as the container is not complete
// before that.
Bytes WriteBlocks(const std::vector<std::shared_ptr<CTestPanel>>& objects)
{
    auto w = std::make_shared<CMemoryStreamWriter>();
    CBlockWriter writer;
    EXPECT_TRUE(writer.Open(w));
    for (auto& o : objects)
        EXPECT_TRUE(o->WriteBinaryBlocks(writer));
    EXPECT_TRUE(writer.Close());
    return w->GetData();
}

// Streams over a byte vector that are not memory streams, as a file's are: the block container reaches them
// through the stream interface alone. The writer takes at most `room` bytes in all.
class PlainWriter : public IStreamWriter {
public:
    // The default room is the largest size_t, in effect no limit. A smaller value makes the stream
    // accept a part of the data and then nothing, like a full disk.
    explicit PlainWriter(size_t room = ~size_t(0)) : m_room(room) {}
    using IStreamWriter::Write;
    // Returns the number of bytes taken, which may be less than asked. The subtraction cannot wrap
    // because bytes never grows past m_room: with room 10 and 8 bytes held, a write of 5 stores 2,
    // and the next one stores 0. The using line above keeps other overloads of the base visible,
    // which this override would otherwise hide.
    unsigned int Write(const void* data, unsigned int size) override
    {
        const auto n = unsigned(std::min<size_t>(size, m_room - bytes.size()));
        const auto* from = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), from, from + n);
        return n;
    }
    unsigned int Tell() override { return unsigned(bytes.size()); }
    unsigned int WriteAt(const void* data, unsigned int size, unsigned int position) override
    {
        // Patches only bytes already written and never extends the vector, so the room limit
        // holds. The test is split in two to avoid the overflow that position + size could have:
        // with 10 bytes held, position 8 and size 3 give 3 > 2 and nothing is written.
        if (position > bytes.size() || size > bytes.size() - position)
            return 0;
        std::memcpy(bytes.data() + position, data, size);
        return size;
    }
    Bytes bytes;

private:
    size_t m_room;
};

class PlainReader : public IStreamReader {
public:
    // Keeps a reference and no copy, so the vector must outlive the reader. A temporary must not
    // be passed.
    explicit PlainReader(const Bytes& bytes) : m_bytes(bytes) {}
    using IStreamReader::Read;
    // A read past the end is cut to what remains and finally returns 0. This relies on m_at never
    // exceeding the size, which Seek ensures by clamping.
    unsigned int Read(void* data, unsigned int size) override
    {
        const auto n = unsigned(std::min<size_t>(size, m_bytes.size() - m_at));
        std::memcpy(data, m_bytes.data() + m_at, n);
        m_at += n;
        return n;
    }
    // A negative offset works through unsigned wrap-around: from position 10, an offset of -4
    // gives a sum whose low 32 bits are 6, and Seek receives just those. Going back beyond the
    // start wraps to a huge position, which Seek clamps to the end and not to zero.
    void SeekRelative(int offset) override { Seek(m_at + unsigned(offset)); }
    void Seek(unsigned int position) override { m_at = std::min<size_t>(position, m_bytes.size()); }
    unsigned int Tell() override { return unsigned(m_at); }
    bool IsEof() override { return m_at == m_bytes.size(); }
    unsigned int GetSize() override { return unsigned(m_bytes.size()); }
    const std::string& GetName() override { return m_name; }

private:
    const Bytes& m_bytes;
    size_t m_at = 0;
    std::string m_name = "plain.bin";
};

// Returns the root element of the text, so callers that need the SCHEMA element either make it the
// root or look it up as a child.
std::shared_ptr<IXMLNode> ParseText(const std::string& text)
{
    auto r = std::make_shared<CMemoryStreamReader>(text.data(), unsigned(text.size()), "map.xml");
    return LoadXml(r);
}

std::string ToText(const std::shared_ptr<IXMLNode>& node)
{
    auto w = std::make_shared<CMemoryStreamWriter>();
    node->Save(w);
    return std::string(w->GetData().begin(), w->GetData().end());
}

} // namespace

// Beyond equal values, this test shows that the copy works: its reference finds the registered
// target and its event reaches the target's functions.
TEST(ReflectionSerialize, PlainRecordRoundTrip)
{
    RegisteredPanel target;
    auto source = NewPanel();
    Fill(*source, target.panel);
    Bytes data = WriteRaw(*source);

    auto copy = NewPanel();
    uint32_t consumed = 0;
    ASSERT_TRUE(ReadRaw(*copy, data, &consumed));
    EXPECT_EQ(consumed, data.size());
    ExpectSame(*copy, *source, target.key);
    EXPECT_EQ(copy->m_custom, "chunk");
    EXPECT_EQ(copy->m_target.Lock(), target.panel);
    // OnHide was never connected on the source, so the copy has no instance of that trigger, and
    // firing it reports this and calls nothing.
    EXPECT_EQ(copy->FireTrigger("OnHide"), FIRE_NO_INSTANCE);
    vec2 at{};
    // One firing runs through all three connections: Play and Show are each called once, and the
    // empty one between them does not stop the walk.
    EXPECT_EQ(FireEventWithArg(copy.get(), "OnClick", &at), FIRE_CALLED);
    EXPECT_EQ(target->m_plays, 1);
    EXPECT_EQ(target->m_shows, 1);
}

TEST(ReflectionSerialize, PlainRecordOfDefaultsAndOtherTags)
{
    auto p = NewPanel();
    Bytes data = WriteRaw(*p);
    // An object with nothing but defaults still has its fixed part: a 6-byte header of tag,
    // version and size, two 16-bit counts and four more bytes. The first field record of a filled
    // object therefore starts at offset 14, which the damage test further down relies on.
    EXPECT_EQ(data.size(), 14u);

    // A record of another tag is passed over by its size.
    Bytes other = {5, 1, 8, 0, 0, 0, 0xAA, 0xBB, 3};
    uint32_t consumed = 0;
    EXPECT_TRUE(ReadRaw(*p, other, &consumed));
    // The stated size is 8, so the ninth byte must stay unread. It belongs to whatever follows the
    // record.
    EXPECT_EQ(consumed, 8u);
}

TEST(ReflectionSerialize, PlainFieldRecordsOfTheOlderLayout)
{
    auto p = NewPanel();
    auto w = std::make_shared<CMemoryStreamWriter>();
    // Builds one field record: tag 1, version 1, a size and the body. The body is written to a
    // stream of its own first because the size stands in front of it and includes the 6 header
    // bytes. These records name their field by text, where the block container uses dictionary
    // numbers.
    auto field = [&](const std::string& name, const std::string& group, uint8_t kind, uint8_t flags,
                     int value) {
        CMemoryStreamWriter body;
        body.Write(name);
        body.Write(group);
        body.Write(std::string("ignored"));
        body.Write(kind);
        body.Write(flags);
        body.Write(value);
        w->Write(uint8_t(1));
        w->Write(uint8_t(1));
        w->Write(uint32_t(6 + body.GetData().size()));
        w->Write(body.GetData().data(), unsigned(body.GetData().size()));
    };
    w->Write(uint8_t(3));
    w->Write(uint8_t(1));
    // The size of the whole record is known only at the end, so a zero holds its place here and is
    // patched through WriteAt after the last write.
    uint32_t sizeAt = w->Tell();
    w->Write(uint32_t(0));
    w->Write(uint16_t(3));
    field("Count", "", 0, 0, 17); // old kind 0 is an int
    field("Speed", "", 0, 0, 99); // a float field does not take an int record
    field("Count", "", 0, 4, 5);  // flag bit 2: skipped
    w->Write(uint16_t(0));
    uint32_t size = w->Tell();
    w->WriteAt(&size, 4, sizeAt);
    ASSERT_TRUE(ReadRaw(*p, w->GetData()));
    EXPECT_EQ(p->m_count, 17);
    // 1.0 is the value a new panel starts with, so the refused record left the field alone. The
    // count staying at 17 shows the same for the flagged record, which came later and would have
    // set 5.
    EXPECT_EQ(p->m_speed, 1.0f);
}

TEST(ReflectionSerialize, BlockContainerRoundTrip)
{
    RegisteredPanel target;
    // The middle object keeps its defaults, so the reader has to step over an almost empty object
    // without losing its place before the third.
    std::vector<std::shared_ptr<CTestPanel>> objects = {NewPanel(), NewPanel(), NewPanel()};
    Fill(*objects[0], target.panel);
    objects[2]->m_count = 5;
    Bytes data = WriteBlocks(objects);

    auto r = std::make_shared<CMemoryStreamReader>(data, "map.bin");
    CBlockReader reader;
    ASSERT_TRUE(reader.Open(r));
    std::vector<std::shared_ptr<CTestPanel>> copies = {NewPanel(), NewPanel(), NewPanel()};
    for (auto& c : copies)
        EXPECT_TRUE(c->ReadBinaryBlocks(reader, GuidRemapMap()));
    // A depth of zero shows that every block entered for the three objects was left again.
    // Otherwise the next read would start inside an old block.
    EXPECT_EQ(reader.GetDepth(), 0);
    ExpectSame(*copies[0], *objects[0], target.key);
    EXPECT_EQ(copies[0]->m_custom, "chunk");
    EXPECT_EQ(copies[1]->m_count, 0);
    EXPECT_EQ(copies[2]->m_count, 5);
    // A fourth read finds no further object and must fail without harm, since the dictionary lies
    // right behind the last one.
    EXPECT_FALSE(copies[2]->ReadBinaryBlocks(reader, GuidRemapMap()));

    // Another magic is not a container.
    Bytes bad = data;
    bad[0] ^= 1;
    CBlockReader other;
    EXPECT_FALSE(other.Open(std::make_shared<CMemoryStreamReader>(bad, "bad.bin")));
}

TEST(ReflectionSerialize, BlockReaderFindsRenamedClassesThroughAliases)
{
    RegisteredPanel target;
    auto source = NewPanel();
    Fill(*source, target.panel);
    Bytes data = WriteBlocks({source});
    // Rename the class in the dictionary to a former name of the same length.
    const char* now = "CTestPanel";
    // The object blocks refer to classes by number only, so the first match is the name in the
    // dictionary. The range of 10 characters leaves out the terminating zero, which is not stored.
    auto at = std::search(data.begin(), data.end(), now, now + 10);
    ASSERT_NE(at, data.end());
    // The replacement has the same 10 characters, so the stored string length and all positions in
    // the container stay valid.
    std::memcpy(&*at, "COldPanelX", 10);
    // The alias has to exist before the container is read, as that is when the stored class name
    // is looked up.
    CRTTISystem::Get()->AddAlias("COldPanelX", "CTestPanel");

    CBlockReader reader;
    ASSERT_TRUE(reader.Open(std::make_shared<CMemoryStreamReader>(data, "old.bin")));
    auto copy = NewPanel();
    ASSERT_TRUE(copy->ReadBinaryBlocks(reader, GuidRemapMap()));
    ExpectSame(*copy, *source, target.key);
}

TEST(ReflectionSerialize, XmlRoundTripThroughText)
{
    RegisteredPanel target;
    auto source = NewPanel();
    Fill(*source, target.panel);
    source->AcquireTrigger("OnHide"); // newest, without connections: not written
    auto schema = CreateXmlNode();
    // The saved element becomes the root of the text, and LoadXml below is handed that root
    // directly, so it has to be the SCHEMA element itself.
    schema->SetName("SCHEMA");
    ASSERT_TRUE(source->SaveXml(schema));
    std::string text = ToText(schema);
    EXPECT_EQ(text.find("OnHide"), std::string::npos);
    // XML names a function by its full signature, while the block container stores a number. The
    // same text format is parsed and built in the SignatureTexts test.
    EXPECT_NE(text.find("FunID=\"void CTestPanel::Play()\""), std::string::npos);

    auto parsed = ParseText(text);
    ASSERT_NE(parsed, nullptr);
    auto copy = NewPanel();
    ASSERT_TRUE(copy->LoadXml(parsed, GuidRemapMap()));
    ExpectSame(*copy, *source, target.key);

    // Defaults write nothing.
    auto empty = CreateXmlNode();
    NewPanel()->SaveXml(empty);
    EXPECT_EQ(empty->GetChildCount(), 0u);
    EXPECT_FALSE(copy->LoadXml(nullptr, GuidRemapMap()));
}

// Keys read into a hierarchy take its scope: a map saved at scope 0 loads at scope 7 with every reference
// and connection resolving to the objects loaded there.
TEST(ReflectionSerialize, KeysTakeTheScopeOfTheHierarchyReadInto)
{
    RegisteredPanel savedTarget(0, false);
    auto source = NewPanel();
    Fill(*source, savedTarget.panel);

    // The two keys differ in the scope word alone. The loaded panel is given the new key and then
    // registered under it by hand, so a lookup succeeds only if the reader has replaced scope 0
    // with 7.
    ZULL_GUID loadedKey = savedTarget.key;
    loadedKey.scope = 7;
    RegisteredPanel loaded(7, false);
    loaded.key = loadedKey;
    loaded->SetGuid(loadedKey);
    ObjectRegistry::Register(loadedKey, loaded.panel);

    auto check = [&](CTestPanel& copy, const char* form) {
        SCOPED_TRACE(form);
        EXPECT_EQ(copy.m_target.Lock(), loaded.panel);
        ASSERT_EQ(copy.m_links.size(), 2u);
        EXPECT_EQ(copy.m_links[0].Lock(), loaded.panel);
        EXPECT_EQ(copy.m_links[1].Lock(), loaded.panel);
        // The same target serves all three forms and its counter keeps rising, so the check
        // compares with the value before the firing and not with a fixed number.
        int before = loaded->m_plays;
        vec2 at{};
        EXPECT_EQ(FireEventWithArg(&copy, "OnClick", &at), FIRE_CALLED);
        EXPECT_EQ(loaded->m_plays, before + 1);
    };

    // The receiving panel carries scope 7 while the data was written with scope 0. The same
    // pairing is repeated for the block and XML forms.
    auto plain = NewPanel(7);
    ASSERT_TRUE(ReadRaw(*plain, WriteRaw(*source)));
    check(*plain, "plain");

    Bytes blocks = WriteBlocks({source});
    CBlockReader reader;
    ASSERT_TRUE(reader.Open(std::make_shared<CMemoryStreamReader>(blocks, "twin.bin")));
    auto twin = NewPanel(7);
    ASSERT_TRUE(twin->ReadBinaryBlocks(reader, GuidRemapMap()));
    check(*twin, "block");

    std::string guid = FormatGuidText(savedTarget.key);
    // Written by hand so that the test also fixes the text form: list entries are separated by a
    // bar, and each connection gives its function's signature and the target's key.
    std::string map = "<OBJECT NAME=\"p\" CLASSNAME=\"CTestPanel\"><SCHEMA>"
                      "<PROPERTY NAME=\"Target\">" +
                      guid +
                      "</PROPERTY>"
                      "<PROPERTY NAME=\"Links\">" +
                      guid + "|" + guid +
                      "</PROPERTY>"
                      "<TRIGGERS><TRIGGER name=\"OnClick\" connections=\"1\">"
                      "<FUNCTION empty=\"0\" FunID=\"void CTestPanel::Play()\" GUID=\"" +
                      guid +
                      "\"/>"
                      "</TRIGGER></TRIGGERS></SCHEMA></OBJECT>";
    auto root = ParseText(map);
    ASSERT_NE(root, nullptr);
    auto xml = NewPanel(7);
    // LoadXml takes the SCHEMA element, not the OBJECT around it.
    ASSERT_TRUE(xml->LoadXml(root->FindChild("SCHEMA"), GuidRemapMap()));
    check(*xml, "xml");
}

TEST(ReflectionSerialize, XmlConnectionsCountAndNames)
{
    RegisteredPanel target;
    std::string guid = FormatGuidText(target.key);
    std::string fn = "<FUNCTION empty=\"0\" FunID=\"void CTestPanel::Play()\" GUID=\"" + guid + "\"/>";
    // connections is the number the trigger holds after loading, and bound is how many of them
    // have a caller. The two differ when an entry is kept but cannot be resolved.
    struct Case {
        std::string xml;
        bool loads;
        unsigned connections;
        unsigned bound;
    } cases[] = {
        {"<TRIGGER name=\"OnHide\" connections=\"3\">" + fn + fn + "</TRIGGER>", true, 2, 2},
        {"<TRIGGER name=\"OnHide\" connections=\"1\">" + fn + fn + "</TRIGGER>", true, 1, 1},
        {"<TRIGGER name=\"OnClick\" connections=\"1\">" + fn + "</TRIGGER>", false, 0, 0},
        {"<TRIGGER name=\"OnHide\" connections=\"1\"><FUNCTION empty=\"1\" FunID=\"void "
         "CTestPanel::Play()\"/>"
         "</TRIGGER>",
         true, 1, 0},
        {"<TRIGGER name=\"OnHide\" connections=\"1\"><FUNCTION empty=\"0\" FunID=\"void CNoClass::Play()\"/>"
         "</TRIGGER>",
         true, 1, 0},
        {"<TRIGGER name=\"OnHide\" connections=\"1\"><FUNCTION empty=\"0\" FunID=\"void CTestPanel::Play\"/>"
         "</TRIGGER>",
         true, 1, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.xml);
        auto p = NewPanel();
        auto trigger = p->AcquireTrigger("OnHide");
        EXPECT_EQ(trigger->LoadXml(ParseText(c.xml), 0), c.loads);
        EXPECT_EQ(trigger->GetConnectionCount(), c.connections);
        unsigned bound = 0;
        for (unsigned i = 0; i < trigger->GetConnectionCount(); ++i)
            bound += trigger->GetConnection(i)->GetCaller(false) ? 1 : 0;
        EXPECT_EQ(bound, c.bound);
    }
}

TEST(ReflectionSerialize, SignatureTexts)
{
    TovikTest::InitReflectionOnce();
    // For a text that does not parse, the names in the table are only fillers and are not
    // compared.
    struct Case {
        const char* text;
        bool parses;
        const char* className;
        const char* functionName;
        int args;
    } cases[] = {
        {"void CTestPanel::Play()", true, "CTestPanel", "Play", 0},
        {"void CTestPanel::UseObject(bool,)", true, "CTestPanel", "UseObject", 1},
        {"void CTestPanel::UseObject(bool)", false, "", "", 0},
        {"void Play()", true, "", "Play", 0},
        {"void CTestPanel::Play", false, "", "", 0},
        {"void CTestPanel:Play()", false, "", "", 0},
        {"void CTestPanel::()", false, "", "", 0},
        {"nosuchtype CTestPanel::Play()", false, "", "", 0},
        {"void CTestPanel::Drag(SDragGestureEventInfo*,)", true, "CTestPanel", "Drag", 1},
        {"void CTestPanel::Play()const", true, "CTestPanel", "Play", 0},
        {"", false, "", "", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string cls, fn;
        auto type = ParseFunctionSignature(c.text, cls, fn);
        EXPECT_EQ(type != nullptr, c.parses);
        if (c.parses) {
            EXPECT_EQ(cls, c.className);
            EXPECT_EQ(fn, c.functionName);
        }
    }
    auto use = CTestPanel::GetStaticClass()->FindFunction("UseObject");
    std::string full;
    BuildFullSignature(*use, full);
    EXPECT_EQ(full, "void CTestPanel::UseObject(bool,)");
    std::string cls, fn;
    // Parsing the built text must lead back to the very type the function reports, so the builder
    // and the parser have to be changed together.
    EXPECT_EQ(ParseFunctionSignature(full, cls, fn), use->GetFunctionType());

    TypeRef ref;
    // ParseTypeRef returns the place where reading should go on, with the space after the type
    // already passed, and returns null on failure. The const prefix shows up as modifiers 1.
    const char* rest = ParseTypeRef("const vec2 x", ref);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(ref.modifiers, 1u);
    EXPECT_STREQ(rest, "x");
}

TEST(ReflectionSerialize, DamagedPlainRecordsFailCleanly)
{
    RegisteredPanel target;
    auto source = NewPanel();
    Fill(*source, target.panel);
    Bytes good = WriteRaw(*source);
    // Two records back to back: damage in the first must not disturb the second.
    auto patch32 = [](Bytes& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"object size below its header", [&](Bytes& b) { patch32(b, 2, 3); }},
        {"object size beyond the data", [&](Bytes& b) { patch32(b, 2, 0x7FFFFFF0); }},
        {"field size below its header", [&](Bytes& b) { patch32(b, 14 + 2, 2); }},
        {"field size beyond its object", [&](Bytes& b) { patch32(b, 14 + 2, uint32_t(b.size())); }},
        {"huge field count",
         [&](Bytes& b) {
             b[6] = 0xFF;
             b[7] = 0xFF;
         }},
        {"huge event count",
         [&](Bytes& b) {
             b[8] = 0xFF;
             b[9] = 0xFF;
         }},
        {"truncated", [&](Bytes& b) { b.resize(b.size() / 2); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes damaged = good;
        c.damage(damaged);
        auto p = NewPanel();
        uint32_t consumed = 0;
        // The result is ignored on purpose, since some damage may still let a part load. The rule
        // tested is that the reader never reports more bytes than it was given.
        ReadRaw(*p, damaged, &consumed);
        EXPECT_LE(consumed, damaged.size());
    }
    // The connection count of an event record larger than its data.
    auto p = NewPanel();
    auto w = std::make_shared<CMemoryStreamWriter>();
    // The record states its true size of 14 but announces 0x0FFFFFFF connections, with only 4
    // bytes left for them. Even an empty connection takes 7, so the count must be checked against
    // the data before anything is reserved or read.
    Bytes event = {6, 1, 14, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x0F, 5, 2, 7, 0};
    auto trigger = p->AcquireTrigger("OnHide");
    uint32_t bytes = 0;
    EXPECT_FALSE(trigger->ReadBinaryRaw(std::make_shared<CMemoryStreamReader>(event, "e"), 0, bytes));
    EXPECT_EQ(trigger->GetConnectionCount(), 0u);
}

TEST(ReflectionSerialize, DamagedContainersFailCleanly)
{
    RegisteredPanel target;
    auto source = NewPanel();
    Fill(*source, target.panel);
    Bytes good = WriteBlocks({source, NewPanel()});
    // Read in place from memory and through the plain stream interface: both refuse the same damage.
    auto readFrom = [](const std::shared_ptr<IStreamReader>& stream) {
        CBlockReader reader;
        if (!reader.Open(stream))
            return -1;
        int objects = 0;
        for (int i = 0; i < 3; ++i)
            objects += NewPanel()->ReadBinaryBlocks(reader, GuidRemapMap()) ? 1 : 0;
        return objects;
    };
    auto read = [&](const Bytes& data) {
        const int objects = readFrom(std::make_shared<CMemoryStreamReader>(data, "x.bin"));
        // The outcome over the two kinds of stream must agree for damaged data too. data outlives
        // both readers, which PlainReader needs.
        EXPECT_EQ(readFrom(std::make_shared<PlainReader>(data)), objects);
        return objects;
    };
    EXPECT_EQ(read(good), 2);
    auto patch32 = [](Bytes& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    uint32_t dictionary = 0;
    // The second word of the container header is the position of the dictionary. It is read from
    // the intact data so that the cases below can aim at the table.
    std::memcpy(&dictionary, &good[4], 4);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"block size below its header", [&](Bytes& b) { patch32(b, 14, 4); }},
        {"block size beyond the data", [&](Bytes& b) { patch32(b, 14, 0x7FFFFFF0); }},
        {"field block beyond its object", [&](Bytes& b) { patch32(b, 12 + 10 + 2, 0x1000); }},
        {"dictionary position outside", [&](Bytes& b) { patch32(b, 4, 0x7FFFFFF0); }},
        {"dictionary count larger than the data", [&](Bytes& b) { patch32(b, dictionary, 0x10000000); }},
        {"dictionary entry outside its table", [&](Bytes& b) { patch32(b, dictionary + 4, 1); }},
        {"truncated", [&](Bytes& b) { b.resize(dictionary - 3); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes damaged = good;
        c.damage(damaged);
        // Only an upper bound is asked for, as it depends on the damage whether the container is
        // refused or single objects are lost.
        EXPECT_LE(read(damaged), 2);
    }

    // Blocks nested deeper than the stack are refused on writing and skipped on reading.
    auto w = std::make_shared<CMemoryStreamWriter>();
    CBlockWriter writer;
    ASSERT_TRUE(writer.Open(w));
    for (int i = 0; i < 120; ++i)
        writer.BeginBlock(2, 1);
    // Close refuses while blocks are open, and the writer stays usable: after one EndBlock for
    // each BeginBlock, including those that were too deep, the second Close succeeds.
    EXPECT_FALSE(writer.Close());
    for (int i = 0; i < 120; ++i)
        writer.EndBlock();
    EXPECT_TRUE(writer.Close());
    CBlockReader reader;
    ASSERT_TRUE(reader.Open(std::make_shared<CMemoryStreamReader>(w->GetData(), "deep.bin")));
    uint8_t version = 0;
    int depth = 0;
    // The loop does not end any block, so it goes one level deeper each time, until the limit
    // stops it.
    while (reader.ReadBlockHeader(2, version))
        ++depth;
    EXPECT_EQ(depth, kMaxBlockDepth);
}

// Field blocks read in place from memory and read through the stream interface give the same object, for
// every field kind and whatever is wrong with one field block: the object read each way writes the same
// bytes again.
TEST(ReflectionSerialize, FieldBlocksReadInPlaceAsThroughTheStream)
{
    RegisteredPanel target;
    auto source = NewPanel();
    Fill(*source, target.panel);
    const Bytes good = WriteBlocks({source, NewPanel()});
    // The field blocks of the first object: after its header, the field count, the second word and the
    // object word.
    std::vector<size_t> fields;
    {
        uint16_t count = 0, second = 0;
        std::memcpy(&count, &good[12 + 6], 2);
        std::memcpy(&second, &good[12 + 8], 2);
        // Bit 0x8000 of the second word tells that the object word follows, which moves the first
        // field block from offset 10 to offset 14 of the object.
        size_t at = 12 + 10 + ((second & 0x8000) ? 4 : 0);
        for (uint16_t i = 0; i < count; ++i) {
            ASSERT_EQ(good[at], TAG_FIELD);
            fields.push_back(at);
            uint32_t size = 0;
            std::memcpy(&size, &good[at + 2], 4);
            // A field block's size includes its header, so adding it leads straight to the next
            // block.
            at += size;
        }
    }
    ASSERT_GE(fields.size(), 6u);
    // Loading into fresh panels and writing them again turns the result into bytes, which compares
    // every stored part at once. If the container does not open, the defaults are written, so two
    // refusals also compare equal.
    auto readBack = [](const std::shared_ptr<IStreamReader>& stream) {
        CBlockReader reader;
        std::vector<std::shared_ptr<CTestPanel>> copies = {NewPanel(), NewPanel()};
        if (reader.Open(stream))
            for (auto& copy : copies)
                copy->ReadBinaryBlocks(reader, GuidRemapMap());
        return WriteBlocks(copies);
    };
    auto patch32 = [](Bytes& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    auto size32 = [](const Bytes& b, size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, &b[at + 2], 4);
        return v;
    };
    const struct {
        const char* what;
        std::function<void(Bytes&, size_t)> damage;
    } cases[] = {
        {"as written", [](Bytes&, size_t) {}},
        {"another tag", [](Bytes& b, size_t at) { b[at] = 9; }},
        {"another version", [](Bytes& b, size_t at) { b[at + 1] = 1; }},
        {"a field number the dictionary lacks", [&](Bytes& b, size_t at) { patch32(b, at + 6, 0x12345); }},
        {"no room for the field number", [&](Bytes& b, size_t at) { patch32(b, at + 2, 8); }},
        {"a value one byte short", [&](Bytes& b, size_t at) { patch32(b, at + 2, size32(b, at) - 1); }},
        {"a value one byte long", [&](Bytes& b, size_t at) { patch32(b, at + 2, size32(b, at) + 1); }},
        {"a block past its object", [&](Bytes& b, size_t at) { patch32(b, at + 2, 0x100000); }},
    };
    for (size_t f = 0; f < fields.size(); ++f)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in field block " + std::to_string(f));
            Bytes damaged = good;
            c.damage(damaged, fields[f]);
            const Bytes inPlace = readBack(std::make_shared<CMemoryStreamReader>(damaged, "x.bin"));
            EXPECT_EQ(inPlace, readBack(std::make_shared<PlainReader>(damaged)));
            if (std::string(c.what) == "as written") {
                // For undamaged data, equality of the two readers is not enough, as both could
                // lose the same value. The bytes must also match the original.
                EXPECT_EQ(inPlace, good);
            }
        }
}

TEST(ReflectionSerialize, BlockContainerOverAnyStreamHasTheSameBytes)
{
    RegisteredPanel target;
    auto source = NewPanel();
    Fill(*source, target.panel);
    const Bytes prefix = {'a', 'b', 'c'};
    auto write = [&](const std::shared_ptr<IStreamWriter>& stream) {
        // Three bytes in front of the container make its positions differ from offsets within it,
        // so a writer or reader that counts from zero would fail here.
        stream->Write(prefix.data(), unsigned(prefix.size()));
        CBlockWriter writer;
        EXPECT_TRUE(writer.Open(stream));
        EXPECT_TRUE(source->WriteBinaryBlocks(writer));
        // The same object written twice gives two object blocks but shares the dictionary entries.
        EXPECT_TRUE(source->WriteBinaryBlocks(writer));
        EXPECT_TRUE(writer.Close());
    };
    // A memory stream lends its bytes to the container and has them back, after what it held.
    auto memory = std::make_shared<CMemoryStreamWriter>();
    write(memory);
    auto plain = std::make_shared<PlainWriter>();
    write(plain);
    ASSERT_EQ(memory->GetData(), plain->bytes);
    ASSERT_TRUE(std::equal(prefix.begin(), prefix.end(), plain->bytes.begin()));

    // Positions in the container are those of the stream: it reads back from where it starts.
    std::shared_ptr<IStreamReader> readers[] = {
        std::make_shared<CMemoryStreamReader>(plain->bytes, "memory.bin"),
        std::make_shared<PlainReader>(plain->bytes)};
    for (auto& stream : readers) {
        SCOPED_TRACE(stream->GetName());
        // Open starts at the current position, so the prefix has to be passed first.
        stream->Seek(unsigned(prefix.size()));
        CBlockReader reader;
        ASSERT_TRUE(reader.Open(stream));
        for (int i = 0; i < 2; ++i) {
            auto copy = NewPanel();
            ASSERT_TRUE(copy->ReadBinaryBlocks(reader, GuidRemapMap()));
            ExpectSame(*copy, *source, target.key);
            EXPECT_EQ(copy->m_custom, "chunk"); // its chunk patched where it lies in the container
        }
    }

    // A stream that takes fewer bytes than the container holds: the close says so.
    TovikTest::ErrorLogCounter errors("CBlockWriter::Close");
    // Half the earlier size is too little even for one object. The layout test below gives 541
    // bytes for such a container, while here the room is (3 + 12 + 2 * 290 + 239) / 2 = 417.
    auto full = std::make_shared<PlainWriter>(plain->bytes.size() / 2);
    CBlockWriter writer;
    ASSERT_TRUE(writer.Open(full));
    // This still succeeds, as the shortage is reported only by Close. Code that writes containers
    // must therefore check the result of Close.
    EXPECT_TRUE(source->WriteBinaryBlocks(writer));
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(errors.errors(), 1);
}

TEST(ReflectionSerialize, ChunksAndBlockSkips)
{
    CMemoryStreamWriter w;
    uint32_t start = BeginChunk(7, w);
    // Write returns the bytes it wrote, and the sum of these is what EndChunk needs as the payload
    // size. The header is not counted: the reader below gets 4 for one 32-bit value.
    uint32_t n = w.Write(uint32_t(99));
    EXPECT_TRUE(EndChunk(start, n, w));
    CMemoryStreamReader r(w.GetData(), "chunk");
    // Asking for another chunk number returns 0 and puts the stream back where it was, so a caller
    // can try one number after another.
    EXPECT_EQ(ReadChunkHeader(8, r), 0u);
    EXPECT_EQ(r.Tell(), 0u);
    EXPECT_EQ(ReadChunkHeader(7, r), 4u);

    // A block of another tag where an object is expected is skipped, and the next one still reads.
    auto out = std::make_shared<CMemoryStreamWriter>();
    CBlockWriter writer;
    writer.Open(out);
    writer.BeginBlock(5, 1);
    writer.WriteU32(1234);
    writer.EndBlock();
    auto p = NewPanel();
    p->m_count = 9;
    p->WriteBinaryBlocks(writer);
    writer.Close();
    CBlockReader reader;
    ASSERT_TRUE(reader.Open(std::make_shared<CMemoryStreamReader>(out->GetData(), "skip.bin")));
    auto copy = NewPanel();
    // The failed call still moves past the foreign block, so the second call finds the panel. A
    // loop over objects may go on after a false result.
    EXPECT_FALSE(copy->ReadBinaryBlocks(reader, GuidRemapMap()));
    EXPECT_TRUE(copy->ReadBinaryBlocks(reader, GuidRemapMap()));
    EXPECT_EQ(copy->m_count, 9);
}

TEST(ReflectionSerialize, PlainConnectionRecordsOfEachVersion)
{
    RegisteredPanel target;
    auto w = std::make_shared<CMemoryStreamWriter>();
    w->Write(uint8_t(6));
    w->Write(uint8_t(1));
    w->Write(uint32_t(0));
    // The count covers all three records below, including the one that cannot be understood.
    w->Write(uint32_t(3));
    // A record of an unknown version is skipped by its size.
    w->Write(uint8_t(5));
    w->Write(uint8_t(3));
    w->Write(uint32_t(10));
    w->Write(uint32_t(0xDEADBEEF));
    // An empty connection: 7 bytes.
    w->Write(uint8_t(5));
    w->Write(uint8_t(2));
    w->Write(uint32_t(7));
    w->Write(uint8_t(1));
    // The older record names the function by its full signature.
    CMemoryStreamWriter body;
    body.Write(uint8_t(0));
    body.Write(std::string("void CTestPanel::UseObject(bool,)"));
    // This version stores the whole key of 20 bytes, scope included.
    body.Write(&target.key, 20);
    w->Write(uint8_t(5));
    w->Write(uint8_t(1));
    w->Write(uint32_t(6 + body.GetData().size()));
    w->Write(body.GetData().data(), unsigned(body.GetData().size()));
    uint32_t size = w->Tell();
    // The size at offset 2 can be filled in only after the last record has been written.
    w->WriteAt(&size, 4, 2);

    auto p = NewPanel();
    auto trigger = p->AcquireTrigger("OnCheckboxToggled");
    uint32_t bytes = 0;
    ASSERT_TRUE(trigger->ReadBinaryRaw(std::make_shared<CMemoryStreamReader>(w->GetData(), "e"), 0, bytes));
    EXPECT_EQ(bytes, size);
    ASSERT_EQ(trigger->GetConnectionCount(), 3u);
    // The record of unknown version becomes an empty connection and is not dropped, so the others
    // keep their index.
    EXPECT_EQ(trigger->GetConnection(0)->GetCaller(false), nullptr);
    EXPECT_EQ(trigger->GetConnection(1)->GetCaller(false), nullptr);
    EXPECT_EQ(trigger->GetConnection(2)->GetFunctionName(), "UseObject");

    // Written back, the empty connections take 7 bytes each.
    auto out = std::make_shared<CMemoryStreamWriter>();
    ASSERT_TRUE(trigger->WriteBinaryRaw(out, bytes));
    // The event record has 10 bytes before its first connection, and a size lies 2 bytes into
    // each. The first record was 10 bytes long when read but is written as 7, as nothing of its
    // unknown content was kept.
    EXPECT_EQ(out->GetData()[10 + 2], 7u);
    EXPECT_EQ(out->GetData()[10 + 7 + 2], 7u);

    // An event record of another tag is skipped by its size and refused.
    Bytes other = {7, 1, 9, 0, 0, 0, 1, 2, 3};
    EXPECT_FALSE(trigger->ReadBinaryRaw(std::make_shared<CMemoryStreamReader>(other, "o"), 0, bytes));
    EXPECT_EQ(bytes, 9u);
    // The three earlier connections are gone although the read was refused: reading replaces the
    // old state even when it fails.
    EXPECT_EQ(trigger->GetConnectionCount(), 0u);
}

namespace {
int ChooseMobile(const std::vector<const char*>& groups)
{
    // Returns the index of the first matching group, or -1 if there is none. The entries must not
    // be null, as a string is built from each. For the property below the match is the third
    // value, index 2.
    for (size_t i = 0; i < groups.size(); ++i)
        if (std::string(groups[i]) == "mobile")
            return int(i);
    return -1;
}
} // namespace

TEST(ReflectionSerialize, MultiValuedPropertiesFollowTheDevice)
{
    const std::string xml = "<SCHEMA><PROPERTY NAME=\"Caption\" MULTIVALUED=\"1\">"
                            "<VALUE GROUP=\"tablet\">big</VALUE><VALUE>plain</VALUE>"
                            "<VALUE GROUP=\"mobile\">small</VALUE></PROPERTY>"
                            "<PROPERTY NAME=\"Count\">12</PROPERTY><PROPERTY NAME=\"Count.\">13</PROPERTY>"
                            "<PROPERTY>14</PROPERTY><UNKNOWN/></SCHEMA>";
    auto p = NewPanel();
    ASSERT_TRUE(p->LoadXml(ParseText(xml), GuidRemapMap()));
    // Without a chooser the value that has no GROUP wins, even though it is not the first.
    EXPECT_EQ(p->m_caption, "plain");
    // A name with a trailing dot, a property without a name and an unknown element are all passed
    // over, and the load still succeeds.
    EXPECT_EQ(p->m_count, 12);
    SetXmlGroupChooser(&ChooseMobile);
    ASSERT_TRUE(p->LoadXml(ParseText(xml), GuidRemapMap()));
    // The chooser is shared by the whole process, so it is taken out again before other tests load
    // XML.
    SetXmlGroupChooser(nullptr);
    EXPECT_EQ(p->m_caption, "small");
    EXPECT_EQ(ReadMultiValue(ParseText("<PROPERTY MULTIVALUED=\"1\"/>")), "");
}
// A container of one object with every field kind, the flag word, connections (one empty) and custom data,
// value by value. The numbers of the class, fields, event and functions are this program's own.
TEST(ReflectionSerialize, BlockContainerHasTheExactLayoutOfTheFormat)
{
    RegisteredPanel target;
    auto panel = NewPanel();
    Fill(*panel, target.panel);
    const auto cls = CTestPanel::GetStaticClass();
    // Field numbers are given at run time, so they are looked up by name. A missing field is
    // reported and yields 0, because an ASSERT cannot be used in a function that returns a value.
    auto number = [&](const char* name) {
        const auto field = cls->FindField(name);
        EXPECT_NE(field, nullptr) << name;
        return field ? uint32_t(field->GetNumber()) : 0u;
    };
    const uint32_t serial = uint32_t(cls->GetSerial());
    const uint16_t onClick = uint16_t(cls->FindTriggerDef("OnClick")->GetNumber());
    const uint16_t play = uint16_t(cls->FindFunction("Play")->GetNumber());
    const uint16_t show = uint16_t(cls->FindFunction("Show")->GetNumber());
    // The expected function table lists Play first and takes its room from Show, and both are
    // right only if Play has the lower number.
    ASSERT_LT(play, show);
    const ZULL_GUID key = target.key; // written with its scope word inside field values only

    TovikTest::ByteLayout e;
    // After the first word come the position of the dictionary, 12 + 290 = 302, and the end of the
    // container, 302 + 239 = 541.
    e.U32(0x12345678).U32(302).U32(541);
    // The size of 290 is made up of 14 bytes up to the first field, 187 for the seven fields, 2 +
    // 65 for the event, and 22 for the custom data. The word 0x8001 holds one event and the bit
    // for the object word.
    e.Block(3, 2, 290).U16(7).U16(0x8001).U32(0x80);
    e.Block(1, 2, 14).U32(number("Count")).I32(42);
    e.Block(1, 2, 14).U32(number("Speed")).F32(-2.5f);
    // A string is its 32-bit length and its characters without a terminator: 6 + 4 + 4 + 17 = 31.
    e.Block(1, 2, 31).U32(number("Caption")).Str("Hello <&> \"world\"");
    e.Block(1, 2, 18).U32(number("Position")).F32(3).F32(4);
    e.Block(1, 2, 26).U32(number("Tint")).F32(1).F32(0).F32(0.5f).F32(1);
    e.Block(1, 2, 30).U32(number("Target")).Raw(&key, 20);
    // The list starts with its number of entries, followed by 20 bytes for each key: 6 + 4 + 4 +
    // 40 = 54.
    e.Block(1, 2, 54).U32(number("Links")).U32(2).Raw(&key, 20).Raw(&key, 20);
    e.U16(onClick).Block(6, 1, 65).U16(3);
    // A connection stores only the first 16 bytes of the key, without the scope: 6 + 1 + 16 + 2 =
    // 25.
    e.Block(5, 2, 25).U8(0).Raw(&key, 16).U16(play);
    e.Block(5, 2, 7).U8(1); // the empty connection
    e.Block(5, 2, 25).U8(0).Raw(&key, 16).U16(show);
    // 17 is the length of all the custom data after it, 4 + 4 + 9. The 9 is the payload of the
    // chunk alone, the string length and five characters.
    e.U8(1).U32(17).U32(9).U32(0x4C4E4150).Str("chunk"); // custom data: one chunk of the panel
    // The dictionary: for each table the entries, its room (the highest number plus one), then each entry.
    e.U32(1).U32(serial + 1).U32(serial).Str("CTestPanel");
    e.U32(1).U32(onClick + 1u).U32(onClick).U32(serial).Str("OnClick");
    // The room is taken from Links, so the expectation needs Links to have the highest number of
    // the seven fields.
    e.U32(7).U32(number("Links") + 1);
    for (const auto& [name, type] : {std::pair{"Count", 7},
                                     {"Speed", 9},
                                     {"Caption", 11},
                                     {"Position", 14},
                                     {"Tint", 16},
                                     {"Target", 13},
                                     {"Links", 13}})
        e.U32(number(name)).U32(serial).Str(name).U16(uint16_t(type));
    e.U32(2).U32(show + 1u).U32(play).U32(serial).Str("Play").U32(show).U32(serial).Str("Show");

    const Bytes bytes = WriteBlocks({panel});
    // The result is -1 if the arrays are equal, so a failure shows the offset of the first wrong
    // byte, and the message adds both lengths.
    EXPECT_EQ(TovikTest::FirstDifference(bytes, e.bytes), -1)
        << bytes.size() << " bytes written, " << e.bytes.size() << " expected";
}
