// The hit test over a board of 1,600 pieces (a minigame with a grid of panels), running beside the same
// board finished: a finished game refuses every hit below it in its own hit test, asking only itself, so a
// pick over the finished board costs what one over the running board does (goal: at most 1.1x), and no frame
// walks the board for it. Prints the median time of a round of picks over each and their ratio.
#include "core/stream_memory.h"
#include "core/xml.h"
#include "engine/register_classes.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/base_minigame.h"

#include "bench_runs.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace Tovik;

namespace {

constexpr int kSide = 40;
constexpr int kPickRounds = 25;

std::string Guid(int n)
{
    return "7240:1:1:0:0:0:0:0:0:" + std::to_string(n / 250) + ":" + std::to_string(n % 250 + 1);
}

// The board: a game over the whole screen holding kSide x kSide panels of 20 x 20, 25 apart.
std::string MapText(bool finished)
{
    std::string text = "<HIERARCHY><OBJECT NAME=\"Root\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + Guid(1) +
                       "\"><OBJECT NAME=\"Game\" CLASSNAME=\"CBaseMinigame\" GUID=\"" + Guid(2) +
                       "\"><SCHEMA><PROPERTY NAME=\"Width\">1024</PROPERTY><PROPERTY NAME=\"Height\">768"
                       "</PROPERTY>" +
                       (finished ? "<PROPERTY NAME=\"Finished\">1</PROPERTY>" : "") + "</SCHEMA>";
    int n = 10;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            text += "<OBJECT NAME=\"P" + std::to_string(n) + "\" CLASSNAME=\"CPanel\" GUID=\"" + Guid(n) +
                    "\"><SCHEMA><PROPERTY NAME=\"Position\">" + std::to_string(12 + x * 25) + ":" +
                    std::to_string(12 + y * 18) +
                    "</PROPERTY><PROPERTY NAME=\"Width\">20</PROPERTY><PROPERTY NAME=\"Height\">15</PROPERTY>"
                    "</SCHEMA></OBJECT>",
                ++n;
    return text + "</OBJECT></OBJECT></HIERARCHY>";
}

std::shared_ptr<CHierarchy> Load(const std::string& text)
{
    auto map = CHierarchy::Create(false);
    map->LoadXmlDocument(
        LoadXml(std::make_shared<CMemoryStreamReader>(text.data(), unsigned(text.size()), "board.zullmap")),
        true);
    map->Activate();
    return map;
}

} // namespace

int main()
{
    RegisterEngineClasses();
    InitializeReflection();
    std::shared_ptr<CHierarchy> maps[2] = {Load(MapText(false)), Load(MapText(true))};
    int hits[2] = {0, 0};
    auto picks = [&](int side) {
        return [&, side] {
            const auto t0 = std::chrono::steady_clock::now();
            int found = 0;
            for (int round = 0; round < kPickRounds; ++round)
                for (int y = 0; y < kSide; ++y)
                    for (int x = 0; x < kSide; ++x)
                        found += maps[side]->PickObject(vec2{float(22 + x * 25), float(19 + y * 18)}, false)
                                     ? 1
                                     : 0;
            hits[side] = found;
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        };
    };
    constexpr int kRuns = 15;
    const std::vector<double> medians = TovikBench::InterleavedMedians(kRuns, {picks(0), picks(1)});
    const double perPick = 1e6 / double(kPickRounds * kSide * kSide);
    std::printf("board of %d pieces, %d picks a round (medians of %d rounds after a warm-up, taking turns)\n",
                kSide * kSide, kPickRounds * kSide * kSide, kRuns);
    std::printf("running: %8.3f us a pick (%d hits)  finished: %8.3f us a pick (%d hits)\n",
                medians[0] * perPick, hits[0], medians[1] * perPick, hits[1]);
    std::printf("finished beside running: ratio %.2fx (goal at most 1.1x)\n", medians[1] / medians[0]);
    for (std::shared_ptr<CHierarchy>& map : maps)
        map->Shutdown();
    // Every pick over the running board lands on a piece, none over the finished one.
    return hits[0] == kPickRounds * kSide * kSide && hits[1] == 0 ? 0 : 1;
}
