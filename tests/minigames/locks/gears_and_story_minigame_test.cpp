// The gears and story minigame played through the real input routing: a tap on an active gear turns it
// and the gears connected to it, each once (also in a ring, and in a ring of gears that never count as
// turning), and every turned gear rolls its story part on by a picture; a gear button takes its gear out of
// the train; every story part on its correct picture finishes the game; a skip shows the correct pictures
// and finishes; a save in the middle loads into the same board.
#include "../kit/minigame_kit.h"

#include "minigames/locks/gears_and_story_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kGears = 68;

std::string StoryPart(const std::string& name, int id, int x, int start, int correct)
{
    std::string pictures;
    for (int i = 0; i < 4; ++i)
        pictures += Property("Texture " + std::to_string(i), name + "_" + std::to_string(i) + ".png");
    return Object(name, "CStoryPartGAS", Guid(kGears, id),
                  SquareAt(x, 150, 120) + Property("Start texture number", std::to_string(start)) +
                      Property("Correct texture number", std::to_string(correct)) + pictures);
}

std::string StoryGear(const std::string& name, int id, int x, const std::string& angle,
                      const std::string& gears, int story)
{
    std::string properties = SquareAt(x, 400, 100) + Property("Active Texture", "gear.png") +
                             Property("Not Active Texture", "gear_off.png") +
                             Property("Rotation angle", angle) + Property("Connected Gears", gears);
    if (story)
        properties += Property("Connected Story Part", Guid(kGears, story));
    return Object(name, "CGearGAS", Guid(kGears, id), properties);
}

// Story parts S1 (wants 1) and S2 (wants 2), and S3 whose start number 7 loads as 0 (it wants 0); gears A
// (rolls S1) and B (rolls S2) connected to each other; button XA takes gear A out; gears Y and Z of angle 0
// connected to each other.
std::string GearsMap()
{
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kGears, 1), "",
        Object("Game", "CGearsAndStoryMinigame", Guid(kGears, 2), "",
               StoryPart("S1", 10, 200, 0, 1) + StoryPart("S2", 11, 400, 0, 2) +
                   StoryPart("S3", 12, 600, 7, 0) + StoryGear("A", 20, 200, "120", Guid(kGears, 21), 10) +
                   StoryGear("B", 21, 400, "120", Guid(kGears, 20), 11) +
                   StoryGear("Y", 22, 600, "0", Guid(kGears, 23), 0) +
                   StoryGear("Z", 23, 800, "0", Guid(kGears, 22), 0) +
                   Object("XA", "CGearButtonGAS", Guid(kGears, 30),
                          SquareAt(200, 650, 80) + Property("Connected Gear", Guid(kGears, 20))) +
                   EventLogs(kGears, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class GearsAndStoryTest : public MinigameKit {
protected:
    std::shared_ptr<CGearsAndStoryMinigame> game;
    std::shared_ptr<CGearGAS> a, b, y, z;
    std::shared_ptr<CStoryPartGAS> s1, s2, s3;

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CGearsAndStoryMinigame>("Board.Game");
        a = Find<CGearGAS>("Board.Game.A");
        b = Find<CGearGAS>("Board.Game.B");
        y = Find<CGearGAS>("Board.Game.Y");
        z = Find<CGearGAS>("Board.Game.Z");
        s1 = Find<CStoryPartGAS>("Board.Game.S1");
        s2 = Find<CStoryPartGAS>("Board.Game.S2");
        s3 = Find<CStoryPartGAS>("Board.Game.S3");
        ASSERT_TRUE(game && a && b && z && s1 && s2 && s3);
        Start(game);
    }
    void TapAndSettle(const std::shared_ptr<CHierarchyObject2D>& object)
    {
        Tap(object);
        UntilIdle(
            [this] { return !a->IsTurning() && !b->IsTurning() && !s1->IsRolling() && !s2->IsRolling(); });
    }
    // "10 11": the story parts' pictures, then whether gears A and B are active.
    std::string Board() const
    {
        return std::to_string(s1->m_StartTextureNumber) + std::to_string(s2->m_StartTextureNumber) + " " +
               (a->m_ActiveState ? "1" : "0") + (b->m_ActiveState ? "1" : "0");
    }
};

TEST_F(GearsAndStoryTest, TurnsThatRollEveryPartToItsPictureFinishTheGame)
{
    Open(GearsMap());
    EXPECT_EQ(s3->m_StartTextureNumber, 0); // 7 loads as 0
    TapAndSettle(a);                        // A and B turn once each, though they list each other
    EXPECT_EQ(Board(), "11 11");
    EXPECT_NEAR(a->GetRotation(), 2.0943952f, 1e-3);
    EXPECT_NEAR(b->GetRotation(), 2.0943952f, 1e-3);
    TapAndSettle(Find<CHierarchyObject2D>("Board.Game.XA"));
    EXPECT_EQ(Board(), "11 01");
    EXPECT_EQ(a->GetTextureName(), "gear_off.png");
    TapAndSettle(a); // inactive: nothing
    EXPECT_EQ(Board(), "11 01");
    EXPECT_FALSE(game->IsFinished());
    TapAndSettle(b); // B alone: A is out of the train
    EXPECT_EQ(Board(), "12 01");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(GearsAndStoryTest, ARingOfGearsThatNeverCountAsTurningEndsAtOnce)
{
    Open(GearsMap());
    Tap(z);
    EXPECT_FALSE(z->IsTurning());
    EXPECT_FALSE(y->IsTurning());
    EXPECT_EQ(Board(), "00 11");
}

TEST_F(GearsAndStoryTest, AGearButtonClickedTwiceLeavesEveryGearActive)
{
    Open(GearsMap());
    TapAndSettle(Find<CHierarchyObject2D>("Board.Game.XA"));
    TapAndSettle(Find<CHierarchyObject2D>("Board.Game.XA"));
    EXPECT_EQ(Board(), "00 11");
    EXPECT_EQ(a->GetTextureName(), "gear.png");
}

TEST_F(GearsAndStoryTest, ASkipShowsTheCorrectPicturesAndFinishes)
{
    Open(GearsMap());
    Tap(a); // parts still rolling
    ExpectSolvedAfterSkip(game, [this] { return Board() == "12 11"; });
    EXPECT_FALSE(s1->IsRolling());
}

TEST_F(GearsAndStoryTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Open(GearsMap());
    TapAndSettle(a);
    TapAndSettle(Find<CHierarchyObject2D>("Board.Game.XA"));
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    TapAndSettle(b);
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
