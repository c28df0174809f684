// String and text utilities: hashing, parsing, clocks, UTF-8, trimming and splitting, text forms,
// formatting, hex dumps and the LZ4 block wrappers.
#include "core/string_utils.h"

#include "core/math_types.h"
#include "platform/log.h"

#include <lz4.h>

#include <atomic>
#include <cfloat>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Tovik {

namespace {

inline unsigned char FoldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

inline unsigned char UpperAscii(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

inline bool InSet(char c, const char* set)
{
    if (set == nullptr || c == '\0')
        return false;
    return std::strchr(set, c) != nullptr;
}

inline int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// strncasecmp/strncmp of at most n bytes, stopping at the end of the shorter text.
bool PrefixEquals(const char* text, const char* word, size_t n, bool ignoreCase)
{
    for (size_t i = 0; i < n; ++i) {
        unsigned char a = static_cast<unsigned char>(text[i]);
        unsigned char b = static_cast<unsigned char>(word[i]);
        if (ignoreCase) {
            a = FoldAscii(a);
            b = FoldAscii(b);
        }
        if (a != b)
            return false;
        if (a == 0)
            return true;
    }
    return true;
}

} // namespace

// ---- vec2 -------------------------------------------------------------------------------------------

vec2& vec2::Normalize()
{
    const float length = Length();
    if (length != 0.0f) {
        const float inverse = 1.0f / length;
        x *= inverse;
        y *= inverse;
    }
    return *this;
}

// ---- Comparison and hash ----------------------------------------------------------------------------

int CompareNoCase(const char* a, const char* b)
{
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b ? b : "");
    // Equal bytes need no folding; most of the bytes compared are equal (sorted names share prefixes).
    for (;; ++pa, ++pb) {
        if (*pa == *pb) {
            if (*pa == 0)
                return 0;
            continue;
        }
        const int ca = FoldAscii(*pa);
        const int cb = FoldAscii(*pb);
        if (ca != cb)
            return ca - cb;
    }
}

int CompareNoCase(const std::string& a, const std::string& b)
{
    return CompareNoCase(a.c_str(), b.c_str());
}

uint32_t StringHash(const char* text, bool caseSensitive)
{
    uint32_t a = 0x3F857D4Au;
    uint32_t b = 0xEEEEEEEEu;
    if (text == nullptr)
        return a;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const uint32_t c = caseSensitive ? *p : UpperAscii(*p);
        a = (a + b) ^ (c - 0x21A4EC00u);
        b = 33u * b + c + a + 3u;
    }
    return a;
}

// ---- Parsing ----------------------------------------------------------------------------------------

bool ParseBool(const char* text, size_t n, bool& out)
{
    if (text == nullptr)
        return false;
    if (PrefixEquals(text, "true", n, true) || PrefixEquals(text, "1", n, false)) {
        out = true;
        return true;
    }
    if (PrefixEquals(text, "false", n, true) || PrefixEquals(text, "0", n, false)) {
        out = false;
        return true;
    }
    return false;
}

bool ParseHex(const char* text, size_t n, int& out, bool zeroPrefixRequired)
{
    if (text == nullptr || n <= 2)
        return false;
    size_t i = 0;
    if (zeroPrefixRequired) {
        if (text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
            return false;
        i = 2;
    } else {
        if (text[0] != 'x' && text[0] != 'X')
            return false;
        i = 1;
    }
    uint32_t value = 0;
    for (; i < n; ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0)
            return false;
        value = value * 16u + static_cast<uint32_t>(digit);
    }
    out = static_cast<int>(value);
    return true;
}

