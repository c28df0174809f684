// The hierarchy container: root creation, unique names, missing classes, attaching, moves between parents
// and hierarchies, deletion, lookups by path and GUID, render callbacks, life-cycle passes and flights.
#include "hierarchy_fixture.h"

#include "../gfx/gfx_test_support.h"

#include "core/object_registry.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy_lists.h"

#include <algorithm>
#include <cstdint>
#include <functional>

using namespace Tovik;
using namespace TovikTest;

// Builds small trees of test nodes through the fixture's hierarchy `h`, changes them by one
// operation and checks the tree and its side effects. Results are read in three ways: from the
// objects' own counters, from the listener's event list and from the shared hook log, so a test
// clears a log just before the step it measures. Several tests create a second hierarchy to show
// where ownership, lookup and change counts end, and shut it down themselves. Local shared
// pointers keep detached or deleted objects alive, which is what lets their state be checked
// afterwards.
TEST_F(HierarchyTest, RootIsNamedAfterTheHierarchy)
{
    EXPECT_TRUE(h->IsEmpty());
    h->Update(0.1f);
    ASSERT_TRUE(h->HasRoot());
    EXPECT_EQ(h->GetRoot()->GetName(), "root");
    EXPECT_EQ(h->GetRoot()->GetClassName(), "CHierarchyRoot");

    auto hall = CHierarchy::Create(false);
    hall->SetName("Hall");
    hall->Render(); // no renderer, no root
    EXPECT_TRUE(hall->IsEmpty());
    // Asking for the root of an empty hierarchy creates it, and it takes the name set earlier. The
    // render call before it must not have done so, hence the IsEmpty check in between.
    EXPECT_EQ(hall->GetRoot()->GetName(), "Hall");
    hall->Shutdown();
}

TEST_F(HierarchyTest, UniqueNamesForSiblings)
{
    // A taken name gets a number after its last underscore. With no underscore, Door becomes
    // Door_1, then Door_2. A trailing number is counted up, so Door_7 gives Door_8. Other text
    // after the underscore is replaced, so the second big_door becomes big_1.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"Door", {"Door", "Door_1", "Door_2"}},
        {"Door_7", {"Door_7", "Door_8"}},
        {"big_door", {"big_door", "big_1"}},
    };
    for (const auto& [name, expected] : cases) {
        // Each case has its own parent, because names need to be unique among siblings and the
        // Door cases would otherwise affect each other.
        auto parent = Node("P_" + name);
        for (const auto& want : expected)
            EXPECT_EQ(Node(name, parent)->GetName(), want) << name;
    }
}

TEST_F(HierarchyTest, MissingClassIsReportedAndGivesNothing)
{
    EXPECT_EQ(h->CreateObjectByClassName("x", "CNoSuchClass", nullptr), nullptr);
    ASSERT_EQ(listener->Count("message:1:Missing class:"), 1);
    // The report must be the last event, and its whole text is compared, spacing and line break
    // included.
    EXPECT_EQ(listener->events.back(),
              "message:1:Missing class:Class: CNoSuchClassdoesn't exist.Object: x would "
              "be deleted from map.\nProbably you have old program build.");
}

TEST_F(HierarchyTest, AttachWithoutParentReplacesRootOnlyForRoots)
{
    auto oldRoot = h->GetRoot();
    auto a = Node("A");
    // A plain node created without a parent goes under the current root. An object of the root
    // class, created the same way below, takes the root's place instead.
    EXPECT_EQ(a->GetParentObject(), oldRoot);
    auto newRoot = h->CreateObjectByClassName("R2", "CHierarchyRoot", nullptr);
    EXPECT_EQ(h->GetRoot(), newRoot);
    EXPECT_EQ(newRoot->GetParentObject(), nullptr);
    // The replaced tree is cut loose and unregistered.
    EXPECT_TRUE(CHierarchyObject::IsDetached(*a));
    EXPECT_EQ(oldRoot->GetChildCount(), 0u);
    // The local pointer still keeps `a` alive, so the failed lookup shows that it was unregistered
    // and not merely destroyed.
    EXPECT_EQ(h->FindObjectByGuid(a->GetGuid()), nullptr);
}

