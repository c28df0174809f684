// The update walk over a map of 5,001 objects, most of them resting (100 groups of plain visible objects,
// ten of which hold an object with an update of its own): the frame alone, the frame with one child added
// and taken out in another map, and with one added and taken out in a group of the same map. Beside them a
// plain recursion over every object of the same tree through the child lists, with the same change made in
// the other map: it calls no update, it only visits each object and moves the tickers' counters as their
// update moves them (the walk's visits without the passing-by of resting subtrees); and a process list, a
// flat list of the objects that update calling each one's update (the limit). Prints each frame and its
// ratios to both.
#include "bench_summary.h"

#include "engine/register_classes.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/visible_object.h"
#include "reflection/class_binder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

// An object that updates every frame: a counter that moves.
class CBenchTicker : public CVisibleObject {
    TOVIK_CLASS(CBenchTicker, CVisibleObject)
public:
    void Update(float dt) override
    {
        m_ticks += dt;
        CVisibleObject::Update(dt);
    }
    float m_ticks = 0;
};

TOVIK_IMPLEMENT_CLASS(CBenchTicker, 0) {}

} // namespace Tovik

using namespace Tovik;

namespace {

constexpr int kGroups = 100;
constexpr int kPerGroup = 49;
constexpr int kTickerEvery = 10;

struct SWalkMaps {
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CHierarchy> other;
    HierarchyObjectPtr effects;
    HierarchyObjectPtr otherHolder;
    // The objects that update, in the tree's order.
    std::vector<HierarchyObjectPtr> tickers;

    SWalkMaps()
    {
        map = CHierarchy::Create(false);
        other = CHierarchy::Create(false);
        const HierarchyObjectPtr root = map->GetRoot();
        for (int g = 0; g < kGroups; ++g) {
            const std::string group = "g" + std::to_string(g);
            HierarchyObjectPtr holder = map->CreateObjectByClassName(group, "CVisibleObject", root);
            for (int i = 0; i < kPerGroup; ++i) {
                const bool ticks = g % kTickerEvery == 0 && i == kPerGroup - 1;
                HierarchyObjectPtr made = map->CreateObjectByClassName(
                    group + "_" + std::to_string(i), ticks ? "CBenchTicker" : "CVisibleObject", holder);
                if (ticks)
                    tickers.push_back(made);
            }
            if (g == kGroups - 1)
                effects = holder;
        }
        otherHolder = other->CreateObjectByClassName("Effects", "CVisibleObject", other->GetRoot());
    }
};

SWalkMaps& Maps()
{
    static SWalkMaps maps;
    return maps;
}

// One child made and deleted under the holder, as an effect that comes and goes in a frame.
void ChangeOnce(CHierarchy& hierarchy, const HierarchyObjectPtr& holder)
{
    HierarchyObjectPtr made = hierarchy.CreateObjectByClassName("Spark", "CVisibleObject", holder);
    hierarchy.DeleteObject(made);
}

void SetObjectCounter(benchmark::State& state)
{
    state.counters["us_per_frame"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void QuietWalk(benchmark::State& state)
{
    SWalkMaps& maps = Maps();
    for (auto _ : state)
        maps.map->Update(0.016f);
    SetObjectCounter(state);
}

void WalkWithChangeElsewhere(benchmark::State& state)
{
    SWalkMaps& maps = Maps();
    for (auto _ : state) {
        ChangeOnce(*maps.other, maps.otherHolder);
        maps.map->Update(0.016f);
    }
    SetObjectCounter(state);
}

void WalkWithChangeInMap(benchmark::State& state)
{
    SWalkMaps& maps = Maps();
    for (auto _ : state) {
        ChangeOnce(*maps.map, maps.effects);
        maps.map->Update(0.016f);
    }
    SetObjectCounter(state);
}

// Every object visited through the child lists; the tickers' counters moved as their update moves them.
void PlainVisit(const CHierarchyObject& object, const CClassTypeInfo* ticker, float dt, float& ticks)
{
    if (object.GetClass().get() == ticker)
        ticks += dt;
    for (unsigned i = 0; i < object.GetChildCount(); ++i)
        PlainVisit(*object.GetChildObject(i), ticker, dt, ticks);
}

void PlainWalkWithChangeElsewhere(benchmark::State& state)
{
    SWalkMaps& maps = Maps();
    const CClassTypeInfo* ticker = CBenchTicker::GetStaticClass().get();
    float ticks = 0;
    for (auto _ : state) {
        ChangeOnce(*maps.other, maps.otherHolder);
        PlainVisit(*maps.map->GetRoot(), ticker, 0.016f, ticks);
        benchmark::DoNotOptimize(ticks);
    }
    SetObjectCounter(state);
}

// The limit: only the objects that update, from a flat list, each one's update called.
void ProcessList(benchmark::State& state)
{
    SWalkMaps& maps = Maps();
    for (auto _ : state)
        for (const HierarchyObjectPtr& ticker : maps.tickers)
            ticker->Update(0.016f);
    SetObjectCounter(state);
}

BENCHMARK(QuietWalk);
BENCHMARK(WalkWithChangeElsewhere);
BENCHMARK(WalkWithChangeInMap);
BENCHMARK(PlainWalkWithChangeElsewhere);
BENCHMARK(ProcessList);

} // namespace

int main(int argc, char** argv)
{
    RegisterEngineClasses();
    CBenchTicker::GetStaticClass();
    InitializeReflection();
    TovikBench::CounterSummary reporter("us_per_frame", 1e-6);
    TovikBench::RunRepeated(argc, argv, reporter);
    const double plain = reporter.values["PlainWalkWithChangeElsewhere"];
    const double list = reporter.values["ProcessList"];
    if (plain > 0 && list > 0) {
        for (const char* name : {"QuietWalk", "WalkWithChangeElsewhere", "WalkWithChangeInMap"})
            std::printf("update_walk: %s %.2f us, %.2fx the plain walk (%.2f us, goal at most 1x), %.1fx the "
                        "process list of the %zu objects that update (%.3f us, the limit)\n",
                        name, reporter.values[name], reporter.values[name] / plain, plain,
                        reporter.values[name] / list, Maps().tickers.size(), list);
    }
    Maps().map->Shutdown();
    Maps().other->Shutdown();
    return 0;
}
