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

// The one published object of a class (the last attached wins), held weakly. It is published while its map
// loads on the loader thread and read on the main thread, so every access goes through the lock.
template <class T> class CPublishedSlot {
public:
    void Publish(const std::shared_ptr<T>& object)
    {
        CScopedLock guard(m_lock);
        m_object = object;
        m_raw = object.get();
    }

    // Empties the slot when it holds the object (also while the object is being destroyed).
    void Withdraw(const T* object)
    {
        CScopedLock guard(m_lock);
        if (m_raw == object)
            ClearLocked();
    }

    // Empties the slot, whichever object it holds.
    void Clear()
    {
        CScopedLock guard(m_lock);
        ClearLocked();
    }

    std::shared_ptr<T> Get()
    {
        CScopedLock guard(m_lock);
        return m_object.lock();
    }

private:
    void ClearLocked()
    {
        m_object.reset();
        m_raw = nullptr;
    }

    CCriticalSection m_lock;
    std::weak_ptr<T> m_object;
    const T* m_raw = nullptr;
};

} // namespace Tovik
