// Key stores: building from keys, typed access by index, segment filling, the binary form byte for byte,
// round trips for every store type, and damaged or truncated stores.
#include "engine_classes_fixture.h"

#include "scenario/key_store.h"

#include "core/stream_memory.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/register_hierarchy.h"
#include "input/register_input.h"
#include "reflection/property.h"
#include "reflection/register_reflection.h"
#include "reflection/type_info.h"
#include "scenario/keyframe.h"
#include "scenario/register_scenario.h"
#include "widgets/register_widgets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace Tovik;

namespace {

// The tests build loose keys in the hierarchy, hand them to a store made for a numeric tag, and
// then read the store by index, apply it to a property or send it through its binary form. Bytes
// and ReadBack are the two halves of that round trip. The target of an Apply is the value field of
// another key, so no further class is needed.
class KeyStoreTest : public TovikTest::EngineClassesTest {
protected:
    template <class T> std::shared_ptr<T> Make(const char* className, float time, int32_t mode)
    {
        auto key = CastByClassDescriptor<T>(h->CreateObjectByClassName("k", className, nullptr));
        EXPECT_TRUE(key) << className;
        // The time goes straight into the field and the key has no parent, so no track takes part
        // in these tests.
        key->m_TimeOffset = time;
        key->SetBlendMode(mode);
        return key;
    }
    // The default modes of these helpers follow those of newly created keys: linear for floats,
    // hold for bools and strings.
    std::shared_ptr<CKeyFloat> Float(float value, float time, int32_t mode = 1)
    {
        auto key = Make<CKeyFloat>("CKeyFloat", time, mode);
        key->m_Value = value;
        return key;
    }
    std::shared_ptr<CKeyBool> Bool(bool value, float time, int32_t mode = 0)
    {
        auto key = Make<CKeyBool>("CKeyBool", time, mode);
        key->m_State = value;
        return key;
    }
    std::shared_ptr<CKeyString> String(const std::string& value, float time, int32_t mode = 0)
    {
        auto key = Make<CKeyString>("CKeyString", time, mode);
        key->m_State = value;
        return key;
    }
    static std::vector<unsigned char> Bytes(const CTrackData& store)
    {
        CMemoryStreamWriter writer;
        // Write answers the number of bytes it wrote, tag included, and this is checked against
        // the stream each time a test asks for the bytes.
        const uint32_t written = store.Write(writer);
        EXPECT_EQ(written, writer.GetData().size());
        return writer.GetData();
    }
    // Reads a store back as a track does: the tag, then the store of that tag.
    static std::shared_ptr<CTrackData> ReadBack(const std::vector<unsigned char>& bytes)
    {
        CMemoryStreamReader reader(bytes, "store");
        unsigned tag = 0;
        // The tag has to be read first because it decides which store to make; FromStream then
        // starts at the count. Fewer than four bytes means there is no tag.
        if (reader.Read(tag) != 4)
            return nullptr;
        auto store = MakeTrackData(tag);
        // An unknown tag and a refused stream both end in null, so a caller has to test the
        // pointer before it uses the store.
        if (!store || !store->FromStream(reader))
            return nullptr;
        return store;
    }
};

TEST_F(KeyStoreTest, EmptyStoreWritesTagAndZero)
{
    auto store = MakeTrackData(3);
    ASSERT_TRUE(store);
    store->FromKeys({});
    EXPECT_EQ(store->Count(), 0u);
    // The tag 3 and the count 0 are written as 32-bit numbers with the lowest byte first, and
    // nothing follows them when there are no keys.
    EXPECT_EQ(Bytes(*store), (std::vector<unsigned char>{3, 0, 0, 0, 0, 0, 0, 0}));
    auto target = Float(5, 0);
    // Index 0 is already past the end of an empty store, so the target has to keep its 5.
    EXPECT_FALSE(store->Apply(target->FindProperty("Position", ""), 0, 0.0f));
    EXPECT_EQ(target->m_Value, 5.0f);
    auto back = ReadBack(Bytes(*store));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Count(), 0u);
}

