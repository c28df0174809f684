// Tracks: the target property found by name, the keyed clock forward and backward, values at any time,
// the fire-action track firing the keys it passes, redundant-key pruning and the binary map round trip.
#include "core/stream_memory.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_services.h"
#include "hierarchy/save_as_played.h"
#include "reflection/property.h"
#include "scenario/key_store.h"
#include "scenario/keyframe.h"
#include "scenario/scenario.h"
#include "scenario/track.h"
#include "scene_test_fixture.h"
#include "support/function_logic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovik;

namespace {

// Plays keyframe tracks against a float key object that serves as the target, and checks what they
// write at given times. MakeTrack binds a track to an object and a property name, AddFloatKey
// hangs keys under it, and the clock is then moved with Start and Update or bypassed with
// ApplyAtTime and PreviewAtTime. The save tests write the hierarchy into a byte buffer and load it
// into a second hierarchy, to compare key objects with packed keys. The derived fixture uses
// tracks whose keys fire actions, and records the fired keys instead of a value.
class TrackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TovikTest::InitSceneClasses();
        h = CHierarchy::Create(false);
        scenario =
            CastByClassDescriptor<CScenario>(h->CreateObjectByClassName("Scn", "CScenario", h->GetRoot()));
        target =
            CastByClassDescriptor<CKeyFloat>(h->CreateObjectByClassName("Target", "CKeyFloat", h->GetRoot()));
        ASSERT_TRUE(scenario && target);
    }
    void TearDown() override
    {
        h->Shutdown();
        h.reset();
    }

    // Without arguments the track writes the fixture's target through "Position". Each track gets
    // the name "Track", so looking one up by path is clear only in a test that makes a single
    // track.
    template <class T = CTrack>
    std::shared_ptr<T> MakeTrack(const std::string& className = "CTrack",
                                 const HierarchyObjectPtr& on = nullptr,
                                 const std::string& property = "Position")
    {
        auto track = CastByClassDescriptor<T>(h->CreateObjectByClassName("Track", className, scenario));
        track->SetTargetGuid(*(on ? on : target)->GetGuid());
        track->m_PropertyName = property;
        return track;
    }
    std::shared_ptr<CKeyFloat> AddFloatKey(const std::shared_ptr<CTrack>& track, float time, float value,
                                           int mode = 1)
    {
        // The key is attached first and gets its time afterwards, so the track has to keep its
        // order correct when a key already under it changes its time. The default blend mode 1
        // gives the straight-line values the tests expect.
        auto key = CastByClassDescriptor<CKeyFloat>(h->CreateObjectByClassName("Key", "CKeyFloat", track));
        key->SetTimeOffset(time);
        key->m_Value = value;
        key->SetBlendMode(mode);
        return key;
    }

    std::shared_ptr<CHierarchy> h;
    std::shared_ptr<CScenario> scenario;
    std::shared_ptr<CKeyFloat> target;
    TovikTest::KeepLogic keptLogic;
};

TEST_F(TrackTest, TargetPropertyIsFoundByNameAndPrefix)
{
    auto fire = CastByClassDescriptor<CKeyFireAction>(
        h->CreateObjectByClassName("F", "CKeyFireAction", h->GetRoot()));
    auto track = MakeTrack("CTrack", fire);
    struct Case {
        const char* property;
        const char* name; // empty: no property
    };
    const Case cases[] = {
        {"Time Offset", "Time Offset"},     // no dot: empty prefix
        {"Events.OnFire", "OnFire"},        // one dot: prefix.name
        {"Time Offset.x.y", "Time Offset"}, // two dots: the text before the first dot, empty prefix
        {"NoSuch", ""},
        {"", ""},
    };
    // The name is looked up anew on each call, so one track can serve all the cases.
    for (const Case& c : cases) {
        track->m_PropertyName = c.property;
        auto p = track->GetTargetProperty();
        if (*c.name) {
            ASSERT_TRUE(p) << c.property;
            EXPECT_EQ(p->GetName(), c.name) << c.property;
        } else {
            EXPECT_FALSE(p) << c.property;
        }
    }
}

