// Drop-down lists and the schema and property selections over several panels.
#include "panel_fixture.h"

#include "reflection/property_selection.h"

using namespace Tovik;
using TovikTest::RegisteredPanel;

// Checks drop-down lists of typed values, and a selection that merges the properties of several
// objects. A list looks up a property's current value among its entries, while a selection narrows
// to the class its objects share and passes writes such as SetInt on to each of them. Members are
// also set directly between the checks, so lookups and comparisons have to read live values.
TEST(ReflectionDropDown, ListsAndLookups)
{
    TovikTest::InitReflectionOnce();
    EXPECT_EQ(MakeDropDownList(4), nullptr);
    EXPECT_EQ(MakeDropDownList(12), nullptr);
    auto ints = MakeDropDownList(TYPE_INT32);
    ASSERT_NE(ints, nullptr);
    ints->AddInt(10, "ten");
    ints->AddInt(-3, "minus three");
    // The text is formatted from the value, not taken from the label "minus three".
    EXPECT_EQ(ints->GetText(1), "-3");
    RegisteredPanel p;
    auto count = p->FindProperty("Count", "");
    p->m_count = -3;
    EXPECT_EQ(ints->FindIndex(count), 1u);
    p->m_count = 30;
    // No entry holds 30, so the result falls back to 0, the same index a match on the first entry
    // gives.
    EXPECT_EQ(ints->FindIndex(count), 0u);

    auto reals = MakeDropDownList(TYPE_DOUBLE);
    reals->AddDouble(0.5, "half");
    reals->AddDouble(0.1, "tenth");
    EXPECT_EQ(reals->GetText(0), "0.5");
    p->m_speed = 0.1f; // the float widened is not the double 0.1
    // 0.1f widens to about 0.1000000015, which misses "tenth" at index 1 and falls back to 0.
    EXPECT_EQ(reals->FindIndex(p->FindProperty("Speed", "")), 0u);

    auto classes = MakeDropDownList(TYPE_STRING);
    FillClassDropDown(classes, "CTestPanel");
    ASSERT_EQ(classes->GetCount(), 3u);
    EXPECT_EQ(classes->GetText(0), "...");
    EXPECT_EQ(classes->GetText(1), "CTestPanel");
    EXPECT_EQ(classes->GetText(2), "CTestPanelChild");
    classes->Clear();
    // An unknown class adds no names, leaving just the "..." entry.
    FillClassDropDown(classes, "CNoSuchClass");
    EXPECT_EQ(classes->GetCount(), 1u);
}

TEST(ReflectionSelection, CommonPropertiesAndWrites)
{
    RegisteredPanel a;
    auto child = std::static_pointer_cast<CRttiClass>(
        CTestPanelChild::GetStaticClass()->CreateInstance(ObjectRegistry::CreateGuid(), ""));
    auto selection = MakeSchemaSelection();
    selection->AddObject(child);
    // Duplicates and null are ignored, so three calls leave one object.
    selection->AddObject(child);
    selection->AddObject(nullptr);
    EXPECT_EQ(selection->GetObjectCount(), 1u);
    EXPECT_EQ(selection->GetClassName(), "CTestPanelChild");
    EXPECT_NE(selection->FindProperty("Extra", ""), nullptr);

    // The shared class drops from the child to its base, which takes Extra out of the selection.
    selection->AddObject(a.panel);
    EXPECT_EQ(selection->GetClassName(), "CTestPanel");
    EXPECT_EQ(selection->FindProperty("Extra", ""), nullptr);
    EXPECT_EQ(selection->FindProperty("count", ""), nullptr);
    auto count = selection->FindProperty("Count", "");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetSubPropertyCount(), 2u);
    // The panel now holds 5 and the child still 0, hence mixed; writing 9 through the merged
    // property makes them equal.
    a->m_count = 5;
    EXPECT_TRUE(count->HasMixedValues());
    count->SetInt(9);
    EXPECT_FALSE(count->HasMixedValues());
    EXPECT_EQ(static_cast<CTestPanel&>(*child).m_count, 9);
    EXPECT_EQ(a->m_count, 9);
    EXPECT_NE(selection->FindFunction("Play"), nullptr);

    // Element text goes to the first object only, text to all.
    auto links = selection->FindProperty("Links", "");
    ASSERT_NE(links, nullptr);
    links->SetText(FormatGuidText(a.key));
    EXPECT_EQ(a->m_links.size(), 1u);
    EXPECT_EQ(static_cast<CTestPanel&>(*child).m_links.size(), 1u);

    selection->RemoveObject(child);
    // Looked up afresh, because count was obtained while two objects were selected.
    EXPECT_EQ(selection->FindProperty("Count", "")->GetSubPropertyCount(), 1u);
    selection->RemoveObject(a.panel);
    EXPECT_EQ(selection->GetPropertyCount(), 0u);
    EXPECT_EQ(selection->GetClass(), nullptr);
}
