// Durable whole-file writes over POSIX calls, through a replaceable layer.
#include "platform/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/platform_files.h"
#include "platform/thread.h"

namespace Tovik {
namespace {

// The ending of every temporary file of a durable write.
constexpr char kTemporaryEnding[] = ".tmp";

// A thread kept for the side work of durable writes (closing the files a commit replaced), so that a save
// starts no thread of its own for each of them.
// Jobs run one after the other in the order they came. It is made on first use and runs until the process
// finishes its durable work (FinishDurableFileWork), which runs what is left and joins it; a process that
// cannot start it, or has finished, runs the jobs on the caller's thread.
class CFileHelper {
public:
    static CFileHelper& Get()
    {
        // Never destroyed: a static destructor may still write while the process exits.
        static CFileHelper* helper = new CFileHelper();
        return *helper;
    }

    // Runs the job on the helper's thread; false when there is no thread, and the job was not taken.
    bool Post(std::function<void()> job)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_thread.joinable() || m_finishing)
                return false;
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
        return true;
    }

    // Runs the jobs waiting, then ends the thread and joins it.
    void Finish()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_finishing)
                return;
            m_finishing = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    CFileHelper()
    {
        try {
            m_thread = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
        }
    }

    void Run()
    {
        NameThisThread("Durable files");
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return !m_jobs.empty() || m_finishing; });
                if (m_jobs.empty())
                    return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::thread m_thread;
    bool m_finishing = false;
};

class CPosixDurableFileLayer final : public IDurableFileLayer {
public:
    // Writes at least this large start their writeback at once.
    static constexpr std::size_t kWritebackBytes = 64 * 1024;

