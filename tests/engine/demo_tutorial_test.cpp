// The demo's first steps of guidance, played through the real shell: the lantern highlighted on the first
// entry into the garden only (also after a restart), the tutorial of the hint button that takes no other
// click and ends on the button, once, and the glimmer that plays now and then on a usable object in casual
// play and never at the harder difficulties.
#include "demo_fixture.h"

#include "game/hud/highlight.h"
#include "game/hud/hint_system.h"
#include "game/scene/game_map.h"
#include "game/scene/logic_object.h"
#include "hierarchy/hierarchy_lists.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"

#include <cmath>
#include <string>

using namespace Tovik;

namespace {

struct DemoTutorialTest : DemoTest::DemoFixture {
    std::shared_ptr<CHighLight> Highlight() const { return InGarden<CHighLight>("LanternHighlight"); }
    std::shared_ptr<CWidget> Glint() const { return InHud<CWidget>("Glint"); }
    // The glimmerable game object of the current map that lies where the glint is, empty when none does.
    std::shared_ptr<CGameObject> ObjectUnderTheGlint() const
    {
        std::shared_ptr<CWidget> glint = Glint();
        std::shared_ptr<CHierarchy> map = Project()->GetActiveMap();
        if (!glint || !map)
            return nullptr;
        const vec2 at = glint->GetWorldPosition();
        auto objects = map->FindObjectsOfClass(CGameObject::GetStaticClass());
        for (uint32_t i = 0; objects && i < objects->Count(); ++i)
            if (auto object = CastByClassDescriptor<CGameObject>(objects->GetObjectAt(i))) {
                const vec2 p = object->GetWorldPosition();
                if (object->CanGlimmer() && std::fabs(p.x - at.x) < 0.5f && std::fabs(p.y - at.y) < 0.5f)
                    return object;
            }
        return nullptr;
    }
    // Plays frame after frame for the seconds given; true when the glint showed on some frame, with the
    // object it showed on.
    bool GlintShows(double seconds, std::string& on)
    {
        bool shown = false;
        for (int frame = 0; frame < int(seconds * 30); ++frame) {
            Play(1.0 / 30);
            if (!Glint()->IsVisibleInTree())
                continue;
            shown = true;
            if (std::shared_ptr<CGameObject> object = ObjectUnderTheGlint(); object && on.empty())
                on = object->GetName();
        }
        return shown;
    }
};

TEST_F(DemoTutorialTest, TheLanternIsHighlightedOnTheFirstEntryOnlyAlsoAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    std::shared_ptr<CHighLight> highlight = Highlight();
    ASSERT_TRUE(highlight && Lantern());
    // The first entry starts it; it waits a moment, so that the garden is seen first, then darkens all
    // round the lantern and types its text.
    EXPECT_TRUE(highlight->IsActive());
    EXPECT_TRUE(highlight->IsDelaying());
    EXPECT_FLOAT_EQ(highlight->GetCurrentAlpha(), 0.0f);
    Play(2.0);
    ASSERT_TRUE(highlight->IsActive());
    EXPECT_FALSE(highlight->IsDelaying());
    EXPECT_TRUE(highlight->IsVisibleInTree());
    EXPECT_NEAR(highlight->GetCurrentAlpha(), 170.0f / 255.0f, 1e-3f);
    const vec2 spot = highlight->GetSpotCenter();
    EXPECT_NEAR(spot.x, Lantern()->GetWorldPosition().x, 0.5f);
    EXPECT_NEAR(spot.y, Lantern()->GetWorldPosition().y, 0.5f);
    std::shared_ptr<CLabel> text = highlight->m_Label.Lock();
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->IsVisibleInTree());
    EXPECT_EQ(text->GetText(), "The old lantern. Light it again!");
    // It takes no click: the apple tree behind the darkness still answers with its remark.
    Click(150, 470);
    Play(0.3);
    EXPECT_EQ(RemarkKey(), "GARDEN_TREE_REMARK");
    // Then it fades away by itself.
    Play(3.0);
    EXPECT_FALSE(highlight->IsActive());
    EXPECT_FALSE(highlight->IsVisibleInTree());

