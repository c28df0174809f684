// The small widgets that scene and HUD maps place beside the ordinary ones: CImageButton (a button drawn by
// its children "Out", "Over" and "Press"), CFlickListener (an area that runs "OnFlick" on a flick across
// it), CCurrentLocationNotifier (a button shown only in the map of its project node), CNoInputButton (a
// widget that takes no input but reports the pointer over it) and CMovablePanel (a panel with a target).
#pragma once

#include "core/math_types.h"
#include "reflection/reference_ptr.h"
#include "widgets/button.h"
#include "widgets/panel.h"
#include "widgets/widget.h"
#include "widgets/widgets_input_observer.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace Tovik {

class CProject_Hierarchy;

class CImageButton : public CWidget {
    TOVIK_CLASS(CImageButton, CWidget)
public:
    // The bit of the object word that switches the mechanics sounds on (the one CButton uses).
    static constexpr uint32_t kPlaysMechanicsSounds = 0x800;
    // The frames a press shows "Press" at least, so that a quick tap is still seen.
    static constexpr uint8_t kPressLookFrames = 2;

    CImageButton();
    ~CImageButton() override;

    // The widget's update, then the press look's countdown; at its end "Out" shows unless hovered.
    void Update(float dt) override;
    // In the editor the two mechanics sounds are declared to the project's table.
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    // The widget's post-load, then "Out" shows.
    void PostLoad() override;
    // A widget child takes no input of its own, so that the looks never take the button's.
    void AddChild(const HierarchyObjectPtr& child) override;
    // The touch press gesture: its start presses, its end releases and clicks, its cancel releases.
    void HandleGestureStart(SGestureEventRecord* record) override;
    void HandleGestureEnd(SGestureEventRecord* record) override;
    void HandleGestureCancel(SGestureEventRecord* record) override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void HandleMouseButtonDown(int32_t key, const vec2* position) override;
    void HandleMouseButtonUp(int32_t key, const vec2* position) override;
    // A touch click does nothing here (touch clicks through the press gesture's end); a left click plays
    // "Button_Click" after the widget's click.
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // The widget's gestures and the press.
    void GetExpectedGestures(std::set<int>& gestures) override;

    // Hides the three looks, then shows the one of that name: "Over" falls back to "Out", "Press" to
    // the hover look; any other name leaves all hidden.
    void SetVisualState(const std::string& name);

    bool PlaysMechanicsSounds() const { return (GetObjectWord() & kPlaysMechanicsSounds) != 0; }
    bool IsPointerOver() const { return m_pointerOver; }
    uint8_t GetPressCountdown() const { return m_pressCountdown; }

private:
    // The press look, the hover sound and "OnEnter", as a pointer entering does.
    void BeginPress();
    // While hovered: "Out" unless the press look still runs, "OnLeave", and the hover ends.
    void EndPress();

    bool m_pointerOver = false;
    uint8_t m_pressCountdown = 0;
};

class CFlickListener : public CWidget, public IWidgetsInputObserver {
    TOVIK_CLASS(CFlickListener, CWidget)
public:
    // Values of "Direction": the flick's way along x or y, or any way.
    enum EDirection : int32_t {
        DIRECTION_NEGATIVE_X = 0,
        DIRECTION_POSITIVE_X = 1,
        DIRECTION_NEGATIVE_Y = 2,
        DIRECTION_POSITIVE_Y = 3,
        DIRECTION_ANY = 4,
    };

    CFlickListener();
    ~CFlickListener() override;

    // Registers a wanted registration (never in the editor).
    void Update(float dt) override;
    // Entering while visible in the tree, showing and making visible ask for the registration; leaving,
    // detaching and hiding drop it; a visibility refresh does either by the visibility in the tree.
    void Enter() override;
    void Leave() override;
    void DetachAll() override;
    void UpdateGfxVisibility() override;
    void Show(const SEventCallInfo& info) override;
    void MakeVisible() override;
    void Hide() override;

    // The input routing's report of a recognised flick: "OnFlick" when the listener takes it.
    void OnInputGestureRecognized(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record) override;

    bool IsRegistered() const { return m_registered; }
    bool IsRegistrationWanted() const { return m_registrationWanted; }

    int32_t m_Direction = DIRECTION_ANY;
    bool m_InputActive = false;
    bool m_BlockedByDialogs = false;

private:
    // Marks the registration wanted; unless deferred, registers at once (outside the editor).
    void RequestRegistration(bool defer);
    void Unregister();
    bool InEditor() const;

    bool m_registrationWanted = false;
    bool m_registered = false;
};

class CCurrentLocationNotifier : public CButton {
    TOVIK_CLASS(CCurrentLocationNotifier, CButton)
public:
    CCurrentLocationNotifier();
    ~CCurrentLocationNotifier() override;

    // The button's update; each time the parent turns visible in the tree, the notifier shows itself when
    // its map is the loaded map of "Hierarchy", else hides; without that node or its map it stays as it is.
    void Update(float dt) override;

    reference_ptr<CProject_Hierarchy> m_Hierarchy;

private:
    void Refresh();

    bool m_parentWasVisible = false;
};

class CNoInputButton : public CWidget {
    TOVIK_CLASS(CNoInputButton, CWidget)
public:
    CNoInputButton();
    ~CNoInputButton() override;

    // The widget's update, then the pointer test: enter, leave or move-over as the pointer comes, goes or
    // stays; the widget itself keeps "No Input" set.
    void Update(float dt) override;

    // Visible in the tree and taking input, and so is every widget above it.
    virtual bool IsActiveInTree() const;

    bool IsPointerInside() const { return m_pointerInside; }

private:
    bool m_pointerInside = false;
};

class CMovablePanel : public CPanel {
    TOVIK_CLASS(CMovablePanel, CPanel)
public:
    CMovablePanel();
    ~CMovablePanel() override;

    // Glides to the point (relative: from the target of the running move, else from where the panel
    // stands) at that speed, through the panel's one move action; empty when no action can be made.
    std::shared_ptr<CHierarchyObject> MoveTo(const vec2& vector, float speed, bool relative);
    // "m_FinalPos" while a move runs, else the position.
    vec2 GetTargetPosition() const;
    // The live move action, made as a child on first use; empty outside a hierarchy.
    std::shared_ptr<CHierarchyObject> GetMoveAction();
    bool IsMoving() const;

    // The target of the current or last move, in the parent's coordinates.
    vec2 m_FinalPos;

protected:
    // The move action while it lives.
    std::weak_ptr<CHierarchyObject> m_linked;
};

} // namespace Tovik
