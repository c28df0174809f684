// The movie panel: its registration, the play with and without "AV Sync" (no music subsystem, so no clock
// is handed over), the drawables kept inactive while the panel is hidden, and the fields through a map.
#include "panel_test_support.h"

#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "widgets/movie_panel.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

using MoviePanelTest = PanelTest;

// Puts a scripted drawable in the panel's image slot.
struct MovieAccess : CMoviePanel {
    // Naming m_Image through the derived struct is what lets this code form the pointer to member;
    // the pointer has the type of the class that declares the field, so it can be applied to a
    // plain CPanel&. The panel and the caller then share the object, and the test reads the calls
    // the panel made on it.
    static std::shared_ptr<CScriptedAnimation> Install(CPanel& panel)
    {
        auto animation = std::make_shared<CScriptedAnimation>();
        panel.*(&MovieAccess::m_Image) = animation;
        return animation;
    }
};

} // namespace

TEST_F(MoviePanelTest, RegistersItsFieldsInTheGraphicsGroup)
{
    auto cls = FindClassByName("CMoviePanel");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetBaseClass(), FindClassByName("CPanel"));
    std::vector<std::string> own;
    // Collecting begins at "AV Sync" and then takes every later field, so the comparison checks
    // the order and also that nothing follows the third field. The inherited fields come earlier
    // in the list and are passed over.
    for (unsigned i = 0; i < cls->GetFieldCount(); ++i)
        if (cls->GetField(i)->GetName() == "AV Sync" || !own.empty())
            own.push_back(cls->GetField(i)->GetName());
    EXPECT_EQ(own, (std::vector<std::string>{"AV Sync", "Time Offset", "Fire Track Scenario"}));
    for (const std::string& name : own) {
        auto field = cls->FindFieldByName(name, "");
        EXPECT_EQ(field->GetGroup(), "Graphics") << name;
        EXPECT_EQ(field->GetDescription(), "") << name;
    }
    // The panel's functions and events apply unchanged.
    EXPECT_NE(cls->FindFunction("Play"), nullptr);
    EXPECT_NE(cls->FindTriggerDef("OnStart"), nullptr);

    auto panel = Make<CMoviePanel>("CMoviePanel", "m");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsAVSync());
    EXPECT_EQ(panel->GetTimeOffset(), 0.0f);
    EXPECT_EQ(panel->GetSyncTimer(), nullptr);
}

TEST_F(MoviePanelTest, PlayStartsOnceWithOrWithoutSync)
{
    auto scenario = h->CreateObjectByClassName("scenario", "CHierarchyObject", h->GetRoot());
    // The rows pair both sync settings with and without a scenario; only the third one loops, so
    // both forms of the drawable's Play call are reached.
    struct Case {
        bool sync;
        bool withScenario;
        bool looped;
    } cases[] = {{true, false, false}, {false, false, false}, {true, true, true}, {false, true, false}};
    for (const Case& c : cases) {
        auto panel = Make<CMoviePanel>("CMoviePanel", "m");
        ASSERT_NE(panel, nullptr);
        h->CreateObjectByClassName("OnPlay_action", "CHierarchyObject", panel);
        auto animation = MovieAccess::Install(*panel);
        panel->m_AVSync = c.sync;
        if (c.withScenario)
            panel->m_FireTrackScenario = scenario;
        panel->SetLooped(c.looped);
        // SetLooped(true) on the panel is passed on to the drawable and recorded there, so the
        // third case would otherwise start with an extra call in the list.
        animation->calls.clear();
        actions.clear();

        panel->Play();
        EXPECT_EQ(animation->calls,
                  (std::vector<std::string>{"SetFrame(0)", c.looped ? "Play(1)" : "Play(0)"}))
            << c.sync << c.withScenario;
        EXPECT_EQ(actions, (std::vector<std::string>{"OnPlay_action"}));
        // Without the music subsystem no clock is handed to the drawable.
        EXPECT_EQ(panel->GetSyncTimer(), nullptr);

        // Playing already: nothing again.
        panel->Play();
        // Two calls and one action are the totals of the first Play; a second pass would rewind
        // the running animation to frame 0.
        EXPECT_EQ(animation->calls.size(), 2u);
        EXPECT_EQ(actions.size(), 1u);

        // The update runs the panel's events; the scenario is not driven without a clock.
        for (int i = 0; i < 12; ++i) {
            // The test advances the animation by hand before the panel looks at it, so an end
            // reached in a step is there for the panel in the same step. Twelve steps are enough
            // for an unlooped run to finish.
            animation->Update(0.1f);
            panel->Update(0.1f);
        }
        EXPECT_EQ(panel->IsPlaying(), c.looped);
    }
}