TEST_F(HierarchyTest, MoveObjectRefusesTakenNamesAndNotifiesDescendants)
{
    auto p1 = Node("P1");
    auto p2 = Node("P2");
    auto a = Node("A", p1);
    auto a1 = Node("A1", a);
    auto a2 = Node("A2", a1);
    auto other = Node("A", p2);
    // The snapshot shows that a refused move leaves the whole tree as it was, not just the parent
    // of `a`.
    const std::string before = Describe(h->GetRoot());
    // P2 already has a child called A. A move does not make the name unique as creation does; it
    // fails until the other A is renamed below.
    EXPECT_FALSE(h->MoveObject(a, p2));
    EXPECT_EQ(Describe(h->GetRoot()), before);
    EXPECT_FALSE(h->MoveObject(p1, a1)); // not under its own descendant
    ASSERT_TRUE(other->SetName("B"));
    EXPECT_TRUE(h->MoveObject(a, p2));
    EXPECT_EQ(a->GetParentObject(), p2);
    EXPECT_EQ(p1->GetChildCount(), 0u);
    // Each descendant is told how many levels above it the moved object is: A1 is one below A, and
    // A2 is two. The single entry in each list also shows that the two refused moves notified
    // nobody.
    EXPECT_EQ(a1->m_parentDistances, std::vector<int>{1});
    EXPECT_EQ(a2->m_parentDistances, std::vector<int>{2});
}

TEST_F(HierarchyTest, MovingBetweenHierarchiesReconcilesGraphics)
{
    auto other = CHierarchy::Create(false);
    auto target = std::static_pointer_cast<CHTNode>(other->CreateObjectByClassName("T", "CHTNode", nullptr));
    auto a = Node("A");
    auto a1 = Node("A1", a);
    // Graphics now exist in `h` but not in `other`, so moving the branch across must release them
    // for A and for its child A1.
    h->CreateGraphics();
    EXPECT_TRUE(a->Reparent(target, false));
    EXPECT_EQ(a->GetOwner(), other);
    EXPECT_EQ(a1->GetOwner(), other);
    EXPECT_EQ(a->m_gfxReleases, 1);
    EXPECT_EQ(a1->m_gfxReleases, 1);
    // The path may leave out the root's name and start at the root's child.
    EXPECT_EQ(other->FindObjectByPath("T.A.A1"), a1);

    // And back into a hierarchy with graphics.
    int loads = a->m_gfxLoads;
    // CreateGraphics already raised both counters, so the move back is measured against their
    // present values.
    int loaded = a1->m_gfxLoaded;
    EXPECT_TRUE(a->Reparent(h->GetRoot(), false));
    EXPECT_EQ(a->m_gfxLoads, loads + 1);
    EXPECT_EQ(a1->m_gfxLoaded, loaded + 1);
    other->Shutdown();
}

// What is gathered from a tree holds while the change count stands: every change to a child list moves it,
// and what changes no child list (a rename, a walk, an update, a move that cannot be made) leaves it.
TEST_F(HierarchyTest, TheTreeChangeCountMovesWithEveryChildListChangeAndNothingElse)
{
    auto p = Node("P");
    auto a = Node("A", p);
    auto b = Node("B", p);
    auto q = Node("Q");
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves;
    };
    // The cases run in order on one tree, and each relies on the one before. P starts as A, B; C
    // is added at the end; A goes down to give B, A, C and then back up to the front. That is why
    // the next MoveUp has nowhere to go. B must reach Q before it is deleted.
    const Case cases[] = {
        {"a child added", [&] { Node("C", p); }, true},
        {"a child moved down", [&] { EXPECT_TRUE(a->MoveDown()); }, true},
        {"a child moved up", [&] { EXPECT_TRUE(a->MoveUp()); }, true},
        {"the first child moved up", [&] { EXPECT_FALSE(a->MoveUp()); }, false},
        {"a child moved to another parent", [&] { EXPECT_TRUE(b->Reparent(q, false)); }, true},
        {"a child deleted", [&] { h->DeleteObject(b); }, true},
        {"a rename", [&] { EXPECT_TRUE(a->SetName("A2")); }, false},
        {"a walk and an update",
         [&] {
             h->GetRoot()->FindObjectsOfClass(CHierarchyObject::GetStaticClass());
             h->Update(0.1f);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count is static and covers all trees, so it is read right before each change. The
        // check below asks whether it differs, not by how much.
        const uint64_t before = CHierarchyObject::GetTreeChangeCount();
        c.change();
        EXPECT_EQ(CHierarchyObject::GetTreeChangeCount() != before, c.moves);
    }
}

// A subtree's change count moves with every change to a child list at or below its object, and only
// those: what is gathered from one map's tree, or one branch, holds while others change.
TEST_F(HierarchyTest, TheSubtreeChangeCountMovesForTheChangedListAndItsAncestorsOnly)
{
    auto p = Node("P");
    auto a = Node("A", p);
    auto b = Node("B", p);
    auto q = Node("Q");
    auto q1 = Node("Q1", q);
    auto other = CHierarchy::Create(false);
    auto elsewhere = other->CreateObjectByClassName("Elsewhere", "CHTNode", nullptr);
    const HierarchyObjectPtr root = h->GetRoot();
    struct SCase {
        const char* what;
        std::function<void()> change;
        // Objects whose count must differ after the change. Those in `all` but missing here must
        // keep theirs, so an empty list means that nothing may move.
        std::vector<HierarchyObjectPtr> moved;
    };
    // The order matters, since each case starts from the tree the last one left. Moving B from P
    // to Q1 changes two lists, so both branches up to the root are affected. When B is deleted it
    // is already under Q1, and P must then stay unchanged.
    const SCase cases[] = {
        {"a child added deep", [&] { Node("C", a); }, {a, p, root}},
        {"a child moved down", [&] { EXPECT_TRUE(a->MoveDown()); }, {p, root}},
        {"a child moved to another branch", [&] { EXPECT_TRUE(b->Reparent(q1, false)); }, {q1, q, p, root}},
        {"a child deleted", [&] { h->DeleteObject(b); }, {q1, q, root}},
        {"a child added in another map",
         [&] { other->CreateObjectByClassName("Spark", "CHTNode", elsewhere); },
         {}},
        {"a rename", [&] { EXPECT_TRUE(a->SetName("A2")); }, {}},
        {"an update", [&] { h->Update(0.1f); }, {}},
    };
    const std::vector<HierarchyObjectPtr> all = {root, p, a, q, q1};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint64_t> before;
        for (const HierarchyObjectPtr& o : all)
            before.push_back(o->GetSubtreeChangeCount());
        c.change();
        for (size_t i = 0; i < all.size(); ++i) {
            // Pointers are compared, not names, so renaming A does not disturb the search.
            const bool moved = std::find(c.moved.begin(), c.moved.end(), all[i]) != c.moved.end();
            EXPECT_EQ(all[i]->GetSubtreeChangeCount() != before[i], moved) << all[i]->GetName();
        }
    }
    other->Shutdown();
}

