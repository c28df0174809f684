// ObjectRegistry: the identifier table and its recursive lock, both process-wide.
#include "core/object_registry.h"

#include "platform/thread.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace Tovik {

namespace {

// Identifiers are looked up several times for every object a map loads, and nothing needs the entries in
// order, so the table is a hash table with open addressing: the identifier and its weak reference sit in
// the slot itself, and a lookup usually touches a single cache line. Linear probing; a removal shifts the
// following entries of its run back, so there are no tombstones and the table never fills up with them.
class CGuidTable {
public:
    std::weak_ptr<CRttiClass>* Find(const ZULL_GUID& guid)
    {
        if (m_slots.empty())
            return nullptr;
        for (size_t i = Home(guid);; i = (i + 1) & m_mask) {
            Slot& slot = m_slots[i];
            if (!slot.used)
                return nullptr;
            if (Same(slot.key, guid))
                return &slot.object;
        }
    }

    // The entry for the identifier, created empty when there is none.
    std::weak_ptr<CRttiClass>& Get(const ZULL_GUID& guid)
    {
        if (auto* found = Find(guid))
            return *found;
        // The load stays at most 3/4, so every run ends at a free slot.
        if ((m_count + 1) * 4 > m_slots.size() * 3)
            Grow();
        Slot& slot = m_slots[FreeSlot(guid)];
        slot.used = true;
        slot.key = guid;
        ++m_count;
        return slot.object;
    }

    // Adds an empty entry for the identifier and answers true, or answers false when it has one.
    bool Add(const ZULL_GUID& guid)
    {
        if ((m_count + 1) * 4 > m_slots.size() * 3)
            Grow();
        size_t i = Home(guid);
        for (; m_slots[i].used; i = (i + 1) & m_mask)
            if (Same(m_slots[i].key, guid))
                return false;
        m_slots[i].used = true;
        m_slots[i].key = guid;
        ++m_count;
        return true;
    }

    // Room for `more` entries beyond those held, so that adding them grows the table at most once.
    void Expect(size_t more)
    {
        while ((m_count + more) * 4 > m_slots.size() * 3)
            Grow();
    }

    // Starts fetching the identifier's home slot (both cache lines a slot may span).
    void Prefetch(const ZULL_GUID& guid) const
    {
        if (m_slots.empty())
            return;
        const Slot* slot = &m_slots[Home(guid)];
        __builtin_prefetch(slot, 1);
        __builtin_prefetch(reinterpret_cast<const char*>(slot) + sizeof(Slot) - 1, 1);
    }

    // Prefetch without the lock.
    void PrefetchUnlocked(const ZULL_GUID& guid) const
    {
        const std::uintptr_t slots = m_fetchSlots.load(std::memory_order_relaxed);
        if (slots == 0)
            return;
        const std::uintptr_t at =
            slots + (HashGuid(guid) & m_fetchMask.load(std::memory_order_relaxed)) * sizeof(Slot);
        __builtin_prefetch(reinterpret_cast<const void*>(at), 1);
        __builtin_prefetch(reinterpret_cast<const void*>(at + sizeof(Slot) - 1), 1);
    }

    void Erase(const ZULL_GUID& guid)
    {
        if (m_slots.empty())
            return;
        size_t hole = Home(guid);
        while (m_slots[hole].used && !Same(m_slots[hole].key, guid))
            hole = (hole + 1) & m_mask;
        if (!m_slots[hole].used)
            return;
        // Entries after the hole move into it unless their home slot lies after the hole, up to them.
        for (size_t j = (hole + 1) & m_mask; m_slots[j].used; j = (j + 1) & m_mask) {
            const size_t home = Home(m_slots[j].key);
            const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
            if (stays)
                continue;
            m_slots[hole].key = m_slots[j].key;
            m_slots[hole].object = std::move(m_slots[j].object);
            hole = j;
        }
        m_slots[hole].used = false;
        m_slots[hole].object.reset();
        --m_count;
    }

private:
    struct Slot {
        ZULL_GUID key;
        bool used = false;
        std::weak_ptr<CRttiClass> object;
    };

    // All 20 bytes, as the identifier's operator== compares them.
    static bool Same(const ZULL_GUID& x, const ZULL_GUID& y)
    {
        return std::memcmp(&x, &y, sizeof(ZULL_GUID)) == 0;
    }

    size_t Home(const ZULL_GUID& guid) const { return HashGuid(guid) & m_mask; }

    size_t FreeSlot(const ZULL_GUID& guid) const
    {
        size_t i = Home(guid);
        while (m_slots[i].used)
            i = (i + 1) & m_mask;
        return i;
    }

    void Grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        const size_t size = old.empty() ? 1024 : old.size() * 2;
        m_slots = std::vector<Slot>(size);
        m_mask = size - 1;
        m_fetchMask.store(m_mask, std::memory_order_relaxed);
        m_fetchSlots.store(reinterpret_cast<std::uintptr_t>(m_slots.data()), std::memory_order_relaxed);
        for (Slot& slot : old) {
            if (!slot.used)
                continue;
            Slot& target = m_slots[FreeSlot(slot.key)];
            target.used = true;
            target.key = slot.key;
            target.object = std::move(slot.object);
        }
    }

