// A count of the errors the engine logs while a counter lives, for tests that check a refusal is reported.
// Given a function name, only the errors logged under that name count.
// Header-only, as the test support library does not link the engine.
#pragma once

#include "platform/log.h"

#include <string_view>

namespace TovikTest {

class ErrorLogCounter {
public:
    explicit ErrorLogCounter(const char* function = nullptr) : m_previous(Tovik::SetLogSink(&Sink))
    {
        Errors() = 0;
        Function() = function;
    }
    ~ErrorLogCounter() { Tovik::SetLogSink(m_previous); }
    ErrorLogCounter(const ErrorLogCounter&) = delete;
    ErrorLogCounter& operator=(const ErrorLogCounter&) = delete;
    int errors() const { return Errors(); }

private:
    static int& Errors()
    {
        static int count = 0;
        return count;
    }
    static const char*& Function()
    {
        static const char* function = nullptr;
        return function;
    }
    static void Sink(const void*, int level, const char*, int, const char* function, const char*)
    {
        if (level >= Tovik::LOG_ERROR &&
            (!Function() || (function && std::string_view(function) == Function())))
            ++Errors();
    }
    Tovik::LogSinkFn m_previous;
};

} // namespace TovikTest