TEST_F(TrackTest, ForwardClockWritesInterpolatedValuesAndStopsOnTheLastKey)
{
    auto track = MakeTrack();
    AddFloatKey(track, 0.0f, 0.0f);
    AddFloatKey(track, 1.0f, 10.0f);
    track->Start(0.0f, true);
    EXPECT_FLOAT_EQ(target->m_Value, 0.0f);
    // Four steps of 0.25 s over a rise of 10 in one second add 2.5 each. The steps are exact in
    // binary, so the clock lands on the last key without rounding.
    const float expected[] = {2.5f, 5.0f, 7.5f, 10.0f};
    for (float e : expected) {
        // Checked before each update, so the track must still run at 0.75 s and stop only on
        // reaching the last key.
        EXPECT_TRUE(track->IsRunning());
        track->Update(0.25f);
        EXPECT_FLOAT_EQ(target->m_Value, e);
    }
    EXPECT_FALSE(track->IsRunning());
    EXPECT_FLOAT_EQ(track->GetTime(), 1.0f);
}

TEST_F(TrackTest, BackwardClockStopsOnTheFirstKey)
{
    auto track = MakeTrack();
    AddFloatKey(track, 0.0f, 0.0f);
    AddFloatKey(track, 1.0f, 10.0f);
    // The second argument selects the direction. The start writes the value at 1 s at once, and
    // the positive steps below then take time off the clock.
    track->Start(1.0f, false);
    EXPECT_FLOAT_EQ(target->m_Value, 10.0f);
    const float expected[] = {7.5f, 5.0f, 2.5f, 0.0f};
    for (float e : expected) {
        track->Update(0.25f);
        EXPECT_FLOAT_EQ(target->m_Value, e);
    }
    EXPECT_FALSE(track->IsRunning());
}

TEST_F(TrackTest, KeysAddedOutOfOrderAreSortedAndOneFramePassesSeveral)
{
    auto track = MakeTrack();
    AddFloatKey(track, 2.0f, 20.0f);
    AddFloatKey(track, 0.0f, 0.0f);
    AddFloatKey(track, 3.0f, 30.0f);
    AddFloatKey(track, 1.0f, 10.0f);
    EXPECT_FLOAT_EQ(track->GetDuration(), 3.0f);
    // The keys sit at 0, 1, 2 and 3 s, so after sorting each time equals its index.
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(track->GetKey(i)->GetTimeOffset(), float(i));
    track->Start(0.0f, true);
    // A single step passes the keys at 1 and 2 s. The index must end on the last key passed, and
    // the value is 20 + 0.5 x (30 - 20) = 25.
    track->Update(2.5f);
    EXPECT_EQ(track->GetKeyIndex(), 2);
    EXPECT_FLOAT_EQ(target->m_Value, 25.0f);
    // Values at any time, also before the first key and past the last.
    const std::pair<float, float> at[] = {
        {-1.0f, 0.0f}, {0.5f, 5.0f}, {1.0f, 10.0f}, {2.75f, 27.5f}, {9.0f, 30.0f}};
    for (auto [t, v] : at) {
        EXPECT_TRUE(track->ApplyAtTime(t));
        EXPECT_FLOAT_EQ(target->m_Value, v) << t;
    }
}

TEST_F(TrackTest, OneKeyIsNotStartedButPreviewWritesIt)
{
    auto track = MakeTrack();
    AddFloatKey(track, 0.5f, 4.0f);
    // One key spans no time to play, so the start is refused and the target is not written.
    track->Start(0.0f, true);
    EXPECT_FALSE(track->IsRunning());
    EXPECT_FLOAT_EQ(target->m_Value, 0.0f);
    // The preview needs no span: the only key's value holds at any time, here 2.5 s after the key.
    track->PreviewAtTime(3.0f);
    EXPECT_FLOAT_EQ(target->m_Value, 4.0f);
}

TEST_F(TrackTest, DeletedTargetLeavesTheClockRunningWithoutWrites)
{
    auto other =
        CastByClassDescriptor<CKeyFloat>(h->CreateObjectByClassName("Other", "CKeyFloat", h->GetRoot()));
    auto track = MakeTrack("CTrack", other);
    AddFloatKey(track, 0.0f, 0.0f);
    AddFloatKey(track, 1.0f, 10.0f);
    track->Start(0.0f, true);
    h->DeleteObject(other);
    // The test's own reference has to go as well, so that only the track's link to the object is
    // left to examine.
    other.reset();
    EXPECT_FALSE(track->GetTarget());
    track->Update(0.5f);
    EXPECT_TRUE(track->IsRunning());
    // The clock reaches the last key at 1 s and stops as usual, although nothing was written:
    // progress does not depend on a target.
    track->Update(0.5f);
    EXPECT_FALSE(track->IsRunning());
}

