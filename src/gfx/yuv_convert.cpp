// The packed Y'CbCr to RGB table, its saturating fix-up and the converters of the three chroma layouts,
// and the alpha table of alpha movies.
#include "gfx/yuv_convert.h"

#include <array>
#include <cmath>
#include <cstring>

namespace Tovik {

namespace {

int Nearest(double x)
{
    return static_cast<int>(std::floor(x + 0.5));
}

// Packs the three channel terms with the given bias, modulo 2^32.
uint32_t PackTerms(uint32_t bias, int blue, int redHalf, int greenHalf)
{
    return bias + static_cast<uint32_t>(blue) + static_cast<uint32_t>(redHalf) * (1u << 10) +
           static_cast<uint32_t>(greenHalf) * (1u << 21);
}

std::array<uint32_t, 768> BuildYuvTable()
{
    std::array<uint32_t, 768> table{};
    for (int i = 0; i < 256; ++i) {
        const int clipped = i < 239 ? i : 239;
        const double c = 1.164 * (clipped - 16);
        const int blue = Nearest(c);
        const int redHalf = i >= 16 ? 2 * Nearest(c) : 0;
        const int greenHalf = i >= 16 ? Nearest(2.0 * c) : 0;
        table[i] = PackTerms(1u << 31, blue, redHalf, greenHalf);

        const int d = i - 128;
        table[256 + i] = PackTerms(512u, Nearest(1.976 * d), 0, Nearest(-0.766 * d));
        table[512 + i] = PackTerms(1u << 20, 0, 2 * Nearest(1.596 * d), Nearest(-1.626 * d));
    }
    return table;
}

// Saturates the three fields of a packed sum. A field holds 512 + its channel value; bit 8 of a field
// (above the byte) is set for a value above 255 or one from -256 to -1, and bit 9 (the zero mark) is clear
// for every negative value. A field whose zero mark is clear gets bit 8 set as well, so that values below
// -256 also come out as 0 rather than wrapping into the byte. Each flagged field's byte becomes 0xFF, and
// the negative ones then step over to 0.
inline uint32_t Saturate(uint32_t s)
{
    s |= (~s >> 1) & 0x40080100u;
    const uint32_t m = s & 0x40080100u;
    if (m != 0) {
        s |= m - (m >> 8);
        s += static_cast<uint32_t>(static_cast<int32_t>(~(s >> 1)) >> 8) & 0x400801u;
    }
    return s;
}

struct ArgbOrder {
    static uint32_t Pack(uint32_t s)
    {
        s = Saturate(s);
        return 0xFF000000u | (((s >> 11) & 0xFF) << 16) | (((s >> 22) & 0xFF) << 8) | (s & 0xFF);
    }
};

struct AbgrOrder {
    static uint32_t Pack(uint32_t s)
    {
        s = Saturate(s);
        return 0xFF000000u | ((s & 0xFF) << 16) | (((s >> 22) & 0xFF) << 8) | ((s >> 11) & 0xFF);
    }
};

inline void Store(uint8_t* at, uint32_t pixel)
{
    std::memcpy(at, &pixel, 4);
}

// SharedColumns: a pair of pixels shares one chroma sample (4:2:0, 4:2:2), else each pixel has its own.
template <class Order, bool SharedColumns>
void Convert(uint8_t* destination, const uint8_t* yPlane, const uint8_t* uPlane, const uint8_t* vPlane,
             int width, int height, int yStride, int uvStride, int pitch, const uint32_t* table,
             bool padColumn, bool padRow, int rowShift)
{
    if (!destination || !yPlane || !uPlane || !vPlane || !table || width <= 0 || height <= 0)
        return;
    const uint32_t* yTable = table;
    const uint32_t* uTable = table + 256;
    const uint32_t* vTable = table + 512;
    for (int row = 0; row < height; ++row) {
        const uint8_t* ySource = yPlane + static_cast<std::ptrdiff_t>(row) * yStride;
        const std::ptrdiff_t chromaRow = static_cast<std::ptrdiff_t>(row >> rowShift);
        const uint8_t* uSource = uPlane + chromaRow * uvStride;
        const uint8_t* vSource = vPlane + chromaRow * uvStride;
        uint8_t* out = destination + static_cast<std::ptrdiff_t>(row) * pitch;
        if constexpr (SharedColumns) {
            int x = 0;
            for (; x + 1 < width; x += 2) {
                const uint32_t chroma = uTable[uSource[x / 2]] + vTable[vSource[x / 2]];
                Store(out + x * 4, Order::Pack(chroma + yTable[ySource[x]]));
                Store(out + x * 4 + 4, Order::Pack(chroma + yTable[ySource[x + 1]]));
            }
            if (x < width) {
                const uint32_t chroma = uTable[uSource[x / 2]] + vTable[vSource[x / 2]];
                Store(out + x * 4, Order::Pack(chroma + yTable[ySource[x]]));
            }
        } else {
            for (int x = 0; x < width; ++x)
                Store(out + x * 4, Order::Pack(uTable[uSource[x]] + vTable[vSource[x]] + yTable[ySource[x]]));
        }
        if (padColumn)
            std::memcpy(out + width * 4, out + (width - 1) * 4, 4);
    }
    if (padRow) {
        const size_t rowBytes = static_cast<size_t>(width + (padColumn ? 1 : 0)) * 4;
        std::memcpy(destination + static_cast<std::ptrdiff_t>(height) * pitch,
                    destination + static_cast<std::ptrdiff_t>(height - 1) * pitch, rowBytes);
    }
}

} // namespace

const uint32_t* YuvToRgbTable()
{
    static const std::array<uint32_t, 768> table = BuildYuvTable();
    return table.data();
}

uint32_t YuvSumToArgb(uint32_t sum)
{
    return ArgbOrder::Pack(sum);
}

uint32_t YuvSumToAbgr(uint32_t sum)
{
    return AbgrOrder::Pack(sum);
}

void ConvertYuv420ToArgb(uint8_t* destination, const uint8_t* yPlane, const uint8_t* uPlane,
                         const uint8_t* vPlane, int width, int height, int yStride, int uvStride, int pitch,
                         const uint32_t* table, bool padColumn, bool padRow)
{
    Convert<ArgbOrder, true>(destination, yPlane, uPlane, vPlane, width, height, yStride, uvStride, pitch,
                             table, padColumn, padRow, 1);
}

void ConvertYuv420ToAbgr(uint8_t* destination, const uint8_t* yPlane, const uint8_t* uPlane,
                         const uint8_t* vPlane, int width, int height, int yStride, int uvStride, int pitch,
                         const uint32_t* table, bool padColumn, bool padRow)
{
    Convert<AbgrOrder, true>(destination, yPlane, uPlane, vPlane, width, height, yStride, uvStride, pitch,
                             table, padColumn, padRow, 1);
}

namespace {

// Converts at the chroma resolution the layout gives: halved columns and rows as each shift says.
template <class Order>
void ConvertInLayout(uint8_t* destination, const uint8_t* yPlane, const uint8_t* uPlane,
                     const uint8_t* vPlane, int width, int height, int yStride, int uvStride, int pitch,
                     const uint32_t* table, bool padColumn, bool padRow, SYuvLayout layout)
{
    const int rowShift = layout.shiftY != 0 ? 1 : 0;
    if (layout.shiftX != 0)
        Convert<Order, true>(destination, yPlane, uPlane, vPlane, width, height, yStride, uvStride, pitch,
                             table, padColumn, padRow, rowShift);
    else
        Convert<Order, false>(destination, yPlane, uPlane, vPlane, width, height, yStride, uvStride, pitch,
                              table, padColumn, padRow, rowShift);
}

} // namespace

void ConvertYuvToArgb(uint8_t* destination, const uint8_t* yPlane, const uint8_t* uPlane,
                      const uint8_t* vPlane, int width, int height, int yStride, int uvStride, int pitch,
                      const uint32_t* table, bool padColumn, bool padRow, SYuvLayout layout)
{
    ConvertInLayout<ArgbOrder>(destination, yPlane, uPlane, vPlane, width, height, yStride, uvStride, pitch,
                               table, padColumn, padRow, layout);
}

void ConvertYuvToAbgr(uint8_t* destination, const uint8_t* yPlane, const uint8_t* uPlane,
                      const uint8_t* vPlane, int width, int height, int yStride, int uvStride, int pitch,
                      const uint32_t* table, bool padColumn, bool padRow, SYuvLayout layout)
{
    ConvertInLayout<AbgrOrder>(destination, yPlane, uPlane, vPlane, width, height, yStride, uvStride, pitch,
                               table, padColumn, padRow, layout);
}

const uint8_t* VideoAlphaTable()
{
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> values{};
        for (int luma = 0; luma < 256; ++luma) {
            if (luma < 16)
                values[luma] = 0;
            else if (luma < 234)
                values[luma] = static_cast<uint8_t>((255 * (luma - 16)) / 218);
            else
                values[luma] = 255;
        }
        return values;
    }();
    return table.data();
}

} // namespace Tovik
