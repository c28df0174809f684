// The engine log's dispatch and its two built-in sinks (discarding, and standard error for development).
#include "platform/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Tovik {
namespace {

// Formats each message into a stack buffer and hands it to the sink held in one atomic pointer, so
// a sink can be swapped while other threads log. That pointer is never null, because SetLogSink
// turns null into the default sink.
void DefaultSink(const void*, int level, const char* file, int line, const char* function,
                 const char* message)
{
    static const bool enabled = [] {
        const char* v = std::getenv("TOVIK_LOG");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    if (!enabled || level < LOG_WARNING)
        return;
    std::fprintf(stderr, "[%s] %s (%s:%d): %s\n", level >= LOG_ERROR ? "error" : "warning",
                 function ? function : "?", file ? file : "?", line, message);
}

std::atomic<LogSinkFn> g_sink{&DefaultSink};

} // namespace

void Log(const void* sender, int level, const char* file, int line, const char* function, const char* format,
         ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    // Text beyond 2047 characters is cut; the buffer is terminated either way.
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    g_sink.load()(sender, level, file, line, function, buffer);
}

LogSinkFn SetLogSink(LogSinkFn sink)
{
    // The exchange swaps and fetches in one step.
    return g_sink.exchange(sink ? sink : &DefaultSink);
}

} // namespace Tovik