    int Create(const std::string& osPath) override
    {
        return ::open(osPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }

    bool Write(int handle, const void* data, std::size_t size) override
    {
        const char* bytes = static_cast<const char*>(data);
        const std::size_t total = size;
        while (size > 0) {
            const ssize_t written = ::write(handle, bytes, size);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (written == 0)
                return false;
            bytes += written;
            size -= static_cast<std::size_t>(written);
        }
        // The disk may start on a large write at once, while the caller goes on; the sync then has less
        // left to wait for. Only a hint: nothing is durable before the sync.
        if (total >= kWritebackBytes)
            ::sync_file_range(handle, 0, 0, SYNC_FILE_RANGE_WRITE);
        return true;
    }

    bool Sync(int handle) override
    {
        while (::fsync(handle) != 0) {
            if (errno != EINTR)
                return false;
        }
        return true;
    }

    bool Close(int handle) override { return ::close(handle) == 0; }

    bool Rename(const std::string& fromOsPath, const std::string& toOsPath) override
    {
        return ::rename(fromOsPath.c_str(), toOsPath.c_str()) == 0;
    }

    // A path handle keeps the file from being freed while the rename replaces its name.
    int Hold(const std::string& osPath) override { return ::open(osPath.c_str(), O_PATH | O_CLOEXEC); }

    // The last close frees the replaced files' blocks, a third of a millisecond for a save pack: the helper
    // thread makes it, after the new files are in place.
    void Release(const std::vector<int>& handles) override
    {
        if (handles.empty())
            return;
        auto close = [handles] {
            for (int handle : handles)
                ::close(handle);
        };
        if (!CFileHelper::Get().Post(close))
            close();
    }

    bool Remove(const std::string& osPath) override
    {
        return ::unlink(osPath.c_str()) == 0 || errno == ENOENT;
    }

    bool SyncFolder(const std::string& osFolder) override
    {
        const int fd = ::open(osFolder.empty() ? "." : osFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool synced = Sync(fd);
        ::close(fd);
        return synced;
    }
};

CPosixDurableFileLayer g_posixLayer;
IDurableFileLayer* g_layer = &g_posixLayer;

std::string FolderOf(const std::string& osPath)
{
    const std::size_t slash = osPath.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return osPath.substr(0, slash);
}

thread_local int t_lastWriteError = 0;

// Logs why a step on `path` failed, with the system's reason, stores it in `error` when given; false.
bool ReportFailure(const void* sender, int level, const char* function, const std::string& path,
                   const char* what, std::string* error)
{
    if (level != LOG_WARNING)
        t_lastWriteError = errno;
    const std::string reason = std::string(what) + " (" + std::strerror(errno) + ")";
    TOVIK_LOG(sender, level, function, "'%s': %s", path.c_str(), reason.c_str());
    if (error)
        *error = reason;
    return false;
}

bool Fail(const std::string& path, const char* what, std::string* error)
{
    return ReportFailure(nullptr, 0, "WriteFileDurably", path, what, error);
}

} // namespace

void FinishDurableFileWork()
{
    CFileHelper::Get().Finish();
}

int GetLastDurableWriteError()
{
    return t_lastWriteError;
}

void ClearLastDurableWriteError()
{
    t_lastWriteError = 0;
}

int IDurableFileLayer::Hold(const std::string&)
{
    return -1;
}

void IDurableFileLayer::Release(const std::vector<int>&) {}

bool IDurableFileLayer::MakeFolder(const std::string& osFolder)
{
    return CreateDirectoryRecursive(osFolder);
}

bool MakeFolderForDurableWrites(const std::string& folder, std::string* error)
{
    if (GetDurableFileLayer().MakeFolder(ToOsPath(MapProgramDataPath(folder))))
        return true;
    return ReportFailure(nullptr, LOG_ERROR, "MakeFolderForDurableWrites", folder,
                         "the folder cannot be made", error);
}

IDurableFileLayer& GetDurableFileLayer()
{
    return *g_layer;
}

void SetDurableFileLayer(IDurableFileLayer* layer)
{
    g_layer = layer ? layer : &g_posixLayer;
}

std::string DurableTemporaryPath(const std::string& path)
{
    return path + "." + std::to_string(getpid()) + kTemporaryEnding;
}

bool IsDurableTemporaryName(const std::string& name, std::string& target)
{
    const std::size_t ending = sizeof(kTemporaryEnding) - 1;
    if (name.size() <= ending || name.compare(name.size() - ending, ending, kTemporaryEnding) != 0)
        return false;
    target = name.substr(0, name.size() - ending);
    // A process's number before the ending is dropped with its dot.
    const std::size_t dot = target.find_last_of('.');
    if (dot != std::string::npos && dot + 1 < target.size() && dot > 0 &&
        target.find_first_not_of("0123456789", dot + 1) == std::string::npos)
        target.erase(dot);
    return !target.empty();
}

bool WriteFileDurably(const std::string& path, const void* data, std::size_t size, std::string* error)
{
    CDurableFileWriter writer(path);
    if (!writer.Open(error))
        return false;
    writer.Write(data, size);
    return writer.Commit(error);
}

bool WriteFileDurably(const std::string& path, const std::string& bytes, std::string* error)
{
    return WriteFileDurably(path, bytes.data(), bytes.size(), error);
}

bool RenameDurably(const std::string& from, const std::string& to, std::string* error)
{
    IDurableFileLayer& layer = GetDurableFileLayer();
    const std::string fromOs = ToOsPath(ToAbsolutePath(from));
    const std::string toOs = ToOsPath(ToAbsolutePath(to));
    if (!layer.Rename(fromOs, toOs))
        return Fail(from, "cannot rename", error);
    if (!layer.SyncFolder(FolderOf(toOs)))
        return Fail(to, "cannot sync the folder", error);
    if (FolderOf(fromOs) != FolderOf(toOs) && !layer.SyncFolder(FolderOf(fromOs)))
        return Fail(from, "cannot sync the folder", error);
    return true;
}

bool RemoveFileDurably(const std::string& path, std::string* error)
{
    IDurableFileLayer& layer = GetDurableFileLayer();
    const std::string osPath = ToOsPath(ToAbsolutePath(path));
    if (!layer.Remove(osPath))
        return Fail(path, "cannot remove", error);
    if (!layer.SyncFolder(FolderOf(osPath)))
        return Fail(path, "cannot sync the folder", error);
    return true;
}

// ---- the piecewise writer
// ------------------------------------------------------------------------------------

namespace {

// The writers of one process share a target's temporary name: two threads writing the same file at once
// take turns, or one's rename would take the other's file away and put a mixture of both in place. The
// turns go in the order they were asked, so the write begun last is the one left in place, and a turn is
// waited for however long the write before it takes (slow storage: a network folder, a failing stick). A
// thread that holds the turn on a file is refused a second one, which it would wait for for ever.
class CTargetTurns {
public:
    bool Take(const std::string& target)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        STarget& turns = m_targets[target];
        if (turns.serving != turns.next && turns.holder == std::this_thread::get_id())
            return false;
        const std::uint64_t ticket = turns.next++;
        // The entry stays while a ticket is out, so the reference holds across the wait.
        m_free.wait(lock, [&] { return turns.serving == ticket; });
        turns.holder = std::this_thread::get_id();
        return true;
    }
    void Give(const std::string& target)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto found = m_targets.find(target);
            if (found == m_targets.end())
                return;
            STarget& turns = found->second;
            turns.holder = std::thread::id();
            if (++turns.serving == turns.next)
                m_targets.erase(found);
        }
        m_free.notify_all();
    }

