// CPicturePrefetch: a queue of texture files decoded by worker threads, taken back in any order.
#include "renderer/picture_prefetch.h"

#include "platform/thread.h"

#include <algorithm>
#include <deque>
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
    mutable CCriticalSection lock;
    CConditionVariable changed; // a decode ended, or work or the stop arrived
    std::unordered_map<std::string, SPrefetchEntry> entries;
    std::deque<std::string> queue;
    unsigned running = 0;  // worker threads alive
    unsigned wanted = 0;   // worker threads to keep
    unsigned decoding = 0; // decodes under way on any thread
    uint64_t generation = 0;
    bool stopping = false;

    // Decodes outside the lock, which the caller holds, and files the result unless the entry was dropped
    // meanwhile.
    void Decode(const std::string& name)
    {
        const uint64_t started = generation;
        ++decoding;
        lock.Leave();
        SDecodedPicture picture;
        const bool ok = decoder(name, picture);
        lock.Enter();
        --decoding;
        auto it = entries.find(name);
        if (started == generation && it != entries.end() && it->second.stage == EPrefetchStage::Decoding) {
            it->second.stage = ok ? EPrefetchStage::Done : EPrefetchStage::Declined;
            it->second.picture = std::move(picture);
        }
        changed.WakeAll();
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
        // Decoding ahead yields to the thread drawing the frames (a fade runs while the files decode).
        LowerCurrentThreadPriority();
        CScopedLock lock(state->lock);
        while (!state->stopping && state->running < state->wanted)
            if (!Spawn(state))
                state->wanted = state->running;
        std::string name;
        while (!state->stopping) {
            if (state->Next(name))
                state->Decode(name);
            else
                state->changed.Wait(state->lock);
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
    CScopedLock lock(m_state->lock);
    m_state->stopping = true;
    m_state->changed.WakeAll();
}

unsigned CPicturePrefetch::DefaultWorkerCount()
{
    return std::clamp(GetUsableProcessorCount(), 1u, 4u);
}

void CPicturePrefetch::Start(const std::vector<std::string>& names, unsigned workers)
{
    CScopedLock lock(m_state->lock);
    for (const std::string& name : names)
        if (!name.empty() && m_state->entries.emplace(name, SPrefetchEntry{}).second)
            m_state->queue.push_back(name);
    if (m_state->queue.empty())
        return;
    m_state->wanted = std::max(m_state->wanted, workers);
    // Without a worker the files are decoded by whoever takes them.
    if (m_state->running == 0 && m_state->wanted > 0 && !SState::Spawn(m_state))
        m_state->wanted = 0;
    m_state->changed.WakeAll();
}

bool CPicturePrefetch::Take(const std::string& name, SDecodedPicture& picture)
{
    CScopedLock lock(m_state->lock);
    auto it = m_state->entries.find(name);
    if (it == m_state->entries.end())
        return false;
    if (it->second.stage == EPrefetchStage::Queued) {
        it->second.stage = EPrefetchStage::Decoding;
        m_state->Decode(name);
    }
    m_state->changed.Wait(m_state->lock, [&] {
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
    CScopedLock lock(m_state->lock);
    ++m_state->generation;
    m_state->entries.clear();
    m_state->queue.clear();
    m_state->changed.Wait(m_state->lock, [&] { return m_state->decoding == 0; });
}

size_t CPicturePrefetch::GetPendingCount() const
{
    CScopedLock lock(m_state->lock);
    return m_state->entries.size();
}

} // namespace Tovik
