// The shared hierarchy locks and the hierarchy's service hooks, made on first use.
#include "hierarchy/hierarchy_locks.h"

#include "hierarchy/hierarchy_services.h"
#include "platform/thread.h"

#include <string>
#include <vector>

namespace Tovik {

CCriticalSection& GetHierarchyChildListLock()
{
    static CCriticalSection lock;
    return lock;
}

CCriticalSection& GetHierarchyLoadLock()
{
    static CCriticalSection lock;
    return lock;
}

CCriticalSection& GetHierarchyRenderLock()
{
    static CCriticalSection lock;
    return lock;
}

CCriticalSection& GetHierarchyUpdateLock()
{
    static CCriticalSection lock;
    return lock;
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

} // namespace Tovik
