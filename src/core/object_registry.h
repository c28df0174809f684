// ObjectRegistry: the process-wide table from object identifier to a weak reference of the live reflected
// object, through which saved links between objects find their targets again.
#pragma once

#include "core/guid.h"

#include <cstddef>
#include <memory>

namespace Tovik {

class CRttiClass;

// Every operation takes the registry's recursive lock itself, since the loader thread fills the table while
// the main thread looks objects up. A caller that needs several operations to act as one (test, then
// reserve) holds Lock()/Unlock() around them; the same thread may take the lock again.
class ObjectRegistry {
public:
    static void Lock();
    static void Unlock();

    // Holds the lock for the length of a run of operations by one thread (a load reserves every identifier
    // of its map at once); the operations made through it do not take the lock again.
    class CHeld {
    public:
        CHeld();
        ~CHeld();
        CHeld(const CHeld&) = delete;
        CHeld& operator=(const CHeld&) = delete;
        // As ObjectRegistry's operations of the same names.
        bool ReserveIfFree(const ZULL_GUID& guid);
        void Reserve(const ZULL_GUID& guid);

        // What ReserveEachIfFree found for an identifier: no entry (reserved now), an entry of a live
        // object, or an entry that holds none (only reserved, or its object is gone).
        enum class EFound : unsigned char { Free, Live, Empty };
        // ReserveIfFree for each identifier in order, telling for each what it found. A map load reserves
        // every identifier it lists at once: the table takes room for them first, and the slots of the
        // identifiers ahead are fetched from memory while the earlier ones are reserved.
        void ReserveEachIfFree(const ZULL_GUID* guids, std::size_t count, EFound* found);
        // Reserve for each identifier in order, with the same room and fetching ahead.
        void ReserveEach(const ZULL_GUID* guids, std::size_t count);
    };

    // True when the table has an entry for the identifier, registered or only reserved.
    static bool Contains(const ZULL_GUID& guid);
    // Makes sure an entry exists and empties it: an object registered under the identifier is no longer
    // found.
    static void Reserve(const ZULL_GUID& guid);
    // Reserves an entry for the identifier when the table has none and answers true; answers false, and
    // leaves the entry as it is, when it has one (registered or only reserved). One lookup for both.
    static bool ReserveIfFree(const ZULL_GUID& guid);

    // Removes the entries of the identifiers that hold no live object (reserved and never claimed, or their
    // object is gone); entries of live objects stay.
    static void ReleaseUnclaimed(const ZULL_GUID* guids, std::size_t count);

    // Puts a weak reference to the object under its own identifier, creating or replacing the entry.
    // The object's class is complete where this is called (it derives from CRttiClass).
    template <class T> static void Register(const std::shared_ptr<T>& object)
    {
        if (object)
            Register(object->GetGuid(), std::shared_ptr<CRttiClass>(object));
    }
    // Removes the entry for the object's identifier, whatever it holds.
    template <class T> static void Unregister(const std::shared_ptr<T>& object)
    {
        if (object)
            Unregister(object->GetGuid());
    }

    // The same two operations keyed by the identifier itself.
    static void Register(const ZULL_GUID& guid, const std::shared_ptr<CRttiClass>& object);
    static void Unregister(const ZULL_GUID& guid);

    // The registered object; empty when the identifier has no entry, is only reserved, or its object has
    // already been destroyed.
    static std::shared_ptr<CRttiClass> Find(const ZULL_GUID& guid);

    // Starts fetching the table's slot for the identifier from memory, for a registration or look-up of it
    // soon after (a load registers the objects of its list in order and knows the next one). Changes
    // nothing, and takes no lock.
    static void Prefetch(const ZULL_GUID& guid);

    // A new identifier from the operating system's GUID generator, with scope 0.
    static ZULL_GUID CreateGuid();
};

} // namespace Tovik
