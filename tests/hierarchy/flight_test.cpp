// Flights of 2D objects: by time and by speed, the refused starts, replacement without the finish event,
// finishing at once, world and local placement under a moved and turned parent, and the sine path.
#include "hierarchy/object_2d_flight.h"

#include "core/stream_memory.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/register_hierarchy.h"
#include "hierarchy/save_as_played.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/register_reflection.h"
#include "reflection/type_info.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tovik {

// A 2D object that counts its "OnFlightFinished" events (through a connection to its own "Landed") and
// the hook that follows them, and where it stood when each arrived.
class CFlightProbe : public CHierarchyObject2D {
    TOVIK_CLASS(CFlightProbe, CHierarchyObject2D)
public:
    int m_events = 0;
    int m_hooks = 0;
    int m_hooksAfterEvent = 0;
    vec2 m_landedAt;
    // Set: the hook starts this flight next.
    bool m_chain = false;
    // The times a save as played asked it to put its landing in.
    int m_landingAsks = 0;

    void Landed()
    {
        ++m_events;
        m_landedAt = GetPosition();
    }
    bool PutLandingInSave(bool landed) override
    {
        m_landingAsks += landed;
        return CHierarchyObject2D::PutLandingInSave(landed);
    }
    void OnFlightFinished() override
    {
        ++m_hooks;
        m_hooksAfterEvent += m_events == m_hooks;
        if (m_chain) {
            m_chain = false;
            StartFlight({0, 0}, {-10, 0}, 1.0f, false, 0);
        }
    }
};

TOVIK_IMPLEMENT_CLASS(CFlightProbe, 0)
{
    bind.Function(MakeFunctionDef("Landed", &CFlightProbe::Landed));
}

} // namespace Tovik

using namespace Tovik;

namespace {

class FlightTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static bool done = [] {
            RegisterReflectionClasses();
            RegisterHierarchyClasses();
            RegisterHierarchyObjectClasses();
            RegisterHierarchyObject2DClass();
            CFlightProbe::GetStaticClass();
            return InitializeReflection();
        }();
        ASSERT_TRUE(done);
        h = CHierarchy::Create(false);
        parent = Make("parent", h->GetRoot());
        probe = Make("probe", parent);
        ASSERT_TRUE(probe->ConnectTrigger("OnFlightFinished", probe, "Landed"));
    }
    void TearDown() override
    {
        if (h)
            h->Shutdown();
    }
    std::shared_ptr<CFlightProbe> Make(const std::string& name, const HierarchyObjectPtr& under)
    {
        return CastByClassDescriptor<CFlightProbe>(h->CreateObjectByClassName(name, "CFlightProbe", under));
    }
    static void ExpectPoint(const vec2& p, float x, float y, const char* what = "")
    {
        EXPECT_NEAR(p.x, x, 1e-3f) << what;
        EXPECT_NEAR(p.y, y, 1e-3f) << what;
    }

    std::shared_ptr<CHierarchy> h;
    std::shared_ptr<CFlightProbe> parent;
    std::shared_ptr<CFlightProbe> probe;
};

} // namespace

TEST_F(FlightTest, ByTimeMovesInAStraightLineAndLandsOnTheEndPoint)
{
    ASSERT_TRUE(probe->StartFlight({0, 0}, {100, 40}, 2.0f, false, 0));
    EXPECT_TRUE(probe->HasActiveFlight());
    float remaining = -7.0f;
    EXPECT_TRUE(probe->IsInFlight(remaining));
    EXPECT_EQ(remaining, -7.0f); // the remaining time is not reported
    EXPECT_FLOAT_EQ(probe->GetFlightDuration(), 2.0f);

    probe->Update(0.5f);
    ExpectPoint(probe->GetPosition(), 25, 10);
    probe->Update(1.0f);
    ExpectPoint(probe->GetPosition(), 75, 30);
    EXPECT_EQ(probe->m_events, 0);

    // The last frame overshoots; the object lands exactly on the end point in that frame.
    probe->Update(5.0f);
    ExpectPoint(probe->GetPosition(), 100, 40);
    EXPECT_EQ(probe->m_events, 1);
    EXPECT_EQ(probe->m_hooks, 1);
    EXPECT_EQ(probe->m_hooksAfterEvent, 1);
    ExpectPoint(probe->m_landedAt, 100, 40);
    EXPECT_FALSE(probe->HasActiveFlight());
    EXPECT_FALSE(probe->IsInFlight(remaining));
    EXPECT_EQ(probe->GetFlightDuration(), 0.0f);

    probe->Update(1.0f);
    EXPECT_EQ(probe->m_events, 1);
}

