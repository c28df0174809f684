// The item hidden-object game's start, suspension, finish and cheat keys, its registry, the back-switcher
// walk, and the actions that start and finish a game.
#include "game/items/item_ho_game.h"

#include "core/zull.h"
#include "game/game_rooms.h"
#include "game/items/item_ho.h"
#include "game/items/item_ho_inventory.h"
#include "game/items/item_v2_inventory.h"
#include "game/items/item_v2_owner.h"
#include "game/loaded_list.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/input_service.h"
#include "profiles/profile_manager.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"

#include <algorithm>

namespace Tovik {

namespace {

// Every game that exists, in its order of creation; not saved. Games are created on the loader thread
// while the hidden-object switchers walk the list on the main thread.
CLoadedList<CIHOSInstance>& HoGameRegistry()
{
    static CLoadedList<CIHOSInstance> registry;
    return registry;
}

// Every object of the class in the map, in search order.
std::vector<HierarchyObjectPtr> HoGameObjectsOfClass(const std::shared_ptr<CHierarchy>& map,
                                                     const std::shared_ptr<CClassTypeInfo>& cls)
{
    std::vector<HierarchyObjectPtr> objects;
    std::shared_ptr<CHierarchyObjectCollection> found = map ? map->FindObjectsOfClass(cls) : nullptr;
    for (unsigned i = 0; found && i < found->Count(); ++i)
        objects.push_back(found->GetObjectAt(i));
    return objects;
}

} // namespace

CIHOSInstance::CIHOSInstance() = default;
CIHOSInstance::~CIHOSInstance() = default;

std::shared_ptr<CIHOSInstance> CIHOSInstance::Self() const
{
    return CastByClassDescriptor<CIHOSInstance>(GetSelfObject());
}

std::shared_ptr<CItemInvSlotsLayout> CIHOSInstance::GetSlotsLayout()
{
    return m_SlotsLayout.Lock();
}

bool CIHOSInstance::Start()
{
    if (m_Finished || m_Running)
        return false;
    m_Enabled = true;
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject()))
        if (project->GetActiveMap() != map)
            return true;
    std::shared_ptr<CIHOSInventory> inventory = m_Inventory.Lock();
    if (!inventory) {
        std::vector<HierarchyObjectPtr> found = HoGameObjectsOfClass(map, CIHOSInventory::GetStaticClass());
        inventory = found.empty() ? nullptr : CastByClassDescriptor<CIHOSInventory>(found.front());
        if (!inventory)
            return false;
        m_Inventory = inventory;
    }
    m_pendingFinish = false;
    if (inventory->BeginGame(Self())) {
        m_SlotsLayout.Reset();
        m_Running = true;
        GameHud().SetHudMode(kHudItemHiddenObjectMode, false);
    }
    return true;
}

void CIHOSInstance::Enter()
{
    CHierarchyObject::Enter();
    for (const HierarchyObjectPtr& object : HoGameObjectsOfClass(GetOwner(), CItemV2Owner::GetStaticClass()))
        if (auto owner = CastByClassDescriptor<CItemV2Owner>(object))
            owner->Refresh();
    // A game saved while it ran comes back "Running" with its slots still laid out on its inventory, which
    // keeps no link to the game: it takes them back as it takes back slots parked by a leave.
    if (m_Running && !m_Finished) {
        std::shared_ptr<CIHOSInventory> inventory = m_Inventory.Lock();
        if (!inventory || inventory->GetRunningGame() != Self()) {
            std::shared_ptr<CItemInvSlotsLayout> saved =
                inventory ? inventory->FindLayoutBuiltFor() : nullptr;
            m_Running = false;
            if (saved && !m_SlotsLayout.Lock())
                m_SlotsLayout = saved;
        }
    }
    if (!m_Finished && (m_AutoStart || m_Enabled))
        Start();
}

void CIHOSInstance::Leave()
{
    CHierarchyObject::Leave();
    if (!m_pendingFinish)
        return;
    m_pendingFinish = false;
    FireEvent(kOnFinished);
}

void CIHOSInstance::Update(float dt)
{
    CHierarchyObject::Update(dt);
    if (IsInEditorMap() || m_Finished || !IsCheatProfileActive())
        return;
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    if (input && (input->WasKeyReleased(kKeyF1) || input->WasKeyReleased(kKeySpace)))
        Finish();
}

void CIHOSInstance::OnInstancePlaced(const std::shared_ptr<CItemV2Instance>& instance)
{
    std::shared_ptr<CIHOSItemDef> finalItem = m_FinalItem.Lock();
    if (instance && finalItem && instance->GetDefinition() == finalItem)
        Finish();
}

