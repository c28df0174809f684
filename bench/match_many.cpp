// A match-many board of 30 x 15 tiles (three kinds of gems dealt from a fixed seed) in a running
// hidden-object hall, played through the engine's real frame: a quiet frame (every gem resting), the hover
// of the gem with the largest group (the flood fill of its group and the group's highlight, then the
// pointer leaving it), and the frames of a cascade (the largest group tapped, then every frame until the
// board rests again: the struck gems thrown off, the columns falling, the top row refilled). Beside each, a
// flat-array model doing the same work over plain structures: the same rules of the fall and the refill,
// the same throw and the same fixed physics step, and the same shortcut (a resting gem's cell is passed by,
// as the engine's update walk passes resting gems by). Prints ours, the model's and their ratio (goal
// within 2x) and whether a frame stays under 2 ms.
#include "bench_engine.h"
#include "bench_map.h"
#include "bench_runs.h"
#include "bench_summary.h"

#include "effects/physics_body.h"
#include "engine/register_classes.h"
#include "game/hidden_objects/ho_instance.h"
#include "hierarchy/hierarchy.h"
#include "minigames/kit/ho_hall.h"
#include "minigames/match_many/match_many_minigame.h"
#include "minigames/match_many/mm_object.h"
#include "minigames/match_many/mm_tile.h"
#include "platform/random.h"
#include "support/map_xml.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Object;
using TovikTest::Property;

namespace {

constexpr int kBenchMap = 94;
constexpr int kColumns = 30;
constexpr int kRows = 15;
constexpr int kCells = kColumns * kRows;
constexpr int kTile = 25;
constexpr int kKinds = 3;
constexpr float kStep = 0.016f;
// The cascades timed per repetition, and the frames one may take at most.
constexpr int kCascades = 8;
constexpr int kCascadeFrameCap = 2000;
// The board's corner on the screen: thrown gems fall off the bottom of the 1280 x 768 field.
constexpr int kBoardX = 265, kBoardY = 200;

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::micro>(b - a).count();
}

std::string Id(int n)
{
    return Guid(kBenchMap, n);
}

// The kinds of the first gems, cell by cell, from a fixed seed.
std::vector<int> FirstKinds()
{
    std::minstd_rand draw(7);
    std::vector<int> kinds(kCells);
    for (int& kind : kinds)
        kind = int(draw() % kKinds);
    return kinds;
}

std::string BoardText()
{
    using MinigameTest::HallBoxAt;
    const char* const names[kKinds] = {"R", "B", "G"};
    const char* const pictures[kKinds] = {"red.png", "blue.png", "green.png"};
    std::string gems;
    for (int k = 0; k < kKinds; ++k)
        gems += Object(names[k], "CMMGem", Id(200 + k),
                       HallBoxAt(0, 0, kTile, kTile) + Property("Texture stage 0", pictures[k]));
    const std::vector<int> kinds = FirstKinds();
    std::string tiles;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            tiles += Object("t" + std::to_string(r) + "_" + std::to_string(c), "CMMTile",
                            Id(1000 + r * kColumns + c),
                            HallBoxAt(c * kTile, r * kTile, kTile, kTile) +
                                Property("Gem", Id(200 + kinds[size_t(r * kColumns + c)])));
    const std::string board = Object("Board", "CMatchManyMinigame", Id(50),
                                     HallBoxAt(kBoardX, kBoardY, kColumns * kTile, kRows * kTile) +
                                         Property("Gem templates", Id(61)) + Property("Garbage", Id(52)),
                                     Object("Garbage", "CWidget", Id(52), Property("No Input", "1")) +
                                         Object("Tiles", "CWidget", Id(51), "", tiles) +
                                         Object("Templates", "CWidget", Id(60),
                                                Property("Visible", "0") + HallBoxAt(-2000, 0, 10, 10),
                                                Object("Gems", "CWidget", Id(61), "", gems)));
    return MinigameTest::HOHallMap(kBenchMap, board, 3);
}

// ---- our board -------------------------------------------------------------------------------------------

