// The mahjong board in a running hidden-object hall, played by taps on its pieces: the level description's
// rules, the free-piece rule per layer, matches and the hidden-object pair that finds the hall's item, the
// automatic shuffle when no move is left, the hint, a save in the middle, a large deal that clears, a pair
// of a two-picture kind dealt one picture, a kind of pair with no types, and the hit maps'
// names.
#include "../kit/ho_hall.h"
#include "../kit/minigame_kit.h"

#include "core/zull.h"
#include "effects/particle_effect.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "gfx/gfx_image_2d.h"
#include "hierarchy/io_manager.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/match_many/mahjong_minigame.h"
#include "minigames/match_many/mahjong_piece.h"

#include "support/frame_picture.h"
#include "support/hierarchy_answers.h"
#include "support/mahjong_scan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <memory>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

// Every object in these maps takes its Guid from this number and a second one of its own, and a
// property that refers to an object repeats the pair: "Piece parent" and the "Pieces" widget both
// use 51, the hint properties use 60 and 61. An object added here needs a second number not yet
// taken in the same map.
constexpr int kMahjong = 362;

// The textures string may list several pictures with "|" between them, as in "jar.png|jar2.png".
// For a type marked "Special final item" the second picture is the one its lock shows.
std::string PieceType(const std::string& name, int id, const std::string& textures,
                      const std::string& extra = "")
{
    return Object(name, "CMahjongPieceType", Guid(kMahjong, id), Property("Textures", textures) + extra);
}

// The default kinds: keys, candles and moons are ordinary, jars find the hall's items.
std::string DefaultTypes()
{
    // "HO item" is what makes a dealt piece a m_MahjongHoPicker. A hall that asks for items needs
    // a type like this, so a test with types of its own either adds one or opens the hall with 0
    // items.
    return PieceType("Keys", 70, "key.png") + PieceType("Candles", 71, "candle.png") +
           PieceType("Moons", 72, "moon.png") + PieceType("Jars", 73, "jar.png", Property("HO item", "1"));
}

// A board with its layers ("|" between them, "\n" escapes between rows as the editor writes them).
std::string MahjongBoard(const std::string& layers, const std::string& types, const std::string& extra = "")
{
    // Whatever is passed as extra lands among the board's own properties. Hint1 and Hint2 exist on
    // every board but are tied to it only when a test passes the two "Hint particle effect"
    // properties. The event logs are what Raised counts from, so an event to be counted has to be
    // named there.
    const std::string fields = SquareAt(640, 384, 20) + Property("Level description", layers) +
                               Property("Piece parent", Guid(kMahjong, 51)) + extra;
    return Object("Board", "CMahjongMinigame", Guid(kMahjong, 50), fields,
                  Object("Pieces", "CWidget", Guid(kMahjong, 51), "") + types +
                      Object("Hint1", "CParticleEffect2D", Guid(kMahjong, 60), "") +
                      Object("Hint2", "CParticleEffect2D", Guid(kMahjong, 61), "") +
                      EventLogs(kMahjong, 80, {"OnAutomaticReshuffle"}));
}

// Two layers: a full bottom of two rows of four, two pieces on top in the middle of the first row.
const char* const kTwoLayers = "XXXX\\nXXXX|.XX.\\n....";

} // namespace

// Fixture for boards written straight into the hall's map. The usual order is Open, then taps or
// direct calls on game, then a wait for Idle, because moves and fades run over frames and the
// board is settled only after them.
class MahjongTest : public MinigameKit {
protected:
    // Bind sets this again after each load, so a piece or board pointer fetched before Open or
    // Reopen belongs to the previous map and must be fetched anew.
    std::shared_ptr<CMahjongMinigame> game;

    // Items is how many hidden objects the hall asks for, and the deal depends on it: with 1 the
    // default types give one pair of jars, with 0 no type has to find anything.
    void Open(const std::string& layers, const std::string& types = DefaultTypes(), int items = 1,
              const std::string& extra = "")
    {
        Load(HOHallMap(kMahjong, MahjongBoard(layers, types, extra), items));
        Bind();
        map->Activate();
        Frames(2);
        // Activating the map does not start play on the board. The hall's instance has to switch
        // its loaded minigame on, and one more frame passes before IsActive is checked.
        Instance()->SetLoadedMinigameActive(true);
        Frame();
        ASSERT_TRUE(game->IsActive());
    }
    // Takes the same steps as Open on a saved text instead of a fresh map. Bind has to follow Load
    // here as well, or game would still point at the board from before the load.
    void Reopen(const std::string& saved, SaveForm form)
    {
        Load(saved, form);
        Bind();
        map->Activate();
        Frames(2);
        Instance()->SetLoadedMinigameActive(true);
        Frame();
    }
    void Bind()
    {
        game = Find<CMahjongMinigame>("Hall.Node.Puzzle.Board");
        ASSERT_TRUE(game);
    }
    std::shared_ptr<CHOInstance> Instance() const { return Find<CHOInstance>("Hall.Scene.Game"); }
    // No piece moves or fades.
    bool Idle() const
    {
        // The argument true is used wherever pieces that are leaving the board matter too. A
        // removed piece goes on fading after it is out of play, and the wait has to cover it.
        for (const auto& piece : game->PiecesByColumns(true)) {
            float remaining = 0.0f;
            if (piece->IsInFlight(remaining))
                return false;
        }
        return true;
    }
    // The pieces in play: their picture's first letter and their cell, by rows.
    std::string Board() const
    {
        // A key at layer 0, row 0, column 3 reads "k003 ". The numbers stand without separators
        // and a kind shows only its first letter, so the text is meant for boards under ten
        // columns whose pictures start with different letters.
        std::string text;
        for (const auto& piece : game->PiecesByRows())
            text += piece->GetTextureName().substr(0, 1) + std::to_string(piece->m_MahjongLayer) +
                    std::to_string(piece->m_MahjongRow) + std::to_string(piece->m_MahjongColumn) + " ";
        return text;
    }
    // A free pair tapped, then frames until the board is still.
    void TapPair(const CMahjongMinigame::SPair& pair)
    {
        // The first tap selects and the second one matches, so the pair must be two different free
        // pieces: a second tap on the same piece only drops the selection. The wait also covers a
        // shuffle that the match sets off.
        Tap(pair.first);
        Tap(pair.second);
        UntilIdle([this] { return Idle(); });
    }
    void SolveByTaps()
    {
        // The hint is asked again on each turn because every removal or shuffle changes which
        // pieces are free. The guard of 200 ends the loop if the board stops shrinking, so callers
        // check for themselves that no piece is left.
        for (int guard = 0; guard < 200 && game->CountRemainingPieces() > 0; ++guard) {
            const CMahjongMinigame::SPair pair = game->FindHintPair();
            ASSERT_TRUE(pair.first && pair.second) << "no free pair on " << Board();
            TapPair(pair);
        }
    }
};

