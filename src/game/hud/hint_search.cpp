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

// How many of each list the search gathers under a root, or where in them.
struct SListCounts {
    uint32_t gameObjects = 0;
    uint32_t pickups = 0;
    uint32_t switchers = 0;
    uint32_t inventories = 0;
};

SListCounts operator+(const SListCounts& a, const SListCounts& b)
{
    return {a.gameObjects + b.gameObjects, a.pickups + b.pickups, a.switchers + b.switchers,
            a.inventories + b.inventories};
}

SListCounts operator-(const SListCounts& a, const SListCounts& b)
{
    return {a.gameObjects - b.gameObjects, a.pickups - b.pickups, a.switchers - b.switchers,
            a.inventories - b.inventories};
}

// What the search gathers an object as, by its class.
enum class EGatheredKind : uint8_t {
    None,
    GameObject,
    ZoomSwitcher,
    ItemObject,
    ItemBox,
    Pickup,
    HierarchySwitcher,
    Inventory
};

// A game object under a root with what the search asks of its class.
struct SGameObjectEntry {
    std::weak_ptr<CGameObject> object;
    EGatheredKind kind = EGatheredKind::GameObject;
};

EGatheredKind FindGatheredKind(const CHierarchyObject& object)
{
    if (!object.IsKindOf(CWidget::GetStaticClass()))
        return EGatheredKind::None;
    if (object.IsKindOf(CGameObject::GetStaticClass())) {
        if (object.IsKindOf(CZoomSwitcher::GetStaticClass()))
            return EGatheredKind::ZoomSwitcher;
        if (object.IsKindOf(CItemObject::GetStaticClass()))
            return EGatheredKind::ItemObject;
        if (object.IsKindOf(CItemBox::GetStaticClass()))
            return EGatheredKind::ItemBox;
        return EGatheredKind::GameObject;
    }
    if (object.IsKindOf(CItemV2Pickup::GetStaticClass()))
        return EGatheredKind::Pickup;
    if (object.IsKindOf(CHierarchySwitcher::GetStaticClass()))
        return EGatheredKind::HierarchySwitcher;
    if (object.IsKindOf(CItemV2Inventory::GetStaticClass()))
        return EGatheredKind::Inventory;
    return EGatheredKind::None;
}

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

// What is gathered under a root: every widget of interest in tree order, with what the search asks of its
// class told once when it is gathered. Held weakly, so that a map let go of is not kept alive for the next
// search.
struct CPAHintLogic::SRootObjects {
    std::vector<SGameObjectEntry> gameObjects;
    std::vector<std::weak_ptr<CItemV2Pickup>> pickups;
    // Zoom switchers and hierarchy switchers, in tree order.
    std::vector<std::weak_ptr<CWidget>> switchers;
    // The second-generation inventories, whose item instances are offered for use.
    std::vector<std::weak_ptr<CItemV2Inventory>> inventories;

    SListCounts Sizes() const
    {
        return {uint32_t(gameObjects.size()), uint32_t(pickups.size()), uint32_t(switchers.size()),
                uint32_t(inventories.size())};
    }
};

// An object with children under a root and where its subtree's objects lie in the root's lists: from start
// (counted from where its parent's objects start) on, count of each list, as the subtree stood at its
// change count; and the same for each of its children that has children, in child order.
struct CPAHintLogic::SBranch {
    const CHierarchyObject* object = nullptr;
    std::weak_ptr<CHierarchyObject> held;
    uint64_t changes = 0;
    SListCounts start;
    SListCounts count;
    std::vector<SBranch> branches;

    bool Is(const HierarchyObjectPtr& child) const
    {
        return object == child.get() && !held.owner_before(child) && !child.owner_before(held);
    }
};

struct CPAHintLogic::SRootRecord {
    std::weak_ptr<CHierarchyObject> root;
    uint64_t changes = 0;
    std::shared_ptr<SRootObjects> objects;
    // The root's own branch: its objects are the whole lists.
    SBranch tree;
};

// Gathers a subtree into new lists, taking the objects of each branch whose change count stands where the
// last gathering left it from that gathering's lists instead of walking it again.
class CPAHintLogic::CGatherer {
public:
    // old: the last gathering's lists (none for a first one); their objects are moved when nothing else
    // holds them, else copied.
    CGatherer(SRootObjects& out, const std::shared_ptr<SRootObjects>& old)
        : m_out(out), m_old(old.get()), m_moveOld(old && old.use_count() == 1)
    {
        // A tree gathered again mostly holds what it held.
        if (m_old) {
            m_out.gameObjects.reserve(m_old->gameObjects.size());
            m_out.pickups.reserve(m_old->pickups.size());
            m_out.switchers.reserve(m_old->switchers.size());
            m_out.inventories.reserve(m_old->inventories.size());
        }
    }

