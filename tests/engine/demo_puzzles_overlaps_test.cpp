// The demo's boards on the "Puzzles" page whose pieces overlap, played through the real shell from the
// packs: where a piece's picture is transparent over the visible part of the piece below (the corners of a
// round picture's square), a press takes the piece below, as the hit map the pack tool made of the upper
// piece's picture tells the input routing.
#include "demo_puzzles.h"

#include "minigames/dials/grog_minigame.h"
#include "widgets/hitmap_image.h"

#include <cmath>
#include <functional>
#include <iterator>

using namespace Tovik;
using namespace DemoTest;

namespace DemoPuzzlesOverlaps {

const char* const kDialsGames[] = {"NumberAdder", "DialSafe", "SafeLock", "Cipher", "Ladle", "BasementSafe"};
const char* const kGearsGames[] = {"Lantern",   "Rings",    "BallPath",  "Beams",
                                   "Clockwork", "MusicBox", "Invitation"};
const char* const kBoardsGames[] = {"Untangle", "FindPath",     "Ladder",      "MapWalk",
                                    "Harbour",  "RollingBalls", "ClawMachine", "BallDrop",
                                    "Picross",  "MemoGate",     "Tableware"};
const char* const kBoardsNodes[] = {"", "", "LadderPuzzles", "", "", "", "", "", "", "", ""};

template <size_t N> std::vector<std::string> Names(const char* const (&names)[N])
{
    return std::vector<std::string>(std::begin(names), std::end(names));
}

struct SOverlap {
    const char* name;
    std::function<PuzzlesCollection()> collection;
    const char* game;
    // The piece below and the one drawn over it, by their paths under the game, and their pictures.
    const char* lower;
    const char* lowerPicture;
    const char* upper;
    const char* upperPicture;
    // What the board needs before the two are both shown (the ladle's sign of the two).
    std::function<void(CBaseMinigame&)> prepare = {};
};

const SOverlap kOverlaps[] = {
    {"TheLadlesFirstBlobUnderTheSecond",
     [] {
         return PuzzlesCollection{6, "Dials", "DialsPuzzles", "DialsScene", Names(kDialsGames)};
     },
     "Ladle", "Signs.Wave.Wave0", "dil_blob_first.png", "Signs.Wave.Wave1", "dil_blob.png",
     [](CBaseMinigame& game) { static_cast<CGrogMinigame&>(game).SetActiveSymbol(0); }},
    {"TheWellsOutmostRingUnderTheOuter",
     [] {
         return PuzzlesCollection{9, "Gears", "GearsPuzzles", "GearsScene", Names(kGearsGames)};
     },
     "Rings", "Outmost", "bms_ring_0.png", "Outer", "bms_ring_1.png"},
    {"TheWellsOuterRingUnderTheInner",
     [] {
         return PuzzlesCollection{9, "Gears", "GearsPuzzles", "GearsScene", Names(kGearsGames)};
     },
     "Rings", "Outer", "bms_ring_1.png", "Inner", "bms_ring_2.png"},
    {"TheWellsInnerRingUnderTheInmost",
     [] {
         return PuzzlesCollection{9, "Gears", "GearsPuzzles", "GearsScene", Names(kGearsGames)};
     },
     "Rings", "Inner", "bms_ring_2.png", "Inmost", "bms_ring_3.png"},
    {"TheTablewaresPlateUnderItsBowl",
     [] {
         return PuzzlesCollection{
             13, "Boards", "BoardsPuzzles", "BoardsScene", Names(kBoardsGames), Names(kBoardsNodes)};
     },
     "Tableware", "Plates.Plate1", "brd_tw_plate1.png", "Bowls.Bowl1", "brd_tw_bowl1.png"},
};

// How far round a point the upper picture must be transparent: the hit map made of it closes its shape and
// so takes presses up to about ten pixels beyond it.
constexpr float kClearance = 12.0f;

struct DemoPuzzlesOverlapsTest : DemoPuzzlesFixture, ::testing::WithParamInterface<SOverlap> {
    DemoPuzzlesOverlapsTest() : DemoPuzzlesFixture(GetParam().collection()) {}
};

// Whether the picture's mask is opaque (or, asked so, transparent) all round the point of the widget, as far
// as reach: a point near the edge of a shape, where a hit map (which closes a picture's gaps and so reaches a
// few pixels beyond its shape) may fall either way, is not counted. The point lies in the widget's
// rectangle; beyond it the widget takes no press, as if transparent.
bool AllRound(const std::shared_ptr<CWidget>& widget, const CHitMap& mask, const vec2& point, bool opaque,
              float reach)
{
    for (float dx : {-reach, 0.0f, reach})
        for (float dy : {-reach, 0.0f, reach}) {
            const vec2 local = widget->WorldToLocal(point + vec2{dx, dy}, true);
            const float u = local.x / widget->GetWidth(), v = local.y / widget->GetHeight();
            const bool inside = u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
            if (!inside && (opaque || (dx == 0.0f && dy == 0.0f)))
                return false;
            if (inside && mask.Test(u, v) != opaque)
                return false;
        }
    return true;
}

TEST_P(DemoPuzzlesOverlapsTest, APressOnTheLowerPieceUnderTheUpperOnesTransparentCornersTakesTheLowerOne)
{
    const SOverlap& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    int index = 0;
    while (index < GameCount() && collection.games[size_t(index)] != row.game)
        ++index;
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(index));
    std::shared_ptr<CBaseMinigame> game = Game(row.game);
    ASSERT_TRUE(game);
    if (row.prepare)
        row.prepare(*game);
    Play(1.0);
    auto lower = InGame<CWidget>(row.game, row.lower), upper = InGame<CWidget>(row.game, row.upper);
    ASSERT_TRUE(lower && upper);
    ASSERT_TRUE(lower->IsVisibleInTree() && upper->IsVisibleInTree());
    std::shared_ptr<CHitMap> lowerMask = HitMapCache::GetOfPicture(row.lowerPicture),
                             upperMask = HitMapCache::GetOfPicture(row.upperPicture);
    ASSERT_TRUE(lowerMask && upperMask);
    std::shared_ptr<CHierarchy> map = game->GetOwner();
    ASSERT_TRUE(map);

