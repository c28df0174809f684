// Particles: the update of 1,000, 10,000 and 50,000 live particles of one emitter (UpdateParticles, with
// damping along the velocity, gravity and spin) beside a flat structure-of-arrays loop doing the same
// arithmetic; and drawing 10,000 particle quads a frame through the particle drawable of the graphics
// layer on the Direct3D 9 backend over OpenGL (SDL's offscreen driver) beside one batched OpenGL draw of the
// same quads, expanded on the CPU the same way (four corners a quad, drawn through an index buffer made once)
// and uploaded every frame. On both sides the particles step a pixel to and fro, so that every frame differs
// from the one before and is drawn (the backend's counts show every timed frame drawn). Each frame of both
// draws ends with the wait for it to be drawn, so the rasteriser's work is counted on both sides. Prints the
// ratios: of CPU time for the update (one thread), of wall time for the draw (the rasteriser works on threads
// of its own).
#include "bench_draws.h"
#include "bench_summary.h"
#include "effects/effect_instance.h"
#include "effects/particle_effect.h"
#include "effects/particle_emission.h"
#include "engine/register_classes.h"
#include "gfx/gfx_particle_emitter.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "plain_gl.h"
#include "platform/gl_format.h"
#include "platform/host.h"
#include "platform/random.h"
#include "reflection/type_info.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace Tovik;
using namespace BenchGl;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kDrawnQuads = 10000;

// An emitter of long-lived particles spread over the window, moving, falling, damped and spinning.
SEmitterDesc BenchEmitter()
{
    SEmitterDesc r;
    r.shape = kShapeRectangle;
    r.emitOnEdge = false;
    r.fieldSize = {float(kWidth), float(kHeight)};
    r.initialDirectionType = kDirectionByAngle;
    r.initialSpeed = {0.0f, 20.0f, 80.0f, true, false};
    r.initialDirection = {0.0f, 0.0f, 6.2831855f, true, false};
    r.lifeTime = {1.0e9f, 1.0e9f, 1.0e9f, false, false};
    r.gravity.value = {0.0f, 9.0f};
    r.dumpForce.value = {0.5f, 0.5f};
    r.perAxis = false;
    r.rotationSpeed = {0.0f, -2.0f, 2.0f, false, true, false, {}};
    r.size.value = {8.0f, 8.0f};
    return r;
}

SEmitterState BenchParticles(int count)
{
    SeedRandomNumbers(36);
    SEmitterState s;
    SSpawnContext context;
    SpawnParticles(BenchEmitter(), s, count, context);
    for (SParticleQuad& q : s.quads) {
        q.x += kWidth * 0.5f;
        q.y += kHeight * 0.5f;
    }
    return s;
}

// The drawn particles of a frame: those of BenchParticles, a pixel to the right in every other frame, so that
// no frame repeats the one before it.
struct SDrawnParticles {
    std::vector<SParticleQuad> frames[2];

    SDrawnParticles()
    {
        frames[0] = frames[1] = BenchParticles(kDrawnQuads).quads;
        for (SParticleQuad& q : frames[1])
            q.x += 1.0f;
    }
    const std::vector<SParticleQuad>& Of(int64_t frame) const { return frames[frame & 1]; }
};

void BM_UpdateParticles(benchmark::State& state)
{
    const SEmitterDesc r = BenchEmitter();
    SEmitterState s = BenchParticles(int(state.range(0)));
    for (auto _ : state) {
        UpdateParticles(r, s, 1.0f / 60.0f);
        benchmark::DoNotOptimize(s.quads.data());
    }
    state.counters["particles"] = double(s.quads.size());
}

// The same particles as flat arrays, one per quantity.
struct FlatParticles {
    std::vector<float> age, life, vx, vy, vz, gx, gy, dx, dy, spin, x, y, z, rotation;
};

float FlatSign(float v)
{
    return v < 0.0f ? -1.0f : (v > 0.0f ? 1.0f : 0.0f);
}

