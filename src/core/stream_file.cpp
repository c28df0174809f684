// File streams: every typed value is one raw read or write of its bytes through the platform file, whose
// stdio buffer serves the small reads and writes.
#include "core/stream_file.h"

#include "platform/log.h"

#include <limits>

namespace Tovik {

namespace {

constexpr unsigned int kMaxSeek = static_cast<unsigned int>(std::numeric_limits<std::int32_t>::max());

// The path a file stream is named by, in its messages too: with the separators of the system it runs on
// ("/" here), whichever the caller wrote.
std::string NativePath(const std::string& path)
{
    return ToOsPath(path);
}

// The platform reports a failed transfer as a negative count.
unsigned int Count(int n)
{
    return n > 0 ? static_cast<unsigned int>(n) : 0;
}

} // namespace

CStreamReader::CStreamReader(const std::string& path) : m_path(NativePath(path)), m_openPath(path) {}

CStreamReader::~CStreamReader()
{
    m_file.Close();
}

bool CStreamReader::Open()
{
    if (!m_file.Open(m_openPath.c_str(), FILE_MODE_READ, FILE_KIND_BUFFERED)) {
        return false;
    }
    const std::int32_t size = m_file.GetSize();
    m_size = size > 0 ? static_cast<unsigned int>(size) : 0;
    return true;
}

unsigned int CStreamReader::Read(void* data, unsigned int size)
{
    if (data == nullptr || size == 0) {
        return 0;
    }
    return Count(m_file.Read(data, size));
}

void CStreamReader::SeekRelative(int offset)
{
    m_file.Seek(offset, FILE_SEEK_CUR);
}

void CStreamReader::Seek(unsigned int position)
{
    // Positions beyond what the platform seek takes cannot be reached; the position stays.
    if (position <= kMaxSeek) {
        m_file.Seek(static_cast<std::int32_t>(position), FILE_SEEK_SET);
    }
}

unsigned int CStreamReader::Tell()
{
    const std::int32_t position = m_file.Tell();
    return position > 0 ? static_cast<unsigned int>(position) : 0;
}

CStreamWriter::CStreamWriter(const std::string& path) : m_path(NativePath(path)), m_openPath(path) {}

CStreamWriter::~CStreamWriter()
{
    m_file.Close();
}

bool CStreamWriter::Open(bool append)
{
    return m_file.Open(m_openPath.c_str(), append ? FILE_MODE_APPEND : FILE_MODE_WRITE, FILE_KIND_BUFFERED);
}

unsigned int CStreamWriter::Write(const void* data, unsigned int size)
{
    if (data == nullptr || size == 0) {
        return 0;
    }
    return Count(m_file.Write(data, size));
}

unsigned int CStreamWriter::Tell()
{
    const std::int32_t position = m_file.Tell();
    return position > 0 ? static_cast<unsigned int>(position) : 0;
}

unsigned int CStreamWriter::WriteAt(const void* data, unsigned int size, unsigned int position)
{
    // A file opened for appending writes every byte at its end, so a patch would land in the wrong place.
    if (m_file.GetMode() == FILE_MODE_APPEND) {
        TOVIK_LOG(this, LOG_ERROR, "CStreamWriter::WriteAt", "'%s': cannot patch a file opened for appending",
                  m_path.c_str());
        return 0;
    }
    const std::int32_t back = m_file.Tell();
    // Never write at a position the seek did not reach: the bytes would land over other data.
    if (back < 0 || position > kMaxSeek || !m_file.Seek(static_cast<std::int32_t>(position), FILE_SEEK_SET)) {
        TOVIK_LOG(this, LOG_ERROR, "CStreamWriter::WriteAt", "'%s': cannot seek to offset %u", m_path.c_str(),
                  position);
        return 0;
    }
    const unsigned int written = Write(data, size);
    m_file.Seek(back, FILE_SEEK_SET);
    return written;
}

} // namespace Tovik
