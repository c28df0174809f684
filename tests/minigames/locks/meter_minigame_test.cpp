// The meter minigame played through the real input routing: taps on buttons that call the sliders'
// "SlideLeft" and "SlideRight" move the sliders a step and scroll the meter, each move lasting a second;
// the proper values count only in order and the last one finishes the game; steps during a move change
// nothing; a right move past the meter's end is refused; a left move longer than the meter's step stops at
// step 0; "No Texture Clamp" sets the tiling from the field; a skip plays the remaining scenarios and
// finishes, also without a meter; a save in the middle loads into the same board.
#include "../kit/minigame_kit.h"

#include "gfx/gfx_image_2d.h"
#include "minigames/locks/meter_minigame.h"
#include "scenario/scenario.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kMeter = 65;

std::string MeterButton(const std::string& name, int id, int x, int y, int slider,
                        const std::string& function)
{
    return Object(name, "CButton", Guid(kMeter, id), SquareAt(x, y, 60),
                  Object("OnClick_call", "CCallFunctionAction", Guid(kMeter, id + 1),
                         Property("Object", Guid(kMeter, slider)) + Property("Function", function)));
}

std::string MeterScenario(const std::string& name, int id)
{
    return Object(name, "CScenario", Guid(kMeter, id),
                  Property("Forced scenario time", "0.05") + Property("Force scenario time", "1"));
}

