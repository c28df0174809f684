// Shared set-up of the cursor tests: the Win32 stand-in over SDL's dummy video with a game window, the
// cursor hooks served from in-memory PNG files, the engine's classes, a hierarchy and, when asked, the
// graphics renderer over the null backend.
#pragma once

#include "core/stream_memory.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/register_hierarchy.h"
#include "input/cursor.h"
#include "input/cursor_impl.h"
#include "input/cursor_services.h"
#include "input/register_input.h"
#include "platform/win32/win32_test_support.h"
#include "reflection/register_reflection.h"
#include "reflection/type_info.h"
#include "renderer/Source/LowLevel/Null/null_renderer.h"
#include "support/memory_file_system.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CursorTest {

using namespace Tovik;

// A PNG of width x height pixels, all of the colour 0xRRGGBBAA.
std::vector<unsigned char> MakePng(int width, int height, uint32_t rgba);

class CursorFixture : public Win32Test::LayerFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts a PNG under the name and records its texture size.
    void PutImage(const std::string& name, int width, int height, uint32_t rgba = 0xFF0000FFu);
    // Makes the graphics renderer over the null backend and a hierarchy with its graphics.
    void StartRenderer();
    Win32::HCursor ClassCursor() { return Win32::GetClassCursor(window); }
    WindowsCursorImpl* Desktop() { return dynamic_cast<WindowsCursorImpl*>(cursor->GetImplementation()); }

    std::shared_ptr<TovikTest::MemoryFileSystem> files = std::make_shared<TovikTest::MemoryFileSystem>();
    std::map<std::string, std::pair<int, int>> sizes;
    std::map<std::string, std::string> variables;
    uint32_t inputMode = 0;
    vec2 pointer, offset, scale{1.0f, 1.0f};
    std::shared_ptr<CCursor> cursor;
    std::shared_ptr<CGfxRenderer> renderer;
    std::shared_ptr<CHierarchy> h;
};

} // namespace CursorTest
