// Tests of the name tables and of the game-event record.
#include "core/name_tables.h"

#include <gtest/gtest.h>

using namespace Tovik;

TEST(NameTablesTest, TablesAndTheirOutOfRangeEntries)
{
    struct Case {
        // Holding the result as std::string makes EXPECT_EQ compare the text, not the addresses.
        std::string actual;
        const char* expected;
    };
    // The fallback differs by table: input filters and gestures give a word for an unknown number,
    // the others an empty string. Gaps inside a table count as unknown too, such as action 10
    // between 9 and 16. Outcomes step by 0x100, so 1 has no name. User gestures count from 11: 20
    // - 11 = 9.
    const Case cases[] = {
        {GetInputFilterKindName(0), "EVIDENCE"},
        {GetInputFilterKindName(4), "UNKNOWN"},
        {GetInputFilterKindName(11), "INGAMEDIALOG"},
        {GetInputFilterKindName(40), "UNKNOWN"},
        {GetGameEventCategoryName(5), "HiddenObject"},
        {GetGameEventCategoryName(10), "Difficulty"},
        {GetGameEventCategoryName(11), ""},
        {GetGameEventActionName(9), "Retry"},
        {GetGameEventActionName(10), ""},
        {GetGameEventActionName(12), ""},
        {GetGameEventActionName(16), "Change"},
        {GetGameEventActionName(17), ""},
        {GetGameEventOutcomeName(0), "None"},
        {GetGameEventOutcomeName(512), "Skip"},
        {GetGameEventOutcomeName(0x300), "Cancel"},
        {GetGameEventOutcomeName(0x400), "Good"},
        {GetGameEventOutcomeName(0x500), "Wrong"},
        {GetGameEventOutcomeName(1), ""},
        {GetGameEventOutcomeName(-1), ""},
        {GetWalkDirectionName(7), "Backward Right"},
        {GetWalkDirectionName(11), "Custom"},
        {GetWalkDirectionName(12), ""},
        {GetGestureName(0), "Tap"},
        {GetGestureName(10), "FourTap"},
        {GetGestureName(11), "UserGesture0"},
        {GetGestureName(20), "UserGesture9"},
        {GetGestureName(21), "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(NameTablesTest, WalkDirectionNamesAreProcessWide)
{
    EXPECT_EQ(&GetWalkDirectionName(3), &GetWalkDirectionName(3));
    // Two different numbers outside the table share one fallback string.
    EXPECT_EQ(&GetWalkDirectionName(50), &GetWalkDirectionName(60));
}

TEST(GameEventTest, ConstructorsFillTheirFields)
{
    const SGameEvent change(16, 10);
    EXPECT_EQ(change.action, 16);
    EXPECT_EQ(change.category, 10);
    EXPECT_EQ(change.object, nullptr);
    EXPECT_EQ(change.value, 0.0f);
    EXPECT_FALSE(change.hasValue);
    EXPECT_EQ(change.outcome, 0);

    // Copies the other fields and adds the value; hasValue tells a given value from the default 0.
    const SGameEvent timed(change, 12.5f);
    EXPECT_EQ(timed.value, 12.5f);
    EXPECT_TRUE(timed.hasValue);
    EXPECT_EQ(timed.action, 16);
    EXPECT_EQ(timed.category, 10);
    EXPECT_EQ(timed.outcome, 0);

    // The record only carries the pointer; any owner stands in for the reporting object.
    auto owner = std::make_shared<int>(0);
    // Shares ownership with the int while pointing at it under another type, so the int is what
    // gets destroyed. The pointer must not be dereferenced.
    std::shared_ptr<CHierarchyObject> object(owner, reinterpret_cast<CHierarchyObject*>(owner.get()));
    const SGameEvent collect(5, 7, object);
    EXPECT_EQ(collect.object, object);
    EXPECT_EQ(collect.outcome, 0);

    // Here the outcome comes second, before the category; distinct numbers reveal swapped
    // arguments.
    const SGameEvent finish(4, 0x200, 9, object);
    EXPECT_EQ(finish.action, 4);
    EXPECT_EQ(finish.outcome, 0x200);
    EXPECT_EQ(finish.category, 9);
    EXPECT_EQ(finish.object, object);
    EXPECT_FALSE(finish.hasValue);
}
