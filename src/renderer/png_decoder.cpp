// PNG decoding: chunk walk, zlib/deflate decompression with table-assisted Huffman decoding, scanline
// unfiltering, Adam7 de-interlacing and the conversion of every colour type to RGBA.
#include "renderer/png_decoder.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace Tovik {

namespace {

// In the literal/length alphabet, symbols below 256 are plain bytes, 256 ends a block and 257 to
// 285 start a copy. The alphabet is sized 288 because the fixed code also gives lengths to 286 and
// 287.
constexpr unsigned kFirstLengthCode = 257;
constexpr unsigned kLastLengthCode = 285;
constexpr unsigned kLiteralCodes = 288;
constexpr unsigned kDistanceCodes = 32;
constexpr unsigned kCodeLengthCodes = 19;

// Both length tables are indexed by code - 257: the copy length is the base plus the value of that
// many extra bits. Code 266 has index 9, base 13 and one extra bit, so it means 13 or 14 bytes.
const unsigned kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const unsigned kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Indexed by the distance code in the same way: code 4 has base 5 and one extra bit, so it means 5
// or 6 bytes back. Codes 30 and 31 have no entry and must be refused before the lookup.
const unsigned kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const unsigned kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block sends the lengths of its code-length code. A block may stop
// early, and the symbols it did not reach keep length 0.
const unsigned kCodeLengthOrder[kCodeLengthCodes] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                     11, 4,  12, 3, 13, 2, 14, 1, 15};

// Sets the size of the fast table, the lookup mask and the longest code stored there. A stored
// entry has a length of at most 9 above bit 16, so it can never equal kEmpty.
constexpr unsigned kFastBits = 9;
constexpr unsigned kEmpty = 0xFFFFFFFFu;

// The most symbols a code of the format has (the literal/length alphabet).
constexpr unsigned kMaxSymbols = kLiteralCodes;
constexpr unsigned kMaxCodeLength = 15;

// Bit order reversal of a byte, for turning canonical codes into the first-bit-lowest patterns they are
// read as.
constexpr struct ReversedBytes {
    uint8_t value[256];
    constexpr ReversedBytes() : value()
    {
        // Bit b moves to bit 7 - b, so 0x06 becomes 0x60. The constructor is constexpr, so the
        // table is filled at compile time.
        for (unsigned i = 0; i < 256; ++i) {
            unsigned r = 0;
            for (unsigned b = 0; b < 8; ++b)
                r |= ((i >> b) & 1u) << (7 - b);
            value[i] = static_cast<uint8_t>(r);
        }
    }
} kReversed;

// A canonical Huffman code: a table that resolves codes of up to kFastBits bits at once, and for longer
// codes the symbols in code order with the count of codes of each length, walked a bit at a time. The
// storage is fixed and the build touches each symbol once, so setting a code up costs little: a small
// picture has a code or three per file and their set-up would otherwise outweigh its decoding.
struct HuffmanTree {
    // Number of codes of each length. Together with symbols it is all the bit-by-bit walk in
    // DecodeSymbol needs.
    uint16_t lengthCount[kMaxCodeLength + 1];
    uint16_t symbols[kMaxSymbols]; // by code length, then by symbol: the order of the canonical codes
    // Per kFastBits-bit pattern (first bit lowest): symbol | bits << 16 when a code of at most kFastBits
    // bits begins the pattern, else kEmpty (the slow walk resolves it).
    uint32_t fast[1u << kFastBits];

    // 0, or 55 for lengths that ask for more codes than there are.
    int Build(const unsigned* lengths, unsigned n)
    {
        // A tree may be built again for every dynamic block, so the counts start afresh. The
        // symbols array needs no clearing, since only the entries covered by the counts are read.
        // Each length must be at most 15 and n at most kMaxSymbols.
        std::fill(std::begin(lengthCount), std::end(lengthCount), uint16_t(0));
        for (unsigned i = 0; i < n; ++i)
            lengthCount[lengths[i]]++;
        lengthCount[0] = 0;
        // left is the number of codes still free at the current length; it doubles with each added
        // bit. Three codes of length 1 give 2 - 3 = -1 and are refused. A set that leaves codes
        // free is accepted, and DecodeSymbol fails if the data uses one of them.
        int left = 1;
        for (unsigned bits = 1; bits <= kMaxCodeLength; ++bits) {
            left = left * 2 - lengthCount[bits];
            if (left < 0)
                return 55;
        }
        unsigned offset[kMaxCodeLength + 1];
        unsigned nextCode[kMaxCodeLength + 1];
        // offset is where the symbols of a length begin in symbols, nextCode the first code of
        // that length. For symbols 0, 1, 2 with lengths 2, 1, 2, length 2 starts at offset 1 and
        // code 2, which gives symbol 1 the code 0, symbol 0 the code 10 and symbol 2 the code 11.
        offset[1] = 0;
        nextCode[1] = 0;
        for (unsigned bits = 1; bits < kMaxCodeLength; ++bits) {
            offset[bits + 1] = offset[bits] + lengthCount[bits];
            nextCode[bits + 1] = (nextCode[bits] + lengthCount[bits]) << 1;
        }
        std::fill(std::begin(fast), std::end(fast), kEmpty);
        for (unsigned symbol = 0; symbol < n; ++symbol) {
            const unsigned length = lengths[symbol];
            if (length == 0)
                continue;
            // Symbols are visited in rising order, which is the order canonical codes are handed
            // out within one length.
            symbols[offset[length]++] = static_cast<uint16_t>(symbol);
            const unsigned code = nextCode[length]++;
            if (length > kFastBits)
                continue;
            // The code is read first bit lowest: every pattern that starts with its reversed bits decodes
            // to it.
            const unsigned reversed =
                ((unsigned(kReversed.value[code & 0xFF]) << 8) | kReversed.value[code >> 8]) >> (16 - length);
            // The bits above the code are free, hence the step of 1 << length. Code 110 of length
            // 3 reverses to 3 and fills the patterns 3, 11, 19 and so on, 64 entries in all.
            for (unsigned pattern = reversed; pattern < (1u << kFastBits); pattern += 1u << length)
                fast[pattern] = symbol | (length << 16);
        }
        return 0;
    }
};

