// The graph actions and the condition, fired from an event list as a click fires them: walk requests, the
// node action that waits for the walk, switching nodes and connections, and the in-node test.
#include "graph_test_fixture.h"

#include "logic/actions/action_logic.h"

#include <algorithm>

using namespace Tovik;
using namespace TovikTest;

namespace {

// The row A - B - C of one-second connections, the hero standing on A, and a button with "OnClick".
class GraphActionTest : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        a = Node("A", {0, 0});
        b = Node("B", {100, 0});
        c = Node("C", {100, 100});
        ab = Connect(a, b);
        bc = Connect(b, c);
        graph->RebuildAdjacency();
        hero = Character();
        bool pending = false;
        ASSERT_TRUE(hero->MoveToNode(a, pending));
        button = MakeAs<CGraphTestTrigger>("CGraphTestTrigger", "Button");
        GraphTestLog().clear();
    }
    template <class T> std::shared_ptr<T> OnClick(const std::string& className, const std::string& name)
    {
        return MakeAs<T>(className, "OnClick_" + name, button);
    }
    std::shared_ptr<CInvokeActionInNode> Invoke(const std::string& name,
                                                const std::shared_ptr<CGraphNode>& node)
    {
        auto invoke = OnClick<CInvokeActionInNode>("CInvokeActionInNode", name);
        invoke->m_TargetCharacter = hero;
        invoke->m_TargetNode = node;
        Action("Actions", name, invoke);
        return invoke;
    }
    bool Click() { return button->FireEvent("OnClick"); }
    // The names the recording actions logged, the character's events left out.
    static std::vector<std::string> ActionsRun()
    {
        std::vector<std::string> run;
        for (const std::string& entry : GraphTestLog())
            if (entry.rfind("Actions_", 0) == 0)
                run.push_back(entry);
        return run;
    }

    std::shared_ptr<CGraphNode> a, b, c;
    std::shared_ptr<CGraphConnection> ab, bc;
    std::shared_ptr<CGraphCharacter> hero;
    std::shared_ptr<CGraphTestTrigger> button;
};

using GraphActionNames = std::vector<std::string>;

} // namespace

TEST_F(GraphActionTest, MoveCharacterToNodeWalksTheNamedOrTheCurrentCharacter)
{
    auto move = OnClick<CMoveCharacterToNodeAction>("CMoveCharacterToNodeAction", "move");
    move->m_TargetNode = c;
    // No current character and none named: nothing to move.
    EXPECT_FALSE(move->Execute());
    hero->PostLoad();
    ASSERT_EQ(CGraphCharacter::GetCurrent(), hero);
    EXPECT_TRUE(Click());
    EXPECT_TRUE(hero->IsMoving());
    EXPECT_EQ(hero->GetGoal(), c);
    Run(*hero, 0.5f, 4);
    EXPECT_TRUE(hero->IsInNode(c));

    // Named targets that do not resolve make it fail.
    auto other = Character("Other");
    move->m_TargetCharacter = other;
    move->m_TargetNode = a;
    h->DeleteObject(a);
    a.reset();
    EXPECT_FALSE(move->Execute());
    move->m_TargetNode = b;
    h->DeleteObject(other);
    other.reset();
    EXPECT_FALSE(move->Execute());
}

TEST_F(GraphActionTest, InvokeOnTheNodeItStandsOnRunsAtOnce)
{
    Invoke("here", a);
    EXPECT_TRUE(Click());
    EXPECT_EQ(ActionsRun(), GraphActionNames({"Actions_here"}));
    EXPECT_FALSE(hero->IsMoving());
}

