// Cloning through the XML and raw forms, the GUID map handed back, entering copies in active maps, the
// direct clone against the XML form (fields, links, warnings, hooks), free child names under an indexed
// parent, and the change of an object's class.
#include "hierarchy_fixture.h"

#include "core/object_registry.h"
#include "reflection/trigger.h"
#include "support/clone_forms.h"

#include <functional>
#include <limits>

using namespace Tovik;
using namespace TovikTest;

// Runs the same checks twice, through Clone and then CloneRaw, in one hierarchy. The parents have
// a different name in each round, so the second round does not meet children left by the first.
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
        // "Door" is taken under this parent by the source, so the copy gets the suffix; the source
        // keeps its own name.
        EXPECT_EQ(first->GetName(), "Door_cloned");
        EXPECT_EQ(door->GetName(), "Door");
        auto second = clone(parent);
        ASSERT_NE(second, nullptr);
        // Now both "Door" and "Door_cloned" are taken, and the next copy falls back to a number,
        // starting at 1.
        EXPECT_EQ(second->GetName(), "Door_1");
        auto elsewhere = Node(raw ? "RawElsewhere" : "XmlElsewhere");
        auto third = clone(elsewhere);
        ASSERT_NE(third, nullptr);
        // Names need to be free only among the children of one parent, so a copy under a parent
        // without a "Door" keeps the name unchanged. The GUID must differ all the same, and the
        // pointers are dereferenced to compare values, not addresses.
        EXPECT_EQ(third->GetName(), "Door");
        EXPECT_NE(*third->GetGuid(), *door->GetGuid());
    }
    // A null source and a null destination are both answered with null.
    EXPECT_EQ(h->Clone(nullptr, h->GetRoot()), nullptr);
    EXPECT_EQ(h->CloneRaw(h->GetRoot(), nullptr), nullptr);
}

TEST_F(HierarchyTest, CloneRedirectsInnerReferencesAndReportsTheGuidMap)
{
    auto outside = Node("Outside");
    auto a = Node("A");
    auto b = Node("B", a);
    auto c = Node("C", a);
    // One link stays inside the copied subtree and one leaves it: the first must be redirected to
    // the copy of C, the second must still reach the same outside object.
    b->m_target = c;
    c->m_target = outside;
    ASSERT_TRUE(b->ConnectTrigger("OnPing", c, "Ping"));
    auto dest = Node("Dest");
    SLoadContext context;
    // The map from source GUIDs to copy GUIDs is handed back only when asked for here.
    context.wantReplacer = true;
    auto copy = h->Clone(a, dest, context);
    ASSERT_NE(copy, nullptr);
    auto b2 = std::static_pointer_cast<CHTNode>(copy->FindChild("B"));
    auto c2 = std::static_pointer_cast<CHTNode>(copy->FindChild("C"));
    EXPECT_EQ(b2->m_target.Lock(), c2);
    EXPECT_EQ(c2->m_target.Lock(), outside);
    // Firing on the copy of B must ping the copy of C alone. A connection still bound to the
    // source would raise the count on c instead.
    b2->FireTrigger("OnPing");
    EXPECT_EQ(c2->m_pings, 1);
    EXPECT_EQ(c->m_pings, 0);
    ASSERT_NE(context.replacer, nullptr);
    // One entry for each copied object: A, B and C. Outside is only referred to, so it has none.
    ASSERT_EQ(context.replacer->size(), 3u);
    EXPECT_EQ(context.replacer->at(*a->GetGuid()), *copy->GetGuid());

    // A context that does not ask for the map but arrives holding an old one gets it cleared, so a
    // caller cannot mistake the map of an earlier clone for this one.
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
    // The hierarchy is not active yet, so this copy logs no hook. It still takes the name
    // "A_cloned" under the root, which decides the name expected below.
    h->Clone(a, h->GetRoot());
    EXPECT_TRUE(HookLog().empty());
    h->Activate();
    // Activation may log hooks for the objects already there; clearing after it leaves only those
    // of the clone.
    HookLog().clear();
    h->CloneRaw(a, h->GetRoot());
    // The parent enters before its child. "A" and "A_cloned" are taken, so the copy is "A_1",
    // while its child keeps "A1" because names are free under the new parent.
    std::vector<std::string> expected = {"enter:A_1", "enter:A1"};
    EXPECT_EQ(HookLog(), expected);
}

