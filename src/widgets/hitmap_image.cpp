// Hit masks: building one from a decoded picture (threshold, down-scale, thinning and growth), reading and
// writing the 1-bit BMP hit-map file, the point and n-th-pixel queries, and the shared cache by file name.
#include "widgets/hitmap_image.h"

#include "core/stream.h"
#include "core/zull.h"
#include "filesystem/file_system.h"
#include "gfx/gfx_file_system.h"
#include "platform/log.h"
#include "renderer/image_data.h"
#include "renderer/picture_saving.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>

namespace Tovik {

namespace {

// Turns decoded pictures and 1-bit BMP files into packed hit masks, and answers point and
// n-th-pixel queries on them. Building from a picture, copying its alpha and loading a file end in
// SetMask, which stores the bits, fills the header, marks the mask valid and counts the set bits
// row by row. Counting queries search those running totals, so bits and totals must change
// together. The scaled build works on one-byte-per-cell grids with a clear border before packing.
// Two name tables at the end share finished masks until ReleaseHitmapCache drops them.
constexpr uint32_t kHeaderSize = 62;
// 14 bytes of file header, these 40 and two 4-byte palette entries add up to the 62 of
// kHeaderSize.
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint16_t kMagic = 0x4D42; // "BM"
constexpr uint32_t kResolution = 2835;
// Entry 0 is the darker one, so Load does not invert a file that SaveBmp wrote.
constexpr uint32_t kPaletteBlack = 0xFF000000u;
constexpr uint32_t kPaletteWhite = 0xFFFFFFFFu;
// Alpha above this value makes a pixel part of the object.
constexpr uint8_t kAlphaThreshold = 50;
// Empty cells around the mask in the clean-up grids.
constexpr int kBorder = 11;
// The largest pixel data a hit-map file may announce (the bytes must also be in the file).
constexpr uint64_t kMaxMaskBytes = 0x10000000u;

// Rounds a row up to whole 32-bit groups: width 32 gives 4 bytes, width 33 gives (64 / 32) * 4 =
// 8. GetNthSetPixel walks rows in such groups and relies on it.
uint32_t StrideFor(uint32_t width)
{
    return ((width + 31u) / 32u) * 4u;
}

// The picture has the 4 bytes of every pixel it announces.
bool HasAllPixels(const SImageData& image)
{
    // The signs are tested first, so the casts keep the values; the product is taken in 64 bits
    // because width * height * 4 can pass the 32-bit range.
    return image.width > 0 && image.height > 0 && image.pixels &&
           uint64_t(image.dataSize) >= uint64_t(image.width) * uint64_t(image.height) * 4u;
}

// The mask's rows of bits (the leftmost pixel in the high bit, each row padded to the stride), a pixel set
// where isSet(x, y).
template <class IsSet> std::vector<uint8_t> PackMask(uint32_t width, uint32_t height, IsSet&& isSet)
{
    const uint32_t stride = StrideFor(width);
    // Starts all clear, and x stops at width, so the padding bits stay 0. BuildRowTotals counts
    // whole rows and needs that. Pixel x = 10 lands in byte 1 with mask 0x80 >> 2 = 0x20.
    std::vector<uint8_t> bits(size_t(stride) * size_t(height), 0);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            if (isSet(x, y))
                bits[size_t(y) * stride + size_t(x / 8)] |= uint8_t(0x80u >> (x % 8));
    return bits;
}

// Thinning: the 3x3 patterns as a template, -1 where the 16 patterns take every combination. The
// centre is set, the cell above it clear and the whole bottom row set.
using Pattern = int[3][3];
constexpr Pattern kThinPattern = {{-1, 0, -1}, {-1, 1, -1}, {1, 1, 1}};

// A quarter turn counter-clockwise: new row 0 is the old right column read top to bottom.
void RotatePattern(const Pattern& from, Pattern& to)
{
    // For the template above, the new rows are {-1, -1, 1}, {0, 1, 1}, {-1, -1, 1}: the clear cell
    // is now on the left and the full side on the right. The centre stays in place.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            to[r][c] = from[c][2 - r];
}

// One byte per cell, holding exactly 0 or 1, since thinning and neighbour tests compare cells for
// equality with those values. At does no bounds check; the loops keep their reads inside the grid.
struct Grid {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> cells;

