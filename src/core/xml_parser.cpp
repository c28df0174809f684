// The in-place XML tokenizer, its attribute map, the pull cursor over its tokens and the parser factory.
#include "core/mistake_text.h"
#include "core/stream.h"
#include "core/string_utils.h"
#include "core/xml.h"
#include "platform/log.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tovik {
namespace {

// The largest document the tokenizer takes into memory (1 GiB); a bigger count marks a damaged length.
constexpr unsigned kMaxXmlDocumentSize = 0x40000000u;
// Zero bytes kept after the document in the buffer (at least one block of the scans).
constexpr std::size_t kPadding = 16;

inline bool IsXmlBlank(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

inline char* FindByte(char* from, char* end, char c)
{
    return static_cast<char*>(std::memchr(from, c, static_cast<std::size_t>(end - from)));
}

// The first place at or after from where the three bytes of close begin, or nullptr.
char* FindSequence(char* from, char* end, const char (&close)[4])
{
    for (char* p = from; end - p >= 3; ++p) {
        p = FindByte(p, end - 2, close[0]);
        if (!p)
            return nullptr;
        if (p[1] == close[1] && p[2] == close[2])
            return p;
    }
    return nullptr;
}

// Whether "<!DOCTYPE" stands at bang, the '!' of a markup start.
bool IsDoctypeAt(const char* bang, const char* end)
{
    static const char kDoctype[] = "!DOCTYPE";
    const std::size_t length = sizeof(kDoctype) - 1;
    return static_cast<std::size_t>(end - bang) >= length && std::memcmp(bang, kDoctype, length) == 0;
}

// The '>' that ends a document-type declaration whose name follows from, skipping an internal subset in
// brackets, quoted literals and comments; nullptr when the document ends first.
char* SkipDoctype(char* from, char* end)
{
    int depth = 0;
    for (char* p = from; p < end; ++p) {
        const char c = *p;
        if (c == '<' && end - p >= 4 && p[1] == '!' && p[2] == '-' && p[3] == '-') {
            // A comment in the internal subset may hold quotes and brackets of its own.
            p = FindSequence(p + 4, end, "-->");
            if (!p)
                return nullptr;
            p += 2;
        } else if (c == '"' || c == '\'') {
            p = FindByte(p + 1, end, c);
            if (!p)
                return nullptr;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            depth = depth > 0 ? depth - 1 : 0;
        } else if (c == '>' && depth == 0) {
            return p;
        }
    }
    return nullptr;
}

// The scans below test a block of bytes at a time: sixteen with SSE2, else eight in a 64-bit word. The
// buffer holds kPadding zero bytes after the document, so a block that starts at or before its end stays
// inside the buffer, and every scan stops at those zero bytes at the latest. A test marks the lanes (bytes)
// of the block that match; tests are joined with '|', and Bits gives a mask with one bit for each marked
// byte. Only the mask's lowest byte is exact, which is all the scans use.
#if defined(__SSE2__)
class CByteBlock {
public:
    struct Lanes {
        __m128i marks;
        friend Lanes operator|(Lanes a, Lanes b) { return {_mm_or_si128(a.marks, b.marks)}; }
    };
    using Mask = unsigned;
    static constexpr std::ptrdiff_t kSize = 16;

    explicit CByteBlock(const char* p) : m_bytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))) {}
    Lanes Equal(char c) const { return {_mm_cmpeq_epi8(m_bytes, _mm_set1_epi8(c))}; }
    // Bytes up to 0x20 (blanks and zero bytes).
    Lanes Blank() const { return {_mm_cmpeq_epi8(_mm_min_epu8(m_bytes, _mm_set1_epi8(0x20)), m_bytes)}; }
    static Mask Bits(Lanes lanes) { return static_cast<Mask>(_mm_movemask_epi8(lanes.marks)); }
    // Whether every byte of the block is below 0x80.
    bool AllAscii() const { return _mm_movemask_epi8(m_bytes) == 0; }
    static int First(Mask mask) { return __builtin_ctz(mask); }

private:
    __m128i m_bytes;
};
#else
class CByteBlock {
public:
    // The high bit of each marked byte.
    using Lanes = std::uint64_t;
    using Mask = std::uint64_t;
    static constexpr std::ptrdiff_t kSize = 8;

    explicit CByteBlock(const char* p) { std::memcpy(&m_bytes, p, 8); }
    Lanes Equal(char c) const { return Zero(m_bytes ^ (kOnes * static_cast<unsigned char>(c))); }
    // Bytes up to 0x20 (blanks and zero bytes).
    Lanes Blank() const { return (m_bytes - kOnes * 0x21) & ~m_bytes & kHighs; }
    static Mask Bits(Lanes lanes) { return lanes; }
    // Whether every byte of the block is below 0x80.
    bool AllAscii() const { return (m_bytes & kHighs) == 0; }
    static int First(Mask mask) { return __builtin_ctzll(mask) >> 3; }

private:
    static constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    static constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    static Lanes Zero(std::uint64_t v) { return (v - kOnes) & ~v & kHighs; }

    std::uint64_t m_bytes;
};
#endif

