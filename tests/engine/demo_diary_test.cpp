// The demo's diary, played through the real shell with real clicks: the HUD's diary button opens the book
// over the dimmed garden and closes it again; its objectives tab holds "Light the lantern", given on the
// first entry into the garden and ticked off when the lantern is lit; its notes tab pages through the hero's
// notes, one of which the keeper's note unlocks once it has been read in the toolbox (also when the game
// ends with it open); the button's star shows
// while something new waits; and all of it is found again after a restart. The strategy guide, reached from
// the menu, pages through its chapters, and a step's picture opens full size in its pop-up.
#include "demo_fixture.h"

#include "game/diary/book.h"
#include "game/diary/diary.h"
#include "game/diary/diary_objectives.h"
#include "game/diary/guide.h"

using namespace Tovik;

namespace {

struct DemoDiaryTest : DemoTest::DemoFixture {
    std::shared_ptr<CDiary> Diary() const { return InHud<CDiary>("DiaryHolder.Diary"); }
    std::shared_ptr<CDiaryButton> Button() const { return InHud<CDiaryButton>("DiaryButton"); }
    std::shared_ptr<CWidget> NewMark() const { return InHud<CWidget>("DiaryButton.NewMark"); }
    std::shared_ptr<CDiaryTab> Notes() const { return InHud<CDiaryTab>("DiaryHolder.Diary.NotesTab"); }
    std::shared_ptr<CDiaryTab> Goals() const { return InHud<CDiaryTab>("DiaryHolder.Diary.GoalsTab"); }
    std::shared_ptr<CDiaryPageGenerator> Generator() const
    {
        return InHud<CDiaryPageGenerator>("DiaryHolder.Diary.GoalsTab.Goals");
    }
    std::shared_ptr<CDiaryObjective> LanternObjective() const
    {
        return InHud<CDiaryObjective>("DiaryHolder.Diary.GoalsTab.Goals.LightTheLantern");
    }
    std::shared_ptr<CDiaryPage> NotePage(const char* name) const
    {
        // A page lies in the tab's store, or in its holder of the page on show.
        for (const char* holder : {"Store.", "Active."})
            if (auto page = InHud<CDiaryPage>(std::string("DiaryHolder.Diary.NotesTab.") + holder + name))
                return page;
        return nullptr;
    }
    // The page the notes tab shows now, null when it shows none.
    std::shared_ptr<CDiaryPage> ShownNote() const
    {
        std::shared_ptr<CDiaryTab> tab = Notes();
        const int index = tab ? tab->GetCurrentPage() : -1;
        if (index < 0 || index >= int(tab->PageList().size()))
            return nullptr;
        reference_ptr<CDiaryPage> page = tab->PageList()[size_t(index)];
        return page.Lock();
    }
    std::string NotesPageNumber() const
    {
        auto label = InHud<CDiaryPageNumber>("DiaryHolder.Diary.NotesTab.NotesNumber");
        return label ? label->GetText() : "(none)";
    }

