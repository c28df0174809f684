// The hierarchy switcher through the real engine services (cursor, active-widgets filter) and the action
// wiring: the switch request and its conditions, the switch scenario that blocks input until its end, hover
// feedback, click kinds, the action mark; and the switch, set-switch-target and map-element actions.
#include "logic/logic_fixture.h"

#include "input/cursor.h"
#include "logic/actions/switch_actions.h"
#include "reflection/property.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/scenario.h"
#include "support/test_engine.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/widgets_input_manager.h"

#include <gtest/gtest.h>

using namespace Tovik;
using namespace TovikTest;

namespace {

class SwitcherTest : public LogicTest {
protected:
    TestEngine engine;
    std::shared_ptr<CHierarchySwitcher> switcher;
    std::shared_ptr<CRecordingAction> onMove;

    void SetUp() override
    {
        engine.Start();
        if (HasFatalFailure())
            return;
        LogicTest::SetUp();
        switcher = MakeAs<CHierarchySwitcher>("CHierarchySwitcher", "Switcher");
        onMove = Action("move", Make("CHierarchyObject", "OnMove", switcher));
    }
    void TearDown() override
    {
        InstallSwitcherProject(nullptr);
        InstallSwitcherItems(nullptr);
        InstallSwitcherScene(nullptr);
        InstallSwitcherHud(nullptr);
        switcher.reset();
        onMove.reset();
        LogicTest::TearDown();
        engine.Stop();
    }
    CActiveWidgetsFilter& Filter() { return *GetEngineActiveWidgetsFilter(); }
    std::string HoverCursor() { return GetEngine()->GetCursor()->GetEntry(3).name; }
};

TEST_F(SwitcherTest, SwitchRaisesTheRequestWhenTheConditionsHold)
{
    EXPECT_TRUE(switcher->CheckSwitchConditions());
    switcher->SwitchToTarget();
    EXPECT_TRUE(switcher->IsActive());
    EXPECT_EQ(onMove->executed, 1);

    // The project consumes the request through the reflection, which also clears the action mark.
    switcher->MarkActionSwitch();
    EXPECT_TRUE(switcher->IsActionSwitch());
    switcher->SetActiveProperty(false);
    EXPECT_FALSE(switcher->IsActive());
    EXPECT_FALSE(switcher->IsActionSwitch());
    // The mark needs the request.
    switcher->MarkActionSwitch();
    EXPECT_FALSE(switcher->IsActionSwitch());

    auto no = Condition("Conditions_no", switcher, false);
    switcher->SwitchToTarget();
    EXPECT_FALSE(switcher->IsActive());
    EXPECT_EQ(onMove->executed, 1);
}

TEST_F(SwitcherTest, SwitcherStandingInItsTargetsMapDoesNothing)
{
    auto node = Make("CHierarchyObject", "Node");
    switcher->SetTarget(node);
    EXPECT_EQ(switcher->GetTarget(), node);
    std::shared_ptr<CHierarchy> loaded = h;
    struct SNodeMap : ISwitcherProject {
        SNodeMap(const HierarchyObjectPtr& node, const std::shared_ptr<CHierarchy>& loaded)
            : node(node), loaded(loaded)
        {
        }
        std::shared_ptr<CHierarchy> GetNodeHierarchy(const CHierarchyObject&,
                                                     const HierarchyObjectPtr& n) override
        {
            return n == node ? loaded : nullptr;
        }
        const HierarchyObjectPtr& node;
        const std::shared_ptr<CHierarchy>& loaded;
    };
    InstallSwitcherProject(std::make_shared<SNodeMap>(node, loaded));
    switcher->SwitchToTarget();
    EXPECT_FALSE(switcher->IsActive());
    EXPECT_EQ(onMove->executed, 0);

    // The same target loaded in another map: the switch goes ahead.
    loaded = CHierarchy::Create(false);
    switcher->SwitchToTarget();
    EXPECT_TRUE(switcher->IsActive());
    loaded->Shutdown();
}

TEST_F(SwitcherTest, SwitchScenarioBlocksInputUntilItsEnd)
{
    auto scenario = MakeAs<CScenario>("CScenario", "Leave");
    switcher->m_SwitchScenario = scenario;
    auto other = MakeAs<CWidget>("CWidget", "Other");
    ASSERT_TRUE(Filter().IsAllowed(other));

    switcher->SwitchToTarget();
    EXPECT_TRUE(scenario->IsPlaying());
    EXPECT_FALSE(switcher->IsActive());
    EXPECT_FALSE(Filter().IsAllowed(other));
    EXPECT_FALSE(Filter().IsAllowed(switcher));
    EXPECT_EQ(onMove->executed, 1);

    // The scenario (without tracks) ends at its next update.
    scenario->Update(0.1f);
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_TRUE(switcher->IsActive());
    EXPECT_TRUE(Filter().IsAllowed(other));
    // The connection went with it: another end does not raise the request again.
    switcher->SetActiveProperty(false);
    scenario->Play();
    scenario->Update(0.1f);
    EXPECT_FALSE(switcher->IsActive());
}

TEST_F(SwitcherTest, HoverShowsTheCursorAndTurnsTheHoverScenario)
{
    auto hover = MakeAs<CScenario>("CScenario", "Hover");
    switcher->m_HighlightScenario = hover;
    switcher->m_Cursor = "Walk";

    switcher->HandleMouseEnter(nullptr, nullptr);
    EXPECT_EQ(HoverCursor(), "Walk");
    EXPECT_TRUE(hover->IsPlaying());
    EXPECT_TRUE(hover->IsForwardDirection());
    switcher->HandleMouseLeave(nullptr, nullptr);
    EXPECT_EQ(HoverCursor(), "");
    // Left before the hover scenario ended: it turns back, and forward again on the next enter.
    EXPECT_TRUE(hover->IsPlaying());
    EXPECT_FALSE(hover->IsForwardDirection());
    switcher->HandleMouseEnter(nullptr, nullptr);
    EXPECT_TRUE(hover->IsForwardDirection());
    switcher->HandleMouseLeave(nullptr, nullptr);
    // Not playing: leaving plays it backward.
    hover->Stop();
    switcher->HandleMouseLeave(nullptr, nullptr);
    EXPECT_TRUE(hover->IsPlaying());
    EXPECT_FALSE(hover->IsForwardDirection());
    hover->Stop();

    // A custom cursor wins; failing conditions show no cursor.
    switcher->m_CustomCursor = "door.png";
    switcher->HandleMouseEnter(nullptr, nullptr);
    EXPECT_EQ(HoverCursor(), "door.png");
    switcher->HandleMouseLeave(nullptr, nullptr);
    Condition("Conditions_no", switcher, false);
    switcher->HandleMouseEnter(nullptr, nullptr);
    EXPECT_EQ(HoverCursor(), "");
}

TEST_F(SwitcherTest, ClickKindsAndTheItemInHand)
{
    // The items and the scene rooms as the switcher sees them: an item in hand, and a count of hidings.
    struct SRooms : ISwitcherItems, ISwitcherScene {
        bool holding = false;
        int hidden = 0;
        bool IsItemInHand() override { return holding; }
        void HideAllComments() override { ++hidden; }
    };
    auto rooms = std::make_shared<SRooms>();
    InstallSwitcherItems(rooms);
    InstallSwitcherScene(rooms);
    bool& holding = rooms->holding;
    int& hidden = rooms->hidden;
    struct Case {
        int kind;
        bool holding;
        bool switches;
    } cases[] = {
        {CWidget::kClickLeft, false, true},    {CWidget::kClickRight, false, false},
        {CWidget::kClickMiddle, false, false}, {CWidget::kClickTouch, false, true},
        {CWidget::kClickLeft, true, false},    {CWidget::kClickTouch, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.holding ? " holding" : ""));
        holding = c.holding;
        hidden = 0;
        switcher->SetActiveProperty(false);
        const vec2 at{1, 1};
        switcher->HandleMouseClick(c.kind, &at);
        EXPECT_EQ(switcher->IsActive(), c.switches);
        EXPECT_EQ(hidden, c.switches ? 1 : 0);
    }
    std::set<int> gestures;
    switcher->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.count(0) && gestures.count(5));
}

