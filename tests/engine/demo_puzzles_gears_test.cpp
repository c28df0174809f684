// The beams collection on the demo's "Puzzles" page, played through the real shell with real clicks: each
// game opens from the page in the collection's map (loaded once for the whole test), plays through real
// input to its end (a finish that the skip did not make) and shows its tick on the page; the fast-forward's
// solve finishes each game.
#include "demo_puzzles.h"

#include "minigames/beams/beams_minigame.h"
#include "minigames/beams/concentric_rings_minigame.h"
#include "minigames/beams/gears2_minigame.h"
#include "minigames/beams/gears3_minigame.h"
#include "minigames/beams/gears_minigame.h"
#include "minigames/beams/invitation_minigame.h"
#include "minigames/beams/lantern_minigame.h"

#include <cmath>
#include <iterator>

using namespace Tovik;
using namespace DemoTest;

namespace {

const char* const kGearsGames[] = {"Lantern",   "Rings",    "BallPath",  "Beams",
                                   "Clockwork", "MusicBox", "Invitation"};

struct DemoGearsPuzzlesTest : DemoPuzzlesFixture {
    DemoGearsPuzzlesTest()
        : DemoPuzzlesFixture({9, "Gears", "GearsPuzzles", "GearsScene",
                              std::vector<std::string>(std::begin(kGearsGames), std::end(kGearsGames))})
    {
    }

