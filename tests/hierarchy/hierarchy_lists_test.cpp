// Object lists by naming, event action lists, condition checks, the pre-order walk and class queries.
#include "hierarchy_fixture.h"

#include "hierarchy/hierarchy_lists.h"

using namespace Tovik;
using namespace TovikTest;

namespace {
std::shared_ptr<CHTAction> Action(CHierarchy& h, const std::string& name, const HierarchyObjectPtr& parent,
                                  bool result = true)
{
    auto a = std::static_pointer_cast<CHTAction>(h.CreateObjectByClassName(name, "CHTAction", parent));
    a->m_result = result;
    return a;
}
} // namespace

TEST_F(HierarchyTest, EventListsFireFolderThenPrefixedChildrenInOrder)
{
    auto owner = Node("Owner");
    auto folder = h->CreateObjectByClassName("OnClick", "CHierarchyObject", owner);
    folder->SetHidden(true);
    Action(*h, "A", folder);
    Action(*h, "B", folder);
    Action(*h, "OnClick_C", owner);
    Action(*h, "OnClickX", owner);
    Node("OnClick_Sound", owner); // not an action: skipped
    HookLog().clear();
    EXPECT_TRUE(owner->FireEvent("OnClick"));
    std::vector<std::string> expected = {"fire:A", "fire:B", "fire:OnClick_C"};
    EXPECT_EQ(HookLog(), expected);
    // Events the class does not declare find nothing.
    EXPECT_FALSE(owner->FireEvent("OnOther"));
}

TEST_F(HierarchyTest, FailingFirstActionDoesNotStopTheOthers)
{
    auto owner = Node("Owner");
    auto first = Action(*h, "OnClick_1", owner, true);
    auto cond = std::static_pointer_cast<CHTCondition>(
        h->CreateObjectByClassName("Conditions_x", "CHTCondition", first));
    cond->m_value = false;
    auto second = Action(*h, "OnClick_2", owner, true);
    EXPECT_TRUE(owner->FireEvent("OnClick"));
    EXPECT_EQ(first->m_fired, 1);
    EXPECT_EQ(second->m_fired, 1);

    auto empty = Node("Empty");
    auto folder = h->CreateObjectByClassName("OnClick", "CHierarchyObject", empty);
    EXPECT_FALSE(empty->FireEvent("OnClick"));
}

TEST_F(HierarchyTest, OnlyTheFirstFolderOfAListCounts)
{
    auto owner = Node("Owner");
    auto f1 = h->CreateObjectByClassName("OnClick", "CHierarchyObject", owner);
    auto f2 = h->CreateObjectByClassName("X", "CHierarchyObject", owner);
    Action(*h, "A", f1);
    Action(*h, "B", f2);
    // Rename around the unique-name rule to get two direct children named alike.
    f2->SetNameRaw("OnClick");
    HookLog().clear();
    owner->FireEvent("OnClick");
    EXPECT_EQ(HookLog(), std::vector<std::string>{"fire:A"});
}

TEST_F(HierarchyTest, ConditionChecksStopAtTheDecidingCondition)
{
    auto action = Action(*h, "Act", nullptr);
    EXPECT_TRUE(action->CheckConditions("Conditions", true));
    EXPECT_TRUE(action->CheckConditions("Conditions", false));

    auto sound = Node("Conditions_sound", action);
    EXPECT_TRUE(action->CheckConditions("Conditions", true));
    EXPECT_FALSE(action->CheckConditions("Conditions", false));
    h->DeleteObject(sound);

    auto c1 = std::static_pointer_cast<CHTCondition>(
        h->CreateObjectByClassName("Conditions_1", "CHTCondition", action));
    auto c2 = std::static_pointer_cast<CHTCondition>(
        h->CreateObjectByClassName("Conditions_2", "CHTCondition", action));
    c1->m_value = false;
    EXPECT_FALSE(action->CheckConditions("Conditions", true));
    EXPECT_EQ(c2->m_checks, 0);
    EXPECT_TRUE(action->CheckConditions("Conditions", false));
    EXPECT_EQ(c2->m_checks, 1);
}

TEST_F(HierarchyTest, WalkIsPreOrderAndSkipsDestroyedObjects)
{
    auto a = Node("A");
    auto a1 = Node("A1", a);
    auto b = Node("B");
    std::vector<std::string> visited;
    CHierarchyIterator it(h->GetRoot());
    for (auto o = it.Current(); o; it.Next(), o = it.Current()) {
        visited.push_back(o->GetName());
        if (o == a1) {
            h->DeleteObject(b);
            b.reset();
        }
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"root", "A", "A1"}));
}

TEST_F(HierarchyTest, ClassQueries)
{
    auto a = Node("A");
    auto w = h->CreateObjectByClassName("W", "CHTWidget", a);
    h->CreateObjectByClassName("Act", "CHTAction", a);
    auto nodes = h->FindObjectsOfClass(CHTNode::GetStaticClass());
    ASSERT_EQ(nodes->Count(), 2u);
    EXPECT_EQ(nodes->GetObjectAt(0), a);
    EXPECT_EQ(nodes->GetObjectAt(1), w);
    EXPECT_EQ(h->FindObjectsOfClass(nullptr)->Count(), 0u);
    EXPECT_EQ(h->FindObjectsOfClassOf(w)->Count(), 1u);
    EXPECT_EQ(a->FindObjectsOfClass(nullptr), nullptr);
    EXPECT_EQ(a->FindObjectsOfClass(CHierarchyObject::GetStaticClass())->Count(), 3u);
    EXPECT_EQ(CollectFieldObjects(nullptr, nullptr)->Count(), 0u);
}

