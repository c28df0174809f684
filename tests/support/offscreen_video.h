// Helpers of the tests that draw through OpenGL without a screen: SDL's offscreen video driver for the
// length of a test, and the colour comparison and hex text used to report pixels.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace TovikTest {

// Picks SDL's offscreen driver (Mesa's software OpenGL, no X server) for the duration of a test. Mesa's
// rasteriser draws with two threads unless LP_NUM_THREADS says otherwise: the tests run side by side, and
// a thread per core in each of them only makes them wait for one another.
class OffscreenVideo {
public:
    OffscreenVideo()
    {
        const char* old = std::getenv("SDL_VIDEODRIVER");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("LP_NUM_THREADS", "2", 0);
    }
    ~OffscreenVideo()
    {
        if (m_had)
            setenv("SDL_VIDEODRIVER", m_old.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
    OffscreenVideo(const OffscreenVideo&) = delete;
    OffscreenVideo& operator=(const OffscreenVideo&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};

// One 8-bit channel of a 0xAARRGGBB word.
inline int Channel(std::uint32_t argb, int shift)
{
    return static_cast<int>((argb >> shift) & 0xFF);
}

// True when the red, green and blue channels differ by at most the tolerance.
inline bool NearRgb(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int s : {0, 8, 16})
        if (std::abs(Channel(a, s) - Channel(b, s)) > tolerance)
            return false;
    return true;
}

inline std::string Hex(std::uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%08X", v);
    return text;
}

} // namespace TovikTest
