// CHierarchySwitcher: the scene object the player clicks to leave the map for another one. It never loads a
// map: it raises its switch request ("Active"), which the project consumes in its next update, and gives
// the feedback around it (cursor, context text, hover scenario, a scenario before the request with input
// blocked, a zoom towards the switcher, "OnMove" and a switch sound). ISwitcherItems, ISwitcherScene,
// ISwitcherHud and ISwitcherProject carry what the switcher asks of the folders above it.
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/panel.h"
#include "widgets/widgets_input_observer.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CBaseScene2D;
class CHierarchy;
class CScenario;

// What a switcher asks of the game's rooms above this folder, one interface a room, each installed by its
// room's registration. Without the room the switcher does as the bracket says.
// The items room: the player holds an item (false).
class ISwitcherItems {
public:
    virtual ~ISwitcherItems() = default;
    virtual bool IsItemInHand() = 0;
};
// The scene room: hides every comment shown (nothing).
class ISwitcherScene {
public:
    virtual ~ISwitcherScene() = default;
    virtual void HideAllComments() = 0;
};
// The HUD room: the HUD object and its "Touch Device switcher scenario", the template of the touch
// highlight (empty: no highlight, a tap switches at once).
class ISwitcherHud {
public:
    virtual ~ISwitcherHud() = default;
    virtual std::shared_ptr<CHierarchyObject> GetHud() = 0;
    virtual std::shared_ptr<CScenario> GetTouchHighlightTemplate() = 0;
};
// Installs a room's answers (empty uninstalls them) and gives back the ones it replaces.
std::shared_ptr<ISwitcherItems> InstallSwitcherItems(std::shared_ptr<ISwitcherItems> items);
std::shared_ptr<ISwitcherScene> InstallSwitcherScene(std::shared_ptr<ISwitcherScene> scene);
std::shared_ptr<ISwitcherHud> InstallSwitcherHud(std::shared_ptr<ISwitcherHud> hud);
ISwitcherItems* SwitcherItems();
ISwitcherScene* SwitcherScene();
ISwitcherHud* SwitcherHud();

// What a switcher asks of the project, which sits above this folder, installed by the project's
// registration. Each answer is given for the switcher's own project; without a project the switcher does
// as the bracket says.
class ISwitcherProject {
public:
    virtual ~ISwitcherProject() = default;
    // The map hierarchy loaded for a project node (empty).
    virtual std::shared_ptr<CHierarchy> GetNodeHierarchy(const CHierarchyObject& /*switcher*/,
                                                         const std::shared_ptr<CHierarchyObject>& /*node*/)
    {
        return nullptr;
    }
    // The duration of the project's fader of that direction and kind (0.5 s).
    virtual float GetFaderDuration(const CHierarchyObject& /*switcher*/, int /*direction*/, int /*kind*/)
    {
        return 0.5f;
    }
    // The tap settings' "Enable Touch Effects On Switchers" (true).
    virtual bool AreTouchEffectsOnSwitchers(const CHierarchyObject& /*switcher*/) { return true; }
    // The project's screen size; an empty size (no project) means the configuration's default display size.
    virtual vec2 GetScreenSize(const CHierarchyObject& /*switcher*/) { return vec2{0.0f, 0.0f}; }
};

// Installs the project's answers (empty uninstalls them) and gives back the ones it replaces; the
// installed ones, or the bracket answers above.
std::shared_ptr<ISwitcherProject> InstallSwitcherProject(std::shared_ptr<ISwitcherProject> project);
ISwitcherProject& SwitcherProject();

class CHierarchySwitcher : public CPanel, public IWidgetsInputObserver {
    TOVIK_CLASS(CHierarchySwitcher, CPanel)
public:
    // Bits of the object word.
    static constexpr uint32_t kActive = 0x2000;
    static constexpr uint32_t kActionSwitch = 0x40000;
    static constexpr uint32_t kNoFade = 1u << 26;
    static constexpr uint32_t kFixedSwitcher = 1u << 29;
    // The cursor priority of the hover cursor.
    static constexpr int32_t kCursorPriority = 3;
    // The active-widgets filter entry that blocks input while the switch scenario plays.
    static constexpr int kBlockingFilterEntry = 9;
    // Set on the copy of the touch-highlight template (the hierarchy's bit 7 of the object word).
    static constexpr uint32_t kTouchHighlightCloneBit = 0x80;

    CHierarchySwitcher();
    ~CHierarchySwitcher() override;