    // The object (of the branch) and its subtree, into the lists; old is the branch as last gathered, its
    // objects from oldAt on in the old lists.
    void Gather(const HierarchyObjectPtr& object, SBranch* old, const SListCounts& oldAt, SBranch& branch)
    {
        const SListCounts at = m_out.Sizes();
        Add(object);
        size_t cursor = 0;
        if (old)
            branch.branches.reserve(old->branches.size());
        const unsigned count = object->CHierarchyObject::GetChildCount();
        for (unsigned i = 0; i < count; ++i) {
            const HierarchyObjectPtr& child = object->GetChildObject(i);
            if (!child)
                continue;
            if (child->CHierarchyObject::GetChildCount() == 0) {
                Add(child);
                continue;
            }
            SBranch* before = old ? FindBranch(*old, cursor, child) : nullptr;
            const SListCounts childAt = m_out.Sizes();
            const uint64_t changes = child->GetSubtreeChangeCount();
            if (before && before->changes == changes) {
                Take(oldAt + before->start, before->count);
                branch.branches.push_back(std::move(*before));
            } else {
                branch.branches.emplace_back();
                SBranch& next = branch.branches.back();
                next.object = child.get();
                next.held = child;
                next.changes = changes;
                Gather(child, before, before ? oldAt + before->start : SListCounts{}, next);
                next.count = m_out.Sizes() - childAt;
            }
            branch.branches.back().start = childAt - at;
        }
    }

private:
    // The old branch of the child: nearly always the one after the last found, else found among them all
    // (a child moved or added); none when the child is new there.
    static SBranch* FindBranch(SBranch& old, size_t& cursor, const HierarchyObjectPtr& child)
    {
        std::vector<SBranch>& branches = old.branches;
        if (cursor < branches.size() && branches[cursor].Is(child))
            return &branches[cursor++];
        for (size_t at = 0; at < branches.size(); ++at)
            if (branches[at].Is(child)) {
                cursor = at + 1;
                return &branches[at];
            }
        return nullptr;
    }

    template <class T>
    void TakeRange(std::vector<T>& from, std::vector<T>& to, uint32_t start, uint32_t count)
    {
        if (count == 0)
            return;
        const auto first = from.begin() + start;
        if (m_moveOld)
            to.insert(to.end(), std::make_move_iterator(first), std::make_move_iterator(first + count));
        else
            to.insert(to.end(), first, first + count);
    }
    void Take(const SListCounts& start, const SListCounts& count)
    {
        TakeRange(m_old->gameObjects, m_out.gameObjects, start.gameObjects, count.gameObjects);
        TakeRange(m_old->pickups, m_out.pickups, start.pickups, count.pickups);
        TakeRange(m_old->switchers, m_out.switchers, start.switchers, count.switchers);
        TakeRange(m_old->inventories, m_out.inventories, start.inventories, count.inventories);
    }

    // What the search asks of the object's class: told once for each class met.
    EGatheredKind KindOf(const CHierarchyObject& object)
    {
        const CClassTypeInfo* cls = object.GetClass().get();
        for (const auto& [known, kind] : m_kinds)
            if (known == cls)
                return kind;
        const EGatheredKind kind = FindGatheredKind(object);
        m_kinds.emplace_back(cls, kind);
        return kind;
    }

    // The object as the class its kind was told for (the class tests were made when the kind was found).
    template <class T> static std::weak_ptr<T> As(const HierarchyObjectPtr& object)
    {
        return std::shared_ptr<T>(object, static_cast<T*>(static_cast<CRttiClass*>(object.get())));
    }

    void Add(const HierarchyObjectPtr& object)
    {
        const EGatheredKind kind = KindOf(*object);
        switch (kind) {
        case EGatheredKind::GameObject:
        case EGatheredKind::ZoomSwitcher:
        case EGatheredKind::ItemObject:
        case EGatheredKind::ItemBox:
            m_out.gameObjects.push_back(SGameObjectEntry{As<CGameObject>(object), kind});
            if (kind == EGatheredKind::ZoomSwitcher)
                m_out.switchers.push_back(As<CWidget>(object));
            break;
        case EGatheredKind::Pickup:
            m_out.pickups.push_back(As<CItemV2Pickup>(object));
            break;
        case EGatheredKind::HierarchySwitcher:
            m_out.switchers.push_back(As<CWidget>(object));
            break;
        case EGatheredKind::Inventory:
            m_out.inventories.push_back(As<CItemV2Inventory>(object));
            break;
        case EGatheredKind::None:
            break;
        }
    }

