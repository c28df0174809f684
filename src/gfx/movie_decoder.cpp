// The frame copy shared by the movie decoders: format 11 packs Y, U, V and alpha bytes for the GPU to
// convert; format 0 converts to 32-bit colour here and then sets the alpha bytes from the alpha movie.
#include "gfx/movie_decoder.h"

#include "gfx/yuv_convert.h"
#include "platform/log.h"
#include "renderer/renderer.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Tovik {

namespace {

// Pixels a step of a row: a step's alpha values are looked up into an array on the stack first.
constexpr int kYuvaStep = 256;

// Four bytes Y, U, V, A for each of count pixels; with SharedColumns a pair of pixels shares one chroma
// sample (the odd last pixel its own pair's). Plain byte copies, which the compiler runs on vectors.
template <bool SharedColumns>
void YuvaPixels(uint8_t* __restrict out, const uint8_t* __restrict y, const uint8_t* __restrict u,
                const uint8_t* __restrict v, const uint8_t* __restrict alpha, int count)
{
    if constexpr (SharedColumns) {
        // With 5 pixels there are 2 pairs; the odd pixel 4 then takes chroma sample 2, which is
        // its own pair's. The output must not overlap the inputs, as the restrict qualifiers
        // promise.
        const int pairs = count / 2;
        for (int i = 0; i < pairs; ++i) {
            out[8 * i] = y[2 * i];
            out[8 * i + 1] = u[i];
            out[8 * i + 2] = v[i];
            out[8 * i + 3] = alpha[2 * i];
            out[8 * i + 4] = y[2 * i + 1];
            out[8 * i + 5] = u[i];
            out[8 * i + 6] = v[i];
            out[8 * i + 7] = alpha[2 * i + 1];
        }
        if (count % 2 != 0) {
            const int x = count - 1;
            out[4 * x] = y[x];
            out[4 * x + 1] = u[pairs];
            out[4 * x + 2] = v[pairs];
            out[4 * x + 3] = alpha[x];
        }
    } else {
        for (int x = 0; x < count; ++x) {
            out[4 * x] = y[x];
            out[4 * x + 1] = u[x];
            out[4 * x + 2] = v[x];
            out[4 * x + 3] = alpha[x];
        }
    }
}

void WriteYuva(uint8_t* pixels, int pitch, const MoviePicture& picture, int width, int height,
               const MovieAlphaPlane* alpha, bool padColumn, bool padRow)
{
    // An alpha plane without a table of its own goes through the default video table.
    const uint8_t* alphaTable = alpha && alpha->table ? alpha->table : VideoAlphaTable();
    const bool sharedColumns = picture.chromaShiftX != 0;
    // Without an alpha plane, steps read their alpha from this constant array, so the pixel loop
    // needs no separate opaque case.
    std::array<uint8_t, kYuvaStep> opaque;
    opaque.fill(255);
    std::array<uint8_t, kYuvaStep> stepAlpha;
    for (int row = 0; row < height; ++row) {
        const uint8_t* y = picture.y + static_cast<std::ptrdiff_t>(row) * picture.yStride;
        // With a vertical shift of 1, rows 0 and 1 both read chroma row 0; with 0, each row has
        // its own.
        const std::ptrdiff_t chromaRow = static_cast<std::ptrdiff_t>(row >> picture.chromaShiftY);
        const uint8_t* u = picture.u + chromaRow * picture.uvStride;
        const uint8_t* v = picture.v + chromaRow * picture.uvStride;
        const uint8_t* a = alpha ? alpha->luma + static_cast<std::ptrdiff_t>(row) * alpha->stride : nullptr;
        uint8_t* out = pixels + static_cast<std::ptrdiff_t>(row) * pitch;
        // The step is even, so a pair sharing a chroma sample is never split between steps and x /
        // 2 is exact. A width of 600 runs as 256, 256 and 88 pixels.
        for (int x = 0; x < width; x += kYuvaStep) {
            const int count = std::min(kYuvaStep, width - x);
            const uint8_t* values = opaque.data();
            if (a) {
                for (int i = 0; i < count; ++i)
                    stepAlpha[i] = alphaTable[a[x + i]];
                values = stepAlpha.data();
            }
            uint8_t* at = out + static_cast<std::ptrdiff_t>(x) * 4;
            if (sharedColumns)
                YuvaPixels<true>(at, y + x, u + x / 2, v + x / 2, values, count);
            else
                YuvaPixels<false>(at, y + x, u + x, v + x, values, count);
        }
        // Repeats the last pixel once to its right, so a filtered sample at the picture's edge
        // mixes with the same colour instead of an unwritten texel.
        if (padColumn)
            std::copy_n(out + (width - 1) * 4, 4, out + width * 4);
    }
    // Must follow the row loop, since it copies the finished last row. The padded column is
    // included, which fills the corner: a width of 100 with padding copies 404 bytes.
    if (padRow) {
        const size_t rowBytes = static_cast<size_t>(width + (padColumn ? 1 : 0)) * 4;
        std::copy_n(pixels + static_cast<std::ptrdiff_t>(height - 1) * pitch, rowBytes,
                    pixels + static_cast<std::ptrdiff_t>(height) * pitch);
    }
}

// Byte 3 of every written pixel, border included, from the alpha movie's luma.
void WriteAlphaBytes(uint8_t* pixels, int pitch, int width, int height, const MovieAlphaPlane& alpha,
                     bool padColumn, bool padRow)
{
    // Runs after the colour conversion and touches only the fourth byte of each pixel, so it
    // serves both colour byte orders.
    const uint8_t* alphaTable = alpha.table ? alpha.table : VideoAlphaTable();
    const int columns = width + (padColumn ? 1 : 0);
    const int rows = height + (padRow ? 1 : 0);
    for (int row = 0; row < rows; ++row) {
        // Clamping the row here and the column below gives the border the alpha of the nearest
        // picture pixel, matching its repeated colour.
        const int sourceRow = std::min(row, height - 1);
        const uint8_t* a = alpha.luma + static_cast<std::ptrdiff_t>(sourceRow) * alpha.stride;
        uint8_t* out = pixels + static_cast<std::ptrdiff_t>(row) * pitch;
        for (int x = 0; x < columns; ++x)
            out[x * 4 + 3] = alphaTable[a[std::min(x, width - 1)]];
    }
}

} // namespace

