// The cursor tests' fixture: hooks, in-memory images and the optional renderer.
#include "cursor_test_support.h"

#include "gfx/gfx_resource.h"

#define STB_IMAGE_WRITE_STATIC
#include "support/stb_image_write_impl.h"

namespace CursorTest {

namespace {

// The PNG writer may hand over its output in more than one piece, so the bytes are added at the
// end of the vector passed as context and nothing already there is replaced.
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

void InitClasses()
{
    // The fixture calls this for each test, but a static local is set up once per process, so the
    // classes are registered a single time and before InitializeReflection runs.
    static bool done = [] {
        RegisterReflectionClasses();
        RegisterHierarchyClasses();
        RegisterInputClasses();
        return InitializeReflection();
    }();
    (void)done;
}

} // namespace

std::vector<unsigned char> MakePng(int width, int height, uint32_t rgba)
{
    std::vector<unsigned char> pixels;
    // Shifting by 24, 16, 8 and 0 stores the bytes as R, G, B, A whatever the machine's byte
    // order: 0x00FF00FF becomes 00 FF 00 FF, an opaque green.
    for (int i = 0; i < width * height; ++i)
        for (int shift : {24, 16, 8, 0})
            pixels.push_back(static_cast<unsigned char>(rgba >> shift));
    std::vector<unsigned char> out;
    stbi_write_png_to_func(&AppendBytes, &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

void CursorFixture::SetUp()
{
    LayerFixture::SetUp();
    InitClasses();
    SCursorServices& s = GetCursorServices();
    s = SCursorServices{};
    s.fileExists = [this](const std::string& name) { return files->FileExists(name); };
    s.openFile = [this](const std::string& name) -> std::shared_ptr<IStreamReader> {
        return files->FileExists(name) ? files->OpenFile(name) : nullptr;
    };
    // Sizes come from the map PutImage fills, not from the PNG. A name without an entry returns
    // false and leaves w and hgt untouched.
    s.textureSize = [this](const std::string& name, int& w, int& hgt) {
        auto found = sizes.find(name);
        if (found == sizes.end())
            return false;
        w = found->second.first;
        hgt = found->second.second;
        return true;
    };
    s.atlasContains = [](const std::string&) { return false; };
    s.isMobilePlatform = [] { return false; };
    s.inputMode = [this] { return inputMode; };
    s.gameVariable = [this](const std::string& name) {
        auto found = variables.find(name);
        return found == variables.end() ? std::string() : found->second;
    };
    s.gameWindow = [this]() -> void* { return window; };
    s.pointerPosition = [this] { return pointer; };
    s.transformerOffset = [this] { return offset; };
    s.transformerScale = [this] { return scale; };
    s.cursorService = [this] { return cursor; };
    s.renderer = [this]() -> std::shared_ptr<IGfxRenderer> { return renderer; };
    h = CHierarchy::Create(false);
}

void CursorFixture::TearDown()
{
    if (h)
        h->Shutdown();
    h.reset();
    cursor.reset();
    if (renderer)
        renderer->Shutdown();
    renderer.reset();
    SetGfxShuttingDown(false);
    CGfxRenderer::SetBackendFactory({});
    // The hooks capture this fixture, so they are replaced by defaults before it is destroyed; a
    // later call would otherwise reach a dead object.
    GetCursorServices() = SCursorServices{};
    LayerFixture::TearDown();
}

void CursorFixture::PutImage(const std::string& name, int width, int height, uint32_t rgba)
{
    files->Put(name, MakePng(width, height, rgba));
    sizes[name] = {width, height};
}

void CursorFixture::StartRenderer()
{
    CGfxRenderer::SetBackendFactory(
        [](int) -> std::shared_ptr<IRenderer> { return std::make_shared<cNullRenderer>(); });
    SetGfxShuttingDown(false);
    renderer = std::make_shared<CGfxRenderer>();
    renderer->SetFileSystem(files);
    // ASSERT_TRUE leaves this helper only, not the test that called it.
    ASSERT_TRUE(renderer->Init(renderer, nullptr, -1));
    // SetUp made a hierarchy without graphics. It is shut down and replaced once the renderer
    // exists, so the renderer hook already answers when CreateGraphics runs.
    if (h)
        h->Shutdown();
    h = CHierarchy::Create(false);
    h->CreateGraphics();
}

} // namespace CursorTest
