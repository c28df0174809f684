// CHUD: the in-game heads-up display, a panel whose fields point at objects elsewhere in the interface: the
// cursor-context label naming the object under the pointer, the black bars framing comments and
// cutscenes, the minigame controls, and the parents and settings other components look up through it.
// Its own "Texture Name", when given one, is drawn as a picture (a frame round the scene) that stops the
// clicks where it is drawn. One HUD is current at a time (the one loaded last), reached through
// CHUD::GetInstance.
#pragma once

#include "core/math_types.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <array>
#include <memory>
#include <string>

namespace Tovik {

class CCustomAction;
class CHierarchySwitcher;
class CLabel;
class CScenario;
class IHudMinigame;
class cHudModeManager;

class CHUD : public CPanel {
    TOVIK_CLASS(CHUD, CPanel)
public:
    // The gap between the cursor-context label and its anchor when the label flips sides.
    static constexpr float kContextLabelGap = 10.0f;

    CHUD();
    ~CHUD() override;

    // Publishes this HUD as the current one; outside the editor hides the context label and connects the
    // minigame buttons.
    void PostLoad() override;
    // The panel's update, then (outside the editor) the context label's placing.
    void Update(float dt) override;
    // Outside the editor the HUD's own area is never hit as a widget, whatever its size, "No Input" and
    // "Enabled": where it draws nothing a click goes on to the scene beneath. The objects inside it are
    // tested on their own while it is enabled.
    bool ContainsPoint(const vec2& point) const override;
    // A HUD with a picture of its own ("Texture Name") is tested outside the editor even while disabled:
    // its picture stops the clicks where it is drawn (see GetObjectAt).
    bool AcceptsInput() const override;
    // Outside the editor: the objects inside the HUD first (while it is enabled); then, where the HUD's own
    // picture is drawn (CPanel::DrawsPictureAt), the click ends there and reaches nothing beneath, whatever
    // "No Input" and "Enabled" say. The HUD itself is never the object hit; its empty or transparent area
    // lets the click through.
    HierarchyObjectPtr GetObjectAt(const vec2& point, bool force, bool& found) override;

    // Switches to the mode (0 inventory, 1 minigame, 2 hidden-object, 3 item hidden-object): the current
    // handler leaves and the new one enters, both with the argument (finish the change at once). The
    // current mode answers true without a change; a mode outside 0..3 answers false and changes nothing.
    virtual bool SetMode(int mode, bool immediate);
    // The number of the current mode.
    int GetMode() const;

    // Input to the HUD's own widgets: "No Input" clear and "Enabled" set. Only "Enabled" lets the objects
    // inside the HUD take clicks; the HUD's own area takes none either way (ContainsPoint).
    virtual void Activate();
    virtual void Deactivate();
    virtual bool IsActive() const;
    virtual void SetActive(bool active);

    // Shows the text key in the context label with that colour (and font when one is named), beside the
    // context object or the cursor; an empty key or no label does nothing.
    void ShowCursorContextText(const std::string& textKey, const color& textColor,
                               const std::string& fontName);
    // Hides and empties the label, restoring a font that a context text replaced.
    void ClearCursorContext();
    // While alive, the label stands beside this object instead of the cursor; empty to clear.
    void SetCursorContextObject(const std::shared_ptr<CHierarchyObject2D>& object);
    bool GetCursorContextFontName(std::string& fontName);
    bool IsCursorContextShown() const { return m_contextShown; }
    // Places the label (global coordinates, y downward), flipping it to the other side of its anchor at
    // the screen's edges.
    void PlaceCursorContextLabel();

    // Published "ShowBlackbars": deactivates the HUD and plays the bars' "ShowScenario" (or shows them).
    void ShowBlackbars();
    // Published "HideBlackbars": HideBlackbarsWithCallback without a callback.
    void HideBlackbars();
    // Activates the HUD, plays the bars' "HideScenario" (or hides them) and empties their labels; with a
    // target and a function, connects the scenario's end to it once. True when that connection was made.
    bool HideBlackbarsWithCallback(const std::shared_ptr<CRttiClass>& target, const std::string& function);
    // Published "OnBlackbarsHidden": drops every connection of the hide scenario's end.
    void OnBlackbarsHidden();