    uint8_t& At(int x, int y) { return cells[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t At(int x, int y) const { return cells[size_t(y) * size_t(width) + size_t(x)]; }
};

// One thinning call over every cell but the outermost ring, read from a snapshot; returns the cells
// cleared.
int ThinOnce(Grid& grid)
{
    // All four orientations test the state from before the call, so the result does not depend on
    // scan order. Opposite sides can go in one call: the inner cells of a bar two cells thick are
    // cleared from above and below together, while a bar one cell thick matches no pattern along
    // its length.
    const Grid snapshot = grid;
    Pattern orientations[4];
    std::memcpy(orientations[0], kThinPattern, sizeof(Pattern));
    for (int i = 1; i < 4; ++i)
        RotatePattern(orientations[i - 1], orientations[i]);
    int removed = 0;
    for (const Pattern& pattern : orientations) {
        // Skipping the outer ring keeps the 3x3 reads inside the grid.
        for (int y = 1; y < grid.height - 1; ++y) {
            for (int x = 1; x < grid.width - 1; ++x) {
                bool match = true;
                for (int r = 0; r < 3 && match; ++r)
                    for (int c = 0; c < 3 && match; ++c)
                        if (pattern[r][c] >= 0 && snapshot.At(x + c - 1, y + r - 1) != pattern[r][c])
                            match = false;
                // A corner cell can match two orientations in the snapshot; testing the live grid
                // as well counts it once.
                if (match && grid.At(x, y)) {
                    grid.At(x, y) = 0;
                    ++removed;
                }
            }
        }
    }
    return removed;
}

// The 5x5 square around a cell without its corners and its centre.
bool AnyNeighbour(const Grid& grid, int x, int y, uint8_t value)
{
    // That leaves 25 - 1 - 4 = 20 cells to look at, up to 2 away, so the caller must keep x and y
    // at least 2 cells from the grid's edge.
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            if ((dx == 0 && dy == 0) || (std::abs(dx) == 2 && std::abs(dy) == 2))
                continue;
            if (grid.At(x + dx, y + dy) == value)
                return true;
        }
    }
    return false;
}

// Dilation (grow) sets a clear cell next to a set one; erosion (shrink) clears a set cell next to a clear
// one. Cells within 2 of the grid's edge stay as they are.
void Morph(Grid& grid, int times, bool grow)
{
    // A count of 0 leaves the grid untouched, which Build uses at larger scales.
    for (int i = 0; i < times; ++i) {
        // Taken anew for each pass, so a pass moves an outline by at most 2 cells. Reading the
        // live grid would let a change run on across the row within one pass.
        const Grid snapshot = grid;
        for (int y = 2; y < grid.height - 2; ++y) {
            for (int x = 2; x < grid.width - 2; ++x) {
                const uint8_t cell = snapshot.At(x, y);
                if (grow && !cell && AnyNeighbour(snapshot, x, y, 1))
                    grid.At(x, y) = 1;
                else if (!grow && cell && AnyNeighbour(snapshot, x, y, 0))
                    grid.At(x, y) = 0;
            }
        }
    }
}

void Put16(std::vector<uint8_t>& out, uint16_t value)
{
    // Low byte first whatever the host's byte order: kMagic 0x4D42 goes out as 0x42, 0x4D, the
    // letters BM.
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// Little-endian reads that fail when the stream ends.
bool Get16(IStreamReader& stream, uint16_t& value)
{
    uint8_t bytes[2];
    // On a short read the output value is left as it was; Load gives up at the first failure.
    if (stream.Read(bytes, 2) != 2)
        return false;
    value = uint16_t(bytes[0] | (bytes[1] << 8));
    return true;
}

bool Get32(IStreamReader& stream, uint32_t& value)
{
    uint8_t bytes[4];
    if (stream.Read(bytes, 4) != 4)
        return false;
    // Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more does not
    // shift into the sign of an int.
    value = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
            (uint32_t(bytes[3]) << 24);
    return true;
}

// Palette entries are blue, green, red, reserved.
uint32_t Brightness(uint32_t entry)
{
    // Integer mean of the three colour bytes, the reserved byte ignored: 0xFF000000 gives 0 and
    // 0xFFFFFFFF gives 255.
    return ((entry & 0xFF) + ((entry >> 8) & 0xFF) + ((entry >> 16) & 0xFF)) / 3;
}

} // namespace

CHitmapImage::CHitmapImage(const SImageData& image, int scale)
{
    // A refused picture still leaves a constructed object, so callers have to ask IsValid.
    Build(image, scale);
}

CHitmapImage::CHitmapImage(IStreamReader& stream)
{
    // Load stores bits and header in its last step, so a failed read leaves an empty object whose
    // size queries answer 0.
    m_valid = Load(stream);
    if (!m_valid) {
        m_bits.clear();
        m_header.reset();
    }
}

CHitmapImage::~CHitmapImage() = default;

unsigned int CHitmapImage::GetWidth() const
{
    // Answers 0 until m_valid is set, even when a header exists; the stride follows as
    // StrideFor(0) = 0.
    return m_valid && m_header ? unsigned(m_header->width) : 0u;
}

unsigned int CHitmapImage::GetHeight() const
{
    return m_valid && m_header ? unsigned(m_header->height) : 0u;
}

unsigned int CHitmapImage::GetStride() const
{
    return StrideFor(GetWidth());
}

uint32_t CHitmapImage::GetSetPixelCount() const
{
    return m_valid && !m_rowTotals.empty() ? m_rowTotals.back() : 0u;
}

// Takes over the packed rows. The caller must pass stride * height bytes with the padding bits
// clear, because nothing here checks either.
void CHitmapImage::SetMask(unsigned int width, unsigned int height, std::vector<uint8_t> bits)
{
    m_bits = std::move(bits);
    m_header = std::make_shared<SImageHeader>();
    m_header->width = int32_t(width);
    m_header->height = int32_t(height);
    m_header->dataSize = uint32_t(m_bits.size());
    m_header->pixelSize = 1;
    m_header->format = "BMP";
    m_header->levelCount = 0;
    // Must come before BuildRowTotals, which asks GetHeight and GetStride; both answer 0 for an
    // invalid mask, and the totals would come out empty.
    m_valid = true;
    BuildRowTotals();
}

// Fills the running totals that GetNthSetPixel searches by bisection. Rows with 3, 0 and 2 set
// pixels give 3, 3, 5, so the sequence never falls and an empty row repeats the total before it.
void CHitmapImage::BuildRowTotals()
{
    const unsigned int height = GetHeight();
    const unsigned int stride = GetStride();
    m_rowTotals.assign(height, 0);
    uint32_t total = 0;
    for (unsigned int y = 0; y < height; ++y) {
        const uint8_t* row = m_bits.data() + size_t(y) * stride;
        for (unsigned int i = 0; i < stride; ++i)
            total += uint32_t(std::popcount(row[i]));
        m_rowTotals[y] = total;
    }
}

void CHitmapImage::Build(const SImageData& image, int scale)
{
    // The early returns below rely on this to leave no mask; SetMask turns it on at the end.
    m_valid = false;
    if (image.pixelSize < 4) {
        TOVIK_LOG(this, LOG_ERROR, "CHitmapImage::CHitmapImage", "image format %u has no alpha",
                  image.pixelSize);
        return;
    }
    // Scale is tested before it is used as a divisor, and the size test covers the pixel reads of
    // the sampling loop.
    if (scale <= 0 || !HasAllPixels(image)) {
        TOVIK_LOG(this, LOG_ERROR, "CHitmapImage::CHitmapImage", "unusable image %dx%d (%u bytes), scale %d",
                  image.width, image.height, image.dataSize, scale);
        return;
    }
    // Whole blocks only: a picture 101 wide at scale 4 gives 25 columns, and its last pixel column
    // is not sampled.
    const int width = image.width / scale;
    const int height = image.height / scale;
    if (width <= 0 || height <= 0) {
        TOVIK_LOG(this, LOG_ERROR, "CHitmapImage::CHitmapImage", "image %dx%d is smaller than scale %d",
                  image.width, image.height, scale);
        return;
    }

    // The border shifts picture cell (0, 0) to (11, 11). Thinning leaves out the outer ring and
    // Morph the outer two, so without it the picture's own edge cells would not be processed.
    Grid a;
    a.width = width + 2 * kBorder;
    a.height = height + 2 * kBorder;
    a.cells.assign(size_t(a.width) * size_t(a.height), 0);
    const size_t sourceStride = size_t(image.width) * 4u;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The largest value of the block decides, so one solid pixel survives the down-scale:
            // alphas 0, 0, 0 and 200 set the cell, where their mean of 50 would not.
            uint8_t largest = 0;
            for (int by = 0; by < scale; ++by) {
                const uint8_t* row = image.pixels.get() + size_t(y * scale + by) * sourceStride;
                for (int bx = 0; bx < scale; ++bx)
                    largest = std::max(largest, row[size_t(x * scale + bx) * 4u]);
            }
            // The comparison is strict: 50 stays clear, 51 is set.
            if (largest > kAlphaThreshold)
                a.At(x + kBorder, y + kBorder) = 1;
        }
    }

