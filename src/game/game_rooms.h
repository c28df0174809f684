// What the lower rooms of the game folder ask of the higher ones, which they do not include: IGameHud,
// the HUD room's answers to the scene and item rooms (the cursor-context label's anchor, the HUD's mode, the
// open zoom, the back switchers of a map), and IGameItems, the item room's answers to the scene room (item
// instances in use, the item in hand used on an object, item owners switched on and off). Each higher
// room installs its answers once at its registration; until then every question gets the default answer
// beside it. The room order is in src/game/rooms.txt.
#pragma once

#include "core/math_types.h"

#include <memory>
#include <string>

namespace Tovik {

class CGameObject;
class CHierarchyObject;
class CHierarchyObject2D;
class CItem;
class CWidget;

// The HUD's modes, in the order the HUD numbers them.
constexpr int kHudInventoryMode = 0;
constexpr int kHudMinigameMode = 1;
constexpr int kHudHiddenObjectMode = 2;
constexpr int kHudItemHiddenObjectMode = 3;

class IGameHud {
public:
    virtual ~IGameHud() = default;

    // Anchors the current HUD's cursor-context label beside an object instead of the cursor (empty to
    // clear); its text goes through ShowHudCursorContext and ClearHudCursorContext of the widgets.
    virtual void SetCursorContextObject(const std::shared_ptr<CHierarchyObject2D>& /*object*/) {}
    // Switches the current HUD to the mode (one of the modes above); nothing without a HUD.
    virtual void SetHudMode(int /*mode*/, bool /*immediate*/) {}
    // The zoom content open now; empty when no zoom is open.
    virtual std::shared_ptr<CHierarchyObject> GetActiveZoomContent() { return nullptr; }
    // Switches through the first back switcher under the root (tree order); false when there is none.
    virtual bool SwitchThroughBackSwitcher(const std::shared_ptr<CHierarchyObject>& /*root*/)
    {
        return false;
    }
};

class IGameItems {
public:
    virtual ~IGameItems() = default;

    // Marks the item instance as the one being used (or clears the mark); false when the object is not an
    // item instance.
    virtual bool SetItemInstanceInUse(const std::shared_ptr<CHierarchyObject>& /*item*/, bool /*inUse*/)
    {
        return false;
    }
    // Uses the item in hand on the object, as a click of the object with it would.
    virtual void UseSelectedItemOnObject(const std::shared_ptr<CItem>& /*item*/,
                                         const std::shared_ptr<CGameObject>& /*object*/)
    {
    }
    // Switches an item owner on or off; false when the widget is not one.
    virtual bool SetItemOwnerActive(const std::shared_ptr<CWidget>& /*widget*/, bool /*active*/)
    {
        return false;
    }
};

// Installs a room's answers (empty uninstalls them).
void InstallGameHud(std::shared_ptr<IGameHud> hud);
void InstallGameItems(std::shared_ptr<IGameItems> items);
// The installed answers, or the defaults; never null.
IGameHud& GameHud();
IGameItems& GameItems();

} // namespace Tovik