namespace {
// The names of the members of the list under owner, in the order the walk visits them.
std::vector<std::string> ListNames(const CHierarchyObject& owner, const std::string& list)
{
    std::vector<std::string> names;
    VisitListMembers(owner, list, [&](const HierarchyObjectPtr& member) {
        names.push_back(member->GetName());
        return true;
    });
    return names;
}

// An owner with that many other children ahead of its list members: few (its lists found by name each
// time) or many (it keeps them found).
HierarchyObjectPtr OwnerWithOthers(CHierarchy& h, int others)
{
    auto owner = h.CreateObjectByClassName("Owner" + std::to_string(others), "CHTNode", nullptr);
    for (int i = 0; i < others; ++i)
        h.CreateObjectByClassName("Filler" + std::to_string(i), "CHTNode", owner);
    return owner;
}
} // namespace

// The members an owner keeps found follow every change to its children: added, taken out, renamed into or
// out of the list, moved, a folder made by a rename, a list member deleted; for an owner of a few children
// (whose lists are found by name each time) and one of many (which keeps them found).
TEST_F(HierarchyTest, KeptListMembersFollowChangesToTheOwnersChildren)
{
    for (int fillers : {0, 12}) {
        SCOPED_TRACE("other children " + std::to_string(fillers));
        auto owner = OwnerWithOthers(*h, fillers);
        auto first = Node("OnClick_1", owner);
        auto second = Node("OnClick_2", owner);
        Node("Other", owner);
        using Names = std::vector<std::string>;
        EXPECT_EQ(ListNames(*owner, "OnClick"), (Names{"OnClick_1", "OnClick_2"}));
        // Asked again unchanged: the same answer from what the owner kept.
        EXPECT_EQ(ListNames(*owner, "OnClick"), (Names{"OnClick_1", "OnClick_2"}));

        auto third = Node("OnClick_3", owner);
        EXPECT_EQ(ListNames(*owner, "OnClick"), (Names{"OnClick_1", "OnClick_2", "OnClick_3"}));
        ASSERT_TRUE(second->SetName("Renamed"));
        EXPECT_EQ(ListNames(*owner, "OnClick"), (Names{"OnClick_1", "OnClick_3"}));
        second->SetNameRaw("OnClick_back");
        EXPECT_EQ(ListNames(*owner, "OnClick"), (Names{"OnClick_1", "OnClick_back", "OnClick_3"}));
        ASSERT_TRUE(third->MoveUp()); // past "Other"
        EXPECT_EQ(ListNames(*owner, "OnClick"), (Names{"OnClick_1", "OnClick_back", "OnClick_3"}));
        ASSERT_TRUE(third->MoveUp());
        EXPECT_EQ(ListNames(*owner, "OnClick"), (Names{"OnClick_1", "OnClick_3", "OnClick_back"}));
        h->DeleteObject(first);
        EXPECT_EQ(ListNames(*owner, "OnClick"), (Names{"OnClick_3", "OnClick_back"}));

        // A child renamed like the list becomes its folder; its own children come first.
        auto folder = Node("Folder", owner);
        Node("Inside", folder);
        EXPECT_EQ(ListNames(*owner, "OnClick"), (Names{"OnClick_3", "OnClick_back"}));
        ASSERT_TRUE(folder->SetName("OnClick"));
        EXPECT_EQ(ListNames(*owner, "OnClick"), (Names{"Inside", "OnClick_3", "OnClick_back"}));
        Node("Inside2", folder);
        EXPECT_EQ(ListNames(*owner, "OnClick"), (Names{"Inside", "Inside2", "OnClick_3", "OnClick_back"}));
        // Another list of the same owner is kept beside it.
        EXPECT_EQ(ListNames(*owner, "Other"), Names{});
        Node("Other_x", owner);
        EXPECT_EQ(ListNames(*owner, "Other"), Names{"Other_x"});
        EXPECT_EQ(ListNames(*owner, "OnClick"), (Names{"Inside", "Inside2", "OnClick_3", "OnClick_back"}));
        // Moved to another owner: gone from this one's list, in the other's.
        auto elsewhere = Node("Elsewhere" + std::to_string(fillers));
        ASSERT_TRUE(third->Reparent(elsewhere, false));
        EXPECT_EQ(ListNames(*owner, "OnClick"), (Names{"Inside", "Inside2", "OnClick_back"}));
        EXPECT_EQ(ListNames(*elsewhere, "OnClick"), Names{"OnClick_3"});
    }
}

// A visit that changes the owner's children: the walk goes on after the visited member where it now sits,
// a member taken out before its turn is not visited, one added behind is, as without anything kept.
TEST_F(HierarchyTest, ListWalkFollowsChangesMadeByTheVisits)
{
    for (int fillers : {0, 12}) {
        SCOPED_TRACE("other children " + std::to_string(fillers));
        auto owner = OwnerWithOthers(*h, fillers);
        Node("OnUse_1", owner);
        auto second = Node("OnUse_2", owner);
        Node("OnUse_3", owner);
        ListNames(*owner, "OnUse"); // kept found
        std::vector<std::string> visited;
        VisitListMembers(*owner, "OnUse", [&](const HierarchyObjectPtr& member) {
            visited.push_back(member->GetName());
            if (member->GetName() == "OnUse_1") {
                h->DeleteObject(second);
                Node("OnUse_4", owner);
                // Asked again inside the walk: found afresh, and the outer walk is not thrown off.
                EXPECT_EQ(ListNames(*owner, "OnUse"),
                          (std::vector<std::string>{"OnUse_1", "OnUse_3", "OnUse_4"}));
            }
            if (member->GetName() == "OnUse_3")
                member->SetNameRaw("OnUse_3b");
            return true;
        });
        EXPECT_EQ(visited, (std::vector<std::string>{"OnUse_1", "OnUse_3", "OnUse_4"}));
    }
}
