// The strategy guide in a room read from XML with step pictures in the game pack: the pagination by the
// template's picture slots and fit test, the table of contents, the two alternating page instances each
// filled through its own labels, the navigation widgets, the page number and the show-chapter action.
// Labels without a font lay out no lines, so every text fits unless the content label's alignment is 0.
// Also the flick listener: its registration as the guide is shown and hidden, and the page turns of
// flicks made through the engine's input routing or reported to the widgets input manager.
#include "game/diary/diary_fixture.h"
#include "game/diary/guide.h"
#include "game/game_fixture.h"
#include "game/hud/zoom_content.h"
#include "game/hud/zoom_scene.h"
#include "input/gesture_records.h"
#include "input/input_event_queue.h"
#include "input/input_service.h"
#include "reflection/trigger.h"
#include "support/map_xml.h"
#include "support/tick_clock.h"

#include <gtest/gtest.h>

namespace DiaryTest {

using namespace Tovik;
using TovikTest::Object;
using TovikTest::Property;

namespace {

// The guide covers (300, 150) to (700, 450).
std::string GuideXml(const std::string& contentAlign, const std::string& guideFields = "",
                     const std::string& switcherFields = "")
{
    // The page has two picture slots, which bounds how many step pictures one guide page can take.
    // Both slots get the same switcherFields, so a single Target given there makes them open the
    // same pop-up.
    const std::string templatePage =
        Object("Template", "CStrategyGuidePage", G(301),
               Property("Title Label", G(302)) + Property("Content Label", G(303)) +
                   Property("Image Popup Switchers", G(304) + "|" + G(305)),
               Object("TitleText", "CDynamicLabel", G(302), "") +
                   Object("ContentText", "CDynamicLabel", G(303), Property("Vertical Align", contentAlign)) +
                   Object("Shot1", "CStrategyGuidePopupSwitcher", G(304), switcherFields) +
                   Object("Shot2", "CStrategyGuidePopupSwitcher", G(305), switcherFields));
    // Garden's three steps have pictures in the fixture's engineFiles and Gate's two have none, so
    // one chapter is split by the slots and the other is not. Gate also turns off the title on
    // every page.
    const std::string chapters =
        Object("Garden", "CStrategyGuideChapter", G(310),
               Property("Chapter Title", "Garden") + Property("Chapter Steps", "a1|a2|a3")) +
        Object("Gate", "CStrategyGuideChapter", G(311),
               Property("Chapter Title", "Gate") + Property("Chapter Steps", "b1|b2") +
                   Property("Show Title On Every Page", "0"));
    // These widgets are siblings of the guide, not children. The guide reaches them by id through
    // its fields, and the tests find them by bare names such as "Prev".
    const std::string widgets =
        Object("Prev", "CWidget", G(320), "") + Object("Next", "CWidget", G(321), "") +
        Object("Back", "CWidget", G(322), "") + Object("Number", "CDynamicLabel", G(323), "");
    // The pivot is taken off the position to give the top left corner: 500 - 200 = 300 and 300 -
    // 150 = 150. Adding the size 400 by 300 gives the far corner (700, 450). The flick tests
    // choose their points by this rectangle.
    return Object("Guide", "CStrategyGuide", G(300),
                  Property("Template Page", G(301)) + Property("Table Of Contents Page", G(306)) +
                      Property("Prev Page Widget", G(320)) + Property("Next Page Widget", G(321)) +
                      Property("Back To Table Of Content Widget", G(322)) +
                      Property("Page Number Label", G(323)) + Property("Position", "500:300") +
                      Property("Width", "400") + Property("Height", "300") + Property("Pivot", "200:150") +
                      guideFields,
                  templatePage + Object("Contents", "CStrategyGuidePage", G(306), "") + chapters) +
           widgets +
           Object("ToGate", "CShowStrategyGuideChapterAction", G(330),
                  Property("Target", G(300)) + Property("Chapter", G(311)));
}

// A zoom scene whose pop-up node holds the pop-up "Picture" (G(342)) that the step pictures open, and two
// switchers outside the guide: "Loose" opens the pop-up without ever having been given a picture, "Aimless"
// names no pop-up.
std::string PictureZoomXml()
{
    // The scene and the pop-up start hidden, and the pop-up starts with a texture no step uses, so
    // both an opening and a change of picture can be told from the starting state.
    return Object("Zoom", "CZoomScene", G(340), Property("Visible", "0") + Property("PopUp Node", G(341)),
                  Object("PopUpNode", "CWidget", G(341), "",
                         Object("Picture", "CPopUpContent", G(342),
                                Property("Visible", "0") + Property("Texture Name", "before.png")))) +
           Object("Loose", "CStrategyGuidePopupSwitcher", G(343), Property("Target", G(342))) +
           Object("Aimless", "CStrategyGuidePopupSwitcher", G(344), "");
}

} // namespace

// Each test loads its own room through one of the two loaders, which set guide. Flicks can then be
// made in two ways: MouseFlick goes through low-level input and the recognisers, while
// ReportedFlick hands over a finished gesture with an exact position and velocity.
class GuideTest : public DiaryFixture {
protected:
    // Held as a member so that the test clock is in place for the whole test, including the
    // loading and each Advance in MouseFlick.
    TovikTest::ScopedTickClock ticks;
    // The files are set in the constructor because the pack has to be known before a test loads
    // its room. Their content is no real image: the tests compare picture names, not pixels.
    GuideTest() { engineFiles = {{"a1.png", "x"}, {"a2.png", "x"}, {"a3.png", "x"}}; }
    // With contentAlign "1" every text fits and only the picture slots break pages; with "0" the
    // fit test breaks them as well. guideFields is added after the guide's standard properties.
    void LoadGuide(const std::string& contentAlign, const std::string& guideFields = "")
    {
        SRoom room;
        room.extra = GuideXml(contentAlign, guideFields);
        Load(room);
        guide = Find<CStrategyGuide>("Guide");
        ASSERT_TRUE(guide);
    }
    // Uses alignment "1", so the pages are the same as after LoadGuide("1"), but both slots of the
    // template target the pop-up "Picture".
    void LoadGuideWithPictureZoom()
    {
        SRoom room;
        room.extra = GuideXml("1", "", Property("Target", G(342))) + PictureZoomXml();
        Load(room);
        guide = Find<CStrategyGuide>("Guide");
        ASSERT_TRUE(guide);
    }
    // Asks for visibility in the tree, so a widget under a hidden parent counts as not shown.
    bool Shown(const std::string& widget) const { return Find<CWidget>(widget)->IsVisibleInTree(); }
    std::string Number() const { return Find<CDynamicLabel>("Number")->GetText(); }
    // A mouse flick: pressed, moved in three frames and released. The recogniser measures the release
    // velocity on the engine's clock, which the test drives: five milliseconds pass on it before the
    // release to give the velocity a size.
    void MouseFlick(const vec2& from, const vec2& to)
    {
        std::shared_ptr<CLowLevelInput> low = GameTest::LowLevelInput();
        ASSERT_TRUE(low);
        low->OnMouseMove(from, 0);
        Frame();
        low->OnMouseButtonDown(from, 0, 0);
        Frame();
        for (int i = 1; i <= 3; ++i) {
            // t takes the values 1/3, 2/3 and 1, so a flick from x = 600 to 400 moves through
            // about 533 and 467 and reaches 400. The last move therefore ends exactly where the
            // button is released.
            const float t = float(i) / 3.0f;
            low->OnMouseMove(vec2{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)}, 0);
            Frame();
        }
        TovikTest::ScopedTickClock::Advance(5);
        low->OnMouseButtonUp(to, 0, 0);
        Frame();
    }
    // A recognised flick as the recognisers report it to the widgets input manager; true when it turned
    // the page.
    bool ReportedFlick(const vec2& at, const vec2& velocity)
    {
        // The answer comes from comparing page numbers, so a flick that is not heard and one that
        // is heard but has no page to turn to both give false.
        const uint32_t before = guide->GetCurrentPage();
        SFlickGestureEventInfo record;
        record.gestureId = GESTURE_FLICK;
        record.phase = GESTURE_RECOGNIZED;
        record.position = at;
        record.velocity = velocity;
        GetEngine()->GetInput()->GetWidgetsInputManager()->OnGestureRecognized(123, &record);
        return guide->GetCurrentPage() != before;
    }
    // This shared pointer keeps the guide alive after the map is shut down, so its listener state
    // can still be asked then.
    std::shared_ptr<CStrategyGuide> guide;
};