// The first byte at or after p whose lane match(block) marks.
template <class Match> inline char* ScanBlocks(char* p, Match&& match)
{
    for (;; p += CByteBlock::kSize) {
        const CByteBlock block(p);
        if (const CByteBlock::Mask m = CByteBlock::Bits(match(block)))
            return p + CByteBlock::First(m);
    }
}

// The number of line feeds in [from, to). The blocks have a fixed length, so the compiler turns their
// loop into vector compares.
unsigned CountLineFeeds(const char* from, const char* to)
{
    constexpr std::ptrdiff_t kBlock = 64;
    unsigned count = 0;
    const char* p = from;
    for (; to - p >= kBlock; p += kBlock) {
        unsigned char inBlock = 0;
        for (std::ptrdiff_t i = 0; i < kBlock; ++i)
            inBlock = static_cast<unsigned char>(inBlock + (p[i] == '\n'));
        count += inBlock;
    }
    for (; p < to; ++p)
        count += *p == '\n';
    return count;
}

// Whether [from, to) holds blanks only.
bool AllBlank(const char* from, const char* to)
{
    for (const char* p = from; p < to; ++p)
        if (!IsXmlBlank(*p))
            return false;
    return true;
}

// Whether c may begin an element name: a tag "<c" that is not an end tag, a declaration or markup.
inline bool IsNameStart(char c)
{
    return !IsXmlBlank(c) && c != '/' && c != '!' && c != '?' && c != '<' && c != '>' && c != '=';
}

// The length of a closing tag's name without the blanks allowed before its '>'.
std::size_t TrimmedLength(const char* name, const char* end)
{
    while (end > name && IsXmlBlank(end[-1]))
        --end;
    return static_cast<std::size_t>(end - name);
}

// When the bytes at p begin with the name of the given length: the first byte after it and the blanks
// that follow (up to end), else nullptr. Both texts lie in the document buffer, the name before end.
inline char* AfterName(char* p, const char* name, std::size_t length, const char* end)
{
    if (static_cast<std::size_t>(end - p) < length)
        return nullptr;
    // Eight bytes at a time; the last word may reach up to seven bytes past the end, into the padding.
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t a, b;
        std::memcpy(&a, p + i, 8);
        std::memcpy(&b, name + i, 8);
        if (a != b)
            return nullptr;
    }
    if (const std::size_t rest = length - i) {
        std::uint64_t a, b;
        std::memcpy(&a, p + i, 8);
        std::memcpy(&b, name + i, 8);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        const std::uint64_t used = ~std::uint64_t{0} >> (64 - 8 * rest);
#else
        const std::uint64_t used = ~std::uint64_t{0} << (64 - 8 * rest);
#endif
        if ((a ^ b) & used)
            return nullptr;
    }
    p += length;
    while (p < end && IsXmlBlank(*p))
        ++p;
    return p;
}

// The first byte at or after p that is a blank, '/' or '>' (an element name's end).
inline char* ScanName(char* p)
{
    return ScanBlocks(p, [](const CByteBlock& b) { return b.Blank() | b.Equal('/') | b.Equal('>'); });
}

// The first byte at or after p that is a blank or '=' (an attribute name's end).
inline char* ScanAttributeName(char* p)
{
    return ScanBlocks(p, [](const CByteBlock& b) { return b.Blank() | b.Equal('='); });
}

// The first byte at or after p that ends an attribute name (a blank or '=') or may not stand in one ('<',
// '>', '/' and the quotes).
inline char* ScanAttributeNameOrStray(char* p)
{
    return ScanBlocks(p, [](const CByteBlock& b) {
        return b.Blank() | b.Equal('=') | b.Equal('<') | b.Equal('>') | b.Equal('/') | b.Equal('"') |
               b.Equal('\'');
    });
}

// The same for a byte that is usually near: the first bytes are tried in place before the library search;
// end may lie anywhere up to the end of the document.
inline char* FindNearByte(char* from, char* end, char c)
{
    char* p = from;
    for (int i = 0; i < 32 / CByteBlock::kSize && p < end; ++i, p += CByteBlock::kSize) {
        if (const CByteBlock::Mask m = CByteBlock::Bits(CByteBlock(p).Equal(c))) {
            char* found = p + CByteBlock::First(m);
            return found < end ? found : nullptr;
        }
    }
    return p < end ? FindByte(p, end, c) : nullptr;
}

// Finds the closing byte c of a text or value; sets amp when an '&' lies before it. A zero byte inside
// the document is passed over; the zero bytes after it end the scan.
inline char* FindEndOrAmpersand(char* p, char* end, char c, bool& amp)
{
    for (;;) {
        p = ScanBlocks(p, [c](const CByteBlock& b) { return b.Equal(0) | b.Equal(c) | b.Equal('&'); });
        const char b = *p;
        if (b == c)
            return p;
        if (b == '&') {
            amp = true;
            return FindByte(p, end, c);
        }
        if (p == end)
            return nullptr;
        ++p; // a zero byte inside the document
    }
}

