// Sliders: states, the knob on straight and sine tracks, dragging and clicking to a state, the glide with
// its single arrival event, outside state changes, the knob's wiring and the map round trip.
#include "panel_test_support.h"

#include "input/gesture_records.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "widgets/slider.h"

#include <cmath>

using namespace Tovik;
using namespace TovikTest;

namespace {

// A slider of height 100 at the origin with three states and its knob, wired as a map load wires it.
class SliderTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        slider = Make<CSlider>("CSlider", "slider");
        ASSERT_NE(slider, nullptr);
        knob = CastByClassDescriptor<CSliderElement>(
            h->CreateObjectByClassName("knob", "CSliderElement", slider));
        ASSERT_NE(knob, nullptr);
        knob->SetWidth(20.0f);
        knob->SetHeight(10.0f);
        // The knob is assigned before PostLoad runs, because the load step connects the knob's
        // drag events to the slider and places the knob.
        slider->m_SliderPanel = knob;
        slider->PostLoad();
        // A child with this name is the action of the value event. When the event is raised its
        // name appears in the "actions" list, which the tests read.
        h->CreateObjectByClassName("OnSliderValueChanged_1", "CHierarchyObject", slider);
    }

    // Drags the knob from its place and releases at track fraction h.
    void DragAndRelease(float h)
    {
        SDragGestureEventInfo info;
        // A drag is accepted only when it starts on the knob, so the start point is taken from
        // where the knob is now.
        info.position = OnKnob();
        slider->DoDragStart(&info);
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(slider->IsDragging());
        // The track is 100 high, so a fraction of 0.3 is a pointer at y = 30. Fractions outside 0
        // to 1 are allowed and test the clamping.
        info.position = vec2{0.0f, h * 100.0f};
        slider->DoDragUpdate(&info);
        slider->DoDragEnd(&info);
    }

    // Updates until the glide ends (at most the given number of frames); the frames it took.
    int Glide(float dt, int maxFrames = 1000)
    {
        int frames = 0;
        // The frame limit keeps a slider that stays dirty from hanging the test.
        while (slider->IsDirty() && frames < maxFrames) {
            slider->Update(dt);
            ++frames;
        }
        return frames;
    }

    // A point just inside the knob's corner.
    vec2 OnKnob()
    {
        const vec2 at = knob->GetWorldPosition();
        return vec2{at.x + 1.0f, at.y + 1.0f};
    }

    void Click(float f)
    {
        // Only y selects the state, and a fraction outside 0 to 1 puts the pointer beyond the
        // track.
        const vec2 at{5.0f, f * 100.0f};
        slider->HandleMouseClick(CWidget::kClickLeft, &at);
    }

    std::shared_ptr<CSlider> slider;
    std::shared_ptr<CSliderElement> knob;
};

} // namespace

TEST_F(SliderTest, RegistersItsFieldsFunctionsAndEvents)
{
    auto cls = FindClassByName("CSlider");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetBaseClass(), FindClassByName("CPanel"));
    EXPECT_EQ(FindClassByName("CSliderElement")->GetBaseClass(), FindClassByName("CPanel"));
    for (const char* name : {"Current state", "Slider type", "States count", "Set sound", "Slider radius",
                             "Slider speed", "Slider panel"})
        EXPECT_NE(cls->FindFieldByName(name, ""), nullptr) << name;
    EXPECT_NE(cls->FindFieldByName("Slider type", "")->GetFlags() & FIELD_EDITOR_40, 0u);
    auto changed = cls->FindFieldByName("OnSliderValueChanged", "Events");
    ASSERT_NE(changed, nullptr);
    EXPECT_NE(changed->GetFlags() & FIELD_EVENT_SLOT, 0u);
    for (const char* name : {"DoDragStart", "DoDragUpdate", "DoDragEnd", "DoDragCancel"})
        EXPECT_NE(cls->FindFunction(name), nullptr) << name;
    for (const char* name :
         {"OnSliderDragStart", "OnSliderDragUpdate", "OnSliderDragEnd", "OnSliderDragCancel"})
        EXPECT_NE(FindClassByName("CSliderElement")->FindTriggerDef(name), nullptr) << name;

    EXPECT_EQ(slider->m_StatesCount, 3);
    EXPECT_FLOAT_EQ(slider->m_Speed, 1.2f);
    std::set<int> gestures;
    slider->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int>{GESTURE_TAP, GESTURE_DRAG}));
    // The set is emptied so that the next comparison sees the knob's gestures alone.
    gestures.clear();
    knob->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int>{GESTURE_TAP, GESTURE_DRAG}));
}