// Decompresses a deflate stream into the caller's vector. m_bit is the read position in bits and
// m_pos the number of bytes produced; m_out is kept larger than m_pos while decoding and cut to it
// on every way out of Run. Earlier output also serves as the window that copies read from.
class Inflater {
public:
    Inflater(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t maxOutput)
        : m_in(data), m_size(size), m_out(out), m_max(maxOutput)
    {
    }

    int Run(size_t start)
    {
        m_bit = start * 8;
        m_out.clear();
        // A first guess of four times the input plus 1 KiB, never above the output limit or 64
        // MiB: 1000 input bytes give 5024. Reserve enlarges the buffer when the guess is too
        // small, so a huge limit alone does not cause a huge allocation.
        const size_t initial = std::min<size_t>(m_max, std::min<size_t>(m_size * 4 + 1024, size_t(64) << 20));
        m_out.resize(initial);
        bool final = false;
        // Reaching the output limit ends the loop like a final block does and still returns 0, so
        // a caller that needs an exact size has to compare it.
        while (!final && !m_full) {
            if ((m_bit >> 3) >= m_size) {
                m_out.resize(m_pos);
                return 52;
            }
            final = ReadBits(1) != 0;
            const unsigned type = ReadBits(2);
            int error = 0;
            if (type == 3)
                error = 20;
            else if (type == 0)
                error = Stored();
            else
                error = Huffman(type);
            if (error) {
                m_out.resize(m_pos);
                return error;
            }
        }
        m_out.resize(m_pos);
        return 0;
    }

private:
    // Reads count bits (at most 16), least significant first; bits past the input read as 0.
    unsigned ReadBits(unsigned count)
    {
        unsigned value = 0;
        // With four bytes at hand one load is enough: up to 7 bits already used plus 16 wanted are
        // 23 of 32. The load relies on a little-endian machine, where the first byte holds the
        // lowest bits.
        if ((m_bit >> 3) + 4 <= m_size) {
            uint32_t word;
            std::memcpy(&word, m_in + (m_bit >> 3), 4);
            value = (word >> (m_bit & 7)) & ((1u << count) - 1);
            m_bit += count;
            return value;
        }
        // Near the end of the input the bits are taken singly. The position advances even past the
        // end, which is how the callers' comparisons with m_size notice that data ran out.
        for (unsigned i = 0; i < count; ++i) {
            const size_t byte = m_bit >> 3;
            if (byte < m_size)
                value |= ((m_in[byte] >> (m_bit & 7)) & 1u) << i;
            ++m_bit;
        }
        return value;
    }

