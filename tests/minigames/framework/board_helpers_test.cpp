// The helpers several minigames share and the framework members the collections stand on: segments, rows,
// the point-in-widget test, the stepped turn, the set-up guard, drag with snapping, the
// move runner, the game's own event connections, the pathpoint network and the piece and element defaults.
#include "minigame_fixture.h"

#include "core/stream_memory.h"
#include "core/xml.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/forwarders.h"
#include "minigames/framework/minigame_element.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/pathpoint.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"
#include "reflection/type_info.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>

namespace MinigameTest {

using namespace Tovik;

namespace {

// Compares each axis on its own, strictly below 0.001, so rounding from projections and transforms
// is tolerated. A NaN coordinate makes the comparison false, so a division by zero in the tested
// code fails the check.
bool NearPoint(const vec2& a, const vec2& b)
{
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
}

} // namespace

TEST(BoardHelpersTest, ClosestPointOnSegmentIsGuardedForNoLength)
{
    // Both ends coincide, so the squared length a projection divides by is 0. The expected answer
    // is the shared end point.
    EXPECT_TRUE(NearPoint(ClosestPointOnSegment({5, 5}, {2, 3}, {2, 3}), vec2{2, 3}));
    // The foot of the perpendicular lies within the segment here. In the next two checks it falls
    // at x = -5 and x = 15 and has to be clamped to the ends, 0 and 10.
    EXPECT_TRUE(NearPoint(ClosestPointOnSegment({5, 5}, {0, 0}, {10, 0}), vec2{5, 0}));
    EXPECT_TRUE(NearPoint(ClosestPointOnSegment({-5, 5}, {0, 0}, {10, 0}), vec2{0, 0}));
    EXPECT_TRUE(NearPoint(ClosestPointOnSegment({15, -5}, {0, 0}, {10, 0}), vec2{10, 0}));
}

TEST(BoardHelpersTest, APointMapsToItsGridCellAndAGridOfNoCellSizeToNone)
{
    // The negative row demands rounding down: -101 / 100 = -1.01 gives column -2 and -60 / 50 =
    // -1.2 gives row -2, where truncation toward zero would give -1 for both. In the last row 1e30
    // / 1e-20 is 1e50, beyond the range of a float and of an int, so it has to be refused before
    // any conversion.
    struct SCase {
        const char* what;
        vec2 point, origin, size;
        // Expected column and row. The pair -1, -1 is the answer when a size is zero or the
        // quotient is too large.
        std::pair<int, int> cell;
    } cases[] = {
        {"inside", {150.0f, 40.0f}, {0.0f, 0.0f}, {100.0f, 50.0f}, {1, 0}},
        {"left of and above the origin", {-101.0f, -60.0f}, {0.0f, 0.0f}, {100.0f, 50.0f}, {-2, -2}},
        {"an origin moved", {15.0f, 15.0f}, {10.0f, 10.0f}, {10.0f, 10.0f}, {0, 0}},
        {"no width", {10.0f, 10.0f}, {0.0f, 0.0f}, {0.0f, 50.0f}, {-1, -1}},
        {"no height", {10.0f, 10.0f}, {0.0f, 0.0f}, {50.0f, 0.0f}, {-1, -1}},
        {"a tiny cell far out", {1.0e30f, 1.0f}, {0.0f, 0.0f}, {1.0e-20f, 1.0f}, {-1, -1}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PointToGridCell(c.point, c.origin, c.size), c.cell);
    }
}

TEST(BoardHelpersTest, SteppedTurnWrapsBothWays)
{
    struct Case {
        int index, step, count, expected;
    };
    // A plain remainder is not enough for negative steps: 1 - 6 = -5, and -5 % 4 is -1 in C++,
    // which needs another 4 to become 3. Going up, 2 + 9 = 11 leaves 3. A count of 0 has to be
    // answered with 0 before any remainder is taken.
    const Case cases[] = {{0, 1, 4, 1},  {3, 1, 4, 0}, {0, -1, 4, 3},
                          {1, -6, 4, 3}, {2, 9, 4, 3}, {5, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " + " + std::to_string(c.step) + " of " +
                     std::to_string(c.count));
        EXPECT_EQ(StepWithWrap(c.index, c.step, c.count), c.expected);
    }
    // One step of four is a quarter of the full circle. Step -1 wraps to 3 first, so the angle is
    // three quarters of a circle and not minus one quarter.
    EXPECT_FLOAT_EQ(SteppedTurnAngle(1, 4), float(std::numbers::pi / 2.0));
    EXPECT_FLOAT_EQ(SteppedTurnAngle(-1, 4), float(3.0 * std::numbers::pi / 2.0));
}

TEST(BoardHelpersTest, TheSetUpRunsOnceUntilReset)
{
    // Begin answers true once and then false until Reset, so a caller can use its result directly
    // as the condition for setting up.
    CSetUpOnce setUp;
    EXPECT_TRUE(setUp.Begin());
    EXPECT_FALSE(setUp.Begin()); // the start after a pause
    setUp.Reset();               // a new load
    EXPECT_TRUE(setUp.Begin());
}

TEST_F(MinigameFixture, MinigameObjectsInRowsJoinWithinTwentyOfTheRowsFirst)
{
    auto game = MakeAs<CTestMinigame>("CTestMinigame", "game");
    // The pieces all share the name "p", so the rows below are compared by pointer, not by name.
    auto piece = [&](float x, float y) {
        auto p = MakeAs<CMinigameObject>("CMinigameObject", "p", game);
        p->SetPosition({x, y});
        return p;
    };
    auto a = piece(40, 100);
    auto b = piece(10, 119); // 19 from a: a's row
    // It is just 2 away from b, so measuring from the row's latest member instead of its first
    // would wrongly draw it into the first row.
    auto c = piece(20, 121); // 21 from a: a row of its own
    auto rows = CBaseMinigame::CollectMinigameObjectsInRows(game, false);
    ASSERT_EQ(rows.size(), 2u);
    // Within a row the order goes by x, not by creation: b at 10 comes before a at 40.
    EXPECT_EQ(rows[0], (std::vector<std::shared_ptr<CMinigameObject>>{b, a}));
    EXPECT_EQ(rows[1], (std::vector<std::shared_ptr<CMinigameObject>>{c}));
}

TEST_F(MinigameFixture, RewiringAPieceReplacesOnlyTheGamesOwnConnections)
{
    auto piece = MakeAs<CMinigameObject>("CMinigameObject", "piece");
    auto designers = MakeAs<CWidget>("CWidget", "designers");
    auto game = MakeAs<CWidget>("CWidget", "game");
    // The designer's connection calls "Hide", a name that is also in the game's own list below.
    // Matching by function name alone would remove it, so the target has to match too.
    ASSERT_TRUE(piece->ConnectTrigger("OnMouseEnter", designers, "Hide"));
    auto count = [&] { return piece->GetTrigger("OnMouseEnter")->GetConnectionCount(); };
    // Each pass must drop the game's earlier connection before adding the new one. Without that,
    // three starts would leave four connections instead of two.
    for (int start = 0; start < 3; ++start)
        RewireOwnEvent(*piece, "OnMouseEnter", game, {"Hide", "Show"}, "Show");
    EXPECT_EQ(count(), 2u) << "the designer's and one of the game's";
    piece->ConnectTrigger("OnMouseEnter", game, "Hide"); // an older set-up's, twice over
    piece->ConnectTrigger("OnMouseEnter", game, "Hide");
    // Four connections exist at this point: the designer's, the game's "Show" and the two added
    // "Hide" ones. Duplicates have to go as well, which leaves one.
    DisconnectOwnEvent(*piece, "OnMouseEnter", game, {"Hide", "Show"});
    ASSERT_EQ(count(), 1u);
    // Made visible first, so that being hidden afterwards can be put down to the trigger fired
    // next.
    designers->MakeVisible();
    piece->FireTrigger("OnMouseEnter");
    EXPECT_FALSE(designers->IsVisible()) << "the designer's connection is the one left";
}

TEST_F(MinigameFixture, PointInWidgetUnderARotatedScaledPivotedParent)
{
    auto parent = MakeAs<CHierarchyObject2D>("CHierarchyObject2D", "parent");
    parent->SetPosition({100, 100});
    parent->SetRotation(float(std::numbers::pi / 2.0)); // a quarter turn
    // Scale 2 makes the 10 by 20 widget 20 by 40, and the quarter turn swaps the sides to 40 by 20
    // in the scene.
    parent->SetScale({2, 2});
    auto widget = MakeAs<CWidget>("CWidget", "area", parent);
    widget->SetWidth(10);
    widget->SetHeight(20);
    widget->SetPivot({5, 10}); // the pivot does not move the tested rectangle
    widget->SetPosition({0, 0});
    // Its corners in the scene, found through the object's own transform.
    const vec2 origin = widget->LocalToWorld({0, 0}, true);
    const vec2 farCorner = widget->LocalToWorld({10, 20}, true);
    const vec2 middle = widget->LocalToWorld({5, 10}, true);
    // The points are taken 0.01 inside the corners because the rotation brings rounding, which
    // could put an exact corner on either side of the edge.
    EXPECT_TRUE(IsPointInsideWidget(widget->LocalToWorld({0.01f, 0.01f}, true), widget));
    EXPECT_TRUE(IsPointInsideWidget(widget->LocalToWorld({9.99f, 19.99f}, true), widget));
    EXPECT_TRUE(IsPointInsideWidget(middle, widget));
    // Local x = 11 is past the width of 10, and y = -1 in the next check is before the top edge.
    // Both are given in the widget's own space and carried to the scene by its transform.
    EXPECT_FALSE(IsPointInsideWidget(widget->LocalToWorld({11, 10}, true), widget));
    EXPECT_FALSE(IsPointInsideWidget(widget->LocalToWorld({5, -1}, true), widget));
    // Inside the scene's axis-aligned box of the turned, scaled rectangle but off the rectangle itself is
    // not the same test: the turned rectangle is 40 wide and 20 high in the scene.
    EXPECT_NEAR(std::fabs(farCorner.x - origin.x), 40.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(farCorner.y - origin.y), 20.0f, 1e-3f);
    // A null widget is accepted and contains no point.
    EXPECT_FALSE(IsPointInsideWidget(middle, nullptr));

    // Without the turn the edges and corners are exact, and they belong to the rectangle.
    parent->SetRotation(0.0f);
    EXPECT_TRUE(IsPointInsideWidget(widget->LocalToWorld({0, 0}, true), widget));
    EXPECT_TRUE(IsPointInsideWidget(widget->LocalToWorld({10, 20}, true), widget));
    EXPECT_FALSE(IsPointInsideWidget(widget->LocalToWorld({10.5f, 20}, true), widget));
    // With edges counted as inside, the point (0, 0) would still lie on a rectangle of no width,
    // so an empty widget needs a refusal of its own.
    widget->SetWidth(0);
    EXPECT_FALSE(IsPointInsideWidget(widget->LocalToWorld({0, 0}, true), widget));
}

TEST_F(MinigameFixture, ADroppedPieceSnapsToTheNearestCellWithinTheRadiusElseFliesBack)
{
    auto game = MakeAs<CTestMinigame>("CTestMinigame", "game");
    auto piece = MakeAs<CMinigameObject>("CMinigameObject", "piece", game);
    const std::vector<vec2> cells = {{0, 0}, {100, 0}, {200, 0}};
    const vec2 home{50, 300};
    // The distance to (100, 0) is the root of 10² + 10², about 14.1, which is within 30. The next
    // point is 50 from both cells 1 and 2, so no cell is found and the answer is -1.
    EXPECT_EQ(FindSnapCell({90, 10}, cells, 30), 1);
    EXPECT_EQ(FindSnapCell({150, 0}, cells, 30), -1);
    EXPECT_EQ(FindSnapCell({130, 0}, cells, 30), 1); // on the radius counts
    // About 11.2 from cell 2, whose index is returned at once. The piece may still be flying, so
    // the flight is finished before its position is read.
    EXPECT_EQ(DropWithSnap(*game, piece, {190, 5}, cells, home, 30, 0.5f), 2);
    game->FinishFlight();
    EXPECT_TRUE(NearPoint(piece->GetPosition(), cells[2]));
    // About 64 from the nearest cells, so the piece goes home. With a last argument of 0 the
    // position is read straight away, with no flight to finish.
    EXPECT_EQ(DropWithSnap(*game, piece, {150, 40}, cells, home, 30, 0.0f), -1);
    EXPECT_TRUE(NearPoint(piece->GetPosition(), home));
}

namespace {

// A board whose answer the test sets by hand. The runner must ask this same object each time,
// since the flag changes after the runner is built.
class CBoardProbe : public IBoardSolution {
public:
    bool IsBoardSolved() override { return solved; }
    bool solved = false;
};

} // namespace

TEST_F(MinigameFixture, TheMoveRunnerHoldsInputWhileAMovePlaysThenFinishesASolvedBoard)
{
    auto game = MakeAs<CTestMinigame>("CTestMinigame", "game");
    auto piece = MakeAs<CMinigameObject>("CMinigameObject", "piece", game);
    game->StartGame();
    CBoardProbe board;
    CMoveRunner runner(*game, board);
    // A move is opened with BeginMove, filled through Add and closed by the runner's Update, which
    // returns true on the call that ends it.
    ASSERT_TRUE(runner.BeginMove());
    runner.Add(game->AddRotator(piece, 1.0f, 1.0f, 0.0f));
    EXPECT_TRUE(runner.IsBusy());
    EXPECT_FALSE(runner.BeginMove()); // a second move is dropped while one plays
    // The game's update advances the rotator, and the runner's update then looks at whether it is
    // done. After 0.5 it still plays; another 0.6 makes 1.1, past its end.
    game->Update(0.5f);
    EXPECT_FALSE(runner.Update());
    board.solved = true;
    game->Update(0.6f);
    EXPECT_TRUE(runner.Update());
    EXPECT_FALSE(runner.IsBusy());
    // The runner itself finished the game when the move ended on a solved board, and it counts as
    // played, not skipped.
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->WasSkipped());
    EXPECT_TRUE(runner.BeginMove());
    EXPECT_TRUE(runner.Update()); // a move without forwarders ends at the next frame
}

