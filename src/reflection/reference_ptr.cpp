// The untyped half of persistent references: the cache test against the alive bit, the registry lookup,
// taking a key from an object, and key remapping for objects loaded as copies.
#include "reflection/reference_ptr.h"

#include "core/object_registry.h"
#include "reflection/rtti_class.h"

namespace Tovik {

ZULL_GUID RemapGuid(const GuidRemapMap& map, const ZULL_GUID& key)
{
    const ZULL_GUID* mapped = map.Find(key);
    return mapped ? *mapped : key;
}

std::shared_ptr<CRttiClass> base_reference_ptr::LockCache()
{
    std::shared_ptr<CRttiClass> p = m_cache.lock();
    // Only the reflected object answers IsAlive: no virtual call on this frequent path.
    if (p && !p->CRttiClass::IsAlive()) {
        p.reset();
        m_cache.reset();
    }
    return p;
}

std::shared_ptr<CRttiClass> FindRegisteredObject(const ZULL_GUID& key)
{
    // A reference that names nothing finds nothing, without asking the registry (and taking its lock): an
    // object loaded without an identifier of its own is no reference's target.
    if (key == GetNullGuid())
        return nullptr;
    return ObjectRegistry::Find(key);
}

void base_reference_ptr::SetFromObject(const std::shared_ptr<CRttiClass>& object, bool requireAlive)
{
    if (!object || (requireAlive && !object->IsAlive())) {
        m_key = GetNullGuid();
        m_cache.reset();
        return;
    }
    m_cache = object;
    m_key = *object->GetGuid();
}

} // namespace Tovik