    SRootObjects& m_out;
    SRootObjects* m_old;
    bool m_moveOld;
    std::vector<std::pair<const CClassTypeInfo*, EGatheredKind>> m_kinds;
};

std::shared_ptr<const CPAHintLogic::SRootObjects>
CPAHintLogic::GetRootObjects(const std::shared_ptr<CHierarchyObject>& root)
{
    static const auto none = std::make_shared<const SRootObjects>();
    if (!root || !root->GetOwner())
        return none;
    const uint64_t changes = root->GetSubtreeChangeCount();
    std::unique_ptr<SRootRecord>& record = m_roots[root.get()];
    if (record && record->changes == changes && !record->root.owner_before(root) &&
        !root.owner_before(record->root))
        return record->objects;
    // A root let go of is not asked again.
    for (auto it = m_roots.begin(); it != m_roots.end();)
        it = it->second && it->second->root.expired() ? m_roots.erase(it) : std::next(it);
    // What was gathered under an object freed since, whose place another took, is of no use.
    std::unique_ptr<SRootRecord>& kept = m_roots[root.get()];
    if (kept && (kept->root.owner_before(root) || root.owner_before(kept->root)))
        kept.reset();
    auto next = std::make_unique<SRootRecord>();
    next->root = root;
    next->changes = changes;
    next->objects = std::make_shared<SRootObjects>();
    next->tree.object = root.get();
    next->tree.held = root;
    next->tree.changes = changes;
    {
        static const std::shared_ptr<SRootObjects> nothing;
        CGatherer gatherer(*next->objects, kept ? kept->objects : nothing);
        gatherer.Gather(root, kept ? &kept->tree : nullptr, SListCounts{}, next->tree);
    }
    next->tree.count = next->objects->Sizes();
    kept = std::move(next);
    return kept->objects;
}

template <class T> void CPAHintLogic::Shuffle(std::vector<T>& list)
{
    // The hint search draws from its own generator, so a probe leaves the game's sequence alone.
    FisherYatesShuffle(list, &HintRandom);
}