    // Copied before thinning, so b keeps the full shape while a is reduced to its thin lines.
    Grid b = a;
    // Ends because a call can only clear cells, and the first one that clears none returns 0.
    while (ThinOnce(a) > 0) {
    }
    // Whole-number division sets the passes: 4 at scale 1, 2 at scale 2, none from scale 5 on.
    Morph(a, 4 / scale, true);
    // At scale 1 this is 10 passes out and 8 back, which closes narrow gaps and small holes; at
    // scale 3 it is 3 out and 1 back, at scale 5 two out and none back, and above 10 none at all.
    Morph(b, 10 / scale, true);
    if (10 / scale - 2 > 0)
        Morph(b, 10 / scale - 2, false);
    // The result is the union: a cell set in either grid is set in the mask.
    for (size_t i = 0; i < a.cells.size(); ++i)
        if (b.cells[i])
            a.cells[i] = 1;

    // Packs the picture's area alone; whatever grew into the border is dropped here.
    SetMask(unsigned(width), unsigned(height),
            PackMask(uint32_t(width), uint32_t(height),
                     [&](uint32_t x, uint32_t y) { return a.At(int(x) + kBorder, int(y) + kBorder) != 0; }));
}

std::shared_ptr<CHitmapImage> CHitmapImage::FromAlpha(const SImageData& image)
{
    if (image.pixelSize != 4 || !HasAllPixels(image))
        return nullptr;
    // The default constructor is private, which rules out std::make_shared here.
    std::shared_ptr<CHitmapImage> mask(new CHitmapImage());
    const uint32_t width = uint32_t(image.width);
    mask->SetMask(width, uint32_t(image.height),
                  PackMask(width, uint32_t(image.height), [&](uint32_t x, uint32_t y) {
                      // The index is computed in size_t, so a large picture does not wrap in 32
                      // bits.
                      return image.pixels[(size_t(y) * width + x) * 4u] > kAlphaThreshold;
                  }));
    return mask;
}

