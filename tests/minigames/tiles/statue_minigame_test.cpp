// The statue minigame played through the real input routing: the slots place their start pieces once,
// drags carry pieces between slots to "OnFinished" (once) when every slot holds its required piece; a piece
// dropped on an occupied slot sends the occupant home when it can; masks refuse a piece, which goes back;
// inserted and default textures; a skip finishes it solved; pause and resume and a save in the middle keep
// the board without placing the start pieces again.
#include "../kit/minigame_kit.h"

#include "minigames/tiles/statue_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kStatue = 297;

// Four slots of 80 in a row under a game at (100, 60) in a frame at (50, 40): slot i has its centre at
// (190 + 100 i, 140) on the screen. Slots A, B and C require pieces A, B and C and start with C, A and B;
// slot D requires nothing, starts empty and allows the mask given.
std::string StatueMap(const std::string& slotDMask = "1")
{
    const char* names[] = {"A", "B", "C", "D"};
    const int starts[] = {2, 0, 1, -1};
    std::string slots, pieces;
    for (int i = 0; i < 4; ++i) {
        std::string fields =
            SquareAt(40 + 100 * i, 40, 80) + (i == 3 ? Property("Allowed Mask", slotDMask) : "");
        if (i < 3)
            fields += Property("Required Object", Guid(kStatue, 30 + i)) +
                      Property("Start Object", Guid(kStatue, 30 + starts[i]));
        slots +=
            Object(std::string("Slot") + names[i], "CStatueObjectSlot", Guid(kStatue, 20 + i), fields,
                   i == 3 ? EventLogs(kStatue, 40, {"OnInserted", "OnPulledOut", "OnGoodInserted"}) : "");
    }
    for (int i = 0; i < 3; ++i)
        pieces += Object(std::string("Piece") + names[i], "CStatueObject", Guid(kStatue, 30 + i),
                         SquareAt(40 + 100 * i, 240, 60) +
                             Property("Texture Name", std::string("statue_") + names[i] + ".png") +
                             Property("Inserted Texture", std::string("statue_") + names[i] + "_set.png"));
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kStatue, 1), "",
        Object("Frame", "CWidget", Guid(kStatue, 2), Property("Position", "50:40"),
               Object("Game", "CStatueMinigame", Guid(kStatue, 3),
                      Property("Position", "100:60") + Property("Width", "400") + Property("Height", "300"),
                      EventLogs(kStatue, 10, {"OnFinished", "OnSkipped"}) + slots + pieces))));
}

vec2 SlotCentre(int i)
{
    return vec2{190.0f + 100.0f * float(i), 140.0f};
}

} // namespace

class StatueTest : public MinigameKit {
protected:
    std::shared_ptr<CStatueMinigame> game;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(StatueMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CStatueMinigame>("Board.Frame.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::shared_ptr<CStatueObjectSlot> Slot(const char* name) const
    {
        return Find<CStatueObjectSlot>(std::string("Board.Frame.Game.Slot") + name);
    }
    std::shared_ptr<CStatueObject> Piece(const char* name) const
    {
        return Find<CStatueObject>(std::string("Board.Frame.Game.Piece") + name);
    }
    // The piece in each slot, "-" for none.
    std::string Board() const
    {
        std::string text;
        for (const char* name : {"A", "B", "C", "D"}) {
            auto piece = Slot(name)->m_CurObject.Lock();
            text += piece ? piece->GetName().substr(5) : std::string("-");
        }
        return text;
    }
    void Move(const char* piece, int slot)
    {
        Drag(Piece(piece), SlotCentre(slot));
        Frame();
    }
};

TEST_F(StatueTest, TheSlotsPlaceTheirStartPiecesAndDragsPutEachHomeToOneFinish)
{
    EXPECT_EQ(Board(), "CAB-");
    EXPECT_EQ(Piece("C")->GetTextureName(), "statue_C.png") << "a start piece keeps its picture";
    EXPECT_EQ(ScreenPositionOf(Piece("C")), SlotCentre(0)) << "centred on its slot";
    Move("C", 3);
    EXPECT_EQ(Board(), "-ABC");
    EXPECT_EQ(Piece("C")->GetTextureName(), "statue_C_set.png")
        << "inserted elsewhere, it shows that picture";
    Move("A", 0);
    Move("B", 1);
    EXPECT_FALSE(game->IsFinished());
    Move("C", 2);
    EXPECT_EQ(Board(), "ABC-");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(StatueTest, ADropOnAnOccupiedSlotSendsTheOccupantHomeWhenItsStartSlotIsFree)
{
    Move("C", 3); // slot A, C's start slot, is free now
    const int inserted = Raised("OnInserted"), pulled = Raised("OnPulledOut");
    Move("B", 3); // onto C in slot D: C goes home to A, B takes D
    EXPECT_EQ(Board(), "CA-B");
    EXPECT_EQ(Raised("OnPulledOut"), pulled + 1);
    EXPECT_EQ(Raised("OnInserted"), inserted + 1);
    // Onto a piece: A (in its own start slot B) cannot make room, so C goes back to slot A.
    Move("C", 1);
    EXPECT_EQ(Board(), "CA-B");
}

TEST_F(StatueTest, ASlotRefusesAPieceOfAnotherMaskAndItGoesBack)
{
    Open(StatueMap("2"));
    Move("C", 3);
    EXPECT_EQ(Board(), "CAB-");
    EXPECT_EQ(ScreenPositionOf(Piece("C")), SlotCentre(0));
    EXPECT_EQ(Piece("C")->GetTextureName(), "statue_C.png");
}

TEST_F(StatueTest, ASkipPutsEveryRequiredPieceInItsSlotAndFinishes)
{
    Move("C", 3);
    ExpectSolvedAfterSkip(game, [this] { return Board().substr(0, 3) == "ABC"; });
}

TEST_F(StatueTest, PauseAndResumeAndASaveInTheMiddleKeepTheBoard)
{
    Move("C", 3);
    Move("A", 0);
    for (int cycle = 0; cycle < 10; ++cycle) {
        game->PauseGame();
        Frame();
        game->StartGame();
        Frame();
    }
    EXPECT_EQ(Board(), "A-BC");
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Frames(3);
    EXPECT_EQ(Board(), "A-BC") << "the start pieces are not placed again";
    Move("B", 1);
    Move("C", 2);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
}

} // namespace MinigameTest
