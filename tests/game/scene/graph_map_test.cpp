// A map holding every class of the navigation graph loads from XML and from binary, saves back unchanged, and
// works once loaded: the graph's edges are built, references resolve, the first character is current.
#include "graph_test_fixture.h"

#include "core/stream_memory.h"
#include "core/xml.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

// Builds a navigation graph in the fixture's hierarchy, saves it to memory as XML or binary, loads
// the result into new hierarchies and tests what comes out. BuildMap fills the source map, XmlText
// and BinaryBytes turn a hierarchy into comparable data, and the two load helpers go the other
// way. Loaded hierarchies come from Fresh, which records them in a list that TearDown shuts down.
// A map has to be saved before it is cleared, since the tests empty the source before they load
// the copy.
class GraphMapTest : public GraphTest {
protected:
    // Graph with nodes A, B, C; a one-way custom connection and two plain ones; the hero; and on B's
    // "OnEnter" every graph action, one guarded by the in-node condition.
    void BuildMap()
    {
        auto a = Node("A", {10, 20}, 0.75f);
        auto b = Node("B", {200, 20});
        auto c = Node("C", {200, 300}, 1.5f);
        c->SetActive(false);
        // The custom distance 12 is far below the 190 units between A and B, so a path cost of 12
        // after loading can only come from the stored custom value.
        auto ab = Connect(a, b, 12, false);
        ab->m_Animation = GRAPH_ANIM_FORWARD_RIGHT;
        ab->m_CustomAnimation = "hop.png";
        auto bc = Connect(b, c);
        // With B-C and node C both off and A-B one-way, B has no route back to A. ExpectWorkingMap
        // relies on this when it expects that search to fail.
        bc->SetActive(false);
        Connect(c, a);
        auto hero = Character();
        hero->m_MovementSpeed = 80.0f;

        // The object names given here are parts of the paths looked up later, such as
        // Graph.B.OnEnter_move.Conditions_inB, so a rename has to be made in both places.
        auto move = MakeAs<CMoveCharacterToNodeAction>("CMoveCharacterToNodeAction", "OnEnter_move", b);
        move->m_TargetCharacter = hero;
        move->m_TargetNode = c;
        auto guard =
            MakeAs<CIsCharacterInNodeCondition>("CIsCharacterInNodeCondition", "Conditions_inB", move);
        guard->m_TargetCharacter = hero;
        guard->m_TargetNode = b;
        guard->SetReversed(true);
        auto play = MakeAs<CPlayCharacterAnimationAction>("CPlayCharacterAnimationAction", "OnEnter_play", b);
        play->m_TargetNode = a;
        play->m_Animation = "wave.png";
        auto invoke = MakeAs<CInvokeActionInNode>("CInvokeActionInNode", "OnEnter_invoke", b);
        invoke->m_TargetNode = a;
        auto list = Make("CHierarchyObject", "Actions", invoke);
        MakeAs<CActivateGraphNodeAction>("CActivateGraphNodeAction", "on", list)->m_TargetNode = c;
        MakeAs<CDeactivateGraphNodeAction>("CDeactivateGraphNodeAction", "OnEnter_off", b)->m_TargetNode = a;
        // B-C starts switched off and A-B switched on, so these two actions leave a visible
        // change: once the hero has reached B, the two flags have changed places.
        MakeAs<CActivateGraphConnectionAction>("CActivateGraphConnectionAction", "OnEnter_link", b)
            ->m_TargetConnection = bc;
        MakeAs<CDeactivateGraphConnectionAction>("CDeactivateGraphConnectionAction", "OnEnter_unlink", b)
            ->m_TargetConnection = ab;
    }
    static std::string XmlText(CHierarchy& from)
    {
        auto node = CreateXmlNode();
        from.SaveXml(node);
        std::vector<unsigned char> bytes;
        node->Save(std::make_shared<CMemoryStreamWriter>(bytes));
        // As a string the output can be searched for class names and compared whole with another
        // save.
        return std::string(bytes.begin(), bytes.end());
    }
    static std::vector<unsigned char> BinaryBytes(CHierarchy& from)
    {
        std::vector<unsigned char> bytes;
        from.SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
        return bytes;
    }
    std::shared_ptr<CHierarchy> LoadXmlText(const std::string& text)
    {
        auto loaded = Fresh();
        std::vector<unsigned char> bytes(text.begin(), text.end());
        loaded->LoadXmlDocument(LoadXml(std::make_shared<CMemoryStreamReader>(bytes, "graph.zullmap")), true);
        return loaded;
    }
    std::shared_ptr<CHierarchy> LoadBinaryBytes(const std::vector<unsigned char>& bytes)
    {
        auto loaded = Fresh();
        loaded->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "graph.zullbin"), true);
        return loaded;
    }
    std::shared_ptr<CHierarchy> Fresh()
    {
        // False makes a game hierarchy. An editor one rebuilds the graph's edges on child changes,
        // which could hide a load that fails to build them.
        auto made = CHierarchy::Create(false);
        others.push_back(made);
        return made;
    }
    // The loaded map works: the edges are there, the references lead to the loaded objects.
    void ExpectWorkingMap(CHierarchy& map)
    {
        auto loadedGraph = CastByClassDescriptor<CGraph>(map.FindObjectByPath("Graph"));
        auto a = CastByClassDescriptor<CGraphNode>(map.FindObjectByPath("Graph.A"));
        auto b = CastByClassDescriptor<CGraphNode>(map.FindObjectByPath("Graph.B"));
        auto c = CastByClassDescriptor<CGraphNode>(map.FindObjectByPath("Graph.C"));
        auto hero = CastByClassDescriptor<CGraphCharacter>(map.FindObjectByPath("Hero"));
        // A failed ASSERT returns from this helper only, and the calling test carries on. It keeps
        // the lines below from using a null pointer.
        ASSERT_TRUE(loadedGraph && a && b && c && hero);
        EXPECT_FLOAT_EQ(a->m_CharacterScale, 0.75f);
        EXPECT_FALSE(c->m_Active);
        // Pointers are compared, so a reference that leads anywhere but to this map's own graph
        // fails even if the names match.
        EXPECT_EQ(hero->m_Graph.Lock(), loadedGraph);
        EXPECT_FLOAT_EQ(hero->m_MovementSpeed, 80.0f);
        EXPECT_EQ(hero->m_BackwardRightAnimation, "backward_right.png");
        // The current character is static, shared by all hierarchies, so each load has to put its
        // own hero there.
        EXPECT_EQ(CGraphCharacter::GetCurrent(), hero);
        // No test here calls RebuildAdjacency, so the three connections and the path found below
        // must result from loading alone.
        ASSERT_EQ(loadedGraph->GetConnections().size(), 3u);
        std::vector<SGraphPathStep> path;
        ASSERT_TRUE(loadedGraph->FindPath(a, b, path));
        ASSERT_EQ(path.size(), 1u);
        EXPECT_EQ(path[0].cost, 12);
        EXPECT_EQ(path[0].animationKind, uint32_t(GRAPH_ANIM_FORWARD_RIGHT));
        EXPECT_EQ(path[0].customAnimation, "hop.png");
        EXPECT_FALSE(loadedGraph->FindPath(b, a, path)) << "one way, and the way round is switched off";
        auto invoke =
            CastByClassDescriptor<CInvokeActionInNode>(map.FindObjectByPath("Graph.B.OnEnter_invoke"));
        ASSERT_NE(invoke, nullptr);
        EXPECT_EQ(invoke->m_TargetNode.Lock(), a);
        auto guard = CastByClassDescriptor<CIsCharacterInNodeCondition>(
            map.FindObjectByPath("Graph.B.OnEnter_move.Conditions_inB"));
        ASSERT_NE(guard, nullptr);
        EXPECT_TRUE(guard->IsReversed());
        EXPECT_EQ(guard->m_TargetCharacter.Lock(), hero);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown after a failed ASSERT as well, so the loaded hierarchies are
        // shut down however the test ended.
        for (auto& other : others)
            other->Shutdown();
        others.clear();
        GraphTest::TearDown();
    }

    std::vector<std::shared_ptr<CHierarchy>> others;
};

} // namespace

