// The shared part of the platform cursor implementations: building and caching cursor frames from images
// and animated images, the animation step, image loading and frame cutting, and the simulator cursor.
#include "input/cursor_impl.h"

#include "input/cursor_services.h"
#include "platform/log.h"
#include "renderer/animated_image.h"
#include "renderer/image_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tovik {

namespace {

// Turns an image name and hot spot into operating-system cursor frames, caches them and steps
// through animations. SetCursorImage looks in the cache, else collects frame rectangles, loads the
// source files with LoadCursorImage, cuts each frame with CutCursorFrame and passes it to the
// platform's CreateOSCursor. Advance later moves through the handles of m_current, using the frame
// index and time that SetCursorImage resets. A failure at any stage returns false and leaves the
// cursor shown before as the current one.
struct SFrameSpec {
    int sourceIndex = 0;
    float duration = 0.0f;
    // The defaults cover the entire image, so a plain picture is handled as an animation of one
    // frame with duration 0.
    float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
};

bool IsWhite(const color& c)
{
    return c.r == 1.0f && c.g == 1.0f && c.b == 1.0f && c.a == 1.0f;
}

} // namespace

bool LoadCursorImage(const std::string& name, SCursorImage& out)
{
    // The last dot decides, so "ui.v2/arrow.png" is a png. The comparison is case-sensitive:
    // "arrow.PNG" is refused.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string extension = name.substr(dot + 1);
    std::shared_ptr<SImageData> (*reader)(const std::shared_ptr<IStreamReader>&) = nullptr;
    if (extension == "bmp")
        reader = &SImageData::LoadBmp;
    else if (extension == "dds")
        reader = &SImageData::LoadDds;
    else if (extension == "png")
        reader = &SImageData::LoadPng;
    else if (extension == "jpg")
        reader = &SImageData::LoadJpeg;
    else
        return false;
    if (!CursorServices::FileExists(name))
        return false;
    std::shared_ptr<IStreamReader> stream = CursorServices::OpenFile(name);
    if (!stream)
        return false;
    std::shared_ptr<SImageData> image = reader(stream);
    if (!image || image->width <= 0 || image->height <= 0 || !image->pixels) {
        TOVIK_LOG(nullptr, LOG_WARNING, "ICursorImpl::LoadImage", "cannot read the cursor image '%s'",
                  name.c_str());
        return false;
    }
    out.width = image->width;
    out.height = image->height;
    const uint64_t count = uint64_t(image->width) * uint64_t(image->height);
    // Whole-number division: 32 by 32 pixels in 4096 bytes give 4. Compressed data of 512 bytes
    // gives 0, which CutCursorFrame refuses.
    out.bytesPerPixel = uint32_t(image->dataSize / count);
    // The bytes are copied because the decoded image is released when this function returns.
    out.bytes.assign(image->pixels.get(), image->pixels.get() + image->dataSize);
    return true;
}

bool CutCursorFrame(const SCursorImage& image, float left, float top, float right, float bottom,
                    const color& colour, SCursorFrame& out)
{
    const int W = image.width, H = image.height;
    const uint32_t bpp = image.bytesPerPixel;
    if (bpp != 3 && bpp != 4)
        return false;
    // Adding 0.5 rounds to the nearest pixel, so a fraction that falls just short in floating
    // point loses no column. In a 128-pixel-wide image, 0.25 to 0.5 gives x0 = 32 and width = 32.
    const int width = int((right - left) * float(W) + 0.5f);
    const int height = int((bottom - top) * float(H) + 0.5f);
    const int x0 = int(left * float(W) + 0.5f);
    const int y0 = int(top * float(H) + 0.5f);
    // A rectangle reaching outside the image would read outside its pixels.
    if (width <= 0 || height <= 0 || x0 < 0 || y0 < 0 || x0 > W - width || y0 > H - height ||
        image.bytes.size() < size_t(W) * size_t(H) * bpp)
        return false;
    // White skips the tint altogether, because the multiplication below would turn 255 into 254.
    const bool tint = !IsWhite(colour);
    // Byte 0 holds red, byte 1 green, byte 2 blue and byte 3 alpha.
    const uint32_t factors[4] = {uint32_t(colour.r * 255.0f), uint32_t(colour.g * 255.0f),
                                 uint32_t(colour.b * 255.0f), uint32_t(colour.a * 255.0f)};
    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = image.bytes.data() + (size_t(y0 + y) * size_t(W) + size_t(x0 + x)) * bpp;
            // Both layouts end up with red in the low byte. Three-byte pixels are read as red,
            // green, blue and made opaque; four-byte pixels are read with alpha first, so the
            // bytes 80 FF 00 00 become 0x800000FF.
            uint32_t value =
                bpp == 3 ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | 0xFF000000u
                         : uint32_t(p[1]) | uint32_t(p[2]) << 8 | uint32_t(p[3]) << 16 | uint32_t(p[0]) << 24;
            if (tint) {
                uint32_t tinted = 0;
                for (int b = 0; b < 4; ++b) {
                    const uint32_t channel = (value >> (8 * b)) & 0xFF;
                    // Colour components must stay within 0 to 1, or a result above 255 would spill
                    // into the next channel. With 0.5 the factor is 127, and a channel of 255
                    // becomes 255 * 127 >> 8 = 126.
                    tinted |= ((channel * factors[b]) >> 8) << (8 * b);
                }
                value = tinted;
            }
            out.pixels[size_t(y) * size_t(width) + size_t(x)] = value;
        }
    }
    return true;
}

