// The battery minigame played as the inventory plays it (items used on the links' item boxes; the game
// itself takes no input): a link adds up its items' tag values, tints its boxes, shows the sum and switches
// on with every box filled at its required value, and the game finishes when every link is on; taking an
// item out switches a link off again; a skip only finishes; a save in the middle loads into the same board.
// The item tag reader is checked over a table of tags.
#include "../kit/minigame_kit.h"

#include "game/items/item.h"
#include "game/items/item_box.h"
#include "minigames/locks/battery_minigame.h"
#include "scenario/scenario.h"
#include "support/map_xml.h"
#include "widgets/label_variants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kBattery = 64;

std::string BatteryCell(const std::string& name, int id, const std::string& tag)
{
    return Object(name, "CItem", Guid(kBattery, id), Property("Tag", tag));
}

std::string BatterySocket(const std::string& name, int id, int x, int y)
{
    return Object(name, "CItemBox", Guid(kBattery, id),
                  SquareAt(x, y, 60) + Property("Item Pattern Name", "Cell"));
}

std::string BatteryScenario(const std::string& name, int id)
{
    return Object(name, "CScenario", Guid(kBattery, id),
                  Property("Forced scenario time", "0.05") + Property("Force scenario time", "1"));
}

// Link L (required 10) over sockets B1-B4 with its label and its on and off scenarios, and link M (required
// 4) over sockets C1 and C2 only. Cells: red 3, green 2, blue 0, white 5, and a plain 4 (a tag of one part).
std::string BatteryMap()
{
    std::string link = Object(
        "L", "CBatteryLink", Guid(kBattery, 10),
        SquareAt(200, 100) + Property("Required Val", "10") + Property("Item Box1", Guid(kBattery, 20)) +
            Property("Item Box2", Guid(kBattery, 21)) + Property("Item Box3", Guid(kBattery, 22)) +
            Property("Item Box4", Guid(kBattery, 23)) + Property("Label", Guid(kBattery, 30)) +
            Property("On Scenario", Guid(kBattery, 31)) + Property("Off Scenario", Guid(kBattery, 32)));
    std::string second =
        Object("M", "CBatteryLink", Guid(kBattery, 11),
               SquareAt(600, 100) + Property("Required Val", "4") +
                   Property("Item Box1", Guid(kBattery, 24)) + Property("Item Box3", Guid(kBattery, 25)));
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kBattery, 1), "",
        Object("Game", "CBatteryMinigame", Guid(kBattery, 2), "",
               link + second + BatterySocket("B1", 20, 100, 300) + BatterySocket("B2", 21, 200, 300) +
                   BatterySocket("B3", 22, 300, 300) + BatterySocket("B4", 23, 400, 300) +
                   BatterySocket("C1", 24, 600, 300) + BatterySocket("C2", 25, 700, 300) +
                   Object("Sum", "CLabel", Guid(kBattery, 30), SquareAt(200, 200)) +
                   BatteryScenario("Lit", 31) + BatteryScenario("Dark", 32) +
                   BatteryCell("Cell_Red", 40, "3:255:0:0") + BatteryCell("Cell_Green", 41, "2:0:255:0") +
                   BatteryCell("Cell_Blue", 42, "0:0:0:255") +
                   BatteryCell("Cell_White", 43, "5:255:255:255") + BatteryCell("Cell_Plain", 44, "4") +
                   BatteryCell("Cell_Four", 45, "4:0x80:0:0") +
                   EventLogs(kBattery, 3, {"OnFinished", "OnSkipped"})) +
            EventLogs(kBattery, 50, {"OnPlay"})));
}

} // namespace

TEST(BatteryTagTest, TheTagGivesAValueAndATint)
{
    struct Case {
        const char* tag;
        int value;
        float r, g, b;
    } cases[] = {
        {"3:255:0:0", 3, 1, 0, 0},
        {"5", 0, 1, 1, 1},                                     // fewer than four parts
        {"1:2:3", 0, 1, 1, 1},                                 //
        {"", 0, 1, 1, 1},                                      //
        {"A:10:20:30", 0, 10 / 255.f, 20 / 255.f, 30 / 255.f}, // a letter is no number
        {"0x10:0xff:0:0x80", 16, 1, 0, 128 / 255.f},           // hexadecimal after "0x"
        {"7::128:", 7, 1, 128 / 255.f, 1},                     // empty parts kept, their values left
        {"1:2:3:4:5", 1, 2 / 255.f, 3 / 255.f, 4 / 255.f},     // further parts ignored
        {"-4: 51:x:0", -4, 51 / 255.f, 1, 0},
        {"99999999999:0:0:0", 0, 0, 0, 0}, // out of the int range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        int32_t value = -1;
        color tint;
        ReadBatteryItemTag(c.tag, value, tint);
        EXPECT_EQ(value, c.value);
        EXPECT_NEAR(tint.r, c.r, 1e-6);
        EXPECT_NEAR(tint.g, c.g, 1e-6);
        EXPECT_NEAR(tint.b, c.b, 1e-6);
        EXPECT_EQ(tint.a, 1.0f);
    }
}

