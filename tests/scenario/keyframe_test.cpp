// The keyframe classes in a hierarchy: fields and defaults, segment filling per key type (Apply and
// ApplyAt), capture from a property, value comparison across types, and re-sorting the track on a move.
#include "engine_classes_fixture.h"

#include "scenario/keyframe.h"

#include "core/stream_memory.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/register_hierarchy.h"
#include "input/register_input.h"
#include "reflection/property.h"
#include "reflection/register_reflection.h"
#include "reflection/type_info.h"
#include "scenario/register_scenario.h"
#include "scenario/track.h"
#include "widgets/register_widgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Tovik;

namespace {

// Here the keys do the work themselves, without a key store. Target supplies a spare key and the
// property of its value field; a test lets other keys write there, through Apply with the next key
// or ApplyAt with a list and an index, and reads the field back. CaptureFromProperty goes the
// other way. Mode 0 holds, 1 is linear, 2 steps and 3 is the spline.
class KeyframeTest : public TovikTest::EngineClassesTest {
protected:
    // T defaults to CKey for tests that need no value field. Without a parent the key belongs to
    // no track.
    template <class T = CKey>
    std::shared_ptr<T> Make(const char* className, const HierarchyObjectPtr& parent = nullptr)
    {
        return CastByClassDescriptor<T>(h->CreateObjectByClassName("k", className, parent));
    }
    // A second key of the class serves as the target: its value field is the property the keys write.
    template <class T>
    std::pair<std::shared_ptr<T>, PropertyPtr> Target(const char* className, const char* field)
    {
        auto target = Make<T>(className);
        // If the object could not be made there is no property either, so the one check below
        // reports both failures by class and field.
        PropertyPtr p = target ? target->FindProperty(field, "") : nullptr;
        EXPECT_TRUE(p) << className << "." << field;
        return {target, p};
    }
};

TEST_F(KeyframeTest, FieldsDefaultsAndKinds)
{
    // An empty valueField marks a class that offers no value property. CKeyBaseFloat is one of
    // them although it has an m_Value: CKeyFloat and CKeyAngle offer theirs as Position, the base
    // does not.
    struct Case {
        const char* cls;
        const char* valueField; // empty: no value field
        int32_t blendMode;
    } cases[] = {
        {"CKeyBool", "State", 0},     {"CKeyBaseFloat", "", 1},          {"CKeyFloat", "Position", 1},
        {"CKeyAngle", "Position", 1}, {"CKeyVec2", "Position", 1},       {"CKeyVec3", "Position", 1},
        {"CKeyColor", "Color", 1},    {"CKeyQuaternion", "Rotation", 1}, {"CKeyString", "State", 0},
        {"CKeyFireAction", "", 1},
    };
    for (const Case& c : cases) {
        auto key = Make(c.cls);
        ASSERT_TRUE(key) << c.cls;
        EXPECT_TRUE(key->IsKey());
        EXPECT_FALSE(key->IsAction());
        EXPECT_EQ(key->GetDuration(), -1.0f);
        EXPECT_EQ(key->GetTimeOffset(), 0.0f);
        // Bool and string keys created by the hierarchy hold; every other key starts linear.
        EXPECT_EQ(key->GetBlendMode(), c.blendMode) << c.cls;
        EXPECT_TRUE(key->FindProperty("Time Offset", "")) << c.cls;
        EXPECT_TRUE(key->FindProperty("Blend Mode", "")) << c.cls;
        if (*c.valueField)
            EXPECT_TRUE(key->FindProperty(c.valueField, "")) << c.cls;
        else
            EXPECT_FALSE(key->FindProperty("Position", "")) << c.cls;
    }
    auto base = Make<CActionKey>("CActionKey");
    ASSERT_TRUE(base);
    EXPECT_FALSE(base->IsKey());
    // A plain CActionKey starts at -1, unlike the key classes above, which start at 0.
    EXPECT_EQ(base->GetTimeOffset(), -1.0f);
    // A new colour key is opaque white and a new quaternion key holds the identity, so neither
    // starts from zeros.
    EXPECT_EQ(Make<CKeyColor>("CKeyColor")->m_Color, (color{1, 1, 1, 1}));
    EXPECT_EQ(Make<CKeyQuaternion>("CKeyQuaternion")->m_Rotation, (quaternion{0, 0, 0, 1}));
    EXPECT_TRUE(Make<CKeyFireAction>("CKeyFireAction")->FindProperty("OnFire", "Events"));
}

TEST_F(KeyframeTest, TryGetAnswersOnlyTheKeysOwnType)
{
    auto v = Make<CKeyVec2>("CKeyVec2");
    v->m_Position = {3, 4};
    // The 9 and the "keep" have to survive: a getter of the wrong type answers false and leaves
    // its output alone.
    float f = 9.0f;
    std::string s = "keep";
    vec2 out;
    EXPECT_FALSE(v->TryGetFloat(f));
    EXPECT_FALSE(v->TryGetString(s));
    EXPECT_EQ(f, 9.0f);
    EXPECT_EQ(s, "keep");
    EXPECT_TRUE(v->TryGetVec2(out));
    EXPECT_EQ(out, (vec2{3, 4}));
    // The whole float family answers a float.
    for (const char* cls : {"CKeyBaseFloat", "CKeyFloat", "CKeyAngle"})
        EXPECT_TRUE(Make(cls)->TryGetFloat(f)) << cls;
    // Getters of another type answer the shared defaults.
    EXPECT_EQ(v->GetColorValue(), (color{0, 0, 0, 0}));
    // The shared quaternion is the identity, like that of a new key, but the shared colour is all
    // zeros and not the white of a new colour key.
    EXPECT_EQ(v->GetQuaternionValue(), (quaternion{0, 0, 0, 1}));
    EXPECT_EQ(v->GetFloatValue(), 0.0f);
}

TEST_F(KeyframeTest, Vec2LinearAndStep)
{
    auto [target, p] = Target<CKeyVec2>("CKeyVec2", "Position");
    auto a = Make<CKeyVec2>("CKeyVec2");
    auto b = Make<CKeyVec2>("CKeyVec2");
    b->m_Position = {10, 20};
    // The position of a is still (0, 0), so a quarter of the way to (10, 20) is (2.5, 5).
    a->Apply(p, b, 0.25);
    EXPECT_EQ(target->m_Position, (vec2{2.5f, 5}));
    a->SetBlendMode(2);
    a->Apply(p, b, 0.5);
    EXPECT_EQ(target->m_Position, (vec2{10, 20}));
    // The target holds (10, 20) from the step before, so the zeros checked next show that a wrote
    // its own value here and did not merely skip the write.
    a->Apply(p, b, 0.49);
    EXPECT_EQ(target->m_Position, (vec2{0, 0}));
    // An unknown blend mode holds.
    a->SetBlendMode(9);
    a->Apply(p, b, 0.75);
    EXPECT_EQ(target->m_Position, (vec2{0, 0}));
}

TEST_F(KeyframeTest, LastKeyWritesItsOwnValueInEveryMode)
{
    auto [target, p] = Target<CKeyFloat>("CKeyFloat", "Position");
    KeyList keys;
    for (float v : {0.0f, 10.0f}) {
        auto k = Make<CKeyFloat>("CKeyFloat");
        k->m_Value = v;
        keys.push_back(k);
    }
    // The loop goes one past the known modes 0 to 4. With no next key there is no segment to fill,
    // so neither the mode nor t = 0.7 may change the result.
    for (int32_t mode = 0; mode <= 5; ++mode) {
        keys[1]->SetBlendMode(mode);
        target->m_Value = -1;
        static_cast<CKeyFloat&>(*keys[1]).Apply(p, nullptr, 0.7);
        EXPECT_EQ(target->m_Value, 10.0f) << mode;
        // A second reset is needed, or the value left by Apply would hide an ApplyAt that writes
        // nothing.
        target->m_Value = -1;
        static_cast<CKeyFloat&>(*keys[1]).ApplyAt(p, keys, 1, 0.7);
        EXPECT_EQ(target->m_Value, 10.0f) << mode;
    }
}

TEST_F(KeyframeTest, ApplyAtSplineRepeatsTheEndKeys)
{
    auto [target, p] = Target<CKeyFloat>("CKeyFloat", "Position");
    KeyList keys;
    for (float v : {0.0f, 10.0f, 20.0f}) {
        auto k = Make<CKeyFloat>("CKeyFloat");
        k->m_Value = v;
        k->SetBlendMode(3);
        keys.push_back(k);
    }
    auto& first = static_cast<CKeyFloat&>(*keys[0]);
    auto& middle = static_cast<CKeyFloat&>(*keys[1]);
    // The first key stands in for its missing neighbour: (0 + 0 + 90 - 20) / 16 = 4.375.
    first.ApplyAt(p, keys, 0, 0.5);
    EXPECT_FLOAT_EQ(target->m_Value, 4.375f); // through (0, 0, 10, 20)
    // Now the last key is used twice: (0 + 90 + 180 - 20) / 16 = 15.625.
    middle.ApplyAt(p, keys, 1, 0.5);
    EXPECT_FLOAT_EQ(target->m_Value, 15.625f); // through (0, 10, 20, 20)
    // Apply has no spline of its own: Spline holds there.
    middle.Apply(p, keys[2], 0.5);
    // Apply is handed the next key alone and so lacks the outer neighbours a spline needs. The
    // target held 15.625 before, so this 10 is freshly written.
    EXPECT_EQ(target->m_Value, 10.0f);
    // Without a property nothing is written, and nothing fails.
    target->m_Value = -1;
    first.ApplyAt(nullptr, keys, 0, 0.5);
    first.Apply(nullptr, keys[1], 0.5);
    first.ApplyOwnValue(nullptr);
    first.CaptureFromProperty(nullptr);
    EXPECT_EQ(target->m_Value, -1.0f);
}

TEST_F(KeyframeTest, AngleAndColourInterpolateAsPlainNumbers)
{
    auto [angleTarget, ap] = Target<CKeyAngle>("CKeyAngle", "Position");
    auto a = Make<CKeyAngle>("CKeyAngle");
    auto b = Make<CKeyAngle>("CKeyAngle");
    // Angles are not wrapped at 360: half way from 350 to 10 is 180, the long way round. Keys at
    // 350 and 370 would pass through 360 instead.
    a->m_Value = 350;
    b->m_Value = 10;
    a->Apply(ap, b, 0.5);
    EXPECT_EQ(angleTarget->m_Value, 180.0f);

    auto [colorTarget, cp] = Target<CKeyColor>("CKeyColor", "Color");
    auto c0 = Make<CKeyColor>("CKeyColor");
    auto c1 = Make<CKeyColor>("CKeyColor");
    // c0 keeps its default white, so half way red stays at 1 while the other channels, alpha
    // included, come to 0.5.
    c1->m_Color = {1, 0, 0, 0};
    c0->Apply(cp, c1, 0.5);
    EXPECT_EQ(colorTarget->m_Color, (color{1, 0.5f, 0.5f, 0.5f}));
}

TEST_F(KeyframeTest, StringStepsBoolNeverChanges)
{
    auto [st, sp] = Target<CKeyString>("CKeyString", "State");
    auto s0 = Make<CKeyString>("CKeyString");
    auto s1 = Make<CKeyString>("CKeyString");
    s0->m_State = "open";
    s1->m_State = "shut";
    KeyList strings{s0, s1};
    for (int32_t mode : {1, 3}) {
        s0->SetBlendMode(mode);
        s0->ApplyAt(sp, strings, 0, 0.9);
        EXPECT_EQ(st->m_State, "open") << mode;
    }
    s0->SetBlendMode(2);
    s0->ApplyAt(sp, strings, 0, 0.4);
    EXPECT_EQ(st->m_State, "open");
    // The switch includes t = 0.5 itself, as in the segment arithmetic.
    s0->ApplyAt(sp, strings, 0, 0.5);
    EXPECT_EQ(st->m_State, "shut");

    auto [bt, bp] = Target<CKeyBool>("CKeyBool", "State");
    auto b0 = Make<CKeyBool>("CKeyBool");
    auto b1 = Make<CKeyBool>("CKeyBool");
    b1->m_State = true;
    // A bool key writes its own state even in the step mode, whereas the bool key store does
    // switch at 0.5. Code that moves between the two has to expect this difference.
    b0->SetBlendMode(2);
    // Starting from true makes the write visible, since b0 holds false.
    bt->m_State = true;
    b0->Apply(bp, b1, 0.9);
    EXPECT_FALSE(bt->m_State);
}

TEST_F(KeyframeTest, QuaternionTowardsItsNegationStays)
{
    auto [target, p] = Target<CKeyQuaternion>("CKeyQuaternion", "Rotation");
    auto a = Make<CKeyQuaternion>("CKeyQuaternion");
    auto b = Make<CKeyQuaternion>("CKeyQuaternion");
    a->m_Rotation = {0, 0, 0.6f, 0.8f};
    // All signs are flipped, which is the same rotation as a. Blending the components directly
    // would pass through zero at t = 0.5; along the shorter arc the result stays at a.
    b->m_Rotation = {0, 0, -0.6f, -0.8f};
    for (double t : {0.25, 0.5, 0.75}) {
        a->Apply(p, b, t);
        EXPECT_NEAR(target->m_Rotation.z, 0.6f, 1e-6f);
        EXPECT_NEAR(target->m_Rotation.w, 0.8f, 1e-6f);
    }
    // The spline starts at the key and ends at the next one.
    a->SetBlendMode(3);
    const float h = std::sqrt(0.5f);
    b->m_Rotation = {0, 0, h, h};
    KeyList keys{a, b};
    // b is now a real turn of 90 degrees about z, yet at t = 0 it must not pull the result away
    // from a.
    a->ApplyAt(p, keys, 0, 0.0);
    EXPECT_NEAR(target->m_Rotation.z, 0.6f, 1e-6f);
}

TEST_F(KeyframeTest, CaptureStoresOnlyAChangedValue)
{
    auto [target, p] = Target<CKeyVec3>("CKeyVec3", "Position");
    auto key = Make<CKeyVec3>("CKeyVec3");
    target->m_Position = {1, 2, 3};
    key->CaptureFromProperty(p);
    EXPECT_EQ(key->m_Position, (vec3{1, 2, 3}));
    // The second capture meets a value equal to the stored one and has to leave the key as it is.
    key->CaptureFromProperty(p);
    EXPECT_EQ(key->m_Position, (vec3{1, 2, 3}));

    auto [ft, fp] = Target<CKeyFloat>("CKeyFloat", "Position");
    ft->m_Value = 4.5f;
    auto base = Make<CKeyBaseFloat>("CKeyBaseFloat");
    // The key offers no Position property itself but can capture from one of another key: the
    // property that is passed in counts, not the key's own fields.
    base->CaptureFromProperty(fp);
    EXPECT_EQ(base->m_Value, 4.5f);
    auto str = Make<CKeyString>("CKeyString");
    auto [stt, sp] = Target<CKeyString>("CKeyString", "State");
    stt->m_State = "lamp";
    str->CaptureFromProperty(sp);
    EXPECT_EQ(str->m_State, "lamp");
}

TEST_F(KeyframeTest, ValueEqualsReadsTheOtherKeyAsItsOwnType)
{
    auto v = Make<CKeyVec2>("CKeyVec2");
    auto c = Make<CKeyColor>("CKeyColor");
    EXPECT_TRUE(v->ValueEquals(c)); // the colour key answers the shared zero vec2
    // The other key is asked for a value of this key's type, and a key of another type answers the
    // shared default. So the result depends on v alone: equal at (0, 0), different at (0, 1).
    v->m_Position = {0, 1};
    EXPECT_FALSE(v->ValueEquals(c));
    auto f = Make<CKeyFloat>("CKeyFloat");
    auto a = Make<CKeyAngle>("CKeyAngle");
    // Both are new keys holding 0, and both answer a float, so the differing classes do not
    // matter.
    EXPECT_TRUE(f->ValueEquals(a));
    f->m_Value = std::numeric_limits<float>::quiet_NaN();
    // A NaN differs even from itself, so a shortcut that answers true for the same key would break
    // this.
    EXPECT_FALSE(f->ValueEquals(f));
    EXPECT_FALSE(Make<CKeyFireAction>("CKeyFireAction")->ValueEquals(f));
    EXPECT_FALSE(v->ValueEquals(nullptr));
    auto s0 = Make<CKeyString>("CKeyString");
    auto s1 = Make<CKeyString>("CKeyString");
    // The two strings are built separately, so they can be equal by their characters only.
    s0->m_State = std::string("ab");
    s1->m_State = std::string("a") + "b";
    EXPECT_TRUE(s0->ValueEquals(s1));
}

TEST_F(KeyframeTest, SetPositionStoresAChange)
{
    auto v = Make<CKeyVec2>("CKeyVec2");
    v->SetPosition({5, 6});
    EXPECT_EQ(v->GetPosition(), (vec2{5, 6}));
    // Both getters answer a reference to the same field, so a change made through SetPosition
    // shows in either of them.
    EXPECT_EQ(&v->GetPosition(), &v->GetVec2Value());
}

TEST_F(KeyframeTest, MovingAKeyInTimeResortsItsTrack)
{
    auto track = Make<CTrack>("CTrack", h->GetRoot());
    ASSERT_TRUE(track);
    std::shared_ptr<CKey> keys[3];
    for (int i = 0; i < 3; ++i) {
        keys[i] = Make("CKeyFloat", track);
        ASSERT_TRUE(keys[i]);
        keys[i]->SetTimeOffset(float(i));
    }
    // Sorting here fixes the starting order, so the order found below comes from the move that
    // follows.
    track->SortKeys();
    ASSERT_EQ(track->GetKeys().size(), 3u);
    // The time 5 lies behind 1 and 2, so the first key goes to the end. No SortKeys call follows:
    // SetTimeOffset has to see to the order, which a plain write to m_TimeOffset would not do.
    keys[0]->SetTimeOffset(5.0f);
    const auto& sorted = track->GetKeys();
    EXPECT_EQ(sorted[0], keys[1]);
    EXPECT_EQ(sorted[1], keys[2]);
    EXPECT_EQ(sorted[2], keys[0]);
    // A key without a track just stores the time.
    auto loose = Make("CKeyFloat");
    loose->SetTimeOffset(2.0f);
    EXPECT_EQ(loose->GetTimeOffset(), 2.0f);
}

TEST_F(KeyframeTest, StoredFieldsReplaceTheCreationDefaults)
{
    auto b = Make<CKeyBool>("CKeyBool", h->GetRoot());
    // The name is what the copy is searched by later: FindObjectByPath takes "B" for a key
    // directly under the root.
    b->SetNameRaw("B");
    // Creating a bool key sets the hold mode 0, so reading 2 after loading shows that the stored
    // value wins. The string key keeps its 0 for comparison.
    b->SetBlendMode(2);
    b->m_State = true;
    b->m_TimeOffset = 1.5f;
    auto s = Make<CKeyString>("CKeyString", h->GetRoot());
    s->SetNameRaw("S");
    s->m_State = "lamp";
    auto c = Make<CKeyColor>("CKeyColor", h->GetRoot());
    c->SetNameRaw("C");
    c->m_Color = {0.5f, 0.25f, 0, 1};
    std::vector<unsigned char> bytes;
    // The buffer is all that passes between the two hierarchies, so it has to be filled before the
    // copy reads it.
    h->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));

    auto copy = CHierarchy::Create(false);
    copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "keys.zullbin"), true);
    auto lb = CastByClassDescriptor<CKeyBool>(copy->FindObjectByPath("B"));
    auto ls = CastByClassDescriptor<CKeyString>(copy->FindObjectByPath("S"));
    auto lc = CastByClassDescriptor<CKeyColor>(copy->FindObjectByPath("C"));
    ASSERT_TRUE(lb && ls && lc);
    EXPECT_EQ(lb->GetBlendMode(), 2);
    EXPECT_TRUE(lb->m_State);
    EXPECT_EQ(lb->GetTimeOffset(), 1.5f);
    EXPECT_EQ(ls->GetBlendMode(), 0);
    EXPECT_EQ(ls->m_State, "lamp");
    EXPECT_EQ(lc->m_Color, (color{0.5f, 0.25f, 0, 1}));
    // TearDown shuts down h alone, so the copy has to be shut down here.
    copy->Shutdown();
}

} // namespace