    // Every second pixel of the upper piece's corners (its rectangle, turned as the piece is, outside the
    // circle inside it) where its picture is transparent and the lower one's is not.
    const vec2 centre = upper->GetWorldPosition();
    const float reach = std::hypot(upper->GetWidth(), upper->GetHeight()) / 2.0f;
    int pressed = 0;
    std::vector<std::string> wrong;
    for (float y = centre.y - reach; y < centre.y + reach; y += 2.0f)
        for (float x = centre.x - reach; x < centre.x + reach; x += 2.0f) {
            const vec2 at{x, y};
            const vec2 local = upper->WorldToLocal(at, true);
            const float w = upper->GetWidth(), h = upper->GetHeight();
            if (std::hypot((local.x - w / 2.0f) / w, (local.y - h / 2.0f) / h) < 0.5f)
                continue;
            if (!AllRound(upper, *upperMask, at, false, kClearance) ||
                !AllRound(lower, *lowerMask, at, true, 3.0f))
                continue;
            ++pressed;
            HierarchyObjectPtr taken = map->PickObject(at, false);
            if (taken != std::static_pointer_cast<CHierarchyObject>(lower))
                wrong.push_back(std::to_string(int(x)) + ":" + std::to_string(int(y)) + " took '" +
                                (taken ? taken->GetName() : std::string("nothing")) + "'");
        }
    ASSERT_GE(pressed, 6) << "too few points where " << row.lower << " shows under " << row.upper;
    std::string list;
    for (size_t i = 0; i < wrong.size() && i < 12; ++i)
        list += "\n  " + wrong[i];
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << pressed << " presses on " << row.lower
                               << " under the corners of " << row.upper << " missed it:" << list;
}

INSTANTIATE_TEST_SUITE_P(Boards, DemoPuzzlesOverlapsTest, ::testing::ValuesIn(kOverlaps),
                         [](const ::testing::TestParamInfo<SOverlap>& info) { return info.param.name; });

} // namespace DemoPuzzlesOverlaps
