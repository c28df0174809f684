// A count of the errors the engine logs while a counter lives, for tests that check a refusal is reported.
// Given a function name, only the errors logged under that name count.
// Header-only, as the test support library does not link the engine.
#pragma once

#include "platform/log.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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

// The messages logged at or above a level while a capture lives.
class LogLineCapture {
public:
    explicit LogLineCapture(int minimum = Tovik::LOG_WARNING) : m_previous(Tovik::SetLogSink(&Sink))
    {
        Lines().clear();
        Minimum() = minimum;
    }
    ~LogLineCapture() { Tovik::SetLogSink(m_previous); }
    LogLineCapture(const LogLineCapture&) = delete;
    LogLineCapture& operator=(const LogLineCapture&) = delete;
    const std::vector<std::string>& lines() const { return Lines(); }
    // Whether a line holds every one of the parts.
    bool Has(std::initializer_list<std::string_view> parts) const
    {
        for (const std::string& line : Lines()) {
            bool all = true;
            for (std::string_view part : parts)
                all = all && line.find(part) != std::string::npos;
            if (all)
                return true;
        }
        return false;
    }

private:
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static int& Minimum()
    {
        static int minimum = Tovik::LOG_WARNING;
        return minimum;
    }
    static void Sink(const void*, int level, const char*, int, const char*, const char* message)
    {
        if (level >= Minimum())
            Lines().emplace_back(message ? message : "");
    }
    Tovik::LogSinkFn m_previous;
};

} // namespace TovikTest
