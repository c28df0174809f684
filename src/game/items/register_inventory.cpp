// The inventory bar's class list, and the answers it gives to the folders below it: whether an item is in
// hand, the swap of a static item, the follower and right-click drop rules, and the drop of the item in
// hand when a dialog opens; the back key's step of the new-item window; and what the scene room asks of
// items (item instances in use, the item in hand used on an object, item owners switched on and off).
#include "game/items/register_inventory.h"

#include "game/game_rooms.h"
#include "game/items/inventory.h"
#include "game/items/item_object.h"
#include "game/items/item_v2.h"
#include "game/items/item_v2_owner.h"
#include "game/items/new_object_panel.h"
#include "game/scene/logic_object.h"
#include "logic/logic_game.h"
#include "project/project_back_key.h"
#include "scenario/hierarchy_switcher.h"

namespace Tovik {

namespace {

// The item an item or a scene item object names, else empty.
std::shared_ptr<CItem> NamedItem(const std::shared_ptr<CHierarchyObject>& object)
{
    if (auto item = std::dynamic_pointer_cast<CItem>(object))
        return item;
    if (auto itemObject = std::dynamic_pointer_cast<CItemObject>(object))
        return itemObject->GetItem();
    return nullptr;
}

// What the inventory answers the logic folder, the project, the switchers and the scene room, reading the
// current inventory when it is asked.
class CInventoryServices final : public ILogicItems,
                                 public IProjectItems,
                                 public ISwitcherItems,
                                 public IGameItems {
public:
    bool IsItemInHand() override
    {
        std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        return inventory && inventory->GetSelectedItem() != nullptr;
    }
    // The back key sends the items of a shown new-item window into the inventory.
    bool TakeBackKey() override
    {
        std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        std::shared_ptr<CNewObjectPanel> window = inventory ? inventory->GetNewObjectPanel() : nullptr;
        if (!window || !window->IsShown())
            return false;
        window->DropToInventory();
        return true;
    }
    int SwapStaticItem(const std::shared_ptr<CHierarchyObject>& object) override
    {
        std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        std::shared_ptr<CItem> item = NamedItem(object);
        if (!inventory || !item)
            return -1;
        return inventory->ExchangeStaticItem(item) ? 1 : 0;
    }
    bool HandAllowsFollower() override
    {
        std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        return !inventory || inventory->GetSelectedItem() == nullptr;
    }
    void SetRightClickDrop(bool allowed) override
    {
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->SetPlayerCanDropItem(allowed);
    }
    void DropItemInHand() override
    {
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->DropSelected(false);
    }
    bool SetItemInstanceInUse(const std::shared_ptr<CHierarchyObject>& item, bool inUse) override
    {
        std::shared_ptr<CItemV2Instance> instance = CastByClassDescriptor<CItemV2Instance>(item);
        if (!instance)
            return false;
        if (inUse)
            instance->MarkAsUsed();
        else
            instance->ClearUsed();
        return true;
    }
    void UseSelectedItemOnObject(const std::shared_ptr<CItem>& item,
                                 const std::shared_ptr<CGameObject>& object) override
    {
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->UseSelectedItemOnObject(item, object);
    }
    bool SetItemOwnerActive(const std::shared_ptr<CWidget>& widget, bool active) override
    {
        std::shared_ptr<CItemV2Owner> owner = CastByClassDescriptor<CItemV2Owner>(widget);
        if (!owner)
            return false;
        owner->SetActive(active);
        return true;
    }
};

void InstallInventoryServices()
{
    auto answers = std::make_shared<CInventoryServices>();
    InstallLogicItems(answers);
    InstallProjectItems(answers);
    InstallSwitcherItems(answers);
    InstallGameItems(answers);
}

} // namespace

void RegisterInventoryClasses()
{
    CInventory::GetStaticClass();
    InstallInventoryServices();
}

} // namespace Tovik