class BatteryTest : public MinigameKit {
protected:
    std::shared_ptr<CBatteryMinigame> game;
    std::shared_ptr<CBatteryLink> l, m;
    std::shared_ptr<CLabel> label;

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CBatteryMinigame>("Board.Game");
        l = Find<CBatteryLink>("Board.Game.L");
        m = Find<CBatteryLink>("Board.Game.M");
        label = Find<CLabel>("Board.Game.Sum");
        ASSERT_TRUE(game && l && m && label);
        Start(game);
    }
    std::shared_ptr<CScenario> Scenario(const std::string& name)
    {
        return Find<CScenario>("Board.Game." + name);
    }
    std::shared_ptr<CItemBox> Box(const std::string& name) { return Find<CItemBox>("Board.Game." + name); }
    // The inventory's use of a cell on a socket, then a frame.
    void Put(const std::string& cell, const std::string& box)
    {
        auto item = Find<CItem>("Board.Game." + cell);
        ASSERT_TRUE(item && Box(box));
        Box(box)->UseOnObject(item);
        ASSERT_EQ(Box(box)->GetInsertedItem(), item);
        Frame();
    }
    // "L10:1 M0:0": each link's sum and state.
    std::string Board() const
    {
        return "L" + std::to_string(l->m_Sum) + ":" + (l->m_On ? "1" : "0") + " M" +
               std::to_string(m->m_Sum) + ":" + (m->m_On ? "1" : "0");
    }
};

TEST_F(BatteryTest, CellsThatMakeEveryLinksSumFinishTheGame)
{
    Open(BatteryMap());
    Put("Cell_Red", "B1");
    Put("Cell_Green", "B2");
    Put("Cell_White", "B4");
    EXPECT_EQ(Board(), "L10:0 M0:0"); // the sum, with a box still empty
    EXPECT_EQ(label->GetText(), "10");
    Put("Cell_Blue", "B3");
    EXPECT_EQ(Board(), "L10:1 M0:0");
    EXPECT_TRUE(Scenario("Lit")->IsPlaying());
    EXPECT_FALSE(Scenario("Dark")->IsPlaying());
    EXPECT_EQ(Box("B1")->GetColor(), (color{1, 0, 0, 1}));
    EXPECT_EQ(Box("B2")->GetColor(), (color{0, 1, 0, 1}));
    EXPECT_EQ(Box("B3")->GetColor(), (color{0, 0, 1, 1}));
    EXPECT_EQ(Box("B4")->GetColor(), (color{1, 1, 1, 1}));
    Put("Cell_Plain", "C1"); // a tag of one part adds 0
    EXPECT_EQ(Board(), "L10:1 M0:0");
    EXPECT_EQ(Box("C1")->GetColor(), (color{1, 1, 1, 1}));
    EXPECT_FALSE(game->IsFinished());
    Put("Cell_Four", "C2");
    EXPECT_EQ(Board(), "L10:1 M4:1");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(BatteryTest, TakingACellOutSwitchesTheLinkOffAndWhitensItsBox)
{
    Open(BatteryMap());
    for (auto [cell, box] :
         {std::pair{"Cell_Red", "B1"}, {"Cell_Green", "B2"}, {"Cell_Blue", "B3"}, {"Cell_White", "B4"}})
        Put(cell, box);
    ASSERT_TRUE(l->m_On);
    Box("B1")->m_InsertedItem = reference_ptr<CItem>(); // the item taken back into the inventory
    Frame();
    EXPECT_EQ(Board(), "L7:0 M0:0");
    EXPECT_EQ(label->GetText(), "7");
    EXPECT_EQ(Box("B1")->GetColor(), (color{1, 1, 1, 1}));
    EXPECT_TRUE(Scenario("Dark")->IsPlaying());
}

TEST_F(BatteryTest, ASkipOnlyFinishes)
{
    Open(BatteryMap());
    Put("Cell_Red", "B1");
    ExpectSolvedAfterSkip(game, [this] { return Board() == "L3:0 M0:0"; });
}

TEST_F(BatteryTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Open(BatteryMap());
    Put("Cell_Red", "B1");
    Put("Cell_Green", "B2");
    Put("Cell_White", "B4");
    Put("Cell_Blue", "B3");
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(Box("B3")->GetColor(), (color{0, 0, 1, 1}));
    EXPECT_FALSE(game->IsFinished());
    Put("Cell_Plain", "C1");
    Put("Cell_Four", "C2");
    EXPECT_EQ(Board(), "L10:1 M4:1");
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
