// The strategy guide in a room read from XML with step pictures in the game pack: the pagination by the
// template's picture slots and fit test, the table of contents, the two alternating page instances each
// filled through its own labels, the navigation widgets, the page number and the show-chapter action.
// Labels without a font lay out no lines, so every text fits unless the content label's alignment is 0.
#include "game/diary/diary_fixture.h"
#include "game/diary/guide.h"
#include "reflection/trigger.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

namespace DiaryTest {

using namespace Tovik;
using TovikTest::Object;
using TovikTest::Property;

namespace {

std::string GuideXml(const std::string& contentAlign)
{
    const std::string templatePage =
        Object("Template", "CStrategyGuidePage", G(301),
               Property("Title Label", G(302)) + Property("Content Label", G(303)) +
                   Property("Image Popup Switchers", G(304) + "|" + G(305)),
               Object("TitleText", "CDynamicLabel", G(302), "") +
                   Object("ContentText", "CDynamicLabel", G(303), Property("Vertical Align", contentAlign)) +
                   Object("Shot1", "CStrategyGuidePopupSwitcher", G(304), "") +
                   Object("Shot2", "CStrategyGuidePopupSwitcher", G(305), ""));
    const std::string chapters =
        Object("Garden", "CStrategyGuideChapter", G(310),
               Property("Chapter Title", "Garden") + Property("Chapter Steps", "a1|a2|a3")) +
        Object("Gate", "CStrategyGuideChapter", G(311),
               Property("Chapter Title", "Gate") + Property("Chapter Steps", "b1|b2") +
                   Property("Show Title On Every Page", "0"));
    const std::string widgets =
        Object("Prev", "CWidget", G(320), "") + Object("Next", "CWidget", G(321), "") +
        Object("Back", "CWidget", G(322), "") + Object("Number", "CDynamicLabel", G(323), "");
    return Object("Guide", "CStrategyGuide", G(300),
                  Property("Template Page", G(301)) + Property("Table Of Contents Page", G(306)) +
                      Property("Prev Page Widget", G(320)) + Property("Next Page Widget", G(321)) +
                      Property("Back To Table Of Content Widget", G(322)) +
                      Property("Page Number Label", G(323)),
                  templatePage + Object("Contents", "CStrategyGuidePage", G(306), "") + chapters) +
           widgets +
           Object("ToGate", "CShowStrategyGuideChapterAction", G(330),
                  Property("Target", G(300)) + Property("Chapter", G(311)));
}

} // namespace

class GuideTest : public DiaryFixture {
protected:
    GuideTest() { engineFiles = {{"a1.png", "x"}, {"a2.png", "x"}, {"a3.png", "x"}}; }
    void LoadGuide(const std::string& contentAlign)
    {
        SRoom room;
        room.extra = GuideXml(contentAlign);
        Load(room);
        guide = Find<CStrategyGuide>("Guide");
        ASSERT_TRUE(guide);
    }
    bool Shown(const std::string& widget) const { return Find<CWidget>(widget)->IsVisibleInTree(); }
    std::string Number() const { return Find<CDynamicLabel>("Number")->GetText(); }
    std::shared_ptr<CStrategyGuide> guide;
};

TEST_F(GuideTest, ChaptersArePagedByThePictureSlotsBehindTheTableOfContents)
{
    LoadGuide("1");
    const std::vector<SStrategyGuidePageLayout>& pages = guide->GetPages();
    ASSERT_EQ(pages.size(), 4u);
    struct Case {
        const char* title;
        const char* text;
        uint32_t first, end;
        bool content;
    };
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
        if (cases[i].end) {
            EXPECT_EQ(pages[i].firstImage, cases[i].first);
            EXPECT_EQ(pages[i].endImage, cases[i].end);
        }
        EXPECT_EQ(pages[i].contentPage, cases[i].content);
    }
    EXPECT_EQ(guide->GetImages(), (std::vector<std::string>{"a1.png", "a2.png", "a3.png"}));
    EXPECT_EQ(guide->GetChapterStartPages(), (std::vector<uint32_t>{1, 3}));
    // The table of contents shows first.
    EXPECT_EQ(guide->GetShownPage(), Find<CWidget>("Guide.Contents"));
    EXPECT_EQ(Number(), "1 / 4");
    EXPECT_FALSE(Shown("Prev"));
    EXPECT_FALSE(Shown("Back"));
    EXPECT_TRUE(Shown("Next"));
}

TEST_F(GuideTest, ContentPagesAlternateBetweenTheTemplateAndItsCopyEachFilledThroughItsOwnLabels)
{
    LoadGuide("1");
    std::shared_ptr<CStrategyGuidePage> previous;
    for (uint32_t page : {1u, 2u, 3u}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(guide->GoToPage(page, true));
        auto shown = CastByClassDescriptor<CStrategyGuidePage>(guide->GetShownPage());
        ASSERT_TRUE(shown);
        EXPECT_NE(shown, previous);
        std::shared_ptr<CDynamicLabel> content = shown->m_ContentLabel.Lock();
        ASSERT_TRUE(content);
        EXPECT_TRUE(content->IsDescendantOf(shown));
        EXPECT_EQ(content->GetText(), guide->GetPages()[page].text);
        previous = shown;
    }
    // The last page: its one picture in the first slot, the second slot hidden; the title only on a
    // chapter's first page when the chapter asks so.
    auto shown = CastByClassDescriptor<CStrategyGuidePage>(guide->GetShownPage());
    EXPECT_EQ(shown->m_TitleLabel.Lock()->GetText(), "Gate");
    ASSERT_TRUE(guide->GoToPage(2, true));
    shown = CastByClassDescriptor<CStrategyGuidePage>(guide->GetShownPage());
    auto first = shown->m_ImagePopupSwitchers[0].Lock();
    auto second = shown->m_ImagePopupSwitchers[1].Lock();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ(first->m_pictureName, "a3.png");
    EXPECT_EQ(first->GetTextureName(), "a3_thumb.png");
    EXPECT_FALSE(second->IsVisible());
    EXPECT_TRUE(Shown("Back"));
    EXPECT_EQ(Number(), "3 / 4");
    // Beyond the pages nothing changes.
    EXPECT_FALSE(guide->GoToPage(4, true));
    EXPECT_EQ(guide->GetCurrentPage(), 2u);
}

TEST_F(GuideTest, TheShowChapterActionAndTheWidgetsTurnThePages)
{
    LoadGuide("1");
    ASSERT_TRUE(Run("ToGate"));
    EXPECT_EQ(guide->GetCurrentPage(), 3u);
    Frames(10);
    EXPECT_EQ(Number(), "4 / 4");
    EXPECT_FALSE(Shown("Next"));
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
    EXPECT_EQ(guide->GetPages().size(), 1u + 5u);
    EXPECT_TRUE(Find<CStrategyGuidePage>("Guide.Template")->FitsText(""));
}

TEST(GuideThumbnailTest, TheThumbnailNameTakesTheSuffixBeforeTheLastDot)
{
    struct Case {
        const char* picture;
        const char* thumbnail;
    };
    for (const Case& c :
         {Case{"map.png", "map_thumb.png"}, Case{"a.b.png", "a.b_thumb.png"}, Case{"plain", "plain_thumb"}}) {
        SCOPED_TRACE(c.picture);
        std::string thumbnail;
        EXPECT_TRUE(CStrategyGuide::MakeThumbnailName(c.picture, thumbnail));
        EXPECT_EQ(thumbnail, c.thumbnail);
    }
    std::string none;
    EXPECT_FALSE(CStrategyGuide::MakeThumbnailName("", none));
}

} // namespace DiaryTest
