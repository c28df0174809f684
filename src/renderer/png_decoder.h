// The engine's own PNG decoder (all colour types, bit depths and Adam7) and the zlib/deflate
// decompressor beneath it; results are RGBA, 8 bits a channel, top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovik {

// The decoder's working record. error is 0 on success, else the code of the first failure:
// 10 input ended inside a Huffman code, 11 a code left the code tree, 13/14/15 a code-length repeat
// (16/17/18) ran past the declared lengths, 16 code-length code above 18, 18 distance code above 29,
// 20 block type 3, 21 stored LEN/NLEN mismatch, 23 stored block past the input, 24 zlib check value,
// 25 zlib method or window, 26 preset dictionary, 27 input shorter than 29 bytes, 28 signature,
// 29 first chunk not IHDR, 30 input too short for a chunk header, 31 colour type, 32 compression method,
// 33 filter method, 34 interlace method, 35 chunk past the input, 36 scanline filter, 37 bit depth,
// 38 palette too large, 39 too many tRNS values, 40/41 tRNS length for grey/RGB, 42 tRNS for types 4/6,
// 46/47 palette index beyond the palette, 48 empty input, 49 dynamic block header past the input,
// 50 repeat extra bits past the input, 51 length/distance extra bits past the input, 52 block header past
// the input, 53 zlib data under 2 bytes, 54 repeat code 16 with no previous length, 55 over-subscribed
// code lengths, 63 chunk length above 2^31-1, 64 end-of-block code of length 0, 69 unknown critical
// chunk, 90 distance reaching before the start of the output, 91 image data shorter than the image
// needs, 92 width or height 0 or above kMaxPngSide.
struct SPngInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t colorType = 0;
    uint32_t bitDepth = 0;
    uint32_t compressionMethod = 0;
    uint32_t filterMethod = 0;
    uint32_t interlaceMethod = 0;
    uint32_t keyRed = 0;
    uint32_t keyGreen = 0;
    uint32_t keyBlue = 0;
    bool keyDefined = false;
    std::vector<uint8_t> palette; // 4 bytes an entry: R, G, B, A
    int error = 0;
};

// The largest width or height the decoder accepts (the largest texture side any renderer takes).
inline constexpr uint32_t kMaxPngSide = 16384;

// Decodes a whole PNG file. On success out holds width x height RGBA pixels; on failure info.error is
// set and out holds whatever was produced before the failure (nothing once the header was read).
void DecodePng(SPngInfo& info, const uint8_t* data, size_t size, std::vector<uint8_t>& out);

// Decompresses a zlib stream into out (replacing its content); returns 0 or an error code above.
// At most maxOutput bytes are produced: decoding stops there and the rest of the stream is not read.
int ZlibDecompress(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t maxOutput);
int ZlibDecompress(const std::vector<uint8_t>& in, std::vector<uint8_t>& out);

} // namespace Tovik