    // Each band clicked, a state at a time, until its mark points up.
    void SolveTheLantern()
    {
        for (const char* name : {"Top", "Middle", "Bottom"}) {
            SCOPED_TRACE(name);
            auto band = InGame<CLanternPart>("Lantern", name);
            ASSERT_TRUE(band);
            for (int clicks = 0; clicks < band->m_StatesCount && band->m_CurrentPosition != 0; ++clicks) {
                ClickAt(band->GetWorldPosition());
                ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return band->IsTurning(); }));
                // (Two clicks on one spot within the double-click time are one double click.)
                Play(0.5);
            }
            EXPECT_EQ(band->m_CurrentPosition, 0);
        }
    }
    // Each ring clicked on its band, above the next ring in, a step at a time, until it stands in place.
    void SolveTheRings()
    {
        auto game = std::dynamic_pointer_cast<CFishMinigame>(Game("Rings"));
        ASSERT_TRUE(game);
        const struct {
            const char* name;
            float band; // how far above the middle a click lands on the ring's band
            bool clockwise;
            int steps;
        } rings[] = {{"Outmost", 200.0f, game->m_OutmostClockwise, game->m_OutmostSteps},
                     {"Outer", 145.0f, game->m_OuterClockwise, game->m_OuterSteps},
                     {"Inner", 90.0f, game->m_InnerClockwise, game->m_InnerSteps},
                     {"Inmost", 0.0f, game->m_InmostClockwise, game->m_InmostSteps}};
        for (const auto& ring : rings) {
            SCOPED_TRACE(ring.name);
            auto widget = InGame<CWidget>("Rings", ring.name);
            ASSERT_TRUE(widget);
            reference_ptr<CWidget> reference(widget);
            // A player whose click did not take clicks again: up to three rounds of the ring's steps (on a
            // loaded machine a click now and then turns nothing), until the ring stands in place.
            for (int clicks = 0;
                 clicks < 3 * ring.steps && !game->IsRingSolved(reference, ring.clockwise, ring.steps);
                 ++clicks) {
                ASSERT_FALSE(game->IsFinished());
                ClickAt(widget->GetWorldPosition() - vec2{0.0f, ring.band});
                ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->IsTurning() || !game->IsSettled(); }));
                Play(0.5);
            }
            EXPECT_TRUE(game->IsRingSolved(reference, ring.clockwise, ring.steps));
        }
    }
    // The ball led by the pointer past the fork to the first gate, the gear there clicked until its channel
    // lies along the groove, on to the second gate, its gear clicked round, and down to the end.
    void SolveTheBallPath()
    {
        auto game = std::dynamic_pointer_cast<CGearsMinigame>(Game("BallPath"));
        ASSERT_TRUE(game);
        auto ball = InGame<CWidget>("BallPath", "Ball");
        ASSERT_TRUE(ball);
        const auto ballAt = [&](const char* point) {
            const vec2 at = InGame<CPathpoint>("BallPath", point)->GetWorldPosition(),
                       b = ball->GetWorldPosition();
            return std::hypot(at.x - b.x, at.y - b.y) < 2.0f;
        };
        struct Leg {
            const char* gate;
            const char* gear;
            vec2 pointer;
        } legs[] = {{"G1", "Gear1", {600.0f, 300.0f}}, {"G2", "Gear2", {800.0f, 520.0f}}};
        for (const Leg& leg : legs) {
            SCOPED_TRACE(leg.gear);
            MovePointer(int(leg.pointer.x), int(leg.pointer.y));
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !ballAt(leg.gate); }));
            auto gear = InGame<CGear>("BallPath", leg.gear);
            ASSERT_TRUE(gear);
            EXPECT_TRUE(InGame<CPathpoint>("BallPath", leg.gate)->IsBlocked()) << "the gate holds the ball";
            // The ball waits in the gear's channel, on the groove the board shows.
            EXPECT_NEAR(ball->GetWorldPosition().x, gear->GetWorldPosition().x, 1.0f);
            EXPECT_NEAR(ball->GetWorldPosition().y, gear->GetWorldPosition().y, 1.0f);
            for (int clicks = 0; clicks < 8 && InGame<CPathpoint>("BallPath", leg.gate)->IsBlocked();
                 ++clicks) {
                ClickAt(gear->GetWorldPosition());
                ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return gear->IsTurning(); }));
                Play(0.5);
            }
            EXPECT_TRUE(gear->m_GearCurrentSetting == 0 || gear->m_GearCurrentSetting == 180);
        }
        MovePointer(800, 720);
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !game->IsFinished(); }));
    }
    // The first mirror clicked until it sends the lamp's light down to the second, then the second until
    // the light goes into the lens; an eighth of a turn a click, so four clicks bring a mirror round.
    void SolveTheBeams()
    {
        auto box = InGame<CBeamsMGBoundingBox>("Beams", "Room");
        auto first = InGame<CBeamsMGMirror>("Beams", "Room.Mirror1");
        auto second = InGame<CBeamsMGMirror>("Beams", "Room.Mirror2");
        ASSERT_TRUE(box && first && second);
        const auto leadsOn = [&] {
            for (const auto& beam : box->GetActiveBeams())
                if (beam->m_origin.lock() == first && beam->m_target.lock() == second)
                    return true;
            return false;
        };
        for (int clicks = 0; clicks < 4 && !leadsOn(); ++clicks) {
            ClickAt(first->GetWorldPosition());
            Play(0.5);
        }
        ASSERT_TRUE(leadsOn());
        for (int clicks = 0; clicks < 4 && !Game("Beams")->IsFinished(); ++clicks) {
            ClickAt(second->GetWorldPosition());
            Play(0.5);
        }
        ExpectTheBeamsDrawnAlongTheirPaths(InGame<CBeamsMGSource>("Beams", "Room.Lamp"), box);
    }
    // Every beam is drawn along its path: its picture's middle line runs from half its thickness behind
    // its start to its end, and the lamp's beam starts at the lamp's middle.
    static void ExpectTheBeamsDrawnAlongTheirPaths(const std::shared_ptr<CBeamsMGSource>& lamp,
                                                   const std::shared_ptr<CBeamsMGBoundingBox>& box)
    {
        ASSERT_TRUE(lamp && box);
        ASSERT_GE(box->GetActiveBeams().size(), 3u) << "the lamp's light and its two reflections";
        bool fromTheLamp = false;
        for (const auto& beam : box->GetActiveBeams()) {
            SCOPED_TRACE(beam->GetName());
            const vec2 start = beam->m_start, end = beam->m_end;
            const float length = std::hypot(end.x - start.x, end.y - start.y);
            ASSERT_GT(length, 1.0f);
            const vec2 along{(end.x - start.x) / length, (end.y - start.y) / length};
            const float behind = beam->GetHeight() / 2;
            vec2 c[4];
            beam->GetWorldCorners(c);
            const vec2 back{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
            const vec2 front{(c[1].x + c[3].x) / 2, (c[1].y + c[3].y) / 2};
            EXPECT_NEAR(back.x, start.x - along.x * behind, 0.5f);
            EXPECT_NEAR(back.y, start.y - along.y * behind, 0.5f);
            EXPECT_NEAR(front.x, end.x, 0.5f);
            EXPECT_NEAR(front.y, end.y, 0.5f);
            if (beam->m_origin.lock() == lamp) {
                fromTheLamp = true;
                EXPECT_NEAR(start.x, lamp->GetWorldPosition().x, 0.5f);
                EXPECT_NEAR(start.y, lamp->GetWorldPosition().y, 0.5f);
            }
        }
        EXPECT_TRUE(fromTheLamp);
    }
    // The big wheel tried on a free pin first (it fits there not, so it stays in the hand, and a click in the
    // tray lays it back; the music box sends it back to its peg at once), then each small wheel picked up
    // by a click and set on a free pin by a click, which closes the train from the barrel to the bell wheel.
    template <class Gear> void SolveThePins(const char* game)
    {
        auto wheel = [&](const char* name) { return InGame<Gear>(game, name); };
        auto pin = [&](const char* name) { return InGame<CHierarchyObject2D>(game, name); };
        ASSERT_TRUE(wheel("BigWheel") && wheel("Wheel1") && wheel("Wheel2") && pin("PinA") && pin("PinB"));
        const vec2 big = wheel("BigWheel")->GetWorldPosition();
        ClickAt(big);
        ClickAt(pin("PinA")->GetWorldPosition());
        EXPECT_NE(wheel("BigWheel")->GetAttachedPin(), pin("PinA")) << "the big wheel does not fit there";
        if (wheel("BigWheel")->IsHeld())
            ClickAt(big);
        Play(0.5);
        const struct {
            const char* wheel;
            const char* pin;
        } moves[] = {{"Wheel1", "PinA"}, {"Wheel2", "PinB"}};
        for (const auto& move : moves) {
            SCOPED_TRACE(move.wheel);
            ClickAt(wheel(move.wheel)->GetWorldPosition());
            Play(0.2);
            ClickAt(pin(move.pin)->GetWorldPosition());
            Play(0.2);
            EXPECT_EQ(wheel(move.wheel)->GetAttachedPin(), pin(move.pin));
        }
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !Game(game)->IsFinished(); }));
    }
    std::shared_ptr<CInvitationPin> ClockPin(const std::string& path) const
    {
        return InGame<CInvitationPin>("Invitation", path);
    }
    // The old clock's gear of the width, under the slot of the tray it starts in.
    std::shared_ptr<CItem> ClockGear(int width) const
    {
        const char* const slots[] = {"LeftTray.Slot1", "LeftTray.Slot2", "RightTray.Slot3",
                                     "RightTray.Slot4"};
        const int widths[] = {200, 140, 160, 100};
        for (int i = 0; i < 4; ++i)
            if (widths[i] == width)
                return InGame<CItem>("Invitation", std::string(slots[i]) + ".Gear" + std::to_string(width));
        return nullptr;
    }
    // Each gear taken from its slot of the tray by a click and put on a pin by a click there (or carried
    // there by a drag): B's small gear first; then the wide one tried on A, where it would reach past B's
    // gear, so it is refused and goes back to its slot; A's own gear; and C's carried over by a drag, which
    // sets the clock turning.
    void SetTheClockGoing(int from = 0, int to = 4)
    {
        std::shared_ptr<CInventory> hand = CInventory::GetInstance();
        ASSERT_TRUE(hand);
        struct SMove {
            const char* slot;
            const char* pin;
            int gear;
            bool fits, drag;
        } moves[] = {{"RightTray.Slot4", "LeftPins.PinB", 100, true, false},
                     {"LeftTray.Slot1", "LeftPins.PinA", 200, false, false},
                     {"RightTray.Slot3", "LeftPins.PinA", 160, true, false},
                     {"LeftTray.Slot2", "RightPins.PinC", 140, true, true}};
        for (int m = from; m < to; ++m) {
            const SMove& move = moves[m];
            SCOPED_TRACE(move.gear);
            ASSERT_FALSE(Game("Invitation")->IsFinished());
            const vec2 at = ClockPin(move.slot)->GetWorldPosition();
            ClickAt(at);
            ASSERT_EQ(hand->GetSelectedItem(), ClockGear(move.gear))
                << "the click took the gear into the hand";
            if (move.drag)
                DragFromTo(at, ClockPin(move.pin)->GetWorldPosition());
            else
                ClickAt(ClockPin(move.pin)->GetWorldPosition());
            // (The flight of a gear back to its slot, and the double-click time.)
            Play(0.6);
            EXPECT_FALSE(hand->GetSelectedItem());
            EXPECT_EQ(ClockPin(move.pin)->GetInsertedItem() == ClockGear(move.gear), move.fits);
            EXPECT_EQ(ClockPin(move.slot)->GetInsertedItem() == ClockGear(move.gear), !move.fits)
                << "a refused gear is back in its slot";
        }
    }
    void Solve(int index)
    {
        switch (index) {
        case 4:
            return SolveThePins<CGear2Object>("Clockwork");
        case 5:
            return SolveThePins<CGears3Object>("MusicBox");
        case 6:
            SetTheClockGoing();
            return UntilIdle([this] { return !Game("Invitation")->IsFinished(); });
        case 0:
            return SolveTheLantern();
        case 1:
            return SolveTheRings();
        case 2:
            return SolveTheBallPath();
        default:
            return SolveTheBeams();
        }
    }
};

