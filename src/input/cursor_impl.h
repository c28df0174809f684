// The platform side of the cursor service: ICursorImpl turns a cursor request into operating-system
// cursor frames and caches them; WindowsCursorImpl sets them as the game window's class cursor;
// iPhoneSimulatorCursorImpl shows the system hand and accepts every image.
#pragma once

#include "input/cursor_types.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace Tovik {

// An operating-system cursor; opaque to the service.
using CursorHandle = void*;

// One cursor frame: pixels 0xAABBGGRR (red in the low byte), row by row from the top, and the hot spot
// in pixels from the upper-left corner.
struct SCursorFrame {
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    int32_t hotX = 0;
    int32_t hotY = 0;
};

// The frames built for one image and hot spot.
struct SCachedCursor {
    int32_t frameCount = 0;
    // Of the last frame built.
    int32_t width = 0;
    int32_t height = 0;
    std::vector<CursorHandle> handles;
    std::vector<float> durations;
};

class ICursorImpl {
public:
    virtual ~ICursorImpl() = default;
    virtual bool SetCursorImage(const CursorImageDesc& desc);
    virtual void Reapply() {}
    virtual void UpdateHook() {}
    virtual bool Query() { return false; }
    virtual void ShowCursor() = 0;
    virtual void HideCursor() = 0;
    virtual bool IsCursorShown() = 0;
    virtual int32_t GetMaxCursorWidth() = 0;
    virtual int32_t GetMaxCursorHeight() = 0;
    virtual void ResetToArrow() = 0;
    virtual void SetOSCursorHandle(CursorHandle handle) = 0;
    virtual CursorHandle CreateOSCursor(const SCursorFrame& frame) = 0;

    // Advances an animated cursor by dt seconds.
    void Advance(float dt);

    bool IsSystemCursor() const { return m_systemCursor; }
    void SetSystemCursor(bool on) { m_systemCursor = on; }
    const SCachedCursor& GetCurrent() const { return m_current; }
    int32_t GetFrameIndex() const { return m_frameIndex; }
    size_t GetCacheSize() const { return m_cache.size(); }

protected:
    // Hot spot x, hot spot y, image name.
    using CacheKey = std::tuple<int32_t, int32_t, std::string>;

    std::map<CacheKey, SCachedCursor> m_cache;
    bool m_systemCursor = true;
    SCachedCursor m_current;
    int32_t m_frameIndex = 0;
    float m_frameTime = 0.0f;
};

// Desktop cursors as the game window's class cursor.
class WindowsCursorImpl : public ICursorImpl {
public:
    WindowsCursorImpl();
    ~WindowsCursorImpl() override;
    void Reapply() override;
    void ShowCursor() override;
    void HideCursor() override;
    bool IsCursorShown() override { return !m_hidden; }
    int32_t GetMaxCursorWidth() override;
    int32_t GetMaxCursorHeight() override;
    void ResetToArrow() override;
    void SetOSCursorHandle(CursorHandle handle) override;
    CursorHandle CreateOSCursor(const SCursorFrame& frame) override;

    CursorHandle GetCurrentHandle() const { return m_currentHandle; }
    CursorHandle GetHiddenHandle() const { return m_hiddenHandle; }

private:
    CursorHandle m_currentHandle = nullptr;
    CursorHandle m_hiddenHandle = nullptr;
    bool m_hidden = false;
};

// Mobile platforms and touch emulation: the system hand, every image accepted without being built.
class iPhoneSimulatorCursorImpl : public ICursorImpl {
public:
    iPhoneSimulatorCursorImpl();
    void ShowCursor() override {}
    void HideCursor() override {}
    bool IsCursorShown() override { return true; }
    int32_t GetMaxCursorWidth() override { return 999; }
    int32_t GetMaxCursorHeight() override { return 999; }
    void ResetToArrow() override {}
    void SetOSCursorHandle(CursorHandle) override {}
    CursorHandle CreateOSCursor(const SCursorFrame& frame) override;
};

// Loads an image through the file system by its exact extension ("bmp", "dds", "png", "jpg") and cuts
// the frame rectangle (fractions 0..1) out of it as 0xAABBGGRR pixels, tinted by the colour when it is
// not white. False for a missing file, another extension, a reader failure or an unusable pixel size.
struct SCursorImage {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t bytesPerPixel = 0;
    std::vector<uint8_t> bytes;
};
bool LoadCursorImage(const std::string& name, SCursorImage& out);
bool CutCursorFrame(const SCursorImage& image, float left, float top, float right, float bottom,
                    const color& colour, SCursorFrame& out);

} // namespace Tovik
