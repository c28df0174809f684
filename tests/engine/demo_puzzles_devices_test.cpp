// The mirrors collection on the demo's "Puzzles" page, played through the real shell with real clicks and
// drags: the mirror board opens dark, the two mirrors dragged onto their tiles light both crystals and finish
// it; the colour bench's pots, small measure and mould clicked in turn cast the violet candle; three shots on
// the shooting booth's top row, the lower rows stepped between them by their levers, fell all nine; the cable
// board's plugs dragged into their sockets, or clicked onto a taken one and the plug taken up put aside,
// connect all three cables; each game's tick shows on the page; the fast-forward's solve finishes them all,
// the mirrors standing on their tiles and every cable plugged in.
#include "demo_puzzles.h"

#include "minigames/mirrors/cables_minigame.h"
#include "minigames/mirrors/mix_colors_minigame.h"
#include "minigames/mirrors/move_mirrors_minigame.h"
#include "minigames/mirrors/shooting_range_minigame.h"
#include "widgets/panel.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Tovik;
using namespace DemoTest;

namespace {

struct DemoDevicesPuzzlesTest : DemoPuzzlesFixture {
    DemoDevicesPuzzlesTest()
        : DemoPuzzlesFixture(
              {12, "Devices", "DevicesPuzzles", "DevicesScene", {"Mirrors", "Colours", "Range", "Cables"}})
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
    std::shared_ptr<CCableLink> Cable(int i) const
    {
        return InGame<CCableLink>("Cables", "Links.Cable" + std::to_string(i));
    }
    static std::shared_ptr<CCableConnector> PlugOf(const std::shared_ptr<CCableLink>& cable, int side)
    {
        return reference_ptr<CCableConnector>(side ? cable->m_ConnectorB : cable->m_ConnectorA).Lock();
    }
    static bool IsTarget(const std::shared_ptr<CCablesMinigame>& game, int column, int row)
    {
        for (reference_ptr<CCableLink> entry : game->GetLinks())
            if (std::shared_ptr<CCableLink> cable = entry.Lock())
                if ((cable->m_StartX == column && cable->m_StartY == row) ||
                    (cable->m_EndX == column && cable->m_EndY == row))
                    return true;
        return false;
    }
    // A free socket, one that no cable wants if there is such: a plug put into another's socket there waits
    // to be taken up when that one's turn comes.
    static int SpareSocket(const std::shared_ptr<CCablesMinigame>& game)
    {
        int free = -1;
        for (int cell = 0; cell < 9; ++cell) {
            if (!reference_ptr<CCableConnector>(game->m_ConnectedMatrix[size_t(cell)]).IsNull())
                continue;
            if (!IsTarget(game, cell % 3, cell / 3))
                return cell;
            if (free < 0)
                free = cell;
        }
        return free;
    }
    bool PluggedIn(int i) const
    {
        std::shared_ptr<CCableLink> cable = Cable(i);
        return cable && cable->m_LinkOk;
    }
    // The symbol row: a window a cable, in which the game draws the symbols of the cable's two plugs at the
    // same place. Each shows in its own second look, so the two never hide each other; once the cable is
    // right, its window shows the second looks of its own two symbols.
    void ExpectTheSymbolRow(const std::shared_ptr<CCablesMinigame>& game, bool solved)
    {
        const std::vector<std::string>& looks = game->m_DisplayedSymbols;
        ASSERT_EQ(looks.size(), game->m_SymbolsTextures.size()) << "every symbol has its look in the row";
        ASSERT_EQ(game->m_UpperSymbols.size(), 6u);
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE("cable " + std::to_string(i));
            std::string shown[2];
            for (size_t side = 0; side < 2; ++side) {
                std::shared_ptr<CPanel> panel =
                    reference_ptr<CPanel>(game->m_UpperSymbols[2 * i + side]).Lock();
                ASSERT_TRUE(panel);
                EXPECT_TRUE(panel->IsVisibleInTree());
                shown[side] = panel->GetTextureName();
                EXPECT_NE(std::find(looks.begin(), looks.end(), shown[side]), looks.end())
                    << shown[side] << " is no symbol's look in the row";
                if (solved) {
                    // The look shuffled over the board with the symbol of the cable's socket.
                    const std::string& symbol = game->m_SymbolsTextures[2 * i + side];
                    const auto at =
                        std::find(game->m_TexturesOrder.begin(), game->m_TexturesOrder.end(), symbol);
                    ASSERT_NE(at, game->m_TexturesOrder.end());
                    EXPECT_EQ(shown[side], looks[size_t(at - game->m_TexturesOrder.begin())]);
                }
            }
            EXPECT_NE(shown[0], shown[1]) << "the two plugs show two symbols";
        }
    }
    // Each cable's plug A carried into its first socket and plug B into its second: by a drag into a free
    // socket; into a taken one by a click up and a click down, then the plug taken up put into a spare one.
    void SolveTheCables()
    {
        auto game = InGame<CCablesMinigame>("Cables");
        ASSERT_TRUE(game);
        ASSERT_NO_FATAL_FAILURE(ExpectTheSymbolRow(game, false));
        for (int i = 0; i < 3; ++i) {
            std::shared_ptr<CCableLink> cable = Cable(i);
            ASSERT_TRUE(cable);
            EXPECT_FALSE(cable->m_LinkOk);
            for (int side = 0; side < 2; ++side) {
                std::shared_ptr<CCableConnector> plug = PlugOf(cable, side);
                ASSERT_TRUE(plug);
                const int column = side ? cable->m_EndX : cable->m_StartX;
                const int row = side ? cable->m_EndY : cable->m_StartY;
                if (plug->m_ConnectorX == column && plug->m_ConnectorY == row)
                    continue;
                std::shared_ptr<CCableConnector> there =
                    reference_ptr<CCableConnector>(game->m_ConnectedMatrix[size_t(row * 3 + column)]).Lock();
                if (!there) {
                    DragFromTo(plug->GetWorldPosition(), game->CellCentre(column, row));
                    Play(0.3);
                } else {
                    ClickAt(plug->GetWorldPosition());
                    Play(0.2);
                    ClickAt(game->CellCentre(column, row));
                    Play(0.3);
                    ASSERT_TRUE(there->IsCarried()) << "the plug in the way is taken up";
                    const int spare = SpareSocket(game);
                    ASSERT_GE(spare, 0);
                    ClickAt(game->CellCentre(spare % 3, spare / 3));
                    Play(0.3);
                    EXPECT_FALSE(there->IsCarried());
                }
                EXPECT_EQ(plug->m_ConnectorX, column) << "cable " << i << " plug " << side;
                EXPECT_EQ(plug->m_ConnectorY, row) << "cable " << i << " plug " << side;
            }
        }
        EXPECT_TRUE(PluggedIn(0) && PluggedIn(1) && PluggedIn(2));
        ExpectTheSymbolRow(game, true);
    }
};

