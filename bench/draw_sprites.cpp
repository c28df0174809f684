// Draws 500 textured, alpha-blended 64x64 sprites a frame into an 800x600 window on SDL's offscreen driver,
// each frame shown by a swap with vertical sync off and waited for until it is drawn, through the Direct3D 9
// backend on the OpenGL stand-in and through SDL's own 2D renderer (its OpenGL driver), in one process with
// one allocator set-up. Two cases: sprites from 20 textures (a texture switch between most sprites), and
// sprites cut from one atlas, where the limit is also measured: the same quads as one batched draw in plain
// OpenGL; in the atlas case every side builds the frame's geometry each frame, as a game does. On every side
// the first sprite steps a pixel to and fro, so that each frame differs from the one before and is drawn, as
// in a game with anything moving: the backend's counts show every timed frame drawn with all its draws.
// Prints the wall time per frame and the CPU time of the whole process per frame (every thread: the software
// rasteriser works on threads of its own), and the ratios; and, on its own line, what the backend's skip of a
// frame that repeats the one on screen saves: an unchanged frame with the skip and drawn every time.
#include "bench_draws.h"
#include "bench_summary.h"
#include "frame_wait.h"
#include "plain_gl.h"
#include "platform/d3d9/d3d9.h"
#include "platform/gl_format.h"
#include "renderer/Source/LowLevel/DirectX9/d3d9_renderer.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using namespace Tovik;
using namespace BenchGl;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kSprites = 500;
constexpr int kTextures = 20;
constexpr int kSpriteSize = 64;
// The atlas holds the 20 sprite pictures in a 5 x 4 grid.
constexpr int kAtlasColumns = 5;
constexpr int kAtlasWidth = kAtlasColumns * kSpriteSize;
constexpr int kAtlasHeight = (kTextures / kAtlasColumns) * kSpriteSize;

struct Sprite {
    float x, y;
    int picture;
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

// The first sprite's step in a frame: a pixel to the right in every other frame, so that no frame repeats the
// one before it.
float StepOf(int sprite, int64_t frame)
{
    return sprite == 0 ? float(frame & 1) : 0.0f;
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

// The 20 sprite pictures side by side, 32-bit ARGB.
std::vector<uint32_t> AtlasPixels()
{
    std::vector<uint32_t> atlas(size_t(kAtlasWidth) * kAtlasHeight);
    for (int i = 0; i < kTextures; ++i) {
        const std::vector<uint32_t> px = SpritePixels(i);
        const int ox = (i % kAtlasColumns) * kSpriteSize, oy = (i / kAtlasColumns) * kSpriteSize;
        for (int y = 0; y < kSpriteSize; ++y)
            for (int x = 0; x < kSpriteSize; ++x)
                atlas[size_t(oy + y) * kAtlasWidth + ox + x] = px[y * kSpriteSize + x];
    }
    return atlas;
}

// The atlas rectangle of a picture, in texture coordinates.
void AtlasRect(int picture, float& u0, float& v0, float& u1, float& v1)
{
    u0 = float((picture % kAtlasColumns) * kSpriteSize) / kAtlasWidth;
    v0 = float((picture / kAtlasColumns) * kSpriteSize) / kAtlasHeight;
    u1 = u0 + float(kSpriteSize) / kAtlasWidth;
    v1 = v0 + float(kSpriteSize) / kAtlasHeight;
}

bool StartVideo()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!D3D9::IsGlAvailable())
        return false;
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    // The windows keep the size they are made with, so the backend may draw into them on this driver too.
    D3D9::Controls().offscreenWindowFrames = true;
    return true;
}

