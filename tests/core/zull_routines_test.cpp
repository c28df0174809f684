// The engine's small routines: members written to and read back from streams (numbers, texts, reference
// keys, a key cut short) and the stopwatch that reports the milliseconds of its scope.
#include "core/guid.h"
#include "core/stream_memory.h"
#include "core/zull_routines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace Tovik;

TEST(EngineRoutines, MembersRoundTripThroughStreams)
{
    auto writer = std::make_shared<CMemoryStreamWriter>();
    const int32_t number = -123456;
    const std::string text = "t\xC3\xA9xt";
    ZULL_GUID key = ZULL_GUID::Generate();
    key.scope = 7;
    EXPECT_EQ(StreamWrite(*writer, &number, sizeof(number)), sizeof(number));
    EXPECT_EQ(StreamWriteString(*writer, text), 4 + text.size());
    EXPECT_TRUE(StreamWriteReferenceKey(*writer, key));
    const auto& bytes = writer->GetData();
    ASSERT_EQ(bytes.size(), 4u + 4u + text.size() + 20u);

    CMemoryStreamReader reader(bytes, "members");
    int32_t numberBack = 0;
    std::string textBack;
    ZULL_GUID keyBack;
    EXPECT_EQ(StreamRead(reader, &numberBack, sizeof(numberBack)), sizeof(numberBack));
    EXPECT_EQ(StreamReadString(reader, textBack), 4 + text.size());
    EXPECT_TRUE(StreamReadReferenceKey(reader, keyBack));
    EXPECT_EQ(numberBack, number);
    EXPECT_EQ(textBack, text);
    EXPECT_EQ(keyBack, key);
    // A key cut short by the end of the data reads as the null key.
    const std::vector<unsigned char> cut(bytes.end() - 10, bytes.end());
    CMemoryStreamReader shortReader(cut, "short");
    EXPECT_FALSE(StreamReadReferenceKey(shortReader, keyBack));
    EXPECT_EQ(keyBack, GetNullGuid());
}

TEST(EngineRoutines, StopwatchGivesElapsedMilliseconds)
{
    int64_t elapsed = -1;
    {
        ElapsedMsStopwatch watch(elapsed);
    }
    EXPECT_GE(elapsed, 0);
    EXPECT_LT(elapsed, 1000);
}
