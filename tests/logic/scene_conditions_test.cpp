// Scene-object, widget and progress conditions: each answer with and without "Reverse", and what each
// answers when its target is unset, gone or of another class; the active test of logic objects inside a
// zoom, the compared states, and the editor notice of the active-element condition.
#include "logic_fixture.h"

#include "logic/conditions/scene_conditions.h"
#include "logic/logic_game.h"
#include "logic/logic_project.h"
#include "logic/logic_services.h"
#include "reflection/class_binder.h"
#include "reflection/property.h"
#include "widgets/check_box.h"
#include "widgets/slider.h"
#include "widgets/toggle_button.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace Tovik;
using namespace TovikTest;

namespace TovikTest {

// Stand-ins of classes that come with the game folder above this one (the diary, the tutorials, the
// zooms): the conditions know them by class name and read their fields through the reflection. A test
// binary that also registers the game's classes makes the real ones under these names, so the cases
// write the fields through the reflection too, never through a stand-in's type.
class CDiaryObjective : public CHierarchyObject {
    TOVIK_CLASS(CDiaryObjective, CHierarchyObject)
public:
    int state = 0;
};

// Derives from the widget class because the tutorial conditions are given a widget, which the
// cases also hide.
class CTutorialObject : public CWidget {
    TOVIK_CLASS(CTutorialObject, CWidget)
public:
    bool finished = false;
};

class CZoomContent : public CWidget {
    TOVIK_CLASS(CZoomContent, CWidget)
public:
    bool shown = false;
    // Starts above 0, so a new zoom does not count as finished until a test writes 0.
    int expiredCounter = 1;
};

// These bound names are the keys the cases pass to FindProperty, so the strings here and there
// must stay equal.
TOVIK_IMPLEMENT_CLASS(CZoomContent, 0)
{
    bind.Field("Shown", &CZoomContent::shown);
    bind.Field("Expired Counter", &CZoomContent::expiredCounter);
}

// Stand-ins of a hidden-object instance and of the project's location node.
class CHOInstance : public CHierarchyObject {
    TOVIK_CLASS(CHOInstance, CHierarchyObject)
};

class CProject_Location : public CHierarchyObject {
    TOVIK_CLASS(CProject_Location, CHierarchyObject)
};

// No fields to bind: the tests need these two only as objects of the right class name.
TOVIK_IMPLEMENT_CLASS(CHOInstance, 0) {}
TOVIK_IMPLEMENT_CLASS(CProject_Location, 0) {}

TOVIK_IMPLEMENT_CLASS(CDiaryObjective, 0)
{
    bind.Field("Stan zadania", &CDiaryObjective::state);
}

TOVIK_IMPLEMENT_CLASS(CTutorialObject, 0)
{
    bind.Field("Tutorial finished", &CTutorialObject::finished);
}

} // namespace TovikTest

namespace {

// The scene room as the conditions see it: active element states by object, and the answers a test sets.
struct SConditionScene : ILogicScene {
    // Keyed by raw pointer, which keeps no object alive. An entry should be erased before its
    // object is deleted, or a new object at the same address could inherit the state.
    std::map<CHierarchyObject*, std::string> states;
    // Answers 1 for active, 0 for inactive and -1 for an object the service does not know.
    std::function<int(const HierarchyObjectPtr&)> active;
    std::function<bool(const HierarchyObjectPtr&)> gameObject;
    std::function<bool(const std::shared_ptr<CHierarchy>&)> visited;

    bool GetElementState(const HierarchyObjectPtr& object, std::string& state) override
    {
        auto it = states.find(object.get());
        // An unknown object gives false and leaves the caller's string untouched, which differs
        // from a known object with an empty state.
        if (it == states.end())
            return false;
        state = it->second;
        return true;
    }
    int IsLogicObjectActive(const HierarchyObjectPtr& object) override
    {
        // With no callable set every object is unknown (-1), so the active condition falls back to
        // the widget's own input switch.
        return active ? active(object) : -1;
    }
    // The test for a set callable comes first because calling an empty std::function throws.
    bool IsGameObject(const HierarchyObjectPtr& object) override { return gameObject && gameObject(object); }
    bool IsMapVisited(const std::shared_ptr<CHierarchy>& map) override { return visited && visited(map); }
};

class SceneConditionsTest : public LogicTest {
protected:
    // Must stay declared above the reference that follows: members are initialised in order, and
    // that reference binds into this object.
    std::shared_ptr<SConditionScene> scene = std::make_shared<SConditionScene>();
    // Active element states answered by the scene room, by object.
    std::map<CHierarchyObject*, std::string>& states = scene->states;

