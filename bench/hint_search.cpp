// The hint search on a generated location of 300 scene elements, 40 items in the inventory bar and 10
// zooms, where the one useful step (a lever) lies in the zoom the search reaches last; beside it a direct
// C++ walk over the same objects that evaluates the same conditions in the same order (every element's
// item-use item against the bar's usable items, every element's click guard), the limit. Prints the time
// per search, the ratio to the walk (goal within 5x) and whether a search fits in one 16 ms frame. The search
// is timed as a game meets it: between two searches the tree has changed (two hidden children of the
// location swap places, outside the timing, on both sides), as any object created, moved or renamed
// anywhere in a game changes it; beside it, the search over a tree unchanged since the one before, which
// may keep what it gathered.
#include "bench_map.h"
#include "bench_summary.h"

#include "engine/register_classes.h"
#include "game/hud/hint_system.h"
#include "game/hud/zoom_content.h"
#include "game/hud/zoom_switcher.h"
#include "game/items/inventory.h"
#include "game/items/item.h"
#include "game/scene/active_element.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "logic/actions/action_logic.h"
#include "support/map_xml.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Object;
using TovikTest::Property;

namespace {

constexpr int kElements = 300;
constexpr int kItems = 40;
constexpr int kZooms = 10;
constexpr int kBenchMap = 90;
// Identifiers: items from 1000, slots from 2000, elements from 3000 (four each), zooms from 5000.
std::string Id(int n)
{
    return Guid(kBenchMap, n);
}

// An element whose click shows the gate only while the guard (a widget that takes no input) is active, and
// whose item use takes an item that never comes into the bar.
std::string Element(int i, bool useful)
{
    const int id = 3000 + 4 * i;
    std::string click = Object(
        "OnUse_show", "CShowAction", Id(id + 1), Property("Target", Id(10)),
        useful ? std::string()
               : Object("Conditions_guard", "CIsActiveCondition", Id(id + 2), Property("Target", Id(11))));
    std::string use = Object("OnUseItem_use", "CUseItemAction", Id(id + 3), Property("Target", Id(12)));
    return Object("Element" + std::to_string(i), "CActiveElement", Id(id),
                  Property("Position", std::to_string(10 + i * 3) + ":300") + Property("Width", "20") +
                      Property("Height", "20"),
                  click + use);
}

std::string LocationText()
{
    std::string slots;
    std::string items;
    for (int i = 0; i < kItems; ++i) {
        slots += Object("Slot" + std::to_string(i), "CInventorySlot", Id(2000 + i),
                        Property("Item", Id(1000 + i)) + Property("Width", "20") + Property("Height", "20"));
        items += Object("Item" + std::to_string(i), "CItem", Id(1000 + i),
                        Property("Item name", "Item" + std::to_string(i)) +
                            Property("Owner Slot", Id(2000 + i)) + Property("Object state", "1") +
                            Property("Collectable", "1") + Property("instances Collected", "1"));
    }
    const std::string bar = Object("Bar", "CInventory", Id(2), Property("Slots panel", Id(3)),
                                   Object("Panel", "CPanel", Id(3), "", slots));
    // The elements of the scene, then the zooms with one element each; the first zoom holds the lever.
    std::string scene;
    const int inZooms = kZooms;
    for (int i = 0; i < kElements - inZooms; ++i)
        scene += Element(i, false);
    std::string zooms;
    for (int z = 0; z < kZooms; ++z) {
        const int element = kElements - inZooms + z;
        zooms += Object("Switcher" + std::to_string(z), "CZoomSwitcher", Id(5000 + 2 * z),
                        Property("Position", std::to_string(50 + z * 60) + ":100") + Property("Width", "40") +
                            Property("Height", "40") + Property("Target", Id(5001 + 2 * z))) +
                 Object("Zoom" + std::to_string(z), "CZoomContent", Id(5001 + 2 * z),
                        Property("Visible", "0"), Element(element, z == 0));
    }
    return TovikTest::Map(Object("Location", "CHierarchyRoot", Id(1), "",
                                 bar + items + Object("Gate", "CWidget", Id(10), Property("Visible", "0")) +
                                     Object("Guard", "CWidget", Id(11), Property("No Input", "1")) +
                                     Object("Missing", "CItem", Id(12), Property("Item name", "Missing")) +
                                     Object("Hints", "CHintSystem", Id(20), "") +
                                     Object("Hidden0", "CWidget", Id(21), Property("Visible", "0")) +
                                     Object("Hidden1", "CWidget", Id(22), Property("Visible", "0")) + scene +
                                     zooms));
}

struct SLocation {
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CHintSystem> hints;
    std::shared_ptr<CInventory> bar;
    std::vector<std::shared_ptr<CItem>> items;
    std::shared_ptr<CItem> missing;
    std::shared_ptr<CWidget> guard;
    // Per root (the scene, then each zoom in the order the search tries them), its elements and whether
    // each one's click is guarded.
    std::vector<std::vector<std::shared_ptr<CActiveElement>>> roots;
    std::vector<std::vector<bool>> guarded;
    std::vector<std::shared_ptr<CZoomContent>> zooms;
    // The two hidden children that swap places between searches, and whether the first is now behind.
    HierarchyObjectPtr hidden;
    bool swapped = false;

