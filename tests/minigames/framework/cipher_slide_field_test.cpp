// The slide cipher field played through the real input routing: a tap above the middle symbol's centre
// slides the strip down a symbol, below it up a symbol; slide commands of several steps, refused while a
// slide runs; the solution events; the flight finish; counts and saved indices outside their ranges from a
// loaded map; a save in the middle of a cipher.
#include "../kit/minigame_kit.h"

#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/cipher_slide_field.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kReel = 191;

// A reel of 200 x 200 centred on (400, 300): the middle symbol spans y 250..300, its centre line at 275.
std::string ReelMap(const std::string& extra = "", int count = 10)
{
    std::string fields = SquareAt(400, 300, 200) + Property("Symbol count", std::to_string(count)) +
                         Property("Switch time", "0.3") + Property("Solution position", "3");
    for (int n = 1; n <= 12; ++n)
        fields += Property("Texture " + std::to_string(n), "sym" + std::to_string(n - 1) + ".png");
    const std::string reel =
        Object("Reel", "CCipherSlideField", Guid(kReel, 20), fields + extra,
               EventLogs(kReel, 40, {"OnCorrectSymbolSet", "OnWrongSymbolSet", "OnSlideUp", "OnSlideDown"}));
    return Map(Object("Board", "CHierarchyRoot", Guid(kReel, 1), "",
                      Object("Game", "CBaseMinigame", Guid(kReel, 2), "",
                             reel + EventLogs(kReel, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class CipherSlideFieldTest : public MinigameKit {
protected:
    std::shared_ptr<CBaseMinigame> game;
    std::shared_ptr<CCipherSlideField> reel;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(ReelMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CBaseMinigame>("Board.Game");
        reel = Find<CCipherSlideField>("Board.Game.Reel");
        ASSERT_TRUE(game && reel);
        Start(game);
        EventLog().clear();
    }
    void Settle()
    {
        UntilIdle([this] { return !reel->IsSliding(); });
    }
    void TapAbove() { Tap(vec2{400.0f, 260.0f}); }
    void TapBelow() { Tap(vec2{400.0f, 320.0f}); }
    std::string Shown() const
    {
        std::string text;
        for (int k = 0; k < 3; ++k) {
            const std::shared_ptr<IGfxImage2D>& image = reel->GetSymbolImage(k);
            text += (k ? " " : "") + (image ? image->GetTextureName() : std::string("-"));
        }
        return text;
    }
};

TEST_F(CipherSlideFieldTest, ATapAboveTheCentreLineSlidesDownAndOneBelowSlidesUp)
{
    EXPECT_FLOAT_EQ(reel->GetSplitLine(), 275.0f);
    TapAbove();
    EXPECT_EQ(reel->GetSlideState(), CCipherSlideField::kSlidingDown);
    Settle();
    EXPECT_EQ(reel->m_Current, 9);
    EXPECT_EQ(reel->m_Target, 9);
    EXPECT_EQ(Shown(), "sym8.png sym9.png sym0.png");
    EXPECT_FLOAT_EQ(reel->GetPosition().y, 300.0f);
    TapBelow();
    Settle();
    TapBelow();
    Settle();
    EXPECT_EQ(reel->m_Current, 1);
    EXPECT_EQ(Shown(), "sym0.png sym1.png sym2.png");
    EXPECT_FLOAT_EQ(reel->GetPosition().y, 300.0f);
    EXPECT_EQ(Raised("OnSlideDown"), 1);
    EXPECT_EQ(Raised("OnSlideUp"), 2);
}

// A finished game takes no input on the pieces of its board: a tap on the reel, which slides it while the
// game runs, lands on nothing once the game is finished, and the reel keeps the symbol the finish left.
TEST_F(CipherSlideFieldTest, AFinishedGamesReelTakesNoTap)
{
    TapAbove();
    Settle();
    ASSERT_EQ(reel->m_Current, 9);
    game->SkipGame();
    ASSERT_TRUE(game->IsFinished());
    for (int i = 0; i < 3; ++i) {
        TapAbove();
        TapBelow();
    }
    Frames(30);
    EXPECT_EQ(reel->GetSlideState(), CCipherSlideField::kIdle);
    EXPECT_EQ(reel->m_Current, 9);
    EXPECT_EQ(Raised("OnSlideDown"), 1);
    EXPECT_EQ(Raised("OnSlideUp"), 0);
}

TEST_F(CipherSlideFieldTest, APointerOnTheCentreLineCountsAsAbove)
{
    Tap(vec2{400.0f, 275.0f});
    EXPECT_EQ(reel->GetSlideState(), CCipherSlideField::kSlidingDown);
}

TEST_F(CipherSlideFieldTest, SlidesOfSeveralStepsTakeTheSwitchTimeAndAreRefusedWhileMoving)
{
    struct Case {
        bool up;
        int steps;
        int from;
        int to;
    };
    for (const Case& c :
         {Case{false, 3, 2, 9}, Case{true, 4, 8, 2}, Case{true, 1, 9, 0}, Case{false, 12, 5, 3}}) {
        SCOPED_TRACE(std::to_string(c.steps) + (c.up ? " up" : " down"));
        reel->m_Current = reel->m_Target = c.from;
        c.up ? reel->SlideUpBy(c.steps) : reel->SlideDownBy(c.steps);
        ASSERT_TRUE(reel->IsSliding());
        // Refused while the slide runs: the target stays.
        const int target = reel->m_Target;
        reel->SlideUpBy(1);
        reel->SlideDownBy(2);
        EXPECT_EQ(reel->m_Target, target);
        EXPECT_EQ(target, c.to);
        int frames = 0;
        while (reel->IsSliding() && frames < 100) {
            Frame(0.01f);
            ++frames;
        }
        EXPECT_EQ(reel->m_Current, c.to);
        // n steps of "Switch time" / n each; a strip that wraps round walks only to its landing symbol.
        if (c.steps < 10) {
            EXPECT_NEAR(float(frames) * 0.01f, 0.3f, 0.01f * float(c.steps + 1));
        }
    }
    // No steps, no slide.
    reel->SlideUpBy(0);
    EXPECT_FALSE(reel->IsSliding());
}

TEST_F(CipherSlideFieldTest, OnlyComingToRestOnASolutionReportsIt)
{
    reel->m_Current = reel->m_Target = 1;
    reel->SlideUpBy(4); // passes 3 on its way to 5
    Settle();
    EXPECT_EQ(Raised("OnCorrectSymbolSet"), 0);
    reel->SlideDownBy(2);
    Settle();
    EXPECT_EQ(Raised("OnCorrectSymbolSet"), 1);
    EXPECT_TRUE(reel->IsAtSolution());
    // A tap that moves the strip off its solution is a wrong symbol, before the slide starts.
    TapBelow();
    EXPECT_EQ(RaisedEvents().back(), "OnSlideUp");
    EXPECT_EQ(Raised("OnWrongSymbolSet"), 1);
    Settle();
    // A second solution counts as well; -1 names none.
    reel->m_SolutionPosition2 = 4;
    EXPECT_TRUE(reel->IsAtSolution());
    reel->m_SolutionPosition2 = -1;
    EXPECT_FALSE(reel->IsAtSolution());
}

TEST_F(CipherSlideFieldTest, SolveShowsTheSolutionAndAFlightFinishLandsARunningSlide)
{
    // The middle symbol's image drawn this far below the reel's top edge.
    const auto middleAt = [this] {
        return TransformPoint(reel->GetSymbolImage(1)->GetMatrix(), {0.0f, 0.0f}).y;
    };
    ASSERT_TRUE(reel->GetSymbolImage(1));
    EXPECT_FLOAT_EQ(middleAt(), 50.0f);
    reel->SlideUpBy(5);
    Frame();
    // The slide shifts the drawn strip up; the reel itself stays where it rests.
    EXPECT_LT(middleAt(), 50.0f);
    EXPECT_GT(middleAt(), 0.0f);
    EXPECT_FLOAT_EQ(reel->GetPosition().y, 300.0f);
    reel->FinishFlight();
    EXPECT_FALSE(reel->IsSliding());
    EXPECT_EQ(reel->m_Current, 5);
    EXPECT_FLOAT_EQ(reel->GetPosition().y, 300.0f);
    EXPECT_FLOAT_EQ(middleAt(), 50.0f);
    reel->m_Target = 7; // "target" apart from "current": every slide is refused
    reel->Solve();
    EXPECT_EQ(reel->m_Current, 3);
    EXPECT_EQ(Raised("OnCorrectSymbolSet"), 1);
    reel->SlideUpBy(1);
    EXPECT_FALSE(reel->IsSliding());
}

TEST_F(CipherSlideFieldTest, GoingToTheInitialPositionTakesThePlainDistance)
{
    reel->m_Current = reel->m_Target = 9;
    reel->GoToInitialPosition();
    EXPECT_EQ(reel->GetSlideState(), CCipherSlideField::kSlidingDown);
    EXPECT_EQ(reel->m_Target, 0);
    EXPECT_EQ(Raised("OnSlideDown"), 1);
    Settle();
    EXPECT_EQ(reel->m_Current, 0);
}

TEST_F(CipherSlideFieldTest, CountsOutsideOneToTwelveFromAMapAreKeptWithinThem)
{
    for (auto [count, kept] : {std::pair{0, 1}, std::pair{-3, 1}, std::pair{13, 12}, std::pair{12, 12}}) {
        SCOPED_TRACE(count);
        Open(ReelMap(Property("Initial position", "14"), count));
        EXPECT_EQ(reel->m_SymbolCount, kept);
        EXPECT_GE(reel->m_Current, 0);
        EXPECT_LT(reel->m_Current, kept);
        // Slides wrap and end.
        reel->SlideDownBy(3);
        Settle();
        reel->SlideUpBy(25);
        Settle();
        EXPECT_LT(reel->m_Current, kept);
    }
}

TEST_F(CipherSlideFieldTest, SavedIndicesOutsideTheStripAreWrappedOntoIt)
{
    Open(ReelMap(Property("loaded_from_save", "1") + Property("current", "-4") + Property("target", "16")));
    EXPECT_EQ(reel->m_Current, 6);
    EXPECT_EQ(reel->m_Target, 6);
    EXPECT_EQ(Shown(), "sym5.png sym6.png sym7.png");
}

TEST_F(CipherSlideFieldTest, ASaveInTheMiddleKeepsTheStrip)
{
    TapAbove();
    Settle();
    TapAbove();
    Settle();
    ExpectBoardSurvivesSaveAndLoad([this] { return std::to_string(reel->m_Current) + " " + Shown(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    TapBelow();
    Settle();
    EXPECT_EQ(reel->m_Current, 9);
}

} // namespace MinigameTest
