// CDifficultyLevelDialog: the radio selection, the two OK paths and the flag that tells them apart.
#include "game/dialogs/difficulty_dialog.h"

#include "game/scene/scene_binding.h"
#include "hierarchy/hierarchy_lists.h"
#include "profiles/profile_manager.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "widgets/toggle_button.h"

namespace Tovik {

namespace {

// Runs a three-way choice of difficulty. A slot from 0 to 2 indexes the toggles, inputs,
// descriptions and function names, and this table turns it into the stored level; slot 2 is level
// 3, so slots and levels must not be mixed. Clicks reach SelectLevel through the functions wired
// in PostLoad, and m_SelectedLevel carries the choice to OnOKClick. There m_OpenedFromOptions
// decides whether the profile is written. A caller coming from the options has to set that flag
// and the level before MakeVisible runs, or the profile's level replaces the one it passed.
constexpr int kLevelValues[3] = {CDifficultyLevelDialog::kCasual, CDifficultyLevelDialog::kAdvanced,
                                 CDifficultyLevelDialog::kExpert};
const char* const kClickFunctions[3] = {"OnCasualClick", "OnAdvancedClick", "OnExpertClick"};
// Both name tables are in slot order and must match the names bound at the end of the file, since
// the triggers are connected by name.
const char* const kCheckedFunctions[3] = {"OnCasualChecked", "OnAdvancedChecked", "OnExpertChecked"};

// Null without a manager as well as without a current profile, so callers need only one check.
std::shared_ptr<IProfile> CurrentProfileOfManager()
{
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    return manager ? manager->GetCurrentProfile() : nullptr;
}

} // namespace

// The slot is used as an index unchecked and must be 0 to 2, so a -1 from SlotOf has to be
// filtered out first. Null means the content assigned no such toggle; callers skip it.
std::shared_ptr<CToggleButton> CDifficultyLevelDialog::Toggle(int slot)
{
    reference_ptr<CToggleButton>* toggles[3] = {&m_CasualToggle, &m_AdvancedToggle, &m_ExpertToggle};
    return toggles[slot]->Lock();
}

std::shared_ptr<CWidget> CDifficultyLevelDialog::Input(int slot)
{
    reference_ptr<CWidget>* inputs[3] = {&m_CasualInput, &m_AdvancedInput, &m_ExpertInput};
    return inputs[slot]->Lock();
}

std::shared_ptr<CWidget> CDifficultyLevelDialog::Description(int slot)
{
    reference_ptr<CWidget>* descriptions[3] = {&m_CasualDescription, &m_AdvancedDescription,
                                               &m_ExpertDescription};
    return descriptions[slot]->Lock();
}

// Level 3 gives slot 2, while level 2 gives -1 because no entry holds it.
int CDifficultyLevelDialog::SlotOf(int level)
{
    for (int slot = 0; slot < 3; ++slot)
        if (kLevelValues[slot] == level)
            return slot;
    return -1;
}

void CDifficultyLevelDialog::SelectLevel(int slot)
{
    PlayClickSound();
    m_SelectedLevel = kLevelValues[slot];
    // Every toggle is set, the clicked one included, so clicking the level already chosen leaves
    // it on. For slot 1 the three get false, true, false.
    for (int i = 0; i < 3; ++i)
        if (auto toggle = Toggle(i))
            toggle->SetToggledSilently(i == slot);
    // All descriptions are hidden before the chosen one is shown, so a widget assigned to several
    // levels still ends up visible.
    for (int i = 0; i < 3; ++i)
        if (auto widget = Description(i))
            widget->Hide();
    if (auto shown = Description(slot))
        shown->MakeVisible();
}

void CDifficultyLevelDialog::PostLoad()
{
    CDialog::PostLoad();
    // Read before the editor check, so the level is taken over in an editor map too. Without a
    // profile the member keeps its value, initially 0 (casual).
    if (auto profile = CurrentProfileOfManager())
        m_SelectedLevel = profile->GetDifficulty();
    if (IsInEditorMap())
        return;
    WireButton(m_OKWidget.Lock(), "OnOKClick");
    WireButton(m_CancelWidget.Lock(), "OnCancelClick");
    for (int slot = 0; slot < 3; ++slot) {
        std::shared_ptr<CToggleButton> toggle = Toggle(slot);
        if (!toggle)
            continue;
        // With a custom input widget the toggle only displays the state and the widget takes the
        // clicks; without one the toggle itself reports them.
        std::shared_ptr<CWidget> input = Input(slot);
        if (input) {
            input->ConnectTrigger("OnClick", GetSelf(), kClickFunctions[slot]);
            toggle->SetNoInput(true);
        } else {
            toggle->ConnectTrigger("OnCheckboxToggled", GetSelf(), kCheckedFunctions[slot]);
        }
        // The levels differ, so at most one slot matches. A slot without a toggle never gets here;
        // its level is selected in MakeVisible.
        if (m_SelectedLevel == kLevelValues[slot]) {
            if (input)
                SelectLevel(slot);
            else
                toggle->PressIn();
        }
    }
}

void CDifficultyLevelDialog::MakeVisible()
{
    CDialog::MakeVisible();
    // Rereads the profile at each opening, so a choice dropped by an earlier cancel does not
    // linger. A level handed over by the options is kept.
    if (!m_OpenedFromOptions)
        if (auto profile = CurrentProfileOfManager())
            m_SelectedLevel = profile->GetDifficulty();
    const int slot = SlotOf(m_SelectedLevel);
    // For a level outside the table the toggles and descriptions stay as they were.
    if (slot >= 0)
        SelectLevel(slot);
}

void CDifficultyLevelDialog::OnOKClick()
{
    PlayClickSound();
    std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject());
    // No project counts as no running game.
    const bool gameRunning = project && project->GetGameContent();
    // The profile is left alone on this path; the choice stays in m_SelectedLevel, where
    // GetSelectedLevel can fetch it.
    if (m_OpenedFromOptions) {
        if (gameRunning)
            FireEvent("OnAcceptInGame");
    } else {
        // Only the event depends on whether a game runs. The profile gets the level either way,
        // after the event has been fired.
        if (!gameRunning)
            FireEvent("OnAcceptBeforeGameStart");
        if (auto profile = CurrentProfileOfManager())
            profile->SetDifficulty(m_SelectedLevel);
    }
    m_OpenedFromOptions = false;
    Hide(false, kFade);
}

