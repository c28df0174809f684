// What the cursor service, its platform implementations and the cursor object ask of the engine: texture
// sizes, files, the animated-image reader, the platform, the input service, the game window and the game
// variables. Each hook may be set (tests set them); an unset hook goes to the engine's own managers.
#pragma once

#include "core/math_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Tovik {

class CCursor;
class IStreamReader;
class IZullImageParser;
class IGfxRenderer;

struct SCursorServices {
    // Width and height of the texture of an image file as the graphics layer reports it.
    std::function<bool(const std::string& name, int& width, int& height)> textureSize;
    std::function<bool(const std::string& name)> fileExists;
    // A stream over the file; empty when it is missing.
    std::function<std::shared_ptr<IStreamReader>(const std::string& name)> openFile;
    std::function<bool(const std::string& name)> atlasContains;
    std::function<std::shared_ptr<IZullImageParser>()> createImageParser;
    std::function<bool()> isMobilePlatform;
    std::function<uint32_t()> inputMode;
    // The text of a game variable, empty when unset.
    std::function<std::string(const std::string& name)> gameVariable;
    // The native handle of the game window whose class cursor is set.
    std::function<void*()> gameWindow;
    // The input service's pointer position (scene coordinates) and its positions transformer.
    std::function<vec2()> pointerPosition;
    std::function<vec2()> transformerOffset;
    std::function<vec2()> transformerScale;
    std::function<std::shared_ptr<CCursor>()> cursorService;
    std::function<std::shared_ptr<IGfxRenderer>()> renderer;
};

// The process-wide hooks.
SCursorServices& GetCursorServices();

// The calls, each through its hook or else the engine.
namespace CursorServices {
bool TextureSize(const std::string& name, int& width, int& height);
bool FileExists(const std::string& name);
std::shared_ptr<IStreamReader> OpenFile(const std::string& name);
bool AtlasContains(const std::string& name);
std::shared_ptr<IZullImageParser> CreateImageParser();
bool IsMobilePlatform();
uint32_t InputMode();
std::string GameVariable(const std::string& name);
void* GameWindow();
vec2 PointerPosition();
vec2 TransformerOffset();
vec2 TransformerScale();
std::shared_ptr<CCursor> CursorService();
std::shared_ptr<IGfxRenderer> Renderer();
} // namespace CursorServices

} // namespace Tovik
