// COptionsDialog: the controls wired after loading, the snapshot, the live handlers, OK and Cancel, and
// the pending difficulty.
#include "game/dialogs/options_dialog.h"

#include "audio/music_manager.h"
#include "audio/sound_manager.h"
#include "core/zull.h"
#include "game/dialogs/difficulty_dialog.h"
#include "game/scene/scene_binding.h"
#include "game/scene/subtitle.h"
#include "input/cursor.h"
#include "profiles/profile_manager.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "widgets/check_box.h"
#include "widgets/label_variants.h"
#include "widgets/scroll_bar.h"
#include "widgets/toggle_button.h"

namespace Tovik {

namespace {

// Null both when there is no profile manager and when it has no current profile, so the callers
// below test a single pointer instead of two.
std::shared_ptr<IProfile> CurrentProfile()
{
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    return manager ? manager->GetCurrentProfile() : nullptr;
}

// Null without an engine. The cursor then neither enters the snapshot nor gets set.
std::shared_ptr<CCursor> EngineCursor()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetCursor() : nullptr;
}

// The game-wide voice-over switch, separate from the flag kept in the profile; OnVoiceoversChecked
// sets both, and Cancel puts both back.
void SetGlobalVoiceovers(bool on)
{
    SetVoiceoversEnabled(on);
}

// Every bar is optional in a dialog's layout, so a missing one is passed over here rather than at
// each call.
void SetBarValue(const std::shared_ptr<CScrollBar>& bar, float value)
{
    if (bar)
        bar->SetValue(value);
}

} // namespace

// Takes either kind of two-state widget, and a widget of neither kind is left alone. The silent
// setters matter because Update calls this every frame and LoadCurrentSettings fills the boxes
// with it: a raised event would run the On...Checked handlers as if the player had clicked.
void SetBoxQuietly(const std::shared_ptr<CWidget>& box, bool value)
{
    if (auto toggle = CastByClassDescriptor<CToggleButton>(box))
        toggle->SetToggledSilently(value);
    if (auto check = CastByClassDescriptor<CCheckbox>(box))
        check->SetCheckedSilently(value);
}

void COptionsDialog::PostLoad()
{
    // In an editor map only the base set-up runs: no handler is connected and no setting is read,
    // so editing a map cannot change the running game's options through these controls.
    CDialog::PostLoad();
    if (IsInEditorMap())
        return;
    auto self = GetSelf();
    WireButton(m_OKWidget.Lock(), "OnOKClick");
    WireButton(m_CancelWidget.Lock(), "OnCancelClick");
    // All volume bars share the range 0 to 1 in steps of 0.1. The handlers pass the bar's value on
    // unscaled, so this range is also the range of the volumes the dialog can set.
    auto bar = [&](const std::shared_ptr<CScrollBar>& b, const char* function) {
        if (!b)
            return;
        b->ConnectTrigger("On change value", self, function);
        b->SetRange(0.0f, 1.0f);
        b->SetStep(0.1f);
    };
    bar(m_MusicBar.Lock(), "OnMusicVolumeChange");
    bar(m_SoundBar.Lock(), "OnSoundVolumeChange");
    bar(m_VoiceoverBar.Lock(), "OnVoiceoversVolumeChange");
    // Without a voice-over bar the sound bar gets a second handler. Moving it to 0.6 then sets the
    // sound volume through one handler and the voice-over volume through the other, which falls
    // back to the same bar.
    if (!m_VoiceoverBar.Lock())
        if (auto sound = m_SoundBar.Lock())
            sound->ConnectTrigger("On change value", self, "OnVoiceoversVolumeChange");
    auto box = [&](const std::shared_ptr<CWidget>& b, const char* function) {
        if (b)
            b->ConnectTrigger("OnCheckboxToggled", self, function);
    };
    // The handlers are connected by name, and the names must match those bound at the end of the
    // file.
    box(m_CursorBox.Lock(), "OnCursorChecked");
    box(m_ExpertModeBox.Lock(), "OnDifficultyChecked");
    WireButton(m_ChangeDifficultyButton.Lock(), "OnChangeDifficultyClick");
    box(m_VoiceoversBox.Lock(), "OnVoiceoversChecked");
    box(m_FullScreenBox.Lock(), "OnFullscreenChecked");
    box(m_AspectCorrectionBox.Lock(), "OnSetAspectCorrectionChecked");
    box(m_TutorialBox.Lock(), "OnTutorialEnabledChecked");
    box(m_LeftHandedBox.Lock(), "OnLeftHandedChecked");
    // Takes a first snapshot even before any showing. Otherwise a restore at that point would
    // write the struct's initial values, with all volumes at 0.
    LoadCurrentSettings();
}

