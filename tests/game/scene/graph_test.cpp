// The navigation graph: connection costs (measured, custom, clamped), animation kinds, the adjacency and its
// refresh, and the path search with its ties, one-way links, inactive parts and hostile costs.
#include "graph_test_fixture.h"

#include "reflection/property.h"

#include <cmath>
#include <limits>

using namespace Tovik;
using namespace TovikTest;

namespace {

class GraphPathTest : public GraphTest {
protected:
    bool Find(const std::shared_ptr<CGraphNode>& from, const std::shared_ptr<CGraphNode>& to)
    {
        path.clear();
        return graph->FindPath(from, to, path);
    }
    std::vector<SGraphPathStep> path;
};

} // namespace

TEST_F(GraphPathTest, ConnectionCosts)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        vec2 end;
        float startScale;
        float endScale;
        uint32_t customDistance;
        int32_t cost;
    };
    const Case cases[] = {
        {"100 units at scale 1", {100, 0}, 1.0f, 1.0f, 0, 100},
        {"100 units from 1 to 0.5: the mean scale divides", {100, 0}, 1.0f, 0.5f, 0, 134},
        {"diagonal 3-4-5", {30, 40}, 1.0f, 1.0f, 0, 50},
        {"same place", {0, 0}, 1.0f, 1.0f, 0, 0},
        {"custom distance wins", {100, 0}, 1.0f, 1.0f, 7, 7},
        {"custom distance above the signed range is clamped", {0, 0}, 1.0f, 1.0f, 0x80000000u, kMaxGraphCost},
        {"largest custom distance", {0, 0}, 1.0f, 1.0f, 0xFFFFFFFFu, kMaxGraphCost},
        {"scales 0: no division by zero", {100, 0}, 0.0f, 0.0f, 0, 100},
        {"scales whose mean is 0", {100, 0}, -1.0f, 1.0f, 0, 100},
        {"negative scales give no negative cost", {100, 0}, -1.0f, -1.0f, 0, 100},
        {"not-a-number scale", {100, 0}, nan, 1.0f, 0, 100},
        {"infinite scale", {100, 0}, inf, 1.0f, 0, 100},
        {"tiny scale: huge but finite", {100, 0}, 1e-30f, 1e-30f, 0, kMaxGraphCost},
        {"far away", {3e38f, 3e38f}, 1.0f, 1.0f, 0, kMaxGraphCost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = Node("A", {0, 0}, c.startScale);
        auto b = Node("B", c.end, c.endScale);
        auto ab = Connect(a, b, c.customDistance);
        EXPECT_EQ(ab->GetCost(), c.cost);
        h->DeleteObject(ab);
        h->DeleteObject(a);
        h->DeleteObject(b);
    }
}

TEST_F(GraphPathTest, MeasuredCostIsTakenInTheStartNodesFrame)
{
    // The measure runs from the start node's pivot, in its own frame: scaled up twice, the start node sees
    // a node 200 units away at 100.
    auto a = Node("A", {0, 0});
    a->SetPivot({20, 10});
    a->SetScale({2, 2});
    const vec2 pivotAt = a->GetWorldPosition();
    auto b = Node("B", {pivotAt.x + 200, pivotAt.y});
    EXPECT_EQ(Connect(a, b)->GetCost(), 100);
}

TEST_F(GraphPathTest, ConnectionWithAMissingNodeCostsNothingAndIsNeverWalked)
{
    auto a = Node("A", {0, 0});
    auto b = Node("B", {100, 0});
    auto dangling = MakeAs<CGraphConnection>("CGraphConnection", "dangling", graph);
    dangling->m_StartNode = a;
    EXPECT_EQ(dangling->GetCost(), 0);
    EXPECT_EQ(dangling->GetAnimationKind(), uint32_t(GRAPH_ANIM_NONE));
    EXPECT_EQ(dangling->GetReverseAnimationKind(), uint32_t(GRAPH_ANIM_NONE));
    graph->RebuildAdjacency();
    EXPECT_TRUE(graph->GetEdges(a).empty());
    EXPECT_FALSE(Find(a, b));

    // A node that goes away after the rebuild is skipped by the search.
    auto c = Node("C", {0, 100});
    Connect(a, c);
    Connect(c, b);
    Connect(a, b, 1000);
    graph->RebuildAdjacency();
    EXPECT_TRUE(Find(a, b));
    EXPECT_EQ(PathText(path), "A C B");
    h->DeleteObject(c);
    c.reset();
    EXPECT_TRUE(Find(a, b));
    EXPECT_EQ(PathText(path), "A B");
}

