// Frames read back from the renderer as pictures: RGBA bytes from 0xAARRGGBB words (made opaque) and their
// PNG encoding, for the tests that compare a frame with a reference picture or write it out.
#pragma once

#include "support/stb_image_static.h"
#define STB_IMAGE_WRITE_STATIC
#include "support/stb_image_write_impl.h"

#include <cstdint>
#include <vector>

namespace TovikTest {

inline std::vector<unsigned char> ToRgba(const std::vector<std::uint32_t>& argb)
{
    std::vector<unsigned char> out;
    out.reserve(argb.size() * 4);
    for (std::uint32_t p : argb) {
        out.push_back(static_cast<unsigned char>(p >> 16));
        out.push_back(static_cast<unsigned char>(p >> 8));
        out.push_back(static_cast<unsigned char>(p));
        out.push_back(255);
    }
    return out;
}

inline std::vector<unsigned char> EncodePng(const std::vector<unsigned char>& rgba, int width, int height)
{
    std::vector<unsigned char> png;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4);
    return png;
}

} // namespace TovikTest