    // Decodes one symbol; -10 / -11 on the errors of the same codes.
    int DecodeSymbol(const HuffmanTree& tree)
    {
        // At least 25 unread bits remain in the word after the shift, more than the nine the table
        // looks at. Within the last three bytes of the input the walk below does the whole job.
        const size_t byte = m_bit >> 3;
        if (byte + 4 <= m_size) {
            uint32_t word;
            std::memcpy(&word, m_in + byte, 4);
            word >>= (m_bit & 7);
            const uint32_t entry = tree.fast[word & ((1u << kFastBits) - 1)];
            if (entry != kEmpty) {
                // Only the code's own bits are consumed; the rest of the nine-bit pattern belongs
                // to what follows.
                m_bit += entry >> 16;
                return static_cast<int>(entry & 0xFFFF);
            }
        }
        // Canonical decoding a bit at a time: the codes of each length follow those of the shorter ones.
        int code = 0, first = 0, index = 0;
        // first is the first code of the current length and index the position of its symbol. With
        // the codes 0, 10, 11 for symbols 1, 0, 2, the bits 1, 0 fail at length 1, then give code
        // 2, first 2, index 1 and so symbols[1] = 0.
        for (unsigned length = 1; length <= kMaxCodeLength; ++length) {
            if ((m_bit >> 3) >= m_size)
                return -10;
            code |= (m_in[m_bit >> 3] >> (m_bit & 7)) & 1u;
            ++m_bit;
            const int count = tree.lengthCount[length];
            if (code - first < count)
                return tree.symbols[index + code - first];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        // No code of any length matched, which happens when the code set was incomplete.
        return -11;
    }

    // Makes room for extra more bytes by at least doubling, so repeated small writes do not copy
    // the buffer each time. The callers first cut extra to fit m_max. Growing may move the
    // storage, so pointers into m_out must be taken afterwards.
    bool Reserve(size_t extra)
    {
        const size_t needed = m_pos + extra;
        if (needed <= m_out.size())
            return true;
        size_t grown = std::max(needed, m_out.size() * 2);
        grown = std::min(grown, m_max);
        m_out.resize(grown);
        return needed <= grown;
    }

    void PutByte(uint8_t value)
    {
        // Full is set only when a byte beyond the limit arrives; output that ends exactly at the
        // limit finishes in the normal way.
        if (m_pos >= m_max) {
            m_full = true;
            return;
        }
        if (m_pos >= m_out.size())
            Reserve(1);
        m_out[m_pos++] = value;
    }

    int Stored()
    {
        // A stored block starts at the next whole byte: bit 19 rounds up to 24.
        m_bit = (m_bit + 7) & ~size_t(7);
        size_t p = m_bit >> 3;
        // The size is tested first because m_size - 4 is unsigned and would wrap for a shorter
        // input.
        if (m_size < 4 || p >= m_size - 4)
            return 52;
        const unsigned len = m_in[p] | (m_in[p + 1] << 8);
        const unsigned nlen = m_in[p + 2] | (m_in[p + 3] << 8);
        p += 4;
        // The second field is the one's complement of the first, so a length of 5 comes with 65530
        // and the two add up to 65535.
        if (len + nlen != 65535)
            return 21;
        if (p + len > m_size)
            return 23;
        size_t take = len;
        if (m_pos + take > m_max) {
            take = m_max - m_pos;
            m_full = true;
        }
        Reserve(take);
        std::memcpy(m_out.data() + m_pos, m_in + p, take);
        m_pos += take;
        // Skips the whole block by len, even when take was shortened by the output limit.
        m_bit = (p + len) * 8;
        return 0;
    }

    int FixedTrees()
    {
        // The fixed codes never change, so they are built for the first block that uses them and
        // kept for later ones.
        if (!m_fixedBuilt) {
            unsigned lengths[kLiteralCodes];
            // These lengths use up the code space exactly, and none exceeds nine bits, so the fast
            // table covers the entire fixed literal code.
            for (unsigned i = 0; i < kLiteralCodes; ++i)
                lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
            unsigned distances[kDistanceCodes];
            for (unsigned& d : distances)
                d = 5;
            m_fixedLiteral.Build(lengths, kLiteralCodes);
            m_fixedDistance.Build(distances, kDistanceCodes);
            m_fixedBuilt = true;
        }
        return 0;
    }

    int DynamicTrees()
    {
        if (m_size < 2 || (m_bit >> 3) >= m_size - 2)
            return 49;
        // The ranges are 257 to 288 literal lengths, 1 to 32 distance lengths and 4 to 19
        // code-length lengths. Their maxima match the arrays below, so total never exceeds the 320
        // entries of lengths.
        const unsigned hlit = ReadBits(5) + 257;
        const unsigned hdist = ReadBits(5) + 1;
        const unsigned hclen = ReadBits(4) + 4;
        unsigned codeLengthLengths[kCodeLengthCodes] = {};
        for (unsigned i = 0; i < hclen; ++i)
            codeLengthLengths[kCodeLengthOrder[i]] = ReadBits(3);
        HuffmanTree codeLengthTree;
        if (int error = codeLengthTree.Build(codeLengthLengths, kCodeLengthCodes))
            return error;
        unsigned lengths[kLiteralCodes + kDistanceCodes] = {};
        const unsigned total = hlit + hdist;
        unsigned i = 0;
        // Literal and distance lengths form one sequence, so a repeat may run from the first group
        // into the second. They are separated only after the loop.
        while (i < total) {
            const int code = DecodeSymbol(codeLengthTree);
            if (code < 0)
                return -code;
            if (code <= 15) {
                lengths[i++] = static_cast<unsigned>(code);
                continue;
            }
            if (code > 18)
                return 16;
            if ((m_bit >> 3) >= m_size)
                return 50;
            unsigned repeat = 0;
            unsigned value = 0;
            if (code == 16) {
                // Code 16 repeats the previous length, and the first entry has none before it.
                if (i == 0)
                    return 54;
                repeat = 3 + ReadBits(2);
                value = lengths[i - 1];
            } else if (code == 17) {
                // Codes 17 and 18 write runs of zeros, 3 to 10 and 11 to 138 long; value keeps its
                // initial 0.
                repeat = 3 + ReadBits(3);
            } else {
                repeat = 11 + ReadBits(7);
            }
            // Tested before writing, so a run cannot pass the announced total. The error number
            // tells which repeat code was at fault.
            if (i + repeat > total)
                return code == 16 ? 13 : code == 17 ? 14 : 15;
            for (unsigned k = 0; k < repeat; ++k)
                lengths[i++] = value;
        }
        // Symbol 256 ends a block; without a code for it the block could not end properly.
        if (lengths[256] == 0)
            return 64;
        // The zero-filled copies let both builds run over the full alphabets; symbols the block
        // did not mention have length 0 and get no code.
        unsigned literal[kLiteralCodes] = {};
        unsigned distance[kDistanceCodes] = {};
        std::copy(lengths, lengths + hlit, literal);
        std::copy(lengths + hlit, lengths + total, distance);
        if (int error = m_dynamicLiteral.Build(literal, kLiteralCodes))
            return error;
        return m_dynamicDistance.Build(distance, kDistanceCodes);
    }

    int Huffman(unsigned type)
    {
        int error = type == 1 ? FixedTrees() : DynamicTrees();
        if (error)
            return error;
        const HuffmanTree& literal = type == 1 ? m_fixedLiteral : m_dynamicLiteral;
        const HuffmanTree& distance = type == 1 ? m_fixedDistance : m_dynamicDistance;
        for (;;) {
            const int code = DecodeSymbol(literal);
            if (code < 0)
                return -code;
            if (code < 256) {
                // The common case of a literal with room left is written here directly; PutByte
                // deals with growth and the limit.
                if (m_pos < m_out.size()) {
                    m_out[m_pos++] = static_cast<uint8_t>(code);
                } else {
                    PutByte(static_cast<uint8_t>(code));
                    if (m_full)
                        return 0;
                }
                continue;
            }
            if (code == 256)
                return 0;
            // Must come before the table lookups, whose 29 entries end at code 285.
            if (static_cast<unsigned>(code) > kLastLengthCode)
                continue; // 286 and 287 carry no meaning
            if ((m_bit >> 3) >= m_size)
                return 51;
            const unsigned lengthIndex = static_cast<unsigned>(code) - kFirstLengthCode;
            // The stream holds the length code, its extra bits, the distance code and its extra
            // bits, so the reads must keep this order.
            const unsigned length = kLengthBase[lengthIndex] + ReadBits(kLengthExtra[lengthIndex]);
            const int distanceCode = DecodeSymbol(distance);
            if (distanceCode < 0)
                return -distanceCode;
            if (distanceCode > 29)
                return 18;
            if ((m_bit >> 3) >= m_size)
                return 51;
            const unsigned dist = kDistanceBase[distanceCode] + ReadBits(kDistanceExtra[distanceCode]);
            // A copy may reach back only into bytes already produced; otherwise source would point
            // before the buffer.
            if (dist > m_pos)
                return 90;
            size_t copy = length;
            if (m_pos + copy > m_max) {
                copy = m_max - m_pos;
                m_full = true;
            }
            // Has to precede the two pointers, because it may reallocate m_out.
            Reserve(copy);
            uint8_t* target = m_out.data() + m_pos;
            const uint8_t* source = target - dist;
            if (dist >= copy) {
                std::memcpy(target, source, copy);
            } else {
                // Source and target overlap, and the copy must go forward one byte at a time so
                // that it rereads what it has just written. Distance 1 with length 5 repeats the
                // last byte five times.
                for (size_t k = 0; k < copy; ++k)
                    target[k] = source[k];
            }
            m_pos += copy;
            if (m_full)
                return 0;
        }
    }

    const uint8_t* m_in;
    size_t m_size;
    std::vector<uint8_t>& m_out;
    size_t m_max;
    size_t m_bit = 0;
    size_t m_pos = 0;
    // Set when output was cut at m_max; it ends both the block and the loop in Run.
    bool m_full = false;
    bool m_fixedBuilt = false;
    HuffmanTree m_fixedLiteral, m_fixedDistance, m_dynamicLiteral, m_dynamicDistance;
};

uint32_t ReadBigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Written with selections rather than branches: the choice follows the picture's content and defeats
// branch prediction. Ties go to a, then b, as the format orders them.
inline unsigned PaethPredictor(int a, int b, int c)
{
    // The estimate is a + b - c, and its distances to a, b and c reduce to |b - c|, |a - c| and |a
    // + b - 2c|. For a = 100, b = 50, c = 60 they are 10, 40 and 30, so a is chosen.
    const int pa = b > c ? b - c : c - b;
    const int pb = a > c ? a - c : c - a;
    const int sum = a + b - 2 * c;
    const int pc = sum < 0 ? -sum : sum;
    const int nearer = pb < pa ? b : a;
    const int distance = pb < pa ? pb : pa;
    return static_cast<unsigned>(distance <= pc ? nearer : c);
}

// Reverses one scanline's filter into recon; precon is the unfiltered line above or null on the first.
int Unfilter(uint8_t* recon, const uint8_t* scanline, const uint8_t* precon, size_t byteWidth, unsigned type,
             size_t length)
{
    // byteWidth is the distance to the matching byte of the pixel on the left, 1 for pixels
    // narrower than a byte. All sums are cut to a byte, so they wrap modulo 256 as the filters
    // require.
    switch (type) {
    case 0:
        std::memcpy(recon, scanline, length);
        return 0;
    case 1:
        // The first pixel has no left neighbour, which counts as zero, so its bytes are copied.
        for (size_t i = 0; i < byteWidth && i < length; ++i)
            recon[i] = scanline[i];
        for (size_t i = byteWidth; i < length; ++i)
            recon[i] = static_cast<uint8_t>(scanline[i] + recon[i - byteWidth]);
        return 0;
    case 2:
        if (precon)
            for (size_t i = 0; i < length; ++i)
                recon[i] = static_cast<uint8_t>(scanline[i] + precon[i]);
        else
            std::memcpy(recon, scanline, length);
        return 0;
    case 3:
        if (precon) {
            for (size_t i = 0; i < byteWidth && i < length; ++i)
                recon[i] = static_cast<uint8_t>(scanline[i] + precon[i] / 2);
            // The neighbours are added as int before halving, so the sum is not cut to a byte: 200
            // and 100 average to 150.
            for (size_t i = byteWidth; i < length; ++i)
                recon[i] = static_cast<uint8_t>(scanline[i] + ((recon[i - byteWidth] + precon[i]) / 2));
        } else {
            for (size_t i = 0; i < byteWidth && i < length; ++i)
                recon[i] = scanline[i];
            for (size_t i = byteWidth; i < length; ++i)
                recon[i] = static_cast<uint8_t>(scanline[i] + recon[i - byteWidth] / 2);
        }
        return 0;
    case 4:
        if (precon) {
            // At the left edge a and c are zero and the predictor always yields b, so the byte
            // above is added directly.
            for (size_t i = 0; i < byteWidth && i < length; ++i)
                recon[i] = static_cast<uint8_t>(scanline[i] + precon[i]);
            for (size_t i = byteWidth; i < length; ++i)
                recon[i] = static_cast<uint8_t>(
                    scanline[i] + PaethPredictor(recon[i - byteWidth], precon[i], precon[i - byteWidth]));
        } else {
            for (size_t i = 0; i < byteWidth && i < length; ++i)
                recon[i] = scanline[i];
            // On the first line b and c are zero and the predictor always yields a, so this equals
            // the filter of type 1.
            for (size_t i = byteWidth; i < length; ++i)
                recon[i] = static_cast<uint8_t>(scanline[i] + recon[i - byteWidth]);
        }
        return 0;
    default:
        return 36;
    }
}

// Unfilters height lines of width pixels from in into out, lines packed without padding bits when
// pixels are narrower than a byte. Returns an error code.
int UnfilterImage(uint8_t* out, const uint8_t* in, uint32_t width, uint32_t height, unsigned bpp)
{
    const size_t byteWidth = (bpp + 7) / 8;
    // A line is rounded up to whole bytes and preceded by its filter type, hence the step of
    // lineBytes + 1 in the input. Five pixels of 2 bits take 10 bits, so 2 bytes plus 1.
    const size_t lineBytes = (size_t(width) * bpp + 7) / 8;
    if (bpp >= 8) {
        const uint8_t* previous = nullptr;
        for (uint32_t y = 0; y < height; ++y) {
            const uint8_t* line = in + y * (lineBytes + 1);
            uint8_t* target = out + y * lineBytes;
            if (int error = Unfilter(target, line + 1, previous, byteWidth, line[0], lineBytes))
                return error;
            // Filters refer to the line above in unfiltered form, which is the line just written
            // to out.
            previous = target;
        }
        return 0;
    }
    // Narrow pixels are unfiltered in whole padded lines, then their bits are appended to out
    // without the padding. With 5 pixels of 1 bit the second line starts at bit 5 of out, so it
    // could not serve as the line above in place.
    std::vector<uint8_t> current(lineBytes), above(lineBytes);
    const size_t lineBits = size_t(width) * bpp;
    size_t outBit = 0;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* line = in + y * (lineBytes + 1);
        if (int error =
                Unfilter(current.data(), line + 1, y ? above.data() : nullptr, byteWidth, line[0], lineBytes))
            return error;
        for (size_t bit = 0; bit < lineBits; ++bit, ++outBit) {
            const unsigned value = (current[bit >> 3] >> (7 - (bit & 7))) & 1u;
            if (value)
                out[outBit >> 3] |= static_cast<uint8_t>(0x80u >> (outBit & 7));
            else
                out[outBit >> 3] &= static_cast<uint8_t>(~(0x80u >> (outBit & 7)));
        }
        // The finished line becomes the one above, and the older buffer is reused.
        current.swap(above);
    }
    return 0;
}

