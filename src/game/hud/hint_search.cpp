// The hint search: the per-root tests in their fixed order (hidden-object instance, minigame, item
// instance use, classic item use, click, pick-up), the breadth-first walk through switchers to the scenes
// behind them, and the last resorts (close the open zoom, use the game map), all run in the probe mode
// and undone when the search ends.
#include "game/hud/hint_search.h"

#include "game/board_kit/board_random.h"
#include "game/hud/hint_random.h"
#include "game/hud/ho_switcher.h"
#include "game/hud/switchers.h"
#include "game/hud/zoom_content.h"
#include "game/hud/zoom_scene.h"
#include "game/hud/zoom_switcher.h"
#include "game/items/inventory.h"
#include "game/items/item.h"
#include "game/items/item_box.h"
#include "game/items/item_object.h"
#include "game/items/item_v2.h"
#include "game/items/item_v2_inventory.h"
#include "game/items/item_v2_owner.h"
#include "game/scene/game_map.h"
#include "game/scene/logic_object.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "logic/actions/action_logic.h"
#include "platform/random.h"
#include "reflection/type_info.h"
#include "scenario/hierarchy_switcher.h"

#include <algorithm>
#include <utility>

namespace Tovik {

namespace {

std::shared_ptr<IHintMinigameQuery>& HintMinigameQuerySlot()
{
    static std::shared_ptr<IHintMinigameQuery> query;
    return query;
}

std::shared_ptr<IHudHiddenObjects>& HudHiddenObjectsSlot()
{
    static std::shared_ptr<IHudHiddenObjects> query;
    return query;
}

// Everything a search may touch besides the objects it asks: the probe mode, the item in hand, the C
// library's generator and the seeded hint generator. Set up when the search starts and put back on every
// way out, so that a search leaves the game as it found it.
class CHintSearchScope {
public:
    CHintSearchScope()
        : m_inventory(CInventory::GetInstance()), m_random(SaveRandomState()),
          m_hintRandom(GetHintRandomState())
    {
        SetHintProbeMode(true);
        if (m_inventory)
            m_hand = m_inventory->GetSelectedItem();
    }
    ~CHintSearchScope()
    {
        SetHintProbeMode(false);
        if (m_inventory)
            m_inventory->SetSelectedItem(m_hand);
        ClearStaticMap();
        RestoreRandomState(m_random);
        SetHintRandomState(m_hintRandom);
    }
    CHintSearchScope(const CHintSearchScope&) = delete;
    CHintSearchScope& operator=(const CHintSearchScope&) = delete;