    void OpenTheDiary()
    {
        ASSERT_TRUE(Diary() && Button());
        ASSERT_FALSE(Diary()->IsShown());
        Click(832, 48);
        Play(0.6);
        ASSERT_TRUE(Diary()->IsFullyShown());
        ASSERT_TRUE(Button()->IsDiaryOpen());
    }
    // A click on the dimmed garden beside the book.
    void CloseTheDiary()
    {
        Click(50, 400);
        Play(0.6);
        ASSERT_FALSE(Diary()->IsVisibleInTree());
        ASSERT_FALSE(Button()->IsDiaryOpen());
    }
    void ShowTheNotes()
    {
        Click(942, 192);
        Play(0.2);
    }
    void ShowTheObjectives()
    {
        Click(942, 262);
        Play(0.2);
    }
    // The toolbox opened, the keeper's note unfolded from it and folded again with a click, and the toolbox
    // closed.
    void ReadTheKeepersNote()
    {
        ASSERT_NO_FATAL_FAILURE(OpenTheToolbox());
        auto note = ByGuid<CWidget>("7002:1:1:0:0:0:0:0:0:3:12");
        ASSERT_TRUE(note && Note());
        const vec2 at = note->GetWorldPosition();
        Click(int(at.x), int(at.y));
        Play(0.6);
        ASSERT_TRUE(Note()->IsVisibleInTree());
        Click(512, 384);
        Play(0.6);
        ASSERT_FALSE(Note()->IsVisibleInTree());
        ASSERT_NO_FATAL_FAILURE(CloseTheZoom());
    }
    // With the candle and the matches in the bar (the saved stage): the candle into the lantern's holder
    // and the matches on it.
    void LightTheLantern()
    {
        ASSERT_NO_FATAL_FAILURE(Use(Item("Candle"), 480, 495));
        ASSERT_NO_FATAL_FAILURE(Use(Item("Matches"), 480, 445));
        ASSERT_EQ(Lantern()->GetCurrentState(), "Lit");
        Play(3.0);
    }
};

TEST_F(DemoDiaryTest, TheButtonOpensTheDiaryAtTheObjectiveGivenOnTheFirstEntryAndBothTabsShow)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    ASSERT_TRUE(Diary() && Button() && NewMark() && Notes() && Goals() && Generator() && LanternObjective());
    EXPECT_EQ(CDiary::GetInstance(), Diary());
    EXPECT_FALSE(Diary()->IsVisibleInTree()) << "the diary waits closed";

    // The first entry gave the objective, and the button's star says that something new waits.
    EXPECT_EQ(LanternObjective()->GetState(), CDiaryObjective::kGiven);
    ASSERT_EQ(Generator()->GetRecords().size(), 1u);
    EXPECT_TRUE(Diary()->HasUnreadContent());
    EXPECT_TRUE(NewMark()->IsVisibleInTree());

    // Opened, the diary shows the new objective; the star goes out.
    ASSERT_NO_FATAL_FAILURE(OpenTheDiary());
    EXPECT_FALSE(Diary()->HasUnreadContent());
    EXPECT_FALSE(NewMark()->IsVisibleInTree());
    EXPECT_TRUE(Goals()->IsVisibleInTree());
    EXPECT_FALSE(Notes()->IsVisibleInTree());
    std::shared_ptr<CLabel> title = Generator()->GetRecords()[0]->GetTitleLabel();
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->IsVisibleInTree());
    EXPECT_EQ(title->GetText(), "DIARY_GOAL_LANTERN");

    // The bookmarks switch between the two tabs; the notes tab shows its one unlocked page.
    ASSERT_NO_FATAL_FAILURE(ShowTheNotes());
    EXPECT_TRUE(Notes()->IsVisibleInTree());
    EXPECT_FALSE(Goals()->IsVisibleInTree());
    EXPECT_EQ(ShownNote(), NotePage("NightPage"));
    EXPECT_TRUE(NotePage("NightPage")->IsVisibleInTree());
    EXPECT_FALSE(NotePage("KeepersNotePage")->IsUnlocked());
    EXPECT_EQ(NotesPageNumber(), "1 / 1");
    ASSERT_NO_FATAL_FAILURE(ShowTheObjectives());
    EXPECT_TRUE(Goals()->IsVisibleInTree());
    EXPECT_FALSE(Notes()->IsVisibleInTree());

    // A click on the book itself keeps it open; a click beside it closes it, and the garden under it took
    // none of these clicks: the key still lies in the grass after a click on its place with the diary open.
    Click(300, 300);
    Play(0.6);
    EXPECT_TRUE(Diary()->IsFullyShown());
    Click(250, 690);
    Play(0.6);
    EXPECT_FALSE(Diary()->IsVisibleInTree()) << "a click beside the book closes the diary";
    EXPECT_EQ(Key()->GetObjectState(), CItem::kStateInScene);
    EXPECT_FALSE(InHud<CWidget>("NewObject")->IsVisibleInTree());

    // The button opens it again, and closes it too.
    ASSERT_NO_FATAL_FAILURE(OpenTheDiary());
    EXPECT_TRUE(Goals()->IsVisibleInTree()) << "the diary opens at the tab it was left on";
    Click(942, 450);
    Play(0.1);
    ASSERT_NO_FATAL_FAILURE(CloseTheDiary());
}

