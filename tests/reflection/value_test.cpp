// Variants (the conversion table), boxed values, vector fields and boxed vectors.
#include "reflection_fixture.h"

#include "core/stream_memory.h"
#include "reflection/class_field.h"
#include "reflection/value.h"
#include "reflection/variant.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Tovik;

namespace {

// Every conversion of one variant as text ("-" for a refusal), in the order
// (each conversion runs before its text is taken)
// Reference Guid Color Quaternion Vec3 Vec2 Byte String Bool Double Float UInt Int.
std::string Row(const ICastInterface& v)
{
    std::string out;
    // A refused conversion prints "-" whatever its output variable holds, so a row says nothing
    // about what a refusal leaves in the output.
    auto add = [&out](bool ok, const std::string& text) {
        out += (out.empty() ? "" : " ") + (ok ? text : "-");
    };
    base_reference_ptr ref;
    {
        bool ok = v.ToReference(ref);
        add(ok, "r" + std::to_string(ref.GetKey().data1));
    }
    ZULL_GUID g;
    {
        bool ok = v.ToGuid(g);
        add(ok, "g" + std::to_string(g.data1));
    }
    color c;
    {
        bool ok = v.ToColor(c);
        // Only success is recorded for colors, quaternions and vec3; their components never reach
        // the row, so a wrong value there has to be caught by another test.
        add(ok, "c");
    }
    quaternion q;
    {
        bool ok = v.ToQuaternion(q);
        add(ok, "q");
    }
    vec3 v3;
    {
        bool ok = v.ToVec3(v3);
        add(ok, "v3");
    }
    vec2 v2;
    {
        bool ok = v.ToVec2(v2);
        // The casts drop the fraction, so vec2{1.5, -2} shows as "v2:1,-2".
        add(ok, "v2:" + std::to_string(int(v2.x)) + "," + std::to_string(int(v2.y)));
    }
    uint8_t byte = 0;
    {
        bool ok = v.ToByte(byte);
        add(ok, std::to_string(int(byte)));
    }
    // This start value would show up in the row if a conversion reported success without writing
    // the string.
    std::string s = "untouched";
    {
        bool ok = v.ToString(s);
        add(ok, "'" + s + "'");
    }
    bool b = false;
    {
        bool ok = v.ToBool(b);
        add(ok, b ? "T" : "F");
    }
    double d = 0;
    {
        bool ok = v.ToDouble(d);
        // std::to_string gives six decimals and the cut keeps five characters, sign and point
        // included: -1 becomes "-1.00" and 4294967295 becomes "42949". Large values are therefore
        // compared by their leading digits only.
        add(ok, std::to_string(d).substr(0, 5));
    }
    float f = 0;
    {
        bool ok = v.ToFloat(f);
        add(ok, std::to_string(f).substr(0, 5));
    }
    unsigned u = 0;
    {
        bool ok = v.ToUInt(u);
        add(ok, std::to_string(u));
    }
    int i = 0;
    {
        bool ok = v.ToInt(i);
        add(ok, std::to_string(i));
    }
    return out;
}

template <class T> std::string RowOf(T value)
{
    // The variant is given the address of the by-value parameter, which lives until the return, so
    // the row must be finished inside this function.
    CVariantImpl<T> view(&value);
    return Row(view);
}

} // namespace

