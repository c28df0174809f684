// The mirrors collection on the demo's "Puzzles" page, played through the real shell with real clicks and
// drags: the mirror board opens dark, the two mirrors dragged onto their tiles light both crystals and finish
// it; the colour bench's pots, small measure and mould clicked in turn cast the violet candle; three shots on
// the shooting booth's top row, the lower rows stepped between them by their levers, fell all nine; each
// game's tick shows on the page; the fast-forward's solve finishes both, the mirrors standing on their tiles.
#include "demo_puzzles.h"

#include "minigames/mirrors/mix_colors_minigame.h"
#include "minigames/mirrors/move_mirrors_minigame.h"
#include "minigames/mirrors/shooting_range_minigame.h"

using namespace Tovik;
using namespace DemoTest;

namespace {

struct DemoDevicesPuzzlesTest : DemoPuzzlesFixture {
    DemoDevicesPuzzlesTest()
        : DemoPuzzlesFixture(
              {12, "Devices", "DevicesPuzzles", "DevicesScene", {"Mirrors", "Colours", "Range"}})
    {
    }

    std::shared_ptr<CMoveMirrorsMGBox> Box(int x, int y) const
    {
        return InGame<CMoveMirrorsMGBox>("Mirrors",
                                         "Boxes.Box_" + std::to_string(x) + "_" + std::to_string(y));
    }
    bool Lit(const char* crystal) const
    {
        auto target = InGame<CMoveMirrorsMGTarget>("Mirrors", crystal);
        return target && target->IsLit();
    }
    // A mirror dragged from its tile onto another, by its middle.
    void Carry(const char* mirror, int x, int y)
    {
        auto piece = InGame<CMoveMirrorsMGMirror>("Mirrors", mirror);
        ASSERT_TRUE(piece && Box(x, y));
        DragFromTo(piece->GetWorldPosition(), Box(x, y)->GetWorldPosition());
        Play(0.3);
        auto game = InGame<CMoveMirrorsMinigame>("Mirrors");
        EXPECT_EQ(game->FindBoxOfMirror(piece), Box(x, y)) << mirror;
    }
    void SolveTheMirrors()
    {
        EXPECT_FALSE(Lit("Crystal_x"));
        EXPECT_FALSE(Lit("Crystal_y"));
        ASSERT_NO_FATAL_FAILURE(Carry("N", 2, 1));
        EXPECT_TRUE(Lit("Crystal_x"));
        ASSERT_NO_FATAL_FAILURE(Carry("M", 4, 3));
    }
    // A click on a piece of the bench by its middle, then the pour let to its end.
    void Pour(const char* piece)
    {
        auto widget = InGame<CWidget>("Colours", piece);
        ASSERT_TRUE(widget) << piece;
        ClickAt(widget->GetWorldPosition());
        auto game = InGame<CMixColorsMinigame>("Colours");
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->IsInputLocked(); }));
        Play(0.5);
    }
    void SolveTheColours()
    {
        auto game = InGame<CMixColorsMinigame>("Colours");
        ASSERT_NO_FATAL_FAILURE(Pour("PotRed"));
        ASSERT_NO_FATAL_FAILURE(Pour("PotBlue"));
        EXPECT_EQ(game->m_NumberOfColorsInBowl, 2);
        ASSERT_NO_FATAL_FAILURE(Pour("Small"));
        EXPECT_EQ(game->m_StepsInSmall, 5);
        ASSERT_NO_FATAL_FAILURE(Pour("Mould"));
        EXPECT_TRUE(game->m_FormInCorrectState[0]);
    }
    // A click on a lever or a cowboy by its middle, then the rows let to stand.
    void Hit(const std::string& path)
    {
        auto widget = InGame<CWidget>("Range", path);
        ASSERT_TRUE(widget) << path;
        ClickOn(widget);
        auto game = InGame<CShootingRangeMinigame>("Range");
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->IsAnyRowScrolling(); }));
        Play(0.5);
    }
    void SolveTheRange()
    {
        auto game = InGame<CShootingRangeMinigame>("Range");
        EXPECT_EQ(game->m_BulletsLeft, 4);
        EXPECT_EQ(game->m_CowboysLeft, 9);
        for (const char* cowboy : {"Row0.Cowboy0a", "Row0.Cowboy0b", "Row0.Cowboy0c"}) {
            if (game->m_CowboysLeft < 9) {
                ASSERT_NO_FATAL_FAILURE(Hit("Lever1"));
                ASSERT_NO_FATAL_FAILURE(Hit("Lever2"));
            }
            const int before = game->m_CowboysLeft;
            ASSERT_NO_FATAL_FAILURE(Hit(cowboy));
            EXPECT_EQ(game->m_CowboysLeft, before - 3) << cowboy;
        }
        EXPECT_EQ(game->m_BulletsLeft, 1);
    }
};

TEST_F(DemoDevicesPuzzlesTest, EveryGamePlayedThroughRealInputFinishesAndShowsItsTick)
{
    PlayEveryGameThroughRealInput([this](int i) {
        if (i == 0)
            SolveTheMirrors();
        else if (i == 1)
            SolveTheColours();
        else
            SolveTheRange();
    });
}

TEST_F(DemoDevicesPuzzlesTest, TheFastForwardsSolveFinishesEveryGameWithTheMirrorsOnTheirTiles)
{
    FastForwardEveryGame({}, [this](int i) {
        if (i != 0)
            return;
        auto game = InGame<CMoveMirrorsMinigame>("Mirrors");
        EXPECT_EQ(game->FindBoxOfMirror(InGame<CMoveMirrorsMGMirror>("Mirrors", "N")), Box(2, 1));
        EXPECT_EQ(game->FindBoxOfMirror(InGame<CMoveMirrorsMGMirror>("Mirrors", "M")), Box(4, 3));
        EXPECT_TRUE(Lit("Crystal_x") && Lit("Crystal_y"));
    });
}

} // namespace
