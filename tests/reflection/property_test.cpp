// Properties: typed and text access to the panel's members by name, conversions, change notification,
// vector elements and a property outliving its object.
#include "panel_fixture.h"

#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/variant.h"

using namespace Tovik;
using TovikTest::InitReflectionOnce;
using TovikTest::RegisteredPanel;

TEST(ReflectionProperty, SetAndReadByName)
{
    RegisteredPanel p;
    auto count = p->FindProperty("Count", "");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetKind(), PROP_INT);
    EXPECT_EQ(count->GetClassName(), "CTestPanel");
    EXPECT_EQ(p->FindProperty("Nothing", ""), nullptr);

    count->SetInt(3);
    EXPECT_EQ(p->m_count, 3);
    EXPECT_EQ(p->m_changes, 1);
    count->SetInt(3); // unchanged: nothing written, nobody notified
    EXPECT_EQ(p->m_changes, 1);
    count->SetFloat(2.9f);
    EXPECT_EQ(p->m_count, 2);
    count->SetBool(true); // numbers refuse bool writes
    EXPECT_EQ(p->m_count, 2);
    EXPECT_EQ(count->AsString(), "2");

    p->FindProperty("Speed", "")->SetString("-2.9");
    EXPECT_EQ(p->FindProperty("Speed", "")->AsInt(), -2);
    p->FindProperty("Caption", "")->SetString("text");
    EXPECT_EQ(p->m_caption, "text");
    EXPECT_TRUE(p->FindProperty("Caption", "")->IsTextKey());
    p->FindProperty("Position", "")->SetVec2(vec2{1, 2});
    EXPECT_EQ(p->m_position, (vec2{1, 2}));
    p->FindProperty("Tint", "")->SetString("1:0:0:1");
    EXPECT_EQ(p->m_tint, (color{1, 0, 0, 1}));
    p->FindProperty("Looped", "")->SetInt(1);
    EXPECT_EQ(p->GetObjectWord(), 0x80u);
    EXPECT_TRUE(p->FindProperty("Looped", "")->AsBool());
}

// A field's reaction on its binding line runs for every write that changes the member, on objects of the
// binding class and of its descendants, and for no other field; it runs when the change reaches the root
// class, before the rest of the overrides above it.
TEST(ReflectionProperty, AReactionOnTheBindingLineRunsForItsFieldOnly)
{
    RegisteredPanel p;
    p->FindProperty("Speed", "")->SetFloat(2.0f);
    EXPECT_EQ(p->m_speedChanges, 1);
    p->FindProperty("Speed", "")->SetFloat(2.0f); // unchanged: no reaction
    p->FindProperty("Count", "")->SetInt(4);
    EXPECT_EQ(p->m_speedChanges, 1);
    EXPECT_EQ(p->m_changes, 2);

    InitReflectionOnce();
    auto child = std::static_pointer_cast<CTestPanelChild>(
        CTestPanelChild::GetStaticClass()->CreateInstance(ObjectRegistry::CreateGuid(), ""));
    ASSERT_TRUE(child);
    child->SetFlagBits(RTTI_ALIVE, true);
    child->FindProperty("Speed", "")->SetFloat(3.0f);
    EXPECT_EQ(child->m_speedChanges, 1);
    child->FindProperty("Extra", "")->SetInt(1);
    child->FindProperty("Extra", "")->SetInt(2);
    EXPECT_EQ(child->m_speedChanges, 1);
    EXPECT_EQ(child->m_extraChanges, (std::vector<int>{1, 2}));
    EXPECT_EQ(child->m_changes, 3);
}

// A change is handed down the class chain only where an override of the chain names the field, an
// override names no field (it takes every change; also one in a class between a reflected class and its
// reflected base), or the field has a reaction on its binding line; the class's descriptor tells the place
// in the chain of the most derived override that takes it.
TEST(ReflectionProperty, AChangeReachesTheOverridesOnlyWhereOneOfTheChainTakesIt)
{
    InitReflectionOnce();
    struct SCase {
        const char* className;
        const char* field;
        int namedChanges, everyChanges, speedChanges;
        int reactionDepth; // relative to CTestNamedReactions; -1 for none
    };
    const SCase cases[] = {
        {"CTestNamedReactions", "Count", 1, 0, 0, 0},
        {"CTestNamedReactions", "Speed", 1, 0, 1, -1},
        {"CTestNamedReactions", "Caption", 0, 0, 0, -1},
        {"CTestQuietReactionsChild", "Count", 1, 0, 0, 0},
        {"CTestQuietReactionsChild", "Caption", 0, 0, 0, -1},
        {"CTestEveryReactionChild", "Caption", 1, 1, 0, 1},
        {"CTestEveryReactionChild", "Count", 1, 1, 0, 1},
        {"CTestBehindUnreflected", "Caption", 1, 1, 0, 1},
    };
    const int base = CTestNamedReactions::GetStaticClass()->GetChainDepth();
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.field);
        std::shared_ptr<CClassTypeInfo> cls = FindClassByName(c.className);
        ASSERT_TRUE(cls);
        auto object = std::static_pointer_cast<CTestNamedReactions>(
            cls->CreateInstance(ObjectRegistry::CreateGuid(), ""));
        ASSERT_TRUE(object);
        object->SetFlagBits(RTTI_ALIVE, true);
        const std::shared_ptr<CClassField> field = cls->FindFieldByName(c.field, "");
        ASSERT_TRUE(field);
        const int depth = cls->FindChangeReaction(*field);
        if (c.reactionDepth < 0) {
            EXPECT_LT(depth, 0);
        } else {
            EXPECT_EQ(depth - base, c.reactionDepth);
        }
        std::shared_ptr<IProperty> property = object->FindProperty(c.field, "");
        ASSERT_TRUE(property);
        property->SetString("7");
        EXPECT_EQ(object->m_namedChanges, c.namedChanges);
        EXPECT_EQ(object->m_speedChanges, c.speedChanges);
        if (auto every = std::dynamic_pointer_cast<CTestEveryReactionChild>(object)) {
            EXPECT_EQ(every->m_everyChanges, c.everyChanges);
        }
        if (auto every = std::dynamic_pointer_cast<CTestUnreflectedReactions>(object)) {
            EXPECT_EQ(every->m_everyChanges, c.everyChanges);
        }
    }
}

