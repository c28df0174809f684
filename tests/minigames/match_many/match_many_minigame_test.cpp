// The match-many board's set-up in a running hidden-object hall: the tile generator (its bounds, and that it
// runs in the editor), the grid found from where the tiles stand, the fresh load that waits for the game's
// start, the start that builds the board, the load from a save that restores it at once, the end of the
// board, and the game's own fields of the names the hidden-object base registers as well.
#include "../kit/ho_hall.h"
#include "../kit/minigame_kit.h"

#include "game/hidden_objects/ho_instance.h"
#include "hierarchy/hierarchy.h"
#include "minigames/match_many/match_many_minigame.h"
#include "minigames/match_many/mm_tile.h"
#include "reflection/type_info.h"
#include "scenario/scenario.h"
#include "widgets/widget.h"

#include "support/log_counter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kMatchMany = 364;

std::string TileAt(const std::string& name, int id, int x, int y, const std::string& extra = "")
{
    return Object(name, "CMMTile", Guid(kMatchMany, id),
                  HallBoxAt(x, y, 25, 25) + Property("Texture", "tile_template.png") + extra);
}

// A board of two rows of three tiles; the middle of the top row and the left of the bottom one may receive
// pick items.
std::string BoardTiles()
{
    const std::string point = Property("Is HO generation point", "1");
    return TileAt("t00", 100, 0, 0) + TileAt("t01", 101, 25, 0, point) + TileAt("t02", 102, 50, 0) +
           TileAt("t10", 110, 0, 25, point) + TileAt("t11", 111, 25, 25) + TileAt("t12", 112, 50, 25);
}

std::string MatchManyBoard(const std::string& tiles, const std::string& extra = "")
{
    return Object("Board", "CMatchManyMinigame", Guid(kMatchMany, 50), HallBoxAt(300, 100, 400, 300) + extra,
                  Object("Tiles", "CWidget", Guid(kMatchMany, 51), "", tiles) +
                      Object("Activate", "CScenario", Guid(kMatchMany, 60), "") +
                      Object("Deactivate", "CScenario", Guid(kMatchMany, 61), "") +
                      Object("HintScreen", "CWidget", Guid(kMatchMany, 62), ""));
}

// The five fields of the names the hidden-object base registers too, pointed at the board's own objects.
std::string SharedNameFields()
{
    return Property("Activate scenario", Guid(kMatchMany, 60)) +
           Property("Deactivate scenario", Guid(kMatchMany, 61)) +
           Property("Hint screen", Guid(kMatchMany, 62));
}

// The grid as text: a row a line, '#' a tile, '.' an empty cell.
std::string GridText(const CMatchManyMinigame& game)
{
    std::string text;
    for (const auto& row : game.GetGrid().GetRows()) {
        for (const auto& tile : row)
            text += tile ? '#' : '.';
        text += '\n';
    }
    return text;
}

} // namespace

class MatchManyTest : public MinigameKit {
protected:
    std::shared_ptr<CMatchManyMinigame> game;

    void OpenHall(const std::string& board)
    {
        Load(HOHallMap(kMatchMany, board, 1));
        Bind();
        map->Activate();
        Frames(2);
    }
    void StartInHall()
    {
        Instance()->SetLoadedMinigameActive(true);
        Frame();
    }
    void Bind()
    {
        game = Find<CMatchManyMinigame>("Hall.Node.Puzzle.Board");
        ASSERT_TRUE(game);
    }
    std::shared_ptr<CHOInstance> Instance() const { return Find<CHOInstance>("Hall.Scene.Game"); }
    // The board: active or not, its grid and its generation points.
    std::string Board() const
    {
        std::string text = game->IsBoardActive() ? "active\n" : "inactive\n";
        text += GridText(*game);
        for (const auto& tile : game->GetHOGenerationPoints())
            text += tile->GetName() + " ";
        return text;
    }
};