TEST_F(MahjongTest, TheLevelDescriptionsRules)
{
    // A refused description is expected to leave rows, columns and pieces at 0, not at the values
    // read up to the mistake.
    struct Case {
        const char* name;
        std::vector<std::string> layers;
        bool valid;
        int rows, columns, pieces;
    };
    // Starts with one row and adds kMaxRows more, which makes kMaxRows + 1 rows, one over the
    // limit. The "\\n" in the source is a backslash and an n, the two characters found in the
    // property's text.
    std::string tooManyRows = "XX";
    for (int row = 1; row <= CMahjongMinigame::kMaxRows; ++row)
        tooManyRows += "\\nXX";
    // The first case counts 8 pieces below and 2 above, 10 in all, and "XXX\\nXX." is refused for
    // its 5. In the last case the first layer is already too tall; the layers after it are there
    // to show that their line breaks are converted even though the description is refused.
    const Case cases[] = {
        {"two layers, bottom first", {"XXXX\\nXXXX", ".XX.\\n...."}, true, 2, 4, 10},
        {"one layer of two", {"XX"}, true, 1, 2, 2},
        {"layers of unequal size", {"XXXX\\nXXXX", "XX\\nXX"}, false, 0, 0, 0},
        {"a short last row", {"XXX\\nXX"}, false, 0, 0, 0},
        {"a short first row", {"XX\\nXXX"}, false, 0, 0, 0},
        {"a trailing line break", {"XX\\n"}, false, 0, 0, 0},
        {"no piece at all", {"....\\n...."}, false, 0, 0, 0},
        {"an odd count", {"XXX\\nXX."}, false, 0, 0, 0},
        {"no layer", {}, false, 0, 0, 0},
        {"more layers than the board takes", std::vector<std::string>(17, "XX\\nXX"), false, 0, 0, 0},
        {"a layer of too many rows before others", {tooManyRows, "X.\\nX.", "\\nX"}, false, 0, 0, 0},
    };
    // One board parses all the cases in turn, so a refused case also shows that the counts of the
    // case before are cleared: "one layer of two" leaves 1, 2 and 2, and the next case expects
    // zeros.
    auto board = std::make_shared<CMahjongMinigame>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The description is set and parsed directly, with no map loaded. ParseLevelDescription
        // works on this vector in place, which is why the loop below reads the converted layers
        // back from it.
        board->m_LevelDescription = c.layers;
        EXPECT_EQ(board->ParseLevelDescription(), c.valid);
        EXPECT_EQ(board->GetRows(), c.rows);
        EXPECT_EQ(board->GetColumns(), c.columns);
        EXPECT_EQ(board->GetPieceTotal(), c.pieces);
        // The editor's two-character line breaks are written back as line breaks.
        for (const std::string& layer : board->m_LevelDescription)
            EXPECT_EQ(layer.find("\\n"), std::string::npos);
    }
}

TEST_F(MahjongTest, TheBoardIsBuiltBottomLayerFirstAndTheFreeRuleLooksAtTheLayerAboveAndTheSides)
{
    Open(kTwoLayers);
    ASSERT_EQ(game->GetLayers(), 2);
    EXPECT_EQ(game->CountRemainingPieces(), 10);
    // PieceAt takes layer, row and column, and a "." in the description gives a cell with no
    // piece.
    EXPECT_TRUE(game->PieceAt(1, 0, 1) && game->PieceAt(1, 0, 2));
    EXPECT_FALSE(game->PieceAt(1, 1, 1));
    // Each upper layer lies (-5, -5) against the one below.
    const vec2 lower = game->PieceAt(0, 0, 1)->GetPosition();
    const vec2 upper = game->PieceAt(1, 0, 1)->GetPosition();
    EXPECT_FLOAT_EQ(upper.x - lower.x, -5.0f);
    EXPECT_FLOAT_EQ(upper.y - lower.y, -5.0f);
    struct Cell {
        int layer, row, column;
        bool selectable;
    };
    // In the bottom layer (0,0,0) and (0,1,3) are free as row ends, (0,0,1) lies under the top
    // piece (1,0,1), and (0,1,1) is uncovered but has a neighbour on both sides. Each of the two
    // top pieces has one open side.
    for (const Cell& cell : {Cell{0, 0, 0, true}, Cell{0, 0, 1, false}, Cell{0, 1, 1, false},
                             Cell{0, 1, 3, true}, Cell{1, 0, 1, true}, Cell{1, 0, 2, true}}) {
        SCOPED_TRACE(std::to_string(cell.layer) + std::to_string(cell.row) + std::to_string(cell.column));
        EXPECT_EQ(game->IsPieceSelectable(game->PieceAt(cell.layer, cell.row, cell.column)), cell.selectable);
    }
    // A piece under one being removed, beside another being removed, is free at once.
    game->PieceAt(1, 0, 1)->StartCollect(nullptr, nullptr);
    // With the cover gone the piece is still held between (0,0,0) and (0,0,2). Removing the left
    // one opens that side. No frame runs in between, so the rule must stop counting a piece when
    // its removal starts, not when its fade ends.
    EXPECT_FALSE(game->IsPieceSelectable(game->PieceAt(0, 0, 1)));
    game->PieceAt(0, 0, 0)->StartCollect(nullptr, nullptr);
    EXPECT_TRUE(game->IsPieceSelectable(game->PieceAt(0, 0, 1)));
}

