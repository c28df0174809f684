// The dials collection on the demo's "Puzzles" page, played through the real shell with real clicks and
// drags: each game opens from the page in the collection's map (loaded once for the whole test), plays
// through real input to its end (a finish that the skip did not make) and shows its tick on the page; the
// fast-forward's solve finishes each game.
#include "demo_puzzles.h"

#include "minigames/dials/cipher_rotate_field.h"
#include "minigames/dials/cipher_slide_field2.h"
#include "minigames/dials/dial_safe_lock.h"
#include "minigames/dials/grog_minigame.h"
#include "minigames/dials/number_adder.h"
#include "minigames/dials/safe_lock.h"
#include "minigames/framework/cipher_slide_field.h"
#include "minigames/locks/basement_safe_minigame.h"

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

using namespace Tovik;
using namespace DemoTest;

namespace {

const char* const kDialsGames[] = {"NumberAdder", "DialSafe", "SafeLock", "Cipher", "Ladle", "BasementSafe"};

constexpr float kTenth = 2.0f * 3.14159265f / 10.0f;

// A point at the angle (0 straight down from the centre, growing towards the right of the screen's top)
// and the radius round the centre.
std::pair<int, int> Round(const vec2& centre, float phi, float radius)
{
    return {int(std::lround(centre.x + radius * std::sin(phi))),
            int(std::lround(centre.y + radius * std::cos(phi)))};
}

struct DemoDialsPuzzlesTest : DemoPuzzlesFixture {
    DemoDialsPuzzlesTest()
        : DemoPuzzlesFixture({6, "Dials", "DialsPuzzles", "DialsScene",
                              std::vector<std::string>(std::begin(kDialsGames), std::end(kDialsGames))})
    {
    }

