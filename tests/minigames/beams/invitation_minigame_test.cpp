// The invitation gears minigame played as the inventory plays it (a gear taken out of its slot and used on
// a pin): a gear goes on a pin only where it neither overlaps the gears on the other pins nor covers an
// empty pin; with every pin holding its own gear the gears spin and the game finishes. A probe of a pin
// changes nothing; every gear ends in one box however it came; no gear in the slots means no spin; the
// skip flies the gears to their places; a pause and a save in the middle keep the board.
#include "../kit/minigame_kit.h"

#include "game/items/item.h"
#include "game/items/item_box.h"
#include "minigames/beams/invitation_minigame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kInvitation = 135;

std::string InvitationGear(const std::string& name, int id, int width)
{
    return Object(name, "CInvitationGear", Guid(kInvitation, id),
                  Property("Width", std::to_string(width)) + Property("Height", std::to_string(width)));
}

std::string Pin(const std::string& name, int id, int x, int y, int valid = 0,
                const std::string& children = "")
{
    std::string props = Property("Position", std::to_string(x) + ":" + std::to_string(y)) +
                        Property("Width", "40") + Property("Height", "40") +
                        Property("Item Pattern Name", "Gear");
    if (valid)
        props += Property("Valid gear", Guid(kInvitation, valid));
    return Object(name, "CInvitationPin", Guid(kInvitation, id), props, children);
}

std::string Group(const std::string& name, int id, const std::string& children)
{
    return Object(name, "CWidget", Guid(kInvitation, id), Property("Width", "0") + Property("Height", "0"),
                  children);
}

// Left pins A (its gear 100 wide) and B (60 wide) 80 apart, so their gears just touch; right pin C (80
// wide) far off. The slots hold A's, B's and C's gears, a second gear of C's size and a gear too wide for
// A beside an empty B; one left slot is empty. With looseGears the gears lie in the game, not in slots.
std::string InvitationMap(bool looseGears = false)
{
    const std::string big = InvitationGear("GearBig", 40, 100), small = InvitationGear("GearSmall", 41, 60),
                      c = InvitationGear("GearC", 42, 80), other = InvitationGear("GearOther", 43, 80),
                      huge = InvitationGear("GearHuge", 44, 200);
    const std::string left = Group("LeftPins", 10, Pin("A", 11, 200, 300, 40) + Pin("B", 12, 280, 300, 41));
    const std::string right = Group("RightPins", 13, Pin("C", 14, 700, 300, 42));
    const std::string leftBox =
        Group("LeftBox", 20,
              Pin("Slot1", 21, 100, 600, 0, looseGears ? "" : big) +
                  Pin("Slot2", 22, 200, 600, 0, looseGears ? "" : small) + Pin("Slot3", 23, 300, 600));
    const std::string rightBox = Group("RightBox", 24,
                                       Pin("Slot4", 25, 600, 600, 0, looseGears ? "" : c) +
                                           Pin("Slot5", 26, 700, 600, 0, looseGears ? "" : other) +
                                           Pin("Slot6", 27, 800, 600, 0, looseGears ? "" : huge));
    const std::string game = Property("Left pin Group", Guid(kInvitation, 10)) +
                             Property("Right pin Group", Guid(kInvitation, 13)) +
                             Property("Left container", Guid(kInvitation, 20)) +
                             Property("Right container", Guid(kInvitation, 24)) +
                             Property("Rotation time", "1") + Property("Skip flight time", "0.3");
    return Map(
        Object("Board", "CHierarchyRoot", Guid(kInvitation, 1), "",
               Object("Game", "CInvitationMinigame", Guid(kInvitation, 2), game,
                      left + right + leftBox + rightBox + (looseGears ? big + small + c + other + huge : "") +
                          EventLogs(kInvitation, 3, {"OnFinished", "OnSkipped"}))));
}

const char* const kBoxes[] = {"A", "B", "C", "Slot1", "Slot2", "Slot3", "Slot4", "Slot5", "Slot6"};

} // namespace

