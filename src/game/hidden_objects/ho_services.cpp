// What the hidden-object scenes answer the folders below and beside them: the running instance and the
// passed test of the conditions, the activation of hidden-object items by the actions, the hint search's
// questions and the hidden-object switcher's view of the classic instances.
#include "game/hidden_objects/register_hidden_objects.h"

#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "game/hud/hint_search.h"
#include "game/hud/ho_switcher.h"
#include "logic/logic_services.h"
#include "logic/scene_query_services.h"

namespace Tovik {

namespace {

class CHOHintQuery : public IHintHiddenObjectQuery {
public:
    bool FindInstanceHint(const std::shared_ptr<CHierarchyObject>& root,
                          std::shared_ptr<CHierarchyObject>& instance,
                          std::shared_ptr<CHierarchyObject>& object) override
    {
        std::shared_ptr<CHOInstance> found;
        if (std::shared_ptr<CHOInventory> active = CHOInventory::GetActiveInventory())
            found = active->GetCurrentInstance();
        // A game running in a map other than the root's (one loaded in the background) is no hint there: the
        // way to it is the switcher into its map.
        if (found && !CPAHintLogic::IsInScope(found, root))
            found.reset();
        if (!found)
            for (const std::shared_ptr<CHOInstance>& candidate : CHOInstance::GetAllInstances())
                if (candidate->IsRunning() && CPAHintLogic::IsInScope(candidate, root)) {
                    found = candidate;
                    break;
                }
        if (!found || found->GetItemsLeftCount() <= 0)
            return false;
        // A minigame covering the scene takes the hint; nothing in the scene is pointed at.
        if (found->IsHoSceneCovered())
            return false;
        instance = found;
        object = found->PickRandomItem(true);
        return object != nullptr;
    }
    bool ShowRedirectedHint(const std::shared_ptr<CHierarchyObject>&) override { return false; }
    std::string GetSwitcherHintText(const std::shared_ptr<CHierarchyObject>& instance) override
    {
        std::shared_ptr<CHOInstance> game = CastByClassDescriptor<CHOInstance>(instance);
        return game ? game->GetSwitcherHintText() : std::string();
    }
};

std::shared_ptr<CHOInstance> AsInstance(CHierarchyObject& object)
{
    return CastByClassDescriptor<CHOInstance>(object.GetSelfObject());
}

} // namespace

void InstallHiddenObjectServices()
{
    SSceneQueryServices& query = GetSceneQueryServices();
    query.runningHOInstance = []() -> std::shared_ptr<CHierarchyObject> {
        std::shared_ptr<CHOInventory> active = CHOInventory::GetActiveInventory();
        return active ? active->GetCurrentInstance() : nullptr;
    };
    query.hoInstancePassed = [](const std::shared_ptr<CHierarchyObject>& object) {
        std::shared_ptr<CHOInstance> instance = CastByClassDescriptor<CHOInstance>(object);
        return instance && instance->IsCompleted(false);
    };

    // The scene folder answers for game objects and item owners; hidden-object items come first.
    SLogicSceneServices& logic = GetLogicSceneServices();
    auto sceneActive = logic.setObjectActive;
    logic.setObjectActive = [sceneActive](const std::shared_ptr<CWidget>& widget, bool active) {
        if (std::shared_ptr<CHOItemBase> item = CastByClassDescriptor<CHOItemBase>(widget)) {
            if (active)
                item->Activate();
            else
                item->Deactivate();
            return true;
        }
        return sceneActive ? sceneActive(widget, active) : false;
    };
    auto sceneHintTarget = logic.isActivationHintTarget;
    logic.isActivationHintTarget = [sceneHintTarget](const std::shared_ptr<CHierarchyObject>& object) {
        if (CastByClassDescriptor<CHOItemBase>(object))
            return true;
        return sceneHintTarget ? sceneHintTarget(object) : false;
    };

    SetHintHiddenObjectQuery(std::make_shared<CHOHintQuery>());

    SHoInstanceServices& switcher = GetHoInstanceServices();
    switcher.hasStarted = [](CHierarchyObject& object) {
        std::shared_ptr<CHOInstance> instance = AsInstance(object);
        return instance && instance->HasStarted();
    };
    switcher.isComplete = [](CHierarchyObject& object) {
        std::shared_ptr<CHOInstance> instance = AsInstance(object);
        return instance && instance->IsCompleted(false);
    };
    switcher.orderNumber = [](CHierarchyObject& object) {
        std::shared_ptr<CHOInstance> instance = AsInstance(object);
        return instance ? instance->GetOrderNumber() : 0;
    };
    switcher.isExtrasInstance = [](CHierarchyObject& object) {
        std::shared_ptr<CHOInstance> instance = AsInstance(object);
        return instance && instance->IsExtrasInstance();
    };
    switcher.startHoGame = [](CHierarchyObject& object) {
        if (std::shared_ptr<CHOInstance> instance = AsInstance(object))
            instance->StartHoGame();
    };
}

} // namespace Tovik