struct SBoard {
    TovikBench::BenchEngine engine{"match-many"};
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CMatchManyMinigame> game;
    std::shared_ptr<CHierarchyObject> garbage;

    SBoard()
    {
        if (!engine.Running())
            return;
        SeedRandomNumbers(1);
        const std::string text = BoardText();
        map = TovikBench::LoadMapText(text, "board.xml");
        game = CastByClassDescriptor<CMatchManyMinigame>(map->FindObjectByPath("Hall.Node.Puzzle.Board"));
        garbage = map->FindObjectByPath("Hall.Node.Puzzle.Board.Garbage");
        auto instance = CastByClassDescriptor<CHOInstance>(map->FindObjectByPath("Hall.Scene.Game"));
        if (!game || !instance || !garbage)
            return;
        // Loaded as the game loads a map: its graphics made on the engine's renderer (so that the objects
        // the game makes get theirs too), then activated.
        map->CreateGraphics();
        map->Activate();
        Frame();
        Frame();
        instance->SetLoadedMinigameActive(true);
        Frame();
    }
    ~SBoard()
    {
        if (map)
            map->Shutdown();
    }
    bool Ready() const
    {
        return game && game->IsBoardActive() && game->GetGrid().GetRowCount() == kRows &&
               game->GetGrid().GetColumnCount() == kColumns && Steady();
    }
    void Frame() const { engine.Frame(map, kStep); }
    std::shared_ptr<CMMObject> ObjectAt(int row, int column) const
    {
        std::shared_ptr<CMMTile> tile = game->GetGrid().At(size_t(row), size_t(column));
        return tile ? tile->GetCurrentGem() : nullptr;
    }
    // Every tile holds a resting object, and nothing is on its way off the board.
    bool Steady() const
    {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                std::shared_ptr<CMMObject> object = ObjectAt(r, c);
                if (!object || object->GetState() != CMMObject::kIdle)
                    return false;
            }
        for (unsigned i = 0; i < garbage->GetChildCount(); ++i)
            if (CastByClassDescriptor<CMMObject>(garbage->GetChildObject(i)))
                return false;
        return true;
    }
    // The kinds of the resting gems, cell by cell (-1 for none).
    std::vector<int> Kinds() const
    {
        std::vector<int> kinds(kCells, -1);
        const std::vector<std::shared_ptr<CMMGem>>& templates = game->GetGemTemplates();
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                if (std::shared_ptr<CMMObject> object = ObjectAt(r, c))
                    for (size_t k = 0; k < templates.size(); ++k)
                        if (object->GetTemplate() == templates[k])
                            kinds[size_t(r * kColumns + c)] = int(k);
        return kinds;
    }
};

std::unique_ptr<SBoard>& BoardSlot()
{
    static std::unique_ptr<SBoard> board;
    return board;
}

// Made on first use; main drops it before the process ends.
SBoard& Board()
{
    if (!BoardSlot())
        BoardSlot() = std::make_unique<SBoard>();
    return *BoardSlot();
}

// The longest cascade frame of each run and the frames of a cascade, ours [0] and the model's [1]; the
// summary takes the median run, as a frame preempted on a busy machine would make the longest of all runs.
std::vector<double> g_longest[2];
double g_frames[2] = {0.0, 0.0};

// ---- the flat-array model --------------------------------------------------------------------------------

// The four-connected group of one kind around the cell, by a flood fill over the kinds.
void FloodFill(const std::vector<int>& kinds, int start, std::vector<int>& group, std::vector<char>& seen)
{
    group.clear();
    std::fill(seen.begin(), seen.end(), 0);
    const int kind = kinds[size_t(start)];
    if (kind < 0)
        return;
    group.push_back(start);
    seen[size_t(start)] = 1;
    for (size_t i = 0; i < group.size(); ++i) {
        const int cell = group[i], r = cell / kColumns, c = cell % kColumns;
        const int next[4][2] = {{r - 1, c}, {r, c - 1}, {r + 1, c}, {r, c + 1}};
        for (const auto& [nr, nc] : next) {
            if (nr < 0 || nr >= kRows || nc < 0 || nc >= kColumns)
                continue;
            const int n = nr * kColumns + nc;
            if (!seen[size_t(n)] && kinds[size_t(n)] == kind) {
                seen[size_t(n)] = 1;
                group.push_back(n);
            }
        }
    }
}