TEST_F(DemoDiaryTest, TheKeepersNoteUnlocksANotesPageThatTheArrowsTurnToAndARestartKeeps)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    ASSERT_NO_FATAL_FAILURE(OpenTheDiary());
    ASSERT_NO_FATAL_FAILURE(CloseTheDiary());
    EXPECT_FALSE(NewMark()->IsVisibleInTree());

    ASSERT_NO_FATAL_FAILURE(ReadTheKeepersNote());
    std::shared_ptr<CDiaryPage> note = NotePage("KeepersNotePage");
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->IsUnlocked());
    EXPECT_TRUE(Diary()->HasUnreadContent());
    Play(0.3);
    EXPECT_TRUE(NewMark()->IsVisibleInTree()) << "the star tells of the new page";

    // The diary opens on the new page, in the notes tab, the second of two.
    ASSERT_NO_FATAL_FAILURE(OpenTheDiary());
    EXPECT_TRUE(Notes()->IsVisibleInTree());
    EXPECT_EQ(ShownNote(), note);
    EXPECT_TRUE(note->IsVisibleInTree());
    EXPECT_EQ(NotesPageNumber(), "2 / 2");

    // The arrow back turns to the first page once the turn has played, and the arrow on turns back again.
    Click(584, 604);
    Play(0.5);
    EXPECT_EQ(ShownNote(), NotePage("NightPage"));
    EXPECT_TRUE(NotePage("NightPage")->IsVisibleInTree());
    EXPECT_FALSE(note->IsVisibleInTree());
    EXPECT_EQ(NotesPageNumber(), "1 / 2");
    Click(584, 604);
    Play(0.5);
    EXPECT_EQ(ShownNote(), NotePage("NightPage")) << "there is no page before the first";
    Click(824, 604);
    Play(0.5);
    EXPECT_EQ(ShownNote(), note);
    EXPECT_EQ(NotesPageNumber(), "2 / 2");
    ASSERT_NO_FATAL_FAILURE(CloseTheDiary());

    // Reading the note again unlocks nothing more.
    ASSERT_NO_FATAL_FAILURE(ReadTheKeepersNote());
    ASSERT_NO_FATAL_FAILURE(OpenTheDiary());
    EXPECT_EQ(Notes()->UnlockedPages().size(), 2u);
    ASSERT_NO_FATAL_FAILURE(CloseTheDiary());

    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(1.0);
    ASSERT_TRUE(NotePage("KeepersNotePage") && LanternObjective() && Generator());
    EXPECT_TRUE(NotePage("KeepersNotePage")->IsUnlocked());
    EXPECT_EQ(LanternObjective()->GetState(), CDiaryObjective::kGiven);
    EXPECT_EQ(Generator()->GetRecords().size(), 1u) << "the objective is not given a second time";
    EXPECT_FALSE(NewMark()->IsVisibleInTree()) << "nothing new after the restart";
    ASSERT_NO_FATAL_FAILURE(OpenTheDiary());
    ASSERT_NO_FATAL_FAILURE(ShowTheNotes());
    EXPECT_EQ(Notes()->UnlockedPages().size(), 2u);
    EXPECT_TRUE(ShownNote() && ShownNote()->IsVisibleInTree());
}

// The ways the game ends with the keeper's note read and still open, the player folding nothing.
struct DemoNoteLeftOpenTest : DemoDiaryTest, ::testing::WithParamInterface<const char*> {};

