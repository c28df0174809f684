// A hang fails the run instead of stalling it: a Watchdog guards a stretch of a test, and when the stretch
// has not ended within its limit it names the stretch on standard error and ends the test process with a
// failure (a loop that never returns cannot be interrupted otherwise, and ctest's own timeout would first
// wait out its whole limit). Header-only.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace TovikTest {

class Watchdog {
public:
    explicit Watchdog(std::string what, std::chrono::seconds limit = std::chrono::seconds(30))
        : m_what(std::move(what)), m_thread([this, limit] { Watch(limit); })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_ended = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    void Watch(std::chrono::seconds limit)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        if (m_wake.wait_for(hold, limit, [this] { return m_ended; }))
            return;
        std::fprintf(stderr, "Watchdog: \"%s\" did not end within %lld s (a hang); the test process ends\n",
                     m_what.c_str(), static_cast<long long>(limit.count()));
        std::fflush(stderr);
        std::_Exit(3);
    }

    std::string m_what;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_ended = false;
    // Last, so that it starts once the members it reads are made.
    std::thread m_thread;
};

} // namespace TovikTest