    // Starts a switch: conditions, then the switch scenario or the request at once, the zoom, "OnMove"
    // and the sound. Nothing when the switcher already stands in its target's map.
    virtual void SwitchToTarget();
    // Raises the request ("Active") and lets input flow again.
    virtual void DoSwitchTarget();
    virtual bool IsForceNewGameSwitch() const { return m_ForceNewGameSwitch; }
    virtual bool IsExitGameSwitch() const { return m_ExitGameSwitch; }
    virtual bool IsBackSwitch() const { return m_BackSwitch; }
    // Stores the node's key into "Target" through the reflection; an empty node changes nothing.
    virtual void SetTarget(const std::shared_ptr<CHierarchyObject>& node);
    virtual std::shared_ptr<CHierarchy> GetTargetHierarchy() const;
    virtual std::string GetHintImage() const;
    virtual bool IsHintTarget() const { return true; }
    // Whether the switcher counts as a way shown on the diary's map; the hint search may leave such
    // switchers out. Every switcher of this class is.
    virtual bool IsOnDiaryMap() const { return true; }
    // Every condition of "Conditions" holds (an empty list holds).
    virtual bool CheckSwitchConditions();
    // No item is in the player's hand.
    virtual bool IsSwitchAllowed() const;
    virtual void ShowCursorContextLabel(const std::shared_ptr<CHierarchyObject>& object,
                                        const vec2& position);
    virtual bool IsNoFade() const { return (GetObjectWord() & kNoFade) != 0; }
    // Shows the highlight again when switching is allowed.
    virtual void RefreshTouchHighlight();
    // Stops and removes a shown highlight.
    virtual void RemoveTouchHighlight();
    virtual bool IsTouchHighlightShown() const { return m_TouchHighlightShown; }

    // The project's side of the request.
    bool IsActive() const { return (GetObjectWord() & kActive) != 0; }
    // Sets or clears "Active" through the reflection, which also clears the action mark.
    void SetActiveProperty(bool on);
    // The target project node, resolved; empty when unset or gone.
    std::shared_ptr<CHierarchyObject> GetTarget();
    // The action mark: set only while "Active" is set; a write of "Active" clears it.
    void MarkActionSwitch();
    void ClearActionSwitch() { SetObjectWord(GetObjectWord() & ~kActionSwitch); }
    bool IsActionSwitch() const { return (GetObjectWord() & kActionSwitch) != 0; }
    bool IsFixedSwitcher() const { return (GetObjectWord() & kFixedSwitcher) != 0; }
    // The nearest ancestor that is a 2D scene.
    std::shared_ptr<CBaseScene2D> FindParentScene() const;
    // On touch devices: shows the highlight when none is shown (true when it could be shown), removes a
    // shown one (false).
    bool ToggleTouchHighlight();
    // Places a copy of the HUD's touch template scenario on the switcher with the hint image and the
    // context text, and plays it; false without a HUD, a template or a first track.
    bool ShowTouchHighlight();
    std::shared_ptr<CScenario> GetTouchHighlight() const;

    // A mouse click anywhere but on this switcher removes the highlight.
    void OnInputClick(const std::shared_ptr<CWidget>& widget, const vec2& position, int key,
                      uint32_t modifiers) override;

    // Widget and hierarchy hooks.
    void Enter() override;
    void Leave() override;
    void PostLoad() override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    void GetExpectedGestures(std::set<int>& gestures) override;
    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts,
                          std::string& extraCharacters) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    // Switchers never glimmer.
    virtual bool CanGlimmer() const { return false; }

    std::string m_Cursor = "Default";
    std::string m_CustomCursor;
    reference_ptr<CHierarchyObject> m_Target;
    reference_ptr<CScenario> m_HighlightScenario;
    reference_ptr<CScenario> m_SwitchScenario;
    std::string m_HintImage;
    std::string m_CursorContextText;
    std::string m_SwitchSound;
    bool m_ZoomOnSwitch = false;
    float m_TargetScale = 170.0f;
    bool m_CustomOffsetEnable = false;
    vec2 m_CustomOffset;

protected:
    // Set by the derived switchers' constructors.
    bool m_ShowsCursorContext = false;
    int m_HighlightOnFirstTap = 0;
    bool m_ExitGameSwitch = false;
    bool m_ForceNewGameSwitch = false;
    bool m_BackSwitch = false;

private:
    void ZoomTowardsSwitcher(CBaseScene2D& scene);

    std::weak_ptr<CScenario> m_TouchHighlight;
    bool m_TouchHighlightShown = false;
};

} // namespace Tovik