// The keeper's note unfolded from the toolbox and left open 3 s, then the game ended by a kill -9 or a
// SIGTERM: after the restart its diary page is unlocked (folded by the player now, if it stands open
// again), as nothing of it waits for the fold the player never gave.
TEST_P(DemoNoteLeftOpenTest, TheKeepersNoteLeftOpenUnlocksItsPageAfterTheRestart)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    ASSERT_NO_FATAL_FAILURE(OpenTheToolbox());
    auto switcher = ByGuid<CWidget>("7002:1:1:0:0:0:0:0:0:3:12");
    ASSERT_TRUE(switcher && Note());
    const vec2 at = switcher->GetWorldPosition();
    Click(int(at.x), int(at.y));
    Play(0.6);
    ASSERT_TRUE(Note()->IsVisibleInTree());
    Play(3.0);
    if (std::string(GetParam()) == "AKill") {
        ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
    } else {
        ASSERT_NO_FATAL_FAILURE(EndBySignal());
        ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    }
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(1.0);
    std::shared_ptr<CDiaryPage> page = NotePage("KeepersNotePage");
    ASSERT_TRUE(page && Note());
    if (Note()->IsVisibleInTree()) {
        // Kept open: the fold the player gives now unlocks the page.
        Click(512, 384);
        Play(0.6);
    }
    EXPECT_FALSE(Note()->IsVisibleInTree());
    EXPECT_TRUE(page->IsUnlocked()) << "what folding the note does is lost";
    ASSERT_NO_FATAL_FAILURE(OpenTheDiary());
    ASSERT_NO_FATAL_FAILURE(ShowTheNotes());
    EXPECT_EQ(Notes()->UnlockedPages().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Ends, DemoNoteLeftOpenTest, ::testing::Values("AKill", "SIGTERM"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });

TEST_F(DemoDiaryTest, TheObjectiveIsTickedOffWhenTheLanternIsLitAndShowsDoneAfterTheEnding)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CageOpen));
    ASSERT_TRUE(LanternObjective() && Generator());
    ASSERT_EQ(LanternObjective()->GetState(), CDiaryObjective::kGiven);
    ASSERT_NO_FATAL_FAILURE(LightTheLantern());
    EXPECT_EQ(LanternObjective()->GetState(), CDiaryObjective::kDone);
    ASSERT_EQ(Generator()->GetRecords().size(), 1u);
    EXPECT_TRUE(Generator()->GetRecords()[0]->GetStatePanel()) << "the objective shows its tick";

    // Once the closing cutscene is over, the objective stays done with its tick, and the plate "The End"
    // covers the game: the diary's button is put away with the rest of the HUD's, and a click where it
    // stood opens no diary behind the plate.
    Play(3.0);
    EXPECT_EQ(LanternObjective()->GetState(), CDiaryObjective::kDone);
    EXPECT_TRUE(Generator()->GetRecords()[0]->GetStatePanel());
    EXPECT_TRUE(Generator()->GetRecords()[0]->GetTitleLabel());
    ASSERT_TRUE(Diary() && Button());
    EXPECT_FALSE(Button()->IsVisibleInTree());
    Click(832, 48);
    Play(0.6);
    EXPECT_FALSE(Diary()->IsShown());
}