// The first child of a parent handed over as the slot of its child list, the way a loop that empties a
// parent calls it: the list shifts when the child leaves it, and the sibling that moves into the slot must
// stay where it was.
TEST_F(HierarchyTest, MovingOrDeletingTheSlotOfAChildListActsOnThatChildOnly)
{
    // Joins the child names in list order, so one string shows both which children are left and
    // their order: A, B, C without A reads "BC".
    auto names = [](const HierarchyObjectPtr& parent) {
        std::string text;
        for (unsigned i = 0; i < parent->GetChildCount(); ++i)
            text += parent->GetChildObject(i)->GetName();
        return text;
    };
    auto other = CHierarchy::Create(false);
    auto elsewhere = other->CreateObjectByClassName("T", "CHTNode", nullptr);
    struct Case {
        const char* what;
        int kind;           // 0 move within the hierarchy, 1 reparent into another one, 2 delete
        const char* target; // the target's children afterwards
    };
    const Case cases[] = {{"move", 0, "A"}, {"reparent into another hierarchy", 1, "A"}, {"delete", 2, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto from = Node("Q");
        auto to = Node("M");
        auto a = Node("A", from);
        auto b = Node("B", from);
        Node("C", from);
        // The child is passed straight from GetChildObject(0) in every branch. Copying it into a
        // local first would hold on to A and no longer exercise a slot whose content changes to B
        // during the call.
        if (c.kind == 0)
            EXPECT_TRUE(h->MoveObject(from->GetChildObject(0), to));
        else if (c.kind == 1)
            EXPECT_TRUE(h->Reparent(from->GetChildObject(0), elsewhere, false));
        else
            h->DeleteObject(from->GetChildObject(0));
        EXPECT_EQ(names(from), "BC");
        EXPECT_EQ(names(c.kind == 1 ? elsewhere : to), c.target);
        // B slides into the slot that A left. If the call read the slot again, B would be moved or
        // unregistered in A's place, so its owner and its registration are both checked.
        EXPECT_EQ(b->GetOwner(), h);
        EXPECT_EQ(h->FindObjectByGuid(b->GetGuid()), b);
        EXPECT_EQ(a->GetOwner() == other, c.kind == 1);
        // Q and M are removed so that the next case can use the same names without numbers being
        // added.
        h->DeleteObject(from);
        h->DeleteObject(to);
        // Deleting the first child shifts the rest forward, so index 0 is right on every turn. The
        // loop ends only because each deletion really shortens the list.
        while (elsewhere->GetChildCount() > 0)
            other->DeleteObject(elsewhere->GetChildObject(0));
    }
    other->Shutdown();
}

TEST_F(HierarchyTest, DeleteGoesBottomUpAndUnregisters)
{
    auto p = Node("P");
    auto c1 = Node("C1", p);
    auto g = Node("G", c1);
    auto c2 = Node("C2", p);
    // The GUID is copied by value, so the registry can be asked about it after the object has been
    // deleted.
    const ZULL_GUID gGuid = *g->GetGuid();
    listener->events.clear();
    h->DeleteObject(p);
    // Removal is reported for a parent before its children, and a branch is finished before the
    // next sibling: C1, then its child G, then C2.
    std::vector<std::string> expected = {"removed:P", "removed:C1", "removed:G", "removed:C2"};
    EXPECT_EQ(listener->events, expected);
    EXPECT_FALSE(ObjectRegistry::Contains(gGuid));
    EXPECT_EQ(h->GetRoot()->GetChildCount(), 0u);
    EXPECT_TRUE(CHierarchyObject::IsDetached(*g));
    EXPECT_EQ(g->GetParentObject(), nullptr);

    // Objects of other hierarchies are left alone.
    auto other = CHierarchy::Create(false);
    auto foreign = other->CreateObjectByClassName("F", "CHTNode", nullptr);
    h->DeleteObject(foreign);
    EXPECT_EQ(other->FindObjectByPath("F"), foreign);
    other->Shutdown();
}

TEST_F(HierarchyTest, FindingByPathAndGuid)
{
    h->SetName("Hall");
    auto door = Node("Door");
    auto handle = Node("Handle", door);
    EXPECT_EQ(h->FindObjectByPath(""), nullptr);
    // The root's own name is a valid path, and it may also come first in a longer one, as in
    // Hall.Door.Handle. Matching is case-sensitive unless the NoCase lookup is used.
    EXPECT_EQ(h->FindObjectByPath("Hall"), h->GetRoot());
    EXPECT_EQ(h->FindObjectByPath("Door"), door);
    EXPECT_EQ(h->FindObjectByPath("Hall.Door.Handle"), handle);
    EXPECT_EQ(h->FindObjectByPath("Hall.Door.Knob"), nullptr);
    EXPECT_EQ(h->FindObjectByPath("hall"), nullptr);
    EXPECT_EQ(h->FindObjectByPathNoCase("hall"), h->GetRoot());
    EXPECT_EQ(h->FindObjectByGuid(handle->GetGuid()), handle);

    auto other = CHierarchy::Create(false);
    auto foreign = other->CreateObjectByClassName("F", "CHTNode", nullptr);
    // A lookup by GUID covers its own hierarchy only, even though the object exists elsewhere.
    EXPECT_EQ(h->FindObjectByGuid(foreign->GetGuid()), nullptr);
    other->Shutdown();
}

TEST_F(HierarchyTest, GuidScopeGoesIntoNewObjects)
{
    // The scope has to be set before the object is created, as it goes into the GUID made at that
    // point.
    h->SetGuidScope(7);
    auto a = Node("A");
    EXPECT_EQ(a->GetGuid()->scope, 7u);
    EXPECT_EQ(a->GetGuidScope(), 7u);
}

namespace {
class Callback : public IRenderCallback {
public:
    int calls = 0;
    void OnHierarchyRender() override { ++calls; }
};
} // namespace

TEST_F(HierarchyTest, RenderCallbacksAreUniqueAndWeak)
{
    auto a = std::make_shared<Callback>();
    auto b = std::make_shared<Callback>();
    h->AddRenderCallback(a);
    h->AddRenderCallback(b);
    // Adding a callback again moves it to the end instead of listing it twice: a, b becomes b, a.
    h->AddRenderCallback(a);
    EXPECT_EQ(h->GetRenderCallback(0), b);
    EXPECT_EQ(h->GetRenderCallback(1), a);
    EXPECT_EQ(h->GetRenderCallback(2), nullptr);
    // The list does not keep its callbacks alive. The slot of `b` stays in place and reads as null
    // until the purge, which returns the number of slots dropped.
    b.reset();
    EXPECT_EQ(h->GetRenderCallback(0), nullptr);
    EXPECT_EQ(h->PurgeRenderCallbacks(), 1u);

    // With the graphics layer's renderer a frame runs the live callbacks and drives the renderer (its draw
    // order starts again at 1); without it, nothing.
    CGfxRenderer::SetBackendFactory(
        [](int) -> std::shared_ptr<IRenderer> { return std::make_shared<RecordingRenderer>(); });
    SetGfxShuttingDown(false);
    auto renderer = std::make_shared<CGfxRenderer>();
    ASSERT_TRUE(renderer->Init(renderer, nullptr, -1));
    // Any value other than 1 will do here. It makes the restart visible: after the frame the next
    // draw order is 1, not 7.
    renderer->SetDrawOrderCounter(7);
    h->Render();
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(renderer->NextDrawOrder(), 1);
    renderer->Shutdown();
    // The counter can still be set and read after Shutdown. If it stays at 7 and the callback
    // count at 1, the second Render did nothing.
    renderer->SetDrawOrderCounter(7);
    h->Render();
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(renderer->NextDrawOrder(), 7);
    renderer.reset();
    // The factory is static, so it is cleared to keep the recording renderer out of later tests.
    CGfxRenderer::SetBackendFactory({});
}

TEST_F(HierarchyTest, LifeCyclePassesRunOnce)
{
    auto a = Node("A");
    auto b = Node("B", a);
    h->CreateGraphics();
    h->CreateGraphics();
    EXPECT_EQ(a->m_gfxLoads, 1);
    EXPECT_EQ(b->m_gfxLoaded, 1);
    auto late = Node("Late");
    EXPECT_EQ(late->m_gfxLoads, 1); // created while graphics exist
    h->ReleaseGraphics();
    h->ReleaseGraphics();
    EXPECT_EQ(a->m_gfxReleases, 1);

    HookLog().clear();
    h->Activate();
    h->Activate();
    h->Deactivate();
    h->Deactivate();
    // Both passes visit a parent before its children and siblings in creation order; leaving does
    // not reverse the order. The repeated Activate and Deactivate add no entries.
    std::vector<std::string> expected = {"enter:A", "enter:B", "enter:Late",
                                         "leave:A", "leave:B", "leave:Late"};
    EXPECT_EQ(HookLog(), expected);
}

TEST_F(HierarchyTest, FinishAllFlightsLandsEarliestFirstAndEnds)
{
    auto f1 = std::static_pointer_cast<CHTFlyer>(Node("F1", nullptr, "CHTFlyer"));
    auto f2 = std::static_pointer_cast<CHTFlyer>(Node("F2", nullptr, "CHTFlyer"));
    auto f3 = std::static_pointer_cast<CHTFlyer>(Node("F3", nullptr, "CHTFlyer"));
    // F1 and F3 tie at 0.2, so the first step lands both, in tree order. F2 then has 0.3 left and
    // lands in a second step.
    f1->m_remaining = 0.2f;
    f2->m_remaining = 0.5f;
    f3->m_remaining = 0.2f;
    HookLog().clear();
    h->FinishAllFlights(3);
    std::vector<std::string> landings;
    // Besides the landings, the updates of F1 are kept as markers that show where each step ends.
    for (const auto& e : HookLog())
        if (e.rfind("land:", 0) == 0 || e == "update:F1")
            landings.push_back(e);
    std::vector<std::string> expected = {"land:F1", "land:F3", "update:F1", "land:F2", "update:F1"};
    EXPECT_EQ(landings, expected);
    EXPECT_FALSE(h->IsFinishingFlights());
    // The argument 3 holds only while flights are being finished and is back at 0 afterwards.
    EXPECT_EQ(h->GetFinishFlightsArgument(), 0);

    // A flight that restarts whenever it lands cannot hold the game forever.
    f1->m_restarts = true;
    f1->m_remaining = 0.1f;
    // Getting past this call is the real check. F1 starts anew on each landing, so without a limit
    // on the steps it would not return.
    h->FinishAllFlights(0);
    EXPECT_FALSE(h->IsFinishingFlights());
}

TEST_F(HierarchyTest, ClearAndShutdownUnregisterEverything)
{
    auto a = Node("A");
    auto b = Node("B", a);
    const ZULL_GUID guid = *b->GetGuid();
    h->AddName("x");
    h->Clear();
    EXPECT_TRUE(h->IsEmpty());
    EXPECT_FALSE(ObjectRegistry::Contains(guid));
    // Clear drops the collected names along with the objects.
    EXPECT_EQ(h->GetNameCount(), 0u);
    EXPECT_EQ(b->GetParentObject(), nullptr);
    h->Shutdown();
    // Shutdown gives up the hierarchy's reference to itself, and a second call must be harmless.
    EXPECT_FALSE(h->HasSelf());
    h->Shutdown();
}

TEST_F(HierarchyTest, NamesAreASortedSet)
{
    h->AddName("b");
    // An empty name is ignored, as is the second "b" below, so two names remain.
    h->AddName("");
    h->AddName("a");
    h->AddName("b");
    EXPECT_EQ(h->GetNames(), (std::vector<std::string>{"a", "b"}));
}
