// Field descriptors: finishing rules (kinds, codes, flags, steps), names and lookups, and the text and binary
// forms of simple and flag fields with their comparisons.
#include "reflection_fixture.h"

#include "core/stream_memory.h"
#include "reflection/class_field.h"
#include "reflection/simple_field.h"
#include "reflection/value.h"
#include "reflection/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Tovik;

namespace {

std::shared_ptr<CClassField> Field(const char* name)
{
    TovikTest::InitReflectionOnce();
    auto f = CExampleItem::GetStaticClass()->FindField(name);
    EXPECT_TRUE(f) << name;
    return f;
}

std::vector<unsigned char> WriteField(const CClassField& f, const void* obj, size_t* count = nullptr)
{
    CMemoryStreamWriter w;
    size_t n = f.WriteBinary(obj, w);
    if (count)
        *count = n;
    return w.GetData();
}

} // namespace

TEST(ReflectionFields, FinishingDerivesKindsAndCodes)
{
    struct Case {
        const char* name;
        int kind;
        int code;
        uint32_t flagsSet;
    };
    const Case cases[] = {
        {"Count", PROP_INT, TYPE_INT32, 0},
        {"Mask", PROP_INT, TYPE_UINT32, 0},
        {"Speed", PROP_FLOAT, TYPE_FLOAT, 0},
        {"Enabled", PROP_BOOL, TYPE_BOOL, 0},
        {"Texture Name", PROP_FILENAME, TYPE_STRING, FIELD_FILE_NAME},
        {"Position", PROP_VEC2, TYPE_VEC2, 0},
        {"Offset", PROP_VEC3, TYPE_VEC3, 0},
        {"Color", PROP_COLOR, TYPE_COLOR, 0},
        {"Rotation", PROP_QUATERNION, TYPE_QUATERNION, 0},
        {"Target", PROP_REFERENCE, TYPE_REFERENCE, 0},
        {"Tags", PROP_FONTNAME | PROP_VECTOR, TYPE_STRING, FIELD_FONT_NAME | FIELD_MARK_20},
        {"Values", PROP_INT | PROP_VECTOR, TYPE_INT32, FIELD_MARK_20},
        {"Colors", PROP_COLOR | PROP_VECTOR, TYPE_COLOR, FIELD_MARK_20},
        {"Links", PROP_REFERENCE | PROP_VECTOR, TYPE_REFERENCE, FIELD_MARK_20},
        {"Anchor", PROP_VEC2, TYPE_VEC2, 0},
        {"Looped", PROP_BOOL, TYPE_BOOL, FIELD_FLAG_BIT},
    };
    for (const Case& c : cases) {
        auto f = Field(c.name);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->GetPropertyKind(), c.kind) << c.name;
        EXPECT_EQ(f->GetTypeCode(), c.code) << c.name;
        EXPECT_EQ(f->GetFlags() & c.flagsSet, c.flagsSet) << c.name;
    }
    auto speed = Field("Speed");
    EXPECT_FLOAT_EQ(speed->GetStep(), 0.5f); // given after the class took it
    EXPECT_EQ(speed->GetCharParam(), 2);
    EXPECT_EQ(speed->GetDescription(), "Units per second");
    EXPECT_EQ(Field("Texture Name")->GetFileFilter(), "PNG (*.png)");
}