    std::vector<Slot> m_slots; // a power of two in size, or empty
    size_t m_mask = 0;
    // Where the slots lie and their mask, for a fetch ahead that takes no lock: a fetch that reads them
    // while the table grows may fetch the wrong place, which costs only the fetch.
    std::atomic<std::uintptr_t> m_fetchSlots{0};
    std::atomic<size_t> m_fetchMask{0};
    size_t m_count = 0;
};

// The lock is declared before the table so that at exit the table goes first (releasing its weak
// references), then the lock.
struct RegistryState {
    CCriticalSection lock;
    CGuidTable objects;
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

ObjectRegistry::CHeld::CHeld()
{
    State().lock.Enter();
}

ObjectRegistry::CHeld::~CHeld()
{
    State().lock.Leave();
}

bool ObjectRegistry::CHeld::ReserveIfFree(const ZULL_GUID& guid)
{
    return State().objects.Add(guid);
}

void ObjectRegistry::CHeld::Reserve(const ZULL_GUID& guid)
{
    // A new entry is empty already; only one found in place is emptied (one probe for the new one).
    CGuidTable& objects = State().objects;
    if (!objects.Add(guid))
        objects.Get(guid).reset();
}

namespace {
// How many identifiers ahead a run of operations fetches the slots of: enough to cover a slot's fetch
// from memory with the work on the ones between.
constexpr std::size_t kFetchAhead = 8;

// op(guid, i) for each identifier in order, while the slots of the identifiers ahead are fetched.
template <class Op>
void EachFetchingAhead(CGuidTable& objects, const ZULL_GUID* guids, std::size_t count, Op op)
{
    for (std::size_t i = 0; i < count && i < kFetchAhead; ++i)
        objects.Prefetch(guids[i]);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kFetchAhead < count)
            objects.Prefetch(guids[i + kFetchAhead]);
        op(guids[i], i);
    }
}
} // namespace

void ObjectRegistry::CHeld::ReserveEachIfFree(const ZULL_GUID* guids, std::size_t count, EFound* found)
{
    CGuidTable& objects = State().objects;
    objects.Expect(count);
    EachFetchingAhead(objects, guids, count, [&](const ZULL_GUID& guid, std::size_t i) {
        if (objects.Add(guid)) {
            found[i] = EFound::Free;
            return;
        }
        const auto* entry = objects.Find(guid);
        found[i] = entry && !entry->expired() ? EFound::Live : EFound::Empty;
    });
}

void ObjectRegistry::CHeld::ReserveEach(const ZULL_GUID* guids, std::size_t count)
{
    CGuidTable& objects = State().objects;
    objects.Expect(count);
    EachFetchingAhead(objects, guids, count, [&](const ZULL_GUID& guid, std::size_t) {
        if (!objects.Add(guid))
            objects.Get(guid).reset();
    });
}

bool ObjectRegistry::Contains(const ZULL_GUID& guid)
{
    RegistryState& state = State();
    CScopedLock guard(state.lock);
    return state.objects.Find(guid) != nullptr;
}

void ObjectRegistry::Reserve(const ZULL_GUID& guid)
{
    RegistryState& state = State();
    CScopedLock guard(state.lock);
    state.objects.Get(guid).reset();
}

bool ObjectRegistry::ReserveIfFree(const ZULL_GUID& guid)
{
    RegistryState& state = State();
    CScopedLock guard(state.lock);
    return state.objects.Add(guid);
}

void ObjectRegistry::ReleaseUnclaimed(const ZULL_GUID* guids, std::size_t count)
{
    RegistryState& state = State();
    CScopedLock guard(state.lock);
    EachFetchingAhead(state.objects, guids, count, [&](const ZULL_GUID& guid, std::size_t) {
        auto* entry = state.objects.Find(guid);
        if (entry && entry->expired())
            state.objects.Erase(guid);
    });
}

void ObjectRegistry::Register(const ZULL_GUID& guid, const std::shared_ptr<CRttiClass>& object)
{
    RegistryState& state = State();
    CScopedLock guard(state.lock);
    state.objects.Get(guid) = object;
}

void ObjectRegistry::Unregister(const ZULL_GUID& guid)
{
    RegistryState& state = State();
    CScopedLock guard(state.lock);
    state.objects.Erase(guid);
}

std::shared_ptr<CRttiClass> ObjectRegistry::Find(const ZULL_GUID& guid)
{
    RegistryState& state = State();
    CScopedLock guard(state.lock);
    auto* entry = state.objects.Find(guid);
    return entry ? entry->lock() : nullptr;
}

void ObjectRegistry::Prefetch(const ZULL_GUID& guid)
{
    // A fetch changes nothing, so it takes no lock.
    State().objects.PrefetchUnlocked(guid);
}

ZULL_GUID ObjectRegistry::CreateGuid()
{
    return ZULL_GUID::Generate();
}

} // namespace Tovik
