// The object registry: reserve, register, find and unregister, expired objects, and its lock shared by the
// loader thread and the main thread.
#include "core/object_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Tovik::CRttiClass;
using Tovik::ObjectRegistry;
using Tovik::ZULL_GUID;

// The registry only stores and hands back object pointers, never calls into them: a stand-in owner gives
// each handle a real lifetime, so a destroyed object shows up as an expired weak reference.
std::shared_ptr<CRttiClass> MakeObject()
{
    auto owner = std::make_shared<int>(0);
    return std::shared_ptr<CRttiClass>(owner, reinterpret_cast<CRttiClass*>(owner.get()));
}

TEST(ObjectRegistry, EntryGoesFromAbsentToReservedToRegisteredToAbsent)
{
    const ZULL_GUID id = ObjectRegistry::CreateGuid();
    EXPECT_FALSE(ObjectRegistry::Contains(id));
    EXPECT_EQ(ObjectRegistry::Find(id), nullptr);

    ObjectRegistry::Reserve(id);
    EXPECT_TRUE(ObjectRegistry::Contains(id));
    EXPECT_EQ(ObjectRegistry::Find(id), nullptr);

    auto object = MakeObject();
    ObjectRegistry::Register(id, object);
    EXPECT_TRUE(ObjectRegistry::Contains(id));
    EXPECT_EQ(ObjectRegistry::Find(id), object);

    ObjectRegistry::Unregister(id);
    EXPECT_FALSE(ObjectRegistry::Contains(id));
    EXPECT_EQ(ObjectRegistry::Find(id), nullptr);

    // Unregistering an identifier without an entry does nothing.
    ObjectRegistry::Unregister(id);
    EXPECT_FALSE(ObjectRegistry::Contains(id));
}

TEST(ObjectRegistry, ReserveEmptiesARegisteredEntryAndRegisterReplaces)
{
    const ZULL_GUID id = ObjectRegistry::CreateGuid();
    auto first = MakeObject();
    auto second = MakeObject();
    ObjectRegistry::Register(id, first);
    ObjectRegistry::Register(id, second);
    EXPECT_EQ(ObjectRegistry::Find(id), second);

    ObjectRegistry::Reserve(id);
    EXPECT_TRUE(ObjectRegistry::Contains(id));
    EXPECT_EQ(ObjectRegistry::Find(id), nullptr);
    ObjectRegistry::Unregister(id);
}

TEST(ObjectRegistry, ReserveIfFreeTakesOnlyAnIdentifierWithoutAnEntryAndLeavesAnEntryAsItIs)
{
    const ZULL_GUID free = ObjectRegistry::CreateGuid();
    EXPECT_TRUE(ObjectRegistry::ReserveIfFree(free));
    EXPECT_TRUE(ObjectRegistry::Contains(free));
    EXPECT_EQ(ObjectRegistry::Find(free), nullptr);
    // The second time it is taken: only reserved, but an entry all the same.
    EXPECT_FALSE(ObjectRegistry::ReserveIfFree(free));

    // A registered object stays registered, unlike Reserve, which empties its entry.
    const ZULL_GUID held = ObjectRegistry::CreateGuid();
    auto object = MakeObject();
    ObjectRegistry::Register(held, object);
    EXPECT_FALSE(ObjectRegistry::ReserveIfFree(held));
    EXPECT_EQ(ObjectRegistry::Find(held), object);

    // Enough identifiers to make the table grow several times while they are reserved: each is taken once.
    std::vector<ZULL_GUID> many(5000);
    for (auto& id : many) {
        id = ObjectRegistry::CreateGuid();
        EXPECT_TRUE(ObjectRegistry::ReserveIfFree(id));
    }
    for (const auto& id : many)
        EXPECT_FALSE(ObjectRegistry::ReserveIfFree(id));
    EXPECT_EQ(ObjectRegistry::Find(held), object);
    ObjectRegistry::ReleaseUnclaimed(many.data(), many.size());
    for (const auto& id : many)
        EXPECT_FALSE(ObjectRegistry::Contains(id));
    ObjectRegistry::Unregister(free);
    ObjectRegistry::Unregister(held);
}

TEST(ObjectRegistry, DestroyedObjectIsNotFoundButKeepsItsEntry)
{
    const ZULL_GUID id = ObjectRegistry::CreateGuid();
    auto object = MakeObject();
    ObjectRegistry::Register(id, object);
    object.reset();
    EXPECT_TRUE(ObjectRegistry::Contains(id));
    EXPECT_EQ(ObjectRegistry::Find(id), nullptr);
    ObjectRegistry::Unregister(id);
}

TEST(ObjectRegistry, ScopeSeparatesIdentifiers)
{
    ZULL_GUID id = ObjectRegistry::CreateGuid();
    ZULL_GUID scoped = id;
    scoped.scope = 3;
    auto object = MakeObject();
    ObjectRegistry::Register(scoped, object);
    EXPECT_FALSE(ObjectRegistry::Contains(id));
    EXPECT_EQ(ObjectRegistry::Find(scoped), object);
    ObjectRegistry::Unregister(scoped);
}

TEST(ObjectRegistry, LockIsRecursiveAndHoldsOffOtherThreadsLookups)
{
    const ZULL_GUID id = ObjectRegistry::CreateGuid();
    auto object = MakeObject();

    ObjectRegistry::Lock();
    ObjectRegistry::Lock();
    // Test-then-reserve as one step, with the lock already held by this thread.
    if (!ObjectRegistry::Contains(id))
        ObjectRegistry::Register(id, object);

    std::atomic<bool> found{false};
    std::thread reader([&] { found = ObjectRegistry::Find(id) == object; });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // The look-up waits for the lock.
    EXPECT_FALSE(found.load());
    ObjectRegistry::Unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(found.load());
    ObjectRegistry::Unlock();
    reader.join();
    EXPECT_TRUE(found.load());
    ObjectRegistry::Unregister(id);
}

