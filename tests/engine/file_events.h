// Layers of the durable writes for the tests of the save: the player's data folder as a kill -9 at each
// file event leaves it, and a disk that refuses the player's files (full, or read-only) until room is made.
// The folder's files are read and written back whole, so that a restart can be made over any of them.
#pragma once

#include "platform/durable_file.h"
#include "support/test_support.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace FileEvents {

using namespace Tovik;
namespace fs = std::filesystem;

// Every file under a folder by its path below it, with its bytes.
using FolderState = std::map<std::string, std::string>;

inline FolderState ReadTree(const fs::path& folder)
{
    FolderState files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error))
            files[fs::relative(it->path(), folder).string()] = TovikTest::ReadFile(it->path().string());
    return files;
}

inline void WriteTree(const fs::path& folder, const FolderState& files)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    for (const auto& [name, bytes] : files) {
        fs::create_directories((folder / name).parent_path());
        TovikTest::WriteFile((folder / name).string(), bytes);
    }
}

// The durable writes passed on to the real layer; the calls made before each is passed on can be changed
// by the test (Before), and the layer's calls are counted.
class CForwardingLayer : public IDurableFileLayer {
public:
    explicit CForwardingLayer(IDurableFileLayer& real) : m_real(real) {}
    int Create(const std::string& path) override { return Before(kCreate) ? m_real.Create(path) : -1; }
    bool Write(int handle, const void* data, std::size_t size) override
    {
        return Before(kWrite) && m_real.Write(handle, data, size);
    }
    bool Sync(int handle) override { return Before(kOther) && m_real.Sync(handle); }
    bool Close(int handle) override
    {
        const bool go = Before(kOther);
        return m_real.Close(handle) && go;
    }
    bool Rename(const std::string& from, const std::string& to) override
    {
        if (!Before(kOther))
            return false;
        {
            std::lock_guard<std::mutex> lock(m_renamesMutex);
            ++renames[fs::path(to).filename().string()];
        }
        return m_real.Rename(from, to);
    }
    bool Remove(const std::string& path) override { return Before(kOther) && m_real.Remove(path); }
    bool SyncFolder(const std::string& folder) override
    {
        return Before(kOther) && m_real.SyncFolder(folder);
    }
    // A folder there already asks nothing of the disk.
    bool MakeFolder(const std::string& folder) override
    {
        return fs::is_directory(folder) || (Before(kMakeFolder) && m_real.MakeFolder(folder));
    }

    // The files put in place, by name, with the times each was.
    std::map<std::string, int> renames;

protected:
    enum ECall { kCreate, kWrite, kMakeFolder, kOther };
    // Called before each call is passed on; false fails the call (errno set by the test's layer).
    virtual bool Before(ECall call) = 0;

private:
    IDurableFileLayer& m_real;
    std::mutex m_renamesMutex;
};

// A kill -9 at each file event: before each call of the durable writes, the player's data folder as the
// calls made so far left it (a kill keeps every call that returned). Folders that hold the same files but
// for the temporary files of the writes under way are taken once.
class CFolderAtEachFileEvent final : public CForwardingLayer {
public:
    CFolderAtEachFileEvent(IDurableFileLayer& real, fs::path folder)
        : CForwardingLayer(real), m_folder(folder)
    {
    }
    std::vector<FolderState> states;
    int events = 0;

    void TakeNow()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        FolderState now = ReadTree(m_folder);
        if (states.empty() || Named(states.back()) != Named(now))
            states.push_back(std::move(now));
    }

private:
    bool Before(ECall) override
    {
        TakeNow();
        ++events;
        return true;
    }
    // The files a restart reads: the folder without the writes' temporary files.
    static FolderState Named(const FolderState& state)
    {
        static const std::string suffix = DurableTemporaryPath("");
        FolderState named;
        for (const auto& [name, bytes] : state)
            if (name.size() < suffix.size() ||
                name.compare(name.size() - suffix.size(), suffix.size(), suffix))
                named.emplace(name, bytes);
        return named;
    }

    fs::path m_folder;
    std::mutex m_mutex;
};