bool CHitmapImage::Load(IStreamReader& stream)
{
    const std::string& name = stream.GetName();
    const auto fail = [&](const char* why) {
        TOVIK_LOG(this, LOG_ERROR, "CHitmapImage::CHitmapImage", "'%s': %s", name.c_str(), why);
        return false;
    };
    uint16_t magic = 0, reserved1 = 0, reserved2 = 0, planes = 0, bitCount = 0;
    uint32_t fileSize = 0, offset = 0, infoSize = 0, rawWidth = 0, rawHeight = 0, compression = 0;
    uint32_t imageSize = 0, xResolution = 0, yResolution = 0, coloursUsed = 0, important = 0;
    // The || chain reads the fields in file order and stops at the first short one, so the order
    // of the calls is the file layout. It consumes 14 + 40 = 54 bytes.
    if (!Get16(stream, magic) || !Get32(stream, fileSize) || !Get16(stream, reserved1) ||
        !Get16(stream, reserved2) || !Get32(stream, offset) || !Get32(stream, infoSize) ||
        !Get32(stream, rawWidth) || !Get32(stream, rawHeight) || !Get16(stream, planes) ||
        !Get16(stream, bitCount) || !Get32(stream, compression) || !Get32(stream, imageSize) ||
        !Get32(stream, xResolution) || !Get32(stream, yResolution) || !Get32(stream, coloursUsed) ||
        !Get32(stream, important))
        return fail("header cut short");
    if (magic != kMagic)
        return fail("not a BMP file");
    if (infoSize < kInfoHeaderSize || infoSize == 64)
        return fail("unsupported info header size");
    if (planes != 1 || bitCount != 1 || compression != 0)
        return fail("not an uncompressed 1-bit bitmap");

    bool invert = false;
    // With the rows at 62, the 8 bytes after the 54 already read are the two palette entries. At
    // other offsets the palette is not looked at and a 1 bit counts as set.
    if (offset == kHeaderSize) {
        uint32_t entry0 = 0, entry1 = 0;
        if (!Get32(stream, entry0) || !Get32(stream, entry1))
            return fail("palette cut short");
        // The brighter colour marks the object: when entry 0 is brighter, the 0 bits are the
        // object and the rows are flipped below. Equal brightness leaves them alone.
        invert = Brightness(entry0) > Brightness(entry1);
    }

    const int32_t width = int32_t(rawWidth);
    // Held in 64 bits because the lowest 32-bit value has no positive counterpart in 32. A
    // negative height means the rows are stored top first.
    const int64_t signedHeight = int32_t(rawHeight);
    const int64_t height = signedHeight < 0 ? -signedHeight : signedHeight;
    if (width <= 0 || height <= 0)
        return fail("empty bitmap");
    const uint64_t stride = StrideFor(uint32_t(width));
    const uint64_t dataBytes = stride * uint64_t(height);
    // Checked before the buffer is allocated, so a small file that announces huge dimensions is
    // refused without taking the memory.
    if (dataBytes > kMaxMaskBytes || uint64_t(offset) + dataBytes > uint64_t(stream.GetSize()))
        return fail("pixel rows beyond the end of the file");

    std::vector<uint8_t> bits(size_t(dataBytes), 0);
    const unsigned int padBits = unsigned(stride * 8u - uint64_t(width));
    for (int64_t y = 0; y < height; ++y) {
        // A positive height means bottom row first: with 10 rows, mask row 0 is stored row 9.
        // Hence the seek for every row.
        const int64_t stored = signedHeight < 0 ? y : height - 1 - y;
        stream.Seek(unsigned(uint64_t(offset) + uint64_t(stored) * stride));
        uint8_t* row = bits.data() + size_t(y) * size_t(stride);
        if (stream.Read(row, unsigned(stride)) != unsigned(stride))
            return fail("pixel rows cut short");
        // Flipping also turns clear padding bits into set ones, so the padding has to be cleared
        // after this step, not before.
        if (invert)
            for (uint64_t i = 0; i < stride; ++i)
                row[i] = uint8_t(~row[i]);
        // Clear the padding bits after the last pixel, from the row's end backwards.
        for (unsigned int bit = 0; bit < padBits; ++bit) {
            // Width 33 has a stride of 64 bits and so 31 padding bits, x = 33 to 63. Left set,
            // they would be counted as pixels and could come back from GetNthSetPixel.
            const unsigned int x = unsigned(width) + bit;
            row[x / 8] &= uint8_t(~(0x80u >> (x % 8)));
        }
    }
    SetMask(unsigned(width), unsigned(height), std::move(bits));
    return true;
}

