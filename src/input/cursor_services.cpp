// The cursor's engine hooks and their fall-backs to the engine's managers.
#include "input/cursor_services.h"

#include "core/game_variables.h"
#include "core/porting_manager.h"
#include "core/zull.h"
#include "filesystem/file_system.h"
#include "gfx/gfx_renderer.h"
#include "input/input_service.h"
#include "platform/host.h"
#include "renderer/animated_image.h"
#include "renderer/atlas_manager.h"

namespace Tovik {

// Gives the cursor code one place to reach the engine. Each call tries its hook first and returns
// the hook's answer as it is, even a null or false one; only an unset hook leads to the engine.
// There, a missing engine or manager yields a neutral value instead of a failure. The hooks sit in
// one static object, built on first use and shared by all callers without a lock, so setting one
// affects the whole process.
SCursorServices& GetCursorServices()
{
    static SCursorServices services;
    return services;
}

namespace {

// Shared by the input calls below; null when there is no engine, which each of them checks for.
std::shared_ptr<IInput> Input()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetInput() : nullptr;
}

} // namespace

namespace CursorServices {

bool TextureSize(const std::string& name, int& width, int& height)
{
    if (auto& hook = GetCursorServices().textureSize)
        return hook(name, width, height);
    IZull* engine = GetEngine();
    // Without an engine or with an empty name the answer is false, and width and height keep the
    // caller's values.
    return engine && !name.empty() && engine->GetImageSize(name, width, height);
}

bool FileExists(const std::string& name)
{
    if (auto& hook = GetCursorServices().fileExists)
        return hook(name);
    IZull* engine = GetEngine();
    auto files = engine ? engine->GetFileSystem() : nullptr;
    return files && files->FileExists(name);
}

std::shared_ptr<IStreamReader> OpenFile(const std::string& name)
{
    if (auto& hook = GetCursorServices().openFile)
        return hook(name);
    IZull* engine = GetEngine();
    auto files = engine ? engine->GetFileSystem() : nullptr;
    // The existence check comes first, so a missing file gives null without an attempt to open it.
    if (!files || !files->FileExists(name))
        return nullptr;
    return files->OpenFile(name);
}

bool AtlasContains(const std::string& name)
{
    if (auto& hook = GetCursorServices().atlasContains)
        return hook(name);
    IZull* engine = GetEngine();
    auto atlas = engine ? engine->GetAtlasManager() : nullptr;
    return atlas && atlas->Contains(name);
}

std::shared_ptr<IZullImageParser> CreateImageParser()
{
    if (auto& hook = GetCursorServices().createImageParser)
        return hook();
    // The parser reads through OpenFile above, so an openFile hook also applies to a parser made
    // here.
    return std::make_shared<CZullImageParser>([](const std::string& name) { return OpenFile(name); });
}

bool IsMobilePlatform()
{
    if (auto& hook = GetCursorServices().isMobilePlatform)
        return hook();
    // The qualification is needed: the bare name would find this very function and recurse without
    // end.
    return Tovik::IsMobilePlatform();
}

uint32_t InputMode()
{
    if (auto& hook = GetCursorServices().inputMode)
        return hook();
    std::shared_ptr<IInput> input = Input();
    return input ? input->GetInputMode() : 0;
}

std::string GameVariable(const std::string& name)
{
    if (auto& hook = GetCursorServices().gameVariable)
        return hook(name);
    IZull* engine = GetEngine();
    auto variables = engine ? engine->GetJSONManager() : nullptr;
    return variables ? variables->GetVariable(name) : std::string();
}

void* GameWindow()
{
    if (auto& hook = GetCursorServices().gameWindow)
        return hook();
    IHost* host = GetHost();
    return host ? host->GetWindowHandle() : nullptr;
}

vec2 PointerPosition()
{
    if (auto& hook = GetCursorServices().pointerPosition)
        return hook();
    std::shared_ptr<IInput> input = Input();
    return input ? input->GetPointerPosition() : vec2{};
}

vec2 TransformerOffset()
{
    if (auto& hook = GetCursorServices().transformerOffset)
        return hook();
    std::shared_ptr<IInput> input = Input();
    return input ? input->GetPositionsTransformer().GetOffset() : vec2{};
}

vec2 TransformerScale()
{
    if (auto& hook = GetCursorServices().transformerScale)
        return hook();
    std::shared_ptr<IInput> input = Input();
    // Without an input service the scale is 1, not 0, because CCursorObject::FollowPointer divides
    // by it and gives up on a zero.
    return input ? input->GetPositionsTransformer().GetScale() : vec2{1.0f, 1.0f};
}

std::shared_ptr<CCursor> CursorService()
{
    if (auto& hook = GetCursorServices().cursorService)
        return hook();
    IZull* engine = GetEngine();
    return engine ? engine->GetCursor() : nullptr;
}

std::shared_ptr<IGfxRenderer> Renderer()
{
    if (auto& hook = GetCursorServices().renderer)
        return hook();
    // The renderer comes from its own global accessor, so no engine check is needed here.
    return GetGfxRenderer();
}

} // namespace CursorServices

} // namespace Tovik