TEST_F(GuideTest, ChaptersArePagedByThePictureSlotsBehindTheTableOfContents)
{
    LoadGuide("1");
    const std::vector<SStrategyGuidePageLayout>& pages = guide->GetPages();
    // One page of contents, two of Garden and one of Gate. The check must stop the test on another
    // count, because the loop below indexes the four cases by the number of pages.
    ASSERT_EQ(pages.size(), 4u);
    struct Case {
        const char* title;
        const char* text;
        uint32_t first, end;
        bool content;
    };
    // The text joins the steps with a backslash and the letter n, two characters, not with a line
    // break. The picture range is half open: first 2 and end 3 mean the one picture at index 2.
    const Case cases[] = {
        {"", "", 0, 0, false},
        {"Garden", "a1\\na2", 0, 2, true}, // two slots: the third picture opens a page
        {"Garden", "a3", 2, 3, true},
        {"Gate", "b1\\nb2", 0, 0, true},
    };
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pages[i].title, cases[i].title);
        EXPECT_EQ(pages[i].text, cases[i].text);
        // Pages without pictures have end 0 in the table, and their range is not compared.
        if (cases[i].end) {
            EXPECT_EQ(pages[i].firstImage, cases[i].first);
            EXPECT_EQ(pages[i].endImage, cases[i].end);
        }
        EXPECT_EQ(pages[i].contentPage, cases[i].content);
    }
    // The pictures of all chapters lie in one list, and each page's range indexes into it. Gate
    // adds nothing to it because its steps have no picture files.
    EXPECT_EQ(guide->GetImages(), (std::vector<std::string>{"a1.png", "a2.png", "a3.png"}));
    // Page 0 is the table of contents, so Garden starts at 1 and, taking two pages, puts Gate at
    // 3.
    EXPECT_EQ(guide->GetChapterStartPages(), (std::vector<uint32_t>{1, 3}));
    // The table of contents shows first.
    EXPECT_EQ(guide->GetShownPage(), Find<CWidget>("Guide.Contents"));
    // The label counts from one while the page index counts from zero.
    EXPECT_EQ(Number(), "1 / 4");
    EXPECT_FALSE(Shown("Prev"));
    EXPECT_FALSE(Shown("Back"));
    EXPECT_TRUE(Shown("Next"));
}

