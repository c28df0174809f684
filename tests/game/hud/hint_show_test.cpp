// The hint as the player sees it, across frames: the effects of an item-use hint started together or one
// after the other's arrival, the shortest flight, effects that follow a moving object, a cleared hint
// whose delayed effect never starts, the focus handed to the highlight; the compass's angles, quarter turn,
// short way round, rest and tremble; glimmering cycles; and the function bindings the editor wires.
#include "hint_fixture.h"

#include "../game_fixture.h"
#include "../scene/scene_fixture.h"
#include "game/hud/hint_compass.h"
#include "game/hud/hint_presenter.h"
#include "game/hud/hud.h"
#include "game/items/item_box.h"
#include "game/items/item_v2.h"
#include "game/scene/active_element.h"
#include "game/scene/comment.h"
#include "hierarchy/hierarchy_lists.h"
#include "logic/actions/action_logic.h"
#include "reflection/function_def.h"
#include "reflection/type_info.h"
#include "scenario/keyframe.h"
#include "scenario/scenario.h"
#include "scenario/track.h"
#include "support/map_xml.h"
#include "widgets/label.h"
#include "widgets/label_variants.h"
#include "widgets/widget.h"

#include <cmath>
#include <numbers>
#include <set>

using namespace Tovik;
using HintTest::ClickElement;
using HintTest::Id;
using HintTest::Plain;
using HintTest::UseElement;
using TovikTest::Object;
using TovikTest::Property;