// For each of the seven Adam7 passes, the first column and row and the steps between its pixels.
// Pixel (x, y) of a pass lies at column kAdamX + x * kAdamDx and row kAdamY + y * kAdamDy of the
// picture.
const unsigned kAdamX[7] = {0, 4, 0, 2, 0, 1, 0};
const unsigned kAdamY[7] = {0, 0, 4, 0, 2, 0, 1};
const unsigned kAdamDx[7] = {8, 8, 4, 4, 2, 2, 1};
const unsigned kAdamDy[7] = {8, 8, 8, 4, 4, 2, 2};

void PassSize(unsigned pass, uint32_t width, uint32_t height, uint32_t& w, uint32_t& h)
{
    // Rounds up the columns left from the pass's start. For width 5, pass 1 starts at column 4 and
    // gets (5 + 8 - 1 - 4) / 8 = 1 column; for width 4 it gets none.
    w = (width + kAdamDx[pass] - 1 - kAdamX[pass]) / kAdamDx[pass];
    h = (height + kAdamDy[pass] - 1 - kAdamY[pass]) / kAdamDy[pass];
    if (width <= kAdamX[pass])
        w = 0;
    if (height <= kAdamY[pass])
        h = 0;
}

// Bytes of filtered data the image needs (filter bytes included).
size_t FilteredSize(const SPngInfo& info, unsigned bpp)
{
    // One filter byte for each line: 5 x 2 pixels of 24 bits need 2 * (1 + 15) = 32 bytes.
    if (info.interlaceMethod == 0)
        return size_t(info.height) * (1 + (size_t(info.width) * bpp + 7) / 8);
    size_t total = 0;
    for (unsigned pass = 0; pass < 7; ++pass) {
        uint32_t w, h;
        PassSize(pass, info.width, info.height, w, h);
        // An empty pass has no data, not even filter bytes. Deinterlace skips the same passes, and
        // the two must agree or its offset would drift.
        if (w && h)
            total += size_t(h) * (1 + (size_t(w) * bpp + 7) / 8);
    }
    return total;
}

