// 1-bit hit masks (CHitmapImage) built from decoded pictures or read from "_hitmap.bmp" files, the holder
// CHitMap and the process-wide cache of hit maps by file name that widgets and emitters share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IStreamReader;
class IStreamWriter;
struct SImageHeader;
struct SImageData;

// A mask of W x H pixels, rows top first, each row padded to 32 bits, the leftmost pixel in the most
// significant bit of its byte. Built or read once and never changed afterwards.
class CHitmapImage {
public:
    // Builds the mask from a decoded picture of 4 bytes per pixel at 1/scale of its size: a pixel is set
    // when the largest first byte (alpha) of its scale x scale block exceeds 50; the mask is then cleaned
    // and grown so thin or small parts stay easy to hit. Other pixel formats give no mask.
    CHitmapImage(const SImageData& image, int scale);
    // Reads a 1-bit uncompressed BMP hit-map file; a damaged or unsupported file gives no mask.
    explicit CHitmapImage(IStreamReader& stream);
    virtual ~CHitmapImage();

    // The mask of a decoded picture of 4 bytes per pixel at its full size, pixel for pixel: a pixel is set
    // where its alpha exceeds the hit maps' threshold, with no clean-up or growth, so the mask follows the
    // picture's drawn edge. Empty for any other pixel format or an unusable image.
    static std::shared_ptr<CHitmapImage> FromAlpha(const SImageData& image);

    CHitmapImage(const CHitmapImage&) = delete;
    CHitmapImage& operator=(const CHitmapImage&) = delete;

    // Writes the hit-map file (62-byte header, rows top-down); false when there is no mask or a write
    // fell short.
    bool SaveBmp(IStreamWriter& stream) const;

    // The bit at (x, y), each clamped to the last column or row; false without a mask.
    bool TestPixel(unsigned int x, unsigned int y) const;
    // The bit at column trunc(u * W) and row trunc(v * H); u and v in 0..1 (the caller clamps them).
    bool Test(float u, float v) const;
    // The (n + 1)-th set pixel in the mask's fixed order; false when n is not below the set-pixel count.
    bool GetNthSetPixel(uint32_t n, unsigned int& x, unsigned int& y) const;

    bool IsValid() const { return m_valid; }
    unsigned int GetWidth() const;
    unsigned int GetHeight() const;
    // Bytes per row: ((W + 31) / 32) * 4.
    unsigned int GetStride() const;
    // Number of set pixels (the last running row total).
    uint32_t GetSetPixelCount() const;

    const std::shared_ptr<SImageHeader>& GetHeader() const { return m_header; }
    const std::vector<uint8_t>& GetBits() const { return m_bits; }

private:
    CHitmapImage() = default;
    void Build(const SImageData& image, int scale);
    bool Load(IStreamReader& stream);
    void SetMask(unsigned int width, unsigned int height, std::vector<uint8_t> bits);
    void BuildRowTotals();

    std::shared_ptr<SImageHeader> m_header;
    std::vector<uint8_t> m_bits;
    bool m_valid = false;
    // Entry y: set pixels in rows 0..y.
    std::vector<uint32_t> m_rowTotals;
};

// Shared holder of one hit-map image, as the cache hands it out.
class CHitMap {
public:
    explicit CHitMap(std::shared_ptr<CHitmapImage> image);

    // False without a valid image; else CHitmapImage::Test.
    bool Test(float u, float v) const;
    uint32_t GetSetPixelCount() const;
    // Mask size in pixels; 0 without a valid image.
    unsigned int GetWidth() const;
    unsigned int GetHeight() const;
    bool GetNthSetPixel(uint32_t n, unsigned int& x, unsigned int& y) const;

    const std::shared_ptr<CHitmapImage>& GetImage() const { return m_image; }

private:
    std::shared_ptr<CHitmapImage> m_image;
};

// Process-wide cache of hit maps by file name (exact comparison), made on first use. Main thread only.
class HitMapCache {
public:
    // The cached hit map of that name; else the file is opened through the engine's file system and
    // read, and a valid result is stored and returned. Anything else gives empty and stores nothing, so
    // a later call tries again.
    static std::shared_ptr<CHitMap> Get(const std::string& fileName);
    // The mask of the picture file of that name (CHitmapImage::FromAlpha of the PNG or DDS read through the
    // file system the graphics draw from), made on first use. Empty for a picture with no alpha to read (a
    // JPEG, an atlas entry, a movie, a file that is missing or does not decode); that answer is kept as well,
    // so a picture asked for on every pointer move is read once.
    static std::shared_ptr<CHitMap> GetOfPicture(const std::string& pictureName);
};

// Empties the hit-map cache and frees it; a later Get starts a new one. Called at engine shutdown.
void ReleaseHitmapCache();

} // namespace Tovik
