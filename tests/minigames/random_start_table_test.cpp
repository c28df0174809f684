// Every game whose start is drawn at random, of every collection, over 500 seeds: the game's own win test
// must refuse each start it draws. Each row is a small board of the real game class, loaded and started
// through the kit as a player's map is (seeded with srand), on which a solved start is likely (two pieces,
// two colours, a wide tolerance), so that a game without the redraw fails within a few seeds.
#include "kit/minigame_kit.h"
#include "start_boards.h"
#include "tiles/swap_board.h"

#include "minigames/beams/starfish_minigame.h"
#include "minigames/locks/intersecting_circles_minigame.h"
#include "minigames/locks/rings_minigame.h"
#include "minigames/mazes/pipes_minigame.h"
#include "minigames/mazes/snowdome_minigame.h"
#include "minigames/rotating/match_scrollable_parts_minigame.h"
#include "minigames/tiles/bookcase_minigame.h"
#include "minigames/tiles/catch_prey_minigame.h"
#include "minigames/tiles/chapel_minigame.h"
#include "minigames/tiles/portal_minigame.h"
#include "minigames/tiles/separate_minigame.h"
#include "minigames/tiles/swap_neighbours_minigame.h"
#include "minigames/tiles/swap_similar_minigame.h"
#include "minigames/tiles/switchable_mosaic_minigame.h"
#include "minigames/tokens/magic_square_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

using StartBoards::OneGame;

constexpr unsigned kSeeds = 500;

// Two rings of four glass pieces sharing one slot, three of colour 0 and five of colour 1.
std::string RandomCirclesMap()
{
    constexpr int n = 700;
    auto ring = [](const std::string& name, int id, int x, int type, const std::string& excluded) {
        return Object(name, "CCirclesMinigameElement", Guid(n, id),
                      SquareAt(x, 384, 160) + Property("Number of pieces", "4") +
                          Property("Circle Radius", "60") + Property("PieceType", std::to_string(type)) +
                          (excluded.empty() ? std::string() : Property("Excluded Pieces", excluded)));
    };
    return OneGame(n, "CIntersectingCirclesMinigame",
                   Property("Randomize On Start", "1") + Property("Piece Type Textures", "red.png|blue.png") +
                       Property("Connected Elements", Guid(n, 10) + "|" + Guid(n, 11)),
                   ring("A", 10, 400, 0, "1") + ring("B", 11, 520, 1, ""));
}

// One ring, solved within the tolerance (degrees) either way of its desired angle.
std::string RandomRingsMap(const char* tolerance = "60")
{
    return StartBoards::RingsMap(701, tolerance);
}

// Two parts of a snow dome, neighbours by their path points (250 swaps of two leave them home).
std::string RandomSnowdomeMap()
{
    constexpr int n = 702;
    auto texture = [](int set, int kind) {
        return std::string(set ? "b" : "a") + (kind ? "_right" : "_top") + ".png";
    };
    std::string children;
    for (int i = 0; i < 2; ++i)
        children += Object("Part" + std::to_string(i), "CSnowdomeElement", Guid(n, 10 + i),
                           SquareAt(200 + 200 * i, 300, 120) + Property("Part type", std::to_string(i)) +
                               Property("Texture Name", texture(i, i))) +
                    Object("Point" + std::to_string(i), "CPathpoint", Guid(n, 20 + i),
                           Property("Position", std::to_string(200 + 200 * i) + ":300") +
                               (i == 0 ? Property("Next pathpoints", Guid(n, 21)) : std::string()));
    for (int s = 0; s < 2; ++s)
        children += Object("Set" + std::to_string(s), "CSnowdomeTextureSet", Guid(n, 30 + s),
                           Property("Top texture", texture(s, 0)) + Property("Right texture", texture(s, 1)) +
                               Property("Solution for", std::to_string(s)));
    return OneGame(n, "CSnowdomeMinigame", "", children);
}

// A fixed origin open to the right beside the outflow open to the left, which starts turned at random.
std::string RandomPipesMap()
{
    constexpr int n = 703;
    auto pipe = [](const std::string& name, int id, int x, const std::string& flow,
                   const std::string& extra) {
        return Object(name, "CPipesElement", Guid(n, id),
                      SquareAt(x, 100, 80) + Property("Texture Name", "pipe.png") + Property(flow, "1") +
                          extra);
    };
    return OneGame(
        n, "CPipesMinigame", Property("Width", "400") + Property("Height", "400"),
        pipe("Origin", 10, 100, "Flow right", Property("Origin", "1") + Property("Is fixed", "1")) +
            pipe("Out", 11, 200, "Flow left", Property("Outflow", "1") + Property("Part of solution", "1")));
}

