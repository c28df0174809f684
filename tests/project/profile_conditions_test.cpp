// Tests of the profile, game-state and variable conditions and of the player-finished-game action over a
// real engine and profile manager: the answers for each profile value, the answers without a manager or a
// profile, the save slots with their backups, and the game variables' texts.
#include "profiles/profile_fixture.h"

#include "hierarchy/hierarchy.h"
#include "logic/conditions/profile_conditions.h"
#include "project/player_finished_game_action.h"

#include <gtest/gtest.h>

using namespace Tovik;
using TovikTest::ProfileEngineTest;

namespace {

// Builds condition and action objects by class name inside a live hierarchy, changes the current
// profile, the save files or the game variables, and checks what each object answers. Every test
// calls Start first, because Make needs the map that Start creates from the running engine.
// Current() is dereferenced only after a profile has been created. The conditions are not told
// about profile changes: the same object is checked again after each change and has to read the
// new state.
class ConditionsTest : public ProfileEngineTest {
protected:
    std::shared_ptr<CHierarchy> map;

    void Start(const std::string& variables = "{}")
    {
        StartEngine({}, variables);
        map = GetEngine()->CreateHierarchy(false);
    }
    void TearDown() override
    {
        // The map is null when a test never reached the end of Start. It comes from the engine, so
        // it is shut down and released before the base class tears the rest down.
        if (map)
            map->Shutdown();
        map.reset();
        ProfileEngineTest::TearDown();
    }
    template <class T> std::shared_ptr<T> Make(const std::string& className, bool reverse = false)
    {
        auto object =
            CastByClassDescriptor<T>(map->CreateObjectByClassName(className, className, map->GetRoot()));
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros need a function returning
        // void.
        EXPECT_TRUE(object) << className;
        // Make also builds the player-finished-game action, which is no condition; the inner cast
        // then gives null and the reverse flag is left out.
        if (object)
            if (auto condition = CastByClassDescriptor<CCondition>(object))
                condition->SetReversed(reverse);
        return object;
    }
    std::shared_ptr<CProfile> Current() const { return Manager()->GetCurrentCProfile(); }
};

} // namespace

TEST_F(ConditionsTest, DifficultyConditionsCompareTheCurrentProfilesLevel)
{
    Start();
    auto expert = Make<CIsExpertModeOn>("CIsExpertModeOn");
    auto above = Make<CIsDifficultyAboveCondition>("CIsDifficultyAboveCondition");
    auto below = Make<CIsDifficultyBelowCondition>("CIsDifficultyBelowCondition");
    above->m_DifficultyLevel = 1;
    below->m_DifficultyLevel = 1;
    Manager()->CreateProfile("Ann");
    struct Case {
        int difficulty;
        bool expert, above, below;
    };
    // Both thresholds are 1 and both comparisons are strict, so level 1 passes neither; the expert
    // check starts passing at level 2.
    for (const Case& c : {Case{0, false, false, true}, Case{1, false, false, false},
                          Case{2, true, true, false}, Case{3, true, true, false}}) {
        SCOPED_TRACE(c.difficulty);
        Current()->SetDifficulty(c.difficulty);
        EXPECT_EQ(expert->Check(), c.expert);
        EXPECT_EQ(above->Check(), c.above);
        EXPECT_EQ(below->Check(), c.below);
    }
}

TEST_F(ConditionsTest, WithoutAProfileTheProfileConditionsAnswerAsTheContractSays)
{
    Start();
    // The expert check never passes; the others answer false, so "Reverse" makes them pass.
    EXPECT_FALSE(Make<CIsExpertModeOn>("CIsExpertModeOn")->Check());
    // Reversing does not turn this answer round, unlike the six conditions in the loop below.
    EXPECT_FALSE(Make<CIsExpertModeOn>("CIsExpertModeOn", true)->Check());
    for (const char* name :
         {"CIsDifficultyAboveCondition", "CIsDifficultyBelowCondition", "CGameProgressCondition",
          "CCEContentEnabledCondition", "CExtrasEnabledCondition", "CSaveExistsCondition"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Make<CCondition>(name)->Check());
        EXPECT_TRUE(Make<CCondition>(name, true)->Check());
    }
    // The first run holds until a global profile exists, and also before there is a manager at all.
    auto firstRun = Make<CFirstRunCondition>("CFirstRunCondition");
    EXPECT_TRUE(firstRun->Check());
    // firstRun was made while a manager existed, so its Check has to cope with the manager going
    // away between two calls.
    CProfileManager::ReleaseInstance();
    EXPECT_TRUE(firstRun->Check());
    EXPECT_FALSE(Make<CIsExpertModeOn>("CIsExpertModeOn", true)->Check());
}

TEST_F(ConditionsTest, GameProgressComparesTheCounterOfThePartByTheMethod)
{
    Start();
    auto progress = Make<CGameProgressCondition>("CGameProgressCondition");
    Manager()->CreateProfile("Ann");
    // Two increments bring part 1's counter to 2, equal to the reference value set below.
    Current()->IncrementProgress(1);
    Current()->IncrementProgress(1);
    progress->m_ContentType = 1;
    progress->m_ReferenceValue = 2;
    // Indexed by compare method. With 2 against 2, methods 1, 2 and 3 accept equal values, while
    // 0, 4 and 5 refuse them.
    const bool expected[] = {false, true, true, true, false, false};
    for (int method = 0; method < 6; ++method) {
        SCOPED_TRACE(method);
        progress->m_CompareMethod = method;
        EXPECT_EQ(progress->Check(), expected[method]);
    }
    // Part 2 has no counter: it reads 0.
    progress->m_ContentType = 2;
    // Method 2 accepted equality above, so 0 against 0 passes.
    progress->m_CompareMethod = 2;
    progress->m_ReferenceValue = 0;
    EXPECT_TRUE(progress->Check());
}

