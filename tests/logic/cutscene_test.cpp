// Cutscenes through the real engine services (the active-widgets filter, the file system): the invoker's
// steps by a step's end, by clicks and by skip, the input restriction and its restore, the skip button,
// the looped variant, a step that no longer resolves; the cutscene action's three target kinds; and the
// soundtrack copy with its bare destination names.
#include "logic/logic_fixture.h"

#include "filesystem/file_system.h"
#include "logic/actions/cutscene_actions.h"
#include "logic/cutscene_invoker.h"
#include "logic/logic_game.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/scenario.h"
#include "support/test_engine.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/panel.h"
#include "widgets/widgets_input_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Tovik;
using namespace TovikTest;

namespace {

// A HUD with the function the cutscene action connects to a scenario's end.
class CFakeHud : public CHierarchyObject {
    TOVIK_CLASS(CFakeHud, CHierarchyObject)
public:
    void HideBlackbars() { ++hidden; }
    int hidden = 0;
};

TOVIK_IMPLEMENT_CLASS(CFakeHud, 0)
{
    bind.Function(MakeFunctionDef("HideBlackbars", &CFakeHud::HideBlackbars));
}

// The HUD room as the invoker sees it: a HUD object and its cutscene parent, counting the bars shown and
// recording the hint switches.
struct SCutsceneHudRoom : ILogicHud {
    std::shared_ptr<CHierarchyObject> hud;
    std::shared_ptr<CHierarchyObject> parent;
    int shown = 0;
    std::vector<bool> hints;

    std::shared_ptr<CHierarchyObject> GetHud() override { return hud; }
    std::shared_ptr<CHierarchyObject> GetCutsceneParent() override { return parent; }
    void ShowBlackbars() override { ++shown; }
    void SetHintsAllowed(bool on) override { hints.push_back(on); }
};

class CutsceneTest : public LogicTest {
protected:
    TestEngine engine;
    std::shared_ptr<CWidget> scene;
    std::shared_ptr<CCutsceneInvoker> invoker;
    std::vector<std::shared_ptr<CScenario>> steps;
    std::shared_ptr<CWidget> other;

    void SetUp() override
    {
        engine.Start();
        if (HasFatalFailure())
            return;
        LogicTest::SetUp();
        CFakeHud::GetStaticClass();
        ASSERT_TRUE(InitializeReflection());
        scene = MakeAs<CWidget>("CWidget", "Scene");
        other = MakeAs<CWidget>("CWidget", "Other", scene);
    }
    void TearDown() override
    {
        InstallLogicHud(nullptr);
        invoker.reset();
        steps.clear();
        scene.reset();
        other.reset();
        LogicTest::TearDown();
        engine.Stop();
    }

    CActiveWidgetsFilter& Filter() { return *GetEngineActiveWidgetsFilter(); }

    std::shared_ptr<CScenario> Scenario(const std::string& name, float seconds)
    {
        auto scenario = MakeAs<CScenario>("CScenario", name);
        scenario->FindProperty("Force scenario time", "")->SetBool(true);
        scenario->FindProperty("Forced scenario time", "")->SetFloat(seconds);
        return scenario;
    }
    std::shared_ptr<CInvokeCutsceneAction> Step(const HierarchyObjectPtr& list, const std::string& name,
                                                const HierarchyObjectPtr& target)
    {
        auto step = MakeAs<CInvokeCutsceneAction>("CInvokeCutsceneAction", name, list);
        step->m_Target = reference_ptr<IHierarchyObject>(target);
        return step;
    }
    // An invoker of that class under the scene with one step of 1 s per name, and a recording action
    // under each of its event lists.
    void MakeInvoker(int count, const std::string& className = "CCutsceneInvoker")
    {
        invoker = MakeAs<CCutsceneInvoker>(className, "Cutscene", scene);
        auto list = Make("CHierarchyObject", "Scenarios", invoker);
        for (int i = 0; i < count; ++i) {
            steps.push_back(Scenario("S" + std::to_string(i), 1.0f));
            Step(list, "Step" + std::to_string(i), steps.back());
        }
        for (const char* event :
             {"OnStepForward", "OnSkip", "OnFinished", "OnScenarioPlay", "OnScenarioEnd", "OnCutscenePlay"})
            Action(event, Make("CHierarchyObject", event, invoker));
        invoker->m_StepsCount = uint32_t(count);
        // As a map has it: hidden and without input until it plays.
        invoker->Hide();
        invoker->SetNoInput(true);
        invoker->PostLoad();
        ExecutionLog().clear();
    }
    // The hierarchy's frames over that time, a twentieth of a second each: scenarios and the invoker step.
    void Frame(float seconds)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f)
            h->Update(0.05f);
    }
    std::vector<std::string> Log() { return ExecutionLog(); }
    int Playing()
    {
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i]->IsPlaying())
                return int(i);
        return -1;
    }
};

