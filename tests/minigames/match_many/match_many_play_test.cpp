// The match-many board in play in a running hidden-object hall: gems tapped through the real input, the
// groups that match and those that do not, the fall and the refill, shields, obstacles, explosive items,
// pick items that find the hall's items and wall themselves in, ghosts, the power explosion carried by a
// real grab, the item generator, the shuffle, the win and the end sweep, and a save in the middle of a
// cascade.
#include "../kit/ho_hall.h"
#include "../kit/minigame_kit.h"

#include "core/device_type_info.h"
#include "core/zull.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "gfx/gfx_object.h"
#include "hierarchy/hierarchy.h"
#include "minigames/match_many/match_many_minigame.h"
#include "minigames/match_many/mm_ghost.h"
#include "minigames/match_many/mm_item_generator.h"
#include "minigames/match_many/mm_object.h"
#include "minigames/match_many/mm_power_explosion.h"
#include "minigames/match_many/mm_shuffle_button.h"
#include "minigames/match_many/mm_special_objects.h"
#include "minigames/match_many/mm_tile.h"
#include "reflection/type_info.h"
#include "scenario/scenario.h"
#include "support/log_counter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kPlay = 366;
constexpr int kTile = 40;

std::string PlayGuid(int n)
{
    return Guid(kPlay, n);
}

// The templates, each named by its letter: three gem kinds R, B, G under "Gems" (the game's gem templates),
// Y a gem drawn as R of a kind of its own, O a three-stage obstacle, X an explosive item striking a cross, P
// a pick item and S a shield.
constexpr int kRed = 200, kBlue = 201, kGreen = 202, kLookalike = 203, kRock = 210, kBomb = 211, kKey = 212,
              kGlass = 213;

std::string Templates(const std::string& gemFields, const std::string& keyFields)
{
    auto gem = [&](const char* name, int id, const char* picture) {
        return Object(name, "CMMGem", PlayGuid(id),
                      HallBoxAt(0, 0, kTile, kTile) + Property("Texture stage 0", picture) + gemFields);
    };
    return Object(
        "Templates", "CWidget", PlayGuid(60), Property("Visible", "0") + HallBoxAt(-2000, 0, 10, 10),
        Object("Gems", "CWidget", PlayGuid(61), "",
               gem("R", kRed, "red.png") + gem("B", kBlue, "blue.png") + gem("G", kGreen, "green.png")) +
            gem("Y", kLookalike, "red.png") +
            Object("Rocks", "CWidget", PlayGuid(62), "",
                   Object("O", "CMMObstacle", PlayGuid(kRock),
                          HallBoxAt(0, 0, kTile, kTile) + Property("Texture stage 0", "rock0.png") +
                              Property("Texture stage 1", "rock1.png") +
                              Property("Texture stage 2", "rock2.png"))) +
            Object("X", "CMMExplosiveItem", PlayGuid(kBomb),
                   HallBoxAt(0, 0, kTile, kTile) + Property("Texture stage 0", "bomb.png") +
                       Property("Explosion type", "1")) +
            Object("P", "CMMHOPickItem", PlayGuid(kKey),
                   HallBoxAt(0, 0, kTile, kTile) + Property("Texture stage 0", "key.png") + keyFields) +
            Object("S", "CMMShield", PlayGuid(kGlass),
                   HallBoxAt(0, 0, kTile, kTile) + Property("Texture stage 0", "glass.png")));
}

// A tile's template by its letter: R, B, G gems, Y the lookalike, O an obstacle, X an explosive item, P a
// pick item; lower case r, b, g the gem under a shield; '#' a tile without a template (a hole).
int TemplateOf(char letter)
{
    switch (letter) {
    case 'R':
    case 'r':
        return kRed;
    case 'B':
    case 'b':
        return kBlue;
    case 'G':
    case 'g':
        return kGreen;
    case 'Y':
        return kLookalike;
    case 'O':
        return kRock;
    case 'X':
        return kBomb;
    case 'P':
        return kKey;
    default:
        return 0;
    }
}

// The tiles of the rows, top first, a letter a tile ('.' none); the generation points by "row:column",
// a '*' after it for a pick item at the start.
std::string Tiles(const std::vector<std::string>& rows, const std::set<std::string>& points = {})
{
    std::string tiles;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const char letter = rows[r][c];
            if (letter == '.')
                continue;
            std::string fields = HallBoxAt(int(c) * kTile, int(r) * kTile, kTile, kTile);
            if (int id = TemplateOf(letter))
                fields += Property("Gem", PlayGuid(id));
            if (letter >= 'a' && letter <= 'z')
                fields += Property("Shield", PlayGuid(kGlass));
            const std::string cell = std::to_string(r) + ":" + std::to_string(c);
            if (points.count(cell) || points.count(cell + "*"))
                fields += Property("Is HO generation point", "1");
            if (points.count(cell + "*"))
                fields += Property("HOPickItem generate at start", "1");
            tiles += Object("t" + std::to_string(r) + "_" + std::to_string(c), "CMMTile",
                            PlayGuid(300 + int(r) * 20 + int(c)), fields);
        }
    return tiles;
}

struct SBoard {
    std::vector<std::string> rows;
    std::set<std::string> points = {};
    std::string gameFields = {};
    std::string extra = {}; // more objects under the game
    std::string gemFields = {};
    std::string keyFields = Property("Time between barricades", "1000");
};

std::string PlayBoard(const SBoard& board)
{
    const std::string fields = Property("Gem templates", PlayGuid(61)) + Property("Garbage", PlayGuid(52)) +
                               Property("Obstacles", PlayGuid(62)) +
                               Property("HO item template", PlayGuid(kKey)) + board.gameFields;
    return Object("Board", "CMatchManyMinigame", PlayGuid(50), HallBoxAt(300, 100, 400, 300) + fields,
                  // What leaves the board lies under the tiles and takes no taps.
                  Object("Garbage", "CWidget", PlayGuid(52), Property("No Input", "1")) +
                      Object("Tiles", "CWidget", PlayGuid(51), "", Tiles(board.rows, board.points)) +
                      Templates(board.gemFields, board.keyFields) + board.extra);
}

} // namespace