TEST_F(GuideTest, ContentPagesAlternateBetweenTheTemplateAndItsCopyEachFilledThroughItsOwnLabels)
{
    LoadGuide("1");
    // Empty at first, so the comparison with the previous page instance begins to matter at the
    // second page.
    std::shared_ptr<CStrategyGuidePage> previous;
    for (uint32_t page : {1u, 2u, 3u}) {
        SCOPED_TRACE(page);
        // No frame runs between this call and the checks, so the new page must be chosen and
        // filled by the time the call returns.
        ASSERT_TRUE(guide->GoToPage(page, true));
        auto shown = CastByClassDescriptor<CStrategyGuidePage>(guide->GetShownPage());
        ASSERT_TRUE(shown);
        EXPECT_NE(shown, previous);
        std::shared_ptr<CDynamicLabel> content = shown->m_ContentLabel.Lock();
        ASSERT_TRUE(content);
        // The copy's label reference must lead to the copy's own label. If it still led to the
        // template's, filling one page would overwrite the text of the other.
        EXPECT_TRUE(content->IsDescendantOf(shown));
        EXPECT_EQ(content->GetText(), guide->GetPages()[page].text);
        previous = shown;
    }
    // The last page: its one picture in the first slot, the second slot hidden; the title only on a
    // chapter's first page when the chapter asks so.
    auto shown = CastByClassDescriptor<CStrategyGuidePage>(guide->GetShownPage());
    EXPECT_EQ(shown->m_TitleLabel.Lock()->GetText(), "Gate");
    // Page 2 is Garden's second page, with the picture range 2 to 3: a3.png goes to the first slot
    // and nothing is left for the second.
    ASSERT_TRUE(guide->GoToPage(2, true));
    shown = CastByClassDescriptor<CStrategyGuidePage>(guide->GetShownPage());
    auto first = shown->m_ImagePopupSwitchers[0].Lock();
    auto second = shown->m_ImagePopupSwitchers[1].Lock();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ(first->m_pictureName, "a3.png");
    // The slot draws the thumbnail, while m_pictureName keeps the full picture's name for the
    // pop-up.
    EXPECT_EQ(first->GetTextureName(), "a3_thumb.png");
    EXPECT_FALSE(second->IsVisible());
    EXPECT_TRUE(Shown("Back"));
    EXPECT_EQ(Number(), "3 / 4");
    // Beyond the pages nothing changes.
    EXPECT_FALSE(guide->GoToPage(4, true));
    // Valid pages are 0 to 3, so asking for 4 is refused and the guide stays where it was.
    EXPECT_EQ(guide->GetCurrentPage(), 2u);
}

