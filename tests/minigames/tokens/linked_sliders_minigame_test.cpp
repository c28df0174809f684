// The linked sliders minigame played through the real input routing: a drag moves the dragged slider along
// its track and its linked sliders the same distance along theirs (reverse links the other way, clamped at
// the ends), a drop with every slider at its correct point finishes, a skip puts them all there, a save in
// the middle keeps the positions, and a pause while a slider is held lets it go.
#include "../kit/marked_running_table.h"

#include "game/game_fixture.h"
#include "input/input_event_queue.h"
#include "minigames/tokens/linked_sliders_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kSliders = 91;

std::string SliderGuid(int n)
{
    return Guid(kSliders, n);
}

std::string SliderOn(const std::string& name, int id, int x, int top, int bottom, const std::string& start,
                     const std::string& correct)
{
    return Object(name, "CLinkedSlider", SliderGuid(id),
                  SquareAt(x, top, 40) + Property("Texture Name", "slider.png") +
                      Property("Top Position", std::to_string(x) + ":" + std::to_string(top)) +
                      Property("Bottom Position", std::to_string(x) + ":" + std::to_string(bottom)) +
                      Property("Start Percentage", start) + Property("Correct Percentage", correct) +
                      Property("Tolerance in pixels", "10"));
}

// S1 carries S2 the same way and S3 the other way; S2 must then come back up a quarter of its track.
std::string SlidersMap()
{
    return Map(Object("Board", "CHierarchyRoot", SliderGuid(1), "",
                      Object("Game", "CLinkedSlidersMinigame", SliderGuid(2), "",
                             SliderOn("S1", 10, 100, 200, 500, "0", "1") +
                                 SliderOn("S2", 11, 300, 200, 500, "0.5", "0.75") +
                                 SliderOn("S3", 12, 500, 200, 400, "1", "0") +
                                 EventLogs(kSliders, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class LinkedSlidersTest : public MinigameKit {
protected:
    std::shared_ptr<CLinkedSlidersMinigame> game;
    std::shared_ptr<CLinkedSlider> s1, s2, s3;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(SlidersMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        ASSERT_NO_FATAL_FAILURE(FindBoard());
        Start(game);
    }
    void FindBoard()
    {
        game = Find<CLinkedSlidersMinigame>("Board.Game");
        s1 = Find<CLinkedSlider>("Board.Game.S1");
        s2 = Find<CLinkedSlider>("Board.Game.S2");
        s3 = Find<CLinkedSlider>("Board.Game.S3");
        ASSERT_TRUE(game && s1 && s2 && s3);
        if (s1->m_LinkedSliders.empty()) {
            s1->m_LinkedSliders.emplace_back(s2);
            s1->m_ReverseLinkedSliders.emplace_back(s3);
        }
    }
    // The marked-running table's row: S1 down to its end, then S2 back up a quarter of its track.
    std::string MarkedRunningMap() { return MarkedRunning(SlidersMap(), "CLinkedSlidersMinigame"); }
    void SolveByHand()
    {
        DragDown(s1, 400.0f);
        DragDown(s2, -83.0f);
    }
    // The sliders' heights on their tracks: "200 350 400".
    std::string Board() const
    {
        std::string board;
        for (const auto& slider : {s1, s2, s3})
            board += (board.empty() ? "" : " ") + std::to_string(int(std::lround(slider->GetPosition().y)));
        return board;
    }
    void DragDown(const std::shared_ptr<CLinkedSlider>& slider, float by)
    {
        const vec2 at = ScreenPositionOf(slider);
        Drag(at, vec2{at.x, at.y + by});
    }
};

TEST_F(LinkedSlidersTest, ADragCarriesTheLinkedSlidersAndTheWinningDropFinishes)
{
    EXPECT_EQ(Board(), "200 350 400");
    DragDown(s1, 400.0f); // beyond the bottom: S1 stops there, S2 and S3 clamp at their ends
    EXPECT_EQ(Board(), "500 500 200");
    EXPECT_FALSE(game->IsFinished());
    DragDown(s2, -83.0f); // S2 has no links: S1 and S3 stay
    EXPECT_NEAR(s2->GetPosition().y, 425.0f, 10.0f);
    EXPECT_TRUE(s2->IsInCorrectPosition());
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(LinkedSlidersTest, ASkipPutsEverySliderAtItsCorrectPointAndFinishes)
{
    DragDown(s1, 100.0f);
    ExpectSolvedAfterSkip(game, [this] { return Board() == "500 425 200"; });
}

TEST_F(LinkedSlidersTest, ASaveInTheMiddleKeepsTheSlidersWhereTheyStand)
{
    DragDown(s1, 400.0f);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_TRUE(game->m_LoadedFromSave);
    DragDown(s2, -83.0f);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(LinkedSlidersTest, APauseWhileASliderIsHeldLetsItGoSoAnotherCanBePickedUpAfterTheResume)
{
    auto low = GameTest::LowLevelInput();
    ASSERT_TRUE(low);
    const vec2 at = ScreenPositionOf(s1);
    MoveTo(at);
    low->OnMouseButtonDown(at, 0, 0);
    Frame();
    MoveTo(vec2{at.x, at.y + 100.0f});
    ASSERT_TRUE(s1->IsHeld());
    EXPECT_FALSE(game->IsPickUpFree());
    game->PauseGame();
    low->OnMouseButtonUp(vec2{at.x, at.y + 100.0f}, 0, 0);
    Frame();
    EXPECT_FALSE(s1->IsHeld());
    EXPECT_TRUE(game->IsPickUpFree());
    game->StartGame();
    const std::string before = Board();
    DragDown(s2, 50.0f);
    EXPECT_NE(Board(), before); // S2 is taken up and moves
}

TEST_F(LinkedSlidersTest, ResetSlidersPutsThemBackAtTheirStartWithoutFinishing)
{
    DragDown(s1, 400.0f);
    s2->MoveToCorrect();
    game->ResetSliders();
    EXPECT_EQ(Board(), "200 350 400");
    EXPECT_FALSE(game->IsFinished());
}

INSTANTIATE_TYPED_TEST_SUITE_P(LinkedSliders, MarkedRunningTable, LinkedSlidersTest);

} // namespace MinigameTest