    const std::shared_ptr<CInventory>& GetInventory() const { return m_inventory; }

private:
    std::shared_ptr<CInventory> m_inventory;
    std::shared_ptr<CItem> m_hand;
    SRandomState m_random;
    int m_hintRandom = 0;
};

// Tells the zoom content above an object that a search runs in it, so that its objects count as shown;
// its previous state comes back at the end.
class CForcedShowScope {
public:
    explicit CForcedShowScope(const std::shared_ptr<CHierarchyObject>& root)
        : m_content(root ? CastByClassDescriptor<CZoomContent>(root->FindZoomContentAbove()) : nullptr)
    {
        if (m_content) {
            m_was = m_content->IsForceShown();
            m_content->SetForceShown(true);
        }
    }
    ~CForcedShowScope()
    {
        if (m_content)
            m_content->SetForceShown(m_was);
    }
    CForcedShowScope(const CForcedShowScope&) = delete;
    CForcedShowScope& operator=(const CForcedShowScope&) = delete;

private:
    std::shared_ptr<CZoomContent> m_content;
    bool m_was = false;
};

std::shared_ptr<SHintData> MakeHint(int32_t kind)
{
    auto record = std::make_shared<SHintData>();
    record->kind = kind;
    return record;
}

} // namespace

void SetHintMinigameQuery(std::shared_ptr<IHintMinigameQuery> query)
{
    HintMinigameQuerySlot() = std::move(query);
}

std::shared_ptr<IHintMinigameQuery> GetHintMinigameQuery()
{
    return HintMinigameQuerySlot();
}

void SetHudHiddenObjects(std::shared_ptr<IHudHiddenObjects> query)
{
    HudHiddenObjectsSlot() = std::move(query);
}

std::shared_ptr<IHudHiddenObjects> GetHudHiddenObjects()
{
    return HudHiddenObjectsSlot();
}

bool IsHintInteractive(const std::shared_ptr<CGameObject>& object)
{
    if (!object)
        return false;
    if (auto zoomSwitcher = CastByClassDescriptor<CZoomSwitcher>(object))
        return zoomSwitcher->IsInteractive();
    return object->IsActive();
}

bool IsHintInteractive(const std::shared_ptr<CHierarchySwitcher>& switcher)
{
    // A hidden-object switcher first brings its input up to date with the games of its location.
    if (auto ho = CastByClassDescriptor<CHOSwitcher>(switcher); ho && !ho->IsInteractive())
        return false;
    return switcher && switcher->IsVisibleInTree() && switcher->IsEnabled() && !switcher->GetNoInput() &&
           switcher->IsHintTarget() && switcher->CheckSwitchConditions();
}

CPAHintLogic::CPAHintLogic() = default;
CPAHintLogic::~CPAHintLogic() = default;

std::shared_ptr<CHierarchyObject> CPAHintLogic::SSwitcherHolder::GetTargetRoot() const
{
    if (zoomSwitcher)
        return zoomSwitcher->GetZoomContent();
    if (hierarchySwitcher)
        if (std::shared_ptr<CHierarchy> target = hierarchySwitcher->GetTargetHierarchy())
            return target->GetRoot();
    return nullptr;
}

bool CPAHintLogic::IsInScope(const std::shared_ptr<CHierarchyObject>& object,
                             const std::shared_ptr<CHierarchyObject>& root)
{
    if (!object || !root)
        return false;
    std::shared_ptr<CHierarchy> owner = root->GetOwner();
    if (!owner || !object->IsOwnedBy(owner))
        return false;
    HierarchyObjectPtr zoom = object->FindZoomContentAbove();
    return !zoom || zoom == root;
}

std::shared_ptr<const CPAHintLogic::SRootObjects>
CPAHintLogic::GetRootObjects(const std::shared_ptr<CHierarchyObject>& root)
{
    static const auto none = std::make_shared<const SRootObjects>();
    if (!root || !root->GetOwner())
        return none;
    const uint64_t changes = root->GetSubtreeChangeCount();
    auto found = m_roots.find(root.get());
    if (found != m_roots.end() && found->second->changes == changes && !found->second->root.expired())
        return found->second;
    // What was gathered under a root whose subtree changed since may be out of date, and a root let go of
    // is not asked again.
    for (auto it = m_roots.begin(); it != m_roots.end();) {
        std::shared_ptr<CHierarchyObject> kept = it->second->root.lock();
        it =
            !kept || kept->GetSubtreeChangeCount() != it->second->changes ? m_roots.erase(it) : std::next(it);
    }
    auto objects = std::make_shared<SRootObjects>();
    objects->root = root;
    objects->changes = changes;
    std::shared_ptr<CHierarchyObjectCollection> widgets = root->FindObjectsOfClass(CWidget::GetStaticClass());
    for (uint32_t i = 0; widgets && i < widgets->Count(); ++i) {
        const HierarchyObjectPtr& object = widgets->GetObjectAt(i);
        if (auto game = CastByClassDescriptor<CGameObject>(object)) {
            SGameObjectEntry entry;
            entry.object = game;
            if (CastByClassDescriptor<CZoomSwitcher>(game)) {
                entry.kind = SGameObjectEntry::kZoomSwitcher;
                objects->switchers.push_back(game);
            } else if (CastByClassDescriptor<CItemObject>(game)) {
                entry.kind = SGameObjectEntry::kItemObject;
            } else if (CastByClassDescriptor<CItemBox>(game)) {
                entry.kind = SGameObjectEntry::kItemBox;
            }
            objects->gameObjects.push_back(std::move(entry));
        } else if (auto pickup = CastByClassDescriptor<CItemV2Pickup>(object)) {
            objects->pickups.push_back(pickup);
        } else if (auto switcher = CastByClassDescriptor<CHierarchySwitcher>(object)) {
            objects->switchers.push_back(switcher);
        } else if (auto inventory = CastByClassDescriptor<CItemV2Inventory>(object)) {
            objects->inventories.push_back(inventory);
        }
    }
    m_roots[root.get()] = objects;
    return objects;
}

template <class T> void CPAHintLogic::Shuffle(std::vector<T>& list)
{
    // The hint search draws from its own generator, so a probe leaves the game's sequence alone.
    FisherYatesShuffle(list, &HintRandom);
}

void CPAHintLogic::ClearLists()
{
    m_items.clear();
    m_activeObjects.clear();
    m_pickups.clear();
    m_itemInstances.clear();
    m_barItems.clear();
    m_barItemsKnown = false;
    m_results.clear();
}

bool CPAHintLogic::Search(const std::shared_ptr<CHierarchyObject>& root, HintList& out, bool normalMode,
                          bool shuffle)
{
    if (!root)
        return false;
    m_shuffle = shuffle;
    bool found = false;
    {
        CHintSearchScope scope;
        m_results.clear();
        m_itemInstances.clear();
        if (std::shared_ptr<CHierarchy> owner = root->GetOwner())
            if (HierarchyObjectPtr top = owner->GetRoot()) {
                const std::shared_ptr<const SRootObjects> objects = GetRootObjects(top);
                for (const auto& held : objects->inventories)
                    if (std::shared_ptr<CItemV2Inventory> inventory = held.lock())
                        if (inventory->TakesPartInHints())
                            inventory->CollectItemInstances(m_itemInstances);
            }
        found = SearchRoot(root);
        if (!found)
            found = FindSwitcherPath(root, !normalMode) || FindCloseZoomHint() || FindGameMapHint(root);
    }
    if (found)
        out.insert(out.end(), m_results.begin(), m_results.end());
    ClearLists();
    return found;
}

bool CPAHintLogic::SearchRoot(const std::shared_ptr<CHierarchyObject>& root)
{
    CForcedShowScope forced(root);
    if (FindHOInstanceHint(root))
        return true;
    CollectCandidates(root);
    return FindMinigameHint() || FindItemInstanceUseHint() || FindItemUseHint() || FindClickHint() ||
           FindPickUpHint();
}

void CPAHintLogic::CollectCandidates(const std::shared_ptr<CHierarchyObject>& root)
{
    m_items.clear();
    m_activeObjects.clear();
    m_pickups.clear();
    const std::shared_ptr<const SRootObjects> objects = GetRootObjects(root);
    for (const SGameObjectEntry& entry : objects->gameObjects) {
        std::shared_ptr<CGameObject> object = entry.object.lock();
        if (!object)
            continue;
        // The classes were told when the objects were gathered: IsHintInteractive without its casts.
        if (entry.kind == SGameObjectEntry::kZoomSwitcher) {
            if (!static_cast<CZoomSwitcher&>(*object).IsInteractive())
                continue;
        } else if (!object->IsActive()) {
            continue;
        }
        if (entry.kind == SGameObjectEntry::kItemObject)
            static_cast<CItemObject&>(*object).CollectItems(m_items);
        else if (entry.kind == SGameObjectEntry::kItemBox)
            static_cast<CItemBox&>(*object).CollectItems(m_items);
        m_activeObjects.push_back(std::move(object));
    }
    for (const auto& held : objects->pickups)
        if (std::shared_ptr<CItemV2Pickup> pickup = held.lock(); pickup && pickup->IsInteractive())
            m_pickups.push_back(std::move(pickup));
    // The bar holds the same items for every root of one search.
    if (!m_barItemsKnown) {
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->CollectItems(m_barItems);
        m_barItemsKnown = true;
    }
    m_items.insert(m_items.end(), m_barItems.begin(), m_barItems.end());
    if (m_shuffle) {
        Shuffle(m_items);
        Shuffle(m_activeObjects);
        Shuffle(m_pickups);
    }
}

bool CPAHintLogic::FindHOInstanceHint(const std::shared_ptr<CHierarchyObject>& root)
{
    std::shared_ptr<IHudHiddenObjects> query = GetHudHiddenObjects();
    std::shared_ptr<CHierarchyObject> instance;
    std::shared_ptr<CHierarchyObject> object;
    if (!query || !query->FindInstanceHint(root, instance, object) || !instance)
        return false;
    auto record = MakeHint(SHintData::HOInstance);
    record->hoInstance = instance;
    record->hoObject = object;
    Append(record);
    return true;
}

bool CPAHintLogic::FindMinigameHint()
{
    std::shared_ptr<IHintMinigameQuery> query = GetHintMinigameQuery();
    if (!query)
        return false;
    for (const auto& object : m_activeObjects)
        if (object->IsGame() && query->IsMinigameInPlay(object)) {
            auto record = MakeHint(SHintData::Minigame);
            record->minigame = object;
            Append(record);
            return true;
        }
    return false;
}

bool CPAHintLogic::FindItemInstanceUseHint()
{
    if (m_itemInstances.empty())
        return false;
    for (const auto& object : m_activeObjects) {
        if (CastByClassDescriptor<CZoomSwitcher>(object))
            continue;
        for (const auto& instance : m_itemInstances) {
            if (!instance || instance->CanBePicked())
                continue;
            bool match = object->AcceptsItemUse();
            if (!match) {
                ClearStaticMap();
                object->TriggerUse(instance);
                match = IsHintProbeHit();
            }
            if (match) {
                auto record = MakeHint(SHintData::UseItemInstance);
                record->itemInstance = instance;
                record->target = object;
                Append(record);
                return true;
            }
        }
    }
    return false;
}

bool CPAHintLogic::FindItemUseHint()
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory)
        return false;
    // The items that can be used now: those of the bar, and those that need not be collected.
    std::vector<const std::shared_ptr<CItem>*> usable;
    usable.reserve(m_items.size());
    for (const auto& item : m_items)
        if (item && (!item->IsCollectable() || item->GetObjectState() == CItem::kStateInInventory))
            usable.push_back(&item);
    std::vector<const CHierarchyObject*> usableSorted;
    usableSorted.reserve(usable.size());
    for (const std::shared_ptr<CItem>* item : usable)
        usableSorted.push_back(item->get());
    std::sort(usableSorted.begin(), usableSorted.end());
    const auto isUsable = [&](const std::shared_ptr<CHierarchyObject>& item) {
        return std::binary_search(usableSorted.begin(), usableSorted.end(), item.get());
    };
    std::vector<std::shared_ptr<CHierarchyObject>> candidates;
    for (const auto& object : m_activeObjects) {
        // Where the object names the only items it can take, the others are not tried.
        const bool limited = object->ListItemUseCandidates(candidates);
        if (limited && std::none_of(candidates.begin(), candidates.end(), isUsable))
            continue;
        for (const std::shared_ptr<CItem>* usableItem : usable) {
            const std::shared_ptr<CItem>& item = *usableItem;
            if (limited && std::find(candidates.begin(), candidates.end(), item) == candidates.end())
                continue;
            inventory->SetSelectedItem(item);
            bool match = object->AcceptsItemUse();
            if (!match) {
                ClearStaticMap();
                object->TryUseItem();
                match = IsHintProbeHit();
            }
            inventory->SetSelectedItem(nullptr);
            if (match) {
                auto record = MakeHint(SHintData::UseItem);
                record->item = item;
                record->target = object;
                Append(record);
                return true;
            }
        }
    }
    return false;
}