int Deinterlace(uint8_t* out, const uint8_t* in, const SPngInfo& info, unsigned bpp)
{
    const size_t byteWidth = (bpp + 7) / 8;
    std::vector<uint8_t> pass;
    size_t offset = 0;
    for (unsigned p = 0; p < 7; ++p) {
        uint32_t w, h;
        PassSize(p, info.width, info.height, w, h);
        if (w == 0 || h == 0)
            continue;
        const size_t lineBytes = (size_t(w) * bpp + 7) / 8;
        pass.assign(lineBytes * h, 0);
        // Each pass is filtered as a picture of its own, so its first line has no line above.
        for (uint32_t y = 0; y < h; ++y) {
            const uint8_t* line = in + offset + y * (lineBytes + 1);
            if (int error =
                    Unfilter(pass.data() + y * lineBytes, line + 1,
                             y ? pass.data() + (y - 1) * lineBytes : nullptr, byteWidth, line[0], lineBytes))
                return error;
        }
        offset += h * (lineBytes + 1);
        for (uint32_t y = 0; y < h; ++y) {
            const size_t outY = kAdamY[p] + size_t(y) * kAdamDy[p];
            for (uint32_t x = 0; x < w; ++x) {
                const size_t outX = kAdamX[p] + size_t(x) * kAdamDx[p];
                if (bpp >= 8) {
                    // From 8 bits up a pixel fills whole bytes, so byteWidth is its exact size.
                    std::memcpy(out + (outY * info.width + outX) * byteWidth,
                                pass.data() + y * lineBytes + x * byteWidth, byteWidth);
                } else {
                    for (unsigned b = 0; b < bpp; ++b) {
                        // Lines of the pass are padded to bytes while out is packed without gaps,
                        // which is why the two bit positions are computed differently.
                        const size_t inBit = size_t(y) * lineBytes * 8 + size_t(x) * bpp + b;
                        const size_t outBit = (outY * info.width + outX) * bpp + b;
                        const unsigned value = (pass[inBit >> 3] >> (7 - (inBit & 7))) & 1u;
                        if (value)
                            out[outBit >> 3] |= static_cast<uint8_t>(0x80u >> (outBit & 7));
                        else
                            out[outBit >> 3] &= static_cast<uint8_t>(~(0x80u >> (outBit & 7)));
                    }
                }
            }
        }
    }
    return 0;
}

