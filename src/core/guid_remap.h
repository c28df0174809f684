// GuidRemapMap: the identifiers of a loaded copy that were already taken, each with the fresh identifier
// that replaces it; every saved link of the copy is looked up in it once.
#pragma once

#include "core/guid.h"

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Tovik {

// A hash table with open addressing and linear probing: a map load fills it with one entry per object and
// looks up every reference and connection of every object, so a lookup should touch one cache line.
// Entries are never removed.
class GuidRemapMap {
public:
    GuidRemapMap() = default;
    // Pairs of identifier and replacement, assigned in order.
    GuidRemapMap(std::initializer_list<std::pair<ZULL_GUID, ZULL_GUID>> pairs)
    {
        for (const auto& [key, value] : pairs)
            Assign(key, value);
    }

    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }

    // The replacement of the identifier; null when it has none.
    const ZULL_GUID* Find(const ZULL_GUID& key) const;
    // The replacement of an identifier that has one; throws std::out_of_range otherwise.
    const ZULL_GUID& at(const ZULL_GUID& key) const;
    // Sets the replacement of the identifier, over an earlier one.
    void Assign(const ZULL_GUID& key, const ZULL_GUID& value);
    // Room for this many entries in all, so that filling it up to them does not grow it step by step.
    void Reserve(std::size_t count);
    // Assign for each pair in order (for an identifier that comes twice the later pair holds), with room
    // taken for them first and the slots of the pairs ahead fetched from memory meanwhile: a map load adds
    // one pair for each object of a second copy.
    void AssignAll(const std::pair<ZULL_GUID, ZULL_GUID>* pairs, std::size_t count);

private:
    struct Slot {
        ZULL_GUID key;
        ZULL_GUID value;
        bool used = false;
    };
    void Grow();
    // Rebuilds the table with this many slots (a power of two that holds every entry at half load).
    void Rehash(std::size_t slots);

    std::vector<Slot> m_slots; // a power of two in size, or empty
    std::size_t m_count = 0;
};

} // namespace Tovik
