// The cables board: built at the first load (shuffled symbols, symbol panels, plugs scattered off their own
// cables' cells, ropes) and not again after a save; the plugs carried by drag and by grab through the real
// input routing to a finished board, a grab put down on another plug handing that one to the player, drops
// refused or outside the board sent back, a grab given up going back as a cancel, the cursor's state; the
// cables' check and its events; the rope stretched between the plugs, drawn where its points are and settled
// on entry; the symbol look-up; the skip; pause; a save in the middle; counts and image sides out of range in
// a loaded map.
#include "../kit/minigame_kit.h"

#include "gfx/gfx_custom_2d.h"
#include "gfx/gfx_object.h"
#include "input/cursor.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/mirrors/cables_minigame.h"
#include "minigames/mirrors/physics_cable_object.h"
#include "reflection/class_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kCablesMap = 286;

struct SCableText {
    int symbol1, symbol2;
};

// A board of 300 x 300 at (200, 100): three rows and three columns of cells of 100, nine symbols, the
// cables given.
std::string CablesMap(const std::vector<SCableText>& cables, const std::string& gameExtra = "",
                      const std::string& counts = "")
{
    std::string symbols;
    for (int i = 0; i < 9; ++i)
        symbols += (i ? "|" : "") + std::string("sym") + std::to_string(i) + ".png";
    std::string links;
    int id = 20;
    for (size_t i = 0; i < cables.size(); ++i, id += 3)
        links += Object("L" + std::to_string(i), "CCableLink", Guid(kCablesMap, id),
                        Property("Symbol 1", std::to_string(cables[i].symbol1)) +
                            Property("Symbol 2", std::to_string(cables[i].symbol2)) +
                            Property("Cable Color", i ? "0.2:0.4:1:1" : "1:0.3:0.2:1"),
                        EventLogs(kCablesMap, id + 1, {"LinkOk", "LinkWrong"}));
    const std::string game =
        Property("Position", "200:100") + Property("Width", "300") + Property("Height", "300") +
        (counts.empty() ? Property("Horizontal Count", "3") + Property("Vertical Count", "3") : counts) +
        Property("Images Width", "60") + Property("Images Height", "60") +
        Property("Symbols Textures", symbols) + Property("Cord texture", "cord.png") + gameExtra;
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kCablesMap, 1), "",
        Object("Game", "CCablesMinigame", Guid(kCablesMap, 2), game,
               Object("Links", "CHierarchyObject", Guid(kCablesMap, 3), "", links) +
                   EventLogs(kCablesMap, 6, {"OnFinished", "OnSkipped", "OnCablePick", "OnCableDrop"}))));
}

std::string TwoCables(const std::string& gameExtra = "")
{
    return CablesMap({{0, 1}, {2, 3}}, gameExtra);
}

std::string CellText(int column, int row)
{
    return std::to_string(column) + "," + std::to_string(row);
}

} // namespace

