// The ladle tracing game played through the real input routing: the ladle taken up by a tap and carried
// over the shown symbol's pieces in order; two symbols to trace, alternating; pieces out of order reset the
// trace; tracing with the pointer when there is no ladle; a skip; a save between symbols; saved counters
// outside their ranges; a count of symbols below 1 taken as 1 (logged), so the game still finishes; and the
// designer's own connections on the focus objects' events kept.
#include "../framework/minigame_fixture.h"
#include "../kit/minigame_kit.h"

#include "game/game_fixture.h"
#include "input/input_event_queue.h"
#include "minigames/dials/grog_minigame.h"
#include "reflection/trigger.h"
#include "support/log_counter.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kGrog = 196;

// A symbol of three overlapping pieces in a row at height y, its container hidden until it is shown.
std::string Symbol(const std::string& name, int id, int y)
{
    std::string pieces;
    for (int n = 0; n < 3; ++n)
        pieces += Object(name + std::to_string(n), "CGrogFocusObject", Guid(kGrog, id + 1 + n),
                         SquareAt(300 + 100 * n, y, 110) + Property("Texture Name", "piece.png") +
                             Property("Type", "1") + Property("Order number", std::to_string(n)));
    return Object(name, "CWidget", Guid(kGrog, id), Property("Visible", "0"), pieces);
}

std::string GrogMap(bool withLadle = true, const std::string& extra = "", const std::string& count = "2")
{
    std::string fields = Property("Symbols parent", Guid(kGrog, 10)) +
                         Property("Symbols to generate", count) + Property("Fade time", "0.2") +
                         Property("Switch delay", "0.2") + extra;
    std::string ladle;
    if (withLadle) {
        fields += Property("Ladle", Guid(kGrog, 50));
        ladle = Object("Ladle", "CGrogLadleObject", Guid(kGrog, 50),
                       SquareAt(100, 300, 60) + Property("Texture Name", "ladle.png"));
    }
    return Map(
        Object("Board", "CHierarchyRoot", Guid(kGrog, 1), "",
               Object("Game", "CGrogMinigame", Guid(kGrog, 2), fields,
                      ladle +
                          Object("Symbols", "CWidget", Guid(kGrog, 10), "",
                                 Symbol("A", 20, 300) + Symbol("B", 30, 450)) +
                          EventLogs(kGrog, 3,
                                    {"OnFinished", "OnSkipped", "OnSymbolComplete", "OnFirstSymbolSet"}))));
}

} // namespace

