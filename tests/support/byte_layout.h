// Expected bytes of a stored form spelled out value by value, for tests that pin a file layout: each call
// appends one little-endian value, a length-prefixed text or raw bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TovikTest {

class ByteLayout {
public:
    ByteLayout& U8(uint8_t v) { return Raw(&v, 1); }
    ByteLayout& U16(uint16_t v) { return Raw(&v, 2); }
    ByteLayout& U32(uint32_t v) { return Raw(&v, 4); }
    ByteLayout& I32(int32_t v) { return Raw(&v, 4); }
    ByteLayout& F32(float v) { return Raw(&v, 4); }
    // A u32 length, then the characters.
    ByteLayout& Str(const std::string& s)
    {
        U32(uint32_t(s.size()));
        return Raw(s.data(), s.size());
    }
    ByteLayout& Raw(const void* data, size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + size);
        return *this;
    }
    // A block header: tag, version and the block's whole size (header included).
    ByteLayout& Block(uint8_t tag, uint8_t version, uint32_t size) { return U8(tag).U8(version).U32(size); }

    std::vector<unsigned char> bytes;
};

// The first offset where two byte strings differ (the shorter length when one is a prefix of the other),
// or -1 when they are equal: a failure names where a layout went wrong.
inline long FirstDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return long(i);
    return a.size() == b.size() ? -1 : long(n);
}

} // namespace TovikTest