TEST_F(GraphPathTest, AutomaticAnimationKinds)
{
    struct Case {
        vec2 end;
        uint32_t forward;
        uint32_t back;
    };
    const Case cases[] = {
        {{100, 10}, GRAPH_ANIM_RIGHT, GRAPH_ANIM_LEFT},
        {{-100, 10}, GRAPH_ANIM_LEFT, GRAPH_ANIM_RIGHT},
        {{10, -100}, GRAPH_ANIM_FORWARD, GRAPH_ANIM_BACKWARD},
        {{10, 100}, GRAPH_ANIM_BACKWARD, GRAPH_ANIM_FORWARD},
        // Ties go to the vertical kinds.
        {{50, 50}, GRAPH_ANIM_BACKWARD, GRAPH_ANIM_FORWARD},
        {{-50, -50}, GRAPH_ANIM_FORWARD, GRAPH_ANIM_BACKWARD},
        {{0, 0}, GRAPH_ANIM_BACKWARD, GRAPH_ANIM_FORWARD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.end.x << ":" << c.end.y);
        auto a = Node("A", {0, 0});
        auto b = Node("B", c.end);
        auto ab = Connect(a, b);
        EXPECT_EQ(ab->GetAnimationKind(), c.forward);
        EXPECT_EQ(ab->GetReverseAnimationKind(), c.back);
        h->DeleteObject(ab);
        h->DeleteObject(a);
        h->DeleteObject(b);
    }
}

TEST_F(GraphPathTest, MirroredKindsAndSetKinds)
{
    const uint32_t mirror[][2] = {{0, 1}, {1, 0}, {2, 3}, {3, 2},   {4, 7},   {7, 4},  {5, 6},
                                  {6, 5}, {8, 8}, {9, 9}, {10, 10}, {11, 11}, {99, 99}};
    for (const auto& m : mirror) {
        SCOPED_TRACE(m[0]);
        EXPECT_EQ(MirrorGraphAnimationKind(m[0]), m[1]);
    }
    auto a = Node("A", {0, 0});
    auto b = Node("B", {100, 0});
    auto ab = Connect(a, b);
    ab->m_Animation = GRAPH_ANIM_FORWARD_LEFT;
    EXPECT_EQ(ab->GetAnimationKind(), uint32_t(GRAPH_ANIM_FORWARD_LEFT));
    EXPECT_EQ(ab->GetReverseAnimationKind(), uint32_t(GRAPH_ANIM_BACKWARD_RIGHT));
}

TEST_F(GraphPathTest, StepsCarryTheDirectionOfWalking)
{
    auto a = Node("A", {0, 0});
    auto b = Node("B", {100, 0});
    auto ab = Connect(a, b);
    ab->m_Animation = GRAPH_ANIM_CUSTOM;
    ab->m_CustomAnimation = "hop.png";
    graph->RebuildAdjacency();
    ASSERT_TRUE(Find(a, b));
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0].from, a);
    EXPECT_EQ(path[0].to, b);
    EXPECT_EQ(path[0].cost, 100);
    EXPECT_EQ(path[0].animationKind, uint32_t(GRAPH_ANIM_CUSTOM));
    EXPECT_EQ(path[0].customAnimation, "hop.png");
    EXPECT_EQ(path[0].reverseCustomAnimation, "");

    // Walked from its end node, the connection's custom animation is the reverse one, empty unless set.
    ASSERT_TRUE(Find(b, a));
    EXPECT_EQ(path[0].customAnimation, "");
    EXPECT_EQ(path[0].reverseCustomAnimation, "hop.png");
    ab->m_Animation = GRAPH_ANIM_AUTO;
    ASSERT_TRUE(Find(b, a));
    EXPECT_EQ(path[0].animationKind, uint32_t(GRAPH_ANIM_LEFT));
    EXPECT_EQ(path[0].reverseAnimationKind, uint32_t(GRAPH_ANIM_RIGHT));
    // Costs are read again from the connection when the path is made.
    ab->m_CustomDistance = 5;
    ASSERT_TRUE(Find(b, a));
    EXPECT_EQ(path[0].cost, 5);
}

TEST_F(GraphPathTest, CheapestPathAndTies)
{
    //   A --10-- B --10-- D
    //   |                 |
    //   +--5-- C --15-----+     and a direct A-D of 30
    auto a = Node("A", {0, 0});
    auto b = Node("B", {0, 0});
    auto c = Node("C", {0, 0});
    auto d = Node("D", {0, 0});
    Connect(a, b, 10);
    Connect(b, d, 10);
    Connect(a, c, 5);
    Connect(c, d, 15);
    Connect(a, d, 30);
    graph->RebuildAdjacency();
    // Both ways cost 20: the node keeps the predecessor that first gave it that distance. B comes out
    // of the queue at 10 after C at 5, but C's edge reaches D at 20 first.
    ASSERT_TRUE(Find(a, d));
    EXPECT_EQ(PathText(path), "A C D");
    ASSERT_TRUE(Find(d, a));
    EXPECT_EQ(PathText(path), "D B A");
}