TEST_F(FlightTest, BySpeedTakesTheDistanceOverTheSpeed)
{
    ASSERT_TRUE(probe->StartFlight({10, 10}, {40, 50}, 25.0f, false, 1)); // 50 units at 25 per second
    EXPECT_FLOAT_EQ(probe->GetFlightDuration(), 2.0f);
    probe->Update(1.0f);
    ExpectPoint(probe->GetPosition(), 25, 30);
    probe->Update(1.0f);
    ExpectPoint(probe->GetPosition(), 40, 50);
    EXPECT_EQ(probe->m_events, 1);
}

TEST_F(FlightTest, RefusedStartsLeaveNoFlight)
{
    struct Case {
        const char* what;
        vec2 to;
        float value;
        int mode;
    };
    const Case cases[] = {
        {"unknown mode", {10, 0}, 1.0f, 2},
        {"negative mode", {10, 0}, 1.0f, -1},
        {"zero time", {10, 0}, 0.0f, 0},
        {"negative time", {10, 0}, -1.0f, 0},
        {"zero speed", {10, 0}, 0.0f, 1},
        {"negative speed", {10, 0}, -3.0f, 1},
        {"speed over no distance", {0, 0}, 5.0f, 1},
    };
    for (const Case& c : cases) {
        // A refused start also drops the flight that was running.
        ASSERT_TRUE(probe->StartFlight({0, 0}, {50, 0}, 1.0f, false, 0));
        EXPECT_FALSE(probe->StartFlight({0, 0}, c.to, c.value, false, c.mode)) << c.what;
        EXPECT_FALSE(probe->HasActiveFlight()) << c.what;
        EXPECT_EQ(probe->GetFlightDuration(), 0.0f) << c.what;
        probe->FinishFlight();
        probe->Update(1.0f);
    }
    EXPECT_EQ(probe->m_events, 0);
    EXPECT_EQ(probe->m_hooks, 0);

    CObject2DFlight flight;
    EXPECT_FALSE(flight.Start(probe, {0, 0}, {1, 0}, 1.0f, false, 5));
    EXPECT_FALSE(flight.IsRunning());
}

TEST_F(FlightTest, ANewFlightReplacesTheOldOneWithoutItsFinishEvent)
{
    ASSERT_TRUE(probe->StartFlight({0, 0}, {100, 0}, 1.0f, false, 0));
    probe->Update(0.5f);
    auto own = std::make_shared<CObject2DFlight>();
    ASSERT_TRUE(probe->StartFlight({0, 0}, {0, 100}, 4.0f, false, 0, own));
    EXPECT_EQ(probe->m_events, 0);
    EXPECT_FLOAT_EQ(probe->GetFlightDuration(), 4.0f);
    probe->Update(1.0f);
    ExpectPoint(probe->GetPosition(), 0, 25);
    EXPECT_TRUE(own->IsRunning());
    probe->Update(3.0f);
    ExpectPoint(probe->GetPosition(), 0, 100);
    EXPECT_EQ(probe->m_events, 1);
    EXPECT_FALSE(own->IsRunning());
}

TEST_F(FlightTest, FinishFlightLandsAtOnceAndFiresOnce)
{
    ASSERT_TRUE(probe->StartFlight({0, 0}, {30, 60}, 10.0f, false, 0));
    probe->Update(1.0f);
    probe->FinishFlight();
    ExpectPoint(probe->GetPosition(), 30, 60);
    ExpectPoint(probe->m_landedAt, 30, 60);
    EXPECT_EQ(probe->m_events, 1);
    EXPECT_EQ(probe->m_hooks, 1);
    EXPECT_FALSE(probe->HasActiveFlight());
    probe->FinishFlight();
    probe->Update(1.0f);
    EXPECT_EQ(probe->m_events, 1);

    // Without a running flight nothing happens.
    probe->FinishFlight();
    EXPECT_EQ(probe->m_hooks, 1);
}

TEST_F(FlightTest, AFlightStartedOnArrivalKeepsRunning)
{
    probe->m_chain = true;
    ASSERT_TRUE(probe->StartFlight({0, 0}, {10, 0}, 1.0f, false, 0));
    probe->Update(2.0f);
    EXPECT_EQ(probe->m_events, 1);
    EXPECT_TRUE(probe->HasActiveFlight());
    probe->Update(0.5f);
    ExpectPoint(probe->GetPosition(), -5, 0);

    probe->m_chain = true;
    probe->FinishFlight();
    EXPECT_EQ(probe->m_events, 2);
    EXPECT_TRUE(probe->HasActiveFlight());
}