TEST_F(MatchManyTest, TheTileGeneratorRunsInTheEditorWithinItsBounds)
{
    struct Case {
        const char* name;
        int columns, rows;
        const char* size;
        int made;
        const char* refusedField; // logged, when the fields are refused
    };
    const Case cases[] = {
        {"three by two", 3, 2, "25", 6, nullptr},
        {"no columns", 0, 4, "25", 0, nullptr},
        {"negative rows", 3, -1, "25", 0, nullptr},
        {"the largest grid", CMatchManyMinigame::kMaxGeneratedColumns, 1, "10", 64, nullptr},
        {"too many columns", CMatchManyMinigame::kMaxGeneratedColumns + 1, 1, "25", 0, "Columns count"},
        {"too many rows", 1, CMatchManyMinigame::kMaxGeneratedRows + 1, "25", 0, "Rows count"},
        {"a tile of no size", 2, 2, "0", 0, "Tile size"},
        {"a negative tile size", 2, 2, "-5", 0, "Tile size"},
        {"a tile size out of range", 2, 2, "1e30", 0, "Tile size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fields = Property("Tiles generation.Columns count", std::to_string(c.columns)) +
                                   Property("Tiles generation.Rows count", std::to_string(c.rows)) +
                                   Property("Tiles generation.Tile size", c.size) +
                                   Property("Tiles generation.Generation texture", "stone.png");
        std::shared_ptr<CHierarchy> editor =
            LoadMapXml(Map(Object("Root", "CHierarchyRoot", Guid(kMatchMany, 1), "",
                                  Object("Board", "CMatchManyMinigame", Guid(kMatchMany, 50), fields))),
                       true);
        ASSERT_TRUE(editor);
        auto board = CastByClassDescriptor<CMatchManyMinigame>(editor->FindObjectByPath("Root.Board"));
        ASSERT_TRUE(board);
        LogLineCapture log(LOG_ERROR);
        std::shared_ptr<CClassField> field = board->GetClass()->FindField("Tiles generation.Generate tiles");
        ASSERT_TRUE(field);
        board->m_GenerateTiles = true;
        board->NotifyPropertyChanged(field);
        EXPECT_FALSE(board->m_GenerateTiles) << "the button switches itself off";
        HierarchyObjectPtr tiles = board->FindChild("Tiles");
        EXPECT_EQ(tiles ? int(tiles->GetChildCount()) : 0, c.made);
        if (c.refusedField)
            EXPECT_TRUE(log.Has({"'Board'", c.refusedField})) << "the refusal names the game and the field";
        else
            EXPECT_TRUE(log.lines().empty());
        if (c.made == 6) {
            // Row first: "tile_<row>_<column>", a tile size apart, each of that size and picture.
            auto tile = CastByClassDescriptor<CMMTile>(tiles->FindChild("tile_1_2"));
            ASSERT_TRUE(tile);
            EXPECT_FLOAT_EQ(tile->GetPosition().x, 50.0f);
            EXPECT_FLOAT_EQ(tile->GetPosition().y, 25.0f);
            EXPECT_FLOAT_EQ(tile->GetWidth(), 25.0f);
            EXPECT_FLOAT_EQ(tile->GetHeight(), 25.0f);
            EXPECT_EQ(tile->GetTextureName(), "stone.png");
            EXPECT_TRUE(tile->IsGemDropTarget());
            // A second run adds a second set; the grid files the later tile of each place.
            board->m_GenerateTiles = true;
            board->NotifyPropertyChanged(field);
            ASSERT_EQ(tiles->GetChildCount(), 12u);
            board->BuildGrid();
            EXPECT_EQ(GridText(*board), "###\n###\n");
            EXPECT_EQ(board->GetGrid().At(1, 2), CastByClassDescriptor<CMMTile>(tiles->GetChildObject(11)));
        }
        editor->Shutdown();
    }
}

TEST_F(MatchManyTest, TheGridComesFromWhereTheTilesStand)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> tiles; // x, y
        const char* grid;
    };
    const Case cases[] = {
        {"offsets under the tolerance", {{0, 0}, {34, 9}, {9, 25}, {25, 34}}, "##\n##\n"},
        {"a missing middle column", {{0, 0}, {25, 0}, {75, 0}, {0, 25}, {25, 25}, {75, 25}}, "##.#\n##.#\n"},
        {"a missing row of two steps", {{0, 0}, {0, 25}, {0, 75}}, "#\n#\n#\n"},
        {"a missing row above two steps and the tolerance", {{0, 0}, {0, 25}, {0, 96}}, "#\n#\n.\n#\n"},
        {"several missing columns gain one", {{0, 0}, {25, 0}, {125, 0}}, "##.#\n"},
        {"no tile", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string tiles;
        int id = 100;
        for (const auto& [x, y] : c.tiles) {
            tiles += TileAt("t" + std::to_string(id), id, x, y);
            ++id;
        }
        OpenHall(MatchManyBoard(tiles));
        game->BuildGrid();
        EXPECT_EQ(GridText(*game), c.grid);
    }
}

TEST_F(MatchManyTest, AFreshBoardWaitsForTheStartAndEndsWithTheGame)
{
    OpenHall(MatchManyBoard(BoardTiles(), SharedNameFields()));
    // Loaded in play for the first time: marked loaded and paused, nothing built yet.
    EXPECT_TRUE(game->m_OwnLoadedFromSave);
    EXPECT_TRUE(game->m_OwnIsPaused);
    EXPECT_FALSE(game->IsActive());
    EXPECT_EQ(Board(), "inactive\n");
    // In play the tiles are not drawn and turn about their centres.
    auto tile = Find<CMMTile>("Hall.Node.Puzzle.Board.Tiles.t12");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->GetTextureName(), "");
    EXPECT_FLOAT_EQ(tile->GetPivot().x, 12.5f);
    EXPECT_EQ(tile->GetMinigame(), game);

    StartInHall();
    EXPECT_TRUE(game->IsActive());
    EXPECT_EQ(Board(), "active\n###\n###\nt01 t10 ");
    EXPECT_EQ(game->GetGrid().At(1, 2), tile);

    game->FinishGame();
    EXPECT_FALSE(game->IsActive());
}