// A run of reservations made through a held lock acts as the same operations one by one, and holds off the
// look-ups of other threads until it ends.
TEST(ObjectRegistry, HeldLockReservesAsTheSingleOperationsAndHoldsOffOtherThreads)
{
    const ZULL_GUID free = ObjectRegistry::CreateGuid(), held = ObjectRegistry::CreateGuid();
    auto object = MakeObject();
    ObjectRegistry::Register(held, object);
    std::atomic<bool> found{false};
    std::thread reader;
    {
        ObjectRegistry::CHeld registry;
        reader = std::thread([&] { found = ObjectRegistry::Find(held) == object; });
        EXPECT_TRUE(registry.ReserveIfFree(free));
        EXPECT_FALSE(registry.ReserveIfFree(free));
        EXPECT_FALSE(registry.ReserveIfFree(held));
        // The same thread may still use the single operations.
        EXPECT_EQ(ObjectRegistry::Find(held), object);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(found.load());
    }
    reader.join();
    EXPECT_TRUE(found.load());
    {
        ObjectRegistry::CHeld registry;
        registry.Reserve(held); // empties the registered entry
    }
    EXPECT_TRUE(ObjectRegistry::Contains(held));
    EXPECT_EQ(ObjectRegistry::Find(held), nullptr);
    EXPECT_TRUE(ObjectRegistry::Contains(free));
    ObjectRegistry::Unregister(free);
    ObjectRegistry::Unregister(held);
}

// The runs of a load: each identifier is reserved as ReserveIfFree reserves it, in order (an identifier
// listed twice finds its own reservation the second time), and each tells what it found; the run of
// Reserve empties what it finds. Enough identifiers to make the table grow while the run goes on.
TEST(ObjectRegistry, RunsOfReservationsActAsTheSingleOnesAndTellWhatEachFound)
{
    using EFound = ObjectRegistry::CHeld::EFound;
    const ZULL_GUID live = ObjectRegistry::CreateGuid(), gone = ObjectRegistry::CreateGuid(),
                    reserved = ObjectRegistry::CreateGuid();
    auto object = MakeObject();
    ObjectRegistry::Register(live, object);
    ObjectRegistry::Register(gone, MakeObject());
    ObjectRegistry::Reserve(reserved);
    std::vector<ZULL_GUID> ids;
    for (int i = 0; i < 5000; ++i)
        ids.push_back(ObjectRegistry::CreateGuid());
    const ZULL_GUID twice = ids[10];
    ids.insert(ids.begin() + 20, {live, gone, reserved, twice});
    std::vector<EFound> found(ids.size());
    {
        ObjectRegistry::CHeld registry;
        registry.ReserveEachIfFree(ids.data(), ids.size(), found.data());
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        const EFound expected = i == 20 ? EFound::Live : i >= 21 && i <= 23 ? EFound::Empty : EFound::Free;
        EXPECT_EQ(found[i], expected) << "identifier " << i;
        EXPECT_TRUE(ObjectRegistry::Contains(ids[i])) << "identifier " << i;
    }
    // Reservations found in place are left as they are: the live object is still found.
    EXPECT_EQ(ObjectRegistry::Find(live), object);

    const std::vector<ZULL_GUID> emptied{live, ObjectRegistry::CreateGuid()};
    {
        ObjectRegistry::CHeld registry;
        registry.ReserveEach(emptied.data(), emptied.size());
    }
    for (const ZULL_GUID& id : emptied) {
        EXPECT_TRUE(ObjectRegistry::Contains(id));
        EXPECT_EQ(ObjectRegistry::Find(id), nullptr);
    }
    ObjectRegistry::ReleaseUnclaimed(ids.data(), ids.size());
    ObjectRegistry::ReleaseUnclaimed(emptied.data(), emptied.size());
    for (const ZULL_GUID& id : ids)
        EXPECT_FALSE(ObjectRegistry::Contains(id));
    EXPECT_FALSE(ObjectRegistry::Contains(emptied[1]));
}

TEST(ObjectRegistry, LookUpsWhileAnotherThreadRegisters)
{
    constexpr int kCount = 2000;
    std::vector<ZULL_GUID> ids(kCount);
    std::vector<std::shared_ptr<CRttiClass>> objects(kCount);
    for (int i = 0; i < kCount; ++i) {
        ids[i] = ObjectRegistry::CreateGuid();
        objects[i] = MakeObject();
    }

    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    // The loader's pass: reserve under the lock, then register and later unregister one by one.
    std::thread loader([&] {
        for (int round = 0; round < 5; ++round) {
            ObjectRegistry::Lock();
            for (int i = 0; i < kCount; ++i)
                if (!ObjectRegistry::Contains(ids[i]))
                    ObjectRegistry::Reserve(ids[i]);
            ObjectRegistry::Unlock();
            for (int i = 0; i < kCount; ++i)
                ObjectRegistry::Register(ids[i], objects[i]);
            for (int i = 0; i < kCount; ++i)
                ObjectRegistry::Unregister(ids[i]);
        }
        done = true;
    });
    while (!done) {
        for (int i = 0; i < kCount; ++i) {
            auto found = ObjectRegistry::Find(ids[i]);
            if (found && found != objects[i])
                ++wrong;
        }
    }
    loader.join();
    EXPECT_EQ(wrong.load(), 0);
    for (int i = 0; i < kCount; ++i)
        EXPECT_FALSE(ObjectRegistry::Contains(ids[i]));
}

} // namespace
