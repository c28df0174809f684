// The place and toggle minigame played through the real input routing: the tray makes its pieces on the
// first start, pieces dragged onto active fields toggle their row and column and put the board right to
// "OnFinished" (once); a drop elsewhere goes back; a skip finishes it; pause and resume and a save in the
// middle keep the board and the pieces without a second set; a saved "GameState" (column by column) that
// fits is restored and kept by the start, one that does not is dropped; holes stop the toggling; and a
// "Board Size" that is not a whole number is truncated once.
#include "../kit/minigame_kit.h"

#include "minigames/tiles/place_and_toggle_minigame.h"
#include "support/log_counter.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kPlace = 294;

// A board of 3 x 2 fields of 80 under a game at (100, 60) in a frame at (50, 40): field (x, y) has its
// centre at (190 + 80 x, 140 + 80 y) on the screen. The tray below it makes 2 x 3 pieces.
std::string PlaceMap(const std::string& fields)
{
    return Map(Object("Board", "CHierarchyRoot", Guid(kPlace, 1), "",
                      Object("Frame", "CWidget", Guid(kPlace, 2), Property("Position", "50:40"),
                             Object("Game", "CPlaceAndToggleMinigame", Guid(kPlace, 3),
                                    Property("Position", "100:60") + Property("Width", "240") +
                                        Property("Height", "160") + Property("Field Size", "80:80") + fields,
                                    EventLogs(kPlace, 10, {"OnFinished", "OnSkipped"}) +
                                        Object("Tray", "CPlaceAndToggleMinigameElContainer", Guid(kPlace, 4),
                                               Property("Position", "0:200") + Property("Rows", "2") +
                                                   Property("Columns", "3"))))));
}

const std::string kBoard = Property("Board Size", "3:2") + Property("Start Fields", "0:0");

vec2 FieldCentre(int x, int y)
{
    return vec2{190.0f + 80.0f * float(x), 140.0f + 80.0f * float(y)};
}

// An order of drops that fills the 3 x 2 board from its one start field.
const std::vector<std::pair<int, int>> kSolution = {{0, 0}, {0, 1}, {1, 0}, {2, 1}, {1, 1}, {2, 0}};

} // namespace

