// The spell minigame played through the real input routing: a dragged handle sets the target, the follower
// closes its part of the gap each frame while the drag runs and stops with it, the label shows its speed,
// and the content's "Done" button finishes the game; a skip finishes with the pieces where they are; a
// paused game takes no drags; a reset puts the pieces back home; a save in the middle keeps their places.
#include "title_board.h"

#include "title/spell_minigame.h"
#include "widgets/label_variants.h"

#include <gtest/gtest.h>

#include <string>

namespace TitleTest {

using namespace Tovik;
using namespace TovikTest;

namespace spell_board {

std::string SpellGuid(int n)
{
    return Guid(75, n);
}

std::string SpellMap(const std::string& speed = "100", bool withFollower = true)
{
    const std::string follower =
        withFollower ? Object("Follower", "CSpellMinigameOthers", SpellGuid(11), SquareAt(100, 400, 40)) : "";
    const std::string game =
        Object("Game", "CSpellMinigame", SpellGuid(2),
               (speed.empty() ? std::string() : Property("move_speed", speed)) +
                   Property("m_Label", SpellGuid(20)) + Property("back_Panel", SpellGuid(21)),
               Object("Handle", "CSpellMinigameElement", SpellGuid(10), SquareAt(100, 100, 60)) + follower +
                   Object("Label", "CLabel", SpellGuid(20), SquareAt(900, 100)) +
                   Object("Back", "CPanel", SpellGuid(21), SquareAt(600, 400, 200)) + EndLogs(75, 3));
    const std::string done = Object(
        "Done", "CButton", SpellGuid(30), SquareAt(900, 700),
        Object("OnClick_finish", "CFinishMinigameAction", SpellGuid(31), Property("Target", SpellGuid(2))));
    return Map(Object("Board", "CHierarchyRoot", SpellGuid(1), "", game + done));
}

const vec2 kHandle{100.0f, 100.0f};
const vec2 kFollower{100.0f, 400.0f};
const vec2 kDone{900.0f, 700.0f};

float Distance(const vec2& a, const vec2& b)
{
    return (a - b).Length();
}

class SpellMinigameTest : public TitleBoardTest {
protected:
    std::shared_ptr<CSpellMinigame> game;
    std::shared_ptr<CSpellMinigameElement> handle;
    std::shared_ptr<CSpellMinigameOthers> follower;

    void SetUp() override
    {
        TitleBoardTest::SetUp();
        Open(SpellMap());
    }
    void Open(const std::string& text, SaveForm form = SaveForm::Xml)
    {
        Load(text, form);
        game = Find<CSpellMinigame>("Board.Game");
        handle = Find<CSpellMinigameElement>("Board.Game.Handle");
        follower = Find<CSpellMinigameOthers>("Board.Game.Follower");
        ASSERT_TRUE(game && handle);
        Start(game);
    }
    std::string Places() const
    {
        auto text = [](const vec2& p) { return std::to_string(int(p.x)) + ":" + std::to_string(int(p.y)); };
        return text(handle->GetPosition()) + " " + (follower ? text(follower->GetPosition()) : "-");
    }
    std::string LabelText() { return Find<CLabel>("Board.Game.Label")->GetText(); }
};

TEST_F(SpellMinigameTest, TheFollowerChasesTheDraggedHandleAndTheContentFinishesTheGame)
{
    const vec2 to{600.0f, 400.0f};
    Drag(kHandle, to);
    EXPECT_EQ(handle->GetPosition(), to); // the handle stays where it was dropped
    const vec2 stopped = follower->GetPosition();
    EXPECT_LT(Distance(stopped, to), Distance(kFollower, to));
    EXPECT_NE(LabelText(), "");
    Frames(10); // no drag, no chase
    EXPECT_EQ(follower->GetPosition(), stopped);
    EXPECT_FALSE(game->IsFinished());
    Tap(kDone);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    Drag(to, kHandle); // a finished game takes no drags
    EXPECT_EQ(handle->GetPosition(), to);
}

TEST_F(SpellMinigameTest, WithASpeedAtOrBelowZeroOrLeftOutTheFollowerKeepsUpAtOnce)
{
    // Such a speed once left the follower where it stood for good.
    for (const char* speed : {"", "0", "-30"}) {
        SCOPED_TRACE(std::string("move_speed \"") + speed + "\"");
        LogLineCapture lines;
        Open(SpellMap(speed));
        EXPECT_TRUE(lines.Has({"move_speed", "at once"}));
        Drag(kHandle, {600.0f, 100.0f});
        EXPECT_EQ(follower->GetPosition(), handle->GetPosition());
        if (std::string(speed) != "-30") {
            EXPECT_EQ(LabelText(), "0"); // the speed the formula gives, as before
        }
    }
}

TEST_F(SpellMinigameTest, TheHandleShowsTheHandCursorOnItsLayer)
{
    MoveTo(kHandle);
    EXPECT_EQ(CursorLayer(), "Hand");
    MoveTo(kFollower);
    EXPECT_EQ(CursorLayer(), "");
}

TEST_F(SpellMinigameTest, ASkipFinishesWithThePiecesWhereTheyAre)
{
    Drag(kHandle, {300.0f, 100.0f});
    const std::string places = Places();
    ExpectSolvedAfterSkip(game, [&] { return Places() == places; });
}

TEST_F(SpellMinigameTest, APausedGameTakesNoDragsAndAResetPutsThePiecesHome)
{
    Drag(kHandle, {300.0f, 100.0f});
    game->PauseGame();
    Drag({300.0f, 100.0f}, {500.0f, 100.0f});
    EXPECT_EQ(handle->GetPosition(), (vec2{300.0f, 100.0f}));
    game->StartGame(); // the places it resumes at are its new homes
    Drag({300.0f, 100.0f}, {500.0f, 100.0f});
    game->Reset();
    EXPECT_EQ(handle->GetPosition(), (vec2{300.0f, 100.0f}));
    EXPECT_FALSE(game->IsDragging());
}

TEST_F(SpellMinigameTest, ASaveInTheMiddleKeepsThePlaces)
{
    Drag(kHandle, {300.0f, 200.0f});
    ExpectBoardSurvivesSaveAndLoad([this] { return Places(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Tap(kDone);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(SpellMinigameTest, WithoutAFollowerTheStartIsLoggedAndTheHandleStillDrags)
{
    ErrorLogCounter errors("CSpellMinigame::OnGameStarted");
    Open(SpellMap("100", false));
    EXPECT_EQ(errors.errors(), 1);
    Drag(kHandle, {300.0f, 100.0f});
    EXPECT_EQ(handle->GetPosition(), (vec2{300.0f, 100.0f}));
}

} // namespace spell_board
} // namespace TitleTest
