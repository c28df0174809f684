// The update walk over a map of 5,001 objects, most of them resting (100 groups of plain visible objects,
// ten of which hold an object with an update of its own), in three rows: the frame alone, the frame with one
// child added and taken out in another map, and with one added and taken out in a group of the same map.
// Every side of a row makes the same change before its frame. Beside the walk that passes resting subtrees
// by: a direct walk that updates every object through the child lists and asks none whether to pass it by
// (the shortcut's goal: at most 0.1x of it); the same walk with the passing-by turned off, which updates
// every object but still asks each child whether to pass it by (given beside it); a plain recursion over
// every object through the child lists that calls no update and only moves the tickers' counters as their
// update moves them; and a process list, a flat list of the objects that update calling each one's update
// (the limit). Prints each frame and its ratios.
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

// The change each row makes before its frame: none, one child made and deleted in the other map, or in a
// group of the same map. Every side of a row makes the same change.
enum EChange { kNoChange, kChangeElsewhere, kChangeInMap };

void Change(SWalkMaps& maps, int change)
{
    if (change == kChangeElsewhere)
        ChangeOnce(*maps.other, maps.otherHolder);
    else if (change == kChangeInMap)
        ChangeOnce(*maps.map, maps.effects);
}

// Every object forgets the answer it keeps of whether its subtree rests, so that the next frame asks again
// under the walk's present setting.
void ForgetRestAnswers(CHierarchyObject& object)
{
    object.WakeInUpdate();
    for (unsigned i = 0; i < object.GetChildCount(); ++i)
        ForgetRestAnswers(*object.GetChildObject(i));
}

// The engine's walk, passing resting subtrees by (on) or updating every object every frame (off).
void Walk(benchmark::State& state, bool passingBy)
{
    SWalkMaps& maps = Maps();
    const int change = int(state.range(0));
    CHierarchyObject::SetPassingByAtRest(passingBy);
    ForgetRestAnswers(*maps.map->GetRoot());
    // The first frame finds the answers again (passing by) outside the timing.
    maps.map->Update(0.016f);
    for (auto _ : state) {
        Change(maps, change);
        maps.map->Update(0.016f);
    }
    CHierarchyObject::SetPassingByAtRest(true);
    SetObjectCounter(state);
}

void PassingByWalk(benchmark::State& state)
{
    Walk(state, true);
}

void EveryObjectWalk(benchmark::State& state)
{
    Walk(state, false);
}

// Every object updated through the child lists, none asked whether to pass it by: a leaf's update is
// called (the ticker's moves its counter); a holder's own part of the update is only the walk of its
// children, which the recursion makes itself.
void DirectUpdate(CHierarchyObject& object, float dt)
{
    const unsigned count = object.GetChildCount();
    if (count == 0) {
        object.Update(dt);
        return;
    }
    for (unsigned i = 0; i < count; ++i)
        DirectUpdate(*object.GetChildObject(i), dt);
}

void DirectWalk(benchmark::State& state)
{
    SWalkMaps& maps = Maps();
    const int change = int(state.range(0));
    for (auto _ : state) {
        Change(maps, change);
        DirectUpdate(*maps.map->GetRoot(), 0.016f);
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

void PlainWalk(benchmark::State& state)
{
    SWalkMaps& maps = Maps();
    const int change = int(state.range(0));
    const CClassTypeInfo* ticker = CBenchTicker::GetStaticClass().get();
    float ticks = 0;
    for (auto _ : state) {
        Change(maps, change);
        PlainVisit(*maps.map->GetRoot(), ticker, 0.016f, ticks);
        benchmark::DoNotOptimize(ticks);
    }
    SetObjectCounter(state);
}

// The limit: only the objects that update, from a flat list, each one's update called.
void ProcessList(benchmark::State& state)
{
    SWalkMaps& maps = Maps();
    const int change = int(state.range(0));
    for (auto _ : state) {
        Change(maps, change);
        for (const HierarchyObjectPtr& ticker : maps.tickers)
            ticker->Update(0.016f);
    }
    SetObjectCounter(state);
}

BENCHMARK(PassingByWalk)->Arg(kNoChange)->Arg(kChangeElsewhere)->Arg(kChangeInMap);
BENCHMARK(DirectWalk)->Arg(kNoChange)->Arg(kChangeElsewhere)->Arg(kChangeInMap);
BENCHMARK(EveryObjectWalk)->Arg(kNoChange)->Arg(kChangeElsewhere)->Arg(kChangeInMap);
BENCHMARK(PlainWalk)->Arg(kNoChange)->Arg(kChangeElsewhere)->Arg(kChangeInMap);
BENCHMARK(ProcessList)->Arg(kNoChange)->Arg(kChangeElsewhere)->Arg(kChangeInMap);

} // namespace

int main(int argc, char** argv)
{
    RegisterEngineClasses();
    CBenchTicker::GetStaticClass();
    InitializeReflection();
    TovikBench::CounterSummary reporter("us_per_frame", 1e-6);
    TovikBench::RunRepeated(argc, argv, reporter);
    const char* const changes[] = {"quiet", "one change a frame in another map",
                                   "one change a frame in the same map"};
    for (int change = kNoChange; change <= kChangeInMap; ++change) {
        auto value = [&](const char* name) { return reporter.values[name + ("/" + std::to_string(change))]; };
        const double ours = value("PassingByWalk"), direct = value("DirectWalk"),
                     every = value("EveryObjectWalk"), plain = value("PlainWalk"),
                     list = value("ProcessList");
        if (ours > 0 && direct > 0 && every > 0 && plain > 0 && list > 0)
            std::printf(
                "update_walk: %s: the walk passing resting objects by %.2f us, %.3fx the direct walk that "
                "updates every object and asks none (%.2f us, goal at most 0.1x), %.3fx the walk with the "
                "passing-by off (%.2f us), %.3fx a plain recursion over every object (%.2f us), %.1fx the "
                "process list of the %zu objects that update (%.3f us, the limit)\n",
                changes[change], ours, ours / direct, direct, ours / every, every, ours / plain, plain,
                ours / list, Maps().tickers.size(), list);
    }
    Maps().map->Shutdown();
    Maps().other->Shutdown();
    return 0;
}
