// The demo played by the fast-forward alone, through the real shell and headless: after the main menu's
// Start, a seeded run carries out one hint step after another, each of which changes the story (the places,
// the elements' states, the items, the glowworm round and its slots, the padlock's minigame, the
// workbench's hidden-object round and its finds, the open close-up), until the lantern is lit and its ending
// has finished the game; the same seed plays the same steps again; and F3 of a cheat profile starts the
// same play, with pictures, until the lantern is lit and its ending plays.
#include "demo_fixture.h"

#include "game/diary/achievement.h"
#include "game/hud/hint_random.h"
#include "game/hud/hint_steps.h"
#include "game/hud/zoom_switcher.h"
#include "game/items/item_ho.h"
#include "game/items/item_ho_game.h"
#include "game/items/item_v2.h"
#include "game/items/item_v2_owner.h"
#include "game/scene/game_map.h"
#include "hierarchy/hierarchy_lists.h"
#include "logic/cutscene_invoker.h"
#include "minigames/framework/minigame_object.h"
#include "platform/win32/win32_window.h"
#include "profiles/profile_manager.h"
#include "project/achievements.h"
#include "project/project_hints.h"
#include "scenario/hierarchy_switcher.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

using namespace Tovik;

namespace {

constexpr int kSeed = 4242;
// Far more steps than the story has: a run that needs them has lost its way.
constexpr int kStepLimit = 200;

using DemoFastForwardTest = DemoTest::DemoFixture;

// What one step of the story may change, written out: the current place, a switcher gone through and the
// place it leads to, every element's state and whether it is seen, the cutscenes played, every item's state,
// every minigame's state and the pieces it shows, the open close-up and pop-up and the new-object window.
std::string StoryDigest(const DemoFastForwardTest& test)
{
    std::ostringstream out;
    const SSwitchRequest& request = test.Project()->GetSwitchRequest();
    out << "at " << test.CurrentNode() << " on the way to "
        << (request.target ? request.target->GetName() : "-") << ' ' << test.Project()->IsSwitching() << '\n';
    for (const auto& weak : test.Project()->GetActiveMapSwitchers())
        if (std::shared_ptr<CHierarchySwitcher> switcher = weak.lock(); switcher && switcher->IsActive())
            out << "going through " << switcher->GetName() << '\n';
    for (const char* place : {"Garden", "Shed", "Workbench", "Padlock", "LanternCage"}) {
        std::shared_ptr<CHierarchy> map = test.MapOf(place);
        if (!map)
            continue;
        out << place << '\n';
        auto elements = map->FindObjectsOfClass(CActiveElement::GetStaticClass());
        for (uint32_t i = 0; elements && i < elements->Count(); ++i)
            if (auto element = CastByClassDescriptor<CActiveElement>(elements->GetObjectAt(i)))
                out << element->GetName() << ' ' << element->GetCurrentState() << ' '
                    << element->IsVisibleInTree() << '\n';
        auto cutscenes = map->FindObjectsOfClass(CCutsceneInvoker::GetStaticClass());
        for (uint32_t i = 0; cutscenes && i < cutscenes->Count(); ++i)
            if (auto cutscene = CastByClassDescriptor<CCutsceneInvoker>(cutscenes->GetObjectAt(i)))
                out << cutscene->GetName() << " played " << cutscene->IsAlreadyPlayed() << '\n';
        auto rounds = map->FindObjectsOfClass(CIHOSInstance::GetStaticClass());
        for (uint32_t i = 0; rounds && i < rounds->Count(); ++i)
            if (auto round = CastByClassDescriptor<CIHOSInstance>(rounds->GetObjectAt(i)))
                out << round->GetName() << " running " << round->IsRunning() << " finished "
                    << round->IsFinished() << '\n';
        auto hoRounds = map->FindObjectsOfClass(CHOInstance::GetStaticClass());
        for (uint32_t i = 0; hoRounds && i < hoRounds->Count(); ++i)
            if (auto round = CastByClassDescriptor<CHOInstance>(hoRounds->GetObjectAt(i)))
                out << round->GetName() << " running " << round->IsRunning() << " found "
                    << round->GetFoundItems() << '\n';
        auto things = map->FindObjectsOfClass(CHOItemBase::GetStaticClass());
        for (uint32_t i = 0; things && i < things->Count(); ++i)
            if (auto thing = CastByClassDescriptor<CHOItemBase>(things->GetObjectAt(i)))
                out << thing->GetName() << " found " << thing->IsFound() << '\n';
        auto slots = map->FindObjectsOfClass(CIHOSItemSlot::GetStaticClass());
        for (uint32_t i = 0; slots && i < slots->Count(); ++i)
            if (auto slot = CastByClassDescriptor<CIHOSItemSlot>(slots->GetObjectAt(i)))
                out << "slot " << slot->GetParent()->GetName() << " holds " << slot->HasInstance() << '\n';
        auto pickups = map->FindObjectsOfClass(CItemV2Pickup::GetStaticClass());
        for (uint32_t i = 0; pickups && i < pickups->Count(); ++i)
            if (auto pickup = CastByClassDescriptor<CItemV2Pickup>(pickups->GetObjectAt(i)))
                out << pickup->GetName() << ' ' << pickup->HasInstance() << ' ' << pickup->IsVisibleInTree()
                    << '\n';
        auto games = map->FindObjectsOfClass(CBaseMinigame::GetStaticClass());
        for (uint32_t i = 0; games && i < games->Count(); ++i)
            if (auto game = CastByClassDescriptor<CBaseMinigame>(games->GetObjectAt(i)))
                out << game->GetName() << " active " << game->IsActive() << " finished " << game->IsFinished()
                    << '\n';
        auto pieces = map->FindObjectsOfClass(CMinigameObject::GetStaticClass());
        for (uint32_t i = 0; pieces && i < pieces->Count(); ++i)
            if (auto piece = CastByClassDescriptor<CMinigameObject>(pieces->GetObjectAt(i)))
                out << piece->GetParent()->GetName() << '.' << piece->GetName() << ' '
                    << piece->IsVisibleInTree() << '\n';
        auto items = map->FindObjectsOfClass(CItem::GetStaticClass());
        for (uint32_t i = 0; items && i < items->Count(); ++i)
            if (auto item = CastByClassDescriptor<CItem>(items->GetObjectAt(i)))
                out << item->GetName() << ' ' << item->GetObjectState() << '\n';
    }
    if (std::shared_ptr<CZoomScene> scene = test.ZoomScene()) {
        std::shared_ptr<CZoomContent> content = scene->GetContent();
        out << "zoom " << (content ? content->GetName() : "-") << '\n';
    }
    if (auto note = test.PopUpNode())
        out << "pop-up " << note->IsVisibleInTree() << '\n';
    if (auto window = test.InHud<CNewObjectPanel>("NewObject"))
        out << "new object " << window->IsShown() << '\n';
    return out.str();
}

// The step the fast-forward took last: its kind and the full names of the objects it names. The project's
// own description names objects by their identifiers, which objects made at run time draw afresh in every
// run, so the runs are compared by names.
std::string DescribeStep(const std::shared_ptr<IProjectHints>& hints)
{
    auto game = std::dynamic_pointer_cast<CGameProjectHints>(hints);
    std::shared_ptr<SHintData> last = game ? game->GetLastPerformed() : nullptr;
    if (!last)
        return "-";
    const SHintData& r = *last;
    std::string out = std::to_string(r.kind);
    // An item instance is made at run time under a name of its own: it is named by its definition.
    if (r.itemInstance)
        if (std::shared_ptr<CItemV2Def> definition = r.itemInstance->GetDefinition())
            out += " an instance of " + definition->GetFullName();
    for (const std::shared_ptr<CHierarchyObject>& object :
         {std::shared_ptr<CHierarchyObject>(r.item), std::shared_ptr<CHierarchyObject>(r.pickUpObject),
          std::shared_ptr<CHierarchyObject>(r.target), std::shared_ptr<CHierarchyObject>(r.minigame),
          r.hoInstance, r.hoObject, std::shared_ptr<CHierarchyObject>(r.gameMap),
          std::shared_ptr<CHierarchyObject>(r.zoomSwitcher),
          std::shared_ptr<CHierarchyObject>(r.hierarchySwitcher)})
        if (object)
            out += ' ' + object->GetFullName();
    return out;
}

struct SPlayed {
    std::vector<std::string> steps;
    // The steps after which the story was as before, and those after which the search found nothing or the
    // same step again.
    std::vector<std::string> unchanged;
    std::vector<std::string> fruitless;
    bool lit = false;
    bool ended = false;
    // A tutorial step showed on some frame of the run (the run holds them back).
    bool tutorialShown = false;
};

// From the main menu: Start, then the seeded fast-forward, frame after frame, until the lantern is lit and
// the run has ended by itself.
SPlayed PlayByItself(DemoFastForwardTest& test)
{
    SPlayed played;
    test.EnterTheGarden();
    if (test.CurrentNode() != "Garden")
        return played;
    std::shared_ptr<CProject> project = test.Project();
    SetHintRandomSeed(kSeed);
    project->StartSeededPlay(kStepLimit);
    int steps = project->GetFastForwardStepCount();
    // A step's effect may take frames (a switch fades out first): each step is judged by the story in the
    // frames until the next step is taken, or until the run has ended.
    std::string beforeStep;
    std::string pending;
    bool changed = false;
    for (int frame = 0; frame < 20000 && project->IsFastForwarding(); ++frame) {
        const std::string before = StoryDigest(test);
        test.Play(1.0 / 60);
        played.tutorialShown = played.tutorialShown || CTutorialObject::IsAnyTutorialActive();
        const std::string after = StoryDigest(test);
        if (project->GetFastForwardStepCount() == steps) {
            changed = changed || after != beforeStep;
            continue;
        }
        steps = project->GetFastForwardStepCount();
        if (!pending.empty() && !changed && before == beforeStep)
            played.unchanged.push_back(pending);
        pending.clear();
        if (played.lit)
            continue;
        const std::string step = DescribeStep(FindProjectHints());
        if (project->GetFastForwardFailureCount() > 0) {
            played.fruitless.push_back(std::to_string(steps) + ": " + step);
            continue;
        }
        played.steps.push_back(step);
        beforeStep = before;
        changed = after != before;
        pending = std::to_string(steps) + ": " + step;
        played.lit = test.Lantern() && test.Lantern()->GetCurrentState() == "Lit";
    }
    if (!pending.empty() && !changed && StoryDigest(test) == beforeStep)
        played.unchanged.push_back(pending);
    played.ended = !project->IsFastForwarding();
    return played;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + '\n';
    return text;
}

TEST_F(DemoFastForwardTest, TheSeededFastForwardPlaysFromStartToTheLitLanternAndTheSameSeedPlaysTheSameSteps)
{
    const SPlayed first = PlayByItself(*this);
    EXPECT_TRUE(first.lit) << "steps taken:\n"
                           << Lines(first.steps) << "the story at the end:\n"
                           << StoryDigest(*this);
    EXPECT_TRUE(first.ended) << "the run ends by itself once nothing is left to do";
    EXPECT_EQ(Lines(first.unchanged), "") << "steps taken:\n" << Lines(first.steps);
    EXPECT_EQ(Lines(first.fruitless), "") << "steps taken:\n" << Lines(first.steps);
    // The story's steps, each one taken: the key, the door, the padlocked toolbox and its minigame, the
    // matches, the shed and its jar, the flowerbed, the jar held open there, the glowworms, the jar of
    // glowworms on the shed's hook, the workbench, its twelve things and the way back, the candle into the
    // cage over the lantern and its minigame, the lantern and the matches.
    EXPECT_GE(first.steps.size(), 30u) << Lines(first.steps);
    // The way into the padlock's minigame is a step of its own (a minigame switcher's), and so is the
    // minigame in play, which the run solves through the minigame's own step.
    const auto startsWith = [](const std::string& step, const std::string& head) {
        return step.rfind(head, 0) == 0;
    };
    EXPECT_EQ(std::count_if(first.steps.begin(), first.steps.end(),
                            [&](const std::string& step) {
                                return startsWith(step, std::to_string(SHintData::MinigameSwitcher) + " ") &&
                                       step.find("Padlock") != std::string::npos;
                            }),
              1)
        << Lines(first.steps);
    EXPECT_EQ(std::count_if(first.steps.begin(), first.steps.end(),
                            [&](const std::string& step) {
                                return startsWith(step, std::to_string(SHintData::Minigame) + " ") &&
                                       step.find("Padlock") != std::string::npos;
                            }),
              1)
        << Lines(first.steps);
    // The lantern's cage the same: the way into its minigame and the minigame in play, one step each.
    for (int kind : {int(SHintData::MinigameSwitcher), int(SHintData::Minigame)})
        EXPECT_EQ(std::count_if(first.steps.begin(), first.steps.end(),
                                [&](const std::string& step) {
                                    return startsWith(step, std::to_string(kind) + " ") &&
                                           step.find("Cage") != std::string::npos;
                                }),
                  1)
            << kind << "\n"
            << Lines(first.steps);
    ASSERT_TRUE(CageGame());
    EXPECT_TRUE(CageGame()->IsFinished());
    ASSERT_TRUE(PadlockGame());
    EXPECT_TRUE(PadlockGame()->IsFinished());
    EXPECT_FALSE(LockedToolbox()->IsVisibleInTree());
    ASSERT_TRUE(Key() && Item("Candle") && Item("Matches"));
    EXPECT_EQ(Door()->GetCurrentState(), "Open");
    // The round lies in the flowerbed's close-up, wherever the close-up lies now.
    auto round = ByGuid<CIHOSInstance>("7002:1:1:0:0:0:0:0:0:7:30");
    ASSERT_TRUE(round);
    EXPECT_TRUE(round->IsFinished());
    auto darkness = InShed<CWidget>("Darkness");
    ASSERT_TRUE(darkness);
    EXPECT_FALSE(darkness->IsVisible()) << "the jar of glowworms on the hook lit the shed";
    // The glowworms lie on one another: a player takes them from the top, the fast-forward may take the
    // round's final one first, which ends the round at once.
    EXPECT_GE(
        std::count_if(first.steps.begin(), first.steps.end(),
                      [](const std::string& step) { return step == "11" || step.rfind("11 ", 0) == 0; }),
        1)
        << "a glowworm is found by a step of its own:\n"
        << Lines(first.steps);
    // Every thing on the workbench is found by a step of its own, and the round's reward is the candle.
    auto workbench = In<CHOInstance>("Workbench", "Workbench.WorkbenchScene.Workbench.Bench.Round");
    ASSERT_TRUE(workbench);
    EXPECT_TRUE(workbench->IsCompleted(false));
    EXPECT_EQ(std::count_if(first.steps.begin(), first.steps.end(),
                            [](const std::string& step) { return step.rfind("4 ", 0) == 0; }),
              12)
        << Lines(first.steps);
    ASSERT_EQ(CurrentNode(), "Garden") << Lines(first.steps);
    // The tutorial of the hint button, which the key in the bar brings, was held back and counts as done.
    EXPECT_FALSE(first.tutorialShown);
    ASSERT_TRUE(HintTutorial());
    EXPECT_TRUE(HintTutorial()->IsFinished());
    EXPECT_FALSE(HintTutorial()->IsShown());
    // The lit lantern's ending follows the run (which finishes what still plays out once it has nothing left
    // to do): the game is finished with the lantern's achievement and the closing plate is shown.
    auto plate = In<CWidget>("Garden", "Garden.GardenScene.EndPlate");
    ASSERT_TRUE(plate);
    for (int frame = 0; frame < 600 && !plate->IsVisibleInTree(); ++frame)
        Play(1.0 / 60);
    EXPECT_TRUE(plate->IsVisibleInTree()) << "the ending is over";
    std::shared_ptr<CProject_Achievements> achievements = Project()->GetAchievements();
    std::shared_ptr<CHierarchy> achievementMap = achievements ? achievements->GetAchievementMap() : nullptr;
    auto lanternLit = CastByClassDescriptor<CAchievement>(
        achievementMap ? achievementMap->FindObjectByPathNoCase("Container.LanternLit") : nullptr);
    ASSERT_TRUE(lanternLit);
    EXPECT_TRUE(lanternLit->IsCompleted());

    // Once more from a first run with the same seed, and once more with every object updated in every
    // frame: the update walk's passing by the objects at rest changes none of the steps.
    const auto playAgain = [this](bool passingByAtRest) {
        Close();
        for (const auto& entry : std::filesystem::directory_iterator(userData.Path()))
            std::filesystem::remove_all(entry.path());
        CHierarchyObject::SetPassingByAtRest(passingByAtRest);
        Make();
        Launch();
        EnterTheFirstName("Mira");
        Play(1.0);
        SPlayed again = PlayByItself(*this);
        CHierarchyObject::SetPassingByAtRest(true);
        return again;
    };
    for (bool passingByAtRest : {true, false}) {
        SCOPED_TRACE(passingByAtRest ? "passing resting objects by" : "every object updated");
        const SPlayed again = playAgain(passingByAtRest);
        EXPECT_TRUE(again.lit);
        EXPECT_EQ(Lines(again.steps), Lines(first.steps));
    }
}

} // namespace

