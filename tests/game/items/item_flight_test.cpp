// The item flight frame by frame: the planned curve and the screen box, the eased speed law and the scale
// at set times, legs of no length, holds, finishing at once, moving and vanishing targets and flown items,
// the trail, and the end that hands the item on and removes the flight.
#include "game/game_fixture.h"
#include "game/scene/scene_fixture.h"

#include "game/items/item.h"
#include "game/items/item_flight.h"
#include "reflection/cast.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tovik;

namespace {

constexpr float kFlightTestPi = 3.14159265f;

// The uniform Catmull-Rom point written out term by term, to check the flight's curve against.
vec2 FlightTestCurve(const vec2 p[4], float u)
{
    const float u2 = u * u, u3 = u2 * u;
    const float a = -u3 + 2 * u2 - u, b = 3 * u3 - 5 * u2 + 2, c = -3 * u3 + 4 * u2 + u, d = u3 - u2;
    return {0.5f * (a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x),
            0.5f * (a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y)};
}

class ItemFlightTest : public GameTest::GameFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        GameFixture::SetUp();
        SceneTest::CounterCalls() = 0;
        item = MakeAs<CItem>("CItem", "Key");
        layer = MakeAs<CHierarchyObject2D>("CHierarchyObject2D", "Layer");
        counter = Make("CSceneCounter", "Counter");
    }

    // A flight of the item from start to end (one leg, scale 1), configured but not started.
    std::shared_ptr<CItemFlight> Flight(const vec2& start, const std::string& name = "____ITEM__FLIGHT__0__")
    {
        auto flight = MakeAs<CItemFlight>("CItemFlight", name, layer);
        flight->SetupFromItem(item, true);
        flight->SetStartPosition(start);
        flight->ConnectTrigger("OnFinished", counter, "Count");
        return flight;
    }

    // Steps the hierarchy by dt, n times.
    void Run(int n, float dt)
    {
        for (int i = 0; i < n; ++i)
            h->Update(dt);
    }

    bool Alive(const std::shared_ptr<CItemFlight>& flight) const { return flight->IsAlive(); }

    std::shared_ptr<CItem> item;
    std::shared_ptr<CHierarchyObject2D> layer;
    HierarchyObjectPtr counter;
};

TEST_F(ItemFlightTest, PlansTheBowedCurveAndFollowsItUnderTheEasedSpeedLaw)
{
    auto flight = Flight({100, 500});
    flight->SetEase(1.0f);
    flight->AddLegToPoint({700, 500}, 0.5f, 0.5f, 0.0f);
    flight->Start();
    ASSERT_TRUE(flight->IsRunning());
    // The outer points of a leg to the right lie 2.5 times its length above the line (P0 = P1 - d/3 - m s,
    // P3 = P1 + 4d/3 - m s), which bends the curve between the ends down towards the screen's bottom.
    EXPECT_FLOAT_EQ(flight->GetControlPoint(0).x, -100.0f);
    EXPECT_FLOAT_EQ(flight->GetControlPoint(0).y, -1000.0f);
    EXPECT_FLOAT_EQ(flight->GetControlPoint(3).x, 900.0f);
    EXPECT_FLOAT_EQ(flight->GetControlPoint(3).y, -1000.0f);
    EXPECT_EQ(flight->GetControlPoint(1), (vec2{100, 500}));
    EXPECT_EQ(flight->GetControlPoint(2), (vec2{700, 500}));
    // The rate is the speed over the length of the nine chords from the start through the samples.
    vec2 points[4];
    for (int i = 0; i < 4; ++i)
        points[i] = flight->GetControlPoint(i);
    float chords = 0.0f;
    vec2 previous = points[1];
    for (int i = 1; i <= 9; ++i) {
        const vec2 sample = FlightTestCurve(points, i * 0.1f);
        chords += vec2{sample.x - previous.x, sample.y - previous.y}.Length();
        previous = sample;
    }
    EXPECT_NEAR(flight->GetRate(), 300.0f / chords, 1e-6f);

    // At set leg times the progress is the integral of the speed law, u = t - k/(4 pi) sin(2 pi t), the
    // position the curve's point at u and the scale eased by (1 - cos(pi t)) / 2.
    const float dt = 1.0f / 2000.0f;
    float elapsed = 0.0f;
    for (float t : {0.25f, 0.5f, 0.75f}) {
        SCOPED_TRACE(t);
        while (flight->GetLegTime() + flight->GetRate() * dt <= t) {
            h->Update(dt);
            elapsed += dt;
        }
        const float legTime = flight->GetLegTime();
        EXPECT_NEAR(legTime, elapsed * flight->GetRate(), 1e-3f);
        const float u = legTime - 1.0f / (4 * kFlightTestPi) * std::sin(2 * kFlightTestPi * legTime);
        EXPECT_NEAR(flight->GetLegProgress(), u, 2e-3f);
        const vec2 expected = FlightTestCurve(points, flight->GetLegProgress());
        EXPECT_NEAR(flight->GetWorldPosition().x, expected.x, 0.01f);
        EXPECT_NEAR(flight->GetWorldPosition().y, expected.y, 0.01f);
        const float c = (1 - std::cos(kFlightTestPi * legTime)) / 2;
        EXPECT_NEAR(flight->GetScale().x, 1.0f - 0.5f * c, 1e-4f);
    }
    EXPECT_GT(flight->GetWorldPosition().y, 500.0f);
    Run(4000, dt);
    EXPECT_FALSE(Alive(flight));
    EXPECT_EQ(SceneTest::CounterCalls(), 1);
}

