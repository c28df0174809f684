// The small game of the game maker's guide (tests/engine/guide_game), written from the guide alone, played
// through the real shell on SDL's offscreen driver by clicks, from its XML maps and from the packs the pack
// tool makes: the menu's Start, a rope picked up into the bar, the stage minigame's two chimes struck in
// their order, the Sokoban crate pushed onto its mark, then a quit and a second start whose Start goes on
// in the yard as it was left, and a start ended by the menu's Quit button that loses nothing. The whole play
// logs no warning.
#include "core/zull.h"
#include "game/items/inventory.h"
#include "game/items/item.h"
#include "game/scene/active_element.h"
#include "hierarchy/hierarchy.h"
#include "platform/d3d9/d3d9.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "reflection/cast.h"
#include "support/log_counter.h"
#include "support/offscreen_video.h"
#include "support/test_game_services.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace GuideGameTest {

using namespace Tovik;

// The packs and the copy of the source folders the build makes beside the test programs.
std::string GameFolder(const std::string& form)
{
    return GetExecutableDirectory() + "/guide_game/" + form;
}

class GuideGameTest : public ::testing::TestWithParam<const char*>, public TovikTest::DemoPlayer {
protected:
    TovikTest::TempDir userData;
    TovikTest::ScopedEnvironmentVariable dataHome{"XDG_DATA_HOME", std::string(userData.Path())};
    TovikTest::OffscreenVideo video;
    TovikTest::LogLineCapture warnings;

    void SetUp() override
    {
        D3D9::ResetControls();
        if (!D3D9::IsGlAvailable())
            GTEST_SKIP() << "no OpenGL 3.3 core context on this machine";
        // The build lays the fonts, from Debian's fonts-dejavu-core, into the game's root folder.
        UseGameFolder(GameFolder(GetParam()), "");
        ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    }
    void TearDown() override { Close(); }
    void LaunchToTheMenu()
    {
        Make();
        ASSERT_NO_FATAL_FAILURE(Launch());
        Play(1.5);
        ASSERT_EQ(CurrentNode(), "MainMenu");
    }
    void ClickAndWait(int x, int y, double seconds = 1.5)
    {
        Click(x, y);
        Play(seconds);
    }
    template <class T> std::shared_ptr<T> InYard(const std::string& path) const
    {
        std::shared_ptr<CHierarchy> map = Project()->GetActiveMap();
        return map ? CastByClassDescriptor<T>(map->FindObjectByPath("YardScene.Yard." + path)) : nullptr;
    }
    void ExpectTheYardAsLeft()
    {
        ASSERT_EQ(CurrentNode(), "Yard");
        auto bell = InYard<CActiveElement>("Bell");
        auto lantern = InYard<CActiveElement>("Lantern");
        auto rope = InYard<CItem>("Items.RopeItem");
        ASSERT_TRUE(bell && lantern && rope);
        EXPECT_EQ(bell->GetCurrentState(), "Rung");
        EXPECT_TRUE(lantern->IsVisible());
        EXPECT_EQ(rope->GetObjectState(), CItem::kStateInInventory);
        EXPECT_FALSE(InYard<CActiveElement>("RopeOnTheGround")->IsVisible());
    }
};

TEST_P(GuideGameTest, PlaysByClicksAndGoesOnWhereItWasLeftAfterARestart)
{
    ClickAndWait(512, 380); // Start
    ASSERT_EQ(CurrentNode(), "Yard");
    ClickAndWait(230, 614, 0.6); // the rope on the ground, shown in the new-item window
    EXPECT_FALSE(InYard<CActiveElement>("RopeOnTheGround")->IsVisible());
    ClickAndWait(512, 300, 2.0); // which a click sends into the bar
    ASSERT_EQ(InYard<CItem>("Items.RopeItem")->GetObjectState(), CItem::kStateInInventory);

    ClickAndWait(512, 400); // the tower door: the chimes start on the way in
    ASSERT_EQ(CurrentNode(), "Chimes");
    ClickAndWait(694, 380, 0.5); // the high chime first: its stage has not begun
    EXPECT_EQ(CurrentNode(), "Chimes");
    ClickAndWait(330, 380, 0.5); // the low chime
    ClickAndWait(694, 380, 2.0); // now the high one
    ASSERT_EQ(CurrentNode(), "Yard");
    EXPECT_EQ(InYard<CActiveElement>("Bell")->GetCurrentState(), "Rung");

    ClickAndWait(820, 460); // the shed door: the crates start on the way in
    ASSERT_EQ(CurrentNode(), "Crates");
    ClickAndWait(432, 464); // the crate beside the porter, pushed a cell to the right
    EXPECT_EQ(CurrentNode(), "Crates");
    ClickAndWait(512, 464, 3.0); // and once more, onto its mark
    ASSERT_NO_FATAL_FAILURE(ExpectTheYardAsLeft());

    // Closing the window saves; the next start's Start goes on in the yard as it was.
    ASSERT_NO_FATAL_FAILURE(CloseTheWindow());
    ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    ClickAndWait(512, 380);
    ASSERT_NO_FATAL_FAILURE(ExpectTheYardAsLeft());

    // The window closed once more saves again; the menu's Quit ends the next start, and what was saved stays.
    ASSERT_NO_FATAL_FAILURE(CloseTheWindow());
    ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    Click(512, 500); // Quit
    ASSERT_TRUE(PlayUntilTheLoopEnds()) << "the Quit button ends the game";
    Close();
    ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    ClickAndWait(512, 380);
    ASSERT_NO_FATAL_FAILURE(ExpectTheYardAsLeft());
    EXPECT_TRUE(warnings.lines().empty()) << warnings.lines().front();
}

// A place of the story left for another, with nothing done there, and the game killed (the player's files
// left as they are on disk): the switch saved where the player arrived, and the next start's Start goes on
// there.
TEST_P(GuideGameTest, APlaceLeftIsSavedWhereThePlayerArrivesAndAKillLosesNoStep)
{
    ClickAndWait(512, 380); // Start
    ASSERT_EQ(CurrentNode(), "Yard");
    ClickAndWait(512, 400); // the tower door
    ASSERT_EQ(CurrentNode(), "Chimes");

    TovikTest::KeepFolderThrough(userData.Path(), [this] { Close(); });
    ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    ClickAndWait(512, 380);
    EXPECT_EQ(CurrentNode(), "Chimes");
}

INSTANTIATE_TEST_SUITE_P(BothMapForms, GuideGameTest, ::testing::Values("xml", "bin"));

} // namespace GuideGameTest
