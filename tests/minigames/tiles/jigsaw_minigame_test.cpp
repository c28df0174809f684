// The jigsaw minigame played through the real input routing: three pieces shuffled onto a home strip,
// dragged onto their places and turned by taps until they fit, which finishes the game; the pieces stand in
// a moved frame. Also: picking up, turning and dropping, the release pushed out of a closed area and above
// the bottom band, the place and turn tests, decoys, the drawing order of laid pieces, the skip's flights,
// pause and resume, a save in the middle, and boards without pieces or home strips.
#include "../kit/minigame_kit.h"

#include "minigames/framework/minigame_object.h"
#include "minigames/tiles/jigsaw_minigame.h"
#include "reflection/delegate.h"
#include "scenario/scenario.h"
#include "scenario/track.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

// First half of every Guid here; the second half keeps the objects apart, so pieces use 20 to 23,
// their marks 70 to 73 and the event logs start from 60. A new object needs a number outside those
// already used.
constexpr int kJigsaw = 311;
constexpr float kPi = 3.1415927f;

// Tests fill this with designated initializers such as {.decoy = true}; C++ wants several of them
// in the order of declaration, so reordering the fields can break callers.
struct SJigsawOptions {
    std::string gameFields = {}; // more fields of the game
    std::string pieceFrame = {"300:100"};
    // With homes or blocks off, the widgets stay in the map; only the game's field that refers to
    // them is left out.
    bool homes = true;
    bool blocks = true;
    bool decoy = false;     // a fourth piece D, a decoy, with "Not fake blocks count" 3
    bool samePlace = false; // B's place is A's
    bool nested = false;    // C stands in a holder of its own inside the frame
};

// Each piece carries a small child mark, which lets a test see that laying the piece down hides
// what it holds. The mark's number is the piece's plus 50, so piece 20 has mark 70.
std::string Piece(const char* name, int id, int x, int y)
{
    return Object(name, "CMinigameObject", Guid(kJigsaw, id),
                  Property("Position", std::to_string(x) + ":" + std::to_string(y)) +
                      Property("Width", "100") + Property("Height", "100") + Property("Pivot", "50:50") +
                      Property("Texture Name", std::string("jigsaw_") + name + ".png"),
                  Object(std::string(name) + "Mark", "CWidget", Guid(kJigsaw, id + 50),
                         Property("Width", "10") + Property("Height", "10") + Property("No Input", "1")));
}

// The game covers the screen; its pieces stand in a frame at (300, 100): A at (50, 50), B at (150, 50) and
// C at (50, 150) of it, so on the screen at (350, 150), (450, 150) and (350, 250). The home strip runs
// 600 wide from (100, 600); closed area 1 covers (600, 300) to (800, 500). The hold scenario scales.
std::string JigsawMap(const SJigsawOptions& o = {})
{
    // With samePlace, B moves from x 150 to x 50, so A and B share the screen place (350, 150).
    std::string pieces = Piece("A", 20, 50, 50) + Piece("B", 21, o.samePlace ? 50 : 150, 50);
    // The holder states no position of its own. It changes C's path in the tree, which Open allows
    // for, and makes C an only child.
    pieces += o.nested ? Object("Holder", "CWidget", Guid(kJigsaw, 15), Property("No Input", "1"),
                                Piece("C", 22, 50, 150))
                       : Piece("C", 22, 50, 150);
    // D goes in last, after the three real pieces, so the count of 3 below leaves it as the one
    // that is not real. Its place is (550, 250) on the screen.
    if (o.decoy)
        pieces += Piece("D", 23, 250, 150);
    std::string fields = Property("Position", "0:0") + Property("Width", "1024") + Property("Height", "768") +
                         Property("Hold block scenario", Guid(kJigsaw, 40)) +
                         Property("Closed area 1", Guid(kJigsaw, 12)) + o.gameFields;
    if (o.blocks)
        fields += Property("Blocks", Guid(kJigsaw, 10));
    if (o.homes)
        fields += Property("Blocks home parent", Guid(kJigsaw, 11));
    if (o.decoy)
        fields += Property("Not fake blocks count", "3");
    // One track scales from 1 to 1.1 over half a second. The map names no target for it; the game
    // sets the held piece as the target when it plays.
    const std::string scenario =
        Object("Hold", "CScenario", Guid(kJigsaw, 40), "",
               Object("Swell", "CTrack", Guid(kJigsaw, 41), Property("Property", "Scale"),
                      Object("Key", "CKeyVec2", Guid(kJigsaw, 42),
                             Property("Time Offset", "0") + Property("Position", "1:1")) +
                          Object("Swollen", "CKeyVec2", Guid(kJigsaw, 43),
                                 Property("Time Offset", "0.5") + Property("Position", "1.1:1.1"))));
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kJigsaw, 1), "",
        scenario + Object("Game", "CJigsawMinigame", Guid(kJigsaw, 2), fields,
                          Object("Homes", "CWidget", Guid(kJigsaw, 11),
                                 Property("Position", "100:600") + Property("Width", "600") +
                                     Property("Height", "10") + Property("No Input", "1")) +
                              Object("Closed", "CWidget", Guid(kJigsaw, 12),
                                     Property("Position", "600:300") + Property("Width", "200") +
                                         Property("Height", "200") + Property("No Input", "1")) +
                              Object("Pieces", "CWidget", Guid(kJigsaw, 10),
                                     Property("Position", o.pieceFrame) + Property("No Input", "1"), pieces) +
                              EventLogs(kJigsaw, 60,
                                        {"OnFinished", "OnSkipped", "OnBlockRotated", "OnBlockLaidDownRight",
                                         "OnBlockLaidDownWrong"}))));
}