unsigned ReadSample(const uint8_t* data, size_t bitIndex, unsigned bits)
{
    unsigned value = 0;
    // The leftmost pixel sits in the highest bits: two bits from index 2 of the byte 10110100 give
    // 3.
    for (unsigned i = 0; i < bits; ++i, ++bitIndex)
        value = (value << 1) | ((data[bitIndex >> 3] >> (7 - (bitIndex & 7))) & 1u);
    return value;
}

int ConvertToRgba(uint8_t* out, const uint8_t* in, const SPngInfo& info)
{
    // Expects lines packed without padding, as the unfiltering leaves them, and writes four bytes
    // per pixel. Palette entries are stored as RGBA quadruples, so the entry count is a quarter of
    // the vector's size.
    const size_t pixels = size_t(info.width) * info.height;
    const unsigned depth = info.bitDepth;
    const unsigned type = info.colorType;
    const size_t paletteEntries = info.palette.size() / 4;
    const uint8_t* palette = info.palette.data();
    if (depth == 8) {
        switch (type) {
        case 0:
            for (size_t i = 0; i < pixels; ++i) {
                const uint8_t g = in[i];
                out[4 * i] = out[4 * i + 1] = out[4 * i + 2] = g;
                out[4 * i + 3] = (info.keyDefined && g == info.keyRed) ? 0 : 255;
            }
            return 0;
        case 2:
            for (size_t i = 0; i < pixels; ++i) {
                const uint8_t* s = in + 3 * i;
                out[4 * i] = s[0];
                out[4 * i + 1] = s[1];
                out[4 * i + 2] = s[2];
                out[4 * i + 3] =
                    (info.keyDefined && s[0] == info.keyRed && s[1] == info.keyGreen && s[2] == info.keyBlue)
                        ? 0
                        : 255;
            }
            return 0;
        case 3:
            for (size_t i = 0; i < pixels; ++i) {
                const unsigned index = in[i];
                // Indices come from the file and may exceed its palette; the test keeps the copy
                // inside the table.
                if (index >= paletteEntries)
                    return 46;
                std::memcpy(out + 4 * i, palette + 4 * index, 4);
            }
            return 0;
        case 4:
            for (size_t i = 0; i < pixels; ++i) {
                out[4 * i] = out[4 * i + 1] = out[4 * i + 2] = in[2 * i];
                out[4 * i + 3] = in[2 * i + 1];
            }
            return 0;
        case 6:
            std::memcpy(out, in, pixels * 4);
            return 0;
        }
        return 31;
    }
    if (depth == 16) {
        // Output keeps only the high byte of a sample, but the transparent key is compared with
        // all 16 bits. Otherwise a key of 0x1234 would also hide 0x1256.
        auto sample = [in](size_t index) { return (unsigned(in[2 * index]) << 8) | in[2 * index + 1]; };
        switch (type) {
        case 0:
            for (size_t i = 0; i < pixels; ++i) {
                out[4 * i] = out[4 * i + 1] = out[4 * i + 2] = in[2 * i];
                out[4 * i + 3] = (info.keyDefined && sample(i) == info.keyRed) ? 0 : 255;
            }
            return 0;
        case 2:
            for (size_t i = 0; i < pixels; ++i) {
                out[4 * i] = in[6 * i];
                out[4 * i + 1] = in[6 * i + 2];
                out[4 * i + 2] = in[6 * i + 4];
                out[4 * i + 3] = (info.keyDefined && sample(3 * i) == info.keyRed &&
                                  sample(3 * i + 1) == info.keyGreen && sample(3 * i + 2) == info.keyBlue)
                                     ? 0
                                     : 255;
            }
            return 0;
        case 4:
            for (size_t i = 0; i < pixels; ++i) {
                out[4 * i] = out[4 * i + 1] = out[4 * i + 2] = in[4 * i];
                out[4 * i + 3] = in[4 * i + 2];
            }
            return 0;
        case 6:
            for (size_t i = 0; i < pixels; ++i)
                for (unsigned c = 0; c < 4; ++c)
                    out[4 * i + c] = in[8 * i + 2 * c];
            return 0;
        }
        return 31;
    }
    // 1, 2 and 4 bits: grey or palette.
    const unsigned highest = (1u << depth) - 1;
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned value = ReadSample(in, i * depth, depth);
        if (type == 0) {
            // Stretches the sample range to 0..255: with 2 bits, 2 becomes 2 * 255 / 3 = 170. The
            // key below is compared with the unscaled value, since the file gives it in the
            // picture's own depth.
            const uint8_t g = static_cast<uint8_t>(value * 255 / highest);
            out[4 * i] = out[4 * i + 1] = out[4 * i + 2] = g;
            out[4 * i + 3] = (info.keyDefined && value == info.keyRed) ? 0 : 255;
        } else {
            if (value >= paletteEntries)
                return 47;
            std::memcpy(out + 4 * i, palette + 4 * value, 4);
        }
    }
    return 0;
}

