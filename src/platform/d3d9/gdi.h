// The GDI stand-in for the window snapshot: bitmaps made from 32-bit pixels, device contexts of windows and
// memory, object selection and a stretching copy onto a window. A window's context draws into a pixel
// canvas kept per window, shown on the window when it has no OpenGL context of its own.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <vector>

namespace Tovik::Gdi {

struct BitmapRecord;
struct ContextRecord;
using HBitmap = BitmapRecord*;
using HContext = ContextRecord*;
using HObject = void*;

constexpr std::uint32_t ROP_SRCCOPY = 0x00CC0020;

// A bitmap of width x height pixels; only 1 plane of 32 bits is supported. The pixels (top row first,
// B, G, R, X bytes) are copied; null bits give a black bitmap. Null for other layouts or sizes.
HBitmap CreateBitmap(int width, int height, std::uint32_t planes, std::uint32_t bitsPerPixel,
                     const void* bits);
bool DeleteObject(HObject object);

// The context of a window's client area; null when the window does not resolve.
HContext GetWindowContext(D3D9::WindowHandle window);
bool ReleaseWindowContext(D3D9::WindowHandle window, HContext context);
// A memory context for bitmaps.
HContext CreateCompatibleContext(HContext context);
bool DeleteContext(HContext context);
// Selects a bitmap into a memory context and answers the one it held (null at first).
HObject SelectObject(HContext context, HObject object);

// Copies the source rectangle of the memory context's bitmap, scaled with nearest pixels, to the
// destination rectangle of the window context. Only ROP_SRCCOPY.
bool StretchBlt(HContext destination, int x, int y, int width, int height, HContext source, int sx, int sy,
                int sw, int sh, std::uint32_t rop);

// The canvas of a window as last drawn by StretchBlt (client size, 0xAARRGGBB words), for tests.
std::vector<std::uint32_t> ReadWindowCanvas(D3D9::WindowHandle window, int* width, int* height);

} // namespace Tovik::Gdi
