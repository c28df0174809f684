// Conversion of Y'CbCr pictures (4:2:0, 4:2:2 and 4:4:4) into 32-bit pixels through a packed lookup table
// with saturation, and the table that turns the luma of an alpha movie into alpha.
#pragma once

#include <cstdint>

namespace Tovik {

// The conversion table: 768 words, Y entries 0..255, U entries 256..511, V entries 512..767. Each word packs
// three channel terms: blue in whole units at bit 0, red in half units at bit 10, green in half units at
// bit 21, each field biased so that its zero sits at 512 whole units. Built once, then read only.
const uint32_t* YuvToRgbTable();

// The packed sum of one Y, U and V entry turned into a pixel with each channel saturated to 0..255.
uint32_t YuvSumToArgb(uint32_t sum);
uint32_t YuvSumToAbgr(uint32_t sum);

// Convert width x height pixels of a 4:2:0 picture into 32-bit pixels at pitch bytes a row. ToArgb writes
// 0xFF000000 | R << 16 | G << 8 | B (blue in the lowest byte), ToAbgr 0xFF000000 | B << 16 | G << 8 | R.
// padColumn writes one more pixel after each row repeating its last pixel; padRow one more row repeating
// the last row (with its pad pixel). A pair of rows shares one chroma row and a pair of pixels one chroma
// sample. With YuvToRgbTable the pixels are worked out in closed form, many at a time, with exactly the
// table's results; any other table is read entry by entry.
void ConvertYuv420ToArgb(uint8_t* destination, const uint8_t* yPlane, const uint8_t* uPlane,
                         const uint8_t* vPlane, int width, int height, int yStride, int uvStride, int pitch,
                         const uint32_t* table, bool padColumn, bool padRow);
void ConvertYuv420ToAbgr(uint8_t* destination, const uint8_t* yPlane, const uint8_t* uPlane,
                         const uint8_t* vPlane, int width, int height, int yStride, int uvStride, int pitch,
                         const uint32_t* table, bool padColumn, bool padRow);

// Where a picture's chroma lies: pixel (x, y) takes the chroma sample (x >> shiftX, y >> shiftY). 4:2:0 is
// {1, 1}, 4:2:2 {1, 0}, 4:4:4 {0, 0}.
struct SYuvLayout {
    int shiftX = 1;
    int shiftY = 1;
};

// The same conversions for a picture of any of the three layouts, at its own chroma resolution.
void ConvertYuvToArgb(uint8_t* destination, const uint8_t* yPlane, const uint8_t* uPlane,
                      const uint8_t* vPlane, int width, int height, int yStride, int uvStride, int pitch,
                      const uint32_t* table, bool padColumn, bool padRow, SYuvLayout layout);
void ConvertYuvToAbgr(uint8_t* destination, const uint8_t* yPlane, const uint8_t* uPlane,
                      const uint8_t* vPlane, int width, int height, int yStride, int uvStride, int pitch,
                      const uint32_t* table, bool padColumn, bool padRow, SYuvLayout layout);

// 256 alpha values indexed by the luma of the alpha movie: 0 up to luma 15, floor(255 * k / 218) for luma
// 16 + k, 255 from luma 234. Filled once for the process.
const uint8_t* VideoAlphaTable();

} // namespace Tovik
