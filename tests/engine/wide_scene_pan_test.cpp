// A place twice the screen's width, written as the guide writes one (tests/data/engine/widescene), played
// through the real shell on SDL's offscreen driver: the screen shows its left end at its own scale, a drag of
// the place pans the view up to its right end and no further, and the lighthouse standing there then takes
// its click, which plays a movie cutscene written as the guide writes one: its movie shows while it plays,
// its end ends the cutscene, and the view stays at the right end throughout. The same place with "Allow
// deformation" 1 is squeezed whole into the window (which the map's load warns of), and a drag moves nothing.
#include "game/scene/active_element.h"
#include "hierarchy/hierarchy.h"
#include "logic/cutscene_invoker.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "reflection/cast.h"
#include "scenario/base_scene_2d.h"
#include "support/copied_game.h"
#include "support/log_counter.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace WideScenePanTest {

using namespace Tovik;

class WideScenePanTest : public ::testing::TestWithParam<bool>, public TovikTest::CopiedGamePlayer {
protected:
    TovikTest::LogLineCapture warnings;

    // The parameter: "Allow deformation" left at 1, as a place is often first written.
    void SetUp() override
    {
        if (!CopyGame("engine/widescene"))
            GTEST_SKIP() << "no OpenGL 3.3 core context on this machine";
        if (GetParam()) {
            ASSERT_TRUE(EditGame("Game/maps/harbour.zullmap",
                                 "<PROPERTY NAME=\"Allow deformation\">0</PROPERTY>",
                                 "<PROPERTY NAME=\"Allow deformation\">1</PROPERTY>"));
        }
        ASSERT_NO_FATAL_FAILURE(LaunchCopy());
        Play(1.5);
        ASSERT_EQ(CurrentNode(), "Harbour");
    }
    void TearDown() override { Close(); }
    template <class T> std::shared_ptr<T> InTheHarbour(const std::string& path) const
    {
        HierarchyObjectPtr story = Project()->FindChild("Content");
        auto node = CastByClassDescriptor<CProject_Hierarchy>(story ? story->FindChild("Harbour") : nullptr);
        std::shared_ptr<CHierarchy> map = node ? Project()->GetNodeHierarchy(node) : nullptr;
        return map ? CastByClassDescriptor<T>(map->FindObjectByPath(path)) : nullptr;
    }
};

TEST_P(WideScenePanTest, ADragPansAPlaceWiderThanTheScreenToItsEnd)
{
    const bool squeezed = GetParam();
    auto scene = InTheHarbour<CBaseScene2D>("HarbourScene");
    auto lighthouse = InTheHarbour<CActiveElement>("HarbourScene.Harbour.Lighthouse");
    ASSERT_TRUE(scene && lighthouse);
    EXPECT_EQ(scene->GetOffset(), (vec2{0.0f, 0.0f}));
    EXPECT_EQ(scene->GetSize(), squeezed ? (vec2{2048.0f, 768.0f}) : (vec2{1024.0f, 768.0f}));

    // Two drags to the left, 800 pixels each: the view follows the pointer, up to the place's right end.
    Drag(900, 600, 100, 600);
    Play(0.2);
    EXPECT_EQ(scene->GetOffset(), squeezed ? (vec2{0.0f, 0.0f}) : (vec2{800.0f, 0.0f}));
    Drag(900, 600, 100, 600);
    Play(0.2);
    EXPECT_EQ(scene->GetOffset(), squeezed ? (vec2{0.0f, 0.0f}) : (vec2{1024.0f, 0.0f}));

    // The lighthouse stands at 1800:300 of the place: 776 pixels from the left once the view has reached
    // the right end, at 900 when the whole place is squeezed into the window.
    if (squeezed)
        Click(916, 348);
    else
        Click(808, 348);
    Play(0.1);
    EXPECT_EQ(lighthouse->GetCurrentState(), "Lit");

    // The click plays the cutscene, which shows its movie on the panel inside it while it plays.
    auto intro = InTheHarbour<CCutsceneInvoker>("HarbourScene.Intro");
    auto film = InTheHarbour<CPanel>("HarbourScene.Intro.Film");
    ASSERT_TRUE(intro && film);
    EXPECT_TRUE(intro->IsPlaying());
    EXPECT_TRUE(film->IsVisibleInTree());
    EXPECT_TRUE(film->IsPlaying());
    // The cutscene asks for no view of its own: the view stays where the player looked, while it plays and
    // after it.
    const vec2 looked = squeezed ? vec2{0.0f, 0.0f} : vec2{1024.0f, 0.0f};
    Play(1.0);
    EXPECT_EQ(scene->GetOffset(), looked) << "while the cutscene plays";
    EXPECT_EQ(scene->GetSize(), squeezed ? (vec2{2048.0f, 768.0f}) : (vec2{1024.0f, 768.0f}));
    for (int frame = 0; frame < 600 && intro->IsPlaying(); ++frame)
        Play(1.0 / 60);
    EXPECT_FALSE(intro->IsPlaying()) << "the movie's end ends the cutscene";
    EXPECT_FALSE(film->IsVisibleInTree());
    Play(0.5);
    EXPECT_EQ(scene->GetOffset(), looked) << "after the cutscene";
    // Of the harbour's map, only the squeezed place is named, as the map loads (the small game's lack of a
    // fonts description and of a title is named too, and is no matter here).
    std::vector<std::string> harbour;
    for (const std::string& line : warnings.lines())
        if (line.find("harbour") != std::string::npos)
            harbour.push_back(line);
    ASSERT_EQ(harbour.size(), squeezed ? 1u : 0u) << (harbour.empty() ? std::string() : harbour.front());
    if (squeezed) {
        EXPECT_NE(
            harbour.front().find("object 'HarbourScene' (CNonWideScene2D), field \"Allow deformation\""),
            std::string::npos)
            << harbour.front();
    }
}

INSTANTIATE_TEST_SUITE_P(DeformationAllowedOrNot, WideScenePanTest, ::testing::Values(false, true));

} // namespace WideScenePanTest