bool ICursorImpl::SetCursorImage(const CursorImageDesc& desc)
{
    const std::string& imageName = desc.imageFile.empty() ? desc.name : desc.imageFile;
    if (imageName.empty())
        return false;
    // The conversion truncates toward zero, so 16 stays 16 while -16 becomes -15. The -1 in the
    // frame's hot spot below relies on this.
    const int32_t hx = int32_t(desc.hotSpot.x + 0.5f);
    const int32_t hy = int32_t(desc.hotSpot.y + 0.5f);
    const CacheKey key{hx, hy, imageName};
    auto found = m_cache.find(key);
    if (found != m_cache.end()) {
        if (found->second.frameCount <= 0)
            return false;
        m_current = found->second;
        m_systemCursor = false;
        // Setting an image restarts its animation at the first frame, even if the same image was
        // already showing.
        m_frameIndex = 0;
        m_frameTime = 0.0f;
        SetOSCursorHandle(m_current.handles.front());
        return true;
    }

    std::vector<std::string> files;
    std::vector<SFrameSpec> frames;
    bool animated = false;
    if (imageName.find(".zullimage") != std::string::npos) {
        std::shared_ptr<IZullImageParser> parser = CursorServices::CreateImageParser();
        // If parsing fails, the name falls through to the plain-image path, where LoadCursorImage
        // refuses its extension.
        if (parser && parser->Parse(imageName)) {
            animated = true;
            files = parser->GetSources();
            for (const SAnimatedImageFrame& f : parser->GetFrames())
                frames.push_back({f.sourceIndex, f.duration, f.left, f.top, f.right, f.bottom});
        }
    }
    if (!animated) {
        files.push_back(imageName);
        frames.push_back({});
    }

    // Each listed source is loaded once, however many frames are cut from it.
    std::vector<SCursorImage> images(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (!LoadCursorImage(files[i], images[i]))
            return false;
    }

    SCachedCursor entry;
    for (const SFrameSpec& spec : frames) {
        if (spec.sourceIndex < 0 || size_t(spec.sourceIndex) >= images.size())
            return false;
        SCursorFrame frame;
        if (!CutCursorFrame(images[size_t(spec.sourceIndex)], spec.left, spec.top, spec.right, spec.bottom,
                            desc.colour, frame))
            return false;
        // One frame above the platform's limit rejects the entire cursor, and the caller can then
        // draw it another way.
        if (frame.width > GetMaxCursorWidth() || frame.height > GetMaxCursorHeight())
            return false;
        // Converts the offset from the centre to a pixel counted from the upper-left corner. At a
        // width of 32, hx = 16 gives 31, the last column, hx = -15 gives 0, and hx = 0 gives 15.
        frame.hotX = frame.width / 2 + hx - 1;
        frame.hotY = frame.height / 2 + hy - 1;
        CursorHandle handle = CreateOSCursor(frame);
        if (!handle)
            return false;
        entry.handles.push_back(handle);
        entry.durations.push_back(spec.duration);
        entry.width = frame.width;
        entry.height = frame.height;
    }
    if (entry.handles.empty())
        return false;
    entry.frameCount = int32_t(entry.handles.size());
    // m_current is a copy of the cached entry, reached only once every frame has been built.
    m_current = m_cache[key] = std::move(entry);
    m_systemCursor = false;
    m_frameIndex = 0;
    m_frameTime = 0.0f;
    SetOSCursorHandle(m_current.handles.front());
    return true;
}

void ICursorImpl::Advance(float dt)
{
    if (m_systemCursor || m_current.frameCount < 2 || m_frameIndex < 0 ||
        size_t(m_frameIndex) >= m_current.durations.size())
        return;
    // A current frame with practically no duration is held for good. The check also keeps the
    // cycle above 0, which fmod needs and which lets the loop below end.
    if (m_current.durations[size_t(m_frameIndex)] < 0.0001f)
        return;
    const int32_t before = m_frameIndex;
    m_frameTime += dt;
    // Whole cycles are taken off at once, so a long pause cannot make the walk long; negative durations
    // count as 0, so every cycle takes at least the current frame's time.
    float cycle = 0.0f;
    for (float d : m_current.durations)
        cycle += std::max(d, 0.0f);
    // Dropping whole cycles leads back to the same frame. With durations 0.1, 0.2, 0.1 and 0.95 s
    // elapsed on frame 0, 0.15 remains, and the loop moves to frame 1 with 0.05 on its clock.
    if (m_frameTime >= cycle)
        m_frameTime = std::fmod(m_frameTime, cycle);
    // A frame with zero or negative duration is passed over here, as the remaining time is never
    // below 0.
    while (std::max(m_current.durations[size_t(m_frameIndex)], 0.0f) <= m_frameTime) {
        m_frameTime -= std::max(m_current.durations[size_t(m_frameIndex)], 0.0f);
        m_frameIndex = (m_frameIndex + 1) % m_current.frameCount;
    }
    // The platform is called only when the frame has changed, not on every step.
    if (m_frameIndex != before)
        SetOSCursorHandle(m_current.handles[size_t(m_frameIndex)]);
}

// SetCursorImage treats a null handle as failure, so a non-null address is returned to let the
// frame count as built. Sharing one address between all frames works because this class ignores
// handles in SetOSCursorHandle.
CursorHandle iPhoneSimulatorCursorImpl::CreateOSCursor(const SCursorFrame&)
{
    static int dummy = 0;
    return &dummy;
}

} // namespace Tovik