    // A minigame attaches itself when it starts (with its skip time and the recharge time it saved at its
    // last detach, both in seconds) and the HUD enters its minigame mode; the minigame is held weakly.
    void AttachMinigame(float skipTime, const std::shared_ptr<IHudMinigame>& minigame, float restoredTime);
    // Back to the inventory mode, with the argument of SetMode.
    void ReturnToInventoryMode(bool immediate);
    std::shared_ptr<IHudMinigame> GetMinigame() const { return m_minigame.lock(); }
    void ForgetMinigame() { m_minigame.reset(); }
    float GetSkipTime() const { return m_skipTime; }
    float GetRestoredSkipTime() const { return m_restoredSkipTime; }
    // The time the skip button's recharge has reached, 0 without "MG Progress Bar Scenario".
    float GetProgressBarTime();
    // Plays "Show Help Scenario" forward (showing the key in "Help Label") or backward; false without the
    // scenario, or when showing without a label.
    bool ShowHelp(bool show, const std::string& textKey);
    bool ShowHelpText(const std::string& textKey) { return ShowHelp(true, textKey); }

    // The minigame controls. With no minigame attached the two buttons do nothing.
    void EnableSkipMinigameButton();
    void DisableSkipMinigameButton();
    void ShowMgButtons(bool show);
    void HideMgButtons() { ShowMgButtons(false); }
    void PlayerPushedSkipButton();
    void PlayerPushedMgGuidelines();

    // The "Highlight parent", or the HUD itself without one.
    std::shared_ptr<CHierarchyObject> GetHighlightParent();
    std::shared_ptr<CHierarchyObject> GetCutsceneParent();
    std::shared_ptr<CCustomAction> GetBadUseItemAction();
    std::shared_ptr<CWidget> GetMenuButton();
    std::shared_ptr<CWidget> GetCutsceneSkipButton();
    std::shared_ptr<CScenario> GetTouchDeviceSwitcherScenario();

    static std::shared_ptr<CHUD> GetInstance();
    // Forgets the current HUD (the engine's shutdown, the tests).
    static void ResetInstance();

    reference_ptr<CWidget> m_BlackbarsWidget;
    reference_ptr<CLabel> m_CursorContextLabel;
    reference_ptr<IHierarchyObject> m_HighlightParent;
    reference_ptr<CCustomAction> m_BadUseItemAction;
    reference_ptr<CHierarchyObject2D> m_MGSkipParent;
    reference_ptr<CWidget> m_MGSkipButton;
    reference_ptr<CWidget> m_MenuButton;
    reference_ptr<CScenario> m_MGProgressBarScenario;
    bool m_RestoreSkipTime = false;
    reference_ptr<CScenario> m_ShowSkipScenario;
    reference_ptr<CWidget> m_CutsceneSkipButton;
    reference_ptr<CScenario> m_ShowHelpScenario;
    reference_ptr<CLabel> m_HelpLabel;
    reference_ptr<CScenario> m_NoteWriteScenario;
    reference_ptr<IHierarchyObject> m_CutsceneParent;
    reference_ptr<CWidget> m_MGGuidelinesButton;
    reference_ptr<CHierarchySwitcher> m_MGGuidelinesPopupSwitcher;
    reference_ptr<CScenario> m_TouchDeviceSwitcherScenario;
    bool m_TutorialSkipped = false;

private:
    std::shared_ptr<CScenario> FindBarsScenario(const char* name);
    bool IsInEditor() const;
    // Warns, for a map read from a file, of a skip button that no skip bar's scenario ever makes usable.
    void WarnOfSkipButtonWithoutBar() const;

    // One handler per mode, made with the HUD, and the current one.
    std::array<std::shared_ptr<cHudModeManager>, 4> m_modes;
    std::shared_ptr<cHudModeManager> m_currentMode;
    float m_skipTime = 0.0f;
    float m_restoredSkipTime = 0.0f;
    std::weak_ptr<IHudMinigame> m_minigame;

    bool m_contextShown = false;
    std::weak_ptr<CHierarchyObject2D> m_contextObject;
    std::string m_savedLabelFont;
};

} // namespace Tovik
