// The object state actions: targets and the owner fallback of activate, deactivate, show and hide, fades,
// their probe answers, the set-state action's target rule, and the editor's first target entry.
#include "logic_fixture.h"

#include "logic/actions/state_actions.h"
#include "reflection/property.h"
#include "widgets/edit_box.h"

#include <gtest/gtest.h>

using namespace Tovik;
using namespace TovikTest;

namespace {

class StateActionsTest : public LogicTest {
protected:
    std::shared_ptr<CWidget> Widget(const std::string& name, const HierarchyObjectPtr& parent = nullptr,
                                    const std::string& className = "CWidget")
    {
        return MakeAs<CWidget>(className, name, parent);
    }
    template <class A>
    std::shared_ptr<A> StateAction(const std::string& className, const HierarchyObjectPtr& parent)
    {
        return MakeAs<A>(className, "Action", parent);
    }
};

TEST_F(StateActionsTest, ActivateAndDeactivateFallBackToTheOwnerOnlyWithoutSetTargets)
{
    auto logic = Widget("Logic", nullptr, "CTestLogicObject");
    logic->SetNoInput(true);
    auto activate =
        StateAction<CActivateAction>("CActivateAction", Make("CHierarchyObject", "OnClick", logic));
    EXPECT_TRUE(activate->Fire());
    EXPECT_FALSE(logic->GetNoInput());

    // Under a plain widget there is no owner.
    auto plain = Widget("Plain");
    auto orphan = StateAction<CDeactivateAction>("CDeactivateAction", plain);
    EXPECT_FALSE(orphan->Fire());
    EXPECT_FALSE(plain->GetNoInput());

    // A set entry whose widget is gone: true, nothing done, no fallback.
    auto gone = Widget("Gone");
    auto deactivate = StateAction<CDeactivateAction>("CDeactivateAction", logic);
    deactivate->m_Targets.emplace_back(gone);
    h->DeleteObject(gone);
    gone.reset();
    EXPECT_TRUE(deactivate->Fire());
    EXPECT_FALSE(logic->GetNoInput());

    // Set targets each get the step.
    auto a = Widget("A");
    auto b = Widget("B");
    deactivate->m_Targets = {reference_ptr<CWidget>(a), reference_ptr<CWidget>(), reference_ptr<CWidget>(b)};
    EXPECT_TRUE(deactivate->Fire());
    EXPECT_TRUE(a->GetNoInput());
    EXPECT_TRUE(b->GetNoInput());
    EXPECT_FALSE(logic->GetNoInput());
}

TEST_F(StateActionsTest, EditBoxesAreSwitchedActiveRatherThanBlocked)
{
    auto box = Widget("Box", nullptr, "CEditBox");
    auto editBox = std::static_pointer_cast<CEditBox>(box);
    auto activate = StateAction<CActivateAction>("CActivateAction", nullptr);
    activate->m_Targets.emplace_back(box);
    auto deactivate = StateAction<CDeactivateAction>("CDeactivateAction", nullptr);
    deactivate->m_Targets.emplace_back(box);
    EXPECT_TRUE(activate->Fire());
    EXPECT_TRUE(editBox->IsActive());
    EXPECT_TRUE(deactivate->Fire());
    EXPECT_FALSE(editBox->IsActive());
    EXPECT_FALSE(box->GetNoInput());
}

TEST_F(StateActionsTest, HideFallsBackToTheOwnerWhenNoTargetResolvesButShowDoesNot)
{
    auto logic = Widget("Logic", nullptr, "CTestLogicObject");
    logic->MakeVisible();
    auto gone = Widget("Gone");
    auto show = StateAction<CShowAction>("CShowAction", logic);
    auto hide = StateAction<CHideAction>("CHideAction", logic);
    show->m_Targets.emplace_back(gone);
    hide->m_Targets.emplace_back(gone);
    h->DeleteObject(gone);
    gone.reset();

    EXPECT_FALSE(show->Fire());
    EXPECT_TRUE(hide->Fire());
    EXPECT_FALSE(logic->IsVisible());
    // With the list empty, show falls back too.
    show->m_Targets.clear();
    EXPECT_TRUE(show->Fire());
    EXPECT_TRUE(logic->IsVisible());
}

// An action that did its work is a change the story saves, whatever fired it: it asks the save. One that did
// nothing (its target gone), a hint's probe, and any action while no story runs (the menu) ask none.
TEST_F(StateActionsTest, AnActionThatDidItsWorkAsksTheSaveWhileAStoryRuns)
{
    auto project = std::make_shared<CFakeLogicProject>();
    SetLogicProjectLookup([project](const CHierarchyObject&) { return project; });
    auto logic = Widget("Logic", nullptr, "CTestLogicObject");
    auto hide = StateAction<CHideAction>("CHideAction", logic);
    auto show = StateAction<CShowAction>("CShowAction", logic);
    auto gone = Widget("Gone");
    show->m_Targets.emplace_back(gone);
    h->DeleteObject(gone);
    gone.reset();

    EXPECT_TRUE(hide->Fire());
    EXPECT_EQ(project->saves, 1);
    EXPECT_FALSE(show->Fire());
    EXPECT_EQ(project->saves, 1) << "an action that did nothing";
    SetHintProbeMode(true);
    hide->Fire();
    SetHintProbeMode(false);
    EXPECT_EQ(project->saves, 1) << "a hint's probe";
    project->content = 4;
    EXPECT_TRUE(hide->Fire());
    EXPECT_EQ(project->saves, 1) << "no story runs";
    SetLogicProjectLookup(nullptr);
}

TEST_F(StateActionsTest, ShowWithFadeStartsHiddenWidgetsFromTransparent)
{
    auto hidden = Widget("Hidden");
    hidden->Hide();
    hidden->SetColor(color(0.2f, 0.4f, 0.6f, 0.8f));
    auto visible = Widget("Visible");
    visible->MakeVisible();
    visible->SetColor(color(1, 1, 1, 0.5f));
    auto show = StateAction<CShowAction>("CShowAction", nullptr);
    show->SetObjectWord(show->GetObjectWord() | CShowAction::kDoFade);
    show->m_FadeTime = 2.0f;
    show->m_Targets = {reference_ptr<CWidget>(hidden), reference_ptr<CWidget>(visible)};
    ASSERT_TRUE(show->Fire());
    EXPECT_FLOAT_EQ(hidden->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(hidden->GetColor().r, 0.2f);
    EXPECT_FLOAT_EQ(visible->GetColor().a, 0.5f);
    EXPECT_TRUE(hidden->IsFading());
    EXPECT_TRUE(visible->IsFading());
    for (int i = 0; i < 30; ++i) {
        hidden->Update(0.1f);
        visible->Update(0.1f);
    }
    EXPECT_TRUE(hidden->IsVisible());
    EXPECT_FLOAT_EQ(hidden->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(visible->GetColor().a, 1.0f);

    auto hide = StateAction<CHideAction>("CHideAction", nullptr);
    hide->SetObjectWord(hide->GetObjectWord() | CHideAction::kDoFade);
    hide->m_FadeTime = 0.5f;
    hide->m_Targets.emplace_back(visible);
    ASSERT_TRUE(hide->Fire());
    EXPECT_TRUE(visible->IsFading());
    for (int i = 0; i < 10; ++i)
        visible->Update(0.1f);
    EXPECT_FALSE(visible->IsVisible());
}

TEST_F(StateActionsTest, ProbeAnswers)
{
    auto target = Widget("T");
    auto show = StateAction<CShowAction>("CShowAction", nullptr);
    show->m_Targets.emplace_back(target);
    auto hide = StateAction<CHideAction>("CHideAction", nullptr);
    hide->m_Targets.emplace_back(target);
    auto activate = StateAction<CActivateAction>("CActivateAction", nullptr);
    activate->m_Targets.emplace_back(target);
    auto setState = StateAction<CSetStateAction>("CSetStateAction", nullptr);

    struct Case {
        std::shared_ptr<CActionLogic> action;
        bool hit;
    } cases[] = {
        {show, true},      // a living target
        {hide, false},     // only through its conditions
        {activate, false}, // a set target that is no game object
        {setState, false}, // no target
    };
    SetHintProbeMode(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action->GetClassName());
        ClearStaticMap();
        c.action->Fire();
        EXPECT_EQ(IsHintProbeHit(), c.hit);
    }
    setState->m_Target = target;
    ClearStaticMap();
    setState->Fire();
    EXPECT_TRUE(IsHintProbeHit());
}

TEST_F(StateActionsTest, SetStateNeedsAnActiveElement)
{
    auto setState = StateAction<CSetStateAction>("CSetStateAction", nullptr);
    EXPECT_EQ(setState->m_State, "Default");
    EXPECT_TRUE(setState->m_ResizeAfterChange);
    EXPECT_FALSE(setState->Fire());
    // A target that is no active element (none exist until the scene objects are built) is refused too.
    setState->m_Target = Widget("NotAnElement");
    EXPECT_FALSE(setState->Fire());
    setState->ClearResizeAfterChange();
    EXPECT_FALSE(setState->m_ResizeAfterChange);
}

TEST_F(StateActionsTest, NewActionsInTheEditorStartWithOneTargetEntry)
{
    for (bool editor : {false, true}) {
        SCOPED_TRACE(editor);
        auto hierarchy = CHierarchy::Create(editor);
        for (const char* className : {"CActivateAction", "CDeactivateAction", "CShowAction", "CHideAction"}) {
            auto action = hierarchy->CreateObjectByClassName("A", className, hierarchy->GetRoot());
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(action->FindProperty("Target", "")->GetElementCount(), editor ? 1 : 0) << className;
        }
        hierarchy->Shutdown();
    }
}

} // namespace
