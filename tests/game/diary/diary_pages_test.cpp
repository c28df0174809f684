// The diary's authored pages in a room read from XML: the order the tab files them in, the two-phase flip
// across frames through the page-turn scenario, the page-end events and the page number, unlocking from
// the story, the diary turning to new content and its unread mark, and the page order kept over a restart.
#include "game/diary/diary.h"
#include "game/diary/diary_fixture.h"
#include "game/diary/diary_objectives.h"
#include "support/log_counter.h"
#include "widgets/label_variants.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace DiaryTest {

using namespace Tovik;

class DiaryPagesTest : public DiaryFixture {
protected:
    std::shared_ptr<CDiaryTab> Notes() const { return Find<CDiaryTab>("Diary.Notes"); }
    // The name of the page under the active page widget ("" when none is).
    std::string PageOnShow() const
    {
        HierarchyObjectPtr active = map->FindObjectByPath("Room.Diary.Notes.Active");
        return active && active->GetChildCount() == 1 ? active->GetChildObject(0)->GetName() : std::string();
    }
    std::vector<std::string> FiledNames() const
    {
        std::vector<std::string> names;
        for (reference_ptr<CDiaryPage> page : Notes()->UnlockedPages())
            names.push_back(page.Lock() ? page.Lock()->GetName() : "?");
        return names;
    }
    std::string NumberText() const { return Find<CLabel>("Diary.Notes.Number")->GetText(); }
};

TEST_F(DiaryPagesTest, TheTabFilesItsUnlockedPagesByNumberAndActivationShowsTheFirst)
{
    Load({});
    EXPECT_EQ(FiledNames(), (std::vector<std::string>{"Three", "Five", "Seven"}));
    for (const auto& [name, number] :
         std::vector<std::pair<const char*, int>>{{"Three", 0}, {"Five", 1}, {"Seven", 2}, {"Late", -1}}) {
        SCOPED_TRACE(name);
        std::shared_ptr<CDiaryPage> page = CastByClassDescriptor<CDiaryPage>(map->FindObjectByPath(
            std::string("Room.Diary.Notes.") + (std::string(name) == "Three" ? "Active." : "Store.") + name));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->GetPageNumber(), number);
        EXPECT_EQ(page->IsVisible(), number >= 0);
    }
    EXPECT_EQ(PageOnShow(), "Three");
    EXPECT_EQ(Notes()->GetCurrentPage(), 0);
    EXPECT_EQ(NumberText(), "1 / 3");
    // The empty generator reports both ends at load; the notes tab's switch at activation reports the first
    // page, then activation reports both ends of each tab.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnFirstPageReached_goals", "OnLastPageReached_goals",
                                                   "OnFirstPageReached_notes", "OnFirstPageReached_notes",
                                                   "OnLastPageLeaved_notes", "OnFirstPageReached_goals",
                                                   "OnLastPageReached_goals"}));
    // The diary hid itself at its first load in play.
    EXPECT_FALSE(Find<CDiary>("Diary")->IsVisible());
    EXPECT_TRUE(Find<CDiary>("Diary")->m_GameInitialized);
}

