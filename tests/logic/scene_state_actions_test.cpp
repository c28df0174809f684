// Scene object and widget state actions: moves among siblings, the wide scene's background, the item in
// hand, cursor types and glimmer through the waiting services, radio groups and toggle operations.
#include "logic_fixture.h"

#include "logic/actions/scene_state_actions.h"
#include "logic/logic_game.h"
#include "reflection/property.h"
#include "scenario/wide_scene_2d.h"
#include "widgets/check_box.h"
#include "widgets/radio_group.h"
#include "widgets/toggle_button.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Tovik;
using namespace TovikTest;

namespace {

// The items room: the swap of a static item, answered by a callable the test sets.
struct SActionItems : ILogicItems {
    std::function<int(const HierarchyObjectPtr&)> swap;
    // Calls the callable without testing it, unlike the scene room below, so it must be set before
    // anything asks for a swap; an empty one throws.
    int SwapStaticItem(const HierarchyObjectPtr& object) override { return swap(object); }
};

// The scene room: game objects, cursor types and glimmers, answered by callables the test sets.
struct SActionScene : ILogicScene {
    std::function<bool(const HierarchyObjectPtr&)> gameObject;
    std::function<bool(const HierarchyObjectPtr&, const std::string&)> cursorType;
    std::function<bool(const HierarchyObjectPtr&, bool)> glimmer;
    bool IsGameObject(const HierarchyObjectPtr& object) override { return gameObject && gameObject(object); }
    bool SetElementCursorType(const HierarchyObjectPtr& object, const std::string& type) override
    {
        // False both when no callable is set and when the callable turns the object down; the
        // action cannot tell these apart.
        return cursorType && cursorType(object, type);
    }
    bool EnableGlimmering(const HierarchyObjectPtr& object, bool on) override
    {
        return glimmer && glimmer(object, on);
    }
};

class SceneStateActionsTest : public LogicTest {
protected:
    void TearDown() override
    {
        // Services are global, so they are removed even where a test has put in none, and before
        // the base class takes its fixture down.
        InstallLogicScene(nullptr);
        InstallLogicHud(nullptr);
        InstallLogicItems(nullptr);
        InstallLogicHiddenObjects(nullptr);
        InstallLogicMinigames(nullptr);
        LogicTest::TearDown();
    }
    // Joins the names with nothing between, so with one-letter children the result is the sibling
    // order itself, such as "abced".
    std::string ChildNames(const HierarchyObjectPtr& parent)
    {
        std::string names;
        for (unsigned i = 0; i < parent->GetChildCount(); ++i)
            names += parent->GetChildObject(i)->GetName();
        return names;
    }
};

// A positive count moves towards the end of the list and a negative one towards its start.
TEST_F(SceneStateActionsTest, MoveObjectStopsAtTheEndsOfTheSiblingList)
{
    // "d" moved by 3 has one place to go and gives "abced"; "b" moved by 2 passes c and d and
    // gives "acdbe"; "a" by -2 is already first and stays.
    struct Case {
        const char* moved;
        int count;
        const char* order;
    } cases[] = {
        {"d", 3, "abced"}, {"a", -2, "abcde"}, {"c", -1, "acbde"},
        {"b", 2, "acdbe"}, {"b", 0, "abcde"},  {"e", 1, "abcde"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moved) + " by " + std::to_string(c.count));
        auto parent = Make("CHierarchyObject", "Parent");
        HierarchyObjectPtr moved;
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            auto child = Make("CHierarchyObject", name, parent);
            if (std::string(name) == c.moved)
                moved = child;
        }
        auto move = MakeAs<CMoveObjectAction>("CMoveObjectAction", "Move");
        move->m_Target = moved;
        move->m_MovesCount = c.count;
        // Answers true even when the object cannot move or the count is 0, so the result says that
        // the target was there, not that the order changed.
        EXPECT_TRUE(move->Fire());
        EXPECT_EQ(ChildNames(parent), c.order);
        // Deleting the parent takes the moved child along, so the next Fire finds no target and
        // fails.
        h->DeleteObject(parent);
        EXPECT_FALSE(move->Fire());
        h->DeleteObject(move);
    }
}

