// The safe lock turned through the real input routing: a left press on the dial, the pointer moved around
// its centre with the button held (one direction at a time, alternating from symbol to symbol), and the
// release entering the digit under the dial; five right digits finish the game through the designer's
// action; "FirstRotation" 0 accepts either first direction; "Reset"; a save keeps the dial and its labels; a
// "Rotation" of many turns from the map or a save is wrapped onto one turn (no turn hangs on it).
#include "../kit/marked_running_table.h"

#include "game/game_fixture.h"
#include "input/input_event_queue.h"
#include "minigames/dials/safe_lock.h"
#include "support/map_xml.h"
#include "support/watchdog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kSafeLock = 165;
const float kPositionAngle = 2.0f * 3.1415927f / 10.0f;

std::string SafeGuid(int n)
{
    return Guid(kSafeLock, n);
}

// A dial at (400, 300) with five labels; the digits 7 2 8 9 0, the first turned right, finish the game.
std::string SafeLockMap(int firstRotation = 1, const std::string& rotation = "")
{
    std::string fields = SquareAt(400, 300, 200) + Property("Texture Name", "dial.png") +
                         Property("FirstRotation", std::to_string(firstRotation));
    if (!rotation.empty())
        fields += Property("Rotation", rotation);
    std::string labels;
    const int solution[] = {7, 2, 8, 9, 0};
    for (int i = 1; i <= 5; ++i) {
        fields += Property("Label" + std::to_string(i), SafeGuid(30 + i)) +
                  Property("Solution" + std::to_string(i), std::to_string(solution[i - 1]));
        labels += Object("Label" + std::to_string(i), "CLabel", SafeGuid(30 + i), SquareAt(100 * i, 500, 40));
    }
    const std::string dial = Object("Safe", "CSafeLock", SafeGuid(20), fields,
                                    Object("OnSequenceCompleted_finish", "CFinishMinigameAction",
                                           SafeGuid(21), Property("Target", SafeGuid(2))) +
                                        EventLogs(kSafeLock, 40,
                                                  {"OnCorrectSymbolSet", "OnIncorrectSymbolSet",
                                                   "OnSequenceCompleted", "OnSequenceCorrupted"}));
    return Map(Object("Board", "CHierarchyRoot", SafeGuid(1), "",
                      Object("Game", "CBaseMinigame", SafeGuid(2), "",
                             dial + labels + EventLogs(kSafeLock, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class SafeLockTest : public MinigameKit {
protected:
    std::shared_ptr<CBaseMinigame> game;
    std::shared_ptr<CSafeLock> safe;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(SafeLockMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        ASSERT_NO_FATAL_FAILURE(FindBoard());
        Start(game);
    }
    void FindBoard()
    {
        game = Find<CBaseMinigame>("Board.Game");
        safe = Find<CSafeLock>("Board.Game.Safe");
        ASSERT_TRUE(game && safe);
    }
    // The marked-running table's row: the dial turned through its combination.
    std::string MarkedRunningMap() { return MarkedRunning(SafeLockMap(), "CBaseMinigame"); }
    void SolveByHand()
    {
        for (float positions : {3.0f, -5.0f, 4.0f, -1.0f, 9.0f})
            Turn(positions);
    }
    // Pressed on the dial, the pointer carried around its centre by positions (positive: towards positive
    // angles, "R"), released.
    void Turn(float positions)
    {
        const vec2 c = ScreenPositionOf(safe);
        auto at = [&c](float phi) { return vec2{c.x + 80.0f * std::sin(phi), c.y + 80.0f * std::cos(phi)}; };
        const float start = positions > 0 ? 0.9f * 3.1415927f : -0.9f * 3.1415927f;
        const float total = -positions * kPositionAngle;
        auto low = GameTest::LowLevelInput();
        ASSERT_TRUE(low);
        MoveTo(at(start));
        low->OnMouseButtonDown(at(start), 0, 0);
        Frame();
        const int steps = int(std::ceil(std::fabs(total) / 0.1f));
        for (int i = 1; i <= steps; ++i)
            MoveTo(at(start + total * float(i) / float(steps)), 1);
        low->OnMouseButtonUp(at(start + total), 0, 0);
        Frames(2);
    }
    std::string Labels() const
    {
        std::string text;
        for (int i = 1; i <= 5; ++i) {
            auto label = Find<CLabel>("Board.Game.Label" + std::to_string(i));
            text += (i > 1 ? " " : "") + (label ? label->GetText() : std::string("?"));
        }
        return text;
    }
};

TEST_F(SafeLockTest, TurningTheCombinationFinishesTheGame)
{
    Turn(3); // R: position 3, digit 7
    EXPECT_EQ(safe->GetDialPosition(), 3);
    EXPECT_NEAR(safe->GetRotation(), 3 * kPositionAngle, 1e-4f);
    Turn(-5); // L: position 8, digit 2
    Turn(4);  // R: position 2, digit 8
    Turn(-1); // L: position 1, digit 9
    EXPECT_FALSE(game->IsFinished());
    Turn(9); // R: position 0, digit 0
    EXPECT_EQ(Labels(), "R7 L2 R8 L9 R0");
    EXPECT_EQ(Raised("OnCorrectSymbolSet"), 5);
    EXPECT_EQ(Raised("OnSequenceCorrupted"), 0);
    EXPECT_EQ(Raised("OnSequenceCompleted"), 1);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(SafeLockTest, MotionAgainstTheRequiredDirectionLeavesTheDial)
{
    Turn(3);
    ASSERT_EQ(safe->GetRequiredDirection(), CSafeLock::kLeft);
    Turn(2); // right again: ignored, the release enters the digit under the dial
    EXPECT_EQ(safe->GetDialPosition(), 3);
    EXPECT_EQ(Labels(), "R7 L7   ");
}

TEST_F(SafeLockTest, AWrongFirstDirectionCorruptsTheSequence)
{
    Turn(-3); // L3 where the first symbol must be turned right
    EXPECT_EQ(Raised("OnSequenceCorrupted"), 1);
    EXPECT_EQ(Raised("OnIncorrectSymbolSet"), 1);
    Turn(5);
    EXPECT_EQ(Raised("OnIncorrectSymbolSet"), 2);
    EXPECT_EQ(Raised("OnSequenceCorrupted"), 1);
}

TEST_F(SafeLockTest, FirstRotationAnyAcceptsEitherDirection)
{
    for (float first : {3.0f, -7.0f}) {
        SCOPED_TRACE(first);
        Open(SafeLockMap(CSafeLock::kAny));
        EventLog().clear();
        Turn(first); // position 3 or 3 again (7 to the left): digit 7 both ways
        EXPECT_FALSE(safe->IsCorrupted());
        EXPECT_EQ(Raised("OnSequenceCorrupted"), 0);
        EXPECT_EQ(Raised("OnCorrectSymbolSet"), 1);
    }
}

TEST_F(SafeLockTest, APressWithoutMotionEntersTheDigitUnderTheDialAsLeft)
{
    Open(SafeLockMap(CSafeLock::kAny));
    Tap(safe);
    Frame();
    EXPECT_EQ(Labels(), "L0    ");
    EXPECT_EQ(safe->GetRequiredDirection(), CSafeLock::kRight);
}

TEST_F(SafeLockTest, ResetStartsANewSequenceAndASkipFinishes)
{
    Turn(3);
    Turn(-5);
    safe->Reset();
    EXPECT_EQ(safe->GetDialPosition(), 0);
    EXPECT_EQ(safe->GetRotation(), 0.0f);
    EXPECT_EQ(safe->GetEnteredCount(), 0);
    EXPECT_EQ(Labels(), "    ");
    Turn(3);
    EXPECT_EQ(Labels(), "R7    ");
    ExpectSolvedAfterSkip(game, nullptr);
}

TEST_F(SafeLockTest, ASaveInTheMiddleKeepsTheDialAndItsLabels)
{
    Turn(3);
    Turn(-5);
    ExpectBoardSurvivesSaveAndLoad(
        [this] { return std::to_string(std::lround(safe->GetRotation() / kPositionAngle)) + " " + Labels(); },
        [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    // The sequence itself is not saved: it starts again, from the dial where it stands.
    EXPECT_EQ(safe->GetEnteredCount(), 0);
}

TEST_F(SafeLockTest, ARotationOfManyTurnsFromTheMapOrASaveIsWrappedOntoOneTurnAndTheDialTurns)
{
    Watchdog watchdog("the safe lock turned from a rotation of many turns", std::chrono::seconds(40));
    struct SCase {
        const char* rotation;
        bool fromSave;
    };
    for (const SCase& c : {SCase{"1e10", false}, SCase{"-1e10", false}, SCase{"3e38", false},
                           SCase{"1e10", true}, SCase{"-7e20", true}}) {
        SCOPED_TRACE(std::string(c.rotation) + (c.fromSave ? " from a save" : " from the map"));
        if (c.fromSave) {
            Open(SafeLockMap());
            safe->SetRotation(std::stof(c.rotation));
            Open(Save(SaveForm::Binary), SaveForm::Binary);
        } else {
            Open(SafeLockMap(1, c.rotation));
        }
        EXPECT_GE(safe->GetRotation(), 0.0f);
        EXPECT_LE(safe->GetRotation(), 2.0f * 3.1415927f);
        EventLog().clear();
        Turn(3); // the first turn counted whole turns off one by one before
        EXPECT_EQ(Raised("OnCorrectSymbolSet") + Raised("OnIncorrectSymbolSet"), 1);
        EXPECT_NEAR(safe->GetRotation(), float(safe->GetDialPosition()) * kPositionAngle, 1e-4f);
    }
}

INSTANTIATE_TYPED_TEST_SUITE_P(SafeLock, MarkedRunningTable, SafeLockTest);

} // namespace MinigameTest
