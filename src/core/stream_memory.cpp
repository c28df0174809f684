// Memory streams: bounds-checked copies out of and into a byte vector.
#include "core/stream_memory.h"

#include "platform/log.h"

#include <algorithm>
#include <cstring>

namespace Tovik {

namespace {
constexpr std::size_t kReservedBytes = 4096;
}

CMemoryStreamReader::CMemoryStreamReader(const std::vector<unsigned char>& source, const char* name)
    : m_source(&source), m_name(name ? name : "")
{
}

CMemoryStreamReader::CMemoryStreamReader(const void* data, unsigned int count, const char* name)
    : m_name(name ? name : "")
{
    if (data != nullptr && count != 0) {
        // Left unfilled: every byte is copied over at once.
        m_ownBytes = std::make_unique_for_overwrite<unsigned char[]>(count);
        std::memcpy(m_ownBytes.get(), data, count);
        m_bytes = m_ownBytes.get();
        m_byteCount = count;
    }
}

CMemoryStreamReader::CMemoryStreamReader(IStreamReader& source, unsigned int count)
{
    // A size that claims more than the source still holds is never allocated.
    const unsigned int size = source.GetSize();
    const unsigned int position = source.Tell();
    const unsigned int remaining = position < size ? size - position : 0;
    if (count > remaining) {
        count = remaining;
    }
    if (count != 0) {
        m_ownBytes = std::make_unique_for_overwrite<unsigned char[]>(count);
        m_bytes = m_ownBytes.get();
        m_byteCount = source.Read(m_ownBytes.get(), count);
    }
}

CMemoryStreamReader::CMemoryStreamReader(std::shared_ptr<const void> owner, const void* data,
                                         unsigned int count, const char* name)
    : m_owner(std::move(owner)), m_bytes(static_cast<const unsigned char*>(data)),
      m_byteCount(data ? count : 0), m_name(name ? name : "")
{
}

unsigned int CMemoryStreamReader::Read(void* data, unsigned int size)
{
    const unsigned char* bytes = m_bytes;
    unsigned int total = m_byteCount;
    if (m_source) {
        bytes = m_source->data();
        total = Size();
    }
    const unsigned int left = m_position < total ? total - m_position : 0;
    const unsigned int n = size < left ? size : left;
    if (n == 0 || data == nullptr) {
        return 0;
    }
    std::memcpy(data, bytes + m_position, n);
    m_position += n;
    return n;
}

unsigned int CMemoryStreamReader::Read(bool& value)
{
    if (m_position < m_byteCount) {
        value = m_bytes[m_position] != 0;
        ++m_position;
        return 1;
    }
    return IStreamReader::Read(value);
}

void CMemoryStreamReader::SeekRelative(int offset)
{
    // Unsigned arithmetic: a target before the start wraps to a large value and so ends at the end.
    Seek(m_position + static_cast<unsigned int>(offset));
}

// The own vector takes its first room at the first write: most writers of an object's custom data write
// nothing at all.
CMemoryStreamWriter::CMemoryStreamWriter() : m_target(&m_ownBytes) {}

CMemoryStreamWriter::CMemoryStreamWriter(std::vector<unsigned char>& target) : m_target(&target)
{
    if (target.empty()) {
        target.reserve(kReservedBytes);
    }
}

void CMemoryStreamWriter::Grow(std::size_t size)
{
    std::vector<unsigned char>& target = *m_target;
    target.reserve(std::max({target.size() + size, target.capacity() * 2, kReservedBytes}));
}

unsigned int CMemoryStreamWriter::Write(const void* data, unsigned int size)
{
    if (data == nullptr || size == 0) {
        return 0;
    }
    Reserve(size);
    const auto* bytes = static_cast<const unsigned char*>(data);
    m_target->insert(m_target->end(), bytes, bytes + size);
    return size;
}

unsigned int CMemoryStreamWriter::Write(const std::string& value)
{
    const auto count = static_cast<unsigned int>(value.size());
    Reserve(sizeof(count) + value.size());
    AppendValue(count);
    m_target->insert(m_target->end(), value.begin(), value.end());
    return sizeof(count) + count;
}

unsigned int CMemoryStreamWriter::WriteAt(const void* data, unsigned int size, unsigned int position)
{
    const std::size_t written = m_target->size();
    if (position > written || size > written - position) {
        // Patching is only for bytes already written; growing here would leave a hole of garbage.
        TOVIK_LOG(this, LOG_ERROR, "CMemoryStreamWriter::WriteAt",
                  "%u bytes at offset %u lie past the %zu bytes written", size, position, written);
        return 0;
    }
    if (data == nullptr || size == 0) {
        return 0;
    }
    std::memcpy(m_target->data() + position, data, size);
    return size;
}

} // namespace Tovik
