// ObjectRegistry: the identifier table and its recursive lock, both process-wide.
#include "core/object_registry.h"

#include "platform/thread.h"

#include <map>

namespace Tovik {

namespace {

// The lock is declared before the map so that at exit the map goes first (releasing its weak references),
// then the lock.
struct RegistryState {
    CCriticalSection lock;
    std::map<ZULL_GUID, std::weak_ptr<CRttiClass>> objects;
};

// Created at program start (see the initialiser below) and on first use by any static initialiser that
// runs earlier.
RegistryState& State()
{
    static RegistryState state;
    return state;
}

[[maybe_unused]] const RegistryState& g_createdAtStart = State();

} // namespace

void ObjectRegistry::Lock()
{
    State().lock.Enter();
}

void ObjectRegistry::Unlock()
{
    State().lock.Leave();
}

bool ObjectRegistry::Contains(const ZULL_GUID& guid)
{
    RegistryState& state = State();
    CScopedLock guard(state.lock);
    return state.objects.find(guid) != state.objects.end();
}

void ObjectRegistry::Reserve(const ZULL_GUID& guid)
{
    RegistryState& state = State();
    CScopedLock guard(state.lock);
    state.objects[guid].reset();
}

void ObjectRegistry::Register(const ZULL_GUID& guid, const std::shared_ptr<CRttiClass>& object)
{
    RegistryState& state = State();
    CScopedLock guard(state.lock);
    state.objects[guid] = object;
}

void ObjectRegistry::Unregister(const ZULL_GUID& guid)
{
    RegistryState& state = State();
    CScopedLock guard(state.lock);
    state.objects.erase(guid);
}

std::shared_ptr<CRttiClass> ObjectRegistry::Find(const ZULL_GUID& guid)
{
    RegistryState& state = State();
    CScopedLock guard(state.lock);
    auto it = state.objects.find(guid);
    if (it == state.objects.end())
        return {};
    return it->second.lock();
}

ZULL_GUID ObjectRegistry::CreateGuid()
{
    return ZULL_GUID::Generate();
}

} // namespace Tovik