class CablesTest : public MinigameKit {
protected:
    std::shared_ptr<CCablesMinigame> game;

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CCablesMinigame>("Board.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::shared_ptr<CCableLink> Link(int i)
    {
        return Find<CCableLink>("Board.Game.Links.L" + std::to_string(i));
    }
    static std::shared_ptr<CCableConnector> Plug(const std::shared_ptr<CCableLink>& link, int side)
    {
        return reference_ptr<CCableConnector>(side ? link->m_ConnectorB : link->m_ConnectorA).Lock();
    }
    static SCablesCell CellOf(const std::shared_ptr<CCableConnector>& plug)
    {
        return {plug->m_ConnectorX, plug->m_ConnectorY};
    }
    static bool Same(const SCablesCell& a, const SCablesCell& b)
    {
        return a.column == b.column && a.row == b.row;
    }
    std::shared_ptr<CCableConnector> PlugIn(int column, int row)
    {
        return reference_ptr<CCableConnector>(game->m_ConnectedMatrix[size_t(row * 3 + column)]).Lock();
    }
    vec2 CellPoint(int column, int row) { return game->CellCentre(column, row); }
    size_t PlugCount()
    {
        HierarchyObjectPtr root = game->FindChild("CONNECTORS_ROOT");
        return root ? SubtreeObjectsOfClass<CCableConnector>(root).size() : 0;
    }
    // Each cable's plugs' cells and its target cells, and the shuffled symbols: what a save must keep.
    std::string Board()
    {
        std::string text;
        for (int i = 0; auto link = Link(i); ++i)
            text += "A" + CellText(CellOf(Plug(link, 0)).column, CellOf(Plug(link, 0)).row) + " B" +
                    CellText(CellOf(Plug(link, 1)).column, CellOf(Plug(link, 1)).row) + " to " +
                    CellText(link->m_StartX, link->m_StartY) + "/" + CellText(link->m_EndX, link->m_EndY) +
                    (link->m_LinkOk ? " ok" : "") + "; ";
        for (const std::string& name : game->m_TexturesOrder)
            text += name + " ";
        return text + std::to_string(PlugCount()) + " plugs";
    }
    // The plug put into the cell by the board, a plug standing there first moved to a spare cell.
    void Place(const std::shared_ptr<CCableConnector>& plug, const SCablesCell& cell)
    {
        std::shared_ptr<CCableConnector> there = PlugIn(cell.column, cell.row);
        if (there && there != plug) {
            const SCablesCell spare = SpareCell();
            ASSERT_TRUE(game->MoveConnectorToCell(spare.column, spare.row, there));
        }
        ASSERT_TRUE(game->MoveConnectorToCell(cell.column, cell.row, plug));
    }
    // A free cell that is no cable's target.
    SCablesCell SpareCell()
    {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                bool target = false;
                for (int i = 0; auto link = Link(i); ++i)
                    target = target || (link->m_StartX == column && link->m_StartY == row) ||
                             (link->m_EndX == column && link->m_EndY == row);
                if (!target && !PlugIn(column, row))
                    return {column, row};
            }
        ADD_FAILURE() << "no spare cell";
        return {0, 0};
    }
    // Every cable's plug A carried to its start cell and plug B to its end cell: by a drag into a free cell;
    // into a taken one by a grab, which hands the player the plug there, put down in a spare cell.
    void SolveByHand()
    {
        for (int i = 0; auto link = Link(i); ++i) {
            for (int side = 0; side < 2; ++side) {
                SCOPED_TRACE("cable " + std::to_string(i) + " plug " + std::to_string(side));
                std::shared_ptr<CCableConnector> plug = Plug(link, side);
                const SCablesCell target = side ? SCablesCell{link->m_EndX, link->m_EndY}
                                                : SCablesCell{link->m_StartX, link->m_StartY};
                if (Same(CellOf(plug), target))
                    continue;
                std::shared_ptr<CCableConnector> there = PlugIn(target.column, target.row);
                if (!there) {
                    Drag(plug, CellPoint(target.column, target.row));
                } else {
                    Grab(plug, CellPoint(target.column, target.row));
                    Frames(2);
                    ASSERT_TRUE(there->IsCarried());
                    const SCablesCell spare = SpareCell();
                    MoveTo(CellPoint(spare.column, spare.row), 10);
                    Tap(CellPoint(spare.column, spare.row));
                    Frames(2);
                    EXPECT_TRUE(Same(CellOf(there), spare));
                }
                EXPECT_TRUE(Same(CellOf(plug), target));
                EXPECT_FALSE(plug->IsCarried());
            }
        }
    }
};