TEST_F(GraphPathTest, EqualDistancesLeaveTheQueueInInsertionOrder)
{
    // From S, X and Y are both at 1, X put into the queue first; each reaches G at 2: X's route wins,
    // although Y comes first in the node table (its connection to Z is listed first).
    auto s = Node("S", {0, 0});
    auto y = Node("Y", {0, 0});
    auto x = Node("X", {0, 0});
    auto g = Node("G", {0, 0});
    auto z = Node("Z", {0, 0});
    Connect(y, z, 1);
    Connect(s, x, 1);
    Connect(s, y, 1);
    Connect(y, g, 1);
    Connect(x, g, 1);
    graph->RebuildAdjacency();
    ASSERT_TRUE(Find(s, g));
    EXPECT_EQ(PathText(path), "S X G");
}

TEST_F(GraphPathTest, RefusedSearchesLeaveThePathAlone)
{
    auto a = Node("A", {0, 0});
    auto b = Node("B", {100, 0});
    auto c = Node("C", {200, 0});
    auto island = Node("Island", {500, 500});
    Connect(a, b);
    graph->RebuildAdjacency();
    const SGraphPathStep marker{a, b, 42, 0, 0, "mark", ""};
    struct Case {
        const char* what;
        std::shared_ptr<CGraphNode> from;
        std::shared_ptr<CGraphNode> to;
    };
    for (const Case& k :
         {Case{"to itself", a, a}, Case{"no start", nullptr, b}, Case{"no goal", a, nullptr},
          Case{"unknown goal", a, island}, Case{"unknown start", island, a}, Case{"unreachable", b, c}}) {
        SCOPED_TRACE(k.what);
        path = {marker};
        EXPECT_FALSE(graph->FindPath(k.from, k.to, path));
        ASSERT_EQ(path.size(), 1u);
        EXPECT_EQ(path[0].customAnimation, "mark");
    }
    a->SetActive(false);
    EXPECT_FALSE(Find(a, b)) << "inactive start";
    a->SetActive(true);
    b->SetActive(false);
    EXPECT_FALSE(Find(a, b)) << "inactive goal";
}

TEST_F(GraphPathTest, OneWayConnections)
{
    auto a = Node("A", {0, 0});
    auto b = Node("B", {100, 0});
    auto c = Node("C", {100, 100});
    Connect(a, b, 0, false);
    graph->RebuildAdjacency();
    EXPECT_TRUE(Find(a, b));
    EXPECT_FALSE(Find(b, a));
    // Another way back opens the return.
    Connect(b, c);
    Connect(c, a);
    graph->RebuildAdjacency();
    ASSERT_TRUE(Find(b, a));
    EXPECT_EQ(PathText(path), "B C A");
}

TEST_F(GraphPathTest, InactiveNodesAndConnectionsAreWalkedAround)
{
    auto a = Node("A", {0, 0});
    auto b = Node("B", {100, 0});
    auto c = Node("C", {200, 0});
    auto d = Node("D", {100, 300});
    Connect(a, b);
    auto bc = Connect(b, c);
    Connect(a, d);
    auto dc = Connect(d, c);
    graph->RebuildAdjacency();
    ASSERT_TRUE(Find(a, c));
    EXPECT_EQ(PathText(path), "A B C");
    b->SetActive(false); // takes effect without a rebuild
    ASSERT_TRUE(Find(a, c));
    EXPECT_EQ(PathText(path), "A D C");
    b->SetActive(true);
    bc->SetActive(false);
    ASSERT_TRUE(Find(a, c));
    EXPECT_EQ(PathText(path), "A D C");
    dc->SetActive(false);
    EXPECT_FALSE(Find(a, c));
    // A property write, as the editor and the scripts make it, counts as well.
    auto active = bc->FindProperty("Active", "");
    ASSERT_NE(active, nullptr);
    active->SetBool(true);
    ASSERT_TRUE(bc->m_Active);
    ASSERT_TRUE(Find(a, c));
    EXPECT_EQ(PathText(path), "A B C");
    b->FindProperty("Active", "")->SetBool(false);
    EXPECT_FALSE(Find(a, c));
}