TEST(ReflectionProperty, ReferencesTakeTheObjectsScope)
{
    RegisteredPanel p(5), target;
    p->m_scope = 5;
    auto ref = p->FindProperty("Target", "");
    ZULL_GUID key = target.key;
    key.scope = 0;
    ref->SetGuid(key);
    EXPECT_EQ(p->m_target.GetKey().scope, 5u);
    EXPECT_TRUE(ref->CanReference(CTestPanel::GetStaticClass()));
    EXPECT_FALSE(ref->CanReference(CTestOther::GetStaticClass()));
    EXPECT_EQ(p->FindProperty("Count", "")->GetReferencedType(), nullptr);
}

TEST(ReflectionProperty, VectorElements)
{
    RegisteredPanel p, target;
    auto links = p->FindProperty("Links", "");
    ASSERT_TRUE(links->IsVector());
    EXPECT_EQ(links->GetElementCount(), 0);
    EXPECT_TRUE(links->InsertElementGuid(0, target.key));
    EXPECT_TRUE(links->InsertDefaultElement(1));
    EXPECT_EQ(links->GetElementCount(), 2);
    ZULL_GUID got;
    EXPECT_TRUE(links->GetElementGuid(0, got));
    EXPECT_EQ(got, target.key);
    int wrong = 0;
    EXPECT_FALSE(links->SetElementValue(0, &wrong, TYPE_INT32));
    EXPECT_FALSE(links->MoveElementUp(0));
    int before = p->m_changes;
    EXPECT_TRUE(links->MoveElementDown(0));
    EXPECT_EQ(p->m_changes, before + 1);
    EXPECT_TRUE(links->EraseElement(0));
    EXPECT_TRUE(links->PopBackElement());
    EXPECT_TRUE(links->PopBackElement()); // empty: still true
    links->SetInt(4);                     // typed writes do nothing on a vector
    EXPECT_EQ(links->GetElementCount(), 0);
    EXPECT_EQ(p->FindProperty("Count", "")->GetElementCount(), 0);
}

TEST(ReflectionProperty, OutlivesItsObject)
{
    std::shared_ptr<IProperty> prop;
    {
        RegisteredPanel p;
        prop = p->FindProperty("Count", "");
        p->m_count = 7;
        EXPECT_EQ(prop->AsInt(), 7);
        EXPECT_TRUE(static_cast<cFieldPropertyBase&>(*prop).IsValid());
        auto copy = prop->GetValueCopy();
        ASSERT_NE(copy, nullptr);
        p->m_count = 8;
        int v = 0;
        copy->ToInt(v);
        EXPECT_EQ(v, 7);
    }
    EXPECT_EQ(prop->GetName(), "Count");
    EXPECT_FALSE(static_cast<cFieldPropertyBase&>(*prop).IsValid());
    EXPECT_EQ(prop->AsInt(), 0);
    EXPECT_EQ(prop->AsGuid(), GetNullGuid());
    EXPECT_EQ(prop->AsQuaternion().w, 1.0f);
    prop->SetInt(3);
    EXPECT_FALSE(prop->IsDefault());
    EXPECT_EQ(prop->GetDisplayScale(), 1.0f);
}

TEST(ReflectionProperty, EqualsComparesFieldAndValue)
{
    RegisteredPanel a, b;
    a->m_count = b->m_count = 4;
    EXPECT_TRUE(
        static_cast<cFieldPropertyBase&>(*a->FindProperty("Count", "")).Equals(b->FindProperty("Count", "")));
    b->m_speed = 4;
    EXPECT_FALSE(
        static_cast<cFieldPropertyBase&>(*a->FindProperty("Count", "")).Equals(b->FindProperty("Speed", "")));
    EXPECT_NE(a->GetProperty(0), nullptr);
    EXPECT_EQ(a->GetProperty(a->GetPropertyCount()), nullptr);
}
