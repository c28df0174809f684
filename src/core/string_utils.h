// String and text utilities used across the engine: field-name hashing, number and boolean parsing, the
// clocks, UTF-8 and 16-bit wide conversions, ASCII case mapping and comparison, trimming, splitting,
// joining, text forms, printf-style formatting, hex dumps and the LZ4 block wrappers.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovik {

// ---- ASCII case-insensitive comparison --------------------------------------------------------------

// Compares two zero-terminated texts byte by byte as unsigned bytes, folding only 'A'..'Z' to 'a'..'z';
// returns the folded byte of a minus the folded byte of b at the first difference (0 when equal).
int CompareNoCase(const char* a, const char* b);
int CompareNoCase(const std::string& a, const std::string& b);

// LessNoCase(a, b) is true when CompareNoCase(a, b) < 0. It is a function object, so it both reads as a
// call and serves as the ordering of case-insensitive maps: std::map<std::string, T, LessNoCaseFn>.
struct LessNoCaseFn {
    using is_transparent = void;
    bool operator()(const char* a, const char* b) const { return CompareNoCase(a, b) < 0; }
    bool operator()(const std::string& a, const std::string& b) const { return CompareNoCase(a, b) < 0; }
    bool operator()(const std::string& a, const char* b) const { return CompareNoCase(a.c_str(), b) < 0; }
    bool operator()(const char* a, const std::string& b) const { return CompareNoCase(a, b.c_str()) < 0; }
};
inline constexpr LessNoCaseFn LessNoCase{};

// ---- Hash -------------------------------------------------------------------------------------------

// The hash of field names stored in binary object files. Without caseSensitive, 'a'..'z' hash as 'A'..'Z'.
uint32_t StringHash(const char* text, bool caseSensitive);

// ---- Parsing with a success result (the out value is written only on success) ------------------------

// The first n bytes compare (ASCII case ignored) with "true" or equal "1": true; with "false" or "0":
// false; anything else fails. Comparison stops at the end of the shorter text.
bool ParseBool(const char* text, size_t n, bool& out);
// Hexadecimal: "0x1F" with the zero prefix required, "x1F" without it; every byte of the n after the
// prefix must be a hex digit.
bool ParseHex(const char* text, size_t n, int& out, bool zeroPrefixRequired);
// "0x.." hexadecimal, else decimal (leading blanks, sign, digits); fails only outside the int range.
bool ParseInt(const char* text, size_t n, int& out);
// Decimal floating-point text (C locale); fails only on float overflow or underflow; no number gives 0.
bool ParseFloat(const char* text, size_t n, float& out);

// ---- Clocks -----------------------------------------------------------------------------------------

// Milliseconds since the first call of this function; wraps with the 32-bit counter.
uint32_t GetTickMs();
// Has GetTickMs read the given clock instead (a test's, which it moves on itself); nullptr puts the steady
// clock back.
void SetTickMsSource(uint32_t (*source)());
// The high-resolution counter and its counts per second.
int64_t GetPerformanceCounter();
int64_t GetPerformanceFrequency();

// ---- UTF-8 and wide strings -------------------------------------------------------------------------

// Wide strings hold 16-bit units, as the Win32 wide functions take them. wchar_t is 32 bits on Linux, so
// the engine uses char16_t strings for them.
using WideString = std::u16string;

// Decodes one character at cursor and advances past it. Lead bytes 0xxxxxxx, 110xxxxx, 1110xxxx and
// 11110xxx start sequences of 1 to 4 bytes; any other byte is a character by itself. Following bytes are
// not checked. A sequence cut off by end (or, in the first form, by a zero byte) is taken as its lead
// byte alone, so the decoder never reads past the text; at end itself it returns 0 and stays.
uint32_t DecodeUtf8Char(const char*& cursor);
uint32_t DecodeUtf8Char(const char*& cursor, const char* end);
// Bytes of the UTF-8 sequence that a lead byte starts, by the lead byte alone (1 for any other byte).
inline size_t Utf8LeadLength(unsigned char lead)
{
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}
// Appends the 1- to 4-byte UTF-8 form of a code point.
void EncodeUtf8Char(uint32_t codePoint, std::string& out);