// The hall's game loads the board's own map under its target node when it starts, as a game does, so the
// deal knows how many items are left to find.
class MahjongInHallTest : public MahjongTest {
protected:
    // Derived fixtures change the board by overriding these two. EngineFiles writes them into the
    // board's map file, so the level is fixed per fixture and cannot be passed in by a test as
    // with Open.
    virtual std::string Layers() const { return kTwoLayers; }
    virtual std::string Types() const { return DefaultTypes(); }
    TovikTest::TestEngine::Files EngineFiles() const override
    {
        // The board stands in a frame of its own: a paused board hides itself, and the game counts its
        // minigame as loaded while the target node shows something.
        return {{"board.zullmap", Map(Object("BoardRoot", "CHierarchyRoot", Guid(kMahjong, 2), "",
                                             Object("Frame", "CWidget", Guid(kMahjong, 4), "",
                                                    MahjongBoard(Layers(), Types()))))}};
    }
    void OpenHall()
    {
        // The board text is empty because here the board comes from board.zullmap and not from the
        // hall's own map. The hall still asks for one item.
        Load(HOHallMap(kMahjong, std::string(), 1));
        map->Activate();
        std::shared_ptr<CIOManager> io = GetEngine()->GetIOManager();
        std::vector<std::weak_ptr<CMahjongMinigame>> found;
        // The map file loads in the background, so each turn lets the file work finish and then
        // gives the hall a frame to attach the result. The search goes by class, since the board
        // sits under a frame and root of its own; 200 turns bound the wait.
        for (int i = 0; i < 200 && found.empty(); ++i) {
            io->WaitUntilIdle();
            Frame();
            CollectInSubtreeOfClass(Find<CHierarchyObject>("Hall.Node"), found);
        }
        ASSERT_FALSE(found.empty());
        Frame();
        // The search hands back weak pointers, so the board is locked into the fixture's shared
        // pointer before use.
        game = found.front().lock();
        ASSERT_TRUE(game);
        EXPECT_TRUE(game->IsHOBusy()) << "paused when its map has loaded";
        Instance()->SetLoadedMinigameActive(true);
        Frame();
        ASSERT_TRUE(game->IsActive());
    }
};

TEST_F(MahjongInHallTest, TappedPairsClearTheBoardAndTheJarsFindTheHallsItem)
{
    OpenHall();
    // One pair of jars for the hall's one item.
    int jars = 0;
    // The deal gives the hall's one item one pair of item-finding pieces, so 2 of the 10 pieces
    // are jars and the other 8 come from the ordinary types.
    for (const auto& piece : game->PiecesByColumns())
        jars += piece->m_MahjongHoPicker ? 1 : 0;
    EXPECT_EQ(jars, 2);
    // A tap on a blocked piece selects nothing; a tap on a free one selects it, a second tap drops it.
    Tap(game->PieceAt(0, 1, 1));
    // The piece at (0,1,1) has neighbours on both sides, so the tap must leave the board without a
    // selection. That matters for the next tap, which is expected to select and not to try a
    // match.
    EXPECT_FALSE(game->GetSelectedPiece());
    Tap(game->PieceAt(0, 0, 0));
    EXPECT_EQ(game->GetSelectedPiece(), game->PieceAt(0, 0, 0));
    Tap(game->PieceAt(0, 0, 0));
    EXPECT_FALSE(game->GetSelectedPiece());

    SolveByTaps();
    EXPECT_EQ(game->CountRemainingPieces(), 0);
    // The wait in TapPair covers only the board's pieces. The hall needs frames of its own to take
    // the found item and end its game.
    Frames(60);
    EXPECT_FALSE(Instance()->IsRunning()) << "the found jar ended the hall's game";
    EXPECT_TRUE(game->IsWon());
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(MahjongTest, NoMoveLeftAfterAMatchShufflesTheBoardOnce)
{
    // Six in a row, only the ends free: after the two ends go, the two now free do not match.
    const std::string types =
        PieceType("A", 70, "a.png") + PieceType("B", 71, "b.png") + PieceType("C", 72, "c.png");
    // With 0 items no pair of item-finding pieces is asked for, which these three ordinary types
    // could not supply.
    Open("XXXXXX", types, 0);
    // The pictures replace the random deal. The row a b c b c a has matching ends; once they go, b
    // c b c is left with b and c as its only free pieces, so no move remains. Each picture occurs
    // twice, so a shuffled board can still be cleared.
    const char* pictures[] = {"a.png", "b.png", "c.png", "b.png", "c.png", "a.png"};
    for (int c = 0; c < 6; ++c)
        game->PieceAt(0, 0, c)->SetTextureName(pictures[c]);
    // TapPair returns only when the shuffle's flights are over as well, so the moves counted next
    // are those of the settled board.
    TapPair({game->PieceAt(0, 0, 0), game->PieceAt(0, 0, 5)});
    EXPECT_EQ(Raised("OnAutomaticReshuffle"), 1);
    EXPECT_GT(game->CountAvailableMoves(), 0);
    SolveByTaps();
    EXPECT_EQ(game->CountRemainingPieces(), 0);
}

TEST_F(MahjongTest, TheHintPutsItsEffectsOnAFreeMatchingPair)
{
    Open(kTwoLayers, DefaultTypes(), 1,
         Property("Hint particle effect 1", Guid(kMahjong, 60)) +
             Property("Hint particle effect 2", Guid(kMahjong, 61)));
    // ShowHint is called directly and no frame follows, so the effects must already be placed when
    // it returns.
    game->ShowHint();
    auto one = Find<CParticleEffect2D>("Hall.Node.Puzzle.Board.Hint1");
    auto two = Find<CParticleEffect2D>("Hall.Node.Puzzle.Board.Hint2");
    std::shared_ptr<CMahjongPiece> a, b;
    // The pair is recognised by position alone. The comparison is exact, so each effect has to
    // stand on its piece's own world position, and the layers' offset keeps two pieces of the same
    // row and column apart.
    for (const auto& piece : game->PiecesByColumns()) {
        const vec2 at = piece->GetWorldPosition();
        if (at.x == one->GetWorldPosition().x && at.y == one->GetWorldPosition().y)
            a = piece;
        if (at.x == two->GetWorldPosition().x && at.y == two->GetWorldPosition().y)
            b = piece;
    }
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(game->IsPieceSelectable(a) && game->IsPieceSelectable(b));
    EXPECT_TRUE(game->PiecesMatch(a, b));
}

TEST_F(MahjongTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Open(kTwoLayers);
    TapPair(game->FindHintPair());
    // Both lambdas go through this and read game when they are called. Reopen replaces the board,
    // so anything captured from the old one would describe the wrong board after the load.
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Reopen(saved, form); });
    // One pair was taken from the 10 pieces before the save, and the loaded board must neither
    // bring it back nor lose another.
    EXPECT_EQ(game->CountRemainingPieces(), 8);
    SolveByTaps();
    EXPECT_EQ(game->CountRemainingPieces(), 0);
}

