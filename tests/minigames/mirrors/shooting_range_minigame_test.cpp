// The shooting range played through the real input routing: scroll buttons step the rows, taps shoot the
// cowboys in the window with their linked cowboys, and nine kills with four bullets finish the game; a
// row's steps and its return, requests dropped while it steps or is locked; misses, the last bullet and
// clicks without bullets; the skip; a pause that starts a fresh game; a save in the middle.
#include "../kit/marked_running_table.h"

#include "minigames/mirrors/shooting_range_minigame.h"
#include "support/log_counter.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kRange = 283;

// A panel of the given size with its top left corner at (x, y).
std::string Box(int x, int y, int w, int h)
{
    return Property("Position", std::to_string(x) + ":" + std::to_string(y)) +
           Property("Width", std::to_string(w)) + Property("Height", std::to_string(h));
}

std::string Button(const std::string& name, int id, int y, const std::string& function)
{
    return Object(name, "CPanel", Guid(kRange, id), Box(20, y, 60, 60),
                  Object("OnClick", "CHierarchyObject", Guid(kRange, id + 1), "",
                         Object("Call", "CCallFunctionAction", Guid(kRange, id + 2),
                                Property("Object", Guid(kRange, 2)) + Property("Function", function))));
}

// Three rows of three cowboys under a window from x 300 to 700: the top row's three stand in the window
// together; the lower rows' cowboys come into it one a step. Cowboy a, b, c of the top row is linked to
// the lower rows' a, b, c, so three shots on the top row, a step of the lower rows between them, kill all.
std::string RangeMap()
{
    std::string rows;
    const int top[3] = {320, 450, 580}, lower[3] = {320, 720, 1120};
    int id = 100;
    for (int r = 0; r < 3; ++r) {
        std::string cowboys;
        for (int c = 0; c < 3; ++c) {
            const std::string name = "C" + std::to_string(r) + "abc"[c];
            std::string props = Box(r == 0 ? top[c] : lower[c], 10, 100, 100);
            if (r == 0)
                props += Property("Left cowboy", Guid(kRange, 100 + 10 * 1 + c)) +
                         Property("Right cowboy", Guid(kRange, 100 + 10 * 2 + c));
            cowboys += Object(name, "CCowboy", Guid(kRange, id + 10 * r + c), props,
                              EventLogs(kRange, 300 + 10 * r + c, {"OnCowboyKilled"}));
        }
        rows += Object("Row" + std::to_string(r), "CCowboyRow", Guid(kRange, 90 + r),
                       Box(0, 100 + 200 * r, 3000, 120) + Property("No Input", "1"), cowboys);
    }
    std::string bullets;
    std::string bulletList;
    for (int b = 0; b < 4; ++b) {
        bullets += Object("Bullet" + std::to_string(b), "CPanel", Guid(kRange, 60 + b),
                          Box(800 + 30 * b, 20, 20, 40));
        bulletList += (b ? "|" : "") + Guid(kRange, 60 + b);
    }
    std::string counterTextures;
    for (int n = 0; n <= 9; ++n)
        counterTextures += (n ? "|" : "") + std::string("left_") + std::to_string(n) + ".png";
    const std::string game =
        Property("First row reference", Guid(kRange, 90)) +
        Property("Second row reference", Guid(kRange, 91)) +
        Property("Third row reference", Guid(kRange, 92)) +
        Property("Shooting area reference", Guid(kRange, 50)) + Property("Bullets Panels", bulletList) +
        Property("Counter Panel", Guid(kRange, 51)) + Property("Counter Textures", counterTextures) +
        Property("Scroll distance", "400");
    return Map(
        Object("Board", "CHierarchyRoot", Guid(kRange, 1), "",
               Object("Game", "CShootingRangeMinigame", Guid(kRange, 2), game + Box(0, 0, 1024, 768),
                      Object("Window", "CShootingArea", Guid(kRange, 50), Box(300, 90, 400, 640)) + rows +
                          Object("Counter", "CPanel", Guid(kRange, 51),
                                 Box(900, 700, 60, 60) + Property("No Input", "1")) +
                          bullets + Button("ScrollTop", 70, 150, "ScrollFirstRow") +
                          Button("ScrollMiddle", 73, 350, "ScrollSecondRow") +
                          Button("ScrollBottom", 76, 550, "ScrollThirdRow") +
                          EventLogs(kRange, 3, {"OnFinished", "OnSkipped", "OnNoBulletsLeft"}))));
}

} // namespace

