// The gather minigame played through the real input routing: the tiles dealt from the template over the
// pole, a drag that gathers the tiles of its colour it reaches and removes them with it when it ends, a drag
// spoiled by another colour or by leaving the pole, a reset during play after which the board can still be
// won, a skip (also one during a drag, which puts the drag back), a resume and a save in the middle that keep
// the board, and a board without its template, pole, range panel or label, which does not start.
#include "title_board.h"

#include "title/gather_minigame.h"
#include "widgets/label_variants.h"

#include <gtest/gtest.h>

#include <string>

namespace TitleTest {
namespace gather_board {

using namespace Tovik;
using namespace TovikTest;

constexpr int kGatherMap = 77;

std::string GatherGuid(int n)
{
    return Guid(kGatherMap, n);
}

struct SGatherOptions {
    bool withTemplate = true;
    bool withRange = true;
    bool withPole = true;
    bool withLabel = true;
    std::string counts[3] = {"2", "1", "0"};
};

std::string GatherMap(const SGatherOptions& options = {})
{
    const std::string tile =
        options.withTemplate
            ? Object(
                  "Template", "CGatherMinigameElement", GatherGuid(10),
                  SquareAt(0, 0, 40) + (options.withRange ? Property("Range panel", GatherGuid(11)) : ""),
                  Object("Range", "CPanel", GatherGuid(11), SquareAt(0, 0, 100) + Property("Visible", "0")))
            : std::string();
    std::string fields = Property("startingRange", "1") + Property("increaseRangeOnPick", "0.5") +
                         Property("redTilesCount", options.counts[0]) +
                         Property("greenTilesCount", options.counts[1]) +
                         Property("blueTilesCount", options.counts[2]);
    if (options.withPole)
        fields += Property("m_Pole", GatherGuid(20));
    if (options.withLabel)
        fields += Property("m_Label_1", GatherGuid(21));
    const std::string game = Object(
        "Game", "CGatherMinigame", GatherGuid(2), fields,
        tile +
            Object("Pole", "CPanel", GatherGuid(20),
                   Property("Position", "100:100") + Property("Width", "600") + Property("Height", "400")) +
            Object("Label", "CLabel", GatherGuid(21), SquareAt(900, 50)) +
            Object("Frame", "CGatherMinigameOthers", GatherGuid(22), SquareAt(900, 600)) +
            EndLogs(kGatherMap, 3));
    return Map(Object("Board", "CHierarchyRoot", GatherGuid(1), "", game));
}

const vec2 kRed1{200.0f, 200.0f};
const vec2 kRed2{300.0f, 200.0f};
const vec2 kGreen{500.0f, 400.0f};

class GatherMinigameTest : public TitleBoardTest {
protected:
    std::shared_ptr<CGatherMinigame> game;