bool ParseInt(const char* text, size_t n, int& out)
{
    if (text == nullptr)
        return false;
    if (ParseHex(text, n, out, true))
        return true;
    bool outOfRange = false;
    const long long value = text_detail::ReadDecimalInteger(text, &outOfRange);
    if (outOfRange || value < INT32_MIN || value > INT32_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}

bool ParseFloat(const char* text, size_t /*n*/, float& out)
{
    if (text == nullptr)
        return false;
    bool outOfRange = false;
    const double value = text_detail::ReadDouble(text, nullptr, &outOfRange);
    if (outOfRange)
        return false;
    const double magnitude = std::fabs(value);
    if (std::isfinite(value) && (magnitude > FLT_MAX || (magnitude != 0.0 && magnitude < FLT_MIN)))
        return false;
    out = static_cast<float>(value);
    return true;
}

// ---- Clocks -----------------------------------------------------------------------------------------

namespace {
std::atomic<uint32_t (*)()> g_tickSource{nullptr};
} // namespace

void SetTickMsSource(uint32_t (*source)())
{
    g_tickSource = source;
}

uint32_t GetTickMs()
{
    if (uint32_t(*source)() = g_tickSource.load())
        return source();
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return static_cast<uint32_t>(static_cast<uint64_t>(elapsed.count()));
}

int64_t GetPerformanceCounter()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

int64_t GetPerformanceFrequency()
{
    return 1000000000;
}

// ---- UTF-8 ------------------------------------------------------------------------------------------

uint32_t DecodeUtf8Char(const char*& cursor, const char* end)
{
    if (end != nullptr && cursor >= end)
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(cursor);
    const unsigned char b0 = p[0];
    size_t length = 1;
    uint32_t value = b0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        value = b0 & 0x1Fu;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        value = b0 & 0x0Fu;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        value = b0 & 0x07u;
    }
    if (length > 1) {
        // A sequence cut off by the end (or by a terminating zero when no end is given) is read as its
        // lead byte alone.
        bool complete = true;
        for (size_t i = 1; i < length; ++i) {
            if ((end != nullptr && cursor + i >= end) || (end == nullptr && p[i] == 0)) {
                complete = false;
                break;
            }
        }
        if (!complete) {
            cursor += 1;
            return b0;
        }
        for (size_t i = 1; i < length; ++i)
            value = (value << 6) | (p[i] & 0x3Fu);
    }
    cursor += length;
    return value;
}

uint32_t DecodeUtf8Char(const char*& cursor)
{
    return DecodeUtf8Char(cursor, nullptr);
}

void EncodeUtf8Char(uint32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp <= 0xFFFF) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | ((cp >> 18) & 0x07)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

WideString Utf8ToWide(const std::string& text)
{
    WideString result;
    result.reserve(text.size());
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const uint32_t cp = DecodeUtf8Char(p, end);
        result.push_back(cp <= 0xFFFF ? static_cast<char16_t>(cp) : u'\uFFFD');
    }
    return result;
}

std::string WideToUtf8(const WideString& text)
{
    std::string result;
    result.reserve(text.size());
    for (char16_t unit : text)
        EncodeUtf8Char(static_cast<uint32_t>(unit), result);
    return result;
}

// Only ASCII letters change case, so mapping bytes gives the same text as decoding, mapping and encoding
// every character, and leaves bytes that are not valid UTF-8 untouched.
std::string ToUpperUtf8(const std::string& text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(UpperAscii(static_cast<unsigned char>(c)));
    return result;
}

std::string ToLowerUtf8(const std::string& text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(FoldAscii(static_cast<unsigned char>(c)));
    return result;
}

std::string ToLowerUtf8(const char* text)
{
    return ToLowerUtf8(std::string(text ? text : ""));
}

std::string Utf8ToAscii(const char* text)
{
    std::string result;
    if (text == nullptr)
        return result;
    const char* p = text;
    while (*p != '\0') {
        const uint32_t cp = DecodeUtf8Char(p);
        if (cp >= 1 && cp <= 127)
            result.push_back(static_cast<char>(cp));
    }
    return result;
}

// ---- Trimming, splitting, joining -------------------------------------------------------------------

std::string TrimLeft(const std::string& text, const char* set)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (!InSet(text[i], set))
            return text.substr(i);
    }
    return std::string();
}

std::string TrimRight(const std::string& text, const char* set)
{
    for (size_t i = text.size(); i > 0; --i) {
        if (!InSet(text[i - 1], set))
            return text.substr(0, i);
    }
    return std::string();
}

std::string Trim(const std::string& text, const char* set)
{
    return TrimLeft(TrimRight(text, set), set);
}

namespace {

size_t FindDelimiter(const std::string& text, const char* delimiters)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (InSet(text[i], delimiters))
            return i;
    }
    return std::string::npos;
}

} // namespace

std::string SplitFirst(std::string& text, const char* delimiters, bool trim)
{
    const size_t p = FindDelimiter(text, delimiters);
    std::string head;
    if (p == std::string::npos) {
        head.swap(text);
        text.clear();
    } else {
        head = text.substr(0, p);
        text.erase(0, p + 1);
    }
    if (trim) {
        head = Trim(head);
        text = Trim(text);
    }
    return head;
}