// Two heads on one statue, the key head among those that may not be shuffled into place by chance: a
// hundred exchanges of two heads always bring both home.
std::string RandomChapelMap()
{
    constexpr int n = 704;
    std::string heads;
    for (int i = 0; i < 2; ++i)
        heads += Object(std::string("Head") + char('A' + i), "CMinigameObject", Guid(n, 30 + i),
                        Property("Position", std::to_string(100 * i) + ":0") + Property("Width", "60") +
                            Property("Height", "60") +
                            Property("Texture Name", "head_" + std::to_string(i) + ".png"));
    return OneGame(n, "CChapelMinigame",
                   Property("Position", "100:60") + Property("Width", "400") + Property("Height", "300") +
                       Property("Can Shuffle Key Element", "0"),
                   Object("Statue", "CWidget", Guid(n, 20), Property("No Input", "1"), heads));
}

// The mosaic's default board with two pictures, won when its window shows one of them throughout.
std::string RandomMosaicMap()
{
    constexpr int n = 705;
    return OneGame(n, "CSwitchableMosaicMinigame",
                   Property("Position", "100:60") + Property("Piece Textures", "mosaic_0.png|mosaic_1.png") +
                       Property("One Type", "1"),
                   "");
}

// A portal of two cells and two pictures, each cell asking for its own.
std::string RandomPortalMap()
{
    constexpr int n = 706;
    return OneGame(n, "CPortalMinigame",
                   Property("Position", "100:60") + Property("Width", "160") + Property("Height", "80") +
                       Property("Horizontal Pieces", "2") + Property("Vertical Pieces", "1") +
                       Property("Pieces Textures", "portal_0.png|portal_1.png") +
                       Property("Required Positions", "0:0:0|1:0:1") + Property("Auto Feedback", "0"),
                   "");
}

std::string RandomSwapNeighboursMap()
{
    constexpr int n = 707;
    return SwapBoardMap(n, "CSwapNeighboursMinigame", "CSwapNeighboursMGElement",
                        Property("Element Size", "80:80") + Property("Move Speed", "400") +
                            Property("Number of shuffle steps", "3"));
}

std::string RandomSwapSimilarMap()
{
    constexpr int n = 708;
    return SwapBoardMap(n, "CSwapSimilarMinigame", "CSwapSimilarMGElement",
                        Property("Element Tile Size", "80:80") + Property("Move Speed", "400") +
                            Property("Shuffle steps", "2"));
}

// One shelf of two books and a free place: every even number of moves can bring both home.
std::string RandomBookcaseMap()
{
    return StartBoards::BookcaseMap(709);
}

// Three starfish whose notifier pairs show ruby on most steps, so that a random step often matches all.
std::string RandomStarfishMap()
{
    constexpr int n = 710;
    static const char* const gems[5] = {"First gem", "Second gem", "Third gem", "Fourth gem", "Fifth gem"};
    std::string children, fields;
    for (int i = 0; i < 3; ++i) {
        std::string props = SquareAt(200 + 300 * i, 300, 160) + Property("Rotation time", "0");
        for (int g = 0; g < 5; ++g)
            props += Property(gems[g], g == 4 ? "jade.png" : "ruby.png");
        children +=
            Object(std::string("Starfish") + char('A' + i), "CStarfishObject", Guid(n, 10 + i), props);
    }
    // Pair k: starfish k's second arm and the next one's first.
    static const char* const names[6] = {"StarfishNotifier1a", "StarfishNotifier1b", "StarfishNotifier2a",
                                         "StarfishNotifier2b", "StarfishNotifier3a", "StarfishNotifier3b"};
    for (int i = 0; i < 6; ++i) {
        const int starfish = i % 2 == 0 ? i / 2 : (i / 2 + 1) % 3;
        children +=
            Object(std::string("N") + std::to_string(i), "CStarfishNotifier", Guid(n, 20 + i),
                   SquareAt(100 + 100 * i, 600, 40) + Property("Starfish object", Guid(n, 10 + starfish)) +
                       Property("Starfish connection", i % 2 == 0 ? "1" : "0"));
        fields += Property(names[i], Guid(n, 20 + i));
    }
    return OneGame(n, "CStarfishMinigame", fields, children);
}