TEST_F(DemoDiaryTest, TheKeepersAlmanacInTheDiaryTurnsItsLeavesByADrag)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    ASSERT_NO_FATAL_FAILURE(OpenTheDiary());
    Click(942, 332);
    Play(0.2);
    auto tab = InHud<CDiaryTab>("DiaryHolder.Diary.AlmanacTab");
    auto book = InHud<CBook>("DiaryHolder.Diary.AlmanacTab.Almanac");
    ASSERT_TRUE(tab && book);
    EXPECT_TRUE(tab->IsVisibleInTree());
    EXPECT_FALSE(Goals()->IsVisibleInTree());
    auto leaf = [&](const char* name) {
        return InHud<CBookPage>(std::string("DiaryHolder.Diary.AlmanacTab.Almanac.") + name);
    };
    ASSERT_TRUE(leaf("FrontCover") && leaf("Page1") && leaf("Page2") && leaf("BackCover"));
    // The leaves on show: the front cover alone, the spread inside, the back cover alone.
    auto shown = [&] {
        std::string names;
        for (const char* name : {"FrontCover", "Page1", "Page2", "BackCover"})
            if (leaf(name)->m_Active && leaf(name)->IsVisibleInTree())
                names += std::string(names.empty() ? "" : " ") + name;
        return names;
    };
    EXPECT_EQ(book->m_CurrentPage, 0);
    EXPECT_EQ(shown(), "FrontCover");

    struct Case {
        const char* what;
        int fromX, toX;
        int page;
        const char* leaves;
    };
    const Case cases[] = {
        {"the cover dragged the wrong way stays shut", 620, 690, 0, "FrontCover"},
        {"the cover dragged past the spine opens the book", 690, 330, 1, "Page1 Page2"},
        {"the right page dragged past the spine turns to the back cover", 690, 330, 3, "BackCover"},
        {"the back cover dragged back", 330, 690, 2, "Page1 Page2"},
        {"the left page dragged back closes the book", 330, 690, 0, "FrontCover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drag(c.fromX, 384, c.toX, 384);
        Play(1.5);
        EXPECT_EQ(book->m_CurrentPage, c.page);
        EXPECT_EQ(shown(), c.leaves);
        EXPECT_TRUE(Diary()->IsFullyShown()) << "a drag on the book leaves the diary open";
    }
}

} // namespace

namespace {

// The strategy guide, reached from the main menu.
struct DemoGuideTest : DemoTest::DemoFixture {
    std::shared_ptr<CStrategyGuide> Guide() const { return Find<CStrategyGuide>("Guide.GuideScene.Guide"); }
    std::shared_ptr<CStrategyGuidePage> ShownPage() const
    {
        std::shared_ptr<CStrategyGuide> guide = Guide();
        return guide ? CastByClassDescriptor<CStrategyGuidePage>(guide->GetShownPage()) : nullptr;
    }
    std::string PageNumber() const
    {
        auto label = Find<CDynamicLabel>("Guide.GuideScene.PageNumber");
        return label ? label->GetText() : "(none)";
    }
    // The page on show, its number, the thumbnail of its picture, and whether its title and text are
    // written (in the player's language).
    struct SPage {
        uint32_t index;
        std::string number, picture;
        bool written = true;
        bool operator==(const SPage&) const = default;
    };
    SPage Shown() const
    {
        SPage page{Guide()->GetCurrentPage(), PageNumber(), "", false};
        std::shared_ptr<CStrategyGuidePage> shown = ShownPage();
        if (!shown)
            return page;
        auto title = shown->m_TitleLabel.Lock();
        auto text = shown->m_ContentLabel.Lock();
        page.written = title && text && !title->GetText().empty() && !text->GetText().empty() &&
                       title->GetText().find("GUIDE_") == std::string::npos &&
                       text->GetText().find("GUIDE_") == std::string::npos;
        if (!shown->m_ImagePopupSwitchers.empty())
            if (auto picture = shown->m_ImagePopupSwitchers[0].Lock(); picture && picture->IsVisibleInTree())
                page.picture = picture->GetTextureName();
        return page;
    }
    void Press(int x, int y)
    {
        Click(x, y);
        Play(0.5);
    }
    void OpenTheGuide()
    {
        ASSERT_EQ(CurrentNode(), "MainMenu");
        Press(192, 340);
        for (int frames = 0; CurrentNode() != "Guide" && frames < 200; ++frames)
            Play(1.0 / 60);
        ASSERT_EQ(CurrentNode(), "Guide");
        Play(0.5);
        ASSERT_TRUE(Guide());
    }
};

std::ostream& operator<<(std::ostream& out, const DemoGuideTest::SPage& page)
{
    return out << page.index << " [" << page.number << "] " << page.picture
               << (page.written ? "" : " unwritten");
}

TEST_F(DemoGuideTest, TheMenuLeadsToAGuideOfTwoChaptersWithPicturesPagedByItsArrows)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheGuide());
    EXPECT_EQ(Guide()->GetChapterStartPages(), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(Guide()->GetImages(), (std::vector<std::string>{"GUIDE_KEY.png", "GUIDE_TOOLBOX.png",
                                                              "GUIDE_JAR.png", "GUIDE_LANTERN.png"}));
    EXPECT_EQ(Guide()->GetShownPage(), Find<CWidget>("Guide.GuideScene.Guide.Contents"))
        << "the guide opens at its contents";
    EXPECT_EQ(PageNumber(), "1 / 5");

    using Page = SPage;
    // One step with its picture to a page: the first chapter's two, then the second chapter's two.
    const Page keyPage{1, "2 / 5", "GUIDE_KEY_thumb.png"};
    const Page toolboxPage{2, "3 / 5", "GUIDE_TOOLBOX_thumb.png"};
    const Page jarPage{3, "4 / 5", "GUIDE_JAR_thumb.png"};
    const Page lanternPage{4, "5 / 5", "GUIDE_LANTERN_thumb.png"};
    struct Step {
        const char* what;
        int x, y;
        Page expected;
    };
    const Step steps[] = {
        {"the second chapter's button", 312, 308, jarPage},
        {"the arrow on", 824, 604, lanternPage},
        {"a click where the arrow on was, at the last page", 824, 604, lanternPage},
        {"the arrow back", 584, 604, jarPage},
        {"the arrow back into the first chapter", 584, 604, toolboxPage},
        {"the contents button", 704, 604, Page{0, "1 / 5", ""}},
        {"the first chapter's button", 312, 238, keyPage},
        {"the arrow on", 824, 604, toolboxPage},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Press(step.x, step.y);
        if (step.expected.index == 0) {
            EXPECT_EQ(Guide()->GetCurrentPage(), 0u);
            EXPECT_EQ(PageNumber(), step.expected.number);
            continue;
        }
        EXPECT_EQ(Shown(), step.expected);
    }

    // The arrow at the bottom left leads back to the menu.
    Press(72, 712);
    for (int frames = 0; CurrentNode() != "MainMenu" && frames < 200; ++frames)
        Play(1.0 / 60);
    EXPECT_EQ(CurrentNode(), "MainMenu");
}