    // A second entry, and the first one after a restart, show it no more.
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(2.5);
    EXPECT_FALSE(Highlight()->IsActive()) << "a second entry";
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(2.5);
    ASSERT_TRUE(Highlight());
    EXPECT_FALSE(Highlight()->IsActive()) << "the first entry after a restart";
    EXPECT_FALSE(Highlight()->IsVisibleInTree());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

TEST_F(DemoTutorialTest, TheHintTutorialAfterTheKeyTakesOnlyTheHintButtonAndEndsOnItOnce)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    std::shared_ptr<CTutorialObject> tutorial = HintTutorial();
    ASSERT_TRUE(tutorial);
    EXPECT_FALSE(tutorial->IsShown()) << "not before the key is in the bar";
    ASSERT_NO_FATAL_FAILURE(PickUp("RustyKey", "KeyInTheGrass", 250, 690, "ITEM_KEY_RUSTY"));
    ASSERT_TRUE(tutorial->IsShown()) << "the first key in the bar brings the tutorial";
    EXPECT_EQ(CTutorialObject::GetInstance(), tutorial);

    // Every other click is held back while it is shown.
    struct SElsewhere {
        const char* what;
        int x;
        int y;
    };
    for (const SElsewhere& click :
         {SElsewhere{"the toolbox", 966, 584}, SElsewhere{"the map button", 976, 48},
          SElsewhere{"the lantern", 480, 470}, SElsewhere{"the key in the bar", -1, -1}}) {
        SCOPED_TRACE(click.what);
        int x = click.x;
        int y = click.y;
        if (x < 0) {
            ASSERT_TRUE(KeySlot());
            MovePointer(int(KeySlot()->GetWorldPosition().x), 740);
            Play(0.8);
            x = int(KeySlot()->GetWorldPosition().x);
            y = int(KeySlot()->GetWorldPosition().y);
        }
        Click(x, y);
        Play(0.6);
        EXPECT_TRUE(tutorial->IsShown());
        EXPECT_FALSE(ZoomScene()->GetContent()) << "no close-up opened";
        EXPECT_FALSE(InHud<CGameMap>("GameMap")->IsShown()) << "no map shown";
        EXPECT_EQ(RemarkKey(), "") << "no remark";
        EXPECT_EQ(CInventory::GetInstance()->GetSelectedItem(), nullptr) << "nothing taken into the hand";
    }
    MovePointer(512, 300);
    Play(0.5);

    // The hint button ends it, and gives its hint: the ring on the shed door.
    Click(904, 48);
    Play(0.5);
    EXPECT_FALSE(tutorial->IsShown());
    EXPECT_TRUE(tutorial->IsFinished());
    EXPECT_FALSE(CTutorialObject::GetInstance());
    std::shared_ptr<CWidget> ring = InHud<CWidget>("HintRing");
    ASSERT_TRUE(ring && Door());
    EXPECT_TRUE(ring->IsVisibleInTree());
    EXPECT_NEAR(ring->GetWorldPosition().x, Door()->GetWorldPosition().x, 0.5f);
    // The garden takes clicks again, and the tutorial does not come back.
    ASSERT_NO_FATAL_FAILURE(OpenTheToolbox());
    ASSERT_NO_FATAL_FAILURE(CloseTheZoom());
    Play(4.0);
    EXPECT_FALSE(tutorial->IsShown());

    // Nor after a restart, with the key still in the bar.
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(3.0);
    ASSERT_TRUE(HintTutorial() && KeySlot());
    EXPECT_TRUE(HintTutorial()->IsFinished());
    EXPECT_FALSE(HintTutorial()->IsShown());
    EXPECT_FALSE(CTutorialObject::GetInstance());
    ASSERT_NO_FATAL_FAILURE(OpenTheToolbox());
    ASSERT_NO_FATAL_FAILURE(CloseTheZoom());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

// A player who has switched the tutorials off in the profile never sees the step; the key goes on as
// before and the step counts as done.
TEST_F(DemoTutorialTest, TheHintTutorialStaysAwayWhenTheProfileHasTutorialsOff)
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles && profiles->GetCurrentProfile());
    profiles->GetCurrentProfile()->SetTutorialEnabled(false);
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    ASSERT_NO_FATAL_FAILURE(PickUp("RustyKey", "KeyInTheGrass", 250, 690, "ITEM_KEY_RUSTY"));
    ASSERT_TRUE(HintTutorial());
    EXPECT_FALSE(HintTutorial()->IsShown());
    EXPECT_TRUE(HintTutorial()->IsFinished());
    ASSERT_NO_FATAL_FAILURE(OpenTheToolbox());
}