TEST_F(GraphMapTest, XmlAndBinaryRoundTripsSaveBackUnchanged)
{
    BuildMap();
    const std::string text = XmlText(*h);
    // Comparing saves alone would not notice something missing from both, so the first text is
    // checked for each class and for two of the values set in BuildMap.
    for (const char* name :
         {"CGraph", "CGraphNode", "CGraphConnection", "CGraphCharacter", "CMoveCharacterToNodeAction",
          "CPlayCharacterAnimationAction", "CInvokeActionInNode", "CActivateGraphNodeAction",
          "CDeactivateGraphNodeAction", "CActivateGraphConnectionAction", "CDeactivateGraphConnectionAction",
          "CIsCharacterInNodeCondition", "Custom Distance", "Forward Right Animation"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    // The identifiers are kept when the original is gone before the load.
    h->Clear();

    auto fromXml = LoadXmlText(text);
    ExpectWorkingMap(*fromXml);
    EXPECT_EQ(XmlText(*fromXml), text);

    // The binary data is taken from the map loaded from XML, not from the first one. The last
    // comparison with text therefore covers the whole chain from XML to binary and back to XML.
    const std::vector<unsigned char> bytes = BinaryBytes(*fromXml);
    fromXml->Clear();
    auto fromBinary = LoadBinaryBytes(bytes);
    ExpectWorkingMap(*fromBinary);
    EXPECT_EQ(BinaryBytes(*fromBinary), bytes);
    EXPECT_EQ(XmlText(*fromBinary), text);
}

TEST_F(GraphMapTest, LoadedNodesAndCharacterWalkThroughTheirEvents)
{
    BuildMap();
    const std::string text = XmlText(*h);
    h->Clear();
    auto map = LoadXmlText(text);
    auto a = CastByClassDescriptor<CGraphNode>(map->FindObjectByPath("Graph.A"));
    auto b = CastByClassDescriptor<CGraphNode>(map->FindObjectByPath("Graph.B"));
    auto c = CastByClassDescriptor<CGraphNode>(map->FindObjectByPath("Graph.C"));
    auto hero = CGraphCharacter::GetCurrent();
    ASSERT_TRUE(a && b && c && hero);
    // A click places the character; the next one walks it along the one-way link.
    const vec2 at{0, 0};
    a->HandleMouseClick(CWidget::kClickLeft, &at);
    ASSERT_TRUE(hero->IsInNode(a));
    // Clearing the log drops whatever placing the hero at A wrote, so the index used at the end
    // counts from the second click.
    GraphTestLog().clear();
    b->HandleMouseClick(CWidget::kClickTouch, &at);
    ASSERT_TRUE(hero->IsMoving());
    Run(*hero, 1.0f, 1);
    EXPECT_EQ(hero->GetCurrentNode(), b);
    EXPECT_FALSE(hero->IsMoving());
    // At B its actions ran from the loaded lists: A and the way A-B switched off, the way B-C on.
    EXPECT_FALSE(a->m_Active);
    // BuildMap gives connections no names of its own; Connect forms them from the two node names,
    // as in A-B.
    auto ab = CastByClassDescriptor<CGraphConnection>(map->FindObjectByPath("Graph.A-B"));
    auto bc = CastByClassDescriptor<CGraphConnection>(map->FindObjectByPath("Graph.B-C"));
    ASSERT_TRUE(ab && bc);
    EXPECT_FALSE(ab->m_Active);
    EXPECT_TRUE(bc->m_Active);
    // Index 2 is the third entry since the log was cleared, so two other events come before the
    // hero's entry into B.
    EXPECT_EQ(GraphTestLog()[2], "OnEnter_B");
}
