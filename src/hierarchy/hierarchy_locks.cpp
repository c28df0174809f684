// The shared hierarchy locks, the hierarchy's service hooks and the slots of the game rooms' answers, made
// on first use.
#include "hierarchy/hierarchy_locks.h"

#include "hierarchy/hierarchy_services.h"
#include "platform/thread.h"

#include <string>
#include <utility>
#include <vector>

namespace Tovik {

// The locks live as long as the process: engine threads are never joined, so a worker can still take one
// (while it lets go of a hierarchy, say) after the exit handlers have destroyed the static objects.
CCriticalSection& GetHierarchyChildListLock()
{
    static CCriticalSection* lock = new CCriticalSection; // never destroyed: see the note above
    return *lock;
}

CCriticalSection& GetHierarchyLoadLock()
{
    static CCriticalSection* lock = new CCriticalSection; // never destroyed: see the note above
    return *lock;
}

CCriticalSection& GetHierarchyRenderLock()
{
    static CCriticalSection* lock = new CCriticalSection; // never destroyed: see the note above
    return *lock;
}

CCriticalSection& GetHierarchyUpdateLock()
{
    static CCriticalSection* lock = new CCriticalSection; // never destroyed: see the note above
    return *lock;
}

SHierarchyServices& GetHierarchyServices()
{
    static SHierarchyServices services;
    return services;
}

void ListWaitingHierarchyServices(std::vector<std::string>& names)
{
    TOVIK_LIST_WAITING_HOOKS(TOVIK_HIERARCHY_HOOKS, GetHierarchyServices(), names);
}

namespace {

template <class Room> std::shared_ptr<Room>& HierarchyRoomSlot()
{
    static std::shared_ptr<Room> room;
    return room;
}

} // namespace

std::shared_ptr<IHierarchyLogic> InstallHierarchyLogic(std::shared_ptr<IHierarchyLogic> logic)
{
    std::swap(HierarchyRoomSlot<IHierarchyLogic>(), logic);
    return logic;
}

IHierarchyLogic* HierarchyLogic()
{
    return HierarchyRoomSlot<IHierarchyLogic>().get();
}

std::shared_ptr<IHierarchyScene> InstallHierarchyScene(std::shared_ptr<IHierarchyScene> scene)
{
    std::swap(HierarchyRoomSlot<IHierarchyScene>(), scene);
    return scene;
}

std::shared_ptr<IHierarchyHud> InstallHierarchyHud(std::shared_ptr<IHierarchyHud> hud)
{
    std::swap(HierarchyRoomSlot<IHierarchyHud>(), hud);
    return hud;
}

std::shared_ptr<IHierarchyDialogs> InstallHierarchyDialogs(std::shared_ptr<IHierarchyDialogs> dialogs)
{
    std::swap(HierarchyRoomSlot<IHierarchyDialogs>(), dialogs);
    return dialogs;
}

IHierarchyScene* HierarchyScene()
{
    return HierarchyRoomSlot<IHierarchyScene>().get();
}

IHierarchyHud* HierarchyHud()
{
    return HierarchyRoomSlot<IHierarchyHud>().get();
}

IHierarchyDialogs* HierarchyDialogs()
{
    return HierarchyRoomSlot<IHierarchyDialogs>().get();
}

} // namespace Tovik