TEST_F(KeyStoreTest, OnlyTheSixTagsMakeStores)
{
    // These are the stores for float, bool, string, vec2, vec3 and colour, in this order. The tag
    // is the first thing in the stored form, so renumbering one makes data written earlier
    // unreadable.
    for (uint32_t tag : {3u, 5u, 6u, 8u, 9u, 11u})
        EXPECT_TRUE(MakeTrackData(tag)) << tag;
    for (uint32_t tag : {0u, 1u, 4u, 7u, 10u, 12u, 0xFFFFFFFFu})
        EXPECT_FALSE(MakeTrackData(tag)) << tag;
}

TEST_F(KeyStoreTest, ApplyAtZeroIgnoresTheModeAnUnknownModeFailsElsewhere)
{
    auto store = MakeTrackData(3);
    // The first key carries the unknown mode 7. At t = 0 its value is written without regard to
    // the mode; inside the segment the mode is needed and the call fails.
    store->FromKeys({Float(2, 0, 7), Float(6, 1)});
    auto target = Float(-1, 0);
    auto p = target->FindProperty("Position", "");
    EXPECT_TRUE(store->Apply(p, 0, 0.0f));
    EXPECT_EQ(target->m_Value, 2.0f);
    // Putting -1 back makes a write by the failing call visible, since 2 is what the call before
    // it left there.
    target->m_Value = -1;
    EXPECT_FALSE(store->Apply(p, 0, 0.3f));
    EXPECT_EQ(target->m_Value, -1.0f);
    // The mode is changed in the store and not on the key. The segment is linear from then on: 2 +
    // 0.25 * (6 - 2) = 3.
    ASSERT_TRUE(store->SetBlendMode(0, 1));
    EXPECT_TRUE(store->Apply(p, 0, 0.25f));
    EXPECT_EQ(target->m_Value, 3.0f);
    // Index past the store, or no property: false and nothing written.
    target->m_Value = -1;
    EXPECT_FALSE(store->Apply(p, 2, 0.0f));
    EXPECT_FALSE(store->Apply(nullptr, 0, 0.5f));
    EXPECT_EQ(target->m_Value, -1.0f);
    // The last index with t > 0 stays inside the arrays.
    EXPECT_TRUE(store->Apply(p, 1, 0.5f));
    EXPECT_EQ(target->m_Value, 6.0f);
}

TEST_F(KeyStoreTest, BoolStoreStepsStringStoreHolds)
{
    auto bools = MakeTrackData(5);
    // The key that starts a segment decides how it is filled, so the second key's default mode 0
    // does not stop the switch at 0.5.
    bools->FromKeys({Bool(false, 0, 2), Bool(true, 1)});
    auto bt = Bool(false, 0);
    auto bp = bt->FindProperty("State", "");
    ASSERT_TRUE(bools->Apply(bp, 0, 0.49f));
    EXPECT_FALSE(bt->m_State);
    ASSERT_TRUE(bools->Apply(bp, 0, 0.5f));
    EXPECT_TRUE(bt->m_State);

    auto strings = MakeTrackData(6);
    auto st = String("", 0);
    auto sp = st->FindProperty("State", "");
    for (int32_t mode : {1, 3}) {
        strings->FromKeys({String("first", 0, mode), String("second", 1)});
        ASSERT_TRUE(strings->Apply(sp, 0, 0.9f)) << mode;
        EXPECT_EQ(st->m_State, "first") << mode;
    }
}

