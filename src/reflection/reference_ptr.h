// reference_ptr<T>: a persistent reference to a reflected object: the target's 20-byte key plus a cached weak
// pointer, resolved through the object registry on demand. It never keeps its target alive.
#pragma once

#include "core/guid.h"
#include "core/guid_remap.h"
#include "core/weak_link.h"
#include "reflection/rtti_class.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Tovik {

class CRttiClass;
class IHierarchyObject;

// The mapped key when the map holds the key, else the key itself.
ZULL_GUID RemapGuid(const GuidRemapMap& map, const ZULL_GUID& key);

// The key and the cache. The cache only ever holds an object already verified to be of the reference's
// class, so every typed reference shares this one untyped implementation.
// The object the registry holds under the key (empty when nothing live is registered under it, and for the
// null key, which names nothing).
std::shared_ptr<CRttiClass> FindRegisteredObject(const ZULL_GUID& key);

class base_reference_ptr {
public:
    base_reference_ptr() = default;
    explicit base_reference_ptr(const ZULL_GUID& key) : m_key(key) {}
    explicit base_reference_ptr(const std::string& keyText) : m_key(StringToGuid(keyText)) {}
    base_reference_ptr(const base_reference_ptr& other) = default;
    base_reference_ptr& operator=(const base_reference_ptr& other) { return CopyFrom(other); }
    virtual ~base_reference_ptr() = default;

    // Null key and empty cache.
    virtual void Reset()
    {
        m_key = GetNullGuid();
        m_cache.reset();
    }
    // All 20 key bytes are zero.
    virtual bool IsNull() const { return m_key == GetNullGuid(); }

    base_reference_ptr& CopyFrom(const base_reference_ptr& other)
    {
        if (this != &other) {
            m_cache = other.m_cache;
            m_key = other.m_key;
        }
        return *this;
    }
    void ResetCache() { m_cache.reset(); }
    // The key text: eleven numbers joined by ':'; the scope word is not part of it.
    std::string GetKeyText() const { return FormatGuidText(m_key); }

    const ZULL_GUID& GetKey() const { return m_key; }
    ZULL_GUID& Key() { return m_key; }
    void SetScope(uint32_t scope) { m_key.scope = scope; }
    bool HasCachedObject() const { return !m_cache.expired(); }

    bool operator==(const base_reference_ptr& other) const { return m_key == other.m_key; }
    bool operator!=(const base_reference_ptr& other) const { return !(m_key == other.m_key); }

protected:
    // Steps of the resolution that do not depend on the class: the live cached object (a cached object no
    // longer alive drops the cache), and the registry lookup.
    std::shared_ptr<CRttiClass> LockCache();
    // The cached object while it lives and is alive, without taking a reference; null otherwise.
    CRttiClass* PeekCache() const
    {
        CRttiClass* p = m_cache.Get();
        return p && p->CRttiClass::IsAlive() ? p : nullptr;
    }
    void SetCache(const std::shared_ptr<CRttiClass>& object) { m_cache = object; }
    void SetFromObject(const std::shared_ptr<CRttiClass>& object, bool requireAlive);

    ZULL_GUID m_key;
    WeakLink<CRttiClass> m_cache;
};

// Where references to T and callers of T's functions look their targets up: the object registry, unless T
// names its own look-up with a public static FindReferenceTarget(key) (the collected minigame types look up
// through the minigames library's engine core and find nothing without one).
template <class T> std::shared_ptr<CRttiClass> FindReferenceTargetOf(const ZULL_GUID& key)
{
    if constexpr (requires { T::FindReferenceTarget(key); })
        return T::FindReferenceTarget(key);
    else
        return FindRegisteredObject(key);
}

template <class T> class reference_ptr : public base_reference_ptr {
public:
    reference_ptr() = default;
    explicit reference_ptr(const ZULL_GUID& key) : base_reference_ptr(key) {}
    explicit reference_ptr(const std::string& keyText) : base_reference_ptr(keyText) {}
    reference_ptr(const reference_ptr& other) = default;
    // A live object: key and cache; an empty pointer or an object not alive gives a null reference.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    explicit reference_ptr(const std::shared_ptr<U>& object)
    {
        SetFromObject(AsRtti(object), true);
    }
    reference_ptr& operator=(const reference_ptr& other)
    {
        CopyFrom(other);
        return *this;
    }
    // Stores the object's key and caches it, without the alive test.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    reference_ptr& operator=(const std::shared_ptr<U>& object)
    {
        SetObject(object);
        return *this;
    }
    template <class U> void SetObject(const std::shared_ptr<U>& object)
    {
        SetFromObject(AsRtti(object), false);
    }

    // Reset, then the key; the cache stays empty.
    virtual void SetKey(const ZULL_GUID& key)
    {
        Reset();
        m_key = key;
    }

    // The target as a T: the live cached object, else the object the registry holds under the key when it is
    // a T (cached for the next call). Empty when there is none.
    std::shared_ptr<T> Lock()
    {
        if (auto cached = LockCache())
            return Downcast(std::move(cached));
        auto found = FindReferenceTargetOf<T>(m_key);
        if (!found)
            return nullptr;
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(found);
        SetCache(typed ? found : nullptr);
        return typed;
    }
    // The target as Lock finds it, without taking a reference when the cached object still lives: for a
    // caller that only reads the target while the objects that own it hold it.
    T* Peek()
    {
        if (CRttiClass* cached = PeekCache()) {
            if constexpr (std::is_base_of_v<T, CRttiClass>)
                return cached;
            else
                return static_cast<T*>(cached);
        }
        return Lock().get();
    }

private:
    template <class U> static std::shared_ptr<CRttiClass> AsRtti(const std::shared_ptr<U>& object)
    {
        if constexpr (std::is_base_of_v<CRttiClass, U>)
            return object;
        else
            return std::dynamic_pointer_cast<CRttiClass>(object);
    }
    static std::shared_ptr<T> Downcast(std::shared_ptr<CRttiClass>&& object)
    {
        if constexpr (std::is_base_of_v<T, CRttiClass>)
            return std::move(object);
        else
            return std::static_pointer_cast<T>(std::move(object));
    }
};

// target = the reference read from the key text (scope word 0, empty cache); always true.
template <class T> bool ReferenceFromGuidText(reference_ptr<T>& target, const std::string& text)
{
    target = reference_ptr<T>(text);
    return true;
}

} // namespace Tovik
