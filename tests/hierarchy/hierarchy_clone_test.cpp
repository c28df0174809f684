// Cloning through the XML and raw forms, the GUID map handed back, entering copies in active maps, and
// the change of an object's class.
#include "hierarchy_fixture.h"

#include "core/object_registry.h"
#include "reflection/trigger.h"

using namespace Tovik;
using namespace TovikTest;

TEST_F(HierarchyTest, CloneNamingUnderOwnAndOtherParents)
{
    for (int raw = 0; raw < 2; ++raw) {
        auto parent = Node(raw ? "RawParent" : "XmlParent");
        auto door = Node("Door", parent);
        auto clone = [&](const HierarchyObjectPtr& to) {
            return raw ? h->CloneRaw(door, to) : h->Clone(door, to);
        };
        auto first = clone(parent);
        ASSERT_NE(first, nullptr) << raw;
        EXPECT_EQ(first->GetName(), "Door_cloned");
        EXPECT_EQ(door->GetName(), "Door");
        auto second = clone(parent);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->GetName(), "Door_1");
        auto elsewhere = Node(raw ? "RawElsewhere" : "XmlElsewhere");
        auto third = clone(elsewhere);
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(third->GetName(), "Door");
        EXPECT_NE(*third->GetGuid(), *door->GetGuid());
    }
    EXPECT_EQ(h->Clone(nullptr, h->GetRoot()), nullptr);
    EXPECT_EQ(h->CloneRaw(h->GetRoot(), nullptr), nullptr);
}

TEST_F(HierarchyTest, CloneRedirectsInnerReferencesAndReportsTheGuidMap)
{
    auto outside = Node("Outside");
    auto a = Node("A");
    auto b = Node("B", a);
    auto c = Node("C", a);
    b->m_target = c;
    c->m_target = outside;
    ASSERT_TRUE(b->ConnectTrigger("OnPing", c, "Ping"));
    auto dest = Node("Dest");
    SLoadContext context;
    context.wantReplacer = true;
    auto copy = h->Clone(a, dest, context);
    ASSERT_NE(copy, nullptr);
    auto b2 = std::static_pointer_cast<CHTNode>(copy->FindChild("B"));
    auto c2 = std::static_pointer_cast<CHTNode>(copy->FindChild("C"));
    EXPECT_EQ(b2->m_target.Lock(), c2);
    EXPECT_EQ(c2->m_target.Lock(), outside);
    b2->FireTrigger("OnPing");
    EXPECT_EQ(c2->m_pings, 1);
    EXPECT_EQ(c->m_pings, 0);
    ASSERT_NE(context.replacer, nullptr);
    ASSERT_EQ(context.replacer->size(), 3u);
    EXPECT_EQ(context.replacer->at(*a->GetGuid()), *copy->GetGuid());

    SLoadContext plain;
    plain.replacer = context.replacer;
    h->Clone(a, dest, plain);
    EXPECT_EQ(plain.replacer, nullptr);
}

TEST_F(HierarchyTest, ClonesEnterOnlyInActiveHierarchies)
{
    auto a = Node("A");
    Node("A1", a);
    HookLog().clear();
    h->Clone(a, h->GetRoot());
    EXPECT_TRUE(HookLog().empty());
    h->Activate();
    HookLog().clear();
    h->CloneRaw(a, h->GetRoot());
    std::vector<std::string> expected = {"enter:A_1", "enter:A1"};
    EXPECT_EQ(HookLog(), expected);
}

TEST_F(HierarchyTest, ChangeClassKeepsPlaceGuidFieldsConnectionsAndChildren)
{
    std::vector<std::shared_ptr<CHTNode>> kids;
    for (const char* n : {"K0", "K1", "K2", "K3", "K4"})
        kids.push_back(Node(n));
    auto old = kids[2];
    old->m_count = 9;
    old->m_speed = 4.0f;
    auto sub1 = Node("Sub1", old);
    auto sub2 = Node("Sub2", old);
    auto target = Node("Target");
    ASSERT_TRUE(old->ConnectTrigger("OnPing", target, "Ping"));
    const ZULL_GUID guid = *old->GetGuid();

    EXPECT_EQ(h->ChangeClass(old, "CHTNode"), old);

    auto changed = h->ChangeClass(old, "CHTAlike");
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->GetClassName(), "CHTAlike");
    EXPECT_EQ(changed->GetName(), "K2");
    EXPECT_EQ(*changed->GetGuid(), guid);
    EXPECT_EQ(ObjectRegistry::Find(guid), changed);
    EXPECT_EQ(h->GetRoot()->GetChildIndex(changed), 2);
    EXPECT_EQ(std::static_pointer_cast<CHTAlike>(changed)->m_count, 9);
    ASSERT_EQ(changed->GetChildCount(), 2u);
    EXPECT_EQ(changed->GetChildObject(0), sub1);
    EXPECT_EQ(changed->GetChildObject(1), sub2);
    EXPECT_TRUE(CHierarchyObject::IsDetached(*old));
    changed->FireTrigger("OnPing");
    EXPECT_EQ(target->m_pings, 1);

    // Another signature for "OnPing": the connections are not carried over.
    auto other = h->ChangeClass(changed, "CHTOther");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(std::static_pointer_cast<CHTOther>(other)->m_count, 9);
    EXPECT_EQ(std::static_pointer_cast<CHTOther>(other)->m_speed, ""); // different kind: not copied
    for (unsigned i = 0; i < other->GetTriggerCount(); ++i)
        EXPECT_EQ(other->GetTriggerAt(i)->GetConnectionCount(), 0u);

    EXPECT_EQ(h->ChangeClass(other, "CNoSuchClass"), nullptr);
    EXPECT_EQ(other->GetParentObject(), h->GetRoot());
}

TEST_F(HierarchyTest, ChangeClassKeepsOnlyListFoldersTheNewClassKnows)
{
    auto owner = h->CreateObjectByClassName("Owner", "CHTOther", nullptr);
    auto folder = h->CreateObjectByClassName("OnClick", "CHierarchyObject", owner);
    folder->SetHidden(true);
    h->CreateObjectByClassName("A", "CHTAction", folder);
    auto keeper = h->ChangeClass(owner, "CHTAlike");
    ASSERT_NE(keeper, nullptr);
    EXPECT_NE(keeper->FindChild("OnClick"), nullptr);
    auto dropper = h->ChangeClass(keeper, "CHTOther");
    ASSERT_NE(dropper, nullptr);
    EXPECT_EQ(dropper->FindChild("OnClick"), nullptr);
}