TEST_F(DemoTutorialTest, UsableObjectsGlimmerNowAndThenInCasualPlayAndNeverAtTheHarderDifficulties)
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles && profiles->GetCurrentProfile());
    std::shared_ptr<IProfile> profile = profiles->GetCurrentProfile();
    ASSERT_EQ(profile->GetDifficulty(), 0) << "a new player plays casual";
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    ASSERT_TRUE(Glint());
    EXPECT_FALSE(Glint()->IsVisibleInTree());
    // Every few seconds one usable object glimmers, never the same twice running while others are left.
    std::string first;
    ASSERT_TRUE(GlintShows(7.0, first)) << "a glimmer within the first seconds";
    EXPECT_NE(first, "") << "the glint lies on a usable object";
    std::string second;
    ASSERT_TRUE(GlintShows(6.5, second));
    EXPECT_NE(second, "");
    EXPECT_NE(second, first);

    struct SDifficulty {
        const char* name;
        int difficulty;
    };
    for (const SDifficulty& harder : {SDifficulty{"advanced", 1}, SDifficulty{"expert", 2}}) {
        SCOPED_TRACE(harder.name);
        profile->SetDifficulty(harder.difficulty);
        std::string on;
        EXPECT_FALSE(GlintShows(13.0, on)) << on;
    }
    profile->SetDifficulty(0);
    std::string again;
    EXPECT_TRUE(GlintShows(7.0, again)) << "back in casual play";
}

// The game ended 0.2 s after the rusty key is clicked in the grass, its object fading out of the grass and
// the found window on its way up, by a window close or a SIGTERM: the save on the way out lands the key in
// the bar, and after the restart the tutorial that the key's first time in the bar brings comes up, as it
// does in play, for the player never saw it.
struct SKeyQuit {
    const char* name;
    bool bySignal;
};

struct DemoKeyQuitTest : DemoTutorialTest, ::testing::WithParamInterface<SKeyQuit> {};

TEST_P(DemoKeyQuitTest, DuringItsFadeBringsTheHintTutorialAfterTheRestart)
{
    const SKeyQuit& quit = GetParam();
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    std::shared_ptr<CItem> key = Item("RustyKey");
    ASSERT_TRUE(key && HintTutorial());
    Click(250, 690); // the key in the grass
    Play(0.2);
    ASSERT_NE(key->GetObjectState(), CItem::kStateInInventory) << "the key is not in the bar yet";
    ASSERT_FALSE(HintTutorial()->IsShown());
    if (quit.bySignal) {
        ASSERT_NO_FATAL_FAILURE(EndBySignal());
    } else {
        ASSERT_NO_FATAL_FAILURE(CloseTheWindow());
    }
    ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(1.0);
    key = Item("RustyKey");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->GetObjectState(), CItem::kStateInInventory) << "the key is in the bar";
    std::shared_ptr<CTutorialObject> tutorial = HintTutorial();
    ASSERT_TRUE(tutorial);
    EXPECT_TRUE(tutorial->IsShown()) << "the key's first time in the bar brings the tutorial";
    EXPECT_EQ(CTutorialObject::GetInstance(), tutorial);
    Click(904, 48); // the hint button ends it
    Play(0.5);
    EXPECT_FALSE(tutorial->IsShown());
    EXPECT_TRUE(tutorial->IsFinished());
}

INSTANTIATE_TEST_SUITE_P(TheKeysFadeOutOfTheGrass, DemoKeyQuitTest,
                         ::testing::Values(SKeyQuit{"WindowClosed", false}, SKeyQuit{"Signal", true}),
                         [](const ::testing::TestParamInfo<SKeyQuit>& info) { return info.param.name; });

} // namespace