// The cell whose group is the largest.
int LargestGroupCell(const std::vector<int>& kinds, size_t* size = nullptr)
{
    std::vector<int> group;
    std::vector<char> seen(kCells);
    int best = 0;
    size_t bestSize = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        FloodFill(kinds, cell, group, seen);
        if (group.size() > bestSize) {
            bestSize = group.size();
            best = cell;
        }
    }
    if (size)
        *size = bestSize;
    return best;
}

enum EPlainState { kNone, kIdle, kHit, kFalling };

// One object of the model: in a cell (its offset from the cell's centre while it falls) or thrown off.
struct SPlainObject {
    int kind = 0;
    int state = kNone;
    float hitDelay = 0.0f;
    float idleDelay = 0.0f;
    float idleTimer = 0.0f;
    float scale = 1.0f;
    float x = 0.0f, y = 0.0f;
    float vx = 0.0f, vy = 0.0f;
    float unstepped = 0.0f;
};

struct SThrown {
    float x, y, vx, vy, ax, ay, unstepped;
};

struct SPlainBoard {
    std::vector<SPlainObject> cells;
    std::vector<SThrown> thrown;
    std::minstd_rand draw{11};

    explicit SPlainBoard(const std::vector<int>& kinds) : cells(kCells)
    {
        for (int i = 0; i < kCells; ++i) {
            cells[size_t(i)].kind = kinds[size_t(i)];
            cells[size_t(i)].state = kinds[size_t(i)] >= 0 ? kIdle : kNone;
        }
    }
    float Fraction() { return float(draw() % 32768) / 32768.0f; }
    std::vector<int> Kinds() const
    {
        std::vector<int> kinds(kCells, -1);
        for (int i = 0; i < kCells; ++i)
            if (cells[size_t(i)].state != kNone)
                kinds[size_t(i)] = cells[size_t(i)].kind;
        return kinds;
    }
    bool Steady() const
    {
        if (!thrown.empty())
            return false;
        for (const SPlainObject& object : cells)
            if (object.state != kIdle)
                return false;
        return true;
    }
    // The group of three or more is struck, each member after its distance from the tapped cell.
    void Tap(int cell, std::vector<int>& group, std::vector<char>& seen)
    {
        FloodFill(Kinds(), cell, group, seen);
        if (group.size() < 3)
            return;
        const float tx = float(cell % kColumns), ty = float(cell / kColumns);
        for (int member : group) {
            const float dx = float(member % kColumns) - tx, dy = float(member / kColumns) - ty;
            cells[size_t(member)].state = kHit;
            cells[size_t(member)].hitDelay = 0.0025f * float(kTile) * std::sqrt(dx * dx + dy * dy);
        }
    }
    // The resting gem of the cell moves to the target cell, keeping where it stands on screen.
    bool Give(int from, int to, float offsetX, float offsetY)
    {
        SPlainObject& source = cells[size_t(from)];
        if (source.state != kIdle)
            return false;
        SPlainObject& target = cells[size_t(to)];
        target = source;
        target.x = offsetX;
        target.y = offsetY;
        source.state = kNone;
        return true;
    }
    void StartFall(SPlainObject& object)
    {
        object.state = kFalling;
        object.vx = object.x < 0.0f ? 200.0f : -200.0f;
    }
    // An empty cell's next object: a new gem on the top row, else the resting gem above, else a diagonal's.
    void Fill(int cell)
    {
        const int r = cell / kColumns, c = cell % kColumns;
        SPlainObject& object = cells[size_t(cell)];
        if (r == 0) {
            object = SPlainObject{};
            object.kind = int(draw() % kKinds);
            object.y = -float(kTile);
            object.idleTimer = -Fraction();
            StartFall(object);
            return;
        }
        const int above = cell - kColumns;
        bool taken = false;
        if (cells[size_t(above)].state != kNone)
            taken = Give(above, cell, 0.0f, -float(kTile));
        else if (c > 0 && cells[size_t(above - 1)].state != kNone) {
            if (cells[size_t(cell - 1)].state == kNone)
                return;
            taken = Give(above - 1, cell, -float(kTile), -float(kTile));
        } else if (c + 1 < kColumns && cells[size_t(above + 1)].state != kNone) {
            if (cells[size_t(cell + 1)].state == kNone)
                return;
            taken = Give(above + 1, cell, float(kTile), -float(kTile));
        }
        if (taken)
            StartFall(cells[size_t(cell)]);
    }
    // A struck object is thrown: the pull down and the one kick up and away from the pointer.
    void Throw(int cell, SPlainObject& object)
    {
        SThrown t{float(kBoardX + (cell % kColumns) * kTile),
                  float(kBoardY + (cell / kColumns) * kTile),
                  object.vx,
                  object.vy,
                  0.0f,
                  2000.0f,
                  object.unstepped};
        const float v = Fraction(), u = Fraction() * (t.x < 640.0f ? -1.0f : 1.0f);
        const float length = std::sqrt(u * u + v * v);
        if (length > 0.0f) {
            t.ax = 22000.0f * u / length;
            t.ay += -22000.0f * v / length;
        }
        thrown.push_back(t);
        object.state = kNone;
    }
    void Frame(float dt)
    {
        for (int cell = 0; cell < kCells; ++cell) {
            SPlainObject& object = cells[size_t(cell)];
            if (object.state == kNone) {
                Fill(cell);
                continue;
            }
            // A resting gem is passed by, as the engine's walk passes resting gems by: idle, its fall
            // velocity cleared by its first idle frame, and no idle scenario for its idle delay to time.
            // Its physics clock stays where it was, as a resting object's does.
            if (object.state == kIdle && object.vx == 0.0f && object.vy == 0.0f)
                continue;
            object.unstepped = std::clamp(object.unstepped + dt, 0.0f, 2.0f / 60.0f);
            while (object.unstepped >= 1.0f / 60.0f)
                object.unstepped -= 1.0f / 60.0f;
            switch (object.state) {
            case kHit:
                object.hitDelay -= dt;
                if (object.hitDelay < 0.0f)
                    Throw(cell, object);
                break;
            case kFalling: {
                object.y += object.vy * dt;
                object.vy += 400.0f * dt;
                object.x += object.vx * dt;
                const bool down = object.y > 0.0f;
                const bool across =
                    (object.vx >= 0.0f && object.x >= 0.0f) || (object.vx < 0.0f && object.x < 0.0f);
                if (down)
                    object.y = 0.0f;
                if (across)
                    object.x = 0.0f;
                if (down && across) {
                    object.state = kIdle;
                    object.idleDelay = Fraction();
                }
                break;
            }
            case kIdle:
                object.vx = object.vy = 0.0f;
                object.idleTimer += dt;
                if (object.idleDelay > 0.0f)
                    object.idleDelay -= dt;
                break;
            default:
                break;
            }
        }
        // The thrown objects: explicit Euler at the fixed step, the kick in the first step only; gone once
        // wholly past an edge of the field.
        for (size_t i = 0; i < thrown.size();) {
            SThrown& t = thrown[i];
            t.unstepped += dt;
            for (int steps = 0; t.unstepped >= 1.0f / 60.0f - 1e-5f && steps < 10; ++steps) {
                t.x += t.vx / 60.0f;
                t.y += t.vy / 60.0f;
                t.vx += t.ax / 60.0f;
                t.vy += t.ay / 60.0f;
                t.ax = 0.0f;
                t.ay = 2000.0f;
                t.unstepped -= 1.0f / 60.0f;
            }
            t.unstepped = std::clamp(t.unstepped, 0.0f, 1.0f / 60.0f);
            const float half = float(kTile) / 2.0f;
            if (t.x + half < 0.0f || t.x - half > 1280.0f || t.y + half < 0.0f || t.y - half > 768.0f) {
                thrown[i] = thrown.back();
                thrown.pop_back();
            } else {
                ++i;
            }
        }
    }
};