    void SetUp() override
    {
        LogicTest::SetUp();
        // A function-local static, so the classes are registered once per process, by the first
        // test to get here. The GetStaticClass calls come before InitializeReflection so that it
        // finds the classes already known.
        static const bool ready = [] {
            CDiaryObjective::GetStaticClass();
            CTutorialObject::GetStaticClass();
            CZoomContent::GetStaticClass();
            CHOInstance::GetStaticClass();
            CProject_Location::GetStaticClass();
            return InitializeReflection();
        }();
        // A fatal failure in SetUp keeps the test body from running, so no case runs on a
        // reflection that did not start.
        ASSERT_TRUE(ready);
        InstallLogicScene(scene);
    }
    // The services are global and outlive a test, so each one a test here may install is taken out
    // again, also after a failed assertion. This comes before the base TearDown, while the fixture
    // is still whole.
    void TearDown() override
    {
        InstallLogicScene(nullptr);
        InstallLogicHud(nullptr);
        InstallLogicItems(nullptr);
        InstallLogicHiddenObjects(nullptr);
        InstallLogicMinigames(nullptr);
        SetLogicProjectLookup(nullptr);
        LogicTest::TearDown();
    }
    template <class C> std::shared_ptr<C> Cond(const std::string& className)
    {
        // The name picks the class that is made and C the type it is handed back as, so the two
        // must agree.
        return MakeAs<C>(className, "Condition");
    }
    // The element object the state service knows.
    HierarchyObjectPtr Element(const std::string& name, const std::string& state)
    {
        auto element = Make("CHierarchyObject", name);
        states[element.get()] = state;
        return element;
    }
};

// One condition: made with its question holding or failing, and its target object.
struct SMade {
    // Both are handed back so that the test can delete the target and put the question to the same
    // condition again.
    std::shared_ptr<CCondition> condition;
    HierarchyObjectPtr target;
};

// Runs each maker for the four pairs of holds and reverse, and asks twice each time: with the
// target alive, then with it deleted.
TEST_F(SceneConditionsTest, AnswersWithAndWithoutReverseAndWithoutTarget)
{
    // missingPasses: a missing target answers false (so the inverted condition passes) rather than
    // "Reverse" (never passes).
    struct Case {
        const char* name;
        // Called anew for each pair, since every round ends by deleting what it made.
        std::function<SMade(bool holds)> make;
        bool missingPasses;
    };
    const Case cases[] = {
        {"toggled",
         [&](bool holds) {
             auto button = MakeAs<CToggleButton>("CToggleButton", "Button");
             button->SetToggledSilently(holds);
             auto c = Cond<CIsToggledCondition>("CIsToggledCondition");
             c->m_ToggleButton = button;
             return SMade{c, button};
         },
         true},
        {"checkbox",
         [&](bool holds) {
             auto box = MakeAs<CCheckbox>("CCheckbox", "Box");
             box->SetCheckedSilently(holds);
             auto c = Cond<CIsCheckboxCheckedCondition>("CIsCheckboxCheckedCondition");
             c->m_Checkbox = box;
             return SMade{c, box};
         },
         true},
        {"slider",
         [&](bool holds) {
             auto slider = MakeAs<CSlider>("CSlider", "Slider");
             // The slider stays at 2 and the asked value moves: 2 holds, 3 fails.
             slider->FindProperty("Current state", "")->SetInt(2);
             auto c = Cond<CSliderPositionCondition>("CSliderPositionCondition");
             c->m_Slider = slider;
             c->m_SliderValue = holds ? 2 : 3;
             return SMade{c, slider};
         },
         true},
        {"tutorial active",
         [&](bool holds) {
             auto tutorial = MakeAs<CWidget>("CTutorialObject", "Tutorial");
             // A new tutorial widget is visible and so counts as active; hiding it is what makes
             // the question fail.
             if (!holds)
                 tutorial->Hide();
             auto c = Cond<CIsTutorialActiveCondition>("CIsTutorialActiveCondition");
             c->m_Tutorial = tutorial;
             return SMade{c, tutorial};
         },
         true},
        {"tutorial finished",
         [&](bool holds) {
             auto tutorial = Make("CTutorialObject", "Tutorial");
             // Written by property name, as the object may be of a class other than the one
             // declared above.
             tutorial->FindProperty("Tutorial finished", "")->SetBool(holds);
             auto c = Cond<CIsTutorialFinishedCondition>("CIsTutorialFinishedCondition");
             c->m_Tutorial = tutorial;
             return SMade{c, tutorial};
         },
         true},
        {"objective state",
         [&](bool holds) {
             auto objective = Make("CDiaryObjective", "Objective");
             // The objective stays in state 2, and the condition asks for 2 or for 1.
             objective->FindProperty("Stan zadania", "")->SetInt(2);
             auto c = Cond<CObjectiveStateCondition>("CObjectiveStateCondition");
             c->m_Target = objective;
             c->m_ObjectiveState = holds ? 2 : 1;
             return SMade{c, objective};
         },
         false},
        {"zoom shown",
         [&](bool holds) {
             auto zoom = Make("CZoomContent", "Zoom");
             zoom->FindProperty("Shown", "")->SetBool(holds);
             auto c = Cond<CZoomShownCondition>("CZoomShownCondition");
             c->m_Zoom = zoom;
             return SMade{c, zoom};
         },
         false},
        {"zoom finished",
         [&](bool holds) {
             // Finished once the counter is 0, also when it was 0 from the start.
             auto zoom = Make("CZoomContent", "Zoom");
             // A counter of 2 stands for a zoom still in use; 0 is the one value here that counts
             // as finished.
             zoom->FindProperty("Expired Counter", "")->SetInt(holds ? 0 : 2);
             auto c = Cond<CZoomFinishedCondition>("CZoomFinishedCondition");
             c->m_Zoom = zoom;
             return SMade{c, zoom};
         },
         false},
        {"cutscene played",
         [&](bool holds) {
             auto invoker = Make("CCutsceneInvoker", "Invoker");
             invoker->FindProperty("Already played", "")->SetBool(holds);
             auto c = Cond<CCutscenePlayedCondition>("CCutscenePlayedCondition");
             c->m_Cutscene = invoker;
             return SMade{c, invoker};
         },
         false},
        {"element state",
         [&](bool holds) {
             // The condition's state name is left at its default, "Default", so an element in
             // "Default" holds and one in "Open" fails.
             auto element = Element("Door", holds ? "Default" : "Open");
             auto c = Cond<CIsAEInStateCondition>("CIsAEInStateCondition");
             c->m_ActiveElement = element;
             return SMade{c, element};
         },
         false},
        {"plain widget active",
         [&](bool holds) {
             auto widget = MakeAs<CWidget>("CWidget", "Widget");
             // The scene room has no active callable here and answers -1, so the result comes from
             // the input switch: no input means not active.
             widget->SetNoInput(!holds);
             auto c = Cond<CIsActiveCondition>("CIsActiveCondition");
             c->m_Target = widget;
             return SMade{c, widget};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool holds : {true, false}) {
            for (bool reverse : {false, true}) {
                SCOPED_TRACE(std::string(holds ? "holds" : "fails") + (reverse ? ", reversed" : ""));
                SMade made = c.make(holds);
                made.condition->SetReversed(reverse);
                // The inequality works as an exclusive or: holds with reverse gives false, and
                // fails with reverse gives true.
                EXPECT_EQ(made.condition->Check(), holds != reverse);
                // The target deleted.
                states.erase(made.target.get());
                // The condition survives its target, so the check that follows shows what it
                // answers once its reference leads to nothing.
                h->DeleteObject(made.target);
                // Without reverse a missing target never passes. With reverse, "toggled" passes
                // (true && true) but "zoom shown" does not (true && false), as it refuses to
                // answer at all.
                EXPECT_EQ(made.condition->Check(), reverse && c.missingPasses);
                // All rounds share one hierarchy, so the condition is removed before the next is
                // made.
                h->DeleteObject(made.condition);
            }
        }
    }
}

TEST_F(SceneConditionsTest, TargetsOfAnotherClassOrNoneNeverAnswer)
{
    // Conditions whose targets come with other folders: a plain object under the key does not count.
    auto plain = Make("CHierarchyObject", "Plain");
    auto widget = MakeAs<CWidget>("CWidget", "Widget");
    // Names the condition class and its target field as text, so conditions of unrelated types run
    // through one loop. The flag means the same as in the test above.
    struct Case {
        const char* className;
        const char* field;
        HierarchyObjectPtr target;
        bool missingPasses;
    } cases[] = {
        {"CZoomShownCondition", "Zoom", plain, false},
        {"CZoomFinishedCondition", "Zoom", plain, false},
        {"CZoomCurrentlyOpenCondition", "Zoom", plain, false},
        {"CCutscenePlayedCondition", "Cutscene", plain, false},
        {"CMinigamePassedCondition", "Minigame", plain, false},
        {"CHOPassedCondition", "Ho instance", plain, false},
        {"CIsLocationVisitedCondition", "Location", plain, false},
        {"CObjectiveStateCondition", "Target", plain, false},
        {"CIsTutorialActiveCondition", "Tutorial", widget, true},
        {"CIsTutorialFinishedCondition", "Tutorial", widget, true},
        {"CIsAEInStateCondition", "Active Element", plain, false},
        {"CIsActiveCondition", "Target", nullptr, false},
        {"CIsToggledCondition", "Toggle button", widget, true},
        {"CIsCheckboxCheckedCondition", "Checkbox", widget, true},
        {"CSliderPositionCondition", "Slider", widget, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        // Held as the base condition, since only SetReversed, Check and the reflected field are
        // used.
        auto condition = MakeAs<CCondition>(c.className, "Condition");
        // Stops here if the class name is not registered, before the null pointer is used below.
        ASSERT_NE(condition, nullptr);
        for (bool reverse : {false, true}) {
            condition->SetReversed(reverse);
            // A guid carries no class, so the field can be pointed at an object of the wrong kind.
            // The row with a null target writes the null guid, which makes its first check the
            // same as the second.
            condition->FindProperty(c.field, "")->SetGuid(c.target ? *c.target->GetGuid() : GetNullGuid());
            EXPECT_EQ(condition->Check(), reverse && c.missingPasses) << "wrong class";
            // The same condition is emptied again, so the wrong class and no target at all are
            // shown to give the same answer.
            condition->FindProperty(c.field, "")->SetGuid(GetNullGuid());
            EXPECT_EQ(condition->Check(), reverse && c.missingPasses) << "unset";
        }
        h->DeleteObject(condition);
    }
}

TEST_F(SceneConditionsTest, StateNamesCompareExactly)
{
    auto element = Element("Door", "Default");
    auto inState = Cond<CIsAEInStateCondition>("CIsAEInStateCondition");
    inState->m_ActiveElement = element;
    // Pins the default state name, on which the "element state" case above relies.
    EXPECT_EQ(inState->m_StateName, "Default");
    EXPECT_TRUE(inState->Check());
    // Differs from the element's state by the case of one letter, which is enough to fail.
    inState->m_StateName = "default";
    EXPECT_FALSE(inState->Check());

    auto a = Element("A", "Open");
    auto b = Element("B", "Closed");
    auto compare = MakeAs<CCompareStatesCondition>("CCompareStatesCondition", "Compare");
    // A new comparison asks for equal states; the flag cleared below makes it ask for different
    // ones.
    EXPECT_TRUE(compare->m_Equal);
    compare->m_TargetA = a;
    compare->m_TargetB = b;
    // "Open" against "Closed" with equality asked: fails. The same pair passes once the flag is
    // cleared.
    EXPECT_FALSE(compare->Check());
    compare->m_Equal = false;
    EXPECT_TRUE(compare->Check());
    // Changes the state behind the condition's back: the next check must read it afresh, find
    // "Open" twice and fail, as a difference is still asked for.
    states[b.get()] = "Open";
    EXPECT_FALSE(compare->Check());
    // One target unset: never passes.
    compare->m_TargetB.Reset();
    // The flag still asks for a difference, yet a missing side does not count as one.
    EXPECT_FALSE(compare->Check());
    // Reversing does not help either: without both targets there is no answer to turn round.
    compare->SetReversed(true);
    EXPECT_FALSE(compare->Check());
}

// The condition should open the zoom for the length of its question and then put the override back
// as it was. The cases start from both override values, since a plain reset to false would pass
// the first alone.
TEST_F(SceneConditionsTest, GameObjectInAZoomIsJudgedAsIfTheZoomWereOpen)
{
    // The game objects and the zoom's display override come with their folders; the services stand in.
    auto zoom = MakeAs<CWidget>("CZoomContent", "Zoom");
    // Sits two levels below the zoom, inside "Box", so the zoom has to be found further up than
    // the direct parent.
    auto inZoom =
        MakeAs<CTestLogicObject>("CTestLogicObject", "InZoom", Make("CHierarchyObject", "Box", zoom));
    auto logic = MakeAs<CTestLogicObject>("CTestLogicObject", "Logic", zoom);
    struct SOverrides : ILogicHud {
        std::map<CHierarchyObject*, bool> shown;
        // Indexing the map adds a missing zoom as false, so a zoom nobody touched reads as not
        // overridden.
        bool GetZoomShownOverride(const HierarchyObjectPtr& z) override { return shown[z.get()]; }
        void SetZoomShownOverride(const HierarchyObjectPtr& z, bool on) override { shown[z.get()] = on; }
    };
    auto hud = std::make_shared<SOverrides>();
    InstallLogicHud(hud);
    // An alias into the installed service, so the test sees and sets the same values the condition
    // works on.
    std::map<CHierarchyObject*, bool>& overrides = hud->shown;
    // A game object is active only while its zoom shows.
    scene->active = [&](const HierarchyObjectPtr& object) {
        // Reads the override at the moment of asking, so the answer is 1 only if the condition has
        // switched it on before it asks.
        if (object == inZoom)
            return overrides[zoom.get()] ? 1 : 0;
        // The logic object is known but inactive (0); anything else is unknown (-1).
        return object == logic ? 0 : -1;
    };
    // Marks only this object as a game object, which is what brings the zoom override into play.
    scene->gameObject = [&](const HierarchyObjectPtr& object) { return object == inZoom; };

    auto active = Cond<CIsActiveCondition>("CIsActiveCondition");
    active->m_Target = inZoom;
    // Passes although the override is false before the call: the condition turned it on while
    // asking.
    EXPECT_TRUE(active->Check());
    // The override is off again, so the question leaves no trace on what is shown.
    EXPECT_FALSE(overrides[zoom.get()]);
    overrides[zoom.get()] = true;
    EXPECT_TRUE(active->Check());
    // An override that was on before the question must still be on after it.
    EXPECT_TRUE(overrides[zoom.get()]);

    // A logic object that is no game object gives its own answer, with the zoom left alone.
    overrides[zoom.get()] = false;
    active->m_Target = logic;
    // The service's 0 is taken as it stands: being inside a zoom changes nothing for an object
    // that is no game object.
    EXPECT_FALSE(active->Check());
    // A widget the service does not know falls back to its input switch.
    auto widget = MakeAs<CWidget>("CWidget", "Plain", zoom);
    active->m_Target = widget;
    // The service says -1, and the widget still takes input, so it counts as active even in a
    // closed zoom.
    EXPECT_TRUE(active->Check());
    widget->SetNoInput(true);
    EXPECT_FALSE(active->Check());
}

TEST_F(SceneConditionsTest, OpenZoomAndPassedSceneObjectsAskTheirServices)
{
    auto zoom = MakeAs<CWidget>("CZoomContent", "Zoom");
    auto open = Cond<CZoomCurrentlyOpenCondition>("CZoomCurrentlyOpenCondition");
    open->m_Zoom = zoom;
    // Without the zoom service the question cannot be asked.
    EXPECT_FALSE(open->Check());
    // Stays reversed to the end of the test, so the later expectations read the opposite of
    // visible.
    open->SetReversed(true);
    EXPECT_FALSE(open->Check());
    struct SZooms : ILogicHud {
        bool visible = true;
        // Ignores which zoom is asked about; the flag alone decides.
        bool IsZoomContentVisible(const HierarchyObjectPtr&) override { return visible; }
    };
    auto zooms = std::make_shared<SZooms>();
    InstallLogicHud(zooms);
    bool& visible = zooms->visible;
    // The zoom is visible and the condition reversed, so it fails. Before the service was
    // installed it failed for lack of an answer.
    EXPECT_FALSE(open->Check());
    visible = false;
    EXPECT_TRUE(open->Check());
}

TEST_F(SceneConditionsTest, RunningHiddenObjectInstanceNeverCountsAsPassed)
{
    auto first = Make("CHOInstance", "First");
    auto second = Make("CHOInstance", "Second");
    auto passed = Cond<CHOPassedCondition>("CHOPassedCondition");
    passed->m_HoInstance = first;
    // Without the hidden-object scenes nothing is passed; the inverted condition then passes.
    EXPECT_FALSE(passed->Check());
    // Reports every instance as passed, so a false answer below can come only from the running
    // instance.
    struct SScenes : ILogicHiddenObjects {
        HierarchyObjectPtr running;
        HierarchyObjectPtr GetRunningInstance() override { return running; }
        bool IsInstancePassed(const HierarchyObjectPtr&) override { return true; }
    };
    auto scenes = std::make_shared<SScenes>();
    InstallLogicHiddenObjects(scenes);
    HierarchyObjectPtr& running = scenes->running;
    running = first;
    // The instance is running, and that outweighs the service's report that it is passed.
    EXPECT_FALSE(passed->Check());
    running = second;
    // Another instance running does not matter; only the condition's own target is held back.
    EXPECT_TRUE(passed->Check());
    running = nullptr;
    EXPECT_TRUE(passed->Check());
    passed->SetReversed(true);
    // Passed and not running holds, so the reversed form fails.
    EXPECT_FALSE(passed->Check());
}

// Needs both a loaded map for the location and a visit to that map. A location whose map is not
// loaded gives no answer, so reverse cannot make it pass.
TEST_F(SceneConditionsTest, LocationIsVisitedOnlyOnceItsLoadedMapWasEntered)
{
    auto loaded = Make("CProject_Location", "Loaded");
    auto notLoaded = Make("CProject_Location", "NotLoaded");
    auto project = std::make_shared<CFakeLogicProject>();
    // Ties the project to one location and one map; the second location stays without a map.
    project->node = loaded;
    project->map = CHierarchy::Create(false);
    // The lookup holds the project by value and returns it for any object, so both locations are
    // looked up in the same project.
    SetLogicProjectLookup([project](const CHierarchyObject&) { return project; });
    bool visited = false;
    // Says yes for the project's own map alone, and reads the flag by reference so each case can
    // change it.
    scene->visited = [&](const std::shared_ptr<CHierarchy>& map) { return map == project->map && visited; };
    auto condition = Cond<CIsLocationVisitedCondition>("CIsLocationVisitedCondition");
    struct Case {
        HierarchyObjectPtr location;
        bool entered;
        bool reverse;
        // The loaded location, not entered and reversed, passes; the other one, reversed too, does
        // not, even with the flag set.
        bool passes;
    } cases[] = {
        {loaded, false, false, false},   {loaded, true, false, true},    {loaded, false, true, true},
        {notLoaded, true, false, false}, {notLoaded, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location->GetName() + (c.entered ? " entered" : "") + (c.reverse ? " reversed" : ""));
        condition->m_Location = c.location;
        condition->SetReversed(c.reverse);
        // Set after the condition is filled in but before Check, which asks the service at that
        // moment.
        visited = c.entered;
        EXPECT_EQ(condition->Check(), c.passes);
    }
    // The lookup goes first, so nothing can reach the map through it once the map is shut down.
    SetLogicProjectLookup(nullptr);
    project->map->Shutdown();
}

} // namespace