void SplitString(const std::string& text, const char* delimiters, std::vector<std::string>& parts, bool trim)
{
    parts.clear();
    std::string rest = trim ? Trim(text) : text;
    if (rest.empty())
        return;
    while (!rest.empty() && FindDelimiter(rest, delimiters) != std::string::npos)
        parts.push_back(SplitFirst(rest, delimiters, trim));
    parts.push_back(rest);
}

void SplitByChar(std::vector<std::string>& parts, char c, const std::string& text)
{
    if (text.empty())
        return;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == c) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
}

void JoinStrings(const std::vector<std::string>& parts, const char* separator, std::string& out, bool trim)
{
    out.clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0 && separator != nullptr)
            out += separator;
        out += trim ? Trim(parts[i]) : parts[i];
    }
}

// ---- Text forms -------------------------------------------------------------------------------------

void UnescapeString(std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            if (text[i + 1] == '\\') {
                result.push_back('\\');
                ++i;
                continue;
            }
            if (text[i + 1] == 'n') {
                result.push_back('\n');
                ++i;
                continue;
            }
        }
        result.push_back(text[i]);
    }
    text.swap(result);
}

std::string BoolToText(bool value)
{
    return value ? "true" : "false";
}

std::string IntToString(int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    return buffer;
}

std::string UIntToString(unsigned int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%u", value);
    return buffer;
}

void StringPrintfV(std::string& out, const char* format, va_list args)
{
    // A result that fits the stack buffer costs no allocation; a longer one is measured and formatted
    // again into a string of exactly its size.
    char buffer[1024];
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    if (length < 0) {
        out.clear();
        return;
    }
    if (static_cast<size_t>(length) < sizeof(buffer)) {
        out.assign(buffer, static_cast<size_t>(length));
        return;
    }
    std::string result(static_cast<size_t>(length), '\0');
    va_copy(copy, args);
    std::vsnprintf(result.data(), result.size() + 1, format, copy);
    va_end(copy);
    out.swap(result);
}

std::string StringPrintf(const char* format, ...)
{
    std::string result;
    va_list args;
    va_start(args, format);
    StringPrintfV(result, format, args);
    va_end(args);
    return result;
}

std::string BytesToHex(const void* bytes, size_t size)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(size * 2);
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) {
        result.push_back(kDigits[p[i] >> 4]);
        result.push_back(kDigits[p[i] & 0x0F]);
    }
    return result;
}

std::string BytesToHex(const std::string& bytes)
{
    return BytesToHex(bytes.data(), bytes.size());
}

std::string InsertBeforeExtension(const std::string& path, const std::string& suffix)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

// ---- Number reading ---------------------------------------------------------------------------------

namespace text_detail {

namespace {

// The blanks that the C library's number readers skip in the "C" locale.
inline bool IsCBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A number text that does not fit a double: the wider type gives the C library's infinity or its tiny
// (or zero) result; beyond even that, the sign of the exponent tells overflow from underflow.
double ReadOutOfRange(const char* first, const char* last, std::chars_format format, const char* stop)
{
    long double wide = 0;
    const auto result = std::from_chars(first, last, wide, format);
    if (result.ec == std::errc())
        return std::fabs(wide) > DBL_MAX ? HUGE_VAL : static_cast<double>(wide);
    const char exponentMark = format == std::chars_format::hex ? 'p' : 'e';
    for (const char* q = first; q < stop; ++q) {
        if ((*q | 0x20) == exponentMark)
            return q[1] == '-' ? 0.0 : HUGE_VAL;
    }
    return HUGE_VAL;
}

// Passes over leading blanks and one sign; *negative tells whether the sign was a minus.
const char* SkipBlanksAndSign(const char* p, bool* negative)
{
    while (IsCBlank(*p))
        ++p;
    *negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    return p;
}

} // namespace

long long ReadDecimalInteger(const char* text, bool* outOfRange)
{
    if (outOfRange)
        *outOfRange = false;
    if (text == nullptr)
        return 0;
    bool negative = false;
    const char* p = SkipBlanksAndSign(text, &negative);
    // Accumulate as a negative number so that the most negative value fits.
    long long value = 0;
    bool overflow = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const int digit = *p - '0';
        if (!overflow) {
            if (value < (LLONG_MIN + digit) / 10)
                overflow = true;
            else
                value = value * 10 - digit;
        }
    }
    if (!negative) {
        if (value == LLONG_MIN)
            overflow = true;
        else
            value = -value;
    }
    if (overflow) {
        if (outOfRange)
            *outOfRange = true;
        return negative ? LLONG_MIN : LLONG_MAX;
    }
    return value;
}