void CDifficultyLevelDialog::OnCancelClick()
{
    PlayClickSound();
    m_OpenedFromOptions = false;
    Hide(true, kFade);
}

void CDifficultyLevelDialog::Hide(bool cancel, float fade)
{
    // Covers hides that come from neither button, such as one by an action. The flag is down
    // before the base class runs, so anything the hide sets off already sees it cleared.
    m_OpenedFromOptions = false;
    CDialog::Hide(cancel, fade);
}

void CDifficultyLevelDialog::OnExitClick()
{
    // Here the base class runs first and still finds the flag as it was.
    CDialog::OnExitClick();
    m_OpenedFromOptions = false;
}

TOVIK_IMPLEMENT_CLASS(CDifficultyLevelDialog, 0)
{
    const std::string inputHelp =
        " Custom widget used to select given difficulty level instead of checkbox. \n"
        " Checkbox should ignore input if this object is set";
    const std::string descriptionHelp =
        "Level description labels. If widget is connected to this field it will be shown/hidden "
        "automatically according to selected difficulty level.";
    bind.Field("OK Widget", &CDifficultyLevelDialog::m_OKWidget);
    bind.Field("Cancel Widget", &CDifficultyLevelDialog::m_CancelWidget);
    bind.Field(" Casual Checkbox", &CDifficultyLevelDialog::m_CasualToggle);
    bind.Field("Advanced Checkbox", &CDifficultyLevelDialog::m_AdvancedToggle);
    bind.Field("Expert Checkbox", &CDifficultyLevelDialog::m_ExpertToggle);
    // The inputs and the descriptions share display names; their prefixes keep them apart.
    const std::string inputs = "Custom Input Widgets", descriptions = "Description Labels";
    BindPrefixedField(bind, inputs, " Casual ", &CDifficultyLevelDialog::m_CasualInput)
        .Description(inputHelp);
    BindPrefixedField(bind, inputs, "Advanced ", &CDifficultyLevelDialog::m_AdvancedInput)
        .Description(inputHelp);
    BindPrefixedField(bind, inputs, "Expert ", &CDifficultyLevelDialog::m_ExpertInput).Description(inputHelp);
    BindPrefixedField(bind, descriptions, " Casual ", &CDifficultyLevelDialog::m_CasualDescription)
        .Description(descriptionHelp);
    BindPrefixedField(bind, descriptions, "Advanced ", &CDifficultyLevelDialog::m_AdvancedDescription)
        .Description(descriptionHelp);
    BindPrefixedField(bind, descriptions, "Expert ", &CDifficultyLevelDialog::m_ExpertDescription)
        .Description(descriptionHelp);
    // PostLoad wires the buttons and toggles by these strings; a renamed function has to be
    // renamed there and in the tables as well.
    bind.Function(MakeFunctionDef("OnCancelClick", &CDifficultyLevelDialog::OnCancelClick));
    bind.Function(MakeFunctionDef("OnOKClick", &CDifficultyLevelDialog::OnOKClick));
    bind.Function(MakeFunctionDef("OnCasualChecked", &CDifficultyLevelDialog::OnCasualChecked));
    bind.Function(MakeFunctionDef("OnAdvancedChecked", &CDifficultyLevelDialog::OnAdvancedChecked));
    bind.Function(MakeFunctionDef("OnExpertChecked", &CDifficultyLevelDialog::OnExpertChecked));
    bind.Function(MakeFunctionDef("OnCasualClick", &CDifficultyLevelDialog::OnCasualClick));
    bind.Function(MakeFunctionDef("OnAdvancedClick", &CDifficultyLevelDialog::OnAdvancedClick));
    bind.Function(MakeFunctionDef("OnExpertClick", &CDifficultyLevelDialog::OnExpertClick));
    bind.EventSlot("OnAcceptInGame").Values(MakeActionClassList);
    bind.EventSlot("OnAcceptBeforeGameStart").Values(MakeActionClassList);
}

} // namespace Tovik
