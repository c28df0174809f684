// Test movies made from known frames: VP8 frames muxed into a small WebM file and Theora frames in an Ogg
// file, encoded with libvpx and libtheora; plus a texture in memory that records what the decoders write.
#pragma once

#include "renderer/renderer.h"
#include "renderer/renderer_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {
class IGfxRenderer;
}

namespace TovikTest {

// One uniform 4:2:0 frame: every luma sample y, every chroma sample u and v.
struct FlatFrame {
    uint8_t y = 128;
    uint8_t u = 128;
    uint8_t v = 128;
};

struct WebmTrackSize {
    uint64_t width = 0;
    uint64_t height = 0;
};

// VP8-encoded frames (one compressed frame each) of width x height.
std::vector<std::string> EncodeVp8(const std::vector<FlatFrame>& frames, int width, int height);

// A WebM document with one video track of the given size and one block per frame at the given times (ms).
// The frames' clusters start every clusterMs milliseconds.
std::string MuxWebm(const std::vector<std::string>& frames, const std::vector<int>& timesMs,
                    WebmTrackSize size, int clusterMs = 30000);

// A WebM movie of flat frames at the given times.
std::string MakeWebm(const std::vector<FlatFrame>& frames, const std::vector<int>& timesMs, int width,
                     int height);

// The planes of one Theora frame, row by row without padding: the luma at the frame size, the chroma at
// the size its layout gives (half the width and height in 4:2:0, half the width in 4:2:2, the frame size
// in 4:4:4). Short planes are filled up with zeros.
struct OggPlanes {
    std::vector<uint8_t> y;
    std::vector<uint8_t> u;
    std::vector<uint8_t> v;
};

// An Ogg file with one Theora stream of the picture size at fps frames a second in the pixel format (a
// th_pixel_fmt value), made of the given frames; the coded frame is the picture rounded up to 16 plus the
// picture offset.
std::string MakeOggFrames(const std::vector<OggPlanes>& frames, int width, int height, int fps,
                          int pixelFormat, int pictureX = 0, int pictureY = 0);

// The same for flat 4:2:0 frames.
std::string MakeOgg(const std::vector<FlatFrame>& frames, int width, int height, int fps, int pictureX = 0,
                    int pictureY = 0);

// Rewrites the frame and picture size in the Theora identification header of the Ogg file (the first page)
// and fixes the page checksum.
std::string PatchOggSize(const std::string& ogg, uint32_t width, uint32_t height);

// A texture in memory with a pitch wider than its rows; unwritten bytes keep the fill value.
class MemoryTexture : public Tovik::ITexture {
public:
    MemoryTexture(int width, int height, uint32_t format, bool flag = true, uint8_t fill = 0xCD);

    void Release() override {}
    bool IsManaged() override { return true; }
    Tovik::RendererResType GetType() override { return Tovik::RES_TEXTURE; }
    uint32_t GetFormat() override { return m_format; }
    uint16_t GetWidth() override { return static_cast<uint16_t>(m_width); }
    void* Lock(uint16_t* pitch) override;
    bool Unlock() override;
    uint16_t GetHeight() override { return static_cast<uint16_t>(m_height); }
    uint32_t GetDataSize() override { return static_cast<uint32_t>(pixels.size()); }
    bool IsLoaded() override { return true; }
    const std::string& GetName() override { return m_name; }
    bool GetFlag() override { return m_flag; }
    uint32_t GetFrameStamp() override { return 0; }

    // The four bytes of pixel (x, y) in memory order.
    const uint8_t* At(int x, int y) const { return pixels.data() + static_cast<size_t>(y) * pitch + x * 4; }

    std::vector<uint8_t> pixels;
    int pitch = 0;
    int locks = 0;
    int unlocks = 0;
    bool lockFails = false;

private:
    int m_width;
    int m_height;
    uint32_t m_format;
    bool m_flag;
    std::string m_name = "movie";
};

// A graphics renderer on the null backend whose engine file system serves the test's files from memory.
class MovieFilesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<MemoryFileSystem> files;
    std::shared_ptr<Tovik::IGfxRenderer> renderer;
};

// MovieFilesTest for one decoder class: opens a movie of the fixture's files and reads the luma of the
// current frame through a format 11 copy into a width x height texture.
template <class Decoder, int Width, int Height> class MovieDecoderTest : public MovieFilesTest {
protected:
    std::shared_ptr<Decoder> OpenMovie(const std::string& name)
    {
        auto decoder = std::make_shared<Decoder>();
        if (!decoder->Open(name) || !decoder->Initialize())
            return {};
        return decoder;
    }

    int CurrentLuma(Decoder& decoder)
    {
        MemoryTexture texture(Width, Height, Tovik::TEXTURE_FORMAT_YUVA);
        if (!decoder.CopyFrame(std::shared_ptr<Tovik::ITexture>(&texture, [](Tovik::ITexture*) {})))
            return -1;
        return texture.At(5, 5)[0];
    }

    // The movie cut at each length, then damaged by flipping 12 bytes at each offset.
    static std::vector<std::string> CutAndDamaged(const std::string& movie,
                                                  std::initializer_list<size_t> cuts,
                                                  std::initializer_list<size_t> damageAt)
    {
        std::vector<std::string> variants;
        for (size_t cut : cuts)
            variants.push_back(movie.substr(0, cut));
        for (size_t at : damageAt) {
            std::string damaged = movie;
            for (size_t i = at; i < at + 12 && i < damaged.size(); ++i)
                damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
            variants.push_back(damaged);
        }
        return variants;
    }

    // Plays each variant that opens under the given name for at most 20 steps; each must stop before
    // that. Returns the number of frames played in all. With rewind, a finished variant is restarted.
    int PlayVariants(const std::string& name, const std::vector<std::string>& variants, bool rewind)
    {
        int played = 0;
        for (size_t i = 0; i < variants.size(); ++i) {
            files->files[name] = variants[i];
            std::shared_ptr<Decoder> decoder = OpenMovie(name);
            if (!decoder)
                continue;
            MemoryTexture texture(Width, Height, Tovik::TEXTURE_FORMAT_ARGB8888);
            std::shared_ptr<Tovik::ITexture> handle(&texture, [](Tovik::ITexture*) {});
            int steps = 0;
            while (steps < 20 && decoder->Update(0.04f, false)) {
                decoder->CopyFrame(handle);
                ++steps;
            }
            EXPECT_LT(steps, 20) << "variant " << i;
            played += steps;
            if (rewind)
                decoder->Rewind();
        }
        return played;
    }
};

// The luma, chroma and alpha bytes of a format 11 pixel are near the expected ones (lossy coding).
::testing::AssertionResult NearYuva(const uint8_t* pixel, int y, int u, int v, int a, int tolerance = 3);

} // namespace TovikTest