// Writes the UTF-8 form of a code point; returns the bytes written (1 to 4).
int EncodeUtf8(unsigned cp, char* out)
{
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

// Reads a numeric character reference "&#NN;" or "&#xHH;" starting at in (on the '&'). On success writes
// its UTF-8 bytes to out and returns the length of the reference; 0 when it is not a valid reference.
std::size_t DecodeNumericReference(const char* in, const char* end, char* out, int& written)
{
    const char* p = in + 2;
    bool hex = false;
    if (p < end && *p == 'x') {
        hex = true;
        ++p;
    }
    const char* digits = p;
    unsigned cp = 0;
    for (; p < end && *p != ';'; ++p) {
        unsigned d;
        const char c = *p;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else
            return 0;
        cp = cp * (hex ? 16u : 10u) + d;
        if (cp > 0x10FFFF)
            return 0;
    }
    if (p == end || p == digits)
        return 0;
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    written = EncodeUtf8(cp, out);
    return static_cast<std::size_t>(p + 1 - in);
}

// Decodes the five standard entities and numeric references of [begin, end) in place and returns the new
// end. Any other '&' sequence stays as it stands. The decoded form is never longer than the encoded one.
// Before the first reference that stands for a line feed is written, beforeNewFeed(out, in) is called
// with the decoded end so far and the rest still encoded: the line count of the bytes changes there.
template <class OnNewFeed> char* DecodeEntities(char* begin, char* end, OnNewFeed&& beforeNewFeed)
{
    bool newFeed = false;
    char* in = FindByte(begin, end, '&');
    if (!in)
        return end;
    char* out = in;
    // in stands on an '&': one reference is decoded (or the '&' kept), then the run up to the next '&'
    // is moved down as a whole.
    struct Entity {
        const char* text;
        std::size_t length;
        char value;
    };
    static const Entity kLt = {"&lt;", 4, '<'}, kGt = {"&gt;", 4, '>'}, kAmp = {"&amp;", 5, '&'},
                        kApos = {"&apos;", 6, '\''}, kQuot = {"&quot;", 6, '"'};
    while (in) {
        const std::size_t left = static_cast<std::size_t>(end - in);
        // The byte after the '&' names the one entity it may begin.
        const Entity* entity = nullptr;
        switch (in[1]) {
        case 'l':
            entity = &kLt;
            break;
        case 'g':
            entity = &kGt;
            break;
        case 'a':
            entity = in[2] == 'm' ? &kAmp : &kApos;
            break;
        case 'q':
            entity = &kQuot;
            break;
        default:
            break;
        }
        std::size_t used = 0;
        if (entity) {
            // Its first two bytes are known; a name is a few bytes long.
            bool same = left >= entity->length;
            for (std::size_t i = 2; same && i < entity->length; ++i)
                same = in[i] == entity->text[i];
            if (same) {
                *out++ = entity->value;
                used = entity->length;
            }
        } else if (in[1] == '#' && left >= 4) {
            char bytes[4];
            int written = 0;
            used = DecodeNumericReference(in, end, bytes, written);
            if (used) {
                if (bytes[0] == '\n' && !newFeed) {
                    newFeed = true;
                    beforeNewFeed(out, in);
                }
                std::memcpy(out, bytes, static_cast<std::size_t>(written));
                out += written;
            }
        }
        if (used) {
            in += used;
        } else {
            *out++ = *in++;
        }
        char* next = FindByte(in, end, '&');
        const std::size_t run = static_cast<std::size_t>((next ? next : end) - in);
        std::memmove(out, in, run);
        out += run;
        in = next;
    }
    return out;
}

// The name of the encoding a byte-order mark or the zero bytes of a wide first '<' show, for the
// encodings this reader does not take; nullptr for UTF-8 (with or without its mark) and anything else.
const char* WideEncodingOf(const char* bytes, unsigned size)
{
    auto at = [&](unsigned i) { return i < size ? static_cast<unsigned char>(bytes[i]) : 0x100u; };
    if (at(0) == 0xFF && at(1) == 0xFE)
        return at(2) == 0 && at(3) == 0 ? "UTF-32 (little-endian)" : "UTF-16 (little-endian)";
    if (at(0) == 0xFE && at(1) == 0xFF)
        return "UTF-16 (big-endian)";
    if (at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF)
        return "UTF-32 (big-endian)";
    if (at(0) == '<' && at(1) == 0)
        return at(2) == 0 ? "UTF-32 (little-endian)" : "UTF-16 (little-endian)";
    if (at(0) == 0 && at(1) == '<')
        return "UTF-16 (big-endian)";
    return nullptr;
}

// The encoding the document's declaration names (`<?xml ... encoding="X"?>` at its start, after a UTF-8
// byte-order mark), or an empty view when it names none.
std::string_view DeclaredEncoding(const char* bytes, unsigned size)
{
    std::string_view text(bytes, size);
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    // The declaration is "<?xml" and a space; another instruction ("<?xml-stylesheet ...?>") may come first
    // in a document that has none.
    if (text.substr(0, 5) != "<?xml" || text.size() < 6 ||
        std::string_view(" \t\r\n").find(text[5]) == std::string_view::npos)
        return {};
    text = text.substr(0, text.find("?>"));
    const size_t key = text.find("encoding");
    if (key == std::string_view::npos)
        return {};
    size_t at = text.find_first_of("\"'", key);
    if (at == std::string_view::npos)
        return {};
    const size_t end = text.find(text[at], at + 1);
    return end == std::string_view::npos ? std::string_view() : text.substr(at + 1, end - at - 1);
}

enum class EDeclared { Utf8, Latin1, Other };

// Finds the first byte that does not belong to a well-formed UTF-8 sequence (an overlong form, a surrogate or
// a code point past U+10FFFF is not well formed), fed the document as it is read, so that the bytes it looks
// at are still in the cache.
class CUtf8Check {
public:
    static constexpr unsigned kNone = ~0u;

    // Checks the bytes up to end of the buffer; more: bytes follow, so a sequence that end cuts is checked
    // once they are there.
    void Feed(const char* buffer, unsigned end, bool more)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(buffer);
        while (m_at < end && m_bad == kNone) {
            // Runs of plain ASCII, the most of any map, are passed over a block at a time.
            constexpr unsigned kBlock = unsigned(CByteBlock::kSize);
            while (end - m_at >= kBlock && CByteBlock(buffer + m_at).AllAscii())
                m_at += kBlock;
            if (m_at >= end)
                break;
            const unsigned char c = p[m_at];
            if (c < 0x80) {
                ++m_at;
                continue;
            }
            unsigned length = 0;
            unsigned char low = 0x80, high = 0xBF; // the range of the second byte
            if (c >= 0xC2 && c <= 0xDF) {
                length = 2;
            } else if (c >= 0xE0 && c <= 0xEF) {
                length = 3;
                low = c == 0xE0 ? 0xA0 : 0x80;
                high = c == 0xED ? 0x9F : 0xBF;
            } else if (c >= 0xF0 && c <= 0xF4) {
                length = 4;
                low = c == 0xF0 ? 0x90 : 0x80;
                high = c == 0xF4 ? 0x8F : 0xBF;
            } else {
                m_bad = m_at;
                break;
            }
            if (end - m_at < length) {
                if (!more)
                    m_bad = m_at;
                break;
            }
            bool formed = p[m_at + 1] >= low && p[m_at + 1] <= high;
            for (unsigned k = 2; formed && k < length; ++k)
                formed = (p[m_at + k] & 0xC0) == 0x80;
            if (!formed) {
                m_bad = m_at;
                break;
            }
            m_at += length;
        }
    }
    // The offset of the first byte that is no UTF-8; kNone when there is none so far.
    unsigned FirstBad() const { return m_bad; }

private:
    unsigned m_at = 0;
    unsigned m_bad = kNone;
};

