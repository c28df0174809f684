// The rotating icons minigame played through the real input routing: a tap on a rotate button moves the
// icons of its four stop points one place on, each flying a second and showing its bad picture on the way;
// clicks while any icon flies change nothing; the move that puts every correct icon in place finishes the
// game and takes the buttons' input; a skip during a flight ends it and places every correct icon; a save
// in the middle loads into the same board.
#include "../kit/minigame_kit.h"

#include "minigames/locks/rotating_icons_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kIcons = 67;

// Six stop points P0..P5 in a row (P k wants icon I k), button X turning P0-P3 and button Y turning
// P2-P5. The start is two moves from solved: X, then Y.
std::string IconsMap()
{
    const int start[6] = {1, 3, 4, 0, 5, 2};
    std::string body;
    for (int k = 0; k < 6; ++k) {
        body +=
            Object("P" + std::to_string(k), "CRotationStopPoint", Guid(kIcons, 10 + k),
                   SquareAt(100 + 150 * k, 300, 20) + Property("Rotating Icon", Guid(kIcons, 20 + start[k])) +
                       Property("Correct Icon", Guid(kIcons, 20 + k)));
        const std::string name = "I" + std::to_string(k);
        body += Object(name, "CRotatingIcon", Guid(kIcons, 20 + k),
                       SquareAt(500, 100, 80) + Property("Good Texture", name + "_good.png") +
                           Property("Bad Texture", name + "_bad.png") + Property("No Input", "1"));
    }
    auto button = [](const std::string& name, int id, int x, int first) {
        std::string points;
        for (int i = 0; i < 4; ++i)
            points += Property("Stop Point " + std::to_string(i), Guid(kIcons, 10 + first + i));
        return Object(name, "CRotateButton", Guid(kIcons, id), SquareAt(x, 600, 80) + points);
    };
    return Map(Object("Board", "CHierarchyRoot", Guid(kIcons, 1), "",
                      Object("Game", "CRotatingIconsMinigame", Guid(kIcons, 2), "",
                             body + button("X", 30, 300, 0) + button("Y", 31, 700, 2) +
                                 EventLogs(kIcons, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class RotatingIconsTest : public MinigameKit {
protected:
    std::shared_ptr<CRotatingIconsMinigame> game;
    std::shared_ptr<CRotateButton> x, y;

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CRotatingIconsMinigame>("Board.Game");
        x = Find<CRotateButton>("Board.Game.X");
        y = Find<CRotateButton>("Board.Game.Y");
        ASSERT_TRUE(game && x && y);
        Start(game);
    }
    std::shared_ptr<CRotationStopPoint> Point(int k)
    {
        return Find<CRotationStopPoint>("Board.Game.P" + std::to_string(k));
    }
    std::shared_ptr<CRotatingIcon> Icon(int k)
    {
        return Find<CRotatingIcon>("Board.Game.I" + std::to_string(k));
    }
    void Turn(const std::shared_ptr<CRotateButton>& button)
    {
        Tap(button);
        UntilIdle([this] { return !game->IsAnyIconFlying(); });
        Frame(); // the landed icons show their pictures
    }
    // "134052": the icon on each stop point.
    std::string Board()
    {
        std::string board;
        for (int k = 0; k < 6; ++k) {
            std::shared_ptr<CRotatingIcon> icon = Point(k)->GetIcon();
            board += icon ? icon->GetName().substr(1) : "-";
        }
        return board;
    }
    // Every icon stands on the stop point that names it.
    bool IconsStandOnTheirPoints()
    {
        for (int k = 0; k < 6; ++k) {
            const vec2 at = Point(k)->GetIcon()->GetWorldPosition(), want = Point(k)->GetWorldPosition();
            if (std::abs(at.x - want.x) > 0.5f || std::abs(at.y - want.y) > 0.5f)
                return false;
        }
        return true;
    }
};

TEST_F(RotatingIconsTest, TheTwoTurnsOfTheSolutionFinishTheGame)
{
    Open(IconsMap());
    EXPECT_EQ(Board(), "134052");
    EXPECT_TRUE(IconsStandOnTheirPoints());
    EXPECT_EQ(Icon(0)->GetTextureName(), "I0_bad.png");
    Tap(x);
    EXPECT_EQ(Board(), "013452");
    EXPECT_TRUE(game->IsAnyIconFlying());
    EXPECT_EQ(Icon(1)->GetTextureName(), "I1_bad.png"); // bad on the way to its own place
    Tap(y);                                             // an icon flies: nothing
    EXPECT_EQ(Board(), "013452");
    UntilIdle([this] { return !game->IsAnyIconFlying(); });
    Frame();
    EXPECT_EQ(Icon(1)->GetTextureName(), "I1_good.png");
    EXPECT_TRUE(IconsStandOnTheirPoints());
    EXPECT_FALSE(game->IsFinished());
    Turn(y);
    EXPECT_EQ(Board(), "012345");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(x->GetNoInput());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(RotatingIconsTest, FourTurnsOfOneButtonBringItsIconsBack)
{
    Open(IconsMap());
    for (int i = 0; i < 4; ++i)
        Turn(y);
    EXPECT_EQ(Board(), "134052");
    EXPECT_TRUE(IconsStandOnTheirPoints());
}

TEST_F(RotatingIconsTest, ASkipDuringAFlightPlacesEveryCorrectIconAndFinishes)
{
    Open(IconsMap());
    Tap(x);
    ExpectSolvedAfterSkip(game, [this] { return Board() == "012345" && IconsStandOnTheirPoints(); });
    Frame();
    EXPECT_EQ(Icon(3)->GetTextureName(), "I3_good.png");
}

TEST_F(RotatingIconsTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Open(IconsMap());
    Turn(x);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_TRUE(IconsStandOnTheirPoints());
    Turn(y);
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
