// GuidRemapMap: replacements found after growth, a later assignment over an earlier one, identifiers that
// differ only in their scope, and lookups of identifiers without a replacement.
#include "core/guid_remap.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace Tovik;

namespace {

ZULL_GUID Key(uint32_t n, uint32_t scope = 0)
{
    ZULL_GUID g;
    g.data1 = n;
    g.data4[7] = static_cast<uint8_t>(n * 7);
    g.scope = scope;
    return g;
}

} // namespace

// Filled one pair at a time, or in runs of pairs onto what it holds (the second run also grows it).
class GuidRemapFill : public testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(Forms, GuidRemapFill, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("InRuns") : std::string("OneByOne");
});

TEST_P(GuidRemapFill, FindsEveryReplacementAcrossGrowth)
{
    GuidRemapMap map;
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.Find(Key(1)), nullptr);
    std::vector<std::pair<ZULL_GUID, ZULL_GUID>> pairs;
    for (uint32_t n = 1; n <= 5000; ++n)
        pairs.emplace_back(Key(n), Key(n + 100000));
    if (GetParam()) {
        map.AssignAll(pairs.data(), 10);
        map.AssignAll(pairs.data() + 10, pairs.size() - 10);
    } else {
        for (const auto& [key, value] : pairs)
            map.Assign(key, value);
    }
    ASSERT_EQ(map.size(), 5000u);
    for (uint32_t n = 1; n <= 5000; ++n) {
        const ZULL_GUID* found = map.Find(Key(n));
        ASSERT_NE(found, nullptr) << n;
        EXPECT_EQ(*found, Key(n + 100000)) << n;
    }
    EXPECT_EQ(map.Find(Key(5001)), nullptr);
    EXPECT_EQ(map.Find(Key(1, 3)), nullptr) << "the scope is part of the identifier";
    EXPECT_THROW(map.at(Key(0)), std::out_of_range);
}

TEST_P(GuidRemapFill, LaterAssignmentReplacesTheEarlierOne)
{
    const std::vector<std::pair<ZULL_GUID, ZULL_GUID>> pairs{
        {Key(1), Key(2)}, {Key(1, 4), Key(5)}, {Key(1), Key(3)}};
    GuidRemapMap map;
    if (GetParam()) {
        map.AssignAll(pairs.data(), pairs.size());
    } else {
        for (const auto& [key, value] : pairs)
            map.Assign(key, value);
    }
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at(Key(1)), Key(3));
    EXPECT_EQ(map.at(Key(1, 4)), Key(5));
}