TEST_F(DiaryPagesTest, AFlipMovesTheIndexAtOnceAndThePageOnlyWhenTheTurnScenarioCallsSwitchPages)
{
    Load({});
    TakeLog();
    ASSERT_TRUE(Run("NextNote"));
    EXPECT_EQ(Notes()->GetCurrentPage(), 1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnFirstPageLeaved_notes"}));
    Frames(10); // half a second of the one-second turn
    EXPECT_EQ(PageOnShow(), "Three");
    // A second flip while the turn runs changes nothing.
    ASSERT_TRUE(Run("NextNote"));
    EXPECT_EQ(Notes()->GetCurrentPage(), 1);
    Frames(12);
    EXPECT_EQ(PageOnShow(), "Five");
    EXPECT_EQ(NumberText(), "2 / 3");
    EXPECT_TRUE(TakeLog().empty());

    ASSERT_TRUE(Run("NextNote"));
    Frames(22);
    EXPECT_EQ(PageOnShow(), "Seven");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnLastPageReached_notes"}));
    // No page beyond the last: the action still succeeds and nothing turns.
    ASSERT_TRUE(Run("NextNote"));
    EXPECT_EQ(Notes()->GetCurrentPage(), 2);

    ASSERT_TRUE(Run("PrevNote"));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnLastPageLeaved_notes"}));
    Frames(22);
    EXPECT_EQ(PageOnShow(), "Five");
    EXPECT_EQ(NumberText(), "2 / 3");
}

TEST_F(DiaryPagesTest, UnlockingContentFilesItsPageOnceAndTurnsTheDiaryToIt)
{
    Load({});
    TakeLog();
    std::shared_ptr<CDiary> diary = Find<CDiary>("Diary");
    std::shared_ptr<CDiaryButton> button = Find<CDiaryButton>("Button");
    ASSERT_TRUE(Run("UnlockLate"));
    std::shared_ptr<CDiaryPage> late = Find<CDiaryPage>("Diary.Notes.Active.Late");
    ASSERT_TRUE(late);
    EXPECT_TRUE(late->IsUnlocked());
    EXPECT_TRUE(late->IsVisible());
    EXPECT_EQ(late->GetPageNumber(), 3);
    EXPECT_EQ(FiledNames(), (std::vector<std::string>{"Three", "Five", "Seven", "Late"}));
    EXPECT_EQ(Notes()->GetCurrentPage(), 3);
    EXPECT_TRUE(diary->HasUnreadContent());
    EXPECT_TRUE(button->IsNewContentWanted());
    EXPECT_EQ(button->GetQueuedScenarioCount(), 1u);
    const std::vector<std::string> first = TakeLog();
    EXPECT_NE(std::find(first.begin(), first.end(), "OnContentChanged_notes"), first.end());

    // A second content of the same page reaches the diary again but files nothing.
    ASSERT_TRUE(Run("UnlockLateMore"));
    EXPECT_EQ(FiledNames().size(), 4u);
    const std::vector<std::string> second = TakeLog();
    EXPECT_EQ(std::find(second.begin(), second.end(), "OnContentChanged_notes"), second.end());
    EXPECT_EQ(button->GetQueuedScenarioCount(), 1u);

    // A page is not a content: the unlock action refuses it.
    EXPECT_FALSE(Run("UnlockPage"));

    // Showing the diary reads the content once.
    diary->SetVisible(true);
    diary->SetVisible(false);
    diary->SetVisible(true);
    EXPECT_FALSE(diary->HasUnreadContent());
    EXPECT_FALSE(button->IsNewContentWanted());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnContentRead_diary"}));
}

TEST_F(DiaryPagesTest, TheOrderOfUnlockingAndTheUnreadMarkSurviveARestart)
{
    Load({});
    ASSERT_TRUE(Run("UnlockLate"));
    Restart();
    std::shared_ptr<CDiaryTab> notes = Notes();
    ASSERT_TRUE(notes);
    EXPECT_EQ(FiledNames(), (std::vector<std::string>{"Three", "Five", "Seven", "Late"}));
    EXPECT_EQ(notes->GetCurrentPage(), 3);
    EXPECT_EQ(PageOnShow(), "Late");
    std::shared_ptr<CDiary> diary = Find<CDiary>("Diary");
    EXPECT_TRUE(diary->HasUnreadContent());
    EXPECT_FALSE(diary->IsVisible());
    EXPECT_TRUE(Find<CDiaryButton>("Button")->IsNewContentWanted());
    EXPECT_EQ(CDiary::GetInstance(), diary);
}

// A page a save gave the tab beyond its pages, or below none, is kept on them at the load, warned of once
// naming the map, the tab and the field; the turns then count from it: none past the end it stands on, one
// back the other way.
TEST_F(DiaryPagesTest, ASavedPageBeyondThePagesIsKeptOnThemAndTheTurnsCountFromIt)
{
    struct SCase {
        int32_t saved;
        int kept;
        const char* onward; // the turn past the end the page is kept on
        const char* back;
    };
    for (const SCase& c :
         {SCase{INT32_MAX, 2, "NextNote", "PrevNote"}, SCase{INT32_MIN, 0, "PrevNote", "NextNote"}}) {
        SCOPED_TRACE(c.saved);
        Load({});
        Notes()->m_CurrentPage = c.saved;
        ErrorLogCounter log(nullptr, LOG_WARNING);
        Restart();
        EXPECT_EQ(log.count({"'Notes'", "\"current_page\""}), 1) << log.last();
        EXPECT_EQ(Notes()->GetCurrentPage(), c.kept);
        ASSERT_TRUE(Run(c.onward));
        EXPECT_EQ(Notes()->GetCurrentPage(), c.kept);
        ASSERT_TRUE(Run(c.back));
        Frames(22);
        EXPECT_EQ(Notes()->GetCurrentPage(), 1);
        EXPECT_EQ(PageOnShow(), "Five");
    }
}

TEST_F(DiaryPagesTest, ShowTabShowsOneDirectTabAndHidesTheOthers)
{
    Load({});
    ASSERT_TRUE(Run("ShowGoals"));
    EXPECT_TRUE(Find<CDiaryTab>("Diary.Goals")->IsVisible());
    EXPECT_FALSE(Notes()->IsVisible());
    // A tab of no diary: every tab of this diary is hidden.
    auto stranger = CastByClassDescriptor<CDiaryTab>(
        map->CreateObjectByClassName("Stranger", "CDiaryTab", map->GetRoot()));
    ASSERT_TRUE(stranger);
    Find<CDiary>("Diary")->ShowTab(stranger);
    EXPECT_FALSE(Find<CDiaryTab>("Diary.Goals")->IsVisible());
    EXPECT_FALSE(Notes()->IsVisible());
}

TEST_F(DiaryPagesTest, ThePageNumberLabelCountsByItsType)
{
    Load({});
    std::shared_ptr<CDiaryPageNumber> label = Find<CDiaryPageNumber>("Diary.Notes.Number");
    ASSERT_TRUE(label);
    ASSERT_TRUE(Notes()->SetCurrentPage(2));
    Frames(22);
    struct Case {
        int type;
        bool count;
        const char* divider;
        const char* text;
    };
    const Case cases[] = {
        {0, true, " / ", "5 / 6"},   {1, true, " / ", "6 / 6"}, {2, false, " / ", "3"},
        {2, true, " of ", "3 of 3"}, {2, true, "", "33"},       {7, true, " / ", "2 / 3"},
        {-1, false, " / ", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label->m_PageNumberType = c.type;
        label->m_DisplayPageCount = c.count;
        label->m_Divider = c.divider;
        RefreshDiaryPageNumbers(Find<CDiary>("Diary"));
        EXPECT_EQ(label->GetText(), c.text);
    }
}

} // namespace DiaryTest
