// CHOInstance: one hidden-object game of a scene. It names the items that belong to it, takes its place in
// the sequence of games sharing one scene root, starts itself when it comes first and its conditions hold,
// and is paused, resumed, won, finished and reset with its location.
#pragma once

#include "game/scene/logic_object.h"
#include "reflection/reference_ptr.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CHOInventory;
class IActiveWidgetsFilter;
class CHOItemBase;
class CHoMinigameBase;
class CProject_CustomMap;

class CHOInstance : public CLogicObject {
    TOVIK_CLASS(CHOInstance, CLogicObject)
public:
    static constexpr const char* kOnMinigameLoaded = "OnMinigameLoaded";
    static constexpr const char* kOnInstanceStarted = "On HO Instance Started";
    static constexpr const char* kOnInstanceFinished = "On HO Instance Finished";
    static constexpr const char* kOnInstancePaused = "On HO Instance Paused";
    static constexpr const char* kOnWin = "OnWin";

    CHOInstance();
    ~CHOInstance() override;

    // Overrides of the bases.
    void Update(float dt) override;
    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& groups,
                          std::string& characters) override;
    void Enter() override;
    void Leave() override;
    // The base's post-load; then, outside the editor, the instance links its items and joins the list of
    // instances.
    void PostLoad() override;
    void ApplyClassDefaults() override;
    bool IsActive() const override { return m_running; }
    void EnterZoom() override;
    void LeaveZoom() override;

    // The instance's own operations, in slot order.
    virtual void DebugFindAllItems();
    virtual void FindAllItems();
    // "FoundItems" (with the finds still flying when countPending) has reached "RealHoItemsToFound".
    virtual bool IsCompleted(bool countPending) const;
    virtual std::string GetSwitcherHintText() const { return m_HintTextOnSwitcher; }
    virtual bool IsMinigameLoaded();
    // The loaded minigame (or the hidden-object minigame) is being played.
    virtual bool IsAnyMinigameActive();
    // Pauses, or starts and resumes, the minigame loaded under the target node; the labels are redrawn.
    virtual void SetLoadedMinigameActive(bool active);
    virtual bool IsHoMinigameActive();
    virtual bool IsHoMinigameShown();
    virtual bool HasHoMinigame();
    virtual std::shared_ptr<CHoMinigameBase> GetHoMinigame();
    // Show then start, pause then hide, show then resume the hidden-object minigame; false without one.
    virtual bool StartHoMinigame();
    virtual bool PauseHoMinigame();
    virtual bool ResumeHoMinigame();

    // Starts or resumes the game; a game that cannot start yet waits for its location.
    void StartHoGame();
    void OnMinigameLoaded();
    bool HasStarted() const { return m_running || m_LaunchOnEnter; }
    int GetItemsLeftCount() const;
    // The self-start test of this instance, and of every listed one.
    void UpdateAvailability();
    static void UpdateAllAvailability();
    void StopHoGame();
    void OnWin();
    void CallFinishedEvents();
    // One picked item reached the inventory.
    void CountFind();
    void AddPendingFind() { ++m_pendingFinds; }
    std::shared_ptr<CHOItemBase> FindOneRandomItem();
    std::shared_ptr<CHOItemBase> PickRandomItem(bool onlyActive);
    std::shared_ptr<CHierarchyObject> GetHoSceneRoot();
    int GetOrderNumber() const { return m_OrderNumber; }
    // Back to the unplayed state; only marked while the game runs or its finish events are due.
    void ResetInstance();
    static bool ResetInstancesOf(const std::shared_ptr<CHierarchy>& hierarchy);
    std::shared_ptr<CHOInventory> GetHoInventory() const;
    std::vector<std::shared_ptr<CHOItemBase>> CollectSceneItems();
    void CollectItemsToCollect(std::vector<std::weak_ptr<CHOItemBase>>& out);
    void SetItemsToCollect(const std::vector<std::weak_ptr<CHOItemBase>>& items);
    // The instance belongs to the content part the project plays now.
    bool BelongsToCurrentContent() const;
    void LinkItems();
    // Every item's inventory widget (its label or icon) may take input under the filter's level.
    void AllowItemsInInputFilter(IActiveWidgetsFilter& filter, int level);
    // Every listed instance that is still alive, in list order.
    static std::vector<std::shared_ptr<CHOInstance>> GetAllInstances();
    // Empties the process-wide list (tests, and the engine between projects).
    static void ClearAllInstances();

    // The first minigame object (one with the minigame hooks) under the target node, when one is loaded.
    std::shared_ptr<CHierarchyObject> GetLoadedMinigameObject() { return GetLoadedMinigame(); }
    // A minigame covers the hidden-object scene, so no hint points into the scene.
    bool IsHoSceneCovered();

    bool IsRunning() const { return m_running; }
    bool IsMiniInstance() const { return m_MiniHOInstance; }
    bool IsFrogInstance() const { return m_FrogInstance; }
    bool IsExtrasInstance() const { return m_ExtrasInstance; }
    bool IsFirstTimeStarted() const { return m_FirstTimeStarted; }
    bool AreItemsAssigned() const { return m_ItemsAssigned; }
    void SetItemsAssigned(bool on) { m_ItemsAssigned = on; }
    int GetFoundItems() const { return m_FoundItems; }
    int GetRealItemsToFind() const { return m_RealHoItemsToFound; }
    void SetRealItemsToFind(int count) { m_RealHoItemsToFound = count; }
    int GetPendingFinds() const { return m_pendingFinds; }
    int GetRequiredItemsCount() const { return m_RequiredItemsCount; }
    bool IsBuiltInLocation() const { return m_BuiltInLocation; }
    bool ShowsItemEffectsOnCollect() const { return m_ShowItemEffectsOnCollect; }
    const std::string& GetFindingSound() const { return m_HOFindingSound; }
    bool IsResetPending() const { return m_resetPending; }
    bool AreFinishEventsDue() const { return m_CallOnFinishedEvents; }
    bool IsLaunchOnEnter() const { return m_LaunchOnEnter; }

    reference_ptr<CHierarchyObject> m_HOSceneRoot;
    int32_t m_RequiredItemsCount = 100;
    int32_t m_OrderNumber = 1;
    reference_ptr<CProject_CustomMap> m_MinigameHierarchy;
    reference_ptr<CWidget> m_MinigameTargetNode;
    reference_ptr<CHoMinigameBase> m_HoMinigame;
    bool m_MiniHOInstance = false;
    bool m_FrogInstance = false;
    reference_ptr<CHOItemBase> m_RequiredItem1;
    reference_ptr<CHOItemBase> m_RequiredItem2;
    reference_ptr<CHOItemBase> m_RequiredItem3;
    std::string m_HintTextOnSwitcher;
    bool m_ExtrasInstance = false;
    bool m_BuiltInLocation = false;
    std::string m_HoGameCursor;
    bool m_ShowItemEffectsOnCollect = true;
    std::string m_HOFindingSound;
    bool m_LaunchOnEnter = false;
    int32_t m_FoundItems = 0;
    int32_t m_RealHoItemsToFound = INT_MAX;
    bool m_CallOnFinishedEvents = false;
    bool m_FirstTimeStarted = true;
    bool m_ItemsAssigned = false;
    std::vector<reference_ptr<CHOItemBase>> m_ItemsToCollect;

private:
    // The counters as a map or a save gave them: a negative "FoundItems" is taken as 0, and a game not yet
    // played that would count as complete (or that asks for no item) is warned of, naming the field.
    void CheckCountersAtLoad();
    // Leaving the instance's place: a running game stops and starts again on the next enter, finished
    // events still due are called, and a reset asked for happens.
    void StopOnLeave();
    // The minigames are closed or told that the scene is left.
    void LeaveMinigames();
    // Asks the custom map to load the minigame under the target node, once.
    void RequestMinigameMap();
    // The first minigame object (one with the minigame hooks) under the target node.
    std::shared_ptr<CHierarchyObject> GetLoadedMinigame();

    bool m_running = false;
    bool m_resetPending = false;
    int m_pendingFinds = 0;
    bool m_minigameLoadRequested = false;
    bool m_minigameJustLoaded = false;
};

} // namespace Tovik