class ShootingRangeTest : public MinigameKit {
protected:
    std::shared_ptr<CShootingRangeMinigame> game;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(RangeMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        ASSERT_NO_FATAL_FAILURE(FindBoard());
        Start(game);
    }
    void FindBoard()
    {
        game = Find<CShootingRangeMinigame>("Board.Game");
        ASSERT_TRUE(game);
    }
    // The marked-running table's row: three shots with the rows stepped between them.
    std::string MarkedRunningMap() { return MarkedRunning(RangeMap(), "CShootingRangeMinigame"); }
    void SolveByHand()
    {
        Tap(Cowboy(0, 'a'));
        for (const char* button : {"ScrollMiddle", "ScrollBottom", "ScrollTop"})
            Press(button);
        Tap(Cowboy(0, 'b'));
        for (const char* button : {"ScrollMiddle", "ScrollBottom"})
            Press(button);
        Tap(Cowboy(0, 'c'));
    }
    std::shared_ptr<CCowboyRow> Row(int r) { return Find<CCowboyRow>("Board.Game.Row" + std::to_string(r)); }
    std::shared_ptr<CCowboy> Cowboy(int r, char c)
    {
        return Find<CCowboy>("Board.Game.Row" + std::to_string(r) + ".C" + std::to_string(r) + c);
    }
    void Press(const char* button)
    {
        Tap(Find<CHierarchyObject2D>(std::string("Board.Game.") + button));
        UntilIdle([this] { return !game->IsAnyRowScrolling(); });
    }
    // Shifts and locks of the rows, the killed cowboys, the bullets and cowboys left.
    std::string Range()
    {
        std::string text;
        for (int r = 0; r < 3; ++r)
            text += std::to_string(Row(r)->m_CurrentShift) + (Row(r)->m_ScrollLocked ? "L " : " ");
        for (int r = 0; r < 3; ++r)
            for (char c : {'a', 'b', 'c'})
                text += Cowboy(r, c)->m_Killed ? "x" : ".";
        return text + " " + std::to_string(game->m_BulletsLeft) + "/" + std::to_string(game->m_CowboysLeft);
    }
};

TEST_F(ShootingRangeTest, ThreeShotsWithStepsBetweenKillTheNineCowboysAndFinish)
{
    EXPECT_EQ(Range(), "0 0 0 ......... 4/9");
    // Only the cowboys in the window take input.
    EXPECT_FALSE(Cowboy(1, 'a')->GetNoInput());
    EXPECT_TRUE(Cowboy(1, 'b')->GetNoInput());
    Tap(Cowboy(0, 'a'));
    EXPECT_EQ(Range(), "0L 0 0 x..x..x.. 3/6");
    EXPECT_EQ(Find<CPanel>("Board.Game.Counter")->GetTextureName(), "left_6.png");
    EXPECT_FALSE(Find<CPanel>("Board.Game.Bullet3")->IsVisible());
    Press("ScrollMiddle");
    Press("ScrollBottom");
    Press("ScrollTop"); // a locked row stays
    EXPECT_EQ(Range(), "0L 1 1 x..x..x.. 3/6");
    Tap(Cowboy(0, 'b'));
    Press("ScrollMiddle");
    Press("ScrollBottom");
    EXPECT_EQ(Range(), "0L 2 2 xx.xx.xx. 2/3");
    EXPECT_FALSE(game->IsFinished());
    Tap(Cowboy(0, 'c'));
    EXPECT_EQ(Range(), "0L 2 2 xxxxxxxxx 1/0");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_EQ(Raised("OnCowboyKilled"), 9);
    EXPECT_EQ(Raised("OnNoBulletsLeft"), 0);
}

TEST_F(ShootingRangeTest, ARowStepsLeftSixTimesThenReturnsAndDropsRequestsWhileItMoves)
{
    auto row = Row(1);
    const float home = row->GetPosition().x;
    for (int step = 1; step <= 6; ++step) {
        game->ScrollSecondRow();
        EXPECT_TRUE(row->HasActiveFlight());
        EXPECT_TRUE(Cowboy(1, 'a')->GetNoInput()); // no cowboy can be shot while a row moves
        game->ScrollSecondRow();                   // dropped: a step never starts over another
        UntilIdle([&] { return !row->HasActiveFlight(); });
        EXPECT_EQ(row->m_CurrentShift, step);
        EXPECT_FLOAT_EQ(row->GetPosition().x, home - 400.0f * float(step));
    }
    game->ScrollSecondRow();
    EXPECT_NEAR(row->GetFlightDuration(), 0.7f, 1e-5f);
    UntilIdle([&] { return !row->HasActiveFlight(); });
    EXPECT_EQ(row->m_CurrentShift, 0);
    EXPECT_FLOAT_EQ(row->GetPosition().x, home);
    // A reset in the middle of a step completes it, then goes back at once.
    game->ScrollSecondRow();
    game->ScrollSecondRow();
    row->ResetShift(game->m_ScrollDistance);
    EXPECT_FALSE(row->HasActiveFlight());
    EXPECT_EQ(row->m_CurrentShift, 0);
    EXPECT_FLOAT_EQ(row->GetPosition().x, home);
}