bool DepthAllowed(unsigned type, unsigned depth)
{
    switch (type) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    // ReadHeader has refused unknown colour types by now, so this covers types 2, 4 and 6.
    default:
        return depth == 8 || depth == 16;
    }
}

int ReadHeader(SPngInfo& info, const uint8_t* in, size_t size)
{
    static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    // The 8 signature bytes, the chunk's length and name and its 13 data bytes end at 29, so every
    // fixed offset read below lies inside the input.
    if (size < 29)
        return 27;
    if (std::memcmp(in, kSignature, 8) != 0)
        return 28;
    if (std::memcmp(in + 12, "IHDR", 4) != 0)
        return 29;
    info.width = ReadBigEndian32(in + 16);
    info.height = ReadBigEndian32(in + 20);
    info.bitDepth = in[24];
    info.colorType = in[25];
    info.compressionMethod = in[26];
    if (info.compressionMethod != 0)
        return 32;
    info.filterMethod = in[27];
    if (info.filterMethod != 0)
        return 33;
    info.interlaceMethod = in[28];
    if (info.interlaceMethod > 1)
        return 34;
    const unsigned type = info.colorType;
    if (type != 0 && type != 2 && type != 3 && type != 4 && type != 6)
        return 31;
    if (!DepthAllowed(type, info.bitDepth))
        return 37;
    return 0;
}

} // namespace

int ZlibDecompress(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t maxOutput)
{
    out.clear();
    if (size < 2)
        return 53;
    // The two header bytes, read as one big-endian number, must be a multiple of 31: 0x78 0x9C is
    // 30876 = 31 * 996.
    if ((data[0] * 256u + data[1]) % 31 != 0)
        return 24;
    const unsigned method = data[0] & 15;
    const unsigned window = (data[0] >> 4) & 15;
    // Method 8 is deflate, and window value 7 stands for 32 KiB, the largest distance the tables
    // can express.
    if (method != 8 || window > 7)
        return 25;
    // This bit announces a preset dictionary, which is not supported.
    if ((data[1] >> 5) & 1)
        return 26;
    Inflater inflater(data, size, out, maxOutput);
    return inflater.Run(2);
}

int ZlibDecompress(const std::vector<uint8_t>& in, std::vector<uint8_t>& out)
{
    // Output is limited to 1 GiB; longer data is cut there and still reported as 0.
    return ZlibDecompress(in.data(), in.size(), out, size_t(1) << 30);
}

