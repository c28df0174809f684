// What actions ask of the folders above this one that own scene objects (game objects, active elements,
// items, hidden-object items, zoom switchers, the game map), each slot filled by the folder that owns
// the class at its registration; an empty slot means that folder is not built and the action takes its
// "not that kind of object" path. Also the classes that count as logic objects for the owner lookup.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CClassTypeInfo;
class CHierarchyObject;
class CWidget;

struct SLogicSceneServices {
    // WAITS(game objects, items, hidden-object scenes): the input step of activate (true) and deactivate
    // (false) for a game object, a V2 item owner or a hidden-object item; false when the widget is none of
    // them, and the plain widget steps apply.
    std::function<bool(const std::shared_ptr<CWidget>&, bool active)> setObjectActive;
    // WAITS(game objects, hidden-object scenes): a game object or a hidden-object item.
    std::function<bool(const std::shared_ptr<CHierarchyObject>&)> isActivationHintTarget;
    // WAITS(game objects): a game object.
    std::function<bool(const std::shared_ptr<CHierarchyObject>&)> isGameObject;
    // WAITS(active elements): switches an active element to a state; -1 when the object is none, else
    // 0 or 1 as the element answers.
    std::function<int(const std::shared_ptr<CHierarchyObject>&, const std::string& state, bool resize)>
        setElementState;
    // WAITS(zooms): opens a zoom switcher's zoom; false when the object is none.
    std::function<bool(const std::shared_ptr<CHierarchyObject>&)> openZoomSwitcher;
    // WAITS(game map): reveals, hides or marks visited the map elements at or below object; nothing
    // when map is no game map.
    std::function<void(const std::shared_ptr<CHierarchyObject>& map,
                       const std::shared_ptr<CHierarchyObject>& object, bool enable, bool markVisited)>
        enableMapElements;
    // WAITS(locations): starts the ambient sounds of a location, or stops them (destroying the ambient
    // objects when asked); false when the object is no location.
    std::function<bool(const std::shared_ptr<CHierarchyObject>& location)> startLocationAmbients;
    std::function<bool(const std::shared_ptr<CHierarchyObject>& location, bool destroy)> stopLocationAmbients;
    // WAITS(locations): stores a location's own playlist (empty clears it); false when it is no location.
    std::function<bool(const std::shared_ptr<CHierarchyObject>& location,
                       const std::shared_ptr<CHierarchyObject>& playlist)>
        setLocationPlaylist;
};

SLogicSceneServices& GetLogicSceneServices();

// The owner lookup of actions stops at objects of these classes (and their subclasses): the logic
// objects of the game layer, and the hierarchy switcher, which is one.
void RegisterLogicObjectClass(const std::shared_ptr<CClassTypeInfo>& cls);
bool IsLogicObject(const CHierarchyObject& object);

// The names of the services above and of the project lookup that nothing has installed yet.
void ListWaitingLogicServices(std::vector<std::string>& names);

} // namespace Tovik