TEST_F(SceneStateActionsTest, SwapBackgroundTwiceReturnsToTheFirst)
{
    auto scene = MakeAs<CWideScene2D>("CWideScene2D", "Scene");
    auto swap = MakeAs<CSwapBackgroundAction>("CSwapBackgroundAction", "Swap");
    // No target is set yet, so there is nothing to swap.
    EXPECT_FALSE(swap->Fire());
    swap->m_Target = scene;
    // Starts at a value that neither check expects, so a read that wrote nothing would fail the
    // first of them.
    int current = -1;
    EXPECT_TRUE(swap->Fire());
    scene->FindProperty("Current Background", "")->GetInt(current);
    EXPECT_EQ(current, 1);
    EXPECT_TRUE(swap->Fire());
    scene->FindProperty("Current Background", "")->GetInt(current);
    EXPECT_EQ(current, 0);
}

TEST_F(SceneStateActionsTest, SwapStaticAnswersWhatTheInventoryAnswers)
{
    auto pickup = Make("CHierarchyObject", "Pickup");
    auto swap = MakeAs<CSwapStaticAction>("CSwapStaticAction", "Swap");
    swap->m_Target = pickup;
    // No inventory built: nothing can be exchanged.
    EXPECT_FALSE(swap->Fire());
    int answer = 1;
    // Records each object passed on, to show both which target was asked about and how often.
    std::vector<HierarchyObjectPtr> asked;
    auto items = std::make_shared<SActionItems>();
    // Captures the answer by reference, so the loop below changes it without installing a new
    // service.
    items->swap = [&](const HierarchyObjectPtr& object) {
        asked.push_back(object);
        return answer;
    };
    InstallLogicItems(items);
    EXPECT_TRUE(swap->Fire());
    // Both 0 and -1 count as a refusal, so a plain conversion to bool, which makes -1 true, would
    // break this.
    for (int refused : {0, -1}) {
        answer = refused;
        EXPECT_FALSE(swap->Fire());
    }
    // One exchange and two refusals; the Fire before the service was installed is not among them.
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked.front(), pickup);

    // In probe mode a game-object target is a hit and nothing is exchanged.
    auto scene = std::make_shared<SActionScene>();
    scene->gameObject = [&](const HierarchyObjectPtr& object) { return object == pickup; };
    InstallLogicScene(scene);
    SetHintProbeMode(true);
    ClearStaticMap();
    EXPECT_TRUE(swap->Fire());
    EXPECT_TRUE(IsHintProbeHit());
    // Still three: the probe reported a hit without reaching the items service.
    EXPECT_EQ(asked.size(), 3u);
    // Clears the hit just made, or the last check would read it again.
    ClearStaticMap();
    // With no target there is no game object to find, so even in probe mode no hit is raised.
    swap->m_Target.Reset();
    swap->Fire();
    EXPECT_FALSE(IsHintProbeHit());
}

TEST_F(SceneStateActionsTest, CursorTypeAndGlimmerReachTheirObjects)
{
    auto element = Make("CHierarchyObject", "Element");
    auto changeType = MakeAs<CChangeAETypeAction>("CChangeAETypeAction", "Type");
    changeType->m_ActiveElement = element;
    changeType->m_CursorType = "Take";
    auto glimmer = MakeAs<CToggleGlimmeringAction>("CToggleGlimmeringAction", "Glimmer");
    glimmer->m_TargetObject = element;
    // Off by default, so the first Fire that reaches the service asks for glimmer to be switched
    // off.
    EXPECT_FALSE(glimmer->m_EnableGlimmering);
    // No scene room is installed yet, so both actions fail although their targets are set.
    EXPECT_FALSE(changeType->Fire());
    EXPECT_FALSE(glimmer->Fire());

    std::string type;
    std::vector<bool> glimmers;
    auto scene = std::make_shared<SActionScene>();
    scene->cursorType = [&](const HierarchyObjectPtr& o, const std::string& t) {
        type = t;
        // The callable accepts this element alone, so a true result also shows that the right
        // object was passed.
        return o == element;
    };
    scene->glimmer = [&](const HierarchyObjectPtr& o, bool on) {
        glimmers.push_back(on);
        return o == element;
    };
    InstallLogicScene(scene);
    EXPECT_TRUE(changeType->Fire());
    EXPECT_EQ(type, "Take");
    EXPECT_TRUE(glimmer->Fire());
    glimmer->m_EnableGlimmering = true;
    EXPECT_TRUE(glimmer->Fire());
    // One entry for each call in order: the default off, then on. The Fire made before the service
    // was there left nothing.
    EXPECT_EQ(glimmers, (std::vector<bool>{false, true}));
    h->DeleteObject(element);
    // The service is still installed, so it is the lost target that makes both actions fail now.
    EXPECT_FALSE(changeType->Fire());
    EXPECT_FALSE(glimmer->Fire());
}