// What the declared encoding means to this reader: UTF-8 (or plain ASCII, or none declared) is read as it
// is; ISO-8859-1 is turned into UTF-8; any other is refused by name.
EDeclared ClassifyEncoding(std::string_view declared)
{
    const std::string name(declared);
    for (const char* same : {"UTF-8", "UTF8", "US-ASCII", "ASCII"})
        if (CompareNoCase(name.c_str(), same) == 0)
            return EDeclared::Utf8;
    for (const char* latin : {"ISO-8859-1", "ISO8859-1", "ISO_8859-1", "LATIN1", "LATIN-1", "L1"})
        if (CompareNoCase(name.c_str(), latin) == 0)
            return EDeclared::Latin1;
    return name.empty() ? EDeclared::Utf8 : EDeclared::Other;
}

} // namespace

// ---- CXmlAttributeMap ----

CXmlAttributeMap::const_iterator CXmlAttributeMap::find(const char* name) const
{
    auto it =
        std::lower_bound(m_items.begin(), m_items.end(), name, [](const value_type& item, const char* key) {
            return LessCString()(item.first, key);
        });
    return it != m_items.end() && std::strcmp(it->first, name) == 0 ? it : m_items.end();
}

CXmlAttributeMap::iterator CXmlAttributeMap::find(const char* name)
{
    auto it =
        std::lower_bound(m_items.begin(), m_items.end(), name, [](const value_type& item, const char* key) {
            return LessCString()(item.first, key);
        });
    return it != m_items.end() && std::strcmp(it->first, name) == 0 ? it : m_items.end();
}

bool CXmlAttributeMap::InsertInOrder(const char* name, const char* value)
{
    // Tags list few attributes: search from the back.
    auto it = m_items.end();
    while (it != m_items.begin()) {
        const char* other = (it - 1)->first;
        const int c = other[0] != name[0]
                          ? static_cast<unsigned char>(other[0]) - static_cast<unsigned char>(name[0])
                          : std::strcmp(other, name);
        if (c == 0)
            return false;
        if (c < 0)
            break;
        --it;
    }
    // Shift the greater items up by one by hand: there are few of them.
    const std::size_t at = static_cast<std::size_t>(it - m_items.begin());
    m_items.emplace_back();
    for (std::size_t i = m_items.size() - 1; i > at; --i)
        m_items[i] = m_items[i - 1];
    m_items[at] = value_type(name, value);
    return true;
}

// ---- CXMLSaxParser ----

CXMLSaxParser::~CXMLSaxParser() = default;