// ---- the benchmarks --------------------------------------------------------------------------------------

bool BoardReady(benchmark::State& state)
{
    if (Board().Ready())
        return true;
    state.SkipWithError("the board did not load or does not rest");
    return false;
}

void QuietFrame(benchmark::State& state)
{
    if (!BoardReady(state))
        return;
    SBoard& board = Board();
    for (auto _ : state)
        board.Frame();
    if (!board.Steady())
        state.SkipWithError("the board moved in a quiet frame");
}

void PlainQuietFrame(benchmark::State& state)
{
    if (!BoardReady(state))
        return;
    SPlainBoard plain(Board().Kinds());
    for (auto _ : state) {
        plain.Frame(kStep);
        benchmark::DoNotOptimize(plain.cells.data());
    }
}

void HoverFloodFill(benchmark::State& state)
{
    if (!BoardReady(state))
        return;
    SBoard& board = Board();
    size_t size = 0;
    const int cell = LargestGroupCell(board.Kinds(), &size);
    auto gem = CastByClassDescriptor<CMMGem>(board.ObjectAt(cell / kColumns, cell % kColumns));
    if (!gem) {
        state.SkipWithError("no gem to hover");
        return;
    }
    const vec2 at = gem->GetWorldPosition();
    bool lit = true;
    for (auto _ : state) {
        gem->HandleMouseEnter(nullptr, &at);
        lit = lit && gem->IsHighlighted();
        gem->HandleMouseLeave(nullptr, &at);
    }
    if (!lit && size >= 3)
        state.SkipWithError("the hovered group was not highlighted");
    state.counters["group"] = double(size);
}

