// CSceneServices: what the scene room answers the logic folder (game objects, locations, active elements,
// the game map and the maps' entered mark), the switchers (hiding the comments) and the maps (the lip-sync
// documents), installed once by the room's registration.
#include "game/scene/register_scene.h"

#include "audio/song.h"
#include "game/game_rooms.h"
#include "game/scene/active_element.h"
#include "game/scene/comment.h"
#include "game/scene/comment_actions.h"
#include "game/scene/game_map.h"
#include "game/scene/location.h"
#include "game/scene/logic_object.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_services.h"
#include "logic/logic_game.h"
#include "logic/logic_services.h"
#include "scenario/hierarchy_switcher.h"

namespace Tovik {

namespace {

// Answers each query by casting the object it is handed to the scene class concerned and
// forwarding the call. An object that is null or of another kind gets a neutral answer, false or
// -1, or the call does nothing. The class has no fields of its own: the state asked about lives in
// the objects and in GameItems. InstallSceneServices therefore makes one instance and hands it to
// three install calls, each taking it as a different interface.
class CSceneServices final : public ILogicScene, public ISwitcherScene, public IHierarchyScene {
public:
    void PrepareLipsync(const std::shared_ptr<CHierarchyObject>& action) override
    {
        PrepareLipsyncCommentDocuments(action);
    }
    void HideAllComments() override { CComment::HideAllComments(); }

    bool SetObjectActive(const std::shared_ptr<CWidget>& widget, bool active) override
    {
        // A game object is switched through its own input flag and always reports success. Any
        // other widget, null included, is passed on to GameItems, and its answer becomes the
        // result.
        if (std::shared_ptr<CGameObject> object = CastByClassDescriptor<CGameObject>(widget)) {
            object->SetInputEnabled(active);
            return true;
        }
        return GameItems().SetItemOwnerActive(widget, active);
    }
    bool IsGameObject(const std::shared_ptr<CHierarchyObject>& object) override
    {
        return object && object->IsKindOf(CGameObject::GetStaticClass());
    }
    int SetElementState(const std::shared_ptr<CHierarchyObject>& object, const std::string& state,
                        bool resize) override
    {
        std::shared_ptr<CActiveElement> element = CastByClassDescriptor<CActiveElement>(object);
        // -1 means the object is not an active element, which keeps that case apart from what
        // SetState itself returned, converted to int.
        return element ? int(element->SetState(state, resize)) : -1;
    }
    bool GetElementState(const std::shared_ptr<CHierarchyObject>& object, std::string& state) override
    {
        std::shared_ptr<CActiveElement> element = CastByClassDescriptor<CActiveElement>(object);
        // On false the caller's string is left untouched, so the result has to be checked before
        // the state is read.
        if (!element)
            return false;
        state = element->GetCurrentState();
        return true;
    }
    bool GetElementStateNames(const std::shared_ptr<CHierarchyObject>& object,
                              std::vector<std::string>& names) override
    {
        std::shared_ptr<CActiveElement> element = CastByClassDescriptor<CActiveElement>(object);
        // As with the current state, a false answer leaves the list exactly as the caller passed
        // it.
        if (!element)
            return false;
        element->GetStateNames(names);
        return true;
    }
    bool SetElementCursorType(const std::shared_ptr<CHierarchyObject>& object,
                              const std::string& type) override
    {
        std::shared_ptr<CActiveElement> element = CastByClassDescriptor<CActiveElement>(object);
        if (!element)
            return false;
        element->SetCursorType(type);
        return true;
    }
    int IsLogicObjectActive(const std::shared_ptr<CHierarchyObject>& object) override
    {
        // Asked of every guard the hint search tries: answered without a reference of its own.
        if (!object || !object->IsKindOf(CLogicObject::GetStaticClass()))
            return -1;
        // The kind check above is what makes this static cast valid, and casting the reference
        // creates no second shared pointer. The answer has three outcomes, so a caller must
        // compare it with -1 before using it as a yes or no: -1 converts to true.
        return int(static_cast<CLogicObject&>(*object).IsActive());
    }
    bool EnableGlimmering(const std::shared_ptr<CHierarchyObject>& object, bool enable) override
    {
        std::shared_ptr<CGameObject> gameObject = CastByClassDescriptor<CGameObject>(object);
        if (!gameObject)
            return false;
        gameObject->EnableGlimmering(enable);
        return true;
    }
    // A null map counts as not visited.
    bool IsMapVisited(const std::shared_ptr<CHierarchy>& map) override { return map && map->WasEntered(); }
    void EnableMapElements(const std::shared_ptr<CHierarchyObject>& object,
                           const std::shared_ptr<CHierarchyObject>& target, bool enable,
                           bool markVisited) override
    {
        // The map takes the enable flag before the target, the reverse of this method's own order.
        // An object that is not a game map is ignored, and the caller is not told, since nothing
        // is returned.
        if (std::shared_ptr<CGameMap> map = CastByClassDescriptor<CGameMap>(object))
            map->EnableElement(enable, target, markVisited);
    }
};

} // namespace

void InstallSceneServices()
{
    // The class descriptor is registered separately from the answers object, which covers only the
    // three interfaces installed below.
    RegisterLogicObjectClass(CLogicObject::GetStaticClass());
    auto answers = std::make_shared<CSceneServices>();
    InstallLogicScene(answers);
    InstallSwitcherScene(answers);
    InstallHierarchyScene(answers);
}

} // namespace Tovik
