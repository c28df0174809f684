// The achievement item panel's look: its locked and unlocked contents, progress bar, "count/total" label
// and posted icon for achievements of every state, a hidden achievement, the posted mark, and the editor
// leaving the authored look alone.
#include "game/game_fixture.h"

#include "game/diary/achievement_kinds.h"
#include "game/diary/achievement_panel.h"
#include "widgets/label_variants.h"
#include "widgets/progress_bar.h"

namespace {

using namespace Tovik;

// Each test builds one achievement and one panel wired to five child widgets, sets the
// achievement's state, points the panel at it and calls GenerateList, then reads the outcome off
// the widgets. The members are null until Build has run, and each further Build replaces them.
class AchievementPanelTest : public GameTest::GameFixture {
protected:
    std::shared_ptr<CBasicAchievement> achievement;
    std::shared_ptr<CAchievementItemPanel> panel;
    std::shared_ptr<CWidget> locked, unlocked, posted;
    std::shared_ptr<CProgressBar> bar;
    std::shared_ptr<CLabel> label;

    // The map is a parameter so that the same wiring serves both the fixture's own map and an
    // editor map. The panel's m_Achievement stays unset here, because each test chooses when to
    // link it.
    void Build(const std::shared_ptr<CHierarchy>& map)
    {
        // A null parent stands for the map's root, so the achievement and the panel are siblings
        // while the widgets become the panel's children.
        auto make = [&map](const std::string& cls, const std::string& name,
                           const HierarchyObjectPtr& parent) {
            return map->CreateObjectByClassName(name, cls, parent ? parent : map->GetRoot());
        };
        achievement = CastByClassDescriptor<CBasicAchievement>(make("CBasicAchievement", "Deed", nullptr));
        panel = CastByClassDescriptor<CAchievementItemPanel>(make("CAchievementItemPanel", "Panel", nullptr));
        // The panel has to be checked before it is used as a parent, since a null one would
        // silently put the widgets under the root.
        ASSERT_TRUE(achievement && panel);
        locked = CastByClassDescriptor<CWidget>(make("CWidget", "Locked", panel));
        unlocked = CastByClassDescriptor<CWidget>(make("CWidget", "Unlocked", panel));
        posted = CastByClassDescriptor<CWidget>(make("CWidget", "Posted", panel));
        bar = CastByClassDescriptor<CProgressBar>(make("CProgressBar", "Bar", panel));
        label = CastByClassDescriptor<CLabel>(make("CLabel", "Count", panel));
        ASSERT_TRUE(locked && unlocked && posted && bar && label);
        panel->m_LockedContent.SetObject(locked);
        panel->m_UnlockedContent.SetObject(unlocked);
        panel->m_WasPostedIcon.SetObject(posted);
        panel->m_ProgressBar.SetObject(bar);
        panel->m_ProgressLabel.SetObject(label);
    }
};

TEST_F(AchievementPanelTest, ThePanelShowsTheAchievementsState)
{
    struct Case {
        const char* name;
        float progress;
        int max;
        bool hidden;
        int wasPosted;
        bool panelShown;
        const char* text;
        bool unlockedShown;
        bool postedShown;
    };
    // The count is the progress times the total, rounded: 0.5 * 7 = 3.5 gives 4, and 0.1 * 10
    // gives 1. A total of 0 still yields a label, "0/0".
    const Case cases[] = {
        {"half done of 7 rounds to 4", 0.5f, 7, false, 0, true, "4/7", false, false},
        {"no total given", 0.3f, 0, false, 0, true, "0/0", false, false},
        {"completed", 1.0f, 10, false, 0, true, "10/10", true, false},
        {"posted somewhere", 0.1f, 10, false, 1, true, "1/10", false, true},
        {"hidden even when completed", 1.0f, 10, true, 0, false, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(h);
        achievement->SetProgress(c.progress);
        achievement->m_Hidden = c.hidden;
        achievement->m_WasPosted = c.wasPosted;
        panel->m_ProgressMaxValue = c.max;
        panel->m_Achievement.SetObject(achievement);
        panel->GenerateList();
        EXPECT_EQ(panel->IsVisible(), c.panelShown);
        // The hidden case has a null text, so the contents are compared only when the panel shows.
        if (c.panelShown) {
            EXPECT_EQ(label->GetText(), c.text);
            EXPECT_FLOAT_EQ(bar->GetValue(), c.progress);
            EXPECT_EQ(unlocked->IsVisible(), c.unlockedShown);
            EXPECT_EQ(locked->IsVisible(), !c.unlockedShown);
            EXPECT_EQ(posted->IsVisible(), c.postedShown);
        }
        // Both go before the next Build, which creates objects with the same names in the same
        // map.
        h->DeleteObject(panel);
        h->DeleteObject(achievement);
    }
}

TEST_F(AchievementPanelTest, MarkingItPostedSetsTheNetworkBitAndShowsTheIcon)
{
    Build(h);
    // No achievement is linked yet, so there is nothing to mark.
    EXPECT_FALSE(panel->MarkPostedOnNetwork());
    panel->m_Achievement.SetObject(achievement);
    panel->GenerateList();
    EXPECT_FALSE(posted->IsVisible());
    EXPECT_TRUE(panel->MarkPostedOnNetwork());
    // The mark is the second bit, while the table above uses the first; either one shows the icon.
    EXPECT_EQ(achievement->GetWasPosted(), 0x2);
    EXPECT_TRUE(posted->IsVisible());
    // A refresh keeps it shown, as the flags say.
    panel->GenerateList();
    EXPECT_TRUE(posted->IsVisible());
}

TEST_F(AchievementPanelTest, ARefreshFollowsTheAchievementAndTheEditorKeepsTheAuthoredLook)
{
    Build(h);
    panel->m_ProgressMaxValue = 4;
    panel->m_Achievement.SetObject(achievement);
    panel->GenerateList();
    EXPECT_EQ(label->GetText(), "0/4");
    achievement->SetProgress(0.75f);
    // Showing the panel again refreshes it.
    panel->Hide();
    panel->MakeVisible();
    EXPECT_EQ(label->GetText(), "3/4");

    auto editorMap = CHierarchy::Create(true);
    Build(editorMap);
    // A fresh achievement is not completed, so a refresh in the game would show the locked
    // content. Staying hidden, with the label still empty, proves that GenerateList changed
    // nothing here.
    locked->Hide();
    panel->m_Achievement.SetObject(achievement);
    panel->GenerateList();
    EXPECT_EQ(label->GetText(), "");
    EXPECT_FALSE(locked->IsVisible());
    editorMap->Shutdown();
}

} // namespace
