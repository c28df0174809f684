// Shared graphics resources: CGfxResource with its owning and usage references (loaded only while used),
// CResourceManager, the name-keyed cache over one resource type, and the process-wide shutdown flag.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace Tovik {

class IGfxResource {
public:
    virtual ~IGfxResource() = default;
};

// While set, resources whose last usage reference goes are neither unloaded nor destroyed.
void SetGfxShuttingDown(bool shuttingDown);
bool IsGfxShuttingDown();

// Names compare without regard to ASCII case (only A to Z fold).
struct GfxNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class CGfxResource : public IGfxResource {
public:
    ~CGfxResource() override = default;

    // Drops everything that belongs to the backend.
    virtual void Invalidate() { Unload(); }
    virtual void Reload() { Load(); }
    virtual void Load() {}
    virtual void Unload() {}
    // Re-creates device data after a device reset.
    virtual void Restore() {}

    // A usage reference: the resource is loaded while at least one exists.
    std::shared_ptr<CGfxResource> Acquire();
    bool IsInUse() const { return !m_usage.expired(); }

    bool IsPlaceholder() const { return m_placeholder; }
    bool IsBound() const { return m_bound; }
    void SetPlaceholder(bool placeholder) { m_placeholder = placeholder; }
    void SetBound(bool bound) { m_bound = bound; }

    // Makes an owning reference whose release keeps the object alive while usage references remain.
    template <class T, class... Args> static std::shared_ptr<T> MakeOwned(Args&&... args)
    {
        std::shared_ptr<T> owned(new T(std::forward<Args>(args)...), &CGfxResource::ReleaseOwner);
        owned->m_self = owned;
        return owned;
    }

protected:
    CGfxResource() = default;

private:
    static void ReleaseOwner(CGfxResource* resource);
    static void ReleaseUsage(CGfxResource* resource);

    std::weak_ptr<CGfxResource> m_usage;
    std::weak_ptr<CGfxResource> m_self;
    bool m_placeholder = false;
    bool m_bound = true;
    bool m_ownersGone = false;
};

// The usage reference typed as T (aliasing the same family).
template <class T> std::shared_ptr<T> AcquireAs(const std::shared_ptr<T>& resource)
{
    if (!resource)
        return {};
    std::shared_ptr<CGfxResource> usage = resource->Acquire();
    return std::shared_ptr<T>(usage, resource.get());
}

template <class T> class CResourceManager {
public:
    using Map = std::map<std::string, std::shared_ptr<T>, GfxNameLess>;

    virtual void ReleaseAll()
    {
        for (auto& entry : m_entries)
            entry.second->Invalidate();
    }
    virtual void ReloadAll()
    {
        for (auto& entry : m_entries)
            entry.second->Reload();
    }
    virtual ~CResourceManager() = default;
    virtual std::shared_ptr<T> Create(const std::string& name) = 0;
    virtual std::shared_ptr<T> CreatePlaceholder() { return {}; }
    virtual std::shared_ptr<T> Find(const std::string& name)
    {
        auto found = m_entries.find(name);
        return found == m_entries.end() ? nullptr : found->second;
    }

    // The cached resource; else a new one, or a placeholder when it cannot be made, stored under the name.
    std::shared_ptr<T> Get(const std::string& name)
    {
        if (name.empty())
            return {};
        if (std::shared_ptr<T> found = Find(name))
            return found;
        std::shared_ptr<T> made = Create(name);
        if (!made)
            made = CreatePlaceholder();
        if (made)
            m_entries[name] = made;
        return made;
    }
    // Removes every entry that is not in use.
    bool Purge()
    {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (!it->second->IsInUse())
                it = m_entries.erase(it);
            else
                ++it;
        }
        return true;
    }
    bool RestoreInUse()
    {
        for (auto& entry : m_entries)
            if (entry.second->IsInUse())
                entry.second->Restore();
        return true;
    }
    void Store(const std::string& name, const std::shared_ptr<T>& resource) { m_entries[name] = resource; }
    const Map& GetEntries() const { return m_entries; }

protected:
    Map m_entries;
};

} // namespace Tovik