// One 16-bit unit per decoded character; characters above U+FFFF (which do not fit) become U+FFFD.
WideString Utf8ToWide(const std::string& text);
// Each 16-bit unit becomes 1 to 3 bytes; surrogate units are encoded one by one.
std::string WideToUtf8(const WideString& text);
// Copies with only the ASCII letters changed in case; every other byte stays as it is.
std::string ToUpperUtf8(const std::string& text);
std::string ToLowerUtf8(const std::string& text);
std::string ToLowerUtf8(const char* text);
// The characters 1 to 127 of the text, in order.
std::string Utf8ToAscii(const char* text);

// ---- Trimming, splitting, joining -------------------------------------------------------------------

inline constexpr const char* kDefaultTrimSet = " \t\r\n";

std::string TrimLeft(const std::string& text, const char* set = kDefaultTrimSet);
std::string TrimRight(const std::string& text, const char* set = kDefaultTrimSet);
std::string Trim(const std::string& text, const char* set = kDefaultTrimSet);

// Returns the part before the first byte of the delimiter set (the whole text when none) and leaves in
// text what follows that byte. With trim, both are trimmed of " \t\r\n".
std::string SplitFirst(std::string& text, const char* delimiters, bool trim);
// Replaces parts with the parts of text between delimiter bytes; empty parts stay, the empty text (after
// trimming, with trim) gives none.
void SplitString(const std::string& text, const char* delimiters, std::vector<std::string>& parts, bool trim);
// Appends the parts of text between occurrences of c (empty ones too); the empty text appends nothing.
void SplitByChar(std::vector<std::string>& parts, char c, const std::string& text);
// Joins the parts with the separator (none when null) between neighbours; with trim each part is trimmed.
void JoinStrings(const std::vector<std::string>& parts, const char* separator, std::string& out, bool trim);

// ---- Text forms -------------------------------------------------------------------------------------

// "\\\\" becomes one backslash and "\\n" a line feed; every other backslash sequence stays.
void UnescapeString(std::string& text);
std::string BoolToText(bool value);
std::string IntToString(int value);
std::string UIntToString(unsigned int value);
std::string StringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void StringPrintfV(std::string& out, const char* format, va_list args) __attribute__((format(printf, 2, 0)));
// Two upper-case hex digits per byte, high half first.
std::string BytesToHex(const std::string& bytes);
std::string BytesToHex(const void* bytes, size_t size);
// The suffix inserted before the last '.' of the path, or appended when there is none.
std::string InsertBeforeExtension(const std::string& path, const std::string& suffix);

// ---- LZ4 block compression (no header, no size field: the caller keeps both sizes) ------------------

// Sizes of this many bytes and more are refused.
inline constexpr unsigned kLz4SizeLimit = (1u << 28) - 1;

// The worst-case compressed size for a source of sourceSize bytes.
int Lz4CompressBound(unsigned sourceSize);
// Compresses into dest, which must hold Lz4CompressBound(sourceSize) bytes. Returns the compressed size,
// or -1 when sourceSize is kLz4SizeLimit or more or compression fails.
int Lz4Compress(const void* source, void* dest, unsigned sourceSize);
// Decompresses exactly compressedSize bytes into dest, which holds decompressedSize bytes; the block must
// decode to exactly decompressedSize bytes. Returns the number of compressed bytes read (compressedSize),
// or -1 when a size is kLz4SizeLimit or more (the buffers are not touched) or the block is malformed.
int Lz4Decompress(const void* compressed, unsigned compressedSize, void* dest, unsigned decompressedSize);

// ---- Number reading shared by the text forms -------------------------------------------------------

namespace text_detail {
// Reads a decimal integer as the C library's strtoll does (leading blanks, optional sign, digits up to
// the first other byte; no digits give 0), saturating and setting *outOfRange when it does not fit.
long long ReadDecimalInteger(const char* text, bool* outOfRange);
// Reads a floating-point number as the C library's strtod does in the "C" locale, whatever locale the
// process has: leading blanks, sign, decimal or "0x" hexadecimal digits, exponent, "inf" and "nan". No
// number gives 0. *end (when given) receives the first byte after the number (text when none).
// *outOfRange (when given) is set when the value overflows or underflows a double.
double ReadDouble(const char* text, const char** end, bool* outOfRange);
} // namespace text_detail

} // namespace Tovik