void PlainHoverFloodFill(benchmark::State& state)
{
    if (!BoardReady(state))
        return;
    SPlainBoard plain(Board().Kinds());
    const std::vector<int> kinds = plain.Kinds();
    size_t size = 0;
    const int cell = LargestGroupCell(kinds, &size);
    std::vector<int> group;
    std::vector<char> seen(kCells);
    for (auto _ : state) {
        FloodFill(plain.Kinds(), cell, group, seen);
        if (group.size() >= 3)
            for (int member : group)
                plain.cells[size_t(member)].scale = 1.15f;
        for (int member : group)
            plain.cells[size_t(member)].scale = 1.0f;
        benchmark::DoNotOptimize(plain.cells.data());
    }
    state.counters["group"] = double(size);
}

// One cascade timed frame by frame: the tap with its frame, then every frame until the board rests.
struct SCascade {
    double spent = 0.0;
    double longest = 0.0;
    int frames = 0;
    bool rested = false;
};

template <class Tap, class Frame, class Steady>
SCascade TimeCascade(Tap&& tap, Frame&& frame, Steady&& steady)
{
    SCascade cascade;
    auto timed = [&cascade](auto&& step) {
        const auto t0 = Clock::now();
        step();
        const double us = Microseconds(t0, Clock::now());
        cascade.spent += us;
        cascade.longest = std::max(cascade.longest, us);
        ++cascade.frames;
    };
    timed([&] {
        tap();
        frame();
    });
    while (!steady() && cascade.frames < kCascadeFrameCap)
        timed(frame);
    cascade.rested = steady();
    return cascade;
}

