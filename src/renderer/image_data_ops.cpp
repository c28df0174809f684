// Picture conversions, resizing, cropping and blending.
#include "renderer/image_data_ops.h"

#include "renderer/image_data.h"

#include <cstdint>
#include <cstring>

namespace Tovik {

namespace {

// The largest pixel buffer made here; the size field of a record is 32 bits.
constexpr uint64_t kMaxDataSize = 0x7FFFFFFFu;

// Multiplies in 64 bits, since 30000 x 30000 x 4 already exceeds a signed 32-bit int. A negative
// argument would become a huge unsigned value, so signs have to be checked before the call.
uint64_t PixelBytes(int64_t width, int64_t height, int64_t bytesPerPixel)
{
    return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) *
           static_cast<uint64_t>(bytesPerPixel);
}

// Whether the record's pixels hold width x height pixels of its byte width.
bool HasPixels(const SImageData& image)
{
    // Refused before multiplying, because two negative sizes would give a plausible product: -2 x
    // -3 is 6.
    if (image.width < 0 || image.height < 0)
        return false;
    const uint64_t needed = PixelBytes(image.width, image.height, image.pixelSize);
    // A picture of zero pixels passes even with a null pointer, so the 0 x 0 result of a failed
    // LoadPng converts to another empty picture and not to null.
    return image.dataSize >= needed && (needed == 0 || image.pixels);
}

// Level count and dpi carry over from the source picture; the other fields describe the new
// buffer. The byte count is narrowed to 32 bits, so callers must make sure beforehand that it
// fits. The buffer starts zeroed and has at least one byte, which keeps pixels non-null for an
// empty picture.
ImageDataPtr MakeImage(int width, int height, uint32_t bytesPerPixel, const char* format,
                       const SImageData& from)
{
    auto image = std::make_shared<SImageData>();
    image->width = width;
    image->height = height;
    image->pixelSize = bytesPerPixel;
    image->dataSize = static_cast<uint32_t>(PixelBytes(width, height, bytesPerPixel));
    image->format = format;
    image->levelCount = from.levelCount;
    image->dpi = from.dpi;
    image->pixels = std::make_unique<uint8_t[]>(image->dataSize ? image->dataSize : 1);
    return image;
}

} // namespace

// Takes R, G, B or A, R, G, B pixels and returns a new buffer in both cases, so the result shares
// no pixels with the input. Alpha is dropped, not blended in. No size limit is tested because the
// output is never larger than the input, whose byte count already fits 32 bits.
ImageDataPtr ConvertToRGB(const ImageDataPtr& image)
{
    if (!image || !HasPixels(*image) || (image->pixelSize != 3 && image->pixelSize != 4))
        return nullptr;
    ImageDataPtr out = MakeImage(image->width, image->height, 3, "RGB", *image);
    const uint64_t count = PixelBytes(image->width, image->height, 1);
    if (image->pixelSize == 3) {
        std::memcpy(out->pixels.get(), image->pixels.get(), out->dataSize);
        return out;
    }
    const uint8_t* from = image->pixels.get();
    uint8_t* to = out->pixels.get();
    for (uint64_t i = 0; i < count; ++i, from += 4, to += 3) {
        to[0] = from[1];
        to[1] = from[2];
        to[2] = from[3];
    }
    return out;
}

// Pixels without alpha become opaque; a picture that already has four bytes per pixel is copied
// with its alpha unchanged.
ImageDataPtr ConvertToARGB(const ImageDataPtr& image)
{
    if (!image || !HasPixels(*image) || (image->pixelSize != 3 && image->pixelSize != 4))
        return nullptr;
    // Going from 3 to 4 bytes adds a third to the buffer, so the result can pass the limit even
    // when the input does not.
    if (PixelBytes(image->width, image->height, 4) > kMaxDataSize)
        return nullptr;
    ImageDataPtr out = MakeImage(image->width, image->height, 4, "ARGB", *image);
    const uint64_t count = PixelBytes(image->width, image->height, 1);
    if (image->pixelSize == 4) {
        std::memcpy(out->pixels.get(), image->pixels.get(), out->dataSize);
        return out;
    }
    const uint8_t* from = image->pixels.get();
    uint8_t* to = out->pixels.get();
    for (uint64_t i = 0; i < count; ++i, from += 3, to += 4) {
        to[0] = 255;
        to[1] = from[0];
        to[2] = from[1];
        to[3] = from[2];
    }
    return out;
}