TEST_F(CutsceneTest, StepsFollowEachOthersEndAndTheEndRestoresInputAndTheInvoker)
{
    MakeInvoker(3);
    EXPECT_FALSE(invoker->IsVisible());
    invoker->m_StepsCount = 10; // more than collected: every step once
    invoker->Play();
    EXPECT_TRUE(invoker->IsPlaying());
    EXPECT_EQ(invoker->m_StepsCount, 3u);
    EXPECT_TRUE(invoker->IsAlreadyPlayed());
    EXPECT_TRUE(invoker->IsVisible());
    EXPECT_FALSE(invoker->GetNoInput());
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"OnScenarioPlay", "OnCutscenePlay"}));

    // While it plays only the invoker takes input.
    EXPECT_TRUE(Filter().IsAllowed(invoker));
    EXPECT_FALSE(Filter().IsAllowed(other));
    float remaining = 0.0f;
    EXPECT_TRUE(invoker->IsInFlight(remaining));

    ExecutionLog().clear();
    Frame(1.05f);
    EXPECT_EQ(Playing(), 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"OnStepForward", "OnScenarioPlay", "OnScenarioEnd"}));
    Frame(1.0f);
    EXPECT_EQ(Playing(), 2);
    ExecutionLog().clear();
    Frame(1.0f);
    EXPECT_FALSE(invoker->IsPlaying());
    EXPECT_EQ(Log(), (std::vector<std::string>{"OnFinished", "OnScenarioEnd"}));
    EXPECT_FALSE(invoker->IsVisible());
    EXPECT_TRUE(invoker->GetNoInput());
    EXPECT_TRUE(Filter().IsAllowed(other)) << "the restriction is lifted";
    EXPECT_TRUE(invoker->IsAlreadyPlayed());
    EXPECT_FALSE(invoker->IsInFlight(remaining));
}

TEST_F(CutsceneTest, RemadeGraphicsReadTheStepsAgainWithoutListingAnyTwice)
{
    MakeInvoker(2);
    invoker->m_StepsCount = 10;
    invoker->SetWidth(5.0f);
    // Graphics made and made again (as around a change of language): each time the invoker is sized to the
    // screen again and reads its steps afresh.
    h->CreateGraphics();
    h->ReleaseGraphics();
    h->CreateGraphics();
    EXPECT_EQ(invoker->GetStepListSize(), 2u);
    EXPECT_GT(invoker->GetWidth(), 5.0f);
    invoker->Play();
    EXPECT_EQ(invoker->m_StepsCount, 2u);
    Frame(2.1f);
    EXPECT_FALSE(invoker->IsPlaying());
    const std::vector<std::string> log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("OnScenarioPlay")), 2);
}

TEST_F(CutsceneTest, TheDefaultStepsCountPlaysOnlyTheFirstStep)
{
    MakeInvoker(2);
    invoker->m_StepsCount = 1;
    invoker->Play();
    Frame(1.1f);
    EXPECT_FALSE(invoker->IsPlaying());
    EXPECT_FALSE(steps[1]->IsPlaying());
}