const uint8_t* IdentityAlphaTable()
{
    // Built once on first use. The static storage keeps the returned pointer valid after the call,
    // so a MovieAlphaPlane can refer to it to use luma unchanged as alpha.
    static const auto table = [] {
        std::array<uint8_t, 256> values{};
        for (int i = 0; i < 256; ++i)
            values[i] = static_cast<uint8_t>(i);
        return values;
    }();
    return table.data();
}

// Truncates toward zero, so 1.9996 seconds gives 1999. Values beyond the 32-bit range are clamped
// first, because converting them directly is undefined: 3,000,000 seconds would be 3,000,000,000
// ms and gives 2147483647.
int32_t MovieMilliseconds(float seconds)
{
    const double ms = static_cast<double>(seconds) * 1000.0;
    if (ms >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (ms <= std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(ms);
}

// False means that the format, picture, sizes or pitch cannot be used. A poor alpha plane only
// costs the frame its transparency.
bool CopyMovieFrame(ITexture& texture, const MoviePicture& picture, const MovieAlphaPlane* alpha,
                    const char* function)
{
    const uint32_t format = texture.GetFormat();
    if (format != TEXTURE_FORMAT_ARGB8888 && format != TEXTURE_FORMAT_YUVA) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "texture format %u cannot take movie frames", format);
        return false;
    }
    if (!picture.y || !picture.u || !picture.v || picture.width <= 0 || picture.height <= 0)
        return false;

    const int textureWidth = texture.GetWidth();
    const int textureHeight = texture.GetHeight();
    // The picture is cropped, never scaled: 1088 rows into a texture of 1080 copy the first 1080.
    // If the texture is larger, one extra column or row is padded and the rest stays untouched.
    const int width = std::min(picture.width, textureWidth);
    const int height = std::min(picture.height, textureHeight);
    if (width <= 0 || height <= 0)
        return false;
    const bool padColumn = width < textureWidth;
    const bool padRow = height < textureHeight;
    // An alpha picture that does not cover the frame cannot give it alpha; the frame is copied opaque.
    if (alpha && (!alpha->luma || alpha->width < width || alpha->height < height)) {
        TOVIK_LOG(nullptr, LOG_WARNING, function, "alpha picture %dx%d does not cover the frame %dx%d",
                  alpha->width, alpha->height, width, height);
        alpha = nullptr;
    }

    uint16_t pitch = 0;
    auto* pixels = static_cast<uint8_t*>(texture.Lock(&pitch));
    // A texture that cannot be locked skips this frame without counting as an error.
    if (!pixels)
        return true;
    // Each texel takes 4 bytes, so a texture 640 wide needs a pitch of at least 2560; with less,
    // rows would overwrite each other. The lock is already held here, so this exit has to release
    // it.
    if (pitch < textureWidth * 4) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "texture pitch %u is below its width %d", pitch,
                  textureWidth);
        texture.Unlock();
        return false;
    }

    // The packed format takes its alpha in the same pass as Y, U and V; the colour formats need a
    // second pass after conversion.
    if (format == TEXTURE_FORMAT_YUVA) {
        WriteYuva(pixels, pitch, picture, width, height, alpha, padColumn, padRow);
    } else {
        const SYuvLayout layout{picture.chromaShiftX, picture.chromaShiftY};
        // The flag selects only the byte order of the colour channels; both calls take the same
        // planes, padding and chroma layout.
        if (texture.GetFlag())
            ConvertYuvToArgb(pixels, picture.y, picture.u, picture.v, width, height, picture.yStride,
                             picture.uvStride, pitch, YuvToRgbTable(), padColumn, padRow, layout);
        else
            ConvertYuvToAbgr(pixels, picture.y, picture.u, picture.v, width, height, picture.yStride,
                             picture.uvStride, pitch, YuvToRgbTable(), padColumn, padRow, layout);
        if (alpha)
            WriteAlphaBytes(pixels, pitch, width, height, *alpha, padColumn, padRow);
    }
    texture.Unlock();
    return true;
}

} // namespace Tovik
