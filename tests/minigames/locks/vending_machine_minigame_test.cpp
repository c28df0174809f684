// The vending machine minigame played through the real input routing: the arrow buttons send "left" and
// "right" to their shelves, a slid shelf moves its two neighbours by the shifts, the pointer follows the
// current slot, and the code "Sequence" finishes the game; slots wrap round; any other text moves only the
// neighbours; a shelf of ten or more slots writes two digits; "reset" and "launch" reach every shelf; a
// skip selects the slots of "Sequence" and finishes; a save in the middle loads into the same board.
#include "../kit/minigame_kit.h"

#include "minigames/locks/vending_machine_minigame.h"
#include "support/map_xml.h"
#include "widgets/button.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kVending = 125;

std::string Send(const std::string& name, int id, const std::string& target, const std::string& value)
{
    return Object(name, "CSendValueAction", Guid(kVending, id),
                  Property("Target", target) + Property("Value", value));
}

// Shelf n (identifiers from 100 + 100 n) with its slots side by side, its pointer above the middle slot and
// its left and right arrow buttons at the ends.
std::string Shelf(int n, int slots)
{
    const int base = 100 + 100 * n;
    const std::string shelf = Guid(kVending, base);
    std::string children;
    for (int s = 0; s < slots; ++s) {
        const int x = 160 + 52 * s;
        children += Object(
            "Slot" + std::to_string(s), "CWidget", Guid(kVending, base + 1 + 3 * s),
            Property("No Input", "1"),
            Object("Normal", "CPanel", Guid(kVending, base + 2 + 3 * s),
                   SquareAt(x, 0, 48) + Property("Texture Name", "slot.png") + Property("No Input", "1")) +
                Object("Selected", "CPanel", Guid(kVending, base + 3 + 3 * s),
                       SquareAt(x, 0, 48) + Property("Texture Name", "slot_lit.png") +
                           Property("Color", "1:1:1:0") + Property("No Input", "1")));
    }
    children += Object("Pointer", "CPanel", Guid(kVending, base + 90),
                       SquareAt(0, -40, 24) + Property("No Input", "1"));
    return Object("Shelf" + std::to_string(n), "CVendingMachineShelf", shelf,
                  Property("Position", "0:" + std::to_string(120 + 120 * n)) + Property("No Input", "1"),
                  children +
                      Object("Left", "CButton", Guid(kVending, base + 91), SquareAt(80, 0, 60),
                             Send("OnClick_Send", base + 92, shelf, "left")) +
                      Object("Right", "CButton", Guid(kVending, base + 93), SquareAt(900, 0, 60),
                             Send("OnClick_Send", base + 94, shelf, "right")));
}

// Shelves of the slot counts under a machine of the code; the "launch" and "reset" buttons below.
std::string MachineMap(const std::vector<int>& slots, const std::string& sequence)
{
    const std::string game = Guid(kVending, 2);
    std::string shelves;
    for (size_t n = 0; n < slots.size(); ++n)
        shelves += Shelf(int(n), slots[n]);
    return Map(Object("Board", "CHierarchyRoot", Guid(kVending, 1), "",
                      Object("Game", "CVendingMachineMinigame", game, Property("Sequence", sequence),
                             shelves +
                                 Object("Launch", "CButton", Guid(kVending, 10), SquareAt(300, 700, 60),
                                        Send("OnClick_Send", 11, game, "launch")) +
                                 Object("Reset", "CButton", Guid(kVending, 12), SquareAt(500, 700, 60),
                                        Send("OnClick_Send", 13, game, "reset")) +
                                 EventLogs(kVending, 3, {"OnFinished", "OnSkipped", "On Slide"}))));
}

} // namespace