TEST_F(KeyStoreTest, FromKeysKeepsOnlyKeysOfTheStoresType)
{
    auto vec = Make<CKeyVec2>("CKeyVec2", 0.5f, 1);
    auto angle = Make<CKeyAngle>("CKeyAngle", 2, 0);
    angle->m_Value = 90;
    auto base = Make<CKeyBaseFloat>("CKeyBaseFloat", 3, 1);
    base->m_Value = 4;
    auto store = MakeTrackData(3);
    // A float store takes the whole float family and drops the vec2 key and the null pointer
    // without leaving a gap. The angle key therefore moves from place 3 in this list to index 1 in
    // the store.
    store->FromKeys({Float(1, 0), vec, nullptr, angle, base});
    ASSERT_EQ(store->Count(), 3u);
    float f = 0, time = 0;
    int32_t mode = -1;
    EXPECT_TRUE(store->GetFloat(1, f));
    EXPECT_EQ(f, 90.0f);
    // Time and mode have to move together with the value: a time of 0.5 here would belong to the
    // dropped vec2 key.
    EXPECT_TRUE(store->GetTime(1, time));
    EXPECT_EQ(time, 2.0f);
    EXPECT_TRUE(store->GetBlendMode(1, mode));
    EXPECT_EQ(mode, 0);
    EXPECT_TRUE(store->GetFloat(2, f));
    EXPECT_EQ(f, 4.0f);
}

TEST_F(KeyStoreTest, AccessorsCheckTypeAndIndex)
{
    auto store = MakeTrackData(3);
    store->FromKeys({Float(1, 0), Float(1, 1), Float(std::numeric_limits<float>::quiet_NaN(), 2)});
    // The count is the first index past the end, so the calls with n test the exact limit.
    const uint32_t n = store->Count();
    vec2 v{7, 7};
    // Index 0 exists, so these two fail because of the type alone, and v keeps its sevens.
    EXPECT_FALSE(store->SetVec2(0, {1, 2}));
    EXPECT_FALSE(store->GetVec2(0, v));
    EXPECT_EQ(v, (vec2{7, 7}));
    float f = 0;
    int32_t mode = 0;
    EXPECT_FALSE(store->GetTime(n, f));
    EXPECT_FALSE(store->SetTime(n, 1));
    EXPECT_FALSE(store->GetBlendMode(n, mode));
    EXPECT_FALSE(store->SetBlendMode(n, 1));
    EXPECT_FALSE(store->GetFloat(n, f));
    EXPECT_FALSE(store->SetFloat(n, 1));
    EXPECT_TRUE(store->SetFloat(1, 3));
    EXPECT_TRUE(store->GetFloat(1, f));
    EXPECT_EQ(f, 3.0f);
    // Equal values compare equal; a NaN never does; an index past the store is never equal.
    EXPECT_TRUE(store->ValuesEqual(0, 0));
    EXPECT_TRUE(store->ValuesEqual(1, 1));
    EXPECT_FALSE(store->ValuesEqual(0, 1));
    EXPECT_FALSE(store->ValuesEqual(2, 2));
    EXPECT_FALSE(store->ValuesEqual(0, n));
    // Once key 1 is set back to 1 it equals key 0 again, so the comparison works on the current
    // values and not on what FromKeys saw.
    EXPECT_TRUE(store->SetFloat(1, 1));
    EXPECT_TRUE(store->ValuesEqual(0, 1));
}

