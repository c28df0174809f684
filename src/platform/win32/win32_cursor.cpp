// Cursors of the Win32 stand-in layer: colour cursors built from 32-bit pixels, the shared standard
// cursors and the window class cursor, all over SDL's cursors.
#include "platform/win32/win32_internal.h"
#include "platform/win32/win32_window.h"

#include <algorithm>

namespace Tovik::Win32 {
namespace {

// Far above any cursor a desktop shows, and small enough that the pixel copy stays cheap.
constexpr int kMaxCursorSide = 1024;

// Makes the SDL cursor of the record once, on the main thread with video up; false otherwise.
bool RealiseCursor(CursorRecord& record)
{
    if (!EnsureVideo())
        return false;
    if (record.realised)
        return true;
    record.realised = true;
    if (record.systemCursor >= 0) {
        record.sdl = SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(record.systemCursor));
        return true;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, record.width, record.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
        for (int row = 0; row < record.height; ++row)
            SDL_memcpy(static_cast<std::uint8_t*>(surface->pixels) + row * surface->pitch,
                       record.pixels.data() + static_cast<std::size_t>(row) * record.width,
                       static_cast<std::size_t>(record.width) * 4);
        // Null on drivers without cursors; the record still stands for the cursor.
        record.sdl = SDL_CreateColorCursor(surface, record.hotX, record.hotY);
        SDL_FreeSurface(surface);
    }
    return true;
}

void ShowCursorRecord(HCursor cursor)
{
    if (cursor && RealiseCursor(*cursor) && cursor->sdl)
        SDL_SetCursor(cursor->sdl);
}

} // namespace

HCursor CreateCursorFromPixels(const std::uint32_t* pixels, int width, int height, int hotX, int hotY)
{
    if (!pixels || width <= 0 || height <= 0 || width > kMaxCursorSide || height > kMaxCursorSide) {
        SetLastErrorCode(ERROR_CODE_INVALID_PARAMETER);
        return nullptr;
    }
    auto record = std::make_unique<CursorRecord>();
    record->width = width;
    record->height = height;
    // A hot spot outside the image is pulled to its nearest edge, as SDL takes only inside points.
    record->hotX = std::clamp(hotX, 0, width - 1);
    record->hotY = std::clamp(hotY, 0, height - 1);
    record->pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
    RealiseCursor(*record);
    HCursor handle = record.get();
    State().cursors.push_back(std::move(record));
    return handle;
}

HCursor LoadStandardCursor(std::uint32_t id)
{
    SDL_SystemCursor which;
    switch (id) {
    case CURSOR_ARROW:
        which = SDL_SYSTEM_CURSOR_ARROW;
        break;
    case CURSOR_HAND:
        which = SDL_SYSTEM_CURSOR_HAND;
        break;
    default:
        SetLastErrorCode(ERROR_CODE_INVALID_PARAMETER);
        return nullptr;
    }
    LayerState& s = State();
    auto it = s.standardCursors.find(id);
    if (it != s.standardCursors.end())
        return it->second;
    auto record = std::make_unique<CursorRecord>();
    record->width = record->height = 32;
    record->systemCursor = static_cast<int>(which);
    RealiseCursor(*record);
    HCursor handle = record.get();
    s.cursors.push_back(std::move(record));
    s.standardCursors[id] = handle;
    return handle;
}

HCursor SetClassCursor(HWindow window, HCursor cursor)
{
    if (!IsLiveWindow(window)) {
        SetLastErrorCode(ERROR_CODE_INVALID_WINDOW);
        return nullptr;
    }
    const HCursor previous = window->windowClass->cursor;
    window->windowClass->cursor = cursor;
    ShowCursorRecord(cursor);
    return previous;
}

HCursor GetClassCursor(HWindow window)
{
    if (!IsLiveWindow(window)) {
        SetLastErrorCode(ERROR_CODE_INVALID_WINDOW);
        return nullptr;
    }
    return window->windowClass->cursor;
}

} // namespace Tovik::Win32
