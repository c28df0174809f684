// Counts, indices and symbols out of range on the demo's own boards: each row sets one field of one object
// of a board (of the "Puzzles" page, or the story's strongbox) to a value no game can use, once in the map
// as it is read and once in a save of the board (the field changed on the live board, which is then saved
// in binary and loaded). The load must log one warning naming the map, the object and the field, with the
// value it takes instead, and the field must then hold that value. The board is then played (a tap and a
// drag round the object, and the row's own moves), saved and loaded again with no warning, played again and
// skipped. Built with the sanitizers, any overflow of the value on the way ends the run.
#include "page_boards.h"
#include "title_board.h"

#include "../../fuzz/puzzle_boards.h"

#include "game/game_fixture.h"
#include "hierarchy/hierarchy.h"
#include "minigames/boards/claw_machine_minigame.h"
#include "minigames/locks/meter_minigame.h"
#include "minigames/locks/vending_machine_minigame.h"
#include "reflection/class_field.h"
#include "reflection/type_info.h"
#include "support/log_counter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace TitleTest {
namespace page_board_field_ranges {

using namespace Tovik;
using namespace TovikPuzzleBoards;
using TovikTest::ErrorLogCounter;

class PageBoardFieldRangesTest;

struct SFieldRange {
    const char* name;
    // The board: a holder of a page map ("puzzles_dials.zullmap", "DialSafeHolder"), or a whole map of the
    // demo (holder empty).
    const char* map;
    const char* holder;
    // The object (the first of the name in the map), the field and the value set.
    const char* object;
    const char* field;
    const char* value;
    // The value the load takes instead, as the warning and the field's text give it; empty when the load
    // refuses what it read in another way, which the warning says (refused).
    const char* used;
    const char* refused;
    // The row's own moves, after the tap and the drag.
    std::function<void(PageBoardFieldRangesTest&)> moves;
    // The value as the warning names it, where that is not its text as set ("1e6" is read as 1e+06, and
    // "-1e39", beyond a float, as -inf); empty for the text itself.
    const char* said = "";
};

// Where a route puts the value: in the map as it is read, or in a save of the board.
enum class ERoute { Map, Save };

const std::vector<SFieldRange>& Rows();

// The board's text: the map with only the holder left in it, or the whole map.
std::string BoardTextOf(const SFieldRange& row)
{
    return *row.holder ? HolderBoardText(row.map, row.holder) : ReadDemoMap(row.map);
}

std::shared_ptr<IXMLNode> FindElement(const std::shared_ptr<IXMLNode>& element, const std::string& name)
{
    std::vector<std::shared_ptr<IXMLNode>> objects;
    CollectObjects(element, objects);
    for (const std::shared_ptr<IXMLNode>& object : objects)
        if (object->GetAttribute("NAME") == name)
            return object;
    return nullptr;
}

void ForEachGame(const HierarchyObjectPtr& object, const std::function<void(CBaseMinigame&)>& call)
{
    if (!object)
        return;
    if (auto game = CastByClassDescriptor<CBaseMinigame>(object))
        call(*game);
    for (unsigned i = 0; i < object->GetChildCount(); ++i)
        ForEachGame(object->GetChildObject(i), call);
}

class PageBoardFieldRangesTest : public TitleBoardTest,
                                 public ::testing::WithParamInterface<std::tuple<size_t, ERoute>> {
public:
    using MinigameTest::MinigameKit::Frames;

    const SFieldRange& Row() const { return Rows()[std::get<0>(GetParam())]; }

    template <class T> std::shared_ptr<T> Named(const std::string& name) const
    {
        return CastByClassDescriptor<T>(FindNamed(map->GetRoot(), name));
    }
    // Frames with the mouse: a press at the point, a drag round it a quarter turn at the radius, a release.
    void DragRound(const vec2& centre, float radius)
    {
        auto low = GameTest::LowLevelInput();
        ASSERT_TRUE(low);
        const auto at = [&](float phi) {
            return vec2{centre.x + radius * std::sin(phi), centre.y + radius * std::cos(phi)};
        };
        MoveTo(at(0.0f));
        low->OnMouseButtonDown(at(0.0f), 0, 0);
        Frame();
        for (int i = 1; i <= 16; ++i)
            MoveTo(at(1.5707964f * float(i) / 16.0f), 1);
        low->OnMouseButtonUp(at(1.5707964f), 0, 0);
        Frames(30);
    }

protected:
    // The board's map name: the map file's stem.
    std::string MapName() const { return MapStem(Row().map); }
    // The board opened by its name from the XML document or the binary bytes.
    void OpenNamed(const std::shared_ptr<IXMLNode>& document, const std::string& bytes = std::string())
    {
        Close();
        map = CHierarchy::Create(false);
        map->SetName(MapName());
        if (document)
            map->LoadXmlDocument(document, true, Row().map);
        else
            map->LoadBinaryStream(
                std::make_shared<CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), Row().map), true);
        ASSERT_TRUE(map->GetRoot());
    }
    // The field's text on the object of the map open now.
    std::string FieldText()
    {
        HierarchyObjectPtr object = FindNamed(map->GetRoot(), Row().object);
        std::shared_ptr<CClassField> field = object ? object->GetClass()->FindField(Row().field) : nullptr;
        std::string text;
        if (field)
            field->ToString(static_cast<CRttiClass*>(object.get()), text);
        return text;
    }
    // Opens the board with the value in it by the route, counting the warnings of the load.
    void OpenWithTheValue(ErrorLogCounter*& log, std::unique_ptr<ErrorLogCounter>& holder)
    {
        const std::string text = BoardTextOf(Row());
        ASSERT_FALSE(text.empty()) << Row().map << " " << Row().holder;
        std::shared_ptr<IXMLNode> document = ParseMap(text, Row().map);
        ASSERT_TRUE(document);
        if (std::get<1>(GetParam()) == ERoute::Map) {
            std::shared_ptr<IXMLNode> element = FindElement(document, Row().object);
            ASSERT_TRUE(element) << Row().object;
            SetProperty(element, Row().field, Row().value);
            holder = std::make_unique<ErrorLogCounter>(nullptr, LOG_WARNING);
            log = holder.get();
            OpenNamed(document);
            return;
        }
        {
            ErrorLogCounter quiet(nullptr, LOG_WARNING);
            ASSERT_NO_FATAL_FAILURE(OpenNamed(document));
            EXPECT_EQ(quiet.count({"\"" + std::string(Row().field) + "\""}), 0) << quiet.last();
        }
        HierarchyObjectPtr object = FindNamed(map->GetRoot(), Row().object);
        ASSERT_TRUE(object) << Row().object;
        std::shared_ptr<CClassField> field = object->GetClass()->FindField(Row().field);
        ASSERT_TRUE(field) << Row().field;
        ASSERT_TRUE(field->FromString(static_cast<CRttiClass*>(object.get()), Row().value, 0));
        const std::string saved = Save(MinigameTest::SaveForm::Binary);
        holder = std::make_unique<ErrorLogCounter>(nullptr, LOG_WARNING);
        log = holder.get();
        OpenNamed(nullptr, saved);
    }
    // The tap and the drag round the row's object, the row's moves, and frames.
    void Play()
    {
        map->Activate();
        StartGames(map->GetRoot());
        Frame();
        if (auto object = Named<CHierarchyObject2D>(Row().object)) {
            const vec2 centre = ScreenPositionOf(object);
            Tap(centre);
            DragRound(centre, std::fmax(20.0f, 0.4f * std::fmax(object->GetWidth(), object->GetHeight())));
        }
        if (Row().moves)
            Row().moves(*this);
        Frames(60);
    }
};