TEST_F(KeyStoreTest, BoolStoreBinaryFormByteForByte)
{
    // The tag 5 and the count 3 take four bytes each, then come the states as one byte per key: 1,
    // 0, 1. After all the values follow eight bytes per key, the time as a float and then the
    // mode. The time 1.0 is 00 00 80 3F and 2.0 is 00 00 00 40, which makes 8 + 3 + 3 * 8 = 35
    // bytes.
    const std::vector<unsigned char> example{0x05, 0, 0, 0, 0x03, 0, 0,    0, 0x01, 0x00, 0x01, 0,
                                             0,    0, 0, 0, 0,    0, 0,    0, 0,    0x80, 0x3F, 0,
                                             0,    0, 0, 0, 0,    0, 0x40, 0, 0,    0,    0};
    ASSERT_EQ(example.size(), 35u);
    auto store = MakeTrackData(5);
    store->FromKeys({Bool(true, 0), Bool(false, 1), Bool(true, 2)});
    EXPECT_EQ(Bytes(*store), example);

    auto back = ReadBack(example);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Count(), 3u);
    const bool states[] = {true, false, true};
    for (unsigned i = 0; i < 3; ++i) {
        // Starting from the opposite state means a getter that answers true without writing cannot
        // pass.
        bool b = !states[i];
        float time = -1;
        EXPECT_TRUE(back->GetBool(i, b));
        EXPECT_EQ(b, states[i]);
        EXPECT_TRUE(back->GetTime(i, time));
        EXPECT_EQ(time, float(i));
    }
    // Any non-zero byte reads as true.
    std::vector<unsigned char> other = example;
    // Byte 9 is the state of the second key: eight bytes of tag and count, then one byte for the
    // first key.
    other[9] = 0x7F;
    back = ReadBack(other);
    ASSERT_TRUE(back);
    bool b = false;
    EXPECT_TRUE(back->GetBool(1, b));
    EXPECT_TRUE(b);
}

TEST_F(KeyStoreTest, EveryStoreTypeSurvivesARoundTrip)
{
    auto make = [&](const char* cls, float time, int32_t mode) {
        auto key = CastByClassDescriptor<CKey>(h->CreateObjectByClassName("k", cls, nullptr));
        key->m_TimeOffset = time;
        key->SetBlendMode(mode);
        return key;
    };
    std::vector<KeyPtr> floats, vec2s, vec3s, colors, strings;
    const char* texts[] = {"", "door", "a longer state with spaces"};
    for (int i = 0; i < 3; ++i) {
        // The floats get the modes 0, 1 and 2, so one store holds three different modes and a
        // mix-up between keys would show.
        auto f = make("CKeyFloat", float(i) * 0.5f, i);
        static_cast<CKeyFloat&>(*f).m_Value = -1.5f * float(i);
        floats.push_back(f);
        auto v2 = make("CKeyVec2", float(i), 3);
        static_cast<CKeyVec2&>(*v2).m_Position = {float(i), -float(i)};
        vec2s.push_back(v2);
        auto v3 = make("CKeyVec3", float(i), 1);
        static_cast<CKeyVec3&>(*v3).m_Position = {1, float(i), 3};
        vec3s.push_back(v3);
        auto c = make("CKeyColor", float(i), 2);
        static_cast<CKeyColor&>(*c).m_Color = {0.25f, 0.5f, float(i), 1};
        colors.push_back(c);
        auto s = make("CKeyString", float(i), 0);
        static_cast<CKeyString&>(*s).m_State = texts[i];
        strings.push_back(s);
    }
    // Each size is 8 bytes for tag and count, then per key 8 bytes for time and mode plus the
    // value: 4 for a float, 8 for a vec2, 12 for a vec3 and 16 for a colour. A string takes a
    // 4-byte length and its characters, here 0 + 4 + 26 in total.
    struct Case {
        uint32_t tag;
        const std::vector<KeyPtr>* keys;
        size_t size;
    } cases[] = {{3, &floats, 8 + 3 * 12},
                 {8, &vec2s, 8 + 3 * 16},
                 {9, &vec3s, 8 + 3 * 20},
                 {11, &colors, 8 + 3 * 24},
                 {6, &strings, 8 + 3 * 12 + 4 + 26}};
    for (const Case& c : cases) {
        auto store = MakeTrackData(c.tag);
        store->FromKeys(*c.keys);
        ASSERT_EQ(store->Count(), 3u) << c.tag;
        const std::vector<unsigned char> bytes = Bytes(*store);
        EXPECT_EQ(bytes.size(), c.size) << c.tag;
        auto back = ReadBack(bytes);
        ASSERT_TRUE(back) << c.tag;
        // Writing the copy once more compares all of its values, times and modes without a getter
        // for each type.
        EXPECT_EQ(Bytes(*back), bytes) << c.tag;
        for (unsigned i = 0; i < 3; ++i) {
            float time = -1;
            int32_t mode = -1;
            ASSERT_TRUE(back->GetTime(i, time));
            ASSERT_TRUE(back->GetBlendMode(i, mode));
            EXPECT_EQ(time, (*c.keys)[i]->GetTimeOffset());
            EXPECT_EQ(mode, (*c.keys)[i]->GetBlendMode());
        }
        // Truncated anywhere, the store reads as damaged and ends empty.
        for (size_t cut = 4; cut < bytes.size(); ++cut) {
            std::vector<unsigned char> part(bytes.begin(), bytes.begin() + long(cut));
            CMemoryStreamReader reader(part, "cut");
            unsigned tag = 0;
            ASSERT_EQ(reader.Read(tag), 4u);
            auto damaged = MakeTrackData(tag);
            EXPECT_FALSE(damaged->FromStream(reader)) << c.tag << " cut at " << cut;
            EXPECT_EQ(damaged->Count(), 0u);
        }
    }
    // Equal bytes do not show that a getter finds the right key, so the last string and the last
    // vec2 are also read by index.
    std::string s;
    auto back = ReadBack([&] {
        auto store = MakeTrackData(6);
        store->FromKeys(strings);
        return Bytes(*store);
    }());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->GetString(2, s));
    EXPECT_EQ(s, texts[2]);
    vec2 v;
    back = ReadBack([&] {
        auto store = MakeTrackData(8);
        store->FromKeys(vec2s);
        return Bytes(*store);
    }());
    EXPECT_TRUE(back->GetVec2(2, v));
    EXPECT_EQ(v, (vec2{2, -2}));
}

