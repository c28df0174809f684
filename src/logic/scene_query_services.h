// What the scene-object conditions and the scene-state actions ask of folders above this one that are not
// built yet (active elements, game objects, zooms, minigames, hidden-object scenes, locations, items and
// the inventory). Each slot is filled by the folder that owns the class at its registration; an empty
// slot answers as if the object were not of that kind (or, for the inventory, as if there were no
// inventory bar). Questions that only read a field of such a class (the zoom's "Shown", the cutscene
// invoker's "Already played", the tutorial's "Tutorial finished", the objective's "Stan zadania") are asked
// through the reflection instead, and need no slot.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CHierarchy;
class CHierarchyObject;

struct SSceneQueryServices {
    using Object = std::shared_ptr<CHierarchyObject>;

    // WAITS(active elements): the current state name of an active element; false when the object is none.
    std::function<bool(const Object&, std::string& state)> elementState;
    // WAITS(active elements): gives an active element another cursor type; false when the object is none.
    std::function<bool(const Object&, const std::string& type)> setElementCursorType;
    // WAITS(game objects): CLogicObject::IsActive; -1 when the object is no logic object.
    std::function<int(const Object&)> logicObjectActive;
    // WAITS(game objects): switches a game object's glimmer on or off; false when the object is none.
    std::function<bool(const Object&, bool enable)> enableGlimmering;
    // WAITS(zooms): a zoom content's visibility test (its display override, else its visibility in the
    // tree), and the display override itself.
    std::function<bool(const Object&)> zoomContentVisible;
    std::function<bool(const Object&)> zoomShownOverride;
    std::function<void(const Object&, bool)> setZoomShownOverride;
    // WAITS(minigames): CBaseMinigame::IsFinished; -1 when the object is no minigame.
    std::function<int(const Object&)> minigameFinished;
    // WAITS(hidden-object scenes): the instance the active hidden-object inventory runs now, and whether an
    // instance is passed (its found items reach the items to find).
    std::function<Object()> runningHOInstance;
    std::function<bool(const Object&)> hoInstancePassed;
    // WAITS(locations): the map's visited flag, set when a logic object of the map is entered.
    std::function<bool(const std::shared_ptr<CHierarchy>&)> mapVisited;
    // WAITS(items): exchanges the non-collectable item in hand for the item of an item or item pickup;
    // -1 when the object names no item or there is no inventory bar, else the inventory's answer.
    std::function<int(const Object&)> swapStaticItem;
    // WAITS(inventory): whether a widget may follow the pointer (no item attached to it or dragged), and
    // the right-click drop of the item in hand; empty means there is no inventory bar.
    std::function<bool()> handAllowsFollower;
    std::function<void(bool allowed)> setRightClickDrop;
};

SSceneQueryServices& GetSceneQueryServices();

// The names of the slots above that nothing has installed yet, each with its subsystem.
void ListWaitingSceneQueryServices(std::vector<std::string>& names);

} // namespace Tovik
