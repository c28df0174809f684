// The book in a room read from XML, turned through the engine's input routing: clicks on its pages and
// switchers, rapid clicks queueing leaves, drags that fall back or complete when released, quick flicks,
// the closing rules, the switchers' fades, the glides between the custom positions and the load's
// corrections.
#include "game/diary/book.h"
#include "game/diary/diary_fixture.h"
#include "game/game_fixture.h"
#include "game/scene/scene_fixture.h"
#include "input/input_event_queue.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

namespace DiaryTest {

using namespace Tovik;
using TovikTest::Object;
using TovikTest::Property;

namespace {

// Six pages: the front cover (0), spreads 1-2 and 3-4, the back cover (5); right pages at x 600, left at
// 400, 200 by 300 with the pivot in their middle; the next and previous arrows.
std::string BookXml(const std::string& bookFields)
{
    // Children drawn later lie on top: the right-hand stack with the front cover uppermost, the left-hand
    // stack with the back cover uppermost, so the page on show is the one the pointer finds.
    std::string pages, list;
    for (int i : {4, 2, 0, 1, 3, 5}) {
        const int n = 200 + 4 * i;
        const std::string x = i % 2 == 0 ? "600" : "400";
        pages += Object("Page" + std::to_string(i), "CBookPage", G(n),
                        Property("Position", x + ":300") + Property("Width", "200") +
                            Property("Height", "300") + Property("Pivot", "100:150"),
                        SceneTest::LogAction("OnShow_" + std::to_string(i), G(n + 1)) +
                            SceneTest::LogAction("OnHide_" + std::to_string(i), G(n + 2)));
    }
    for (int i = 0; i < 6; ++i)
        list += (i ? "|" : "") + G(200 + 4 * i);
    const std::string arrows =
        Object("Next", "CBookPageSwitcher", G(240),
               Property("Position", "900:600") + Property("Width", "60") + Property("Height", "60") +
                   Property("Pivot", "30:30")) +
        Object("Prev", "CBookPageSwitcher", G(241),
               Property("Switcher type", "1") + Property("Position", "100:600") + Property("Width", "60") +
                   Property("Height", "60") + Property("Pivot", "30:30"));
    return Object("Book", "CBook", G(199),
                  Property("Pages", list) + Property("Page switchers", G(240) + "|" + G(241)) + bookFields,
                  pages) +
           arrows;
}

} // namespace

class BookTest : public DiaryFixture {
protected:
    void LoadBook(const std::string& fields = "")
    {
        SRoom room;
        room.extra = BookXml(fields);
        Load(room);
        book = Find<CBook>("Book");
        ASSERT_TRUE(book);
        TakeLog();
    }
    std::shared_ptr<CBookPage> Page(int i) const { return Find<CBookPage>("Book.Page" + std::to_string(i)); }
    // A drag with the mouse from one point to another in the given number of frames of a twentieth of a
    // second.
    void Drag(const vec2& from, const vec2& to, int frames)
    {
        std::shared_ptr<CLowLevelInput> low = GameTest::LowLevelInput();
        ASSERT_TRUE(low);
        low->OnMouseMove(from, 0);
        Frame();
        low->OnMouseButtonDown(from, 0, 0);
        Frame();
        for (int i = 1; i <= frames; ++i) {
            const float t = float(i) / float(frames);
            low->OnMouseMove(vec2{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)}, 0);
            Frame();
        }
        low->OnMouseButtonUp(to, 0, 0);
        Frame();
    }
    std::shared_ptr<CBook> book;
};

TEST_F(BookTest, AClickOnARightPageTurnsTheLeafAndOnlyTheLandingSpreadIsShown)
{
    LoadBook();
    EXPECT_EQ(book->m_CurrentPage, 0);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Page(i)->IsVisible(), i % 2 == 0);
    }
    Click(vec2{600.0f, 300.0f});
    EXPECT_TRUE(Page(0)->IsFlippingForward());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnHide_0"}));
    Frames(25);
    EXPECT_EQ(book->m_CurrentPage, 1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnShow_1", "OnShow_2"}));
    EXPECT_TRUE(Page(1)->m_Active && Page(2)->m_Visited);
    EXPECT_FALSE(Page(0)->m_Active);
    EXPECT_FLOAT_EQ(Page(1)->GetScale().x, 1.0f);

    // Two quick clicks start two leaves; only the spread where the last lands is announced.
    Click(vec2{600.0f, 300.0f});
    Click(vec2{600.0f, 300.0f});
    EXPECT_TRUE(Page(2)->IsFlippingForward());
    EXPECT_TRUE(Page(4)->IsFlippingForward());
    Frames(30);
    EXPECT_EQ(book->m_CurrentPage, 5);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnHide_2", "OnHide_1", "OnShow_5"}));

    // The previous arrow is hidden on the back cover; a click on the left page turns back.
    Click(vec2{400.0f, 300.0f});
    Frames(25);
    EXPECT_EQ(book->m_CurrentPage, 4);
}

