// The answers the scene classes give the logic folder's service slots: game objects, locations, active
// elements and the maps' entered mark.
#include "game/scene/register_scene.h"

#include "audio/song.h"
#include "game/items/item_v2_owner.h"
#include "game/scene/active_element.h"
#include "game/scene/location.h"
#include "game/scene/logic_object.h"
#include "hierarchy/hierarchy.h"
#include "logic/logic_services.h"
#include "logic/scene_query_services.h"

namespace Tovik {

void InstallSceneServices()
{
    RegisterLogicObjectClass(CLogicObject::GetStaticClass());

    SLogicSceneServices& logic = GetLogicSceneServices();
    logic.setObjectActive = [](const std::shared_ptr<CWidget>& widget, bool active) {
        if (std::shared_ptr<CGameObject> object = CastByClassDescriptor<CGameObject>(widget)) {
            object->SetInputEnabled(active);
            return true;
        }
        if (std::shared_ptr<CItemV2Owner> owner = CastByClassDescriptor<CItemV2Owner>(widget)) {
            owner->SetActive(active);
            return true;
        }
        return false;
    };
    logic.isActivationHintTarget = [](const std::shared_ptr<CHierarchyObject>& object) {
        return CastByClassDescriptor<CGameObject>(object) != nullptr;
    };
    logic.isGameObject = [](const std::shared_ptr<CHierarchyObject>& object) {
        return CastByClassDescriptor<CGameObject>(object) != nullptr;
    };
    logic.setElementState = [](const std::shared_ptr<CHierarchyObject>& object, const std::string& state,
                               bool resize) {
        std::shared_ptr<CActiveElement> element = CastByClassDescriptor<CActiveElement>(object);
        return element ? int(element->SetState(state, resize)) : -1;
    };

    SSceneQueryServices& query = GetSceneQueryServices();
    query.elementState = [](const std::shared_ptr<CHierarchyObject>& object, std::string& state) {
        std::shared_ptr<CActiveElement> element = CastByClassDescriptor<CActiveElement>(object);
        if (!element)
            return false;
        state = element->GetCurrentState();
        return true;
    };
    query.setElementCursorType = [](const std::shared_ptr<CHierarchyObject>& object,
                                    const std::string& type) {
        std::shared_ptr<CActiveElement> element = CastByClassDescriptor<CActiveElement>(object);
        if (!element)
            return false;
        element->SetCursorType(type);
        return true;
    };
    query.logicObjectActive = [](const std::shared_ptr<CHierarchyObject>& object) {
        std::shared_ptr<CLogicObject> logicObject = CastByClassDescriptor<CLogicObject>(object);
        return logicObject ? int(logicObject->IsActive()) : -1;
    };
    query.enableGlimmering = [](const std::shared_ptr<CHierarchyObject>& object, bool enable) {
        std::shared_ptr<CGameObject> gameObject = CastByClassDescriptor<CGameObject>(object);
        if (!gameObject)
            return false;
        gameObject->EnableGlimmering(enable);
        return true;
    };
    query.mapVisited = [](const std::shared_ptr<CHierarchy>& map) { return map && map->WasEntered(); };
}

} // namespace Tovik