// Compares each axis by itself and strictly, so a difference equal to the tolerance already fails.
bool Near(const vec2& a, const vec2& b, float within = 0.05f)
{
    return std::fabs(a.x - b.x) < within && std::fabs(a.y - b.y) < within;
}

// The quarter turns of a rotation, 0 .. 3.
int Quarters(float rotation)
{
    // Masking with 3 folds full turns and negative angles: 450 degrees is 5 quarters and gives 1,
    // and -90 degrees is -1 and gives 3. Rounding comes first, so 100 degrees also counts as 1.
    return int(std::lround(rotation / (kPi / 2.0f))) & 3;
}

} // namespace

// Every test starts on the default board, already started and shuffled. A test that needs another
// board calls Open again, which loads it and points game, a, b and c at the new objects; anything
// else looked up earlier, such as a decoy, must be found again.
class JigsawTest : public MinigameKit {
protected:
    std::shared_ptr<CJigsawMinigame> game;
    std::shared_ptr<CMinigameObject> a, b, c;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(JigsawMap());
    }
    // Takes a fresh map or a save in either form. A failed assertion leaves this function before
    // Start is reached with a null game.
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CJigsawMinigame>("Board.Game");
        a = Find<CMinigameObject>("Board.Game.Pieces.A");
        b = Find<CMinigameObject>("Board.Game.Pieces.B");
        c = Find<CMinigameObject>("Board.Game.Pieces.C");
        // C has this longer path only on the nested board.
        if (!c)
            c = Find<CMinigameObject>("Board.Game.Pieces.Holder.C");
        ASSERT_TRUE(game && a && b && c);
        Start(game);
    }
    // The piece's solved place on the screen.
    vec2 PlaceOf(const std::shared_ptr<CMinigameObject>& piece) const
    {
        // The saved position is in the coordinates of the piece's parent, so it is converted
        // through that parent at each call: (50, 50) in a frame at (300, 100) gives (350, 150). It
        // stays the solved place wherever the piece stands now.
        return piece->ParentToWorld(piece->GetSavedPosition(), false);
    }
    // Drags the piece onto its place and taps it until it is turned upright there; the taps it took.
    int PutInPlace(const std::shared_ptr<CMinigameObject>& piece)
    {
        // A piece released in place but turned wrong stays held, so the taps that follow turn it
        // instead of picking it up.
        Drag(piece, PlaceOf(piece));
        // Each tap adds one quarter: a piece at 3 quarters needs 1 tap, one at 1 needs 3. The mask
        // turns the 4 of an upright piece into 0.
        const int turns = (4 - Quarters(piece->GetRotation())) & 3;
        for (int tap = 0; tap < turns; ++tap)
            Tap(piece);
        return turns;
    }
    // Where each piece stands, how it is turned and whether it is laid down.
    std::string Board() const
    {
        // Positions are rounded to whole units and turns folded to 0 .. 3, so tiny float
        // differences do not count as a changed board. A laid piece A reads "A@350:150/0!".
        std::string text;
        for (const auto& piece : {a, b, c}) {
            const vec2 at = piece->GetWorldPosition();
            text += piece->GetName() + "@" + std::to_string(std::lround(at.x)) + ":" +
                    std::to_string(std::lround(at.y)) + "/" + std::to_string(Quarters(piece->GetRotation())) +
                    (piece->GetAllowDrag() ? " " : "! ");
        }
        return text;
    }
    std::shared_ptr<CScenario> Hold() const { return Find<CScenario>("Board.Hold"); }
};