// Reads the header, walks the chunks to collect palette, key and compressed data, then
// decompresses, unfilters and converts to RGBA. The outcome is in info.error: 0 leaves the pixels
// in out, anything else leaves out empty.
void DecodePng(SPngInfo& info, const uint8_t* data, size_t size, std::vector<uint8_t>& out)
{
    out.clear();
    if (!data || size == 0) {
        info.error = 48;
        return;
    }
    info.error = ReadHeader(info, data, size);
    if (info.error)
        return;
    // The sides are bounded before any buffer size is computed from them.
    if (info.width == 0 || info.height == 0 || info.width > kMaxPngSide || info.height > kMaxPngSide) {
        info.error = 92;
        return;
    }
    // The image data of a file with a single IDAT chunk (most files) is decompressed where it lies; only
    // data split over several chunks is joined first.
    std::vector<uint8_t> compressed;
    // Points into the caller's data, with no copy made, until a second IDAT chunk turns up.
    const uint8_t* firstData = nullptr;
    size_t firstLength = 0;
    unsigned dataChunks = 0;
    // Skips the 8 signature bytes and the 25 of the header chunk: length, name, 13 data bytes and
    // checksum.
    size_t pos = 33;
    for (;;) {
        if (pos + 8 >= size) {
            info.error = 30;
            return;
        }
        const uint32_t length = ReadBigEndian32(data + pos);
        if (length > 2147483647u) {
            info.error = 63;
            return;
        }
        if (pos + 4 + size_t(length) >= size) {
            info.error = 35;
            return;
        }
        const uint8_t* type = data + pos + 4;
        const uint8_t* chunk = data + pos + 8;
        // From here on all of chunk's length bytes are known to lie within the input.
        if (pos + 8 + size_t(length) > size) {
            info.error = 35;
            return;
        }
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (dataChunks++ == 0) {
                firstData = chunk;
                firstLength = length;
            } else {
                // The first chunk is copied only now that a second one exists; later ones are
                // simply appended.
                if (dataChunks == 2)
                    compressed.assign(firstData, firstData + firstLength);
                compressed.insert(compressed.end(), chunk, chunk + length);
            }
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            const size_t entries = length / 3;
            if (entries > 256) {
                info.error = 38;
                return;
            }
            // Filling with 255 makes every entry opaque until a tRNS chunk lowers its alpha.
            info.palette.assign(entries * 4, 255);
            for (size_t i = 0; i < entries; ++i)
                std::memcpy(info.palette.data() + 4 * i, chunk + 3 * i, 3);
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            if (info.colorType == 3) {
                // A tRNS list may be shorter than the palette, and the remaining entries stay
                // opaque. The palette must come first: while it is empty, any non-empty list is
                // refused.
                if (length > info.palette.size() / 4) {
                    info.error = 39;
                    return;
                }
                for (uint32_t i = 0; i < length; ++i)
                    info.palette[4 * i + 3] = chunk[i];
            } else if (info.colorType == 0) {
                if (length != 2) {
                    info.error = 40;
                    return;
                }
                // Grey has a single key value; the conversion compares it through keyRed.
                info.keyRed = info.keyGreen = info.keyBlue = (unsigned(chunk[0]) << 8) | chunk[1];
                info.keyDefined = true;
            } else if (info.colorType == 2) {
                if (length != 6) {
                    info.error = 41;
                    return;
                }
                info.keyRed = (unsigned(chunk[0]) << 8) | chunk[1];
                info.keyGreen = (unsigned(chunk[2]) << 8) | chunk[3];
                info.keyBlue = (unsigned(chunk[4]) << 8) | chunk[5];
                info.keyDefined = true;
            } else {
                // Types 4 and 6 already carry an alpha channel, so a separate transparency chunk
                // is an error.
                info.error = 42;
                return;
            }
        } else if ((type[0] & 32) == 0) {
            // Bit 32 is the letter case: an unknown chunk whose name starts with a capital is
            // critical and cannot be ignored. Names starting in lower case are passed over.
            info.error = 69;
            return;
        }
        // The 12 bytes are the chunk's length, name and checksum.
        pos += size_t(length) + 12;
    }
    // Bits per pixel: grey and palette pictures have one sample, type 2 has three, and colorType -
    // 2 gives the two samples of type 4 and the four of type 6.
    unsigned bpp = info.bitDepth;
    if (info.colorType == 2)
        bpp = 3 * info.bitDepth;
    else if (info.colorType == 4 || info.colorType == 6)
        bpp = (info.colorType - 2) * info.bitDepth;

    const size_t needed = FilteredSize(info, bpp);
    std::vector<uint8_t> filtered;
    const uint8_t* zlibData = dataChunks > 1 ? compressed.data() : firstData;
    const size_t zlibSize = dataChunks > 1 ? compressed.size() : firstLength;
    static const uint8_t kNoData = 0;
    // The needed size is also the output limit, so surplus data is never unpacked. Without any
    // IDAT chunk the size is 0, and the call fails with 53 before reading a byte.
    info.error = ZlibDecompress(zlibData ? zlibData : &kNoData, zlibSize, filtered, needed);
    if (info.error)
        return;
    if (filtered.size() < needed) {
        info.error = 91;
        return;
    }
    // Counts bits over the whole picture, as lines are packed: 5 x 2 pixels of 1 bit take 2 bytes
    // here, against 4 bytes of filtered data.
    const size_t imageBytes = (size_t(info.width) * info.height * bpp + 7) / 8;
    // 8-bit RGBA already has the output layout, so it is unfiltered straight into out and needs no
    // conversion.
    const bool direct = info.colorType == 6 && info.bitDepth == 8;
    std::vector<uint8_t> image;
    std::vector<uint8_t>& target = direct ? out : image;
    target.assign(imageBytes, 0);
    info.error = info.interlaceMethod == 0
                     ? UnfilterImage(target.data(), filtered.data(), info.width, info.height, bpp)
                     : Deinterlace(target.data(), filtered.data(), info, bpp);
    if (info.error) {
        out.clear();
        return;
    }
    if (direct)
        return;
    // Releases the filtered data before the RGBA buffer is allocated, which lowers the peak memory
    // use; clear() would keep the storage.
    filtered = std::vector<uint8_t>();
    out.resize(size_t(info.width) * info.height * 4);
    info.error = ConvertToRgba(out.data(), image.data(), info);
    // The conversion can stop midway on a bad palette index, so the partly written pixels are
    // dropped.
    if (info.error)
        out.clear();
}

} // namespace Tovik