TEST_F(GuideTest, AStepPictureOpensItsFullPictureInThePopUpWhichClosesAgain)
{
    LoadGuideWithPictureZoom();
    auto scene = Find<CZoomScene>("Zoom");
    auto picture = Find<CPopUpContent>("Zoom.PopUpNode.Picture");
    ASSERT_TRUE(scene && picture);
    // A case names a slot of a content page, shown just before the opening (each showing fills the other
    // page instance), or a switcher outside the guide.
    struct Case {
        const char* what;
        uint32_t page;
        size_t slot;
        const char* switcher;
        const char* texture; // the pop-up's texture after the opening
        bool opens;
    };
    // Page 1 is shown again as the fourth showing, which lands on the instance that the first
    // showing did not use. It proves that the copy's switchers open the pop-up too.
    const Case cases[] = {
        {"page 1, first slot", 1, 0, "", "a1.png", true},
        {"page 1, second slot", 1, 1, "", "a2.png", true},
        {"page 2, first slot", 2, 0, "", "a3.png", true},
        {"page 1 again, first slot, in the other page instance", 1, 0, "", "a1.png", true},
        {"a switcher never given a picture", 0, 0, "Loose", "", true},
        {"a switcher without a pop-up", 0, 0, "Aimless", "before.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<CStrategyGuidePopupSwitcher> switcher;
        // A named switcher is looked up by its path and leaves the guide alone; otherwise the
        // case's page is shown and its slot is taken from the instance now on show.
        if (*c.switcher) {
            switcher = Find<CStrategyGuidePopupSwitcher>(c.switcher);
        } else {
            ASSERT_TRUE(guide->GoToPage(c.page, true));
            auto shown = CastByClassDescriptor<CStrategyGuidePage>(guide->GetShownPage());
            ASSERT_TRUE(shown && c.slot < shown->m_ImagePopupSwitchers.size());
            switcher = shown->m_ImagePopupSwitchers[c.slot].Lock();
        }
        ASSERT_TRUE(switcher);
        // Reset for each case, so that a texture left by the case before cannot pass for the
        // result of this opening.
        picture->SetTextureName("before.png");
        switcher->OpenZoom();
        EXPECT_EQ(picture->GetTextureName(), c.texture);
        EXPECT_EQ(scene->GetContent() == picture, c.opens);
        EXPECT_EQ(picture->IsVisibleInTree(), c.opens);
        if (!c.opens)
            continue;
        // Opened from the switcher; the scene's animations end, and the pop-up closes again.
        EXPECT_EQ(picture->GetOpenInfo().Source.lock(), std::static_pointer_cast<CWidget>(switcher));
        // The test calls the ends of the animations itself. The whole cycle has to finish here,
        // because the next case uses the same scene and expects it empty.
        scene->AfterShow();
        picture->Hide();
        scene->AfterHide();
        EXPECT_FALSE(picture->IsVisibleInTree());
        EXPECT_FALSE(scene->GetContent());
    }
}

TEST_F(GuideTest, TheShowChapterActionAndTheWidgetsTurnThePages)
{
    LoadGuide("1");
    // The action names the chapter, not a page; Gate's start page 3 is where it leads.
    ASSERT_TRUE(Run("ToGate"));
    EXPECT_EQ(guide->GetCurrentPage(), 3u);
    // The index is checked at once, but the label and the widgets are read only after some frames
    // have given the turn time to finish.
    Frames(10);
    EXPECT_EQ(Number(), "4 / 4");
    EXPECT_FALSE(Shown("Next"));
    // Page 3 is the last one, so a click on Next there must leave the index alone.
    guide->OnNextWidgetClick();
    EXPECT_EQ(guide->GetCurrentPage(), 3u);
    guide->OnPrevWidgetClick();
    EXPECT_EQ(guide->GetCurrentPage(), 2u);
    guide->OnBackToTableWidgetClick();
    EXPECT_EQ(guide->GetCurrentPage(), 0u);
}

TEST_F(GuideTest, AClickOnANavigationWidgetTurnsOnePageAlsoAfterTheGuideIsPostLoadedAgain)
{
    LoadGuide("1");
    // The load has already done this once. If the second call subscribed to the widgets again, one
    // click on Next would turn two pages, from 0 to 2 instead of 1.
    guide->PostLoad();
    const vec2 at{0.0f, 0.0f};
    FireEventWithArg(Find<CWidget>("Next").get(), "OnClick", const_cast<vec2*>(&at));
    EXPECT_EQ(guide->GetCurrentPage(), 1u);
    FireEventWithArg(Find<CWidget>("Next").get(), "OnClick", const_cast<vec2*>(&at));
    EXPECT_EQ(guide->GetCurrentPage(), 2u);
    FireEventWithArg(Find<CWidget>("Prev").get(), "OnClick", const_cast<vec2*>(&at));
    EXPECT_EQ(guide->GetCurrentPage(), 1u);
    FireEventWithArg(Find<CWidget>("Back").get(), "OnClick", const_cast<vec2*>(&at));
    EXPECT_EQ(guide->GetCurrentPage(), 0u);
}

TEST_F(GuideTest, AContentLabelAlignedToFitItsHeightTakesOneStepAPage)
{
    LoadGuide("0");
    // The table of contents plus one page for each of the steps a1, a2, a3, b1 and b2.
    EXPECT_EQ(guide->GetPages().size(), 1u + 5u);
    EXPECT_TRUE(Find<CStrategyGuidePage>("Guide.Template")->FitsText(""));
}

TEST_F(GuideTest, AFlickThroughTheInputRoutingTurnsForwardToTheLeftAndBackToTheRight)
{
    LoadGuide("1");
    // The listener registers on a frame after the guide is shown, so without this one the first
    // flick would go unheard.
    Frame();
    ASSERT_TRUE(guide->IsFlickListenerRegistered());
    // The pointer runs from x = 600 to 400, both inside the guide, and turns forward from the
    // table of contents.
    MouseFlick({600, 300}, {400, 300});
    EXPECT_EQ(guide->GetCurrentPage(), 1u);
    MouseFlick({600, 300}, {400, 300});
    EXPECT_EQ(guide->GetCurrentPage(), 2u);
    MouseFlick({400, 300}, {600, 300});
    EXPECT_EQ(guide->GetCurrentPage(), 1u);
    Frames(10);
    EXPECT_EQ(Number(), "2 / 4");
    // Mostly vertical: no turn.
    MouseFlick({500, 200}, {520, 400});
    EXPECT_EQ(guide->GetCurrentPage(), 1u);
}

TEST_F(GuideTest, AFlickTurnsOnlyAHorizontalWayWithinThePagesOverTheGuide)
{
    // A turn needs the horizontal speed to be strictly greater than the vertical one: -800 against
    // 100 turns, -500 against 500 does not. The last case lies at x = 750, past the guide's right
    // edge at 700.
    struct Case {
        const char* what;
        uint32_t from;
        vec2 at, velocity;
        uint32_t to;
    } cases[] = {
        {"left: forward", 1, {500, 300}, {-800, 100}, 2},
        {"right: back", 2, {500, 300}, {800, -100}, 1},
        {"left on the last page", 3, {500, 300}, {-800, 0}, 3},
        {"right on the first page", 0, {500, 300}, {800, 0}, 0},
        {"vertical", 1, {500, 300}, {100, -800}, 1},
        {"tied", 1, {500, 300}, {-500, 500}, 1},
        {"zero", 1, {500, 300}, {0, 0}, 1},
        {"beside the guide", 1, {750, 300}, {-800, 0}, 1},
    };
    LoadGuide("1");
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case sets its own starting page, so the result of one does not carry over into the
        // next.
        ASSERT_TRUE(guide->GoToPage(c.from, true));
        ReportedFlick(c.at, c.velocity);
        EXPECT_EQ(guide->GetCurrentPage(), c.to);
    }
}