TEST(ReflectionFields, BuilderRulesBeforeAndAfterAdding)
{
    TovikTest::InitReflectionOnce();
    auto cls = MakeClassTypeInfo("TBuilder", 8, nullptr, nullptr, nullptr, 0);
    // A float without builder calls.
    auto f = cls->AddField(MakeSimpleField(static_cast<const float*>(nullptr), "", "F", 0));
    ASSERT_TRUE(f);
    EXPECT_FLOAT_EQ(f->GetStep(), 0.1f);
    EXPECT_EQ(f->GetPropertyKind(), PROP_FLOAT);
    EXPECT_EQ(f->GetCharParam(), 2);
    // A string flag applied only before adding is dropped by finishing; applied after, it sets the kind.
    auto before = MakeSimpleField(static_cast<const std::string*>(nullptr), "", "Before", 0);
    before->ApplyFlags(FIELD_FILE_NAME);
    cls->AddField(before);
    EXPECT_EQ(before->GetPropertyKind(), PROP_STRING);
    EXPECT_FALSE(before->GetFlags() & FIELD_FILE_NAME);
    auto plain = cls->AddField(MakeSimpleField(static_cast<const std::string*>(nullptr), "", "After", 0));
    EXPECT_EQ(plain->GetPropertyKind(), PROP_STRING);
    plain->ApplyFlags(FIELD_TEXT);
    EXPECT_EQ(plain->GetPropertyKind(), PROP_TEXT);
    // On a non-string the string flags vanish.
    auto i = MakeSimpleField(static_cast<const int*>(nullptr), "", "I", 0);
    i->ApplyFlags(FIELD_FILE_NAME | FIELD_EDITOR_40);
    cls->AddField(i);
    EXPECT_EQ(i->GetFlags() & (FIELD_FILE_NAME | FIELD_EDITOR_40), uint32_t(FIELD_EDITOR_40));
    EXPECT_EQ(i->GetIndex(), 3);
    // Event slot with 0x80 before and after adding.
    auto slot = MakeEventField("Events", "Max moves reached");
    slot->ApplyFlags(FIELD_EVENT_SLOT);
    cls->AddField(slot);
    slot->ApplyFlags(FIELD_EVENT_SLOT);
    EXPECT_EQ(slot->GetPropertyKind(), PROP_EVENT);
    EXPECT_EQ(slot->GetTypeCode(), 0);
    EXPECT_EQ(slot->GetFlags(), 0x3A0u);
    EXPECT_EQ(slot->GetFullName(), "Events.Max moves reached");
    EXPECT_TRUE(cls->HasFieldGroup("Events"));
    EXPECT_EQ(cls->FindFieldByName("Max moves reached", "Events"), slot);
    EXPECT_EQ(cls->FindField("Max moves reached"), nullptr);
    EXPECT_EQ(slot->GetOwnerClass(), cls);
    // Without a prefix the full name is the name and both hashes agree.
    auto h = MakeSimpleField(static_cast<const int*>(nullptr), "", "Hierarchy", 0);
    EXPECT_EQ(h->GetFullName(), "Hierarchy");
    EXPECT_EQ(h->GetFullNameHash(), h->GetNameHash());
    EXPECT_NE(slot->GetFullNameHash(), slot->GetNameHash());
    // Field numbers count up across the run.
    auto n1 = MakeSimpleField(static_cast<const int*>(nullptr), "", "N1", 0);
    auto n2 = MakeSimpleField(static_cast<const int*>(nullptr), "", "N2", 0);
    EXPECT_EQ(n2->GetNumber(), n1->GetNumber() + 1);
    FieldHandle handle;
    handle.Assign(n1);
    EXPECT_TRUE(handle.Matches(n1.get()));
    EXPECT_FALSE(handle.Matches(n2.get()));
    EXPECT_FALSE(handle.Matches(nullptr));
}

// A grouped name is found among neighbours that share its first letters, its group or its dot.
TEST(ReflectionFields, GroupedNamesAreFoundAmongTheirNeighbours)
{
    TovikTest::InitReflectionOnce();
    auto cls = MakeClassTypeInfo("TNeighbours", 8, nullptr, nullptr, nullptr, 0);
    auto add = [&](const char* group, const char* name) {
        return cls->AddField(MakeSimpleField(static_cast<const int*>(nullptr), group, name, 0));
    };
    const struct {
        const char* group;
        const char* name;
    } fields[] = {{"", "Events"},   {"", "Events.On"}, {"Event", "On"},    {"Events", "O"},
                  {"Events", "On"}, {"Events", "OnA"}, {"Events", "On.A"}, {"EventsX", "On"}};
    std::vector<std::shared_ptr<CClassField>> added;
    for (const auto& f : fields)
        added.push_back(add(f.group, f.name));
    for (size_t i = 0; i < std::size(fields); ++i) {
        SCOPED_TRACE(std::string(fields[i].group) + " / " + fields[i].name);
        // "Events.On" is both an ungrouped name and the grouped "On": the later field takes the name.
        const auto expected = i == 1 ? added[4] : added[i];
        EXPECT_EQ(cls->FindFieldByName(fields[i].name, fields[i].group), expected);
    }
    EXPECT_EQ(cls->FindFieldByName("", "Events"), nullptr);
    EXPECT_EQ(cls->FindFieldByName("On", "Even"), nullptr);
    EXPECT_EQ(cls->FindFieldByName("Onb", "Events"), nullptr);
    EXPECT_EQ(cls->FindFieldByName("On", "Events."), nullptr);
    // A name longer than any usual one is found as well.
    const std::string longName(300, 'x');
    auto field = add("Events", longName.c_str());
    EXPECT_EQ(cls->FindFieldByName(longName, "Events"), field);
    EXPECT_EQ(cls->FindFieldByName(longName.substr(1), "Events"), nullptr);
}

