// A count of the errors the engine logs while a counter lives, for tests that check a refusal is reported.
// Header-only, as the test support library does not link the engine.
#pragma once

#include "platform/log.h"

namespace TovikTest {

class ErrorLogCounter {
public:
    ErrorLogCounter() : m_previous(Tovik::SetLogSink(&Sink)) { Errors() = 0; }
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
    static void Sink(const void*, int level, const char*, int, const char*, const char*)
    {
        if (level >= Tovik::LOG_ERROR)
            ++Errors();
    }
    Tovik::LogSinkFn m_previous;
};

} // namespace TovikTest