TEST_F(ShootingRangeTest, MissesUseBulletsAndTheLastOneTellsWhileCowboysStand)
{
    const vec2 beside{650.0f, 260.0f}; // in the window, between the top and the middle row
    for (int shot = 0; shot < 4; ++shot)
        Tap(beside);
    EXPECT_EQ(game->m_BulletsLeft, 0);
    EXPECT_EQ(Raised("OnNoBulletsLeft"), 1);
    // Without bullets a cowboy takes no shot; the window still counts a miss, below zero, silently.
    Tap(Cowboy(0, 'a'));
    EXPECT_FALSE(Cowboy(0, 'a')->m_Killed);
    Tap(beside);
    EXPECT_EQ(game->m_BulletsLeft, -1);
    EXPECT_EQ(Raised("OnNoBulletsLeft"), 1);
    // A linked cowboy outside the window survives: a fresh game, a shot on the middle row's first cowboy.
    game->ResetShootingArea();
    EXPECT_EQ(Range(), "0 0 0 ......... 4/9");
    game->ScrollThirdRow();
    UntilIdle([this] { return !game->IsAnyRowScrolling(); });
    Tap(Cowboy(0, 'a'));
    EXPECT_EQ(Range(), "0L 0 1 x..x..... 3/7");
}

// A range without a counter counts no kill, so it can never be won: its load says so.
TEST_F(ShootingRangeTest, ARangeWithoutACounterPanelWarnsAtLoad)
{
    std::string without = RangeMap();
    const std::string counter = Property("Counter Panel", Guid(kRange, 51));
    ASSERT_NE(without.find(counter), std::string::npos);
    without.erase(without.find(counter), counter.size());
    const std::string* const maps[] = {&without, nullptr}; // nullptr: the range with its counter
    for (const std::string* text : maps) {
        SCOPED_TRACE(text ? "without a counter" : "with a counter");
        ErrorLogCounter log("CShootingRangeMinigame::PostLoad", LOG_WARNING);
        Open(text ? *text : RangeMap());
        EXPECT_EQ(log.count({"Board.Game", "\"Counter Panel\"", "cannot be won"}), text ? 1 : 0)
            << log.last();
        EXPECT_EQ(log.errors(), text ? 1 : 0);
    }
    // Without it, every cowboy shot still leaves the count untouched and the game unfinished.
    Open(without);
    Tap(Cowboy(0, 'a'));
    EXPECT_EQ(game->m_CowboysLeft, CShootingRangeMinigame::kCowboys);
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(ShootingRangeTest, ASkipOnlyFinishes)
{
    Tap(Cowboy(0, 'a'));
    const std::string before = Range();
    ExpectSolvedAfterSkip(game, [&] { return Range() == before; });
}

TEST_F(ShootingRangeTest, APauseStartsAFreshGameAndASaveInTheMiddleKeepsTheRange)
{
    Tap(Cowboy(0, 'a'));
    Press("ScrollMiddle");
    EXPECT_EQ(Range(), "0L 1 0 x..x..x.. 3/6");
    ExpectBoardSurvivesSaveAndLoad([this] { return Range(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Press("ScrollBottom");
    Tap(Cowboy(0, 'b'));
    EXPECT_EQ(Range(), "0L 1 1 xx.xx.xx. 2/3");
    game->PauseGame();
    game->StartGame();
    EXPECT_EQ(Range(), "0 0 0 ......... 4/9");
    EXPECT_TRUE(Find<CPanel>("Board.Game.Bullet3")->IsVisible());
    EXPECT_EQ(Find<CPanel>("Board.Game.Counter")->GetTextureName(), "left_9.png");
}

INSTANTIATE_TYPED_TEST_SUITE_P(ShootingRange, MarkedRunningTable, ShootingRangeTest);

} // namespace MinigameTest
