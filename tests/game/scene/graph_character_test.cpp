// Walking characters: placing, walks with their node events at set frame times, the eased glide, turning
// back on a new goal, re-planning on the way, transition clips, and the current character.
#include "graph_test_fixture.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

// A row A(0,0) - B(100,0) - C(100,100): at 100 cost units a second each connection takes one second.
class GraphWalkTest : public GraphTest {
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
        // Starts as true so that the check below proves MoveToNode wrote false: the first request
        // places the hero on A at once.
        bool pending = true;
        ASSERT_TRUE(hero->MoveToNode(a, pending));
        EXPECT_FALSE(pending);
        // Each case then compares the log with its own events from the first entry on.
        GraphTestLog().clear();
    }
    void ExpectAt(float x, float y)
    {
        EXPECT_NEAR(hero->GetPosition().x, x, 1e-3f);
        EXPECT_NEAR(hero->GetPosition().y, y, 1e-3f);
    }
    // An accepted request must leave the walk pending. This helper is therefore not for the node
    // the hero already stands on, where the request is accepted with pending false. After a
    // refusal pending is not checked.
    bool Walk(const std::shared_ptr<CGraphNode>& node)
    {
        bool pending = false;
        const bool accepted = hero->MoveToNode(node, pending);
        EXPECT_TRUE(pending || !accepted);
        return accepted;
    }

    std::shared_ptr<CGraphNode> a, b, c;
    std::shared_ptr<CGraphConnection> ab, bc;
    std::shared_ptr<CGraphCharacter> hero;
};

using GraphWalkLog = std::vector<std::string>;

} // namespace

TEST_F(GraphTest, FirstRequestPlacesTheCharacterWithoutAGraph)
{
    auto node = Node("Gate", {40, 30}, 0.5f);
    auto hero = Character();
    // Placing needs no path, so it must work with an empty graph reference.
    hero->m_Graph = reference_ptr<CGraph>();
    bool pending = true;
    ASSERT_TRUE(hero->MoveToNode(node, pending));
    EXPECT_FALSE(pending);
    EXPECT_EQ(hero->GetCurrentNode(), node);
    EXPECT_FLOAT_EQ(hero->GetPosition().x, 40.0f);
    EXPECT_FLOAT_EQ(hero->GetPosition().y, 30.0f);
    EXPECT_FLOAT_EQ(hero->GetScale().x, 0.5f);
    EXPECT_FLOAT_EQ(hero->GetScale().y, 0.5f);
    EXPECT_EQ(hero->GetTextureName(), "idle.png");
    EXPECT_TRUE(hero->IsLooped());
    EXPECT_TRUE(hero->IsInNode(node));
    // Being placed is not a walk: neither "OnEnter" nor "MoveEnded" is raised.
    EXPECT_TRUE(GraphTestLog().empty());
    // Further walks need the graph.
    auto other = Node("Shed", {0, 0});
    // The hero now has a current node, so getting to another one takes a path, and there is no
    // graph to find it in.
    EXPECT_FALSE(hero->MoveToNode(other, pending));
    EXPECT_FALSE(hero->MoveToNode(nullptr, pending));
    // The placing had left pending false, so a refusal sets it to true. Callers have to read the
    // return value first; pending alone does not mean that a walk is on.
    EXPECT_TRUE(pending);
}