TEST_F(MinigameFixture, PiecesAndElementsAnswerTheDefaultsAndFindTheirMinigame)
{
    auto game = MakeAs<CTestMinigame>("CTestMinigame", "game");
    // An object between the piece and the game, so the search has to climb past a parent that is
    // not a minigame.
    auto holder = MakeAs<CHierarchyObject2D>("CHierarchyObject2D", "holder", game);
    auto piece = MakeAs<CMinigameObject>("CMinigameObject", "piece", holder);
    EXPECT_EQ(piece->FindMinigame(), game);
    EXPECT_EQ(MakeAs<CMinigameObject>("CMinigameObject", "loose")->FindMinigame(), nullptr);
    EXPECT_FALSE(piece->CheckSolved());
    EXPECT_FALSE(piece->IsInSolvedState());
    EXPECT_FALSE(piece->IsInCorrectState());
    // The default versions of these three setters can be called without any preparation, and the
    // stored position still reads (0, 0) afterwards.
    piece->ApplySolution();
    piece->SetSolvedState();
    piece->SetCorrectState();
    EXPECT_EQ(piece->GetStoredPosition(), (vec2{0, 0}));
    CBaseMinigameElement element(piece);
    EXPECT_FALSE(element.IsInPlace());
    EXPECT_FALSE(element.IsCorrect());
    EXPECT_EQ(element.GetEnabledOverCursor(), 0);
    EXPECT_FALSE(game->IsBusy());
    EXPECT_FALSE(game->CanBeHinted()); // not started
}

