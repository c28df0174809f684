// The one registration of the minigame classes against the one table of them: every registered class has
// its row (name, base, class flags, collection), none registers twice, every row of a built collection is
// registered, and the awaited list names only collections not built yet. The title's rows are registered by
// the title module, a layer above, whose tests check them against the same table.
#include "framework/minigame_fixture.h"
#include "minigame_class_rows.h"

#include "minigames/register_minigames.h"
#include "reflection/type_info.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Tovik;
using namespace MinigameTest;

// The title module's collection: registered by src/title/, checked by tests/title/.
const char* const kTitleCollection = "title";

bool IsTitle(const std::string& collection)
{
    return collection == kTitleCollection;
}

bool IsAwaited(const std::string& collection)
{
    for (const char* awaited : kAwaited)
        if (awaited && collection == awaited)
            return true;
    return false;
}

TEST(MinigameClassTable, EveryRegisteredClassMatchesItsRowOnce)
{
    ASSERT_TRUE(MinigameTest::ClassesReady());
    std::map<std::string, const SClassRow*> rows;
    for (const SClassRow& row : kRows)
        EXPECT_TRUE(rows.emplace(row.name, &row).second) << row.name << " has two rows";

    std::set<std::string> registered;
    std::vector<std::string> inOrder;
    for (const SMinigameCollection& collection : MinigameCollections()) {
        EXPECT_FALSE(IsAwaited(collection.name)) << collection.name << " is built but awaited";
        for (MinigameClassGetter getter : collection.classes()) {
            const std::shared_ptr<CClassTypeInfo>& record = getter();
            ASSERT_TRUE(record);
            const std::string name = record->GetName();
            SCOPED_TRACE(name);
            EXPECT_TRUE(registered.insert(name).second) << "registered twice";
            inOrder.push_back(name);
            auto row = rows.find(name);
            if (row == rows.end()) {
                ADD_FAILURE() << "no row";
                continue;
            }
            EXPECT_EQ(row->second->collection, std::string(collection.name));
            auto base = record->GetBaseClass();
            EXPECT_EQ(base ? base->GetName() : std::string(), row->second->base);
            EXPECT_EQ(record->GetClassFlags(), row->second->flags);
            EXPECT_EQ(FindClassByName(name), record);
        }
    }

    // Every row of a built collection is registered, in the table's order; no row of an awaited one is.
    std::vector<std::string> expectedOrder;
    for (const SClassRow& row : kRows) {
        SCOPED_TRACE(row.name);
        if (IsTitle(row.collection))
            continue;
        if (IsAwaited(row.collection) || IsAwaitedClass(row.name)) {
            EXPECT_EQ(registered.count(row.name), 0u) << "registered while awaited";
        } else {
            EXPECT_EQ(registered.count(row.name), 1u) << "not registered";
            expectedOrder.push_back(row.name);
        }
    }
    EXPECT_EQ(inOrder, expectedOrder);
}

TEST(MinigameClassTable, TheAwaitedListNamesOnlyCollectionsNotBuilt)
{
    std::set<std::string> built;
    for (const SMinigameCollection& collection : MinigameCollections())
        EXPECT_TRUE(built.insert(collection.name).second) << collection.name << " listed twice";
    built.insert(kTitleCollection);
    std::set<std::string> seen;
    for (const char* awaited : kAwaited) {
        if (!awaited)
            continue;
        EXPECT_TRUE(seen.insert(awaited).second) << awaited << " awaited twice";
        EXPECT_EQ(built.count(awaited), 0u) << awaited << " is built";
    }
    // An awaited class is a row of a built collection.
    std::map<std::string, std::string> collectionOf;
    for (const SClassRow& row : kRows)
        collectionOf[row.name] = row.collection;
    for (const char* awaited : kAwaitedClasses) {
        if (!awaited)
            continue;
        auto row = collectionOf.find(awaited);
        ASSERT_NE(row, collectionOf.end()) << awaited << " has no row";
        EXPECT_EQ(built.count(row->second), 1u) << awaited << " awaited in a collection not built";
    }
    // Each row belongs to a built collection or to an awaited one.
    for (const SClassRow& row : kRows)
        EXPECT_TRUE(built.count(row.collection) || seen.count(row.collection)) << row.name;
}

} // namespace