TEST_F(DemoGearsPuzzlesTest, EveryGameSolvedThroughRealInputFinishesAndShowsItsTickOnThePage)
{
    PlayEveryGameThroughRealInput([this](int i) { Solve(i); });
}

TEST_F(DemoGearsPuzzlesTest, TheFastForwardsSolveFinishesEveryGame)
{
    // The old clock's solve flies its gears onto their pins, and the clock turns and finishes it within a
    // second.
    FastForwardEveryGame({}, {}, [](int i) {
        return std::string(kGearsGames[i]) == "Invitation" ? FastForwardEnd::OnTheNextFrame
                                                           : FastForwardEnd::BySolve;
    });
}

// The old clock left in the middle, the game quit to the menu and started again: the two gears put on are
// still on their pins and the other two in their slots, and the clock set going from there finishes the
// game by play.
TEST_F(DemoGearsPuzzlesTest, TheOldClockLeftInTheMiddleComesBackAsItWasAfterARestart)
{
    LeaveInTheMiddleAndFinishAfterARestart(
        int(std::size(kGearsGames)) - 1, [this] { SetTheClockGoing(0, 3); },
        [this] {
            EXPECT_EQ(ClockPin("LeftPins.PinA")->GetInsertedItem(), ClockGear(160));
            EXPECT_EQ(ClockPin("LeftPins.PinB")->GetInsertedItem(), ClockGear(100));
            EXPECT_EQ(ClockPin("LeftTray.Slot1")->GetInsertedItem(), ClockGear(200));
            EXPECT_EQ(ClockPin("LeftTray.Slot2")->GetInsertedItem(), ClockGear(140));
            EXPECT_FALSE(ClockPin("RightTray.Slot3")->GetInsertedItem())
                << "no gear came back into an emptied slot";
        },
        [this] { SetTheClockGoing(3); });
}

} // namespace
