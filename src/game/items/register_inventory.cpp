// The inventory bar's class list, and the answers it gives to the folders below it: whether an item is in
// hand, the swap of a static item, the follower and right-click drop rules, and the drop of the item in
// hand when a dialog opens; and the back key's step of the new-item window.
#include "game/items/register_inventory.h"

#include "game/items/inventory.h"
#include "game/items/item_object.h"
#include "game/items/new_object_panel.h"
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

// What the inventory answers the logic folder, the project and the switchers, reading the current inventory
// when it is asked.
class CInventoryServices final : public ILogicItems, public IProjectItems, public ISwitcherItems {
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
};

void InstallInventoryServices()
{
    auto answers = std::make_shared<CInventoryServices>();
    InstallLogicItems(answers);
    InstallProjectItems(answers);
    InstallSwitcherItems(answers);
}

} // namespace

void RegisterInventoryClasses()
{
    CInventory::GetStaticClass();
    InstallInventoryServices();
}

} // namespace Tovik
