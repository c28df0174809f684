// ZULL_GUID: creation from the system GUID generator, order, and the colon-separated text form.
#include "core/guid.h"

#include "platform/log.h"
#include "platform/shell.h"

#include <charconv>
#include <cstring>

namespace Tovik {

namespace {

const ZULL_GUID kNullGuid{};

bool IsAtoiBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads one number the way atoi does (leading blanks, optional sign, decimal digits; no digits give 0).
// Digits beyond the range of 32 bits wrap instead of being undefined; only the low bits are kept anyway.
uint32_t ReadNumber(const char* p)
{
    while (IsAtoiBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    uint32_t value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10u + static_cast<uint32_t>(*p - '0');
        ++p;
    }
    return negative ? 0u - value : value;
}

} // namespace

ZULL_GUID ZULL_GUID::Generate()
{
    ZULL_GUID guid;
    unsigned char bytes[16];
    CreateSystemGuid(bytes);
    // The system GUID's 16 bytes are the first four fields, in memory order.
    std::memcpy(static_cast<void*>(&guid), bytes, sizeof(bytes));
    guid.scope = 0;
    return guid;
}

bool operator<(const ZULL_GUID& a, const ZULL_GUID& b)
{
    return std::memcmp(&a, &b, sizeof(ZULL_GUID)) < 0;
}

std::size_t HashGuid(const ZULL_GUID& guid)
{
    // The first 16 bytes come from the system's GUID generator and are well spread, but identifiers read
    // from files may not be, so all 20 bytes are mixed.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&guid);
    uint64_t a, b;
    uint32_t c;
    std::memcpy(&a, bytes, 8);
    std::memcpy(&b, bytes + 8, 8);
    std::memcpy(&c, bytes + 16, 4);
    uint64_t h = a * 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 29) ^ b) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 32) ^ c) * 0x94D049BB133111EBull;
    return std::size_t(h ^ (h >> 31));
}

const ZULL_GUID& GetNullGuid()
{
    return kNullGuid;
}

void FormatGuidTextTo(std::string& out, const ZULL_GUID& guid)
{
    // Eleven numbers of at most 11 characters each and ten separators, written in decimal as "%i" writes
    // them (std::to_chars: the same digits, without the format parsing of every save).
    const int numbers[11] = {
        static_cast<int32_t>(guid.data1), static_cast<int>(guid.data2),    static_cast<int>(guid.data3),
        static_cast<int>(guid.data4[0]),  static_cast<int>(guid.data4[1]), static_cast<int>(guid.data4[2]),
        static_cast<int>(guid.data4[3]),  static_cast<int>(guid.data4[4]), static_cast<int>(guid.data4[5]),
        static_cast<int>(guid.data4[6]),  static_cast<int>(guid.data4[7])};
    char buffer[160];
    char* cursor = buffer;
    char* const end = buffer + sizeof(buffer);
    for (int i = 0; i < 11; ++i) {
        if (i > 0)
            *cursor++ = ':';
        cursor = std::to_chars(cursor, end, numbers[i]).ptr;
    }
    out.assign(buffer, static_cast<size_t>(cursor - buffer));
}

std::string FormatGuidText(const ZULL_GUID& guid)
{
    std::string text;
    FormatGuidTextTo(text, guid);
    return text;
}

ZULL_GUID ParseGuidText(const char* text)
{
    if (text == nullptr)
        return kNullGuid;
    uint32_t numbers[11];
    const char* cursor = text;
    for (int i = 0; i < 11; ++i) {
        numbers[i] = ReadNumber(cursor);
        if (i == 10)
            break;
        const char* colon = std::strchr(cursor, ':');
        if (colon == nullptr)
            return kNullGuid;
        cursor = colon + 1;
    }
    // A number wider than its field is cut to the field's low bits, as the text form has always been read;
    // content that does so names some other object, so it is worth a warning.
    for (int i = 1; i < 11; ++i) {
        const uint32_t limit = i < 3 ? 0xFFFFu : 0xFFu;
        if (numbers[i] > limit) {
            TOVIK_LOG(nullptr, LOG_WARNING, "ParseGuidText",
                      "identifier \"%s\": its number %d (%u) is wider than its field and is cut to %u", text,
                      i + 1, numbers[i], numbers[i] & limit);
            break;
        }
    }
    ZULL_GUID guid;
    guid.data1 = numbers[0];
    guid.data2 = static_cast<uint16_t>(numbers[1]);
    guid.data3 = static_cast<uint16_t>(numbers[2]);
    for (int i = 0; i < 8; ++i)
        guid.data4[i] = static_cast<uint8_t>(numbers[3 + i]);
    guid.scope = 0;
    return guid;
}

ZULL_GUID StringToGuid(const std::string& text)
{
    return ParseGuidText(text.c_str());
}

} // namespace Tovik