    // The tiles' states reached by the fewest clicks whose numbers on top add up to the plate's, each tile
    // clicked that often, every turn let end before the next click.
    void SolveTheTideTable()
    {
        auto plate = InGame<CAdderConnector>("NumberAdder", "Plate");
        ASSERT_TRUE(plate);
        std::vector<std::shared_ptr<CAdderElement>> tiles;
        for (const char* name : {"TileA", "TileB", "TileC"})
            tiles.push_back(InGame<CAdderElement>("NumberAdder", name));
        for (const auto& tile : tiles)
            ASSERT_TRUE(tile);
        auto number = [](const CAdderElement& tile, int state) {
            const int32_t numbers[] = {tile.m_NumberUp, tile.m_NumberRight, tile.m_NumberDown,
                                       tile.m_NumberLeft};
            return numbers[state];
        };
        int best = -1, bestCost = 1 << 30;
        for (int code = 0; code < 4 * 4 * 4; ++code) {
            int total = 0, cost = 0;
            for (int i = 0, c = code; i < 3; ++i, c /= 4) {
                total += number(*tiles[i], c % 4);
                cost += (c % 4 - tiles[i]->m_RotationState + 4) % 4;
            }
            if (total == plate->m_SolutionNumber && cost < bestCost) {
                best = code;
                bestCost = cost;
            }
        }
        ASSERT_GE(best, 0);
        ASSERT_GT(bestCost, 0) << "the table does not start solved";
        for (int i = 0, c = best; i < 3; ++i, c /= 4)
            for (int clicks = (c % 4 - tiles[i]->m_RotationState + 4) % 4; clicks > 0; --clicks) {
                ASSERT_FALSE(Game("NumberAdder")->IsFinished());
                ClickAt(tiles[i]->GetWorldPosition());
                EXPECT_TRUE(tiles[i]->IsTurning());
                ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return tiles[i]->IsTurning(); }));
                // (Two clicks on one spot within the double-click time are one double click.)
                Play(0.5);
            }
    }

    // The sea chest's dial dragged round its middle, each turn as many digits as its symbol needs from the
    // digit shown: to the left ("L", raising the digit) or to the right; five right turns open the chest.
    void SolveTheSeaChest()
    {
        auto dial = InGame<CNewSafeLockMinigame>("DialSafe", "Dial");
        ASSERT_TRUE(dial);
        const vec2 centre = dial->GetWorldPosition();
        for (int i = 0; i < CNewSafeLockMinigame::kSteps; ++i) {
            ASSERT_FALSE(Game("DialSafe")->IsFinished());
            const std::string& symbol = dial->m_Solutions[size_t(i)];
            ASSERT_EQ(symbol.size(), 2u);
            const int digit = symbol[1] - '0', shown = dial->m_CurrentStep;
            int digits = symbol[0] == 'L' ? (digit - shown + 10) % 10 : (shown - digit + 10) % 10;
            if (digits == 0)
                digits = 10;
            // Outwards first (the drag starts without turning), then round in legs of under a third of a
            // radian.
            std::vector<std::pair<int, int>> path{Round(centre, 0.0f, 50.0f), Round(centre, 0.0f, 110.0f)};
            const float total = float(symbol[0] == 'L' ? digits : -digits) * kTenth;
            const int legs = int(std::ceil(std::fabs(total) / 0.3f));
            for (int leg = 1; leg <= legs; ++leg)
                path.push_back(Round(centre, total * float(leg) / float(legs), 110.0f));
            DragThrough(path);
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return dial->IsSnapping(); }));
            Play(0.3);
            EXPECT_FALSE(dial->m_SequenceCorrupted) << symbol;
            if (i + 1 < CNewSafeLockMinigame::kSteps) {
                EXPECT_EQ(dial->m_CurrentStep, digit) << symbol;
                EXPECT_EQ(dial->m_EnteredLength, i + 1) << symbol;
            }
        }
    }

    // The harbour master's dial held and carried round its middle, right first and then alternating, to the
    // position that shows each digit (position p shows 10 - p), and let go there.
    void SolveTheHarbourSafe()
    {
        auto safe = InGame<CSafeLock>("SafeLock", "Dial");
        ASSERT_TRUE(safe);
        ASSERT_EQ(safe->m_FirstRotation, CSafeLock::kRight);
        const vec2 centre = safe->GetWorldPosition();
        for (int i = 0; i < CSafeLock::kSteps; ++i) {
            ASSERT_FALSE(Game("SafeLock")->IsFinished());
            const int target = (10 - safe->m_Solutions[size_t(i)]) % 10, at = safe->GetDialPosition();
            const bool right = i % 2 == 0;
            const int positions = right ? (target - at + 10) % 10 : -((at - target + 10) % 10);
            ASSERT_NE(positions, 0);
            const float start = right ? 0.9f * 3.14159265f : -0.9f * 3.14159265f;
            const float total = -float(positions) * kTenth;
            const int legs = int(std::ceil(std::fabs(total) / 0.3f));
            std::vector<std::pair<int, int>> path{Round(centre, start, 90.0f)};
            for (int leg = 1; leg <= legs; ++leg)
                path.push_back(Round(centre, start + total * float(leg) / float(legs), 90.0f));
            DragThrough(path);
            Play(0.2);
            EXPECT_FALSE(safe->IsCorrupted()) << "digit " << i + 1;
            if (i + 1 < CSafeLock::kSteps) {
                EXPECT_EQ(safe->GetDialPosition(), target);
                EXPECT_EQ(safe->GetEnteredCount(), i + 1);
            }
        }
    }

    // The rune lock's wheels, each clicked until it shows the rune carved over it: the reels below their
    // middle rune, the strip below its middle cell, the drum anywhere; every move let end first.
    void SolveTheRuneLock()
    {
        auto strip = InGame<CCipherSlideField2>("Cipher", "Runes.Strip");
        auto drum = InGame<CCipherRotateField>("Cipher", "Runes.Drum");
        ASSERT_TRUE(strip && drum);
        for (const char* name : {"ReelA", "ReelB"}) {
            auto reel = InGame<CCipherSlideField>("Cipher", std::string("Runes.") + name);
            ASSERT_TRUE(reel);
            ASSERT_NE(reel->m_Current, reel->m_SolutionPosition) << name;
            // The reel is four runes high with the middle one in its second quarter: a click in the third
            // quarter slides it up a rune.
            const vec2 below = reel->GetWorldPosition() + vec2{0.0f, reel->GetHeight() / 8.0f};
            for (int clicks = 0; reel->m_Current != reel->m_SolutionPosition && clicks < 8; ++clicks) {
                ClickAt(below);
                ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return reel->IsSliding(); }));
                Play(0.5);
            }
            EXPECT_EQ(reel->m_Current, reel->m_SolutionPosition) << name;
        }
        ASSERT_EQ(strip->m_ValidPositions.size(), 1u);
        const vec2 belowTheMiddle = strip->GetWorldPosition() + vec2{0.0f, strip->GetHeight() / 3.0f};
        for (int clicks = 0; strip->m_CurrentPosition != strip->m_ValidPositions[0] && clicks < 8; ++clicks) {
            ClickAt(belowTheMiddle);
            ASSERT_NO_FATAL_FAILURE(
                UntilIdle([&] { return strip->GetSpeed() != 0.0f || strip->IsSettling(); }));
            Play(0.5);
        }
        EXPECT_EQ(strip->m_CurrentPosition, strip->m_ValidPositions[0]);
        EXPECT_FALSE(Game("Cipher")->IsFinished()) << "the drum is still wrong";
        for (int clicks = 0; drum->m_Current != drum->m_SolutionPosition && clicks < 5; ++clicks) {
            ClickAt(drum->GetWorldPosition());
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return drum->IsTurning(); }));
            Play(0.5);
        }
        EXPECT_EQ(drum->m_Current, drum->m_SolutionPosition);
    }

    // The ladle taken up with a click and carried over the sign the steam shows, blob by blob from its first;
    // both signs in turn.
    void SolveTheSoupPot()
    {
        auto game = InGame<CGrogMinigame>("Ladle");
        auto ladle = InGame<CGrogLadleObject>("Ladle", "TheLadle");
        ASSERT_TRUE(game && ladle);
        ASSERT_EQ(game->GetSymbolCount(), 2u);
        const char* const signs[] = {"Wave", "Hook"};
        for (int traced = 0; traced < 2; ++traced) {
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->m_State != CGrogMinigame::kTracing; }));
            ASSERT_GE(game->m_ActiveSymbol, 0);
            ASSERT_LT(game->m_ActiveSymbol, 2);
            const std::string sign = signs[game->m_ActiveSymbol];
            SCOPED_TRACE(sign);
            if (!ladle->IsTaken())
                ClickAt(ladle->GetWorldPosition());
            ASSERT_TRUE(ladle->IsTaken());
            std::vector<std::pair<int, int>> path;
            const vec2 from = ladle->GetWorldPosition();
            path.emplace_back(int(from.x), int(from.y));
            for (int n = 0; n < 5; ++n) {
                auto blob =
                    InGame<CGrogFocusObject>("Ladle", "Signs." + sign + "." + sign + std::to_string(n));
                ASSERT_TRUE(blob);
                const vec2 at = blob->GetWorldPosition();
                path.emplace_back(int(at.x), int(at.y));
            }
            DragThrough(path);
            Play(0.1);
            EXPECT_EQ(game->m_Completed + (game->m_State == CGrogMinigame::kTracing ? 0 : 1), traced + 1)
                << "the sign is traced";
            Play(1.0);
        }
    }

    // The slate brushed clean, then for each window the button that turns the wheel from the number it shows
    // to the code's (2, 3, 4 or 7 to the right, or as many to the left).
    void SolveTheBasementSafe()
    {
        auto safe = InGame<CBasementSafeMinigame>("BasementSafe");
        auto dust = InGame<CDigitMask>("BasementSafe", "Dust");
        ASSERT_TRUE(safe && dust);
        EXPECT_TRUE(dust->IsVisibleInTree());
        auto brush = InGame<CWidget>("BasementSafe", "Brush");
        ASSERT_TRUE(brush);
        ClickAt(brush->GetWorldPosition());
        EXPECT_TRUE(dust->IsWiping());
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return dust->IsWiping(); }));
        EXPECT_FALSE(dust->IsVisible()) << "the dust is wiped off the slate";
        const std::vector<std::shared_ptr<CCipherSlideField>> windows = safe->GetFields();
        ASSERT_EQ(windows.size(), 3u);
        for (size_t i = 0; i < windows.size(); ++i) {
            ASSERT_FALSE(safe->IsFinished());
            ASSERT_EQ(safe->m_CurrentDigitIndex, int(i));
            const int wanted = (windows[i]->m_SolutionPosition - windows[i]->m_Current + 12) % 12;
            std::string button;
            for (int steps : {2, 3, 4, 7}) {
                if (steps == wanted)
                    button = "Rotate" + std::to_string(steps) + "Right";
                else if (12 - steps == wanted)
                    button = "Rotate" + std::to_string(steps) + "Left";
            }
            ASSERT_FALSE(button.empty()) << "window " << i + 1 << " wants a turn of " << wanted;
            auto press = InGame<CWidget>("BasementSafe", button);
            ASSERT_TRUE(press) << button;
            ClickAt(press->GetWorldPosition());
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] {
                if (safe->IsWheelTurning())
                    return true;
                for (const auto& window : windows)
                    if (window->IsSliding())
                        return true;
                return false;
            }));
            Play(0.3);
            EXPECT_EQ(windows[i]->m_Current, windows[i]->m_SolutionPosition) << "window " << i + 1;
        }
    }

    void Solve(int index)
    {
        switch (index) {
        case 0:
            return SolveTheTideTable();
        case 1:
            return SolveTheSeaChest();
        case 2:
            return SolveTheHarbourSafe();
        case 3:
            return SolveTheRuneLock();
        case 4:
            return SolveTheSoupPot();
        default:
            return SolveTheBasementSafe();
        }
    }
};

