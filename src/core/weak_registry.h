// CWeakRegistry: a process-wide list of live objects of one class, in the order they joined. Objects join
// in their post-load, which may run on the loader thread while the main thread reads the list, so every
// touch takes the lock; a read copies the live objects out and drops the entries whose object is gone, so
// the list does not grow with every reload.
#pragma once

#include "platform/thread.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Tovik {

template <class T> class CWeakRegistry {
public:
    void Add(const std::shared_ptr<T>& object)
    {
        CScopedLock guard(m_lock);
        m_entries.push_back(object);
    }
    // The live objects, each once, in join order.
    std::vector<std::shared_ptr<T>> Live()
    {
        CScopedLock guard(m_lock);
        std::erase_if(m_entries, [](const std::weak_ptr<T>& entry) { return entry.expired(); });
        std::vector<std::shared_ptr<T>> out;
        out.reserve(m_entries.size());
        for (const std::weak_ptr<T>& entry : m_entries)
            if (std::shared_ptr<T> object = entry.lock())
                if (std::find(out.begin(), out.end(), object) == out.end())
                    out.push_back(std::move(object));
        return out;
    }
    void Clear()
    {
        CScopedLock guard(m_lock);
        m_entries.clear();
    }

private:
    CCriticalSection m_lock;
    std::vector<std::weak_ptr<T>> m_entries;
};

} // namespace Tovik