bool CIHOSInstance::Suspend(const std::shared_ptr<CItemInvSlotsLayout>& layout)
{
    if (!layout || m_SlotsLayout.Lock())
        return false;
    m_SlotsLayout = layout;
    layout->Reparent(GetSelfObject(), false);
    layout->SetVisible(false);
    m_Running = false;
    m_pendingFinish = false;
    GameHud().SetHudMode(kHudInventoryMode, false);
    return true;
}

void CIHOSInstance::Finish()
{
    if (m_Finished)
        return;
    // Held across the finish: the back switcher's switch and the events may let go of the game.
    std::shared_ptr<CIHOSInstance> self = Self();
    m_AutoStart = false;
    m_Enabled = false;
    m_Running = false;
    m_Finished = true;
    m_pendingFinish = false;
    if (std::shared_ptr<CIHOSInventory> inventory = m_Inventory.Lock())
        inventory->EndGame();
    GameHud().SetHudMode(kHudInventoryMode, false);
    // A round finished is progress, as a hidden-object scene's end is: the next map switch writes the save.
    if (std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject()))
        project->RequestSaveOfWin();
    // The first back switcher of the map leads out; the finish event waits for that switch.
    if (std::shared_ptr<CHierarchy> map = GetOwner(); map && map->HasRoot())
        if (GameHud().SwitchThroughBackSwitcher(map->GetRoot()))
            m_pendingFinish = true;
    if (!m_pendingFinish)
        FireEvent(kOnFinished);
}

void CIHOSInstance::CollectPickups(std::vector<std::weak_ptr<CItemV2Pickup>>& list)
{
    std::vector<HierarchyObjectPtr> roots{GetSelfObject()};
    for (reference_ptr<CHierarchyObject>& root : m_AdditionalItemsRoots)
        roots.push_back(root.Lock());
    for (const HierarchyObjectPtr& root : roots) {
        std::shared_ptr<CHierarchyObjectCollection> found =
            root ? root->FindObjectsOfClass(CItemV2Pickup::GetStaticClass()) : nullptr;
        for (unsigned i = 0; found && i < found->Count(); ++i)
            if (auto pickup = CastByClassDescriptor<CItemV2Pickup>(found->GetObjectAt(i)))
                list.push_back(pickup);
    }
}

void CIHOSInstance::OnCreated(bool loading)
{
    CHierarchyObject::OnCreated(loading);
    HoGameRegistry().Add(Self());
}

void CIHOSInstance::DetachAll()
{
    CHierarchyObject::DetachAll();
    HoGameRegistry().Remove(this);
}

std::vector<std::shared_ptr<CIHOSInstance>> CIHOSInstance::GetRegisteredGames()
{
    return HoGameRegistry().Live();
}

// ---- actions ----

bool CStartIHOSInstanceAction::Execute()
{
    std::shared_ptr<CIHOSInstance> game = m_Instance.Lock();
    return game && game->Start();
}

bool CFinishIHOSInstanceAction::Execute()
{
    HierarchyObjectPtr target = m_Instance.Lock();
    if (auto game = CastByClassDescriptor<CIHOSInstance>(target)) {
        game->Finish();
        return true;
    }
    if (auto inventory = CastByClassDescriptor<CIHOSInventory>(target)) {
        inventory->EndGame();
        return true;
    }
    return false;
}

// ---- bindings ----

TOVIK_IMPLEMENT_CLASS(CIHOSInstance, 0)
{
    bind.Field("Items Count", &CIHOSInstance::m_ItemsCount);
    bind.Field("Auto Start", &CIHOSInstance::m_AutoStart);
    bind.Field("Final Item", &CIHOSInstance::m_FinalItem);
    bind.Field("Additional Items Roots", &CIHOSInstance::m_AdditionalItemsRoots);
    bind.Field("Enabled", &CIHOSInstance::m_Enabled, FIELD_EDITOR_1);
    bind.Field("Running", &CIHOSInstance::m_Running, FIELD_EDITOR_1);
    bind.Field("Finished", &CIHOSInstance::m_Finished, FIELD_EDITOR_1);
    bind.Field("Slots Layout", &CIHOSInstance::m_SlotsLayout, FIELD_EDITOR_1);
    bind.Field("Inventory", &CIHOSInstance::m_Inventory, FIELD_EDITOR_1);
    bind.EventSlot(CIHOSInstance::kOnFinished).Values(&MakeActionClassList);
}

TOVIK_IMPLEMENT_CLASS(CStartIHOSInstanceAction, 0)
{
    bind.Field("Instance", &CStartIHOSInstanceAction::m_Instance);
}

TOVIK_IMPLEMENT_CLASS(CFinishIHOSInstanceAction, 0)
{
    bind.Field("Instance", &CFinishIHOSInstanceAction::m_Instance);
}

} // namespace Tovik