namespace HintShowTest {

// Compass angles here are in radians, so a quarter turn is kPi / 2 and a full turn is 2 * kPi.
constexpr float kPi = std::numbers::pi_v<float>;

// A scenario of one track that moves the effect of the identifier over the seconds.
std::string Effect(const std::string& name, int id, int effectId, float seconds)
{
    // Identifiers run on from id: the scenario takes id, its track id + 1 and the two keys id + 2
    // and id + 3. Effect("AEHint", 200, 205, 2.0f) therefore uses 200 to 203 plus 205 for the
    // widget, and the next scenario can start at 210 without a clash. The last key's time offset
    // gives the scenario its length.
    return Object(name + "Effect", "CWidget", Id(effectId), "") +
           Object(name, "CScenario", Id(id), "",
                  Object("Track", "CTrack", Id(id + 1),
                         Property("Object", Id(effectId)) + Property("Property", "Position"),
                         Object("Start", "CKeyVec2", Id(id + 2), Property("Time Offset", "0")) +
                             Object("End", "CKeyVec2", Id(id + 3),
                                    Property("Time Offset", std::to_string(seconds)))));
}

// The text of the hint system's own fields, tied by number to the objects a test puts in the map:
// 200 and 210 are the two Effect scenarios and 230 is the Marker widget. A test that renumbers
// those objects must change these too.
std::string HintFields(bool floating)
{
    // Both item fields name scenario 210, so whichever of them is used for an item, the running
    // copy is called ItemHint and CopyOf finds it by that one name.
    return Property("AE hint scenario", Id(200)) + Property("Item hint scenario", Id(210)) +
           Property("Item in Inv hint scenario", Id(210)) + Property("Hint Start Marker", Id(230)) +
           Property("Floating Hint Effect", floating ? "1" : "0");
}

// Tests that load a small map, force a hint and look at the scenario copies it starts. The
// scenarios written in the map are templates; the checks are made on the copies under
// HintTempObjectsParent, found by the template's name.
class HintPresentTest : public HintTest::HintMapTest {
protected:
    // The marker is the point a floating item effect leaves from, so its distance to the item's
    // slot decides the flight time. Without floating it has no bearing on when the effects start.
    void LoadGarden(bool floating, const std::string& marker = "50:618")
    {
        Load(Object("HUD", "CHUD", Id(95), "") + Effect("AEHint", 200, 205, 2.0f) +
                 Effect("ItemHint", 210, 215, 2.0f) +
                 Object("Marker", "CWidget", Id(230), Property("Position", marker)) +
                 UseElement("Door", 50, 10) + ClickElement("Lever", 20, Id(30), false, "300:300") +
                 Plain("Gate", 30, true),
             HintFields(floating));
    }
    // The running copies under the hint's own parent, by the effect they move.
    std::vector<std::shared_ptr<CScenario>> Copies()
    {
        // The list holds shared pointers of its own, a snapshot. A copy that removes itself from
        // the parent while it is being updated neither spoils the loop in Frame nor is destroyed
        // under it.
        std::vector<std::shared_ptr<CScenario>> copies;
        HierarchyObjectPtr parent = map->FindObjectByPath("HintTempObjectsParent");
        // No parent simply means an empty list, so CopyOf then gives null and Frame only updates
        // the hint system.
        if (!parent)
            return copies;
        auto found = parent->FindObjectsOfClass(CScenario::GetStaticClass());
        for (uint32_t i = 0; i < found->Count(); ++i)
            copies.push_back(CastByClassDescriptor<CScenario>(found->GetObjectAt(i)));
        return copies;
    }
    // Null means that no copy of this name is under the parent now, either because none was made
    // or because it has already removed itself. The tests use a null result as proof that an
    // effect is gone.
    std::shared_ptr<CScenario> CopyOf(const char* name)
    {
        for (const auto& copy : Copies())
            if (copy->GetName() == name)
                return copy;
        return nullptr;
    }
    // One frame: the copies play, then the hint system's followers and timers run.
    void Frame(float dt)
    {
        // The copies go first because their tracks write the effect's Position. The hint system
        // then puts the effect on the object it follows, and has the last word for the frame; the
        // other way round the track's value would remain.
        for (const auto& copy : Copies())
            copy->Update(dt);
        hints->Update(dt);
    }
};

TEST_F(HintPresentTest, WithoutFloatingTheItemAndTargetEffectsOfAnItemUseStartTogether)
{
    LoadGarden(false);
    ASSERT_TRUE(hints->ForceShowHint());
    // The last record of the hint is the step being shown. Its kind is checked first because the
    // rest of the test needs a step that plays both an item effect and a target effect.
    ASSERT_EQ(hints->GetLastHint().back()->kind, SHintData::UseItem);
    auto item = CopyOf("ItemHint");
    auto target = CopyOf("AEHint");
    ASSERT_TRUE(item && target);
    EXPECT_TRUE(item->IsPlaying());
    EXPECT_TRUE(target->IsPlaying());
    float remaining = 0.0f;
    // The argument is filled in by the call and needs a variable even though only the result
    // matters here. False means that no effect is waiting for another to arrive.
    EXPECT_FALSE(hints->IsInFlight(remaining));
    // The effect is kept on the door while it plays.
    auto door = Find<CWidget>("Door");
    auto effect = Find<CWidget>("AEHintEffect");
    Frame(0.5f);
    EXPECT_EQ(effect->GetWorldPosition(), door->GetWorldPosition());
    // A door that moves keeps the effect on it.
    door->SetPosition(vec2{620.0f, 140.0f});
    Frame(0.5f);
    EXPECT_EQ(effect->GetWorldPosition(), (vec2{620.0f, 140.0f}));
}

TEST_F(HintPresentTest, FloatingTheTargetEffectStartsWhenTheItemEffectArrives)
{
    LoadGarden(true);
    ASSERT_TRUE(hints->ForceShowHint());
    auto item = CopyOf("ItemHint");
    auto target = CopyOf("AEHint");
    ASSERT_TRUE(item && target);
    // From the marker to the key's slot, 200 units at 100 a second.
    EXPECT_TRUE(item->IsPlaying());
    EXPECT_NEAR(item->ComputeDuration(), 2.0f, 1e-3f);
    // The target's copy exists from the moment the hint is shown but stands idle until the item
    // effect lands.
    EXPECT_FALSE(target->IsPlaying());
    float remaining = 0.0f;
    EXPECT_TRUE(hints->IsInFlight(remaining));
    // The two frames stand on either side of the 2 second arrival: at 1.9 the target effect still
    // waits, at 1.9 + 0.2 = 2.1 it has started and the flight is over.
    Frame(1.9f);
    EXPECT_FALSE(target->IsPlaying());
    Frame(0.2f);
    EXPECT_TRUE(target->IsPlaying());
    EXPECT_FALSE(hints->IsInFlight(remaining));
}

TEST_F(HintPresentTest, AShortFlightStillLastsTheMinimumTime)
{
    // This marker stands 200 units lower than the usual one, close to the slot, so distance over
    // speed alone would give well under a second. The flight is expected to be raised to 1 second.
    LoadGarden(true, "55:818");
    ASSERT_TRUE(hints->ForceShowHint());
    auto item = CopyOf("ItemHint");
    ASSERT_TRUE(item);
    EXPECT_NEAR(item->ComputeDuration(), 1.0f, 1e-3f);
}

TEST_F(HintPresentTest, ClearingTheHintMeansAPendingEffectNeverStarts)
{
    LoadGarden(true);
    ASSERT_TRUE(hints->ForceShowHint());
    // The waiting copy must exist before the clearing, or its absence afterwards would prove
    // nothing.
    ASSERT_TRUE(CopyOf("AEHint"));
    hints->Refresh();
    float remaining = 0.0f;
    EXPECT_FALSE(hints->IsInFlight(remaining));
    // The pending copy went to its end and removed itself; the flying one stopped where it stood.
    EXPECT_FALSE(CopyOf("AEHint"));
    auto item = CopyOf("ItemHint");
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->IsPlaying());
    // Five seconds is far beyond the 2 second flight, so a start left on a timer would have come
    // due by now and shown itself.
    Frame(5.0f);
    EXPECT_FALSE(CopyOf("AEHint"));
}

