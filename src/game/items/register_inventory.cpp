// The inventory bar's class list, and the answers it gives to the folders below it: whether an item is in
// hand, the swap of a static item, the follower and right-click drop rules, and the drop of the item in
// hand when a dialog opens; and the back key's step of the new-item window.
#include "game/items/register_inventory.h"

#include "game/items/inventory.h"
#include "game/items/item_object.h"
#include "game/items/new_object_panel.h"
#include "logic/scene_query_services.h"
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

void InstallInventoryServices()
{
    GetSwitcherServices().itemInHand = [] {
        std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        return inventory && inventory->GetSelectedItem() != nullptr;
    };
    SSceneQueryServices& queries = GetSceneQueryServices();
    queries.swapStaticItem = [](const std::shared_ptr<CHierarchyObject>& object) {
        std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        std::shared_ptr<CItem> item = NamedItem(object);
        if (!inventory || !item)
            return -1;
        return inventory->ExchangeStaticItem(item) ? 1 : 0;
    };
    queries.handAllowsFollower = [] {
        std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        return !inventory || inventory->GetSelectedItem() == nullptr;
    };
    queries.setRightClickDrop = [](bool allowed) {
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->SetPlayerCanDropItem(allowed);
    };
    queries.dropItemInHand = [] {
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->DropSelected(false);
    };
    // The back key sends the items of a shown new-item window into the inventory.
    GetProjectBackKeyServices().newItemWindowBack = [] {
        std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        std::shared_ptr<CNewObjectPanel> window = inventory ? inventory->GetNewObjectPanel() : nullptr;
        if (!window || !window->IsShown())
            return false;
        window->DropToInventory();
        return true;
    };
}

} // namespace

void RegisterInventoryClasses()
{
    CInventory::GetStaticClass();
    InstallInventoryServices();
}

} // namespace Tovik