TEST_F(GuideTest, NoFlickTurnsAGuideThatIsHiddenOrTakesNoInput)
{
    LoadGuide("1");
    Frame();
    ASSERT_TRUE(guide->GoToPage(1, true));
    guide->SetNoInput(true);
    EXPECT_FALSE(ReportedFlick({500, 300}, {-800, 0}));
    guide->SetNoInput(false);
    guide->SetEnabled(false);
    EXPECT_FALSE(ReportedFlick({500, 300}, {-800, 0}));
    guide->SetEnabled(true);
    // The same flick works once both flags are restored, which shows that the flags caused the
    // refusals. It also leaves the guide on page 2.
    EXPECT_TRUE(ReportedFlick({500, 300}, {-800, 0}));
    // Hidden, the guide also stops listening.
    guide->Hide();
    EXPECT_FALSE(guide->IsFlickListenerRegistered());
    // From page 2 a flick to the right would have a page to go back to, so the missing turn is due
    // to the hidden guide and not to the end of the pages.
    EXPECT_FALSE(ReportedFlick({500, 300}, {800, 0}));
}

TEST_F(GuideTest, TheFlickListenerRegistersOnTheFrameAfterShowingAndIsReleasedWhenHiddenOrLeft)
{
    LoadGuide("1");
    // Wanting and being registered are two states: showing the guide sets the first at once, and
    // the next frame brings the second.
    EXPECT_TRUE(guide->IsFlickListenerWanted());
    EXPECT_FALSE(guide->IsFlickListenerRegistered());
    Frame();
    EXPECT_TRUE(guide->IsFlickListenerRegistered());
    // Every gesture sequence now looks for flicks.
    std::set<int> gestures;
    GetEngine()->GetInput()->GetWidgetsInputManager()->GetExpectedGestures(999, gestures);
    EXPECT_TRUE(gestures.count(GESTURE_FLICK));

    guide->Hide();
    // Hiding clears both states immediately, with no frame between, unlike showing.
    EXPECT_FALSE(guide->IsFlickListenerWanted());
    EXPECT_FALSE(guide->IsFlickListenerRegistered());
    guide->MakeVisible();
    EXPECT_TRUE(guide->IsFlickListenerWanted());
    EXPECT_FALSE(guide->IsFlickListenerRegistered());
    Frame();
    EXPECT_TRUE(guide->IsFlickListenerRegistered());
    EXPECT_TRUE(ReportedFlick({500, 300}, {-800, 0}));

    // SetVisible must lead to the same release and registration as Hide and MakeVisible.
    guide->SetVisible(false);
    EXPECT_FALSE(guide->IsFlickListenerRegistered());
    guide->SetVisible(true);
    Frame();
    EXPECT_TRUE(guide->IsFlickListenerRegistered());

    // Leaving the map releases the listener although the guide itself was not hidden; entering it
    // again needs a frame to register, as after any showing.
    map->Deactivate();
    EXPECT_FALSE(guide->IsFlickListenerRegistered());
    EXPECT_FALSE(ReportedFlick({500, 300}, {-800, 0}));
    map->Activate();
    Frame();
    EXPECT_TRUE(guide->IsFlickListenerRegistered());
    map->Shutdown();
    EXPECT_FALSE(guide->IsFlickListenerRegistered());
    map.reset();
}

