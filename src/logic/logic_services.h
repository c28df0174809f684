// What actions ask of the subsystems above this folder that own scene objects (game objects, active
// elements, items, hidden-object items, zoom switchers, the game map), each slot filled by the folder that
// owns the class at its registration; an empty slot means that folder is not built and the action takes its
// "not that kind of object" path. Also the classes that count as logic objects for the owner lookup.
#pragma once

#include "core/service_hooks.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CClassTypeInfo;
class CHierarchyObject;
class CWidget;

// The slots, each once: X(name, signature, the subsystem that answers it).
#define TOVIK_LOGIC_SCENE_HOOKS(X)                                                                           \
    /* The input step of activate (true) and deactivate (false) for a game object, a V2                      \
       item owner or a hidden-object item; false when the widget                                             \
       is none of them, and the plain widget steps apply. */                                                 \
    X(setObjectActive, bool(const std::shared_ptr<CWidget>&, bool active), "scene")                          \
    /* A game object or a hidden-object item. */                                                             \
    X(isActivationHintTarget, bool(const std::shared_ptr<CHierarchyObject>&), "scene")                       \
    /* A game object. */                                                                                     \
    X(isGameObject, bool(const std::shared_ptr<CHierarchyObject>&), "scene")                                 \
    /* Switches an active element to a state; -1 when the object is none, else 0 or 1 as the element         \
       answers. */                                                                                           \
    X(setElementState, int(const std::shared_ptr<CHierarchyObject>&, const std::string& state, bool resize), \
      "scene")                                                                                               \
    /* Opens a zoom switcher's zoom; false when the object is none. */                                       \
    X(openZoomSwitcher, bool(const std::shared_ptr<CHierarchyObject>&), "hud")                               \
    /* Reveals, hides or marks visited the game map's elements at or below object; nothing when map is       \
       no game map. */                                                                                       \
    X(enableMapElements,                                                                                     \
      void(const std::shared_ptr<CHierarchyObject>& map, const std::shared_ptr<CHierarchyObject>& object,    \
           bool enable, bool markVisited),                                                                   \
      "scene")

struct SLogicSceneServices {
    TOVIK_LOGIC_SCENE_HOOKS(TOVIK_DECLARE_HOOK)
};

SLogicSceneServices& GetLogicSceneServices();

// The owner lookup of actions stops at objects of these classes (and their subclasses): the logic
// objects of the game layer, and the hierarchy switcher, which is one.
void RegisterLogicObjectClass(const std::shared_ptr<CClassTypeInfo>& cls);
bool IsLogicObject(const CHierarchyObject& object);

// The names of the services above and of the project lookup that nothing has installed yet.
void ListWaitingLogicServices(std::vector<std::string>& names);

} // namespace Tovik