// The window both sides draw into, with the OpenGL surface format the game's windows have.
SDL_Window* MakeWindow(const char* title)
{
    RequestGlSurfaceFormat();
    return SDL_CreateWindow(title, 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

struct QuadVertex {
    float x, y, z;
    uint32_t diffuse;
    float u, v;
};

// The six vertices of a sprite quad at (x, y) with the texture rectangle given.
void AddQuad(std::vector<QuadVertex>& out, float x, float y, float u0, float v0, float u1, float v1)
{
    const float s = kSpriteSize;
    const uint32_t white = 0xFFFFFFFFu;
    out.insert(out.end(), {{x, y, 0, white, u0, v0},
                           {x + s, y, 0, white, u1, v0},
                           {x + s, y + s, 0, white, u1, v1},
                           {x, y, 0, white, u0, v0},
                           {x + s, y + s, 0, white, u1, v1},
                           {x, y + s, 0, white, u0, v1}});
}

// Every sprite's quad at its place in the frame, cut from the atlas.
void AtlasQuads(std::vector<QuadVertex>& out, int64_t frame)
{
    out.clear();
    int i = 0;
    for (const Sprite& sprite : Sprites()) {
        float u0, v0, u1, v1;
        AtlasRect(sprite.picture, u0, v0, u1, v1);
        AddQuad(out, sprite.x + StepOf(i++, frame), sprite.y, u0, v0, u1, v1);
    }
}

// The frames through the backend; with unchanged set every frame is the same (no sprite steps), drawn
// again each time when drawRepeats is set, else left to the backend's skip of repeated frames.
void BackendFrames(benchmark::State& state, bool atlas, bool unchanged, bool drawRepeats)
{
    if (!StartVideo()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    SDL_Window* window = MakeWindow("backend");
    auto renderer = std::dynamic_pointer_cast<cD3D9Renderer>(CreateD3D9Renderer());
    if (!window || !renderer ||
        !renderer->Init(OsWinData(static_cast<int>(SDL_GetWindowID(window))), kWidth, kHeight)) {
        state.SkipWithError("the backend does not start");
        return;
    }
    renderer->SetVSync(false);
    std::vector<std::shared_ptr<ITexture>> textures;
    std::vector<QuadVertex> vertices;
    if (atlas) {
        // Every sprite's quad in one buffer, at its place, cut from the atlas: the sprites share every
        // state and differ only in their range of the buffer, which is built again every frame, as a game
        // builds its frame's geometry (and as SDL and the plain OpenGL draw do).
        textures.push_back(renderer->CreateTexture(kAtlasWidth, kAtlasHeight, AtlasPixels().data()));
        AtlasQuads(vertices, 0);
    } else {
        for (int i = 0; i < kTextures; ++i)
            textures.push_back(renderer->CreateTexture(kSpriteSize, kSpriteSize, SpritePixels(i).data()));
        AddQuad(vertices, 0, 0, 0, 0, 1, 1);
    }
    std::shared_ptr<IVertexBuffer> quads = renderer->CreateVertexBuffer(
        VERTEX_POSITION | VERTEX_DIFFUSE | VERTEX_TEX1, static_cast<uint32_t>(vertices.size()));
    quads->Write(0, static_cast<uint32_t>(vertices.size()), vertices.data());
    matrix4 ortho;
    MakeOrthoMatrix(ortho, kWidth, kHeight, -1, 1);
    renderer->SetProjTransform(ortho);
    renderer->SetViewTransform(matrix4{});
    renderer->EnableHalfPixelOffset(true);
    renderer->EnableAlphaBlend(true);
    renderer->SetSrcBlend(BLEND_SRC_ALPHA);
    renderer->SetDstBlend(BLEND_INV_SRC_ALPHA);
    renderer->SetClearColor(color{0.1f, 0.1f, 0.2f, 1});
    D3D9::Controls().drawRepeatedFrames = drawRepeats;
    int64_t frame = 0;
    auto drawFrame = [&] {
        const int64_t step = unchanged ? 0 : frame++;
        if (atlas) {
            AtlasQuads(vertices, step);
            quads->Write(0, static_cast<uint32_t>(vertices.size()), vertices.data());
        }
        renderer->BeginScene();
        renderer->Clear(true, false);
        renderer->SetVertexBuffer(quads);
        for (int i = 0; i < kSprites; ++i) {
            const Sprite& sprite = Sprites()[size_t(i)];
            matrix4 world;
            if (!atlas) {
                world(3, 0) = sprite.x + StepOf(i, step);
                world(3, 1) = sprite.y;
            }
            renderer->SetWorldTransform(world);
            renderer->SetTexture(0, textures[atlas ? 0 : size_t(sprite.picture)]);
            renderer->Render(PRIMITIVE_TRIANGLE_LIST, atlas ? uint32_t(6 * i) : 0u, 2);
        }
        renderer->EndScene();
        TovikBench::WaitForFrame();
    };
    const TovikBench::STimedFrames frames = TovikBench::TimeFrames(state, drawFrame);
    if (unchanged && !drawRepeats) {
        // The skip's own case: the frames left on screen are what it is measured by.
        const TovikBench::SDrawTally run = TovikBench::SDrawTally::Since(frames.before);
        state.counters["unchanged_frames"] = double(run.unchanged);
        state.counters["gl_draws"] =
            double(run.glDraws) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    } else {
        TovikBench::ReportDraws(state, frames.before, kSprites, double(frames.alone.glDraws));
    }
    state.counters["window_frames"] = double(D3D9::Controls().windowFrames);
    D3D9::Controls().drawRepeatedFrames = false;
    quads.reset();
    textures.clear();
    renderer->Shutdown();
    renderer.reset();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BackendSprites(benchmark::State& state, bool atlas)
{
    BackendFrames(state, atlas, false, false);
}

// An unchanged frame of the 20 textures' sprites: with the skip (skip set) or drawn every time.
void BackendUnchangedFrame(benchmark::State& state, bool skip)
{
    BackendFrames(state, false, true, !skip);
}

void SdlRendererSprites(benchmark::State& state, bool atlas)
{
    if (!StartVideo()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // Naming a driver turns SDL's command batching off unless asked for; an application that only draws
    // through SDL has it on, so it is asked for here. With 20 textures it cannot merge the draws (the
    // texture changes from one sprite to the next); from the atlas it merges them all.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Linear filtering, as the backend samples.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = MakeWindow("sdl");
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!sdl) {
        state.SkipWithError("SDL's OpenGL renderer does not start");
        if (window)
            SDL_DestroyWindow(window);
        return;
    }
    SDL_GL_SetSwapInterval(0);
    auto makeTexture = [&](int w, int h, const std::vector<uint32_t>& px) {
        SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    };
    std::vector<SDL_Texture*> textures;
    if (atlas)
        textures.push_back(makeTexture(kAtlasWidth, kAtlasHeight, AtlasPixels()));
    else
        for (int i = 0; i < kTextures; ++i)
            textures.push_back(makeTexture(kSpriteSize, kSpriteSize, SpritePixels(i)));
    int64_t frame = 0;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 25, 25, 51, 255);
        SDL_RenderClear(sdl);
        int i = 0;
        for (const Sprite& sprite : Sprites()) {
            SDL_FRect dst{sprite.x + StepOf(i++, frame), sprite.y, static_cast<float>(kSpriteSize),
                          static_cast<float>(kSpriteSize)};
            SDL_Rect src{(sprite.picture % kAtlasColumns) * kSpriteSize,
                         (sprite.picture / kAtlasColumns) * kSpriteSize, kSpriteSize, kSpriteSize};
            SDL_RenderCopyF(sdl, textures[atlas ? 0 : size_t(sprite.picture)], atlas ? &src : nullptr, &dst);
        }
        SDL_RenderPresent(sdl);
        TovikBench::WaitForFrame();
        ++frame;
    }
    for (SDL_Texture* t : textures)
        SDL_DestroyTexture(t);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The limit of the atlas case: the same 500 quads, built and streamed into one buffer each frame, drawn with
// one call a frame by the smallest program that samples and blends them.
void PlainGlBatch(benchmark::State& state)
{
    if (!StartVideo()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    SDL_Window* window = MakeWindow("plain");
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    PlainGl gl;
    if (!context || !gl.Load()) {
        state.SkipWithError("no OpenGL 3.3 context");
        if (window)
            SDL_DestroyWindow(window);
        return;
    }
    SDL_GL_SetSwapInterval(0);
    UseQuadProgram(gl, float(kWidth), float(kHeight));

    std::vector<QuadVertex> vertices;
    AtlasQuads(vertices, 0);
    GLuint vao = 0, buffer = 0, texture = 0;
    gl.GenVertexArrays(1, &vao);
    gl.BindVertexArray(vao);
    gl.GenBuffers(1, &buffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(QuadVertex)), vertices.data(),
                  GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), nullptr);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex),
                           reinterpret_cast<const void*>(12));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<const void*>(16));
    const std::vector<uint32_t> atlas = AtlasPixels();
    gl.ActiveTexture(GL_TEXTURE0);
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasWidth, kAtlasHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                  atlas.data());
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.Viewport(0, 0, kWidth, kHeight);
    gl.ClearColor(0.1f, 0.1f, 0.2f, 1.0f);
    int64_t frame = 0;
    for (auto _ : state) {
        AtlasQuads(vertices, frame++);
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(QuadVertex)), vertices.data(),
                      GL_STREAM_DRAW);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        gl.DrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
        SDL_GL_SwapWindow(window);
        TovikBench::WaitForFrame();
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace

