// The log formats its message and hands every field to the installed sink.
#include "platform/log.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Capture is a plain function without state of its own, so it leaves the fields in g_seen for the
// test to read. The test logs once between installing Capture and putting the previous sink back,
// then checks what arrived.
struct Seen {
    int level = -1;
    int line = 0;
    std::string function, message;
} g_seen;

void Capture(const void*, int level, const char*, int line, const char* function, const char* message)
{
    g_seen = {level, line, function, message};
}

TEST(Log, SinkReceivesFormattedMessage)
{
    auto previous = Tovik::SetLogSink(&Capture);
    TOVIK_LOG(nullptr, Tovik::LOG_ERROR, "CTest::Run", "file '%s' offset %d", "a.zul", 12);
    Tovik::SetLogSink(previous);
    EXPECT_EQ(g_seen.level, Tovik::LOG_ERROR);
    EXPECT_EQ(g_seen.function, "CTest::Run");
    EXPECT_EQ(g_seen.message, "file 'a.zul' offset 12");
    EXPECT_GT(g_seen.line, 0);
}

} // namespace
