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
