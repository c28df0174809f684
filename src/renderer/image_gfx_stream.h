// CGfxStream: the graphics layer's read stream over a memory buffer or an engine stream, as the texture
// readers and converters use it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovik {

class IStreamReader;

class CGfxStream {
public:
    // Wraps a stream; with readAll and a non-zero size, reads all of it into memory at once and serves
    // reads from there.
    CGfxStream(std::shared_ptr<IStreamReader> reader, bool readAll);

    // Copies up to count bytes from the current position and advances by the number copied.
    uint32_t Read(void* destination, uint32_t count);
    // Sets the read position; false (position unchanged) for a position past the end.
    bool Seek(uint32_t position);
    uint32_t Tell();
    uint32_t GetSize();
    bool IsOpen() const;

    // The memory buffer of a fully read stream; null when reads go to the wrapped stream.
    const uint8_t* GetData() const { return m_inMemory ? m_bytes.data() : nullptr; }
    uint32_t GetDataSize() const { return m_inMemory ? static_cast<uint32_t>(m_bytes.size()) : 0; }

private:
    std::shared_ptr<IStreamReader> m_reader;
    std::vector<uint8_t> m_bytes;
    bool m_inMemory = false;
    uint32_t m_position = 0;
};

} // namespace Tovik