void COptionsDialog::MakeVisible()
{
    CDialog::MakeVisible();
    // Taking the snapshot anew at each showing makes settings accepted with OK the ones a later
    // Cancel returns to.
    LoadCurrentSettings();
}

// Gathers the state from several owners: volumes from the audio managers, the cursor from the
// engine, the display modes from the project and the rest from the profile. Volumes and cursor
// keep their previous snapshot values when their owner is missing. The volumes are all read before
// a bar is moved, so a change handler run by SetValue could not alter a value still to be read.
void COptionsDialog::LoadCurrentSettings()
{
    if (auto music = CMusicManager::GetInstance())
        m_Snapshot.music = music->GetVolume();
    if (auto sounds = CSoundManager::GetInstance()) {
        m_Snapshot.sound = sounds->GetSoundVolume();
        m_Snapshot.voiceover = sounds->GetVoiceOverVolume();
    }
    if (auto cursor = EngineCursor())
        m_Snapshot.cursor = cursor->IsCustomPresetUsed();
    std::shared_ptr<IProfile> profile = CurrentProfile();
    m_Snapshot.difficulty = profile ? profile->GetDifficulty() : 0;
    // Placeholders for the case without a profile; the profile's own values replace them below.
    // m_SnapshotHasProfile records which of the two the snapshot holds.
    m_Snapshot.voiceovers = true;
    std::shared_ptr<IProjectDisplay> project = ProjectDisplay(GetProject());
    m_SnapshotFullScreen = project && project->IsFullScreen();
    m_SnapshotAspectCorrection = project && project->IsAspectCorrectionOn();
    m_Snapshot.tutorials = true;
    m_Snapshot.leftHanded = false;
    SetBarValue(m_MusicBar.Lock(), m_Snapshot.music);
    SetBarValue(m_SoundBar.Lock(), m_Snapshot.sound);
    SetBarValue(m_VoiceoverBar.Lock(), m_Snapshot.voiceover);
    SetBoxQuietly(m_CursorBox.Lock(), m_Snapshot.cursor);
    SetBoxQuietly(m_FullScreenBox.Lock(), m_SnapshotFullScreen);
    SetBoxQuietly(m_AspectCorrectionBox.Lock(), m_SnapshotAspectCorrection);
    m_SnapshotHasProfile = profile != nullptr;
    if (profile) {
        // Sets the pending level and its label from the profile when no difficulty dialog is held.
        UpdateDifficulty();
        // The box stands for level 2 alone, the level OnDifficultyChecked writes for a ticked box;
        // levels 0, 1 and 3 leave it clear.
        SetBoxQuietly(m_ExpertModeBox.Lock(), m_Snapshot.difficulty == 2);
        m_Snapshot.voiceovers = profile->IsVoiceoversEnabled();
        SetBoxQuietly(m_VoiceoversBox.Lock(), m_Snapshot.voiceovers);
        m_Snapshot.tutorials = profile->IsTutorialEnabled();
        SetBoxQuietly(m_TutorialBox.Lock(), m_Snapshot.tutorials);
        m_Snapshot.leftHanded = profile->IsLeftHandedMode();
        SetBoxQuietly(m_LeftHandedBox.Lock(), m_Snapshot.leftHanded);
    }
    UpdateAspectCorrectionParent();
}

// Applies the bar to the music that is playing and to the profile at once. OK therefore has no
// volume left to write, while Cancel has to undo both places.
void COptionsDialog::OnMusicVolumeChange()
{
    auto bar = m_MusicBar.Lock();
    if (!bar)
        return;
    const float value = bar->GetValue();
    if (auto music = CMusicManager::GetInstance())
        music->SetVolume(value);
    if (auto profile = CurrentProfile())
        profile->SetMusicVolume(value);
}