TEST_F(SliderTest, StatesMapOntoTrackFractions)
{
    struct Case {
        int count;
        int state;
        float fraction;
    };
    // A state's fraction is the state over the count less one: state 1 of 5 lies at 1 / 4. States
    // outside the range go to the nearer end, a single state lies at the start, and a count of
    // zero gives 1.
    for (const Case& c : {Case{3, -1, 0.0f}, Case{3, 0, 0.0f}, Case{3, 1, 0.5f}, Case{3, 2, 1.0f},
                          Case{3, 3, 1.0f}, Case{5, 1, 0.25f}, Case{1, 0, 0.0f}, Case{0, 0, 1.0f}}) {
        slider->m_StatesCount = c.count;
        EXPECT_FLOAT_EQ(slider->StateToFraction(c.state), c.fraction) << c.count << " " << c.state;
    }
}

TEST_F(SliderTest, KnobFollowsStraightAndSineTracks)
{
    slider->m_Radius = 10.0f;
    struct Case {
        int type;
        float f;
        vec2 at;
    };
    // Type 0 runs straight down. Type 1 bends out once, reaching the radius of 10 at the middle,
    // while type 2 makes a full wave with 10 at a quarter and -10 at three quarters. An unknown
    // type puts the knob at the origin, also after the previous case left it elsewhere.
    for (const Case& c :
         {Case{0, 0.25f, {0.0f, 25.0f}}, Case{1, 0.5f, {10.0f, 50.0f}}, Case{1, 0.0f, {0.0f, 0.0f}},
          Case{2, 0.25f, {10.0f, 25.0f}}, Case{2, 0.75f, {-10.0f, 75.0f}}, Case{9, 0.5f, {0.0f, 0.0f}}}) {
        slider->m_SliderType = c.type;
        slider->PlaceKnob(c.f);
        EXPECT_NEAR(knob->GetPosition().x, c.at.x, 1e-4f) << c.type << " " << c.f;
        EXPECT_NEAR(knob->GetPosition().y, c.at.y, 1e-4f) << c.type << " " << c.f;
    }
}

TEST_F(SliderTest, ReleasePicksAStateFromTheCountTimesTheFraction)
{
    struct Case {
        float h;
        int state;
        float position;
    };
    // The count times the fraction lies between two candidate states, and the nearer one is taken.
    // With three states 0.3 gives 0.9, between states 0 and 1; their places are 0 and 0.5, and 0.5
    // is nearer. Releases beyond the ends are held to 0.01 and 0.99.
    for (const Case& c : {Case{0.2f, 0, 0.2f}, Case{0.3f, 1, 0.3f}, Case{0.9f, 2, 0.9f}, Case{1.5f, 2, 0.99f},
                          Case{-0.5f, 0, 0.01f}}) {
        // A drag is ignored while the knob still glides, so each case begins with no distance
        // left.
        slider->m_Remaining = 0.0f;
        DragAndRelease(c.h);
        EXPECT_EQ(slider->GetCurrentState(), c.state) << c.h;
        // State and shown state change at the release, while the knob itself has yet to glide
        // there.
        EXPECT_EQ(slider->GetShownState(), c.state) << c.h;
        EXPECT_FLOAT_EQ(slider->GetGlidePosition(), c.position) << c.h;
        EXPECT_FALSE(slider->IsDragging());
        Glide(0.05f);
        EXPECT_NEAR(knob->GetPosition().y, slider->StateToFraction(c.state) * 100.0f, 1e-3f) << c.h;
    }
    // Ten states at 0.6: the candidates are 6 and 6, so the knob goes to state 6 though 5 is nearer.
    slider->m_StatesCount = 10;
    // State 5 lies at 5 / 9, about 0.556, and state 6 at 6 / 9, about 0.667. The product is
    // exactly 6, so state 5 is not considered.
    DragAndRelease(0.6f);
    EXPECT_EQ(slider->GetCurrentState(), 6);
}

