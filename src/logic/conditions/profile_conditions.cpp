// The profile, game-state and variable conditions: each asks the profile manager, the project or the game
// variables, and answers as the condition contract says when there is nobody to ask.
#include "logic/conditions/profile_conditions.h"

#include "core/game_variables.h"
#include "core/value_text.h"
#include "core/zull.h"
#include "filesystem/file_system.h"
#include "logic/logic_project.h"
#include "profiles/profile_manager.h"
#include "reflection/class_binder.h"

namespace Tovik {

namespace {

constexpr int kSceneTypeMainMenu = 6;

// Null when there is no manager or no current profile; each caller decides what that means for its
// answer.
std::shared_ptr<CProfile> CurrentProfile()
{
    auto manager = CProfileManager::GetInstance();
    return manager ? manager->GetCurrentCProfile() : nullptr;
}

// Whether the pack is there and intact as the keeper of the player's files leaves it: one a unit it holds
// writes is there (the game goes on from it), one it removes is not, and any other is asked of the disk.
bool IsIntactPack(IFileSystem& files, const std::string& baseName)
{
    return IsPlayerSaveThere(baseName, [&] {
        bool exists = false;
        // Both parts are needed: the pack must pass the check and also be reported as existing.
        return files.VerifyPack(baseName, exists) && exists;
    });
}

} // namespace

bool CIsExpertModeOn::Evaluate()
{
    auto profile = CurrentProfile();
    // Check inverts this again, so the condition fails either way: with "Reverse" set Evaluate
    // gives true and Check false, with it clear both give false.
    if (!profile)
        return IsReversed();
    const int difficulty = profile->GetDifficulty();
    return difficulty == 2 || difficulty == 3;
}

bool CIsDifficultyAboveCondition::Evaluate()
{
    auto profile = CurrentProfile();
    // The comparison is strict: with level 2, difficulty 3 passes and difficulty 2 does not.
    return profile && profile->GetDifficulty() > m_DifficultyLevel;
}

bool CIsDifficultyBelowCondition::Evaluate()
{
    auto profile = CurrentProfile();
    // Strict as well: with level 2, difficulty 1 passes and difficulty 2 does not.
    return profile && profile->GetDifficulty() < m_DifficultyLevel;
}

bool CGameProgressCondition::Evaluate()
{
    auto profile = CurrentProfile();
    if (!profile)
        return false;
    const int progress = profile->GetProgress(m_ContentType);
    // The counter stands on the left. Progress 3 against reference 5 holds for methods 0 and 1 and
    // fails for 2, 3 and 4.
    switch (m_CompareMethod) {
    case 0:
        return progress < m_ReferenceValue;
    case 1:
        return progress <= m_ReferenceValue;
    case 2:
        return progress == m_ReferenceValue;
    case 3:
        return progress >= m_ReferenceValue;
    case 4:
        return progress > m_ReferenceValue;
    // A method number outside 0 to 4 matches nothing, whatever the counter is.
    default:
        return false;
    }
}

bool CCEContentEnabledCondition::Evaluate()
{
    auto profile = CurrentProfile();
    return profile && profile->IsCEContentEnabled();
}

bool CExtrasEnabledCondition::Evaluate()
{
    auto profile = CurrentProfile();
    return profile && profile->IsExtrasEnabled();
}

bool CSaveExistsCondition::Evaluate()
{
    auto manager = CProfileManager::GetInstance();
    auto profile = manager ? manager->GetCurrentCProfile() : nullptr;
    IZull* engine = GetEngine();
    auto files = engine ? engine->GetFileSystem() : nullptr;
    if (!profile || !files)
        return false;
    // The manager needs no check of its own here: a profile can only have come from it, and a
    // missing profile has already returned.
    const std::string folder = manager->GetProfileFolder();
    // The backup is looked at only when the main save is not intact. The names are joined without
    // a separator, so the folder text has to end with its own.
    return IsIntactPack(*files, folder + profile->GetSaveName(m_ContentType)) ||
           IsIntactPack(*files, folder + profile->GetBackupSaveName(m_ContentType));
}

bool CFirstRunCondition::Evaluate()
{
    auto manager = CProfileManager::GetInstance();
    return !manager || manager->IsFirstRun();
}

bool CIsCECondition::Evaluate()
{
    return GetLogicProject(*this)->IsCE();
}

bool CIsInMainMenuCondition::Evaluate()
{
    // "Reverse" does not turn this into "not in the main menu". In the menu Evaluate gives true,
    // which Check turns into false when "Reverse" is set; elsewhere Evaluate gives the "Reverse"
    // bit and Check is false both ways.
    return GetLogicProject(*this)->GetCurrentSceneType() == kSceneTypeMainMenu ? true : IsReversed();
}

bool CIsOpenedFromMainMenuCondition::Evaluate()
{
    // Built like the main menu condition: without such an opening, Check is false whether
    // "Reverse" is set or clear.
    return GetLogicProject(*this)->IsOpenedFromMainMenu() ? true : IsReversed();
}

bool CVarCondition::Evaluate()
{
    IZull* engine = GetEngine();
    auto variables = engine ? engine->GetJSONManager() : nullptr;
    const std::string text = variables ? variables->GetVariable(m_VarName) : std::string();
    // Empty text is settled as false before the conversion, so StringToBool never sees it.
    const bool value = !text.empty() && StringToBool(text);
    // A missing variable therefore equals a "Value" of false: with the default m_Value the
    // condition holds until the variable is given a true text.
    return value == m_Value;
}

// ---- class records ----------------------------------------------------------------------------------------

namespace {

// The two difficulty conditions each declare their own m_DifficultyLevel; the template keeps the
// field's name and flags the same for both.
template <class T> void BindDifficultyLevel(ClassBinder<T>& bind)
{
    bind.Field("Difficulty Level", &T::m_DifficultyLevel, FIELD_EDITOR_40);
}

} // namespace

// The empty body means that the class adds no field of its own; "Reverse" is bound in the record
// of CCondition.
TOVIK_IMPLEMENT_CLASS(CIsExpertModeOn, 0) {}

TOVIK_IMPLEMENT_CLASS(CIsDifficultyAboveCondition, 0)
{
    BindDifficultyLevel(bind);
}

TOVIK_IMPLEMENT_CLASS(CIsDifficultyBelowCondition, 0)
{
    BindDifficultyLevel(bind);
}

TOVIK_IMPLEMENT_CLASS(CGameProgressCondition, 0)
{
    // The stored number is the case number in Evaluate, so renumbering those cases would change
    // the meaning of values already saved.
    bind.Field("Compare Method", &CGameProgressCondition::m_CompareMethod, FIELD_EDITOR_40);
    bind.Field("Content Type", &CGameProgressCondition::m_ContentType, FIELD_EDITOR_40);
    bind.Field("Reference Value", &CGameProgressCondition::m_ReferenceValue);
}

TOVIK_IMPLEMENT_CLASS(CCEContentEnabledCondition, 0) {}
TOVIK_IMPLEMENT_CLASS(CExtrasEnabledCondition, 0) {}

TOVIK_IMPLEMENT_CLASS(CSaveExistsCondition, 0)
{
    bind.Field("Content Type", &CSaveExistsCondition::m_ContentType, FIELD_EDITOR_40);
}

TOVIK_IMPLEMENT_CLASS(CFirstRunCondition, 0) {}
TOVIK_IMPLEMENT_CLASS(CIsCECondition, 0) {}
TOVIK_IMPLEMENT_CLASS(CIsInMainMenuCondition, 0) {}
TOVIK_IMPLEMENT_CLASS(CIsOpenedFromMainMenuCondition, 0) {}

TOVIK_IMPLEMENT_CLASS(CVarCondition, 0)
{
    bind.Field("Var name", &CVarCondition::m_VarName)
        .Description("Provide a name for the var in game.json to be checked.");
    bind.Field("Value", &CVarCondition::m_Value).Description("Variable value is compared with it.");
}

void RegisterProfileConditionClasses()
{
    // The results are dropped, as the calls are made for their effect of creating the class
    // records. A condition class added to this family needs a line here as well.
    CIsExpertModeOn::GetStaticClass();
    CIsDifficultyAboveCondition::GetStaticClass();
    CIsDifficultyBelowCondition::GetStaticClass();
    CGameProgressCondition::GetStaticClass();
    CCEContentEnabledCondition::GetStaticClass();
    CExtrasEnabledCondition::GetStaticClass();
    CSaveExistsCondition::GetStaticClass();
    CFirstRunCondition::GetStaticClass();
    CIsCECondition::GetStaticClass();
    CIsInMainMenuCondition::GetStaticClass();
    CIsOpenedFromMainMenuCondition::GetStaticClass();
    CVarCondition::GetStaticClass();
}

} // namespace Tovik