// Pins down which conversions each variant type accepts and what they yield. The rows are computed
// while the array is initialised and compared afterwards, so one wrong row does not keep the
// others from being reported.
TEST(ReflectionVariant, ConversionTable)
{
    ZULL_GUID key;
    // A nonzero first part makes the key recognisable: the guid, reference and key-text rows must
    // all show r7 and g7.
    key.data1 = 7;
    reference_ptr<CRttiClass> ref(key);
    struct Case {
        const char* what;
        std::string row;
        const char* expected;
    };
    // Numbers reach a byte by their low eight bits: 300 - 256 = 44, and -1 gives 255. Floats are
    // cut toward zero, so -2.9 gives int -2, byte 254 and uint 4294967294. 3.5e9 fits a uint but
    // stops at 2147483647 as an int, whose low byte is the 255 shown. A uint's text is that of the
    // signed value, hence '-1' for the maximum. Text accepts nearly every target and yields zeros
    // where nothing can be read, but refuses quaternion and byte.
    const Case cases[] = {
        {"bool", RowOf(true), "- - - - - - - '1' T - - - -"},
        {"int", RowOf(300), "- - - - - - 44 '300' T 300.0 300.0 300 300"},
        {"int -1", RowOf(-1), "- - - - - - 255 '-1' T -1.00 -1.00 4294967295 -1"},
        {"uint max", RowOf(0xFFFFFFFFu), "- - - - - - 255 '-1' T 42949 42949 4294967295 -1"},
        {"float 2.9", RowOf(2.9f), "- - - - - - 2 '2.9' T 2.900 2.900 2 2"},
        {"float -2.9", RowOf(-2.9f), "- - - - - - 254 '-2.9' T -2.90 -2.90 4294967294 -2"},
        {"float -1", RowOf(-1.0f), "- - - - - - 255 '-1' T -1.00 -1.00 4294967295 -1"},
        {"float 3.5e9", RowOf(3.5e9f), "- - - - - - 255 '3.5e+09' T 35000 35000 3500000000 2147483647"},
        {"double 0", RowOf(0.0), "- - - - - - 0 '0' F 0.000 0.000 0 0"},
        {"string num", RowOf(std::string("12abc")), "r0 g0 c - v3 v2:0,0 - '12abc' F 12.00 12.00 12 12"},
        {"string TRUE", RowOf(std::string("TRUE")), "r0 g0 c - v3 v2:0,0 - 'TRUE' T 0.000 0.000 0 0"},
        {"string vec", RowOf(std::string("3:4")), "r0 g0 c - v3 v2:3,4 - '3:4' F 3.000 3.000 3 3"},
        {"string key", RowOf(std::string("7:0:0:0:0:0:0:0:0:0:0")),
         "r7 g7 c - v3 v2:7,0 - '7:0:0:0:0:0:0:0:0:0:0' F 7.000 7.000 7 7"},
        {"vec2", RowOf(vec2{1.5f, -2}), "- - - - - v2:1,-2 - '1.5:-2' - - - - -"},
        {"vec3", RowOf(vec3{1, 2, 3}), "- - - - v3 - - '1:2:3' - - - - -"},
        {"color", RowOf(color{1, 1, 1, 1}), "- - c - - - - '1:1:1:1' - - - - -"},
        {"quaternion", RowOf(quaternion{0, 0, 0, 1}), "- - - q - - - - - - - - -"},
        {"guid", RowOf(key), "r7 g7 - - - - - '7:0:0:0:0:0:0:0:0:0:0' - - - - -"},
        {"reference", RowOf(ref), "r7 g7 - - - - - '7:0:0:0:0:0:0:0:0:0:0' - - - - -"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.row, c.expected) << c.what;

    // The word holds 0x80, yet the numeric conversions give 1: the variant reports whether the
    // masked bit is set, not the bit's value.
    uint32_t word = 0x80;
    CFlagVariantImpl flag(&word, 0x80);
    EXPECT_EQ(Row(flag), "- - - - - - 1 '1' T 1.000 1.000 1 1");
    // The clone converts like a plain bool, to text and bool only, so the numeric conversions are
    // lost by cloning.
    EXPECT_EQ(Row(*flag.Clone()), "- - - - - - - '1' T - - - -");
    CVariant none;
    EXPECT_EQ(Row(none), "- - - - - - - - - - - - -");
}

TEST(ReflectionVariant, ColorsNeedFourPartsAndClonesOwnTheirValue)
{
    std::string text = "1:1:1";
    CVariantImpl<std::string> view(&text);
    // The nines prove that the conversion writes: a text with three parts still returns true, but
    // sets all four components to zero instead of filling the first three.
    color c{9, 9, 9, 9};
    EXPECT_TRUE(view.ToColor(c));
    EXPECT_EQ(c, (color{0, 0, 0, 0}));
    // The clone must be taken before the text changes; the view itself keeps pointing at the
    // caller's string.
    auto clone = view.Clone();
    text = "changed";
    std::string out;
    clone->ToString(out);
    EXPECT_EQ(out, "1:1:1");
    // A text variant writes the key only; the target's cache stays.
    std::string keyText = "5:0:0:0:0:0:0:0:0:0:0";
    CVariantImpl<std::string> kv(&keyText);
    base_reference_ptr target;
    EXPECT_TRUE(kv.ToReference(target));
    EXPECT_EQ(target.GetKey().data1, 5u);
    EXPECT_EQ(target.GetKey().scope, 0u);
}

TEST(ReflectionValue, SimpleBoxes)
{
    CSimpleValue<int> i;
    EXPECT_TRUE(i.FromString("12abc", 0));
    EXPECT_EQ(i.Value(), 12);
    // Text without a leading number also returns true and replaces the 12 with 0, so the result
    // cannot be used to tell whether the text was a number.
    EXPECT_TRUE(i.FromString("abc", 0));
    EXPECT_EQ(i.Value(), 0);
    // A simple box is not a list: its size is 0 even though it holds a value, and the element
    // calls refuse.
    EXPECT_EQ(i.Size(), 0u);
    int raw = 3;
    EXPECT_FALSE(i.PushBack(&raw));
    CSimpleValue<unsigned int> u;
    // The minus sign wraps around to the largest unsigned value, and writing goes through the
    // signed form again, so "-1" survives the round trip.
    u.FromString("-1", 0);
    EXPECT_EQ(u.Value(), 0xFFFFFFFFu);
    std::string text;
    u.ToString(text);
    EXPECT_EQ(text, "-1");
    CSimpleValue<bool> b;
    b.FromString("TRUE", 0);
    EXPECT_TRUE(b.Value());
    // Reading a bool from text differs from converting a number: the text "2" is false, while a
    // nonzero int variant is true.
    b.FromString("2", 0);
    EXPECT_FALSE(b.Value());
    // Quaternions have no text form. Both directions refuse, and the failed read leaves the boxed
    // value as it was.
    CSimpleValue<quaternion> q(quaternion{1, 2, 3, 4});
    EXPECT_FALSE(q.FromString("0:0:0:0", 0));
    EXPECT_FALSE(q.ToString(text));
    EXPECT_EQ(q.Value(), (quaternion{1, 2, 3, 4}));
    CSimpleValue<std::string> s(std::string("abc"));
    auto clone = s.Clone();
    // GetRaw hands out an untyped pointer to the clone's own string, so the cast has to name the
    // boxed type exactly. Writing through it must not reach the original box.
    static_cast<std::string*>(clone->GetRaw())->assign("xyz");
    EXPECT_EQ(s.Value(), "abc");
}

// Covers the bar-separated text of vector fields: which parts become elements, and what is lost
// when the text is read back.
TEST(ReflectionVector, TextFormSplitsAtBars)
{
    TovikTest::InitReflectionOnce();
    auto tags = CExampleItem::GetStaticClass()->FindField("Tags");
    CExampleItem item;
    // Fields work on the object through its reflected base class, so the pointer is converted once
    // here.
    CRttiClass* o = &item;
    EXPECT_TRUE(tags->IsVector());
    EXPECT_TRUE(tags->IsDefault(o));
    // The start text shows that an empty vector overwrites the output with "" and does not append
    // to it.
    std::string text = "x";
    EXPECT_TRUE(tags->ToString(o, text));
    EXPECT_EQ(text, "");
    for (const char* empty : {"", "|", "||"}) {
        tags->FromString(o, empty, 0);
        EXPECT_EQ(item.m_tags.size(), 0u) << empty;
    }
    // Empty parts between and after bars are dropped, which leaves two elements; writing them back
    // gives no trailing bar.
    tags->FromString(o, "a||b|", 0);
    EXPECT_EQ(item.m_tags, (std::vector<std::string>{"a", "b"}));
    tags->ToString(o, text);
    EXPECT_EQ(text, "a|b");
    // A bar inside an element splits it on the way back; an empty element vanishes.
    item.m_tags = {"p|q", ""};
    tags->ToString(o, text);
    tags->FromString(o, text, 0);
    EXPECT_EQ(item.m_tags, (std::vector<std::string>{"p", "q"}));
    // Vector fields answer false even when compared with themselves, so false here does not mean
    // that the contents differ. They offer no variant and store no default either.
    EXPECT_FALSE(tags->Equals(o, tags.get(), o));
    EXPECT_EQ(tags->CreateVariant(o), nullptr);
    EXPECT_FALSE(tags->StoreDefault(o));

    auto values = CExampleItem::GetStaticClass()->FindField("Values");
    item.m_values = {-1, 5};
    values->ToString(o, text);
    EXPECT_EQ(text, "-1|5");
    // Reading replaces the old elements. Each part follows the simple int rules: "abc" becomes 0
    // and stays as an element, "3x" becomes 3.
    values->FromString(o, "7|abc|3x", 0);
    EXPECT_EQ(item.m_values, (std::vector<int>{7, 0, 3}));
}

// Covers the counted binary form, which keeps what the text form loses, and then the editing calls
// with their index limits.
TEST(ReflectionVector, BinaryFormAndElementEditing)
{
    TovikTest::InitReflectionOnce();
    auto cls = CExampleItem::GetStaticClass();
    auto tags = cls->FindField("Tags");
    auto colors = cls->FindField("Colors");
    CExampleItem item;
    CRttiClass* o = &item;
    CMemoryStreamWriter w;
    // An empty vector still writes its four-byte count, so a reader can tell where the field ends.
    EXPECT_EQ(tags->WriteBinary(o, w), 4u);
    item.m_tags = {"", "ab"};
    // Four bytes of count, four for the empty string's length, then four plus two characters for
    // "ab": 14 in all. The stream now holds both writes one after the other.
    EXPECT_EQ(tags->WriteBinary(o, w), 4u + 4u + 6u);
    CExampleItem back;
    CRttiClass* b = &back;
    back.m_tags = {"old"};
    CMemoryStreamReader r(w.GetData(), nullptr);
    // The first record has count 0 and must remove "old"; the reader then stands at the second
    // record.
    EXPECT_EQ(tags->ReadBinary(b, r), 4u);
    EXPECT_TRUE(back.m_tags.empty());
    EXPECT_EQ(tags->ReadBinary(b, r), 14u);
    EXPECT_EQ(back.m_tags, item.m_tags); // empty elements survive the binary form

    // A damaged count larger than the data is refused before anything is allocated.
    std::vector<unsigned char> damaged{0xFF, 0xFF, 0xFF, 0x7F, 1, 2};
    CMemoryStreamReader dr(damaged, nullptr);
    back.m_tags = {"keep"};
    // Only the count is reported as consumed, and the existing elements stay, unlike with a
    // genuine count of 0.
    EXPECT_EQ(tags->ReadBinary(b, dr), 4u);
    EXPECT_EQ(back.m_tags, (std::vector<std::string>{"keep"}));

    // Editing.
    EXPECT_TRUE(colors->InsertDefaultAt(o, 0));
    EXPECT_EQ(item.m_colors, (std::vector<color>{color{0, 0, 0, 0}}));
    EXPECT_TRUE(colors->PushBackText(o, "1:1:1:1", 0));
    // Inserting at 1 puts the half values between the zeros and the ones, the order on which the
    // indices below depend.
    EXPECT_TRUE(colors->InsertTextAt(o, 1, "0.5:0.5:0.5:0.5", 0));
    EXPECT_EQ(colors->Size(o), 3u);
    std::string text;
    EXPECT_TRUE(colors->ElementToString(o, 1, text));
    EXPECT_EQ(text, "0.5:0.5:0.5:0.5");
    EXPECT_FALSE(colors->MoveDown(o, 2));
    EXPECT_FALSE(colors->MoveUp(o, 0));
    // After the move the order is halves, zeros, ones; erasing index 0 leaves zeros, ones, so
    // index 1 is the color of ones.
    EXPECT_TRUE(colors->MoveUp(o, 1));
    EXPECT_EQ(item.m_colors[0], (color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(colors->EraseAt(o, 0));
    EXPECT_FALSE(colors->EraseAt(o, 5));
    EXPECT_FALSE(colors->SetTextAt(o, 5, "1:1:1:1", 0));
    color c;
    // The element is written through an untyped pointer, so the receiver must be of the vector's
    // element type.
    EXPECT_TRUE(colors->GetAt(o, 1, &c));
    EXPECT_EQ(c, (color{1, 1, 1, 1}));
    EXPECT_TRUE(colors->Resize(o, 4));
    EXPECT_EQ(item.m_colors[3], (color{0, 0, 0, 0}));
    EXPECT_TRUE(colors->Resize(o, 1));
    EXPECT_TRUE(colors->PopBack(o));
    // The first call removes the last element; the second finds an empty vector and still returns
    // true.
    EXPECT_TRUE(colors->PopBack(o));
    EXPECT_EQ(colors->Size(o), 0u);
}

// Follows the scope of reference keys through text, binary, box and field. Each stage uses another
// scope number (4, 7, 3), so the final key shows which one stamped it.
TEST(ReflectionVector, ReferenceElementsTakeTheScope)
{
    TovikTest::InitReflectionOnce();
    auto links = CExampleItem::GetStaticClass()->FindField("Links");
    CExampleItem item;
    CRttiClass* o = &item;
    ZULL_GUID a;
    a.data1 = 1;
    ZULL_GUID mapped;
    mapped.data1 = 9;
    std::string text = FormatGuidText(a) + "|" + FormatGuidText(a);
    // The text carries no scope; the last argument is stamped on every element read.
    EXPECT_TRUE(links->FromString(o, text, 4));
    ASSERT_EQ(item.m_links.size(), 2u);
    EXPECT_EQ(item.m_links[1].GetKey().scope, 4u);
    // The map holds the key without scope 4 and still matches; the replacement then gets scope 4
    // like any other key read.
    EXPECT_TRUE(links->FromStringRemap(o, text, 4, GuidRemapMap{{a, mapped}}));
    EXPECT_EQ(item.m_links[0].GetKey().data1, 9u);
    EXPECT_EQ(item.m_links[0].GetKey().scope, 4u);
    std::string written;
    links->ToString(o, written);
    EXPECT_EQ(written.find(':' + std::string("4")), std::string::npos);
    // Binary keeps the scope as written.
    CMemoryStreamWriter w;
    // Four bytes of count and 20 for each of the two references.
    EXPECT_EQ(links->WriteBinary(o, w), 4u + 40u);
    CExampleItem back;
    CMemoryStreamReader r(w.GetData(), nullptr);
    links->ReadBinary(static_cast<CRttiClass*>(&back), r);
    EXPECT_EQ(back.m_links[1].GetKey(), item.m_links[1].GetKey());

    // A boxed list keeps its elements' caches and takes the scope; storing it through the field stamps the
    // field's scope and leaves the elements unresolved.
    auto box = links->CreateValue();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Size(), 0u);
    EXPECT_TRUE(box->SetRaw(&item.m_links, 7));
    auto* held = static_cast<std::vector<reference_ptr<CRttiClass>>*>(box->GetRaw());
    EXPECT_EQ((*held)[0].GetKey().scope, 7u);
    EXPECT_TRUE(links->SetRaw(static_cast<CRttiClass*>(&back), box->GetRaw(), 3));
    EXPECT_EQ(back.m_links[0].GetKey().scope, 3u);
    EXPECT_FALSE(back.m_links[0].HasCachedObject());
    // Here the map must be keyed by the element's current key, scope 3 included, which is why it
    // is read from the element.
    links->RemapGuids(static_cast<CRttiClass*>(&back), GuidRemapMap{{back.m_links[0].GetKey(), a}});
    EXPECT_EQ(back.m_links[0].GetKey(), a);
}

TEST(ReflectionVector, BoxedVectors)
{
    CVectorValue<std::string> list;
    std::string text = "x";
    EXPECT_TRUE(list.ToString(text));
    EXPECT_EQ(text, "");
    list.FromString("a||b|", 0);
    EXPECT_EQ(list.Size(), 2u);
    list.ToString(text);
    EXPECT_EQ(text, "a|b");
    // Unlike FromString, this adds the text as one element without splitting at the bar, so the
    // size grows by one, from 2 to 3.
    EXPECT_TRUE(list.PushBackText("c|d"));
    EXPECT_EQ(list.Size(), 3u);
    auto clone = list.Clone();
    EXPECT_TRUE(clone->SetTextAt(0, "changed"));
    EXPECT_EQ(list.Values()[0], "a");
    EXPECT_FALSE(list.MoveUp(0));
    EXPECT_FALSE(list.MoveDown(2));
    // "a" and "b" change places, so "a" is now at index 1. The first element cannot move up, nor
    // the last one down.
    EXPECT_TRUE(list.MoveDown(0));
    EXPECT_EQ(list.Values()[1], "a");
    EXPECT_TRUE(list.PopBack());
    CVectorValue<float> floats;
    EXPECT_TRUE(floats.InsertDefaultAt(0));
    // With one element, index 5 lies past the end; the call refuses and does not pad the list.
    EXPECT_FALSE(floats.InsertDefaultAt(5));
    EXPECT_EQ(floats.Values(), (std::vector<float>{0}));
    CVectorValue<color> empty;
    // Popping an empty list succeeds without effect, while moving elements in it refuses.
    EXPECT_TRUE(empty.PopBack());
    EXPECT_FALSE(empty.MoveUp(0));
    EXPECT_FALSE(empty.MoveDown(0));
    CVectorValue<unsigned int> u;
    u.PushBackText("-1");
    u.ToString(text);
    EXPECT_EQ(text, "-1");
    EXPECT_EQ(u.Values()[0], 0xFFFFFFFFu);
}