// One strip of 100 whose start is scrolled at random, won within 30 of its end offset.
std::string RandomStartScrollsMap()
{
    constexpr int n = 711;
    return OneGame(n, "CMatchScrollablePartsMinigame",
                   Property("Randomize start offset", "1") + Property("Scroll offset tolerance", "30"),
                   Object("Strip", "CScrollablePart", Guid(n, 10),
                          SquareAt(300, 300) + Property("Texture Name", "strip.png") +
                              Property("Total height", "100") + Property("Start offset", "0") +
                              Property("End offset", "0")));
}

// A board of 5 x 5 with 60 blocks locked at random: the prey in the middle is often fenced in at once.
std::string RandomCatchPreyMap()
{
    constexpr int n = 712;
    return OneGame(n, "CCatchPreyMinigame",
                   Property("Width", "400") + Property("Height", "400") + Property("Board Width", "5") +
                       Property("Board Height", "5") + Property("Block size", "60:60") +
                       Property("Row Horizontal Shift", "30") + Property("Row Vertical Shift", "4") +
                       Property("Blocks Locked At Start", "60"),
                   "");
}

// The magic square of 15 with two places left for the elements 4 and 8: one of the two orders is right.
std::string RandomMagicSquareMap()
{
    constexpr int n = 713;
    std::string elements;
    for (int value : {4, 8})
        elements += Object("E" + std::to_string(value), "CMagicSquareMGElement", Guid(n, 10 + value),
                           SquareAt(0, 0, 90) + Property("Texture Name", "n.png") +
                               Property("Element Value", std::to_string(value)));
    return OneGame(n, "CMagicSquareMinigame",
                   Property("Position", "200:100") + Property("Width", "300") + Property("Height", "300") +
                       Property("Texture Name", "board.png") + Property("Size", "3") +
                       Property("Magic Number", "15") + Property("Board Layout", "2,7,6,9,5,1,x,3,x"),
                   elements);
}

// Two pieces drawn round two grouping objects far apart in a wide pool: half the draws put them apart.
std::string RandomSeparateMap()
{
    return StartBoards::SeparateMap(714);
}

// Whether every neighbour of the prey is locked (the prey is caught at the next press).
bool PreyFencedIn(const CCatchPreyMinigame& game)
{
    const CCatchPreyMinigame::BlockPtr prey = game.GetPrey();
    if (!prey)
        return false;
    for (int direction = 0; direction < 6; ++direction) {
        const CCatchPreyMinigame::BlockPtr next = game.GetNeighbour(prey, direction);
        if (!next || next->m_BlockType != CCatchPreyBlock::kLocked)
            return false;
    }
    return true;
}

template <class G> std::shared_ptr<G> As(const std::shared_ptr<CBaseMinigame>& game)
{
    return CastByClassDescriptor<G>(game);
}

struct SRandomStart {
    const char* name;
    std::function<std::string()> map;
    const char* gamePath;
    // The game's own win test on the started board.
    std::function<bool(const std::shared_ptr<CBaseMinigame>&)> solved;
};

