// Renders a generated map (a 2D scene of textured panels) through the graphics layer, on the null backend
// and on the Direct3D 9 backend over OpenGL (SDL's offscreen driver), for 250, 1,000 and 4,000 objects.
// Beside the OpenGL frames, the same panels (places, turns, sizes, their 16 pictures packed into one atlas)
// drawn in plain OpenGL in one batched draw, their corners built on the CPU each frame as a game does; each
// OpenGL frame of both ends with the wait for it to be drawn. On both sides the first panel steps a pixel to
// and fro, so that every frame differs from the one before and is drawn (the backend's counts show every
// timed frame drawn with as many draws as a frame drawn alone). Prints the wall time a frame of both and
// their ratio, and the null backend's CPU time a frame (the graphics layer's own work without a device).
#include "engine/register_classes.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "platform/host.h"
#include "reflection/type_info.h"
#include "widgets/panel.h"

#include "bench_draws.h"
#include "bench_summary.h"
#include "plain_gl.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace Tovik;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kTextures = 16;
constexpr int kTextureSize = 64;

// The pixels of picture t, as both sides register them.
std::vector<uint32_t> PicturePixels(int t)
{
    std::vector<uint32_t> pixels(kTextureSize * kTextureSize);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0x80000000u | uint32_t(t * 0x0F0F0F) | uint32_t(i & 0xFF);
    return pixels;
}

struct SPanelPlace {
    float x, y, rotation;
};

// The first panel's step in a frame: a pixel to the right in every other frame, so that no frame repeats the
// one before it.
float StepOf(int panel, int64_t frame)
{
    return panel == 0 ? float(frame & 1) : 0.0f;
}

// The panels' places and turns, in the order both sides make them.
std::vector<SPanelPlace> PanelPlaces(int objects)
{
    std::srand(1234);
    std::vector<SPanelPlace> places;
    for (int i = 0; i < objects; ++i) {
        const float x = float(std::rand() % kWidth), y = float(std::rand() % kHeight);
        places.push_back({x, y, float(std::rand() % 628) * 0.01f});
    }
    return places;
}

// A window handle that resolves to no window: the device draws into its back buffer only.
class BackBufferHost : public IHost {
public:
    WindowHandle GetWindowHandle() override { return reinterpret_cast<WindowHandle>(intptr_t(0x7FFF0000)); }
};

void InitClasses()
{
    static bool done = [] {
        RegisterEngineClasses();
        return InitializeReflection();
    }();
    (void)done;
}

// One renderer and one map: a 2D scene holding the generated panels, which submits itself each frame.
struct FrameWorld {
    BackBufferHost host;
    std::shared_ptr<CGfxRenderer> renderer;
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CPanel> first;

    bool Open(int rendererType, int objects)
    {
        InitClasses();
        renderer = std::make_shared<CGfxRenderer>();
        renderer->SetResolution(kWidth, kHeight, kWidth, kHeight);
        if (!renderer->Init(renderer, &host, rendererType))
            return false;
        for (int t = 0; t < kTextures; ++t)
            renderer->RegisterImage("tex" + std::to_string(t), PicturePixels(t).data(), kTextureSize,
                                    kTextureSize);
        hierarchy = CHierarchy::Create(false);
        auto scene = hierarchy->CreateObjectByClassName("scene", "CScene2D", hierarchy->GetRoot());
        const std::vector<SPanelPlace> places = PanelPlaces(objects);
        for (int i = 0; i < objects; ++i) {
            auto panel = CastByClassDescriptor<CPanel>(
                hierarchy->CreateObjectByClassName("o" + std::to_string(i), "CPanel", scene));
            panel->SetPosition({places[size_t(i)].x, places[size_t(i)].y});
            panel->SetRotation(places[size_t(i)].rotation);
            panel->SetWidth(48.0f);
            panel->SetHeight(48.0f);
            panel->SetAlphaBlendMode(1);
            panel->SetTextureName("tex" + std::to_string(i % kTextures));
            if (i == 0)
                first = panel;
        }
        hierarchy->CreateGraphics();
        return true;
    }

    void Close()
    {
        if (hierarchy)
            hierarchy->Shutdown();
        hierarchy.reset();
        first.reset();
        if (renderer)
            renderer->Shutdown();
        renderer.reset();
    }
};