TEST_F(HierarchyTest, ChangeClassKeepsPlaceGuidFieldsConnectionsAndChildren)
{
    // Five siblings put the changed object in the middle, at index 2, so a replacement appended at
    // the end or put first would be noticed.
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
    // Copied by value, so the later comparison does not depend on the replaced object.
    const ZULL_GUID guid = *old->GetGuid();

    // Changing to the class the object already has returns the same object, not a new one.
    EXPECT_EQ(h->ChangeClass(old, "CHTNode"), old);

    auto changed = h->ChangeClass(old, "CHTAlike");
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->GetClassName(), "CHTAlike");
    EXPECT_EQ(changed->GetName(), "K2");
    EXPECT_EQ(*changed->GetGuid(), guid);
    // The registry must resolve the kept GUID to the replacement, or lookups by GUID would still
    // reach the detached object.
    EXPECT_EQ(ObjectRegistry::Find(guid), changed);
    EXPECT_EQ(h->GetRoot()->GetChildIndex(changed), 2);
    EXPECT_EQ(std::static_pointer_cast<CHTAlike>(changed)->m_count, 9);
    ASSERT_EQ(changed->GetChildCount(), 2u);
    // The children are moved, not cloned: the very same objects, in the same order.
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

    // An unknown class gives null and must leave the object where it was, still under the root.
    EXPECT_EQ(h->ChangeClass(other, "CNoSuchClass"), nullptr);
    EXPECT_EQ(other->GetParentObject(), h->GetRoot());
}

// The folder is made by hand under a CHTOther, a class that does not keep it in a change. The
// first change therefore shows that the new class decides, not the old one, and the change back
// shows the folder being dropped.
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

namespace {

// A source subtree for the clone comparison, made under the given parent; outside is an object no copy
// holds, for links that leave the subtree.
struct SCloneCase {
    // Names the case in failure output and forms part of the names of its two destination nodes.
    const char* what;
    // Builds the subtree under parent and returns its top object, the one to be cloned.
    std::function<HierarchyObjectPtr(CHierarchy&, const HierarchyObjectPtr& parent,
                                     const std::shared_ptr<CHTNode>& outside)>
        make;
};

std::shared_ptr<CHTRecorder> Recorder(CHierarchy& map, const std::string& name,
                                      const HierarchyObjectPtr& parent)
{
    return std::static_pointer_cast<CHTRecorder>(map.CreateObjectByClassName(name, "CHTRecorder", parent));
}

} // namespace