TEST_F(BookTest, ADraggedPageFallsBackOrCompletesByHowFarAndHowFastItWent)
{
    struct Case {
        const char* name;
        float dx; // pointer travel from the right page's middle
        float dy;
        int frames; // twentieths of a second
        int page;   // the current page afterwards
    };
    const Case cases[] = {
        {"past half way, slowly", -300.0f, 0.0f, 20, 1},
        {"a third of the way, slowly", -130.0f, 0.0f, 20, 0},
        {"a third of the way, quick and level: a flick", -130.0f, 0.0f, 4, 1},
        {"quick but steep: no flick", -130.0f, 200.0f, 4, 0},
        {"the wrong way", 200.0f, 0.0f, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadBook();
        Drag(vec2{600.0f, 300.0f}, vec2{600.0f + c.dx, 300.0f + c.dy}, c.frames);
        Frames(25);
        EXPECT_EQ(book->m_CurrentPage, c.page);
        EXPECT_FALSE(Page(0)->IsFlipping() || Page(1)->IsFlipping() || Page(0)->IsDragged());
        EXPECT_FLOAT_EQ(Page(c.page == 0 ? 0 : 1)->GetScale().x, 1.0f);
        map->Shutdown();
        map.reset();
    }
}

TEST_F(BookTest, TheDragSquashesTheLeafAsItGoes)
{
    LoadBook();
    std::shared_ptr<CLowLevelInput> low = GameTest::LowLevelInput();
    low->OnMouseMove(vec2{600.0f, 300.0f}, 0);
    Frame();
    low->OnMouseButtonDown(vec2{600.0f, 300.0f}, 0, 0);
    Frame();
    for (float x : {580.0f, 560.0f, 540.0f, 520.0f}) {
        low->OnMouseMove(vec2{x, 300.0f}, 0);
        Frame();
    }
    ASSERT_TRUE(Page(0)->IsDragged());
    // 80 pixels of a 400-pixel turn: the front narrows to 1 - 2 * 0.2, the back waits at nothing.
    EXPECT_NEAR(Page(0)->GetScale().x, 0.6f, 0.05f);
    EXPECT_FLOAT_EQ(Page(1)->GetScale().x, 0.0f);
    EXPECT_TRUE(Page(1)->IsVisible());
    // Past half way the front is gone and the back widens: 280 of 400 pixels, 2 * 0.7 - 1.
    for (float x : {420.0f, 320.0f}) {
        low->OnMouseMove(vec2{x, 300.0f}, 0);
        Frame();
    }
    EXPECT_FLOAT_EQ(Page(0)->GetScale().x, 0.0f);
    EXPECT_NEAR(Page(1)->GetScale().x, 0.4f, 0.05f);
    low->OnMouseButtonUp(vec2{320.0f, 300.0f}, 0, 0);
    Frames(25);
    EXPECT_EQ(book->m_CurrentPage, 1);
}

TEST_F(BookTest, TheClosingRulesAndTheSwitchersFollowTheSpread)
{
    LoadBook(Property("Current page number", "1") + Property("Allow closing on front cover", "0"));
    EXPECT_TRUE(Page(1)->m_Active && Page(2)->m_Active);
    // Closing onto the front cover is refused by a click, by the arrow and by a drag.
    Click(vec2{400.0f, 300.0f});
    Frames(25);
    EXPECT_EQ(book->m_CurrentPage, 1);
    Drag(vec2{400.0f, 300.0f}, vec2{750.0f, 300.0f}, 20);
    Frames(25);
    EXPECT_EQ(book->m_CurrentPage, 1);
    // The next arrow shows (after its fade), the previous one stays faded out: it would close the book.
    Frames(5);
    EXPECT_GT(Find<CWidget>("Next")->GetEffectiveColor().a, 0.9f);
    EXPECT_LT(Find<CWidget>("Prev")->GetEffectiveColor().a, 0.1f);
    Click(vec2{900.0f, 600.0f});
    Frames(25);
    EXPECT_EQ(book->m_CurrentPage, 3);
}

TEST_F(BookTest, ACoverTurnGlidesBetweenTheCustomPositions)
{
    LoadBook(Property("Use custom positions", "1") + Property("On front cover", "100:0") +
             Property("On normal page", "300:0") + Property("On back cover", "500:0"));
    EXPECT_FLOAT_EQ(book->GetPosition().x, 100.0f);
    book->TurnForward();
    Frames(10);
    EXPECT_TRUE(book->IsGliding());
    EXPECT_GT(book->GetPosition().x, 100.0f);
    EXPECT_LT(book->GetPosition().x, 300.0f);
    float remaining = 0.0f;
    EXPECT_TRUE(book->IsInFlight(remaining));
    book->FinishFlight();
    EXPECT_FALSE(book->IsGliding());
    EXPECT_FLOAT_EQ(book->GetPosition().x, 300.0f);
}

TEST_F(BookTest, LoadingCorrectsTheCurrentPageAndTheFlipTime)
{
    struct Case {
        const char* fields;
        int page;
        float flipTime;
    };
    const Case cases[] = {
        {"<PROPERTY NAME=\"Current page number\">-3</PROPERTY>", 0, 1.0f},
        {"<PROPERTY NAME=\"Current page number\">6</PROPERTY>", 0, 1.0f},
        {"<PROPERTY NAME=\"Page flip time\">0.05</PROPERTY>", 0, 0.1f},
        {"<PROPERTY NAME=\"Current page number\">3</PROPERTY>", 3, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        LoadBook(c.fields);
        EXPECT_EQ(book->m_CurrentPage, c.page);
        EXPECT_FLOAT_EQ(book->m_FlipTime, c.flipTime);
        map->Shutdown();
        map.reset();
    }
}

} // namespace DiaryTest
