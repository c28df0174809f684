// Streams over bytes in memory: a reader over its own copy, over a caller's vector or over shared bytes read
// in place, and a writer that appends to its own vector or to a caller's one.
#pragma once

#include "core/stream.h"

#include <cstring>
#include <memory>
#include <vector>

namespace Tovik {

class CMemoryStreamReader final : public IStreamReader {
public:
    // Reads the caller's vector in place; the vector must outlive the stream, and bytes appended to it
    // later become readable. The name is copied when given.
    CMemoryStreamReader(const std::vector<unsigned char>& source, const char* name);
    // Reads a copy of count bytes from data.
    CMemoryStreamReader(const void* data, unsigned int count, const char* name);
    // Reads up to count bytes from the source's current position into the stream's own bytes.
    CMemoryStreamReader(IStreamReader& source, unsigned int count);
    // Reads count bytes at data in place, with no copy; owner keeps them alive as long as the stream
    // (it may be empty when the caller's bytes outlive the stream). The name is copied when given.
    CMemoryStreamReader(std::shared_ptr<const void> owner, const void* data, unsigned int count,
                        const char* name);

    CMemoryStreamReader(const CMemoryStreamReader&) = delete;
    CMemoryStreamReader& operator=(const CMemoryStreamReader&) = delete;

    using IStreamReader::Read;
    unsigned int Read(void* data, unsigned int size) override;
    // The typed reads copy straight from the vector (a map load reads several values for every object);
    // a value cut short takes the general read, which logs it.
    unsigned int Read(unsigned int& value) override { return ReadWhole(value); }
    unsigned int Read(unsigned short& value) override { return ReadWhole(value); }
    unsigned int Read(char& value) override { return ReadWhole(value); }
    unsigned int Read(unsigned char& value) override { return ReadWhole(value); }
    unsigned int Read(double& value) override { return ReadWhole(value); }
    unsigned int Read(float& value) override { return ReadWhole(value); }
    unsigned int Read(int& value) override { return ReadWhole(value); }
    unsigned int Read(bool& value) override;
    // Both seeks stop at the end of the vector; a relative target before the start wraps past the end.
    void SeekRelative(int offset) override;
    void Seek(unsigned int position) override
    {
        const unsigned int total = Size();
        m_position = position < total ? position : total;
    }
    unsigned int Tell() override { return m_position; }
    bool IsEof() override { return m_position == Size(); }
    unsigned int GetSize() override { return Size(); }
    const std::string& GetName() override { return m_name; }

    // For parsers that read the bytes in place (a block reader reads several values for every object of
    // a map): the next `size` bytes when that many lie before `limit` and before the end, and the read
    // position moves past them; null, and the position stays, when fewer remain.
    const unsigned char* Take(unsigned int size, unsigned int limit)
    {
        const unsigned int total = Size();
        const unsigned int end = limit < total ? limit : total;
        if (m_position > end || end - m_position < size)
            return nullptr;
        const unsigned char* bytes = (m_source ? m_source->data() : m_bytes) + m_position;
        m_position += size;
        return bytes;
    }

private:
    unsigned int Size() const
    {
        if (!m_source)
            return m_byteCount;
        const std::size_t size = m_source->size();
        return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned int>(size);
    }
    template <class T> unsigned int ReadWhole(T& value)
    {
        if (m_position < m_byteCount && m_byteCount - m_position >= sizeof(T)) {
            std::memcpy(&value, m_bytes + m_position, sizeof(T));
            m_position += sizeof(T);
            return sizeof(T);
        }
        return IStreamReader::Read(value);
    }

    // A caller's vector, read as it grows, through the general read. Otherwise m_bytes is read, the
    // stream's own copy or bytes read in place and kept alive by m_owner, and the inlined reads take it
    // straight (over a vector they find it empty and take the general read).
    const std::vector<unsigned char>* m_source = nullptr;
    std::unique_ptr<unsigned char[]> m_ownBytes;
    std::shared_ptr<const void> m_owner;
    const unsigned char* m_bytes = nullptr;
    unsigned int m_byteCount = 0;
    unsigned int m_position = 0;
    std::string m_name;
};

class CMemoryStreamWriter final : public IStreamWriter {
public:
    // Writes into the stream's own vector.
    CMemoryStreamWriter();
    // Appends to the caller's vector, after the bytes it already holds; the vector must outlive the stream.
    explicit CMemoryStreamWriter(std::vector<unsigned char>& target);

    CMemoryStreamWriter(const CMemoryStreamWriter&) = delete;
    CMemoryStreamWriter& operator=(const CMemoryStreamWriter&) = delete;

    using IStreamWriter::Write;
    unsigned int Write(const void* data, unsigned int size) override;
    // The typed writes append straight to the vector (a map save writes several values for every object).
    unsigned int Write(const std::string& value) override;
    unsigned int Write(double value) override { return AppendValue(value); }
    unsigned int Write(float value) override { return AppendValue(value); }
    unsigned int Write(unsigned char value) override { return AppendValue(value); }
    unsigned int Write(unsigned short value) override { return AppendValue(value); }
    unsigned int Write(unsigned int value) override { return AppendValue(value); }
    unsigned int Write(int value) override { return AppendValue(value); }
    unsigned int Write(bool value) override { return AppendValue(static_cast<unsigned char>(value ? 1 : 0)); }
    // The size of the vector, so bytes that were in a caller's vector count as written.
    unsigned int Tell() override { return static_cast<unsigned int>(m_target->size()); }
    // Overwrites bytes written earlier; a range past the bytes written so far is refused (returns 0).
    unsigned int WriteAt(const void* data, unsigned int size, unsigned int position) override;

    // The same as the raw Write.
    unsigned int Append(const void* data, unsigned int size) { return Write(data, size); }

    // Exchanges the bytes written so far with `bytes`: a writer that lays out many small values in place (a
    // block writer writes several for every object of a map) takes them, appends, and gives them back.
    void ExchangeData(std::vector<unsigned char>& bytes) { m_target->swap(bytes); }

    // The bytes written so far (the caller's vector when one was given).
    const std::vector<unsigned char>& GetData() const { return *m_target; }

private:
    // Makes room for `size` more bytes: the first growth takes a few kilobytes at once, later ones double.
    void Reserve(std::size_t size)
    {
        std::vector<unsigned char>& target = *m_target;
        if (target.capacity() - target.size() < size)
            Grow(size);
    }
    void Grow(std::size_t size);
    template <class T> unsigned int AppendValue(T value)
    {
        Reserve(sizeof(T));
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char byte : bytes)
            m_target->push_back(byte);
        return sizeof(T);
    }

    std::vector<unsigned char> m_ownBytes;
    std::vector<unsigned char>* m_target;
};

} // namespace Tovik