BENCHMARK_CAPTURE(BackendSprites, textures, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(SdlRendererSprites, textures, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BackendSprites, atlas, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(SdlRendererSprites, atlas, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(PlainGlBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BackendUnchangedFrame, skipped, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BackendUnchangedFrame, drawn, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

int main(int argc, char** argv)
{
    TovikBench::TimeSummary reporter;
    TovikBench::RunRepeated(argc, argv, reporter);
    auto line = [&](const char* what, const std::string& ours, const std::string& peer,
                    const char* peerName) {
        const double ow = reporter.wall[ours], pw = reporter.wall[peer];
        const double oc = reporter.cpu[ours], pc = reporter.cpu[peer];
        if (ow > 0 && pw > 0)
            std::printf(
                "draw_sprites %s: backend %.3f ms wall, %.3f ms process CPU per frame; %s %.3f ms wall, "
                "%.3f ms CPU; ratio backend/%s wall %.2f, CPU %.2f\n",
                what, ow, oc, peerName, pw, pc, peerName, ow / pw, oc / pc);
    };
    std::printf(
        "%d sprites of %dx%d, alpha-blended, into a %dx%d window, one swap a frame, every frame drawn "
        "and waited for (the first sprite steps a pixel to and fro)\n",
        kSprites, kSpriteSize, kSpriteSize, kWidth, kHeight);
    for (const char* run : {"BackendSprites/textures", "BackendSprites/atlas"}) {
        const auto& counters = reporter.counters[run];
        if (!counters.empty())
            std::printf("draw_sprites %s: %.0f draws made a frame; %s\n", run, counters.at("draws_made"),
                        TovikBench::DrawsText(counters).c_str());
    }
    line("20 textures", "BackendSprites/textures", "SdlRendererSprites/textures", "SDL");
    line("one atlas", "BackendSprites/atlas", "SdlRendererSprites/atlas", "SDL");
    line("one atlas", "BackendSprites/atlas", "PlainGlBatch", "plain-GL");
    const double skipped = reporter.wall["BackendUnchangedFrame/skipped"];
    const double drawn = reporter.wall["BackendUnchangedFrame/drawn"];
    const auto& skips = reporter.counters["BackendUnchangedFrame/skipped"];
    if (skipped > 0 && drawn > 0 && !skips.empty())
        std::printf(
            "draw_sprites the repeat skip: an unchanged frame of the 20 textures' sprites %.3f ms with the "
            "skip (%.0f of its timed frames left on screen, %.1f OpenGL draws a frame), %.3f ms drawn "
            "every time; ratio %.2f\n",
            skipped, skips.at("unchanged_frames"), skips.at("gl_draws"), drawn, skipped / drawn);
    return 0;
}
