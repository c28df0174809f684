// Shared by the movie fuzz targets and the movie benchmark: a graphics renderer on the null backend whose
// in-memory file system holds one file (the fuzz input), a texture in memory, and the play loop every
// input goes through.
#pragma once

#include "gfx/movie_decoder.h"
#include "renderer/renderer.h"

#include "fuzz_files.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace TovikFuzz {

// A texture in memory of any size and format 0 or 11.
class FuzzTexture : public Tovik::ITexture {
public:
    FuzzTexture(int width, int height, uint32_t format) : m_width(width), m_height(height), m_format(format)
    {
        m_pixels.resize(static_cast<size_t>(width) * height * 4);
    }
    void Release() override {}
    bool IsManaged() override { return true; }
    Tovik::RendererResType GetType() override { return Tovik::RES_TEXTURE; }
    uint32_t GetFormat() override { return m_format; }
    uint16_t GetWidth() override { return static_cast<uint16_t>(m_width); }
    void* Lock(uint16_t* pitch) override
    {
        *pitch = static_cast<uint16_t>(m_width * 4);
        return m_pixels.data();
    }
    bool Unlock() override { return true; }
    uint16_t GetHeight() override { return static_cast<uint16_t>(m_height); }
    uint32_t GetDataSize() override { return static_cast<uint32_t>(m_pixels.size()); }
    bool IsLoaded() override { return true; }
    const std::string& GetName() override { return m_name; }
    bool GetFlag() override { return m_format == Tovik::TEXTURE_FORMAT_ARGB8888; }
    uint32_t GetFrameStamp() override { return 0; }

private:
    int m_width;
    int m_height;
    uint32_t m_format;
    std::vector<uint8_t> m_pixels;
    std::string m_name = "fuzz";
};

// Opens the input as a movie and plays it forward, with a seek back and a restart, copying every frame into
// textures of the frame size (which may be smaller than the frames the codec delivers). Movies larger than
// 1024 x 1024 are opened but not played, to keep the codecs' memory within the fuzzer's limit.
inline void PlayMovie(Tovik::CMovieDecoder& decoder, const std::string& name, const uint8_t* data,
                      size_t size)
{
    PutInput(name, data, size);
    if (!decoder.Open(name) || !decoder.Initialize())
        return;
    int width = 0, height = 0;
    decoder.GetSize(width, height);
    if (!decoder.GetFrameSize(width, height) || width <= 0 || height <= 0 || width > 1024 || height > 1024)
        return;
    auto colour = std::make_shared<FuzzTexture>(width, height, Tovik::TEXTURE_FORMAT_ARGB8888);
    auto video = std::make_shared<FuzzTexture>(width + 3, height + 1, Tovik::TEXTURE_FORMAT_YUVA);
    for (int step = 0; step < 40; ++step) {
        if (step == 20)
            decoder.Update(0.01f, true);
        else if (step == 30)
            decoder.Rewind();
        else if (!decoder.Update(0.04f, false))
            continue;
        decoder.CopyFrame(colour);
        decoder.CopyFrame(video);
        decoder.GetTime();
    }
    decoder.Close();
}

} // namespace TovikFuzz
