// Renders a generated map (a 2D scene of textured panels) through the graphics layer, on the null backend
// and on the Direct3D 9 backend over OpenGL (SDL's offscreen driver), and prints the CPU time per frame of
// the frame's preparation, sorting and submission for 250, 1,000 and 4,000 objects.
#include "engine/register_classes.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "platform/host.h"
#include "reflection/type_info.h"
#include "widgets/panel.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Tovik;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kTextures = 16;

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

    bool Open(int rendererType, int objects)
    {
        InitClasses();
        renderer = std::make_shared<CGfxRenderer>();
        renderer->SetResolution(kWidth, kHeight, kWidth, kHeight);
        if (!renderer->Init(renderer, &host, rendererType))
            return false;
        std::vector<uint32_t> pixels(64 * 64);
        for (int t = 0; t < kTextures; ++t) {
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = 0x80000000u | uint32_t(t * 0x0F0F0F) | uint32_t(i & 0xFF);
            renderer->RegisterImage("tex" + std::to_string(t), pixels.data(), 64, 64);
        }
        hierarchy = CHierarchy::Create(false);
        auto scene = hierarchy->CreateObjectByClassName("scene", "CScene2D", hierarchy->GetRoot());
        std::srand(1234);
        for (int i = 0; i < objects; ++i) {
            auto panel = CastByClassDescriptor<CPanel>(
                hierarchy->CreateObjectByClassName("o" + std::to_string(i), "CPanel", scene));
            panel->SetPosition({float(std::rand() % kWidth), float(std::rand() % kHeight)});
            panel->SetRotation(float(std::rand() % 628) * 0.01f);
            panel->SetWidth(48.0f);
            panel->SetHeight(48.0f);
            panel->SetAlphaBlendMode(1);
            panel->SetTextureName("tex" + std::to_string(i % kTextures));
        }
        hierarchy->CreateGraphics();
        return true;
    }

    void Close()
    {
        if (hierarchy)
            hierarchy->Shutdown();
        hierarchy.reset();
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
    for (auto _ : state) {
        world.hierarchy->Update(0.016f);
        world.hierarchy->Render();
    }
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

} // namespace

BENCHMARK(BM_FrameNullBackend)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOpenGl)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
