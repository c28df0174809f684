// GuidRemapMap: lookups, assignment and growth of the identifier replacement table.
#include "core/guid_remap.h"

#include <stdexcept>

namespace Tovik {

const ZULL_GUID* GuidRemapMap::Find(const ZULL_GUID& key) const
{
    if (m_count == 0)
        return nullptr;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = HashGuid(key) & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (!slot.used)
            return nullptr;
        if (slot.key == key)
            return &slot.value;
    }
}

const ZULL_GUID& GuidRemapMap::at(const ZULL_GUID& key) const
{
    const ZULL_GUID* found = Find(key);
    if (!found)
        throw std::out_of_range("GuidRemapMap::at: no replacement for the identifier");
    return *found;
}

void GuidRemapMap::Assign(const ZULL_GUID& key, const ZULL_GUID& value)
{
    // The load stays at most 1/2, so runs stay short and every run ends at a free slot.
    if ((m_count + 1) * 2 > m_slots.size())
        Grow();
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = HashGuid(key) & mask;
    while (m_slots[i].used && m_slots[i].key != key)
        i = (i + 1) & mask;
    Slot& slot = m_slots[i];
    if (!slot.used) {
        slot.used = true;
        slot.key = key;
        ++m_count;
    }
    slot.value = value;
}

void GuidRemapMap::AssignAll(const std::pair<ZULL_GUID, ZULL_GUID>* pairs, std::size_t count)
{
    // Enough pairs ahead to cover a slot's fetch from memory with the assignments between.
    constexpr std::size_t kAhead = 8;
    Reserve(m_count + count);
    const std::size_t mask = m_slots.size() - 1;
    // Both cache lines a slot may span.
    auto fetch = [&](const ZULL_GUID& key) {
        const Slot* slot = &m_slots[HashGuid(key) & mask];
        __builtin_prefetch(slot, 1);
        __builtin_prefetch(reinterpret_cast<const char*>(slot) + sizeof(Slot) - 1, 1);
    };
    for (std::size_t i = 0; i < count && i < kAhead; ++i)
        fetch(pairs[i].first);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            fetch(pairs[i + kAhead].first);
        Assign(pairs[i].first, pairs[i].second);
    }
}

void GuidRemapMap::Grow()
{
    Rehash(m_slots.empty() ? 64 : m_slots.size() * 2);
}

void GuidRemapMap::Reserve(std::size_t count)
{
    if (count == 0)
        return;
    std::size_t size = m_slots.empty() ? 64 : m_slots.size();
    while (count * 2 > size)
        size *= 2;
    if (size != m_slots.size())
        Rehash(size);
}

void GuidRemapMap::Rehash(std::size_t slots)
{
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(slots, Slot{});
    m_count = 0;
    for (const Slot& slot : old)
        if (slot.used)
            Assign(slot.key, slot.value);
}

} // namespace Tovik