TEST_F(ItemFlightTest, SpeedFactorAndEaseSetting)
{
    struct Case {
        float ease, t, factor;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f}, {0.0f, 0.5f, 1.0f},  {1.0f, 0.0f, 0.5f},  {1.0f, 0.5f, 1.5f},
        {1.0f, 1.0f, 0.5f}, {1.5f, 0.0f, 0.25f}, {1.5f, 0.5f, 1.75f}, {1.0f, 0.25f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << c.ease << " t " << c.t);
        EXPECT_NEAR(CItemFlight::SpeedFactor(c.ease, c.t), c.factor, 1e-5f);
    }
    // With ease 1 the middle of a leg runs three times as fast as its ends.
    EXPECT_NEAR(CItemFlight::SpeedFactor(1, 0.5f) / CItemFlight::SpeedFactor(1, 0), 3.0f, 1e-5f);

    auto flight = Flight({0, 0});
    EXPECT_FLOAT_EQ(flight->GetEase(), 1.5f);
    const std::pair<float, float> settings[] = {{2.0f, 1.0f}, {-1.0f, 0.0f}, {0.4f, 0.4f}};
    for (const auto& [given, stored] : settings) {
        flight->SetEase(given);
        EXPECT_FLOAT_EQ(flight->GetEase(), stored) << given;
    }

    // With ease 0 the progress along the curve is the leg time itself.
    flight->SetEase(0.0f);
    flight->AddLegToPoint({400, 300}, 1, 1, 0);
    flight->SetStartPosition({100, 300});
    flight->Start();
    Run(7, 0.05f);
    EXPECT_NEAR(flight->GetLegProgress(), flight->GetLegTime(), 1e-5f);
}

