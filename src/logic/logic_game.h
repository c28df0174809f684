// What actions, conditions and the cutscene invoker ask of the game's rooms above this folder: one
// interface per room (the scene, the HUD, the items, the hidden-object scenes, the minigames). Each room
// implements its interface in one class and installs it at its registration. Without a room its getter
// gives none, and the caller takes the way of a game without it ("not that kind of object", "no inventory
// bar", "no HUD"); the base answers written beside each question are those of an object that is not of the
// room's kinds.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CHierarchy;
class CHierarchyObject;
class CRttiClass;
class CWidget;

// The scene room: active elements, game objects, logic objects, the game map and the maps' entered mark.
class ILogicScene {
public:
    virtual ~ILogicScene() = default;

    // The input step of activate (true) and deactivate (false) for a game object or a V2 item owner; false
    // when the widget is neither, and the plain widget steps apply.
    virtual bool SetObjectActive(const std::shared_ptr<CWidget>&, bool /*active*/) { return false; }
    virtual bool IsGameObject(const std::shared_ptr<CHierarchyObject>&) { return false; }
    // Switches an active element to a state; -1 when the object is none, else 0 or 1 as the element
    // answers.
    virtual int SetElementState(const std::shared_ptr<CHierarchyObject>&, const std::string& /*state*/,
                                bool /*resize*/)
    {
        return -1;
    }
    // The current state name of an active element; false when the object is none.
    virtual bool GetElementState(const std::shared_ptr<CHierarchyObject>&, std::string& /*state*/)
    {
        return false;
    }
    // The names of an active element's states, "Default" first; false when the object is none.
    virtual bool GetElementStateNames(const std::shared_ptr<CHierarchyObject>&,
                                      std::vector<std::string>& /*names*/)
    {
        return false;
    }
    // Gives an active element another cursor type; false when the object is none.
    virtual bool SetElementCursorType(const std::shared_ptr<CHierarchyObject>&, const std::string& /*type*/)
    {
        return false;
    }
    // CLogicObject::IsActive; -1 when the object is no logic object.
    virtual int IsLogicObjectActive(const std::shared_ptr<CHierarchyObject>&) { return -1; }
    // Switches a game object's glimmer on or off; false when the object is none.
    virtual bool EnableGlimmering(const std::shared_ptr<CHierarchyObject>&, bool /*enable*/) { return false; }
    // The map's visited flag, set when a logic object of the map is entered.
    virtual bool IsMapVisited(const std::shared_ptr<CHierarchy>&) { return false; }
    // Reveals, hides or marks visited the game map's elements at or below object; nothing when map is no
    // game map.
    virtual void EnableMapElements(const std::shared_ptr<CHierarchyObject>& /*map*/,
                                   const std::shared_ptr<CHierarchyObject>& /*object*/, bool /*enable*/,
                                   bool /*markVisited*/)
    {
    }
};

// The HUD room: the HUD with its black bars, cutscene parent and skip button, the hint system, zooms, zoom
// switchers and the speech of comments and subtitles.
class ILogicHud {
public:
    virtual ~ILogicHud() = default;

    // The HUD object; empty: there is no HUD, so no black bars, cutscene parent or HUD skip button.
    virtual std::shared_ptr<CHierarchyObject> GetHud() { return nullptr; }
    virtual void ShowBlackbars() {}
    // Hides the black bars and calls the named function of target when they are hidden; false when the HUD
    // did not take the callback.
    virtual bool HideBlackbarsWithCallback(const std::shared_ptr<CRttiClass>& /*target*/,
                                           const std::string& /*function*/)
    {
        return false;
    }
    // The HUD's "Cutscene parent" and "Cutscene Skip button".
    virtual std::shared_ptr<CHierarchyObject> GetCutsceneParent() { return nullptr; }
    virtual std::shared_ptr<CWidget> GetSkipButton() { return nullptr; }
    // Switches the hint system's glimmering off while a cutscene plays and on again after it; the refresh
    // ends the hint effects shown.
    virtual void SetHintsAllowed(bool /*allowed*/) {}
    virtual void RefreshHints() {}
    // A zoom content's visibility test (its display override, else its visibility in the tree), and the
    // display override itself.
    virtual bool IsZoomContentVisible(const std::shared_ptr<CHierarchyObject>&) { return false; }
    virtual bool GetZoomShownOverride(const std::shared_ptr<CHierarchyObject>&) { return false; }
    virtual void SetZoomShownOverride(const std::shared_ptr<CHierarchyObject>&, bool /*shown*/) {}
    // Opens a zoom switcher's zoom; false when the object is none.
    virtual bool OpenZoomSwitcher(const std::shared_ptr<CHierarchyObject>&) { return false; }
    // Allows or stops comment speech, and stops the lip-synced comment now speaking.
    virtual void SetSpeechAllowed(bool /*allowed*/) {}
    virtual void StopSpeech() {}
};

// The items room: the item in hand and the inventory bar.
class ILogicItems {
public:
    virtual ~ILogicItems() = default;

    // Exchanges the non-collectable item in hand for the item of an item or item pickup; -1 when the
    // object names no item or there is no inventory bar, else the inventory's answer (0 or 1).
    virtual int SwapStaticItem(const std::shared_ptr<CHierarchyObject>&) { return -1; }
    // Whether a widget may follow the pointer (no item attached to it or dragged).
    virtual bool HandAllowsFollower() { return true; }
    // The right-click drop of the item in hand.
    virtual void SetRightClickDrop(bool /*allowed*/) {}
    // Puts the item in hand back into its slot or its place, with its drop animation.
    virtual void DropItemInHand() {}
};

// The hidden-object room.
class ILogicHiddenObjects {
public:
    virtual ~ILogicHiddenObjects() = default;

    // The input step of activate and deactivate for a hidden-object item; false when the widget is none.
    virtual bool SetObjectActive(const std::shared_ptr<CWidget>&, bool /*active*/) { return false; }
    virtual bool IsHiddenObjectItem(const std::shared_ptr<CHierarchyObject>&) { return false; }
    // The instance the active hidden-object inventory runs now, and whether an instance is passed (its
    // found items reach the items to find).
    virtual std::shared_ptr<CHierarchyObject> GetRunningInstance() { return nullptr; }
    virtual bool IsInstancePassed(const std::shared_ptr<CHierarchyObject>&) { return false; }
};

// The minigame framework.
class ILogicMinigames {
public:
    virtual ~ILogicMinigames() = default;

    // CBaseMinigame::IsFinished; -1 when the object is no minigame.
    virtual int IsMinigameFinished(const std::shared_ptr<CHierarchyObject>&) { return -1; }
};

// Installs a room's answers (empty uninstalls them, back to the base answers).
void InstallLogicScene(std::shared_ptr<ILogicScene> scene);
void InstallLogicHud(std::shared_ptr<ILogicHud> hud);
void InstallLogicItems(std::shared_ptr<ILogicItems> items);
void InstallLogicHiddenObjects(std::shared_ptr<ILogicHiddenObjects> hiddenObjects);
void InstallLogicMinigames(std::shared_ptr<ILogicMinigames> minigames);

// The installed answers; none while the room is not installed.
ILogicScene* LogicScene();
ILogicHud* LogicHud();
ILogicItems* LogicItems();
ILogicHiddenObjects* LogicHiddenObjects();
ILogicMinigames* LogicMinigames();

} // namespace Tovik