TEST(ReflectionFields, TextFormsOfSimpleFields)
{
    struct Case {
        const char* field;
        const char* text;
        const char* written; // the text form after reading
    };
    const Case cases[] = {
        {"Count", "12abc", "12"},
        {"Count", "abc", "0"},
        {"Count", "-42", "-42"},
        {"Count", "99999999999", "2147483647"},
        {"Mask", "-1", "-1"},
        {"Mask", "4294967295", "2147483647"},
        {"Speed", "3.14159265", "3.14159"},
        {"Speed", "0.5", "0.5"},
        {"Enabled", "1", "1"},
        {"Enabled", "TrUe", "1"},
        {"Enabled", "yes", "0"},
        {"Enabled", "", "0"},
        {"Texture Name", "Abc", "Abc"},
        {"Position", "1.5:-2", "1.5:-2"},
        {"Position", "7", "0:0"},
        {"Offset", "1:2:3", "1:2:3"},
        {"Color", "1:0.5:0:1", "1:0.5:0:1"},
        {"Color", "1:1:1", "0:0:0:0"},
    };
    for (const Case& c : cases) {
        auto f = Field(c.field);
        auto obj = std::make_unique<CExampleItem>();
        CRttiClass* o = obj.get();
        EXPECT_TRUE(f->FromString(o, c.text, 0)) << c.field << " " << c.text;
        std::string out = "untouched";
        EXPECT_TRUE(f->ToString(o, out));
        EXPECT_EQ(out, c.written) << c.field << " " << c.text;
    }
    // Unsigned with all bits set round-trips through "-1".
    CExampleItem item;
    CRttiClass* o = &item;
    item.m_mask = 0xFFFFFFFFu;
    std::string text;
    Field("Mask")->ToString(o, text);
    EXPECT_EQ(text, "-1");
    item.m_mask = 0;
    Field("Mask")->FromString(o, text, 0);
    EXPECT_EQ(item.m_mask, 0xFFFFFFFFu);
    // Quaternions have no text form.
    item.m_rotation = {1, 2, 3, 4};
    text = "keep";
    EXPECT_FALSE(Field("Rotation")->ToString(o, text));
    EXPECT_EQ(text, "keep");
    EXPECT_FALSE(Field("Rotation")->FromString(o, "1:2:3:4", 0));
    EXPECT_EQ(item.m_rotation, (quaternion{1, 2, 3, 4}));
}

TEST(ReflectionFields, DefaultsAndComparisonsAreExact)
{
    auto speed = Field("Speed");
    CExampleItem item;
    CRttiClass* o = &item;
    EXPECT_TRUE(speed->IsDefault(o));
    item.m_speed = -0.0f;
    CExampleItem zero;
    zero.m_speed = 0.0f;
    EXPECT_TRUE(speed->Equals(o, speed.get(), static_cast<CRttiClass*>(&zero)));
    item.m_speed = std::nanf("");
    EXPECT_FALSE(speed->IsDefault(o));
    EXPECT_FALSE(speed->Equals(o, speed.get(), o));
    // A float written as text keeps six digits: read back, it is no longer the exact value.
    item.m_speed = 3.14159265f;
    std::string text;
    speed->ToString(o, text);
    CExampleItem back;
    speed->FromString(static_cast<CRttiClass*>(&back), text, 0);
    EXPECT_NE(back.m_speed, item.m_speed);
    // The binary form keeps the bits.
    auto bytes = WriteField(*speed, o);
    ASSERT_EQ(bytes.size(), 4u);
    CMemoryStreamReader r(bytes, nullptr);
    EXPECT_EQ(speed->ReadBinary(static_cast<CRttiClass*>(&back), r), 4u);
    EXPECT_EQ(back.m_speed, item.m_speed);
    // Strings compare with case.
    auto tex = Field("Texture Name");
    item.m_texture = "Abc";
    back.m_texture = "abc";
    EXPECT_FALSE(tex->Equals(o, tex.get(), static_cast<CRttiClass*>(&back)));
    EXPECT_FALSE(tex->IsDefault(o));
    // Another descriptor never compares equal.
    auto count = Field("Count");
    EXPECT_FALSE(count->Equals(o, Field("Mask").get(), o));
    EXPECT_TRUE(count->Equals(o, count.get(), o));
    EXPECT_FALSE(count->Equals(o, count.get(), nullptr));
    EXPECT_FALSE(count->StoreDefault(nullptr));
}