TEST_F(ConditionsTest, ContentSwitchesFollowTheProfile)
{
    Start();
    auto ce = Make<CCEContentEnabledCondition>("CCEContentEnabledCondition");
    auto extras = Make<CExtrasEnabledCondition>("CExtrasEnabledCondition");
    Manager()->CreateProfile("Ann");
    EXPECT_FALSE(ce->Check());
    Current()->EnableCEContent();
    EXPECT_TRUE(ce->Check());
    // Checked after the CE switch went on, to show that one switch does not turn on the other.
    EXPECT_FALSE(extras->Check());
    Current()->EnableExtras();
    EXPECT_TRUE(extras->Check());
}

TEST_F(ConditionsTest, ASaveExistsWhenTheSlotOrItsBackupIsIntact)
{
    Start();
    auto exists = Make<CSaveExistsCondition>("CSaveExistsCondition");
    Manager()->CreateProfile("Ann");
    Manager()->CreateProfile("Bob");
    Manager()->CreateProfile("Cid");
    // Cid is the third profile created, which matches the 03 in the slot names used below.
    Manager()->SelectProfile(Manager()->FindProfileByName("Cid"));
    exists->m_ContentType = 1;
    EXPECT_EQ(Current()->GetSaveName(1), "SaveCE_03");
    enum Pack { None, Valid, Damaged };
    struct Case {
        Pack save, backup;
        bool exists;
    };
    for (const Case& c :
         {Case{None, None, false}, Case{Valid, None, true}, Case{None, Valid, true},
          Case{Damaged, None, false}, Case{Damaged, Valid, true}, Case{Damaged, Damaged, false}}) {
        // The trace prints the enum values, so "2/1" is a damaged save with a valid backup.
        SCOPED_TRACE(std::to_string(c.save) + "/" + std::to_string(c.backup));
        // Clears what the previous case wrote; otherwise the third case, with only a backup, would
        // still find the second case's valid save. Removing an absent file is no error.
        std::filesystem::remove(Folder() + "SaveCE_03.zul");
        std::filesystem::remove(Folder() + "SaveCE_03_bak.zul");
        if (c.save != None)
            TovikTest::WriteSavePack(Folder(), "SaveCE_03", c.save == Damaged);
        if (c.backup != None)
            TovikTest::WriteSavePack(Folder(), "SaveCE_03_bak", c.backup == Damaged);
        EXPECT_EQ(exists->Check(), c.exists);
    }
    // Another part's slot does not count; any part number beyond the extras names the standard slot.
    exists->m_ContentType = 0;
    EXPECT_FALSE(exists->Check());
    // Written only after the check for part 0, which needed this slot to be absent; part 9 then
    // finds it.
    TovikTest::WriteSavePack(Folder(), "Save_03", false);
    exists->m_ContentType = 9;
    EXPECT_TRUE(exists->Check());
}

TEST_F(ConditionsTest, ProjectConditionsWithoutAProjectNeverPass)
{
    Start();
    EXPECT_FALSE(Make<CIsCECondition>("CIsCECondition")->Check());
    // Reversing does not help here either: without a project both menu conditions fail in both
    // forms.
    for (bool reverse : {false, true}) {
        EXPECT_FALSE(Make<CIsInMainMenuCondition>("CIsInMainMenuCondition", reverse)->Check());
        EXPECT_FALSE(
            Make<CIsOpenedFromMainMenuCondition>("CIsOpenedFromMainMenuCondition", reverse)->Check());
    }
}

TEST_F(ConditionsTest, TheVariableConditionReadsTheTextAsABoolean)
{
    // "missing" is left out on purpose, so the first case below asks for a variable that does not
    // exist.
    Start(R"({"one": "1", "yes": "yes", "zero": "0", "empty": "", "word": "TrUe", "other": "2"})");
    auto variable = Make<CVarCondition>("CVarCondition");
    struct Case {
        const char* name;
        bool readsTrue;
    };
    // Only "1" and "true" in any letter case read as true; "yes" and "2" read as false, just like
    // an empty or missing variable.
    for (const Case& c : {Case{"missing", false}, Case{"empty", false}, Case{"zero", false},
                          Case{"yes", false}, Case{"other", false}, Case{"one", true}, Case{"word", true}}) {
        SCOPED_TRACE(c.name);
        variable->m_VarName = c.name;
        // m_Value is the wanted answer: Check passes when the text's boolean equals it. For "zero"
        // that means a pass with false and a failure with true.
        variable->m_Value = false;
        EXPECT_EQ(variable->Check(), !c.readsTrue);
        variable->m_Value = true;
        EXPECT_EQ(variable->Check(), c.readsTrue);
    }
}

TEST_F(ConditionsTest, FinishingTheGameNeedsAProfileAndSetsTheAskedSwitchesEvenWithoutContent)
{
    Start();
    auto action = Make<CPlayerFinishedGameAction>("CPlayerFinishedGameAction");
    action->m_EnableCEContent = true;
    EXPECT_FALSE(action->Execute());
    Manager()->CreateProfile("Ann");
    // Execute returns false here as it did without a profile, yet this time the switch is set, so
    // the result does not tell whether the profile was changed.
    EXPECT_FALSE(action->Execute());
    EXPECT_TRUE(Current()->IsCEContentEnabled());
    // Extras were not asked for on the action, so they stay off.
    EXPECT_FALSE(Current()->IsExtrasEnabled());
}
