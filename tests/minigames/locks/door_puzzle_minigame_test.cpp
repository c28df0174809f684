// The door puzzle minigame played through the real input routing: at the start the handle spins one and a
// half turns while the top right and bottom right panels light up; each tap on the handle turns it a
// quarter turn and cross-fades the pair its direction before the turn chooses; the latch the map wires
// finishes the game; a door with a part missing does nothing; a skip finishes; a save in the middle loads
// into the same board.
#include "../kit/minigame_kit.h"

#include "minigames/locks/door_puzzle_minigame.h"
#include "support/map_xml.h"
#include "widgets/button.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kDoorPuzzle = 124;
constexpr float kQuarter = 1.5707964f;

std::string Corner(const std::string& name, int id, int x, int y)
{
    return Object(name, "CPanel", Guid(kDoorPuzzle, id),
                  SquareAt(x, y, 200) + Property("Texture Name", "glow.png") + Property("No Input", "1"));
}

// The handle in the middle of the door (a tap calls "HandleClicked"), the four corner panels and the latch
// that opens the door; withTopLeft false leaves the top left panel unset.
std::string DoorMap(bool withTopLeft = true)
{
    const std::string game = Guid(kDoorPuzzle, 2);
    std::string fields = Property("Handle image", Guid(kDoorPuzzle, 10)) +
                         Property("Top Right panel", Guid(kDoorPuzzle, 12)) +
                         Property("Bottom Left panel", Guid(kDoorPuzzle, 13)) +
                         Property("Bottom Right panel", Guid(kDoorPuzzle, 14));
    if (withTopLeft)
        fields += Property("Top Left panel", Guid(kDoorPuzzle, 11));
    const std::string handle =
        Object("Handle", "CPanel", Guid(kDoorPuzzle, 10),
               SquareAt(512, 384, 160) + Property("Texture Name", "handle.png"),
               Object("OnClick_Turn", "CCallFunctionAction", Guid(kDoorPuzzle, 20),
                      Property("Object", game) + Property("Function", "HandleClicked")));
    const std::string latch = Object(
        "Latch", "CButton", Guid(kDoorPuzzle, 15), SquareAt(900, 680, 100),
        Object("OnClick_Open", "CFinishMinigameAction", Guid(kDoorPuzzle, 21), Property("Target", game)));
    return Map(Object("Board", "CHierarchyRoot", Guid(kDoorPuzzle, 1), "",
                      Object("Game", "CDoorPuzzleMinigame", game, fields,
                             Corner("TL", 11, 200, 150) + Corner("TR", 12, 824, 150) +
                                 Corner("BL", 13, 200, 600) + Corner("BR", 14, 824, 600) + handle + latch +
                                 EventLogs(kDoorPuzzle, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class DoorPuzzleTest : public MinigameKit {
protected:
    std::shared_ptr<CDoorPuzzleMinigame> game;
    std::shared_ptr<CPanel> handle, tl, tr, bl, br;
    std::shared_ptr<CButton> latch;

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CDoorPuzzleMinigame>("Board.Game");
        handle = Find<CPanel>("Board.Game.Handle");
        tl = Find<CPanel>("Board.Game.TL");
        tr = Find<CPanel>("Board.Game.TR");
        bl = Find<CPanel>("Board.Game.BL");
        br = Find<CPanel>("Board.Game.BR");
        latch = Find<CButton>("Board.Game.Latch");
        ASSERT_TRUE(game && handle && tl && tr && bl && br && latch);
        Start(game);
    }
    // The turns and fades of a click or of the start have ended.
    void Settle()
    {
        UntilIdle([this] { return game->IsIdle(); });
        Frames(130);
    }
    static std::string Alpha(const std::shared_ptr<CPanel>& panel)
    {
        const float a = panel->GetColor().a;
        return a > 0.99f ? "1" : a < 0.01f ? "0" : "~";
    }
    // "6:0101": the handle's angle in quarter turns, then the top left, top right, bottom left and bottom
    // right panels lit (1) or dark (0).
    std::string Board() const
    {
        return std::to_string(std::lround(handle->GetWorldRotation() / kQuarter)) + ":" + Alpha(tl) +
               Alpha(tr) + Alpha(bl) + Alpha(br);
    }
};

TEST_F(DoorPuzzleTest, TheLitPanelsWalkRoundAsTheHandleTurnsAndTheLatchOpensTheDoor)
{
    Open(DoorMap());
    Settle();
    EXPECT_EQ(Board(), "6:0101");
    Tap(handle); // at 3π, as at π: bottom left in, top right out
    Settle();
    EXPECT_EQ(Board(), "7:0011");
    Tap(handle); // at 3π/2 on the dial: top left in, bottom right out
    Settle();
    EXPECT_EQ(Board(), "8:1010");
    EXPECT_FALSE(game->IsFinished());
    Tap(latch);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(DoorPuzzleTest, TheHandlesDirectionBeforeTheTurnChoosesThePair)
{
    struct SCase {
        float angle;
        const char* after; // the four panels after the click, from all at half
    };
    const SCase cases[] = {
        {0.0f, "~10~"},         // top right in, bottom left out
        {kQuarter, "0~~1"},     // bottom right in, top left out
        {2 * kQuarter, "~01~"}, // bottom left in, top right out
        {3 * kQuarter, "1~~0"}, // top left in, bottom right out
        {0.7853982f, "~10~"},   // sin exactly at the limit: not above it
    };
    Open(DoorMap());
    Settle();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.angle);
        handle->SetWorldRotation(c.angle);
        for (const auto& panel : {tl, tr, bl, br})
            panel->SetColor(color{1.0f, 1.0f, 1.0f, 0.5f});
        game->HandleClicked();
        Settle();
        EXPECT_EQ(Board().substr(Board().find(':') + 1), c.after);
        EXPECT_NEAR(handle->GetWorldRotation(), c.angle + kQuarter, 1e-4);
    }
}

TEST_F(DoorPuzzleTest, ADoorWithAPartMissingNeitherSpinsNorFades)
{
    Open(DoorMap(false));
    Settle();
    Tap(handle);
    Settle();
    EXPECT_NEAR(handle->GetWorldRotation(), 0.0f, 1e-6);
    EXPECT_EQ(game->GetForwarderCount(), 0u);
}

TEST_F(DoorPuzzleTest, ASkipFinishes)
{
    Open(DoorMap());
    Settle();
    Tap(handle);
    ExpectSolvedAfterSkip(game, [this] { return game->IsFinished(); });
}

TEST_F(DoorPuzzleTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Open(DoorMap());
    Settle();
    Tap(handle);
    Settle();
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Settle(); // a running game loads without its start's spin
    EXPECT_EQ(Board(), "7:0011");
    Tap(latch);
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