TEST_F(JigsawTest, PiecesDraggedOntoTheirPlacesAndTurnedByTapsFinishTheGame)
{
    // Counted separately because the events differ: turns of 0, 2 and 1 quarters would give turned
    // 2 and taps 3, hence two wrong drops and three rotations.
    int turned = 0, taps = 0;
    for (const auto& piece : {a, b, c}) {
        SCOPED_TRACE(piece->GetName());
        EXPECT_FALSE(game->IsFinished());
        const int needed = PutInPlace(piece);
        turned += needed > 0 ? 1 : 0;
        taps += needed;
        EXPECT_TRUE(Near(piece->GetWorldPosition(), PlaceOf(piece))) << "snapped onto its place";
        EXPECT_FLOAT_EQ(piece->GetRotation(), 0.0f);
        EXPECT_FALSE(piece->GetAllowDrag()) << "a real piece laid down stays";
        EXPECT_TRUE(piece->GetNoInput());
        EXPECT_EQ(piece->GetOverCursor(), 0);
        EXPECT_FALSE(Find<CWidget>("Board.Game.Pieces." + piece->GetName() + "." + piece->GetName() + "Mark")
                         ->IsVisible())
            << "its marks are hidden";
        EXPECT_FALSE(game->GetHeldBlock());
    }
    // The finish is looked for after a frame has run, not straight after the last piece is laid.
    Frame();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_EQ(Raised("OnBlockLaidDownRight"), 3);
    EXPECT_GT(turned, 0) << "the seeded shuffle turns some piece";
    EXPECT_EQ(Raised("OnBlockLaidDownWrong"), turned) << "a piece dropped on its place turned wrong";
    EXPECT_EQ(Raised("OnBlockRotated"), taps);
}

TEST_F(JigsawTest, TheFirstStartKeepsThePlacesTurnsThePiecesAndLaysThemAlongTheHomeStrip)
{
    // Each piece gets the middle of its share: 600 / 3 = 200, so the shares start at 100, 300 and
    // 500 and their middles are 100 further on.
    const float xs[] = {200, 400, 600}; // three pieces spread over 600 from x = 100
    for (size_t i = 0; i < 3; ++i) {
        const auto& piece = game->GetBlocks()[i];
        SCOPED_TRACE(piece->GetName());
        EXPECT_TRUE(Near(piece->GetWorldPosition(), vec2{xs[i], 600}));
        EXPECT_TRUE(Near(game->GetStartPosition(i), vec2{xs[i], 600}));
        // Compared with its own rounded value, because Quarters would round a crooked angle and
        // hide it.
        const float quarters = piece->GetRotation() / (kPi / 2.0f);
        EXPECT_NEAR(quarters, std::round(quarters), 1e-4) << "a whole quarter turn";
        EXPECT_TRUE(piece->GetAllowDrag());
        EXPECT_EQ(piece->GetOverCursor(), CMinigameObject::kCursorHand);
    }
    EXPECT_TRUE(Near(a->GetSavedPosition(), vec2{50, 50})) << "the designer's place, in its frame";
    EXPECT_TRUE(Near(PlaceOf(c), vec2{350, 250}));
    EXPECT_EQ(game->m_blocksVec.size(), 3u);
    EXPECT_EQ(game->m_blockHomeVec.size(), 1u);
}