class PlaceAndToggleTest : public MinigameKit {
protected:
    std::shared_ptr<CPlaceAndToggleMinigame> game;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(PlaceMap(kBoard));
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CPlaceAndToggleMinigame>("Board.Frame.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::vector<std::shared_ptr<CPlaceAndToggleMinigameElement>> Pieces() const
    {
        return game->CollectPieces();
    }
    // "GameState" as text, then where each piece stands.
    std::string Board() const
    {
        std::string text;
        for (int32_t state : game->m_GameState)
            text += std::to_string(state);
        for (const auto& piece : Pieces())
            text += " " + piece->GetName() + "@" + std::to_string(int(piece->GetPosition().x)) + ":" +
                    std::to_string(int(piece->GetPosition().y));
        return text;
    }
    // The first piece still in the tray's rows (below the board) dragged onto the field.
    void DropOn(int x, int y)
    {
        for (const auto& piece : Pieces())
            if (piece->GetPosition().y >= 200.0f) {
                Drag(piece, FieldCentre(x, y));
                Frame();
                return;
            }
        ADD_FAILURE() << "no piece left in the tray";
    }
    void SolveByHand(size_t from = 0)
    {
        for (size_t i = from; i < kSolution.size(); ++i) {
            ASSERT_FALSE(game->IsFinished());
            DropOn(kSolution[i].first, kSolution[i].second);
            ASSERT_EQ(game->GetFieldState(kSolution[i].first, kSolution[i].second),
                      CPlaceAndToggleMinigame::kOccupied)
                << i;
        }
    }
};

TEST_F(PlaceAndToggleTest, TheTrayMakesItsPiecesAndDropsOnActiveFieldsFillTheBoardToOneFinish)
{
    ASSERT_EQ(Pieces().size(), 6u);
    EXPECT_EQ(Pieces()[5]->GetName(), "Minigame_Element_5");
    EXPECT_EQ(Board().substr(0, 6), "211111");
    SolveByHand();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Board().substr(0, 6), "333333");
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(PlaceAndToggleTest, ADropTogglesItsRowAndColumnColumnByColumnInTheGameState)
{
    DropOn(0, 0);
    // Entry x * 2 + y: (0,0) occupied, (0,1) and (1,0), (2,0) turned active.
    EXPECT_EQ(Board().substr(0, 6), "322121");
    EXPECT_EQ(Pieces()[0]->GetWorldPosition(), FieldCentre(0, 0));
    // Lifted and put back on the same field, the board is as it was.
    const std::string before = Board();
    Drag(Pieces()[0], FieldCentre(0, 0));
    Frame();
    EXPECT_EQ(Board(), before);
}

TEST_F(PlaceAndToggleTest, ADropOnAnInactiveOrOccupiedFieldOrOffTheBoardGoesBack)
{
    DropOn(0, 0);
    const std::string before = Board();
    for (const vec2& at : {FieldCentre(1, 1), FieldCentre(0, 0), vec2{700.0f, 100.0f}}) {
        Drag(Pieces()[1], at);
        Frame();
        EXPECT_EQ(Board(), before) << at.x << ":" << at.y;
    }
}

TEST_F(PlaceAndToggleTest, ASkipFillsEveryFieldAndFinishes)
{
    DropOn(0, 0);
    ExpectSolvedAfterSkip(game, [this] { return game->IsSolved() && Board().substr(0, 6) == "333333"; });
    // Every piece stands on a field of its own.
    for (const auto& piece : Pieces()) {
        int x = 0, y = 0;
        EXPECT_TRUE(game->FieldAt(game->BoardPointOf(*piece), x, y)) << piece->GetName();
    }
}

TEST_F(PlaceAndToggleTest, PauseAndResumeKeepTheBoardAndMakeNoMorePieces)
{
    DropOn(0, 0);
    DropOn(0, 1);
    const std::string before = Board();
    for (int cycle = 0; cycle < 10; ++cycle) {
        game->PauseGame();
        Frame();
        game->StartGame();
        Frame();
    }
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(Pieces().size(), 6u);
    SolveByHand(2);
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(PlaceAndToggleTest, ASaveInTheMiddleLoadsIntoTheSameBoardAndPieces)
{
    DropOn(0, 0);
    DropOn(0, 1);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(Pieces().size(), 6u);
    SolveByHand(2);
    EXPECT_EQ(Raised("OnFinished"), 1);
}

struct SavedStateCase {
    const char* what;
    const char* saved;
    const char* board; // the states after the start
    int errors;
};

class PlaceAndToggleSavedStateTest : public PlaceAndToggleTest,
                                     public ::testing::WithParamInterface<SavedStateCase> {};

TEST_P(PlaceAndToggleSavedStateTest, OneThatFitsIsRestoredAndKeptByTheStartAnotherIsDropped)
{
    ErrorLogCounter errors("CPlaceAndToggleMinigame::RestoreGameState", LOG_WARNING);
    Open(PlaceMap(kBoard + Property("GameState", GetParam().saved)));
    EXPECT_EQ(errors.count({"Game", "GameState"}), GetParam().errors) << errors.last();
    EXPECT_EQ(Board().substr(0, 6), GetParam().board);
}

INSTANTIATE_TEST_SUITE_P(
    GameState, PlaceAndToggleSavedStateTest,
    ::testing::Values(SavedStateCase{"every state, column by column", "3|2|2|1|0|1", "322101", 0},
                      SavedStateCase{"too short", "3|2|2", "211111", 1},
                      SavedStateCase{"too long", "3|2|2|1|2|1|1", "211111", 1},
                      SavedStateCase{"a state beyond occupied is a hole, warned of", "3|2|2|1|7|1", "322101",
                                     1},
                      SavedStateCase{"states far outside, one warning for the list",
                                     "3|2147483647|-2147483648|1|0|1", "300101", 1}),
    [](const ::testing::TestParamInfo<SavedStateCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(PlaceAndToggleTest, AHoleStopsTheTogglingWalk)
{
    Open(PlaceMap(kBoard + Property("Excluded Fields", "1:0")));
    DropOn(0, 0);
    // (1,0) is a hole: (2,0) beyond it stays inactive; the column still turns (0,1) active.
    EXPECT_EQ(Board().substr(0, 6), "320111");
}

TEST_F(PlaceAndToggleTest, ABoardSizeThatIsNotWholeIsTruncatedOnceForTheListsAndTheLoops)
{
    Open(PlaceMap(Property("Board Size", "3.7:2.6") + Property("Start Fields", "0:0|9:9")));
    EXPECT_EQ(game->BoardColumns(), 3);
    EXPECT_EQ(game->BoardRows(), 2);
    EXPECT_EQ(game->m_GameState.size(), 6u);
    EXPECT_EQ(game->GetFieldState(3, 0), CPlaceAndToggleMinigame::kHole);
    SolveByHand();
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
