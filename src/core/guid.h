// ZULL_GUID: the 20-byte object identifier written into map, project and save files (a 16-byte system GUID
// followed by a scope word), with its order, its null value and its text form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace Tovik {

struct ZULL_GUID {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // Scope number of the hierarchy that owns the object (only the low byte is used); 0 for identifiers
    // that are created fresh or parsed from text.
    uint32_t scope = 0;

    // A new identifier: 16 bytes from the operating system's GUID generator and scope 0.
    static ZULL_GUID Generate();
};

static_assert(sizeof(ZULL_GUID) == 20, "ZULL_GUID is stored as 20 bytes in files");

// All 20 bytes compared; identifiers that differ only in their scope differ. Inline: a few word compares,
// asked on every reference check and physics step.
inline bool operator==(const ZULL_GUID& a, const ZULL_GUID& b)
{
    return std::memcmp(&a, &b, sizeof(ZULL_GUID)) == 0;
}
inline bool operator!=(const ZULL_GUID& a, const ZULL_GUID& b)
{
    return !(a == b);
}
// Byte-wise unsigned comparison of the 20 bytes in memory order (so data1 orders by its lowest byte first).
bool operator<(const ZULL_GUID& a, const ZULL_GUID& b);

// A well-spread hash of all 20 bytes, for the hash tables keyed by identifier.
std::size_t HashGuid(const ZULL_GUID& guid);

// The all-zero identifier.
const ZULL_GUID& GetNullGuid();

// Text form: eleven decimal numbers joined by ':': data1 as a signed 32-bit number, data2 and data3, then the
// eight data4 bytes. The scope is not part of the text.
std::string FormatGuidText(const ZULL_GUID& guid);
void FormatGuidTextTo(std::string& out, const ZULL_GUID& guid);

// Reads the text form back (numbers read like atoi: leading blanks, an optional sign, no digits give 0).
// A text with fewer than ten ':' separators gives the null identifier; the scope is always 0 and anything
// after the eleventh number is ignored. A null pointer gives the null identifier.
ZULL_GUID ParseGuidText(const char* text);
ZULL_GUID StringToGuid(const std::string& text);

} // namespace Tovik
