// CProfileDialog: the screen on which the player chooses, creates and deletes profiles. Its labels show the
// profile manager's list; selecting and deleting act on the profile whose name the player saw in a label
// (found again by that name), or on none, never on whatever stands at that index now. It also runs the
// start-up profile check, which sets corrupted profiles aside and opens the new-profile dialog when none is
// left.
#pragma once

#include "effects/particle_effect.h"
#include "game/dialogs/dialog.h"

#include <string>
#include <vector>

namespace Tovik {

class CLabel;
class IProfile;
class CSoundInstance;
struct SEventCallInfo;

class CProfileDialog : public CDialog {
    TOVIK_CLASS(CProfileDialog, CDialog)
public:
    static constexpr const char* kDefaultCharset =
        "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM1234567890";

    CProfileDialog();
    ~CProfileDialog() override;

    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts,
                          std::string& extraCharacters) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    // Placed in a hierarchy: published as the game's profile dialog.
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void DetachAll() override;
    void PostLoad() override;
    // The first showing runs the profile check, which may open another dialog in its place.
    void Show(const std::shared_ptr<CHierarchy>& target, float fade) override;
    using CDialog::Show;

    static std::shared_ptr<CProfileDialog> GetProfileDialog();

    int GetUsableSlotCount() const;
    void RefreshProfileList();
    void HighlightSlot(int index);
    void SelectSlot(int index);
    void ClickSlot(int index);
    int FindLabelIndex(const std::shared_ptr<CRttiClass>& object) const;
    bool CreateProfile(const std::string& name);
    bool DeleteHighlightedProfile(const std::shared_ptr<CHierarchy>& target);
    bool CheckProfiles(const std::shared_ptr<CHierarchy>& target);
    void ShowCorruptedProfiles(const std::shared_ptr<CHierarchy>& target);
    void OpenNewProfileDialog(const std::shared_ptr<CHierarchy>& target);
    void OpenDeleteQuestion(const std::shared_ptr<CHierarchy>& target);
    void OpenListFullInfo(const std::shared_ptr<CHierarchy>& target);
    void OpenNoProfileSelectedInfo(const std::shared_ptr<CHierarchy>& target);

    void OnProfileLabelClick(const SEventCallInfo& info);
    void OnProfileLabelEnter(const SEventCallInfo& info);
    void OnProfileLabelLeave(const SEventCallInfo& info);
    void OnNewProfileClick(const SEventCallInfo& info);
    void OnDeleteProfileClick(const SEventCallInfo& info);
    void OnSelectProfileClick(const SEventCallInfo& info);
    void OnCorruptedProfilesHide(const SEventCallInfo& info);
    void OnNewProfileDialogHide(const SEventCallInfo& info);

    int GetHighlightedSlot() const { return m_HighlightedSlot; }
    int GetListedCount() const { return m_ListedCount; }
    bool IsCheckDone() const { return m_CheckDone; }
    bool IsCorruptedReportOpen() const { return m_CorruptedReportOpen; }
    // The profile whose name the label of that slot showed when the list was last filled; empty when that
    // profile is gone (deleted elsewhere) or the slot showed none.
    std::shared_ptr<IProfile> ProfileShownAt(int slot) const;

    // Resolving a reference caches the object, so the const queries resolve them too.
    mutable std::vector<reference_ptr<CLabel>> m_ProfileLabels;
    reference_ptr<CWidget> m_NewProfileButton;
    reference_ptr<CWidget> m_DeleteProfileButton;
    reference_ptr<CWidget> m_SelectProfileButton;
    reference_ptr<CPanel> m_SelectedPanel;
    reference_ptr<CParticleEffect2D> m_OverEffect;
    std::string m_ProfileOverSound;
    std::string m_ProfileClickSound;
    reference_ptr<CLabel> m_ActiveNameLabel;
    std::string m_ValidCharset = kDefaultCharset;

private:
    bool IsSlotFilled(int slot) const;
    // The slot clamped to the usable slots, -1 when negative.
    int ClampSlot(int index) const;
    std::shared_ptr<CDialog> OpenChild(const char* className, const std::shared_ptr<CHierarchy>& target,
                                       const char* hideFunction);
    // The manager's report that the player has a profile to play with.
    static void ReportProfileInUse();

    std::shared_ptr<CSoundInstance> m_OverSound;
    std::vector<std::shared_ptr<CParticleEffect2D>> m_LabelEffects;
    // The names the labels showed when the list was last filled, slot by slot.
    std::vector<std::string> m_ListedNames;
    int m_HighlightedSlot = -1;
    int m_ListedCount = 0;
    bool m_CorruptedReportOpen = false;
    bool m_CheckDone = false;
};

} // namespace Tovik