class MatchManyPlayTest : public MinigameKit {
protected:
    std::shared_ptr<CMatchManyMinigame> game;
    int items = 3;

    void SetUp() override
    {
        MinigameKit::SetUp();
        // The shell's default: a desktop device.
        GetEngine()->SetDevice(CreateDeviceTypeInfo(1, "pc", "PC", {}, PLATFORM_WINDOWS));
    }
    void Open(const SBoard& board)
    {
        Load(HOHallMap(kPlay, PlayBoard(board), items));
        Bind();
        map->Activate();
        Frames(2);
        Instance()->SetLoadedMinigameActive(true);
        Frame();
        ASSERT_TRUE(game->IsBoardActive());
    }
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
        game = Find<CMatchManyMinigame>("Hall.Node.Puzzle.Board");
        ASSERT_TRUE(game);
    }
    std::shared_ptr<CHOInstance> Instance() const { return Find<CHOInstance>("Hall.Scene.Game"); }
    std::shared_ptr<CMMTile> TileAt(int row, int column) const { return game->GetGrid().At(row, column); }
    std::shared_ptr<CMMObject> ObjectAt(int row, int column) const
    {
        std::shared_ptr<CMMTile> tile = TileAt(row, column);
        return tile ? tile->GetCurrentGem() : nullptr;
    }
    // The board as text, a row a line: the object's template letter (lower case once struck, until it
    // leaves its tile), '-' an empty tile, '.' no tile; a shield adds nothing.
    std::string Board() const
    {
        std::string text;
        for (const auto& row : game->GetGrid().GetRows()) {
            for (const auto& tile : row) {
                std::shared_ptr<CMMObject> object = tile ? tile->GetCurrentGem() : nullptr;
                std::shared_ptr<CMMObject> source = object ? object->GetTemplate() : nullptr;
                char letter = !tile ? '.' : !source ? '-' : source->GetName()[0];
                if (object &&
                    (object->GetState() == CMMObject::kHit || object->GetState() == CMMObject::kLaunched))
                    letter = char(letter - 'A' + 'a');
                text += letter;
            }
            text += '\n';
        }
        return text;
    }
    // Every tile with a template holds a resting object, and nothing is on its way off the board.
    bool Steady() const
    {
        for (const auto& row : game->GetGrid().GetRows())
            for (const auto& tile : row) {
                if (!tile || tile->HasNoGemTemplate())
                    continue;
                std::shared_ptr<CMMObject> object = tile->GetCurrentGem();
                if (!object || object->GetState() != CMMObject::kIdle)
                    return false;
            }
        auto garbage = Find<CHierarchyObject>("Hall.Node.Puzzle.Board.Garbage");
        for (unsigned i = 0; garbage && i < garbage->GetChildCount(); ++i)
            if (CastByClassDescriptor<CMMObject>(garbage->GetChildObject(i)))
                return false;
        return true;
    }
    int CountInState(int state) const
    {
        int count = 0;
        for (const auto& row : game->GetGrid().GetRows())
            for (const auto& tile : row)
                if (auto object = tile ? tile->GetCurrentGem() : nullptr;
                    object && object->GetState() == state)
                    ++count;
        return count;
    }
    void TapAt(int row, int column)
    {
        std::shared_ptr<CMMObject> object = ObjectAt(row, column);
        ASSERT_TRUE(object) << "nothing at " << row << ":" << column;
        Tap(object);
    }
    void Settle()
    {
        ASSERT_TRUE(UntilIdle([this] { return Steady(); })) << Board();
    }
    int ItemsLeft() const { return Instance()->GetItemsLeftCount(); }
};

TEST_F(MatchManyPlayTest, AGroupOfThreeOrMoreGemsOfOneTemplateMatchesAndOthersDoNot)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int row, column; // the tapped gem
        const char* hit; // the board just after the tap
    };
    const Case cases[] = {
        {"an L of three", {"RBG", "RRB"}, 1, 1, "rBG\nrrB\n"},
        {"a row of four and more", {"RRRR", "BRGB"}, 0, 0, "rrrr\nBrGB\n"},
        {"three in a row split by a hole", {"R#RR", "BGBG"}, 0, 0, "R-RR\nBGBG\n"},
        {"two beside an obstacle", {"RRO", "BGB"}, 0, 0, "RRO\nBGB\n"},
        {"three beside an obstacle strike it too", {"RRRO", "BGBG"}, 0, 1, "rrrO\nBGBG\n"},
        {"kinds drawn alike never match", {"RRY", "BGB"}, 0, 0, "RRY\nBGB\n"},
        {"a diagonal does not join", {"RBG", "BRB", "GBR"}, 1, 1, "RBG\nBRB\nGBR\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open({c.rows});
        TapAt(c.row, c.column);
        EXPECT_EQ(Board(), c.hit);
    }
}