bool CXMLSaxParser::Open(const std::shared_ptr<IStreamReader>& stream, unsigned count)
{
    if (m_tree) {
        TOVIK_LOG(this, LOG_ERROR, "CXMLSaxParser::Open",
                  "%s: a tree still borrows the texts of this document", m_sourceName.c_str());
        return false;
    }
    m_buffer.reset();
    m_end = m_cursor = nullptr;
    m_sourceName.clear();
    m_savedName = "";
    m_openName = "";
    m_openLength = 0;
    m_counted = nullptr;
    m_lineFeeds = 0;
    m_state = 0;
    m_afterText = false;
    m_error = false;
    if (!stream) {
        TOVIK_LOG(this, LOG_ERROR, "CXMLSaxParser::Open", "no stream to read an XML document from");
        return false;
    }
    const unsigned size = stream->GetSize();
    const unsigned position = stream->Tell();
    const unsigned left = position <= size ? size - position : 0;
    const unsigned n = count ? count : left;
    const std::string& name = stream->GetName();
    if (n == 0) {
        TOVIK_LOG(this, LOG_ERROR, "CXMLSaxParser::Open", "%s: empty XML document", name.c_str());
        return false;
    }
    if (n > left || n > kMaxXmlDocumentSize) {
        TOVIK_LOG(this, LOG_ERROR, "CXMLSaxParser::Open",
                  "%s: XML document of %u bytes at offset %u exceeds the %u bytes left in the stream",
                  name.c_str(), n, position, left);
        return false;
    }
    // Zero bytes after the document end every scan at the end of the buffer at the latest.
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(std::size_t(n) + kPadding);
    std::memset(buffer.get() + n, 0, kPadding);
    // Read in parts, each checked for UTF-8 while it is in the cache (the check is of use when the document
    // is read as UTF-8, which its first bytes tell).
    constexpr unsigned kPart = 1u << 16;
    CUtf8Check utf8;
    unsigned got = 0;
    while (got < n) {
        const unsigned want = std::min(n - got, kPart);
        const unsigned read = stream->Read(buffer.get() + got, want);
        got += read;
        utf8.Feed(buffer.get(), got, read == want && got < n);
        if (read < want)
            break;
    }
    if (got < n) {
        TOVIK_LOG(this, LOG_ERROR, "CXMLSaxParser::Open",
                  "%s: only %u of %u bytes of the XML document could be read", name.c_str(), got, n);
        return false;
    }
    if (const char* encoding = WideEncodingOf(buffer.get(), n)) {
        TOVIK_LOG(this, LOG_ERROR, "CXMLSaxParser::Open",
                  "%s: the document is written in %s; only UTF-8 XML is read (save it as UTF-8)",
                  name.c_str(), encoding);
        return false;
    }
    unsigned length = n;
    const std::string_view declared = DeclaredEncoding(buffer.get(), n);
    switch (ClassifyEncoding(declared)) {
    case EDeclared::Utf8: {
        // Read as it is all the same; the game maker learns why a text shows a wrong character.
        const unsigned bad = utf8.FirstBad();
        if (bad != CUtf8Check::kNone && IsFirstMention("XML not in UTF-8", name))
            TOVIK_LOG(this, LOG_WARNING, "CXMLSaxParser::Open",
                      "%s: the byte %u (0x%02X) is no UTF-8, which the document is read as (it declares no "
                      "other encoding); its texts show wrong characters there: save it as UTF-8, or declare "
                      "the encoding it is written in",
                      name.c_str(), bad, unsigned(static_cast<unsigned char>(buffer[bad])));
        break;
    }
    case EDeclared::Other:
        TOVIK_LOG(this, LOG_ERROR, "CXMLSaxParser::Open",
                  "%s: the document declares the encoding \"%.*s\"; only UTF-8 XML (and ISO-8859-1) is read "
                  "(save it as UTF-8)",
                  name.c_str(), int(declared.size()), declared.data());
        return false;
    case EDeclared::Latin1: {
        // Each byte of ISO-8859-1 is the code point of its value: those above 0x7F take two bytes in UTF-8.
        const std::size_t high = std::size_t(
            std::count_if(buffer.get(), buffer.get() + n, [](char c) { return (unsigned char)c >= 0x80; }));
        if (high == 0)
            break;
        if (n + high > kMaxXmlDocumentSize) {
            TOVIK_LOG(this, LOG_ERROR, "CXMLSaxParser::Open", "%s: XML document too large once in UTF-8",
                      name.c_str());
            return false;
        }
        std::unique_ptr<char[]> wide = std::make_unique_for_overwrite<char[]>(n + high + kPadding);
        char* out = wide.get();
        for (unsigned i = 0; i < n; ++i) {
            const unsigned char c = static_cast<unsigned char>(buffer[i]);
            if (c < 0x80) {
                *out++ = char(c);
            } else {
                *out++ = char(0xC0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3F));
            }
        }
        length = unsigned(n + high);
        std::memset(wide.get() + length, 0, kPadding);
        buffer = std::move(wide);
        break;
    }
    }
    m_buffer = std::move(buffer);
    m_cursor = m_buffer.get();
    m_counted = m_cursor;
    m_end = m_cursor + length;
    m_sourceName = name;
    return true;
}