TEST_F(CablesTest, TheFirstLoadBuildsTheBoardAndItsRopes)
{
    Open(TwoCables());
    EXPECT_FALSE(game->m_NeedInit);
    ASSERT_EQ(game->m_ConnectedMatrix.size(), 9u);
    EXPECT_EQ(game->m_Symbols.size(), 9u);
    EXPECT_EQ(game->m_UpperSymbols.size(), 6u);
    std::vector<std::string> sorted = game->m_TexturesOrder, original = game->m_SymbolsTextures;
    std::sort(sorted.begin(), sorted.end());
    std::sort(original.begin(), original.end());
    EXPECT_EQ(sorted, original);
    EXPECT_EQ(PlugCount(), 4u);
    std::set<int> cells;
    for (int i = 0; i < 2; ++i) {
        std::shared_ptr<CCableLink> link = Link(i);
        ASSERT_TRUE(link);
        // The target cells are the cells the two symbols were shuffled to.
        SCablesCell start, end;
        ASSERT_TRUE(game->FindSymbolCell(link->m_Symbol1, start));
        ASSERT_TRUE(game->FindSymbolCell(link->m_Symbol2, end));
        EXPECT_TRUE(Same(start, {link->m_StartX, link->m_StartY}));
        EXPECT_TRUE(Same(end, {link->m_EndX, link->m_EndY}));
        for (int side = 0; side < 2; ++side) {
            std::shared_ptr<CCableConnector> plug = Plug(link, side);
            ASSERT_TRUE(plug);
            const SCablesCell cell = CellOf(plug);
            EXPECT_TRUE(cells.insert(cell.row * 3 + cell.column).second) << "two plugs in one cell";
            EXPECT_EQ(PlugIn(cell.column, cell.row), plug);
            const vec2 centre = CellPoint(cell.column, cell.row);
            EXPECT_FLOAT_EQ(plug->GetWorldPosition().x, centre.x);
            EXPECT_FLOAT_EQ(plug->GetWorldPosition().y, centre.y);
            EXPECT_FALSE(plug->GetNoInput());
            EXPECT_EQ(reference_ptr<CCableLink>(plug->m_Link).Lock(), link);
            EXPECT_EQ(reference_ptr<CCableConnector>(plug->m_LinedConnector).Lock(), Plug(link, 1 - side));
        }
        // Plug A stands left of plug B or in the same column.
        EXPECT_LE(Plug(link, 0)->m_ConnectorX, Plug(link, 1)->m_ConnectorX);
        std::shared_ptr<CPhysicsCableObject> cord = link->GetCord();
        ASSERT_TRUE(cord && cord->GetCord());
        EXPECT_EQ(cord->GetCord()->points.size(), 20u);
        EXPECT_TRUE(cord->m_CordChangesLocked);
        EXPECT_FLOAT_EQ(cord->m_UsedWidth, 20.0f);
        EXPECT_FLOAT_EQ(cord->m_UsedLength, 600.0f);
        EXPECT_EQ(cord->m_Texture, "cord.png");
        EXPECT_EQ(cord->GetColor(), link->m_CableColor);
    }
    // The symbol row shows, for each cable, the symbols of its plugs' cells.
    for (int i = 0; i < 2; ++i)
        for (int side = 0; side < 2; ++side) {
            std::shared_ptr<CPanel> panel =
                reference_ptr<CPanel>(game->m_UpperSymbols[size_t(2 * i + side)]).Lock();
            ASSERT_TRUE(panel);
            const SCablesCell cell = CellOf(Plug(Link(i), side));
            EXPECT_EQ(panel->GetTextureName(), game->m_TexturesOrder[size_t(cell.row * 3 + cell.column)]);
            EXPECT_TRUE(panel->IsVisible());
        }
}

TEST_F(CablesTest, NoPlugStartsOnACellOfItsOwnCable)
{
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Seed(seed);
        Load(CablesMap({{0, 1}, {2, 3}, {4, 5}}));
        game = Find<CCablesMinigame>("Board.Game");
        ASSERT_TRUE(game);
        for (int i = 0; i < 3; ++i) {
            std::shared_ptr<CCableLink> link = Link(i);
            for (int side = 0; side < 2; ++side) {
                const SCablesCell cell = CellOf(Plug(link, side));
                EXPECT_FALSE(Same(cell, {link->m_StartX, link->m_StartY}));
                EXPECT_FALSE(Same(cell, {link->m_EndX, link->m_EndY}));
            }
        }
    }
}

TEST_F(CablesTest, PlugsCarriedByDragAndGrabConnectEveryCableAndFinish)
{
    UseMouseInput();
    Open(TwoCables());
    SolveByHand();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_EQ(Raised("LinkOk"), 2);
    EXPECT_TRUE(Link(0)->m_LinkOk && Link(1)->m_LinkOk);
    EXPECT_EQ(Raised("OnCablePick"), Raised("OnCableDrop"));
    EXPECT_GE(Raised("OnCablePick"), 4);
    // A finished board offers its plugs to no gesture.
    std::set<int> gestures;
    Plug(Link(0), 0)->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty());
}