double ReadDouble(const char* text, const char** end, bool* outOfRange)
{
    if (outOfRange)
        *outOfRange = false;
    if (end)
        *end = text;
    if (text == nullptr)
        return 0.0;
    bool negative = false;
    const char* p = SkipBlanksAndSign(text, &negative);
    const char* last = p + std::strlen(p);
    double value = 0.0;
    const char* stop = nullptr;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
        (HexDigitValue(p[2]) >= 0 || (p[2] == '.' && HexDigitValue(p[3]) >= 0))) {
        auto result = std::from_chars(p + 2, last, value, std::chars_format::hex);
        if (result.ec == std::errc::result_out_of_range) {
            value = ReadOutOfRange(p + 2, last, std::chars_format::hex, result.ptr);
            if (outOfRange)
                *outOfRange = true;
        }
        stop = result.ptr;
    } else if ((*p >= '0' && *p <= '9') || *p == '.' || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N') {
        auto result = std::from_chars(p, last, value, std::chars_format::general);
        if (result.ec == std::errc::invalid_argument)
            return 0.0;
        if (result.ec == std::errc::result_out_of_range) {
            // Too large or too small for a double: the wider type gives the C library's infinity or its
            // tiny (or zero) result.
            value = ReadOutOfRange(p, last, std::chars_format::general, result.ptr);
            if (outOfRange)
                *outOfRange = true;
        }
        stop = result.ptr;
    } else {
        return 0.0;
    }
    if (end)
        *end = stop;
    return negative ? -value : value;
}

} // namespace text_detail

// ---- LZ4 --------------------------------------------------------------------------------------------

int Lz4CompressBound(unsigned sourceSize)
{
    if (sourceSize >= kLz4SizeLimit)
        return -1;
    return LZ4_compressBound(static_cast<int>(sourceSize));
}

int Lz4Compress(const void* source, void* dest, unsigned sourceSize)
{
    if (sourceSize >= kLz4SizeLimit || source == nullptr || dest == nullptr)
        return -1;
    const int capacity = LZ4_compressBound(static_cast<int>(sourceSize));
    const int written = LZ4_compress_default(static_cast<const char*>(source), static_cast<char*>(dest),
                                             static_cast<int>(sourceSize), capacity);
    if (written <= 0) {
        TOVIK_LOG(nullptr, LOG_ERROR, "Lz4Compress", "LZ4 compression of %u bytes failed", sourceSize);
        return -1;
    }
    return written;
}

int Lz4Decompress(const void* compressed, unsigned compressedSize, void* dest, unsigned decompressedSize)
{
    static const unsigned kCompressedLimit = static_cast<unsigned>(LZ4_compressBound(kLz4SizeLimit - 1));
    if (decompressedSize >= kLz4SizeLimit || compressedSize > kCompressedLimit) {
        TOVIK_LOG(nullptr, LOG_ERROR, "Lz4Decompress", "refused sizes: %u compressed, %u decompressed",
                  compressedSize, decompressedSize);
        return -1;
    }
    if (compressed == nullptr || dest == nullptr || compressedSize == 0)
        return -1;
    // The bounded decoder reads exactly compressedSize bytes and writes at most decompressedSize bytes,
    // so a damaged block can neither read nor write outside the buffers.
    const int written =
        LZ4_decompress_safe(static_cast<const char*>(compressed), static_cast<char*>(dest),
                            static_cast<int>(compressedSize), static_cast<int>(decompressedSize));
    if (written < 0 || static_cast<unsigned>(written) != decompressedSize) {
        TOVIK_LOG(nullptr, LOG_ERROR, "Lz4Decompress",
                  "malformed LZ4 block: %u compressed bytes gave %d of %u expected bytes", compressedSize,
                  written, decompressedSize);
        return -1;
    }
    return static_cast<int>(compressedSize);
}

} // namespace Tovik