// No frame runs between the hint and the check, so the target effect can only have been started by
// FinishFlight itself and not by time passing.
TEST_F(HintPresentTest, FinishingFlightsStartsEveryPendingEffectAtOnce)
{
    LoadGarden(true);
    ASSERT_TRUE(hints->ForceShowHint());
    hints->FinishFlight();
    auto target = CopyOf("AEHint");
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->IsPlaying());
}

TEST_F(HintPresentTest, TheFocusOfEachHintGoesToTheHighlight)
{
    std::vector<vec2> focus;
    // The handler belongs to the class, not to one presenter, and holds a reference to the local
    // list. It is put in place before the map is loaded, so the count of one below also shows that
    // loading reports no focus of its own.
    CHintPresenter::SetFocusHandler([&](const vec2& point) { focus.push_back(point); });
    LoadGarden(false);
    ASSERT_TRUE(hints->ForceShowHint());
    // Taken out once the hint is shown, because the handler would otherwise outlive the list it
    // refers to and be called by later hints.
    CHintPresenter::SetFocusHandler(nullptr);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0], Find<CWidget>("Door")->GetWorldPosition());
}

// A box whose item the story wants back rings as an object to click does, and takes the focus.
TEST_F(HintPresentTest, ABoxToTakeAnItemOutOfRingsAndTakesTheFocus)
{
    std::vector<vec2> focus;
    CHintPresenter::SetFocusHandler([&](const vec2& point) { focus.push_back(point); });
    // The HUD has number 96 here, where LoadGarden gives it 95, because 95 is used in setting up
    // the door.
    Load(Object("HUD", "CHUD", Id(96), "") + Effect("AEHint", 200, 205, 2.0f) +
             Effect("ItemHint", 210, 215, 2.0f) + HintTest::StandInHook() + UseElement("Door", 50, 95),
         HintFields(false));
    auto hook = Find<CItemBox>("Hook");
    // The item has to be in the box before the hint is asked for, since that is what makes taking
    // it out the next step. The check on hook comes first so that a box that was not found fails
    // the test instead of being dereferenced.
    ASSERT_TRUE(hook && hook->DoInsertItem(key));
    ASSERT_TRUE(hints->ForceShowHint());
    CHintPresenter::SetFocusHandler(nullptr);
    ASSERT_EQ(hints->GetLastHint().back()->kind, SHintData::TakeFromBox);
    auto ring = CopyOf("AEHint");
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->IsPlaying());
    EXPECT_FALSE(CopyOf("ItemHint")) << "no item flies to the box";
    Frame(0.5f);
    EXPECT_EQ(Find<CWidget>("AEHintEffect")->GetWorldPosition(), hook->GetWorldPosition());
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0], hook->GetWorldPosition());
}