TEST_F(CablesTest, AGrabPutDownOnAnotherPlugHandsThatOneOverAndItsOriginIsTheFreedCell)
{
    UseMouseInput();
    Open(TwoCables());
    std::shared_ptr<CCursor> cursor = MinigameCursor();
    ASSERT_TRUE(cursor);
    std::shared_ptr<CCableConnector> first = Plug(Link(0), 0), second = Plug(Link(1), 0);
    const SCablesCell from = CellOf(first), taken = CellOf(second);
    // Over a plug the hand shows in the plug's cursor state; carried, the state is hidden.
    MoveTo(ScreenPositionOf(first), 4);
    EXPECT_EQ(cursor->GetEntry(CCableConnector::kCursorState).name, "Hand");
    EXPECT_TRUE(cursor->IsEntryVisible(CCableConnector::kCursorState));
    Tap(first);
    ASSERT_TRUE(first->IsCarried());
    EXPECT_FALSE(cursor->IsEntryVisible(CCableConnector::kCursorState));
    EXPECT_EQ(Raised("OnCablePick"), 1);
    MoveTo(CellPoint(taken.column, taken.row), 10);
    Tap(CellPoint(taken.column, taken.row));
    Frames(2);
    EXPECT_FALSE(first->IsCarried());
    EXPECT_TRUE(Same(CellOf(first), taken));
    EXPECT_EQ(PlugIn(taken.column, taken.row), first);
    EXPECT_EQ(PlugIn(from.column, from.row), nullptr);
    // The displaced plug is in the player's hand, in no cell; its way back is the freed cell.
    EXPECT_TRUE(second->IsCarried());
    EXPECT_TRUE(Same(CellOf(second), {-1, -1}));
    EXPECT_TRUE(Same(second->GetOrigin(), from));
    // Put down outside the board: back to the cell the first plug left.
    const vec2 outside{60.0f, 700.0f};
    MoveTo(outside, 10);
    Tap(outside);
    Frames(2);
    EXPECT_FALSE(second->IsCarried());
    EXPECT_TRUE(Same(CellOf(second), from));
    EXPECT_EQ(PlugIn(from.column, from.row), second);
    EXPECT_FLOAT_EQ(second->GetWorldPosition().x, CellPoint(from.column, from.row).x);
    EXPECT_TRUE(cursor->IsEntryVisible(CCableConnector::kCursorState));
    EXPECT_EQ(Raised("OnCablePick"), Raised("OnCableDrop"));
}

TEST_F(CablesTest, ADragOntoATakenCellOrOffTheBoardReturnsAndACancelGoesBackToo)
{
    Open(TwoCables());
    std::shared_ptr<CCableConnector> plug = Plug(Link(0), 0), other = Plug(Link(1), 1);
    const SCablesCell home = CellOf(plug), taken = CellOf(other);
    Drag(plug, CellPoint(taken.column, taken.row));
    EXPECT_TRUE(Same(CellOf(plug), home));
    EXPECT_TRUE(Same(CellOf(other), taken));
    EXPECT_FLOAT_EQ(plug->GetWorldPosition().y, CellPoint(home.column, home.row).y);
    Drag(plug, vec2{900.0f, 700.0f});
    EXPECT_TRUE(Same(CellOf(plug), home));
    EXPECT_FLOAT_EQ(plug->GetWorldPosition().x, CellPoint(home.column, home.row).x);
    // Just above the board, less than a cell away, counts as row 0.
    const SCablesCell spare = SpareCell();
    if (spare.row == 0) {
        const vec2 above = CellPoint(spare.column, 0) - vec2{0.0f, 80.0f};
        Drag(plug, above);
        EXPECT_TRUE(Same(CellOf(plug), spare));
    }
    // A cancel sends the plug back to where its carry began and announces the drop.
    const SCablesCell now = CellOf(plug);
    SDragGestureEventInfo drag;
    plug->DragStart(&drag);
    EXPECT_TRUE(plug->IsCarried());
    drag.position = vec2{700.0f, 650.0f};
    plug->DragUpdate(&drag);
    plug->DragCancel(&drag);
    EXPECT_FALSE(plug->IsCarried());
    EXPECT_TRUE(Same(CellOf(plug), now));
    EXPECT_FLOAT_EQ(plug->GetWorldPosition().x, CellPoint(now.column, now.row).x);
    EXPECT_EQ(Raised("OnCablePick"), Raised("OnCableDrop"));
}