TEST_F(MinigameFixture, PathpointsKnowTheirBackLinksAfterLoad)
{
    MinigameLibraryScope library;
    auto a = MakeAs<CPathpoint>("CPathpoint", "A");
    auto b = MakeAs<CPathpoint>("CPathpoint", "B");
    auto c = MakeAs<CPathpoint>("CPathpoint", "C");
    auto alone = MakeAs<CPathpoint>("CPathpoint", "Alone");
    a->m_NextPathpoints.emplace_back(b);
    b->m_NextPathpoints.emplace_back(a);
    c->m_NextPathpoints.emplace_back(b);
    c->m_NextPathpoints.emplace_back(alone);
    // Flipping one bit of the key leaves the entry in the list but matching no object in the map.
    c->m_NextPathpoints.back().Key().data1 ^= 1; // an entry that names nothing stays but links nothing
    const std::string xml = SaveMapXml(h);
    // The keys are copied by value because GetGuid returns a pointer and the objects are released
    // below, before the map is loaded again.
    const ZULL_GUID keyA = *a->GetGuid(), keyB = *b->GetGuid(), keyC = *c->GetGuid(),
                    keyAlone = *alone->GetGuid();
    a.reset(), b.reset(), c.reset(), alone.reset();
    h->Shutdown();
    h = LoadMapXml(xml);
    ASSERT_TRUE(h);
    auto find = [&](const ZULL_GUID& key) {
        return CastByClassDescriptor<CPathpoint>(h->FindObjectByGuid(&key));
    };
    a = find(keyA), b = find(keyB), c = find(keyC), alone = find(keyAlone);
    ASSERT_TRUE(a && b && c && alone);
    // Lists the linked neighbours by name in link order, with "?" for a null one, so a wrong order
    // or an extra link shows in the failure text.
    auto linked = [](const std::shared_ptr<CPathpoint>& p) {
        std::vector<std::string> names;
        for (int i = 0; i < p->GetNextPathpointCount(); ++i)
            names.push_back(p->GetNextPathpoint(i) ? p->GetNextPathpoint(i)->GetName() : "?");
        return names;
    };
    // A's post-load runs first: A [B]; B gets A from A, then its own entry again; C links B both ways.
    EXPECT_EQ(linked(a), (std::vector<std::string>{"B"}));
    // B's own entry is added without looking for a duplicate, hence the second A. The back link is
    // different: A already holds B when B loads, and A's list stays at a single B.
    EXPECT_EQ(linked(b), (std::vector<std::string>{"A", "A", "C"}));
    EXPECT_EQ(linked(c), (std::vector<std::string>{"B"}));
    EXPECT_EQ(linked(alone), std::vector<std::string>{});
    // The raw list keeps the entry that resolves to nothing, while the linked list above leaves it
    // out.
    EXPECT_EQ(c->m_NextPathpoints.size(), 2u);
    // An index past the three links gives null.
    EXPECT_EQ(b->GetNextPathpoint(5), nullptr);
    EXPECT_FALSE(a->IsVisible()); // invisible in the game

    // "Block" and "Unblock" through their published functions.
    auto call = [&](const char* name) {
        // The cast succeeds only if the published function has exactly this signature. The
        // argument array holds pointers to the arguments, here the call info alone.
        auto def = std::dynamic_pointer_cast<CFunctionDefClass<void, CPathpoint>>(
            CPathpoint::GetStaticClass()->FindFunction(name));
        ASSERT_TRUE(def) << name;
        SEventCallInfo info;
        void* args[] = {&info};
        def->CallMember(1, args, a.get());
    };
    call("Block");
    EXPECT_TRUE(a->IsBlocked());
    // Blocking is a state, not a toggle or a count: a second "Block" changes nothing, and a single
    // "Unblock" clears both.
    call("Block");
    EXPECT_TRUE(a->IsBlocked());
    call("Unblock");
    EXPECT_FALSE(a->IsBlocked());

    // The reference-list operations of "Next pathpoints": text, pop, and a set element resolved anew.
    auto field = CPathpoint::GetStaticClass()->FindField("Next pathpoints");
    ASSERT_TRUE(field);
    std::string text;
    EXPECT_TRUE(field->ToString(a.get(), text));
    EXPECT_EQ(text, FormatGuidText(keyB));
    EXPECT_TRUE(field->SetElementKey(a.get(), 0, keyC, 0, false));
    EXPECT_EQ(a->m_NextPathpoints[0].Lock(), c);
    EXPECT_TRUE(field->PopBack(a.get()));
    // The list held one entry, which the first pop removed. Popping an empty list also reports
    // success and leaves it empty.
    EXPECT_TRUE(field->PopBack(a.get()));
    EXPECT_TRUE(a->m_NextPathpoints.empty());

    // An edit rebuilds the linked list from the resolving entries only.
    a->m_NextPathpoints = {reference_ptr<CPathpoint>(c), reference_ptr<CPathpoint>(alone)};
    // Assigning the raw list does not go through the property system, so the notification is what
    // makes the linked list follow. The old link to B is gone afterwards.
    a->OnPropertyChanged(field);
    EXPECT_EQ(linked(a), (std::vector<std::string>{"C", "Alone"}));
}