bool CHitmapImage::SaveBmp(IStreamWriter& stream) const
{
    if (!m_valid || !m_header)
        return false;
    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();
    const uint32_t dataSize = uint32_t(m_bits.size());
    // The file is assembled in memory and handed over in one Write, so a single length check
    // covers header and rows.
    std::vector<uint8_t> out;
    out.reserve(kHeaderSize + m_bits.size());
    Put16(out, kMagic);
    Put32(out, dataSize + kHeaderSize);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, kHeaderSize);
    Put32(out, kInfoHeaderSize);
    Put32(out, width);
    // The negative height declares rows top first, the order of m_bits, so the bits go out
    // unchanged.
    Put32(out, uint32_t(-int32_t(height)));
    // One plane, one bit per pixel and no compression: Load refuses other values in these three
    // fields.
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, 0);
    Put32(out, dataSize);
    Put32(out, kResolution);
    Put32(out, kResolution);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, kPaletteBlack);
    Put32(out, kPaletteWhite);
    out.insert(out.end(), m_bits.begin(), m_bits.end());
    if (stream.Write(out.data(), unsigned(out.size())) != out.size()) {
        TOVIK_LOG(this, LOG_ERROR, "CHitmapImage::SaveBmp", "write of %u bytes fell short",
                  unsigned(out.size()));
        return false;
    }
    return true;
}