// Tiles and board objects draw in "Alpha Blend Mode" 1 unless their map says otherwise (the templates of
// this board leave the field out; a gem template that sets 0 hands 0 to its clones).
TEST_F(MatchManyPlayTest, TilesAndObjectsDrawInBlendModeOneUnlessTheirMapSaysOtherwise)
{
    struct Case {
        const char* name;
        std::string gemFields;
        int gemMode;
    };
    const Case cases[] = {{"left out", "", 1}, {"set to 0", Property("Alpha Blend Mode", "0"), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SBoard board{{"RBG", "O#B"}};
        board.gemFields = c.gemFields;
        Open(board);
        auto expectModes = [&] {
            for (const auto& row : game->GetGrid().GetRows())
                for (const auto& tile : row) {
                    ASSERT_TRUE(tile);
                    EXPECT_EQ(tile->GetAlphaBlendMode(), 1) << tile->GetName();
                    if (std::shared_ptr<CMMObject> object = tile->GetCurrentGem()) {
                        EXPECT_EQ(object->GetAlphaBlendMode(),
                                  CastByClassDescriptor<CMMGem>(object) ? c.gemMode : 1)
                            << tile->GetName();
                    }
                }
        };
        expectModes();
        // The same after a save and a load in either form.
        for (SaveForm form : {SaveForm::Xml, SaveForm::Binary}) {
            SCOPED_TRACE(SaveFormName(form));
            Reopen(Save(form), form);
            expectModes();
        }
    }
}

// A tile stands for the object it holds where a click target is asked for (a tutorial pointing at the
// tile waits for the object's click); a hole answers nothing, and a refilled tile its new object.
TEST_F(MatchManyPlayTest, ATileNamesItsObjectAsItsClickTarget)
{
    Open({{"BGB", "GRG", "RR#"}});
    std::shared_ptr<CMMObject> first = ObjectAt(2, 0);
    EXPECT_TRUE(TileAt(2, 0)->HasLinkedWidget());
    EXPECT_EQ(TileAt(2, 0)->GetLinkedWidget(), first);
    EXPECT_FALSE(TileAt(2, 2)->HasLinkedWidget());
    EXPECT_FALSE(TileAt(2, 2)->GetLinkedWidget());
    TapAt(2, 0);
    Settle();
    ASSERT_TRUE(ObjectAt(2, 0));
    EXPECT_NE(ObjectAt(2, 0), first);
    EXPECT_EQ(TileAt(2, 0)->GetLinkedWidget(), ObjectAt(2, 0));
}

// Showing or hiding a board object brings its pictures in step even when its flag already had the value
// (as after a change of the flag word alone).
TEST_F(MatchManyPlayTest, ShowingOrHidingAnObjectBringsItsPicturesInStep)
{
    Open({{"RBG"}});
    std::shared_ptr<CMMObject> gem = ObjectAt(0, 1);
    auto shown = [&gem] {
        int count = 0;
        for (const auto& drawable : gem->GetDrawables())
            count += drawable && drawable->IsVisible() ? 1 : 0;
        return count;
    };
    ASSERT_GT(shown(), 0);
    gem->SetObjectWord(gem->GetObjectWord() & ~CVisibleObject::kVisible);
    gem->SetVisible(false);
    EXPECT_EQ(shown(), 0);
    gem->SetObjectWord(gem->GetObjectWord() | CVisibleObject::kVisible);
    gem->SetVisible(true);
    EXPECT_GT(shown(), 0);
}

TEST_F(MatchManyPlayTest, MatchedGemsLeaveTheBoardAndTheColumnsFallAndRefill)
{
    Open({{"BGB", "GRG", "RRB"}});
    std::shared_ptr<CMMObject> topLeft = ObjectAt(0, 0);
    std::shared_ptr<CMMObject> middle = ObjectAt(1, 1);
    TapAt(2, 0);
    EXPECT_EQ(Board(), "BGB\nGrG\nrrB\n");
    // The nearest gem goes first: the tapped one after a delay of no distance (it is on its way after the
    // frame of the tap), the others after 0.0025 s a unit of their distance.
    EXPECT_EQ(ObjectAt(2, 0)->GetState(), CMMObject::kLaunched);
    EXPECT_NEAR(ObjectAt(1, 1)->GetHitDelay() + kStep, 0.0025f * 40.0f * 1.41421356f, 1e-4f);
    EXPECT_NEAR(ObjectAt(2, 1)->GetHitDelay() + kStep, 0.0025f * 40.0f, 1e-4f);
    Settle();
    // The gems above fell into the emptied cells, the top ones came new from the templates.
    EXPECT_EQ(ObjectAt(1, 0), topLeft);
    EXPECT_NE(ObjectAt(1, 1), middle);
    EXPECT_EQ(topLeft->GetParentObject(), TileAt(1, 0));
    EXPECT_FLOAT_EQ(topLeft->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(topLeft->GetPosition().y, 0.0f);
    EXPECT_FALSE(middle->GetOwner()) << "a matched gem is deleted once off the board";
    EXPECT_EQ(Find<CHierarchyObject>("Hall.Node.Puzzle.Board.Garbage")->GetChildCount(),
              game->GetGhostPoolSize());
}

TEST_F(MatchManyPlayTest, AColumnWithoutADropTargetOnTopGetsNoNewGems)
{
    Open({{"GBG", "RRR", "BGB"}});
    TileAt(0, 1)->m_IsGemDropTarget = false;
    std::shared_ptr<CMMObject> top = ObjectAt(0, 1);
    TapAt(1, 1);
    EXPECT_EQ(Board(), "GBG\nrrr\nBGB\n");
    // Its top gem falls into the emptied cell below and nothing takes its place.
    ASSERT_TRUE(UntilIdle([this] { return CountInState(CMMObject::kIdle) == 8 && !ObjectAt(0, 1); }))
        << Board();
    EXPECT_EQ(ObjectAt(1, 1), top);
    Frames(30);
    EXPECT_FALSE(ObjectAt(0, 1));
}

TEST_F(MatchManyPlayTest, AShieldTakesNoTapsAndBreaksWhenTheGemUnderItIsHit)
{
    Open({{"rRR", "BGB"}});
    std::shared_ptr<CMMTile> shielded = TileAt(0, 0);
    std::shared_ptr<CMMShield> shield = shielded->GetCurrentShield();
    ASSERT_TRUE(shield);
    EXPECT_TRUE(shield->GetNoInput());
    // A tap on the shielded gem does nothing.
    Tap(shielded->GetCurrentGem());
    EXPECT_EQ(Board(), "RRR\nBGB\n");
    TapAt(0, 2);
    EXPECT_EQ(Board(), "rrr\nBGB\n");
    EXPECT_EQ(shield->GetState(), CMMObject::kHit);
    EXPECT_FALSE(shielded->m_Shield.Lock()) << "the tile makes no new shield";
    EXPECT_EQ(shielded->GetCurrentShield(), shield) << "until the shield has gone";
    Settle();
    EXPECT_FALSE(shielded->GetCurrentShield());
}

TEST_F(MatchManyPlayTest, AnObstacleIsStruckOnceAMatchThroughItsStages)
{
    SBoard board{{"RRRO", "BGBG"}};
    board.gameFields = Property("Win scenario", PlayGuid(70));
    board.extra = Object("Win", "CScenario", PlayGuid(70), "");
    Open(board);
    std::shared_ptr<CMMObject> rock = ObjectAt(0, 3);
    ASSERT_EQ(rock->GetClassName(), "CMMObstacle");
    EXPECT_EQ(rock->GetTextureName(), "rock0.png");
    TapAt(0, 0);
    EXPECT_EQ(rock->m_CurrentTexStage, 1);
    EXPECT_EQ(rock->GetTextureName(), "rock1.png");
    EXPECT_EQ(rock->GetState(), CMMObject::kIdle) << "struck short of its last stage it keeps its tile";
    rock->Destroy(0.0f);
    EXPECT_EQ(rock->GetTextureName(), "rock2.png");
    rock->Destroy(0.0f);
    EXPECT_EQ(rock->GetState(), CMMObject::kHit) << "the blow on the last stage destroys it";

    // While the win scenario plays the first blow destroys an obstacle.
    Open(board);
    rock = ObjectAt(0, 3);
    Find<CScenario>("Hall.Node.Puzzle.Board.Win")->Play();
    rock->Destroy(0.0f);
    EXPECT_EQ(rock->GetState(), CMMObject::kHit);
}

// A stage a save gave an obstacle beyond its last, or below its first, is kept on the stages where a blow
// counts on it, warned of once naming the map, the obstacle and the field: the blow on the last stage then
// destroys it, as it does one never saved.
TEST_F(MatchManyPlayTest, AnObstacleSavedBeyondItsStagesIsKeptOnThemAndTheNextBlowCountsOnIt)
{
    SBoard board{{"RRRO", "BGBG"}};
    for (const int32_t saved : {INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(saved);
        Open(board);
        ObjectAt(0, 3)->m_CurrentTexStage = saved;
        Reopen(Save(SaveForm::Xml), SaveForm::Xml);
        std::shared_ptr<CMMObject> rock = ObjectAt(0, 3);
        ASSERT_EQ(rock->GetClassName(), "CMMObstacle");
        ErrorLogCounter log(nullptr, LOG_WARNING);
        TapAt(0, 0);
        EXPECT_EQ(
            log.count({"map '" + map->GetName() + "', '" + rock->GetName() + "': \"current tex stage\""}), 1)
            << log.last();
        if (saved > 0) {
            EXPECT_EQ(rock->GetState(), CMMObject::kHit) << "the blow on the last stage destroys it";
        } else {
            EXPECT_EQ(rock->m_CurrentTexStage, 1);
            EXPECT_EQ(rock->GetState(), CMMObject::kIdle);
        }
    }
}

TEST_F(MatchManyPlayTest, AnExplosiveItemInAMatchedGroupStrikesItsPatternOnce)
{
    struct Case {
        const char* name;
        int type, size;
        const char* hit;
    };
    const Case cases[] = {
        {"a cross: its row and its column", 1, 5, "GBGbG\nrrrxb\nBGBgB\nGBGbG\n"},
        {"the horizontal: its column", 2, 1, "GBGbG\nrrrxB\nBGBgB\nGBGbG\n"},
        {"the vertical: its row", 3, 1, "GBGBG\nrrrxb\nBGBGB\nGBGBG\n"},
        {"a rectangle of one", 0, 1, "GBgbg\nrrrxb\nBGbgb\nGBGBG\n"},
        {"a rectangle of none: itself, skipped", 0, 0, "GBGBG\nrrrxB\nBGBGB\nGBGBG\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open({{"GBGBG", "RRRXB", "BGBGB", "GBGBG"}});
        auto bomb = CastByClassDescriptor<CMMExplosiveItem>(ObjectAt(1, 3));
        ASSERT_TRUE(bomb);
        bomb->m_ExplosionType = c.type;
        bomb->m_ExplosionSize = c.size;
        TapAt(1, 0);
        EXPECT_TRUE(bomb->HasExploded());
        EXPECT_EQ(Board(), c.hit);
    }
}

TEST_F(MatchManyPlayTest, TwoExplosiveItemsInEachOthersPatternBothExplodeOnce)
{
    Open({{"RRRX", "BGBG", "GBGX"}});
    auto first = CastByClassDescriptor<CMMExplosiveItem>(ObjectAt(0, 3));
    auto second = CastByClassDescriptor<CMMExplosiveItem>(ObjectAt(2, 3));
    TapAt(0, 0);
    EXPECT_TRUE(first->HasExploded());
    EXPECT_TRUE(second->HasExploded());
    EXPECT_EQ(Board(), "rrrx\nBGBg\ngbgx\n");
    Settle();
}

TEST_F(MatchManyPlayTest, APickItemInAMatchedGroupFindsOneOfTheHallsItems)
{
    SBoard board{{"RRRP", "BGBG"}};
    board.gameFields = Property("Disable barricades", "1");
    Open(board);
    ASSERT_EQ(ItemsLeft(), 3);
    auto key = ObjectAt(0, 3);
    ASSERT_EQ(key->GetClassName(), "CMMHOPickItem");
    TapAt(0, 1);
    EXPECT_EQ(key->GetState(), CMMObject::kHit);
    EXPECT_TRUE(game->GetLastFoundItem());
    EXPECT_TRUE(UntilIdle([this] { return ItemsLeft() == 2; }));
    // A second blow before it has gone finds a second item.
    Open(board);
    key = ObjectAt(0, 3);
    key->Destroy(0.5f);
    key->Destroy(0.5f);
    EXPECT_TRUE(UntilIdle([this] { return ItemsLeft() == 1; }));
}

TEST_F(MatchManyPlayTest, APickItemWallsItselfInWithObstaclesInsideTheGridAndNotOnHoles)
{
    SBoard board{{"RB#", "GPR", "BOB"}};
    board.keyFields = Property("Time between barricades", "2");
    Open(board);
    auto key = CastByClassDescriptor<CMMHOPickItem>(ObjectAt(1, 1));
    ASSERT_TRUE(key);
    // Its countdown starts at 0: its first update in play placed the barricades, fresh obstacles.
    EXPECT_EQ(Board(), "OO-\nOPO\nOOO\n");
    EXPECT_EQ(ObjectAt(0, 0)->m_CurrentTexStage, 0);
    EXPECT_GE(key->GetBarricadeCountdown(), 2.0f - 2 * kStep);
    EXPECT_LE(key->GetBarricadeCountdown(), 2.4f);
    // The next ones leave the obstacles standing there as they are, damage included.
    std::shared_ptr<CMMObject> struck = ObjectAt(0, 0);
    struck->Destroy(100.0f);
    game->PlaceBarricades(TileAt(1, 1));
    EXPECT_EQ(ObjectAt(0, 0), struck);
    EXPECT_EQ(struck->m_CurrentTexStage, 1);

    // With "Disable barricades" nothing is cleared or made.
    board.gameFields = Property("Disable barricades", "1");
    Open(board);
    EXPECT_EQ(Board(), "RB-\nGPR\nBOB\n");
}

TEST_F(MatchManyPlayTest, PickItemsComeOntoTheGenerationPointsAndTheTappedMatchesFindEveryItem)
{
    // The real play: the pick items stand at the start on their points; groups matched beside them find
    // the hall's items until the hall's game is done.
    items = 2;
    SBoard board{{"RRRP", "BGBG", "GBGB", "PRRR"}, {"0:3*", "3:0*"}};
    board.gameFields = Property("Disable barricades", "1");
    Open(board);
    EXPECT_EQ(ObjectAt(0, 3)->GetClassName(), "CMMHOPickItem");
    EXPECT_EQ(ObjectAt(3, 0)->GetClassName(), "CMMHOPickItem");
    TapAt(0, 0);
    Settle();
    ASSERT_TRUE(UntilIdle([this] { return ItemsLeft() == 1; }));
    TapAt(3, 3);
    ASSERT_TRUE(UntilIdle([this] { return game->IsWon(); }));
    EXPECT_FALSE(Instance()->IsRunning()) << "the last item ended the hall's game";
    EXPECT_FALSE(game->IsBoardActive());
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(MatchManyPlayTest, ARequestedPickItemTakesAFreeGenerationPointWithinTheLimit)
{
    SBoard board{{"RBR", "GBG"}, {"0:0", "0:2"}};
    board.gameFields = Property("Disable barricades", "1") + Property("Max HO pick items", "1");
    Open(board);
    game->RequestHOItem();
    const int onPoints = (ObjectAt(0, 0)->GetClassName() == "CMMHOPickItem") +
                         (ObjectAt(0, 2)->GetClassName() == "CMMHOPickItem");
    EXPECT_EQ(onPoints, 1);
    EXPECT_FALSE(game->CanAddHOPickItem());
    game->RequestHOItem();
    Frames(2);
    EXPECT_EQ((ObjectAt(0, 0)->GetClassName() == "CMMHOPickItem") +
                  (ObjectAt(0, 2)->GetClassName() == "CMMHOPickItem"),
              1)
        << "the limit holds";
}

TEST_F(MatchManyPlayTest, TheItemGeneratorRequestsAPickItemWhenFullAndThereIsRoom)
{
    SBoard board{{"RRRB", "BGBG"}, {"1:3"}};
    board.gameFields = Property("Disable barricades", "1");
    board.extra = Object("Generator", "CMMHOItemGenerator", PlayGuid(80),
                         HallBoxAt(0, 250, 100, 20) + Property("Number to generate", "3") +
                             Property("Autofill scale", "0"));
    Open(board);
    auto generator = Find<CMMHOItemGenerator>("Hall.Node.Puzzle.Board.Generator");
    ASSERT_EQ(game->GetItemGenerator(), generator);
    TapAt(0, 0);
    Settle();
    // Three destroyed gems filled it: the pick item came, the generator emptied, and the gem that made
    // room for the item counted again.
    EXPECT_EQ(ObjectAt(1, 3)->GetClassName(), "CMMHOPickItem");
    EXPECT_FLOAT_EQ(generator->GetFill(), 1.0f);
    // Full with no room (as many free points as items left) it waits full.
    items = 1;
    Open(board);
    generator = Find<CMMHOItemGenerator>("Hall.Node.Puzzle.Board.Generator");
    game->RequestHOItem();
    Frame();
    for (int i = 0; i < 3; ++i)
        generator->AddObject(nullptr);
    EXPECT_FLOAT_EQ(generator->GetFill(), 3.0f);
    EXPECT_FLOAT_EQ(generator->GetValue(), 1.0f);
}

TEST_F(MatchManyPlayTest, DestroyedObjectsSendGhostsToTheirTargetAndTheGhostsComeBack)
{
    SBoard board{{"RRRB", "BGBG"}};
    board.gemFields = Property("Ghost target", PlayGuid(90)) + Property("Ghost texture", "ghost.png");
    board.extra = Object("Target", "CWidget", PlayGuid(90), HallBoxAt(600, 50, 10, 10));
    Open(board);
    const size_t pool = game->GetGhostPoolSize();
    EXPECT_EQ(pool, 8u) << "one ghost a tile that held an object at the start";
    TapAt(0, 0);
    // The three gems leave their tiles a few frames later, each sending a ghost.
    ASSERT_TRUE(UntilIdle([this, pool] { return game->GetGhostPoolSize() == pool - 3; }));
    auto target = Find<CWidget>("Hall.Node.Puzzle.Board.Target");
    ASSERT_GE(target->GetChildCount(), 1u);
    auto ghost = CastByClassDescriptor<CMMGhost>(target->GetChildObject(0));
    ASSERT_TRUE(ghost);
    EXPECT_TRUE(ghost->IsFlying());
    EXPECT_EQ(ghost->GetTextureName(), "ghost.png");
    Settle();
    ASSERT_TRUE(UntilIdle([this, pool] { return game->GetGhostPoolSize() == pool; }));
    EXPECT_FALSE(ghost->IsVisible());
    EXPECT_EQ(ghost->GetParentObject()->GetName(), "Garbage");
}

TEST_F(MatchManyPlayTest, AGhostFliesInAFixedTimeAndFadesInOverTheFirstTenth)
{
    Open({{"RRRB", "BGBG"}});
    auto ghost = CastByClassDescriptor<CMMGhost>(
        Find<CHierarchyObject>("Hall.Node.Puzzle.Board.Garbage")->GetChildObject(0));
    ASSERT_TRUE(ghost);
    ghost->SetVisible(true);
    ghost->Launch(vec2(0.0f, 0.0f), vec2(650.0f, 0.0f));
    for (int frame = 1; frame <= 6; ++frame) {
        ghost->Update(0.1f);
        SCOPED_TRACE(frame);
        EXPECT_NEAR(ghost->GetWorldPosition().x, 650.0f * 0.1f * float(frame) / 0.65f, 0.01f);
        EXPECT_NEAR(ghost->GetColor().a, 1.0f, 1e-5f);
    }
    ghost->Update(0.1f);
    EXPECT_FALSE(ghost->IsFlying());
    EXPECT_FALSE(ghost->IsVisible());
}

TEST_F(MatchManyPlayTest, TheTileGroupConditionHoldsForThreeGemsOrMore)
{
    Open({{"RRO", "BRB", "GBG"}});
    auto condition = CastByClassDescriptor<CMMIsTileInGroupCondition>(
        map->CreateObjectByClassName("InGroup", "CMMIsTileInGroupCondition", game));
    ASSERT_TRUE(condition);
    struct Case {
        int row, column;
        bool holds;
    };
    for (const Case& c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 2, false}, Case{2, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.row) + ":" + std::to_string(c.column));
        condition->m_TargetTile = TileAt(c.row, c.column);
        EXPECT_EQ(condition->Evaluate(), c.holds);
    }
    condition->m_TargetTile.Reset();
    EXPECT_FALSE(condition->Evaluate());
}

TEST_F(MatchManyPlayTest, AFullPowerUpCarriedByARealGrabOntoTheBoardExplodesThere)
{
    SBoard board{{"RRRB", "BGBG", "GBGB"}};
    board.extra = Object("Power", "CMMPowerExplosion", PlayGuid(85),
                         HallBoxAt(500, 0, 40, 20) + Property("Activation object count", "3") +
                             Property("Object template", PlayGuid(kRed)) + Property("Explosion type", "3") +
                             Property("OnFull scenario", PlayGuid(86))) +
                  Object("Full", "CScenario", PlayGuid(86), "") + EventLogs(kPlay, 87, {"OnPowerUpFull"});
    Open(board);
    UseMouseInput();
    auto power = Find<CMMPowerExplosion>("Hall.Node.Puzzle.Board.Power");
    ASSERT_EQ(game->GetPowerUps().size(), 1u);
    std::set<int> gestures;
    power->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty()) << "empty, it offers nothing";
    TapAt(0, 0);
    Settle();
    EXPECT_TRUE(power->IsFull());
    EXPECT_FLOAT_EQ(power->GetValue(), 1.0f);
    power->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, std::set<int>{2}) << "a grab on a desktop";

    // Carried to the middle row and put down on its left gem: the whole row is struck.
    const vec2 home = power->GetWorldPosition();
    const vec2 offset = home - ScreenPositionOf(power);
    const vec2 aim = ObjectAt(1, 0)->GetWorldPosition() - offset;
    Grab(power, aim);
    EXPECT_FALSE(power->IsCarried());
    EXPECT_EQ(Board().substr(5, 5), "bgbg\n");
    EXPECT_EQ(power->m_CorrentObjectsCount, 0);
    EXPECT_EQ(power->GetWorldPosition(), home);
    Settle();
}

// A save whose power-up counts more objects than fill it: kept full, warned of once, and the next match
// counts on it without overflowing.
TEST_F(MatchManyPlayTest, ASavedPowerUpCountBeyondItsFillIsKeptFullAndCountsOn)
{
    SBoard board{{"RRRB", "BGBG", "GBGB"}};
    board.extra = Object("Power", "CMMPowerExplosion", PlayGuid(85),
                         HallBoxAt(500, 0, 40, 20) + Property("Activation object count", "3") +
                             Property("Object template", PlayGuid(kRed)) +
                             Property("corrent_objects_count", "2147483647"));
    ErrorLogCounter log(nullptr, LOG_WARNING);
    Open(board);
    EXPECT_EQ(log.count({"'Power': \"corrent_objects_count\""}), 1) << log.last();
    auto power = Find<CMMPowerExplosion>("Hall.Node.Puzzle.Board.Power");
    ASSERT_TRUE(power);
    EXPECT_TRUE(power->IsFull());
    TapAt(0, 0);
    Settle();
    EXPECT_EQ(power->m_CorrentObjectsCount, 3);
    EXPECT_FLOAT_EQ(power->GetValue(), 1.0f);
}

TEST_F(MatchManyPlayTest, APowerUpDropFarFromTheBoardIsRefused)
{
    SBoard board{{"RRRB", "BGBG"}};
    board.extra = Object("Power", "CMMPowerExplosion", PlayGuid(85),
                         HallBoxAt(500, 0, 40, 20) + Property("Activation object count", "1") +
                             Property("corrent_objects_count", "1") + Property("Delay to explosion", "0.5"));
    Open(board);
    auto power = Find<CMMPowerExplosion>("Hall.Node.Puzzle.Board.Power");
    // Measured above the top left gem, away from every other.
    vec2 gem = ObjectAt(0, 0)->GetWorldPosition();
    EXPECT_FALSE(power->UseAt(gem + vec2(0.0f, -50.0f))) << "50 units away is too far";
    EXPECT_TRUE(power->IsCarried()) << "a refused drop keeps it in hand";
    power->ReturnHome();
    EXPECT_TRUE(power->UseAt(gem + vec2(0.0f, -49.9f)));
    EXPECT_TRUE(power->IsExplosionPending());
    EXPECT_EQ(ObjectAt(0, 0)->GetState(), CMMObject::kIdle) << "the delay has not run out";
    Frames(40);
    EXPECT_FALSE(power->IsExplosionPending());
}

TEST_F(MatchManyPlayTest, PerformTransformationTurnsAThirdOfTheRestingGems)
{
    Open({{"RBGRBG", "BGRBGR", "GRBGRB"}});
    game->PerformTransformation();
    EXPECT_EQ(CountInState(CMMObject::kTransforming), 6);
    Frames(70);
    EXPECT_EQ(CountInState(CMMObject::kTransforming), 0);
    EXPECT_EQ(CountInState(CMMObject::kIdle), 18);
    // Two eligible gems turn none.
    Open({{"RB"}});
    game->PerformTransformation();
    EXPECT_EQ(CountInState(CMMObject::kTransforming), 0);
}

TEST_F(MatchManyPlayTest, ATransformedGemTakesItsNewKindAndMatchesAndLeavesAsIt)
{
    Open({{"RRB", "GBG"}});
    auto gem = CastByClassDescriptor<CMMGem>(ObjectAt(0, 2));
    ASSERT_EQ(game->GetGemTemplates().front()->GetName(), "R");
    gem->StartTransformation(game->GetGemTemplates().front());
    Frames(70);
    EXPECT_EQ(Board(), "RRR\nGBG\n");
    EXPECT_EQ(gem->GetTextureName(), "red.png");
    EXPECT_FLOAT_EQ(gem->GetScale().x, 1.0f);
    TapAt(0, 0);
    EXPECT_EQ(Board(), "rrr\nGBG\n");
    Settle();
    EXPECT_FALSE(gem->GetOwner()) << "thrown off the board like any gem";
}

TEST_F(MatchManyPlayTest, TheShuffleButtonPerformsTheTransformationOfTheOneGameOfItsMap)
{
    SBoard board{{"RBGRBG", "BGRBGR"}};
    board.extra = Object("Shuffle", "CMMShuffleButton", PlayGuid(95), HallBoxAt(0, 0, 10, 10));
    Open(board);
    auto button = Find<CMMShuffleButton>("Hall.Node.Puzzle.Board.Shuffle");
    ASSERT_TRUE(button);
    button->HandleMouseClick(CWidget::kClickRight, nullptr);
    EXPECT_EQ(CountInState(CMMObject::kTransforming), 0);
    button->HandleMouseClick(CWidget::kClickLeft, nullptr);
    EXPECT_EQ(CountInState(CMMObject::kTransforming), 4);
}

TEST_F(MatchManyPlayTest, ASaveInTheMiddleOfACascadeLoadsToASteadyBoard)
{
    Open({{"BGB", "GRG", "RRB"}});
    TapAt(2, 0);
    Frames(12);
    ASSERT_FALSE(Steady());
    const std::string saved = Save(SaveForm::Binary);
    for (SaveForm form : {SaveForm::Xml, SaveForm::Binary}) {
        SCOPED_TRACE(SaveFormName(form));
        Reopen(form == SaveForm::Binary ? saved : Save(SaveForm::Xml), form);
        EXPECT_TRUE(game->IsBoardActive());
        Settle();
        EXPECT_EQ(Board().size(), 12u);
    }
}

TEST_F(MatchManyPlayTest, ASteadyBoardSurvivesASaveAndALoad)
{
    Open({{"RBGR", "BGRB"}});
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Reopen(saved, form); });
    TapAt(0, 0);
}

