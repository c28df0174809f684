// The piecewise durable writer: a buffer in front of the durable file layer's temporary file.
#include "platform/durable_writer.h"

#include "platform/durable_file.h"
#include "platform/log.h"
#include "platform/platform_files.h"

#include <cerrno>
#include <cstring>

namespace Tovik {

namespace {

// Collects bytes in memory and passes them through the replaceable file layer to a temporary file,
// which a commit syncs, closes and renames over the target before syncing the folder. Open must
// succeed before anything can be written. The first failure sticks: later writes are refused and a
// commit only cleans up. The destructor drops whatever was never committed.
std::string FolderOfPath(const std::string& osPath)
{
    const std::size_t slash = osPath.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return osPath.substr(0, slash);
}

} // namespace

// The temporary path is built from m_target, so the class must declare m_target before
// m_temporary.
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
    // errno is read before logging, since the log call may change it.
    const std::string reason = std::string(what) + " (" + std::strerror(errno) + ")";
    TOVIK_LOG(this, LOG_ERROR, "CDurableFileWriter", "'%s': %s", m_path.c_str(), reason.c_str());
    if (error)
        *error = reason;
    m_failed = true;
    return false;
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
    // m_flushed is also the file position of the buffer's first byte, which Overwrite relies on.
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
    // With 10 bytes of room left, a piece of 10 still fits, while one of 11 flushes first.
    if (m_buffer.size() + size > kBufferSize && !Flush())
        return false;
    // A piece this large skips the buffer, which is empty by now, so the bytes stay in order.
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
    // With 100 bytes flushed and 50 buffered, 30 bytes at position 120 land at buffer offset 20;
    // 31 would pass the end and are refused.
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
    // Syncing must precede the rename, or a power cut could leave the target's name on incomplete
    // data.
    const bool written = Flush() && layer.Sync(m_handle);
    const bool closed = layer.Close(m_handle);
    // With the handle cleared, the destructor's Abandon neither closes it again nor removes
    // anything.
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
    if (!layer.SyncFolder(FolderOfPath(m_target)))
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
    // A dropped writer counts as failed, so Open refuses to reuse it.
    m_failed = true;
}

} // namespace Tovik
