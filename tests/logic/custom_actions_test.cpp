// Custom, trigger, call-function, send-value and log actions: once-only custom actions with and without
// the probe, calls of published functions by name and signature, and values sent to "ReceiveCustomValue".
#include "logic_fixture.h"

#include "logic/actions/custom_actions.h"
#include "platform/log.h"
#include "reflection/cast.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "scenario/timer.h"
#include "support/hint_probe.h"
#include "support/log_counter.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Tovik;
using namespace TovikTest;

namespace TovikTest {

// An object whose published functions record their calls: one without arguments, one without arguments
// that is a step of the story (it counts its calls in a saved field, or changes nothing once it is told to
// stop), one taking an int, one answering a bool, and the value receiver.
class CFunctionTarget : public CHierarchyObject {
    TOVIK_CLASS(CFunctionTarget, CHierarchyObject)
public:
    void Ping() { ++pings; }
    void Poke()
    {
        ++pings;
        if (!stopped)
            ++pokes;
    }
    void Take(int value) { taken.push_back(value); }
    bool Answer()
    {
        ++answers;
        return true;
    }
    void Receive(const SEventCallInfo& info, const std::string& value)
    {
        received.push_back(value);
        sender = info.sender;
    }

    int pings = 0;
    int32_t pokes = 0;
    bool stopped = false;
    int answers = 0;
    std::vector<int> taken;
    std::vector<std::string> received;
    std::shared_ptr<CRttiClass> sender;
};

TOVIK_IMPLEMENT_CLASS(CFunctionTarget, 0)
{
    bind.Field("Pokes", &CFunctionTarget::pokes);
    bind.Function(MakeFunctionDef("Ping", &CFunctionTarget::Ping));
    bind.Function(MakeFunctionDef("Poke", &CFunctionTarget::Poke, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("Take", &CFunctionTarget::Take));
    bind.Function(MakeFunctionDef("Answer", &CFunctionTarget::Answer));
    bind.Function(MakeFunctionDef("ReceiveCustomValue", &CFunctionTarget::Receive));
}

} // namespace TovikTest

namespace {

class CustomActionsTest : public LogicTest {
protected:
    void SetUp() override
    {
        LogicTest::SetUp();
        static const bool ready = [] {
            CFunctionTarget::GetStaticClass();
            return InitializeReflection();
        }();
        ASSERT_TRUE(ready);
    }