char* CXMLSaxParser::DecodeInPlace(char* begin, char* end)
{
    char* decoded = DecodeEntities(begin, end, [&](const char* out, const char* in) {
        // The bytes decoded so far hold the line feeds of those they came from, and the rest is unchanged:
        // both are counted before a reference adds a line feed of its own.
        if (m_counted < end) {
            m_lineFeeds += (m_counted < out ? CountLineFeeds(m_counted, out) : 0u) +
                           CountLineFeeds(std::max<const char*>(in, m_counted), end);
            m_counted = end;
        }
    });
    // The bytes the shorter decoded form leaves behind are cleared, so a later count of the line feeds
    // across them finds the document's own.
    std::memset(decoded, 0, static_cast<std::size_t>(end - decoded));
    return decoded;
}

void CXMLSaxParser::CountLinesTo(const char* end)
{
    if (end > m_counted) {
        m_lineFeeds += CountLineFeeds(m_counted, end);
        m_counted = end;
    }
}

unsigned CXMLSaxParser::LineAt(const char* at)
{
    if (!m_buffer || at < m_buffer.get() || at > m_end)
        return 0;
    if (at >= m_counted)
        return 1 + m_lineFeeds + CountLineFeeds(m_counted, at);
    // Before the counted end the bytes may have changed (a line feed that ended a name is now a zero):
    // the line is then the counted one less the feeds still seen in between.
    return 1 + m_lineFeeds - std::min(m_lineFeeds, CountLineFeeds(at, m_counted));
}

char* CXMLSaxParser::FailAt(const char* what, const char* at)
{
    Fail(what, at);
    return nullptr;
}

bool CXMLSaxParser::Fail(const char* what, const char* at)
{
    m_error = true;
    TOVIK_LOG(this, LOG_ERROR, "CXMLSaxParser::ReadToken", "%s: %s at line %u (offset %td)",
              m_sourceName.c_str(), what, LineAt(at), at - m_buffer.get());
    m_cursor = m_end;
    return false;
}

bool CXMLSaxParser::ReadToken(SXmlToken& token)
{
    token.kind = XML_TOKEN_NONE;
    token.name = nullptr;
    token.text = nullptr;
    token.attributes.clear();
    if (!m_buffer || m_error)
        return false;
    switch (m_state) {
    case 1:
        return ReadCloseTag(token);
    case 2:
        return ReadText(token);
    default:
        return ReadMarkup(token);
    }
}

bool CXMLSaxParser::ReadMarkup(SXmlToken& token)
{
    for (;;) {
        char* lt = FindNearByte(m_cursor, m_end, '<');
        if (m_afterText) {
            // The tag that follows a text is passed over, but it must still end inside the document.
            m_afterText = false;
            char* limit = lt ? lt : m_end;
            if (!FindNearByte(m_cursor, limit, '>') && (!lt || !FindByte(lt, m_end, '>')))
                return Fail("document ends inside a tag", m_cursor);
        }
        if (!lt) {
            m_cursor = m_end;
            return false;
        }
        m_cursor = lt + 1;
        if (m_cursor == m_end)
            return Fail("document ends inside a tag", lt);
        const char c = *m_cursor;
        if (c == '?') {
            char* gt = FindByte(m_cursor + 1, m_end, '>');
            if (!gt)
                return Fail("document ends inside a declaration", lt);
            m_cursor = gt + 1;
            continue;
        }
        if (c == '!') {
            ++m_cursor;
            if (m_cursor == m_end)
                return Fail("document ends inside a comment", lt);
            const char d = *m_cursor++;
            if (d == '[') {
                // A character-data section may hold '>' itself, so it runs to its own "]]>"; any other
                // bracketed section is dropped up to its first '>'. Either way its content is dropped with
                // it.
                static const char kCData[] = "CDATA[";
                const size_t cdataLength = sizeof(kCData) - 1;
                if (static_cast<size_t>(m_end - m_cursor) >= cdataLength &&
                    std::memcmp(m_cursor, kCData, cdataLength) == 0) {
                    char* close = FindSequence(m_cursor + cdataLength, m_end, "]]>");
                    if (!close)
                        return Fail("document ends inside a character-data section", lt);
                    m_cursor = close + 3;
                    continue;
                }
                char* gt = FindByte(m_cursor, m_end, '>');
                if (!gt)
                    return Fail("document ends inside a bracketed section", lt);
                m_cursor = gt + 1;
                continue;
            }
            if (d == 'D' && IsDoctypeAt(m_cursor - 2, m_end)) {
                // A document-type declaration ends at the '>' outside its internal subset ('[' ... ']'),
                // which may hold declarations of its own with '>' in them.
                char* close = SkipDoctype(m_cursor, m_end);
                if (!close)
                    return Fail("document ends inside a document type declaration", lt);
                m_cursor = close + 1;
                continue;
            }
            if (d == '-' && *m_cursor == '-') {
                // A comment "<!--" runs to the first "-->" after it, so the empty comment "<!---->" ends
                // with its own terminator.
                char* close = FindSequence(m_cursor + 1, m_end, "-->");
                if (!close)
                    return Fail("document ends inside a comment", lt);
                m_cursor = close + 3;
                continue;
            }
            // Any other "<!" markup runs to the first "-->" that matches from a fresh start; a mismatching
            // byte is not retried as a new first '-'.
            static const char kClose[3] = {'-', '-', '>'};
            int matched = 0;
            while (m_cursor < m_end && matched < 3) {
                if (*m_cursor++ == kClose[matched])
                    ++matched;
                else
                    matched = 0;
            }
            if (matched < 3)
                return Fail("document ends inside a comment", lt);
            continue;
        }
        if (c == '/') {
            ++m_cursor;
            return ReadCloseTag(token);
        }

        // An opening tag.
        token.kind = XML_TOKEN_OPEN;
        token.name = m_cursor;
        char* p = m_cursor;
        p = ScanName(p);
        if (p == m_end)
            return Fail("document ends inside a tag", lt);
        const char delimiter = *p;
        if (delimiter == '\n')
            CountLinesTo(p + 1);
        *p = 0;
        m_cursor = p + 1;
        const std::size_t nameLength = static_cast<std::size_t>(p - token.name);
        if (delimiter == '>') {
            m_openName = token.name;
            m_openLength = nameLength;
            m_state = 2;
            return true;
        }
        if (delimiter == '/') {
            m_savedName = token.name;
            m_state = 1;
            return true;
        }
        char* const end = m_end;
        p = m_cursor;
        for (;;) {
            while (p < end && IsXmlBlank(*p))
                ++p;
            if (p == end)
                return Fail("document ends inside a tag", lt);
            const char b = *p;
            if (b == '>') {
                m_cursor = p + 1;
                m_openName = token.name;
                m_openLength = nameLength;
                m_state = 2;
                return true;
            }
            if (b == '/') {
                m_cursor = p + 1;
                m_savedName = token.name;
                m_state = 1;
                return true;
            }
            p = ReadAttribute(p, token);
            if (!p)
                return false;
        }
    }
}