bool CPAHintLogic::FindClickHint()
{
    for (const auto& object : m_activeObjects) {
        bool match = object->HasHintAction();
        if (!match) {
            ClearStaticMap();
            object->TryClick();
            match = IsHintProbeHit();
        }
        if (match) {
            auto record = MakeHint(SHintData::Click);
            record->target = object;
            Append(record);
            return true;
        }
    }
    return false;
}

bool CPAHintLogic::FindPickUpHint()
{
    for (const auto& object : m_activeObjects)
        if (object->CanBePicked()) {
            auto record = MakeHint(SHintData::PickUp);
            record->pickUpObject = object;
            Append(record);
            return true;
        }
    for (const auto& pickup : m_pickups)
        if (pickup->IsInteractive()) {
            auto record = MakeHint(SHintData::PickUpInstance);
            record->itemInstance = pickup->GetInstance();
            Append(record);
            return true;
        }
    return false;
}

void CPAHintLogic::CollectSwitchers(const std::shared_ptr<CHierarchyObject>& root,
                                    std::vector<std::shared_ptr<SSwitcherHolder>>& out, bool excludeDiaryMap)
{
    CForcedShowScope forced(root);
    std::vector<std::shared_ptr<SSwitcherHolder>> front;
    std::vector<std::shared_ptr<SSwitcherHolder>> back;
    const std::shared_ptr<const SRootObjects> objects = GetRootObjects(root);
    for (const auto& held : objects->switchers) {
        std::shared_ptr<CWidget> widget = held.lock();
        if (!widget)
            continue;
        auto holder = std::make_shared<SSwitcherHolder>();
        if (auto zoom = CastByClassDescriptor<CZoomSwitcher>(widget)) {
            if (!zoom->IsInteractive())
                continue;
            holder->zoomSwitcher = zoom;
            front.insert(front.begin(), holder);
        } else if (auto switcher = CastByClassDescriptor<CHierarchySwitcher>(widget)) {
            if (!IsHintInteractive(switcher) || (excludeDiaryMap && switcher->IsOnDiaryMap()))
                continue;
            holder->hierarchySwitcher = switcher;
            if (CastByClassDescriptor<CHOSwitcher>(switcher))
                front.insert(front.begin(), holder);
            else
                back.push_back(holder);
        }
    }
    if (m_shuffle)
        Shuffle(back);
    out.insert(out.end(), front.begin(), front.end());
    out.insert(out.end(), back.begin(), back.end());
}