// F3 in the garden lets the game play itself with its pictures, for a cheat profile only: a player's F3
// does nothing, a cheat profile's plays until the lantern is lit and then stops.
TEST_F(DemoFastForwardTest, F3OfACheatProfilePlaysTheGardenByItselfUntilTheLanternIsLit)
{
    using namespace Tovik::Win32;
    constexpr WParam kF3 = 0x72;
    auto pressF3 = [this] {
        PostWindowMessage(App().GetWindow(), MSG_KEYDOWN, kF3, 0);
        Play(0.05);
        PostWindowMessage(App().GetWindow(), MSG_KEYUP, kF3, 0);
        Play(0.05);
    };
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    pressF3();
    EXPECT_FALSE(Project()->IsFastForwarding()) << "not for a player";
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());

    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles);
    std::shared_ptr<IProfile> cheat = profiles->CreateProfile("zoqwunt");
    ASSERT_TRUE(cheat);
    profiles->SelectProfile(cheat);
    ASSERT_TRUE(IsCheatProfileActive());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    pressF3();
    ASSERT_TRUE(Project()->IsFastForwarding());
    EXPECT_TRUE(Project()->IsFastForwardingWithResources());
    for (int frame = 0; frame < 3000 && Project()->IsFastForwarding(); ++frame)
        Play(1.0 / 60);
    EXPECT_FALSE(Project()->IsFastForwarding()) << "the lit lantern stops the run";
    ASSERT_TRUE(Lantern());
    EXPECT_EQ(Lantern()->GetCurrentState(), "Lit");
    EXPECT_EQ(CurrentNode(), "Garden");
    // The ending follows (the run finishes what still plays out when it has nothing left to do).
    auto plate = In<CWidget>("Garden", "Garden.GardenScene.EndPlate");
    ASSERT_TRUE(plate);
    for (int frame = 0; frame < 600 && !plate->IsVisibleInTree(); ++frame)
        Play(1.0 / 60);
    EXPECT_TRUE(plate->IsVisibleInTree()) << "the ending is over";
}