void COptionsDialog::OnSoundVolumeChange()
{
    auto bar = m_SoundBar.Lock();
    if (!bar)
        return;
    const float value = bar->GetValue();
    if (auto sounds = CSoundManager::GetInstance())
        sounds->SetSoundVolume(value);
    if (auto profile = CurrentProfile())
        profile->SetSoundVolume(value);
}

// Reads its own bar first and the sound bar only in its absence, matching the connection made in
// PostLoad.
void COptionsDialog::OnVoiceoversVolumeChange()
{
    std::shared_ptr<CScrollBar> bar = m_VoiceoverBar.Lock();
    if (!bar)
        bar = m_SoundBar.Lock();
    if (!bar)
        return;
    const float value = bar->GetValue();
    if (auto sounds = CSoundManager::GetInstance())
        sounds->SetVoiceOverVolume(value);
    if (auto profile = CurrentProfile())
        profile->SetVoiceoversVolume(value);
}

// The engine's cursor changes even when there is no profile to remember the choice.
void COptionsDialog::OnCursorChecked(bool on)
{
    if (auto cursor = EngineCursor())
        cursor->UseCustomPreset(on);
    if (auto profile = CurrentProfile())
        profile->SetCustomCursor(on);
}

// Used by the expert mode box: ticked writes level 2, cleared writes level 0, so level 1 cannot be
// chosen this way. It goes straight into the profile, unlike a level from the difficulty dialog,
// which waits in m_PendingDifficulty.
void COptionsDialog::OnDifficultyChecked(bool on)
{
    if (auto profile = CurrentProfile())
        profile->SetDifficulty(on ? 2 : 0);
}

void COptionsDialog::OnVoiceoversChecked(bool on)
{
    if (auto profile = CurrentProfile())
        profile->SetVoiceoversEnabled(on);
    // Outside the profile test, so the switch works for the running game without a profile too.
    SetGlobalVoiceovers(on);
}

void COptionsDialog::OnFullscreenChecked(bool on)
{
    std::shared_ptr<IProjectDisplay> project = ProjectDisplay(GetProject());
    if (!project)
        return;
    // Full screen is set unconditionally, but leaving it needs a screen on which a window is
    // possible.
    if (on) {
        project->SetFullScreen(true);
    } else if (project->IsWindowedModePossible()) {
        project->SetFullScreen(false);
    } else {
        project->ShowBadScreenSizeDialog();
        // The player's click has already cleared the box although the mode did not change. It is
        // ticked again quietly, as a raised event would come back into this handler.
        SetBoxQuietly(m_FullScreenBox.Lock(), true);
    }
}

// Held by the project and not by the profile, as full screen is, which is why the snapshot keeps
// both outside SProfileSettings.
void COptionsDialog::OnSetAspectCorrectionChecked(bool on)
{
    if (std::shared_ptr<IProjectDisplay> project = ProjectDisplay(GetProject()))
        project->SetAspectCorrection(on);
}

void COptionsDialog::OnTutorialEnabledChecked(bool on)
{
    if (auto profile = CurrentProfile())
        profile->SetTutorialEnabled(on);
}

void COptionsDialog::OnLeftHandedChecked(bool on)
{
    if (auto profile = CurrentProfile())
        profile->SetLeftHandedMode(on);
}

void COptionsDialog::OnChangeDifficultyClick()
{
    PlayClickSound();
    // The pointer is kept as a member because UpdateDifficulty later reads the chosen level from
    // it and disconnects the trigger.
    m_DifficultyDialog = FindProjectDialog("CDifficultyLevelDialog");
    auto difficulty = std::dynamic_pointer_cast<CDifficultyLevelDialog>(m_DifficultyDialog);
    if (!difficulty)
        return;
    difficulty->SetOpenedFromOptions();
    // Starts from the pending level and not the profile's, so a player who reopens the dialog
    // before OK finds the earlier choice.
    difficulty->SetLevel(m_PendingDifficulty);
    difficulty->ConnectTrigger("OnAccept", GetSelf(), "UpdateDifficulty");
    difficulty->Show(GetOwner(), kFade);
}