const std::vector<SRandomStart>& RandomStarts()
{
    static const std::vector<SRandomStart> rows = {
        {"IntersectingCircles", RandomCirclesMap, "Board.Game",
         [](const std::shared_ptr<CBaseMinigame>& game) {
             return As<CIntersectingCirclesMinigame>(game)->IsBoardSolved();
         }},
        {"Rings", [] { return RandomRingsMap(); }, "Board.Game",
         [](const std::shared_ptr<CBaseMinigame>& game) {
             auto rings = As<CRingsMinigame>(game);
             return rings->AreRingsAligned(std::max(rings->m_RingAngleTolerance, 0.5f));
         }},
        // Nearly every angle within the tolerance: most draws are solved, and only a turn to the far side
        // of the desired angle leaves it.
        {"RingsWideTolerance", [] { return RandomRingsMap("170"); }, "Board.Game",
         [](const std::shared_ptr<CBaseMinigame>& game) {
             auto rings = As<CRingsMinigame>(game);
             return rings->AreRingsAligned(rings->m_RingAngleTolerance);
         }},
        {"Snowdome", RandomSnowdomeMap, "Board.Game",
         [](const std::shared_ptr<CBaseMinigame>& game) {
             return As<CSnowdomeMinigame>(game)->AllPartsSolved();
         }},
        {"Pipes", RandomPipesMap, "Board.Game",
         [](const std::shared_ptr<CBaseMinigame>& game) { return As<CPipesMinigame>(game)->TraceFlow(); }},
        {"Chapel", RandomChapelMap, "Board.Game",
         [](const std::shared_ptr<CBaseMinigame>& game) { return As<CChapelMinigame>(game)->CheckWin(); }},
        {"SwitchableMosaic", RandomMosaicMap, "Board.Game",
         [](const std::shared_ptr<CBaseMinigame>& game) {
             auto mosaic = As<CSwitchableMosaicMinigame>(game);
             return mosaic->CheckRequiredPositions() || mosaic->AllWindowPiecesOneType();
         }},
        {"Portal", RandomPortalMap, "Board.Game",
         [](const std::shared_ptr<CBaseMinigame>& game) {
             return As<CPortalMinigame>(game)->CheckRequiredPositions();
         }},
        {"SwapNeighbours", RandomSwapNeighboursMap, "Board.Frame.Game",
         [](const std::shared_ptr<CBaseMinigame>& game) {
             return As<CSwapNeighboursMinigame>(game)->IsSolved();
         }},
        {"SwapSimilar", RandomSwapSimilarMap, "Board.Frame.Game",
         [](const std::shared_ptr<CBaseMinigame>& game) {
             return As<CSwapSimilarMinigame>(game)->IsSolved();
         }},
        {"Bookcase", RandomBookcaseMap, "Board.Game",
         [](const std::shared_ptr<CBaseMinigame>& game) {
             return As<CBookCaseMinigame>(game)->AllInPlace();
         }},
        {"Starfish", RandomStarfishMap, "Board.Game",
         [](const std::shared_ptr<CBaseMinigame>& game) {
             return As<CStarfishMinigame>(game)->PairsMatch(false);
         }},
        {"CatchPrey", RandomCatchPreyMap, "Board.Game",
         [](const std::shared_ptr<CBaseMinigame>& game) {
             return PreyFencedIn(*As<CCatchPreyMinigame>(game));
         }},
        {"MagicSquare", RandomMagicSquareMap, "Board.Game",
         [](const std::shared_ptr<CBaseMinigame>& game) {
             return As<CMagicSquareMinigame>(game)->AllLinesCorrect();
         }},
        {"Separate", RandomSeparateMap, "Board.Game",
         [](const std::shared_ptr<CBaseMinigame>& game) {
             // Every piece apart: each would confirm itself after its fade, with no move made.
             auto separate = As<CSeparateMinigame>(game);
             for (const auto& piece : separate->Pieces())
                 if (!separate->IsSeparated(*piece))
                     return false;
             return true;
         }},
        {"MatchScrollableParts", RandomStartScrollsMap, "Board.Game",
         [](const std::shared_ptr<CBaseMinigame>& game) {
             return As<CMatchScrollablePartsMinigame>(game)->IsWithinTolerance();
         }},
    };
    return rows;
}

} // namespace

class RandomStartTableTest : public MinigameKit, public ::testing::WithParamInterface<size_t> {};

TEST_P(RandomStartTableTest, NoStartDrawnOverManySeedsIsAlreadySolved)
{
    const SRandomStart& row = RandomStarts()[GetParam()];
    const std::string text = row.map();
    int solved = 0;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        Seed(seed);
        Load(text);
        std::shared_ptr<CBaseMinigame> game = Find<CBaseMinigame>(row.gamePath);
        ASSERT_TRUE(game) << row.name;
        Start(game);
        ASSERT_TRUE(game->IsActive()) << row.name << " seed " << seed;
        if (row.solved(game) || game->IsFinished()) {
            ++solved;
            ADD_FAILURE() << row.name << ": seed " << seed << " draws a start its win test accepts";
            if (solved >= 5)
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCollection, RandomStartTableTest,
                         ::testing::Range(size_t(0), RandomStarts().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(RandomStarts()[info.param].name);
                         });

} // namespace MinigameTest
