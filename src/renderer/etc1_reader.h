// PKM files (version "10") holding ETC1 blocks: header checks, payload reading and the ETC1 decoder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CGfxStream;

// An abstract byte source for the PKM reader.
class ETCRead {
public:
    virtual ~ETCRead() = default;
    // Reads elementSize x count bytes; returns the number of bytes read.
    virtual uint32_t Read(void* destination, uint32_t elementSize, uint32_t count) = 0;
};

class ETCReadGfxStream : public ETCRead {
public:
    explicit ETCReadGfxStream(std::shared_ptr<CGfxStream> stream) : m_stream(std::move(stream)) {}
    uint32_t Read(void* destination, uint32_t elementSize, uint32_t count) override;

private:
    std::shared_ptr<CGfxStream> m_stream;
};

// Reads a PKM file: with decode, R, G, B, A pixels and format 0; without, the ETC1 payload as stored
// ((width / 4) x (height / 4) blocks of 8 bytes) and format 1. hasAlpha becomes false. Outputs given as
// null are not stored. False for a refused header, a size beyond the texture limit or a short payload;
// width and height are stored already when only the padded and image sizes differ.
bool ReadPkm(ETCRead& reader, uint32_t* width, uint32_t* height, uint32_t* format, bool* hasAlpha,
             std::vector<uint8_t>& out, bool decode);
bool ReadPkm(const std::shared_ptr<CGfxStream>& stream, uint32_t* width, uint32_t* height, uint32_t* format,
             bool* hasAlpha, std::vector<uint8_t>& out, bool decode);
// Opens the file through the renderer's texture file access (not read into memory) and reads it as
// ReadPkm does; false when the file cannot be opened.
bool ReadPkmFile(const std::string& fileName, uint32_t* width, uint32_t* height, uint32_t* format,
                 bool* hasAlpha, std::vector<uint8_t>& out, bool decode);
// Header checks only; the stream position is restored.
bool ReadPkmInfo(const std::shared_ptr<CGfxStream>& stream, uint32_t* width, uint32_t* height);

// Decodes (width / 4) x (height / 4) ETC1 blocks, two words each (high word first, in native order),
// into width x height R, G, B, A pixels (alpha 255). width and height are multiples of 4.
void DecodeEtc1(const uint32_t* source, uint8_t* destination, uint32_t width, uint32_t height);

} // namespace Tovik
