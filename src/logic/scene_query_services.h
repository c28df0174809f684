// What the scene-object conditions and the scene-state actions ask of folders above this one that are not
// built yet (active elements, game objects, zooms, minigames, hidden-object scenes, locations, items and
// the inventory). Each slot is filled by the folder that owns the class at its registration; an empty
// slot answers as if the object were not of that kind (or, for the inventory, as if there were no
// inventory bar). Questions that only read a field of such a class (the zoom's "Shown", the cutscene
// invoker's "Already played", the tutorial's "Tutorial finished", the objective's "Stan zadania") are asked
// through the reflection instead, and need no slot.
#pragma once

#include "core/service_hooks.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CHierarchy;
class CHierarchyObject;

// The slots, each once: X(name, signature, the subsystem that answers it).
#define TOVIK_SCENE_QUERY_HOOKS(X)                                                                           \
    /* The current state name of an active element; false when the object is none. */                        \
    X(elementState, bool(const std::shared_ptr<CHierarchyObject>&, std::string& state), "scene")             \
    /* Gives an active element another cursor type; false when the object is none. */                        \
    X(setElementCursorType, bool(const std::shared_ptr<CHierarchyObject>&, const std::string& type),         \
      "scene")                                                                                               \
    /* CLogicObject::IsActive; -1 when the object is no logic object. */                                     \
    X(logicObjectActive, int(const std::shared_ptr<CHierarchyObject>&), "scene")                             \
    /* Switches a game object's glimmer on or off; false when the object is none. */                         \
    X(enableGlimmering, bool(const std::shared_ptr<CHierarchyObject>&, bool enable), "scene")                \
    /* A zoom content's visibility test (its display override, else its visibility in the tree), and the     \
       display override itself. */                                                                           \
    X(zoomContentVisible, bool(const std::shared_ptr<CHierarchyObject>&), "hud")                             \
    X(zoomShownOverride, bool(const std::shared_ptr<CHierarchyObject>&), "hud")                              \
    X(setZoomShownOverride, void(const std::shared_ptr<CHierarchyObject>&, bool), "hud")                     \
    /* CBaseMinigame::IsFinished; -1 when the object is no minigame. */                                      \
    X(minigameFinished, int(const std::shared_ptr<CHierarchyObject>&), "minigames")                          \
    /* The instance the active hidden-object inventory runs now, and whether an instance is passed           \
       (its found items reach the items to find). */                                                         \
    X(runningHOInstance, std::shared_ptr<CHierarchyObject>(), "hidden_objects")                              \
    X(hoInstancePassed, bool(const std::shared_ptr<CHierarchyObject>&), "hidden_objects")                    \
    /* The map's visited flag, set when a logic object of the map is entered. */                             \
    X(mapVisited, bool(const std::shared_ptr<CHierarchy>&), "scene")                                         \
    /* Exchanges the non-collectable item in hand for the item of an item or item pickup; -1 when the        \
       object names no item or there is no inventory bar, else the inventory's answer. */                    \
    X(swapStaticItem, int(const std::shared_ptr<CHierarchyObject>&), "items")                                \
    /* Whether a widget may follow the pointer (no item attached to it or dragged), and the right-click      \
       drop of the item in hand; empty means there is no inventory bar. */                                   \
    X(handAllowsFollower, bool(), "items")                                                                   \
    X(setRightClickDrop, void(bool allowed), "items")                                                        \
    /* Puts the item in hand back into its slot or its place, with its drop animation (nothing). */          \
    X(dropItemInHand, void(), "items")

struct SSceneQueryServices {
    using Object = std::shared_ptr<CHierarchyObject>;

    TOVIK_SCENE_QUERY_HOOKS(TOVIK_DECLARE_HOOK)
};

SSceneQueryServices& GetSceneQueryServices();

// The names of the slots above that nothing has installed yet, each with its subsystem.
void ListWaitingSceneQueryServices(std::vector<std::string>& names);

} // namespace Tovik