bool CHitmapImage::TestPixel(unsigned int x, unsigned int y) const
{
    const unsigned int width = GetWidth();
    const unsigned int height = GetHeight();
    // Must precede the clamping: with a size of 0, width - 1 would wrap to the largest unsigned
    // value.
    if (width == 0 || height == 0)
        return false;
    x = std::min(x, width - 1);
    y = std::min(y, height - 1);
    return (m_bits[size_t(y) * GetStride() + x / 8] & (0x80u >> (x % 8))) != 0;
}

bool CHitmapImage::Test(float u, float v) const
{
    const unsigned int width = GetWidth();
    const unsigned int height = GetHeight();
    if (width == 0 || height == 0)
        return false;
    // Truncation toward zero; anything outside 0..size (negative, NaN) lands on the last column or row,
    // as a negative value converted to unsigned would.
    const float fx = u * float(width);
    const float fy = v * float(height);
    // The range test comes before the cast because converting a negative, NaN or oversized float
    // to unsigned is undefined. With 100 columns, u = 1.0 gives 100, which is not below 100, so
    // column 99 is used.
    const unsigned int x = fx >= 0.0f && fx < float(width) ? unsigned(fx) : width - 1;
    const unsigned int y = fy >= 0.0f && fy < float(height) ? unsigned(fy) : height - 1;
    return TestPixel(x, y);
}

bool CHitmapImage::GetNthSetPixel(uint32_t n, unsigned int& x, unsigned int& y) const
{
    if (!m_valid || m_rowTotals.empty())
        return false;
    // Finds the first row whose running total reaches n + 1; the 64-bit sum keeps the largest n
    // from wrapping to 0. With totals 3, 3, 5 and n = 3, the wanted 4 is reached in row 2, and the
    // empty row 1 is passed over.
    const auto found = std::lower_bound(m_rowTotals.begin(), m_rowTotals.end(), uint64_t(n) + 1u,
                                        [](uint32_t total, uint64_t wanted) { return total < wanted; });
    if (found == m_rowTotals.end())
        return false;
    const size_t row = size_t(found - m_rowTotals.begin());
    // From here n counts within the row: in that example 3 - 3 = 0, the row's first pixel.
    if (row > 0)
        n -= m_rowTotals[row - 1];
    const unsigned int stride = GetStride();
    const uint8_t* bits = m_bits.data() + row * stride;
    for (unsigned int group = 0; group * 4 < stride; ++group) {
        const uint8_t* word = bits + group * 4;
        const uint32_t count = uint32_t(std::popcount(word[0]) + std::popcount(word[1]) +
                                        std::popcount(word[2]) + std::popcount(word[3]));
        // Skips a whole group without looking at its pixels.
        if (n >= count) {
            n -= count;
            continue;
        }
        // Counted from the right end of the 32-pixel group.
        for (int pixel = 31; pixel >= 0; --pixel) {
            // With pixels 0 and 31 set in a group, n = 0 gives 31 and n = 1 gives 0, though the
            // groups themselves run left to right. Callers get distinct pixels for distinct n, not
            // a left-to-right order.
            if (!(word[pixel / 8] & (0x80u >> (pixel % 8))))
                continue;
            if (n == 0) {
                x = group * 32u + unsigned(pixel);
                y = unsigned(row);
                return true;
            }
            --n;
        }
    }
    // Not reached while the totals match the bits, since the chosen row holds more than n set
    // pixels. x and y are written only on success.
    return false;
}