TEST_F(FlightTest, WorldFlightsFollowWorldPositionsUnderAMovedTurnedParent)
{
    parent->SetPosition({100, 50});
    parent->SetRotation(float(M_PI / 2));
    probe->Update(0.0f);

    ASSERT_TRUE(probe->StartFlight({0, 0}, {40, 20}, 2.0f, true, 0));
    probe->Update(1.0f);
    ExpectPoint(probe->GetWorldPosition(), 20, 10, "world, halfway");
    probe->Update(1.0f);
    ExpectPoint(probe->GetWorldPosition(), 40, 20, "world, landed");

    // The same points as local positions: the object moves in the parent's frame.
    ASSERT_TRUE(probe->StartFlight({0, 0}, {40, 20}, 2.0f, false, 0));
    probe->Update(1.0f);
    ExpectPoint(probe->GetPosition(), 20, 10, "local, halfway");
    probe->FinishFlight();
    ExpectPoint(probe->GetPosition(), 40, 20, "local, landed");
    const vec2 world = probe->GetWorldPosition();
    EXPECT_GT(std::fabs(world.x - 40) + std::fabs(world.y - 20), 1.0f);
    const vec2 back = parent->WorldToLocal(world, false);
    ExpectPoint(back, 40, 20, "local, through the parent");
}

TEST(SinFlight, PointsLieOnTheWaveAroundTheLine)
{
    auto at = [](const CObject2DSinFlight& f, float t) {
        vec2 p;
        EXPECT_TRUE(f.GetPointAt(t, p));
        return p;
    };
    auto started = [](float amplitude, int repetitions, vec2 to) {
        auto f = std::make_unique<CObject2DSinFlight>(amplitude, repetitions);
        f->Start(nullptr, {0, 0}, to, 1.0f, false, 0);
        return f;
    };
    // Along +x the side (d.y, -d.x) is -y.
    auto arc = started(10.0f, 1, {100, 0});
    EXPECT_NEAR(at(*arc, 0.5f).x, 50, 1e-3f);
    EXPECT_NEAR(at(*arc, 0.5f).y, -10, 1e-3f);
    EXPECT_NEAR(at(*arc, 0.0f).y, 0, 1e-4f);
    EXPECT_NEAR(at(*arc, 1.0f).y, 0, 1e-3f);

    auto wave = started(10.0f, 2, {100, 0});
    EXPECT_NEAR(at(*wave, 0.25f).y, -10, 1e-3f);
    EXPECT_NEAR(at(*wave, 0.5f).y, 0, 1e-3f);
    EXPECT_NEAR(at(*wave, 0.75f).y, 10, 1e-3f);
    EXPECT_NEAR(at(*wave, 0.75f).x, 75, 1e-3f);

    auto other = started(-10.0f, 1, {0, 100}); // along +y the side is +x; negative goes to -x
    EXPECT_NEAR(at(*other, 0.5f).x, -10, 1e-3f);
    EXPECT_NEAR(at(*other, 0.5f).y, 50, 1e-3f);

    auto flat = started(0.0f, 3, {30, 40});
    EXPECT_NEAR(at(*flat, 0.3f).x, 9, 1e-3f);
    EXPECT_NEAR(at(*flat, 0.3f).y, 12, 1e-3f);

    auto still = started(10.0f, 2, {0, 0}); // no direction: no sideways offset
    EXPECT_NEAR(at(*still, 0.25f).x, 0, 1e-4f);
    EXPECT_NEAR(at(*still, 0.25f).y, 0, 1e-4f);
}

TEST(SinFlight, SpeedCountsTheWave)
{
    CObject2DSinFlight wave(10.0f, 2);
    ASSERT_TRUE(wave.Start(nullptr, {0, 0}, {0, 0}, 10.0f, false, 1)); // starts though start equals end
    EXPECT_NEAR(wave.GetDuration(), 20.0f * std::sqrt(2.0f) / 10.0f, 1e-4f);
    CObject2DSinFlight negative(-10.0f, 1);
    ASSERT_TRUE(negative.Start(nullptr, {0, 0}, {30, 40}, 5.0f, false, 1));
    EXPECT_NEAR(negative.GetDuration(), (50.0f + 10.0f * std::sqrt(2.0f)) / 5.0f, 1e-4f);
    CObject2DSinFlight flat(0.0f, 1);
    EXPECT_FALSE(flat.Start(nullptr, {0, 0}, {0, 0}, 10.0f, false, 1));
    EXPECT_FALSE(flat.Start(nullptr, {0, 0}, {10, 0}, 0.0f, false, 1));
    EXPECT_FALSE(flat.Start(nullptr, {0, 0}, {10, 0}, 1.0f, false, 3));
}

