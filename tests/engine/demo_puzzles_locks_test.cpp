// The locks collection on the demo's "Puzzles" page, played through the real shell with real clicks: each
// game opens from the page in the collection's map (loaded once for the whole test), plays through real
// input to its end (a finish that the skip did not make) and shows its tick on the page; the fast-forward's
// solve finishes each game.
#include "demo_puzzles.h"

#include "gfx/gfx_image_2d.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/locks/battery_minigame.h"
#include "minigames/locks/crossed_wires_minigame.h"
#include "minigames/locks/dice_minigame.h"
#include "minigames/locks/gears_and_story_minigame.h"
#include "minigames/locks/intersecting_circles_minigame.h"
#include "minigames/locks/meter_minigame.h"
#include "minigames/locks/padlock_minigame.h"
#include "minigames/locks/rings_minigame.h"
#include "minigames/locks/rotating_icons_minigame.h"
#include "minigames/locks/sickle_locks_minigame.h"
#include "minigames/locks/symbols_minigame.h"
#include "minigames/locks/vending_machine_minigame.h"
#include "widgets/toggle_button.h"

#include <cctype>
#include <cmath>
#include <iterator>
#include <map>
#include <queue>
#include <utility>
#include <vector>

using namespace Tovik;
using namespace DemoTest;

namespace {

const char* const kLocksGames[] = {"Buttons",  "Dice",     "Padlock", "DoorLock", "Wires", "DoorPuzzle",
                                   "Vending",  "Picklock", "Rings",   "Meter",    "Icons", "Gears",
                                   "TrapDoor", "Symbols",  "Circles", "Battery"};

struct DemoLocksPuzzlesTest : DemoPuzzlesFixture {
    DemoLocksPuzzlesTest()
        : DemoPuzzlesFixture({3, "Locks", "LocksPuzzles", "LocksScene",
                              std::vector<std::string>(std::begin(kLocksGames), std::end(kLocksGames))})
    {
    }

    static vec2 MiddleOf(const std::shared_ptr<CWidget>& piece) { return piece->GetWorldPosition(); }

