// Hierarchy objects and visible objects: naming, full names, child order, update order, hit testing, the
// root's first-enter flags, and showing and hiding.
#include "hierarchy_fixture.h"

#include "hierarchy/hierarchy_locks.h"
#include "reflection/property.h"
#include "support/hierarchy_answers.h"

#include <algorithm>
#include <functional>
#include <map>

using namespace Tovik;
using namespace TovikTest;

TEST_F(HierarchyTest, RenameRulesAndNotifications)
{
    auto a = Node("A");
    auto b = Node("B");
    auto sub = Node("B", a);
    listener->events.clear();
    EXPECT_TRUE(a->SetName("A"));
    EXPECT_TRUE(listener->events.empty());
    EXPECT_FALSE(a->SetName("B"));
    EXPECT_EQ(a->GetName(), "A");
    EXPECT_EQ(sub->GetName(), "B"); // the same name under another parent is fine
    EXPECT_TRUE(a->SetName("C"));
    EXPECT_EQ(listener->Count("renamed:C"), 1);
    // A root may not take the name of one of its children.
    EXPECT_FALSE(h->GetRoot()->SetName("B"));
}

TEST_F(HierarchyTest, FullNameStartsWithRootOrHierarchyName)
{
    auto a = Node("A");
    auto b = Node("B", a);
    EXPECT_EQ(b->GetFullName(), "root.A.B");
    h->SetName("Hall");
    EXPECT_EQ(b->GetFullName(), "Hall.A.B");
    EXPECT_EQ(h->GetRoot()->GetFullName(), "Hall");
    // Names of different lengths at each level, an unnamed one among them, each keep their place.
    auto unnamed = Node("", b);
    auto deep = Node("a_much_longer_name", unnamed);
    EXPECT_EQ(unnamed->GetFullName(), "Hall.A.B.");
    EXPECT_EQ(deep->GetFullName(), "Hall.A.B..a_much_longer_name");
}

TEST_F(HierarchyTest, MovingChildrenUpAndDown)
{
    auto root = h->GetRoot();
    EXPECT_FALSE(root->MoveChildUp(nullptr));
    auto a = Node("A");
    EXPECT_FALSE(a->MoveUp());
    EXPECT_FALSE(a->MoveDown());
    auto b = Node("B");
    auto c = Node("C");
    EXPECT_FALSE(a->MoveUp());
    EXPECT_FALSE(c->MoveDown());
    listener->events.clear();
    EXPECT_TRUE(c->MoveUp());
    EXPECT_EQ(Describe(root).find("A(") < Describe(root).find("C("), true);
    EXPECT_EQ(root->GetChildIndex(c), 1);
    EXPECT_EQ(c->GetSiblingIndex(), 1);
    EXPECT_EQ(root->GetSiblingIndex(), 0);
    EXPECT_EQ(listener->Count("up:C"), 1);
    EXPECT_TRUE(a->MoveDown());
    EXPECT_EQ(root->GetChildIndex(a), 1);
}

TEST_F(HierarchyTest, UpdateVisitsParentsFirstInChildOrderIncludingAppended)
{
    auto a = Node("A");
    auto a1 = Node("A1", a);
    auto b = Node("B");
    h->Update(0.5f);
    std::vector<std::string> expected = {"update:A", "update:A1", "update:B"};
    EXPECT_EQ(HookLog(), expected);
    EXPECT_FLOAT_EQ(h->GetTime(), 0.5f);
    EXPECT_FLOAT_EQ(h->GetFrameTime(), 0.5f);

    // A child appended during the pass is updated in the same pass.
    HookLog().clear();
    a->m_spawnSibling = "late";
    h->Update(0.1f);
    expected = {"update:A", "update:A1", "update:B", "update:late"};
    EXPECT_EQ(HookLog(), expected);
}

