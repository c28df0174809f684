// Spring physics and cloth: a map of 200 physics objects, each on a spring to its own anchor and pushed now
// and then, beside a plain loop doing the same spring arithmetic on flat arrays; and a map of 10 cloths of
// 20 x 20 wave points, each frame's waves and in-place mesh update, beside a plain loop computing the same
// sines and writing the same vertices. Prints the time per frame of each and their ratios (goal: within 2x).
#include "bench_summary.h"
#include "bench_world.h"

#include "effects/cloth_waves.h"
#include "effects/physics_body.h"
#include "engine/register_classes.h"
#include "hierarchy/hierarchy.h"
#include "reflection/type_info.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Tovik;

namespace {

constexpr int kBodies = 200;
constexpr int kCloths = 10;
// Twenty points a side give 19 x 19 = 361 cells and 361 * 4 = 1444 unshared vertices.
// PlainClothWaves numbers its vertices in 16 bits, which holds up to a density of 129 (128 * 128 *
// 4 = 65536).
constexpr int kDensity = 20;
// Both sides of each comparison advance by this fixed step, so the work of a frame does not depend
// on how fast the machine runs.
constexpr float kStep = 1.0f / 60.0f;
// Every body is pushed again once its swing has had this many frames.
constexpr int kPushFrames = 120;

// Only the last two fields vary: n split into its high and low byte, so keys stay distinct below
// 65536. The last spring has n = 10 + 199 * 8 + 4 = 1606, which ends in 6:70.
std::string Key(int n)
{
    return "8700:1:1:0:0:0:0:0:0:" + std::to_string(n / 256 % 256) + ":" + std::to_string(n % 256);
}

// The pieces are joined without escaping, so names and values must not hold markup characters.
// Children go after the schema, inside the element, which is how the nesting of the map is made.
std::string Obj(const std::string& name, const std::string& cls, int key, const std::string& properties,
                const std::string& children = "")
{
    return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + cls + "\" GUID=\"" + Key(key) + "\"><SCHEMA>" +
           properties + "</SCHEMA>" + children + "</OBJECT>";
}

std::string Prop(const std::string& name, const std::string& value)
{
    return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
}

std::string SpringsMap()
{
    std::string body;
    for (int i = 0; i < kBodies; ++i) {
        // Each group uses the five keys n to n + 4 out of a stride of eight, starting at 10, so no
        // group meets its neighbour or the root's key 1.
        const int n = 10 + i * 8;
        // Twenty groups to a row: i = 23 is column 3 of row 1, so x = 170 and y = 90. PlainSprings
        // repeats this layout.
        const std::string x = std::to_string(20 + (i % 20) * 50);
        const std::string y = std::to_string(20 + (i / 20) * 70);
        body += Obj("Anchor" + std::to_string(i), "CHierarchyObject2D", n, Prop("Position", x + ":" + y));
        // The sign starts 40 further along y than its anchor, the distance PlainSprings takes as
        // its rest length. The body point sits two levels down, under the sign's PhysicsBody
        // child.
        body += Obj(
            "Sign" + std::to_string(i), "CPhysicsObject2D", n + 1,
            Prop("Position", x + ":" + std::to_string(std::stoi(y) + 40)),
            Obj("PhysicsBody", "CHierarchyObject", n + 2, "", Obj("Body", "CPhysicsBodyPoint2D", n + 3, "")));
        // The spring names its two ends by key, so these must stay the keys given to the anchor
        // (n) and the sign (n + 1) above.
        body += Obj("Spring" + std::to_string(i), "CSpringJoint2D", n + 4,
                    Prop("Node A", Key(n)) + Prop("Node B", Key(n + 1)));
    }
    return "<?xml version=\"1.0\"?><HIERARCHY>" + Obj("Root", "CHierarchyRoot", 1, "", body) + "</HIERARCHY>";
}

std::string ClothsMap()
{
    std::string body;
    // The size of 300 x 200 appears again as literals in PlainClothWaves; change both together or
    // the two loops no longer compute the same cloth.
    for (int i = 0; i < kCloths; ++i)
        body += Obj("Cloth" + std::to_string(i), "CCloth2D", 10 + i,
                    Prop("Width", "300") + Prop("Height", "200") + Prop("Cloth type", "3") +
                        Prop("X density", std::to_string(kDensity)) +
                        Prop("Y density", std::to_string(kDensity)) +
                        Prop("Position", std::to_string(i * 90) + ":100"));
    return "<?xml version=\"1.0\"?><HIERARCHY>" + Obj("Root", "CHierarchyRoot", 1, "", body) + "</HIERARCHY>";
}

// Serves both maps. The cloth map has no signs, so there the pushes in Frame drop out and only the
// map update remains.
struct SPhysicsWorld : TovikBench::DrawnMap {
    std::vector<std::shared_ptr<CPhysicsObject2D>> signs;
    int frame = 0;