TEST_F(DemoDialsPuzzlesTest, EveryGameSolvedThroughRealInputFinishesAndShowsItsTickOnThePage)
{
    PlayEveryGameThroughRealInput([this](int i) { Solve(i); });
}

TEST_F(DemoDialsPuzzlesTest, TheFastForwardsSolveFinishesEveryGame)
{
    // The ladle game ends in the fast-forward's finish of its flights, which reports no finish; the basement
    // safe's solve shows the code, and its good code finishes it on the next frame.
    FastForwardEveryGame({}, {}, [](int i) {
        const std::string name = kDialsGames[i];
        return name == "Ladle"          ? FastForwardEnd::InTheFlightFinish
               : name == "BasementSafe" ? FastForwardEnd::OnTheNextFrame
                                        : FastForwardEnd::BySolve;
    });
}

} // namespace

// The rune lock publishes its moves: each press of the hint moves one wheel one move nearer to its rune with
// the wheel's own function, and only that wheel: the first reel that does not show its rune slides a rune
// up, then the drum is set to its rune, then the strip is flung to its rune, which opens the lock. A reel
// the player clicks away from its rune is the hint's again.
TEST_F(DemoDialsPuzzlesTest, TheRuneLocksHintMovesTheFirstWrongWheelOneMoveAPress)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(3));
    std::shared_ptr<CBaseMinigame> game = Game("Cipher");
    std::shared_ptr<CCipherSlideField> reels[2] = {InGame<CCipherSlideField>("Cipher", "Runes.ReelA"),
                                                   InGame<CCipherSlideField>("Cipher", "Runes.ReelB")};
    auto strip = InGame<CCipherSlideField2>("Cipher", "Runes.Strip");
    auto drum = InGame<CCipherRotateField>("Cipher", "Runes.Drum");
    ASSERT_TRUE(game && reels[0] && reels[1] && strip && drum);
    auto still = [&] {
        return !reels[0]->IsSliding() && !reels[1]->IsSliding() && !drum->IsTurning() &&
               strip->GetSpeed() == 0.0f && !strip->IsSettling();
    };
    // How many moves each wheel is from its rune: a reel's slides up, one for the drum or the strip when
    // wrong.
    auto distances = [&] {
        std::vector<int> away;
        for (const auto& reel : reels)
            away.push_back((reel->m_SolutionPosition - reel->m_Current + 8) % 8);
        away.push_back(drum->IsCorrect() ? 0 : 1);
        away.push_back(strip->IsAtValidRest() ? 0 : 1);
        return away;
    };
    auto pressUntilAMove = [&](const std::vector<int>& before) {
        for (int tries = 0; tries < 12 && distances() == before && !game->IsFinished(); ++tries) {
            Click(872 + 32, 16 + 32);
            Play(1.0 / 30);
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !still(); }));
            if (distances() == before)
                Play(0.5); // the button may still be charging
        }
    };
    bool clickedAway = false;
    for (int press = 0; press < 16 && !game->IsFinished(); ++press) {
        SCOPED_TRACE(press);
        const std::vector<int> before = distances();
        size_t first = 0;
        while (first < before.size() && before[first] == 0)
            ++first;
        ASSERT_LT(first, before.size()) << "the lock is open but not finished";
        ASSERT_NO_FATAL_FAILURE(pressUntilAMove(before));
        const std::vector<int> after = distances();
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i], i == first ? before[i] - 1 : before[i]) << "wheel " << i;
        // Once the first reel shows its rune, the player clicks it a rune away (above its middle: down).
        if (!clickedAway && after[0] == 0) {
            clickedAway = true;
            Play(1.0);
            ClickAt(reels[0]->GetWorldPosition() - vec2{0.0f, reels[0]->GetHeight() / 8.0f});
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !still(); }));
            ASSERT_EQ(distances()[0], 1) << "the reel is a rune away";
        }
        Play(1.0);
    }
    EXPECT_TRUE(clickedAway);
    EXPECT_TRUE(game->IsFinished()) << "the hint's moves open the lock";
    ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
    EXPECT_TRUE(Tick(kDialsGames[3])->IsVisibleInTree());
}