// Reached in two ways. When the difficulty dialog accepts, the level comes from that dialog; when
// the options are loaded, it comes from the profile. With level 0 in the profile and 2 accepted,
// m_PendingDifficulty becomes 2 and the label shows the expert text, while the profile stays at 0
// until OnOKClick.
void COptionsDialog::UpdateDifficulty()
{
    if (m_DifficultyDialog) {
        m_DifficultyDialog->DisconnectTrigger("OnAccept", GetSelf(), "UpdateDifficulty");
        if (auto difficulty = std::dynamic_pointer_cast<CDifficultyLevelDialog>(m_DifficultyDialog))
            m_PendingDifficulty = difficulty->GetSelectedLevel();
        // Letting go of the dialog makes the next call read the profile again; a held one would
        // keep supplying its old selection.
        m_DifficultyDialog.reset();
    } else if (auto profile = CurrentProfile()) {
        m_PendingDifficulty = profile->GetDifficulty();
    }
    auto label = CastByClassDescriptor<CLabel>(m_DifficultyLabel.Lock());
    if (!label)
        return;
    // A text left empty in the dialog's data falls back to the built-in key.
    auto pick = [](const std::string& text, const char* key) {
        return text.empty() ? std::string(key) : text;
    };
    switch (m_PendingDifficulty) {
    case 0:
        label->SetTextKey(pick(m_CasualText, "Casual"));
        break;
    case 1:
        label->SetTextKey(pick(m_AdvancedText, "Advanced"));
        break;
    // Levels 2 and 3 share the expert text.
    case 2:
    case 3:
        label->SetTextKey(pick(m_ExpertText, "Expert"));
        break;
    // A level outside 0 to 3 blanks the label instead of leaving the text of an earlier level
    // standing.
    default:
        label->SetTextKey("");
        break;
    }
}

void COptionsDialog::OnOKClick()
{
    PlayClickSound();
    // The other profile settings were written by their handlers as they changed; only the level
    // from the difficulty dialog is still waiting. It must go in before Save, or the saved profile
    // would hold the old level.
    if (m_ChangeDifficultyButton.Lock())
        if (auto profile = CurrentProfile())
            profile->SetDifficulty(m_PendingDifficulty);
    // The choices are the player's at once: the profiles are written (durably) now, not only at the quit.
    if (std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance())
        manager->Save();
    Hide(false, kFade);
}

void COptionsDialog::OnCancelClick()
{
    PlayClickSound();
    // Restores before hiding, so the old settings are back in force while the dialog fades.
    Cancel();
    Hide(true, kFade);
}

void COptionsDialog::WriteProfileSettings(IProfile& profile, const SProfileSettings& settings)
{
    profile.SetMusicVolume(settings.music);
    profile.SetSoundVolume(settings.sound);
    profile.SetVoiceoversVolume(settings.voiceover);
    profile.SetCustomCursor(settings.cursor);
    // With a change difficulty button the profile's level stays untouched until OK, so there is
    // nothing to put back. Without one the expert mode box has written it directly, and it has to
    // be restored like the rest.
    if (!m_ChangeDifficultyButton.Lock())
        profile.SetDifficulty(settings.difficulty);
    profile.SetTutorialEnabled(settings.tutorials);
    profile.SetLeftHandedMode(settings.leftHanded);
    profile.SetVoiceoversEnabled(settings.voiceovers);
}

// Undoes the changes in the profile and in the running game separately, since writing the profile
// alone would leave the audio, cursor and display as the player last set them. It sets fixed
// values, not differences, so running it twice gives the same result.
void COptionsDialog::Cancel()
{
    if (auto profile = CurrentProfile())
        WriteProfileSettings(*profile, m_Snapshot);
    if (auto music = CMusicManager::GetInstance())
        music->SetVolume(m_Snapshot.music);
    if (auto sounds = CSoundManager::GetInstance()) {
        sounds->SetSoundVolume(m_Snapshot.sound);
        sounds->SetVoiceOverVolume(m_Snapshot.voiceover);
    }
    if (auto cursor = EngineCursor())
        cursor->UseCustomPreset(m_Snapshot.cursor);
    if (std::shared_ptr<IProjectDisplay> project = ProjectDisplay(GetProject())) {
        project->SetAspectCorrection(m_SnapshotAspectCorrection);
        project->SetFullScreen(m_SnapshotFullScreen);
    }
    // Without a profile at the snapshot the voice-over switch was never read, so it is left as it is
    // rather than switched on.
    if (m_SnapshotHasProfile)
        SetGlobalVoiceovers(m_Snapshot.voiceovers);
}