private:
    // The tickets given out for a target and the one whose turn it is.
    struct STarget {
        std::uint64_t next = 0;
        std::uint64_t serving = 0;
        std::thread::id holder;
    };

    std::mutex m_mutex;
    std::condition_variable m_free;
    std::map<std::string, STarget> m_targets;
};

CTargetTurns& TargetTurns()
{
    static CTargetTurns turns;
    return turns;
}

// A turn on a target held for a scope.
struct STurnHeld {
    explicit STurnHeld(const std::string& target) : target(target), held(TargetTurns().Take(target)) {}
    ~STurnHeld()
    {
        if (held)
            TargetTurns().Give(target);
    }
    STurnHeld(const STurnHeld&) = delete;
    STurnHeld& operator=(const STurnHeld&) = delete;
    const std::string& target;
    const bool held;
};

} // namespace

CDurableFileWriter::CDurableFileWriter(const std::string& path)
{
    m_file.path = path;
    m_file.target = ToOsPath(ToAbsolutePath(path));
    m_file.temporary = DurableTemporaryPath(m_file.target);
}

CDurableFileWriter::~CDurableFileWriter()
{
    Abandon();
}

bool CDurableFileWriter::Fail(const char* what, std::string* error)
{
    m_failed = true;
    return ReportFailure(this, LOG_ERROR, "CDurableFileWriter", m_file.path, what, error);
}

void CDurableFileWriter::ForgetCopy()
{
    m_copy = SFile();
    std::vector<unsigned char>().swap(m_copyBytes);
}

bool CDurableFileWriter::Open(std::string* error)
{
    if (m_file.handle >= 0 || m_failed)
        return false;
    m_turn = TargetTurns().Take(m_file.target);
    if (!m_turn) {
        errno = EDEADLK;
        return Fail("this thread is writing the file already", error);
    }
    m_file.handle = GetDurableFileLayer().Create(m_file.temporary);
    if (m_file.handle < 0) {
        GiveTurn();
        return Fail("cannot create the temporary file", error);
    }
    m_buffer.reserve(kBufferSize);
    return true;
}

bool CDurableFileWriter::AddCopy(const std::string& copyPath)
{
    if (m_file.handle < 0 || m_failed || !m_copy.target.empty() || m_flushed > 0)
        return false;
    SFile copy;
    copy.path = copyPath;
    copy.target = ToOsPath(ToAbsolutePath(copyPath));
    copy.temporary = DurableTemporaryPath(copy.target);
    if (copy.target == m_file.target)
        return false;
    m_copy = std::move(copy);
    return true;
}

bool CDurableFileWriter::WriteOut(const void* data, std::size_t size)
{
    if (!GetDurableFileLayer().Write(m_file.handle, data, size))
        return Fail("cannot write the temporary file", nullptr);
    if (!m_copy.target.empty()) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        m_copyBytes.insert(m_copyBytes.end(), bytes, bytes + size);
    }
    m_flushed += size;
    return true;
}

bool CDurableFileWriter::Flush()
{
    if (m_buffer.empty())
        return true;
    if (!WriteOut(m_buffer.data(), m_buffer.size()))
        return false;
    m_buffer.clear();
    return true;
}

bool CDurableFileWriter::Write(const void* data, std::size_t size)
{
    if (m_file.handle < 0 || m_failed)
        return false;
    if (size == 0)
        return true;
    if (m_buffer.size() + size > kBufferSize && !Flush())
        return false;
    if (size >= kBufferSize)
        return WriteOut(data, size);
    const auto* bytes = static_cast<const unsigned char*>(data);
    m_buffer.insert(m_buffer.end(), bytes, bytes + size);
    return true;
}

bool CDurableFileWriter::Overwrite(std::uint64_t position, const void* data, std::size_t size)
{
    if (m_file.handle < 0 || m_failed || position < m_flushed || position + size > GetSize())
        return false;
    std::memcpy(m_buffer.data() + (position - m_flushed), data, size);
    return true;
}

namespace {

// The files a commit's renames replace, held until the commit (or the copy's placing) ends so that the
// renames do not wait for their blocks to be freed.
struct SHeldFiles {
    explicit SHeldFiles(IDurableFileLayer& layer) : layer(layer) {}
    ~SHeldFiles() { layer.Release(handles); }
    void Add(const std::string& osPath)
    {
        const int handle = layer.Hold(osPath);
        if (handle >= 0)
            handles.push_back(handle);
    }
    IDurableFileLayer& layer;
    std::vector<int> handles;
};

} // namespace