void BM_UpdateFlatArrays(benchmark::State& state)
{
    const SEmitterState s = BenchParticles(int(state.range(0)));
    FlatParticles p;
    for (size_t i = 0; i < s.quads.size(); ++i) {
        const SParticleMotion& m = s.motions[i];
        p.age.push_back(m.age);
        p.life.push_back(m.life);
        p.vx.push_back(m.velocity.x);
        p.vy.push_back(m.velocity.y);
        p.vz.push_back(m.velocity.z);
        p.gx.push_back(m.gravity.x);
        p.gy.push_back(m.gravity.y);
        p.dx.push_back(m.damping.x);
        p.dy.push_back(m.damping.y);
        p.spin.push_back(m.rotationSpeed);
        p.x.push_back(s.quads[i].x);
        p.y.push_back(s.quads[i].y);
        p.z.push_back(0.0f);
        p.rotation.push_back(0.0f);
    }
    const size_t n = p.x.size();
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        size_t kept = 0;
        for (size_t i = 0; i < n; ++i) {
            const float age = p.age[i] + dt;
            if (age >= p.life[i])
                continue;
            float vx = p.vx[i] + p.gx[i] * dt, vy = p.vy[i] + p.gy[i] * dt;
            const float ddx = std::max(p.dx[i] * dt, 0.0f), ddy = std::max(p.dy[i] * dt, 0.0f);
            const float ax = std::fabs(vx), ay = std::fabs(vy);
            const float l2 = ax * ax + ay * ay;
            const float inv = l2 != 0.0f ? 1.0f / std::sqrt(l2) : 0.0f;
            const float length = std::sqrt(ddx * ddx + ddy * ddy);
            vx -= FlatSign(vx) * std::min(length * ax * inv, ax);
            vy -= FlatSign(vy) * std::min(length * ay * inv, ay);
            p.age[kept] = age;
            p.life[kept] = p.life[i];
            p.vx[kept] = vx;
            p.vy[kept] = vy;
            p.rotation[kept] = p.rotation[i] + p.spin[i] * dt;
            p.x[kept] = p.x[i] + vx * dt;
            p.y[kept] = p.y[i] + vy * dt;
            p.z[kept] = p.z[i] + p.vz[i] * dt;
            ++kept;
        }
        benchmark::DoNotOptimize(p.x.data());
        benchmark::DoNotOptimize(kept);
    }
    state.counters["particles"] = double(n);
}

// A window handle that resolves to no window: the device draws into its back buffer only.
class BenchBackBufferHost : public IHost {
public:
    WindowHandle GetWindowHandle() override { return reinterpret_cast<WindowHandle>(intptr_t(0x7FFF0000)); }
};

std::vector<uint32_t> DotPixels()
{
    std::vector<uint32_t> px(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float d = std::hypot(x - 7.5f, y - 7.5f) / 8.0f;
            const uint32_t a = d >= 1.0f ? 0u : uint32_t(255.0f * (1.0f - d));
            px[size_t(y * 16 + x)] = (a << 24) | 0xFFE0A0u;
        }
    return px;
}

