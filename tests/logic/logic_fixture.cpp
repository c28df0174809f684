// The recording classes, the class registration and the fixture of the action and condition tests.
#include "logic_fixture.h"

#include "audio/register_audio.h"
#include "hierarchy/register_hierarchy.h"
#include "input/register_input.h"
#include "logic/logic_binding.h"
#include "logic/logic_services.h"
#include "logic/register_logic.h"
#include "reflection/class_binder.h"
#include "reflection/register_reflection.h"
#include "reflection/type_info.h"
#include "scenario/register_scenario.h"
#include "widgets/register_widgets.h"

#include <cstdlib>

namespace TovikTest {

using namespace Tovik;

// The run is counted and logged before the callback, so a callback that fires further actions
// finds this one already recorded, ahead of theirs. The result is read last, so the callback can
// still change it.
bool CRecordingAction::Execute()
{
    ++executed;
    ExecutionLog().push_back(GetName());
    if (onExecute)
        onExecute();
    return result;
}

// Leaves executed and the log alone, which lets tests take an empty log as proof that a probe ran
// nothing.
bool CRecordingAction::ProbeExecute()
{
    ++probed;
    if (onProbe)
        onProbe();
    return result;
}

TOVIK_IMPLEMENT_CLASS(CRecordingAction, 0) {}
TOVIK_IMPLEMENT_CLASS(CFixedCondition, 0) {}
TOVIK_IMPLEMENT_CLASS(CEventOwner, 0)
{
    ActionList(bind, "OnClick");
}
TOVIK_IMPLEMENT_CLASS(CTestLogicObject, 0) {}

// One list for the whole binary, created on first use and returned by reference so that tests can
// clear it.
std::vector<std::string>& ExecutionLog()
{
    static std::vector<std::string> log;
    return log;
}

bool LogicClassesReady()
{
    // The static runs the registration once and keeps its answer for later calls. The test classes
    // come after the engine's, and InitializeReflection comes last, when all of them are
    // registered.
    static const bool ready = [] {
        RegisterReflectionClasses();
        RegisterHierarchyClasses();
        RegisterInputClasses();
        RegisterAudioClasses();
        RegisterWidgetsClasses();
        RegisterScenarioClasses();
        RegisterLogicClasses();
        CRecordingAction::GetStaticClass();
        CFixedCondition::GetStaticClass();
        CEventOwner::GetStaticClass();
        CTestLogicObject::GetStaticClass();
        RegisterLogicObjectClass(CTestLogicObject::GetStaticClass());
        return InitializeReflection();
    }();
    return ready;
}

void LogicTest::SetUp()
{
    ASSERT_TRUE(LogicClassesReady());
    ExecutionLog().clear();
    // Probe mode and the static map outlive a test, so they are reset here and again in TearDown.
    SetHintProbeMode(false);
    ClearStaticMap();
    // A fixed seed gives tests that don't call srand themselves the same numbers on each run.
    srand(1);
    h = CHierarchy::Create(false);
}

void LogicTest::TearDown()
{
    SetHintProbeMode(false);
    ClearStaticMap();
    // GoogleTest calls TearDown even after a fatal failure in SetUp, and then no hierarchy has
    // been created.
    if (h)
        h->Shutdown();
    h.reset();
}

HierarchyObjectPtr LogicTest::Make(const std::string& className, const std::string& name,
                                   const HierarchyObjectPtr& parent)
{
    // Without a parent the object goes under the root. A failed creation is reported with the
    // class name, and null is returned.
    auto object = h->CreateObjectByClassName(name, className, parent ? parent : h->GetRoot());
    EXPECT_NE(object, nullptr) << className;
    return object;
}

} // namespace TovikTest