TEST_F(SwitcherTest, SwitchActionUsesTheSwitcherAndMarksItForSaving)
{
    auto action = MakeAs<CSwitchAction>("CSwitchAction", "Use");
    EXPECT_FALSE(action->Fire());
    action->m_Target = switcher;
    action->m_AllowSwitchOnSave = true;
    EXPECT_TRUE(action->Fire());
    EXPECT_TRUE(switcher->IsActive());
    EXPECT_TRUE(switcher->IsActionSwitch());

    // A switcher that refuses still counts as used; an inactive one gets no mark.
    switcher->SetActiveProperty(false);
    Condition("Conditions_no", switcher, false);
    EXPECT_TRUE(action->Fire());
    EXPECT_FALSE(switcher->IsActive());
    EXPECT_FALSE(switcher->IsActionSwitch());

    // An object that is no switcher: false when run, yet a probe hit.
    action->m_Target = Make("CHierarchyObject", "NoSwitcher");
    EXPECT_FALSE(action->Fire());
    SetHintProbeMode(true);
    ClearStaticMap();
    EXPECT_TRUE(action->Fire());
    EXPECT_TRUE(IsHintProbeHit());
}

TEST_F(SwitcherTest, SetSwitchTargetRepointsTheSwitcherThroughItsProperty)
{
    auto node = Make("CHierarchyObject", "Node");
    auto action = MakeAs<CSetSwitchTargetAction>("CSetSwitchTargetAction", "Retarget");
    action->m_Switcher = switcher;
    EXPECT_FALSE(action->Fire());
    action->m_NewTarget = node;
    EXPECT_TRUE(action->Fire());
    EXPECT_EQ(switcher->GetTarget(), node);
}

TEST_F(SwitcherTest, MapElementActionAlwaysReportsTrue)
{
    auto action = MakeAs<CEnableMapElementsAction>("CEnableMapElementsAction", "Reveal");
    EXPECT_TRUE(action->m_Enable);
    EXPECT_TRUE(action->Fire());
    action->m_Map = Make("CHierarchyObject", "NotAMap");
    EXPECT_TRUE(action->Fire());
}

TEST_F(SwitcherTest, ActionsUnderASwitcherBelongToIt)
{
    EXPECT_EQ(onMove->FindOwner(), switcher);
}

} // namespace