[[gnu::always_inline]] inline char* CXMLSaxParser::ReadAttribute(char* p, SXmlToken& token)
{
    char* const end = m_end;
    char* name = p;
    p = ScanAttributeNameOrStray(p);
    const char delimiter = *p;
    if (delimiter != '=' && !IsXmlBlank(delimiter)) {
        // An attribute name holds name bytes only: a byte that opens or closes a tag or a value inside it
        // could not be written back as the same tag. A name that runs to the end of the document is
        // reported as that.
        if (ScanAttributeName(p) == end)
            return FailAt("document ends inside a tag", name);
        return FailAt("attribute name with a byte that is not a name byte", p);
    }
    if (p == end)
        return FailAt("document ends inside a tag", name);
    if (delimiter == '\n')
        CountLinesTo(p + 1);
    *p++ = 0;
    if (delimiter != '=') {
        while (p < end && IsXmlBlank(*p))
            ++p;
        if (p == end)
            return FailAt("document ends inside a tag", name);
        if (*p != '=')
            return FailAt("attribute without '='", name);
        ++p;
    }
    while (p < end && IsXmlBlank(*p))
        ++p;
    if (p == end)
        return FailAt("document ends inside a tag", name);
    const char quote = *p;
    if (quote != '"' && quote != '\'')
        return FailAt("attribute value without quotes", name);
    char* value = ++p;
    bool amp = false;
    char* close = FindEndOrAmpersand(value, end, quote, amp);
    if (!close)
        return FailAt("unterminated attribute value", name);
    *(amp ? DecodeInPlace(value, close) : close) = 0;
    token.attributes.insert(name, value);
    return close + 1;
}

bool CXMLSaxParser::ReadCloseTag(SXmlToken& token)
{
    char* start = m_cursor;
    char* gt = FindNearByte(start, m_end, '>');
    if (!gt)
        return Fail("document ends inside a closing tag", start);
    *gt = 0;
    m_cursor = gt + 1;
    token.kind = XML_TOKEN_CLOSE;
    token.name = gt == start && m_savedName ? m_savedName : start;
    m_state = 0;
    return true;
}