TEST_F(MatchManyPlayTest, TheHallsSkipEndsTheHallsGameAndWithItTheBoard)
{
    Open({{"RBGR", "BGRB"}});
    // The game itself solves nothing on a skip.
    game->SolveOnSkip();
    EXPECT_EQ(Board(), "RBGR\nBGRB\n");
    CHOInventory::GetActiveInventory()->SkipInstance();
    ASSERT_TRUE(UntilIdle([this] { return !Instance()->IsRunning(); }));
    Frames(2);
    EXPECT_EQ(Board(), "") << "the hall took its board away";
}

TEST_F(MatchManyPlayTest, TheEndSweepHitsEveryObjectWithinTheSpanTheLowestFirst)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        float topDelay, bottomDelay;
    };
    const Case cases[] = {
        {"two rows", {"RB", "GR"}, 2.0f, 0.0f},
        {"one row: every object the whole span", {"RBG"}, 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open({c.rows});
        game->DestroyAllObjects(2.0f);
        EXPECT_EQ(CountInState(CMMObject::kHit), int(c.rows.size() * c.rows[0].size()));
        EXPECT_FLOAT_EQ(ObjectAt(0, 0)->GetHitDelay(), c.topDelay);
        EXPECT_FLOAT_EQ(ObjectAt(int(c.rows.size()) - 1, 0)->GetHitDelay(), c.bottomDelay);
    }
}