// A disk that refuses the player's files while `failing`: a full disk fails each write with ENOSPC, a
// read-only folder each file's creation with EROFS; either refuses a folder to be made.
class CFailingDisk final : public CForwardingLayer {
public:
    CFailingDisk(IDurableFileLayer& real, int error) : CForwardingLayer(real), m_error(error) {}
    std::atomic<bool> failing{true};
    std::atomic<int> refused{0};

private:
    bool Before(ECall call) override
    {
        if (!failing || (call != kMakeFolder && call != (m_error == ENOSPC ? kWrite : kCreate)))
            return true;
        ++refused;
        errno = m_error;
        return false;
    }
    int m_error;
};

// A layer of the durable writes in use for the life of the object; the real one is put back after it.
class CLayerInUse {
public:
    explicit CLayerInUse(IDurableFileLayer& layer) { SetDurableFileLayer(&layer); }
    ~CLayerInUse() { SetDurableFileLayer(nullptr); }
    CLayerInUse(const CLayerInUse&) = delete;
    CLayerInUse& operator=(const CLayerInUse&) = delete;
};

// The player's files on a disk whose writes the test holds: while held, each call of the durable writes
// made off the game's thread waits until the test lets it go (or, so that a game waiting for them on its
// own thread cannot hang the test, until a bound, which is then recorded). The calls made on the game's
// thread are counted, the files put in place listed in order, and the folder taken as a kill leaves it
// when the second story pack is begun; the writes before it may be refused as a full disk refuses them, and
// so may every write while `full`.
class CHeldDisk final : public CForwardingLayer {
public:
    CHeldDisk(IDurableFileLayer& real, fs::path folder, std::string pack, bool fullAtFirst)
        : CForwardingLayer(real), m_folder(std::move(folder)), m_pack(std::move(pack)),
          m_fullAtFirst(fullAtFirst)
    {
    }
    int Create(const std::string& path) override
    {
        if (fs::path(path).filename().string().rfind(m_pack + ".", 0) == 0 && ++m_packs == 2)
            between = ReadTree(m_folder);
        return CForwardingLayer::Create(path);
    }
    bool Rename(const std::string& from, const std::string& to) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            placed.push_back(fs::path(to).filename().string());
        }
        return CForwardingLayer::Rename(from, to);
    }
    void HoldTheJob()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = true;
    }
    void LetTheJobGo()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_held = false;
        }
        m_free.notify_all();
    }
    // A call of the job waits to be let go.
    bool IsJobWaiting()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_waiting > 0;
    }
    // Waits, as long as the bound at most, for a call of the job to be held: the job's thread gets there in
    // its own time, however many frames the game has drawn meanwhile.
    bool AwaitJobWaiting(std::chrono::milliseconds bound)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_waitingSeen.wait_for(lock, bound, [this] { return m_waiting > 0; });
    }
    std::atomic<int> onGameThread{0};
    std::atomic<bool> boundReached{false};
    std::atomic<bool> full{false};
    FolderState between;
    std::vector<std::string> placed;

private:
    bool Before(ECall call) override
    {
        if (std::this_thread::get_id() == m_game) {
            ++onGameThread;
            return true;
        }
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_waiting;
            m_waitingSeen.notify_all();
            if (!m_free.wait_for(lock, std::chrono::seconds(20), [this] { return !m_held; })) {
                boundReached = true;
                m_held = false;
            }
            --m_waiting;
        }
        if (call == kWrite && ((m_fullAtFirst && m_packs < 2) || full)) {
            errno = ENOSPC;
            return false;
        }
        return true;
    }
    const fs::path m_folder;
    const std::string m_pack;
    const bool m_fullAtFirst;
    const std::thread::id m_game = std::this_thread::get_id();
    std::atomic<int> m_packs{0};
    std::mutex m_mutex;
    std::condition_variable m_free;
    std::condition_variable m_waitingSeen;
    bool m_held = false;
    int m_waiting = 0;
};

} // namespace FileEvents