TEST_P(PageBoardFieldRangesTest, AValueOutOfRangeIsWarnedOfAndBroughtIntoRangeOrRefused)
{
    const SFieldRange& row = Row();
    ErrorLogCounter* log = nullptr;
    std::unique_ptr<ErrorLogCounter> holder;
    ASSERT_NO_FATAL_FAILURE(OpenWithTheValue(log, holder));
    const std::string named = "map '" + MapName() + "', '" + row.object + "': \"" + row.field + "\" " +
                              (*row.said ? row.said : row.value);
    const std::string said = *row.used ? "; " + std::string(row.used) + " is used" : std::string(row.refused);
    EXPECT_EQ(log->count({named, said}), 1) << log->last();
    EXPECT_EQ(log->count({"\"" + std::string(row.field) + "\""}), 1) << log->last();
    if (*row.used) {
        EXPECT_EQ(FieldText(), row.used);
    }
    ASSERT_NO_FATAL_FAILURE(Play());
    // Saved again, the board holds the value it plays with: no warning of the field.
    const std::string saved = Save(MinigameTest::SaveForm::Binary);
    holder.reset();
    {
        ErrorLogCounter again(nullptr, LOG_WARNING);
        ASSERT_NO_FATAL_FAILURE(OpenNamed(nullptr, saved));
        EXPECT_EQ(again.count({"\"" + std::string(row.field) + "\""}), 0) << again.last();
    }
    ASSERT_NO_FATAL_FAILURE(Play());
    ForEachGame(map->GetRoot(), [](CBaseMinigame& game) {
        if (game.IsActive())
            game.SkipGame();
    });
    Frames(120);
    Close();
}