TEST_F(CutsceneTest, ClicksStepForwardOnlyWithTheLeftButtonOrATouch)
{
    MakeInvoker(3);
    invoker->m_StepForwardOnScenarioEnd = false;
    invoker->Play();
    const vec2 at{10.0f, 10.0f};
    invoker->HandleMouseClick(CWidget::kClickRight, &at);
    invoker->HandleMouseClick(CWidget::kClickMiddle, &at);
    EXPECT_EQ(Playing(), 0);
    invoker->HandleMouseClick(CWidget::kClickLeft, &at);
    EXPECT_EQ(Playing(), 1) << "the running step is finished and the next starts";
    EXPECT_FALSE(steps[0]->IsPlaying());
    invoker->HandleMouseClick(CWidget::kClickTouch, &at);
    EXPECT_EQ(Playing(), 2);

    // A step's end without "Step Forward On Scenario End" does not step.
    Frame(1.1f);
    EXPECT_TRUE(invoker->IsPlaying());
    invoker->HandleMouseClick(CWidget::kClickLeft, &at);
    EXPECT_FALSE(invoker->IsPlaying());

    // With neither clicks nor ends stepping, only a skip ends it.
    invoker->m_StepForwardOnClick = false;
    invoker->Play();
    invoker->HandleMouseClick(CWidget::kClickLeft, &at);
    Frame(1.1f);
    EXPECT_TRUE(invoker->IsPlaying());
    invoker->FinishFlight();
    EXPECT_FALSE(invoker->IsPlaying());
}

TEST_F(CutsceneTest, TheSkipButtonEndsEveryStepAndIsUnwiredAfterwards)
{
    MakeInvoker(3);
    auto button = MakeAs<CWidget>("CWidget", "Skip", scene);
    button->Hide();
    invoker->m_CustomSkipButton = reference_ptr<CWidget>(button);
    invoker->Play();
    EXPECT_TRUE(button->IsVisible());
    EXPECT_TRUE(Filter().IsAllowed(button)) << "the skip button stays clickable";
    EXPECT_FALSE(Filter().IsAllowed(other));

    ExecutionLog().clear();
    const vec2 at{1.0f, 1.0f};
    button->HandleMouseClick(CWidget::kClickLeft, &at);
    EXPECT_FALSE(invoker->IsPlaying());
    EXPECT_EQ(Playing(), -1);
    const std::vector<std::string> log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "OnSkip");
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnFinished"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnStepForward"), 2);
    EXPECT_FALSE(button->IsVisible());
    EXPECT_TRUE(Filter().IsAllowed(other));

    // The button's click no longer reaches the invoker.
    invoker->m_ShowSkip = false;
    invoker->Play();
    EXPECT_FALSE(button->IsVisible()) << "\"Show skip\" off leaves the button hidden";
    button->HandleMouseClick(CWidget::kClickLeft, &at);
    EXPECT_TRUE(invoker->IsPlaying());

    // A skip while nothing plays still runs "OnSkip".
    invoker->SkipCutscene();
    ExecutionLog().clear();
    invoker->SkipCutscene();
    EXPECT_EQ(Log(), std::vector<std::string>{"OnSkip"});
}

TEST_F(CutsceneTest, TheInvokerSitsUnderTheCutsceneParentWhilePlayingAndReturnsAfterwards)
{
    MakeInvoker(1);
    auto hud = Make("CHierarchyObject", "HUD");
    auto parent = Make("CWidget", "CutsceneParent", hud);
    auto room = std::make_shared<SCutsceneHudRoom>();
    room->hud = hud;
    room->parent = parent;
    InstallLogicHud(room);
    invoker->Play();
    EXPECT_EQ(invoker->GetParentObject(), parent);
    EXPECT_EQ(room->shown, 1);
    EXPECT_EQ(room->hints, std::vector<bool>{false});
    invoker->SkipCutscene();
    EXPECT_EQ(invoker->GetParentObject(), scene);
    EXPECT_EQ(room->hints, (std::vector<bool>{false, true}));
}

std::vector<std::string> g_warnings;
void RecordWarnings(const void*, int level, const char*, int, const char* function, const char*)
{
    if (level == LOG_WARNING)
        g_warnings.push_back(function);
}

TEST_F(CutsceneTest, AStepThatNoLongerResolvesIsSkippedWithAWarningInsteadOfHoldingTheCutscene)
{
    MakeInvoker(3);
    // The second step's target goes away before it is reached.
    h->DeleteObject(steps[1]);
    g_warnings.clear();
    LogSinkFn previous = SetLogSink(&RecordWarnings);
    invoker->Play();
    Frame(1.1f);
    SetLogSink(previous);
    EXPECT_TRUE(invoker->IsPlaying());
    EXPECT_EQ(invoker->GetCurrentStep(), 2);
    EXPECT_TRUE(steps[2]->IsPlaying());
    EXPECT_EQ(g_warnings, std::vector<std::string>{"CCutsceneInvoker::Update"});
    Frame(1.1f);
    EXPECT_FALSE(invoker->IsPlaying());
    EXPECT_TRUE(Filter().IsAllowed(other));
}

