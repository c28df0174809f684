// The packed Y'CbCr to RGB table, its saturating fix-up and the converters of the three chroma layouts (the
// standard table's values in closed form on vectors, any other table entry by entry), and the alpha table
// of alpha movies.
#include "gfx/yuv_convert.h"

#include <algorithm>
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

const uint32_t* StandardTable()
{
    static const std::array<uint32_t, 768> table = BuildYuvTable();
    return table.data();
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
    static constexpr bool kBlueFirst = true;
    static uint32_t Pack(uint32_t s)
    {
        s = Saturate(s);
        return 0xFF000000u | (((s >> 11) & 0xFF) << 16) | (((s >> 22) & 0xFF) << 8) | (s & 0xFF);
    }
};

struct AbgrOrder {
    static constexpr bool kBlueFirst = false;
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

// The standard table's channel terms in closed form, exact for every 8-bit input: each term
// nearest(k × (x − x0)) is n × x plus floor((x + a) × m / 2^16) (or of 255 − x where the fraction of k is
// negative), minus a constant c, with n the whole part of k and the multiply a 16 x 16-bit one keeping the
// high half; a, m and c were chosen so that all 256 inputs give the table's value. Plain arithmetic
// without lookups lets the compiler run the row loops below on vectors, eight or sixteen pixels at a time.
inline uint16_t Wrap(int value)
{
    return static_cast<uint16_t>(value);
}

inline uint16_t MulHigh(uint16_t value, uint32_t multiplier)
{
    return static_cast<uint16_t>((value * multiplier) >> 16);
}

// The Y terms of min(y, 239), each raised by its own constant: the blue term nearest(1.164 × (min(y, 239)
// − 16)) plus kLumaBlueBias, and the green term in half units nearest(2 × 1.164 × (min(y, 239) − 16)) plus
// kLumaGreenBias. Both are negative (before the bias) for y below 16, where the red and green terms are 0
// instead: the row loop raises them to the bias.
constexpr int16_t kLumaBlueBias = 26;
constexpr int16_t kLumaGreenBias = 42;

inline int16_t BiasedLumaBlue(uint16_t clipped)
{
    return static_cast<int16_t>(Wrap(clipped + MulHigh(Wrap(clipped + 48), 10750)));
}

inline int16_t BiasedLumaGreenHalf(uint16_t clipped)
{
    return static_cast<int16_t>(Wrap(2 * clipped + MulHigh(Wrap(clipped + 16), 21496)));
}

// The chroma terms, each lowered by the bias of the Y term it is added to: blue nearest(1.976 × (u − 128)),
// red nearest(1.596 × (v − 128)) and green in half units nearest(−0.766 × (u − 128)) +
// nearest(−1.626 × (v − 128)).
inline int16_t ChromaBlue(uint16_t u)
{
    return static_cast<int16_t>(Wrap(2 * u + MulHigh(Wrap(274 - u), 1572) - 259 - kLumaBlueBias));
}

inline int16_t ChromaRed(uint16_t v)
{
    return static_cast<int16_t>(Wrap(v + MulHigh(Wrap(v + 96), 39059) - 261 - kLumaBlueBias));
}

inline int16_t ChromaGreenHalf(uint16_t u, uint16_t v)
{
    return static_cast<int16_t>(Wrap(MulHigh(Wrap(284 - u), 50201) - 119 - 2 * v +
                                     MulHigh(Wrap(v + 114), 24509) + 166 - kLumaGreenBias));
}

inline int16_t Max(int16_t a, int16_t b)
{
    return a > b ? a : b;
}

inline uint16_t ClampByte(int16_t value)
{
    return static_cast<uint16_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// With GCC on x86-64 the row loops are compiled twice, for AVX2 (sixteen pixels a vector) and for the
// baseline SSE2, and the program picks one when it loads, by the processor it runs on. The loops of a step
// are inlined into each copy so that they take its instruction set. Sanitizer builds keep the one baseline
// copy: the choice is made before a sanitizer's runtime starts (ThreadSanitizer fails there).
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) &&     \
    !defined(__SANITIZE_THREAD__)
#define TOVIK_ROW_CLONES __attribute__((target_clones("avx2", "default")))
#define TOVIK_INLINE_ROW __attribute__((always_inline)) inline
#else
#define TOVIK_ROW_CLONES
#define TOVIK_INLINE_ROW inline
#endif

// Pixels a step of a row: the step's chroma terms, one per pixel, go to arrays on the stack first.
constexpr int kStep = 256;

struct SChromaTerms {
    int16_t blue[kStep];
    int16_t red[kStep];
    int16_t greenHalf[kStep];
};

// The chroma terms of count pixels from their chroma samples; with SharedColumns each sample serves two
// pixels (count rounded up to even), else one.
template <bool SharedColumns>
TOVIK_INLINE_ROW void ChromaRow(SChromaTerms& terms, const uint8_t* __restrict u, const uint8_t* __restrict v,
                                int count)
{
    if constexpr (SharedColumns) {
        const int samples = (count + 1) / 2;
        for (int i = 0; i < samples; ++i) {
            const int16_t blue = ChromaBlue(u[i]);
            const int16_t red = ChromaRed(v[i]);
            const int16_t green = ChromaGreenHalf(u[i], v[i]);
            terms.blue[2 * i] = blue;
            terms.blue[2 * i + 1] = blue;
            terms.red[2 * i] = red;
            terms.red[2 * i + 1] = red;
            terms.greenHalf[2 * i] = green;
            terms.greenHalf[2 * i + 1] = green;
        }
    } else {
        for (int i = 0; i < count; ++i) {
            terms.blue[i] = ChromaBlue(u[i]);
            terms.red[i] = ChromaRed(v[i]);
            terms.greenHalf[i] = ChromaGreenHalf(u[i], v[i]);
        }
    }
}

// count pixels of a row: each pixel's Y terms added to its chroma terms, each channel saturated to 0..255
// (as the table's fix-up saturates it) and stored with blue or red in byte 0, green in byte 1, the other in
// byte 2 and 255 in byte 3.
template <bool BlueFirst>
TOVIK_INLINE_ROW void LumaRow(uint8_t* __restrict out, const uint8_t* __restrict y, const SChromaTerms& terms,
                              int count)
{
    for (int x = 0; x < count; ++x) {
        const uint8_t clipped = y[x] < 239 ? y[x] : 239;
        const int16_t lumaBlue = BiasedLumaBlue(clipped);
        // Below y 16 the blue term counts but the red and green terms are 0, which is their bias.
        const int16_t lumaRed = Max(lumaBlue, kLumaBlueBias);
        const int16_t lumaGreen = Max(BiasedLumaGreenHalf(clipped), kLumaGreenBias);
        const uint16_t blue = ClampByte(static_cast<int16_t>(lumaBlue + terms.blue[x]));
        const uint16_t red = ClampByte(static_cast<int16_t>(lumaRed + terms.red[x]));
        const uint16_t green =
            ClampByte(static_cast<int16_t>(static_cast<int16_t>(lumaGreen + terms.greenHalf[x]) >> 1));
        const uint16_t low = Wrap((BlueFirst ? blue : red) | green << 8);
        const uint16_t high = Wrap((BlueFirst ? red : blue) | 0xFF00);
        std::memcpy(out + 4 * x, &low, 2);
        std::memcpy(out + 4 * x + 2, &high, 2);
    }
}

// One or two rows that share a chroma row (second null for one), with the standard table's values, a step
// at a time: each step's chroma terms serve both rows.
template <class Order, bool SharedColumns>
TOVIK_ROW_CLONES void StandardRows(uint8_t* out, const uint8_t* y, uint8_t* secondOut, const uint8_t* secondY,
                                   const uint8_t* u, const uint8_t* v, int width)
{
    SChromaTerms terms;
    for (int x = 0; x < width; x += kStep) {
        const int count = std::min(kStep, width - x);
        const int chroma = SharedColumns ? x / 2 : x;
        ChromaRow<SharedColumns>(terms, u + chroma, v + chroma, count);
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(x) * 4;
        LumaRow<Order::kBlueFirst>(out + at, y + x, terms, count);
        if (secondOut)
            LumaRow<Order::kBlueFirst>(secondOut + at, secondY + x, terms, count);
    }
}

// One row through any table: a pixel at a time.
template <class Order, bool SharedColumns>
void TableRow(uint8_t* out, const uint8_t* ySource, const uint8_t* uSource, const uint8_t* vSource, int width,
              const uint32_t* table)
{
    const uint32_t* yTable = table;
    const uint32_t* uTable = table + 256;
    const uint32_t* vTable = table + 512;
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
}

// SharedColumns: a pair of pixels shares one chroma sample (4:2:0, 4:2:2), else each pixel has its own;
// rowShift 1: a pair of rows shares one chroma row. The standard table is computed in closed form, a pair
// of rows at a time where they share their chroma; any other table goes through its entries.
template <class Order, bool SharedColumns>
void Convert(uint8_t* destination, const uint8_t* yPlane, const uint8_t* uPlane, const uint8_t* vPlane,
             int width, int height, int yStride, int uvStride, int pitch, const uint32_t* table,
             bool padColumn, bool padRow, int rowShift)
{
    if (!destination || !yPlane || !uPlane || !vPlane || !table || width <= 0 || height <= 0)
        return;
    auto out = [&](int row) { return destination + static_cast<std::ptrdiff_t>(row) * pitch; };
    auto luma = [&](int row) { return yPlane + static_cast<std::ptrdiff_t>(row) * yStride; };
    const bool standard = table == StandardTable();
    const int rowsPerChroma = standard ? 1 << rowShift : 1;
    for (int row = 0; row < height; row += rowsPerChroma) {
        const std::ptrdiff_t chromaRow = static_cast<std::ptrdiff_t>(row >> rowShift);
        const uint8_t* uSource = uPlane + chromaRow * uvStride;
        const uint8_t* vSource = vPlane + chromaRow * uvStride;
        if (standard) {
            const bool second = rowsPerChroma == 2 && row + 1 < height;
            StandardRows<Order, SharedColumns>(out(row), luma(row), second ? out(row + 1) : nullptr,
                                               second ? luma(row + 1) : nullptr, uSource, vSource, width);
        } else {
            TableRow<Order, SharedColumns>(out(row), luma(row), uSource, vSource, width, table);
        }
    }
    if (padColumn)
        for (int row = 0; row < height; ++row)
            std::memcpy(out(row) + width * 4, out(row) + (width - 1) * 4, 4);
    if (padRow) {
        const size_t rowBytes = static_cast<size_t>(width + (padColumn ? 1 : 0)) * 4;
        std::memcpy(out(height), out(height - 1), rowBytes);
    }
}

} // namespace

const uint32_t* YuvToRgbTable()
{
    return StandardTable();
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
