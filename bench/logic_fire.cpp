// Fires an "OnClick" list of 100 actions, each guarded by two conditions, on a map of 1,000 objects, as a
// click does, and runs the same list in the hint-probe mode; beside each, a direct C++ call of the same
// work (the same condition tests, the same toggles) as the limit. Prints the cost per action fired and per
// probe-mode check, and the ratio to the direct call.
#include "bench_summary.h"

#include "engine/register_classes.h"
#include "hierarchy/hierarchy.h"
#include "logic/actions/action_logic.h"
#include "logic/actions/scene_state_actions.h"
#include "logic/conditions/scene_conditions.h"
#include "reflection/class_binder.h"
#include "widgets/check_box.h"
#include "widgets/toggle_button.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace Tovik {

// The clicked object: a plain object with the event list "OnClick".
class CBenchClickOwner : public CHierarchyObject {
    TOVIK_CLASS(CBenchClickOwner, CHierarchyObject)
};

TOVIK_IMPLEMENT_CLASS(CBenchClickOwner, 0)
{
    // The same name is spelled out for the list object under the owner and in both FireEvent
    // calls, so a rename has to touch them all.
    bind.EventSlot("OnClick");
}

} // namespace Tovik

using namespace Tovik;

namespace {

constexpr int kActions = 100;
// Counts the widgets, buttons, boxes and the owner; the list, its 100 actions and their 200
// conditions come on top of it.
constexpr int kObjects = 1000;

// The map: 100 toggle buttons that the actions toggle, 100 check boxes and 100 widgets that their
// conditions ask, 700 other widgets, and the owner with its list.
struct SClickMap {
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CHierarchyObject> owner;
    // Three parallel arrays: index i in each belongs to action i, for the list and for the direct
    // loops alike.
    std::vector<std::shared_ptr<CToggleButton>> buttons;
    std::vector<std::shared_ptr<CCheckbox>> boxes;
    std::vector<std::shared_ptr<CWidget>> widgets;

