// The item hidden-object game: the object a designer places in a location to have the player find items
// into the slots of the item hidden-object inventory; when it starts, suspends, resumes and finishes, the
// process-wide list of such games, and the story actions that start and finish one.
#pragma once

#include "hierarchy/hierarchy_object.h"
#include "logic/actions/action_logic.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <vector>

namespace Tovik {

class CIHOSInventory;
class CIHOSItemDef;
class CItemInvSlotsLayout;
class CItemV2Instance;
class CItemV2Pickup;

// Not started, requested ("Enabled": waits for its map or an inventory), running (its inventory shows the
// slots) and finished (for good).
class CIHOSInstance : public CHierarchyObject {
    TOVIK_CLASS(CIHOSInstance, CHierarchyObject)
public:
    static constexpr const char* kOnFinished = "OnFinished";
    // The engine's key numbers of F1 and the space bar, the developer's finishing keys.
    static constexpr uint32_t kKeyF1 = 82;
    static constexpr uint32_t kKeySpace = 18;

    CIHOSInstance();
    ~CIHOSInstance() override;

    // An item landed in a slot: the final item finishes the game.
    virtual void OnInstancePlaced(const std::shared_ptr<CItemV2Instance>& instance);
    // Parks the inventory's layout under the game while its map is left; false for none or when one is
    // parked already.
    virtual bool Suspend(const std::shared_ptr<CItemInvSlotsLayout>& layout);
    virtual int32_t GetItemsCount() const { return m_ItemsCount; }
    // Ends the game for good and leaves the location through its first back switcher.
    virtual void Finish();
    // Requests the start; starts at once while the game's map is shown. False once finished or running.
    virtual bool Start();

    // The children's update, then the developer's finishing keys.
    void Update(float dt) override;
    // The map's owners refresh, then an automatic or requested start.
    void Enter() override;
    // Fires a finish deferred to the leaving of the location.
    void Leave() override;
    void DetachAll() override;
    void OnCreated(bool loading) override;

    std::shared_ptr<CItemInvSlotsLayout> GetSlotsLayout();
    // Appends the pick-ups under the game object, then under each of "Additional Items Roots".
    void CollectPickups(std::vector<std::weak_ptr<CItemV2Pickup>>& list);
    bool IsFinished() const { return m_Finished; }
    bool IsRunning() const { return m_Running; }

    // The games that exist, in their order of creation.
    static std::vector<std::shared_ptr<CIHOSInstance>> GetRegisteredGames();

    int32_t m_ItemsCount = 4;
    bool m_AutoStart = true;
    reference_ptr<CIHOSItemDef> m_FinalItem;
    std::vector<reference_ptr<CHierarchyObject>> m_AdditionalItemsRoots;
    bool m_Enabled = false;
    bool m_Running = false;
    bool m_Finished = false;
    reference_ptr<CItemInvSlotsLayout> m_SlotsLayout;
    reference_ptr<CIHOSInventory> m_Inventory;

private:
    std::shared_ptr<CIHOSInstance> Self() const;

    bool m_pendingFinish = false;
};

class CStartIHOSInstanceAction : public CActionLogic {
    TOVIK_CLASS(CStartIHOSInstanceAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CIHOSInstance> m_Instance;
};

// Aimed at a game or at the inventory that serves one.
class CFinishIHOSInstanceAction : public CActionLogic {
    TOVIK_CLASS(CFinishIHOSInstanceAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CHierarchyObject> m_Instance;
};

} // namespace Tovik
