// The input stream over one entry of a mounted data pack. Positions are relative to the entry, reads stop at
// its end and are unscrambled; they come from the pack's kept bytes when it has them, else from the shared
// pack file, and every operation on that file runs under the pack-read lock.
#pragma once

#include "core/stream.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

class CCriticalSection;
class CPackageLoader;
struct SFileEntry;

// The process-wide, re-entrant lock taken by every pack stream operation that touches a pack file.
CCriticalSection& GetPackReadLock();

class CStreamReaderPackage : public IStreamReader {
public:
    // Keeps its own copy of the entry's name, offset and size and a shared hold on the pack and on its kept
    // bytes, so that an index rebuild or unmounting the pack leaves the stream readable.
    explicit CStreamReaderPackage(const SFileEntry& entry);

    using IStreamReader::Read;
    unsigned int Read(std::string& value) override;
    unsigned int Read(void* data, unsigned int size) override;

    // Seeks are not clamped to the entry; a later read is. A position before the entry's start reads as
    // the end of the entry.
    void SeekRelative(int offset) override;
    void Seek(unsigned int position) override;
    unsigned int Tell() override;
    bool IsEof() override;
    unsigned int GetSize() override { return m_size; }
    const std::string& GetName() override { return m_name; }

private:
    std::string m_name;
    uint32_t m_offset;
    uint32_t m_size;
    std::shared_ptr<CPackageLoader> m_pack;
    // The whole pack file, unscrambled, when the pack keeps it in memory.
    std::shared_ptr<const unsigned char[]> m_kept;
    // Absolute position in the pack file (64-bit, so no seek wraps around).
    int64_t m_position;
};

} // namespace Tovik
