// Every board of the demo's "Puzzles" page, one field at a time at its extremes: each numeric field of each
// object of the board (the counts, steps, states, speeds and times the games read, and the sizes and
// angles of their pieces) is set to the largest value its type holds, to 0, to -1 and, for a
// floating-point field, to not a number, in the map as it is read. The board is then loaded through the map
// loader, started and run a few frames with a press, a drag and a release over its middle. A watchdog ends
// the process when one run stops making progress, naming the map, the board, the field and its value: a
// hang fails the case as a crash does. One case a board, so that no case runs long.
#include "page_boards.h"
#include "title_board.h"

#include "../../fuzz/puzzle_boards.h"

#include "core/stream_memory.h"
#include "hierarchy/hierarchy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace TitleTest {
namespace page_board_extremes {

using namespace Tovik;
using namespace TovikPuzzleBoards;

// A run that gives no sign of progress for this long is a hang.
constexpr int kWatchdogSeconds = 10;
constexpr int kFrames = 6;

// A board of many objects is split into parts of about this many objects' runs, so that no case runs long.
constexpr size_t kObjectsAPart = 50;

const std::vector<SPageBoard>& PageBoards()
{
    static const auto* boards = new std::vector<SPageBoard>(ListPageBoards(kObjectsAPart));
    return *boards;
}

// One run: a field of one object of the board (by its place among the board's objects in map order) set
// to a value.
struct SRun {
    size_t object;
    std::string name;
    std::string field;
    std::string value;
};

class PageBoardExtremesTest : public TitleBoardTest, public ::testing::WithParamInterface<size_t> {
protected:
    const SPageBoard& Board() const { return PageBoards()[GetParam()]; }

    // The runs of the board: each numeric field (switches left out) of each of its objects, at each
    // extreme its type has.
    std::vector<SRun> Runs(const std::string& text) const
    {
        std::vector<SRun> runs;
        std::shared_ptr<IXMLNode> document = ParseMap(text, PageMaps()[Board().map].name);
        std::shared_ptr<IXMLNode> root = document ? document->FindChild("OBJECT") : nullptr;
        if (!root)
            return runs;
        std::vector<std::shared_ptr<IXMLNode>> objects;
        CollectObjects(root, objects);
        for (size_t at = 0; at < objects.size(); ++at) {
            std::shared_ptr<CClassTypeInfo> cls = FindClassByName(objects[at]->GetAttribute("CLASSNAME"));
            for (unsigned i = 0; cls && i < cls->GetFieldCount(); ++i) {
                const std::shared_ptr<CClassField>& field = cls->GetField(i);
                if (!field || !IsNumeric(*field) || field->GetTypeCode() == TYPE_BOOL)
                    continue;
                for (int which = 0; which < kTableExtremes; ++which) {
                    const std::string value = ExtremeText(*field, which);
                    if (!value.empty())
                        runs.push_back({at, objects[at]->GetAttribute("NAME"), field->GetFullName(), value});
                }
            }
        }
        return runs;
    }

    void Play(const std::string& text, const SRun& run)
    {
        const std::string& mapName = PageMaps()[Board().map].name;
        std::shared_ptr<IXMLNode> document = ParseMap(text, mapName);
        std::shared_ptr<IXMLNode> root = document ? document->FindChild("OBJECT") : nullptr;
        ASSERT_TRUE(root);
        std::vector<std::shared_ptr<IXMLNode>> objects;
        CollectObjects(root, objects);
        ASSERT_LT(run.object, objects.size());
        SetProperty(objects[run.object], run.field, run.value);
        CWatchdog::Get().Watch(Board().name + ", '" + run.name + "' \"" + run.field + "\" " + run.value);
        std::srand(1);
        Close();
        map = CHierarchy::Create(false);
        map->LoadXmlDocument(document, true, mapName);
        CWatchdog::Get().Beat(-1);
        map->Activate();
        StartGames(map->GetRoot());
        auto low = GameTest::LowLevelInput();
        const vec2 middle{512.0f, 384.0f}, aside{600.0f, 450.0f};
        for (int frame = 0; frame < kFrames; ++frame) {
            CWatchdog::Get().Beat(frame);
            if (low && frame == 1)
                low->OnMouseButtonDown(middle, 0, 0);
            if (low && frame == 2)
                low->OnMouseMove(aside, 0);
            if (low && frame == 3)
                low->OnMouseButtonUp(aside, 0, 0);
            Frame(1.0f / 30.0f);
        }
        Close();
        CWatchdog::Get().Stop();
    }
};

TEST_P(PageBoardExtremesTest, NoFieldAtItsExtremesHangsOrBreaksTheBoard)
{
    CWatchdog::Get().Start(kWatchdogSeconds);
    const std::string text = BoardText(Board());
    ASSERT_FALSE(text.empty()) << Board().name;
    const std::vector<SRun> all = Runs(text);
    std::vector<SRun> runs;
    for (size_t i = Board().part; i < all.size(); i += Board().parts)
        runs.push_back(all[i]);
    for (const SRun& run : runs) {
        SCOPED_TRACE("'" + run.name + "' \"" + run.field + "\" " + run.value);
        ASSERT_NO_FATAL_FAILURE(Play(text, run));
    }
    RecordProperty("runs", int(runs.size()));
}

INSTANTIATE_TEST_SUITE_P(EveryPageBoard, PageBoardExtremesTest,
                         ::testing::Range(size_t(0), PageBoards().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return PageBoardCaseName(PageBoards()[info.param].name);
                         });

} // namespace page_board_extremes
} // namespace TitleTest
