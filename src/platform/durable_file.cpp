// Durable whole-file writes over POSIX calls, through a replaceable layer.
#include "platform/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log.h"
#include "platform/platform_files.h"

namespace Tovik {
namespace {

class CPosixDurableFileLayer final : public IDurableFileLayer {
public:
    int Create(const std::string& osPath) override
    {
        return ::open(osPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }

    bool Write(int handle, const void* data, std::size_t size) override
    {
        const char* bytes = static_cast<const char*>(data);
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

// Logs why a step on `path` failed, with the system's reason, stores it in `error` when given; false.
bool ReportFailure(const void* sender, int level, const char* function, const std::string& path,
                   const char* what, std::string* error)
{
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
    return path + ".tmp";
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

// ---- the piecewise writer
// ------------------------------------------------------------------------------------

CDurableFileWriter::CDurableFileWriter(const std::string& path)
    : m_path(path), m_target(ToOsPath(ToAbsolutePath(path))), m_temporary(DurableTemporaryPath(m_target))
{
}

CDurableFileWriter::~CDurableFileWriter()
{
    Abandon();
}

bool CDurableFileWriter::Fail(const char* what, std::string* error)
{
    m_failed = true;
    return ReportFailure(this, LOG_ERROR, "CDurableFileWriter", m_path, what, error);
}

bool CDurableFileWriter::Open(std::string* error)
{
    if (m_handle >= 0 || m_failed)
        return false;
    m_handle = GetDurableFileLayer().Create(m_temporary);
    if (m_handle < 0)
        return Fail("cannot create the temporary file", error);
    m_buffer.reserve(kBufferSize);
    return true;
}

bool CDurableFileWriter::Flush()
{
    if (m_buffer.empty())
        return true;
    if (!GetDurableFileLayer().Write(m_handle, m_buffer.data(), m_buffer.size()))
        return Fail("cannot write the temporary file", nullptr);
    m_flushed += m_buffer.size();
    m_buffer.clear();
    return true;
}

bool CDurableFileWriter::Write(const void* data, std::size_t size)
{
    if (m_handle < 0 || m_failed)
        return false;
    if (size == 0)
        return true;
    if (m_buffer.size() + size > kBufferSize && !Flush())
        return false;
    if (size >= kBufferSize) {
        if (!GetDurableFileLayer().Write(m_handle, data, size))
            return Fail("cannot write the temporary file", nullptr);
        m_flushed += size;
        return true;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    m_buffer.insert(m_buffer.end(), bytes, bytes + size);
    return true;
}

bool CDurableFileWriter::Overwrite(std::uint64_t position, const void* data, std::size_t size)
{
    if (m_handle < 0 || m_failed || position < m_flushed || position + size > GetSize())
        return false;
    std::memcpy(m_buffer.data() + (position - m_flushed), data, size);
    return true;
}

bool CDurableFileWriter::Commit(std::string* error)
{
    if (m_handle < 0 || m_failed) {
        if (error && error->empty())
            *error = "an earlier write failed";
        Abandon();
        return false;
    }
    IDurableFileLayer& layer = GetDurableFileLayer();
    const bool written = Flush() && layer.Sync(m_handle);
    const bool closed = layer.Close(m_handle);
    m_handle = -1;
    if (!written || !closed) {
        layer.Remove(m_temporary);
        return Fail("cannot write the temporary file", error);
    }
    if (!layer.Rename(m_temporary, m_target)) {
        layer.Remove(m_temporary);
        return Fail("cannot put the new file in place", error);
    }
    // The new file is in place; only its name may not last a power cut yet.
    if (!layer.SyncFolder(FolderOf(m_target)))
        return Fail("cannot sync the folder", error);
    return true;
}

void CDurableFileWriter::Abandon()
{
    if (m_handle < 0)
        return;
    IDurableFileLayer& layer = GetDurableFileLayer();
    layer.Close(m_handle);
    layer.Remove(m_temporary);
    m_handle = -1;
    m_buffer.clear();
    m_failed = true;
}

} // namespace Tovik