    // A stud turns over with its four neighbours: the solver tries every set of presses on the door as it is
    // and plays the smallest that lights every stud.
    void SolveTheStuds()
    {
        std::vector<std::shared_ptr<CToggleButton>> studs;
        for (int i = 1; i <= 9; ++i)
            studs.push_back(InGame<CToggleButton>("Buttons", "Stud" + std::to_string(i)));
        for (const auto& stud : studs)
            ASSERT_TRUE(stud);
        int best = -1;
        for (int set = 0; set < 512; ++set) {
            std::vector<bool> on;
            for (const auto& stud : studs)
                on.push_back(stud->IsToggled());
            for (int i = 0; i < 9; ++i) {
                if (!(set & (1 << i)))
                    continue;
                const int r = i / 3, c = i % 3;
                for (const auto& [dr, dc] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    if (r + dr >= 0 && r + dr < 3 && c + dc >= 0 && c + dc < 3)
                        on[(r + dr) * 3 + c + dc] = !on[(r + dr) * 3 + c + dc];
            }
            if (std::all_of(on.begin(), on.end(), [](bool b) { return b; }) &&
                (best < 0 || __builtin_popcount(set) < __builtin_popcount(best)))
                best = set;
        }
        ASSERT_GT(best, 0) << "the door is solvable and not solved at the start";
        for (int i = 0; i < 9; ++i)
            if (best & (1 << i)) {
                ASSERT_FALSE(Game("Buttons")->IsFinished());
                ClickAt(MiddleOf(studs[i]));
            }
    }
    // The faces reached by the fewest taps that make every chain good, each die tapped that often (no
    // state on the way is good, as it would have taken fewer taps).
    void SolveTheDice()
    {
        const char* const names[] = {"DieA", "DieB", "DieC", "DieD"};
        const char* const chains[] = {"Top", "Right", "Bottom", "Left"};
        std::vector<std::shared_ptr<CDiceObject>> dice;
        for (const char* name : names)
            dice.push_back(InGame<CDiceObject>("Dice", name));
        std::vector<std::shared_ptr<CDiceLink>> links;
        for (const char* name : chains)
            links.push_back(InGame<CDiceLink>("Dice", name));
        for (const auto& die : dice)
            ASSERT_TRUE(die);
        for (const auto& link : links)
            ASSERT_TRUE(link);
        auto index = [&](const std::shared_ptr<CDiceObject>& die) {
            for (size_t i = 0; i < dice.size(); ++i)
                if (dice[i] == die)
                    return int(i);
            return -1;
        };
        int best = -1, bestCost = 1 << 30;
        for (int code = 0; code < 6 * 6 * 6 * 6; ++code) {
            int faces[4], cost = 0;
            for (int i = 0, c = code; i < 4; ++i, c /= 6) {
                faces[i] = c % 6;
                cost += (faces[i] - int(dice[i]->m_DiceValue) + 6) % 6;
            }
            bool good = true;
            for (const auto& link : links) {
                const int a = index(link->m_FirstDice.Lock()), b = index(link->m_SecondDice.Lock());
                good = good && a >= 0 && b >= 0 && faces[a] + faces[b] == int(link->m_DiceSum);
            }
            if (good && cost < bestCost) {
                best = code;
                bestCost = cost;
            }
        }
        ASSERT_GE(best, 0);
        ASSERT_GT(bestCost, 0) << "the chest does not start open";
        for (int i = 0, c = best; i < 4; ++i, c /= 6)
            for (int taps = (c % 6 - int(dice[i]->m_DiceValue) + 6) % 6; taps > 0; --taps) {
                ASSERT_FALSE(Game("Dice")->IsFinished());
                ClickAt(MiddleOf(dice[i]));
                // (Two clicks on one spot within the double-click time are one double click.)
                Play(0.5);
            }
    }
    // The fewest presses of the padlock's buttons that open every shackle, found from the lock as it is
    // (a breadth-first search over the resting position and the shackles), each press played to its rest.
    void SolveThePadlock()
    {
        auto padlock = InGame<CPadlockObject>("Padlock", "Padlock");
        ASSERT_TRUE(padlock);
        struct SButton {
            const char* name;
            bool left;
            int count;
        };
        const SButton buttons[] = {
            {"TurnLeft", true, 1}, {"TurnLeftTwice", true, 2}, {"TurnRight", false, 1}};
        const int n = padlock->m_PiecesCount;
        std::string start = std::to_string(padlock->m_CurrentPiece) + ":";
        for (const auto& piece : padlock->GetPieces())
            start += char('0' + piece->m_CurrentState);
        std::map<std::string, std::vector<int>> seen{{start, {}}};
        std::queue<std::string> todo;
        todo.push(start);
        std::vector<int> plan;
        bool found = false;
        while (!todo.empty() && !found) {
            const std::string at = todo.front();
            todo.pop();
            const int pos = std::stoi(at.substr(0, at.find(':')));
            const std::string states = at.substr(at.find(':') + 1);
            if (states.find('0') == std::string::npos) {
                plan = seen[at];
                found = true;
                break;
            }
            for (int b = 0; b < 3; ++b) {
                const int to = ((pos + (buttons[b].left ? buttons[b].count : -buttons[b].count)) % n + n) % n;
                std::string next = states;
                next[size_t(to)] = next[size_t(to)] == '0' ? '1' : '0';
                const std::string key = std::to_string(to) + ":" + next;
                if (!seen.count(key)) {
                    seen[key] = seen[at];
                    seen[key].push_back(b);
                    todo.push(key);
                }
            }
        }
        ASSERT_TRUE(found && !plan.empty()) << "the padlock opens and is not open at the start";
        for (int b : plan) {
            ASSERT_FALSE(Game("Padlock")->IsFinished());
            ClickAt(MiddleOf(InGame<CWidget>("Padlock", buttons[b].name)));
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return padlock->IsTurning(); }));
            Play(0.5);
        }
        Play(0.2);
    }
    // Each lever of the door dragged round its pin the way it opens (past the fraction at which it swings
    // home), then the frames of its swing.
    // Each sickle lever of the game's lock dragged round its pin the way it opens: down round the pin turns
    // a lever the positive way, up round it the negative way.
    template <class Lock> void SolveTheSickles(const std::string& name, int levers)
    {
        auto lock = std::static_pointer_cast<Lock>(Game(name));
        ASSERT_TRUE(lock);
        for (int i = 0; i < levers; ++i) {
            auto lever = InGame<CWidget>(name, "Levers.Lever" + std::to_string(i + 1));
            ASSERT_TRUE(lever);
            ASSERT_FALSE(lock->IsFinished());
            const vec2 c = MiddleOf(lever);
            const float way = lock->m_FinalAngles[size_t(i)] > 0.0f ? 1.0f : -1.0f;
            DragFromTo(c + vec2{80.0f, 0.0f}, c + vec2{-80.0f, 70.0f * way});
            Play(1.0);
        }
        Play(0.2);
    }
    void SolveTheLevers() { SolveTheSickles<CDoorLockMinigame>("DoorLock", 3); }
    // The switches marked for the solution, each clicked once its lamps' cross-fades have ended.
    void SolveTheLamps()
    {
        for (int i = 1; i <= 3; ++i) {
            auto button = InGame<CCrossedWiresMGButton>("Wires", "Switch" + std::to_string(i));
            ASSERT_TRUE(button);
            if (!button->m_RequiredForSolution)
                continue;
            ASSERT_FALSE(Game("Wires")->IsFinished());
            ClickAt(MiddleOf(button));
            Play(1.0); // the lamps' cross-fades
        }
    }
    // The handle turned once round the door (each click a quarter turn, waited out), then the latch.
    void OpenTheCellarDoor()
    {
        auto handle = InGame<CWidget>("DoorPuzzle", "Handle");
        auto latch = InGame<CWidget>("DoorPuzzle", "Latch");
        ASSERT_TRUE(handle && latch);
        Play(2.0); // the start's spin
        for (int click = 0; click < 4; ++click) {
            ASSERT_FALSE(Game("DoorPuzzle")->IsFinished());
            ClickAt(MiddleOf(handle));
            Play(2.2);
        }
        ClickAt(MiddleOf(latch));
        Play(0.2);
    }
    // The fewest slides that set the shelves to the code wanted, found from the shelves as they are (a
    // breadth-first search over the codes with the machine's shifts), each slide a click on a shelf's arrow.
    void SolveTheShelves()
    {
        auto machine = std::static_pointer_cast<CVendingMachineMinigame>(Game("Vending"));
        ASSERT_TRUE(machine);
        const int shelves = int(machine->GetShelfCount());
        std::vector<int> slots;
        for (int i = 1; i <= shelves; ++i) {
            auto shelf = InGame<CVendingMachineShelf>("Vending", "Shelf" + std::to_string(i));
            ASSERT_TRUE(shelf);
            slots.push_back(int(shelf->GetSlotCount()));
        }
        auto slide = [&](std::string code, int shelf, int d) {
            auto move = [&](int i, int by) {
                const int n = slots[size_t(i)];
                code[size_t(i)] = char('0' + ((code[size_t(i)] - '0' + by) % n + n) % n);
            };
            move(shelf, d);
            if (shelf > 0)
                move(shelf - 1, machine->m_UpShift * d);
            if (shelf + 1 < shelves)
                move(shelf + 1, machine->m_LowShift * d);
            return code;
        };
        const std::string start = machine->GetCode();
        std::map<std::string, std::vector<std::pair<int, int>>> seen{{start, {}}};
        std::queue<std::string> todo;
        todo.push(start);
        while (!todo.empty() && !seen.count(machine->m_Sequence)) {
            const std::string at = todo.front();
            todo.pop();
            for (int shelf = 0; shelf < shelves; ++shelf)
                for (int d : {1, -1}) {
                    const std::string next = slide(at, shelf, d);
                    if (!seen.count(next)) {
                        seen[next] = seen[at];
                        seen[next].push_back({shelf, d});
                        todo.push(next);
                    }
                }
        }
        ASSERT_TRUE(seen.count(machine->m_Sequence)) << "the code can be set";
        ASSERT_FALSE(seen[machine->m_Sequence].empty()) << "the machine does not start solved";
        for (const auto& [shelf, d] : seen[machine->m_Sequence]) {
            ASSERT_FALSE(machine->IsFinished());
            ClickAt(
                MiddleOf(InGame<CWidget>("Vending", (d > 0 ? "Right" : "Left") + std::to_string(shelf + 1))));
            // (Two clicks on one spot within the double-click time are one double click.)
            Play(0.5);
        }
    }
    // Each lock in turn: a pick taken from the tray, put into its lock, and the lock clicked open.
    void OpenTheChest()
    {
        auto tray = InGame<CWidget>("Picklock", "Tray");
        ASSERT_TRUE(tray);
        for (int i = 1; i <= 3; ++i) {
            auto lock = InGame<CWidget>("Picklock", "Lock" + std::to_string(i));
            ASSERT_TRUE(lock);
            ASSERT_FALSE(Game("Picklock")->IsFinished());
            ClickAt(MiddleOf(tray));
            Play(0.5);
            ClickAt(MiddleOf(lock));
            Play(0.8); // the pick goes in, the cover swings away
            ClickAt(MiddleOf(lock) + vec2{30.0f, 30.0f});
            Play(0.5);
        }
    }

    // Each ring of the lens dragged round the centre along its band by what parts its notch from the top,
    // the outer one first (it drives the middle one, which drives the inner one); a drag that fell short is
    // followed by another.
    void SolveTheLens()
    {
        auto game = InGame<CRingsMinigame>("Rings");
        ASSERT_TRUE(game);
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->m_RandomizationTimeout > 0.0f; }));
        const std::pair<const char*, float> bands[] = {
            {"Outer", 190.0f}, {"Middle", 130.0f}, {"Inner", 60.0f}};
        // A ring is taken at a point of its band; where the drawn ring has a gap there (its marks turn with
        // it), the press takes the ring below, so each new drag takes the ring a little further round, and
        // the rings are gone over again until every one stands upright.
        for (int pass = 0; pass < 3 && !game->IsFinished() && !game->IsAutoSolving(); ++pass)
            for (const auto& [name, radius] : bands) {
                auto ring = InGame<CMinigameObject>("Rings", std::string("Lens.") + name);
                ASSERT_TRUE(ring) << name;
                for (int drag = 0; drag < 6 && !game->IsFinished() && !game->IsAutoSolving(); ++drag) {
                    const float off = std::remainder(-ring->GetRotation(), 2.0f * 3.14159265f);
                    if (std::fabs(off) < 0.01f)
                        break;
                    const vec2 centre = ring->GetWorldPosition();
                    const float start = 0.9f * float(drag + pass);
                    const int legs = int(std::ceil(std::fabs(off) / 0.3f));
                    const auto at = [&](float angle, float r) {
                        return std::pair{int(std::lround(centre.x + r * std::cos(angle))),
                                         int(std::lround(centre.y + r * std::sin(angle)))};
                    };
                    // The drag starts with the first move, which is lost to the turn: it goes straight in
                    // towards the centre, where it turns nothing, and the ring is then led round.
                    std::vector<std::pair<int, int>> path{at(start, radius)};
                    for (int leg = 0; leg <= legs; ++leg)
                        path.push_back(at(start + off * float(leg) / float(legs), radius - 20.0f));
                    DragThrough(path);
                    Play(0.2);
                }
            }
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !game->IsFinished(); }));
    }

    // For each mark chalked over the gauge in turn, the sliders moved by the fewest notches that bring the
    // gauge there, each move let end.
    void SolveTheGauge()
    {
        auto gauge = InGame<CMeter>("Meter", "Gauge");
        auto upper = InGame<CMeterSlider>("Meter", "Upper");
        auto lower = InGame<CMeterSlider>("Meter", "Lower");
        ASSERT_TRUE(gauge && upper && lower);
        auto idle = [&] {
            return !(gauge->m_ToScroll > 0.0f) && !upper->HasActiveFlight() && !lower->HasActiveFlight();
        };
        for (int32_t wanted : gauge->m_ProperStepsValues) {
            ASSERT_FALSE(Game("Meter")->IsFinished());
            int bestA = -1, bestB = -1, bestMoves = 1 << 20;
            for (int a = 0; a <= int(upper->m_NumberOfSteps); ++a)
                for (int b = 0; b <= int(lower->m_NumberOfSteps); ++b) {
                    const int to = int(gauge->m_CurrentStep) +
                                   (a - int(upper->m_CurrentStep)) * int(upper->m_ConnectedMeterSteps) +
                                   (b - int(lower->m_CurrentStep)) * int(lower->m_ConnectedMeterSteps);
                    const int moves =
                        std::abs(a - int(upper->m_CurrentStep)) + std::abs(b - int(lower->m_CurrentStep));
                    if (to == wanted && moves < bestMoves) {
                        bestA = a;
                        bestB = b;
                        bestMoves = moves;
                    }
                }
            ASSERT_GE(bestA, 0) << "the gauge cannot show " << wanted;
            const std::pair<std::shared_ptr<CMeterSlider>, int> moves[] = {{lower, bestB}, {upper, bestA}};
            for (const auto& [slider, to] : moves) {
                const std::string name = slider == upper ? "Upper" : "Lower";
                while (int(slider->m_CurrentStep) != to) {
                    const bool right = int(slider->m_CurrentStep) < to;
                    const uint32_t was = slider->m_CurrentStep;
                    ClickAt(InGame<CWidget>("Meter", name + (right ? "Right" : "Left"))->GetWorldPosition());
                    ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !idle(); }));
                    Play(0.1);
                    ASSERT_NE(slider->m_CurrentStep, was) << name;
                }
            }
            EXPECT_EQ(int(gauge->m_CurrentStep), wanted);
        }
    }

    // The fewest knob turns that bring every compass tile onto its place (a search over the boards the two
    // knobs reach from the one shown), each turn let end.
    void SolveTheCompassTiles()
    {
        auto game = InGame<CRotatingIconsMinigame>("Icons");
        ASSERT_TRUE(game);
        std::vector<std::shared_ptr<CRotationStopPoint>> places;
        for (int p = 0; p < 6; ++p) {
            places.push_back(InGame<CRotationStopPoint>("Icons", "Place" + std::to_string(p)));
            ASSERT_TRUE(places.back());
        }
        auto indexOf = [&](const std::shared_ptr<CRotationStopPoint>& point) {
            for (size_t p = 0; p < places.size(); ++p)
                if (places[p] == point)
                    return int(p);
            return -1;
        };
        // A board names the tile on each place by the place it belongs to.
        std::string start, solved;
        for (size_t p = 0; p < places.size(); ++p) {
            std::shared_ptr<CRotatingIcon> icon = places[p]->GetIcon();
            ASSERT_TRUE(icon);
            for (size_t q = 0; q < places.size(); ++q)
                if (places[q]->m_CorrectIcon.Lock() == icon)
                    start += char('0' + q);
            solved += char('0' + p);
        }
        ASSERT_EQ(start.size(), places.size());
        const char* const knobNames[] = {"KnobLeft", "KnobRight"};
        std::vector<std::vector<int>> cycles;
        for (const char* name : knobNames) {
            auto knob = InGame<CRotateButton>("Icons", name);
            ASSERT_TRUE(knob);
            cycles.emplace_back();
            for (auto& point : knob->m_StopPoints)
                cycles.back().push_back(indexOf(point.Lock()));
        }
        auto turned = [](std::string board, const std::vector<int>& cycle) {
            const char last = board[size_t(cycle.back())];
            for (size_t i = cycle.size() - 1; i > 0; --i)
                board[size_t(cycle[i])] = board[size_t(cycle[i - 1])];
            board[size_t(cycle[0])] = last;
            return board;
        };
        std::map<std::string, std::pair<std::string, int>> from{{start, {"", -1}}};
        std::queue<std::string> todo;
        todo.push(start);
        while (!todo.empty() && !from.count(solved)) {
            const std::string board = todo.front();
            todo.pop();
            for (int knob = 0; knob < 2; ++knob) {
                const std::string next = turned(board, cycles[size_t(knob)]);
                if (from.emplace(next, std::make_pair(board, knob)).second)
                    todo.push(next);
            }
        }
        ASSERT_TRUE(from.count(solved)) << "the tiles cannot be brought home";
        std::vector<int> turns;
        for (std::string board = solved; board != start; board = from[board].first)
            turns.insert(turns.begin(), from[board].second);
        ASSERT_FALSE(turns.empty()) << "the tiles do not start at home";
        for (int knob : turns) {
            ASSERT_FALSE(game->IsFinished());
            ClickAt(InGame<CWidget>("Icons", knobNames[knob])->GetWorldPosition());
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->IsAnyIconFlying(); }));
            Play(0.3);
        }
    }

    // Gear by gear from the first: clicked until its window shows the day wanted over it (the gears still in
    // the train roll theirs too), then taken out of the train by its lever.
    void SolveTheClockworkDay()
    {
        for (int i = 1; i <= 3; ++i) {
            auto window = InGame<CStoryPartGAS>("Gears", "Window" + std::to_string(i));
            auto gear = InGame<CGearGAS>("Gears", "Gear" + std::to_string(i));
            ASSERT_TRUE(window && gear);
            for (int clicks = 0; !window->IsCorrect() && clicks < 4; ++clicks) {
                ClickAt(gear->GetWorldPosition());
                ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return gear->IsTurning() || window->IsRolling(); }));
                Play(0.3);
            }
            EXPECT_TRUE(window->IsCorrect()) << "window " << i;
            if (Game("Gears")->IsFinished())
                break;
            ClickAt(InGame<CWidget>("Gears", "Lever" + std::to_string(i))->GetWorldPosition());
            Play(0.3);
            EXPECT_FALSE(gear->m_ActiveState) << "gear " << i << " is out of the train";
        }
    }
    // Place by place from the first: where the letter moved on by the number under it is not the plate's, a
    // later letter (or number) that makes it so is dragged onto this place's, which swaps the two; then the
    // lever prints the word.
    // The glass wheels' turns of the page script's search (demo/art/puzzles_locks.py): the amber wheel one
    // glass back, the blue wheel two, the amber wheel one; each a drag round the wheel's rim through points
    // a quarter of a glass apart.
    void SolveTheGlassWheels()
    {
        auto game = InGame<CIntersectingCirclesMinigame>("Circles");
        ASSERT_TRUE(game);
        const std::pair<const char*, int> turns[] = {{"Amber", -1}, {"Blue", -2}, {"Amber", -1}};
        for (const auto& [name, glasses] : turns) {
            ASSERT_FALSE(game->IsFinished());
            auto wheel = InGame<CCirclesMinigameElement>("Circles", name);
            ASSERT_TRUE(wheel) << name;
            const vec2 centre = wheel->GetWorldPosition();
            const float radius = wheel->GetCircleRadius(), step = 3.1415927f / 3.0f;
            std::vector<std::pair<int, int>> path;
            for (int leg = 0; leg <= 4 * std::abs(glasses); ++leg) {
                const float angle = step * float(glasses) * float(leg) / float(4 * std::abs(glasses));
                path.emplace_back(int(std::lround(centre.x + radius * std::sin(angle))),
                                  int(std::lround(centre.y - radius * std::cos(angle))));
            }
            DragThrough(path);
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->IsBusy(); }));
            Play(0.2);
        }
    }
    // The glass wheels' glasses are drawn only on their own board: there every wheel shows glasses, and none
    // shows while another game of the tab is played.
    void ExpectTheGlassesOnlyOnTheirBoard(bool onTheirBoard)
    {
        for (const char* name : {"Amber", "Blue"}) {
            auto wheel = InGame<CCirclesMinigameElement>("Circles", name);
            ASSERT_TRUE(wheel) << name;
            int shown = 0;
            for (const std::shared_ptr<IGfxImage2D>& glass : wheel->GetPieceImages())
                shown += glass && glass->IsVisible() ? 1 : 0;
            if (onTheirBoard) {
                EXPECT_GT(shown, 0) << name << " glasses drawn on their board";
            } else {
                EXPECT_EQ(shown, 0) << name << " glasses drawn over another board";
            }
        }
    }
    void SolveTheTypewriter()
    {
        auto game = InGame<CSymbolsMinigame>("Symbols");
        auto lever = InGame<CWidget>("Symbols", "Lever");
        ASSERT_TRUE(game && lever);
        const std::string& word = game->m_ExpectedWord;
        auto key = [&](bool letter, size_t p) {
            const auto& keys = letter ? game->GetLetterKeys() : game->GetNumberKeys();
            return keys[keys.size() - 1 - p];
        };
        auto printed = [&](size_t p, size_t letterAt, size_t digitAt) {
            const char c = CSymbolsMinigame::SymbolOf(*key(true, letterAt));
            const int d = CSymbolsMinigame::SymbolOf(*key(false, digitAt)) - '0';
            return char('A' + (c - 'a' + d) % 26) == std::toupper(static_cast<unsigned char>(word[p]));
        };
        const size_t places = game->GetLetterKeys().size();
        ASSERT_EQ(places, word.size());
        ASSERT_EQ(game->GetNumberKeys().size(), places);
        for (size_t p = 0; p < places; ++p) {
            if (printed(p, p, p))
                continue;
            bool swapped = false;
            for (size_t q = p + 1; q < places && !swapped; ++q) {
                const bool letter = printed(p, q, p);
                if (!letter && !printed(p, p, q))
                    continue;
                DragFromTo(key(letter, q)->GetWorldPosition(), key(letter, p)->GetWorldPosition());
                Play(0.3);
                swapped = true;
            }
            ASSERT_TRUE(swapped) << "no key brings place " << p << " right";
            EXPECT_TRUE(printed(p, p, p)) << "place " << p;
        }
        ClickAt(lever->GetWorldPosition());
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->IsPrinting(); }));
        Play(0.2);
        EXPECT_EQ(game->PrintedWord(), word);
    }
    // The battery's cell of the value and the socket of its plate.
    std::shared_ptr<CItem> Cell(int value) const
    {
        return InGame<CItem>("Battery", "Cells.Cell" + std::to_string(value));
    }
    std::shared_ptr<CItemBox> Socket(const std::string& name) const
    {
        return InGame<CItemBox>("Battery", name);
    }
    // "9:0 6:1": each plate's sum and whether it is lit.
    std::string Plates() const
    {
        std::string plates;
        for (const char* name : {"Lamp", "Bell"}) {
            auto link = InGame<CBatteryLink>("Battery", name);
            plates +=
                (plates.empty() ? "" : " ") + std::to_string(link->m_Sum) + ":" + (link->m_On ? "1" : "0");
        }
        return plates;
    }
    // The cells the game handed into the bar, each dragged from its slot into a socket: 2 and 4 light the
    // bell first, then 1, 3 and 5 the lamp.
    void LightTheLampAndTheBell(int from = 0, int to = 5)
    {
        const std::pair<int, const char*> moves[] = {{2, "BellSocket1"},
                                                     {4, "BellSocket2"},
                                                     {1, "LampSocket1"},
                                                     {3, "LampSocket2"},
                                                     {5, "LampSocket3"}};
        for (int m = from; m < to; ++m) {
            const auto& [value, socket] = moves[m];
            SCOPED_TRACE(socket);
            ASSERT_FALSE(Game("Battery")->IsFinished());
            ASSERT_NO_FATAL_FAILURE(DragFromTheBar(Cell(value), Socket(socket)));
            EXPECT_EQ(Socket(socket)->GetInsertedItem(), Cell(value));
            EXPECT_FALSE(SlotOf(Cell(value))) << "the cell left the bar";
            if (m == 1) {
                EXPECT_EQ(Plates(), "0:0 6:1") << "the bell is lit";
            }
        }
        Play(0.2);
    }
};

