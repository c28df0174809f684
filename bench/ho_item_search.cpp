// The item-choosing search of hidden-object games on a generated scene (a pool of 60 names, three games of
// 20 names each, labels measured at ten pixels a character): 100 generations of 20 orderings per search,
// beside the older choice under difficulty quotas for the same three games. Prints the time of each and
// whether a search fits in one 16 ms frame.
#include "bench_map.h"
#include "bench_summary.h"

#include "engine/register_classes.h"
#include "game/hidden_objects/ho_find_logic.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "hierarchy/hierarchy.h"
#include "support/map_xml.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Object;
using TovikTest::Property;

namespace {

// Sixty is also 3 * 20, so the pool holds exactly as many names as the three games ask for
// together.
constexpr int kPool = 60;
constexpr int kGames = 3;
constexpr int kRequired = 20;
// First argument of each Guid here. The second numbers must not collide: 1 is the hall, 2 the
// scene, games start at 10, the inventory is 30 and the pool starts at 100. More than 20 games
// would run into the inventory's number.
constexpr int kBenchMap = 91;

std::string SceneText()
{
    std::string pool;
    // The index at the end keeps the names distinct, while the run of X varies from 3 to 11. Item
    // 0 is THING_XXX0, 10 characters; item 59 has 8 X and comes to 16. Of the 60 items, 12 get
    // difficulty 2 (multiples of 5), 12 get 1 (the other multiples of 4) and 36 get 0.
    for (int i = 0; i < kPool; ++i)
        pool += Object(
            "Pool" + std::to_string(i), "CHOItem", Guid(kBenchMap, 100 + i),
            Property("HO Item name", "THING_" + std::string(size_t(3 + i % 9), 'X') + std::to_string(i)) +
                Property("Item difficulty", std::to_string(i % 5 == 0 ? 2 : (i % 4 == 0 ? 1 : 0))));
    std::string games;
    for (int g = 0; g < kGames; ++g)
        games += Object("Game" + std::to_string(g), "CHOInstance", Guid(kBenchMap, 10 + g),
                        Property("HO Scene Root", Guid(kBenchMap, 2)) +
                            Property("Order Number", std::to_string(g)) +
                            Property("HO Required Items count", std::to_string(kRequired)));
    const std::string inventory =
        Object("Inventory", "CHOInventory", Guid(kBenchMap, 30),
               Property("Width", "1200") + Property("Height", "160") +
                   Property("Max label columns count", "5") + Property("Use old logic", "0"));
    return TovikTest::Map(
        Object("Hall", "CHierarchyRoot", Guid(kBenchMap, 1), "",
               Object("Scene", "CPanel", Guid(kBenchMap, 2), "", games + pool) + inventory));
}

struct SScene {
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CHOInventory> inventory;
    std::vector<std::shared_ptr<CHOInstance>> games;
    std::vector<std::shared_ptr<CHOItemBase>> items;

    SScene()
    {
        const std::string text = SceneText();
        map = TovikBench::LoadMapText(text, "bench.xml");
        // The paths repeat the object names given in SceneText, so a rename there has to be made
        // here too.
        inventory = CastByClassDescriptor<CHOInventory>(map->FindObjectByPath("Hall.Inventory"));
        for (int g = 0; g < kGames; ++g)
            games.push_back(CastByClassDescriptor<CHOInstance>(
                map->FindObjectByPath("Hall.Scene.Game" + std::to_string(g))));
        for (int i = 0; i < kPool; ++i)
            items.push_back(CastByClassDescriptor<CHOItemBase>(
                map->FindObjectByPath("Hall.Scene.Pool" + std::to_string(i))));
        if (inventory && inventory->GetItemFindLogic()) {
            SHOLabelMeasure measure;
            // The width depends on the character count alone: a label of 16 characters measures
            // 160.
            measure.width = [](const std::string& label) { return 10.0f * float(label.size()); };
            measure.height = 20;
            inventory->GetItemFindLogic()->SetMeasure(measure);
        }
    }
    // Both benchmarks test this first, since they use the inventory and its find logic without
    // further checks.
    bool Ready() const { return inventory && inventory->GetItemFindLogic() && games.size() == kGames; }
    // Every pool object free again and every game without items, so each run chooses afresh.
    void Unassign()
    {
        for (const std::shared_ptr<CHOItemBase>& item : items)
            if (item)
                item->SetInstance(nullptr);
        for (const std::shared_ptr<CHOInstance>& game : games)
            if (game)
                game->SetItemsAssigned(false);
    }
};

// Built on the first call, after main has registered the classes; a global object would load the
// map before that. Both benchmarks share it, hence the reset before each iteration.
SScene& Scene()
{
    static SScene scene;
    return scene;
}

void ItemSearch(benchmark::State& state)
{
    SScene& scene = Scene();
    if (!scene.Ready()) {
        state.SkipWithError("the scene did not load");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        scene.Unassign();
        state.ResumeTiming();
        // One call serves all the games, so an iteration here compares with the whole inner loop
        // of QuotaChoice.
        scene.inventory->GetItemFindLogic()->Solve(scene.map);
    }
    if (scene.games.back()->GetRealItemsToFind() != kRequired)
        state.SkipWithError("the last game did not get its names");
    // Inverted rate, that is seconds per iteration: 500 iterations in 2 s give 0.004 s, or 4000
    // us. The counter's name must match the one main gives its reporter.
    state.counters["us_per_choice"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void QuotaChoice(benchmark::State& state)
{
    SScene& scene = Scene();
    if (!scene.Ready()) {
        state.SkipWithError("the scene did not load");
        return;
    }
    std::vector<std::weak_ptr<CHOItemBase>> list;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Unassign();
        state.ResumeTiming();
        // The same list is passed for each game, and the check after the loop expects the 20
        // entries of one game, not 60.
        for (const std::shared_ptr<CHOInstance>& game : scene.games)
            scene.inventory->GetItemFindLogic()->SolveOldLogic(game, list);
    }
    if (list.size() != size_t(kRequired))
        state.SkipWithError("the last game did not get its names");
    state.counters["us_per_choice"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The function names become the keys main reads from the reporter.
BENCHMARK(ItemSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(QuotaChoice)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    RegisterEngineClasses();
    InitializeReflection();
    TovikBench::CounterSummary reporter("us_per_choice", 1e-6);
    TovikBench::RunRepeated(argc, argv, reporter);
    const double search = reporter.values["ItemSearch"];
    const double quota = reporter.values["QuotaChoice"];
    // No summary is printed unless both figures are there, as when a filter leaves one benchmark
    // out.
    if (search > 0 && quota > 0)
        std::printf(
            "ho_item_search: pool %d, %d games of %d; search %.1f us, quota choice %.1f us; the search "
            "is %s one 16 ms frame\n",
            kPool, kGames, kRequired, search, quota, search < 16000.0 ? "within" : "over");
    // The static scene outlives main, so the map is shut down explicitly here, once the last
    // benchmark has run.
    if (Scene().map)
        Scene().map->Shutdown();
    return 0;
}