TEST_F(JigsawTest, TapsPickUpTurnAndDropThePieces)
{
    // The shuffle decides the starting turn, so the expectations are relative to it.
    const int before = Quarters(a->GetRotation());
    Tap(a);
    EXPECT_EQ(game->GetHeldBlock(), a) << "the first tap picks the piece up";
    EXPECT_EQ(Quarters(a->GetRotation()), before);
    // The last index among three siblings.
    EXPECT_EQ(a->GetSiblingIndex(), 2) << "drawn on top";
    ASSERT_TRUE(Hold());
    EXPECT_TRUE(Hold()->IsPlaying());
    EXPECT_EQ(Hold()->GetTrack(0)->GetTarget(), a) << "the hold scenario plays on the held piece";
    Tap(a);
    // The mask covers a piece that started at 3 quarters and comes round to 0.
    EXPECT_EQ(Quarters(a->GetRotation()), (before + 1) & 3) << "a second tap turns it a quarter";
    EXPECT_EQ(Raised("OnBlockRotated"), 1);
    EXPECT_EQ(game->GetHeldBlock(), a) << "off its place it stays held";

    Tap(b);
    EXPECT_EQ(game->GetHeldBlock(), b) << "pressing another piece drops the first";
    EXPECT_EQ(Quarters(a->GetRotation()), (before + 1) & 3);
    EXPECT_EQ(Raised("OnBlockRotated"), 1);

    // Lets the hold scenario run past the middle of its swelling before the scale is read.
    Frames(40);
    EXPECT_GT(b->GetScale().x, 1.05f) << "the held piece swells";
    // This point is clear of the home strip, the closed area and the solved places; the other
    // tests use it too when they need to let go of a piece.
    Tap(vec2{900, 100});
    EXPECT_FALSE(game->GetHeldBlock()) << "a tap on the board drops the held piece";
    EXPECT_FALSE(Hold()->IsPlaying());
    EXPECT_FLOAT_EQ(Hold()->GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(b->GetScale().x, 1.0f) << "and shrinks back";
    EXPECT_EQ(Raised("OnBlockLaidDownWrong"), 0) << "a tap never lays down wrong";
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(JigsawTest, TheScriptFunctionsTurnOnlyAHeldPiece)
{
    const int before = Quarters(b->GetRotation());
    game->RotateBlockRight();
    EXPECT_EQ(Raised("OnBlockRotated"), 0) << "nothing held";
    Tap(b);
    game->RotateBlockLeft();
    // A turn to the left is three quarters to the right, modulo 4. The two right turns below then
    // leave the piece one quarter on from where it began.
    EXPECT_EQ(Quarters(b->GetRotation()), (before + 3) & 3);
    game->RotateBlockRight();
    game->RotateBlockRight();
    EXPECT_EQ(Quarters(b->GetRotation()), (before + 1) & 3);
    EXPECT_EQ(Raised("OnBlockRotated"), 3);
    game->DropHoldObject();
    EXPECT_FALSE(game->GetHeldBlock());
}

TEST_F(JigsawTest, AReleaseIsKeptOutOfTheClosedAreasAndAboveTheBottomBand)
{
    struct SCase {
        const char* what;
        vec2 to;
        vec2 ends;
    } cases[] = {
        {"on free screen it stays", vec2{500, 400}, vec2{500, 400}},
        // From (200, 600) to (700, 400), a drag of (500, -200): the release point, and shifted back by a
        // fifth of the drag along y and along x (to (600, 400), the area's edge), lie in the area; a
        // twentieth of the drag back, at (675, 410), the point shifted along x, (575, 410), is clear.
        {"inside a closed area back along the drag", vec2{700, 400}, vec2{575, 410}},
        {"below the band up to its top", vec2{400, 760}, vec2{400, 768 - 75}},
    };
    // A new board for each row puts the piece back on the strip. The second row depends on this,
    // since its result is worked out from the whole drag, start point included.
    for (const SCase& cs : cases) {
        SCOPED_TRACE(cs.what);
        Open(JigsawMap());
        Drag(a, cs.to);
        EXPECT_TRUE(Near(a->GetWorldPosition(), cs.ends, 0.5f))
            << a->GetWorldPosition().x << ":" << a->GetWorldPosition().y;
        EXPECT_EQ(game->GetHeldBlock(), a) << "a piece off its place stays held";
        EXPECT_EQ(Raised("OnBlockLaidDownWrong"), 1);
        // The log is emptied so that the next row again expects exactly one wrong drop.
        EventLog().clear();
    }
}

TEST_F(JigsawTest, ThePlaceAndTurnTests)
{
    Tap(a);
    Tap(vec2{900, 100});
    a->SetRotation(0.0f);
    a->SetWorldPosition(PlaceOf(a) + vec2{10, 0});
    EXPECT_TRUE(game->IsBlockPlaced(a, false)) << "within the tolerance of 15";
    // The second argument asks for the exact place, where being 10 off is already too much.
    EXPECT_FALSE(game->IsBlockPlaced(a, true));
    a->SetWorldPosition(PlaceOf(a) + vec2{15, 0});
    EXPECT_TRUE(game->IsBlockPlaced(a, false)) << "the tolerance itself passes";
    a->SetWorldPosition(PlaceOf(a) + vec2{15.5f, 0});
    EXPECT_FALSE(game->IsBlockPlaced(a, false));

    // The range is not even around a full turn: 10 degrees is not upright, while 350 and 320 are
    // and 310 is not. Reducing an angle to its distance from the nearest full turn would make 10
    // and 350 the same and fail here.
    struct SAngle {
        float degrees;
        bool upright;
    } angles[] = {{0, true},   {4, true},   {-4, true},   {350, true}, {320, true}, {310, false},
                  {10, false}, {360, true}, {-360, true}, {720, true}, {90, false}, {-90, false}};
    for (const SAngle& angle : angles) {
        SCOPED_TRACE(angle.degrees);
        EXPECT_EQ(CJigsawMinigame::IsUpright(angle.degrees * kPi / 180.0f), angle.upright);
    }
    // The nearest quarter wins, full turns drop out and the sign stays: 400 is nearest to 360 and
    // gives 0, 300 gives 270, and -300 gives -270 rather than 90.
    struct SSnap {
        float degrees, snapped;
    } snaps[] = {{100, 90}, {170, 180}, {-100, -90}, {400, 0},     {44, 0},
                 {46, 90},  {-46, -90}, {300, 270},  {-300, -270}, {0, 0}};
    for (const SSnap& snap : snaps) {
        SCOPED_TRACE(snap.degrees);
        EXPECT_NEAR(CJigsawMinigame::SnapToQuarterTurn(snap.degrees * kPi / 180.0f) * 180.0f / kPi,
                    snap.snapped, 1e-3);
    }
}

TEST_F(JigsawTest, APieceLyingExactlyInPlaceIsNotPickedUpOneWithinTheToleranceIs)
{
    Tap(a);
    Tap(vec2{900, 100});
    // Upright in both halves of the test, so only the distance from the place differs: 0.5 counts
    // as lying in place, while 5 is inside the tolerance of 15 yet can still be picked up.
    a->SetRotation(0.0f);
    a->SetWorldPosition(PlaceOf(a) + vec2{0.5f, 0});
    Tap(a);
    EXPECT_FALSE(game->GetHeldBlock());
    a->SetWorldPosition(PlaceOf(a) + vec2{5, 0});
    Tap(a);
    EXPECT_EQ(game->GetHeldBlock(), a);
}

TEST_F(JigsawTest, ARotationGestureOnTheHeldPieceEndsOnAQuarterTurn)
{
    Tap(a);
    a->SetRotation(100.0f * kPi / 180.0f);
    // Stands in for the end of a real gesture; 100 degrees is nearest to 90.
    a->FireTrigger("OnRotationEnd");
    EXPECT_NEAR(a->GetRotation(), kPi / 2.0f, 1e-5);
    b->SetRotation(100.0f * kPi / 180.0f);
    // The handler is called directly with B as the sender while A is the held piece.
    SEventCallInfo notHeld{b};
    game->OnMGRotationEnded(notHeld);
    EXPECT_NEAR(b->GetRotation(), 100.0f * kPi / 180.0f, 1e-5) << "only the held piece snaps";
}

TEST_F(JigsawTest, TwoPiecesOfOnePlaceTakeItOnce)
{
    Open(JigsawMap({.samePlace = true}));
    PutInPlace(a);
    EXPECT_FALSE(a->GetAllowDrag());
    Drag(b, PlaceOf(b));
    // Ends after three taps at most, as each adds a quarter. Once B is upright on the place, only
    // A's claim to it can keep B loose.
    while (Quarters(b->GetRotation()) != 0)
        Tap(b);
    EXPECT_TRUE(b->GetAllowDrag()) << "the place is taken";
    EXPECT_EQ(Raised("OnBlockLaidDownRight"), 1);
}

TEST_F(JigsawTest, DecoysSnapButStayLooseAndNeedNoPlace)
{
    Open(JigsawMap({.decoy = true}));
    auto d = Find<CMinigameObject>("Board.Game.Pieces.D");
    ASSERT_TRUE(d);
    EXPECT_EQ(game->GetBlocks().size(), 4u);
    PutInPlace(d);
    EXPECT_TRUE(Near(d->GetWorldPosition(), PlaceOf(d)));
    EXPECT_TRUE(d->GetAllowDrag()) << "a decoy stays movable";
    EXPECT_FALSE(d->GetNoInput());
    // A decoy on its place raises the same event as a real piece, although it is not fixed there.
    EXPECT_EQ(Raised("OnBlockLaidDownRight"), 1);
    Drag(d, vec2{500, 400});
    EXPECT_FALSE(Near(d->GetWorldPosition(), PlaceOf(d), 20.0f));
    // The decoy is still held after its drag, so it is let go before the real pieces are laid.
    Tap(vec2{900, 100});
    for (const auto& piece : {a, b, c})
        PutInPlace(piece);
    Frame();
    EXPECT_TRUE(game->IsFinished()) << "the decoy lies anywhere";
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(JigsawTest, LaidPiecesReturnToTheirDrawingPlaceOrGoToTheBottom)
{
    // Without "Correct Piece To Bottom" a fixed piece returns to its editor place among its siblings.
    PutInPlace(c);
    EXPECT_EQ(c->GetSiblingIndex(), 2);
    // Picking A up moves it to index 2, so 0 shows that it was put back. C's own index is 2 either
    // way.
    PutInPlace(a);
    EXPECT_EQ(a->GetSiblingIndex(), 0);
    Open(JigsawMap({.gameFields = Property("Correct Piece To Bottom", "1")}));
    PutInPlace(c);
    EXPECT_EQ(c->GetSiblingIndex(), 0) << "drawn under its siblings";
}

TEST_F(JigsawTest, PiecesUnderSeveralParentsAreLaidWithoutEndlessReordering)
{
    // C stands in a holder of its own: its index among its siblings can never reach its list index.
    Open(JigsawMap({.nested = true}));
    // C is alone in its holder at index 0 but third in the list, so a loop waiting for the two to
    // match would hang this test.
    for (const auto& piece : {a, b, c})
        PutInPlace(piece);
    Frame();
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(JigsawTest, ThePlacesFollowAMovedFrame)
{
    // The frame moves by (-100, -50), and A's place moves with it from (350, 150).
    Open(JigsawMap({.pieceFrame = "200:50"}));
    EXPECT_TRUE(Near(PlaceOf(a), vec2{250, 100}));
    PutInPlace(a);
    EXPECT_TRUE(Near(a->GetWorldPosition(), vec2{250, 100}));
    EXPECT_FALSE(a->GetAllowDrag());
}

TEST_F(JigsawTest, ASkipFliesEveryPieceHomeAndFinishesWhenTheyLand)
{
    // The skip meets one piece laid, one held and one still on the strip.
    PutInPlace(a);
    Tap(b);
    ExpectSolvedAfterSkip(game, [this] {
        for (const auto& piece : {a, b, c})
            if (!Near(piece->GetWorldPosition(), PlaceOf(piece), 1.0f) ||
                Quarters(piece->GetRotation()) != 0 || piece->GetAllowDrag())
                return false;
        return true;
    });
    EXPECT_FALSE(game->GetHeldBlock());
}

TEST_F(JigsawTest, TheSkipsFlightsFinishedAtOnceFinishTheGameAtOnce)
{
    Tap(b);
    game->SkipGame();
    EXPECT_FALSE(game->IsFinished()) << "the pieces are on their way";
    // Lands the flights without a frame passing; the frames further down show that the finish is
    // not raised a second time.
    game->FinishFlight();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(Near(b->GetWorldPosition(), PlaceOf(b)));
    Frames(3);
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(JigsawTest, ASkipSendsADecoyOffASolvedPlace)
{
    Open(JigsawMap({.decoy = true}));
    auto d = Find<CMinigameObject>("Board.Game.Pieces.D");
    PutInPlace(d);
    // The decoy lies on its own place at (550, 250), and the skip moves it by (100, 100) to (650,
    // 350).
    const vec2 was = d->GetWorldPosition();
    ExpectSolvedAfterSkip(game, [&] { return Near(d->GetWorldPosition(), was + vec2{100, 100}, 0.5f); });
}

TEST_F(JigsawTest, APauseAndResumeKeepTheBoard)
{
    PutInPlace(a);
    Drag(b, vec2{500, 400});
    const std::string board = Board();
    // Repeating the pause ten times makes anything added at each start show up, in this count or
    // in the home list.
    const size_t children = game->GetChildCount();
    for (int i = 0; i < 10; ++i) {
        game->PauseGame();
        EXPECT_FALSE(game->GetHeldBlock()) << "a pause drops the held piece";
        game->StartGame();
        Frame();
    }
    EXPECT_EQ(Board(), board) << "no shuffle again";
    EXPECT_EQ(game->GetChildCount(), children);
    EXPECT_EQ(game->m_blockHomeVec.size(), 1u);
    EXPECT_FALSE(a->GetNoInput()) << "a laid piece takes taps again";
    Tap(a);
    EXPECT_FALSE(game->GetHeldBlock()) << "but is not picked up";
    for (const auto& piece : {b, c})
        PutInPlace(piece);
    Frame();
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(JigsawTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    PutInPlace(a);
    Drag(b, vec2{500, 400});
    // Lets go of B, so the board is saved with no piece held.
    Tap(vec2{900, 100});
    // Both lambdas go through the fixture, because Open replaces a, b and c with the loaded
    // pieces.
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_FALSE(game->IsFinished()) << "the loaded board is played on";
    EXPECT_EQ(game->GetBlocks().size(), 3u);
    EXPECT_EQ(game->m_blocksVec.size(), 3u);
    EXPECT_EQ(game->m_blockHomeVec.size(), 1u) << "the home list is not appended to the saved one";
    EXPECT_TRUE(Near(PlaceOf(b), vec2{450, 150})) << "the places come with the save";
    for (const auto& piece : {b, c})
        PutInPlace(piece);
    Frame();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(JigsawTest, BoardsWithoutPiecesOrHomeStrips)
{
    Open(JigsawMap({.homes = false}));
    // Without a strip the pieces gather in the middle of the 1024 by 768 game.
    for (const auto& piece : {a, b, c})
        EXPECT_TRUE(Near(piece->GetWorldPosition(), vec2{512, 384}));
    EXPECT_FALSE(game->IsFinished());

    // Loaded without Open because only the game matters here; a, b and c still refer to the
    // previous board.
    Load(JigsawMap({.blocks = false}));
    game = Find<CJigsawMinigame>("Board.Game");
    Start(game);
    Frame();
    EXPECT_TRUE(game->GetBlocks().empty());
    EXPECT_TRUE(game->IsFinished()) << "no piece: solved at once";
}

} // namespace MinigameTest