void RunFrames(benchmark::State& state, int rendererType)
{
    const int objects = int(state.range(0));
    FrameWorld world;
    if (!world.Open(rendererType, objects)) {
        state.SkipWithError("the renderer did not start");
        world.Close();
        return;
    }
    if (rendererType != -1 && world.renderer->GetBackend()->GetRendererType() == RENDERER_NULL) {
        state.SkipWithError("no OpenGL context on this machine");
        world.Close();
        return;
    }
    const bool drawn = rendererType != -1;
    const SPanelPlace start = PanelPlaces(1)[0];
    int64_t frame = 0;
    auto drawFrame = [&] {
        world.first->SetPosition({start.x + StepOf(0, frame++), start.y});
        world.hierarchy->Update(0.016f);
        world.hierarchy->Render();
        if (drawn)
            TovikBench::WaitForFrame();
    };
    const TovikBench::STimedFrames frames = TovikBench::TimeFrames(state, drawFrame);
    if (drawn)
        TovikBench::ReportDraws(state, frames.before, double(frames.alone.deviceDraws),
                                double(frames.alone.glDraws));
    state.counters["objects"] = double(objects);
    state.counters["time_per_object"] =
        benchmark::Counter(double(objects) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    world.Close();
}

void BM_FrameNullBackend(benchmark::State& state)
{
    RunFrames(state, -1);
}

void BM_FrameOpenGl(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    RunFrames(state, 3);
}

// The same panels in plain OpenGL: the 16 pictures in one 4 x 4 atlas, one batched draw a frame.
void BM_FramePlainGl(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const int objects = int(state.range(0));
    constexpr int kAtlas = kTextureSize * 4;
    std::vector<uint32_t> atlas(size_t(kAtlas) * kAtlas);
    for (int t = 0; t < kTextures; ++t) {
        const std::vector<uint32_t> pixels = PicturePixels(t);
        const int left = (t % 4) * kTextureSize, top = (t / 4) * kTextureSize;
        for (int y = 0; y < kTextureSize; ++y)
            for (int x = 0; x < kTextureSize; ++x)
                atlas[size_t(top + y) * kAtlas + size_t(left + x)] =
                    pixels[size_t(y) * kTextureSize + size_t(x)];
    }
    BenchGl::QuadContext plain;
    if (!plain.Open(kWidth, kHeight, atlas.data(), kAtlas, kAtlas, size_t(objects))) {
        state.SkipWithError("no OpenGL 3.3 context");
        plain.Close();
        return;
    }
    const std::vector<SPanelPlace> places = PanelPlaces(objects);
    std::vector<BenchGl::QuadVertex> vertices;
    int64_t frame = 0;
    for (auto _ : state) {
        vertices.clear();
        for (int i = 0; i < objects; ++i) {
            const SPanelPlace& p = places[size_t(i)];
            const int t = i % kTextures;
            const float u0 = float(t % 4) * 0.25f, v0 = float(t / 4) * 0.25f;
            BenchGl::AppendQuad(vertices, p.x + StepOf(i, frame), p.y, 48.0f, 48.0f, p.rotation, 0xFFFFFFFFu,
                                u0, v0, u0 + 0.25f, v0 + 0.25f);
        }
        plain.Draw(vertices);
        ++frame;
    }
    state.counters["objects"] = double(objects);
    plain.Close();
}

} // namespace

BENCHMARK(BM_FrameNullBackend)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOpenGl)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FramePlainGl)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    TovikBench::TimeSummary reporter;
    TovikBench::RunRepeated(argc, argv, reporter);
    for (const char* n : {"250", "1000", "4000"}) {
        const double ours = reporter.wall[std::string("BM_FrameOpenGl/") + n];
        const double plain = reporter.wall[std::string("BM_FramePlainGl/") + n];
        const double null = reporter.cpu[std::string("BM_FrameNullBackend/") + n];
        const auto& draws = reporter.counters[std::string("BM_FrameOpenGl/") + n];
        if (ours > 0 && plain > 0 && !draws.empty())
            std::printf(
                "frame of %s panels: %.1f us through the OpenGL backend beside %.1f us in one batched plain "
                "OpenGL draw; ratio %.2f (goal 1.5); the null backend's CPU time %.1f us; %s\n",
                n, ours, plain, ours / plain, null, TovikBench::DrawsText(draws).c_str());
    }
    return 0;
}
