// The separate minigame played through the real input routing: the first start scatters the pieces round
// their grouping object, drags pull them apart, each cross-fades to its separated picture and is confirmed,
// and all confirmed finish to "OnFinished" (once); pause and resume and a save in the middle keep the
// pieces and their faders without scattering again; a game without grouping objects leaves its pieces
// where they stand, kept in the area; touching circles count as apart; a skip finishes it.
#include "../kit/minigame_kit.h"

#include "minigames/tiles/separate_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kSeparate = 298;

// A game at (100, 60) in a frame at (50, 40): its area of radius 200 and its grouping object stand at
// (250, 200) in the game, (400, 300) on the screen; three pieces of radius 30.
std::string SeparateMap(bool withGroup = true, const std::string& firstPiece = "250:200")
{
    std::string pieces, list;
    for (int i = 0; i < 3; ++i) {
        pieces += Object("Piece" + std::to_string(i), "CSeparateMGFloatingObject", Guid(kSeparate, 30 + i),
                         Property("Position", i == 0 ? firstPiece : "250:200") + Property("Width", "60") +
                             Property("Height", "60") + Property("Pivot", "30:30") +
                             Property("Radius", "30") + Property("Separated Texture", "apart.png") +
                             Property("Grouped Texture", "together.png"));
        list += (i ? "|" : "") + Guid(kSeparate, 30 + i);
    }
    const std::string group =
        Object("Group", "CSeparateMGGroupingObject", Guid(kSeparate, 21), SquareAt(250, 200, 20));
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kSeparate, 1), "",
        Object("Frame", "CWidget", Guid(kSeparate, 2), Property("Position", "50:40"),
               Object("Game", "CSeparateMinigame", Guid(kSeparate, 3),
                      Property("Position", "100:60") + Property("Width", "500") + Property("Height", "400") +
                          Property("Floating Objects", list) + Property("Area Object", Guid(kSeparate, 20)) +
                          (withGroup ? Property("Grouping Objects", Guid(kSeparate, 21)) : std::string()) +
                          Property("User Drag Speed", "3000"),
                      EventLogs(kSeparate, 10, {"OnFinished", "OnSkipped"}) +
                          Object("Area", "CSeparateMGGameArea", Guid(kSeparate, 20),
                                 SquareAt(250, 200, 400) + Property("Radius", "200")) +
                          group + pieces))));
}

const vec2 kCentre{400.0f, 300.0f};

} // namespace

class SeparateTest : public MinigameKit {
protected:
    std::shared_ptr<CSeparateMinigame> game;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(SeparateMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CSeparateMinigame>("Board.Frame.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::shared_ptr<CSeparateMGFloatingObject> Piece(int i) const
    {
        return Find<CSeparateMGFloatingObject>("Board.Frame.Game.Piece" + std::to_string(i));
    }
    // Each piece's place on the screen, rounded to whole units, and its count of children (its faders).
    std::string Board() const
    {
        std::string text;
        for (int i = 0; i < 3; ++i) {
            const vec2 at = Piece(i)->GetWorldPosition();
            text += std::to_string(int(std::lround(at.x / 4.0f))) + ":" +
                    std::to_string(int(std::lround(at.y / 4.0f))) + "/" +
                    std::to_string(Piece(i)->GetChildCount()) + " ";
        }
        return text;
    }
    // Two pieces pulled out to either side of the clump, the third left in the middle.
    void PullApart()
    {
        Drag(Piece(0), vec2{kCentre.x - 130.0f, kCentre.y});
        Drag(Piece(1), vec2{kCentre.x + 130.0f, kCentre.y});
        ASSERT_TRUE(UntilIdle([this] { return game->IsFinished(); }, 200));
    }
};

TEST_F(SeparateTest, TheFirstStartScattersThePiecesAndDragsPullThemApartToOneFinish)
{
    for (int i = 0; i < 3; ++i) {
        const vec2 at = Piece(i)->GetWorldPosition();
        // Scattered onto the grouping object or up to 19 units from it towards smaller x and y.
        EXPECT_LE(at.x, kCentre.x + 0.5f);
        EXPECT_GE(at.x, kCentre.x - 19.5f);
        EXPECT_FALSE(Piece(i)->IsShownSeparated());
        ASSERT_TRUE(Piece(i)->GetSeparatedFader() && Piece(i)->GetGroupedFader());
    }
    PullApart();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Piece(i)->IsConfirmed()) << i;
        EXPECT_FLOAT_EQ(Piece(i)->GetSeparatedFader()->GetColor().a, 1.0f);
        EXPECT_FLOAT_EQ(Piece(i)->GetGroupedFader()->GetColor().a, 0.0f);
    }
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(SeparateTest, PauseAndResumeAndASaveInTheMiddleKeepThePiecesAndTheirFaders)
{
    const std::string before = Board();
    for (int cycle = 0; cycle < 10; ++cycle) {
        game->PauseGame();
        Frame();
        game->StartGame();
    }
    EXPECT_EQ(Board(), before);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    PullApart();
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(SeparateTest, WithoutGroupingObjectsAPieceStaysWhereItStandsKeptInTheArea)
{
    // Piece 0 stands outside the area, 300 to the right of its centre: it is put on the rim from inside.
    Open(SeparateMap(false, "550:200"));
    EXPECT_NEAR(Piece(0)->GetWorldPosition().x, kCentre.x + 170.0f, 0.01f);
    EXPECT_NEAR(Piece(0)->GetWorldPosition().y, kCentre.y, 0.01f);
    EXPECT_EQ(Piece(1)->GetWorldPosition(), kCentre);
    Frames(5);
    EXPECT_EQ(Piece(1)->GetWorldPosition(), kCentre) << "nothing to drift to";
}

TEST_F(SeparateTest, TouchingCirclesAreApartAndCloserOnesAreNot)
{
    Piece(1)->SetWorldPosition(kCentre);
    Piece(2)->SetWorldPosition(vec2{kCentre.x, kCentre.y + 150.0f});
    Piece(0)->SetWorldPosition(vec2{kCentre.x + 60.0f, kCentre.y});
    EXPECT_TRUE(game->IsSeparated(*Piece(0)));
    Piece(0)->SetWorldPosition(vec2{kCentre.x + 59.9f, kCentre.y});
    EXPECT_FALSE(game->IsSeparated(*Piece(0)));
    EXPECT_FALSE(game->IsSeparated(*Piece(1)));
}

TEST_F(SeparateTest, ASkipFinishes)
{
    Drag(Piece(0), vec2{kCentre.x - 130.0f, kCentre.y});
    ExpectSolvedAfterSkip(game, nullptr);
}

} // namespace MinigameTest