void COptionsDialog::OnCancelled()
{
    // Every way of cancelling (Escape, the exit widget, a hide action) puts the snapshot back, not only
    // the Cancel widget; a second restore after the Cancel widget's own changes nothing.
    Cancel();
}

void COptionsDialog::OnDismissed()
{
    Cancel();
}

// Called in pairs around a write: true swaps the snapshot into the profile, false swaps the
// player's values back. If the music stood at 0.5 when the dialog opened and was dragged to 0.8,
// the file gets 0.5 and the profile then returns to 0.8. Only the profile changes; the music
// playing stays at 0.8 throughout.
void COptionsDialog::OnSetAsideForWrite(bool aside)
{
    if (aside) {
        // The profile itself is remembered, so the second call restores this one even if another
        // has become current. With none, the second call finds a null pointer and does nothing.
        m_WriteProfile = CurrentProfile();
        if (!m_WriteProfile)
            return;
        const IProfile& live = *m_WriteProfile;
        // Filled by position: the order must follow the fields of SProfileSettings, and several
        // neighbours share a type, so a swap there would still compile.
        m_LiveSettings = {live.GetMusicVolume(),   live.GetSoundVolume(),     live.GetVoiceoversVolume(),
                          live.GetCustomCursor(),  live.GetDifficulty(),      live.IsTutorialEnabled(),
                          live.IsLeftHandedMode(), live.IsVoiceoversEnabled()};
        // Without a profile at the snapshot its switches were never read: the write keeps the profile's.
        SProfileSettings written = m_Snapshot;
        // Volumes and cursor are not replaced here, as the snapshot reads them from the audio
        // managers and the engine, with or without a profile.
        if (!m_SnapshotHasProfile) {
            written.tutorials = m_LiveSettings.tutorials;
            written.leftHanded = m_LiveSettings.leftHanded;
            written.voiceovers = m_LiveSettings.voiceovers;
            written.difficulty = m_LiveSettings.difficulty;
        }
        WriteProfileSettings(*m_WriteProfile, written);
    } else if (std::shared_ptr<IProfile> profile = std::move(m_WriteProfile)) {
        // The move has emptied m_WriteProfile, so a repeated false call cannot write these
        // settings a second time.
        WriteProfileSettings(*profile, m_LiveSettings);
    }
}

void COptionsDialog::Update(float dt)
{
    CDialog::Update(dt);
    // The mode can change while the dialog is open without its box being clicked, so a visible
    // dialog follows the project every frame. The snapshot is not touched, and Cancel still
    // returns to the mode at opening.
    if (!IsVisibleInTree() || IsInEditorMap())
        return;
    if (std::shared_ptr<IProjectDisplay> project = ProjectDisplay(GetProject())) {
        SetBoxQuietly(m_FullScreenBox.Lock(), project->IsFullScreen());
        UpdateAspectCorrectionParent();
    }
}

// Shows the aspect correction group only while the project reports a mismatch; without a project
// the group is hidden.
void COptionsDialog::UpdateAspectCorrectionParent()
{
    auto parent = m_AspectCorrectionParent.Lock();
    if (!parent || IsInEditorMap())
        return;
    std::shared_ptr<IProjectDisplay> project = ProjectDisplay(GetProject());
    if (project && project->IsAspectMismatch())
        parent->MakeVisible();
    else
        parent->Hide();
}

void COptionsDialog::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CDialog::CollectFontUsage(records);
    auto label = CastByClassDescriptor<CLabel>(m_DifficultyLabel.Lock());
    if (!label)
        return;
    // The label shows one level at a time, so the font must be told of every text it may switch
    // to. Both the custom texts and the built-in keys are recorded, since UpdateDifficulty can
    // pick either.
    const std::string& font = label->GetFontName();
    for (const std::string* text : {&m_CasualText, &m_AdvancedText, &m_ExpertText})
        records.emplace_back(font, *text);
    for (const char* key : {"Casual", "Advanced", "Expert"})
        records.emplace_back(font, key);
}