TEST_F(MatchManyTest, TheHallPausesAndResumesTheGameThroughItsOwnScenariosAndHintScreen)
{
    OpenHall(MatchManyBoard(BoardTiles(), SharedNameFields()));
    auto activate = Find<CScenario>("Hall.Node.Puzzle.Board.Activate");
    auto deactivate = Find<CScenario>("Hall.Node.Puzzle.Board.Deactivate");
    auto hint = Find<CWidget>("Hall.Node.Puzzle.Board.HintScreen");
    ASSERT_TRUE(activate && deactivate && hint);
    // A fresh board starts paused: busy, and the instance may finish.
    EXPECT_TRUE(game->IsBusy());
    EXPECT_TRUE(game->IsHOPausedOrWon());
    hint->SetVisible(false);

    game->SetHOPaused(false);
    EXPECT_FALSE(game->m_OwnIsPaused);
    EXPECT_TRUE(activate->IsPlaying());
    EXPECT_TRUE(game->IsBusy()) << "busy while the activate scenario plays";
    activate->Stop();
    EXPECT_FALSE(game->IsBusy());
    EXPECT_FALSE(game->IsHOPausedOrWon());
    // Resuming again changes nothing.
    game->SetHOPaused(false);
    EXPECT_FALSE(activate->IsPlaying());

    // The hint toggles the game's own screen.
    EXPECT_FALSE(game->IsHintScreenVisible());
    game->ShowHint();
    EXPECT_TRUE(game->IsHintScreenVisible());
    game->ShowHint();
    EXPECT_FALSE(game->IsHintScreenVisible());

    game->SetHOPaused(true);
    EXPECT_TRUE(deactivate->IsPlaying());
    EXPECT_TRUE(game->IsHOPausedOrWon());
    // The base's flags of the same names are not touched.
    EXPECT_FALSE(static_cast<CHOMinigame&>(*game).m_IsPaused);
}

TEST_F(MatchManyTest, WithoutADeactivateScenarioAPauseHidesTheGamesParent)
{
    OpenHall(MatchManyBoard(BoardTiles()));
    auto parent = Find<CWidget>("Hall.Node.Puzzle");
    game->SetHOPaused(false);
    EXPECT_TRUE(parent->IsVisible());
    game->SetHOPaused(true);
    EXPECT_FALSE(parent->IsVisible());
    game->SetHOPaused(false);
    EXPECT_TRUE(parent->IsVisible());
}

TEST_F(MatchManyTest, ABoardSavedInPlayIsRestoredAtOnceWhenLoaded)
{
    OpenHall(MatchManyBoard(BoardTiles(), SharedNameFields()));
    StartInHall();
    ASSERT_TRUE(game->IsActive());
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) {
                                       Load(saved, form);
                                       Bind();
                                       // Active straight after the load, before any start.
                                       EXPECT_TRUE(game->IsBoardActive());
                                       map->Activate();
                                       Frame();
                                   });
}

TEST_F(MatchManyTest, TheGamesOwnFieldsOfTheBasesNamesTakeTheValuesAndTheBasesStayDefault)
{
    OpenHall(MatchManyBoard(BoardTiles(), SharedNameFields()));
    for (SaveForm form : {SaveForm::Xml, SaveForm::Binary}) {
        SCOPED_TRACE(SaveFormName(form));
        const std::string saved = Save(form);
        Load(saved, form);
        Bind();
        EXPECT_EQ(game->m_OwnActivateScenario.Lock(), Find<CScenario>("Hall.Node.Puzzle.Board.Activate"));
        EXPECT_EQ(game->m_OwnDeactivateScenario.Lock(), Find<CScenario>("Hall.Node.Puzzle.Board.Deactivate"));
        EXPECT_EQ(game->m_OwnHintScreen.Lock(), Find<CWidget>("Hall.Node.Puzzle.Board.HintScreen"));
        EXPECT_TRUE(game->m_OwnLoadedFromSave);
        EXPECT_TRUE(game->m_OwnIsPaused);
        CHOMinigame& base = *game;
        EXPECT_FALSE(base.m_ActivateScenario.Lock());
        EXPECT_FALSE(base.m_DeactivateScenario.Lock());
        EXPECT_FALSE(base.m_HintScreen.Lock());
        EXPECT_FALSE(base.m_LoadedFromSave);
        EXPECT_FALSE(base.m_IsPaused);
    }
}

} // namespace MinigameTest