bool CXMLSaxParser::ReadText(SXmlToken& token)
{
    // The text runs from here to the element's end tag. Character data has its entities decoded,
    // character-data sections are taken as they stand, comments and processing instructions inside are
    // dropped; the pieces are joined in place (the joined text is never longer).
    char* const start = m_cursor;
    char* out = start;
    char* p = start;
    // A byte that is not a blank, or a character-data section: the element holds a text.
    bool text = false;
    for (;;) {
        bool amp = false;
        char* lt = FindEndOrAmpersand(p, m_end, '<', amp);
        if (!lt) {
            if (text || !AllBlank(p, m_end))
                return Fail("document ends inside a text", start);
            m_cursor = m_end;
            m_state = 0;
            return false;
        }
        if (!text && (amp || !AllBlank(p, lt)))
            text = true;
        if (amp || out != p) {
            // A piece moved down leaves its old bytes behind: they are counted before they change.
            if (out != p)
                CountLinesTo(lt + 1);
            char* pieceEnd = amp ? DecodeInPlace(p, lt) : lt;
            const std::size_t length = static_cast<std::size_t>(pieceEnd - p);
            if (out != p)
                std::memmove(out, p, length);
            out += length;
        } else {
            out = lt;
        }
        if (text && lt[1] == '/') {
            // The end tag of the element the text belongs to; it gives no token of its own. Mostly it
            // names the element and ends at once (perhaps after blanks).
            char* name = lt + 2;
            char* gt = AfterName(name, m_openName, m_openLength, m_end);
            if (!gt || *gt != '>') {
                gt = FindByte(name, m_end, '>');
                if (!gt)
                    return Fail("document ends inside a closing tag", lt);
                const std::size_t length = TrimmedLength(name, gt);
                if (length != m_openLength || std::memcmp(name, m_openName, length) != 0) {
                    const std::string what =
                        "end tag </" + std::string(name, length) + "> does not close <" + m_openName + ">";
                    return Fail(what.c_str(), lt);
                }
            }
            *out = 0;
            m_cursor = gt + 1;
            m_state = 0;
            token.kind = XML_TOKEN_TEXT;
            token.text = start;
            return true;
        }
        static const char kCData[] = "<![CDATA[";
        const std::size_t cdataLength = sizeof(kCData) - 1;
        if (lt[1] == '!' && std::memcmp(lt, kCData, cdataLength) == 0) {
            char* data = lt + cdataLength;
            char* close = FindSequence(data, m_end, "]]>");
            if (!close)
                return Fail("document ends inside a character-data section", lt);
            CountLinesTo(close + 3);
            const std::size_t length = static_cast<std::size_t>(close - data);
            std::memmove(out, data, length);
            out += length;
            text = true;
            p = close + 3;
            continue;
        }
        if (lt[1] == '!' && lt[2] == '-' && lt[3] == '-') {
            char* close = FindSequence(lt + 4, m_end, "-->");
            if (!close)
                return Fail("document ends inside a comment", lt);
            p = close + 3;
            continue;
        }
        if (lt[1] == '?') {
            char* gt = FindByte(lt + 2, m_end, '>');
            if (!gt)
                return Fail("document ends inside a declaration", lt);
            p = gt + 1;
            continue;
        }
        if (!text) {
            // Blanks (and comments) only: child elements or the end tag follow, as tokens of their own.
            m_cursor = lt;
            m_state = 0;
            return ReadMarkup(token);
        }
        if (IsNameStart(lt[1])) {
            const std::string what = std::string("a text and elements mixed in <") + m_openName + ">";
            return Fail(what.c_str(), lt);
        }
        // A '<' that begins no markup ends the text (the writer's form of a value beside children): the
        // bytes up to the next tag are passed over.
        *out = 0;
        m_cursor = lt + 1;
        m_state = 0;
        m_afterText = true;
        token.kind = XML_TOKEN_TEXT;
        token.text = start;
        return true;
    }
}

// ---- CXMLSaxReader ----

bool CXMLSaxReader::Open(const std::shared_ptr<CXMLSaxParser>& parser)
{
    m_parser = parser;
    if (!m_parser)
        return false;
    return Next();
}

bool CXMLSaxReader::Next()
{
    const bool ok = m_parser && m_parser->ReadToken(m_token);
    if (!m_parser) {
        m_token.kind = XML_TOKEN_NONE;
        m_token.name = m_token.text = nullptr;
        m_token.attributes.clear();
    }
    m_atEnd = !ok;
    return ok;
}

bool CXMLSaxReader::Matches(unsigned kind, const char* name) const
{
    if (m_token.kind != kind)
        return false;
    return !name || std::strcmp(m_token.name ? m_token.name : "", name) == 0;
}

bool CXMLSaxReader::IsAt(unsigned kind, const char* name, bool advance)
{
    if (!Matches(kind, name))
        return false;
    if (advance)
        Next();
    return !m_atEnd;
}

bool CXMLSaxReader::SkipElement()
{
    const unsigned kind = m_token.kind;
    if (kind == XML_TOKEN_CLOSE || kind == XML_TOKEN_TEXT)
        return Next();
    if (kind != XML_TOKEN_OPEN)
        return false;
    // The names of the elements being skipped, innermost last (kept here rather than on the call stack,
    // so a deeply nested document cannot exhaust it).
    std::vector<const char*> open;
    open.push_back(m_token.name);
    if (!Next())
        return false;
    for (;;) {
        if (m_token.kind == XML_TOKEN_TEXT ||
            (m_token.kind == XML_TOKEN_CLOSE && std::strcmp(m_token.name, open.back()) == 0)) {
            const bool ok = Next();
            open.pop_back();
            if (open.empty() || !ok)
                return ok;
        } else if (m_token.kind == XML_TOKEN_CLOSE) {
            if (!Next())
                return false;
        } else if (m_token.kind == XML_TOKEN_OPEN) {
            open.push_back(m_token.name);
            if (!Next())
                return false;
        } else {
            return false;
        }
    }
}

bool CXMLSaxReader::SkipTo(unsigned kind, const char* name, bool advance)
{
    for (;;) {
        if (Matches(kind, name)) {
            if (advance)
                Next();
            if (!m_atEnd)
                return true;
        }
        if (!SkipElement() || m_atEnd)
            return false;
    }
}

std::shared_ptr<CXMLSaxParser> ParseXml(const std::shared_ptr<IStreamReader>& stream)
{
    auto parser = std::make_shared<CXMLSaxParser>();
    if (!parser->Open(stream, 0))
        return nullptr;
    return parser;
}

} // namespace Tovik