void COptionsDialog::Leave()
{
    // Hidden at once, whatever its state; a pending difficulty is not written.
    if (IsOnStack())
        Hide();
    CDialog::Leave();
}

TOVIK_IMPLEMENT_CLASS(COptionsDialog, 0)
{
    bind.Field("Music volume scrollbar", &COptionsDialog::m_MusicBar);
    bind.Field("Sound volume scrollbar", &COptionsDialog::m_SoundBar);
    bind.Field("Voiceovers volume scrollbar", &COptionsDialog::m_VoiceoverBar)
        .Description("Voiceovers volume control, if not connected voiceovers will use sound volume");
    bind.Field("Fullscreen checkbox", &COptionsDialog::m_FullScreenBox);
    bind.Field("Aspect correction checkbox", &COptionsDialog::m_AspectCorrectionBox);
    bind.Field("Aspect correction parent", &COptionsDialog::m_AspectCorrectionParent);
    bind.Field("Cursor checkbox", &COptionsDialog::m_CursorBox);
    bind.Field("Expert mode checkbox", &COptionsDialog::m_ExpertModeBox).Description("DEPRECATED");
    bind.Field("Change difficulty button", &COptionsDialog::m_ChangeDifficultyButton);
    bind.Field("Current difficulty label", &COptionsDialog::m_DifficultyLabel);
    const std::string texts = "Difficulty level texts";
    BindPrefixedField(bind, texts, "Casual", &COptionsDialog::m_CasualText, FIELD_TEXT);
    BindPrefixedField(bind, texts, "Advanced", &COptionsDialog::m_AdvancedText, FIELD_TEXT);
    BindPrefixedField(bind, texts, "Expert", &COptionsDialog::m_ExpertText, FIELD_TEXT);
    bind.Field("Voiceovers checkbox", &COptionsDialog::m_VoiceoversBox);
    bind.Field("Tutorial enabled checkbox", &COptionsDialog::m_TutorialBox);
    bind.Field("Left handed mode checkbox", &COptionsDialog::m_LeftHandedBox);
    bind.Field("OK Widget", &COptionsDialog::m_OKWidget);
    bind.Field("Cancel Widget", &COptionsDialog::m_CancelWidget);
    // These names are the ones ConnectTrigger and WireButton use above; a handler renamed here
    // must be renamed there as well.
    bind.Function(MakeFunctionDef("OnCancelClick", &COptionsDialog::OnCancelClick));
    bind.Function(MakeFunctionDef("OnOKClick", &COptionsDialog::OnOKClick));
    bind.Function(MakeFunctionDef("OnChangeDifficultyClick", &COptionsDialog::OnChangeDifficultyClick));
    bind.Function(MakeFunctionDef("Cancel", &COptionsDialog::Cancel));
    bind.Function(MakeFunctionDef("OnMusicVolumeChange", &COptionsDialog::OnMusicVolumeChange));
    bind.Function(MakeFunctionDef("OnSoundVolumeChange", &COptionsDialog::OnSoundVolumeChange));
    bind.Function(MakeFunctionDef("OnVoiceoversVolumeChange", &COptionsDialog::OnVoiceoversVolumeChange));
    bind.Function(MakeFunctionDef("OnCursorChecked", &COptionsDialog::OnCursorChecked));
    bind.Function(MakeFunctionDef("OnDifficultyChecked", &COptionsDialog::OnDifficultyChecked));
    bind.Function(MakeFunctionDef("OnVoiceoversChecked", &COptionsDialog::OnVoiceoversChecked));
    bind.Function(MakeFunctionDef("OnFullscreenChecked", &COptionsDialog::OnFullscreenChecked));
    bind.Function(
        MakeFunctionDef("OnSetAspectCorrectionChecked", &COptionsDialog::OnSetAspectCorrectionChecked));
    bind.Function(MakeFunctionDef("OnTutorialEnabledChecked", &COptionsDialog::OnTutorialEnabledChecked));
    bind.Function(MakeFunctionDef("OnLeftHandedChecked", &COptionsDialog::OnLeftHandedChecked));
    bind.Function(MakeFunctionDef("UpdateDifficulty", &COptionsDialog::UpdateDifficulty));
}

} // namespace Tovik