    SClickMap()
    {
        hierarchy = CHierarchy::Create(false);
        const HierarchyObjectPtr root = hierarchy->GetRoot();
        // Takes the class first and the name second, the reverse of CreateObjectByClassName.
        auto make = [&](const char* cls, const std::string& name, const HierarchyObjectPtr& parent) {
            return hierarchy->CreateObjectByClassName(name, cls, parent);
        };
        for (int i = 0; i < kActions; ++i) {
            buttons.push_back(
                CastByClassDescriptor<CToggleButton>(make("CToggleButton", "b" + std::to_string(i), root)));
            auto box = CastByClassDescriptor<CCheckbox>(make("CCheckbox", "c" + std::to_string(i), root));
            // An unchecked box would make DirectCall skip its toggle, while the cost would still
            // be divided by all 100 actions.
            box->SetCheckedSilently(true);
            boxes.push_back(box);
            widgets.push_back(CastByClassDescriptor<CWidget>(make("CWidget", "w" + std::to_string(i), root)));
        }
        // Runs from 300 to 998, which makes 699 widgets; with the 300 objects above and the owner
        // that is 1,000.
        for (int i = 3 * kActions; i < kObjects - 1; ++i)
            make("CWidget", "o" + std::to_string(i), root);
        owner = make("CBenchClickOwner", "Owner", root);
        const HierarchyObjectPtr list = make("CHierarchyObject", "OnClick", owner);
        for (int i = 0; i < kActions; ++i) {
            auto action = CastByClassDescriptor<CToggleButtonAction>(
                make("CToggleButtonAction", "Toggle" + std::to_string(i), list));
            action->m_Button = buttons[size_t(i)];
            auto checked = CastByClassDescriptor<CIsCheckboxCheckedCondition>(
                make("CIsCheckboxCheckedCondition", "Conditions_checked", action));
            checked->m_Checkbox = boxes[size_t(i)];
            auto active = CastByClassDescriptor<CIsActiveCondition>(
                make("CIsActiveCondition", "Conditions_active", action));
            active->m_Target = widgets[size_t(i)];
        }
    }
};

// Built on the first call, so the classes must be registered before it. Each benchmark calls it
// ahead of its timed loop, which keeps the building out of the measurement. All of them share the
// one map, so the buttons keep their state from one benchmark to the next.
SClickMap& Map()
{
    static SClickMap map;
    return map;
}

void FireList(benchmark::State& state)
{
    SClickMap& map = Map();
    for (auto _ : state)
        benchmark::DoNotOptimize(map.owner->FireEvent("OnClick"));
    // Rate and invert together give seconds per action: 1,000 iterations in 0.002 s are 100,000
    // actions, or 2e-8 s each, which the reporter's 1e-9 scale turns into 20 ns.
    state.counters["ns_per_action"] = benchmark::Counter(
        double(state.iterations()) * kActions, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void DirectCall(benchmark::State& state)
{
    SClickMap& map = Map();
    for (auto _ : state) {
        bool any = false;
        for (int i = 0; i < kActions; ++i) {
            if (!map.boxes[size_t(i)]->IsChecked() || !map.widgets[size_t(i)]->IsInputEnabled())
                continue;
            CToggleButton& button = *map.buttons[size_t(i)];
            // The state flips on every pass, so the average covers pressing in as well as pressing
            // out.
            button.IsToggled() ? button.PressOut() : button.PressIn();
            any = true;
        }
        benchmark::DoNotOptimize(any);
    }
    state.counters["ns_per_action"] = benchmark::Counter(
        double(state.iterations()) * kActions, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ProbeList(benchmark::State& state)
{
    SClickMap& map = Map();
    // The mode is set outside the objects and outlasts this function unless it is turned off after
    // the loop; left on, it would still hold for whatever fires a list next.
    SetHintProbeMode(true);
    bool hit = false;
    for (auto _ : state) {
        // Runs before every probe and inside the timing, so its cost is part of the figure per
        // check.
        ClearStaticMap();
        map.owner->FireEvent("OnClick");
        // Once true it stays true, so a hit in a single iteration is enough to fail the benchmark.
        hit = hit || IsHintProbeHit();
    }
    SetHintProbeMode(false);
    if (hit)
        state.SkipWithError("a toggle action is no probe hit");
    state.counters["ns_per_action"] = benchmark::Counter(
        double(state.iterations()) * kActions, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The probe's work: both condition tests of every action, nothing executed.
void DirectProbe(benchmark::State& state)
{
    SClickMap& map = Map();
    for (auto _ : state) {
        int passing = 0;
        // Each passing pair of tests adds 1; the sum exists to give the tests a used result.
        for (int i = 0; i < kActions; ++i)
            passing += map.boxes[size_t(i)]->IsChecked() && map.widgets[size_t(i)]->IsInputEnabled();
        benchmark::DoNotOptimize(passing);
    }
    state.counters["ns_per_action"] = benchmark::Counter(
        double(state.iterations()) * kActions, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The function names become the keys main looks up in the reporter.
BENCHMARK(FireList);
BENCHMARK(DirectCall);
BENCHMARK(ProbeList);
BENCHMARK(DirectProbe);

} // namespace

int main(int argc, char** argv)
{
    RegisterEngineClasses();
    // The map creates this class by name, so it is brought in along with the engine's classes,
    // before reflection is initialized.
    CBenchClickOwner::GetStaticClass();
    InitializeReflection();
    TovikBench::CounterSummary reporter("ns_per_action", 1e-9);
    TovikBench::RunRepeated(argc, argv, reporter);
    const double fire = reporter.values["FireList"];
    const double direct = reporter.values["DirectCall"];
    const double probe = reporter.values["ProbeList"];
    const double directProbe = reporter.values["DirectProbe"];
    // The line needs all four figures, so a run filtered to some of the benchmarks prints no
    // summary; the test also keeps zero out of the divisions.
    if (fire > 0 && direct > 0 && probe > 0 && directProbe > 0) {
        std::printf(
            "logic_fire: %d actions x 2 conditions on %d objects; per action fired %.1f ns, direct call "
            "%.1f ns, ratio %.2f (goal 5); per probe-mode check %.1f ns, direct check %.1f ns, ratio %.2f\n",
            kActions, kObjects, fire, direct, fire / direct, probe, directProbe, probe / directProbe);
    }
    // The map is a function static that outlives main's body, so its hierarchy is shut down here
    // explicitly, ahead of static destruction.
    Map().hierarchy->Shutdown();
    return 0;
}