TEST_F(CutsceneTest, AnEmptyStepListWaitsForAClick)
{
    MakeInvoker(0);
    invoker->Play();
    Frame(1.0f);
    EXPECT_TRUE(invoker->IsPlaying());
    const vec2 at{1.0f, 1.0f};
    invoker->HandleMouseClick(CWidget::kClickLeft, &at);
    EXPECT_FALSE(invoker->IsPlaying());
}

TEST_F(CutsceneTest, LoopedStepsWaitForAClickThatStopsTheirLooping)
{
    MakeInvoker(3, "CCutsceneInvokerLooped");
    steps[1]->SetAutoLoop(true);
    invoker->Play();
    const vec2 at{1.0f, 1.0f};
    // A click on the plain first step passes over the looping second one too.
    invoker->HandleMouseClick(CWidget::kClickLeft, &at);
    EXPECT_EQ(invoker->GetCurrentStep(), 2);
    EXPECT_FALSE(steps[1]->IsAutoLoop());

    // Without stepping clicks, a click only ends the loop; the step then ends by itself and moves on.
    invoker->SkipCutscene();
    steps[1]->SetAutoLoop(true);
    invoker->m_StepForwardOnClick = false;
    invoker->Play();
    Frame(1.05f);
    EXPECT_EQ(invoker->GetCurrentStep(), 1);
    Frame(1.5f);
    EXPECT_EQ(invoker->GetCurrentStep(), 1) << "the loop holds the step";
    invoker->HandleMouseClick(CWidget::kClickLeft, &at);
    EXPECT_FALSE(steps[1]->IsAutoLoop());
    Frame(1.0f);
    EXPECT_EQ(invoker->GetCurrentStep(), 2);

    // A skip clears every loop first, so it cannot hang on one.
    steps[1]->SetAutoLoop(true);
    invoker->Play();
    invoker->SkipCutscene();
    EXPECT_FALSE(invoker->IsPlaying());
    EXPECT_FALSE(steps[1]->IsAutoLoop());
}

TEST_F(CutsceneTest, TheCutsceneActionAnswersByItsTargetsKind)
{
    MakeInvoker(1);
    auto action = MakeAs<CInvokeCutsceneAction>("CInvokeCutsceneAction", "Invoke");

    // A scenario plays; with a HUD its bars show and hide at the scenario's end.
    auto scenario = Scenario("Alone", 1.0f);
    action->m_Target = reference_ptr<IHierarchyObject>(scenario);
    EXPECT_TRUE(action->Fire());
    EXPECT_TRUE(scenario->IsPlaying());

    // A cutscene invoker starts (the mended answer: true, since something started).
    action->m_Target = reference_ptr<IHierarchyObject>(invoker);
    EXPECT_TRUE(action->Fire());
    EXPECT_TRUE(invoker->IsPlaying());
    invoker->SkipCutscene();

    // A switcher switches.
    auto switcher = MakeAs<CHierarchySwitcher>("CHierarchySwitcher", "Switcher");
    action->m_Target = reference_ptr<IHierarchyObject>(switcher);
    EXPECT_TRUE(action->Fire());
    EXPECT_TRUE(switcher->IsActive());

    // A plain object, or a target that is gone: nothing, false.
    action->m_Target = reference_ptr<IHierarchyObject>(Make("CHierarchyObject", "Plain"));
    EXPECT_FALSE(action->Fire());
    action->m_Target = reference_ptr<IHierarchyObject>();
    EXPECT_FALSE(action->Fire());

    // In probe mode a live target is a hit.
    action->m_Target = reference_ptr<IHierarchyObject>(scenario);
    SetHintProbeMode(true);
    ClearStaticMap();
    EXPECT_TRUE(action->Fire());
    EXPECT_TRUE(IsHintProbeHit());
    ClearStaticMap();
    action->m_Target = reference_ptr<IHierarchyObject>();
    EXPECT_TRUE(action->Fire()) << "a dangling target falls back to the probe execution";
    EXPECT_FALSE(IsHintProbeHit());
}