TEST(ReflectionFields, BinaryFormsOfSimpleFields)
{
    CExampleItem item;
    CRttiClass* o = &item;
    item.m_position = {1.5f, -2.0f};
    item.m_texture = "ab";
    item.m_enabled = true;
    item.m_rotation = {1, 2, 3, 4};
    size_t n = 0;
    auto bytes = WriteField(*Field("Position"), o, &n);
    ASSERT_EQ(n, 8u);
    float xy[2];
    std::memcpy(xy, bytes.data(), 8);
    EXPECT_EQ(xy[0], 1.5f);
    EXPECT_EQ(xy[1], -2.0f);
    bytes = WriteField(*Field("Texture Name"), o, &n);
    EXPECT_EQ(n, 6u);
    EXPECT_EQ(bytes, (std::vector<unsigned char>{2, 0, 0, 0, 'a', 'b'}));
    bytes = WriteField(*Field("Enabled"), o, &n);
    EXPECT_EQ(bytes, (std::vector<unsigned char>{1}));
    WriteField(*Field("Rotation"), o, &n);
    EXPECT_EQ(n, 0u);
    CMemoryStreamReader empty(nullptr, 0, nullptr);
    EXPECT_EQ(Field("Rotation")->ReadBinary(o, empty), 0u);

    // Round trip of every value field through one stream.
    const char* names[] = {"Count",        "Mask",     "Speed",  "Enabled",
                           "Texture Name", "Position", "Offset", "Color"};
    item.m_count = -9;
    item.m_mask = 0xDEADBEEF;
    item.m_offset = {1, 2, 3};
    item.m_tint = {0.25f, 0.5f, 0.75f, 1};
    CMemoryStreamWriter w;
    for (const char* name : names)
        Field(name)->WriteBinary(o, w);
    CExampleItem back;
    CMemoryStreamReader r(w.GetData(), nullptr);
    for (const char* name : names)
        Field(name)->ReadBinary(static_cast<CRttiClass*>(&back), r);
    for (const char* name : names)
        EXPECT_TRUE(Field(name)->Equals(o, Field(name).get(), static_cast<CRttiClass*>(&back))) << name;
    EXPECT_TRUE(r.IsEof());
}

