// The dial safe lock turned through the real input routing by dragging around its centre (and by the
// rotation gesture's reports): each turn snaps to a digit and enters "L"/"R" and the digit on the next
// label, judged by its solution and its distance; five right symbols finish the game through the
// designer's action; "ForceSolve" and "Reset"; saved counters outside their ranges restart the entry.
#include "../kit/minigame_kit.h"

#include "game/game_fixture.h"
#include "input/gesture_records.h"
#include "input/input_event_queue.h"
#include "minigames/dials/dial_safe_lock.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kDial = 164;
const float kDigitAngle = 2.0f * 3.1415927f / 10.0f;

std::string DialGuid(int n)
{
    return Guid(kDial, n);
}

// A dial at (400, 300) with five labels; the combination L3 R7 L2 R0 L5 finishes the game.
// With fonts given, label N shows its symbol in font N (an empty name leaves the label's own); extra fields
// of the dial follow its own.
std::string DialMap(const std::vector<std::string>& solutions = {"L3", "R7", "L2", "R0", "L5"},
                    const std::vector<std::string>& fonts = {}, const std::string& extra = "")
{
    std::string fields = SquareAt(400, 300, 200) + Property("Texture Name", "dial.png") + extra;
    std::string labels;
    for (int i = 1; i <= 5; ++i) {
        fields += Property("Label" + std::to_string(i), DialGuid(30 + i));
        const std::string font = size_t(i) <= fonts.size() ? fonts[size_t(i - 1)] : "";
        labels += Object("Label" + std::to_string(i), "CLabel", DialGuid(30 + i),
                         SquareAt(100 * i, 500, 40) + (font.empty() ? "" : Property("Font Name", font)));
    }
    for (int i = 0; i < 5; ++i)
        fields += Property("Solution" + std::to_string(i + 1), solutions[size_t(i)]);
    const std::string dial =
        Object("Dial", "CNewSafeLockMinigame", DialGuid(20), fields,
               Object("OnSequenceCompleted_finish", "CFinishMinigameAction", DialGuid(21),
                      Property("Target", DialGuid(2))) +
                   EventLogs(kDial, 40,
                             {"OnCorrectSymbolSet", "OnIncorrectSymbolSet", "OnSequenceCompleted",
                              "OnWrongSequenceCompleted", "OnSequenceCorrupted", "OnClickWhenAllSet"}));
    return Map(Object("Board", "CHierarchyRoot", DialGuid(1), "",
                      Object("Game", "CBaseMinigame", DialGuid(2), "",
                             dial + labels + EventLogs(kDial, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class DialSafeLockTest : public MinigameKit {
protected:
    std::shared_ptr<CBaseMinigame> game;
    std::shared_ptr<CNewSafeLockMinigame> dial;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(DialMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CBaseMinigame>("Board.Game");
        dial = Find<CNewSafeLockMinigame>("Board.Game.Dial");
        ASSERT_TRUE(game && dial);
        Start(game);
    }
    // A drag around the dial's centre that raises the digit by digits (a turn towards negative angles, "L")
    // or lowers it for a negative count ("R"), then the snap run out.
    void Turn(float digits)
    {
        const vec2 c = ScreenPositionOf(dial);
        auto at = [&c](float phi, float radius) {
            return vec2{c.x + radius * std::sin(phi), c.y + radius * std::cos(phi)};
        };
        auto low = GameTest::LowLevelInput();
        ASSERT_TRUE(low);
        MoveTo(at(0.0f, 60.0f));
        low->OnMouseButtonDown(at(0.0f, 60.0f), 0, 0);
        Frame();
        MoveTo(at(0.0f, 80.0f), 4); // outwards: the drag starts without turning
        const float total = digits * kDigitAngle;
        const int steps = int(std::ceil(std::fabs(total) / 0.1f));
        for (int i = 1; i <= steps; ++i)
            MoveTo(at(total * float(i) / float(steps), 80.0f), 1);
        low->OnMouseButtonUp(at(total, 80.0f), 0, 0);
        Frame();
        UntilIdle([this] { return !dial->IsSnapping(); });
    }
    // The same by the rotation gesture's reports, in steps of at most a tenth of a radian.
    void Rotate(float digits)
    {
        SRotateGestureEventInfo info;
        info.gestureId = GESTURE_ROTATION;
        dial->RotateStart(&info);
        const float total = -digits * kDigitAngle;
        const int steps = int(std::ceil(std::fabs(total) / 0.1f));
        for (int i = 0; i < steps; ++i) {
            info.angleChange = total / float(steps);
            dial->RotateUpdate(&info);
            Frame();
        }
        dial->RotateEnd(&info);
        UntilIdle([this] { return !dial->IsSnapping(); });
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
    std::string Board() const
    {
        return std::to_string(dial->m_CurrentStep) + "/" + std::to_string(dial->m_EnteredLength) + "/" +
               std::to_string(dial->m_LastSymbol) + (dial->m_SequenceCorrupted ? "x" : "") + " " + Labels();
    }
};

TEST_F(DialSafeLockTest, DraggingTheCombinationAroundTheDialFinishesTheGame)
{
    Turn(3); // L3
    EXPECT_EQ(dial->m_CurrentStep, 3);
    EXPECT_NEAR(dial->GetRotation(), -3 * kDigitAngle, 1e-4f);
    Turn(-6); // R7
    Turn(5);  // L2
    Turn(-2); // R0
    EXPECT_FALSE(game->IsFinished());
    Turn(5); // L5
    EXPECT_EQ(Board(), "5/5/5 L3 R7 L2 R0 L5");
    EXPECT_TRUE(dial->m_IsLocked);
    EXPECT_EQ(Raised("OnCorrectSymbolSet"), 5);
    EXPECT_EQ(Raised("OnSequenceCorrupted"), 0);
    EXPECT_EQ(Raised("OnSequenceCompleted"), 1);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    Turn(2); // locked: nothing turns
    EXPECT_EQ(dial->m_CurrentStep, 5);
    dial->HandleMouseClick(CWidget::kClickLeft, nullptr);
    EXPECT_EQ(Raised("OnClickWhenAllSet"), 1);
}

TEST_F(DialSafeLockTest, TheRotationGestureEntersSymbolsAsTheDragDoes)
{
    Rotate(3);
    Rotate(-6);
    EXPECT_EQ(Board(), "7/2/7 L3 R7   ");
    EXPECT_EQ(Raised("OnCorrectSymbolSet"), 2);
}

TEST_F(DialSafeLockTest, TurnsOfLessThanHalfADigitSnapBackAndTenDigitsEnterTheDigitShown)
{
    Turn(0.4f);
    EXPECT_EQ(Board(), "0/0/0     ");
    EXPECT_NEAR(dial->GetRotation(), 0.0f, 1e-4f);
    Turn(10); // a whole turn left: the digit already shown
    EXPECT_EQ(Board(), "0/1/0x L0    ");
    Turn(-1);
    EXPECT_EQ(Board(), "9/2/9x L0 R9   ");
    Rotate(-10);
    EXPECT_EQ(Board(), "9/3/9x L0 R9 R9  ");
    EXPECT_EQ(Raised("OnSequenceCorrupted"), 1);
}

TEST_F(DialSafeLockTest, AWrongFirstSymbolCorruptsTheSequenceOnceAndFiveSymbolsCompleteItWrong)
{
    Turn(-7); // R3, where L3 is wanted; the distance -7 is not the expected 3
    EXPECT_EQ(Raised("OnSequenceCorrupted"), 1);
    EXPECT_EQ(Raised("OnIncorrectSymbolSet"), 1);
    Turn(-6); // R7: its distance is right
    EXPECT_EQ(Raised("OnCorrectSymbolSet"), 1);
    Turn(5);
    Turn(-2);
    Turn(5);
    EXPECT_EQ(Raised("OnSequenceCorrupted"), 1);
    EXPECT_EQ(Raised("OnWrongSequenceCompleted"), 1);
    EXPECT_EQ(Raised("OnSequenceCompleted"), 0);
    EXPECT_FALSE(game->IsFinished());
    EXPECT_TRUE(dial->m_IsLocked);
}

TEST_F(DialSafeLockTest, ResetTurnsBackTheShorterWayAndStartsTheEntryAgain)
{
    Turn(7);
    ASSERT_EQ(dial->m_EnteredLength, 1);
    dial->Reset();
    Frame();
    EXPECT_LT(dial->GetRotation(), -3.0f); // from -7 digits on through negative angles, 1.885 before 2 pi
    UntilIdle([this] { return !dial->IsResetting(); });
    EXPECT_EQ(dial->GetRotation(), 0.0f);
    EXPECT_EQ(Board(), "0/0/0     ");
    Turn(3);
    dial->Reset();
    Frame();
    EXPECT_GT(dial->GetRotation(), -3 * kDigitAngle); // from digit 3 back through positive angles
    UntilIdle([this] { return !dial->IsResetting(); });
    EXPECT_EQ(dial->GetRotation(), 0.0f);
}

TEST_F(DialSafeLockTest, ASkipFinishesAndForceSolveEntersTheCombination)
{
    Turn(3);
    ExpectSolvedAfterSkip(game, nullptr);
    dial->ForceSolve(); // what the designer's skip actions call
    EXPECT_EQ(Board(), "3/5/5 L3 R7 L2 R0 L5");
    EXPECT_TRUE(dial->IsSolved());
    EXPECT_EQ(Raised("OnSequenceCompleted"), 1);
    // The solve counts from 0, not from the digit last entered: every step is a correct one.
    EXPECT_EQ(Raised("OnCorrectSymbolSet"), 6);
    EXPECT_EQ(Raised("OnIncorrectSymbolSet"), 0);
}

TEST_F(DialSafeLockTest, APausedGameStillTurnsTheDialWhichOnlyReports)
{
    Turn(3);
    game->PauseGame();
    game->StartGame();
    Turn(-6);
    EXPECT_EQ(Board(), "7/2/7 L3 R7   ");
}

TEST_F(DialSafeLockTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Turn(3);
    Turn(-6);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_NEAR(dial->GetRotation(), -7 * kDigitAngle, 1e-4f);
    Turn(5);
    Turn(-2);
    Turn(5);
    EXPECT_TRUE(game->IsFinished());
}

// Saved counters outside their ranges: the entry starts again, the step is taken modulo ten.
struct SSavedCounters {
    int enteredLength;
    int currentStep;
    const char* board;
};

class DialSavedCountersTest : public DialSafeLockTest,
                              public ::testing::WithParamInterface<SSavedCounters> {};

TEST_P(DialSavedCountersTest, AreBroughtIntoRangeOnLoad)
{
    dial->m_EnteredLength = GetParam().enteredLength;
    dial->m_CurrentStep = GetParam().currentStep;
    dial->m_LastSymbol = 4;
    Open(Save(SaveForm::Binary), SaveForm::Binary);
    EXPECT_EQ(Board(), GetParam().board);
    Turn(1);
    EXPECT_GE(dial->m_EnteredLength, 1);
    EXPECT_LE(dial->m_EnteredLength, 5);
}

INSTANTIATE_TEST_SUITE_P(Dial, DialSavedCountersTest,
                         ::testing::Values(SSavedCounters{7, 2, "2/0/0     "},
                                           SSavedCounters{-1, 2, "2/0/0     "},
                                           SSavedCounters{2, 12, "2/2/4     "},
                                           SSavedCounters{2, -4, "6/2/4     "}));

// The combination strings' digits and the distances they expect.
struct SCombination {
    const char* solution;
    int distance;
    const char* forced;
};

class DialCombinationTest : public DialSafeLockTest, public ::testing::WithParamInterface<SCombination> {};

TEST_P(DialCombinationTest, ReadsTheDigitOnlyWhenThereIsOne)
{
    Open(DialMap({GetParam().solution, "R7", "L2", "R0", "L5"}));
    EXPECT_EQ(dial->m_Distances[0], GetParam().distance);
    dial->ForceSolve();
    EXPECT_EQ(Labels().substr(0, Labels().find(' ')), GetParam().forced);
}

INSTANTIATE_TEST_SUITE_P(Dial, DialCombinationTest,
                         ::testing::Values(SCombination{"L3", 3, "L3"}, SCombination{"R0", 0, "R0"},
                                           SCombination{"X7", -3, "R7"}, SCombination{"L", 0, "R7"},
                                           SCombination{"Lx", 0, "L0"}));

TEST(DialSnap, SnapToNearIntegerWithinAThousandth)
{
    EXPECT_EQ(CNewSafeLockMinigame::SnapToNearInteger(2.9995f), 3.0f);
    EXPECT_EQ(CNewSafeLockMinigame::SnapToNearInteger(2.998f), 2.998f);
    EXPECT_EQ(CNewSafeLockMinigame::SnapToNearInteger(-2.9995f), -3.0f);
    EXPECT_EQ(CNewSafeLockMinigame::SnapToNearInteger(-3.0005f), -3.0005f);
    EXPECT_EQ(CNewSafeLockMinigame::SnapToNearInteger(0.0f), 0.0f);
}

// The editor's font build learns from the dial what its labels will show: for each distinct font of the
// labels, the two letters and the digits of the symbols and every left and right text set.
TEST_F(DialSafeLockTest, TheFontUsageGivesTheSymbolsAndTheTextsInEachFontOfTheLabels)
{
    Open(DialMap({"L3", "R7", "L2", "R0", "L5"}, {"Title", "Comment", "Title", "", "Comment"},
                 Property("Left Texts.Text4", "DIAL_LEFT_THREE") +
                     Property("Right Texts.Text8", "DIAL_RIGHT_SEVEN")));
    std::vector<FontUsageRecord> records;
    map->CollectFontUsage(records);
    const std::string unset = Find<CLabel>("Board.Game.Label4")->GetFontName();
    std::vector<FontUsageRecord> expected;
    for (const std::string& font : {std::string("Title"), std::string("Comment"), unset})
        for (const char* text : {"LR0123456789", "DIAL_LEFT_THREE", "DIAL_RIGHT_SEVEN"})
            expected.emplace_back(font, text);
    for (const FontUsageRecord& record : expected)
        EXPECT_EQ(std::count(records.begin(), records.end(), record), 1)
            << record.first << ": " << record.second;
    // With no label resolving, nothing of the symbols is reported.
    Open(DialMap());
    dial->m_Labels = {};
    records.clear();
    dial->CollectFontUsage(records);
    EXPECT_EQ(std::count_if(records.begin(), records.end(),
                            [](const FontUsageRecord& record) { return record.second == "LR0123456789"; }),
              0);
}

} // namespace MinigameTest