// An empty image is accepted; the queries below then answer false or 0.
CHitMap::CHitMap(std::shared_ptr<CHitmapImage> image) : m_image(std::move(image)) {}

bool CHitMap::Test(float u, float v) const
{
    return m_image && m_image->IsValid() && m_image->Test(u, v);
}

uint32_t CHitMap::GetSetPixelCount() const
{
    return m_image ? m_image->GetSetPixelCount() : 0u;
}

unsigned int CHitMap::GetWidth() const
{
    return m_image ? m_image->GetWidth() : 0u;
}

unsigned int CHitMap::GetHeight() const
{
    return m_image ? m_image->GetHeight() : 0u;
}

bool CHitMap::GetNthSetPixel(uint32_t n, unsigned int& x, unsigned int& y) const
{
    return m_image && m_image->GetNthSetPixel(n, x, y);
}

namespace {

using HitMapTable = std::map<std::string, std::shared_ptr<CHitMap>>;

// Returns the owning pointer itself, so ReleaseHitmapCache can free the table and a later Get can
// make a new one. Kept apart from the picture table because one name may have a different mask in
// each.
std::unique_ptr<HitMapTable>& CacheTable()
{
    static std::unique_ptr<HitMapTable> table;
    return table;
}

// The masks of pictures by picture name, with the pictures that have none.
std::unique_ptr<HitMapTable>& PictureTable()
{
    static std::unique_ptr<HitMapTable> table;
    return table;
}

} // namespace

std::shared_ptr<CHitMap> HitMapCache::Get(const std::string& fileName)
{
    std::unique_ptr<HitMapTable>& table = CacheTable();
    if (!table)
        table = std::make_unique<HitMapTable>();
    const auto found = table->find(fileName);
    if (found != table->end())
        return found->second;

    IZull* engine = GetEngine();
    std::shared_ptr<IFileSystem> fileSystem = engine ? engine->GetFileSystem() : nullptr;
    if (!fileSystem) {
        TOVIK_LOG(nullptr, LOG_WARNING, "HitMapCache::Get", "'%s': no file system", fileName.c_str());
        return nullptr;
    }
    std::shared_ptr<IStreamReader> stream = fileSystem->OpenFile(fileName);
    if (!stream) {
        TOVIK_LOG(nullptr, LOG_WARNING, "HitMapCache::Get", "'%s': cannot open", fileName.c_str());
        return nullptr;
    }
    auto image = std::make_shared<CHitmapImage>(*stream);
    // Returns before the table is touched, so an unreadable file is opened again on the next
    // request.
    if (!image->IsValid())
        return nullptr;
    auto hitMap = std::make_shared<CHitMap>(std::move(image));
    table->emplace(fileName, hitMap);
    return hitMap;
}

std::shared_ptr<CHitMap> HitMapCache::GetOfPicture(const std::string& pictureName)
{
    std::unique_ptr<HitMapTable>& table = PictureTable();
    if (!table)
        table = std::make_unique<HitMapTable>();
    const auto found = table->find(pictureName);
    if (found != table->end())
        return found->second;
    // The file system the picture itself is drawn from.
    std::shared_ptr<IFileSystem> fileSystem = GetGfxEngineFileSystem();
    // Nothing is stored in this case: a missing file system says nothing about the picture, and a
    // later call can still succeed.
    if (!fileSystem)
        return nullptr;
    std::shared_ptr<SImageData> picture = LoadPictureWithAlpha(fileSystem.get(), pictureName);
    std::shared_ptr<CHitmapImage> mask = picture ? CHitmapImage::FromAlpha(*picture) : nullptr;
    std::shared_ptr<CHitMap> hitMap = mask ? std::make_shared<CHitMap>(std::move(mask)) : nullptr;
    // An empty result is stored too, and the lookup above then returns it without reading the
    // picture again.
    table->emplace(pictureName, hitMap);
    return hitMap;
}

void ReleaseHitmapCache()
{
    // Frees the tables only; a hit map that a caller still holds lives on through its shared
    // pointer.
    CacheTable().reset();
    PictureTable().reset();
}

} // namespace Tovik