TEST_F(SliderTest, GlideEndsWithExactlyOneArrivalEvent)
{
    DragAndRelease(0.3f);
    // The remainder is the knob's place less the place of its state, 0.3 - 0.5. A negative value
    // means that the knob has to move towards the end of the track.
    EXPECT_NEAR(slider->GetRemaining(), -0.2f, 1e-6f);
    // A frame covers 0.05 * 1.2 = 0.06 of the track, so the 0.2 is used up in the fourth frame,
    // which would go too far if the arrival did not set the exact place.
    Glide(0.05f);
    EXPECT_EQ(actions, (std::vector<std::string>{"OnSliderValueChanged_1"}));
    EXPECT_FLOAT_EQ(knob->GetPosition().y, 50.0f);
    EXPECT_EQ(slider->GetRemaining(), 0.0f);
}

TEST_F(SliderTest, ReleaseExactlyOnAStateRaisesNothing)
{
    // The value 0.5 is exact in floating point and is the place of state 1, so nothing remains to
    // glide and there is no arrival to report.
    DragAndRelease(0.5f);
    EXPECT_EQ(slider->GetRemaining(), 0.0f);
    Glide(0.05f);
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(slider->GetCurrentState(), 1);
}

TEST_F(SliderTest, TinyRemainingOvershootsOneStepAndComesBackWithTheEvent)
{
    // The release leaves a remainder of about 0.00005, under the 0.0001 at which the slider treats
    // a distance differently.
    DragAndRelease(0.50005f);
    ASSERT_GT(slider->GetRemaining(), 0.0f);
    ASSERT_LE(slider->GetRemaining(), 0.0001f);
    slider->Update(0.05f);
    EXPECT_TRUE(actions.empty());
    // The first frame takes a full step of 6 pixels past the state, from 50.005 to 44.005, without
    // an event. The second comes back and raises it.
    EXPECT_NEAR(knob->GetPosition().y, 50.005f - 6.0f, 1e-3f);
    slider->Update(0.05f);
    EXPECT_EQ(actions.size(), 1u);
    EXPECT_NEAR(knob->GetPosition().y, 50.0f, 1e-3f);
    Glide(0.05f);
    EXPECT_EQ(actions.size(), 1u);
}

TEST_F(SliderTest, ClicksSelectTheStateUnderThePointerAndGlideThere)
{
    Click(1.0f);
    EXPECT_EQ(slider->GetCurrentState(), 2);
    // The knob starts at 0 and state 2 lies at 1, so the whole track remains.
    EXPECT_FLOAT_EQ(slider->GetRemaining(), -1.0f);
    // Clicks and drags are ignored while the knob glides.
    Click(0.0f);
    EXPECT_EQ(slider->GetCurrentState(), 2);
    SDragGestureEventInfo info;
    // The point is on the knob, which leaves the running glide as the only reason to refuse this
    // drag.
    info.position = OnKnob();
    slider->DoDragStart(&info);
    EXPECT_FALSE(slider->IsDragging());

    // With "Slider speed" 1.2 the whole track takes 1 / 1.2 seconds.
    float elapsed = 0.0f;
    while (actions.empty() && elapsed < 2.0f) {
        slider->Update(0.01f);
        elapsed += 0.01f;
    }
    // Steps of 0.012 first cover the track in frame 84, at 0.84 seconds against the exact 0.833,
    // so one frame of tolerance is enough.
    EXPECT_NEAR(elapsed, 1.0f / 1.2f, 0.011f);
    Glide(0.01f);
    EXPECT_FLOAT_EQ(knob->GetPosition().y, 100.0f);

    Click(0.0f);
    EXPECT_EQ(slider->GetCurrentState(), 0);
    Click(1.7f); // ignored: still gliding
    Glide(0.01f);
    // A click above the track counts as its start.
    Click(-3.0f);
    EXPECT_EQ(slider->GetCurrentState(), 0);
}