TEST_F(MahjongTest, ALargeLevelIsDealtSoThatItClears)
{
    // 144 pieces: a bottom of 8 rows of 12, then 6 x 8 on it.
    std::string bottom, top;
    // The bottom has 8 x 12 = 96 pieces and the top fills rows 1 to 6 and columns 2 to 9, another
    // 48. The line break goes before each row but the first, since a trailing break makes the
    // description invalid.
    for (int r = 0; r < 8; ++r) {
        bottom += std::string(r ? "\\n" : "") + "XXXXXXXXXXXX";
        top += std::string(r ? "\\n" : "") + ((r >= 1 && r <= 6) ? "..XXXXXXXX.." : "............");
    }
    Open(bottom + "|" + top, DefaultTypes(), 0);
    ASSERT_EQ(game->CountRemainingPieces(), 144);
    int moves = 0;
    // The limit of 100 lies above the 72 pairs of 144 pieces, so it ends a loop that makes no
    // progress without cutting a full game short.
    while (game->CountRemainingPieces() > 0 && moves < 100) {
        const CMahjongMinigame::SPair pair = game->FindHintPair();
        ASSERT_TRUE(pair.first && pair.second);
        // The pair is clicked directly and flights are finished by hand, which spares the frames
        // that 72 tapped moves would need. Pieces in flight have to be brought to their cells
        // before the next hint is asked for.
        game->OnPieceClicked(pair.first);
        game->OnPieceClicked(pair.second);
        for (const auto& piece : game->PiecesByColumns())
            if (piece->IsMoving())
                piece->FinishFlight();
        ++moves;
    }
    EXPECT_EQ(moves, 72);
    EXPECT_EQ(Raised("OnAutomaticReshuffle"), 0) << "the pairs taken as hinted never run out of moves";
}

// The jars' two pictures do not match each other (a hidden-object type matches only equal pictures).
class MahjongTwoPictureJarsTest : public MahjongInHallTest {
protected:
    // Four cells in a row hold exactly two pairs, one of jars for the hall's item and one of keys.
    std::string Layers() const override { return "XXXX"; }
    std::string Types() const override
    {
        return PieceType("Keys", 70, "key.png") +
               PieceType("Jars", 73, "jar.png|jar2.png", Property("HO item", "1"));
    }
};

TEST_F(MahjongTwoPictureJarsTest, AJarPairIsDealtOnePictureSoThatItMatchesAndFindsTheHallsItem)
{
    OpenHall();
    std::vector<std::shared_ptr<CMahjongPiece>> jars;
    for (const auto& piece : game->PiecesByColumns())
        if (piece->m_MahjongHoPicker)
            jars.push_back(piece);
    // Had the pair been dealt jar.png and jar2.png, it could never be matched and the hall's item
    // could not be found. The deal has to choose one picture per pair, not one per piece.
    ASSERT_EQ(jars.size(), 2u);
    EXPECT_EQ(jars[0]->GetTextureName(), jars[1]->GetTextureName());
    EXPECT_TRUE(game->PiecesMatch(jars[0], jars[1]));
    // A shuffle keeps every cell of the board.
    game->Shuffle(false);
    // The shuffle sends the pieces flying, so the cells are checked only after they have landed.
    UntilIdle([this] { return Idle(); });
    EXPECT_EQ(game->CountRemainingPieces(), 4);
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(game->PieceAt(0, 0, c)) << "cell " << c << " lost its piece";
    SolveByTaps();
    EXPECT_EQ(game->CountRemainingPieces(), 0);
    Frames(60);
    EXPECT_FALSE(Instance()->IsRunning()) << "the found jar ended the hall's game";
    EXPECT_TRUE(game->IsWon());
}

// The hall's item asks for a jar pair, and no type finds items.
class MahjongNoJarsTest : public MahjongInHallTest {
protected:
    // These four cells would need a pair that finds the item, and Keys is not such a type. The
    // deal cannot be completed.
    std::string Layers() const override { return "XXXX"; }
    std::string Types() const override { return PieceType("Keys", 70, "key.png"); }
};

TEST_F(MahjongNoJarsTest, AKindOfPairWithoutTypesBuildsNoBoard)
{
    OpenHall();
    // The board must stay wholly empty: dealing the key pair alone would leave pieces in play or
    // children under the piece parent. OpenHall has still found the minigame active, so a failed
    // deal does not keep it from starting.
    EXPECT_EQ(game->CountRemainingPieces(), 0);
    EXPECT_EQ(game->GetPieceParent()->GetChildCount(), 0u);
}

TEST_F(MahjongTest, TwoPiecesLeftInOneCellAreMovedSideBySide)
{
    // A column of three layers and a piece beside its top: once the top pair goes, the two left are stacked.
    const std::string types = PieceType("A", 70, "a.png") + PieceType("B", 71, "b.png");
    // Layers are read bottom first, so column 0 holds a piece on each of the layers 0, 1 and 2,
    // and column 1 only one on layer 2. That makes 4 pieces: the top two match each other, and so
    // do the two stacked below.
    Open("X.|X.|XX", types, 0);
    game->PieceAt(2, 0, 0)->SetTextureName("a.png");
    game->PieceAt(2, 0, 1)->SetTextureName("a.png");
    // Both pointers are taken before the move, so that the upper piece can be followed from
    // (1,0,0) to its new cell.
    const auto lower = game->PieceAt(0, 0, 0);
    const auto upper = game->PieceAt(1, 0, 0);
    lower->SetTextureName("b.png");
    upper->SetTextureName("b.png");
    // After this pair only the stack is left. The upper piece covers the lower, so there is no
    // move, and a shuffle among the same two cells would not help. The board has to use the empty
    // cell (0,0,1) instead, which leaves each piece with an open side.
    TapPair({game->PieceAt(2, 0, 0), game->PieceAt(2, 0, 1)});
    EXPECT_EQ(game->PieceAt(0, 0, 1), upper) << "the upper one goes down beside the lower one";
    EXPECT_EQ(game->PieceAt(0, 0, 0), lower);
    const vec2 target = game->CellPosition(0, 0, 1, upper->GetWidth(), upper->GetHeight());
    EXPECT_FLOAT_EQ(upper->GetPosition().x, target.x);
    EXPECT_FLOAT_EQ(upper->GetPosition().y, target.y);
    EXPECT_EQ(Raised("OnAutomaticReshuffle"), 0);
    TapPair({lower, upper});
    EXPECT_EQ(game->CountRemainingPieces(), 0);
}