// A map read as the editor reads it (so the pack builder too) shows its pathpoints as markers centred on
// their places; saved and read again in the game, every pathpoint stands where it was laid.
TEST_F(MinigameFixture, APathpointShownAsAnEditorMarkerKeepsItsPlace)
{
    MinigameLibraryScope library;
    auto laid = MakeAs<CPathpoint>("CPathpoint", "P");
    laid->SetPosition(vec2{300.0f, 200.0f});
    const ZULL_GUID key = *laid->GetGuid();
    const std::string xml = SaveMapXml(h);
    laid.reset();
    h->Shutdown();
    // The byte buffer lives until the map has been filled from the document. Text that does not
    // parse yields a map with nothing loaded, which the assertions on the found pathpoint then
    // catch.
    const auto read = [](const std::string& text, bool editor) {
        std::vector<unsigned char> bytes(text.begin(), text.end());
        auto document =
            LoadXml(std::make_shared<CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), "map.xml"));
        std::shared_ptr<CHierarchy> map = CHierarchy::Create(editor);
        if (document)
            map->LoadXmlDocument(document, true);
        return map;
    };
    std::shared_ptr<CHierarchy> editorMap = read(xml, true);
    auto marker = CastByClassDescriptor<CPathpoint>(editorMap->FindObjectByGuid(&key));
    ASSERT_TRUE(marker);
    EXPECT_FLOAT_EQ(marker->GetWidth(), 10.0f) << "shown as a marker";
    EXPECT_TRUE(marker->IsPivotInCenter());
    // Centring a marker 10 wide must not shift its place. If an offset of half the width were
    // saved with the map, the pathpoint would come back 5 off in x.
    EXPECT_EQ(marker->GetWorldPosition(), (vec2{300.0f, 200.0f}));
    const std::string saved = SaveMapXml(editorMap);
    // The test gives up its own reference before the editor map shuts down, then reads the saved
    // text into the fixture's map.
    marker.reset();
    editorMap->Shutdown();
    h = read(saved, false);
    auto point = CastByClassDescriptor<CPathpoint>(h->FindObjectByGuid(&key));
    ASSERT_TRUE(point);
    EXPECT_EQ(point->GetWorldPosition(), (vec2{300.0f, 200.0f}));
}

} // namespace MinigameTest

namespace MinigameTest {

TEST_F(MinigameFixture, UseItemOrClickWithoutAnItemClicksTheObject)
{
    auto object = MakeAs<CGameObject>("CGameObject", "door");
    object->SetWidth(10);
    object->SetHeight(10);
    LogOn(object, "OnClick", "clicked");
    // No item is in use, so the call has to fall through to an ordinary click, seen here as the
    // object's "OnClick" trigger reaching the log exactly once.
    object->UseItemOrClick(nullptr);
    EXPECT_EQ(EventLog(), std::vector<std::string>{"OnClick_clicked"});
}

} // namespace MinigameTest