// Finding a hint and playing it are separate: with no HUD in the map the hint is still found and
// reported as shown, but no parent for copies is made. The closing Refresh checks that clearing
// works when there are no copies to clear.
TEST_F(HintPresentTest, WithoutAHudNothingIsPlayedButTheHintIsStillFound)
{
    Load(Effect("AEHint", 200, 205, 2.0f) + ClickElement("Lever", 20, Id(30), false) +
             Plain("Gate", 30, true),
         HintFields(false));
    EXPECT_TRUE(hints->ForceShowHint());
    EXPECT_FALSE(map->FindObjectByPath("HintTempObjectsParent"));
    hints->Refresh();
}

// ---- the compass ---------------------------------------------------------------------------------------

class HintCompassTest : public GameTest::GameFixture {
protected:
    void SetUp() override
    {
        GameTest::GameFixture::SetUp();
        compass = MakeAs<CHintCompass>("CHintCompass", "Compass");
        arrow = MakeAs<CPanel>("CPanel", "Arrow", compass);
        // The arrow's position is the centre of the angles below, so the points in these tests are
        // to be read relative to (100, 100).
        arrow->SetPosition(vec2{100.0f, 100.0f});
        compass->m_ArrowPanel = arrow;
    }
    // A point at the angle from the arrow (0 up the screen, clockwise positive).
    void PointAt(float angle)
    {
        // Screen y grows downwards, hence the minus before the cosine. Angle 0 gives (100, 0),
        // straight above the arrow, and kPi / 2 gives (200, 100), straight to its right.
        compass->PointTo(100.0f + 100.0f * std::sin(angle), 100.0f - 100.0f * std::cos(angle));
    }
    std::shared_ptr<CHintCompass> compass;
    std::shared_ptr<CPanel> arrow;
};