TEST_F(MatchManyPlayTest, AWinWithoutAFoundItemEndsAtOnceAndTheBoardIsCleared)
{
    SBoard board{{"RB", "GR"}};
    board.gameFields = Property("Win scenario", PlayGuid(70)) + Property("Destroy gems at end", "1");
    board.extra = Object("Win", "CScenario", PlayGuid(70), "");
    Open(board);
    game->PlayHOWin();
    EXPECT_TRUE(game->IsWon());
    EXPECT_FALSE(game->IsBoardActive());
    EXPECT_FALSE(ObjectAt(0, 0)) << "the tiles are cleared";
    EXPECT_FALSE(Find<CScenario>("Hall.Node.Puzzle.Board.Win")->IsPlaying());
}

TEST_F(MatchManyPlayTest, AnObjectThrownOffNearTheTopLeftBorderStaysUntilItIsPastIt)
{
    Open({{"RB", "GR"}});
    auto gem = ObjectAt(0, 0);
    auto garbage = Find<CHierarchyObject>("Hall.Node.Puzzle.Board.Garbage");
    gem->Destroy(0.0f);
    Frame();
    Frame();
    ASSERT_EQ(gem->GetState(), CMMObject::kLeaving);
    ASSERT_EQ(gem->GetParentObject(), garbage);
    // Its own width from the left border, and its own height from the top one: still on the field.
    for (const vec2& at : {vec2(25.0f, 400.0f), vec2(400.0f, 25.0f)}) {
        gem->SetWorldPosition(at);
        gem->Update(0.0001f);
        EXPECT_TRUE(gem->GetOwner()) << at.x << ":" << at.y;
    }
    gem->SetWorldPosition(vec2(-30.0f, 400.0f));
    gem->Update(0.0001f);
    EXPECT_FALSE(gem->GetOwner()) << "gone once wholly past the left border";
}