TEST_F(FlightTest, SinFlightMovesTheObjectAndLandsOnTheEnd)
{
    auto flight = std::make_shared<CObject2DSinFlight>(10.0f, 1);
    ASSERT_TRUE(probe->StartFlight({0, 0}, {100, 0}, 2.0f, false, 0, flight));
    probe->Update(1.0f);
    ExpectPoint(probe->GetPosition(), 50, -10);
    probe->Update(1.0f);
    ExpectPoint(probe->GetPosition(), 100, 0);
    EXPECT_EQ(probe->m_events, 1);

    // Amplitude 0 moves exactly like the straight flight.
    auto flat = std::make_shared<CObject2DSinFlight>(0.0f, 4);
    ASSERT_TRUE(probe->StartFlight({0, 0}, {100, 50}, 4.0f, false, 0, flat));
    probe->Update(1.0f);
    ExpectPoint(probe->GetPosition(), 25, 12.5f);
}

TEST_F(FlightTest, AFlightOfAGoneObjectDoesNothing)
{
    CObject2DFlight flight;
    std::weak_ptr<CFlightProbe> gone;
    {
        auto lone = Make("lone", h->GetRoot());
        gone = lone;
        ASSERT_TRUE(flight.Start(lone, {0, 0}, {10, 0}, 1.0f, false, 0));
        h->DeleteObject(lone);
    }
    ASSERT_TRUE(gone.expired());
    flight.Update(5.0f);
    EXPECT_TRUE(flight.IsRunning());
    flight.Finish();
    EXPECT_FALSE(flight.IsRunning());
}

// A save as played asks only the objects a movement of the story was started on whether it is under way,
// not every object it writes: a map of many objects, one of them flying with its end kept in saves, is
// written with that one landed and the others never asked; once its flight has landed, the next save asks
// it once more and finds nothing under way, and the saves after ask nobody until a movement starts again.
TEST_F(FlightTest, ASaveAsPlayedAsksOnlyTheObjectsAMovementWasStartedOn)
{
    std::vector<std::shared_ptr<CFlightProbe>> others;
    for (int i = 0; i < 200; ++i)
        others.push_back(Make("other" + std::to_string(i), parent));
    // A flight of its own, not of the story: a save asks nobody about it.
    ASSERT_TRUE(others[3]->StartFlight({0, 0}, {50, 0}, 2.0f, false, 0));
    auto kept = std::make_shared<CObject2DFlight>();
    kept->KeepEndInSaves();
    ASSERT_TRUE(probe->StartFlight({0, 0}, {100, 40}, 2.0f, false, 0, kept));
    probe->Update(0.5f);
    const auto save = [&] {
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(SaveBinaryAsPlayed(*h, std::make_shared<CMemoryStreamWriter>(bytes)));
        return bytes;
    };
    const auto asks = [&] {
        int count = parent->m_landingAsks;
        for (const auto& other : others)
            count += other->m_landingAsks;
        return count;
    };
    const std::vector<unsigned char> bytes = save();
    EXPECT_EQ(probe->m_landingAsks, 1);
    EXPECT_EQ(asks(), 0) << "the objects no movement of the story was started on are not asked";
    ExpectPoint(probe->GetPosition(), 25, 10, "the object in play stays where its flight has it");
    auto copy = CHierarchy::Create(false);
    copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "map.zullbin"), true);
    auto read = CastByClassDescriptor<CFlightProbe>(copy->FindObjectByPath("parent.probe"));
    ASSERT_TRUE(read);
    ExpectPoint(read->GetPosition(), 100, 40, "the save has it landed");
    copy->Shutdown();

    probe->Update(5.0f);
    ASSERT_FALSE(probe->HasActiveFlight());
    save();
    EXPECT_EQ(probe->m_landingAsks, 2) << "asked once more, it has nothing under way";
    save();
    EXPECT_EQ(probe->m_landingAsks, 2) << "then it is asked no more";
    EXPECT_EQ(asks(), 0);

    auto again = std::make_shared<CObject2DFlight>();
    again->KeepEndInSaves();
    ASSERT_TRUE(probe->StartFlight({100, 40}, {0, 0}, 2.0f, false, 0, again));
    save();
    EXPECT_EQ(probe->m_landingAsks, 3) << "a movement started again is asked about again";
}