TEST_F(MahjongTest, AMoveTakesASecondWithoutInputAndARemovalFadesInAThirdOfOne)
{
    Open("XXXX", PieceType("Keys", 70, "key.png"), 0);
    const auto piece = game->PieceAt(0, 0, 0);
    // The target cell already holds a piece, which does not matter here: only the flight, the
    // input lock and the final position are looked at.
    piece->SetTargetCell(0, 0, 3);
    piece->StartMove();
    // The end of the move has to fall between frame 30 and frame 65. The two checks keep some
    // distance from it, so they do not depend on the exact frame of landing.
    Frames(30);
    EXPECT_TRUE(piece->IsMoving());
    EXPECT_TRUE(piece->GetNoInput());
    Frames(35);
    EXPECT_FALSE(piece->IsMoving());
    EXPECT_FALSE(piece->GetNoInput());
    EXPECT_FLOAT_EQ(piece->GetPosition().x, game->CellPosition(0, 0, 3, 60, 80).x);

    const auto other = game->PieceAt(0, 0, 1);
    other->StartCollect(nullptr, nullptr);
    // After 10 frames the fade must still be under way, after 20 it must be complete: alpha 0,
    // scale 0.6 and the piece hidden.
    Frames(10);
    EXPECT_GT(other->GetColor().a, 0.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(other->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(other->GetScale().x, 0.6f);
    EXPECT_FALSE(other->IsVisible());
}

// The last pair is the special final one, locked until it is all that is left; it finds the hall's item.
class MahjongFinalPairTest : public MahjongInHallTest {
protected:
    std::string Layers() const override { return "XXXX"; }
    std::string Types() const override
    {
        // The first picture is the piece's own and the second belongs to the separate lock object.
        // Only "Special final item" is set, and the pieces are still expected to find the hall's
        // item.
        return PieceType("Keys", 70, "key.png") +
               PieceType("Lantern", 74, "lantern.png|lantern_lock.png", Property("Special final item", "1"));
    }
};

TEST_F(MahjongFinalPairTest, TheLockedFinalPairOpensWhenItIsAllThatIsLeft)
{
    OpenHall();
    // The shared pointers keep the pieces alive after they leave the board, so the lock can still
    // be read once the game has been played to its end.
    std::vector<std::shared_ptr<CMahjongPiece>> locked, open;
    for (const auto& piece : game->PiecesByColumns())
        (piece->m_IsLocked ? locked : open).push_back(piece);
    ASSERT_EQ(locked.size(), 2u);
    for (const auto& piece : locked) {
        EXPECT_EQ(piece->GetTextureName(), "lantern.png");
        EXPECT_TRUE(piece->m_MahjongHoPicker);
        EXPECT_FALSE(game->IsPieceSelectable(piece));
        ASSERT_TRUE(piece->m_LockObj.Lock());
        EXPECT_EQ(piece->m_LockObj.Lock()->GetTextureName(), "lantern_lock.png");
    }
    // Where the two keys land is not fixed. With one at each end of the row both are free and
    // there is 1 move; side by side at one end, the inner key has neighbours on both sides and
    // there is none. The locked pair never counts as a move.
    EXPECT_EQ(game->CountAvailableMoves(),
              open.size() == 2 && game->IsPieceSelectable(open[0]) && game->IsPieceSelectable(open[1]) ? 1
                                                                                                       : 0);
    // The hint must offer the final pair in the end, which it can do only if the lock opened when
    // the keys went.
    SolveByTaps();
    for (const auto& piece : locked)
        EXPECT_FALSE(piece->m_IsLocked);
    EXPECT_EQ(game->CountRemainingPieces(), 0);
    Frames(60);
    EXPECT_FALSE(Instance()->IsRunning()) << "the final pair found the hall's item";
}

TEST_F(MahjongTest, OnlyAShuffleAfterTheStartIsReportedAndTheButtonShufflesTheBoard)
{
    // Declared before the replaced project, since the callback writes into it by reference and
    // locals are destroyed in reverse order.
    std::vector<std::pair<int, int>> events;
    TovikTest::ScopedAnswers<TovikTest::FakeHierarchyProject> project;
    project->reportGameEvent = [&](const std::shared_ptr<CHierarchy>&, const SGameEventReport& report) {
        events.emplace_back(report.category, report.code);
    };
    const std::string button =
        Object("ShuffleButton", "CMahjongShuffleButton", Guid(kMahjong, 90),
               SquareAt(100, 100, 60) + Property("Texture Name (up)", "white.png") +
                   Property("Use scenario", Guid(kMahjong, 91))) +
        Object("Use", "CScenario", Guid(kMahjong, 91),
               Property("Forced scenario time", "0.3") + Property("Force scenario time", "1"));
    // Loaded step by step and not through Open, because the button and its scenario stand beside
    // the board in the map and not inside it.
    Load(HOHallMap(kMahjong, MahjongBoard("XXXX\\nXXXX", DefaultTypes()) + button, 0));
    Bind();
    map->Activate();
    Frames(2);
    Instance()->SetLoadedMinigameActive(true);
    Frame();
    ASSERT_TRUE(game->IsActive() && game->IsEntryReported());
    // Counts the reports of one category and code only, so other events sent during the test do
    // not disturb the numbers.
    const auto shuffles = [&events] {
        return std::count(events.begin(), events.end(), std::make_pair(CBaseMinigame::kCategoryMinigame, 9));
    };
    // A precondition for the next check: only while the board counts as just started does a
    // shuffle go unreported. The second PerformShuffle runs after that state has been used up and
    // brings the count to 1.
    ASSERT_TRUE(game->IsJustStarted());
    game->PerformShuffle();
    UntilIdle([this] { return Idle(); });
    EXPECT_EQ(shuffles(), 0) << "the shuffle right after the start is part of it";
    game->PerformShuffle();
    UntilIdle([this] { return Idle(); });
    EXPECT_EQ(shuffles(), 1);

    auto shuffle = Find<CMahjongShuffleButton>("Hall.Node.Puzzle.ShuffleButton");
    ASSERT_TRUE(shuffle);
    Tap(shuffle);
    EXPECT_TRUE(shuffle->GetNoInput()) << "no input while its scenario plays";
    // The report is made as soon as the button is tapped, before the pieces have landed.
    EXPECT_EQ(shuffles(), 2);
    // Two things have to end, the pieces' flights and the button's own scenario with its forced
    // time of 0.3. Waiting for one of them would not prove the other.
    UntilIdle([this, shuffle] { return Idle() && !shuffle->GetNoInput(); });
    EXPECT_EQ(game->CountRemainingPieces(), 8);
}

TEST_F(MahjongTest, HoverAndSelectionTintThePieceOrLightItsOverlay)
{
    // The board is opened once per mode, and each turn fetches its pieces again from the new
    // board.
    for (const bool additive : {false, true}) {
        SCOPED_TRACE(additive ? "additive" : "tint");
        Open("XXXX", PieceType("Keys", 70, "key.png"), 0,
             Property("Use additive selection", additive ? "1" : "0") +
                 Property("Additive layer intensity", "0.5"));
        const auto piece = game->PieceAt(0, 0, 0);
        // The hover is noticed in the frame after the pointer has moved, so the frame has to run
        // before the highlight is read.
        MoveTo(ScreenPositionOf(piece));
        Frame();
        ASSERT_TRUE(piece->IsHighlighted());
        if (additive) {
            EXPECT_FLOAT_EQ(piece->GetColor().r, 1.0f) << "the hover leaves the tint alone";
            ASSERT_TRUE(piece->GetOverlay());
            EXPECT_FLOAT_EQ(piece->GetOverlay()->GetColor().a, 0.5f);
        } else {
            EXPECT_FLOAT_EQ(piece->GetColor().r, 0.8f) << "\"Highlight color\"";
            EXPECT_FALSE(piece->GetOverlay());
        }
        Tap(piece);
        ASSERT_TRUE(piece->IsSelected());
        // Selecting changes the tint in both modes, and in tint mode 0.6 takes the place of the
        // hover's 0.8. Additive mode keeps its overlay lit on top of that.
        EXPECT_FLOAT_EQ(piece->GetColor().r, 0.6f) << "\"Selection color\"";
        if (additive) {
            EXPECT_GT(piece->GetOverlay()->GetColor().a, 0.0f);
        }
        // A blocked piece is not lit by the hover, and shows "Not collectable color".
        const auto blocked = game->PieceAt(0, 0, 1);
        MoveTo(ScreenPositionOf(blocked));
        Frame();
        EXPECT_FALSE(blocked->IsHighlighted());
        EXPECT_FLOAT_EQ(blocked->GetColor().g, 0.9f);
    }
}

// What the board keeps between moves (each cell's free tests, the moves left, the pieces left and the looks
// a refresh leaves alone) against a scan of every piece, after each change that must reach it, on the levels
// of the tests and of the benchmark, then over a whole game played to its end.
class MahjongKeptBoardTest : public MahjongTest {
protected:
    using PiecePtr = std::shared_ptr<CMahjongPiece>;

    // The answers kept by the board equal those of a scan over every piece.
    void ExpectKeptAnswersAsAScan()
    {
        // The list also holds pieces that have left their cell, such as those being removed. The
        // cell check skips them, since kept answers are required only of a piece that stands in
        // its cell.
        for (const PiecePtr& piece : game->PiecesByColumns(true)) {
            bool selectable = false, open = false;
            const bool kept = game->KeptFreeTests(*piece, selectable, open);
            if (game->PieceAt(piece->m_MahjongLayer, piece->m_MahjongRow, piece->m_MahjongColumn) != piece)
                continue;
            ASSERT_TRUE(kept) << piece->GetName() << " stands in its cell and has no kept free tests";
            EXPECT_EQ(selectable, game->IsPieceSelectable(piece)) << piece->GetName();
            EXPECT_EQ(open, game->IsPieceAvailable(piece)) << piece->GetName();
        }
        EXPECT_EQ(game->CountRemainingPieces(), ScannedMahjongPieces(*game));
        EXPECT_EQ(game->CountAvailableMoves(), ScannedMahjongMoves(*game));
    }
    // The looks the board's last refresh left are those a refresh of every piece gives.
    void ExpectLooksAsAFullRefresh()
    {
        // The parts of a piece's appearance that a refresh may set. A refresh is allowed to skip
        // pieces, but not to leave one of these different from what a full refresh gives.
        struct Look {
            color tint, overlay;
            bool highlighted;
        };
        auto looks = [this] {
            std::vector<Look> out;
            for (const PiecePtr& piece : game->PiecesByColumns()) {
                const auto& overlay = piece->GetOverlay();
                // A piece without an overlay is recorded with a default colour, so having no
                // overlay and having one of that colour compare as equal.
                out.push_back(
                    {piece->GetColor(), overlay ? overlay->GetColor() : color{}, piece->IsHighlighted()});
            }
            return out;
        };
        // These have to be copied before the loop below, because RefreshLook overwrites the very
        // colours that are being checked.
        const std::vector<Look> kept = looks();
        for (const PiecePtr& piece : game->PiecesByColumns())
            piece->RefreshLook();
        const std::vector<Look> full = looks();
        ASSERT_EQ(kept.size(), full.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            SCOPED_TRACE(game->PiecesByColumns()[i]->GetName());
            EXPECT_TRUE(kept[i].tint == full[i].tint);
            EXPECT_TRUE(kept[i].overlay == full[i].overlay);
            EXPECT_EQ(kept[i].highlighted, full[i].highlighted);
        }
    }
    // For a step without a refresh of its own, the kept answers are checked first as the change
    // left them, then RefreshBoard runs. For a step that refreshes, the looks are read as the step
    // left them, since another refresh could hide a piece it missed. The answers are checked again
    // last, as refreshing must not spoil them.
    void ExpectAsAScan(bool refreshed)
    {
        ExpectKeptAnswersAsAScan();
        if (!refreshed)
            game->RefreshBoard();
        ExpectLooksAsAFullRefresh();
        ExpectKeptAnswersAsAScan();
    }
    // The first piece in play the test takes, null when none does.
    PiecePtr FirstPiece(const std::function<bool(const PiecePtr&)>& take) const
    {
        for (const PiecePtr& piece : game->PiecesByColumns())
            if (take(piece))
                return piece;
        return nullptr;
    }
    // Ends flights at once without running frames. It touches moving pieces only, so a fade still
    // needs frames to finish.
    void SettleFlights()
    {
        for (const PiecePtr& piece : game->PiecesByColumns(true))
            if (piece->IsMoving())
                piece->FinishFlight();
    }
};

TEST_F(MahjongKeptBoardTest, TheKeptAnswersAreThoseOfAScanAfterEveryChange)
{
    std::string bottom, top;
    for (int r = 0; r < 8; ++r) {
        bottom += std::string(r ? "\\n" : "") + "XXXXXXXXXXXX";
        top += std::string(r ? "\\n" : "") + ((r >= 1 && r <= 6) ? "..XXXXXXXX.." : "............");
    }
    struct Level {
        const char* name;
        std::string layers, types;
        int items;
        std::string extra;
    };
    // Each level brings a different way for kept answers to go stale: jars that match only by
    // equal picture, a large two-layer board, a stack that is moved apart, s.png shared by two
    // types, a lock that opens by itself, and the tint mode.
    const Level levels[] = {
        {"two layers, a pair of jars", kTwoLayers, DefaultTypes(), 1, ""},
        {"the benchmark's 144 pieces", bottom + "|" + top, DefaultTypes(), 0, ""},
        {"a column of three layers", "X.|X.|XX", PieceType("A", 70, "a.png") + PieceType("B", 71, "b.png"), 0,
         ""},
        {"a picture of two ordinary types", "XXXX\\nXXXX|.XX.\\n....",
         PieceType("A", 70, "a.png|s.png") + PieceType("B", 71, "b.png|s.png"), 0, ""},
        {"a locked final pair", "XXXXXX\\nXXXXXX",
         PieceType("Keys", 70, "key.png") +
             PieceType("Lantern", 74, "lantern.png|lantern_lock.png", Property("Special final item", "1")),
         1, ""},
        {"tinted, not additive", kTwoLayers, DefaultTypes(), 1, Property("Use additive selection", "0")},
    };
    // A step is one change to the board. The flag must be true only where the change already ends
    // in the board's refresh, as it is passed on to ExpectAsAScan.
    struct Step {
        const char* name;
        // The step ends with the board's own refresh.
        bool refreshes;
        std::function<void()> make;
    };
    const auto selectable = [this](const PiecePtr& piece) { return game->IsPieceSelectable(piece); };
    const auto blocked = [this](const PiecePtr& piece) { return !game->IsPieceSelectable(piece); };
    const auto takeHintedPair = [this] {
        // Does nothing when the hint finds no pair, so the step can run on a level that has no
        // moves at that point.
        const CMahjongMinigame::SPair pair = game->FindHintPair();
        if (pair.first && pair.second) {
            game->OnPieceClicked(pair.first);
            game->OnPieceClicked(pair.second);
        }
    };
    // The steps run in this order on one board and build on each other: the partner needs the
    // selected piece, the hover must be on before it can leave, and the unlock looks for the
    // locked piece. A step that finds no fitting piece changes nothing and is still checked.
    const Step steps[] = {
        {"the level dealt", false, [] {}},
        {"a free pair taken", true, takeHintedPair},
        {"one piece selected", false,
         [this] {
             if (const CMahjongMinigame::SPair pair = game->FindHintPair(); pair.first)
                 game->OnPieceClicked(pair.first);
         }},
        {"its partner taken", true,
         [this] {
             const PiecePtr selected = game->GetSelectedPiece();
             const PiecePtr partner = FirstPiece([&](const PiecePtr& piece) {
                 return selected && game->IsPieceSelectable(piece) && game->PiecesMatch(selected, piece);
             });
             if (partner)
                 game->OnPieceClicked(partner);
         }},
        {"the fades run to their end", false, [this] { Frames(30); }},
        {"a free piece hovered", false,
         [&] {
             if (const PiecePtr piece = FirstPiece(selectable))
                 piece->HighlightOn();
         }},
        {"the hover left", false,
         [this] {
             if (const PiecePtr piece = FirstPiece([](const PiecePtr& p) { return p->IsHighlighted(); }))
                 piece->HighlightOff();
         }},
        {"a free piece given another's picture", false,
         [&] {
             // The picture is taken from a free piece that does not match yet, so the two become a
             // match and the number of moves has to be counted again. It also breaks up the dealt
             // pairs, which is why the game below may not clear completely.
             const PiecePtr first = FirstPiece(selectable);
             const PiecePtr other = FirstPiece([&](const PiecePtr& piece) {
                 return piece != first && game->IsPieceSelectable(piece) && !game->PiecesMatch(first, piece);
             });
             if (first && other)
                 first->SetTextureName(other->GetTextureName());
         }},
        {"a free piece locked", false,
         [&] {
             if (const PiecePtr piece = FirstPiece(selectable))
                 CMahjongPiece::SetPieceLocked(piece, std::string(), true, nullptr);
         }},
        {"the piece unlocked", false,
         [this] {
             if (const PiecePtr piece = FirstPiece([](const PiecePtr& p) { return p->m_IsLocked; }))
                 CMahjongPiece::SetPieceLocked(piece, std::string(), false, nullptr);
         }},
        {"a blocked piece hidden", false,
         [&] {
             if (const PiecePtr piece = FirstPiece(blocked))
                 piece->SetVisible(false);
         }},
        {"a blocked piece tinted by someone else", false,
         [&] {
             // The colour is set behind the board's back. The refresh must notice that the piece
             // no longer has the tint the board gave it, and not skip it because its state is
             // unchanged.
             if (const PiecePtr piece = FirstPiece(blocked))
                 piece->SetColor(color{0.1f, 0.2f, 0.3f, 1.0f});
         }},
        {"the not-collectable tint changed", false,
         [this] {
             // The field is assigned directly, with no call to tell the board. All blocked pieces
             // must still take the new tint at the next refresh.
             game->m_NotCollectableColor = color{0.5f, 0.6f, 0.7f, 1.0f};
         }},
        {"the board shuffled, its pieces in flight", false, [this] { game->Shuffle(false); }},
        {"the shuffle's flights ended", false, [this] { SettleFlights(); }},
        {"a save and load", false,
         [this] {
             Reopen(Save(SaveForm::Xml), SaveForm::Xml);
             Bind();
         }},
        {"a pair taken after the load", true, takeHintedPair},
    };
    for (const Level& level : levels) {
        SCOPED_TRACE(level.name);
        Open(level.layers, level.types, level.items, level.extra);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.make();
            // An ASSERT that fails inside a helper leaves only that helper. This macro carries the
            // failure up and ends the test, so later steps do not run on a board already known to
            // be wrong.
            ASSERT_NO_FATAL_FAILURE(ExpectAsAScan(step.refreshes));
        }
        // The rest of the game, pair by pair as hinted, the flights ended after each, until no pair is left
        // (the steps took pieces out of their pairs), a shuffle tried first.
        for (int guard = 0; guard < 100 && game->CountRemainingPieces() > 0; ++guard) {
            // Without a pair the board is shuffled once and asked again; if there is still none,
            // the pieces left cannot be matched and the game ends here.
            CMahjongMinigame::SPair pair = game->FindHintPair();
            if (!pair.first) {
                game->Shuffle(false);
                SettleFlights();
                ASSERT_NO_FATAL_FAILURE(ExpectAsAScan(false));
                pair = game->FindHintPair();
            }
            if (!pair.first)
                break;
            game->OnPieceClicked(pair.first);
            game->OnPieceClicked(pair.second);
            SCOPED_TRACE("move " + std::to_string(guard));
            // Checked right after the match, while the removed pieces still fade, and once more
            // after the flights are ended and 20 frames have run the fades out. The kept answers
            // must hold in both states.
            ASSERT_NO_FATAL_FAILURE(ExpectAsAScan(true));
            SettleFlights();
            Frames(20);
            ASSERT_NO_FATAL_FAILURE(ExpectAsAScan(false));
        }
        // The changed picture can leave pieces without a partner, so up to 3 may remain. 4 or more
        // would mean that the game stopped too early.
        EXPECT_LT(game->CountRemainingPieces(), 4) << "the game played to its last pairs";
    }
}

// The name is worked out by a free function on strings, so this needs neither an engine nor a
// fixture.
TEST(MahjongHitmapName, TheOutputNameNeverEqualsTheSource)
{
    struct Case {
        const char* base;
        bool accepted;
        const char* output;
    };
    // The extension is accepted in any letter case and replaced, so "tile.DDS" gives
    // "tile_hitmap.bmp". Refused are names with a folder or a drive, other extensions, and ".png",
    // which has nothing before the extension. As .bmp is not accepted as a source, an output can
    // never be its own base.
    for (const Case& c : {Case{"a.png", true, "a_hitmap.bmp"}, Case{"a.PNG", true, "a_hitmap.bmp"},
                          Case{"a.Png", true, "a_hitmap.bmp"}, Case{"tile.DDS", true, "tile_hitmap.bmp"},
                          Case{"sub/a.png", false, ""}, Case{"c:a.png", false, ""}, Case{"a.jpg", false, ""},
                          Case{".png", false, ""}, Case{"a_hitmap.bmp", false, ""}}) {
        SCOPED_TRACE(c.base);
        std::string output, reason;
        bool png = false;
        EXPECT_EQ(MahjongHitmapName(c.base, output, png, reason), c.accepted);
        EXPECT_EQ(output, c.output);
        EXPECT_NE(output, c.base);
        // A reason is given exactly when the name is refused, and the output then stays empty.
        EXPECT_EQ(reason.empty(), c.accepted);
    }
}

// The game folder holds a tile's picture under a lower-case and an upper-case extension: a disc on a clear
// ground, whose hit map is written beside it.
class MahjongHitmapTest : public MahjongTest {
protected:
    TovikTest::TestEngine::Files EngineFiles() const override
    {
        // All bytes start at 0, and the loop sets only the alpha of pixels inside the disc around
        // (16,16). Pixel (16,7) has a squared distance of 81 and is inside; (16,6) has 100 and is
        // not. The centre's alpha is byte (16 * 32 + 16) * 4 + 3 = 2115.
        std::vector<unsigned char> rgba(32 * 32 * 4, 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if ((x - 16) * (x - 16) + (y - 16) * (y - 16) < 100)
                    rgba[size_t(y * 32 + x) * 4 + 3] = 255;
        const std::vector<unsigned char> png = EncodePng(rgba, 32, 32);
        const std::string bytes(png.begin(), png.end());
        return {{"tile.png", bytes}, {"Moon.PNG", bytes}, {"star.Dds", Dds(rgba, 32, 32)}};
    }
    // An uncompressed A8R8G8B8 DDS file of the RGBA pixels.
    static std::string Dds(const std::vector<unsigned char>& rgba, uint32_t width, uint32_t height)
    {
        // The 4 bytes of the mark and the header's 124 make 128; fields that are not set below
        // stay 0. The put helper writes each value lowest byte first, as the format asks, whatever
        // the byte order of the machine.
        std::string out(128, '\0');
        auto put = [&out](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
        };
        put(0, 0x20534444u); // "DDS "
        put(4, 124);
        put(8, 0x100F);
        put(12, height);
        put(16, width);
        // The length of one row in bytes, 4 per pixel: 128 for a width of 32.
        put(20, width * 4);
        put(76, 32);
        put(80, 0x41);
        put(88, 32);
        // The four masks give the places of red, green, blue and alpha within a 32-bit pixel. They
        // must agree with the byte order in which the loop below writes the pixels.
        put(92, 0x00FF0000u);
        put(96, 0x0000FF00u);
        put(100, 0x000000FFu);
        put(104, 0xFF000000u);
        put(108, 0x1000);
        // With red masked at 0x00FF0000 and the lowest byte first, a pixel lies in the file as
        // blue, green, red, alpha, so the first and third RGBA bytes change places. A 32 x 32
        // picture makes 128 + 4096 = 4224 bytes.
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            out += std::string{char(rgba[i + 2]), char(rgba[i + 1]), char(rgba[i]), char(rgba[i + 3])};
        return out;
    }
    static std::string ReadAll(const std::filesystem::path& path)
    {
        // Opened as binary so that no line ending is translated and the bytes compare exactly. A
        // file that cannot be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The file of that name anywhere in the engine's scratch folder.
    std::filesystem::path FileNamed(const std::string& name) const
    {
        // Only the last part of each path is compared, so a name with a folder in it, such as
        // "sub/tile.png", is never found and gives an empty path.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(engine.Dir().Path()))
            if (entry.path().filename() == name)
                return entry.path();
        return {};
    }
};

TEST_F(MahjongHitmapTest, GenerateHitmapWritesABmpBesideItsBaseAndNeverOverIt)
{
    struct Case {
        const char* base;
        const char* written; // empty: refused, "Hitmap file" kept
    };
    Open("XX", PieceType("Keys", 70, "key.png", Property("Hitmap file", "old.bmp")), 0);
    auto type = Find<CMahjongPieceType>("Hall.Node.Puzzle.Board.Keys");
    // "sub/tile.png" is refused for its folder, while "missing.png" has a good name but no file
    // behind it. Both must leave the old hit map in place.
    for (const Case& c :
         {Case{"tile.png", "tile_hitmap.bmp"}, Case{"Moon.PNG", "Moon_hitmap.bmp"},
          Case{"star.Dds", "star_hitmap.bmp"}, Case{"sub/tile.png", ""}, Case{"missing.png", ""}}) {
        SCOPED_TRACE(c.base);
        const std::filesystem::path source = FileNamed(c.base);
        const std::string before = source.empty() ? std::string() : ReadAll(source);
        // Set again in every turn, because a successful case has replaced it with its own output
        // name.
        type->m_HitmapFile = "old.bmp";
        type->m_HitmapGenerationBase = c.base;
        type->m_GenerateHitmap = true;
        // Generation runs inside this call: the flag is raised first, and the change of its field
        // triggers the work. The flag must be down again afterwards for refused bases too, or it
        // could not be raised for another try.
        type->OnPropertyChanged(type->GetClass()->FindField("Generate hitmap"));
        EXPECT_FALSE(type->m_GenerateHitmap) << "switches itself off";
        if (!*c.written) {
            EXPECT_EQ(type->m_HitmapFile, "old.bmp");
            continue;
        }
        EXPECT_EQ(type->m_HitmapFile, c.written);
        const std::filesystem::path written = FileNamed(c.written);
        ASSERT_FALSE(written.empty());
        // A BMP file starts with the letters "BM", so this shows that a picture was written and
        // not just a file of that name.
        EXPECT_EQ(ReadAll(written).substr(0, 2), "BM");
        EXPECT_EQ(ReadAll(source), before) << "the source picture is untouched";
    }
}

} // namespace MinigameTest