TEST_F(TrackTest, PropertyOfAnotherKindIsLeftAlone)
{
    auto vecTarget =
        CastByClassDescriptor<CKeyVec2>(h->CreateObjectByClassName("V", "CKeyVec2", h->GetRoot()));
    vecTarget->m_Position = {3.0f, 4.0f};
    auto track = MakeTrack("CTrack", vecTarget, "Position");
    AddFloatKey(track, 0.0f, 1.0f);
    AddFloatKey(track, 1.0f, 2.0f);
    // A float cannot go into a two-component property. The result tells the caller that nothing
    // was written, and the old value stays.
    EXPECT_FALSE(track->ApplyAtTime(0.5f));
    EXPECT_FLOAT_EQ(vecTarget->m_Position.x, 3.0f);
    track->m_PropertyName = "Time Offset";
    // With its object link emptied the track has nothing to write to, whatever the property name
    // says.
    track->m_Object.Reset();
    EXPECT_FALSE(track->ApplyAtTime(0.5f));
}

TEST_F(TrackTest, PruneKeysDropsKeysEqualToBothNeighbours)
{
    auto track = MakeTrack();
    // The keys at 1 and 2 s equal both neighbours and go. The key at 3 s stays because the next
    // value is 2, the one at 4 s because the previous value is 1, and the first and last keys stay
    // in any case.
    const float values[] = {1.0f, 1.0f, 1.0f, 1.0f, 2.0f, 2.0f};
    for (int i = 0; i < 6; ++i)
        AddFloatKey(track, float(i), values[i]);
    EXPECT_FALSE(track->PruneKeys());
    ASSERT_EQ(track->GetKeyCount(), 4u);
    const float times[] = {0.0f, 3.0f, 4.0f, 5.0f};
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(track->GetKey(i)->GetTimeOffset(), times[i]);

    auto empty = MakeTrack();
    // The result is true only for a track with no keys, which marks it as one that can be removed.
    EXPECT_TRUE(empty->PruneKeys());
    auto two = MakeTrack();
    AddFloatKey(two, 0.0f, 1.0f);
    AddFloatKey(two, 1.0f, 1.0f);
    // Each of the two equal keys has just one neighbour, so neither is dropped.
    EXPECT_FALSE(two->PruneKeys());
    EXPECT_EQ(two->GetKeyCount(), 2u);
}

TEST_F(TrackTest, HierarchyCleanUpPrunesTracksAndDeletesEmptyOnes)
{
    auto track = MakeTrack();
    for (int i = 0; i < 4; ++i)
        AddFloatKey(track, float(i), 1.0f);
    auto empty = MakeTrack();
    std::weak_ptr<CTrack> emptyLink = empty;
    // Gives up the last strong reference held by the test, so that it does not keep the track
    // alive through the clean-up.
    empty.reset();
    std::vector<unsigned char> report;
    h->CleanUp(std::make_shared<CMemoryStreamWriter>(report));
    EXPECT_EQ(track->GetKeyCount(), 2u);
    auto left = emptyLink.lock();
    // Either outcome counts as deleted: the object is gone, or something still holds it but it no
    // longer has an owner.
    EXPECT_TRUE(!left || !left->GetOwner());
}

// The code is 0 for a track without keys and also for one whose keys do not agree. Float and angle
// keys share code 3, so mixing those two is allowed, while a two-component key makes the result 0
// again.
TEST_F(TrackTest, KindCodeFollowsTheKeyClasses)
{
    auto track = MakeTrack();
    EXPECT_EQ(track->KeysKindCode(), 0);
    AddFloatKey(track, 0.0f, 1.0f);
    h->CreateObjectByClassName("A", "CKeyAngle", track);
    EXPECT_EQ(track->KeysKindCode(), 3);
    h->CreateObjectByClassName("B", "CKeyVec2", track);
    EXPECT_EQ(track->KeysKindCode(), 0);
}