void CDurableFileWriter::GiveTurn()
{
    if (m_turn)
        TargetTurns().Give(m_file.target);
    m_turn = false;
}

bool CDurableFileWriter::Commit(std::string* error)
{
    // The turn is given up however the commit ends.
    struct STurnBack {
        CDurableFileWriter& writer;
        ~STurnBack() { writer.GiveTurn(); }
    } turnBack{*this};
    m_copyInPlace = false;
    if (m_file.handle < 0 || m_failed) {
        if (error && error->empty())
            *error = "an earlier write failed";
        Abandon();
        return false;
    }
    IDurableFileLayer& layer = GetDurableFileLayer();
    bool written = Flush() && layer.Sync(m_file.handle);
    if (!written)
        Fail(m_failed ? "cannot write the temporary file" : "cannot sync the temporary file", error);
    const bool closed = layer.Close(m_file.handle);
    m_file.handle = -1;
    if (written && !closed)
        written = Fail("cannot close the temporary file", error);
    if (!written) {
        ForgetCopy();
        layer.Remove(m_file.temporary);
        return false;
    }
    // The old file is held only when no copy follows: with one, its room is freed by the rename, before
    // the copy is written.
    SHeldFiles held(layer);
    if (m_copy.target.empty())
        held.Add(m_file.target);
    if (!layer.Rename(m_file.temporary, m_file.target)) {
        Fail("cannot put the new file in place", error);
        ForgetCopy();
        layer.Remove(m_file.temporary);
        return false;
    }
    // The new file is in place; only its name may not last a power cut yet. Until it does, the copy does
    // not replace its old target.
    if (!layer.SyncFolder(FolderOf(m_file.target))) {
        Fail("cannot sync the folder", error);
        ForgetCopy();
        return false;
    }
    PlaceCopy();
    return true;
}

void CDurableFileWriter::PlaceCopy()
{
    if (m_copy.target.empty())
        return;
    IDurableFileLayer& layer = GetDurableFileLayer();
    SFile copy = std::move(m_copy);
    std::vector<unsigned char> bytes;
    bytes.swap(m_copyBytes);
    ForgetCopy();
    // Another writer of the copy's target (a pack copied to its backup) shares its temporary name: the
    // copy takes its turn on it too.
    const STurnHeld turn(copy.target);
    if (!turn.held) {
        errno = EDEADLK;
        ReportFailure(this, LOG_WARNING, "CDurableFileWriter", copy.path,
                      "this thread is writing the copy's file already", nullptr);
        return;
    }
    // A step that fails leaves the copy's old target; the temporary file, once made, is removed.
    auto drop = [&](const char* what) {
        ReportFailure(this, LOG_WARNING, "CDurableFileWriter", copy.path, what, nullptr);
        if (copy.handle >= 0)
            layer.Close(copy.handle);
        layer.Remove(copy.temporary);
    };
    copy.handle = layer.Create(copy.temporary);
    if (copy.handle < 0) {
        ReportFailure(this, LOG_WARNING, "CDurableFileWriter", copy.path,
                      "cannot create the temporary file of the copy", nullptr);
        return;
    }
    if (!bytes.empty() && !layer.Write(copy.handle, bytes.data(), bytes.size()))
        return drop("cannot write the copy");
    if (!layer.Sync(copy.handle))
        return drop("cannot sync the copy");
    const int handle = copy.handle;
    copy.handle = -1;
    if (!layer.Close(handle))
        return drop("cannot close the copy");
    SHeldFiles held(layer);
    held.Add(copy.target);
    if (!layer.Rename(copy.temporary, copy.target))
        return drop("cannot put the copy in place");
    if (!layer.SyncFolder(FolderOf(copy.target))) {
        ReportFailure(this, LOG_WARNING, "CDurableFileWriter", copy.path,
                      "cannot sync the folder of the copy", nullptr);
        return;
    }
    m_copyInPlace = true;
}

void CDurableFileWriter::Abandon()
{
    ForgetCopy();
    if (m_file.handle < 0) {
        GiveTurn();
        return;
    }
    IDurableFileLayer& layer = GetDurableFileLayer();
    layer.Close(m_file.handle);
    layer.Remove(m_file.temporary);
    m_file.handle = -1;
    m_buffer.clear();
    m_failed = true;
    GiveTurn();
}

} // namespace Tovik
