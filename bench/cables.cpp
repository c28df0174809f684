// The cables' ropes: a cables board of 20 cables, each frame every cable stretching its rope between its two
// plugs and the rope stepping and overwriting its mesh in place, and one rope widget asking for more points
// than a rope takes (clamped to 500), beside a flat structure-of-arrays loop doing the same arithmetic (the
// same anchors, links, passes, fall and edges, the same strip of vertices and triangles written). Prints the
// time per frame of each, their ratios (goal: within 2x) and the allocations per frame after the first
// (goal: none), counted by the global allocation functions this program replaces.
#include "bench_summary.h"
#include "bench_world.h"

#include "engine/register_classes.h"
#include "gfx/gfx_custom_2d.h"
#include "hierarchy/hierarchy.h"
#include "minigames/mirrors/cables_minigame.h"
#include "minigames/mirrors/physics_cable_object.h"
#include "reflection/type_info.h"
#include "support/map_xml.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {
// Allocations counted while the flag is up; every form of the global functions goes through one pair.
std::atomic<bool> g_countAllocations{false};
std::atomic<long> g_allocations{0};
// What the counted frames of each world allocated, per frame.
double g_boardAllocations = -1.0, g_ropeAllocations = -1.0;

void* CountedAllocation(std::size_t size)
{
    if (g_countAllocations.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

// Kept out of line: a delete inlined at a new-expression would otherwise read to the compiler as a block
// of operator new handed to free.
[[gnu::noinline]] void Release(void* p) noexcept
{
    std::free(p);
}
} // namespace

void* operator new(std::size_t size)
{
    if (void* p = CountedAllocation(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocation(size);
}
void operator delete(void* p) noexcept
{
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    Release(p);
}
void operator delete[](void* p) noexcept
{
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    Release(p);
}

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Object;
using TovikTest::Property;

namespace {

constexpr int kBenchMap = 94;
constexpr int kCables = 20;
constexpr int kColumns = 20, kRows = 5;
constexpr float kStep = 1.0f / 60.0f;
// The long rope asks for twice what a rope takes.
constexpr int kLongAsked = 1000;
constexpr float kLongWidth = 800.0f, kLongHeight = 12.0f;
// The frames over which the allocations after the first are counted.
constexpr int kCountedFrames = 100;

// A board of 20 columns and 5 rows of cells of 50 at (12, 100), a hundred symbols, cable i between the
// symbols 2i and 2i + 1: the board scatters the plugs and gives every cable its rope at the load.
std::string BoardText()
{
    std::string symbols;
    for (int i = 0; i < kColumns * kRows; ++i)
        symbols += (i ? "|" : "") + std::string("sym") + std::to_string(i) + ".png";
    std::string links;
    for (int i = 0; i < kCables; ++i)
        links += Object("L" + std::to_string(i), "CCableLink", Guid(kBenchMap, 20 + i),
                        Property("Symbol 1", std::to_string(2 * i)) +
                            Property("Symbol 2", std::to_string(2 * i + 1)) +
                            Property("Cable Color", "0.2:0.4:1:1"));
    const std::string game = Property("Position", "12:100") +
                             Property("Width", std::to_string(50 * kColumns)) +
                             Property("Height", std::to_string(50 * kRows)) +
                             Property("Vertical Count", std::to_string(kColumns)) +
                             Property("Horizontal Count", std::to_string(kRows)) +
                             Property("Images Width", "40") + Property("Images Height", "40") +
                             Property("Symbols Textures", symbols) + Property("Cord texture", "cord.png");
    return TovikTest::Map(Object("Board", "CHierarchyRoot", Guid(kBenchMap, 1), "",
                                 Object("Game", "CCablesMinigame", Guid(kBenchMap, 2), game,
                                        Object("Links", "CHierarchyObject", Guid(kBenchMap, 3), "", links))));
}

// One rope widget across the screen asking for more points than a rope takes, saved with its length and
// width as the editor keeps them.
std::string LongRopeText()
{
    return TovikTest::Map(Object(
        "Board", "CHierarchyRoot", Guid(kBenchMap, 1), "",
        Object("Rope", "CPhysicsCableObject", Guid(kBenchMap, 2),
               Property("Position", "100:300") + Property("Width", std::to_string(int(kLongWidth))) +
                   Property("Height", std::to_string(int(kLongHeight))) + Property("Texture", "cord.png") +
                   Property("Segments Count", std::to_string(kLongAsked)) +
                   Property("Used Length", std::to_string(int(kLongWidth))) +
                   Property("Used Width", std::to_string(int(kLongHeight))))));
}

struct SWorld : TovikBench::DrawnMap {
    std::vector<std::shared_ptr<CCableLink>> links;
    std::shared_ptr<CPhysicsCableObject> rope;

    bool Open(const std::string& text)
    {
        if (!DrawnMap::Open(text, "cables.xml"))
            return false;
        for (int i = 0; i < kCables; ++i)
            if (auto link = CastByClassDescriptor<CCableLink>(
                    map->FindObjectByPath("Board.Game.Links.L" + std::to_string(i))))
                links.push_back(link);
        rope = CastByClassDescriptor<CPhysicsCableObject>(map->FindObjectByPath("Board.Rope"));
        return true;
    }
    bool BoardReady() const
    {
        if (int(links.size()) != kCables)
            return false;
        for (const std::shared_ptr<CCableLink>& link : links)
            if (!link->GetCord() || !link->GetCord()->GetCord() || !link->GetCord()->GetMesh() ||
                !link->m_ConnectorA.Lock() || !link->m_ConnectorB.Lock())
                return false;
        return true;
    }
    void Frame() { map->Update(kStep); }
    // Every rope's mesh holds its strip: two triangles a span.
    bool MeshesFilled() const
    {
        std::vector<std::shared_ptr<CPhysicsCableObject>> ropes;
        for (const std::shared_ptr<CCableLink>& link : links)
            ropes.push_back(link->GetCord());
        if (rope)
            ropes.push_back(rope);
        for (const std::shared_ptr<CPhysicsCableObject>& cable : ropes)
            if (!cable || !cable->GetMesh() || !cable->GetCord() ||
                cable->GetMesh()->GetPrimitiveCount() != uint32_t(2 * (cable->GetCord()->pointCount - 1)))
                return false;
        return !ropes.empty();
    }
    void Close()
    {
        links.clear();
        rope.reset();
        DrawnMap::Close();
    }
};

// Allocations per frame over the counted frames after the first.
double AllocationsPerFrame(SWorld& world)
{
    world.Frame();
    g_allocations = 0;
    g_countAllocations = true;
    for (int i = 0; i < kCountedFrames; ++i)
        world.Frame();
    g_countAllocations = false;
    return double(g_allocations.load()) / double(kCountedFrames);
}

// ---- the flat loop ------------------------------------------------------------------------------------

// A rope on flat arrays: the points' positions, previous positions, accelerations and edges, the links as
// index pairs and rest lengths, the strip's vertices (x, y, u, v) and triangles.
struct SFlatRope {
    int n = 0, iterations = 0;
    float width = 0.0f;
    std::vector<float> px, py, ox, oy, ax, ay, ex, ey, fx, fy;
    std::vector<uint8_t> pinned;
    std::vector<int32_t> la, lb;
    std::vector<float> rest;
    std::vector<float> vertices;
    std::vector<uint16_t> indices;

    void Build(float sx, float sy, float length, float ropeWidth, int count, int passes, int levels)
    {
        static const int spans[CCableCord::kMaxLevels] = {1, 2, 4, 6};
        n = std::clamp(count, int(CCableCord::kMinPoints), int(CCableCord::kMaxPoints));
        iterations = std::clamp(passes, int(CCableCord::kMinIterations), int(CCableCord::kMaxIterations));
        levels = std::clamp(levels, 1, int(CCableCord::kMaxLevels));
        width = ropeWidth;
        for (std::vector<float>* v : {&px, &py, &ox, &oy, &ax, &ay, &ex, &ey, &fx, &fy})
            v->assign(size_t(n), 0.0f);
        pinned.assign(size_t(n), 0);
        pinned.front() = pinned.back() = 1;
        const float spacing = length / float(n - 1);
        for (int j = 0; j < n; ++j) {
            px[size_t(j)] = ox[size_t(j)] = sx + float(j) * spacing;
            py[size_t(j)] = oy[size_t(j)] = sy;
            ay[size_t(j)] = 20.0f / 3.0f;
        }
        for (int level = levels; level >= 1; --level)
            for (int k = 0; k + spans[level - 1] < n; ++k) {
                la.push_back(k);
                lb.push_back(k + spans[level - 1]);
                rest.push_back(std::fabs(px[size_t(k + spans[level - 1])] - px[size_t(k)]));
            }
        vertices.assign(size_t(n) * 8, 0.0f);
        indices.assign(size_t(n - 1) * 6, 0);
    }
    void SolveLink(size_t l)
    {
        const size_t a = size_t(la[l]), b = size_t(lb[l]);
        const float dx = px[b] - px[a], dy = py[b] - py[a];
        const float length = std::sqrt(dx * dx + dy * dy);
        if (!(length > 0.0f))
            return;
        const float s = (1.0f - rest[l] / length) * 0.5f;
        if (!pinned[a]) {
            px[a] += dx * s;
            py[a] += dy * s;
        }
        if (!pinned[b]) {
            px[b] -= dx * s;
            py[b] -= dy * s;
        }
    }
    void Step(float lx, float ly, float rx, float ry, float dt)
    {
        px.front() = lx;
        py.front() = ly;
        px.back() = rx;
        py.back() = ry;
        const size_t links = la.size();
        for (int pass = 0; pass < iterations; ++pass) {
            if (pass % 2 == 0)
                for (size_t l = 0; l < links; ++l)
                    SolveLink(l);
            else
                for (size_t l = links; l-- > 0;)
                    SolveLink(l);
        }
        for (size_t j = 0; j < size_t(n); ++j) {
            if (pinned[j])
                continue;
            const float vx = (px[j] - ox[j]) * 0.8f + ax[j] * dt, vy = (py[j] - oy[j]) * 0.8f + ay[j] * dt;
            ox[j] = px[j];
            oy[j] = py[j];
            px[j] += vx;
            py[j] += vy;
        }
        for (int k = 0; k < n; ++k) {
            const size_t from = size_t(k < n - 1 ? k : n - 2);
            float ux = px[from + 1] - px[from], uy = py[from + 1] - py[from];
            const float length = std::sqrt(ux * ux + uy * uy);
            if (length != 0.0f) {
                ux *= 1.0f / length;
                uy *= 1.0f / length;
            }
            fx[size_t(k)] = -uy * (width * 0.5f);
            fy[size_t(k)] = ux * (width * 0.5f);
        }
        float qx = fx[0], qy = fy[0];
        for (size_t j = 0; j < size_t(n); ++j) {
            const float hx = (fx[j] + qx) * 0.5f, hy = (fy[j] + qy) * 0.5f;
            qx = fx[j];
            qy = fy[j];
            ex[j] = px[j] + hx;
            ey[j] = py[j] + hy;
            fx[j] = px[j] - hx;
            fy[j] = py[j] - hy;
        }
    }
    void Fill()
    {
        const float step = 1.0f / float(n - 1);
        float* v = vertices.data();
        for (size_t i = 0; i < size_t(n); ++i) {
            const float u = float(i) * step;
            *v++ = fx[i];
            *v++ = fy[i];
            *v++ = u;
            *v++ = 0.0f;
            *v++ = ex[i];
            *v++ = ey[i];
            *v++ = u;
            *v++ = 1.0f;
        }
        uint16_t* index = indices.data();
        for (int k = 0; k + 1 < n; ++k) {
            const uint16_t c = uint16_t(2 * k + 2);
            const uint16_t triangles[6] = {uint16_t(c - 1), uint16_t(c - 2), c, uint16_t(c - 1), c,
                                           uint16_t(c + 1)};
            for (uint16_t t : triangles)
                *index++ = t;
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
    }
};

// A cable on flat arrays: its plugs' points and its rope's rectangle height; each frame the rope's
// rectangle spans the plugs (its width their distance, turned toward plug B about the middle of its left
// edge), its anchors the middles of its left and right edges, then the rope steps and fills.
struct SFlatCable {
    float ax, ay, bx, by, height;
    SFlatRope rope;
};

void FlatCableFrame(SFlatCable& cable)
{
    const float dx = cable.bx - cable.ax, dy = cable.by - cable.ay;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float turn = std::atan2(-dx, dy) + 1.5707964f;
    const float c = std::cos(turn), s = std::sin(turn);
    // The left anchor is the pivot itself; the right one lies the width along the turned axis.
    const float lx = cable.ax, ly = cable.ay;
    const float rx = cable.ax + c * length, ry = cable.ay + s * length;
    cable.rope.Step(lx, ly, rx, ry, kStep);
    cable.rope.Fill();
}

// ---- the benchmarks -----------------------------------------------------------------------------------

// The frames of a world that loaded, timed, then its allocations a frame after the first and its meshes'
// check; a world that did not load or whose meshes were not filled is an error.
void TimeFrames(benchmark::State& state, SWorld& world, bool loaded, double& allocations)
{
    if (!loaded) {
        state.SkipWithError("the map did not load");
        world.Close();
        return;
    }
    world.Frame();
    for (auto _ : state)
        world.Frame();
    state.counters["us_per_frame"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    allocations = AllocationsPerFrame(world);
    if (!world.MeshesFilled())
        state.SkipWithError("a rope's mesh was not filled");
    world.Close();
}

void CablesBoard(benchmark::State& state)
{
    SWorld world;
    const bool loaded = world.Open(BoardText()) && world.BoardReady();
    TimeFrames(state, world, loaded, g_boardAllocations);
}

void FlatCables(benchmark::State& state)
{
    // The same cables: plugs where the board put them, ropes of the board's settings at their first length.
    SWorld world;
    if (!world.Open(BoardText()) || !world.BoardReady()) {
        state.SkipWithError("the cables board did not load");
        world.Close();
        return;
    }
    world.Frame();
    std::vector<SFlatCable> cables(kCables);
    for (int i = 0; i < kCables; ++i) {
        const std::shared_ptr<CCableLink>& link = world.links[size_t(i)];
        const vec2 a = link->m_ConnectorA.Lock()->GetWorldPosition();
        const vec2 b = link->m_ConnectorB.Lock()->GetWorldPosition();
        const std::shared_ptr<CCableCord>& cord = link->GetCord()->GetCord();
        SFlatCable& cable = cables[size_t(i)];
        cable = {a.x, a.y, b.x, b.y, cord->width, {}};
        cable.rope.Build(a.x, a.y, link->GetCord()->m_UsedLength, cord->width, cord->pointCount,
                         cord->iterationCount, cord->levelCount);
    }
    world.Close();
    for (auto _ : state)
        for (SFlatCable& cable : cables)
            FlatCableFrame(cable);
    state.counters["us_per_frame"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void LongRope(benchmark::State& state)
{
    SWorld world;
    const bool loaded = world.Open(LongRopeText()) && world.rope && world.rope->GetCord() &&
                        world.rope->GetCord()->pointCount == CCableCord::kMaxPoints;
    state.counters["points"] = loaded ? double(world.rope->GetCord()->pointCount) : 0.0;
    TimeFrames(state, world, loaded, g_ropeAllocations);
}

// The widget's own settings: 500 points (clamped), its default passes and levels; its anchors fixed.
SFlatRope FlatLong()
{
    const CPhysicsCableObject defaults;
    SFlatRope rope;
    rope.Build(100.0f, 300.0f + kLongHeight * 0.5f, kLongWidth, kLongHeight, kLongAsked,
               defaults.m_CorrectIterations, defaults.m_CorrectLevels);
    return rope;
}

// The largest distance between the rope's points and the flat loop's after the same 200 frames.
float LongRopeDifference()
{
    SWorld world;
    if (!world.Open(LongRopeText()) || !world.rope || !world.rope->GetCord()) {
        world.Close();
        return 1e9f;
    }
    SFlatRope flat = FlatLong();
    float worst = 0.0f;
    for (int frame = 0; frame < 200; ++frame) {
        world.Frame();
        flat.Step(100.0f, 300.0f + kLongHeight * 0.5f, 100.0f + kLongWidth, 300.0f + kLongHeight * 0.5f,
                  kStep);
    }
    const std::vector<SCordPoint>& points = world.rope->GetCord()->points;
    for (size_t i = 0; i < points.size() && i < size_t(flat.n); ++i)
        worst = std::max(worst, std::hypot(points[i].edgeA.x - flat.ex[i], points[i].edgeA.y - flat.ey[i]));
    world.Close();
    return points.size() == size_t(flat.n) ? worst : 1e9f;
}

void FlatLongRope(benchmark::State& state)
{
    SFlatRope rope = FlatLong();
    for (auto _ : state) {
        rope.Step(100.0f, 300.0f + kLongHeight * 0.5f, 100.0f + kLongWidth, 300.0f + kLongHeight * 0.5f,
                  kStep);
        rope.Fill();
    }
    state.counters["us_per_frame"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(CablesBoard);
BENCHMARK(FlatCables);
BENCHMARK(LongRope);
BENCHMARK(FlatLongRope);

} // namespace

int main(int argc, char** argv)
{
    RegisterEngineClasses();
    InitializeReflection();
    TovikBench::CounterSummary reporter(std::string("us_per_frame"), 1e-6);
    TovikBench::RunRepeated(argc, argv, reporter);
    const double board = reporter.values["CablesBoard"], flat = reporter.values["FlatCables"];
    if (board > 0 && flat > 0)
        std::printf(
            "cables: %d cables of the board, frame %.2f us, flat loop %.2f us, ratio %.2f (goal 2), %.2f "
            "allocations a frame after the first (goal 0)\n",
            kCables, board, flat, board / flat, g_boardAllocations);
    const double rope = reporter.values["LongRope"], flatRope = reporter.values["FlatLongRope"];
    if (rope > 0 && flatRope > 0)
        std::printf("cables: one rope of %d points (%d asked), frame %.2f us, flat loop %.2f us, ratio %.2f "
                    "(goal 2), %.2f allocations a frame after the first (goal 0)\n",
                    int(CCableCord::kMaxPoints), kLongAsked, rope, flatRope, rope / flatRope,
                    g_ropeAllocations);
    std::printf("cables: the rope and the flat loop differ by %.4f after 200 frames\n",
                double(LongRopeDifference()));
    return 0;
}
