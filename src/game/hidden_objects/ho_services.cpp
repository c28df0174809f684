// What the hidden-object scenes answer the folders below and beside them: the running instance and the
// passed test of the conditions, the activation of hidden-object items by the actions, the hint search's
// questions and the hidden-object switcher's view of the classic instances.
#include "game/hidden_objects/register_hidden_objects.h"

#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "game/hud/hint_search.h"
#include "game/hud/hud_hidden_objects.h"
#include "game/minigame_ho_hooks.h"
#include "game/scene/logic_object.h"
#include "logic/logic_game.h"

namespace Tovik {

namespace {

// The minigame loaded under the instance that takes the instance's hints itself: one of the collections'
// hidden-object minigames, in play over the scene.
std::shared_ptr<CGameObject> HintTakingMinigame(CHOInstance& instance)
{
    if (!instance.IsMinigameLoaded() || !instance.IsAnyMinigameActive())
        return nullptr;
    std::shared_ptr<CHierarchyObject> loaded = instance.GetLoadedMinigameObject();
    std::shared_ptr<IHOMinigameHooks> hooks = GetHOMinigameHooks(loaded);
    return hooks && hooks->IsHOMinigame() ? CastByClassDescriptor<CGameObject>(loaded) : nullptr;
}

// What the hidden-object scenes answer the logic folder and the HUD room (the hint search and the
// hidden-object switcher).
class CHiddenObjectServices final : public IHudHiddenObjects, public ILogicHiddenObjects {
public:
    bool SetObjectActive(const std::shared_ptr<CWidget>& widget, bool active) override
    {
        std::shared_ptr<CHOItemBase> item = CastByClassDescriptor<CHOItemBase>(widget);
        if (!item)
            return false;
        if (active)
            item->Activate();
        else
            item->Deactivate();
        return true;
    }
    bool IsHiddenObjectItem(const std::shared_ptr<CHierarchyObject>& object) override
    {
        return CastByClassDescriptor<CHOItemBase>(object) != nullptr;
    }
    std::shared_ptr<CHierarchyObject> GetRunningInstance() override
    {
        std::shared_ptr<CHOInventory> active = CHOInventory::GetActiveInventory();
        return active ? active->GetCurrentInstance() : nullptr;
    }
    bool IsInstancePassed(const std::shared_ptr<CHierarchyObject>& object) override
    {
        std::shared_ptr<CHOInstance> instance = CastByClassDescriptor<CHOInstance>(object);
        return instance && instance->IsCompleted(false);
    }

    void UpdateAvailability() override { CHOInstance::UpdateAllAvailability(); }
    void FinishPendingEffects() override
    {
        if (std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory())
            inventory->FinishPendingEffects();
    }
    void AllowRunningListInFilter(IActiveWidgetsFilter& filter, int level) override
    {
        if (std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory())
            if (std::shared_ptr<CHOInstance> instance = inventory->GetCurrentInstance())
                instance->AllowItemsInInputFilter(filter, level);
    }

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
        // Else the first game of the root that has started: running, or waiting for its map to be entered.
        if (!found)
            for (const std::shared_ptr<CHOInstance>& candidate : CHOInstance::GetAllInstances())
                if (candidate->HasStarted() && CPAHintLogic::IsInScope(candidate, root)) {
                    found = candidate;
                    break;
                }
        if (!found || found->GetItemsLeftCount() <= 0)
            return false;
        // A game waiting for its map is the hint of that map, with nothing in it to point at yet: the hint
        // leads to the map through the switcher into it.
        if (!found->IsRunning()) {
            instance = found;
            object.reset();
            return true;
        }
        // A minigame covering the scene takes the hint; nothing in the scene is pointed at. A hidden-object
        // minigame of the collections is hinted itself: the record names the instance and no object.
        if (found->IsHoSceneCovered()) {
            if (!HintTakingMinigame(*found))
                return false;
            instance = found;
            object.reset();
            return true;
        }
        instance = found;
        object = found->PickRandomItem(true);
        return object != nullptr;
    }
    bool ShowRedirectedHint(const std::shared_ptr<CHierarchyObject>& object) override
    {
        std::shared_ptr<CHOInstance> instance = CastByClassDescriptor<CHOInstance>(object);
        std::shared_ptr<CGameObject> minigame = instance ? HintTakingMinigame(*instance) : nullptr;
        if (!minigame)
            return false;
        minigame->ShowHint();
        return true;
    }
    std::string GetSwitcherHintText(const std::shared_ptr<CHierarchyObject>& instance) override
    {
        std::shared_ptr<CHOInstance> game = CastByClassDescriptor<CHOInstance>(instance);
        return game ? game->GetSwitcherHintText() : std::string();
    }

    bool HasStarted(CHierarchyObject& object) override
    {
        std::shared_ptr<CHOInstance> instance = AsInstance(object);
        return instance && instance->HasStarted();
    }
    bool IsComplete(CHierarchyObject& object) override
    {
        std::shared_ptr<CHOInstance> instance = AsInstance(object);
        return instance && instance->IsCompleted(false);
    }
    int GetOrderNumber(CHierarchyObject& object) override
    {
        std::shared_ptr<CHOInstance> instance = AsInstance(object);
        return instance ? instance->GetOrderNumber() : 0;
    }
    bool IsExtrasInstance(CHierarchyObject& object) override
    {
        std::shared_ptr<CHOInstance> instance = AsInstance(object);
        return instance && instance->IsExtrasInstance();
    }
    void StartHoGame(CHierarchyObject& object) override
    {
        if (std::shared_ptr<CHOInstance> instance = AsInstance(object))
            instance->StartHoGame();
    }

private:
    static std::shared_ptr<CHOInstance> AsInstance(CHierarchyObject& object)
    {
        return CastByClassDescriptor<CHOInstance>(object.GetSelfObject());
    }
};

} // namespace

void InstallHiddenObjectServices()
{
    auto answers = std::make_shared<CHiddenObjectServices>();
    InstallLogicHiddenObjects(answers);
    SetHudHiddenObjects(answers);
}

} // namespace Tovik