const std::vector<SFieldRange>& Rows()
{
    using T = PageBoardFieldRangesTest;
    const auto claw = [](T& test) {
        if (auto game = test.Named<CAutomatMinigame>("ClawMachine"))
            for (const char* move : {"moveright", "moveright", "movedown", "moveleft", "moveup", "release"}) {
                game->ReceiveCustomValue(move);
                test.Frames(40);
            }
    };
    const auto vending = [](T& test) {
        for (const char* name : {"Shelf1", "Shelf2", "Shelf3"})
            if (auto shelf = test.Named<CVendingMachineShelf>(name)) {
                shelf->ReceiveCustomValue("left");
                shelf->ReceiveCustomValue("right");
            }
    };
    const auto meter = [](T& test) {
        for (const char* name : {"Upper", "Lower"})
            if (auto slider = test.Named<CMeterSlider>(name)) {
                slider->SlideRight();
                test.Frames(80);
                slider->SlideLeft();
                test.Frames(80);
            }
    };
    static const std::vector<SFieldRange> rows = {
        {"ClawColumnHuge", "puzzles_boards.zullmap", "ClawMachineHolder", "ClawMachine", "Claw Pos X",
         "2147483647", "2", "", claw},
        {"ClawRowMostNegative", "puzzles_boards.zullmap", "ClawMachineHolder", "ClawMachine", "Claw Pos Y",
         "-2147483648", "0", "", claw},
        {"ClawNoLines", "puzzles_boards.zullmap", "ClawMachineHolder", "ClawMachine", "Vertical Lines", "0",
         "1", "", claw},
        {"CakeStateHuge", "puzzles_title.zullmap", "CakeHolder", "Tart_a", "current state", "2147483647", "3",
         "", nullptr},
        {"CakeStateNegative", "puzzles_title.zullmap", "CakeHolder", "Tart_b", "current state", "-1", "0", "",
         nullptr},
        {"SwitchableFieldPositionHuge", "puzzles_rotating.zullmap", "SwitchableFieldsHolder", "Field1",
         "Current Position", "2147483647", "3", "", nullptr},
        {"SwitchableFieldInitialMostNegative", "puzzles_rotating.zullmap", "SwitchableFieldsHolder", "Field2",
         "Initial Object", "-2147483648", "0", "", nullptr},
        {"VendingUpShiftMostNegative", "puzzles_locks.zullmap", "VendingHolder", "Vending", "Up Shift",
         "-2147483648", "-1000", "", vending},
        {"VendingLowShiftHuge", "puzzles_locks.zullmap", "VendingHolder", "Vending", "Low Shift",
         "2147483647", "1000", "", vending},
        {"MeterLastProperStepHuge", "puzzles_locks.zullmap", "MeterHolder", "Gauge", "To Last Proper Step",
         "2147483647", "2", "", meter},
        {"MeterStepBeyondItsEnd", "puzzles_locks.zullmap", "MeterHolder", "Gauge", "Current Step",
         "2147483647", "20", "", meter},
        {"GearSolutionHuge", "puzzles_gears.zullmap", "BallPathHolder", "Gear1", "Solution 1", "2147483647",
         "127", "", nullptr},
        {"GearSettingMostNegative", "puzzles_gears.zullmap", "BallPathHolder", "Gear2",
         "gear_current_setting", "-2147483648", "232", "", nullptr},
        {"MosaicPieceColumnHuge", "puzzles_tiles.zullmap", "MosaicHolder", "MosaicPiece", "Grid X",
         "2147483647", "", "names no cell of the cross", nullptr},
        {"MosaicPieceRowMostNegative", "puzzles_tiles.zullmap", "MosaicHolder", "MosaicPiece", "Grid Y",
         "-2147483648", "", "names no cell of the cross", nullptr},
        {"DialLastSymbolMostNegative", "puzzles_dials.zullmap", "DialSafeHolder", "Dial", "LastSymbol",
         "-2147483648", "2", "", nullptr},
        {"StrongboxLastSymbolMostNegative", "garden_strongbox.zullmap", "", "Dial", "LastSymbol",
         "-2147483648", "2", "", nullptr},
        {"StrongboxLastSymbolHuge", "garden_strongbox.zullmap", "", "Dial", "LastSymbol", "2147483647", "7",
         "", nullptr},
        {"StrongboxStepHuge", "garden_strongbox.zullmap", "", "Dial", "Current Step", "2147483647", "7", "",
         nullptr},
        {"ClockworkMotorSpeedHuge", "puzzles_gears.zullmap", "ClockworkHolder", "Barrel", "Rotation Speed",
         "1e6", "62.8319", "", nullptr, "1e+06"},
        {"SeparateAreaRadiusNotANumber", "puzzles_tiles.zullmap", "SeparateHolder", "Pond", "Radius", "nan",
         "220", "", nullptr},
        {"SeparateAreaRadiusMinusInfinity", "puzzles_tiles.zullmap", "SeparateHolder", "Pond", "Radius",
         "-inf", "220", "", nullptr},
        {"SeparateAreaRadiusBeyondAFloat", "puzzles_tiles.zullmap", "SeparateHolder", "Pond", "Radius",
         "-1e39", "220", "", nullptr, "-inf"},
    };
    return rows;
}

INSTANTIATE_TEST_SUITE_P(DemoBoards, PageBoardFieldRangesTest,
                         ::testing::Combine(::testing::Range(size_t(0), Rows().size()),
                                            ::testing::Values(ERoute::Map, ERoute::Save)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, ERoute>>& info) {
                             return std::string(Rows()[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) == ERoute::Map ? "_InTheMap" : "_InASave");
                         });

} // namespace page_board_field_ranges
} // namespace TitleTest
