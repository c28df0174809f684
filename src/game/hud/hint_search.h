// CPAHintLogic, the hint search: which step the player could take now, found by asking the scene's own
// objects in a fixed order of kinds, with the game's action logic in the probe mode (actions only report
// that they would run), here or behind the switchers that lead to other scenes. IHintMinigameQuery and
// IHudHiddenObjects are what it asks of the minigames and the hidden-object scenes.
#pragma once

#include "game/hud/hint_data.h"
#include "game/hud/hud_hidden_objects.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Tovik {

class CHierarchy;
class CInventory;
class CItemV2Inventory;
class CItemV2Pickup;
class CWidget;

// What the search asks of the minigame framework about a game object that may be a minigame.
class IHintMinigameQuery {
public:
    virtual ~IHintMinigameQuery() = default;
    // The object is a minigame now in play.
    virtual bool IsMinigameInPlay(const std::shared_ptr<CGameObject>& object) = 0;
    // The automatic play-through's step on a minigame in play: the minigame ends at once through its own
    // skip (its animations finished); false when the object is no minigame in play or it did not end.
    virtual bool SolveMinigame(const std::shared_ptr<CGameObject>& object) = 0;
    // The minigame the action starts when it runs (a start action's), while that minigame is neither in play
    // nor finished: a board a run passes by until the player goes there. Empty for any other action.
    virtual std::shared_ptr<CGameObject> MinigameLeftToStart(const std::shared_ptr<CHierarchyObject>& action)
    {
        (void)action;
        return nullptr;
    }
};
// The minigame framework installs its query; without one no minigame is in play.
void SetHintMinigameQuery(std::shared_ptr<IHintMinigameQuery> query);
std::shared_ptr<IHintMinigameQuery> GetHintMinigameQuery();

class CPAHintLogic {
public:
    CPAHintLogic();
    ~CPAHintLogic();

    // Appends the records found from the root to out (the last one is the step, those before explain it);
    // true when something was found. In normal mode off, location switchers shown on the diary's map are
    // not crossed. Whatever the search touches (the probe, the hand, the random generators, the zoom
    // contents' forced shows) is as before when it returns.
    bool Search(const std::shared_ptr<CHierarchyObject>& root, HintList& out, bool normalMode, bool shuffle);
    // Some interactive game object under the root has a click hint, reacts to a probe click or can be
    // picked. Does not switch the probe mode on: its callers run inside a search.
    bool HasClickOrPickTarget(const std::shared_ptr<CHierarchyObject>& root);
    // The same question from outside a search: the probe mode, the item in hand and the generators are set
    // up for it and put back afterwards, so that asking changes nothing.
    bool HasHintInside(const std::shared_ptr<CHierarchyObject>& root);

    void SetAvailabilityMode(bool on) { m_availabilityMode = on; }
    bool IsAvailabilityMode() const { return m_availabilityMode; }

    // The object belongs to the root: the same hierarchy, and no zoom content above it but the root.
    static bool IsInScope(const std::shared_ptr<CHierarchyObject>& object,
                          const std::shared_ptr<CHierarchyObject>& root);

private:
    // What the search gathers under a root, in tree order (defined with the gathering).
    struct SRootObjects;
    // Where one branch of a root's subtree lies in what was gathered there.
    struct SBranch;
    // One root's gathered objects with the branches they came from and the change count they stand at.
    struct SRootRecord;
    class CGatherer;
    struct SSwitcherHolder {
        std::shared_ptr<CHierarchySwitcher> hierarchySwitcher;
        std::shared_ptr<CZoomSwitcher> zoomSwitcher;
        std::shared_ptr<CHierarchyObject> GetTargetRoot() const;
    };
    struct SRootInfo {
        std::shared_ptr<CHierarchyObject> root;
        std::shared_ptr<SSwitcherHolder> firstSwitcher;
    };

    std::shared_ptr<const SRootObjects> GetRootObjects(const std::shared_ptr<CHierarchyObject>& root);
    bool SearchRoot(const std::shared_ptr<CHierarchyObject>& root);
    void CollectCandidates(const std::shared_ptr<CHierarchyObject>& root);
    bool FindHOInstanceHint(const std::shared_ptr<CHierarchyObject>& root);
    bool FindMinigameHint();
    bool FindItemInstanceUseHint();
    bool FindItemUseHint();
    bool FindClickHint();
    bool FindPickUpHint();
    bool FindSwitcherPath(const std::shared_ptr<CHierarchyObject>& root, bool excludeDiaryMap);
    // The last resort before the zoom and the game map: an item box of a place the switcher path reached,
    // whose "Item Removed" list would give an item that some object of the places the hint's walk reaches
    // takes. The step is the box when it lies at the search's root, else the first switcher on the way to
    // it.
    bool FindBoxGiftHint();
    // Adds to the places the roots behind their switchers (those shown on the diary's map too), and the roots
    // behind theirs, as the hint's own walk reaches them.
    void ReachThroughEverySwitcher(std::vector<SRootInfo>& places);
    // With the item in the hand for the probe: the object takes its use (its own answer, or an action of
    // its use lists that would run). The hand is empty afterwards.
    bool ProbeItemUse(CInventory& inventory, const std::shared_ptr<CGameObject>& object,
                      const std::shared_ptr<CItem>& item);
    void AppendSwitcherRecord(const SSwitcherHolder& holder);
    void CollectSwitchers(const std::shared_ptr<CHierarchyObject>& root,
                          std::vector<std::shared_ptr<SSwitcherHolder>>& out, bool excludeDiaryMap);
    bool FindCloseZoomHint();
    bool FindGameMapHint(const std::shared_ptr<CHierarchyObject>& root);
    template <class T> void Shuffle(std::vector<T>& list);
    void Append(const std::shared_ptr<SHintData>& record) { m_results.push_back(record); }
    void ClearLists();

    // Every root searched, with what was gathered there as its subtree stood at its change count. A root
    // whose subtree changed since gathers again only the branches whose own change counts moved on; the
    // others' objects are taken from the record as they were. The lists are held by whoever walks them, so
    // that a walk whose probes change a tree (and so the lists) goes on over the list it started.
    std::map<const CHierarchyObject*, std::unique_ptr<SRootRecord>> m_roots;
    std::vector<std::shared_ptr<CGameObject>> m_activeObjects;
    // The items of the root's item objects and boxes; the items tried at the root are those, then the
    // bar's, pointed to where m_rootItems and m_barItems hold them.
    std::vector<std::shared_ptr<CItem>> m_rootItems;
    std::vector<const std::shared_ptr<CItem>*> m_items;
    // The inventory bar's items, gathered at the search's first root.
    std::vector<std::shared_ptr<CItem>> m_barItems;
    bool m_barItemsKnown = false;
    std::vector<std::shared_ptr<CItemV2Pickup>> m_pickups;
    std::vector<std::shared_ptr<CItemV2Instance>> m_itemInstances;
    // The roots the switcher path walked, the search's root first, each with the first switcher on the way.
    std::vector<SRootInfo> m_reached;
    HintList m_results;
    bool m_availabilityMode = false;
    bool m_shuffle = true;
};

// Whether the game object takes part in a hint: shown, enabled and taking input (a zoom switcher also
// needs its conditions and a live target).
bool IsHintInteractive(const std::shared_ptr<CGameObject>& object);
// The same for a hierarchy switcher: shown, enabled, taking input, a hint target whose conditions hold.
bool IsHintInteractive(const std::shared_ptr<CHierarchySwitcher>& switcher);

} // namespace Tovik
