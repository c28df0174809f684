// Decoded pictures in main memory (SImageData) and picture headers without pixels (SImageHeader), with
// their readers for PNG, JPEG, DDS and BMP files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

class IStreamReader;

struct SImageHeader {
    virtual ~SImageHeader() = default;

    int32_t width = 0;
    int32_t height = 0;
    uint32_t dataSize = 0;
    uint32_t pixelSize = 0;
    std::string format;
    uint32_t levelCount = 0;
    float dpi = 0.0f;

    // Width, height and DPI (from the pHYs chunk standing before the first IDAT) of a PNG, without
    // decoding it; an empty pointer only for an empty stream.
    static std::shared_ptr<SImageHeader> ReadPng(const std::shared_ptr<IStreamReader>& stream);
};

struct SImageData : SImageHeader {
    ~SImageData() override = default;

    // dataSize bytes, rows top to bottom without padding.
    std::unique_ptr<uint8_t[]> pixels;

    // A, R, G, B pixels. A PNG that does not decode gives an empty image (0 x 0, no pixels).
    static std::shared_ptr<SImageData> LoadPng(const std::shared_ptr<IStreamReader>& stream);
    // R, G, B pixels; empty when the data does not decode.
    static std::shared_ptr<SImageData> LoadJpeg(const std::shared_ptr<IStreamReader>& stream);
    // A, R, G, B pixels of the top level of an A8R8G8B8, DXT1, DXT3 or DXT5 file; empty when the file is
    // not a DDS file, its size is refused or its data is short.
    static std::shared_ptr<SImageData> LoadDds(const std::shared_ptr<IStreamReader>& stream);
    // R, G, B pixels of an uncompressed 4- or 8-bit (palette) or 24-bit BMP; empty otherwise.
    static std::shared_ptr<SImageData> LoadBmp(const std::shared_ptr<IStreamReader>& stream);
};

// False for data that stb_image must not be given: a JPEG whose Huffman tables claim more codes than
// they can hold (stb_image writes past its tables). Every caller of stb_image checks it first.
bool IsSafeForStbImage(const uint8_t* data, size_t size);

// The name of a BMP compression code: 0 "RGB", 1 "RLE8", 2 "RLE4", 3 "BITFIELDS", 4 "JPEG", 5 "PNG",
// anything else "Unknown".
const std::string& BmpCompressionName(uint32_t code);

} // namespace Tovik