TEST_F(GraphActionTest, InvokeRunsItsActionsWhenTheWalkArrives)
{
    auto invoke = Invoke("atC", c);
    EXPECT_TRUE(Click());
    EXPECT_TRUE(ActionsRun().empty());
    Run(*hero, 0.5f, 3);
    // Passing through B is not arriving.
    EXPECT_TRUE(ActionsRun().empty());
    hero->Update(0.5f);
    EXPECT_EQ(ActionsRun(), GraphActionNames({"Actions_atC"}));
    // The connection is gone with the first "OnMoveEnded": a later walk runs nothing.
    GraphTestLog().clear();
    bool pending = false;
    ASSERT_TRUE(hero->MoveToNode(b, pending));
    Run(*hero, 0.5f, 2);
    EXPECT_TRUE(hero->IsInNode(b));
    EXPECT_TRUE(ActionsRun().empty());
}

TEST_F(GraphActionTest, SecondInvokeReplacesTheFirst)
{
    auto first = Invoke("atB", b);
    auto second = Invoke("atC", c);
    // The button fires both: the second request interrupts the first walk.
    EXPECT_TRUE(Click());
    Run(*hero, 0.5f, 4);
    EXPECT_TRUE(hero->IsInNode(c));
    EXPECT_EQ(ActionsRun(), GraphActionNames({"Actions_atC"}));
}

TEST_F(GraphActionTest, InvokeDuringTheArrivalClipRunsOnceTheCharacterIsInTheNode)
{
    files->Put("right_to_idle.png", "clip");
    bool pending = false;
    ASSERT_TRUE(hero->MoveToNode(b, pending));
    Run(*hero, 0.5f, 2);
    ASSERT_TRUE(hero->IsTransitionPlaying());
    ASSERT_FALSE(hero->IsInNode(b));
    Invoke("atB", b);
    EXPECT_TRUE(Click());
    EXPECT_TRUE(ActionsRun().empty());
    hero->Update(0.1f);
    EXPECT_TRUE(ActionsRun().empty());
    hero->NotifyAnimationStopped();
    EXPECT_TRUE(hero->IsInNode(b));
    EXPECT_EQ(ActionsRun(), GraphActionNames({"Actions_atB"}));
    // One end for the walk, one for the request that waited for the clip.
    EXPECT_EQ(std::count(GraphTestLog().begin(), GraphTestLog().end(), "MoveEnded:0"), 2);
}

TEST_F(GraphActionTest, InvokeWhoseGoalIsSwitchedOffNeverRunsAndLetsGo)
{
    Invoke("atC", c);
    auto off = MakeAs<CDeactivateGraphNodeAction>("CDeactivateGraphNodeAction", "OnClick_off", button);
    off->m_TargetNode = c;
    // Fired after the walk has started: the goal goes while the character is on its way.
    EXPECT_TRUE(Click());
    ASSERT_FALSE(c->m_Active);
    ASSERT_TRUE(hero->IsMoving());
    Run(*hero, 0.5f, 2);
    EXPECT_TRUE(hero->IsInNode(b));
    EXPECT_EQ(GraphTestLog().back(), "MoveEnded:1");
    // Switched on again and walked to, the old action has let go: nothing runs.
    c->SetActive(true);
    bool pending = false;
    ASSERT_TRUE(hero->MoveToNode(c, pending));
    Run(*hero, 0.5f, 2);
    EXPECT_TRUE(hero->IsInNode(c));
    EXPECT_TRUE(ActionsRun().empty());
}

TEST_F(GraphActionTest, InvokeThatCannotWalkFails)
{
    auto island = Node("Island", {900, 0});
    auto invoke = Invoke("there", island);
    EXPECT_FALSE(invoke->Execute());
    invoke->m_TargetNode = reference_ptr<CGraphNode>();
    EXPECT_FALSE(invoke->Execute());
    EXPECT_TRUE(ActionsRun().empty());
}