TEST_F(GuideTest, WithoutUseFlickGestureOrInTheEditorTheGuideNeverListens)
{
    LoadGuide("1", Property("Use Flick Gesture", "0"));
    guide->MakeVisible();
    Frame();
    EXPECT_FALSE(guide->IsFlickListenerRegistered());
    // Withdrawing a request when nothing is registered must leave the state as it is.
    guide->RequestFlickGesture(false);
    EXPECT_FALSE(guide->IsFlickListenerRegistered());
    // Page 1 has a page after it, so the flick below fails for want of a listener and not for want
    // of a page.
    ASSERT_TRUE(guide->GoToPage(1, true));
    EXPECT_FALSE(ReportedFlick({500, 300}, {-800, 0}));

    auto editor = CHierarchy::Create(true);
    auto edited = CastByClassDescriptor<CStrategyGuide>(
        editor->CreateObjectByClassName("Guide", "CStrategyGuide", editor->GetRoot()));
    ASSERT_TRUE(edited);
    // The test drives by hand the steps that would register the listener in play: showing,
    // entering and one update.
    edited->MakeVisible();
    edited->Enter();
    edited->Update(0.0f);
    // In the editor the wish is still recorded, but it never becomes a registration.
    EXPECT_TRUE(edited->IsFlickListenerWanted());
    EXPECT_FALSE(edited->IsFlickListenerRegistered());
    edited->RequestFlickGesture(false);
    EXPECT_FALSE(edited->IsFlickListenerRegistered());
    // This hierarchy is local to the test, apart from the fixture's map, so the test shuts it down
    // itself.
    editor->Shutdown();
}

TEST(GuideThumbnailTest, TheThumbnailNameTakesTheSuffixBeforeTheLastDot)
{
    struct Case {
        const char* picture;
        const char* thumbnail;
    };
    // Only the last dot counts, so "a.b.png" becomes "a.b_thumb.png"; a name without a dot gets
    // the suffix at its end.
    for (const Case& c :
         {Case{"map.png", "map_thumb.png"}, Case{"a.b.png", "a.b_thumb.png"}, Case{"plain", "plain_thumb"}}) {
        SCOPED_TRACE(c.picture);
        std::string thumbnail;
        EXPECT_TRUE(CStrategyGuide::MakeThumbnailName(c.picture, thumbnail));
        EXPECT_EQ(thumbnail, c.thumbnail);
    }
    std::string none;
    // An empty picture name has no thumbnail, which is reported by the return value.
    EXPECT_FALSE(CStrategyGuide::MakeThumbnailName("", none));
}

} // namespace DiaryTest