// A click on a step's picture opens it full size over the guide; a click on the picture closes it, and so
// does a click beside it. The pages do not turn meanwhile.
TEST_F(DemoGuideTest, AStepPictureOpensFullSizeAndAClickClosesItAgain)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheGuide());
    auto zoom = Find<CZoomScene>("Guide.GuideScene.PictureZoom");
    auto picture = Find<CPopUpContent>("Guide.GuideScene.PictureZoom.PictureHolder.PictureNode.Picture");
    ASSERT_TRUE(zoom && picture);
    EXPECT_FALSE(picture->IsVisibleInTree());
    Press(312, 308);
    ASSERT_EQ(Shown().picture, "GUIDE_JAR_thumb.png");

    struct Step {
        const char* what;
        int x, y; // where the click to close falls
    };
    const Step steps[] = {{"a click on the picture", 512, 384}, {"a click beside the picture", 60, 60}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Press(712, 354);
        EXPECT_TRUE(picture->IsVisibleInTree());
        EXPECT_EQ(zoom->GetContent(), picture);
        EXPECT_EQ(picture->GetTextureName(), "GUIDE_JAR.png");
        Press(step.x, step.y);
        EXPECT_FALSE(picture->IsVisibleInTree());
        EXPECT_FALSE(zoom->IsVisibleInTree());
        EXPECT_EQ(Guide()->GetCurrentPage(), 3u);
    }
    // The next page's picture opens as its own.
    Press(824, 604);
    ASSERT_EQ(Shown().picture, "GUIDE_LANTERN_thumb.png");
    Press(712, 354);
    EXPECT_TRUE(picture->IsVisibleInTree());
    EXPECT_EQ(picture->GetTextureName(), "GUIDE_LANTERN.png");
}

} // namespace