TEST_F(GraphActionTest, SwitchingNodesAndConnections)
{
    auto nodeOff = MakeAs<CDeactivateGraphNodeAction>("CDeactivateGraphNodeAction", "nodeOff", button);
    auto nodeOn = MakeAs<CActivateGraphNodeAction>("CActivateGraphNodeAction", "nodeOn", button);
    auto linkOff =
        MakeAs<CDeactivateGraphConnectionAction>("CDeactivateGraphConnectionAction", "linkOff", button);
    auto linkOn = MakeAs<CActivateGraphConnectionAction>("CActivateGraphConnectionAction", "linkOn", button);
    // Without targets they fail.
    EXPECT_FALSE(nodeOff->Execute());
    EXPECT_FALSE(nodeOn->Execute());
    EXPECT_FALSE(linkOff->Execute());
    EXPECT_FALSE(linkOn->Execute());
    nodeOff->m_TargetNode = c;
    nodeOn->m_TargetNode = c;
    linkOff->m_TargetConnection = bc;
    linkOn->m_TargetConnection = bc;

    std::vector<SGraphPathStep> path;
    EXPECT_TRUE(nodeOff->Execute());
    EXPECT_FALSE(c->m_Active);
    EXPECT_TRUE(nodeOff->Execute()) << "also when nothing changes";
    EXPECT_FALSE(graph->FindPath(a, c, path));
    EXPECT_TRUE(nodeOn->Execute());
    EXPECT_TRUE(c->m_Active);
    EXPECT_TRUE(graph->FindPath(a, c, path));
    EXPECT_TRUE(linkOff->Execute());
    EXPECT_FALSE(bc->m_Active);
    EXPECT_FALSE(graph->FindPath(a, c, path));
    EXPECT_TRUE(linkOn->Execute());
    EXPECT_TRUE(bc->m_Active);
    EXPECT_TRUE(graph->FindPath(a, c, path));
}

TEST_F(GraphActionTest, PlayCharacterAnimationChangesNothing)
{
    auto play = OnClick<CPlayCharacterAnimationAction>("CPlayCharacterAnimationAction", "play");
    play->m_TargetCharacter = hero;
    play->m_TargetNode = a;
    play->m_Animation = "wave.png";
    EXPECT_FALSE(play->Execute());
    EXPECT_EQ(hero->GetTextureName(), "idle.png");
}

TEST_F(GraphActionTest, CharacterInNodeCondition)
{
    auto in = MakeAs<CIsCharacterInNodeCondition>("CIsCharacterInNodeCondition", "inB", button);
    in->m_TargetCharacter = hero;
    EXPECT_FALSE(in->Check()) << "no node";
    in->m_TargetNode = b;
    EXPECT_FALSE(in->Check());
    bool pending = false;
    ASSERT_TRUE(hero->MoveToNode(c, pending));
    Run(*hero, 0.5f, 2);
    ASSERT_EQ(hero->GetCurrentNode(), b);
    EXPECT_FALSE(in->Check()) << "walking through B";
    in->m_TargetNode = c;
    Run(*hero, 0.5f, 2);
    EXPECT_TRUE(in->Check());
    in->SetReversed(true);
    EXPECT_FALSE(in->Check());
    in->SetReversed(false);

    // An empty character is the current one.
    in->m_TargetCharacter = reference_ptr<CGraphCharacter>();
    EXPECT_FALSE(in->Check());
    hero->PostLoad();
    EXPECT_TRUE(in->Check());
}

TEST_F(GraphActionTest, ConditionGuardsAnActionInTheList)
{
    // "Walk to C, but only when standing on B": the click from A does nothing.
    auto move = OnClick<CMoveCharacterToNodeAction>("CMoveCharacterToNodeAction", "move");
    move->m_TargetCharacter = hero;
    move->m_TargetNode = c;
    auto onB = MakeAs<CIsCharacterInNodeCondition>("CIsCharacterInNodeCondition", "Conditions_onB", move);
    onB->m_TargetCharacter = hero;
    onB->m_TargetNode = b;
    EXPECT_FALSE(Click());
    EXPECT_FALSE(hero->IsMoving());
    bool pending = false;
    ASSERT_TRUE(hero->MoveToNode(b, pending));
    Run(*hero, 0.5f, 2);
    EXPECT_TRUE(Click());
    EXPECT_EQ(hero->GetGoal(), c);
}