// Bilinear resizing. What cannot be resized comes back as the same pointer, neither a copy nor
// null, so callers must compare sizes to see whether it worked, and writing to the result may
// change the input. The source needs 2 x 2 pixels or more because each output pixel mixes a pixel
// with its right and lower neighbours.
ImageDataPtr ResizeImage(const ImageDataPtr& image, int width, int height)
{
    if (!image || image->pixelSize != 3 || width < 1 || height < 1 || image->width < 2 || image->height < 2 ||
        !HasPixels(*image))
        return image;
    if (width == image->width && height == image->height)
        return image;
    if (PixelBytes(width, height, 3) > kMaxDataSize)
        return image;
    ImageDataPtr out = MakeImage(width, height, 3, "RGB", *image);
    // The divisor is the target size, not one less, so positions stay short of the last source
    // column and row. Shrinking 4 columns to 2 gives sx = 1.5, and output column 1 lies halfway
    // between source columns 1 and 2.
    const float sx = static_cast<float>(image->width - 1) / static_cast<float>(width);
    const float sy = static_cast<float>(image->height - 1) / static_cast<float>(height);
    const uint8_t* source = image->pixels.get();
    const std::size_t stride = static_cast<std::size_t>(image->width) * 3;
    uint8_t* to = out->pixels.get();
    for (int r = 0; r < height; ++r) {
        const float fy = static_cast<float>(r) * sy;
        int y0 = static_cast<int>(fy);
        const float ty = fy - static_cast<float>(y0);
        // Rounding of r x sy in single precision can never pass the last row pair; kept inside regardless.
        if (y0 > image->height - 2)
            y0 = image->height - 2;
        for (int c = 0; c < width; ++c) {
            const float fx = static_cast<float>(c) * sx;
            int x0 = static_cast<int>(fx);
            const float tx = fx - static_cast<float>(x0);
            if (x0 > image->width - 2)
                x0 = image->width - 2;
            // The four weights add up to 1, apart from rounding. With tx = 0.5 and ty = 0 the two
            // upper pixels count half each and the lower two nothing.
            const float w00 = (1.0f - tx) * (1.0f - ty);
            const float w10 = tx * (1.0f - ty);
            const float w01 = (1.0f - tx) * ty;
            const float w11 = tx * ty;
            const uint8_t* p00 =
                source + static_cast<std::size_t>(y0) * stride + static_cast<std::size_t>(x0) * 3;
            const uint8_t* p10 = p00 + 3;
            const uint8_t* p01 = p00 + stride;
            const uint8_t* p11 = p01 + 3;
            // Neither picture has row padding, so the output pointer simply runs on from row to
            // row. The cast drops the fraction: 150.7 is stored as 150.
            for (int k = 0; k < 3; ++k, ++to) {
                const float value = w00 * p00[k] + w10 * p10[k] + w01 * p01[k] + w11 * p11[k];
                *to = static_cast<uint8_t>(value);
            }
        }
    }
    return out;
}

// A rectangle reaching outside the picture is not clipped: the input pointer itself comes back, as
// it does for a rectangle covering the whole picture. The sums are made in 64 bits so that a large
// x + width cannot overflow and pass the test.
ImageDataPtr CropImage(const ImageDataPtr& image, int x, int y, int width, int height)
{
    if (!image || image->pixelSize != 3 || x < 0 || y < 0 || width <= 0 || height <= 0 || x >= image->width ||
        y >= image->height || static_cast<int64_t>(x) + width > image->width ||
        static_cast<int64_t>(y) + height > image->height || !HasPixels(*image))
        return image;
    if (x == 0 && y == 0 && width == image->width && height == image->height)
        return image;
    ImageDataPtr out = MakeImage(width, height, 3, "RGB", *image);
    const std::size_t stride = static_cast<std::size_t>(image->width) * 3;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    // The source advances by its full row and the output by the cropped one; with x = 2 each copy
    // begins 6 bytes into the source row.
    for (int i = 0; i < height; ++i) {
        std::memcpy(out->pixels.get() + rowBytes * static_cast<std::size_t>(i),
                    image->pixels.get() + stride * static_cast<std::size_t>(y + i) +
                        static_cast<std::size_t>(x) * 3,
                    rowBytes);
    }
    return out;
}

// Draws over the destination in place. The source must lie wholly inside it; otherwise nothing is
// drawn and the caller is not told. Colours are weighted by alpha here, so they must not have been
// multiplied by it already.
void BlendImage(const ImageDataPtr& destination, const ImageDataPtr& source, int x, int y)
{
    if (!destination || !source || destination->pixelSize != 3 || source->pixelSize != 4 || x < 0 || y < 0 ||
        x >= destination->width || y >= destination->height ||
        static_cast<int64_t>(x) + source->width > destination->width ||
        static_cast<int64_t>(y) + source->height > destination->height || source->height < 1 ||
        source->width < 0 || !HasPixels(*destination) || !HasPixels(*source))
        return;
    const std::size_t destinationStride = static_cast<std::size_t>(destination->width) * 3;
    for (int row = 0; row < source->height; ++row) {
        const uint8_t* from = source->pixels.get() + static_cast<std::size_t>(row) * source->width * 4;
        uint8_t* to = destination->pixels.get() + destinationStride * static_cast<std::size_t>(y + row) +
                      static_cast<std::size_t>(x) * 3;
        for (int column = 0; column < source->width; ++column, from += 4, to += 3) {
            const uint8_t alpha = from[0];
            // An opaque pixel replaces the destination directly, with no floating-point work.
            if (alpha == 255) {
                to[0] = from[1];
                to[1] = from[2];
                to[2] = from[3];
                continue;
            }
            // The fraction is cut off: alpha 128 gives a of about 0.502, so 200 drawn over 100
            // comes to 150.2 and is stored as 150. Alpha 0 leaves the destination as it was.
            const float a = static_cast<float>(alpha) / 255.0f;
            for (int k = 0; k < 3; ++k)
                to[k] = static_cast<uint8_t>(static_cast<float>(to[k]) * (1.0f - a) +
                                             static_cast<float>(from[k + 1]) * a);
        }
    }
}

} // namespace Tovik