// The direct clone gives what the XML form reads back as, field by field (floats to the bit), with the same
// names, hidden marks, links, connections and warnings, for values the text keeps and values it rounds,
// cuts or warns of.
TEST_F(HierarchyTest, DirectCloneIsWhatTheXmlFormReadsBackAs)
{
    const std::vector<SCloneCase> cases = {
        {"defaults only", [](CHierarchy& map, const HierarchyObjectPtr& parent,
                             const std::shared_ptr<CHTNode>&) { return Recorder(map, "Plain", parent); }},
        {"values the text keeps",
         [](CHierarchy& map, const HierarchyObjectPtr& parent, const std::shared_ptr<CHTNode>&) {
             auto r = Recorder(map, "Kept", parent);
             r->m_ratio = -250.0f;
             r->m_corner = {999999.0f, -999999.0f};
             r->m_tint = {0.0f, 1.0f, 0.0f, 1.0f};
             // Above 2147483647, so it would not survive a pass through a signed 32-bit number;
             // the count below covers the negative side.
             r->m_flags = 4000000000u;
             r->m_count = -7;
             r->m_ownCount = 9;
             // A tag with a space and an empty last tag would show a list that is split or trimmed
             // wrongly.
             r->m_tags = {"a", "b c", ""};
             r->m_caption = "line\nnext  ";
             r->SetObjectWord(r->GetObjectWord() | CHTRecorder::kMarkedBit);
             return r;
         }},
        {"values the text rounds or cuts",
         [](CHierarchy& map, const HierarchyObjectPtr& parent, const std::shared_ptr<CHTNode>&) {
             auto r = Recorder(map, "Rounded", parent);
             r->m_ratio = 1.0f / 3.0f;
             r->m_speed = 2.7182817f;
             // 10000001 is exact as a float, being below 2 to the 24th, so a loss here comes from
             // the text and not from the type.
             r->m_corner = {0.1234567f, 10000001.0f};
             // Negative zero equals zero under ==, so only a comparison of bits can tell whether
             // its sign was kept.
             r->m_tint = {0.5f, -0.0f, 1e-8f, 1000000.0f};
             // The length is given because the string holds a zero character: 6 + 1 + 5 = 12.
             // Without it the constructor would stop after "before".
             r->m_sound = std::string("before\0after", 12);
             return r;
         }},
        {"values a read warns of",
         [](CHierarchy& map, const HierarchyObjectPtr& parent, const std::shared_ptr<CHTNode>&) {
             auto r = Recorder(map, "Odd", parent);
             r->m_speed = std::numeric_limits<float>::quiet_NaN();
             r->m_ratio = std::numeric_limits<float>::infinity();
             r->m_corner = {-std::numeric_limits<float>::infinity(), 1.0f};
             return r;
         }},
        {"a subtree with links and connections inside and out",
         [](CHierarchy& map, const HierarchyObjectPtr& parent, const std::shared_ptr<CHTNode>& outside) {
             auto top = Recorder(map, "Top", parent);
             auto child = Recorder(map, "Child", top);
             auto hidden = map.CreateObjectByClassName("Hidden", "CHTNode", top);
             hidden->SetHidden(true);
             auto grandchild = Recorder(map, "Grandchild", child);
             // The links run down two levels, out of the subtree and back up to the top, so no
             // single order of copying meets every target before the object that refers to it.
             top->m_target = grandchild;
             child->m_target = outside;
             grandchild->m_target = top;
             EXPECT_TRUE(top->ConnectTrigger("OnPing", child, "Ping"));
             EXPECT_TRUE(child->ConnectTrigger("OnPing", outside, "Ping"));
             EXPECT_TRUE(grandchild->ConnectTrigger("OnPing", grandchild, "Ping"));
             return top;
         }},
    };
    auto sources = Node("Sources");
    auto outside = Node("Outside");
    for (const SCloneCase& c : cases) {
        SCOPED_TRACE(c.what);
        HierarchyObjectPtr source = c.make(*h, sources, outside);
        ASSERT_NE(source, nullptr);
        // Each form gets its own empty destination, so both copies can keep the source's name and
        // no suffix shows up as a difference.
        auto direct = Node(std::string("Direct ") + c.what);
        auto throughXml = Node(std::string("Xml ") + c.what);
        SClonedBothWays cloned = CloneBothWays(*h, source, direct, throughXml);
        ASSERT_NE(cloned.direct, nullptr);
        ASSERT_NE(cloned.throughXml, nullptr);
        // Compared with an empty list rather than tested for emptiness, so a failure prints the
        // differences themselves.
        EXPECT_EQ(CopyDifferences(cloned.direct, cloned.throughXml), std::vector<std::string>{});
        EXPECT_EQ(cloned.directWarnings, cloned.xmlWarnings);
        // Fresh identifiers: no copy takes a source's place in the registry.
        std::vector<HierarchyObjectPtr> originals, copies;
        CHierarchy::CollectSubtree(source, originals);
        CHierarchy::CollectSubtree(cloned.direct, copies);
        for (const HierarchyObjectPtr& copy : copies)
            for (const HierarchyObjectPtr& original : originals)
                EXPECT_NE(*copy->GetGuid(), *original->GetGuid()) << copy->GetName();
    }
}