// The cascades of one side (0 ours, 1 the model's): one untimed to warm up, then one an iteration, each
// reporting the mean of its frames as its time; the frames of a cascade and the longest frame are counters.
// choose() picks the cell to tap (outside the timing) and answers false when there is none.
template <class Choose, class Tap, class Frame, class Steady>
void RunCascades(benchmark::State& state, int side, Choose&& choose, Tap&& tap, Frame&& frame,
                 Steady&& steady)
{
    if (!choose() || !TimeCascade(tap, frame, steady).rested) {
        state.SkipWithError("the warm-up cascade did not come to rest");
        return;
    }
    double frames = 0.0, longest = 0.0;
    for (auto _ : state) {
        if (!choose()) {
            state.SkipWithError("nothing to tap");
            return;
        }
        const SCascade cascade = TimeCascade(tap, frame, steady);
        if (!cascade.rested) {
            state.SkipWithError("the board did not come to rest");
            return;
        }
        state.SetIterationTime(cascade.spent / cascade.frames * 1e-6);
        frames += cascade.frames;
        longest = std::max(longest, cascade.longest);
    }
    state.counters["frames"] = frames / double(state.iterations());
    state.counters["longest_us"] = longest;
    g_longest[side].push_back(longest);
    g_frames[side] = frames / double(state.iterations());
}

void CascadeFrame(benchmark::State& state)
{
    if (!BoardReady(state))
        return;
    SBoard& board = Board();
    std::shared_ptr<CMMGem> gem;
    RunCascades(
        state, 0,
        [&] {
            const int cell = LargestGroupCell(board.Kinds());
            gem = CastByClassDescriptor<CMMGem>(board.ObjectAt(cell / kColumns, cell % kColumns));
            return gem != nullptr;
        },
        [&] { board.game->TryMatch(gem); }, [&] { board.Frame(); }, [&] { return board.Steady(); });
}

void PlainCascadeFrame(benchmark::State& state)
{
    if (!BoardReady(state))
        return;
    SPlainBoard plain(Board().Kinds());
    std::vector<int> group;
    std::vector<char> seen(kCells);
    int cell = 0;
    RunCascades(
        state, 1,
        [&] {
            cell = LargestGroupCell(plain.Kinds());
            return true;
        },
        [&] { plain.Tap(cell, group, seen); }, [&] { plain.Frame(kStep); }, [&] { return plain.Steady(); });
}

// ---- the throws probe ------------------------------------------------------------------------------------

// `--throws=N`: cascades on the board, each tapping the largest group, until N struck gems have been thrown
// off; a cascade that does not rest within the frame cap has gems left in the air, which the probe counts
// (with where each hangs) and wakes so that the run goes on. Also counts the throws straight up (no speed
// across: the kick's draw across was 0), which reach a standstill at the top of their arc.
struct SThrowProbe {
    long throws = 0, cascades = 0, straightUp = 0, leftInTheAir = 0, straightUpLeft = 0;
};

SThrowProbe ProbeThrows(long wanted)
{
    SThrowProbe probe;
    SBoard& board = Board();
    if (!board.Ready())
        return probe;
    std::vector<ZULL_GUID> before, now;
    auto scanGarbage = [&] {
        now.clear();
        for (unsigned i = 0; i < board.garbage->GetChildCount(); ++i) {
            auto gem = CastByClassDescriptor<CMMObject>(board.garbage->GetChildObject(i));
            auto body = gem ? CastByClassDescriptor<CPhysicsBodyPoint2D>(gem->GetBody()) : nullptr;
            if (!body)
                continue;
            now.push_back(*gem->GetGuid());
            // New in the garbage: thrown in this frame, its kick already stepped.
            if (std::find(before.begin(), before.end(), now.back()) == before.end() &&
                body->m_Velocity.x == 0.0f && body->m_Velocity.y != 0.0f)
                ++probe.straightUp;
        }
        std::swap(before, now);
    };
    while (probe.throws < wanted) {
        const int cell = LargestGroupCell(board.Kinds());
        auto gem = CastByClassDescriptor<CMMGem>(board.ObjectAt(cell / kColumns, cell % kColumns));
        if (!gem)
            break;
        board.game->TryMatch(gem);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                if (std::shared_ptr<CMMObject> object = board.ObjectAt(r, c))
                    probe.throws += object->GetState() == CMMObject::kHit;
        ++probe.cascades;
        int frames = 0;
        for (; !board.Steady() && frames < kCascadeFrameCap; ++frames) {
            board.Frame();
            scanGarbage();
        }
        if (board.Steady())
            continue;
        for (unsigned i = 0; i < board.garbage->GetChildCount(); ++i) {
            auto left = CastByClassDescriptor<CMMObject>(board.garbage->GetChildObject(i));
            auto body = left ? CastByClassDescriptor<CPhysicsBodyPoint2D>(left->GetBody()) : nullptr;
            if (!body || body->IsAwake())
                continue;
            ++probe.leftInTheAir;
            probe.straightUpLeft += body->m_Velocity.x == 0.0f;
            std::printf("match_many: cascade %ld: a gem left in the air at %.1f:%.1f, asleep with velocity "
                        "%g:%g\n",
                        probe.cascades, double(left->GetWorldPosition().x),
                        double(left->GetWorldPosition().y), double(body->m_Velocity.x),
                        double(body->m_Velocity.y));
            body->Wake();
        }
        for (frames = 0; !board.Steady() && frames < kCascadeFrameCap; ++frames) {
            board.Frame();
            scanGarbage();
        }
        if (!board.Steady()) {
            std::printf("match_many: cascade %ld does not rest even with its gems woken\n", probe.cascades);
            break;
        }
    }
    return probe;
}

