// Draws 500 textured, alpha-blended sprites from 20 textures per frame through the Direct3D 9 backend on
// the OpenGL stand-in, and the same sprites through SDL's own 2D renderer (its OpenGL driver), both on
// SDL's offscreen driver, and prints the CPU time per frame of each and their ratio.
#include "platform/d3d9/d3d9.h"
#include "renderer/Source/LowLevel/DirectX9/d3d9_renderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace Tovik;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kSprites = 500;
constexpr int kTextures = 20;
constexpr int kSpriteSize = 64;

struct Sprite {
    float x, y;
    int texture;
};

const std::vector<Sprite>& Sprites()
{
    static const std::vector<Sprite> sprites = [] {
        std::srand(4242);
        std::vector<Sprite> out;
        for (int i = 0; i < kSprites; ++i)
            out.push_back({static_cast<float>(std::rand() % (kWidth - kSpriteSize)),
                           static_cast<float>(std::rand() % (kHeight - kSpriteSize)), i % kTextures});
        return out;
    }();
    return sprites;
}

// A round sprite with soft edges in one of 20 colours, 32-bit ARGB.
std::vector<uint32_t> SpritePixels(int index)
{
    std::vector<uint32_t> px(kSpriteSize * kSpriteSize);
    const uint32_t rgb = (static_cast<uint32_t>(index * 37 % 256) << 16) |
                         (static_cast<uint32_t>(index * 91 % 256) << 8) |
                         static_cast<uint32_t>(255 - index * 11);
    for (int y = 0; y < kSpriteSize; ++y)
        for (int x = 0; x < kSpriteSize; ++x) {
            const int dx = x - kSpriteSize / 2, dy = y - kSpriteSize / 2;
            const int d2 = dx * dx + dy * dy, r2 = (kSpriteSize / 2) * (kSpriteSize / 2);
            const uint32_t a = d2 >= r2 ? 0 : static_cast<uint32_t>(255 - 255 * d2 / r2);
            px[y * kSpriteSize + x] = (a << 24) | rgb;
        }
    return px;
}

bool UseOffscreenDriver()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return D3D9::IsGlAvailable();
}

struct QuadVertex {
    float x, y, z;
    uint32_t diffuse;
    float u, v;
};

void BackendSprites(benchmark::State& state)
{
    if (!UseOffscreenDriver()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* window =
        SDL_CreateWindow("backend", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    auto renderer = std::dynamic_pointer_cast<cD3D9Renderer>(CreateD3D9Renderer());
    if (!window || !renderer ||
        !renderer->Init(OsWinData(static_cast<int>(SDL_GetWindowID(window))), kWidth, kHeight)) {
        state.SkipWithError("the backend does not start");
        return;
    }
    renderer->SetVSync(false);
    std::vector<std::shared_ptr<ITexture>> textures;
    for (int i = 0; i < kTextures; ++i)
        textures.push_back(renderer->CreateTexture(kSpriteSize, kSpriteSize, SpritePixels(i).data()));
    std::shared_ptr<IVertexBuffer> quad =
        renderer->CreateVertexBuffer(VERTEX_POSITION | VERTEX_DIFFUSE | VERTEX_TEX1, 6);
    const float s = kSpriteSize;
    QuadVertex v[6] = {{0, 0, 0, 0xFFFFFFFFu, 0, 0}, {s, 0, 0, 0xFFFFFFFFu, 1, 0},
                       {s, s, 0, 0xFFFFFFFFu, 1, 1}, {0, 0, 0, 0xFFFFFFFFu, 0, 0},
                       {s, s, 0, 0xFFFFFFFFu, 1, 1}, {0, s, 0, 0xFFFFFFFFu, 0, 1}};
    quad->Write(0, 6, v);
    matrix4 ortho;
    MakeOrthoMatrix(ortho, kWidth, kHeight, -1, 1);
    renderer->SetProjTransform(ortho);
    renderer->SetViewTransform(matrix4{});
    renderer->EnableHalfPixelOffset(true);
    renderer->EnableAlphaBlend(true);
    renderer->SetSrcBlend(BLEND_SRC_ALPHA);
    renderer->SetDstBlend(BLEND_INV_SRC_ALPHA);
    renderer->SetClearColor(color{0.1f, 0.1f, 0.2f, 1});
    for (auto _ : state) {
        renderer->BeginScene();
        renderer->Clear(true, false);
        renderer->SetVertexBuffer(quad);
        for (const Sprite& sprite : Sprites()) {
            matrix4 world;
            world(3, 0) = sprite.x;
            world(3, 1) = sprite.y;
            renderer->SetWorldTransform(world);
            renderer->SetTexture(0, textures[sprite.texture]);
            renderer->Render(PRIMITIVE_TRIANGLE_LIST);
        }
        renderer->EndScene();
    }
    quad.reset();
    textures.clear();
    renderer->Shutdown();
    renderer.reset();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlRendererSprites(benchmark::State& state)
{
    if (!UseOffscreenDriver()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // Naming a driver turns SDL's command batching off unless asked for; an application that only draws
    // through SDL has it on, so it is asked for here. It cannot merge these draws (the texture changes
    // from one sprite to the next), so both sides make 500 draw calls with 500 texture switches.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Linear filtering, as the backend samples.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window =
        SDL_CreateWindow("sdl", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!sdl) {
        state.SkipWithError("SDL's OpenGL renderer does not start");
        if (window)
            SDL_DestroyWindow(window);
        return;
    }
    std::vector<SDL_Texture*> textures;
    for (int i = 0; i < kTextures; ++i) {
        SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           kSpriteSize, kSpriteSize);
        std::vector<uint32_t> px = SpritePixels(i);
        SDL_UpdateTexture(t, nullptr, px.data(), kSpriteSize * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        textures.push_back(t);
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 25, 25, 51, 255);
        SDL_RenderClear(sdl);
        for (const Sprite& sprite : Sprites()) {
            SDL_FRect dst{sprite.x, sprite.y, static_cast<float>(kSpriteSize),
                          static_cast<float>(kSpriteSize)};
            SDL_RenderCopyF(sdl, textures[sprite.texture], nullptr, &dst);
        }
        SDL_RenderPresent(sdl);
    }
    for (SDL_Texture* t : textures)
        SDL_DestroyTexture(t);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Keeps the CPU time per iteration of each run for the summary line.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> cpuMs;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                cpuMs[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(BackendSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(SdlRendererSprites)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = reporter.cpuMs["BackendSprites"];
    const double sdl = reporter.cpuMs["SdlRendererSprites"];
    if (ours > 0 && sdl > 0)
        std::printf(
            "draw_sprites: %d sprites, %d textures; backend %.3f ms CPU per frame, SDL renderer %.3f ms; "
            "ratio backend/SDL %.2f\n",
            kSprites, kTextures, ours, sdl, ours / sdl);
    return 0;
}