    // Swaps the two hidden children: a change of the tree that leaves every answer of the search as it was.
    void ChangeTree()
    {
        const HierarchyObjectPtr root = map->GetRoot();
        swapped = swapped ? !root->MoveChildUp(hidden) : root->MoveChildDown(hidden);
    }

    SLocation()
    {
        const std::string text = LocationText();
        map = TovikBench::LoadMapText(text, "bench.xml");
        map->Activate();
        map->Update(0.0);
        auto find = [&](const std::string& path) { return map->FindObjectByPath(path); };
        hints = CastByClassDescriptor<CHintSystem>(find("Hints"));
        bar = CastByClassDescriptor<CInventory>(find("Bar"));
        guard = CastByClassDescriptor<CWidget>(find("Guard"));
        missing = CastByClassDescriptor<CItem>(find("Missing"));
        hidden = find("Hidden0");
        for (int i = 0; i < kItems; ++i)
            items.push_back(CastByClassDescriptor<CItem>(find("Item" + std::to_string(i))));
        roots.emplace_back();
        guarded.emplace_back();
        for (int i = 0; i < kElements - kZooms; ++i) {
            roots.back().push_back(
                CastByClassDescriptor<CActiveElement>(find("Element" + std::to_string(i))));
            guarded.back().push_back(true);
        }
        // Zoom switchers are tried last in tree order first.
        for (int z = kZooms - 1; z >= 0; --z) {
            zooms.push_back(CastByClassDescriptor<CZoomContent>(find("Zoom" + std::to_string(z))));
            roots.emplace_back();
            roots.back().push_back(CastByClassDescriptor<CActiveElement>(
                find("Zoom" + std::to_string(z) + ".Element" + std::to_string(kElements - kZooms + z))));
            guarded.push_back({z != 0});
        }
    }
};

SLocation& Location()
{
    static SLocation location;
    return location;
}

// Runs search() once an iteration, timed alone; with changed set, the tree changes before each, untimed.
template <class Search>
void TimeSearches(benchmark::State& state, SLocation& location, bool changed, Search&& search)
{
    for (auto _ : state) {
        if (changed)
            location.ChangeTree();
        const auto start = std::chrono::steady_clock::now();
        search();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void HintSearch(benchmark::State& state, bool changed)
{
    SLocation& location = Location();
    if (!location.hints || !location.bar || !location.hidden) {
        state.SkipWithError("the location did not load");
        return;
    }
    const HierarchyObjectPtr root = location.map->GetRoot();
    HintList records;
    TimeSearches(state, location, changed, [&] {
        location.hints->FindHints(root, records, true, false);
        benchmark::DoNotOptimize(records.data());
    });
    if (records.size() != 2 || records.front()->kind != SHintData::Click)
        state.SkipWithError("the lever behind the last zoom was not found");
}

// The same questions asked straight, root by root with its zoom shown: every active element's item-use
// item against the usable items of the bar (the item-use action's test: is its item the one in hand, so
// only its own item can answer), then every active element's click guard (does the guard widget take
// input).
void DirectWalk(benchmark::State& state, bool changed)
{
    SLocation& location = Location();
    if (!location.hints || !location.hidden) {
        state.SkipWithError("the location did not load");
        return;
    }
    int found = -1;
    std::vector<const CItem*> usable;
    TimeSearches(state, location, changed, [&] {
        found = -1;
        usable.clear();
        for (const auto& item : location.items)
            if (!item->IsCollectable() || item->GetObjectState() == 1)
                usable.push_back(item.get());
        std::sort(usable.begin(), usable.end());
        const CItem* const useItem = location.missing.get();
        for (size_t r = 0; r < location.roots.size() && found < 0; ++r) {
            const auto& elements = location.roots[r];
            if (r > 0)
                location.zooms[r - 1]->SetForceShown(true);
            for (const auto& element : elements)
                if (element->IsActive() && std::binary_search(usable.begin(), usable.end(), useItem))
                    found = int(r);
            for (size_t e = 0; e < elements.size() && found < 0; ++e)
                if (elements[e]->IsActive() && (!location.guarded[r][e] || location.guard->IsInputEnabled()))
                    found = int(r);
            if (r > 0)
                location.zooms[r - 1]->SetForceShown(false);
        }
        benchmark::DoNotOptimize(found);
    });
    if (found != kZooms)
        state.SkipWithError("the walk did not reach the lever");
}

BENCHMARK_CAPTURE(HintSearch, changed, true)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK_CAPTURE(DirectWalk, changed, true)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK_CAPTURE(HintSearch, unchanged, false)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK_CAPTURE(DirectWalk, unchanged, false)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    RegisterEngineClasses();
    InitializeReflection();
    TovikBench::TimeSummary reporter;
    TovikBench::RunRepeated(argc, argv, reporter);
    for (const char* tree : {"changed", "unchanged"}) {
        const double search = reporter.wall[std::string("HintSearch/") + tree];
        const double direct = reporter.wall[std::string("DirectWalk/") + tree];
        if (search > 0 && direct > 0)
            std::printf(
                "hint_search: %d elements, %d items, %d zooms, the tree %s between searches; search %.1f "
                "us, direct walk %.1f us, ratio %.2f (goal 5%s); %s one 16 ms frame\n",
                kElements, kItems, kZooms, tree, search, direct, search / direct,
                tree == std::string("changed") ? "" : ": not the game's case, given beside it",
                search < 16000.0 ? "within" : "over");
    }
    if (Location().map)
        Location().map->Shutdown();
    return 0;
}
