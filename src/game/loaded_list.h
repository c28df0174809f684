#pragma once

#include "platform/thread.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace Tovik {

// The objects of one class that have finished loading, held weakly so the list never keeps one alive.
// Post-load may run on the loader thread while the main thread walks the list, so every access goes
// through the lock. Expired entries leave the list whenever it is added to or walked.
template <class T> class CLoadedList {
public:
    // Lists an object once: a second post-load of the same object does not list it twice.
    void Add(const std::shared_ptr<T>& object)
    {
        if (!object)
            return;
        CScopedLock guard(m_lock);
        RemoveLocked(object.get());
        m_entries.push_back(object);
    }

    void Remove(const T* object)
    {
        CScopedLock guard(m_lock);
        RemoveLocked(object);
    }

    // The listed objects that are alive and pass `keep`, in the order they joined; the rest leave the list.
    template <class Keep> std::vector<std::shared_ptr<T>> Live(Keep keep)
    {
        std::vector<std::shared_ptr<T>> live;
        CScopedLock guard(m_lock);
        auto kept = m_entries.begin();
        for (auto& entry : m_entries) {
            std::shared_ptr<T> object = entry.lock();
            if (!object || !keep(*object))
                continue;
            live.push_back(std::move(object));
            // No self-move: a moved-from weak pointer is empty.
            if (&*kept != &entry)
                *kept = std::move(entry);
            ++kept;
        }
        m_entries.erase(kept, m_entries.end());
        return live;
    }

    std::vector<std::shared_ptr<T>> Live()
    {
        return Live([](const T&) { return true; });
    }

    // Entries still listed, expired ones included until the next walk.
    size_t Size()
    {
        CScopedLock guard(m_lock);
        return m_entries.size();
    }

    void Clear()
    {
        CScopedLock guard(m_lock);
        m_entries.clear();
    }

private:
    void RemoveLocked(const T* object)
    {
        std::erase_if(m_entries, [object](const std::weak_ptr<T>& entry) {
            std::shared_ptr<T> listed = entry.lock();
            return !listed || listed.get() == object;
        });
    }

    CCriticalSection m_lock;
    std::vector<std::weak_ptr<T>> m_entries;
};

} // namespace Tovik