// The two clones call the objects' creation, post-load, copied-state and enter hooks in the same order.
TEST_F(HierarchyTest, DirectCloneCallsTheHooksOfTheXmlFormInItsOrder)
{
    // Enter hooks run only in an active hierarchy; without this the comparison would not cover
    // them.
    h->Activate();
    auto top = Recorder(*h, "Top", h->GetRoot());
    auto child = Recorder(*h, "Child", top);
    Recorder(*h, "Grandchild", child);
    Recorder(*h, "Second", top);
    auto direct = Node("Direct");
    auto throughXml = Node("Xml");
    HookLog().clear();
    h->Clone(top, direct);
    // Taken as a copy, because the log is shared and is cleared before the second clone.
    const std::vector<std::string> directHooks = HookLog();
    HookLog().clear();
    h->CloneThroughXml(top, throughXml);
    EXPECT_EQ(directHooks, HookLog());
    // Two empty logs would also be equal, so this makes sure that something was compared.
    EXPECT_FALSE(directHooks.empty());
}

// A copy put inside its own source holds the source as it was before the copy began.
TEST_F(HierarchyTest, DirectCloneIntoItsOwnSubtreeCopiesTheSubtreeAsItWas)
{
    auto top = Recorder(*h, "Top", nullptr);
    auto child = Recorder(*h, "Child", top);
    // The second round copies a top that already holds the copy made by the first, this time one
    // level deeper.
    for (const HierarchyObjectPtr& parent : {HierarchyObjectPtr(top), HierarchyObjectPtr(child)}) {
        SCOPED_TRACE(parent->GetName());
        // Described anew in each round and before cloning, since the clone itself changes what top
        // contains.
        const std::string before = Describe(top);
        HierarchyObjectPtr copy = h->Clone(top, parent);
        ASSERT_NE(copy, nullptr);
        // The first three characters are replaced by the name the copy must have, "Top", which is
        // free under either parent; the rest must match exactly.
        EXPECT_EQ(Describe(copy), "Top" + before.substr(3));
    }
}

// A new child's free name under a parent with many children, while a naming scope keeps the index of its
// names, is the one the walk over the children finds after each change that frees a number the index knew
// as taken.
TEST_F(HierarchyTest, FreeChildNamesFollowTheChangesOfAnIndexedParent)
{
    struct SChange {
        const char* what;
        std::function<void(CHierarchy&, const HierarchyObjectPtr& parent)> apply;
        const char* expected; // the next new child's name
        const char* then;     // and the name of the one after it
    };
    const std::vector<SChange> changes = {
        {"nothing", [](CHierarchy&, const HierarchyObjectPtr&) {}, "Panel_20", "Panel_21"},
        {"a child deleted",
         [](CHierarchy& map, const HierarchyObjectPtr& parent) {
             map.DeleteObject(parent->FindChild("Panel_3"));
         },
         "Panel_3", "Panel_20"},
        {"a child moved away",
         [](CHierarchy& map, const HierarchyObjectPtr& parent) {
             map.Reparent(parent->FindChild("Panel_7"), map.GetRoot(), false);
         },
         "Panel_7", "Panel_20"},
        {"the first child deleted",
         [](CHierarchy& map, const HierarchyObjectPtr& parent) {
             map.DeleteObject(parent->FindChild("Panel_1"));
         },
         "Panel_1", "Panel_20"},
        {"two deleted and one added",
         [](CHierarchy& map, const HierarchyObjectPtr& parent) {
             // 12 is freed before 9, yet 9 is expected first: the lowest free number wins, not the
             // one freed last. The child added under another name must not disturb this.
             map.DeleteObject(parent->FindChild("Panel_12"));
             map.DeleteObject(parent->FindChild("Panel_9"));
             map.CreateObjectByClassName("Other", "CHTNode", parent);
         },
         "Panel_9", "Panel_12"},
    };
    for (const SChange& change : changes) {
        SCOPED_TRACE(change.what);
        auto parent = Node(std::string("Panels ") + change.what);
        // Lives until the end of the round, so the index is in use while the children are made,
        // changed and named again.
        CHierarchy::CNamingScope naming(*h);
        // The first child is plain "Panel" and the other 19 are "Panel_1" to "Panel_19", which
        // makes 20 the next number when nothing was freed.
        for (int i = 0; i < 20; ++i)
            Node("Panel", parent);
        ASSERT_NE(parent->FindChild("Panel_19"), nullptr);
        change.apply(*h, parent);
        // This child takes the freed number, so the next one must move on to the following free
        // number.
        EXPECT_EQ(Node("Panel", parent)->GetName(), change.expected);
        EXPECT_EQ(Node("Panel", parent)->GetName(), change.then);
    }
}
