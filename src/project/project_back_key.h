// The back key's steps that belong to the game's rooms above the project: after the game map and the diary,
// the project asks the items room (a shown new-item window), then, inside a content part, the HUD room (an
// open zoom). Each room installs its step at its registration; a step answers true when it took the key,
// which ends the handling.
#pragma once

#include <memory>

namespace Tovik {

// The items room: a shown new-item window sends its items into the inventory.
class IProjectItems {
public:
    virtual ~IProjectItems() = default;
    virtual bool TakeBackKey() = 0;
};

// The HUD room: an open zoom gives back the item in hand and closes.
class IProjectHud {
public:
    virtual ~IProjectHud() = default;
    virtual bool TakeBackKey() = 0;
};

// Installs a room's step (empty uninstalls it) and gives back the one it replaces; none installed takes no
// key.
std::shared_ptr<IProjectItems> InstallProjectItems(std::shared_ptr<IProjectItems> items);
std::shared_ptr<IProjectHud> InstallProjectHud(std::shared_ptr<IProjectHud> hud);
IProjectItems* ProjectItems();
IProjectHud* ProjectHud();

} // namespace Tovik
