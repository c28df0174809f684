// Bindings and hooks of the hierarchy test classes.
#include "hierarchy_test_classes.h"

#include "hierarchy/hierarchy_services.h"
#include "hierarchy/register_hierarchy.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "reflection/reference_family.h"
#include "reflection/register_reflection.h"
#include "reflection/trigger.h"
#include "support/function_logic.h"
#include "support/hierarchy_answers.h"

namespace Tovik {

// Binds the test classes' fields, functions and events to reflection and writes what their hooks
// do into one log, which tests compare to check the order of calls. InitHierarchyTests registers
// the classes once per process, then on each call installs the action, condition and widget
// answers and empties the log. The log is a local static shared by all tests, so a test that
// compares it whole has to clear out entries from earlier steps first.
std::vector<std::string>& HookLog()
{
    static std::vector<std::string> log;
    return log;
}

void CHTNode::Update(float dt)
{
    ++m_updates;
    HookLog().push_back("update:" + GetName());
    // The request is taken out of the member and cleared before the object is made, so it works
    // for one update only. With "late" set on A, one CHTNode named late is made under A's parent.
    if (!m_spawnSibling.empty()) {
        std::string name = std::move(m_spawnSibling);
        m_spawnSibling.clear();
        GetOwner()->CreateObjectByClassName(name, "CHTNode", GetParentObject());
    }
    // The path may name this node or one of its ancestors. The base Update below still runs on
    // this object after the deletion, so the node relies on the hierarchy keeping deleted objects
    // alive until the update walk ends.
    if (!m_deletePath.empty()) {
        const std::string path = std::move(m_deletePath);
        m_deletePath.clear();
        std::shared_ptr<CHierarchy> owner = GetOwner();
        owner->DeleteObject(owner->FindObjectByPath(path));
    }
    CVisibleObject::Update(dt);
}

void CHTNode::Enter()
{
    HookLog().push_back("enter:" + GetName());
}

void CHTNode::Leave()
{
    HookLog().push_back("leave:" + GetName());
}

void CHTFlyer::FinishFlight()
{
    HookLog().push_back("land:" + GetName());
    // IsInFlight takes a negative time as not flying, so -1 ends the flight, while 0.1 leaves the
    // node in flight again straight after landing.
    m_remaining = m_restarts ? 0.1f : -1.0f;
}

void CHTSleeper::Update(float dt)
{
    // The count drops before it is logged: Work 2 gives "work:name:1", then "work:name:0", and
    // later updates log nothing.
    if (m_work > 0) {
        --m_work;
        HookLog().push_back("work:" + GetName() + ":" + std::to_string(m_work));
    }
    CVisibleObject::Update(dt);
}

TOVIK_IMPLEMENT_CLASS(CHTNode, 0)
{
    bind.Field("Count", &CHTNode::m_count);
    bind.Field("Speed", &CHTNode::m_speed);
    bind.Field("Caption", &CHTNode::m_caption, FIELD_TEXT);
    bind.Field("Sound", &CHTNode::m_sound, FIELD_FILE_NAME);
    bind.Field("Target", &CHTNode::m_target);
    bind.EventSlot("OnClick");
    bind.Function(MakeFunctionDef("Ping", &CHTNode::Ping));
    bind.Event(MakeTriggerDef<void()>("OnPing"));
}

TOVIK_IMPLEMENT_CLASS(CHTOther, 0)
{
    bind.Field("Count", &CHTOther::m_count);
    bind.Field("Speed", &CHTOther::m_speed);
    bind.Event(MakeTriggerDef<void(bool)>("OnPing"));
}

TOVIK_IMPLEMENT_CLASS(CHTAlike, 0)
{
    bind.Field("Count", &CHTAlike::m_count);
    bind.EventSlot("OnClick");
    bind.Function(MakeFunctionDef("Ping", &CHTAlike::Ping));
    bind.Event(MakeTriggerDef<void()>("OnPing"));
}

TOVIK_IMPLEMENT_CLASS(CHTWidget, 0) {}

TOVIK_IMPLEMENT_CLASS(CHTAction, 0)
{
    bind.Field("Result", &CHTAction::m_result);
    // The logic installed in InitHierarchyTests passes this same name to CheckConditions, so the
    // two have to change together.
    bind.Add(MakeEventField("", "Conditions"), FIELD_EVENT_SLOT);
}

TOVIK_IMPLEMENT_CLASS(CHTCondition, 0)
{
    bind.Field("Value", &CHTCondition::m_value);
}

TOVIK_IMPLEMENT_CLASS(CHTFlyer, 0) {}

TOVIK_IMPLEMENT_CLASS(CHTRecorder, 0)
{
    bind.Field("Ratio", &CHTRecorder::m_ratio);
    bind.Field("Corner", &CHTRecorder::m_corner);
    bind.Field("Tint", &CHTRecorder::m_tint);
    bind.Field("Flags", &CHTRecorder::m_flags);
    bind.Field("Tags", &CHTRecorder::m_tags);
    bind.Flag("Marked", CHTRecorder::kMarkedBit);
    bind.Field("Count", &CHTRecorder::m_ownCount);
}

TOVIK_IMPLEMENT_CLASS(CHTSleeper, 0)
{
    bind.Field("Work", &CHTSleeper::m_work);
}

TOVIK_REFERENCE_FAMILY(CHTNode);

void InitHierarchyTests()
{
    // The initialiser of a local static runs once, so later calls skip registration. The
    // descriptor of each test class is requested before InitializeReflection; a new class belongs
    // in that list, ahead of the return.
    static bool done = [] {
        RegisterReflectionClasses();
        RegisterHierarchyClasses();
        RegisterHierarchyObjectClasses();
        CHTNode::GetStaticClass();
        CHTOther::GetStaticClass();
        CHTAlike::GetStaticClass();
        CHTWidget::GetStaticClass();
        CHTAction::GetStaticClass();
        CHTCondition::GetStaticClass();
        CHTFlyer::GetStaticClass();
        CHTRecorder::GetStaticClass();
        CHTSleeper::GetStaticClass();
        return InitializeReflection();
    }();
    (void)done;
    // The first function answers for actions and the second for conditions. Each reports an object
    // of another class as not applicable instead of false, which keeps "not mine" apart from a
    // failed result.
    TovikTest::InstallFunctionLogic(
        [](const std::shared_ptr<CHierarchyObject>& o) -> int {
            auto action = CastByClassDescriptor<CHTAction>(o);
            if (!action)
                return LOGIC_NOT_APPLICABLE;
            // Counted and logged before the conditions are looked at, so an action stopped by them
            // still shows as fired, and its "fire:" entry precedes anything the check logs.
            ++action->m_fired;
            HookLog().push_back("fire:" + action->GetName());
            // Failed conditions give false even when m_result is true.
            if (!action->CheckConditions("Conditions", true))
                return LOGIC_FALSE;
            return action->m_result ? LOGIC_TRUE : LOGIC_FALSE;
        },
        [](const std::shared_ptr<CHierarchyObject>& o) -> int {
            auto condition = CastByClassDescriptor<CHTCondition>(o);
            if (!condition)
                return LOGIC_NOT_APPLICABLE;
            ++condition->m_checks;
            HookLog().push_back("check:" + condition->GetName());
            return condition->m_value ? LOGIC_TRUE : LOGIC_FALSE;
        });
    auto widgets = std::make_shared<TovikTest::FakeHierarchyWidgets>();
    widgets->widgetInputState = [](const CHierarchyObject& o) -> int {
        // The kind test has to come first, as it is what makes the static_cast below valid.
        if (!o.IsKindOf(CHTWidget::GetStaticClass()))
            return WIDGET_NONE;
        const auto& w = static_cast<const CHTWidget&>(o);
        // m_noInput wins over m_filterAccepts: with both true the answer is no input. m_enabled
        // plays no part here; AcceptsInput reports it.
        if (w.m_noInput)
            return WIDGET_NO_INPUT;
        return w.m_filterAccepts ? WIDGET_ACCEPTED : WIDGET_REFUSED;
    };
    InstallHierarchyWidgets(widgets);
    // Cleared last, so entries logged before or during this set-up don't reach the test.
    HookLog().clear();
}

} // namespace Tovik
