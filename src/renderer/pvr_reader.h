// PVR texture files in the legacy PowerVR header layout (versions 1 and 2): header checks, payload
// reading and the PVRTC decoder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CGfxStream;

// An abstract byte source for the PVR reader.
class PVRRead {
public:
    virtual ~PVRRead() = default;
    // Reads elementSize x count bytes; returns the number of bytes read.
    virtual uint32_t Read(void* destination, uint32_t elementSize, uint32_t count) = 0;
};

class PVRReadGfxStream : public PVRRead {
public:
    explicit PVRReadGfxStream(std::shared_ptr<CGfxStream> stream) : m_stream(std::move(stream)) {}
    uint32_t Read(void* destination, uint32_t elementSize, uint32_t count) override;

private:
    std::shared_ptr<CGfxStream> m_stream;
};

// Reads a PVR file: the format index (0..9: RGBA 4444, RGBA 5551, RGBA 8888, RGB 565, RGB 555, RGB 888,
// intensity 8, intensity-alpha 88, PVRTC 2 bpp, PVRTC 4 bpp), size, alpha flag and the payload as
// stored, or for PVRTC with decode set the pixels decoded to R, G, B, A (format 2). Outputs given as
// null are not stored. False, with every output unchanged, for a refused header, a size beyond the
// texture limit or a payload the stream does not hold in full.
bool ReadPvr(const std::shared_ptr<CGfxStream>& stream, uint32_t* width, uint32_t* height, uint32_t* format,
             bool* hasAlpha, std::vector<uint8_t>& out, bool decode);
// Opens the file through the renderer's texture file access (not read into memory) and reads it as
// ReadPvr does; false when the file cannot be opened.
bool ReadPvrFile(const std::string& fileName, uint32_t* width, uint32_t* height, uint32_t* format,
                 bool* hasAlpha, std::vector<uint8_t>& out, bool decode);
// Header checks only; the stream position is restored.
bool ReadPvrInfo(const std::shared_ptr<CGfxStream>& stream, uint32_t* width, uint32_t* height);

// Bytes of PVRTC data the decoder reads for an image of that size.
size_t PvrtcDataSize(bool twoBitMode, uint32_t width, uint32_t height);

// Decodes PVRTC blocks (PvrtcDataSize bytes at source) into width x height R, G, B, A pixels.
void DecodePvrtc(const uint8_t* source, bool twoBitMode, uint32_t width, uint32_t height, bool wrapAround,
                 uint8_t* destination);

} // namespace Tovik