bool CPAHintLogic::FindSwitcherPath(const std::shared_ptr<CHierarchyObject>& root, bool excludeDiaryMap)
{
    std::vector<SRootInfo> queue{SRootInfo{root, nullptr}};
    std::shared_ptr<SSwitcherHolder> found;
    for (size_t i = 0; i < queue.size() && !found; ++i) {
        const SRootInfo entry = queue[i];
        std::vector<std::shared_ptr<SSwitcherHolder>> switchers;
        CollectSwitchers(entry.root, switchers, excludeDiaryMap);
        for (const auto& holder : switchers) {
            std::shared_ptr<CHierarchyObject> target = holder->GetTargetRoot();
            if (!target)
                continue;
            if (std::any_of(queue.begin(), queue.end(),
                            [&](const SRootInfo& seen) { return seen.root == target; }))
                continue;
            std::shared_ptr<SSwitcherHolder> first = entry.firstSwitcher ? entry.firstSwitcher : holder;
            if (SearchRoot(target)) {
                found = first;
                break;
            }
            queue.push_back(SRootInfo{target, first});
        }
    }
    if (!found)
        return false;
    std::shared_ptr<SHintData> record;
    if (found->hierarchySwitcher) {
        record = MakeHint(CastByClassDescriptor<CMinigameSwitcher>(found->hierarchySwitcher)
                              ? SHintData::MinigameSwitcher
                              : SHintData::HierarchySwitcher);
        record->hierarchySwitcher = found->hierarchySwitcher;
    } else {
        record = MakeHint(SHintData::ZoomSwitcher);
        record->zoomSwitcher = found->zoomSwitcher;
    }
    Append(record);
    return true;
}