TEST_F(CablesTest, AGrabGivenUpGoesBackLikeACancelAndASecondStartPicksNothingUp)
{
    Open(TwoCables());
    std::shared_ptr<CCursor> cursor = MinigameCursor();
    ASSERT_TRUE(cursor);
    std::shared_ptr<CCableConnector> plug = Plug(Link(0), 0);
    const SCablesCell home = CellOf(plug);
    SGrabGestureEventInfo grab;
    plug->GrabStart(&grab);
    plug->GrabStart(&grab); // already carried: the record and the origin only
    EXPECT_EQ(Raised("OnCablePick"), 1);
    EXPECT_TRUE(plug->IsCarried());
    grab.position = vec2{900.0f, 700.0f};
    plug->GrabUpdate(&grab);
    grab.step = 1;
    plug->GrabEnd(&grab);
    EXPECT_FALSE(plug->IsCarried());
    EXPECT_TRUE(Same(CellOf(plug), home));
    EXPECT_FLOAT_EQ(plug->GetWorldPosition().x, CellPoint(home.column, home.row).x);
    EXPECT_EQ(Raised("OnCableDrop"), 1);
    // The cursor state is taken away, not shown again.
    const int32_t state = CCableConnector::kCursorState;
    plug->HandleMouseEnter(nullptr, nullptr);
    ASSERT_EQ(cursor->GetEntry(state).name, "Hand");
    plug->GrabStart(&grab);
    EXPECT_FALSE(cursor->IsEntryVisible(state));
    plug->GrabEnd(&grab);
    EXPECT_EQ(cursor->GetEntry(state).name, "");
    // Over a plug of a paused board the cursor stays as it was; leaving takes the state away all the same.
    game->PauseGame();
    plug->HandleMouseEnter(nullptr, nullptr);
    EXPECT_EQ(cursor->GetEntry(state).name, "");
    cursor->SetImageByName(state, "Hand");
    plug->HandleMouseLeave(nullptr, nullptr);
    EXPECT_EQ(cursor->GetEntry(state).name, "");
}

TEST_F(CablesTest, ACableIsWrongWhilePluggedEndsAreCarriedAndEachChangeFiresOnce)
{
    Open(TwoCables());
    std::shared_ptr<CCableLink> link = Link(0);
    std::shared_ptr<CCableConnector> a = Plug(link, 0), b = Plug(link, 1);
    // Either order of the two ends connects the cable: plug A on the end cell, B on the start cell.
    ASSERT_NO_FATAL_FAILURE(Place(a, {link->m_EndX, link->m_EndY}));
    ASSERT_NO_FATAL_FAILURE(Place(b, {link->m_StartX, link->m_StartY}));
    EXPECT_TRUE(link->CheckLink());
    EXPECT_TRUE(link->CheckLink());
    EXPECT_EQ(Raised("LinkOk"), 1);
    SDragGestureEventInfo drag;
    a->DragStart(&drag);
    EXPECT_FALSE(link->CheckLink());
    EXPECT_EQ(Raised("LinkWrong"), 1);
    a->DragCancel(&drag);
    EXPECT_TRUE(link->m_LinkOk);
    EXPECT_EQ(Raised("LinkOk"), 2);
    EXPECT_FALSE(game->IsFinished()); // the other cable is still wrong
}

