// The gears labyrinth of the demo's "Puzzles" page, its handle dragged by the mouse through the real shell
// and let go between two path points: when its coast ends it stands on a step, back on its path point after
// a drag of less than half a step, on the next one (the gear there turned by the pass) after more than half.
// The game ended right after the let-go (the window closed, a SIGTERM), the menu's "Puzzles" button back in
// shows the handle on the step the board left running shows.
#include "demo_puzzles.h"

#include "minigames/rotating/gears_labyrinth_minigame.h"

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

using namespace Tovik;
using namespace DemoTest;

// In a namespace of its own because the engine tests' files share unity batches.
namespace LabyrinthLetGo {

// How far the handle is dragged from its start along the first segment (a step of 250 px), and how the
// game goes on after the let-go: played on, or ended and started again.
struct LabyrinthCase {
    const char* name;
    float dragged;
    std::optional<DemoPuzzlesFixture::GameEnd> end;
    // Whether the handle stands on the next path point once at rest (the gear's, its "Pathpoint 2"), else on
    // its start; and the gear's angle then.
    bool onTheNext;
    int gearSetting;
};

void PrintTo(const LabyrinthCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr LabyrinthCase kCases[] = {
    {"LessThanHalfAStepPlayedOn", 80.0f, std::nullopt, false, 0},
    {"MoreThanHalfAStepPlayedOn", 170.0f, std::nullopt, true, 90},
    {"LessThanHalfAStepThenTheWindowClosed", 80.0f, DemoPuzzlesFixture::GameEnd::TheWindowClosed, false, 0},
    {"MoreThanHalfAStepThenTheWindowClosed", 170.0f, DemoPuzzlesFixture::GameEnd::TheWindowClosed, true, 90},
    {"MoreThanHalfAStepThenASignal", 170.0f, DemoPuzzlesFixture::GameEnd::ASignal, true, 90},
};

constexpr int kLabyrinth = 6; // its line on the rotating collection's list

struct DemoLabyrinthTest : DemoPuzzlesFixture, ::testing::WithParamInterface<LabyrinthCase> {
    DemoLabyrinthTest()
        : DemoPuzzlesFixture({0,
                              "Rotating",
                              "RotatingPuzzles",
                              "RotatingScene",
                              {"RotatingFields", "CheckConditions", "LinkedButtons", "RotateTwoParts",
                               "ScrollableParts", "SwitchableFields", "GearsLabyrinth"}})
    {
    }
    std::shared_ptr<CGearsLabyrinthMinigame> Labyrinth() const
    {
        return std::dynamic_pointer_cast<CGearsLabyrinthMinigame>(Game("GearsLabyrinth"));
    }
    // The board's gear (its path point of the same name stands beside it).
    std::shared_ptr<CGearsLabyrinthGear> Gear() const
    {
        std::shared_ptr<CBaseMinigame> game = Game("GearsLabyrinth");
        for (unsigned i = 0; game && i < game->GetChildCount(); ++i)
            if (auto gear = CastByClassDescriptor<CGearsLabyrinthGear>(game->GetChildObject(i)))
                return gear;
        return nullptr;
    }
};

TEST_P(DemoLabyrinthTest, AHandleLetGoBetweenTwoStepsRestsOnAStep)
{
    const LabyrinthCase& test = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_EQ(collection.games[kLabyrinth], "GearsLabyrinth");
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(kLabyrinth));
    auto handle = InGame<CGearsLabyrinthHandle>("GearsLabyrinth", "Handle");
    std::shared_ptr<CGLPathpoint> start = Labyrinth()->m_StartPathpoint1.Lock();
    ASSERT_TRUE(handle && start);
    const vec2 from = handle->GetWorldPosition();
    ASSERT_NEAR(from.x, start->GetWorldPosition().x, 0.5f);
    Drag(int(from.x), int(from.y), int(from.x + test.dragged), int(from.y));
    // Let go between the two path points.
    const float letGo = handle->GetWorldPosition().x - from.x;
    ASSERT_GT(letGo, 1.0f);
    ASSERT_LT(letGo, 249.0f);

    if (test.end) {
        ASSERT_NO_FATAL_FAILURE(EndAndStartAgain(*test.end));
        ASSERT_NO_FATAL_FAILURE(BackIntoTheGameLeft("GearsLabyrinth"));
        handle = InGame<CGearsLabyrinthHandle>("GearsLabyrinth", "Handle");
        ASSERT_TRUE(handle);
    } else {
        Play(CGearsLabyrinthMinigame::kCoastSeconds + 0.2);
    }
    std::shared_ptr<CGearsLabyrinthMinigame> game = Labyrinth();
    std::shared_ptr<CGearsLabyrinthGear> gear = Gear();
    ASSERT_TRUE(game && gear);
    std::shared_ptr<CGLPathpoint> step =
        test.onTheNext ? gear->m_Pathpoint2.Lock() : game->m_StartPathpoint1.Lock();
    ASSERT_TRUE(step);
    EXPECT_TRUE(game->IsRunning());
    EXPECT_FALSE(game->IsFinished());
    EXPECT_NEAR(handle->GetWorldPosition().x, step->GetWorldPosition().x, 0.5f)
        << "the handle is on its step";
    EXPECT_NEAR(handle->GetWorldPosition().y, step->GetWorldPosition().y, 0.5f)
        << "the handle is on its step";
    EXPECT_EQ(game->m_CurrentPathpoint1.Lock(), step);
    EXPECT_EQ(gear->m_GearCurrentSetting, test.gearSetting);
    // It stays there.
    Play(0.5);
    EXPECT_NEAR(handle->GetWorldPosition().x, step->GetWorldPosition().x, 0.5f) << "the handle stays on it";
}

INSTANTIATE_TEST_SUITE_P(OneDrag, DemoLabyrinthTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LabyrinthCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace LabyrinthLetGo
