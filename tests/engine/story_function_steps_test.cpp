// Every function a list can call (a CCallFunctionAction: a published function without arguments) on a story
// object of the demo and of the guide's game, played through the real shell: each function found by
// reflection on the classes of the objects of the story's maps is called by a CCallFunctionAction on a fresh
// copy of an object of the class (a clone beside it in its map), and the fields the save keeps of the copy
// are compared before and after. A call that changed them is a step, which asks a save; one that changed
// nothing asks none ("Show" of an object already shown). A switcher's switch is kept by the save of the
// switch it asks, and a cutscene's end asks its save by itself.
#include "demo_fixture.h"
#include "guide_player.h"

#include "game/hud/hud.h"
#include "game/hud/zoom_content.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/save_as_played.h"
#include "hierarchy/visible_object.h"
#include "logic/actions/custom_actions.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "project/save.h"
#include "reflection/cast.h"
#include "reflection/delegate.h"
#include "reflection/function_def.h"
#include "reflection/type_info.h"
#include "scenario/hierarchy_switcher.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace StoryFunctionStepsTest {

using namespace Tovik;

// One object of each class met in the story's maps, with its map, by the class's name.
struct SSample {
    std::shared_ptr<CHierarchy> map;
    HierarchyObjectPtr object;
};

// The maps of the places of the story's part, as its load made them: its locations, hidden-object scenes
// and minigames, not its HUD (the bar, the zoom scene, the diary: the game's own, not the story's).
std::vector<std::shared_ptr<CHierarchy>> StoryMaps(CProject& project)
{
    std::vector<std::shared_ptr<CHierarchy>> maps;
    HierarchyObjectPtr story = project.FindChild("Story");
    EXPECT_TRUE(story) << "the game's story part";
    std::vector<HierarchyObjectPtr> nodes;
    if (story)
        for (unsigned i = 0; i < story->GetChildCount(); ++i)
            nodes.push_back(story->GetChildObject(i));
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i]->GetClassName() == "CProject_HUD")
            continue;
        for (unsigned child = 0; child < nodes[i]->GetChildCount(); ++child)
            nodes.push_back(nodes[i]->GetChildObject(child));
        auto node = CastByClassDescriptor<CProject_Hierarchy>(nodes[i]);
        std::shared_ptr<CHierarchy> map = node ? project.GetNodeHierarchy(node) : nullptr;
        if (map && std::find(maps.begin(), maps.end(), map) == maps.end())
            maps.push_back(map);
    }
    return maps;
}

// The names of the functions of the class a CCallFunctionAction can call: those without arguments or a
// result, the most derived definition of each name, as its binding by name finds it.
std::vector<std::string> CallableFunctions(CHierarchyObject& object)
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    std::shared_ptr<CClassTypeInfo> cls = object.GetClass();
    for (unsigned i = 0; cls && i < cls->GetFunctionCount(); ++i) {
        std::shared_ptr<CFunctionDef> function = cls->GetFunction(i);
        if (!function || !seen.insert(function->GetName()).second)
            continue;
        Function<void()> call;
        object.BindFunction(function->GetName(), call);
        if (call.IsBound())
            names.push_back(function->GetName());
    }
    return names;
}