TEST_F(MoviePanelTest, HiddenPanelKeepsItsDrawablesInactive)
{
    auto panel = Make<CMoviePanel>("CMoviePanel", "m");
    auto plain = Make<CPanel>("CPanel", "p");
    ASSERT_NE(panel, nullptr);
    panel->SetTextureName("a.png");
    plain->SetTextureName("a.png");
    auto image = panel->GetImage();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->IsLoaded());

    // The test keeps its own pointer to the image, so the checks show that hiding unloads this
    // drawable and showing loads the same one again.
    panel->Hide();
    EXPECT_FALSE(image->IsVisible());
    EXPECT_FALSE(image->IsLoaded());
    panel->MakeVisible();
    EXPECT_TRUE(image->IsVisible());
    EXPECT_TRUE(image->IsLoaded());

    // Hidden by its parent as well.
    auto parent = Make<CPanel>("CPanel", "parent");
    auto child =
        CastByClassDescriptor<CMoviePanel>(h->CreateObjectByClassName("child", "CMoviePanel", parent));
    ASSERT_NE(child, nullptr);
    child->SetTextureName("b.png");
    ASSERT_NE(child->GetImage(), nullptr);
    // The child's own flag is not touched here: its drawable has to follow the visibility of the
    // holder.
    parent->Hide();
    EXPECT_FALSE(child->GetImage()->IsLoaded());
    parent->MakeVisible();
    EXPECT_TRUE(child->GetImage()->IsLoaded());

    // The hierarchy's activation leaves a hidden movie panel inactive; other panels are activated.
    h->ReleaseGraphics();
    EXPECT_FALSE(image->IsLoaded());
    panel->Hide();
    panel->MakeVisible();
    EXPECT_FALSE(image->IsLoaded()) << "no activation while the hierarchy's drawables are inactive";
    // Hidden before the graphics come back, the movie panel misses the activation that `plain`
    // receives, so its later show has to load the image.
    panel->Hide();
    h->CreateGraphics();
    EXPECT_FALSE(image->IsLoaded());
    EXPECT_TRUE(plain->GetImage()->IsLoaded());
    panel->MakeVisible();
    EXPECT_TRUE(image->IsLoaded());
}

TEST_F(MoviePanelTest, FieldsSurviveAMap)
{
    auto panel = Make<CMoviePanel>("CMoviePanel", "m");
    ASSERT_NE(panel, nullptr);
    auto scenario = h->CreateObjectByClassName("scenario", "CHierarchyObject", h->GetRoot());
    auto sync = panel->FindProperty("AV Sync", "");
    auto offset = panel->FindProperty("Time Offset", "");
    ASSERT_NE(sync, nullptr);
    ASSERT_NE(offset, nullptr);
    sync->SetBool(false);
    offset->SetFloat(-2.0f);
    panel->m_FireTrackScenario = scenario;
    panel->SetTextureName("a.png");
    // A second panel with untouched fields shows that the defaults come back too.
    Make<CMoviePanel>("CMoviePanel", "plain");

    auto copy = RoundTrip();
    auto loaded = CastByClassDescriptor<CMoviePanel>(copy->FindObjectByPath("m"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->IsAVSync());
    EXPECT_EQ(loaded->GetTimeOffset(), -2.0f);
    // The reference must lead to the scenario inside the copy, not to the one in the hierarchy
    // that was saved.
    EXPECT_EQ(loaded->m_FireTrackScenario.Lock(), copy->FindObjectByPath("scenario"));
    ASSERT_NE(loaded->GetImage(), nullptr);
    EXPECT_EQ(loaded->GetImage()->GetTextureName(), "a.png");
    EXPECT_TRUE(loaded->GetImage()->IsLoaded());
    auto plain = CastByClassDescriptor<CMoviePanel>(copy->FindObjectByPath("plain"));
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->IsAVSync());
    EXPECT_EQ(plain->m_FireTrackScenario.Lock(), nullptr);
}