bool CPAHintLogic::FindCloseZoomHint()
{
    if (m_availabilityMode || !CZoomScene::IsAnyZoomOpen())
        return false;
    Append(MakeHint(SHintData::CloseZoom));
    return true;
}

bool CPAHintLogic::FindGameMapHint(const std::shared_ptr<CHierarchyObject>& root)
{
    std::shared_ptr<CGameMap> map = FindGameMap(root->GetOwner());
    if (!map || !map->HasHintTarget())
        return false;
    auto record = MakeHint(SHintData::GameMap);
    record->gameMap = map;
    Append(record);
    return true;
}

bool CPAHintLogic::HasHintInside(const std::shared_ptr<CHierarchyObject>& root)
{
    if (!root)
        return false;
    if (IsHintProbeMode())
        return HasClickOrPickTarget(root);
    CHintSearchScope scope;
    return HasClickOrPickTarget(root);
}

bool CPAHintLogic::HasClickOrPickTarget(const std::shared_ptr<CHierarchyObject>& root)
{
    if (!root)
        return false;
    const std::shared_ptr<const SRootObjects> objects = GetRootObjects(root);
    for (const SGameObjectEntry& entry : objects->gameObjects) {
        std::shared_ptr<CGameObject> object = entry.object.lock();
        if (!IsHintInteractive(object))
            continue;
        if (object->HasHintAction())
            return true;
        ClearStaticMap();
        object->TryClick();
        if (IsHintProbeHit() || object->CanBePicked())
            return true;
    }
    return false;
}

} // namespace Tovik