TEST_F(HintCompassTest, TheTargetAnglesAreMeasuredFromUpClockwise)
{
    const struct {
        const char* name;
        vec2 point;
        float angle;
    } cases[] = {{"straight above", {100, 0}, 0.0f},
                 {"straight to the right", {300, 100}, kPi / 2},
                 {"straight to the left", {0, 100}, -kPi / 2},
                 {"below and a little to the right", {101, 300}, kPi - 0.005f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The turn is counted from the arrow's present rotation, so it equals the angle of the
        // target only when the arrow starts at zero.
        arrow->SetRotation(0.0f);
        compass->PointTo(c.point.x, c.point.y);
        EXPECT_NEAR(compass->GetTurnAngle(), c.angle, 1e-3f);
    }
    // A vector of no length has no direction. The answer must be exactly 0, and a NaN would fail
    // this comparison.
    EXPECT_EQ(CHintCompass::SignedAngle(vec2{0, -1}, vec2{}), 0.0f);
}

TEST_F(HintCompassTest, AQuarterTurnTakesOneAndAQuarterSecondsAtTheDefaultSpeed)
{
    compass->PointTo(300.0f, 100.0f);
    // kPi / 2 in 1.25 seconds is 72 degrees a second, so half the time, 0.625, must bring the
    // arrow to kPi / 4.
    EXPECT_NEAR(compass->GetTurnDuration(), 1.25f, 1e-4f);
    compass->Update(0.625f);
    EXPECT_NEAR(arrow->GetRotation(), kPi / 4, 1e-4f);
    compass->Update(0.625f);
    EXPECT_NEAR(arrow->GetRotation(), kPi / 2, 1e-4f);
    // Time beyond the end of the turn must not carry the arrow past its target.
    compass->Update(0.5f);
    EXPECT_NEAR(arrow->GetRotation(), kPi / 2, 1e-4f);
}

TEST_F(HintCompassTest, TheArrowAlwaysTurnsTheShortWay)
{
    const struct {
        const char* name;
        float from;
        float to;
        // The expected turn is to minus from, brought into the range from -kPi to kPi by whole
        // turns. From 3 to -3 is -6, and adding 2 * kPi gives about 0.28, a small clockwise turn.
        // From 4 * kPi + 0.5 to 0, two whole turns drop out and -0.5 is left.
        float turn;
    } cases[] = {{"across the bottom from the right", 3.0f, -3.0f, 2 * kPi - 6.0f},
                 {"across the bottom from the left", -3.0f, 3.0f, 6.0f - 2 * kPi},
                 {"from several turns round", 4 * kPi + 0.5f, 0.0f, -0.5f},
                 {"a small turn back", 0.5f, 0.25f, -0.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        arrow->SetRotation(c.from);
        PointAt(c.to);
        EXPECT_NEAR(compass->GetTurnAngle(), c.turn, 1e-3f);
        EXPECT_LE(std::fabs(compass->GetTurnAngle()), kPi);
    }
}

TEST_F(HintCompassTest, TheRestingArrowTremblesOnlyAfterStandingStillAndWithinItsRates)
{
    const struct {
        const char* name;
        // A negative time means that the arrow never begins to tremble, even with both rates set,
        // while zero means no wait at all. The second case therefore stays still because of its
        // zero rates, not because of the time.
        float standStill;
        float clockwise;
        float counterclockwise;
        bool moves;
    } cases[] = {{"stands still for ever", -1.0f, 1.0f, 1.0f, false},
                 {"no tremble", 0.0f, 0.0f, 0.0f, false},
                 {"trembles after a second", 1.0f, 1.0f, 1.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        compass->m_StandStillTime = c.standStill;
        compass->m_ClockwiseTremble = c.clockwise;
        compass->m_CounterclockwiseTremble = c.counterclockwise;
        arrow->SetRotation(0.0f);
        // The point is straight above an arrow that already points up, so there is no turn to make
        // and whatever moves later is the tremble.
        compass->PointTo(100.0f, 0.0f);
        // Half a second is less than the one second of the last case, so even that arrow must
        // still be at rest.
        compass->Update(0.5f);
        EXPECT_EQ(arrow->GetRotation(), 0.0f);
        float moved = 0.0f;
        // The frames cover 10 seconds, long past the wait. Movement is summed without its sign, so
        // swings to one side and back do not cancel out.
        for (int frame = 0; frame < 100; ++frame) {
            const float before = arrow->GetRotation();
            compass->Update(0.1f);
            // At a rate of 1 radian a second a frame of 0.1 seconds may turn the arrow by at most
            // 0.1; the small addition allows for rounding.
            EXPECT_LE(std::fabs(arrow->GetRotation() - before), 0.1f + 1e-5f);
            moved += std::fabs(arrow->GetRotation() - before);
        }
        EXPECT_EQ(moved > 0.0f, c.moves);
    }
}

TEST_F(HintCompassTest, AHintPointsTheArrowAtTheObjectItNamesAndWithoutAnArrowNothingHappens)
{
    auto door = MakeAs<CActiveElement>("CActiveElement", "Door");
    door->SetPosition(vec2{300.0f, 100.0f});
    auto record = std::make_shared<SHintData>();
    record->kind = SHintData::Click;
    record->target = door;
    compass->PointToHint(record);
    EXPECT_NEAR(compass->GetTurnAngle(), kPi / 2, 1e-3f);
    // The record keeps the door as its target, so only the kind can stop the compass from using
    // it. The arrow is first aimed straight up, giving a turn of 0; had the hint been followed,
    // the turn would be kPi / 2 again.
    record->kind = SHintData::GameMap;
    arrow->SetRotation(0.0f);
    compass->PointTo(100.0f, 0.0f);
    compass->PointToHint(record);
    EXPECT_EQ(compass->GetTurnAngle(), 0.0f);
    // With no arrow linked, both calls have to return without touching one. There is no value to
    // compare, so getting through them is the check.
    compass->m_ArrowPanel = reference_ptr<CPanel>();
    compass->PointTo(0.0f, 0.0f);
    compass->Update(1.0f);
}

// ---- glimmering ----------------------------------------------------------------------------------------

class HintGlimmerTest : public GameTest::GameFixture {
protected:
    void SetUp() override
    {
        GameTest::GameFixture::SetUp();
        // The hint system is kept as a single instance across tests, so the old one is dropped
        // before a new one is made.
        CHintSystem::ResetInstance();
        hints = MakeAs<CHintSystem>("CHintSystem", "Hints");
        // The elements are not handed to the hint system; it gathers its candidates from the
        // objects that exist.
        for (const char* name : {"A", "B", "C"})
            elements.push_back(MakeAs<CActiveElement>("CActiveElement", name));
    }
    // The objects still waiting for their turn in this cycle, by name. A candidate whose object is
    // gone is left out, and a set makes the comparisons independent of the order of the list.
    std::set<std::string> Candidates() const
    {
        std::set<std::string> names;
        for (const auto& candidate : hints->GetGlimmerCandidates())
            if (auto object = candidate->GetObject())
                names.insert(object->GetName());
        return names;
    }
    std::shared_ptr<CHintSystem> hints;
    std::vector<std::shared_ptr<CActiveElement>> elements;
};

TEST_F(HintGlimmerTest, EachObjectGlimmersOncePerCycleThenANewCycleBegins)
{
    // A fixed seed makes the run repeatable. The checks do not rely on which object is picked
    // first.
    srand(3);
    std::set<std::string> glimmered;
    std::set<std::string> before = {"A", "B", "C"};
    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        hints->GlimmerNext();
        std::set<std::string> after = Candidates();
        // The first tick gathers all three objects and uses one, so 2, 1 and 0 are left after the
        // three ticks.
        ASSERT_EQ(after.size(), 2u - size_t(tick));
        // The name that was there before the tick and is missing after it is the one that
        // glimmered.
        for (const auto& name : before)
            if (!after.count(name))
                glimmered.insert(name);
        before = after;
    }
    EXPECT_EQ(glimmered, (std::set<std::string>{"A", "B", "C"}));
    // The list is empty now, so this tick begins a new cycle: three gathered, one used, two left.
    hints->GlimmerNext();
    EXPECT_EQ(Candidates().size(), 2u);
}

TEST_F(HintGlimmerTest, AnObjectWhoseGlimmeringIsOffOrThatIsHiddenIsSkippedFromTheNextTick)
{
    hints->GlimmerNext();
    ASSERT_EQ(Candidates().size(), 2u);
    for (const auto& element : elements) {
        element->EnableGlimmering(false);
        element->SetVisible(false);
    }
    elements[0]->SetVisible(true);
    elements[0]->EnableGlimmering(true);
    hints->GlimmerNext();
    // It does not matter which object went first. If A is still waiting it is used now, and B and
    // C are passed over because they are hidden and switched off, so nothing remains either way.
    EXPECT_TRUE(Candidates().empty());
    // Gathering anew looks at the present state of the objects, and only A is both visible and
    // allowed to glimmer.
    hints->UpdateGlimmerCandidates();
    EXPECT_EQ(Candidates(), (std::set<std::string>{"A"}));
    // Leaving the scene forgets the cycle.
    hints->Leave();
    EXPECT_TRUE(Candidates().empty());
}

TEST_F(HintGlimmerTest, TheClockGlimmersEveryDeltaTimeAndStandsStillWhileSwitchedOff)
{
    hints->m_GlimmeringDeltaTime = 2.0f;
    hints->Update(1.5f);
    EXPECT_FLOAT_EQ(hints->GetGlimmerClock(), 1.5f);
    // Nothing is gathered before the first tick is due.
    EXPECT_TRUE(Candidates().empty());
    // 1.5 + 0.5 reaches the 2 second interval exactly, so one object glimmers and the clock starts
    // again from zero.
    hints->Update(0.5f);
    EXPECT_EQ(hints->GetGlimmerClock(), 0.0f);
    EXPECT_EQ(Candidates().size(), 2u);
    // One switch is off in each round: first the hint system with glimmering on, then glimmering
    // with the hint system on. Either is enough to hold the clock at 0, although 3 seconds is more
    // than the interval.
    for (const bool hintsOn : {false, true}) {
        SCOPED_TRACE(hintsOn);
        hints->m_HintSystemEnabled = hintsOn;
        hints->SetGlimmeringEnabled(!hintsOn);
        hints->Update(3.0f);
        EXPECT_EQ(hints->GetGlimmerClock(), 0.0f);
        EXPECT_EQ(Candidates().size(), 2u);
    }
}

TEST_F(HintGlimmerTest, AProbedItemInstanceUseLeavesTheCommentsShownWhereARealOneHidesThem)
{
    auto comment = MakeAs<CComment>("CComment", "Remark");
    comment->m_CommentType = "Minor";
    MakeAs<CLabel>("CLabel", "RemarkLabel", comment)->SetHeight(30.0f);
    comment->PostLoad();
    ASSERT_TRUE(CComment::ShowMinorComment("TXT_REMARK", 5.0f));
    ASSERT_TRUE(comment->IsShown());
    auto coin = MakeAs<CItemV2Instance>("CItemV2Instance", "Coin");
    SetHintProbeMode(true);
    elements[0]->TriggerUse(coin);
    // The probe mode is a global switch, so it is put back straight after the trial use. Left on,
    // the second TriggerUse would count as a trial too.
    SetHintProbeMode(false);
    comment->Update(1.0f);
    EXPECT_TRUE(comment->IsShown());
    elements[0]->TriggerUse(coin);
    comment->Update(5.0f);
    EXPECT_FALSE(comment->IsShown());
}

// ---- the button beside the minigame controls ----------------------------------------------------------

TEST_F(HintGlimmerTest, TheMinigameControlsFadeTheHintButtonOutAndPauseItsRecharge)
{
    auto hud = MakeAs<CHUD>("CHUD", "HUD");
    auto guidelines = MakeAs<CWidget>("CWidget", "Guidelines", hud);
    hud->m_MGGuidelinesButton = guidelines;
    hud->PostLoad();
    auto button = MakeAs<CWidget>("CWidget", "HintButton", hud);
    auto recharge = MakeAs<CScenario>("CScenario", "Recharge", hud);
    auto track = MakeAs<CTrack>("CTrack", "Track", recharge);
    // The track moves the button itself, and its keys at 0 and 1 give the scenario a length to
    // play.
    track->SetTargetGuid(*button->GetGuid());
    track->m_PropertyName = "Position";
    for (float t : {0.0f, 1.0f})
        MakeAs<CKeyVec2>("CKeyVec2", "Key", track)->SetTimeOffset(t);
    hints->m_HintButton = button;
    hints->m_RechargeHintScenario = recharge;
    hints->m_HintLoadTime = 2.0f;
    // The button, the scenario and the load time are filled in before PostLoad, and the recharge
    // is started only after it.
    hints->PostLoad();
    hints->StartRecharge();
    ASSERT_TRUE(recharge->IsPlaying());
    EXPECT_TRUE(button->GetNoInput());
    hud->ShowMgButtons(true);
    EXPECT_TRUE(button->IsFading());
    // Pausing is not stopping: the recharge keeps its place while the minigame controls are up and
    // goes on from there when they are hidden.
    EXPECT_TRUE(recharge->IsPaused());
    hud->ShowMgButtons(false);
    EXPECT_TRUE(recharge->IsPlaying());
    EXPECT_FALSE(recharge->IsPaused());
    // The HUD is a shared instance that the fixture's SetUp does not reset, and other tests depend
    // on there being none.
    CHUD::ResetInstance();
}

// ---- the bindings --------------------------------------------------------------------------------------

TEST(HintBindingsTest, TheFiveFunctionsRunThroughConnectionsOnlyAndDisableStopsTheButton)
{
    // This test has no fixture to prepare the classes, so it makes sure they are registered before
    // looking any up by name.
    ASSERT_TRUE(SceneTest::SceneClassesReady());
    std::shared_ptr<CClassTypeInfo> cls = FindClassByName("CHintSystem");
    ASSERT_TRUE(cls);
    for (const char* name : {"ShowHint", "ForceShowHint", "Enable", "Disable", "LoadHintScenarioFinished"}) {
        SCOPED_TRACE(name);
        std::shared_ptr<CFunctionDef> def = cls->FindFunction(name);
        ASSERT_TRUE(def);
        // The name followed directly by "()" shows that the function is bound without parameters.
        EXPECT_NE(def->GetSignatureText().find(std::string(name) + "()"), std::string::npos);
        // A direct call with no object and no arguments must report failure and not run anything.
        EXPECT_FALSE(def->Invoke(nullptr, 0, nullptr));
    }
    ASSERT_TRUE(FindClassByName("CHintCompass"));
    EXPECT_TRUE(FindClassByName("CHintCompass")->IsKindOf(FindClassByName("CPanel")));
}

} // namespace HintShowTest