// The table of every function a list can call on the story's objects of the game being played, each
// called on a fresh copy of an object of its class.
void ExpectEachCallToAskASaveExactlyWhenItChangesWhatTheSaveKeeps(TovikTest::DemoPlayer& game)
{
    std::shared_ptr<CProject> project = game.Project();
    ASSERT_TRUE(project);
    // The HUD's scene, which the place the player stands in holds while it is played, is no part of it, but
    // for the place's close-ups shown in its zoom scene.
    HierarchyObjectPtr hudScene = CHUD::GetInstance();
    while (hudScene && hudScene->GetParentObject() && hudScene->GetParentObject()->GetParentObject())
        hudScene = hudScene->GetParentObject();
    const auto inTheHud = [&hudScene](HierarchyObjectPtr object) {
        for (; object; object = object->GetParentObject()) {
            if (CastByClassDescriptor<CZoomContent>(object))
                return false;
            if (object == hudScene)
                return true;
        }
        return false;
    };
    std::map<std::string, SSample> samples;
    for (const std::shared_ptr<CHierarchy>& map : StoryMaps(*project)) {
        std::vector<HierarchyObjectPtr> all;
        map->CollectObjects(all);
        for (const HierarchyObjectPtr& object : all) {
            if (object != map->GetRoot() && !inTheHud(object))
                samples.try_emplace(object->GetClassName(), SSample{map, object});
        }
    }
    ASSERT_GT(samples.size(), 20u) << "the story's maps hold objects of many classes";

    // A call on a fresh copy (the clone of the sample, beside it; a visible object tried shown and hidden),
    // through a CCallFunctionAction fired as a list fires it: whether it is a step of the story, and whether
    // it changed the fields the save keeps of the copy.
    struct SCall {
        bool step = false, changed = false, switchAsked = false;
    };
    const auto callOnACopy = [](const SSample& sample, const std::string& function, bool flipped,
                                SCall& out) {
        HierarchyObjectPtr copy = sample.map->Clone(sample.object, sample.object->GetParentObject());
        ASSERT_TRUE(copy) << "a copy of the sample";
        if (flipped) {
            auto visible = CastByClassDescriptor<CVisibleObject>(copy);
            visible->IsVisible() ? visible->Hide() : visible->MakeVisible();
        }
        auto call = CastByClassDescriptor<CCallFunctionAction>(
            sample.map->CreateObjectByClassName("StepProbe", "CCallFunctionAction", sample.map->GetRoot()));
        ASSERT_TRUE(call);
        call->m_Object = copy;
        call->m_Function = function;
        const std::vector<unsigned char> before = SaveObjectFieldsAsPlayed(*copy);
        EXPECT_TRUE(call->Fire()) << "the function is called";
        out.changed = SaveObjectFieldsAsPlayed(*copy) != before;
        out.step = call->IsStoryStep();
        // A switch asked for (the switcher activated, waiting for the game to take it) writes the save
        // itself, where it leads; the copy's is not taken.
        auto switcher = CastByClassDescriptor<CHierarchySwitcher>(copy);
        out.switchAsked = switcher && (switcher->GetObjectWord() & CHierarchySwitcher::kActive) != 0;
        if (switcher)
            switcher->SetObjectWord(switcher->GetObjectWord() & ~CHierarchySwitcher::kActive);
        sample.map->DeleteObject(call);
        sample.map->DeleteObject(copy);
    };
    std::vector<std::string> wrong;
    std::set<std::string> steps, none, switches, askedByItself;
    int calls = 0;
    for (const auto& [className, sample] : samples) {
        for (const std::string& function : CallableFunctions(*sample.object)) {
            const std::string name = className + "::" + function;
            SCOPED_TRACE(name);
            for (const bool flipped : {false, true}) {
                if (flipped && !CastByClassDescriptor<CVisibleObject>(sample.object))
                    break;
                SCall call;
                ASSERT_NO_FATAL_FAILURE(callOnACopy(sample, function, flipped, call));
                ++calls;
                (call.step ? steps : none).insert(name);
                if (call.switchAsked) {
                    switches.insert(name);
                    continue;
                }
                if (call.step == call.changed)
                    continue;
                // A function that asks the save by itself (a cutscene's end) needs no step: the call is made
                // again once no save is due.
                if (call.changed) {
                    project->GetSave().Write();
                    project->WaitForSaveJob();
                    ASSERT_FALSE(project->GetSave().IsPending());
                    ASSERT_NO_FATAL_FAILURE(callOnACopy(sample, function, flipped, call));
                    if (project->GetSave().IsPending()) {
                        askedByItself.insert(name);
                        continue;
                    }
                }
                wrong.push_back(name + (flipped ? " (visibility flipped)" : "") +
                                (call.changed ? ": changes what the save keeps and asks no save"
                                              : ": asks a save and changes nothing the save keeps"));
            }
        }
    }
    std::string list;
    for (const std::string& entry : wrong)
        list += "\n" + entry;
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << calls << " calls:" << list;
    // A shown object shown again is no step, and a hidden one shown is; a switcher's switch is kept by the
    // switch.
    EXPECT_GT(calls, 100);
    for (const char* both : {"CActiveElement::Show", "CActiveElement::Hide"}) {
        EXPECT_TRUE(steps.count(both)) << both << " of an element hidden or shown is a step";
        EXPECT_TRUE(none.count(both)) << both << " of an element already so is none";
    }
    EXPECT_TRUE(switches.count("CLocationSwitcher::SwitchToTarget"));
    EXPECT_TRUE(askedByItself.count("CCutsceneInvoker::DoStop"));
    // The game plays on after the calls.
    game.Play(0.5);
}

using StoryFunctionStepsOfTheGuide = GuideGame::GuideGameCase<>;

TEST_P(StoryFunctionStepsOfTheGuide, EachAsksASaveExactlyWhenItChangesWhatTheSaveKeeps)
{
    ClickAndWait(512, 380); // Start
    ASSERT_EQ(CurrentNode(), "Yard");
    ExpectEachCallToAskASaveExactlyWhenItChangesWhatTheSaveKeeps(*this);
}

INSTANTIATE_TEST_SUITE_P(BothMapForms, StoryFunctionStepsOfTheGuide, ::testing::Values("xml", "bin"));

using StoryFunctionStepsOfTheDemo = DemoTest::DemoFixture;

TEST_F(StoryFunctionStepsOfTheDemo, EachAsksASaveExactlyWhenItChangesWhatTheSaveKeeps)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    ExpectEachCallToAskASaveExactlyWhenItChangesWhatTheSaveKeeps(*this);
}

} // namespace StoryFunctionStepsTest
