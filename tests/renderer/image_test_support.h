// Builders for the image reader tests: PNG files made by hand (stored zlib blocks, any colour type and
// depth, any filter, Adam7) or with stb_image_write, and memory streams over byte vectors.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {
class IStreamReader;
class CGfxStream;
} // namespace Tovik

namespace image_test {

using Bytes = std::vector<uint8_t>;

// One PNG image in its own sample form: samples[(y * width + x) * channels + c], each below 2^depth.
struct PngSamples {
    uint32_t width = 0;
    uint32_t height = 0;
    unsigned colorType = 6;
    unsigned depth = 8;
    std::vector<unsigned> samples;
};

unsigned Channels(unsigned colorType);
// Samples with values from rand(), seeded by the caller.
PngSamples RandomSamples(uint32_t width, uint32_t height, unsigned colorType, unsigned depth);

uint32_t Crc32(const uint8_t* data, size_t size);
Bytes ZlibStored(const Bytes& data);
Bytes Chunk(const char* type, const Bytes& data);
Bytes Ihdr(uint32_t width, uint32_t height, unsigned depth, unsigned colorType, unsigned interlace);
Bytes Signature();
void Append(Bytes& to, const Bytes& more);

// The filtered scanlines (filter byte first on each line) of the image, every line with the given filter;
// with interlace, the seven Adam7 passes one after another.
Bytes FilteredData(const PngSamples& image, unsigned filter, bool interlace);

// A whole PNG: signature, IHDR, the extra chunks, IDAT with the zlib data, IEND.
Bytes MakePng(const PngSamples& image, unsigned filter, bool interlace, const Bytes& extraChunks = {});
Bytes MakePngFromZlib(uint32_t width, uint32_t height, unsigned depth, unsigned colorType, const Bytes& zlib,
                      const Bytes& extraChunks = {});

// A PNG written by stb_image_write from 8-bit pixels of 1 to 4 components.
Bytes WriteStbPng(uint32_t width, uint32_t height, int components, const Bytes& pixels);

// A JPEG written by stb_image_write from 8-bit R, G, B pixels.
Bytes WriteStbJpeg(uint32_t width, uint32_t height, const Bytes& rgb);

// A DDS file: magic, the 124-byte header with the given fields, then the data.
struct DdsFields {
    uint32_t width = 4, height = 4, pitchOrLinearSize = 0, mipMapCount = 0, flags = 0x1007;
    uint32_t formatFlags = 4, fourCC = 0x31545844u, bitCount = 0;
    uint32_t red = 0, green = 0, blue = 0, alpha = 0, caps = 0x1000, headerSize = 124;
};
Bytes MakeDds(const DdsFields& fields, const Bytes& data);

std::shared_ptr<Tovik::IStreamReader> MemoryStream(const Bytes& bytes);
std::shared_ptr<Tovik::CGfxStream> GfxStream(const Bytes& bytes);

void Put16Le(Bytes& to, uint32_t value);
void Put32Le(Bytes& to, uint32_t value);
void Put16Be(Bytes& to, uint32_t value);
void Put32Be(Bytes& to, uint32_t value);

} // namespace image_test