TEST_F(SliderTest, OutsideStateChangesJumpTheKnobWithoutEvents)
{
    slider->FindProperty("Current state", "")->SetInt(2);
    EXPECT_TRUE(slider->IsDirty());
    // Gliding would move the knob by just 1.2 pixels in this frame, so finding it at 100 proves
    // the jump.
    slider->Update(0.01f);
    EXPECT_FLOAT_EQ(knob->GetPosition().y, 100.0f);
    EXPECT_EQ(slider->GetShownState(), 2);
    EXPECT_FALSE(slider->IsDirty());
    EXPECT_TRUE(actions.empty());

    // Below two states nothing is placed.
    slider->m_StatesCount = 1;
    slider->FindProperty("Current state", "")->SetInt(0);
    // The knob stays at 100, although state 0 has the fraction 0.
    slider->Update(0.01f);
    EXPECT_FLOAT_EQ(knob->GetPosition().y, 100.0f);
}

TEST_F(SliderTest, DragUpdatesPlaceTheKnobClampedToTheTrack)
{
    SDragGestureEventInfo info;
    info.position = vec2{40.0f, 40.0f}; // not on the knob
    slider->DoDragStart(&info);
    EXPECT_FALSE(slider->IsDragging());
    // An update without an accepted start must leave the knob where it is.
    slider->DoDragUpdate(&info);
    EXPECT_FLOAT_EQ(knob->GetPosition().y, 0.0f);

    info.position = vec2{2.0f, 2.0f};
    slider->DoDragStart(&info);
    ASSERT_TRUE(slider->IsDragging());
    for (float y : {30.0f, 150.0f, -20.0f}) {
        info.position = vec2{0.0f, y};
        slider->DoDragUpdate(&info);
        EXPECT_FLOAT_EQ(knob->GetPosition().y, std::fmin(std::fmax(y, 0.0f), 100.0f)) << y;
    }
    // A cancel settles the knob as a release does.
    info.position = vec2{0.0f, 80.0f};
    // At 0.8 state 2 is nearer, being 0.2 away against 0.3 for state 1.
    slider->DoDragCancel(&info);
    EXPECT_EQ(slider->GetCurrentState(), 2);
}

TEST_F(SliderTest, KnobDragEventsReachTheSliderAfterLoading)
{
    SDragGestureEventInfo info;
    info.position = vec2{1.0f, 1.0f};
    // The calls go to the knob, not the slider, so they pass only if loading connected all of the
    // knob's drag events used here.
    knob->HandleDragStart(&info);
    EXPECT_TRUE(slider->IsDragging());
    info.position = vec2{0.0f, 30.0f};
    knob->HandleDragUpdate(&info);
    EXPECT_FLOAT_EQ(knob->GetPosition().y, 30.0f);
    knob->HandleDragEnd(&info);
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(slider->GetCurrentState(), 1);
}

TEST_F(SliderTest, SliderOfNoHeightIgnoresPointerInput)
{
    slider->SetHeight(0.0f);
    // Without a height the pointer's y cannot be turned into a fraction of the track, so the click
    // must change nothing.
    Click(0.5f);
    EXPECT_EQ(slider->GetCurrentState(), 0);
    EXPECT_FALSE(slider->IsDirty());
}

TEST_F(SliderTest, MapRoundTripKeepsTheFieldsAndPlacesTheKnob)
{
    slider->FindProperty("Current state", "")->SetInt(1);
    slider->FindProperty("Slider speed", "")->SetFloat(2.5f);
    slider->FindProperty("Slider radius", "")->SetFloat(7.0f);
    slider->FindProperty("Set sound", "")->SetString("click");
    auto copy = RoundTrip();
    auto loaded = CastByClassDescriptor<CSlider>(copy->FindObjectByPath("slider"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetCurrentState(), 1);
    EXPECT_EQ(loaded->GetShownState(), 1);
    EXPECT_FLOAT_EQ(loaded->m_Speed, 2.5f);
    EXPECT_FLOAT_EQ(loaded->m_Radius, 7.0f);
    EXPECT_EQ(loaded->m_SetSound, "click");
    auto loadedKnob = loaded->m_SliderPanel.Lock();
    ASSERT_NE(loadedKnob, nullptr);
    // The loaded slider must refer to the knob of its own hierarchy and not to the one it was
    // saved from.
    EXPECT_NE(loadedKnob, knob);
    // State 1 of three lies at the middle. No update is called here, so the load itself has to
    // place the knob.
    EXPECT_FLOAT_EQ(loadedKnob->GetPosition().y, 50.0f);
}