TEST_F(CutsceneTest, AScenarioTargetShowsTheBarsUntilItsEnd)
{
    auto hud = MakeAs<CFakeHud>("CFakeHud", "HUD");
    auto room = std::make_shared<SCutsceneHudRoom>();
    room->hud = hud;
    InstallLogicHud(room);
    auto scenario = Scenario("Bars", 1.0f);
    auto action = MakeAs<CInvokeCutsceneAction>("CInvokeCutsceneAction", "Invoke");
    action->m_Target = reference_ptr<IHierarchyObject>(scenario);
    EXPECT_TRUE(action->Fire());
    EXPECT_EQ(room->shown, 1);
    EXPECT_EQ(hud->hidden, 0);
    Frame(1.1f);
    EXPECT_EQ(hud->hidden, 1) << "the bars go when the scenario ends";
}

// ---- soundtrack copies -----------------------------------------------------------------------------------

class SoundtrackTest : public ::testing::Test {
protected:
    TestEngine engine;
    TempDir home;
    std::string oldHome, oldConfig;

    void SetUp() override
    {
        const char* h = std::getenv("HOME");
        const char* c = std::getenv("XDG_CONFIG_HOME");
        oldHome = h ? h : "";
        oldConfig = c ? c : "";
        setenv("HOME", home.Path().string().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home.Path() / "config").string().c_str(), 1);
        std::filesystem::create_directories(home.Path() / "Desktop");
        std::filesystem::create_directories(home.Path() / "Documents");
        std::filesystem::create_directories(home.Path() / "config");
        WriteFile((home.Path() / "config" / "user-dirs.dirs").string(),
                  "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
        // The game's files are known by their bare names, wherever they lie in the pack.
        std::filesystem::create_directories(engine.Dir().Path() / "staging" / "Game" / "music");
        engine.Start({{"music/theme.ogg", "OggS soundtrack bytes"}});
        if (HasFatalFailure())
            return;
        static const bool ready = [] {
            CSaveSoundtrackAction::GetStaticClass();
            return true;
        }();
        (void)ready;
    }
    void TearDown() override
    {
        engine.Stop();
        setenv("HOME", oldHome.c_str(), 1);
        if (oldConfig.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    }
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(SoundtrackTest, CopiesLandUnderABareNameInTheChosenFolder)
{
    struct Case {
        const char* what;
        const char* file;
        const char* custom;
        bool desktop;
        bool result;
        const char* written; // below HOME
    };
    const Case cases[] = {
        {"custom name on the desktop", "theme.ogg", "Theme", true, true, "Desktop/Theme.ogg"},
        {"own name in the documents", "theme.ogg", "", false, true, "Documents/theme.ogg"},
        {"folder parts of the custom name are dropped", "theme.ogg", "../../Escape", false, true,
         "Documents/Escape.ogg"},
        {"an absolute custom name is dropped to its name", "theme.ogg", "/tmp/Abs", true, true,
         "Desktop/Abs.ogg"},
        {"a missing source", "none.ogg", "X", true, false, nullptr},
        {"no source named", "", "X", true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSaveSoundtrackAction action;
        action.m_SoundtrackFile = c.file;
        action.m_CustomFileName = c.custom;
        action.m_SaveToDesktop = c.desktop;
        EXPECT_EQ(action.Execute(), c.result);
        if (c.written) {
            EXPECT_EQ(Read(home.Path() / c.written), "OggS soundtrack bytes");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(home.Path().parent_path() / "Escape.ogg"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/Abs.ogg"));
}

TEST_F(SoundtrackTest, NamesThatLeaveNoFileNameWriteNothing)
{
    std::shared_ptr<IFileSystem> files = GetEngine()->GetFileSystem();
    for (const char* name : {"..", ".", "folder/", "a/.."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files->CopyToDocuments("theme.ogg", name));
        EXPECT_FALSE(files->CopyToDesktop("theme.ogg", name));
    }
    EXPECT_FALSE(std::filesystem::exists(home.Path() / "theme.ogg"));
}

} // namespace
