// ISceneInventory: what the active elements ask of the inventory (the item in hand and whether it is
// collectable), installed by the inventory; until then there is no item in hand.
#pragma once

#include <memory>

namespace Tovik {

class CHierarchyObject;

class ISceneInventory {
public:
    virtual ~ISceneInventory() = default;
    // The item in hand, empty when the hand is empty.
    virtual std::shared_ptr<CHierarchyObject> GetSelectedItem() = 0;
    virtual bool IsCollectable(const std::shared_ptr<CHierarchyObject>& item) = 0;
};

// Installs the inventory (empty uninstalls it).
void SetSceneInventory(std::shared_ptr<ISceneInventory> inventory);
std::shared_ptr<ISceneInventory> GetSceneInventory();

} // namespace Tovik