TEST_F(MatchManyPlayTest, AnObjectsStagesAreItsNamedTexturesOrElseItsTextureStageChildren)
{
    Open({{"RB"}});
    auto stone = CastByClassDescriptor<CMMObject>(map->CreateObjectByClassName("Stone", "CMMObject", game));
    ASSERT_TRUE(stone);
    // Named stages count from stage 0 up to the first empty one.
    stone->m_TextureStage0 = "a.png";
    stone->m_TextureStage2 = "c.png";
    EXPECT_EQ(stone->GetStageCount(), 1);
    EXPECT_EQ(stone->GetStageTexture(7), "a.png") << "any other index is stage 0";
    // Without stage 0 the named ones are not looked at: the texture stage children count.
    stone->m_TextureStage0.clear();
    stone->m_TextureStage1 = "b.png";
    EXPECT_EQ(stone->GetStageCount(), 0);
    EXPECT_EQ(stone->GetStageTexture(0), "");
    auto first =
        CastByClassDescriptor<CMMTexture>(map->CreateObjectByClassName("First", "CMMTexture", stone));
    auto group = map->CreateObjectByClassName("Group", "CGroup", stone);
    auto second =
        CastByClassDescriptor<CMMTexture>(map->CreateObjectByClassName("Second", "CMMTexture", group));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetOwnerObject(), stone);
    EXPECT_EQ(second->GetOwnerObject(), stone) << "one level deeper, the grandparent owns it";
    ASSERT_EQ(stone->GetStageCount(), 2);
    first->m_Texture = "one.png";
    first->NotifyPropertyChanged(first->GetClass()->FindField("Texture"));
    EXPECT_EQ(stone->GetTextureName(), "one.png") << "the first stage is shown";
    EXPECT_EQ(stone->GetStageTexture(0), "one.png");
    // A stage under a tile has no owner and changes nothing.
    auto loose =
        CastByClassDescriptor<CMMTexture>(map->CreateObjectByClassName("Loose", "CMMTexture", TileAt(0, 0)));
    ASSERT_TRUE(loose);
    EXPECT_FALSE(loose->GetOwnerObject());
    // A clone asks its template, the board's red bead.
    EXPECT_EQ(ObjectAt(0, 0)->GetStageTexture(0), "red.png");
    EXPECT_EQ(ObjectAt(0, 0)->GetStageCount(), 1);
}