TEST_F(DemoLocksPuzzlesTest, EveryGameSolvedThroughRealInputFinishesAndShowsItsTickOnThePage)
{
    PlayEveryGameThroughRealInput([this](int i) {
        ASSERT_NO_FATAL_FAILURE(ExpectTheGlassesOnlyOnTheirBoard(std::string(kLocksGames[i]) == "Circles"));
        switch (i) {
        case 0:
            return SolveTheStuds();
        case 1:
            return SolveTheDice();
        case 2:
            return SolveThePadlock();
        case 3:
            return SolveTheLevers();
        case 4:
            return SolveTheLamps();
        case 5:
            return OpenTheCellarDoor();
        case 6:
            return SolveTheShelves();
        case 7:
            return OpenTheChest();
        case 8:
            return SolveTheLens();
        case 9:
            return SolveTheGauge();
        case 10:
            return SolveTheCompassTiles();
        case 11:
            return SolveTheClockworkDay();
        case 12:
            return SolveTheSickles<CTrapDoorMinigame>("TrapDoor", 2);
        case 13:
            return SolveTheTypewriter();
        case 14:
            return SolveTheGlassWheels();
        default:
            return LightTheLampAndTheBell();
        }
    });
}

TEST_F(DemoLocksPuzzlesTest, TheFastForwardsSolveFinishesEveryGame)
{
    // The lens's solve sets its rings gliding home, and the aligned rings finish it on the next frame. The
    // battery's skip takes the cells it handed out of the bar again.
    FastForwardEveryGame(
        {},
        [this](int i) {
            if (std::string(kLocksGames[i]) != "Battery")
                return;
            for (int value = 1; value <= 5; ++value) {
                EXPECT_FALSE(SlotOf(Cell(value))) << value;
            }
        },
        [](int i) {
            return std::string(kLocksGames[i]) == "Rings" ? FastForwardEnd::OnTheNextFrame
                                                          : FastForwardEnd::BySolve;
        });
}

// The battery left in the middle, the game quit to the menu and started again: the lit bell's cells are
// still in their sockets and the other three in the bar, each once, and the lamp lit from there finishes
// the game by play.
TEST_F(DemoLocksPuzzlesTest, TheBatteryLeftInTheMiddleComesBackAsItWasAfterARestart)
{
    LeaveInTheMiddleAndFinishAfterARestart(
        int(std::size(kLocksGames)) - 1, [this] { LightTheLampAndTheBell(0, 2); },
        [this] {
            EXPECT_EQ(Plates(), "0:0 6:1");
            EXPECT_EQ(Socket("BellSocket1")->GetInsertedItem(), Cell(2));
            EXPECT_EQ(Socket("BellSocket2")->GetInsertedItem(), Cell(4));
            EXPECT_EQ(ItemsInTheBar(), 3u) << "the three cells left, each once";
            for (int value : {1, 3, 5}) {
                EXPECT_TRUE(SlotOf(Cell(value))) << value;
            }
        },
        [this] { LightTheLampAndTheBell(2); });
}

} // namespace