TEST_F(TrackTest, BinaryRoundTripPacksKeysIntoAStoreAndPlaysTheSame)
{
    auto track = MakeTrack();
    AddFloatKey(track, 0.0f, 0.0f);
    AddFloatKey(track, 1.0f, 10.0f);
    // The second track sits under a CScenarioEx, whose tracks keep their key objects in a save
    // that packs those of a CScenario.
    auto scenarioEx = h->CreateObjectByClassName("ScnEx", "CScenarioEx", h->GetRoot());
    auto kept = CastByClassDescriptor<CTrack>(h->CreateObjectByClassName("Kept", "CTrack", scenarioEx));
    kept->SetTargetGuid(*target->GetGuid());
    AddFloatKey(kept, 0.0f, 5.0f);
    AddFloatKey(kept, 2.0f, 7.0f);

    std::vector<unsigned char> bytes;
    h->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    // Saving changes the live hierarchy too: the key objects are replaced by a store, so pointers
    // to them taken before the save no longer refer to children of the track.
    EXPECT_TRUE(track->HasKeyStore());
    EXPECT_EQ(track->GetChildCount(), 0u);
    EXPECT_FALSE(kept->HasKeyStore());
    EXPECT_EQ(kept->GetChildCount(), 2u);
    // The source is emptied before the load, so what the copy plays can come only from the bytes.
    h->Clear();

    auto copy = CHierarchy::Create(false);
    copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "map.zullbin"), true);
    auto loaded = CastByClassDescriptor<CTrack>(copy->FindObjectByPath("Scn.Track"));
    auto loadedTarget = CastByClassDescriptor<CKeyFloat>(copy->FindObjectByPath("Target"));
    ASSERT_TRUE(loaded && loadedTarget);
    ASSERT_TRUE(loaded->HasKeyStore());
    EXPECT_EQ(loaded->GetKeyCount(), 2u);
    EXPECT_EQ(loaded->GetChildCount(), 0u);
    // The saved link must resolve to the target inside the copy, not to the object it was made
    // from.
    EXPECT_EQ(loaded->GetTarget(), loadedTarget);
    loaded->Start(0.0f, true);
    loaded->Update(0.25f);
    EXPECT_FLOAT_EQ(loadedTarget->m_Value, 2.5f);
    float value = 0;
    // Packed keys can still be read and changed by index, without any key object behind them.
    EXPECT_TRUE(loaded->SetKeyFloat(1, 20.0f));
    EXPECT_TRUE(loaded->GetKeyFloat(1, value));
    EXPECT_FLOAT_EQ(value, 20.0f);

    auto loadedKept = CastByClassDescriptor<CTrack>(copy->FindObjectByPath("ScnEx.Kept"));
    ASSERT_TRUE(loadedKept);
    EXPECT_FALSE(loadedKept->HasKeyStore());
    EXPECT_EQ(loadedKept->GetKeyCount(), 2u);
    copy->Shutdown();
}

// This kind of save leaves the live track as it was and writes the key objects themselves, so the
// loaded track has two children and no store.
TEST_F(TrackTest, ASaveAsPlayedKeepsTheKeyObjectsAndTheNextBinaryWritePacksThemAgain)
{
    auto track = MakeTrack();
    AddFloatKey(track, 0.0f, 0.0f);
    AddFloatKey(track, 1.0f, 10.0f);
    std::vector<unsigned char> played;
    EXPECT_TRUE(SaveBinaryAsPlayed(*h, std::make_shared<CMemoryStreamWriter>(played)));
    EXPECT_FALSE(track->HasKeyStore());
    EXPECT_EQ(track->GetChildCount(), 2u);

    auto copy = CHierarchy::Create(false);
    copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(played, "map.zullbin"), true);
    auto loaded = CastByClassDescriptor<CTrack>(copy->FindObjectByPath("Scn.Track"));
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->HasKeyStore());
    EXPECT_EQ(loaded->GetChildCount(), 2u);
    float value = 0;
    // Access by index works on key objects just as it does on a store.
    EXPECT_TRUE(loaded->GetKeyFloat(1, value));
    EXPECT_FLOAT_EQ(value, 10.0f);
    copy->Shutdown();

    std::vector<unsigned char> bytes;
    // An ordinary save of the same hierarchy still packs, so the earlier one left no lasting
    // setting behind.
    h->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    EXPECT_TRUE(track->HasKeyStore());
    EXPECT_EQ(track->GetChildCount(), 0u);
}

// ---- fire-action tracks ----

