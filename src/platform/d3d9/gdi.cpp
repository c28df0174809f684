// The GDI stand-in over SDL: bitmaps, window and memory contexts, and the stretching copy that shows a
// window snapshot.
#include "platform/d3d9/gdi.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace Tovik::Gdi {

// Keeps bitmaps and device contexts as heap records whose addresses serve as handles, with two
// sets listing the live ones. A caller creates a bitmap, selects it into a memory context and
// passes that with a window context to StretchBlt, which scales the pixels into the window's
// canvas and may then show the canvas through SDL. The canvases are keyed by window, not by
// context, so a picture outlasts the context that drew it.
struct BitmapRecord {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The window field decides the kind of context: SelectObject refuses window contexts, so only
// memory contexts ever hold a bitmap. The bitmap is borrowed, not owned.
struct ContextRecord {
    D3D9::WindowHandle window = 0; // 0: a memory context
    HBitmap bitmap = nullptr;
};

namespace {

std::set<BitmapRecord*> g_bitmaps;
std::set<ContextRecord*> g_contexts;
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
// An entry is created by the first StretchBlt to a window that passes its checks.
std::map<D3D9::WindowHandle, Canvas> g_canvases;

} // namespace

HBitmap CreateBitmap(int width, int height, std::uint32_t planes, std::uint32_t bitsPerPixel,
                     const void* bits)
{
    // The size limit bounds one bitmap to 16384 * 16384 * 4 bytes, which is 1 GiB.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || planes != 1 || bitsPerPixel != 32)
        return nullptr;
    auto* b = new BitmapRecord();
    b->width = width;
    b->height = height;
    b->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // The source rows must be tightly packed: a 3 x 2 bitmap reads exactly 24 bytes.
    if (bits)
        std::memcpy(b->pixels.data(), bits, b->pixels.size() * 4);
    g_bitmaps.insert(b);
    return b;
}

bool DeleteObject(HObject object)
{
    auto* b = static_cast<BitmapRecord*>(object);
    // The handle is looked up by address before anything is read through it, so null or an
    // unlisted pointer just gives false.
    if (!g_bitmaps.count(b))
        return false;
    for (ContextRecord* c : g_contexts)
        if (c->bitmap == b)
            return false; // still selected: like the real call, refuse, and keep it for a later delete
    g_bitmaps.erase(b);
    delete b;
    return true;
}

HContext GetWindowContext(D3D9::WindowHandle window)
{
    int w = 0, h = 0;
    // The size is not used; the call only tests that the window resolves.
    if (!D3D9::GetWindowClientSize(window, &w, &h))
        return nullptr;
    auto* c = new ContextRecord();
    c->window = window;
    g_contexts.insert(c);
    return c;
}

bool ReleaseWindowContext(D3D9::WindowHandle window, HContext context)
{
    // The erase comes last, so a call with the wrong window leaves the context registered.
    if (!context || context->window != window || !g_contexts.erase(context))
        return false;
    delete context;
    return true;
}

HContext CreateCompatibleContext(HContext)
{
    auto* c = new ContextRecord();
    g_contexts.insert(c);
    return c;
}

bool DeleteContext(HContext context)
{
    // Window contexts are refused here and go through ReleaseWindowContext. Deleting a memory
    // context also ends its selection, after which DeleteObject accepts the bitmap.
    if (!context || context->window || !g_contexts.erase(context))
        return false;
    delete context;
    return true;
}

HObject SelectObject(HContext context, HObject object)
{
    if (!context || context->window || !g_contexts.count(context))
        return nullptr;
    HBitmap previous = context->bitmap;
    auto* b = static_cast<BitmapRecord*>(object);
    // Null or an unlisted object deselects. Handing back the null from the first selection
    // therefore frees the bitmap for DeleteObject.
    context->bitmap = g_bitmaps.count(b) ? b : nullptr;
    return previous;
}

bool StretchBlt(HContext destination, int x, int y, int width, int height, HContext source, int sx, int sy,
                int sw, int sh, std::uint32_t rop)
{
    if (!destination || !source || !destination->window || !source->bitmap || rop != ROP_SRCCOPY ||
        width <= 0 || height <= 0 || sw <= 0 || sh <= 0)
        return false;
    int cw = 0, ch = 0;
    if (!D3D9::GetWindowClientSize(destination->window, &cw, &ch) || cw <= 0 || ch <= 0)
        return false;
    Canvas& canvas = g_canvases[destination->window];
    // A new canvas or a changed client size starts from zeroed pixels; otherwise earlier copies
    // stay and new ones are drawn over them.
    if (canvas.width != cw || canvas.height != ch) {
        canvas.width = cw;
        canvas.height = ch;
        canvas.pixels.assign(static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch), 0);
    }
    const BitmapRecord& b = *source->bitmap;
    for (int dy = 0; dy < height; ++dy) {
        int ty = y + dy;
        if (ty < 0 || ty >= ch)
            continue;
        // Maps each target row back to a source row, rounding down: with 4 source rows stretched
        // to 8, row 5 reads 5 * 4 / 8 = 2. The product is taken in 64 bits so that large sizes do
        // not overflow. Clipping skips pixels but leaves the scale alone.
        int py = sy + static_cast<int>(static_cast<long long>(dy) * sh / height);
        if (py < 0 || py >= b.height)
            continue;
        for (int dx = 0; dx < width; ++dx) {
            int tx = x + dx;
            int px = sx + static_cast<int>(static_cast<long long>(dx) * sw / width);
            if (tx < 0 || tx >= cw || px < 0 || px >= b.width)
                continue;
            // The bitmap's fourth byte carries no alpha, so it is forced opaque: 0x00123456 is
            // stored as 0xFF123456.
            canvas.pixels[static_cast<std::size_t>(ty) * cw + tx] =
                b.pixels[static_cast<std::size_t>(py) * b.width + px] | 0xFF000000u;
        }
    }
    // Show it on a window that nothing draws into with OpenGL.
    SDL_Window* window = static_cast<SDL_Window*>(D3D9::ResolveWindow(destination->window));
    // SDL does not allow a window surface to be combined with OpenGL on the same window. In that
    // case only the canvas is updated, and the copy still succeeds.
    if (window && !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) {
        SDL_Surface* target = SDL_GetWindowSurface(window);
        // This surface wraps the canvas pixels without copying them, so freeing it leaves the
        // canvas intact. The target surface belongs to the window and is not freed.
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(canvas.pixels.data(), cw, ch, 32, cw * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
        if (target && src) {
            SDL_BlitSurface(src, nullptr, target, nullptr);
            SDL_UpdateWindowSurface(window);
        }
        if (src)
            SDL_FreeSurface(src);
    }
    return true;
}

std::vector<std::uint32_t> ReadWindowCanvas(D3D9::WindowHandle window, int* width, int* height)
{
    // Uses find because indexing the map would create an empty canvas for a window never drawn to.
    // Both size pointers must be valid, and the pixels are returned as a copy.
    auto it = g_canvases.find(window);
    if (it == g_canvases.end()) {
        *width = *height = 0;
        return {};
    }
    *width = it->second.width;
    *height = it->second.height;
    return it->second.pixels;
}

} // namespace Tovik::Gdi