void BM_DrawQuadsThroughBackend(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    static bool classes = [] {
        RegisterEngineClasses();
        return InitializeReflection();
    }();
    (void)classes;
    BenchBackBufferHost host;
    auto renderer = std::make_shared<CGfxRenderer>();
    renderer->SetResolution(kWidth, kHeight, kWidth, kHeight);
    if (!renderer->Init(renderer, &host, 3) || renderer->GetBackend()->GetRendererType() == RENDERER_NULL) {
        state.SkipWithError("no OpenGL context on this machine");
        renderer->Shutdown();
        return;
    }
    const std::vector<uint32_t> dot = DotPixels();
    renderer->RegisterImage("dot", dot.data(), 16, 16);
    auto hierarchy = CHierarchy::Create(false);
    auto scene = hierarchy->CreateObjectByClassName("scene", "CScene2D", hierarchy->GetRoot());
    auto effect = CastByClassDescriptor<CParticleEffect2D>(
        hierarchy->CreateObjectByClassName("fx", "CParticleEffect2D", scene));
    hierarchy->CreateGraphics();
    std::shared_ptr<IGfxParticleEmitter2D> drawable = effect ? effect->CreateGfxParticleEmitter() : nullptr;
    if (!drawable) {
        state.SkipWithError("no particle drawable");
    } else {
        drawable->SetTextureName("dot");
        drawable->SetBlendMode(1);
        const SDrawnParticles particles;
        int64_t frame = 0;
        auto drawFrame = [&] {
            drawable->SetParticles(particles.Of(frame++));
            hierarchy->Render();
            TovikBench::WaitForFrame();
        };
        const TovikBench::STimedFrames frames = TovikBench::TimeFrames(state, drawFrame);
        TovikBench::ReportDraws(state, frames.before, double(frames.alone.deviceDraws),
                                double(frames.alone.glDraws));
        state.counters["quads"] = double(particles.Of(0).size());
    }
    drawable.reset();
    hierarchy->Shutdown();
    hierarchy.reset();
    renderer->Shutdown();
}

// The quads' four corners each, turned by their rotation, as the particle drawable expands them; the index
// buffer makes the two triangles of each.
void ExpandQuads(const std::vector<SParticleQuad>& quads, std::vector<QuadVertex>& out)
{
    out.clear();
    for (const SParticleQuad& p : quads) {
        const uint32_t c = (uint32_t(p.alpha * 255.0f) << 24) | (uint32_t(p.red * 255.0f) << 16) |
                           (uint32_t(p.green * 255.0f) << 8) | uint32_t(p.blue * 255.0f);
        AppendQuad(out, p.x, p.y, p.width, p.height, p.rotation, c);
    }
}

void BM_DrawQuadsPlainGl(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const SDrawnParticles particles;
    const std::vector<uint32_t> dot = DotPixels();
    // The best plain form: four vertices a quad streamed into one buffer each frame, drawn through an index
    // buffer made once.
    QuadContext plain;
    if (!plain.Open(kWidth, kHeight, dot.data(), 16, 16, particles.Of(0).size())) {
        state.SkipWithError("no OpenGL 3.3 context");
        plain.Close();
        return;
    }
    std::vector<QuadVertex> vertices;
    int64_t frame = 0;
    for (auto _ : state) {
        ExpandQuads(particles.Of(frame++), vertices);
        plain.Draw(vertices);
    }
    state.counters["quads"] = double(particles.Of(0).size());
    plain.Close();
}

} // namespace

BENCHMARK(BM_UpdateParticles)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateFlatArrays)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawQuadsThroughBackend)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawQuadsPlainGl)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    TovikBench::TimeSummary reporter;
    TovikBench::RunRepeated(argc, argv, reporter);
    for (const char* n : {"1000", "10000", "50000"}) {
        // The update runs on one thread: its CPU time is what a busy machine leaves undisturbed.
        const double ours = reporter.cpu[std::string("BM_UpdateParticles/") + n];
        const double flat = reporter.cpu[std::string("BM_UpdateFlatArrays/") + n];
        if (ours > 0 && flat > 0)
            std::printf(
                "particles update %s: %.2f us CPU beside a flat structure-of-arrays loop %.2f us; ratio %.2f "
                "(goal 2)\n",
                n, ours, flat, ours / flat);
    }
    const double ours = reporter.wall["BM_DrawQuadsThroughBackend"];
    const double peer = reporter.wall["BM_DrawQuadsPlainGl"];
    const auto& draws = reporter.counters["BM_DrawQuadsThroughBackend"];
    if (ours > 0 && peer > 0 && !draws.empty())
        std::printf(
            "particles draw %d quads: %.3f ms a frame through the backend beside %.3f ms in one batched "
            "OpenGL draw; ratio %.2f (goal 2); %s\n",
            kDrawnQuads, ours, peer, ours / peer, TovikBench::DrawsText(draws).c_str());
    return 0;
}