// A block reader reads a field block's bytes in place when they are exactly one value: the value must be the
// one the stream read gives, and any other size must be declined untouched, so the stream read handles it.
TEST(ReflectionFields, InPlaceReadsAgreeWithTheStreamRead)
{
    CExampleItem item;
    CRttiClass* o = &item;
    item.m_count = -9;
    item.m_mask = 0xDEADBEEF;
    item.m_speed = 2.25f;
    item.m_enabled = false;
    item.m_texture = "ab";
    item.m_position = {1.5f, -2.0f};
    item.m_offset = {1, 2, 3};
    item.m_tint = {0.25f, 0.5f, 0.75f, 1};
    item.m_target.Key().data1 = 77;
    item.m_tags = {"x"};
    struct Case {
        const char* field;
        bool inPlace; // a whole value is read in place
    } cases[] = {
        {"Count", true},        {"Mask", true},      {"Speed", true},  {"Enabled", true},
        {"Texture Name", true}, {"Position", true},  {"Offset", true}, {"Color", true},
        {"Target", true},       {"Rotation", false}, {"Tags", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        auto f = Field(c.field);
        const auto whole = WriteField(*f, o);
        // The whole value, one byte short, one byte over.
        for (int cut : {0, -1, 1}) {
            SCOPED_TRACE(cut);
            auto bytes = whole;
            if (cut < 0 && bytes.empty())
                continue;
            bytes.resize(bytes.size() + cut, 0x5A);
            CExampleItem inPlace, fresh;
            const bool took = f->ReadBinaryInPlace(static_cast<CRttiClass*>(&inPlace), bytes.data(),
                                                   uint32_t(bytes.size()));
            EXPECT_EQ(took, c.inPlace && cut == 0);
            if (!took) {
                std::string got, want;
                f->ToString(static_cast<CRttiClass*>(&inPlace), got);
                f->ToString(static_cast<CRttiClass*>(&fresh), want);
                EXPECT_EQ(got, want);
                continue;
            }
            CExampleItem streamed;
            CMemoryStreamReader r(bytes, nullptr);
            EXPECT_EQ(f->ReadBinary(static_cast<CRttiClass*>(&streamed), r), bytes.size());
            EXPECT_TRUE(
                f->Equals(static_cast<CRttiClass*>(&inPlace), f.get(), static_cast<CRttiClass*>(&streamed)));
            EXPECT_TRUE(f->Equals(o, f.get(), static_cast<CRttiClass*>(&inPlace)));
        }
    }
    // Any byte but zero is true, as the stream read has it; a string whose count disagrees with its bytes
    // is left to the stream read.
    CExampleItem off;
    off.m_enabled = false;
    const unsigned char two = 2;
    EXPECT_TRUE(Field("Enabled")->ReadBinaryInPlace(static_cast<CRttiClass*>(&off), &two, 1));
    EXPECT_TRUE(off.m_enabled);
    const unsigned char text[] = {3, 0, 0, 0, 'a', 'b'};
    EXPECT_FALSE(Field("Texture Name")->ReadBinaryInPlace(static_cast<CRttiClass*>(&off), text, 6));
    EXPECT_EQ(off.m_texture, "");
}

TEST(ReflectionFields, ValuesAndVariantsOfFields)
{
    CExampleItem item;
    CRttiClass* o = &item;
    auto count = Field("Count");
    // CreateValue gives the zero value whatever the member holds.
    item.m_count = 55;
    auto box = count->CreateValue();
    ASSERT_TRUE(box);
    EXPECT_EQ(*static_cast<int*>(box->GetRaw()), 0);
    // A view of a member converts it; setting from a variant of another type converts too.
    std::unique_ptr<IVariant> view(count->CreateVariant(o));
    ASSERT_TRUE(view);
    std::string text;
    EXPECT_TRUE(view->ToString(text));
    EXPECT_EQ(text, "55");
    float f = 2.9f;
    CVariantImpl<float> fv(&f);
    EXPECT_TRUE(count->SetFromVariant(o, fv, 0));
    EXPECT_EQ(item.m_count, 2);
    EXPECT_TRUE(count->EqualsVariant(o, fv));
    vec2 v{1, 2};
    CVariantImpl<vec2> vv(&v);
    EXPECT_FALSE(count->SetFromVariant(o, vv, 0));
    EXPECT_FALSE(count->EqualsVariant(o, vv));
    int raw = 77;
    EXPECT_TRUE(count->SetRaw(o, &raw, 0));
    EXPECT_EQ(item.m_count, 77);
    EXPECT_EQ(count->GetAddress(o), &item.m_count);
}

TEST(ReflectionFields, IndirectVec2FollowsItsPointer)
{
    auto anchor = Field("Anchor");
    CExampleItem item;
    CRttiClass* o = &item;
    // No structure behind the pointer: default, refuses values, keeps the stream in step.
    EXPECT_TRUE(anchor->IsDefault(o));
    EXPECT_EQ(anchor->GetAddress(o), nullptr);
    EXPECT_FALSE(anchor->FromString(o, "1:2", 0));
    std::string text;
    EXPECT_FALSE(anchor->ToString(o, text));
    EXPECT_EQ(anchor->CreateVariant(o), nullptr);
    size_t n = 0;
    auto bytes = WriteField(*anchor, o, &n);
    EXPECT_EQ(n, 8u);
    CMemoryStreamReader r(bytes, nullptr);
    EXPECT_EQ(anchor->ReadBinary(o, r), 8u);
    EXPECT_FALSE(anchor->StoreDefault(o));
    EXPECT_FALSE(anchor->Equals(o, anchor.get(), o));
    // With a structure, it works on the vec2 inside it.
    SExampleAnchor s;
    item.m_anchor = &s;
    EXPECT_TRUE(anchor->FromString(o, "3:4", 0));
    EXPECT_EQ(s.point, (vec2{3, 4}));
    EXPECT_EQ(anchor->GetAddress(o), &s.point);
    EXPECT_FALSE(anchor->IsDefault(o));
}

TEST(ReflectionFields, FlagFieldsPresentBitsOfTheObjectWord)
{
    auto looped = Field("Looped");
    auto autostart = Field("Autostart");
    CExampleItem item;
    CRttiClass* o = &item;
    item.SetObjectWord(0x180);
    std::string text;
    EXPECT_TRUE(looped->ToString(o, text));
    EXPECT_EQ(text, "1");
    EXPECT_TRUE(looped->FromString(o, "0", 0));
    EXPECT_EQ(item.GetObjectWord(), 0x100u);
    EXPECT_TRUE(looped->FromStringRemap(o, "TRUE", 0, GuidRemapMap()));
    EXPECT_EQ(item.GetObjectWord(), 0x180u);
    looped->FromString(o, "yes", 0);
    EXPECT_EQ(item.GetObjectWord(), 0x100u);
    EXPECT_TRUE(looped->IsDefault(o));
    EXPECT_FALSE(autostart->IsDefault(o));
    // The alive and hidden bits are apart from the object word.
    item.SetHidden(true);
    EXPECT_EQ(item.GetObjectWord(), 0x100u);
    // Comparison looks at the masked bits only.
    CExampleItem other;
    other.SetObjectWord(0x81);
    item.SetObjectWord(0x80);
    EXPECT_TRUE(looped->Equals(o, looped.get(), static_cast<CRttiClass*>(&other)));
    EXPECT_FALSE(autostart->Equals(o, looped.get(), static_cast<CRttiClass*>(&other)));
    // No binary form of its own.
    size_t n = 1;
    WriteField(*looped, o, &n);
    EXPECT_EQ(n, 0u);
    // The value cells: the seventeenth call reuses the first cell.
    item.SetObjectWord(0x80);
    auto* first = static_cast<uint8_t*>(looped->GetAddress(o));
    EXPECT_EQ(*first, 1);
    item.SetObjectWord(0);
    void* last = nullptr;
    for (int i = 0; i < 16; ++i)
        last = looped->GetAddress(o);
    EXPECT_EQ(last, first);
    EXPECT_EQ(*first, 0);
    // Variants: a bool view and a bool clone.
    item.SetObjectWord(0x80);
    std::unique_ptr<IVariant> view(looped->CreateVariant(o));
    int i = 0;
    EXPECT_TRUE(view->ToInt(i));
    EXPECT_EQ(i, 1);
    auto clone = view->Clone();
    EXPECT_FALSE(clone->ToInt(i));
    bool b = false;
    EXPECT_TRUE(clone->ToBool(b));
    EXPECT_TRUE(b);
    EXPECT_EQ(looped->CreateValue()->ToString(text), true);
    EXPECT_EQ(text, "0");
}

TEST(ReflectionFields, FlagFieldWithSeveralBits)
{
    auto f = MakeFlagField(nullptr, "", "Two", CRttiClass::GetObjectWordOffset(), 0, 0x3);
    ASSERT_TRUE(f->Finish());
    CExampleItem item;
    CRttiClass* o = &item;
    item.SetObjectWord(0x2);
    std::string text;
    f->ToString(o, text);
    EXPECT_EQ(text, "1");
    bool on = true;
    f->SetRaw(o, &on, 0);
    EXPECT_EQ(item.GetObjectWord(), 0x3u);
    on = false;
    f->SetRaw(o, &on, 0);
    EXPECT_EQ(item.GetObjectWord(), 0x0u);
}
