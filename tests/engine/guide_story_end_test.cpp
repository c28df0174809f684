// The guide's small game (tests/engine/guide_game) at its jetty, reached by the cheat word "jetty", where the
// story ends, played through the real shell on SDL's offscreen driver in both map forms: the ferry's horn, a
// one-shot timer of 15 s that needs its time ("Use Fast Forward" 0), asks whether to board, and the mooring
// rope cast off ends the story and shows the closing plate. A story ended before the horn, by hand or by a
// run of the game by itself, freshly landed or after a kill and a restart, asks nothing more.
#include "file_events.h"
#include "guide_player.h"

#include "hierarchy/hierarchy.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "project/save.h"
#include "scenario/timer.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace GuideStoryEndTest {

using namespace Tovik;
using namespace FileEvents;

// How the story comes to its end on the jetty (or does not), and whether the player comes back to the
// jetty from its save by a kill and a restart first.
struct SJettyEnd {
    const char* name;
    enum EWay { kNotEnded, kByHand, kByTheRun } way;
    bool afterARestart;
};

std::ostream& operator<<(std::ostream& out, const SJettyEnd& end)
{
    return out << end.name;
}

class AStoryEndedBeforeTheHorn
    : public GuideGame::GuideGameCase<GuideGame::GuidePlayer, std::tuple<const char*, SJettyEnd>> {
protected:
    template <class T> std::shared_ptr<T> OnTheJetty(const std::string& path) const
    {
        return InPlace<T>("Jetty", "JettyScene.Jetty." + path);
    }
    std::shared_ptr<CTimer> Horn() const { return OnTheJetty<CTimer>("FerryHorn"); }
    std::shared_ptr<CPanel> Ferry() const { return OnTheJetty<CPanel>("Ferry"); }
    std::shared_ptr<CPanel> TheEnd() const { return OnTheJetty<CPanel>("TheEnd"); }
    std::string TopDialog() const
    {
        std::shared_ptr<CHierarchy> map = Project()->GetActiveMap();
        HierarchyObjectPtr top = map ? map->GetTopDialog() : nullptr;
        return top ? top->GetName() : std::string();
    }
    bool StoryFinished() const
    {
        std::shared_ptr<CProject_GameContent> story = Project()->GetGameContent();
        return story && story->IsFinished();
    }
    // The cheat player's Start, then the jetty by its cheat word: the horn counts from the landing.
    void LandOnTheJetty()
    {
        ASSERT_NO_FATAL_FAILURE(SelectTheCheatPlayer());
        ClickAndWait(512, 380); // Start
        ASSERT_EQ(CurrentNode(), "Yard");
        Project()->ExecuteConsoleLine("jetty");
        Play(1.0);
        ASSERT_EQ(CurrentNode(), "Jetty");
        ASSERT_TRUE(Horn() && Horn()->IsActive()) << "the landing starts the horn's countdown";
    }
    // A kill -9 once the jetty's save is written, and a start over the folder as the kill left it.
    void KillAndComeBackToTheJetty()
    {
        Play(CSave::kProgressDelay + 0.5);
        Project()->WaitForSaveJob();
        const FolderState killed = ReadTree(userData.Path());
        Close();
        WriteTree(userData.Path(), killed);
        ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
        ClickAndWait(512, 380); // Start, which goes on on the jetty
        ASSERT_EQ(CurrentNode(), "Jetty");
        ASSERT_TRUE(Horn()->IsActive()) << "the countdown goes on from the save";
    }
};

// Ended before the horn, the story plays nothing more: at 15 s the question does not come up over the closing
// plate, and the ferry stays moored where the end left it. Not ended, the horn asks, and "Yes" sends the
// ferry off: what the question would have changed in the finished place.
TEST_P(AStoryEndedBeforeTheHorn, AsksNothingOverTheClosingPlate)
{
    const SJettyEnd& end = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(LandOnTheJetty());
    if (end.afterARestart) {
        ASSERT_NO_FATAL_FAILURE(KillAndComeBackToTheJetty());
    }
    // Four seconds after the landing, eleven before the horn.
    if (Horn()->GetTimeLeft() > 11.0f)
        Play(Horn()->GetTimeLeft() - 11.0f);
    const float left = Horn()->GetTimeLeft();
    ASSERT_GT(left, 10.0f) << "the horn is still to come";
    if (end.way == SJettyEnd::kByHand) {
        ClickAndWait(340, 540, 0.5); // the mooring rope
    } else if (end.way == SJettyEnd::kByTheRun) {
        ASSERT_NO_FATAL_FAILURE(PressF3AndPlayTheRun());
    }
    if (end.way == SJettyEnd::kNotEnded) {
        Play(left + 1.0);
        ASSERT_EQ(TopDialog(), "FerryQuestion") << "the horn asks";
        ClickAndWait(392, 430, 1.0); // "Yes"
        EXPECT_FALSE(Ferry()->IsVisible()) << "the answer sends the ferry off";
        return;
    }
    ASSERT_TRUE(StoryFinished()) << "the rope cast off ends the story";
    ASSERT_TRUE(TheEnd()->IsVisible()) << "the closing plate";
    EXPECT_FALSE(Horn()->IsActive()) << "the story's end stops its timer";
    Play(left + 2.0);
    EXPECT_EQ(TopDialog(), "") << "nothing asks over the closing plate";
    EXPECT_TRUE(Ferry()->IsVisible()) << "the finished place is as the end left it";
    EXPECT_TRUE(TheEnd()->IsVisible());
    EXPECT_EQ(CurrentNode(), "Jetty");
    ExpectNoWarningSince(0);
}

INSTANTIATE_TEST_SUITE_P(
    BothMapForms, AStoryEndedBeforeTheHorn,
    ::testing::Combine(::testing::Values("xml", "bin"),
                       ::testing::Values(SJettyEnd{"NotEnded", SJettyEnd::kNotEnded, false},
                                         SJettyEnd{"ByHand", SJettyEnd::kByHand, false},
                                         SJettyEnd{"ByTheRun", SJettyEnd::kByTheRun, false},
                                         SJettyEnd{"ByHandAfterARestart", SJettyEnd::kByHand, true},
                                         SJettyEnd{"ByTheRunAfterARestart", SJettyEnd::kByTheRun, true})),
    [](const testing::TestParamInfo<AStoryEndedBeforeTheHorn::ParamType>& info) {
        return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    });

} // namespace GuideStoryEndTest