// The walk passes by a holder whose subtree only holds (plain visible objects); the answer is kept per
// subtree, so a change elsewhere leaves it, and any change inside it, however deep, or a move into it, has
// the object that now updates there updated from the next frame on.
TEST_F(HierarchyTest, AnObjectThatUpdatesPutAnywhereIntoAPassedByHolderIsUpdatedFromTheNextFrame)
{
    auto holder = h->CreateObjectByClassName("Holder", "CVisibleObject", nullptr);
    auto inner = h->CreateObjectByClassName("Inner", "CVisibleObject", holder);
    auto deep = h->CreateObjectByClassName("Deep", "CVisibleObject", inner);
    auto busy = Node("Busy");
    auto side = h->CreateObjectByClassName("Side", "CVisibleObject", nullptr);
    auto sideNode = Node("SideNode", side);
    struct SCase {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> updated;
    };
    const SCase cases[] = {
        {"nothing changed", [] {}, {"update:Busy", "update:SideNode"}},
        {"a child added elsewhere",
         [&] { Node("Elsewhere", busy); },
         {"update:Busy", "update:Elsewhere", "update:SideNode"}},
        {"a node made deep in the holder",
         [&] { Node("Made", deep); },
         {"update:Made", "update:Busy", "update:Elsewhere", "update:SideNode"}},
        {"a node moved in from elsewhere",
         [&] { EXPECT_TRUE(h->FindObjectByPath("Busy.Elsewhere")->Reparent(inner, false)); },
         {"update:Made", "update:Elsewhere", "update:Busy", "update:SideNode"}},
        {"a passed-by holder with a node moved in",
         [&] { EXPECT_TRUE(side->Reparent(deep, false)); },
         {"update:Made", "update:SideNode", "update:Elsewhere", "update:Busy"}},
        {"the nodes taken out again",
         [&] {
             h->DeleteObject(h->FindObjectByPath("Holder.Inner.Deep.Made"));
             h->DeleteObject(h->FindObjectByPath("Holder.Inner.Elsewhere"));
             h->DeleteObject(sideNode);
         },
         {"update:Busy"}},
        {"a node made in the emptied holder", [&] { Node("Late", deep); }, {"update:Late", "update:Busy"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        for (int frame = 0; frame < 2; ++frame) {
            HookLog().clear();
            h->Update(0.1f);
            EXPECT_EQ(HookLog(), c.updated) << "frame " << frame;
        }
    }
}

// The update walk calls children without a reference of its own: an object that deletes itself, or an
// ancestor of itself, from the map in its update must stay whole until the walk is over, and go then.
TEST_F(HierarchyTest, ObjectsDeletedDuringTheUpdateLiveToTheWalksEndAndGoThen)
{
    struct SCase {
        const char* deleter;
        const char* path;
        std::vector<std::string> updated;
        std::vector<std::string> gone;
    };
    const SCase cases[] = {
        {"A2", "A.A2", {"update:A", "update:A1", "update:A1a", "update:A2", "update:B"}, {"A2"}},
        {"A1", "A", {"update:A", "update:A1"}, {"A", "A1", "A1a", "A2"}},
        {"A1a", "A", {"update:A", "update:A1", "update:A1a"}, {"A", "A1", "A1a", "A2"}},
        {"B", "B", {"update:A", "update:A1", "update:A1a", "update:A2", "update:B"}, {"B"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.deleter) + " deletes " + c.path);
        h->Shutdown();
        h = CHierarchy::Create(false);
        std::map<std::string, std::weak_ptr<CHTNode>> nodes;
        {
            auto a = Node("A");
            auto a1 = Node("A1", a);
            auto a1a = Node("A1a", a1);
            auto a2 = Node("A2", a);
            auto b = Node("B");
            for (const auto& n : {a, a1, a1a, a2, b})
                nodes[n->GetName()] = n;
            nodes[c.deleter].lock()->m_deletePath = c.path;
        }
        HookLog().clear();
        h->Update(0.1f);
        EXPECT_EQ(HookLog(), c.updated);
        for (const auto& [name, node] : nodes) {
            const bool gone = std::find(c.gone.begin(), c.gone.end(), name) != c.gone.end();
            EXPECT_EQ(node.expired(), gone) << name;
        }
        EXPECT_FALSE(h->FindObjectByPath(c.path));
    }
}

TEST_F(HierarchyTest, HitTestOrderBlockingAndForce)
{
    auto root = h->GetRoot();
    auto back = std::static_pointer_cast<CHTWidget>(h->CreateObjectByClassName("back", "CHTWidget", nullptr));
    auto front =
        std::static_pointer_cast<CHTWidget>(h->CreateObjectByClassName("front", "CHTWidget", nullptr));
    back->SetRect(0, 0, 100, 100);
    front->SetRect(50, 50, 150, 150);
    bool found = false;
    EXPECT_EQ(root->GetObjectAt({60, 60}, false, found), front);
    EXPECT_TRUE(found);
    found = false;
    EXPECT_EQ(root->GetObjectAt({10, 10}, false, found), back);

    // A disabled widget under the point swallows the click.
    front->m_enabled = false;
    found = false;
    EXPECT_EQ(root->GetObjectAt({60, 60}, false, found), nullptr);
    EXPECT_TRUE(found);
    // With "No Input" set, the search goes on to earlier siblings.
    front->m_noInput = true;
    found = false;
    EXPECT_EQ(root->GetObjectAt({60, 60}, false, found), back);
    front->m_noInput = false;
    front->m_enabled = true;

    // Hidden children are searched only with force.
    front->Hide();
    found = false;
    EXPECT_EQ(root->GetObjectAt({120, 120}, false, found), nullptr);
    EXPECT_FALSE(found);
    found = false;
    EXPECT_EQ(root->GetObjectAt({120, 120}, true, found), front);

    // A child outside its parent's rectangle can still be hit.
    auto child = std::static_pointer_cast<CHTWidget>(h->CreateObjectByClassName("child", "CHTWidget", back));
    child->SetRect(300, 300, 310, 310);
    found = false;
    EXPECT_EQ(root->GetObjectAt({305, 305}, false, found), child);
}

TEST_F(HierarchyTest, PickObjectRejectsPointsNearTheEdgeWithoutForce)
{
    auto w = std::static_pointer_cast<CHTWidget>(h->CreateObjectByClassName("w", "CHTWidget", nullptr));
    w->SetRect(0, 0, 1000, 1000);
    EXPECT_EQ(h->PickObject({0.5f, 300}, false), nullptr);
    EXPECT_EQ(h->PickObject({0.5f, 300}, true), w);
    EXPECT_EQ(h->PickObject({5, 300}, false), w);
    {
        TovikTest::ScopedAnswers<TovikTest::FakeHierarchyInput> input;
        input->isPickingBlocked = [] { return true; };
        EXPECT_EQ(h->PickObject({5, 300}, true), nullptr);
    }
    EXPECT_EQ(h->PickObject({5, 300}, true), w);
}

TEST_F(HierarchyTest, RootFirstEnterFlags)
{
    auto root = std::static_pointer_cast<CHierarchyRoot>(h->GetRoot());
    auto a = Node("A");
    EXPECT_TRUE(root->IsFirstEnter());
    root->Enter();
    EXPECT_TRUE(a->IsHierarchyFirstEnter());
    EXPECT_TRUE(root->IsFirstEnterPassed());
    root->Enter();
    EXPECT_FALSE(a->IsHierarchyFirstEnter());

    auto other = CHierarchy::Create(false);
    auto loaded = std::static_pointer_cast<CHierarchyRoot>(other->GetRoot());
    loaded->SetObjectWord(loaded->GetObjectWord() | CHierarchyRoot::kFirstEnterPassed);
    loaded->Enter();
    EXPECT_FALSE(loaded->IsFirstEnter());
    other->Shutdown();
}

TEST(HierarchyObject, ContentTypeSuffixes)
{
    EXPECT_EQ(CHierarchyObject::GetContentTypeSuffix(0), "_SE");
    EXPECT_EQ(CHierarchyObject::GetContentTypeSuffix(1), "_CE");
    EXPECT_EQ(CHierarchyObject::GetContentTypeSuffix(2), "_Extras");
    EXPECT_EQ(CHierarchyObject::GetContentTypeSuffix(3), "");
    EXPECT_EQ(CHierarchyObject::GetContentTypeSuffix(-1), "");
}

TEST_F(HierarchyTest, ShowHideEventsAndVisibilityThroughAncestors)
{
    auto parent = Node("P");
    auto plain = h->CreateObjectByClassName("plain", "CHierarchyObject", parent);
    auto child = Node("C", plain);
    auto target = Node("T");
    ASSERT_TRUE(parent->ConnectTrigger("OnHide", target, "Ping"));
    ASSERT_TRUE(parent->ConnectTrigger("OnShow", target, "Ping"));

    parent->MakeVisible(); // already visible: nothing
    EXPECT_EQ(target->m_pings, 0);
    int before = child->m_visibilityUpdates;
    parent->Hide();
    EXPECT_EQ(target->m_pings, 1);
    EXPECT_GT(child->m_visibilityUpdates, before); // the subtree was refreshed
    EXPECT_FALSE(child->IsVisibleInTree());
    EXPECT_TRUE(child->IsVisible());
    parent->Hide();
    EXPECT_EQ(target->m_pings, 1);
    parent->MakeVisible();
    EXPECT_EQ(target->m_pings, 2);
    EXPECT_TRUE(child->IsVisibleInTree());

    // Through the property interface: the subtree is refreshed, no event fires.
    auto visible = parent->FindProperty("Visible", "");
    ASSERT_NE(visible, nullptr);
    before = child->m_visibilityUpdates;
    visible->SetBool(false);
    EXPECT_FALSE(parent->IsVisible());
    EXPECT_GT(child->m_visibilityUpdates, before);
    EXPECT_EQ(target->m_pings, 2);
}

TEST_F(HierarchyTest, ShowAndHideByNameThroughConnections)
{
    auto source = Node("S");
    auto shown = Node("V");
    shown->Hide();
    ASSERT_TRUE(source->ConnectTrigger("OnPing", shown, "Show"));
    source->FireTrigger("OnPing");
    EXPECT_TRUE(shown->IsVisible());
    auto hider = Node("H");
    ASSERT_TRUE(hider->ConnectTrigger("OnPing", shown, "Hide"));
    hider->FireTrigger("OnPing");
    EXPECT_FALSE(shown->IsVisible());
}

// FindChild answers the first child of a name in list order through every change to a child list, for a
// short list (scanned) and a long one (looked up through its index by name), with names shared by several
// children (made around the unique-name rule) and with the root of a map, whose name is its map's.
TEST_F(HierarchyTest, ChildrenFoundByNameFollowEveryChangeToTheList)
{
    for (int count : {3, 40}) {
        SCOPED_TRACE("children " + std::to_string(count));
        auto parent = Node("Parent" + std::to_string(count));
        std::vector<HierarchyObjectPtr> children;
        for (int i = 0; i < count; ++i)
            children.push_back(Node("C" + std::to_string(i), parent));
        // What a scan of the list answers.
        auto expectFound = [&](const std::string& name) {
            HierarchyObjectPtr first;
            for (unsigned i = 0; i < parent->GetChildCount() && !first; ++i)
                if (parent->GetChildObject(i)->GetName() == name)
                    first = parent->GetChildObject(i);
            EXPECT_EQ(parent->FindChild(name), first) << name;
        };
        auto expectAll = [&](std::initializer_list<const char*> names) {
            for (const char* name : names)
                expectFound(name);
        };
        expectAll({"C0", "C2", "Missing", ""});
        auto added = Node("Added", parent);
        expectAll({"Added", "C1"});
        ASSERT_TRUE(added->SetName("Renamed"));
        expectAll({"Added", "Renamed"});
        EXPECT_FALSE(children[1]->SetName("Renamed")); // the unique-name rule still holds
        children[1]->SetNameRaw("C0");                 // two alike: the first in list order
        expectAll({"C0", "C1"});
        ASSERT_TRUE(children[1]->MoveUp());
        EXPECT_EQ(parent->FindChild("C0"), children[1]);
        h->DeleteObject(children[1]);
        EXPECT_EQ(parent->FindChild("C0"), children[0]);
        h->DeleteObject(children[0]);
        expectAll({"C0", "C2", "Renamed"});
        ASSERT_TRUE(children[2]->Reparent(h->GetRoot(), false));
        expectAll({"C2", "Renamed"});
        EXPECT_NE(h->GetRoot()->FindChild("C2"), nullptr);
        children[2]->SetNameRaw("Moved");
        expectAll({"C2", "Moved"});
    }
}