    // A custom action with one recording action in its "OnTrigger" list.
    std::shared_ptr<CCustomAction> Custom(bool onlyOnce, std::shared_ptr<CRecordingAction>* member)
    {
        auto custom = MakeAs<CCustomAction>("CCustomAction", "Custom");
        if (onlyOnce)
            custom->FindProperty("Only Once", "")->SetBool(true);
        if (member)
            *member = Action("member", Make("CHierarchyObject", "OnTrigger", custom));
        return custom;
    }
    std::shared_ptr<CTriggerAction> TriggerOf(const std::shared_ptr<CCustomAction>& custom)
    {
        auto trigger = MakeAs<CTriggerAction>("CTriggerAction", "Trigger");
        if (custom)
            trigger->m_CustomAction = custom;
        return trigger;
    }
};

TEST_F(CustomActionsTest, OnceOnlyCustomActionFiresItsListOnce)
{
    std::shared_ptr<CRecordingAction> member;
    auto custom = Custom(true, &member);
    auto trigger = TriggerOf(custom);
    EXPECT_TRUE(trigger->Fire());
    EXPECT_TRUE(custom->WasExecuted());
    EXPECT_FALSE(trigger->Fire());
    EXPECT_EQ(member->executed, 1);

    // Without "Only Once" every trigger fires the list; the result is the list's.
    std::shared_ptr<CRecordingAction> again;
    auto repeated = Custom(false, &again);
    again->result = false;
    EXPECT_FALSE(repeated->Trigger(false));
    EXPECT_FALSE(repeated->Trigger(false));
    EXPECT_EQ(again->executed, 2);
    EXPECT_FALSE(repeated->WasExecuted());
}

TEST_F(CustomActionsTest, ProbeDoesNotUseUpAOnceOnlyCustomAction)
{
    std::shared_ptr<CRecordingAction> member;
    auto custom = Custom(true, &member);
    auto trigger = TriggerOf(custom);
    SetHintProbeMode(true);
    EXPECT_TRUE(trigger->Fire());
    EXPECT_EQ(member->probed, 1);
    EXPECT_EQ(member->executed, 0);
    EXPECT_FALSE(custom->WasExecuted());
    SetHintProbeMode(false);
    EXPECT_TRUE(trigger->Fire());
    EXPECT_EQ(member->executed, 1);

    // Used up, it answers false to the probe as well.
    SetHintProbeMode(true);
    EXPECT_FALSE(trigger->Fire());
    EXPECT_EQ(member->probed, 1);
}

TEST_F(CustomActionsTest, EmptyOnceOnlyCustomActionIsUsedUpByItsFirstTrigger)
{
    auto custom = Custom(true, nullptr);
    EXPECT_FALSE(custom->Trigger(false));
    EXPECT_TRUE(custom->WasExecuted());
    // The mark is a saved field.
    bool saved = false;
    custom->FindProperty("Was executed", "")->GetBool(saved);
    EXPECT_TRUE(saved);
}

TEST_F(CustomActionsTest, TriggerWithoutCustomActionFailsAfterItsConditions)
{
    auto trigger = TriggerOf(nullptr);
    auto condition = Condition("Conditions_c", trigger, true);
    EXPECT_FALSE(trigger->Fire());
    EXPECT_EQ(condition->evaluated, 1);

    // A gone custom action is the same.
    std::shared_ptr<CRecordingAction> member;
    auto custom = Custom(false, &member);
    auto late = TriggerOf(custom);
    h->DeleteObject(custom);
    EXPECT_FALSE(late->Fire());
}

TEST_F(CustomActionsTest, CustomActionInAnActionListIsSkipped)
{
    auto owner = Make("CEventOwner", "Owner");
    std::shared_ptr<CRecordingAction> member;
    auto custom = Custom(false, &member);
    h->Reparent(custom, owner, false);
    custom->SetName("OnClick_custom");
    EXPECT_FALSE(owner->FireEvent("OnClick"));
    EXPECT_EQ(member->executed, 0);
}

TEST_F(CustomActionsTest, CallFunctionCallsOnlyFunctionsWithoutArgumentsOrResult)
{
    struct Case {
        const char* function;
        bool result;
        int pings;
    } cases[] = {
        {"Ping", true, 1},     {"Take", false, 0}, // takes an int
        {"Answer", false, 0},                      // answers a bool
        {"Missing", false, 0}, {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        auto target = MakeAs<CFunctionTarget>("CFunctionTarget", "Target");
        auto call = MakeAs<CCallFunctionAction>("CCallFunctionAction", "Call");
        call->m_Object = target;
        call->m_Function = c.function;
        EXPECT_EQ(call->Fire(), c.result);
        EXPECT_EQ(target->pings, c.pings);
        EXPECT_TRUE(target->taken.empty());
        EXPECT_EQ(target->answers, 0);
        h->DeleteObject(target);
        // Its object gone, the action fails.
        EXPECT_FALSE(call->Fire());
        h->DeleteObject(call);
    }
}

// A call asks the save when its function is one that changes what the save keeps, by the function's
// registration and whatever the object's class (a widget's "Show" and "Hide": every story object is a
// widget; a timer's start and stop, a scenario's play), and only when this call did change it: "Show" of a
// widget already shown, "StopTimer" of a timer already stopped ask none. A panel's animation and a function
// registered as no step ask none.
TEST_F(CustomActionsTest, ACallAsksTheSaveWhenItsFunctionIsAStepOfTheStoryAndItChangedWhatTheSaveKeeps)
{
    auto project = std::make_shared<CFakeLogicProject>();
    SetLogicProjectLookup([project](const CHierarchyObject&) { return project; });
    using Prepare = std::function<void(CHierarchyObject&)>;
    const Prepare asMade = [](CHierarchyObject&) {};
    const Prepare hidden = [](CHierarchyObject& o) { static_cast<CWidget&>(o).Hide(); };
    const Prepare running = [](CHierarchyObject& o) { static_cast<CTimer&>(o).Start(true); };
    const Prepare stopped = [](CHierarchyObject& o) { static_cast<CFunctionTarget&>(o).stopped = true; };
    struct Case {
        const char* cls;
        const char* function;
        Prepare prepare;
        int saves;
    } cases[] = {
        {"CWidget", "Hide", asMade, 1},
        {"CWidget", "Hide", hidden, 0},
        {"CWidget", "Show", hidden, 1},
        {"CWidget", "Show", asMade, 0},
        {"CTestLogicObject", "Hide", asMade, 1},
        {"CTimer", "StartTimer", asMade, 1},
        {"CTimer", "StopTimer", running, 1},
        {"CTimer", "StopTimer", asMade, 0},
        {"CScenario", "Play", asMade, 1},
        {"CFunctionTarget", "Poke", asMade, 1},
        {"CFunctionTarget", "Poke", stopped, 0},
        {"CFunctionTarget", "Ping", asMade, 0},
        {"CPanel", "Play", asMade, 0},
        {"CPanel", "Stop", asMade, 0},
        {"CFunctionTarget", "Missing", asMade, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + "::" + c.function + " (case " + std::to_string(&c - cases) + ")");
        project->saves = 0;
        auto target = Make(c.cls, "Target");
        c.prepare(*target);
        auto call = MakeAs<CCallFunctionAction>("CCallFunctionAction", "Call");
        call->m_Object = target;
        call->m_Function = c.function;
        call->Fire();
        EXPECT_EQ(project->saves, c.saves);
        h->DeleteObject(call);
        h->DeleteObject(target);
    }
    SetLogicProjectLookup(nullptr);
}

// A once-only custom action used up sets its saved "Was executed": the use asks the save even when its
// list asks none (a remark, a log line), so that a restart never runs it again. Used up, or in a hint's
// probe, or without "Only Once", a trigger of such a list asks none.
TEST_F(CustomActionsTest, AOnceOnlyUseAsksTheSaveWhateverItsListAsks)
{
    auto project = std::make_shared<CFakeLogicProject>();
    SetLogicProjectLookup([project](const CHierarchyObject&) { return project; });
    auto once = Custom(true, nullptr);
    Make("CLogDebugInfoAction", "Line", Make("CHierarchyObject", "OnTrigger", once));
    auto trigger = TriggerOf(once);
    SetHintProbeMode(true);
    EXPECT_TRUE(trigger->Fire());
    SetHintProbeMode(false);
    EXPECT_EQ(project->saves, 0) << "a hint's probe";
    EXPECT_TRUE(trigger->Fire());
    EXPECT_TRUE(once->WasExecuted());
    EXPECT_EQ(project->saves, 1) << "the use";
    EXPECT_FALSE(trigger->Fire());
    EXPECT_EQ(project->saves, 1) << "used up";

    auto repeated = Custom(false, nullptr);
    Make("CLogDebugInfoAction", "Line", Make("CHierarchyObject", "OnTrigger", repeated));
    EXPECT_TRUE(TriggerOf(repeated)->Fire());
    EXPECT_EQ(project->saves, 1) << "a list of a log line, not once only";
    SetLogicProjectLookup(nullptr);
}

TEST_F(CustomActionsTest, CallFunctionDoesNotCallInProbeMode)
{
    auto target = MakeAs<CFunctionTarget>("CFunctionTarget", "Target");
    auto call = MakeAs<CCallFunctionAction>("CCallFunctionAction", "Call");
    call->m_Object = target;
    call->m_Function = "Ping";
    SetHintProbeMode(true);
    EXPECT_TRUE(call->Fire());
    EXPECT_EQ(target->pings, 0);
}

// In the hint's probe a call of a story step answers as the action it equals would, with the call's object
// as that action's target: a widget's "Show" is a hit as a CShowAction of it is, hidden or shown; its "Hide",
// a timer's start and a story step that equals no action are none, as a CHideAction and a CStartTimerAction
// are none, and so are a function that is no step and one the class does not publish. Nothing is called or
// shown by the probe.
TEST_F(CustomActionsTest, InTheProbeACallOfAStoryStepAnswersAsTheActionItEquals)
{
    struct Case {
        const char* cls;
        const char* function;
        bool visible;
        bool hit;
    } cases[] = {
        {"CWidget", "Show", false, true},         {"CTestLogicObject", "Show", false, true},
        {"CWidget", "Show", true, true},          {"CWidget", "Hide", true, false},
        {"CTimer", "StartTimer", true, false},    {"CFunctionTarget", "Poke", true, false},
        {"CFunctionTarget", "Ping", true, false}, {"CFunctionTarget", "Missing", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + "::" + c.function + (c.visible ? " (shown)" : " (hidden)"));
        auto target = Make(c.cls, "Target");
        auto widget = CastByClass<CWidget>(target);
        if (widget)
            widget->SetVisible(c.visible);
        auto call = MakeAs<CCallFunctionAction>("CCallFunctionAction", "Call");
        call->m_Object = target;
        call->m_Function = c.function;
        EXPECT_EQ(FiresAProbeHit(*call), c.hit);
        if (widget) {
            EXPECT_EQ(widget->IsVisible(), c.visible) << "the probe shows nothing";
        }
        h->DeleteObject(call);
        h->DeleteObject(target);
    }
}

// The probe follows the call's object and function when they change: a "Show" of another widget, or the
// same call turned into a "Hide", answers for what the call names now.
TEST_F(CustomActionsTest, TheProbeOfACallFollowsItsObjectAndFunction)
{
    auto first = MakeAs<CWidget>("CWidget", "First");
    auto call = MakeAs<CCallFunctionAction>("CCallFunctionAction", "Call");
    const auto probe = [&] { return FiresAProbeHit(*call); };
    call->m_Object = first;
    call->m_Function = "Show";
    EXPECT_TRUE(probe());
    call->m_Function = "Hide";
    EXPECT_FALSE(probe());
    auto timer = Make("CTimer", "Timer");
    call->m_Object = timer;
    call->m_Function = "Show";
    EXPECT_FALSE(probe()) << "a timer publishes no \"Show\"";
    h->DeleteObject(first);
    auto second = MakeAs<CWidget>("CWidget", "Second");
    call->m_Object = second;
    EXPECT_TRUE(probe());
}

// A call of a function its object's class does not publish without arguments and result does nothing, and
// says so once, at its first firing: the action, its field, the object with its class and the nearest name
// the class publishes; a function that takes arguments is told of as such.
TEST_F(CustomActionsTest, ACallToAFunctionTheClassDoesNotPublishIsToldOnceWithTheNearestName)
{
    TovikTest::LogLineCapture warnings;
    auto target = MakeAs<CFunctionTarget>("CFunctionTarget", "Cart");
    auto call = MakeAs<CCallFunctionAction>("CCallFunctionAction", "PushAside");
    call->m_Object = target;
    call->m_Function = "Pnig";
    EXPECT_FALSE(call->Fire());
    EXPECT_FALSE(call->Fire());
    ASSERT_EQ(warnings.lines().size(), 1u);
    EXPECT_NE(
        warnings.lines().front().find("object 'PushAside' (CCallFunctionAction), field \"Function\": 'Cart' "
                                      "(CFunctionTarget) publishes no function \"Pnig\", so the call does "
                                      "nothing; the nearest it publishes is \"Ping\""),
        std::string::npos)
        << warnings.lines().front();
    EXPECT_EQ(target->pings, 0);

    auto taking = MakeAs<CCallFunctionAction>("CCallFunctionAction", "Give");
    taking->m_Object = target;
    taking->m_Function = "Take";
    EXPECT_FALSE(taking->Fire());
    EXPECT_TRUE(
        warnings.Has({"'Cart' (CFunctionTarget) publishes \"Take\" only with arguments or a result"}));
    auto unrelated = MakeAs<CCallFunctionAction>("CCallFunctionAction", "Odd");
    unrelated->m_Object = target;
    unrelated->m_Function = "Xylophone";
    EXPECT_FALSE(unrelated->Fire());
    EXPECT_TRUE(warnings.Has({"publishes no function \"Xylophone\", so the call does nothing; see"}))
        << "no name is near enough to name";
}

TEST_F(CustomActionsTest, SendValueHandsTheTextToReceiveCustomValue)
{
    auto target = MakeAs<CFunctionTarget>("CFunctionTarget", "Target");
    auto send = MakeAs<CSendValueAction>("CSendValueAction", "Send");
    send->m_Target = target;
    send->m_Value = "3;left";
    EXPECT_TRUE(send->Fire());
    EXPECT_EQ(target->received, (std::vector<std::string>{"3;left"}));
    EXPECT_EQ(target->sender, send);

    // A target without the receiver, and a gone target, still answer true.
    auto plain = Make("CHierarchyObject", "Plain");
    send->m_Target = plain;
    EXPECT_TRUE(send->Fire());
    h->DeleteObject(plain);
    EXPECT_TRUE(send->Fire());
    send->m_Target.Reset();
    EXPECT_TRUE(send->Fire());
}

TEST_F(CustomActionsTest, SendValueIsNeverAProbeHit)
{
    auto send = MakeAs<CSendValueAction>("CSendValueAction", "Send");
    Condition("Conditions_c", send, true)->probe = true;
    SetHintProbeMode(true);
    ClearStaticMap();
    EXPECT_TRUE(send->Fire());
    EXPECT_FALSE(IsHintProbeHit());
}

std::vector<std::string>& LoggedInfo()
{
    static std::vector<std::string> lines;
    return lines;
}

void CaptureInfo(const void*, int level, const char*, int, const char*, const char* message)
{
    if (level == LOG_INFO)
        LoggedInfo().push_back(message);
}

TEST_F(CustomActionsTest, LogDebugInfoWritesItsTextAndSucceeds)
{
    auto log = MakeAs<CLogDebugInfoAction>("CLogDebugInfoAction", "Log");
    EXPECT_EQ(log->m_LogLevel, 1);
    log->m_LogLevel = 4;
    log->m_LogText = "door opened";
    LoggedInfo().clear();
    LogSinkFn previous = SetLogSink(&CaptureInfo);
    const bool result = log->Fire();
    SetLogSink(previous);
    EXPECT_TRUE(result);
    EXPECT_EQ(LoggedInfo(), (std::vector<std::string>{"[4] door opened"}));
}

} // namespace