TEST_F(SceneStateActionsTest, ResetRadioGroupReleasesItsButtons)
{
    auto group = MakeAs<CRadioGroup>("CRadioGroup", "Group");
    auto a = MakeAs<CToggleButton>("CToggleButton", "A", group);
    auto b = MakeAs<CToggleButton>("CToggleButton", "B", group);
    // Called by hand because the group is built in code, and only after both buttons are in it.
    group->PostLoad();
    a->PressIn();
    // Counts how often a button's "OnPressedOut" runs; each button has its own, so the two can be
    // told apart.
    auto releasedA = Action("released", Make("CHierarchyObject", "OnPressedOut", a));
    auto releasedB = Action("released", Make("CHierarchyObject", "OnPressedOut", b));
    auto reset = MakeAs<CResetRadioGroupAction>("CResetRadioGroupAction", "Reset");
    EXPECT_FALSE(reset->Fire());
    reset->m_RadioGroup = group;
    EXPECT_TRUE(reset->Fire());
    EXPECT_FALSE(a->IsToggled());
    EXPECT_EQ(releasedA->executed, 1);
    // A released button raises nothing.
    EXPECT_EQ(releasedB->executed, 0);
    // Nothing is pressed any more: the reset still succeeds, but the release is not raised a
    // second time.
    EXPECT_TRUE(reset->Fire());
    EXPECT_EQ(releasedA->executed, 1);
}

// Operation 0 flips, 1 switches on, 2 switches off, and other numbers such as 3 or 7 leave the
// state alone. A checked box in a radio group stays checked when flipped.
TEST_F(SceneStateActionsTest, ToggleButtonOperations)
{
    struct Case {
        const char* widget; // 't' toggle button, 'c' check box, 'g' check box in a group, 'w' plain widget
        bool before;
        int operation;
        bool after;
    } cases[] = {
        {"t", true, 0, false},  {"t", false, 0, true}, {"t", false, 1, true}, {"t", true, 1, true},
        {"t", true, 2, false},  {"t", true, 3, true},  {"c", false, 0, true}, {"c", true, 0, false},
        {"g", true, 0, true},   {"c", false, 1, true}, {"c", true, 2, false}, {"c", true, 7, true},
        {"w", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.widget) + (c.before ? " on" : " off") + " op " +
                     std::to_string(c.operation));
        // Parent of the widget, any group and the action, so one deletion at the end of the round
        // clears them all.
        auto root = Make("CHierarchyObject", "Root");
        HierarchyObjectPtr parent = root;
        if (*c.widget == 'g')
            parent = Make("CRadioGroup", "Group", root);
        // At most one of these two is set; for the plain widget both stay null.
        std::shared_ptr<CToggleButton> button;
        std::shared_ptr<CCheckbox> box;
        HierarchyObjectPtr widget;
        if (*c.widget == 't') {
            button = MakeAs<CToggleButton>("CToggleButton", "Button", parent);
            button->SetToggledSilently(c.before);
            widget = button;
        } else if (*c.widget == 'w') {
            widget = Make("CWidget", "Widget", parent);
        } else {
            box = MakeAs<CCheckbox>("CCheckbox", "Box", parent);
            box->SetCheckedSilently(c.before);
            widget = box;
        }
        // The cast gives null for a plain parent, so this runs only in the 'g' case, once the box
        // is in the group.
        if (auto group = CastByClassDescriptor<CRadioGroup>(parent))
            group->PostLoad();
        auto action = MakeAs<CToggleButtonAction>("CToggleButtonAction", "Toggle", root);
        action->m_Button = CastByClassDescriptor<CWidget>(widget);
        action->m_OperationType = c.operation;
        // True in every row, including the plain widget and unknown operations, so it does not
        // tell whether anything was toggled.
        EXPECT_TRUE(action->Fire());
        if (button) {
            EXPECT_EQ(button->IsToggled(), c.after);
        }
        if (box) {
            EXPECT_EQ(box->IsChecked(), c.after);
        }
        h->DeleteObject(root);
    }
    // With no button set the action still answers true, unlike the radio group reset, which fails
    // without its group.
    auto unset = MakeAs<CToggleButtonAction>("CToggleButtonAction", "Unset");
    EXPECT_TRUE(unset->Fire());
}

} // namespace
