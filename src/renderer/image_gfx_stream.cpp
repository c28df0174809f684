// CGfxStream over memory or over an engine stream.
#include "renderer/image_gfx_stream.h"

#include "core/stream.h"

#include <cstring>

namespace Tovik {

// With readAll and a non-empty stream the reader is drained and released, so m_inMemory then
// selects every method's path.
CGfxStream::CGfxStream(std::shared_ptr<IStreamReader> reader, bool readAll) : m_reader(std::move(reader))
{
    if (readAll && m_reader && m_reader->GetSize() != 0) {
        const uint32_t size = m_reader->GetSize();
        m_reader->Seek(0);
        m_bytes.resize(size);
        // Read may deliver fewer bytes than asked; the second resize trims the buffer to what
        // arrived, so GetSize counts only real data.
        m_bytes.resize(m_reader->Read(m_bytes.data(), size));
        m_inMemory = true;
        m_reader.reset();
    }
}

uint32_t CGfxStream::Read(void* destination, uint32_t count)
{
    if (m_inMemory) {
        // This cannot wrap: Seek refuses positions past the end and Read advances by at most what
        // is left.
        const uint32_t left = static_cast<uint32_t>(m_bytes.size()) - m_position;
        const uint32_t take = count < left ? count : left;
        if (take)
            std::memcpy(destination, m_bytes.data() + m_position, take);
        m_position += take;
        return take;
    }
    return m_reader ? m_reader->Read(destination, count) : 0;
}

bool CGfxStream::Seek(uint32_t position)
{
    if (m_inMemory) {
        // The end itself is a valid position; a Read there returns 0.
        if (position > m_bytes.size())
            return false;
        m_position = position;
        return true;
    }
    if (!m_reader)
        return false;
    m_reader->Seek(position);
    // Success is judged by where the wrapped stream actually stands after the seek.
    return m_reader->Tell() == position;
}

uint32_t CGfxStream::Tell()
{
    if (m_inMemory)
        return m_position;
    return m_reader ? m_reader->Tell() : 0;
}

uint32_t CGfxStream::GetSize()
{
    if (m_inMemory)
        return static_cast<uint32_t>(m_bytes.size());
    return m_reader ? m_reader->GetSize() : 0;
}

bool CGfxStream::IsOpen() const
{
    return m_inMemory || m_reader != nullptr;
}

} // namespace Tovik
