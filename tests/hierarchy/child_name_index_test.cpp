// The indexes a parent with many children keeps of their names (the look-up by name, and the free names a
// naming scope hands out) answer as a plain walk over the children does after every change between two
// look-ups: a rename, one child out and another in, moves in and out, and a map root held as a child.
#include "hierarchy_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace ChildNameIndexTest {

using namespace Tovik;
using namespace TovikTest;

// The first child of that name, found by walking the children.
HierarchyObjectPtr ScanFor(const CHierarchyObject& parent, const std::string& name)
{
    for (unsigned i = 0; i < parent.GetChildCount(); ++i)
        if (parent.GetChildObject(i)->GetName() == name)
            return parent.GetChildObject(i);
    return nullptr;
}

// Which child an answer is, as its place among the children ("none" for no answer).
std::string PlaceOf(const CHierarchyObject& parent, const HierarchyObjectPtr& child)
{
    return child ? "child " + std::to_string(parent.GetChildIndex(child)) : "none";
}

int CountNamed(const CHierarchyObject& parent, const std::string& name)
{
    int count = 0;
    for (unsigned i = 0; i < parent.GetChildCount(); ++i)
        count += parent.GetChildObject(i)->GetName() == name;
    return count;
}

TEST_F(HierarchyTest, TheChildNameIndexesAnswerAsAWalkAfterEveryChangeBetweenTwoLookUps)
{
    struct SChange {
        const char* what;
        std::function<void(CHierarchy&, const HierarchyObjectPtr& shelf)> apply;
        std::vector<std::string> names; // looked up by name before and after the change
        std::string asked;              // the name a child made after the change asks for
    };
    const std::vector<SChange> changes = {
        {"nothing", [](CHierarchy&, const HierarchyObjectPtr&) {}, {"Jar3", "Jar19", "Jar20"}, "Jar3"},
        {"a child renamed",
         [](CHierarchy&, const HierarchyObjectPtr& shelf) {
             EXPECT_TRUE(shelf->FindChild("Jar3")->SetName("Lid"));
         },
         {"Jar3", "Lid"},
         "Lid"},
        {"a child renamed to a name it frees",
         [](CHierarchy&, const HierarchyObjectPtr& shelf) {
             EXPECT_TRUE(shelf->FindChild("Jar3")->SetName("Lid"));
         },
         {"Jar3", "Lid"},
         "Jar3"},
        {"one child taken out and another moved in",
         [](CHierarchy& map, const HierarchyObjectPtr& shelf) {
             map.DeleteObject(shelf->FindChild("Jar4"));
             EXPECT_TRUE(map.Reparent(map.FindObjectByPath("Visitor"), shelf, false));
         },
         {"Jar4", "Visitor"},
         "Visitor"},
        {"one child moved out and another made",
         [](CHierarchy& map, const HierarchyObjectPtr& shelf) {
             EXPECT_TRUE(map.Reparent(shelf->FindChild("Jar5"), map.GetRoot(), false));
             map.CreateObjectByClassName("Newcomer", "CHTNode", shelf);
         },
         {"Jar5", "Newcomer"},
         "Jar5"},
        {"a child moved out",
         [](CHierarchy& map, const HierarchyObjectPtr& shelf) {
             EXPECT_TRUE(map.Reparent(shelf->FindChild("Jar6"), map.GetRoot(), false));
         },
         {"Jar6", "Jar7"},
         "Jar6"},
        {"a child moved in",
         [](CHierarchy& map, const HierarchyObjectPtr& shelf) {
             EXPECT_TRUE(map.Reparent(map.FindObjectByPath("Visitor"), shelf, false));
         },
         {"Visitor"},
         "Visitor"},
        // A map root (a particle system is one) answers its map's name while the map has one.
        {"a map root held as a child, its map named after",
         [](CHierarchy& map, const HierarchyObjectPtr& shelf) {
             map.CreateObjectByClassName("Sparks", "CHierarchyRoot", shelf);
             map.SetName("MapName");
         },
         {"Sparks", "MapName"},
         "MapName"},
        {"a map root made as a child of a named map",
         [](CHierarchy& map, const HierarchyObjectPtr& shelf) {
             map.SetName("MapName");
             map.CreateObjectByClassName("Sparks", "CHierarchyRoot", shelf);
         },
         {"Sparks", "MapName"},
         "Sparks"},
    };
    for (const SChange& change : changes) {
        SCOPED_TRACE(change.what);
        h->SetName("");
        auto shelf = Node(std::string("Shelf ") + change.what);
        if (!h->FindObjectByPath("Visitor"))
            Node("Visitor");
        for (int i = 0; i < 20; ++i)
            Node("Jar" + std::to_string(i), shelf);
        // The look-ups before the change: by name, and a new child's free name under the naming scope.
        CHierarchy::CNamingScope naming(*h);
        for (const std::string& name : change.names)
            EXPECT_EQ(PlaceOf(*shelf, shelf->FindChild(name)), PlaceOf(*shelf, ScanFor(*shelf, name)))
                << name << ", before";
        Node("Probe", shelf);

        change.apply(*h, shelf);
        for (const std::string& name : change.names)
            EXPECT_EQ(PlaceOf(*shelf, shelf->FindChild(name)), PlaceOf(*shelf, ScanFor(*shelf, name)))
                << name << ", after";
        const bool taken = ScanFor(*shelf, change.asked) != nullptr;
        const HierarchyObjectPtr made = Node(change.asked, shelf);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(CountNamed(*shelf, made->GetName()), 1) << made->GetName() << " is held once";
        if (!taken)
            EXPECT_EQ(made->GetName(), change.asked) << "a free name is given as asked";
        else
            EXPECT_NE(made->GetName(), change.asked);
        EXPECT_EQ(PlaceOf(*shelf, shelf->FindChild(made->GetName())), PlaceOf(*shelf, made));
    }
}

} // namespace ChildNameIndexTest