// A meter of 20 steps of 5 (Scroll Position 0 to 100) that wants 10, 5 and 15, with scenarios for the
// first two; slider A (4 steps, 5 meter steps each) and slider B (at step 2 of 3, 7 meter steps each).
std::string MeterMap(bool withMeter = true)
{
    std::string meter =
        withMeter
            ? Object("Meter", "CMeter", Guid(kMeter, 10),
                     SquareAt(500, 100) + Property("Texture Name", "strip.png") +
                         Property("Number of Steps", "20") + Property("Proper Steps Values", "10|5|15") +
                         Property("Proper Steps Scenarios", Guid(kMeter, 30) + "|" + Guid(kMeter, 31)))
            : "";
    auto slider = [](const std::string& name, int id, int y, int steps, int meterSteps, int current) {
        return Object(name, "CMeterSlider", Guid(kMeter, id),
                      SquareAt(300, y, 40) + Property("Number of Steps", std::to_string(steps)) +
                          Property("Connected Meter", Guid(kMeter, 10)) +
                          Property("Connected Meter Steps", std::to_string(meterSteps)) +
                          Property("Current Step", std::to_string(current)));
    };
    return Map(
        Object("Board", "CHierarchyRoot", Guid(kMeter, 1), "",
               Object("Game", "CMeterMinigame", Guid(kMeter, 2), "",
                      meter + slider("A", 11, 300, 4, 5, 0) + slider("B", 12, 450, 3, 7, 2) +
                          MeterButton("ALeft", 40, 100, 300, 11, "SlideLeft") +
                          MeterButton("ARight", 42, 900, 300, 11, "SlideRight") +
                          MeterButton("BLeft", 44, 100, 450, 12, "SlideLeft") +
                          MeterButton("BRight", 46, 900, 450, 12, "SlideRight") + MeterScenario("First", 30) +
                          MeterScenario("Second", 31) + EventLogs(kMeter, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class MeterTest : public MinigameKit {
protected:
    std::shared_ptr<CMeterMinigame> game;
    std::shared_ptr<CMeter> meter;
    std::shared_ptr<CMeterSlider> a, b;

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CMeterMinigame>("Board.Game");
        meter = Find<CMeter>("Board.Game.Meter");
        a = Find<CMeterSlider>("Board.Game.A");
        b = Find<CMeterSlider>("Board.Game.B");
        ASSERT_TRUE(game && a && b);
        Start(game);
    }
    void Press(const std::string& button) { Tap(Find<CHierarchyObject2D>("Board.Game." + button)); }
    // A press and the second its move takes.
    void Step(const std::string& button)
    {
        Press(button);
        UntilIdle(
            [this] { return !(meter->m_ToScroll > 0.0f) && !a->HasActiveFlight() && !b->HasActiveFlight(); });
    }
    bool Playing(const std::string& scenario)
    {
        return Find<CScenario>("Board.Game." + scenario)->IsPlaying();
    }
    // "10 2 1 0": the meter's step and last proper index, then the sliders' steps.
    std::string Board() const
    {
        return std::to_string(meter->m_CurrentStep) + " " + std::to_string(meter->m_ToLastProperStep) + " " +
               std::to_string(a->m_CurrentStep) + " " + std::to_string(b->m_CurrentStep);
    }
};

TEST_F(MeterTest, TheProperValuesReachedInTurnFinishTheGame)
{
    Open(MeterMap());
    ASSERT_EQ(meter->GetStepSize(), 5.0f);
    const float ax = a->GetPosition().x;
    Step("ARight");
    EXPECT_EQ(Board(), "5 -1 1 2");
    EXPECT_FLOAT_EQ(meter->m_ScrollPosition, 25.0f);
    EXPECT_FLOAT_EQ(meter->GetTextureRect().left, 0.25f);
    EXPECT_FLOAT_EQ(a->GetPosition().x, ax + 20.0f);
    Step("ARight");
    EXPECT_EQ(Board(), "10 0 2 2");
    EXPECT_TRUE(Playing("First"));
    Step("ALeft");
    EXPECT_EQ(Board(), "5 1 1 2");
    EXPECT_TRUE(Playing("Second"));
    Step("ARight");
    EXPECT_FALSE(game->IsFinished());
    Step("ARight"); // 15: the last value, which has no scenario
    EXPECT_EQ(Board(), "15 2 3 2");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(MeterTest, StepsDuringAMoveAndPastTheEndChangeNothing)
{
    Open(MeterMap());
    Press("ARight");
    Press("BRight"); // the meter still moves
    Press("ARight"); // the slider still flies
    UntilIdle([this] { return !(meter->m_ToScroll > 0.0f) && !a->HasActiveFlight(); });
    EXPECT_EQ(Board(), "5 -1 1 2");
    meter->m_CurrentStep = 18; // near the end: 18 + 7 passes 20
    const float bx = b->GetPosition().x;
    Step("BRight");
    EXPECT_EQ(Board(), "18 -1 1 2");
    EXPECT_EQ(b->GetPosition().x, bx);
}

TEST_F(MeterTest, ALeftMoveLongerThanTheMetersStepStopsAtStepZero)
{
    Open(MeterMap());
    Step("ARight"); // meter at 5
    Step("BLeft");  // 7 steps left of 5
    EXPECT_EQ(Board(), "0 -1 1 1");
    EXPECT_FLOAT_EQ(meter->m_ScrollPosition, 0.0f);
    Step("BLeft"); // nothing below 0: refused, the slider stays
    EXPECT_EQ(Board(), "0 -1 1 1");
}

TEST_F(MeterTest, NoTextureClampSetsTheTilingFromTheField)
{
    Open(MeterMap());
    ASSERT_TRUE(meter->GetImage());
    const auto field = CMeter::GetStaticClass()->FindField("No Texture Clamp");
    for (bool tiled : {true, false}) {
        meter->m_NoTextureClamp = tiled;
        meter->OnPropertyChanged(field);
        EXPECT_EQ(meter->GetImage()->GetWrap(), tiled);
    }
}

TEST_F(MeterTest, ASkipPlaysTheRemainingScenariosAndFinishes)
{
    Open(MeterMap());
    Step("ARight");
    Step("ARight"); // the first value reached
    ExpectSolvedAfterSkip(game, [this] { return Board() == "10 0 2 2"; });
    EXPECT_TRUE(Playing("Second"));
}

TEST_F(MeterTest, ASkipFinishesAGameWithoutAMeter)
{
    Open(MeterMap(false));
    EXPECT_FALSE(game->GetMeter());
    ExpectSolvedAfterSkip(game, nullptr);
}

TEST_F(MeterTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Open(MeterMap());
    Step("ARight");
    Step("ARight");
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_NEAR(meter->GetTextureRect().left, 0.5f, 1e-4);
    Step("ALeft");
    Step("ARight");
    Step("ARight");
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
