// A count of the errors the engine logs while a counter lives, for tests that check a refusal is reported.
// Given a function name, only the errors logged under that name count; given a lower level, warnings (or
// more) count as well. The messages counted are kept in order.
// LogLineCapture keeps the lines at or above a level.
// Header-only, as the test support library does not link the engine.
#pragma once

#include "platform/log.h"

#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace TovikTest {

class ErrorLogCounter {
public:
    explicit ErrorLogCounter(const char* function = nullptr, int level = Tovik::LOG_ERROR)
        : m_previous(Tovik::SetLogSink(&Sink))
    {
        Messages().clear();
        Function() = function;
        Level() = level;
    }
    ~ErrorLogCounter() { Tovik::SetLogSink(m_previous); }
    ErrorLogCounter(const ErrorLogCounter&) = delete;
    ErrorLogCounter& operator=(const ErrorLogCounter&) = delete;
    int errors() const
    {
        std::lock_guard<std::mutex> hold(Lock());
        return static_cast<int>(Messages().size());
    }
    // The messages counted, in order, and the last of them ("" when none).
    std::vector<std::string> messages() const
    {
        std::lock_guard<std::mutex> hold(Lock());
        return Messages();
    }
    std::string last() const
    {
        std::lock_guard<std::mutex> hold(Lock());
        return Messages().empty() ? std::string() : Messages().back();
    }
    // The messages counted that hold every one of the given texts.
    int count(std::initializer_list<std::string_view> texts) const
    {
        int n = 0;
        for (const std::string& message : messages()) {
            bool all = true;
            for (std::string_view text : texts)
                all = all && message.find(text) != std::string::npos;
            n += all;
        }
        return n;
    }

private:
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }
    static const char*& Function()
    {
        static const char* function = nullptr;
        return function;
    }
    static int& Level()
    {
        static int level = Tovik::LOG_ERROR;
        return level;
    }
    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }
    // Engine threads may log while a test reads the count.
    static void Sink(const void*, int level, const char*, int, const char* function, const char* message)
    {
        std::lock_guard<std::mutex> hold(Lock());
        if (level >= Level() && (!Function() || (function && std::string_view(function) == Function())))
            Messages().push_back(message ? message : "");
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