    void SetUp() override
    {
        TitleBoardTest::SetUp();
        Open(GatherMap());
    }
    void Open(const std::string& text, SaveForm form = SaveForm::Xml)
    {
        Load(text, form);
        game = Find<CGatherMinigame>("Board.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    // The dealt tiles laid out where the script plays them: the two red ones side by side, the green apart.
    void LayOut()
    {
        ASSERT_EQ(game->GetTiles().size(), 3u);
        const vec2 places[] = {kRed1, kRed2, kGreen};
        for (size_t i = 0; i < 3; ++i)
            game->GetTiles()[i]->SetPosition(places[i]);
    }
    // Each tile's colour initial, upper case while it is in play.
    std::string Board() const
    {
        std::string board;
        for (const auto& tile : game->GetTiles()) {
            const char c = tile->GetTag().empty() ? '?' : tile->GetTag().front();
            board += tile->IsVisible() && !tile->m_gathered ? char(c - 'a' + 'A') : c;
        }
        return board;
    }
    std::string LabelText() { return Find<CLabel>("Board.Game.Label")->GetText(); }
    // Laid out, the first red tile pressed and carried over the second, which it gathers; held there.
    void PressTheFirstRedAndGatherTheSecond()
    {
        LayOut();
        MoveTo(kRed1);
        auto low = GameTest::LowLevelInput();
        ASSERT_TRUE(low);
        low->OnMouseButtonDown(kRed1, 0, 0);
        Frame();
        MoveTo({295.0f, 200.0f}, 8);
        ASSERT_TRUE(game->GetTiles()[1]->m_picked);
    }
};

TEST_F(GatherMinigameTest, TheTemplateDealsTheTilesOverThePoleAndGoes)
{
    EXPECT_FALSE(Find<CGatherMinigameElement>("Board.Game.Template"));
    EXPECT_EQ(Board(), "RRG");
    EXPECT_EQ(LabelText(), "3");
    for (const auto& tile : game->GetTiles()) {
        EXPECT_TRUE(game->IsInsidePole(tile->GetPosition()) || tile->GetPosition().x == 100.0f ||
                    tile->GetPosition().y == 100.0f);
        ASSERT_TRUE(tile->m_RangePanel.Lock());
        EXPECT_EQ(tile->m_RangePanel.Lock()->GetParentObject(), tile); // each tile its own range
    }
    EXPECT_EQ(game->GetTiles()[2]->GetColor(), (color{0.0f, 1.0f, 0.0f, 1.0f}));
}

TEST_F(GatherMinigameTest, DragsGatherTheirColourAndTheLastRemovesTheBoard)
{
    LayOut();
    Drag(kRed1, {290.0f, 210.0f});
    EXPECT_EQ(Board(), "rrG");
    EXPECT_FALSE(game->IsFinished());
    Drag(kGreen, {520.0f, 380.0f}); // a drag that gathers nothing still removes its tile
    EXPECT_EQ(Board(), "rrg");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(GatherMinigameTest, AnotherColourWithinHalfTheTileSpoilsTheDragAndScattersTheGathered)
{
    ASSERT_NO_FATAL_FAILURE(PressTheFirstRedAndGatherTheSecond());
    auto low = GameTest::LowLevelInput();
    MoveTo({495.0f, 395.0f}, 8); // onto the green one
    EXPECT_FALSE(game->GetTiles()[1]->m_picked);
    EXPECT_TRUE(game->GetTiles()[1]->IsVisible());
    EXPECT_NE(game->GetTiles()[1]->GetPosition(), kRed2); // scattered anew
    low->OnMouseButtonUp({495.0f, 395.0f}, 0, 0);
    Frame();
    EXPECT_EQ(Board(), "rRG");
}

TEST_F(GatherMinigameTest, LeavingThePoleSpoilsTheDrag)
{
    LayOut();
    Drag(kRed1, {300.0f, 60.0f}); // over the second red tile, then above the pole
    EXPECT_EQ(Board(), "rRG");
}

TEST_F(GatherMinigameTest, AResetDuringPlayBringsEveryTileBackSoTheBoardCanBeWon)
{
    LayOut();
    Drag(kRed1, {290.0f, 210.0f});
    ASSERT_EQ(Board(), "rrG");
    game->Reset();
    EXPECT_EQ(Board(), "RRG");
    LayOut();
    Drag(kRed1, {290.0f, 210.0f});
    Drag(kGreen, {520.0f, 380.0f});
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(GatherMinigameTest, WithNoTilesToDealTheLabelShowsNoughtAndTheGameFinishesSayingItStartsSolved)
{
    SGatherOptions none;
    none.counts[0] = none.counts[1] = "0";
    LogLineCapture lines;
    Open(GatherMap(none));
    EXPECT_EQ(LabelText(), "0");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(lines.Has({"map '", "'Game'", "\"redTilesCount\"", "the game starts solved"}));
}

TEST_F(GatherMinigameTest, ACountOfMoreTilesThanTheScreenHoldsIsKeptToTheMostAndLogged)
{
    SGatherOptions many;
    many.counts[0] = "65536";
    many.counts[2] = "-5"; // none
    LogLineCapture lines;
    Open(GatherMap(many));
    EXPECT_EQ(game->GetTiles().size(), 256u + 1u);
    EXPECT_EQ(LabelText(), "257");
    EXPECT_TRUE(lines.Has({"map '", "'Game'", "\"redTilesCount\" 65536 is above 256; 256 is used"}));
    EXPECT_FALSE(lines.Has({"blueTilesCount"}));
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(GatherMinigameTest, ASkipFinishesWithTheTilesAsTheyAre)
{
    LayOut();
    Drag(kRed1, {290.0f, 210.0f});
    ExpectSolvedAfterSkip(game, [this] { return Board() == "rrG"; });
}

TEST_F(GatherMinigameTest, ASkipDuringADragPutsTheTileAndWhatItGatheredBackWhereTheyLay)
{
    ASSERT_NO_FATAL_FAILURE(PressTheFirstRedAndGatherTheSecond());
    auto low = GameTest::LowLevelInput();
    game->SkipGame();
    Frame();
    low->OnMouseButtonUp({295.0f, 200.0f}, 0, 0);
    Frame();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Board(), "RRG");
    EXPECT_EQ(game->GetTiles()[0]->GetPosition(), kRed1);
    EXPECT_EQ(game->GetTiles()[1]->GetPosition(), kRed2);
    ASSERT_TRUE(game->GetTiles()[0]->m_RangePanel.Lock());
    EXPECT_FALSE(game->GetTiles()[0]->m_RangePanel.Lock()->IsVisible());
}

TEST_F(GatherMinigameTest, AResumeAndASaveInTheMiddleKeepTheBoardWithoutDealingAgain)
{
    LayOut();
    Drag(kRed1, {290.0f, 210.0f});
    game->PauseGame();
    game->StartGame();
    EXPECT_EQ(Board(), "rrG");
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Drag(kGreen, {520.0f, 380.0f});
    EXPECT_TRUE(game->IsFinished());
}

struct SGatherFault {
    const char* name;
    SGatherOptions options;
    const char* missing;
};

SGatherOptions Without(bool SGatherOptions::*part)
{
    SGatherOptions options;
    options.*part = false;
    return options;
}

class GatherBoardDataTest : public GatherMinigameTest, public ::testing::WithParamInterface<SGatherFault> {
protected:
    void SetUp() override { TitleBoardTest::SetUp(); }
};

TEST_P(GatherBoardDataTest, ABoardWithoutItsPartsDoesNotStartAndLogs)
{
    ErrorLogCounter errors("CGatherMinigame::DealTiles");
    Open(GatherMap(GetParam().options));
    EXPECT_EQ(errors.errors(), 1);
    EXPECT_EQ(errors.count({GetParam().missing, "does not start"}), 1) << errors.last();
    EXPECT_FALSE(game->IsFinished());
    EXPECT_LE(game->GetTiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, GatherBoardDataTest,
    ::testing::Values(SGatherFault{"NoTemplate", Without(&SGatherOptions::withTemplate), "template"},
                      SGatherFault{"NoRangePanel", Without(&SGatherOptions::withRange), "Range panel"},
                      SGatherFault{"NoPole", Without(&SGatherOptions::withPole), "m_Pole"},
                      SGatherFault{"NoLabel", Without(&SGatherOptions::withLabel), "m_Label_1"}),
    [](const ::testing::TestParamInfo<SGatherFault>& info) { return info.param.name; });

} // namespace gather_board
} // namespace TitleTest