TEST_F(CablesTest, TheRopeSpansFromPlugToPlugAndHangsSettledAfterEntry)
{
    Open(TwoCables());
    std::shared_ptr<CCableLink> link = Link(0);
    std::shared_ptr<CCableConnector> a = Plug(link, 0), b = Plug(link, 1);
    std::shared_ptr<CPhysicsCableObject> cord = link->GetCord();
    ASSERT_TRUE(cord && cord->GetCord());
    // Settled on entry: the rope keeps its 600 between plugs at most a board apart, so it sags.
    const std::vector<SCordPoint>& points = cord->GetCord()->points;
    EXPECT_GT(points[10].position.y, std::max(points.front().position.y, points.back().position.y) + 1.0f);
    a->SetWorldPosition(vec2{100.0f, 100.0f});
    b->SetWorldPosition(vec2{100.0f, 300.0f});
    link->UpdateCord();
    EXPECT_FLOAT_EQ(cord->GetWidth(), 200.0f);
    EXPECT_NEAR(cord->GetRotation(), 1.5707963f, 1e-5f);
    EXPECT_FLOAT_EQ(cord->GetPivot().y, cord->GetHeight() * 0.5f);
    EXPECT_NEAR(cord->GetWorldPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(cord->GetWorldPosition().y, 100.0f, 1e-3f);
    // Its anchors are the plugs.
    vec2 left, right;
    float width = 0.0f;
    cord->GetEndpoints(left, right, width);
    EXPECT_NEAR(left.x, 100.0f, 1e-3f);
    EXPECT_NEAR(left.y, 100.0f, 1e-3f);
    EXPECT_NEAR(right.x, 100.0f, 1e-3f);
    EXPECT_NEAR(right.y, 300.0f, 1e-3f);
    // The strip is drawn where its points are, not moved again by the turned and stretched widget.
    cord->PrepareRender();
    auto* drawable = dynamic_cast<CGfxObject*>(cord->GetMesh().get());
    ASSERT_TRUE(drawable);
    const matrix4 drawn = drawable->GetWorldMatrix();
    const matrix4 identity{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(drawn(r, c), identity(r, c)) << r << "," << c;
    // Every frame pins the rope's ends to the plugs.
    Frame();
    EXPECT_NEAR(points.front().position.x, a->GetWorldPosition().x, 1e-3f);
    EXPECT_NEAR(points.back().position.y, b->GetWorldPosition().y, 1e-3f);
}

TEST_F(CablesTest, ASkipPlugsEveryCableAndFinishes)
{
    Open(TwoCables());
    ExpectSolvedAfterSkip(game, [this] {
        for (int i = 0; i < 2; ++i) {
            std::shared_ptr<CCableLink> link = Link(i);
            if (!link->m_LinkOk || !Same(CellOf(Plug(link, 0)), {link->m_StartX, link->m_StartY}) ||
                !Same(CellOf(Plug(link, 1)), {link->m_EndX, link->m_EndY}))
                return false;
        }
        return true;
    });
}

TEST_F(CablesTest, APausedBoardCarriesNothingAndASaveInTheMiddleLoadsTheSameBoard)
{
    UseMouseInput();
    Open(TwoCables());
    std::shared_ptr<CCableLink> link = Link(0);
    const SCablesCell spare = SpareCell();
    Drag(Plug(link, 0), CellPoint(spare.column, spare.row));
    ASSERT_TRUE(Same(CellOf(Plug(link, 0)), spare));
    game->PauseGame();
    std::set<int> gestures;
    Plug(link, 1)->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty());
    const SCablesCell before = CellOf(Plug(link, 1));
    Drag(Plug(link, 1), CellPoint(SpareCell().column, SpareCell().row));
    EXPECT_TRUE(Same(CellOf(Plug(link, 1)), before));
    game->StartGame();
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_FALSE(game->m_NeedInit);
    // The loaded board plays on to its end.
    SolveByHand();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
}

struct SCountsCase {
    const char* name;
    const char* horizontal;
    const char* vertical;
    const char* images;
    int32_t rows, columns, side;
};

class CablesCountsTest : public CablesTest, public ::testing::WithParamInterface<SCountsCase> {};

TEST_P(CablesCountsTest, LoadedCountsAndImageSidesAreKeptInRange)
{
    const SCountsCase& c = GetParam();
    Load(CablesMap({{0, 1}, {2, 3}}, Property("Images Width", c.images) + Property("Images Height", c.images),
                   Property("Horizontal Count", c.horizontal) + Property("Vertical Count", c.vertical)));
    game = Find<CCablesMinigame>("Board.Game");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->m_HorizontalCount, c.rows);
    EXPECT_EQ(game->m_VerticalCount, c.columns);
    EXPECT_EQ(game->m_ImagesWidth, c.side);
    EXPECT_EQ(game->m_ImagesHeight, c.side);
    EXPECT_EQ(game->m_ConnectedMatrix.size(), size_t(c.rows * c.columns));
    EXPECT_EQ(game->m_UpperSymbols.size(), size_t(2 * c.rows));
    // Every symbol the board has cells for is found in a cell of the board.
    for (int32_t symbol = 0; symbol < 2; ++symbol) {
        SCablesCell cell{-5, -5};
        if (game->FindSymbolCell(symbol, cell)) {
            EXPECT_GE(cell.column, 0);
            EXPECT_LT(cell.column, c.columns);
            EXPECT_LT(cell.row, (9 + c.columns - 1) / c.columns);
        }
    }
    Start(game);
    Frames(2);
    ExpectSolvedAfterSkip(game, [] { return true; });
}