class VendingMachineTest : public MinigameKit {
protected:
    std::shared_ptr<CVendingMachineMinigame> game;

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CVendingMachineMinigame>("Board.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::shared_ptr<CVendingMachineShelf> Shelf(int n) const
    {
        return Find<CVendingMachineShelf>("Board.Game.Shelf" + std::to_string(n));
    }
    void Slide(int n, bool right)
    {
        Tap(Find<CButton>("Board.Game.Shelf" + std::to_string(n) + (right ? ".Right" : ".Left")));
    }
    std::shared_ptr<CWidget> Part(int shelf, int slot, const char* part) const
    {
        return Find<CWidget>("Board.Game.Shelf" + std::to_string(shelf) + ".Slot" + std::to_string(slot) +
                             "." + part);
    }
};

TEST_F(VendingMachineTest, SlidesMoveTheNeighboursAndTheCodeOfTheSequenceFinishes)
{
    Open(MachineMap({5, 5, 5, 5}, "1430"));
    EXPECT_EQ(game->GetShelfCount(), 4u);
    EXPECT_EQ(game->GetCode(), "2222");
    Slide(1, true); // shelf 0 by -1, shelf 1 by +1, shelf 2 by +2
    EXPECT_EQ(game->GetCode(), "1342");
    EXPECT_FLOAT_EQ(Shelf(1)->GetPointer()->GetPosition().x, Part(1, 3, "Selected")->GetPosition().x);
    Frames(60);
    EXPECT_FLOAT_EQ(Part(1, 3, "Selected")->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(Part(1, 3, "Normal")->GetColor().a, 0.0f);
    EXPECT_FALSE(game->IsFinished());
    Slide(2, false);
    EXPECT_EQ(game->GetCode(), "1430");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("On Slide"), 2);
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    Slide(0, true); // finished: no more slides
    EXPECT_EQ(game->GetCode(), "1430");
}

TEST_F(VendingMachineTest, SlotsWrapRoundAndTheEndShelvesMoveOnlyTheirOneNeighbour)
{
    Open(MachineMap({3, 3, 3}, "9999"));
    EXPECT_EQ(game->GetCode(), "111");
    Slide(0, false); // shelf 1 by -2: from 1 round to 2
    EXPECT_EQ(game->GetCode(), "021");
    Slide(0, false); // shelf 0 from 0 round to its last slot
    EXPECT_EQ(game->GetCode(), "201");
    Slide(0, true); // shelf 0 from its last slot round to 0, shelf 1 by +2
    EXPECT_EQ(game->GetCode(), "021");
    Slide(2, true); // the last shelf moves only the one before it, by -1
    EXPECT_EQ(game->GetCode(), "012");
}

TEST_F(VendingMachineTest, AnotherTextMovesOnlyTheNeighboursAsALeftSlideWould)
{
    Open(MachineMap({5, 5, 5}, "0000"));
    Shelf(1)->ReceiveCustomValue("up");
    EXPECT_EQ(game->GetCode(), "320");
    EXPECT_EQ(Raised("On Slide"), 1);
}

TEST_F(VendingMachineTest, TheCodeJoinsTheShelvesSlotsInDecimal)
{
    Open(MachineMap({5, 12, 3}, "0000"));
    EXPECT_EQ(game->GetCode(), "261");
    Slide(2, true); // shelf 1 by -1
    EXPECT_EQ(game->GetCode(), "252");
    Open(MachineMap({5, 5, 5, 5}, "0000"));
    EXPECT_EQ(game->GetCode(), "2222");
}

TEST_F(VendingMachineTest, ResetAndLaunchReachEveryShelf)
{
    Open(MachineMap({5, 5}, "0000"));
    Slide(0, true);
    EXPECT_EQ(game->GetCode(), "34");
    Tap(Find<CButton>("Board.Game.Reset"));
    EXPECT_EQ(game->GetCode(), "22");
    Frames(60);
    EXPECT_FLOAT_EQ(Part(0, 2, "Selected")->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(Part(0, 3, "Selected")->GetColor().a, 0.0f);
    Part(1, 2, "Selected")->SetColor(color{1.0f, 1.0f, 1.0f, 0.0f});
    Tap(Find<CButton>("Board.Game.Launch"));
    Frames(60);
    EXPECT_FLOAT_EQ(Part(1, 2, "Selected")->GetColor().a, 1.0f);
}

TEST_F(VendingMachineTest, ASkipSelectsTheSlotsOfTheSequenceAndFinishes)
{
    Open(MachineMap({5, 5, 5}, "0000"));
    Slide(1, true);
    ExpectSolvedAfterSkip(game, [this] { return game->GetCode() == "000"; });
}

TEST_F(VendingMachineTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Open(MachineMap({5, 5, 5, 5}, "1430"));
    Tap(Find<CButton>("Board.Game.Launch"));
    Slide(1, true);
    Frames(60);
    ExpectBoardSurvivesSaveAndLoad([this] { return game->GetCode(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Slide(2, false);
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