class GrogMinigameTest : public MinigameKit {
protected:
    std::shared_ptr<CGrogMinigame> game;
    std::shared_ptr<CGrogLadleObject> ladle;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(GrogMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CGrogMinigame>("Board.Game");
        ladle = Find<CGrogLadleObject>("Board.Game.Ladle");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::string ShownName() const { return game->m_ActiveSymbol == 0 ? "A" : "B"; }
    std::shared_ptr<CGrogFocusObject> Piece(int n) const
    {
        return Find<CGrogFocusObject>("Board.Game.Symbols." + ShownName() + "." + ShownName() +
                                      std::to_string(n));
    }
    std::string Lit() const
    {
        std::string text;
        for (int n = 0; n < 3; ++n)
            text += Piece(n)->m_Active ? "#" : ".";
        return text;
    }
    // Pressed at from, carried through the points with the button held, released at the last.
    void Carry(const vec2& from, std::initializer_list<vec2> through)
    {
        auto low = GameTest::LowLevelInput();
        ASSERT_TRUE(low);
        MoveTo(from);
        low->OnMouseButtonDown(from, 0, 0);
        Frame();
        vec2 last = from;
        for (const vec2& point : through) {
            MoveTo(point, 6);
            last = point;
        }
        low->OnMouseButtonUp(last, 0, 0);
        Frame();
    }
    // The ladle taken up and carried over the shown symbol's pieces in the order given.
    void TraceWithLadle(std::initializer_list<int> order)
    {
        if (!ladle->IsTaken())
            Tap(ladle);
        ASSERT_TRUE(ladle->IsTaken());
        std::vector<vec2> points;
        for (int n : order)
            points.push_back(ScreenPositionOf(Piece(n)));
        auto low = GameTest::LowLevelInput();
        const vec2 from = ScreenPositionOf(ladle);
        MoveTo(from);
        low->OnMouseButtonDown(from, 0, 0);
        Frame();
        for (const vec2& point : points)
            MoveTo(point, 6);
        low->OnMouseButtonUp(points.back(), 0, 0);
        Frame();
    }
    void WaitForTracing()
    {
        UntilIdle([this] { return game->m_State == CGrogMinigame::kTracing || game->IsFinished(); });
    }
};

TEST_F(GrogMinigameTest, TracingBothSymbolsWithTheLadleFinishesTheGame)
{
    ASSERT_EQ(game->GetSymbolCount(), 2u);
    ASSERT_GE(game->m_ActiveSymbol, 0);
    const int first = game->m_ActiveSymbol;
    TraceWithLadle({0, 1, 2});
    EXPECT_EQ(game->m_State, CGrogMinigame::kTraced);
    EXPECT_EQ(Raised("OnFirstSymbolSet"), 1);
    WaitForTracing();
    EXPECT_EQ(game->m_Completed, 1);
    EXPECT_EQ(Raised("OnSymbolComplete"), 1);
    EXPECT_EQ(game->m_ActiveSymbol, 1 - first); // the other symbol
    EXPECT_EQ(Lit(), "...");
    EXPECT_FALSE(game->IsFinished());
    TraceWithLadle({0, 1, 2});
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(game->m_Completed, 2);
    EXPECT_EQ(Raised("OnSymbolComplete"), 1);
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_FALSE(ladle->IsTaken());
}

TEST_F(GrogMinigameTest, PiecesOutOfOrderResetTheTrace)
{
    Tap(ladle);
    ASSERT_TRUE(ladle->IsTaken());
    // Entering 0 and 2 directly: 2 is out of order.
    std::shared_ptr<CGrogFocusObject> p0 = Piece(0), p1 = Piece(1), p2 = Piece(2);
    SEventCallInfo info;
    info.sender = p0;
    game->OnPieceEnter(info);
    EXPECT_EQ(Lit(), "#..");
    info.sender = p2;
    game->OnPieceEnter(info);
    EXPECT_EQ(Lit(), "...");
    // 0, 1, then 1 again: a lit piece other than the first resets as well.
    for (auto& piece : {p0, p1}) {
        info.sender = piece;
        game->OnPieceEnter(info);
    }
    EXPECT_EQ(Lit(), "##.");
    game->OnPieceEnter(info);
    EXPECT_EQ(Lit(), "...");
}

TEST_F(GrogMinigameTest, ARightClickPutsATakenLadleDown)
{
    Tap(ladle);
    ASSERT_TRUE(ladle->IsTaken());
    auto low = GameTest::LowLevelInput();
    low->OnMouseButtonDown(pointer, 1, 0);
    Frame();
    low->OnMouseButtonUp(pointer, 1, 0);
    Frames(2);
    EXPECT_FALSE(ladle->IsTaken());
    Tap(ladle);
    Tap(ladle); // a click on a taken ladle puts it down too
    EXPECT_FALSE(ladle->IsTaken());
}

TEST_F(GrogMinigameTest, WithoutALadleThePointerTracesTheSymbol)
{
    Open(GrogMap(false));
    const vec2 start = ScreenPositionOf(Piece(0));
    Carry(start, {ScreenPositionOf(Piece(1)), ScreenPositionOf(Piece(2))});
    EXPECT_EQ(game->m_State, CGrogMinigame::kTraced);
    WaitForTracing();
    EXPECT_EQ(game->m_Completed, 1);
    // Moving off every focus object resets the trace.
    Carry(ScreenPositionOf(Piece(0)), {vec2{900.0f, 100.0f}});
    EXPECT_EQ(Lit(), "...");
}

TEST_F(GrogMinigameTest, ASkipFinishesTheGameAndPutsTheLadleDown)
{
    Tap(ladle);
    ExpectSolvedAfterSkip(game, [this] { return !ladle->IsTaken() && game->m_ActiveSymbol == -1; });
}

// The project's fast-forward finishes the flights of a running game: the ladle game ends there, and the
// finish is no win by play, so it reports nothing (the entry stays as it was).
TEST_F(GrogMinigameTest, AFlightFinishEndsTheGameWithoutReportingAFinish)
{
    ASSERT_TRUE(game->IsEntryReported());
    GameEventRecorder recorder;
    game->FinishFlight();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(recorder.Take(), "");
    EXPECT_TRUE(game->IsEntryReported());
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(GrogMinigameTest, ASaveBetweenSymbolsLoadsIntoTheSameGame)
{
    TraceWithLadle({0, 1, 2});
    WaitForTracing();
    ExpectBoardSurvivesSaveAndLoad(
        [this] {
            return std::to_string(game->m_ActiveSymbol) + " " + std::to_string(game->m_Completed) + " " +
                   std::to_string(game->m_State);
        },
        [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    // One connection of each piece's entry to the game, whatever the load brought back.
    std::shared_ptr<CTrigger> entry = Piece(0)->GetTrigger("OnFocusEnter");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetConnectionCount(), 1u);
}

TEST_F(GrogMinigameTest, SavedCountersOutsideTheirRangesChooseTheSymbolAnew)
{
    for (auto [symbol, state] :
         {std::pair{"5", "0"}, std::pair{"-3", "2"}, std::pair{"0", "7"}, std::pair{"1", "-1"}}) {
        SCOPED_TRACE(std::string(symbol) + " " + state);
        Open(GrogMap(true, Property("active_symbol", symbol) + Property("state", state)));
        EXPECT_GE(game->m_ActiveSymbol, 0);
        EXPECT_LT(game->m_ActiveSymbol, 2);
        EXPECT_GE(game->m_State, 0);
        EXPECT_LE(game->m_State, 3);
    }
}

TEST_F(GrogMinigameTest, TheDesignersConnectionsOnTheFocusEventsStay)
{
    const int shown = game->m_ActiveSymbol;
    std::shared_ptr<CGrogFocusObject> piece = Piece(0);
    // A connection of the designer's on the shown piece's entry, beside the game's own.
    ASSERT_TRUE(piece->ConnectTrigger("OnFocusEnter", ladle, "TakeUp"));
    ASSERT_EQ(piece->GetTrigger("OnFocusEnter")->GetConnectionCount(), 2u);
    game->SetActiveSymbol(1 - shown);
    std::shared_ptr<CTrigger> entry = piece->GetTrigger("OnFocusEnter");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetConnectionCount(), 1u);
    piece->FireFocusEnter();
    EXPECT_TRUE(ladle->IsTaken());
}

} // namespace MinigameTest

namespace MinigameTest {

TEST_F(GrogMinigameTest, APauseKeepsTheCountAndTheResumeShowsTheOtherSymbol)
{
    TraceWithLadle({0, 1, 2});
    WaitForTracing();
    ASSERT_EQ(game->m_Completed, 1);
    const int shown = game->m_ActiveSymbol;
    game->PauseGame();
    EXPECT_FALSE(game->IsActive());
    EXPECT_FALSE(ladle->IsTaken()); // the pause puts down the ladle that stayed in hand from the trace
    Tap(ladle);                     // a click on the ladle does nothing while the game is paused
    EXPECT_FALSE(ladle->IsTaken());
    game->StartGame();
    EXPECT_EQ(game->m_Completed, 1);
    EXPECT_EQ(game->m_ActiveSymbol, 1 - shown);
    TraceWithLadle({0, 1, 2});
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(GrogMinigameTest, ACountOfSymbolsBelowOneIsTakenAsOneAndTheFirstTraceFinishes)
{
    for (const char* count : {"0", "-4"}) {
        SCOPED_TRACE(count);
        LogLineCapture lines;
        Open(GrogMap(true, "", count));
        EventLog().clear();
        EXPECT_TRUE(lines.Has({"Symbols to generate", count}));
        EXPECT_EQ(game->m_SymbolsToGenerate, 1);
        TraceWithLadle({0, 1, 2});
        EXPECT_TRUE(UntilIdle([this] { return game->IsFinished(); }));
        EXPECT_EQ(Raised("OnSymbolComplete"), 0);
        EXPECT_EQ(Raised("OnFinished"), 1);
    }
}

} // namespace MinigameTest