TEST_F(DemoDevicesPuzzlesTest, EveryGamePlayedThroughRealInputFinishesAndShowsItsTick)
{
    PlayEveryGameThroughRealInput([this](int i) {
        if (i == 0)
            SolveTheMirrors();
        else if (i == 1)
            SolveTheColours();
        else if (i == 2)
            SolveTheRange();
        else
            SolveTheCables();
    });
}

TEST_F(DemoDevicesPuzzlesTest, TheFastForwardsSolveFinishesEveryGameWithTheMirrorsOnTheirTiles)
{
    FastForwardEveryGame({}, [this](int i) {
        if (i == 3) {
            EXPECT_TRUE(PluggedIn(0) && PluggedIn(1) && PluggedIn(2));
            return;
        }
        if (i != 0)
            return;
        auto game = InGame<CMoveMirrorsMinigame>("Mirrors");
        EXPECT_EQ(game->FindBoxOfMirror(InGame<CMoveMirrorsMGMirror>("Mirrors", "N")), Box(2, 1));
        EXPECT_EQ(game->FindBoxOfMirror(InGame<CMoveMirrorsMGMirror>("Mirrors", "M")), Box(4, 3));
        EXPECT_TRUE(Lit("Crystal_x") && Lit("Crystal_y"));
    });
}

} // namespace
