// Sound file access through the engine's file system and through plain files, and the decoders' scratch
// pool with its live-decoder count.
#include "audio/audio_file.h"

#include "core/stream.h"
#include "filesystem/file_system.h"
#include "platform/platform_files.h"
#include "platform/thread.h"

#include <cstdlib>
#include <new>

namespace Tovik {

// ---- Engine file system ----------------------------------------------------------------------------------

bool CAudio2File::IsOpen()
{
    return m_stream != nullptr;
}

std::uint32_t CAudio2File::GetSize()
{
    return m_stream ? m_stream->GetSize() : 0;
}

std::uint32_t CAudio2File::Tell()
{
    return m_stream ? m_stream->Tell() : 0;
}

std::string CAudio2File::GetName()
{
    return m_stream ? m_stream->GetName() : std::string();
}

std::uint32_t CAudio2File::Read(void* destination, std::uint32_t n)
{
    return m_stream ? m_stream->Read(destination, n) : 0;
}

bool CAudio2File::Skip(std::uint32_t n)
{
    if (!m_stream)
        return false;
    // The sum is taken in 64 bits: at position 10 a skip of 0xFFFFFFFF would wrap to 9 in 32 bits
    // and pass for a move backwards. Landing exactly on the end is allowed.
    const std::uint64_t target = std::uint64_t(m_stream->Tell()) + n;
    if (target > m_stream->GetSize())
        return false;
    m_stream->Seek(static_cast<unsigned int>(target));
    return true;
}

int CAudio2File::SeekSet(std::int64_t position)
{
    if (!m_stream)
        return 0;
    // A position outside the file is a failure: reading on from where the stream stands would hand the
    // caller the wrong bytes.
    if (position < 0 || position > static_cast<std::int64_t>(m_stream->GetSize()))
        return -1;
    m_stream->Seek(static_cast<unsigned int>(position));
    return 1;
}

int CAudio2File::Seek(std::int64_t offset, int origin)
{
    if (!m_stream)
        return 0;
    switch (origin) {
    case 0:
        return SeekSet(offset);
    case 1:
        return SeekSet(static_cast<std::int64_t>(m_stream->Tell()) + offset);
    // The offset counts back from the end: size 100 and offset 10 give position 90, while a
    // negative offset lands past the end and SeekSet refuses it.
    case 2:
        return SeekSet(static_cast<std::int64_t>(m_stream->GetSize()) - offset);
    default:
        return 0;
    }
}

std::shared_ptr<IAudioFile> CAudio2FileSystem::Open(const std::string& name)
{
    if (!m_fileSystem)
        return nullptr;
    auto stream = m_fileSystem->OpenFile(name);
    if (!stream)
        return nullptr;
    return std::make_shared<CAudio2File>(std::move(stream));
}

// ---- Plain files -----------------------------------------------------------------------------------------

cAudioFile::cAudioFile() = default;

cAudioFile::~cAudioFile()
{
    Close();
}

// Closes whatever was open first, so a failed open leaves the object closed, with no name and size
// 0. The new file becomes a member only once it has opened.
bool cAudioFile::OpenPath(const std::string& name)
{
    Close();
    auto file = std::make_unique<FileBufferedStdC>();
    if (!file->Open(name, FILE_MODE_READ))
        return false;
    // The size is taken once and kept; Skip and both seeks check against it. The rewind makes
    // reading start at the first byte, whatever position the size query leaves.
    const std::int32_t size = file->GetSize();
    file->Seek(0, FILE_SEEK_SET);
    m_size = size > 0 ? static_cast<std::uint32_t>(size) : 0;
    m_file = std::move(file);
    m_name = name;
    return true;
}

void cAudioFile::Close()
{
    if (m_file)
        m_file->Close();
    m_file.reset();
    m_name.clear();
    m_size = 0;
}

bool cAudioFile::IsOpen()
{
    return m_file != nullptr;
}

std::uint32_t cAudioFile::GetSize()
{
    return m_size;
}

std::uint32_t cAudioFile::Tell()
{
    if (!m_file)
        return 0;
    const std::int32_t position = m_file->Tell();
    return position > 0 ? static_cast<std::uint32_t>(position) : 0;
}

std::string cAudioFile::GetName()
{
    return m_name;
}

std::uint32_t cAudioFile::Read(void* destination, std::uint32_t n)
{
    if (!m_file)
        return 0;
    // A negative result is turned into 0, so the caller sees a failed read as a short one rather
    // than as a huge unsigned count.
    const int read = m_file->Read(destination, n);
    return read > 0 ? static_cast<std::uint32_t>(read) : 0;
}

bool cAudioFile::Skip(std::uint32_t n)
{
    if (!m_file)
        return false;
    const std::uint64_t target = std::uint64_t(Tell()) + n;
    if (target > m_size)
        return false;
    // The cast loses nothing: target is at most m_size, which itself came from a signed 32-bit
    // size.
    return m_file->Seek(static_cast<std::int32_t>(target), FILE_SEEK_SET);
}

int cAudioFile::Seek(std::int64_t offset, int origin)
{
    if (!m_file)
        return -1;
    std::int64_t target;
    switch (origin) {
    case 0:
        target = offset;
        break;
    case 1:
        target = static_cast<std::int64_t>(Tell()) + offset;
        break;
    case 2:
        target = static_cast<std::int64_t>(m_size) + offset;
        break;
    default:
        return -1;
    }
    return SeekSet(target);
}

int cAudioFile::SeekSet(std::int64_t position)
{
    if (!m_file || position < 0 || position > static_cast<std::int64_t>(m_size))
        return -1;
    return m_file->Seek(static_cast<std::int32_t>(position), FILE_SEEK_SET) ? 0 : -1;
}

std::shared_ptr<IAudioFile> cAudioFileSystem::Open(const std::string& name)
{
    auto file = std::make_shared<cAudioFile>();
    if (!file->OpenPath(name))
        return nullptr;
    return file;
}

// ---- Scratch pool ----------------------------------------------------------------------------------------

namespace {

// Measured in asked-for lengths; the 16-byte headers are not counted.
constexpr std::uint32_t kKeptScratchLimit = 0x80000;

// Sits in front of the memory handed out; 16 bytes keep that memory aligned for any sample type.
struct alignas(16) SScratchHeader {
    std::uint32_t totalBytes; // asked length + 16
    std::uint32_t length;     // the length first asked for
    SScratchHeader* next;
};
static_assert(sizeof(SScratchHeader) == 16);

// The lock guards the free list, the byte count and the decoder count together. A block is on the
// list only between GiveScratch and the next TakeScratch that picks it.
struct SScratchPool {
    CCriticalSection lock;
    SScratchHeader* head = nullptr;
    std::uint32_t keptBytes = 0;
    int liveDecoders = 0;
};

SScratchPool& Pool()
{
    static SScratchPool* pool = new SScratchPool; // outlives every decoder, also those of static objects
    return *pool;
}

// The caller holds the pool's lock. Blocks still handed out are not on the list and stay valid.
void FreeScratchLocked(SScratchPool& pool)
{
    while (pool.head) {
        // The link lives inside the block, so it has to be read before the block is freed.
        SScratchHeader* next = pool.head->next;
        std::free(pool.head);
        pool.head = next;
    }
    pool.keptBytes = 0;
}

} // namespace

// Takes the first kept block that is large enough and otherwise allocates a new one. The contents
// are not cleared, and a failed allocation throws instead of answering null.
void* TakeScratch(std::uint32_t bytes)
{
    SScratchPool& pool = Pool();
    {
        CScopedLock lock(pool.lock);
        const std::uint64_t needed = std::uint64_t(bytes) + sizeof(SScratchHeader);
        // link points at the pointer that leads to the current block, so the head and a block
        // further on are unlinked by the same assignment.
        SScratchHeader** link = &pool.head;
        while (*link) {
            SScratchHeader* block = *link;
            // Both sides include the header: a block first asked for with 100 bytes has a total of
            // 116 and serves requests up to 100. It is handed out whole, never split.
            if (block->totalBytes >= needed) {
                *link = block->next;
                block->next = nullptr;
                // The block's own length is subtracted, not the size of this request, because that
                // is what GiveScratch added.
                pool.keptBytes -= block->length;
                return block + 1;
            }
            link = &block->next;
        }
    }
    // The lock has been released by now, so other threads can use the pool while this one
    // allocates.
    auto* block = static_cast<SScratchHeader*>(std::malloc(std::size_t(bytes) + sizeof(SScratchHeader)));
    if (!block)
        throw std::bad_alloc();
    block->totalBytes = bytes + static_cast<std::uint32_t>(sizeof(SScratchHeader));
    block->length = bytes;
    block->next = nullptr;
    return block + 1;
}

void GiveScratch(void* memory)
{
    if (!memory)
        return;
    // Steps back over the header, so the pointer must be exactly the one TakeScratch answered.
    SScratchHeader* block = static_cast<SScratchHeader*>(memory) - 1;
    SScratchPool& pool = Pool();
    CScopedLock lock(pool.lock);
    // With 0x70000 bytes kept, a block of 0x10000 just reaches the limit and is kept; one byte
    // more and it is freed. The new block goes to the head, so it is the first one tried next
    // time.
    if (std::uint64_t(pool.keptBytes) + block->length <= kKeptScratchLimit) {
        block->next = pool.head;
        pool.head = block;
        pool.keptBytes += block->length;
    } else {
        std::free(block);
    }
}

void FreeScratch()
{
    SScratchPool& pool = Pool();
    CScopedLock lock(pool.lock);
    FreeScratchLocked(pool);
}

std::uint32_t GetKeptScratchBytes()
{
    SScratchPool& pool = Pool();
    CScopedLock lock(pool.lock);
    return pool.keptBytes;
}

void AddLiveDecoder()
{
    SScratchPool& pool = Pool();
    CScopedLock lock(pool.lock);
    ++pool.liveDecoders;
}

void RemoveLiveDecoder()
{
    SScratchPool& pool = Pool();
    CScopedLock lock(pool.lock);
    // When the last decoder goes, the list is emptied under the same lock that guards the count,
    // so no other decoder can register in between. A block still held at that moment comes back
    // through GiveScratch later and may be kept again.
    if (pool.liveDecoders <= 1)
        FreeScratchLocked(pool);
    --pool.liveDecoders;
}

} // namespace Tovik
