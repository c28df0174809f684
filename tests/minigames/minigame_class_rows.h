// The rows of the minigame class table (minigame_class_table.inc) as arrays: every class's row, the
// collections awaited and the classes awaited of collections landed in part. The minigames' class table
// test and the title's read them.
#pragma once

#include <cstdint>
#include <string>

namespace MinigameTest {

struct SClassRow {
    const char* name;
    const char* base;
    uint32_t flags;
    const char* collection;
};

inline const SClassRow kRows[] = {
#define TOVIK_MINIGAME_CLASS(name, base, flags, collection) {name, base, flags, collection},
#define TOVIK_AWAITED_COLLECTION(collection)
#define TOVIK_AWAITED_CLASS(name)
#include "minigame_class_table.inc"
#undef TOVIK_MINIGAME_CLASS
#undef TOVIK_AWAITED_COLLECTION
#undef TOVIK_AWAITED_CLASS
};

inline const char* const kAwaited[] = {
#define TOVIK_MINIGAME_CLASS(name, base, flags, collection)
#define TOVIK_AWAITED_COLLECTION(collection) collection,
#define TOVIK_AWAITED_CLASS(name)
#include "minigame_class_table.inc"
#undef TOVIK_MINIGAME_CLASS
#undef TOVIK_AWAITED_COLLECTION
#undef TOVIK_AWAITED_CLASS
    nullptr, // keeps the list non-empty once every collection has landed
};

// The classes not built yet of collections that have landed in part.
inline const char* const kAwaitedClasses[] = {
#define TOVIK_MINIGAME_CLASS(name, base, flags, collection)
#define TOVIK_AWAITED_COLLECTION(collection)
#define TOVIK_AWAITED_CLASS(name) name,
#include "minigame_class_table.inc"
#undef TOVIK_MINIGAME_CLASS
#undef TOVIK_AWAITED_COLLECTION
#undef TOVIK_AWAITED_CLASS
    nullptr, // keeps the list non-empty once every class has landed
};

inline bool IsAwaitedClass(const std::string& name)
{
    for (const char* awaited : kAwaitedClasses)
        if (awaited && name == awaited)
            return true;
    return false;
}

} // namespace MinigameTest