BENCHMARK(QuietFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainQuietFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(HoverFloodFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainHoverFloodFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(CascadeFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(kCascades);
BENCHMARK(PlainCascadeFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(kCascades);

} // namespace

int main(int argc, char** argv)
{
    RegisterEngineClasses();
    InitializeReflection();
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--throws=", 9) == 0) {
            const long wanted = std::atol(argv[i] + 9);
            const auto t0 = Clock::now();
            const SThrowProbe probe = ProbeThrows(wanted);
            // The draw across is a 15-bit number's remainder by 10,000 over 10,000: 0 for 4 of the 32,768.
            std::printf(
                "match_many: %ld gems thrown in %ld cascades (%.1f s), %ld of them straight up (%.1f "
                "expected from the draw across); %ld left in the air (%ld of them thrown straight up)\n",
                probe.throws, probe.cascades, Microseconds(t0, Clock::now()) * 1e-6, probe.straightUp,
                double(probe.throws) * 4.0 / 32768.0, probe.leftInTheAir, probe.straightUpLeft);
            BoardSlot().reset();
            return probe.throws >= wanted && probe.leftInTheAir == 0 ? 0 : 1;
        }
    TovikBench::TimeSummary reporter;
    TovikBench::RunRepeated(argc, argv, reporter);
    const struct {
        const char* what;
        const char* ours;
        const char* plain;
        bool frame;
    } lines[] = {{"quiet frame", "QuietFrame", "PlainQuietFrame", true},
                 {"hover flood fill", "HoverFloodFill", "PlainHoverFloodFill", false},
                 {"cascade frame (mean)", "CascadeFrame", "PlainCascadeFrame", true}};
    for (const auto& line : lines) {
        const double ours = reporter.wall[line.ours], plain = reporter.wall[line.plain];
        if (ours > 0 && plain > 0)
            std::printf("match_many: %s on %d x %d tiles: the board %.1f us, a flat-array model passing "
                        "resting cells by %.1f us, ratio %.2f (goal 2)%s\n",
                        line.what, kColumns, kRows, ours, plain, ours / plain,
                        line.frame ? (ours < 2000.0 ? ", under 2 ms" : ", over 2 ms") : "");
    }
    const double longest = TovikBench::Median(g_longest[0]), plainLongest = TovikBench::Median(g_longest[1]);
    if (longest > 0 && plainLongest > 0)
        std::printf(
            "match_many: longest cascade frame (median of the runs): the board %.1f us (%s 2 ms), the "
            "model %.1f us; frames of a cascade %.0f and %.0f\n",
            longest, longest < 2000.0 ? "under" : "over", plainLongest, g_frames[0], g_frames[1]);
    BoardSlot().reset();
    return 0;
}
