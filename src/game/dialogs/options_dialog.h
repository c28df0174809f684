// COptionsDialog: the options screen. Every control acts on the running game and the current profile at
// once; each showing takes a snapshot of the settings, which Cancel puts back. A level chosen in the
// difficulty dialog waits in the dialog until OK.
#pragma once

#include "game/dialogs/dialog.h"

#include <cstdint>
#include <string>

namespace Tovik {

class CScrollBar;
class IProfile;

class COptionsDialog : public CDialog {
    TOVIK_CLASS(COptionsDialog, CDialog)
public:
    void Update(float dt) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    // Leaving the map hides the dialog at once.
    void Leave() override;
    void PostLoad() override;
    // Each showing takes a new snapshot.
    void MakeVisible() override;
    bool CanAcceptByKey() override { return true; }
    // Every cancel path restores the snapshot.
    void OnCancelled() override;
    // So does a close that is no answer of the player's: only OK keeps what the player changed.
    void OnDismissed() override;
    // The player's files are written with the snapshot's settings while the dialog stands open.
    void OnSetAsideForWrite(bool aside) override;

    virtual void Cancel();
    virtual void OnCancelClick();
    virtual void OnOKClick();
    virtual void OnChangeDifficultyClick();
    virtual void UpdateDifficulty();

    void OnMusicVolumeChange();
    void OnSoundVolumeChange();
    void OnVoiceoversVolumeChange();
    void OnCursorChecked(bool on);
    void OnDifficultyChecked(bool on);
    void OnVoiceoversChecked(bool on);
    void OnFullscreenChecked(bool on);
    void OnSetAspectCorrectionChecked(bool on);
    void OnTutorialEnabledChecked(bool on);
    void OnLeftHandedChecked(bool on);

    int GetPendingDifficulty() const { return m_PendingDifficulty; }

    reference_ptr<CScrollBar> m_MusicBar;
    reference_ptr<CScrollBar> m_SoundBar;
    reference_ptr<CScrollBar> m_VoiceoverBar;
    reference_ptr<CWidget> m_CursorBox;
    reference_ptr<CWidget> m_ChangeDifficultyButton;
    reference_ptr<CWidget> m_DifficultyLabel;
    std::shared_ptr<CDialog> m_DifficultyDialog;
    reference_ptr<CWidget> m_VoiceoversBox;
    reference_ptr<CWidget> m_FullScreenBox;
    reference_ptr<CWidget> m_AspectCorrectionBox;
    reference_ptr<CHierarchyObject2D> m_AspectCorrectionParent;
    reference_ptr<CWidget> m_TutorialBox;
    reference_ptr<CWidget> m_LeftHandedBox;
    reference_ptr<CWidget> m_ExpertModeBox;
    reference_ptr<CWidget> m_OKWidget;
    reference_ptr<CWidget> m_CancelWidget;
    std::string m_CasualText;
    std::string m_AdvancedText;
    std::string m_ExpertText;

protected:
    // What the dialog changes in the current profile, with its snapshot's defaults.
    struct SProfileSettings {
        float music = 0.0f;
        float sound = 0.0f;
        float voiceover = 0.0f;
        bool cursor = false;
        int difficulty = 1;
        bool tutorials = false;
        bool leftHanded = false;
        bool voiceovers = false;
    };
    // Writes the settings into the profile; the difficulty only where the dialog sets it at once (without
    // a change difficulty button).
    void WriteProfileSettings(IProfile& profile, const SProfileSettings& settings);

    void LoadCurrentSettings();
    void UpdateAspectCorrectionParent();

private:
    // The settings when the dialog was last shown.
    SProfileSettings m_Snapshot;
    int m_PendingDifficulty = 1;
    bool m_SnapshotFullScreen = false;
    bool m_SnapshotAspectCorrection = false;
    // A current profile was there when the snapshot was taken, so its switches are the profile's.
    bool m_SnapshotHasProfile = false;
    // The profile's settings as the player left them, while a write holds the snapshot's.
    std::shared_ptr<IProfile> m_WriteProfile;
    SProfileSettings m_LiveSettings;
};

// Sets a check box or toggle button without raising its events.
void SetBoxQuietly(const std::shared_ptr<CWidget>& box, bool value);

} // namespace Tovik
