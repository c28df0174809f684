// Fixture of the action and condition tests: the engine's classes plus two recording classes (an action
// and a condition whose answers the test sets), and one hierarchy to build objects in.
#pragma once

#include "hierarchy/hierarchy.h"
#include "logic/actions/action_logic.h"
#include "logic/conditions/condition.h"
#include "logic/logic_project.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TovikTest {

// An action that records its runs in a shared log and answers what the test sets.
class CRecordingAction : public Tovik::CActionLogic {
    TOVIK_CLASS(CRecordingAction, Tovik::CActionLogic)
public:
    bool Execute() override;
    bool ProbeTest() override { return probeHit || CActionLogic::ProbeTest(); }
    bool ProbeExecute() override;

    bool result = true;
    bool probeHit = false;
    int executed = 0;
    int probed = 0;
    // Run on each execution and each probe execution (a test's way to make an action reach back into the
    // tree).
    std::function<void()> onExecute;
    std::function<void()> onProbe;
};

// A running project for the actions and conditions that ask one: the content part it runs (0, the main game,
// unless the test sets another), one map loaded for one node, and the saves asked of it counted.
class CFakeLogicProject final : public Tovik::ILogicProject {
public:
    int content = 0;
    int saves = 0;
    Tovik::HierarchyObjectPtr node;
    std::shared_ptr<Tovik::CHierarchy> map;

    int GetGameContentType() const override { return content; }
    int GetCurrentSceneType() const override { return 0; }
    std::shared_ptr<Tovik::CHierarchyObject> GetCurrentMapNode() const override { return nullptr; }
    std::shared_ptr<Tovik::CHierarchy> GetActiveMap() const override { return nullptr; }
    std::shared_ptr<Tovik::CHierarchy>
    GetNodeHierarchy(const std::shared_ptr<Tovik::CHierarchyObject>& n) const override
    {
        return n == node ? map : nullptr;
    }
    bool IsOpenedFromMainMenu() const override { return false; }
    bool IsGamePaused() const override { return false; }
    bool IsFastForwarding() const override { return false; }
    bool FastForwardUntil(const std::shared_ptr<Tovik::CHierarchyObject>&, bool) override { return false; }
    float GetFaderDuration(int, int) const override { return 0.5f; }
    int GetSceneWidth() const override { return 1024; }
    bool IsCE() const override { return false; }
    void RequestSave() override { ++saves; }
    void ReturnToMainMenuNow() override {}
    void QuitGame() override {}
    void NotifyHostCutscene(bool) override {}
    std::shared_ptr<const Tovik::SGameObjects> GetObjectsOfEveryMap() override { return nullptr; }
};

// A condition with a set answer that counts its evaluations.
class CFixedCondition : public Tovik::CCondition {
    TOVIK_CLASS(CFixedCondition, Tovik::CCondition)
public:
    bool Evaluate() override
    {
        ++evaluated;
        if (onEvaluate)
            onEvaluate();
        return answer;
    }
    bool ProbeTest() override { return probe; }

    bool answer = true;
    bool probe = false;
    int evaluated = 0;
    // Run on each evaluation (a test's way to make a check change the tree while it runs).
    std::function<void()> onEvaluate;
};

// A plain object with one event list, "OnClick".
class CEventOwner : public Tovik::CHierarchyObject {
    TOVIK_CLASS(CEventOwner, Tovik::CHierarchyObject)
};

// A widget that counts as a logic object for the owner lookup.
class CTestLogicObject : public Tovik::CWidget {
    TOVIK_CLASS(CTestLogicObject, Tovik::CWidget)
};

// Registers the classes of every folder up to the logic's in the composition root's order (the audio
// folder's among them) and the recording classes, and initialises reflection, once per test binary; true
// when reflection is ready.
bool LogicClassesReady();

// The names of the recording actions in the order they ran.
std::vector<std::string>& ExecutionLog();

class LogicTest : public ::testing::Test {
protected:
    std::shared_ptr<Tovik::CHierarchy> h;

    void SetUp() override;
    void TearDown() override;

    Tovik::HierarchyObjectPtr Make(const std::string& className, const std::string& name,
                                   const Tovik::HierarchyObjectPtr& parent = nullptr);
    template <class T>
    std::shared_ptr<T> MakeAs(const std::string& className, const std::string& name,
                              const Tovik::HierarchyObjectPtr& parent = nullptr)
    {
        return std::static_pointer_cast<T>(Make(className, name, parent));
    }
    std::shared_ptr<CRecordingAction> Action(const std::string& name, const Tovik::HierarchyObjectPtr& parent,
                                             bool result = true)
    {
        auto a = MakeAs<CRecordingAction>("CRecordingAction", name, parent);
        a->result = result;
        return a;
    }
    std::shared_ptr<CFixedCondition> Condition(const std::string& name,
                                               const Tovik::HierarchyObjectPtr& parent, bool answer)
    {
        auto c = MakeAs<CFixedCondition>("CFixedCondition", name, parent);
        c->answer = answer;
        return c;
    }
};

} // namespace TovikTest