TEST_F(KeyStoreTest, DamagedCountsAndLengthsAreRefused)
{
    // Appends v with its lowest byte first, as the stored form has it: 1000 becomes E8 03 00 00.
    auto put32 = [](std::vector<unsigned char>& b, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back((unsigned char)(v >> (8 * i)));
    };
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    for (uint32_t tag : {3u, 5u, 6u, 8u, 9u, 11u}) {
        std::vector<unsigned char> b;
        put32(b, tag);
        put32(b, 0xFFFFFFFFu); // a count no data can hold
        // Some data does follow, so the count itself has to be recognised as too large. A reader
        // that sized its arrays by it first would ask for billions of elements.
        b.resize(b.size() + 64, 0);
        cases.push_back({"huge count", b});
    }
    {
        // One string key whose length runs past the data.
        std::vector<unsigned char> b;
        put32(b, 6);
        put32(b, 1);
        // The length says 1000, but 20 characters follow.
        put32(b, 1000);
        b.resize(b.size() + 20, 'x');
        cases.push_back({"string too long", b});
    }
    {
        // Two string keys: the first string swallows the bytes the second key and the timings need.
        std::vector<unsigned char> b;
        put32(b, 6);
        put32(b, 2);
        // This length is true, so the first string is complete on its own and the store has to
        // notice that nothing is left for the rest.
        put32(b, 20);
        b.resize(b.size() + 20, 'x');
        cases.push_back({"string takes the timings", b});
    }
    {
        std::vector<unsigned char> b;
        put32(b, 3);
        cases.push_back({"no count", b});
    }
    for (const Case& c : cases) {
        CMemoryStreamReader reader(c.bytes, "damaged");
        unsigned tag = 0;
        // The tag is intact in all the cases, so a store is made and the refusal comes from
        // FromStream.
        ASSERT_EQ(reader.Read(tag), 4u);
        auto store = MakeTrackData(tag);
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->FromStream(reader)) << c.what << " tag " << tag;
        EXPECT_EQ(store->Count(), 0u) << c.what;
    }
}

} // namespace