void CPAHintLogic::ClearLists()
{
    m_items.clear();
    m_rootItems.clear();
    m_activeObjects.clear();
    m_pickups.clear();
    m_itemInstances.clear();
    m_barItems.clear();
    m_barItemsKnown = false;
    m_reached.clear();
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
            found = FindSwitcherPath(root, !normalMode) || FindBoxGiftHint() || FindCloseZoomHint() ||
                    FindGameMapHint(root);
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
    m_rootItems.clear();
    m_activeObjects.clear();
    m_pickups.clear();
    const std::shared_ptr<const SRootObjects> objects = GetRootObjects(root);
    for (const SGameObjectEntry& entry : objects->gameObjects) {
        std::shared_ptr<CGameObject> object = entry.object.lock();
        if (!object)
            continue;
        // The classes were told when the objects were gathered: IsHintInteractive without its casts.
        if (entry.kind == EGatheredKind::ZoomSwitcher) {
            if (!static_cast<CZoomSwitcher&>(*object).IsInteractive())
                continue;
        } else if (!object->IsActive()) {
            continue;
        }
        if (entry.kind == EGatheredKind::ItemObject)
            static_cast<CItemObject&>(*object).CollectItems(m_rootItems);
        else if (entry.kind == EGatheredKind::ItemBox)
            static_cast<CItemBox&>(*object).CollectItems(m_rootItems);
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
    m_items.reserve(m_rootItems.size() + m_barItems.size());
    for (const auto& item : m_rootItems)
        m_items.push_back(&item);
    for (const auto& item : m_barItems)
        m_items.push_back(&item);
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
    for (const std::shared_ptr<CItem>* item : m_items)
        if (*item && (!(*item)->IsCollectable() || (*item)->GetObjectState() == CItem::kStateInInventory))
            usable.push_back(item);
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
            if (ProbeItemUse(*inventory, object, item)) {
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

bool CPAHintLogic::ProbeItemUse(CInventory& inventory, const std::shared_ptr<CGameObject>& object,
                                const std::shared_ptr<CItem>& item)
{
    inventory.SetSelectedItem(item);
    bool match = object->AcceptsItemUse();
    if (!match) {
        ClearStaticMap();
        object->TryUseItem();
        match = IsHintProbeHit();
    }
    inventory.SetSelectedItem(nullptr);
    return match;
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
    std::vector<SRootInfo>& queue = m_reached;
    queue.assign(1, SRootInfo{root, nullptr});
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
    AppendSwitcherRecord(*found);
    return true;
}

void CPAHintLogic::AppendSwitcherRecord(const SSwitcherHolder& holder)
{
    std::shared_ptr<SHintData> record;
    if (holder.hierarchySwitcher) {
        record = MakeHint(CastByClassDescriptor<CMinigameSwitcher>(holder.hierarchySwitcher)
                              ? SHintData::MinigameSwitcher
                              : SHintData::HierarchySwitcher);
        record->hierarchySwitcher = holder.hierarchySwitcher;
    } else {
        record = MakeHint(SHintData::ZoomSwitcher);
        record->zoomSwitcher = holder.zoomSwitcher;
    }
    Append(record);
}

bool CPAHintLogic::FindBoxGiftHint()
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory || m_reached.empty())
        return false;
    // What the boxes of the places reached would give, each with where in m_reached its box lies. Nothing
    // is drawn from the generators here: a game without such boxes is searched as before.
    struct SGift {
        std::shared_ptr<CItemBox> box;
        std::shared_ptr<CItem> item;
        size_t at = 0;
    };
    std::vector<SGift> gifts;
    std::vector<std::shared_ptr<CItem>> items;
    for (size_t at = 0; at < m_reached.size(); ++at) {
        CForcedShowScope forced(m_reached[at].root);
        const std::shared_ptr<const SRootObjects> objects = GetRootObjects(m_reached[at].root);
        for (const SGameObjectEntry& entry : objects->gameObjects) {
            if (entry.kind != EGatheredKind::ItemBox)
                continue;
            std::shared_ptr<CGameObject> object = entry.object.lock();
            if (!object || !object->IsActive())
                continue;
            auto box = std::static_pointer_cast<CItemBox>(object);
            items.clear();
            box->CollectRemovalGifts(items);
            for (auto& item : items)
                gifts.push_back(SGift{box, std::move(item), at});
        }
    }
    if (gifts.empty())
        return false;
    // The story needs a gift when an object of a place reached takes its use. The game map's question walks
    // no switcher of the diary's map (each place is asked of its own), but whatever place takes the gift, the
    // step is its box's, as the hint counts it: the takers are looked for wherever the hint's walk goes.
    std::vector<SRootInfo> takers = m_reached;
    if (m_availabilityMode)
        ReachThroughEverySwitcher(takers);
    std::vector<std::shared_ptr<CHierarchyObject>> candidates;
    for (const SRootInfo& place : takers) {
        CForcedShowScope forced(place.root);
        const std::shared_ptr<const SRootObjects> objects = GetRootObjects(place.root);
        for (const SGameObjectEntry& entry : objects->gameObjects) {
            std::shared_ptr<CGameObject> object = entry.object.lock();
            if (!IsHintInteractive(object))
                continue;
            const bool limited = object->ListItemUseCandidates(candidates);
            for (const SGift& gift : gifts) {
                if (limited && std::find(candidates.begin(), candidates.end(), gift.item) == candidates.end())
                    continue;
                if (!ProbeItemUse(*inventory, object, gift.item))
                    continue;
                auto record = MakeHint(SHintData::TakeFromBox);
                record->target = gift.box;
                record->item = gift.item;
                Append(record);
                if (const std::shared_ptr<SSwitcherHolder>& first = m_reached[gift.at].firstSwitcher)
                    AppendSwitcherRecord(*first);
                return true;
            }
        }
    }
    return false;
}

void CPAHintLogic::ReachThroughEverySwitcher(std::vector<SRootInfo>& places)
{
    for (size_t i = 0; i < places.size(); ++i) {
        std::vector<std::shared_ptr<SSwitcherHolder>> switchers;
        CollectSwitchers(places[i].root, switchers, false);
        for (const auto& holder : switchers) {
            std::shared_ptr<CHierarchyObject> target = holder->GetTargetRoot();
            if (target && std::none_of(places.begin(), places.end(),
                                       [&](const SRootInfo& seen) { return seen.root == target; }))
                places.push_back(SRootInfo{target, nullptr});
        }
    }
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
