// Test builders for PNG files and streams; the one compiled copy of stb_image_write in the tests.
#include "renderer/image_test_support.h"

#include "core/stream_memory.h"
#include "renderer/image_gfx_stream.h"

#include <cstdlib>
#include <cstring>

#include "support/stb_image_write_impl.h"

namespace image_test {

// Samples per pixel for a PNG colour type: 2 is RGB, 4 grey with alpha, 6 RGBA. Whatever else is
// passed counts as one sample, which is right for grey (0) and palette indices (3).
unsigned Channels(unsigned colorType)
{
    switch (colorType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

// The mask keeps the low depth bits of rand(), so depth 4 gives 0 to 15. Where RAND_MAX is 32767,
// the top bit of a 16-bit sample stays 0.
PngSamples RandomSamples(uint32_t width, uint32_t height, unsigned colorType, unsigned depth)
{
    PngSamples image{width, height, colorType, depth, {}};
    image.samples.resize(size_t(width) * height * Channels(colorType));
    for (unsigned& s : image.samples)
        s = static_cast<unsigned>(std::rand()) & ((1u << depth) - 1);
    return image;
}

uint32_t Crc32(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // Shifts out one bit a turn, low bit first. 0u - (crc & 1u) is all ones when that bit is
        // set and 0 otherwise, so the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Append(Bytes& to, const Bytes& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// Writes the low 16 bits only, low byte first: 0x1234 becomes 34 12. Higher bits are dropped, so
// Put32Le has to split its value into two halves.
void Put16Le(Bytes& to, uint32_t v)
{
    to.push_back(uint8_t(v));
    to.push_back(uint8_t(v >> 8));
}
void Put32Le(Bytes& to, uint32_t v)
{
    Put16Le(to, v & 0xFFFF);
    Put16Le(to, v >> 16);
}
void Put16Be(Bytes& to, uint32_t v)
{
    to.push_back(uint8_t(v >> 8));
    to.push_back(uint8_t(v));
}
void Put32Be(Bytes& to, uint32_t v)
{
    Put16Be(to, v >> 16);
    Put16Be(to, v & 0xFFFF);
}

// Wraps data in a zlib stream without compressing it. A stored block has a 16-bit length, so 70000
// bytes become blocks of 65535 and 4465.
Bytes ZlibStored(const Bytes& data)
{
    Bytes out = {0x78, 0x01};
    size_t pos = 0;
    // The loop runs at least once, so empty data still gets the one final block that a deflate
    // stream must end with.
    do {
        const size_t take = std::min<size_t>(65535, data.size() - pos);
        out.push_back(pos + take == data.size() ? 1 : 0);
        Put16Le(out, static_cast<uint32_t>(take));
        // The length is repeated with its bits inverted, as deflate requires: 5 is followed by
        // 0xFFFA.
        Put16Le(out, static_cast<uint32_t>(~take & 0xFFFF));
        out.insert(out.end(), data.begin() + pos, data.begin() + pos + take);
        pos += take;
    } while (pos < data.size());
    // Adler-32 of the unpacked bytes. It is stored big-endian, unlike the block lengths above; for
    // empty data it is 1.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32Be(out, (b << 16) | a);
    return out;
}

Bytes Chunk(const char* type, const Bytes& data)
{
    Bytes out;
    Put32Be(out, static_cast<uint32_t>(data.size()));
    // The length field counts the data alone, but the CRC covers type and data, so the two are
    // joined before Crc32 runs. type must have at least four characters.
    Bytes body(type, type + 4);
    Append(body, data);
    Append(out, body);
    Put32Be(out, Crc32(body.data(), body.size()));
    return out;
}

Bytes Ihdr(uint32_t width, uint32_t height, unsigned depth, unsigned colorType, unsigned interlace)
{
    Bytes data;
    Put32Be(data, width);
    Put32Be(data, height);
    data.push_back(uint8_t(depth));
    data.push_back(uint8_t(colorType));
    // Compression and filter method, for which PNG defines only 0. Depth, colour type and
    // interlace are written unchecked, so a test can also build a header that a reader must
    // refuse.
    data.push_back(0);
    data.push_back(0);
    data.push_back(uint8_t(interlace));
    return Chunk("IHDR", data);
}

Bytes Signature()
{
    return {137, 80, 78, 71, 13, 10, 26, 10};
}

namespace {

// Packs one line of pixels [x0, x0 + step * count) of row y into bytes.
Bytes PackLine(const PngSamples& image, uint32_t y, uint32_t x0, uint32_t step, uint32_t count)
{
    const unsigned channels = Channels(image.colorType);
    // Each line starts on a byte boundary, so the size is rounded up: 5 pixels of 1 bit take one
    // byte, with the last 3 bits left 0.
    const size_t bits = size_t(count) * channels * image.depth;
    Bytes line((bits + 7) / 8, 0);
    size_t bit = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t x = x0 + i * step;
        for (unsigned c = 0; c < channels; ++c) {
            const unsigned value = image.samples[(size_t(y) * image.width + x) * channels + c];
            // Bits go in from the most significant end, as PNG orders them. At depth 2 the first
            // pixel fills bits 7 and 6 of the first byte; at depth 16 the high byte comes first.
            for (int k = int(image.depth) - 1; k >= 0; --k, ++bit)
                if ((value >> k) & 1u)
                    line[bit >> 3] |= uint8_t(0x80u >> (bit & 7));
        }
    }
    return line;
}

// Picks the neighbour nearest to a + b - c. Ties must go to a, then b, then c, or a decoder would
// predict another value. For 10, 20, 15 the estimate is 15, so c wins.
int Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Predicts from the unfiltered lines, never from the bytes already written to out. The line above
// is read at the same index, so the lines of one call must have equal length.
void FilterLines(const std::vector<Bytes>& lines, unsigned filter, size_t byteWidth, Bytes& out)
{
    for (size_t y = 0; y < lines.size(); ++y) {
        const Bytes& line = lines[y];
        out.push_back(uint8_t(filter));
        for (size_t i = 0; i < line.size(); ++i) {
            const int a = i >= byteWidth ? line[i - byteWidth] : 0;
            const int b = y ? lines[y - 1][i] : 0;
            const int c = (y && i >= byteWidth) ? lines[y - 1][i - byteWidth] : 0;
            int predictor = 0;
            switch (filter) {
            case 1:
                predictor = a;
                break;
            case 2:
                predictor = b;
                break;
            case 3:
                predictor = (a + b) / 2;
                break;
            case 4:
                predictor = Paeth(a, b, c);
                break;
            }
            // The difference wraps modulo 256: byte 5 with predictor 10 is stored as 251. A filter
            // outside 1 to 4 leaves the bytes as they are but still goes out as the filter byte.
            out.push_back(uint8_t(line[i] - predictor));
        }
    }
}

} // namespace

Bytes FilteredData(const PngSamples& image, unsigned filter, bool interlace)
{
    // Distance in bytes to the matching byte of the pixel on the left: 8 for 16-bit RGBA. Below 8
    // bits a pixel the division gives 0, and the filters then use the previous byte.
    const size_t byteWidth = std::max<size_t>(1, Channels(image.colorType) * image.depth / 8);
    Bytes out;
    if (!interlace) {
        std::vector<Bytes> lines;
        for (uint32_t y = 0; y < image.height; ++y)
            lines.push_back(PackLine(image, y, 0, 1, image.width));
        FilterLines(lines, filter, byteWidth, out);
        return out;
    }
    static const uint32_t kX[7] = {0, 4, 0, 2, 0, 1, 0}, kY[7] = {0, 0, 4, 0, 2, 0, 1};
    static const uint32_t kDx[7] = {8, 8, 4, 4, 2, 2, 1}, kDy[7] = {8, 8, 8, 4, 4, 2, 2};
    for (int p = 0; p < 7; ++p) {
        // A pass without pixels must add nothing, not even filter bytes. An image 4 wide has none
        // in the second pass, which starts at x = 4; the test also keeps the subtraction below
        // from wrapping.
        if (image.width <= kX[p] || image.height <= kY[p])
            continue;
        // Rounds up to count a partly filled last step: for width 5 the sixth pass gives (5 - 1 +
        // 2 - 1) / 2 = 2 pixels, at x = 1 and 3.
        const uint32_t w = (image.width - kX[p] + kDx[p] - 1) / kDx[p];
        std::vector<Bytes> lines;
        for (uint32_t y = kY[p]; y < image.height; y += kDy[p])
            lines.push_back(PackLine(image, y, kX[p], kDx[p], w));
        // One call per pass, so the first line of each pass is filtered as if the line above were
        // all zeros.
        FilterLines(lines, filter, byteWidth, out);
    }
    return out;
}

// Frames the given zlib bytes unchanged, with correct chunk CRCs and no interlace, so a damaged or
// wrongly sized stream reaches the reader's decoding step.
Bytes MakePngFromZlib(uint32_t width, uint32_t height, unsigned depth, unsigned colorType, const Bytes& zlib,
                      const Bytes& extraChunks)
{
    Bytes png = Signature();
    Append(png, Ihdr(width, height, depth, colorType, 0));
    Append(png, extraChunks);
    Append(png, Chunk("IDAT", zlib));
    Append(png, Chunk("IEND", {}));
    return png;
}

Bytes MakePng(const PngSamples& image, unsigned filter, bool interlace, const Bytes& extraChunks)
{
    Bytes png = Signature();
    Append(png, Ihdr(image.width, image.height, image.depth, image.colorType, interlace ? 1 : 0));
    Append(png, extraChunks);
    Append(png, Chunk("IDAT", ZlibStored(FilteredData(image, filter, interlace))));
    Append(png, Chunk("IEND", {}));
    return png;
}

namespace {
// stb_image_write may deliver a file in several pieces, so each call appends to the vector behind
// context.
void CollectBytes(void* context, void* data, int size)
{
    Bytes* out = static_cast<Bytes*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}
} // namespace

Bytes WriteStbPng(uint32_t width, uint32_t height, int components, const Bytes& pixels)
{
    Bytes out;
    stbi_write_png_to_func(CollectBytes, &out, int(width), int(height), components, pixels.data(),
                           int(width) * components);
    return out;
}

Bytes WriteStbJpeg(uint32_t width, uint32_t height, const Bytes& rgb)
{
    Bytes out;
    stbi_write_jpg_to_func(CollectBytes, &out, int(width), int(height), 3, rgb.data(), 95);
    return out;
}

// The header is always 128 bytes with the magic: headerSize changes only the stored field, not the
// layout. The order fixes the offsets, such as bitCount at 88.
Bytes MakeDds(const DdsFields& f, const Bytes& data)
{
    Bytes out;
    Put32Le(out, 0x20534444u);
    Put32Le(out, f.headerSize);
    Put32Le(out, f.flags);
    Put32Le(out, f.height);
    Put32Le(out, f.width);
    Put32Le(out, f.pitchOrLinearSize);
    Put32Le(out, 0);
    Put32Le(out, f.mipMapCount);
    for (int i = 0; i < 11; ++i)
        Put32Le(out, 0);
    Put32Le(out, 32);
    Put32Le(out, f.formatFlags);
    Put32Le(out, f.fourCC);
    Put32Le(out, f.bitCount);
    Put32Le(out, f.red);
    Put32Le(out, f.green);
    Put32Le(out, f.blue);
    Put32Le(out, f.alpha);
    Put32Le(out, f.caps);
    for (int i = 0; i < 4; ++i)
        Put32Le(out, 0);
    Append(out, data);
    return out;
}

std::shared_ptr<Tovik::IStreamReader> MemoryStream(const Bytes& bytes)
{
    return std::make_shared<Tovik::CMemoryStreamReader>(bytes.data(), static_cast<unsigned>(bytes.size()),
                                                        "test");
}

std::shared_ptr<Tovik::CGfxStream> GfxStream(const Bytes& bytes)
{
    return std::make_shared<Tovik::CGfxStream>(MemoryStream(bytes), true);
}

} // namespace image_test