class FireTrackTest : public TrackTest {
protected:
    // Keys are named by their place in the argument list and not by time, so {2, 0, 1} makes K0
    // the last to fire on a forward run.
    std::shared_ptr<CFireActionsTrack> MakeFireTrack(std::initializer_list<float> times)
    {
        auto track = CastByClassDescriptor<CFireActionsTrack>(
            h->CreateObjectByClassName("Fire", "CFireActionsTrack", scenario));
        int n = 0;
        for (float t : times) {
            auto key = CastByClassDescriptor<CKey>(
                h->CreateObjectByClassName("K" + std::to_string(n), "CKeyFireAction", track));
            key->SetTimeOffset(t);
            // One action filed under the key's "OnFire" list.
            h->CreateObjectByClassName("OnFire_" + std::to_string(n), "CGroup", key);
            ++n;
        }
        TovikTest::InstallFunctionLogic([this](const std::shared_ptr<CHierarchyObject>& action) {
            // The action hangs directly under its key, so the parent's name tells which key fired.
            fired.push_back(action->GetParentObject()->GetName());
            return int(LOGIC_TRUE);
        });
        return track;
    }
    std::vector<std::string> fired;
};

using Names = std::vector<std::string>;

TEST_F(FireTrackTest, ForwardFiresEachKeyWhenPassed)
{
    auto track = MakeFireTrack({0.0f, 1.0f, 2.0f});
    track->Start(0.0f, true);
    EXPECT_TRUE(fired.empty());
    // Start alone fires nothing, not even the key at 0. After that a key fires once the clock has
    // reached its time: K0 by 0.5 s, K1 exactly at 1.0 s, nothing new at 1.5 s, and K2 at 2.0 s,
    // where the track stops.
    const Names expected[] = {{"K0"}, {"K0", "K1"}, {"K0", "K1"}, {"K0", "K1", "K2"}};
    for (const Names& e : expected) {
        track->Update(0.5f);
        EXPECT_EQ(fired, e);
    }
    EXPECT_FALSE(track->IsRunning());
}

TEST_F(FireTrackTest, OneLongFrameFiresAllInOrder)
{
    auto track = MakeFireTrack({2.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(track->GetDuration(), 2.0f);
    track->Start(0.0f, true);
    // The step runs past the end at 2 s, and still each key fires once, in order of time.
    track->Update(3.0f);
    EXPECT_EQ(fired, (Names{"K1", "K2", "K0"}));
    EXPECT_FALSE(track->IsRunning());
}

TEST_F(FireTrackTest, BackwardFiresWhenTimeDropsBelowAKeyAndNeverFiresTheFirst)
{
    auto track = MakeFireTrack({0.0f, 1.0f, 2.0f});
    track->Start(2.0f, false);
    // Running backward, a key fires only when the clock falls below its time. K2 fires at 1.5 s,
    // but at 1.0 s K1 still waits and comes with 0.5 s. The clock then stands at 0, not below it,
    // so K0 does not fire and the track keeps running.
    const Names expected[] = {{"K2"}, {"K2"}, {"K2", "K1"}, {"K2", "K1"}};
    for (const Names& e : expected) {
        track->Update(0.5f);
        EXPECT_EQ(fired, e);
    }
    EXPECT_TRUE(track->IsRunning());
}

TEST_F(FireTrackTest, FinishAndSeekFireThePassedKeys)
{
    auto track = MakeFireTrack({0.0f, 1.0f, 2.0f});
    track->Start(0.0f, true);
    track->Update(0.5f);
    // Removes K0, fired by the update, so that only what Finish adds is compared.
    fired.clear();
    track->Finish(2.0f, 0);
    EXPECT_EQ(fired, (Names{"K1", "K2"}));
    EXPECT_FALSE(track->IsRunning());

    // A seek does not move the key index, so the next update fires the seeked keys again.
    auto seek = MakeFireTrack({0.0f, 1.0f, 2.0f});
    fired.clear();
    seek->Start(0.0f, true);
    seek->SetTime(1.5f);
    EXPECT_EQ(fired, (Names{"K0", "K1"}));
    seek->Update(0.1f);
    EXPECT_EQ(fired, (Names{"K0", "K1", "K0", "K1"}));
    fired.clear();
    // From 1.6 s back to 0.5 s the clock drops below K1 alone. K0 at 0 s is not crossed and stays
    // silent.
    seek->SetTime(0.5f);
    EXPECT_EQ(fired, (Names{"K1"}));
}

TEST_F(FireTrackTest, KeepsItsKeyObjectsInBinaryForm)
{
    auto track = MakeFireTrack({0.0f, 1.0f});
    std::vector<unsigned char> bytes;
    h->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    // A float track under the same kind of scenario is packed by this save, while a fire-action
    // track keeps its keys as objects.
    EXPECT_FALSE(track->HasKeyStore());
    EXPECT_EQ(track->GetKeyCount(), 2u);
}

} // namespace
