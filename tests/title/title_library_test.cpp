// The title's object library and class list: one library a process, handed to the core it was made for and
// gone with it; the title's classes registered once each against their rows of the minigame class table;
// the sample classes made by class name with their defaults.
#include "title_board.h"

#include "../minigames/minigame_class_rows.h"

#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "title/sample_classes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace TitleTest {

using namespace Tovik;

using MinigameTest::IsAwaitedClass;
using MinigameTest::kRows;
using MinigameTest::SClassRow;

// The core here is built but not started, and the test itself owns both objects. The library's
// lifetime can then be followed through GetInstance and GetCore alone.
TEST(TitleLibrary, OneLibraryAProcessWithItsNameAndCoreGoneWithTheCore)
{
    ASSERT_TRUE(TitleClassesReady());
    std::unique_ptr<IZull> core = TovikTest::MakeEngineObject();
    EXPECT_FALSE(ExternalObjectsLibrary::GetInstance());
    EXPECT_EQ(ExternalObjectsLibrary::GetCore(), nullptr);
    // The library is given a raw pointer to the core. The core is declared first, so on any exit
    // from the test the locals are destroyed in reverse and the library goes before its core.
    std::shared_ptr<ExternalObjectsLibrary> library = ExternalObjectsLibrary::Create(core.get());
    ASSERT_TRUE(library);
    EXPECT_EQ(library->GetName(), "ExternalObjectsLibrary");
    EXPECT_EQ(ExternalObjectsLibrary::GetInstance(), library);
    EXPECT_EQ(ExternalObjectsLibrary::GetCore(), core.get());
    // A second one is refused and leaves the first in place.
    EXPECT_FALSE(ExternalObjectsLibrary::Create(core.get()));
    EXPECT_EQ(ExternalObjectsLibrary::GetInstance(), library);
    // This is the test's only owning reference. The class-wide instance must therefore not own the
    // library, or the next check would still find it.
    library.reset();
    EXPECT_FALSE(ExternalObjectsLibrary::GetInstance());
    EXPECT_EQ(ExternalObjectsLibrary::GetCore(), nullptr);
    // With no library alive the lookup has to answer null by itself, since there is no core left
    // to search.
    EXPECT_FALSE(FindTitleObjectByGuid(ZULL_GUID{}));
}

TEST(TitleLibrary, TheCompositionRootRegistersTheLibraryOnce)
{
    ASSERT_TRUE(TitleClassesReady());
    TovikTest::TestEngine engine;
    engine.Start();
    // As the application does at start-up, twice: the second hands the core nothing.
    ExternalObjectsLibrary::Register(GetEngine());
    std::shared_ptr<ExternalObjectsLibrary> first = ExternalObjectsLibrary::GetInstance();
    ASSERT_TRUE(first);
    ExternalObjectsLibrary::Register(GetEngine());
    EXPECT_EQ(ExternalObjectsLibrary::GetInstance(), first);
    EXPECT_EQ(ExternalObjectsLibrary::GetCore(), GetEngine());
    // The local reference has to go before the engine stops. Otherwise it would keep the library
    // alive past its core and the last check would fail because of the test itself.
    first.reset();
    engine.Stop();
    EXPECT_FALSE(ExternalObjectsLibrary::GetInstance());
}

// Two checks complement each other. The loop compares each registered class with its row, and the
// closing list comparison finds rows nobody registered and classes registered in another order.
TEST(TitleLibrary, EveryTitleClassIsRegisteredOnceAgainstItsRowInTableOrder)
{
    ASSERT_TRUE(TitleClassesReady());
    std::map<std::string, const SClassRow*> rows;
    // Rows are stored by pointer into kRows. For a repeated name emplace keeps the first row.
    for (const SClassRow& row : kRows)
        rows.emplace(row.name, &row);
    std::set<std::string> registered;
    std::vector<std::string> inOrder;
    for (MinigameClassGetter getter : TitleMinigameClasses()) {
        const std::shared_ptr<CClassTypeInfo>& record = getter();
        ASSERT_TRUE(record);
        const std::string name = record->GetName();
        SCOPED_TRACE(name);
        EXPECT_TRUE(registered.insert(name).second) << "registered twice";
        inOrder.push_back(name);
        auto row = rows.find(name);
        ASSERT_NE(row, rows.end()) << "no row";
        EXPECT_EQ(std::string(row->second->collection), "title");
        auto base = record->GetBaseClass();
        // A class without a base compares as the empty string, so its row must carry an empty base
        // too.
        EXPECT_EQ(base ? base->GetName() : std::string(), row->second->base);
        EXPECT_EQ(record->GetClassFlags(), row->second->flags);
        // This compares pointers, not names: the lookup by name must return the very record the
        // getter gave.
        EXPECT_EQ(FindClassByName(name), record);
    }
    // The expected names keep the order of kRows and leave out the awaited classes, so an awaited
    // class that is registered after all fails here as well.
    std::vector<std::string> expected;
    for (const SClassRow& row : kRows)
        if (std::string(row.collection) == "title" && !IsAwaitedClass(row.name))
            expected.push_back(row.name);
    EXPECT_EQ(inOrder, expected);
}

TEST(TitleLibrary, TheSampleClassesAreMadeByNameWithTheirDefaults)
{
    ASSERT_TRUE(TitleClassesReady());
    auto panelClass = FindClassByName("CMyPanel");
    auto objectClass = FindClassByName("CMyHierarchyObject");
    ASSERT_TRUE(panelClass && objectClass);
    EXPECT_EQ(panelClass->GetBaseClass()->GetName(), "CPanel");
    EXPECT_EQ(objectClass->GetBaseClass()->GetName(), "CHierarchyObject");

    using TovikTest::Guid;
    using TovikTest::Object;
    std::shared_ptr<CHierarchy> map = MinigameTest::LoadMapXml(
        TovikTest::Map(Object("Root", "CHierarchyRoot", Guid(71, 1), "",
                              Object("Panel", "CMyPanel", Guid(71, 2), "") +
                                  Object("Thing", "CMyHierarchyObject", Guid(71, 3), ""))));
    ASSERT_TRUE(map);
    auto panel = CastByClassDescriptor<CMyPanel>(map->FindObjectByPath("Root.Panel"));
    ASSERT_TRUE(panel);
    // The map gives the panel no properties, so the 5 can only come from the class itself.
    EXPECT_EQ(panel->m_TestProperty, 5);
    EXPECT_TRUE(map->FindObjectByPath("Root.Thing"));
    std::shared_ptr<CClassField> field;
    // The search goes by the bare name. The group in front of it is checked separately through
    // GetFullName.
    for (unsigned i = 0; i < panelClass->GetFieldCount(); ++i)
        if (panelClass->GetField(i)->GetName() == "TestProperty")
            field = panelClass->GetField(i);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetFullName(), "Test properties group.TestProperty");
    EXPECT_EQ(field->GetDescription(), "Test property description");
    // There is no fixture to close this map, so the test shuts it down itself.
    map->Shutdown();
}

} // namespace TitleTest
