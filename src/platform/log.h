// The engine log: every call names its sender, a level, the source file and line, "Class::Method" and a
// printf-style message. The shipped sink discards messages; setting TOVIK_LOG=1 in the environment makes a
// development sink print warnings and errors to standard error.
#pragma once

namespace Tovik {

enum ELogLevel : int {
    LOG_PROGRESS = 0,
    LOG_INFO = 1,
    LOG_WARNING = 2,
    LOG_ERROR = 3,
};

// A sink receives the formatted message. Tests install one to see what was logged.
using LogSinkFn = void (*)(const void* sender, int level, const char* file, int line, const char* function,
                           const char* message);

void Log(const void* sender, int level, const char* file, int line, const char* function, const char* format,
         ...) __attribute__((format(printf, 6, 7)));

// Installs a sink (nullptr restores the default one); returns the previous sink.
LogSinkFn SetLogSink(LogSinkFn sink);

} // namespace Tovik

// TOVIK_LOG(sender, level, "Class::Method", format, values...)
#define TOVIK_LOG(sender, level, function, ...)                                                              \
    ::Tovik::Log((sender), (level), __FILE__, __LINE__, (function), __VA_ARGS__)