    bool Open(const std::string& text)
    {
        if (!DrawnMap::Open(text, "bench.xml"))
            return false;
        // A sign that is not found is left out without failing the load, which is why SpringBodies
        // compares the count with kBodies afterwards.
        for (int i = 0; i < kBodies; ++i)
            if (auto sign = CastByClassDescriptor<CPhysicsObject2D>(
                    map->FindObjectByPath("Root.Sign" + std::to_string(i))))
                signs.push_back(sign);
        return true;
    }
    void Frame()
    {
        // The first push falls on frame 0, the next on frames 120 and 240, two simulated seconds
        // apart. The sideways part differs by index: sign 9 gets 9 % 7 * 300 = 600.
        if (!signs.empty() && frame % kPushFrames == 0)
            for (size_t i = 0; i < signs.size(); ++i)
                signs[i]->AddForce({float(i % 7) * 300.0f, 1500.0f});
        map->Update(kStep);
        ++frame;
    }
    // The shared pointers are dropped before the map closes, so that this list does not keep signs
    // alive past their map.
    void Close()
    {
        signs.clear();
        DrawnMap::Close();
    }
};

void SpringBodies(benchmark::State& state)
{
    SPhysicsWorld world;
    // With fewer signs than kBodies the engine would be timed on less work than the plain loop, so
    // a short list counts as a failed load.
    if (!world.Open(SpringsMap()) || int(world.signs.size()) != kBodies) {
        state.SkipWithError("the map of springs did not load");
        return;
    }
    for (auto _ : state)
        world.Frame();
    // A rate inverted is seconds per iteration: 1000 frames in 0.05 s are 20000 a second, stored
    // as 0.00005. The factor 1e-6 given to the reporter in main goes with this unit.
    state.counters["us_per_frame"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    world.Close();
}

// The same springs on flat arrays: the span, its length and axis, the force, the position and velocity
// steps, the one-shot force pass and the sleep test (with the spring's pull at rest), for every body every
// frame.
void PlainSprings(benchmark::State& state)
{
    struct SBody {
        // The anchor (ax, ay), the body's position and velocity, the force waiting for the next
        // step, and the spring's rest length.
        float ax, ay, px, py, vx, vy, fx, fy, rest;
        bool awake;
    };
    std::vector<SBody> bodies(kBodies);
    for (int i = 0; i < kBodies; ++i) {
        const float x = float(20 + (i % 20) * 50), y = float(20 + (i / 20) * 70);
        bodies[size_t(i)] = {x, y, x, y + 40.0f, 0, 0, 0, 0, 40.0f, true};
    }
    int frame = 0;
    for (auto _ : state) {
        // The same schedule and forces as SPhysicsWorld::Frame. The push must also wake the body,
        // because the loop below skips sleepers and would leave the force waiting.
        if (frame % kPushFrames == 0)
            for (size_t i = 0; i < bodies.size(); ++i) {
                bodies[i].fx += float(i % 7) * 300.0f;
                bodies[i].fy += 1500.0f;
                bodies[i].awake = true;
            }
        for (SBody& b : bodies) {
            if (!b.awake)
                continue;
            float dx = b.px - b.ax, dy = b.py - b.ay;
            const float length = std::sqrt(dx * dx + dy * dy);
            // With the body exactly on its anchor the axis stays (0, 0): nothing is divided by
            // zero and the spring adds no motion that frame.
            if (length > 0.0f) {
                dx /= length;
                dy /= length;
            }
            // The part of the velocity that runs along the spring; positive means moving away from
            // the anchor.
            const float vn = dx * b.vx + dy * b.vy;
            // Stiffness 2 and damping 1 on a unit mass. Stretched to 50 and moving outwards at 3,
            // the body gets (50 - 40) * -2 - 3 = -23, a pull back to the anchor.
            const float force = (length - b.rest) * (2.0f * -1.0f) - 1.0f * vn;
            // The position moves with vn as it was before this frame's force, so the velocity
            // lines must not come first if the arithmetic is to stay the same.
            b.px += dx * (vn * kStep);
            b.py += dy * (vn * kStep);
            b.vx += dx * (force * kStep);
            b.vy += dy * (force * kStep);
            // A waiting force acts for one step and is then cleared. The position moves before the
            // force reaches the velocity, so a push of 1500 adds 1500 / 60 = 25 to vy now and
            // shows in the position from the next frame.
            if (b.fx != 0.0f || b.fy != 0.0f) {
                b.px += b.vx * kStep;
                b.py += b.vy * kStep;
                b.vx += b.fx * kStep;
                b.vy += b.fy * kStep;
                b.fx = b.fy = 0.0f;
            }
            // Asleep when still, unless the spring at its present length would set it moving in a step.
            b.awake = b.vx * b.vx + b.vy * b.vy >= 0.000001f;
            // A body is also still for a moment at the far end of its swing. Without this second
            // test it would fall asleep there, with the spring stretched.
            if (!b.awake) {
                float sx = b.px - b.ax, sy = b.py - b.ay;
                const float span = std::sqrt(sx * sx + sy * sy);
                if (span > 0.0f) {
                    sx /= span;
                    sy /= span;
                }
                // The speed the spring alone would give in one step. At a span of 40.06 it is 0.06
                // * 2 / 60 = 0.002, above the limit of 0.001, so the body stays awake; at 40.02 it
                // is about 0.0007 and the body sleeps.
                const float pull = (span - b.rest) * (2.0f * -1.0f) * kStep;
                b.awake = (sx * pull) * (sx * pull) + (sy * pull) * (sy * pull) >= 0.000001f;
            }
        }
        // Makes the compiler treat the array as used, so that it cannot drop the loop's work.
        benchmark::DoNotOptimize(bodies.data());
        ++frame;
    }
    state.counters["us_per_frame"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ClothWaves(benchmark::State& state)
{
    SPhysicsWorld world;
    if (!world.Open(ClothsMap())) {
        state.SkipWithError("the map of cloths did not load");
        return;
    }
    for (auto _ : state)
        world.Frame();
    state.counters["us_per_frame"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    world.Close();
}

// The same cloths on flat arrays: per point two sines of one term, then the unshared quads of the grid
// written into a vertex array (positions and texture coordinates) and an index array.
void PlainClothWaves(benchmark::State& state)
{
    const int points = kDensity * kDensity;
    const int cells = (kDensity - 1) * (kDensity - 1);
    // Eight floats a point: the rest position in 0 and 1, then amplitude, angular speed and phase
    // of the x wave in 2 to 4 and of the y wave in 5 to 7.
    std::vector<float> rest(size_t(points) * 8);
    for (int i = 0; i < kDensity; ++i)
        for (int j = 0; j < kDensity; ++j) {
            float* r = &rest[size_t(j + i * kDensity) * 8];
            // Dividing by kDensity - 1 puts the first and last points exactly on the edges, 0 and
            // 300; the density must therefore be at least 2.
            r[0] = 300.0f * float(j) / float(kDensity - 1);
            r[1] = 200.0f * float(i) / float(kDensity - 1);
            r[2] = 5.0f;
            r[3] = 10.0f;
            // The x wave shifts its phase by row and the y wave by column, one full turn across
            // the cloth.
            r[4] = 6.2831855f * float(i) / float(kDensity - 1);
            // The y amplitude fades from -20 at x = 0 through -10 at x = 150 to nothing at x =
            // 300, so the right edge does not move in y. It reads r[0], which must be set first.
            r[5] = -20.0f * (300.0f - r[0]) / 300.0f;
            r[6] = 10.0f;
            r[7] = 6.2831855f * float(j) / float(kDensity - 1);
        }
    // One scratch grid serves all cloths in turn, while each cloth keeps its own vertex and index
    // arrays.
    std::vector<float> current(size_t(points) * 2);
    std::vector<std::vector<float>> vertices(kCloths, std::vector<float>(size_t(cells) * 4 * 4));
    std::vector<std::vector<uint16_t>> indices(kCloths, std::vector<uint16_t>(size_t(cells) * 6));
    float t = 0.0f;
    for (auto _ : state) {
        t += kStep;
        for (int c = 0; c < kCloths; ++c) {
            for (int p = 0; p < points; ++p) {
                const float* r = &rest[size_t(p) * 8];
                // Both sines are taken afresh for each point, 800 a cloth, although a phase
                // repeats along a row or a column.
                current[size_t(p) * 2] = r[0] + std::sin(r[3] * t + r[4]) * r[2];
                current[size_t(p) * 2 + 1] = r[1] + std::sin(r[6] * t + r[7]) * r[5];
            }
            float* v = vertices[size_t(c)].data();
            uint16_t* index = indices[size_t(c)].data();
            uint16_t b = 0;
            for (int i = 0; i + 1 < kDensity; ++i)
                for (int j = 0; j + 1 < kDensity; ++j) {
                    // Corners go round the cell: for the first one 0, 1, 21, 20. The two triangles
                    // below then share the diagonal from 0 to 21.
                    const int corners[4] = {j + i * kDensity, j + 1 + i * kDensity,
                                            j + 1 + (i + 1) * kDensity, j + (i + 1) * kDensity};
                    // Corners are copied for each cell, so an inner point is written four times.
                    // Texture coordinates come from the rest position, which makes the picture
                    // move with the waves.
                    for (int corner : corners) {
                        *v++ = current[size_t(corner) * 2];
                        *v++ = current[size_t(corner) * 2 + 1];
                        *v++ = rest[size_t(corner) * 8] / 300.0f;
                        *v++ = rest[size_t(corner) * 8 + 1] / 200.0f;
                    }
                    // Offsets into this cell's own four vertices; the second cell gives 4, 5, 6
                    // and 4, 6, 7. The sums are computed as int, hence the casts.
                    const uint16_t quad[6] = {b, uint16_t(b + 1), uint16_t(b + 2),
                                              b, uint16_t(b + 2), uint16_t(b + 3)};
                    for (uint16_t q : quad)
                        *index++ = q;
                    b = uint16_t(b + 4);
                }
            benchmark::DoNotOptimize(vertices[size_t(c)].data());
            benchmark::DoNotOptimize(indices[size_t(c)].data());
        }
    }
    state.counters["us_per_frame"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The function name becomes the benchmark's name, and main looks up its median by that text, so a
// rename has to be made in both places.
BENCHMARK(SpringBodies);
BENCHMARK(PlainSprings);
BENCHMARK(ClothWaves);
BENCHMARK(PlainClothWaves);

} // namespace

int main(int argc, char** argv)
{
    // The maps name their classes as text, so registration has to be done before a benchmark opens
    // one.
    RegisterEngineClasses();
    InitializeReflection();
    // Every benchmark runs several times, the repetitions shuffled, and the summary takes the medians, so
    // that a burst of other work on the machine does not decide a ratio. Flags given on the command line
    // still win.
    std::vector<std::string> defaults = {"--benchmark_repetitions=7", "--benchmark_min_time=0.2",
                                         "--benchmark_enable_random_interleaving=true",
                                         "--benchmark_display_aggregates_only=true"};
    // These are bare pointers into argv and into the strings of defaults, so defaults must outlive
    // args and must not grow from here on.
    std::vector<char*> args(argv, argv + argc);
    // The defaults go in order right after the program name, at 1 to 4, ahead of the caller's
    // flags; the last setting of a flag is the one that holds.
    for (size_t i = 0; i < defaults.size(); ++i)
        args.insert(args.begin() + std::ptrdiff_t(argc > 0 ? 1 + i : i), defaults[i].data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    TovikBench::CounterSummary reporter("us_per_frame", 1e-6);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The library adds the suffix _median to the aggregate of repeated runs. Both medians must be
    // above zero for a line to be printed, which also keeps the ratio from dividing by zero.
    const double springs = reporter.values["SpringBodies_median"];
    const double plainSprings = reporter.values["PlainSprings_median"];
    if (springs > 0 && plainSprings > 0)
        std::printf("physics: %d spring bodies, frame %.2f us, plain loop %.2f us, ratio %.2f (goal 2)\n",
                    kBodies, springs, plainSprings, springs / plainSprings);
    const double cloths = reporter.values["ClothWaves_median"];
    const double plainCloths = reporter.values["PlainClothWaves_median"];
    if (cloths > 0 && plainCloths > 0)
        std::printf(
            "physics: %d cloths of %dx%d points, frame %.2f us, plain loop %.2f us, ratio %.2f (goal 2)\n",
            kCloths, kDensity, kDensity, cloths, plainCloths, cloths / plainCloths);
    return 0;
}
