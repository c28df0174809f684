// The pack entry stream: copies from the pack's kept bytes, or re-seeks the shared pack file when another
// stream moved it, reads in chunks of at most 256 KiB and unscrambles each chunk.
#include "filesystem/package_stream.h"

#include "filesystem/file_entry.h"
#include "filesystem/package.h"
#include "platform/thread.h"

#include <algorithm>
#include <cstring>

namespace Tovik {

namespace {

constexpr unsigned int kReadChunk = 0x40000;

} // namespace

CCriticalSection& GetPackReadLock()
{
    // The lock is made on the first call, and the language guarantees that this happens once even
    // when threads race. One lock serves all packs.
    static CCriticalSection lock;
    return lock;
}

// The kept bytes are fetched once, here; a stream made after the pack released them reads from the
// file instead. An entry without a pack gives a stream whose reads return 0.
CStreamReaderPackage::CStreamReaderPackage(const SFileEntry& entry)
    : m_name(entry.name), m_offset(entry.offset), m_size(entry.size), m_pack(entry.pack),
      m_kept(entry.pack ? entry.pack->GetKeptBytes() : nullptr), m_position(entry.offset)
{
}

unsigned int CStreamReaderPackage::Read(std::string& value)
{
    // Holding the lock around the whole string read keeps other threads' pack reads out until it
    // is done; a nested Read may take the lock again because it is re-entrant.
    CScopedLock lock(GetPackReadLock());
    return IStreamReader::Read(value);
}

unsigned int CStreamReaderPackage::Read(void* data, unsigned int size)
{
    CScopedLock lock(GetPackReadLock());
    const int64_t end = int64_t(m_offset) + m_size;
    if (!data || !m_pack || m_position < m_offset || m_position >= end)
        return 0;
    // Cuts the request at the entry's end: with offset 1000, size 100 and position 1090, a request
    // for 50 bytes gives 10.
    const unsigned int n = static_cast<unsigned int>(std::min<int64_t>(size, end - m_position));
    if (n == 0)
        return 0;
    if (m_kept) {
        // The kept bytes cover the whole pack, so the absolute position indexes them directly, and
        // they must not go through PackScramble again.
        std::memcpy(data, m_kept.get() + m_position, n);
        m_position += n;
        return n;
    }
    const std::shared_ptr<IStreamReader> file = m_pack->GetStream();
    if (!file)
        return 0;
    if (file->Tell() != m_position)
        file->Seek(static_cast<unsigned int>(m_position));
    unsigned char* out = static_cast<unsigned char*>(data);
    unsigned int delivered = 0;
    while (delivered < n) {
        const unsigned int want = std::min(n - delivered, kReadChunk);
        const unsigned int got = file->Read(out + delivered, want);
        PackScramble(out + delivered, got);
        delivered += got;
        // A short read ends the loop, and the caller gets the count delivered so far.
        if (got < want)
            break;
    }
    // Taking the position from the file lets the next Read skip the seek if no other stream has
    // moved it meanwhile.
    m_position = file->Tell();
    return delivered;
}

void CStreamReaderPackage::SeekRelative(int offset)
{
    CScopedLock lock(GetPackReadLock());
    m_position += offset;
}

void CStreamReaderPackage::Seek(unsigned int position)
{
    CScopedLock lock(GetPackReadLock());
    m_position = int64_t(m_offset) + position;
}

unsigned int CStreamReaderPackage::Tell()
{
    CScopedLock lock(GetPackReadLock());
    // Turns the absolute position back into one within the entry: offset 1000 and position 1090
    // give 90.
    return static_cast<unsigned int>(m_position - m_offset);
}

bool CStreamReaderPackage::IsEof()
{
    CScopedLock lock(GetPackReadLock());
    return m_position == int64_t(m_offset) + m_size;
}

} // namespace Tovik