INSTANTIATE_TEST_SUITE_P(Counts, CablesCountsTest,
                         ::testing::Values(SCountsCase{"Zero", "0", "0", "5", 2, 2, 10},
                                           SCountsCase{"Negative", "-1", "-1", "-40", 2, 2, 10},
                                           SCountsCase{"TooMany", "25", "25", "2000", 20, 20, 1024},
                                           SCountsCase{"InRange", "3", "4", "64", 3, 4, 64}),
                         [](const ::testing::TestParamInfo<SCountsCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(CablesTest, AnEditCorrectsTheCountsAndImageSidesAndAnnouncesThem)
{
    auto board = std::make_shared<CCablesMinigame>();
    struct {
        const char* field;
        int32_t CCablesMinigame::*member;
        int32_t set, kept;
    } cases[] = {
        {"Images Width", &CCablesMinigame::m_ImagesWidth, 5, 10},
        {"Images Height", &CCablesMinigame::m_ImagesHeight, 4000, 1024},
        {"Horizontal Count", &CCablesMinigame::m_HorizontalCount, 25, 20},
        {"Vertical Count", &CCablesMinigame::m_VerticalCount, 1, 2},
        {"Vertical Count", &CCablesMinigame::m_VerticalCount, 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        (*board).*c.member = c.set;
        board->OnPropertyChanged(CCablesMinigame::GetStaticClass()->FindField(c.field));
        EXPECT_EQ((*board).*c.member, c.kept);
    }
}

TEST(CablesSymbols, ASymbolIsFoundInTheFirstCellOfItsTextureOnTheBoard)
{
    CCablesMinigame board;
    board.m_VerticalCount = 4;
    board.m_HorizontalCount = 2;
    board.m_SymbolsTextures = {"a", "b", "c", "d", "e"};
    board.m_TexturesOrder = {"e", "d", "c", "c", "x", "y", "a", "z"};
    struct {
        int32_t symbol;
        bool found;
        int32_t column, row;
    } cases[] = {
        {0, true, 2, 1},   // at index 6 of the order, four columns a row
        {2, true, 2, 0},   // twice in the order: the first
        {3, true, 1, 0},   // the second cell of the top row
        {-1, false, 9, 9}, // negative: never found
        {5, false, 9, 9},  // beyond the symbols
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        SCablesCell cell{9, 9};
        EXPECT_EQ(board.FindSymbolCell(c.symbol, cell), c.found);
        EXPECT_EQ(cell.column, c.column);
        EXPECT_EQ(cell.row, c.row);
    }
    // A symbol whose number is not below the order's length is not found, though its texture is there.
    board.m_TexturesOrder = {"e", "a"};
    SCablesCell cell{9, 9};
    EXPECT_FALSE(board.FindSymbolCell(4, cell));
    EXPECT_TRUE(board.FindSymbolCell(0, cell));
    // The symbol row shows the displayed look only when it is as long as the order.
    board.m_HorizontalCount = 1;
    board.m_TexturesOrder = {"a", "b", "c", "d"};
    board.m_DisplayedSymbols = {"A", "B"};
    EXPECT_EQ(board.GetSymbolTexture(1, 0), "b");
    board.m_DisplayedSymbols = {"A", "B", "C", "D"};
    EXPECT_EQ(board.GetSymbolTexture(1, 0), "B");
    EXPECT_EQ(board.GetSymbolTexture(-1, -1), "");
    EXPECT_EQ(board.GetSymbolTexture(4, 0), "");
}

} // namespace MinigameTest