TEST_F(GraphTest, PlacementTakesTheParentsFrame)
{
    auto node = Node("Gate", {300, 200});
    auto frame = MakeAs<CWidget>("CWidget", "Frame");
    frame->SetPosition({100, 50});
    auto hero = MakeAs<CGraphCharacter>("CGraphCharacter", "Hero", frame);
    bool pending = true;
    ASSERT_TRUE(hero->MoveToNode(node, pending));
    // Node positions are world positions, and the hero's own is relative to its parent: 300 - 100
    // = 200 and 200 - 50 = 150.
    EXPECT_FLOAT_EQ(hero->GetPosition().x, 200.0f);
    EXPECT_FLOAT_EQ(hero->GetPosition().y, 150.0f);
    EXPECT_FLOAT_EQ(hero->GetWorldPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(hero->GetWorldPosition().y, 200.0f);
}

TEST_F(GraphWalkTest, WalkRaisesTheNodeEventsAtTheirFrames)
{
    ASSERT_TRUE(Walk(c));
    // An accepted walk raises "MoveEnded:1" at the request itself, even from standing. The 1 marks
    // a move that was cut short or failed, the 0 an arrival.
    EXPECT_EQ(GraphTestLog(), GraphWalkLog({"MoveEnded:1"}));
    EXPECT_TRUE(hero->IsMoving());
    EXPECT_FALSE(hero->IsInNode(a));
    // A frame without time changes nothing.
    hero->Update(0.0f);
    EXPECT_EQ(GraphTestLog().size(), 1u);

    // "OnLeave" waits for the first frame that has time in it. A quarter of the one-second segment
    // brings the hero to x = 25.
    hero->Update(0.25f);
    EXPECT_EQ(GraphTestLog(), GraphWalkLog({"MoveEnded:1", "OnLeave_A"}));
    EXPECT_EQ(hero->GetTextureName(), "right.png");
    ExpectAt(25, 0);
    hero->Update(0.5f);
    ExpectAt(75, 0);
    hero->Update(0.25f);
    // At B it re-plans and sets off for C; B's "OnLeave" comes with the next frame.
    EXPECT_EQ(GraphTestLog(), GraphWalkLog({"MoveEnded:1", "OnLeave_A", "OnEnter_B"}));
    ExpectAt(100, 0);
    EXPECT_EQ(hero->GetCurrentNode(), b);
    EXPECT_TRUE(hero->IsMoving());
    hero->Update(0.5f);
    // From B to C only y grows, which picks "backward.png"; from A to B only x grew, which picked
    // "right.png".
    EXPECT_EQ(hero->GetTextureName(), "backward.png");
    ExpectAt(100, 50);
    hero->Update(0.5f);
    EXPECT_EQ(GraphTestLog(), GraphWalkLog({"MoveEnded:1", "OnLeave_A", "OnEnter_B", "OnLeave_B", "OnEnter_C",
                                            "MoveEnded:0"}));
    ExpectAt(100, 100);
    EXPECT_FALSE(hero->IsMoving());
    EXPECT_TRUE(hero->IsInNode(c));
    EXPECT_EQ(hero->GetTextureName(), "idle.png");
    EXPECT_TRUE(hero->IsLooped());
}

TEST_F(GraphWalkTest, NodeTriggersFireBeforeTheirActions)
{
    // The connected trigger logs "B.enter" or "A.leave" while the node's event actions log
    // "OnEnter_B" or "OnLeave_A", so the log shows which of the two comes first.
    ASSERT_TRUE(b->ConnectTrigger("OnEnter", recorder, "NoteEnter"));
    ASSERT_TRUE(a->ConnectTrigger("OnLeave", recorder, "NoteLeave"));
    ASSERT_TRUE(Walk(b));
    Run(*hero, 0.5f, 2);
    EXPECT_EQ(GraphTestLog(),
              GraphWalkLog({"MoveEnded:1", "A.leave", "OnLeave_A", "B.enter", "OnEnter_B", "MoveEnded:0"}));
}

TEST_F(GraphWalkTest, RequestForTheNodeItStandsOnIsAnsweredAtOnce)
{
    bool pending = true;
    EXPECT_TRUE(hero->MoveToNode(a, pending));
    // No "MoveEnded" follows such a request, so a caller that wants to act on arrival must act now
    // when pending is false.
    EXPECT_FALSE(pending);
    EXPECT_TRUE(GraphTestLog().empty());
    EXPECT_FALSE(hero->IsMoving());
}

TEST_F(GraphWalkTest, GlideFollowsTheScales)
{
    // From scale 1 to scale 2 the character covers 5/12 of the way in the first half of the time.
    b->m_CharacterScale = 2.0f;
    graph->RebuildAdjacency();
    ASSERT_EQ(ab->GetCost(), 67); // 100.5 / 1.5
    ASSERT_TRUE(Walk(b));
    // Half of the 0.67 seconds. With speed following the scale, the way covered is the area under
    // the scale: 0.5 * 1.25 = 0.625 of the whole 1.5, which is 5/12.
    hero->Update(0.335f);
    ExpectAt(100.0f * 5.0f / 12.0f, 0);
    EXPECT_NEAR(hero->GetScale().x, 1.0f + 5.0f / 12.0f, 1e-4f);
    // The total of 0.835 seconds is more than the segment's 0.67; the hero stops on B and does not
    // shoot past it.
    hero->Update(0.5f);
    ExpectAt(100, 0);
    EXPECT_FLOAT_EQ(hero->GetScale().x, 2.0f);
    EXPECT_EQ(GraphTestLog().back(), "MoveEnded:0");
}

TEST_F(GraphWalkTest, GlideOverScalesOfMeanZeroIsEven)
{
    // The scales -1 and 1 have mean 0, by which the eased formula would divide. The glide is then
    // linear: half the time gives x = 50 and scale 0.
    a->m_CharacterScale = -1.0f;
    b->m_CharacterScale = 1.0f;
    ASSERT_TRUE(Walk(b));
    hero->Update(0.5f);
    ExpectAt(50, 0);
    EXPECT_NEAR(hero->GetScale().x, 0.0f, 1e-5f);
}

TEST_F(GraphWalkTest, SegmentLengths)
{
    struct Case {
        const char* what;
        float speed;
        uint32_t customDistance;
        float duration;
    };
    // A custom distance of 0 leaves the cost at the real distance, 100. In the last row the cost
    // is capped at 2147483647, the largest signed 32-bit value, which at speed 100 gives
    // 21474836.47 seconds.
    const Case cases[] = {
        {"speed 100, cost 100", 100.0f, 0, 1.0f},
        {"speed 0: a thousandth of the cost", 0.0f, 0, 0.1f},
        {"negative speed: the same", -5.0f, 0, 0.1f},
        {"the largest cost: long, but finite", 100.0f, 0xFFFFFFFFu, 21474836.47f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        hero->m_MovementSpeed = k.speed;
        ab->m_CustomDistance = k.customDistance;
        ASSERT_TRUE(Walk(b));
        // The tolerance grows with the duration, since near 21 million neighbouring floats are 2
        // apart.
        EXPECT_NEAR(hero->GetSegment().duration, k.duration, k.duration * 1e-5f);
        ASSERT_TRUE(Walk(a)); // turns back
        hero->Update(1e-9f);
        // Longer than the longest segment, so that in each case the hero gets back to A, where the
        // next case has to start.
        hero->Update(1e9f);
        ASSERT_TRUE(hero->IsInNode(a));
    }
}

TEST_F(GraphWalkTest, ZeroCostSegmentEndsAtTheFirstFrame)
{
    b->SetPosition({0, 0});
    ASSERT_EQ(ab->GetCost(), 0);
    ASSERT_TRUE(Walk(b));
    EXPECT_FLOAT_EQ(hero->GetSegment().duration, 0.0f);
    // Even a segment of length zero needs a frame with time to end: Update(0) returns without
    // arriving.
    hero->Update(0.0f);
    EXPECT_TRUE(hero->IsMoving());
    hero->Update(0.001f);
    EXPECT_TRUE(hero->IsInNode(b));
    EXPECT_EQ(GraphTestLog().back(), "MoveEnded:0");
}

TEST_F(GraphWalkTest, NewGoalTheOtherWayTurnsBack)
{
    ASSERT_TRUE(Walk(b));
    hero->Update(0.25f);
    ExpectAt(25, 0);
    ASSERT_TRUE(Walk(a));
    // Heading back to A, which is now the next node, from the mirrored progress: no jump.
    EXPECT_EQ(hero->GetCurrentNode(), b);
    // Progress is mirrored as 1 - 0.25 = 0.75, now counted from B, which is the same point x = 25.
    // The next 0.05 seconds make it 0.8, so x = 20.
    EXPECT_FLOAT_EQ(hero->GetProgress(), 0.75f);
    EXPECT_TRUE(hero->IsMoving());
    hero->Update(0.05f);
    ExpectAt(20, 0);
    EXPECT_EQ(hero->GetTextureName(), "left.png");
    hero->Update(0.25f);
    EXPECT_TRUE(hero->IsInNode(a));
    // B's "OnLeave" fires although it was never entered.
    EXPECT_EQ(GraphTestLog(), GraphWalkLog({"MoveEnded:1", "OnLeave_A", "MoveEnded:1", "OnLeave_B",
                                            "OnEnter_A", "MoveEnded:0"}));
}

TEST_F(GraphWalkTest, TurnBackOnTheScaledGlideKeepsThePosition)
{
    b->m_CharacterScale = 2.0f;
    graph->RebuildAdjacency();
    ASSERT_TRUE(Walk(b));
    // Progress is 0.3 / 0.67, about 0.448, which the easing maps to x of about 36.5. Mirrored to
    // 0.552 with the scales swapped, it maps to the same point, so mirroring the progress is
    // enough here too.
    hero->Update(0.3f);
    const vec2 before = hero->GetPosition();
    const float scaleBefore = hero->GetScale().x;
    ASSERT_TRUE(Walk(a));
    // A request does not move the hero by itself. This tiny frame places it by the new segment
    // while adding less than the tolerances below.
    hero->Update(1e-6f);
    EXPECT_NEAR(hero->GetPosition().x, before.x, 1e-2f);
    EXPECT_NEAR(hero->GetScale().x, scaleBefore, 1e-4f);
}

TEST_F(GraphWalkTest, NewGoalThroughTheNextNodeKeepsTheSegment)
{
    ASSERT_TRUE(Walk(b));
    hero->Update(0.5f);
    // The path to C leads through B, the node the hero is already heading for, so only the goal
    // changes and the segment runs on.
    ASSERT_TRUE(Walk(c));
    EXPECT_FLOAT_EQ(hero->GetProgress(), 0.5f);
    EXPECT_EQ(hero->GetCurrentNode(), a);
    EXPECT_EQ(hero->GetGoal(), c);
    Run(*hero, 0.5f, 3);
    EXPECT_TRUE(hero->IsInNode(c));
    // The second "MoveEnded:1" is for the replaced goal B. There is no second "OnLeave_A", as the
    // segment was not started again.
    EXPECT_EQ(GraphTestLog(), GraphWalkLog({"MoveEnded:1", "OnLeave_A", "MoveEnded:1", "OnEnter_B",
                                            "OnLeave_B", "OnEnter_C", "MoveEnded:0"}));
}

TEST_F(GraphWalkTest, GoalThatCannotBeReachedIsRefused)
{
    auto island = Node("Island", {500, 0});
    EXPECT_FALSE(Walk(island));
    EXPECT_FALSE(hero->IsMoving());
    // An inactive node is refused although its connection is still active, and without rebuilding
    // the adjacency.
    c->SetActive(false);
    EXPECT_FALSE(Walk(c));
    EXPECT_TRUE(hero->IsInNode(a));
}

TEST_F(GraphWalkTest, FailedReplanningStopsTheWalkAndSaysSo)
{
    ASSERT_TRUE(Walk(c));
    hero->Update(0.5f);
    // The way on is switched off during the walk; the current segment still ends at B.
    bc->SetActive(false);
    // The path is planned anew on reaching B. None is found, so the hero stays there, properly in
    // the node, instead of hanging between two nodes.
    hero->Update(0.5f);
    EXPECT_TRUE(hero->IsInNode(b));
    EXPECT_EQ(hero->GetTextureName(), "idle.png");
    EXPECT_EQ(GraphTestLog(), GraphWalkLog({"MoveEnded:1", "OnLeave_A", "OnEnter_B", "MoveEnded:1"}));
    Run(*hero, 0.5f, 4);
    // The failure is reported once: two more seconds of frames add nothing to the log.
    EXPECT_EQ(GraphTestLog().size(), 4u);
    // Switched on again, a new request walks on.
    bc->SetActive(true);
    ASSERT_TRUE(Walk(c));
    Run(*hero, 0.5f, 2);
    EXPECT_TRUE(hero->IsInNode(c));
}

TEST_F(GraphWalkTest, LosingTheGraphOnTheWayEndsTheWalkAtTheNextNode)
{
    ASSERT_TRUE(Walk(c));
    hero->Update(0.5f);
    // The segment under way does not need the graph; planning the way on from B does, and fails
    // there.
    hero->m_Graph = reference_ptr<CGraph>();
    hero->Update(0.5f);
    EXPECT_TRUE(hero->IsInNode(b));
    EXPECT_EQ(GraphTestLog().back(), "MoveEnded:1");
}

TEST_F(GraphWalkTest, NodeActionsMaySendTheCharacterElsewhere)
{
    // B's entry sends the character back to A; the walk that reached B ends there without a finish.
    auto send = MakeAs<CMoveCharacterToNodeAction>("CMoveCharacterToNodeAction", "OnEnter_back", b);
    send->m_TargetCharacter = hero;
    send->m_TargetNode = a;
    // The action calls MoveToNode while the hero's own Update is still handling the arrival at B.
    // That Update must not finish the old walk afterwards, or it would drop the new goal.
    ASSERT_TRUE(Walk(b));
    Run(*hero, 0.5f, 2);
    EXPECT_TRUE(hero->IsMoving());
    EXPECT_EQ(hero->GetGoal(), a);
    Run(*hero, 0.5f, 2);
    EXPECT_TRUE(hero->IsInNode(a));
    // No "MoveEnded:0" follows "OnEnter_B": the new request has already ended that walk with 1.
    EXPECT_EQ(GraphTestLog(), GraphWalkLog({"MoveEnded:1", "OnLeave_A", "OnEnter_B", "MoveEnded:1",
                                            "OnLeave_B", "OnEnter_A", "MoveEnded:0"}));
}

TEST(GraphTransitionName, IsMadeFromTheTwoAnimations)
{
    struct Case {
        const char* from;
        const char* to;
        const char* name;
    };
    // The name is the first animation without its extension, "_to_", the second without its own,
    // and then the first one's extension, if it has one. Only the last dot starts an extension, so
    // "a.b.png" keeps "a.b".
    const Case cases[] = {
        {"walk_left.png", "walk_right.png", "walk_left_to_walk_right.png"},
        {"anim/walk.png", "idle.dds", "anim/walk_to_idle.png"},
        {"walk", "idle.png", "walk_to_idle"},
        {"walk.png", "idle", "walk_to_idle.png"},
        {"", "idle.png", "_to_idle"},
        {"a.b.png", "c.d.png", "a.b_to_c.d.png"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(CGraphCharacter::TransitionName(k.from, k.to), k.name);
    }
}

TEST_F(GraphWalkTest, TransitionClipsPlayBetweenAnimations)
{
    // A clip plays only when a file with the name made from the two animations exists; the cases
    // without these files change animation directly.
    files->Put("idle_to_right.png", "clip");
    files->Put("right_to_idle.png", "clip");
    ASSERT_TRUE(Walk(b));
    EXPECT_TRUE(hero->IsTransitionPlaying());
    hero->Update(0.5f);
    // The clip plays once and the character waits for it.
    EXPECT_EQ(hero->GetTextureName(), "idle_to_right.png");
    EXPECT_FALSE(hero->IsLooped());
    ExpectAt(0, 0);
    // Time that passes during the clip is not walked and not saved up. After the clip, 0.5 seconds
    // lead to x = 50, not further.
    hero->Update(0.5f);
    ExpectAt(0, 0);
    // Stands in for the end of the clip, which frames alone do not bring about here.
    hero->NotifyAnimationStopped();
    EXPECT_FALSE(hero->IsTransitionPlaying());
    hero->Update(0.5f);
    EXPECT_EQ(hero->GetTextureName(), "right.png");
    ExpectAt(50, 0);
    hero->Update(0.5f);
    // The walk ends before the clip to the idle animation; the character is in the node once it ends.
    EXPECT_EQ(GraphTestLog().back(), "MoveEnded:0");
    // Arrival and being in the node are two moments: "MoveEnded:0" is already logged, but IsInNode
    // stays false until the closing clip has ended.
    EXPECT_FALSE(hero->IsInNode(b));
    hero->Update(0.1f);
    EXPECT_EQ(hero->GetTextureName(), "right_to_idle.png");
    hero->NotifyAnimationStopped();
    EXPECT_EQ(hero->GetTextureName(), "idle.png");
    EXPECT_TRUE(hero->IsLooped());
    EXPECT_TRUE(hero->IsInNode(b));
}

TEST_F(GraphWalkTest, TurningBackLooksForAClipBetweenTheWalks)
{
    files->Put("right_to_left.png", "clip");
    ASSERT_TRUE(Walk(b));
    hero->Update(0.5f);
    ASSERT_TRUE(Walk(a));
    EXPECT_TRUE(hero->IsTransitionPlaying());
    hero->Update(0.1f);
    EXPECT_EQ(hero->GetTextureName(), "right_to_left.png");
    ExpectAt(50, 0);
    hero->NotifyAnimationStopped();
    // While moving, the end of the clip leaves the walking animation to the next frame.
    EXPECT_EQ(hero->GetTextureName(), "right_to_left.png");
    // The turn mirrored progress 0.5 to 0.5, and the clip held it there. A quarter of a second
    // makes it 0.75 on the way from B, so x = 25.
    hero->Update(0.25f);
    EXPECT_EQ(hero->GetTextureName(), "left.png");
    ExpectAt(25, 0);
}

TEST_F(GraphTest, FirstLoadedCharacterIsCurrentAndNodeClicksMoveIt)
{
    auto a = Node("A", {0, 0});
    auto b = Node("B", {100, 0});
    Connect(a, b);
    graph->RebuildAdjacency();
    auto first = Character("First");
    auto second = Character("Second");
    first->PostLoad();
    // A character becomes current in PostLoad only if there is none yet, so the second one changes
    // nothing.
    second->PostLoad();
    EXPECT_EQ(CGraphCharacter::GetCurrent(), first);

    // A click of any kind on a node walks the current character there.
    const vec2 at{1, 1};
    // The first character has no node yet, so this click places it on A; the click on B then finds
    // a path and starts a walk.
    a->HandleMouseClick(CWidget::kClickRight, &at);
    EXPECT_TRUE(first->IsInNode(a));
    b->HandleMouseClick(CWidget::kClickLeft, &at);
    EXPECT_TRUE(first->IsMoving());
    EXPECT_EQ(second->GetCurrentNode(), nullptr);

    // When the current character is gone, the next one loaded takes over.
    h->DeleteObject(first);
    // The test's own shared pointer would keep the character alive after the hierarchy has deleted
    // it.
    first.reset();
    EXPECT_EQ(CGraphCharacter::GetCurrent(), nullptr);
    // The second character was not kept in line from its first PostLoad: nobody is current until
    // another PostLoad runs.
    second->PostLoad();
    EXPECT_EQ(CGraphCharacter::GetCurrent(), second);
}