TEST_F(MatchManyPlayTest, ACountOfNoneShowsAFullBar)
{
    SBoard board{{"RRRB", "BGBG"}};
    board.extra = Object("Power", "CMMPowerExplosion", PlayGuid(85),
                         HallBoxAt(500, 0, 40, 20) + Property("Activation object count", "0") +
                             Property("Object template", PlayGuid(kRed))) +
                  Object("Generator", "CMMHOItemGenerator", PlayGuid(80),
                         HallBoxAt(0, 250, 100, 20) + Property("Number to generate", "0") +
                             Property("Autofill scale", "0"));
    items = 0;
    Open(board);
    auto power = Find<CMMPowerExplosion>("Hall.Node.Puzzle.Board.Power");
    auto generator = Find<CMMHOItemGenerator>("Hall.Node.Puzzle.Board.Generator");
    power->CountObject(ObjectAt(0, 0));
    generator->AddObject(nullptr);
    EXPECT_FLOAT_EQ(power->GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(generator->GetValue(), 1.0f);
}

TEST_F(MatchManyPlayTest, APowerUpOffersTheGestureOfTheDevice)
{
    struct Case {
        const char* name;
        int platform;
        std::set<int> gestures;
    };
    const Case cases[] = {
        {"a desktop grabs", PLATFORM_WINDOWS, {2}},
        {"a tablet drags", PLATFORM_IOS, {1}},
    };
    SBoard board{{"RB"}};
    board.extra = Object("Power", "CMMPowerExplosion", PlayGuid(85),
                         HallBoxAt(500, 0, 40, 20) + Property("Activation object count", "1") +
                             Property("corrent_objects_count", "1"));
    Open(board);
    auto power = Find<CMMPowerExplosion>("Hall.Node.Puzzle.Board.Power");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetEngine()->SetDevice(CreateDeviceTypeInfo(1, "device", "Device", {}, c.platform));
        std::set<int> gestures;
        power->GetExpectedGestures(gestures);
        EXPECT_EQ(gestures, c.gestures);
    }
}

} // namespace MinigameTest
