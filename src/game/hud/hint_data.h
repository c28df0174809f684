// SHintData, one record of the hint search: what kind of step it proposes and the objects it names.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovik {

class CGameMap;
class CGameObject;
class CHierarchyObject;
class CHierarchySwitcher;
class CItem;
class CItemObject;
class CItemV2Instance;
class CZoomSwitcher;

struct SHintData {
    enum EKind : int32_t {
        PickUp = 0,            // pickUpObject: pick this object up
        Click = 1,             // target: click this object
        UseItem = 2,           // item, target: use this classic item on this object
        Minigame = 3,          // minigame: this minigame is in play and gives its own hint
        HOInstance = 4,        // hoInstance, hoObject (may be empty): find this object of the instance
        HierarchySwitcher = 5, // hierarchySwitcher: go through this switcher (not a minigame switcher)
        ZoomSwitcher = 6,      // zoomSwitcher: open this zoom
        MinigameSwitcher = 7,  // hierarchySwitcher: go through this minigame switcher
        CloseZoom = 8,         // close the open zoom
        GameMap = 9,           // gameMap: use the game map
        UseItemInstance = 10,  // itemInstance, target: use this item instance on this object
        PickUpInstance = 11,   // itemInstance: pick up this item instance
        TakeFromBox = 12,      // target, item: take the item out of this box, whose "Item Removed" list gives
                               // item, which the story needs
    };

    int32_t kind = PickUp;
    std::shared_ptr<CItem> item;
    std::shared_ptr<CItemV2Instance> itemInstance;
    std::shared_ptr<CGameObject> pickUpObject;
    std::shared_ptr<CGameObject> target;
    std::shared_ptr<CGameObject> minigame;
    std::shared_ptr<CHierarchyObject> hoInstance;
    std::shared_ptr<CHierarchyObject> hoObject;
    std::shared_ptr<CGameMap> gameMap;
    std::shared_ptr<CZoomSwitcher> zoomSwitcher;
    std::shared_ptr<CHierarchySwitcher> hierarchySwitcher;
};

using HintList = std::vector<std::shared_ptr<SHintData>>;

} // namespace Tovik
