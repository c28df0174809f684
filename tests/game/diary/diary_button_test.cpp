// The diary button's state machine in a room read from XML, driven by frames and the pointer through the
// real input routing: the queued tab scenario, the new-content notice, the highlight that follows the
// pointer, opening and closing one scenario at a time, the missing scenarios that set their states at
// once, "Block closing with button", the backdrop click, the finish of its flight, and the back key's
// lookup of a shown diary.
#include "game/diary/diary.h"
#include "game/diary/diary_fixture.h"
#include "game/game_fixture.h"
#include "input/input_event_queue.h"
#include "project/project_diary.h"
#include "scenario/scenario.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <functional>

namespace DiaryTest {

using namespace Tovik;
using TovikTest::Property;

namespace {

// The six scenarios of the button, 0.2 s each.
SRoom WithScenarios()
{
    SRoom room;
    int n = 140;
    for (const char* field :
         {"Open diary scenario", "Close diary scenario", "Highlight enable scenario",
          "Highlight disable scenario", "New content enable scenario", "New content disable scenario"}) {
        const std::string name = std::string("S") + std::to_string(n);
        room.buttonFields += Property(field, G(n));
        room.extra += ScenarioXml(name, n, "0.2");
        n += 5;
    }
    return room;
}

} // namespace

class DiaryButtonTest : public DiaryFixture {
protected:
    std::shared_ptr<CDiaryButton> Button() const { return Find<CDiaryButton>("Button"); }
    std::shared_ptr<CDiary> Diary() const { return Find<CDiary>("Diary"); }
    // The name of the scenario of the room that plays ("" when none or several do).
    std::string Playing() const
    {
        std::string playing;
        for (unsigned i = 0; i < map->GetRoot()->GetChildCount(); ++i)
            if (auto s = CastByClassDescriptor<CScenario>(map->GetRoot()->GetChildObject(i));
                s && s->IsPlaying())
                playing = playing.empty() ? s->GetName() : "several";
        return playing;
    }
    // Frames until the condition holds (at most two seconds); false when it never did.
    bool Until(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 40; ++i) {
            if (condition())
                return true;
            Frame();
        }
        return condition();
    }
    void PointerTo(const vec2& at)
    {
        GameTest::LowLevelInput()->OnMouseMove(at, 0);
        Frame();
    }
};

TEST_F(DiaryButtonTest, TheMachinePlaysOneScenarioAtATimeInItsOrder)
{
    Load(WithScenarios());
    std::shared_ptr<CDiaryButton> button = Button();
    ASSERT_TRUE(Run("UnlockLate"));
    // The tab's content-changed scenario plays first, then the new-content notice shows.
    EXPECT_TRUE(Until([&] { return Playing() == "Changed"; }));
    EXPECT_EQ(button->GetQueuedScenarioCount(), 0u);
    EXPECT_TRUE(Until([&] { return Playing() == "S160"; })); // new content enable
    EXPECT_TRUE(Until([&] { return button->IsNewContentShown(); }));

    // The pointer on the button: the notice hides, then the highlight shows.
    PointerTo(button->GetWorldPosition());
    EXPECT_TRUE(Until([&] { return Playing() == "S165"; })); // new content disable
    EXPECT_TRUE(Until([&] { return Playing() == "S150"; })); // highlight enable
    EXPECT_TRUE(Until([&] { return button->IsHighlightShown(); }));
    EXPECT_FALSE(button->IsNewContentShown());

    // A click opens: the highlight hides before the open scenario plays.
    TakeLog();
    Click(button->GetWorldPosition());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnDiaryShow_button"}));
    EXPECT_TRUE(button->IsOpenRequested());
    EXPECT_TRUE(Until([&] { return Playing() == "S140"; })); // open
    EXPECT_FALSE(button->IsHighlightShown());
    EXPECT_TRUE(Until([&] { return button->IsDiaryOpen(); }));
    // The open scenario's work: the diary shows, which reads the content.
    Diary()->SetVisible(true);
    EXPECT_FALSE(button->IsNewContentWanted());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnContentRead_diary"}));

    ASSERT_TRUE(Run("Close"));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnDiaryHide_button"}));
    EXPECT_TRUE(Until([&] { return Playing() == "S145"; })); // close
    EXPECT_TRUE(Until([&] { return !button->IsDiaryOpen(); }));
}

TEST_F(DiaryButtonTest, MissingScenariosSetTheirStatesAtOnce)
{
    Load({});
    std::shared_ptr<CDiaryButton> button = Button();
    Click(button->GetWorldPosition());
    Frames(2);
    EXPECT_TRUE(button->IsDiaryOpen());
    // The diary's own visibility is the open scenario's job: it stays hidden, so a click asks again.
    EXPECT_FALSE(Diary()->IsVisible());
    TakeLog();
    Click(button->GetWorldPosition());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnDiaryShow_button"}));

    // Fully shown: a click closes, unless closing with the button is blocked.
    Diary()->SetVisible(true);
    struct Case {
        bool block;
        const char* event;
    };
    for (const Case& c : {Case{true, nullptr}, Case{false, "OnDiaryHide_button"}}) {
        SCOPED_TRACE(c.block);
        button->m_BlockClosingWithButton = c.block;
        TakeLog();
        button->DoToggleAction();
        const std::vector<std::string> log = TakeLog();
        EXPECT_EQ(log.size(), c.event ? 1u : 0u);
        if (c.event && !log.empty()) {
            EXPECT_EQ(log.front(), c.event);
        }
    }
    Frames(2);
    EXPECT_FALSE(button->IsDiaryOpen());
}

TEST_F(DiaryButtonTest, ALeftClickOnTheBackdropClosesTheDiaryAndARightClickDoesNot)
{
    Load({});
    std::shared_ptr<CDiary> diary = Diary();
    diary->SetVisible(true);
    struct Case {
        int kind;
        bool closes;
    };
    for (const Case& c : {Case{1, false}, Case{2, false}, Case{0, true}, Case{3, true}}) {
        SCOPED_TRACE(c.kind);
        TakeLog();
        const vec2 at(10.0f, 10.0f);
        diary->HandleMouseClick(c.kind, &at);
        EXPECT_EQ(TakeLog().size(), c.closes ? 1u : 0u);
    }
}

TEST_F(DiaryButtonTest, FinishingTheFlightClosesAnOpenIdleDiary)
{
    Load({});
    std::shared_ptr<CDiaryButton> button = Button();
    button->OpenDiary();
    Frames(2);
    ASSERT_TRUE(button->IsDiaryOpen());
    float remaining = 0.0f;
    EXPECT_TRUE(button->IsInFlight(remaining));
    button->FinishFlight();
    EXPECT_FALSE(button->IsDiaryOpen());
    EXPECT_FALSE(button->IsInFlight(remaining));
}

TEST_F(DiaryButtonTest, TheBackKeyFindsOnlyAShownDiaryAndClosesItThroughTheButton)
{
    Load({});
    EXPECT_EQ(FindShownProjectDiary(), nullptr);
    Diary()->SetVisible(true);
    Diary()->SetAlpha(0.5f);
    std::shared_ptr<IProjectDiary> shown = FindShownProjectDiary();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(Diary()->IsFullyShown());
    TakeLog();
    shown->CloseDiaryIfIdle();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnDiaryHide_button"}));
    // The activate action takes the button's input away.
    ASSERT_TRUE(Run("Disable"));
    EXPECT_FALSE(Button()->IsInputEnabled());
}

} // namespace DiaryTest
