// CPicturePrefetch: a queue of texture files decoded by worker threads, taken back in any order.
#include "renderer/picture_prefetch.h"

#include "platform/thread.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace Tovik {

namespace {

enum class EPrefetchStage { Queued, Decoding, Done, Declined };

struct SPrefetchEntry {
    EPrefetchStage stage = EPrefetchStage::Queued;
    SDecodedPicture picture;
};

constexpr unsigned kPrefetchStackBytes = 256 * 1024;

} // namespace

struct CPicturePrefetch::SState {
    Decoder decoder;
    mutable std::mutex mutex;
    std::condition_variable changed; // a decode ended, or work or the stop arrived
    std::unordered_map<std::string, SPrefetchEntry> entries;
    std::deque<std::string> queue;
    unsigned running = 0;  // worker threads alive
    unsigned wanted = 0;   // worker threads to keep
    unsigned decoding = 0; // decodes under way on any thread
    uint64_t generation = 0;
    bool stopping = false;

    // Decodes outside the lock and files the result unless the entry was dropped meanwhile.
    void Decode(std::unique_lock<std::mutex>& lock, const std::string& name)
    {
        const uint64_t started = generation;
        ++decoding;
        lock.unlock();
        SDecodedPicture picture;
        const bool ok = decoder(name, picture);
        lock.lock();
        --decoding;
        auto it = entries.find(name);
        if (started == generation && it != entries.end() && it->second.stage == EPrefetchStage::Decoding) {
            it->second.stage = ok ? EPrefetchStage::Done : EPrefetchStage::Declined;
            it->second.picture = std::move(picture);
        }
        changed.notify_all();
    }

    // Takes the next queued file whose entry still waits for a decoder.
    bool Next(std::string& name)
    {
        while (!queue.empty()) {
            name = std::move(queue.front());
            queue.pop_front();
            auto it = entries.find(name);
            if (it != entries.end() && it->second.stage == EPrefetchStage::Queued) {
                it->second.stage = EPrefetchStage::Decoding;
                return true;
            }
        }
        return false;
    }

    // Starts one worker thread; the lock is held by the caller and kept.
    static bool Spawn(const std::shared_ptr<SState>& state)
    {
        auto* argument = new std::shared_ptr<SState>(state);
        CThread thread;
        if (!thread.Start(&SState::Work, kPrefetchStackBytes, argument)) {
            delete argument;
            return false;
        }
        ++state->running;
        thread.Close();
        return true;
    }

    // A worker: the first one starts the others (so that the thread asking for the prefetch waits for one
    // start only), then each decodes queued files and sleeps while there are none, until the stop.
    static int Work(void* argument, CThread*)
    {
        std::shared_ptr<SState> state = *static_cast<std::shared_ptr<SState>*>(argument);
        delete static_cast<std::shared_ptr<SState>*>(argument);
        std::unique_lock<std::mutex> lock(state->mutex);
        while (!state->stopping && state->running < state->wanted)
            if (!Spawn(state))
                state->wanted = state->running;
        std::string name;
        while (!state->stopping) {
            if (state->Next(name))
                state->Decode(lock, name);
            else
                state->changed.wait(lock);
        }
        --state->running;
        return 0;
    }
};

CPicturePrefetch::CPicturePrefetch(Decoder decoder) : m_state(std::make_shared<SState>())
{
    m_state->decoder = std::move(decoder);
}

CPicturePrefetch::~CPicturePrefetch()
{
    Clear();
    // The workers hold the state themselves and end once they see the stop.
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->stopping = true;
    m_state->changed.notify_all();
}

unsigned CPicturePrefetch::DefaultWorkerCount()
{
    return std::clamp(GetUsableProcessorCount(), 1u, 4u);
}

void CPicturePrefetch::Start(const std::vector<std::string>& names, unsigned workers)
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    for (const std::string& name : names)
        if (!name.empty() && m_state->entries.emplace(name, SPrefetchEntry{}).second)
            m_state->queue.push_back(name);
    if (m_state->queue.empty())
        return;
    m_state->wanted = std::max(m_state->wanted, workers);
    // Without a worker the files are decoded by whoever takes them.
    if (m_state->running == 0 && m_state->wanted > 0 && !SState::Spawn(m_state))
        m_state->wanted = 0;
    m_state->changed.notify_all();
}

bool CPicturePrefetch::Take(const std::string& name, SDecodedPicture& picture)
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    auto it = m_state->entries.find(name);
    if (it == m_state->entries.end())
        return false;
    if (it->second.stage == EPrefetchStage::Queued) {
        it->second.stage = EPrefetchStage::Decoding;
        m_state->Decode(lock, name);
    }
    m_state->changed.wait(lock, [&] {
        it = m_state->entries.find(name);
        return it == m_state->entries.end() || it->second.stage != EPrefetchStage::Decoding;
    });
    if (it == m_state->entries.end())
        return false;
    const bool ok = it->second.stage == EPrefetchStage::Done;
    if (ok)
        picture = std::move(it->second.picture);
    m_state->entries.erase(it);
    return ok;
}

void CPicturePrefetch::Clear()
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    ++m_state->generation;
    m_state->entries.clear();
    m_state->queue.clear();
    m_state->changed.wait(lock, [&] { return m_state->decoding == 0; });
}

size_t CPicturePrefetch::GetPendingCount() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->entries.size();
}

} // namespace Tovik