class InvitationTest : public MinigameKit {
protected:
    std::shared_ptr<CInvitationMinigame> game;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(InvitationMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CInvitationMinigame>("Board.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::shared_ptr<CInvitationPin> Box(const std::string& name) const
    {
        for (const char* group : {"LeftPins", "RightPins", "LeftBox", "RightBox"})
            if (auto box = Find<CInvitationPin>(std::string("Board.Game.") + group + "." + name))
                return box;
        return nullptr;
    }
    std::shared_ptr<CItem> GearNamed(const std::string& name) const
    {
        for (const std::string box : {"Slot1", "Slot2", "Slot4", "Slot5", "Slot6"})
            if (auto gear = Find<CItem>(
                    "Board.Game." + std::string(box[4] <= '3' ? "LeftBox." : "RightBox.") + box + "." + name))
                return gear;
        return Find<CItem>("Board.Game." + name);
    }
    // The hand takes the gear out of the box that holds it (as the inventory does), then uses it on the pin.
    bool Put(const std::string& gearName, const std::string& pin)
    {
        std::shared_ptr<CItem> gear = GearNamed(gearName);
        EXPECT_TRUE(gear) << gearName;
        if (!gear)
            return false;
        for (const char* name : kBoxes)
            if (Box(name)->GetInsertedItem() == gear)
                Box(name)->m_InsertedItem.Reset();
        Box(pin)->UseOnObject(gear);
        Frame();
        return Box(pin)->GetInsertedItem() == gear;
    }
    // How many boxes of the board hold the gear.
    int Holders(const std::string& gearName) const
    {
        int holders = 0;
        for (const char* name : kBoxes)
            holders += Box(name)->GetInsertedItem() == GearNamed(gearName) ? 1 : 0;
        return holders;
    }
    // "A:GearBig B:- C:-": what each pin holds.
    std::string Board() const
    {
        std::string board;
        for (const char* name : {"A", "B", "C"}) {
            std::shared_ptr<CItem> held = Box(name)->GetInsertedItem();
            board += std::string(board.empty() ? "" : " ") + name + ":" + (held ? held->GetName() : "-");
        }
        return board;
    }
};

TEST_F(InvitationTest, EveryPinGivenItsOwnGearSpinsTheGearsAndFinishesTheGame)
{
    EXPECT_EQ(Box("Slot1")->GetInsertedItem(), GearNamed("GearBig")) << "the start fills the slots";
    EXPECT_FLOAT_EQ(game->GetReferenceGearWidth(), 200.0f);
    EXPECT_TRUE(Put("GearBig", "A"));
    EXPECT_TRUE(Put("GearSmall", "B")) << "two gears whose edges just touch";
    EXPECT_FALSE(game->IsSolved());
    EXPECT_TRUE(Put("GearC", "C"));
    EXPECT_TRUE(game->IsSolved());
    Frame();
    EXPECT_TRUE(game->IsSpinStarted());
    EXPECT_TRUE(Box("A")->GetNoInput()) << "the spinning pins take no input";
    Frames(20);
    EXPECT_GT(std::fabs(Box("A")->GetRotation()), 0.0f);
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(InvitationTest, AGearMayNotOverlapAnotherNorCoverAnEmptyPin)
{
    struct Case {
        const char* name;
        const char* first; // a gear put on B first, if any
        const char* gear;
        bool fits;
    } cases[] = {
        {"beside an empty pin, its radius short of it", nullptr, "GearBig", true},
        {"its edge touching the gear beside it", "GearSmall", "GearBig", true},
        {"a smaller gear beside the gear there", "GearSmall", "GearOther", true},
        {"covering the empty pin beside it", nullptr, "GearHuge", false},
        {"overlapping the gear beside it", "GearSmall", "GearHuge", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(InvitationMap());
        if (c.first) {
            ASSERT_TRUE(Put(c.first, "B"));
        }
        EXPECT_EQ(Box("A")->CanInsertItem(GearNamed(c.gear)), c.fits);
    }
    // Exactly at the limit and one unit past it, through the gears' widths.
    Open(InvitationMap());
    ASSERT_TRUE(Put("GearSmall", "B"));
    std::shared_ptr<CItem> big = GearNamed("GearBig");
    big->SetWidth(101.0f);
    EXPECT_FALSE(Box("A")->CanInsertItem(big)) << "one unit of overlap";
    game->m_Tolerance = 1.0f;
    EXPECT_TRUE(Box("A")->CanInsertItem(big)) << "within the tolerance";
}

TEST_F(InvitationTest, AProbeOfAPinChangesNothing)
{
    ASSERT_TRUE(Put("GearBig", "A"));
    ASSERT_TRUE(Put("GearSmall", "B"));
    const std::string before = Board();
    // The cursor's feedback and the hint ask the last pin whether it would take a gear.
    EXPECT_TRUE(Box("C")->CanInsertItem(GearNamed("GearC")));
    EXPECT_TRUE(Box("C")->CanInsertItem(GearNamed("GearOther")));
    Frames(5);
    EXPECT_FALSE(game->IsSolved());
    EXPECT_FALSE(game->IsSpinStarted());
    EXPECT_EQ(Board(), before);
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(InvitationTest, TheSpinHandsEachValidGearOverSoEveryGearEndsInOneBox)
{
    ASSERT_TRUE(Put("GearBig", "A"));
    ASSERT_TRUE(Put("GearSmall", "B"));
    // Any gear on the last pin solves the board; the spin then puts the pin's own gear there, taking it
    // out of its slot.
    Box("Slot5")->m_InsertedItem.Reset();
    Box("C")->UseOnObject(GearNamed("GearOther"));
    ASSERT_EQ(Box("C")->GetInsertedItem(), GearNamed("GearOther"));
    ASSERT_TRUE(game->IsSolved());
    Frame();
    EXPECT_EQ(Board(), "A:GearBig B:GearSmall C:GearC");
    for (const char* gear : {"GearBig", "GearSmall", "GearC"})
        EXPECT_EQ(Holders(gear), 1) << gear;
    EXPECT_EQ(Box("Slot4")->GetInsertedItem(), nullptr);
    UntilIdle([this] { return game->IsFinished(); });
}

TEST_F(InvitationTest, WithNoGearInTheSlotsTheSolvedBoardDoesNotSpin)
{
    Open(InvitationMap(true));
    EXPECT_FLOAT_EQ(game->GetReferenceGearWidth(), 0.0f);
    ASSERT_TRUE(Put("GearBig", "A"));
    ASSERT_TRUE(Put("GearSmall", "B"));
    ASSERT_TRUE(Put("GearC", "C"));
    Frames(20);
    for (const char* pin : {"A", "B", "C"}) {
        EXPECT_TRUE(std::isfinite(Box(pin)->GetRotation())) << pin;
        EXPECT_FLOAT_EQ(Box(pin)->GetRotation(), 0.0f) << pin;
    }
    UntilIdle([this] { return game->IsFinished(); });
}

TEST_F(InvitationTest, ASkipFliesTheGearsToTheirPinsFromSlotsAndOtherPins)
{
    ASSERT_TRUE(Put("GearSmall", "A")); // B's gear on the wrong pin
    ASSERT_TRUE(Put("GearOther", "C")); // a gear no pin wants
    ExpectSolvedAfterSkip(game, [this] { return Board() == "A:GearBig B:GearSmall C:GearC"; });
    for (const char* gear : {"GearBig", "GearSmall", "GearC", "GearOther"})
        EXPECT_EQ(Holders(gear), 1) << gear;
    EXPECT_EQ(Box("Slot4")->GetInsertedItem(), GearNamed("GearOther"))
        << "the unwanted gear in the first free slot";
}

TEST_F(InvitationTest, ForcingTheFlightsToEndLandsTheSkipAndThenFinishesTheSpin)
{
    game->SkipGame();
    Frame();
    game->FinishFlight();
    EXPECT_TRUE(game->IsSolved());
    Frame();
    EXPECT_TRUE(game->IsSpinStarted());
    game->FinishFlight();
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(InvitationTest, APauseAndASaveInTheMiddleKeepTheGearsOnTheirPins)
{
    ASSERT_TRUE(Put("GearBig", "A"));
    game->PauseGame();
    game->StartGame();
    EXPECT_EQ(Board(), "A:GearBig B:- C:-");
    EXPECT_EQ(Holders("GearBig"), 1) << "the resume does not put it back in its slot";
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(Holders("GearBig"), 1);
    ASSERT_TRUE(Put("GearSmall", "B"));
    ASSERT_TRUE(Put("GearC", "C"));
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

} // namespace MinigameTest