TEST_F(ItemFlightTest, TheCurveStaysInsideTheScreenBox)
{
    struct Case {
        const char* what;
        vec2 start, end;
        float bottom;
    };
    const Case cases[] = {
        {"leftwards near the top", {900, 60}, {200, 80}, 768},
        {"rightwards to the edge", {100, 700}, {1000, 650}, 768},
        {"down to the right edge", {200, 100}, {1010, 740}, 768},
        {"end below the screen", {300, 700}, {600, 900}, 920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto flight = Flight(c.start, c.what);
        flight->AddLegToPoint(c.end, 1, 1, 0);
        flight->Start();
        vec2 points[4];
        for (int i = 0; i < 4; ++i)
            points[i] = flight->GetControlPoint(i);
        for (int i = 1; i <= 9; ++i) {
            const vec2 sample = FlightTestCurve(points, i * 0.1f);
            EXPECT_GE(sample.x, 0.0f) << i;
            EXPECT_LE(sample.x, 1024.0f) << i;
            EXPECT_LE(sample.y, c.bottom) << i;
        }
        // The flight still bows: the outer points are not on the line.
        EXPECT_NE(points[0].y, c.start.y);
    }
}

TEST_F(ItemFlightTest, AStartOffScreenKeepsTheTenthTryAndStillArrives)
{
    // Every sample near a start left of the screen fails, so the bulge shrinks ten times and stays.
    auto flight = Flight({-200, 400});
    flight->SetEase(0.0f);
    flight->AddLegToPoint({-100, 400}, 1, 1, 0);
    flight->Start();
    const float bulge = 2.5f * 100.0f * std::pow(0.75f, 9.0f);
    EXPECT_NEAR(flight->GetControlPoint(0).y, 400.0f - bulge, 1e-2f);
    EXPECT_TRUE(std::isfinite(flight->GetRate()));
    Run(200, 0.05f);
    EXPECT_FALSE(Alive(flight));
    EXPECT_EQ(item->GetFlightsInProgress(), 0);
}

TEST_F(ItemFlightTest, LegsOfNoLengthArriveWithoutDividingByZero)
{
    struct Case {
        const char* what;
        float minDuration, speed, firstDt;
        int framesToArrive;
    };
    const Case cases[] = {
        {"no minimum: the first update", 0.0f, 300.0f, 0.05f, 1},
        {"no minimum, a paused first frame", 0.0f, 300.0f, 0.0f, 1},
        {"a speed of 0", 0.0f, 0.0f, 0.05f, 1},
        {"minimum 0.5 s at 300", 0.5f, 300.0f, 0.05f, 10},
        {"minimum 0.5 s at speed 0", 0.5f, 0.0f, 0.05f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneTest::CounterCalls() = 0;
        auto flight = Flight({300, 300}, c.what);
        flight->SetMinDuration(c.minDuration);
        flight->SetSpeed(c.speed);
        flight->AddLegToPoint({300, 300}, 1, 1, 0);
        flight->Start();
        EXPECT_EQ(item->GetFlightsInProgress(), 1);
        h->Update(c.firstDt);
        int frames = 1;
        while (Alive(flight) && frames < 100) {
            EXPECT_TRUE(std::isfinite(flight->GetWorldPosition().x));
            EXPECT_TRUE(std::isfinite(flight->GetLegProgress()));
            h->Update(0.05f);
            ++frames;
        }
        EXPECT_FALSE(Alive(flight));
        // 0.5 s at 0.05 s a frame: the tenth frame reaches leg time 1 (within rounding of the sum).
        EXPECT_NEAR(frames, c.framesToArrive, c.framesToArrive > 1 ? 1 : 0);
        EXPECT_EQ(SceneTest::CounterCalls(), 1);
        EXPECT_EQ(item->GetFlightsInProgress(), 0);
    }
}

TEST_F(ItemFlightTest, TwoLegsWithAHoldAndFinishingAtOnce)
{
    auto flight = Flight({100, 600});
    flight->AddLegToPoint({400, 300}, 0.5f, 0.5f, 0.4f);
    flight->AddLegToPoint({800, 700}, 1.0f, 1.0f, 0.0f);
    flight->Start();
    int frames = 0;
    while (!flight->IsHolding() && frames++ < 200)
        h->Update(0.05f);
    ASSERT_TRUE(flight->IsHolding());
    EXPECT_EQ(flight->GetWorldPosition(), (vec2{400, 300}));
    EXPECT_EQ(flight->GetScale(), (vec2{0.5f, 0.5f}));
    // The hold keeps the flight still for 0.4 s.
    Run(7, 0.05f);
    EXPECT_TRUE(flight->IsHolding());
    EXPECT_EQ(flight->GetWorldPosition(), (vec2{400, 300}));
    Run(2, 0.05f);
    EXPECT_FALSE(flight->IsHolding());
    // The second leg is planned from where the first ended, with the scale reached there.
    ASSERT_EQ(flight->GetLegs().size(), 1u);
    EXPECT_EQ(flight->GetControlPoint(1), (vec2{400, 300}));
    h->Update(0.05f);
    EXPECT_GT(flight->GetScale().x, 0.5f);
    EXPECT_LT(flight->GetScale().x, 1.0f);

    // Finishing during a leg jumps to its end, skips its hold and plans the next leg.
    auto other = Flight({100, 600}, "other");
    other->AddLegToPoint({400, 300}, 1, 1, 5.0f);
    other->AddLegToPoint({500, 300}, 1, 1, 5.0f);
    other->AddLegToPoint({600, 300}, 1, 1, 0);
    other->Start();
    other->FinishFlight();
    EXPECT_FALSE(other->IsHolding());
    EXPECT_EQ(other->GetLegs().size(), 2u);
    EXPECT_EQ(other->GetControlPoint(1), (vec2{400, 300}));
    // Finishing during a hold ends its leg at once.
    while (!other->IsHolding() && frames++ < 400)
        h->Update(0.05f);
    ASSERT_TRUE(other->IsHolding());
    other->FinishFlight();
    EXPECT_FALSE(other->IsHolding());
    EXPECT_EQ(other->GetLegs().size(), 1u);

    // The hierarchy's finish pass ends both flights; the item is told twice, "OnFinished" fires twice.
    float remaining = 0;
    EXPECT_TRUE(flight->IsInFlight(remaining));
    EXPECT_GT(remaining, 0.0f);
    EXPECT_EQ(item->GetFlightsInProgress(), 2);
    h->FinishAllFlights(0);
    EXPECT_FALSE(Alive(flight));
    EXPECT_FALSE(Alive(other));
    EXPECT_EQ(SceneTest::CounterCalls(), 2);
    EXPECT_EQ(item->GetFlightsInProgress(), 0);
}

TEST_F(ItemFlightTest, FollowsAMovingTargetAndFallsBackToItsLastPlace)
{
    auto slot = MakeAs<CHierarchyObject2D>("CHierarchyObject2D", "Slot");
    slot->SetPosition({700, 650});
    auto flight = Flight({100, 650});
    flight->AddLegToObject(slot, 1, 1, 0);
    EXPECT_EQ(flight->GetLegs().front().position, (vec2{700, 650}));
    flight->Start();
    Run(5, 0.05f);
    // Moving the target bends the path towards it without restarting the leg.
    const float legTime = flight->GetLegTime();
    slot->SetPosition({600, 500});
    h->Update(0.05f);
    EXPECT_GT(flight->GetLegTime(), legTime);
    EXPECT_EQ(flight->GetControlPoint(2), (vec2{600, 500}));
    h->FinishAllFlights(0);
    EXPECT_EQ(SceneTest::CounterCalls(), 1);

    // A target deleted during the leg: the leg ends at the place stored when it was added.
    auto gone = MakeAs<CHierarchyObject2D>("CHierarchyObject2D", "Gone");
    gone->SetPosition({500, 200});
    auto second = Flight({100, 650}, "second");
    second->AddLegToObject(gone, 1, 1, 0.5f);
    second->Start();
    h->DeleteObject(gone);
    gone.reset();
    for (int frames = 0; !second->IsHolding() && frames < 200; ++frames)
        h->Update(0.05f);
    EXPECT_TRUE(second->IsHolding());
    EXPECT_EQ(second->GetWorldPosition(), (vec2{500, 200}));
}

TEST_F(ItemFlightTest, AFlownItemDeletedMidFlightEndsTheFlightSilently)
{
    auto flight = Flight({100, 600});
    flight->AddLegToPoint({800, 600}, 1, 1, 0);
    flight->Start();
    h->Update(0.05f);
    h->DeleteObject(item);
    h->Update(0.05f);
    EXPECT_FALSE(Alive(flight));
    EXPECT_EQ(SceneTest::CounterCalls(), 0);
}

TEST_F(ItemFlightTest, StartNeedsALegAndPlacesTheFlightBeforeTheHotspot)
{
    auto idle = Flight({100, 100}, "idle");
    idle->Start();
    EXPECT_FALSE(idle->IsRunning());
    EXPECT_EQ(item->GetFlightsInProgress(), 0);
    float remaining = 0;
    EXPECT_FALSE(idle->IsInFlight(remaining));

    item->m_HotspotOffset = {10, 20};
    auto flight = Flight({100, 100});
    flight->SetStartScale({2, 2});
    flight->SetStartRotation(30);
    flight->AddLegToPoint({600, 600}, 1, 1, 0);
    flight->Start();
    EXPECT_EQ(item->GetFlightsInProgress(), 1);
    EXPECT_EQ(flight->GetWorldPosition(), (vec2{90, 80}));
    EXPECT_EQ(flight->GetScale(), (vec2{2, 2}));
    EXPECT_FLOAT_EQ(flight->GetRotation(), 30.0f);
    EXPECT_EQ(flight->GetControlPoint(1), (vec2{90, 80}));
}

TEST_F(ItemFlightTest, SetUpFromTheItemsIconOrFromAnObjectsLook)
{
    item->m_IconImage = "key_icon.png";
    item->SetColor({1, 0.5f, 0.25f, 1});
    auto flight = Flight({0, 0});
    EXPECT_EQ(flight->GetFlownObject(), item);
    EXPECT_EQ(flight->GetTextureName(), "key_icon.png");
    EXPECT_EQ(flight->GetColor(), (color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(flight->GetAlphaBlendMode(), 1);
    EXPECT_TRUE(flight->IsLooped());

    auto picture = MakeAs<CPanel>("CPanel", "Picture");
    picture->SetTextureName("vase.png");
    picture->SetWidth(40);
    picture->SetHeight(60);
    picture->SetPivot({20, 30});
    picture->SetColor({0, 1, 0, 1});
    auto copy = MakeAs<CItemFlight>("CItemFlight", "copy", layer);
    copy->SetupFromObject(picture);
    EXPECT_EQ(copy->GetTextureName(), "vase.png");
    EXPECT_FLOAT_EQ(copy->GetWidth(), 40);
    EXPECT_FLOAT_EQ(copy->GetHeight(), 60);
    EXPECT_EQ(copy->GetPivot(), (vec2{20, 30}));
    EXPECT_NE(copy->GetColor(), (color{0, 1, 0, 1}));
    EXPECT_EQ(copy->GetAlphaBlendMode(), 1);

    auto empty = MakeAs<CItemFlight>("CItemFlight", "empty", layer);
    empty->SetupFromItem(nullptr, true);
    EXPECT_EQ(empty->GetFlownObject(), nullptr);
}

TEST_F(ItemFlightTest, TheTrailIsACopyPerFlightAndStaysInTheSceneAfterTheEnd)
{
    auto effect = MakeAs<CHierarchyObject2D>("CHierarchyObject2D", "SparkTemplate");
    effect->SetPosition({55, 66});
    auto first = Flight({100, 600}, "first");
    auto second = Flight({200, 600}, "second");
    for (const auto& flight : {first, second}) {
        flight->SetParticleTemplate(effect);
        flight->SetParticleEnabled(true);
        flight->AddLegToPoint({700, 600}, 1, 1, 0);
        flight->Start();
    }
    auto trail = CastByClass<CHierarchyObject2D>(first->FindChild(CItemFlight::kTrailName));
    ASSERT_TRUE(trail);
    EXPECT_EQ(trail->GetPosition(), (vec2{0, 0}));
    EXPECT_EQ(first->GetParticle(), trail);
    ASSERT_TRUE(second->FindChild(CItemFlight::kTrailName));
    EXPECT_NE(second->FindChild(CItemFlight::kTrailName), trail);

    first->FinishFlight();
    EXPECT_FALSE(Alive(first));
    EXPECT_TRUE(trail->IsAlive());
    EXPECT_EQ(trail->GetName(), "first__particle");
    EXPECT_EQ(trail->GetParentObject(), layer);
}

TEST_F(ItemFlightTest, AClosedZoomFadesTheFlightWhichStillArrives)
{
    auto flight = Flight({100, 600});
    flight->AddLegToPoint({800, 600}, 1, 1, 0);
    flight->Start();
    h->Update(0.05f);
    flight->OnZoomClosed();
    float remaining = 0;
    EXPECT_TRUE(flight->IsInFlight(remaining));
    Run(6, 0.05f);
    EXPECT_LT(flight->GetEffectiveColor().a, 0.1f);
    EXPECT_TRUE(flight->IsRunning());
    Run(400, 0.05f);
    EXPECT_FALSE(Alive(flight));
    EXPECT_EQ(SceneTest::CounterCalls(), 1);
    EXPECT_EQ(item->GetFlightsInProgress(), 0);
}

} // namespace
