// The writes of the game's saves in the demo, through its real shell and clock (its draws reaching no
// rasteriser): the files written and their bytes in a minute of play that changes nothing the save keeps
// (the inventory bar brought up under the pointer and left, the tree's remark clicked, idle among the
// garden's animations), then in the seconds after each of the first walkthrough steps (the rusty key picked
// up, the shed door opened with it), beside the steps taken. Goals: no write in the quiet minute, and each
// step written by one save (the pack, the progress file and the player files: 7 files).
#include "bench_demo.h"

#include "core/zull.h"
#include "game/items/inventory.h"
#include "game/items/inventory_slot.h"
#include "game/items/item.h"
#include "game/scene/active_element.h"
#include "hierarchy/hierarchy.h"
#include "platform/d3d9/d3d9.h"
#include "platform/durable_file.h"
#include "platform/platform_files.h"
#include "platform/win32/win32_window.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "reflection/cast.h"
#include "support/counting_durable_layer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

using namespace Tovik;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

class DemoRun : public TovikBench::PacedDemoRun {
public:
    using PacedDemoRun::PacedDemoRun;
    // An object of the garden's location by its path below the location.
    template <class T> std::shared_ptr<T> InGarden(const std::string& path) const
    {
        std::shared_ptr<CProject> project = Game().GetProject();
        HierarchyObjectPtr story = project ? project->FindChild("Story") : nullptr;
        auto node = CastByClassDescriptor<CProject_Hierarchy>(story ? story->FindChild("Garden") : nullptr);
        std::shared_ptr<CHierarchy> map = node ? project->GetNodeHierarchy(node) : nullptr;
        return map ? CastByClassDescriptor<T>(
                         map->FindObjectByPathNoCase("Garden.GardenScene.Garden." + path))
                   : nullptr;
    }
    std::shared_ptr<CItem> GardenItem(const std::string& name) const
    {
        return InGarden<CItem>("Items." + name);
    }
    // The item taken out of its slot of the bar, carried to the point and used there.
    bool Use(const std::shared_ptr<CItem>& item, int x, int y)
    {
        std::shared_ptr<CInventory> bar = CInventory::GetInstance();
        std::shared_ptr<CInventorySlot> slot = bar && item ? bar->FindSlotOf(item) : nullptr;
        if (!slot)
            return false;
        Move(int(slot->GetWorldPosition().x), 740);
        RunFor(0.8);
        // The slot's place once the bar has slid up under the pointer.
        const vec2 at = slot->GetWorldPosition();
        Click(int(at.x), int(at.y));
        RunFor(0.1);
        for (int step = 1; step <= 10; ++step)
            Move(int(at.x) + (x - int(at.x)) * step / 10, int(at.y) + (y - int(at.y)) * step / 10);
        Click(x, y);
        return true;
    }
};

struct SCount {
    int files = 0;
    std::size_t bytes = 0;
};

SCount Since(const TovikTest::CountingDurableLayer& layer, const SCount& before)
{
    return {layer.files - before.files, layer.bytes - before.bytes};
}

SCount Now(const TovikTest::CountingDurableLayer& layer)
{
    return {layer.files, layer.bytes};
}

int Demo()
{
    const std::string demo = GetExecutableDirectory() + "/../demo";
    const std::string made = TovikBench::MakeDemoScratch("tovik-bench-save-writes-", demo);
    if (made.empty())
        return 1;
    const fs::path scratch = made;
    int status = 1;
    {
        DemoRun run(demo);
        TovikTest::CountingDurableLayer counting(GetDurableFileLayer());
        if (run.StartUndrawn() && run.RunUntil("MainMenu", 30.0)) {
            run.RunFor(1.0);
            run.Click(712 + 120, 300 + 40); // Start: a new game, into the garden
            if (run.RunUntil("Garden", 20.0)) {
                run.RunFor(6.0);
                std::shared_ptr<CProject> project = run.Game().GetProject();
                project->WaitForSaveJob();
                SetDurableFileLayer(&counting);

                // A minute of play that changes nothing the save keeps.
                const SCount start = Now(counting);
                const auto minuteEnd = Clock::now() + std::chrono::seconds(60);
                int hovers = 0, remarks = 0;
                while (Clock::now() < minuteEnd) {
                    run.Move(480, 740);
                    run.RunFor(1.5);
                    run.Move(500, 300);
                    run.RunFor(1.5);
                    ++hovers;
                    run.Click(200, 380);
                    ++remarks;
                    run.RunFor(6.9);
                }
                project->WaitForSaveJob();
                const SCount quiet = Since(counting, start);
                std::printf(
                    "demo, the garden: a minute of play (%d hovers over the bar, %d remarks clicked, idle "
                    "between): %d files written, %zu bytes (goal none)\n",
                    hovers, remarks, quiet.files, quiet.bytes);

                // The first steps of the walkthrough, each followed by the seconds of its save.
                int steps = 0, stepFiles = 0;
                std::size_t stepBytes = 0;
                auto step = [&](const char* what, auto&& play) {
                    const SCount before = Now(counting);
                    if (!play())
                        return false;
                    run.RunFor(3.0);
                    project->WaitForSaveJob();
                    const SCount after = Since(counting, before);
                    ++steps;
                    stepFiles += after.files;
                    stepBytes += after.bytes;
                    std::printf("demo, the garden: step \"%s\": %d files written, %zu bytes\n", what,
                                after.files, after.bytes);
                    return true;
                };
                const bool played =
                    step("the rusty key picked up",
                         [&] {
                             run.Click(250, 690);
                             run.RunFor(0.6);
                             run.Click(512, 300); // the new-object window
                             run.RunFor(2.3);
                             return run.GardenItem("RustyKey") &&
                                    run.GardenItem("RustyKey")->GetObjectState() == CItem::kStateInInventory;
                         }) &&
                    step("the hint button's tutorial answered",
                         [&] {
                             run.Click(904, 48);
                             run.RunFor(4.0);
                             return true;
                         }) &&
                    step("the shed door opened with the key", [&] {
                        if (!run.Use(run.GardenItem("RustyKey"), 400, 520))
                            return false;
                        run.RunFor(0.5);
                        auto door = run.InGarden<CActiveElement>("Shed.Door");
                        return door && door->GetCurrentState() == "Open";
                    });
                SetDurableFileLayer(nullptr);
                if (played) {
                    std::printf(
                        "demo, the garden: %d steps taken, %d files written for them (%.1f a step), %zu "
                        "bytes (%.0f a step)\n",
                        steps, stepFiles, double(stepFiles) / steps, stepBytes, double(stepBytes) / steps);
                    status = 0;
                } else {
                    std::printf("demo: the walkthrough's steps could not be played\n");
                }
            }
        }
        SetDurableFileLayer(nullptr);
    }
    fs::remove_all(scratch);
    return status;
}

} // namespace

int main()
{
    TovikBench::UseHeadlessDrivers();
    return TovikBench::InProcess(Demo) ? 0 : 1;
}