TEST_F(GraphPathTest, HostileCostsNeitherHangNorOverflow)
{
    // Scales that used to give negative costs make the graph a cycle of negative edges; the search ends.
    auto a = Node("A", {0, 0}, -1.0f);
    auto b = Node("B", {100, 0}, -1.0f);
    auto c = Node("C", {200, 0}, -1.0f);
    auto d = Node("D", {300, 0}, 0.0f);
    Connect(a, b);
    Connect(b, c);
    Connect(c, a);
    Connect(c, d);
    graph->RebuildAdjacency();
    ASSERT_TRUE(Find(a, d));
    EXPECT_EQ(PathText(path), "A C D");
    for (const SGraphPathStep& step : path)
        EXPECT_GE(step.cost, 0);

    // Two of the largest costs add up past the signed 32-bit range without wrapping to a cheap path.
    auto s = Node("S", {0, 0});
    auto m = Node("M", {0, 0});
    auto n = Node("N", {0, 0});
    auto g = Node("G", {0, 0});
    Connect(s, m, 0xFFFFFFFFu);
    Connect(m, g, 0xFFFFFFFFu);
    Connect(s, n, 0x7FFFFFFFu);
    Connect(n, g, 2);
    graph->RebuildAdjacency();
    ASSERT_TRUE(Find(s, g));
    EXPECT_EQ(PathText(path), "S N G");
    n->SetActive(false);
    ASSERT_TRUE(Find(s, g));
    EXPECT_EQ(PathText(path), "S M G");
}

TEST_F(GraphPathTest, AdjacencyFollowsTheConnections)
{
    auto a = Node("A", {0, 0});
    auto b = Node("B", {100, 0});
    // Connections anywhere below the graph count, in pre-order.
    auto group = Make("CHierarchyObject", "Paths", graph);
    auto ab = MakeAs<CGraphConnection>("CGraphConnection", "ab", group);
    ab->m_StartNode = a;
    ab->m_EndNode = b;
    graph->RebuildAdjacency();
    ASSERT_EQ(graph->GetConnections().size(), 1u);
    ASSERT_EQ(graph->GetEdges(a).size(), 1u);
    EXPECT_EQ(graph->GetEdges(a)[0].cost, 100);
    ASSERT_EQ(graph->GetEdges(b).size(), 1u);

    // The refresh of one connection changes its edges in place.
    ab->m_CustomDistance = 9;
    graph->UpdateConnection(*ab);
    EXPECT_EQ(graph->GetEdges(a)[0].cost, 9);
    EXPECT_EQ(graph->GetEdges(b)[0].cost, 9);
    ab->m_Bidirectional = false;
    graph->UpdateConnection(*ab);
    EXPECT_EQ(graph->GetEdges(a).size(), 1u);
    EXPECT_TRUE(graph->GetEdges(b).empty());
    ab->m_Bidirectional = true;
    graph->UpdateConnection(*ab);
    ASSERT_EQ(graph->GetEdges(b).size(), 1u);
    EXPECT_EQ(graph->GetEdges(b)[0].node, uint32_t(graph->FindNodeIndex(a.get())));

    // A connection the graph does not list changes nothing.
    auto loose = MakeAs<CGraphConnection>("CGraphConnection", "loose");
    loose->m_StartNode = a;
    loose->m_EndNode = b;
    graph->UpdateConnection(*loose);
    EXPECT_EQ(graph->GetEdges(a).size(), 1u);

    // In the game, adding a connection needs a rebuild.
    auto c = Node("C", {0, 100});
    Connect(a, c);
    EXPECT_EQ(graph->GetEdges(a).size(), 1u);
    graph->RebuildAdjacency();
    EXPECT_EQ(graph->GetEdges(a).size(), 2u);
}

TEST_F(GraphPathTest, EditorRebuildsOnEveryChildChange)
{
    auto editor = CHierarchy::Create(true);
    auto editorGraph = std::static_pointer_cast<CGraph>(
        editor->CreateObjectByClassName("Graph", "CGraph", editor->GetRoot()));
    auto a =
        std::static_pointer_cast<CGraphNode>(editor->CreateObjectByClassName("A", "CGraphNode", editorGraph));
    auto b =
        std::static_pointer_cast<CGraphNode>(editor->CreateObjectByClassName("B", "CGraphNode", editorGraph));
    b->SetPosition({50, 0});
    auto ab = std::static_pointer_cast<CGraphConnection>(
        editor->CreateObjectByClassName("ab", "CGraphConnection", editorGraph));
    ab->m_StartNode = a;
    ab->m_EndNode = b;
    EXPECT_TRUE(editorGraph->GetEdges(a).empty());
    // Any child added rebuilds the edges, now with the connection's nodes.
    editor->CreateObjectByClassName("Marker", "CHierarchyObject", editorGraph);
    EXPECT_EQ(editorGraph->GetEdges(a).size(), 1u);
    editorGraph->RemoveChild(ab);
    EXPECT_TRUE(editorGraph->GetEdges(a).empty());
    editor->Shutdown();
}
