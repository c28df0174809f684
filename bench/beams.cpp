// One move on a light-beams board of 8 sources and 20 pieces (two long wall mirrors the beams bounce
// between, 16 small mirrors and 2 targets), reflections capped at generation 10: a click turns a mirror
// and every beam is traced again through the play area's pooled beams, beside a plain loop over the same
// segments and intersections (flat arrays of the pieces' corners, the same crossing and reflection maths).
// And one move on a 20 x 20 moving-mirrors board with 8 emitters: a mirror dragged from its box to another
// (the lasers traced at the pick-up and at the drop, each straight run a laser panel and each loose end a
// particle effect), beside a plain grid walk of the same board on flat arrays (the same walks, cuts at the
// crossings, runs on and the runs' placement). Prints the time per move of each pair, their ratios (goal:
// within 2x) and whether a move stays under 2 ms.
#include "bench_engine.h"
#include "bench_summary.h"
#include "bench_world.h"

#include "engine/register_classes.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "minigames/beams/beams_minigame.h"
#include "minigames/mirrors/move_mirrors_minigame.h"
#include "support/map_xml.h"
#include "widgets/widget.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Object;
using TovikTest::Property;

namespace {

constexpr int kBenchMap = 93;
constexpr int kSources = 8;
constexpr int kSmallMirrors = 16;
constexpr int kTargets = 2;
constexpr float kWidth = 1024.0f, kHeight = 768.0f;
constexpr float kTwoPi = 6.2831855f;
constexpr uint32_t kGenerationCap = CBeamsMGMirror::kMaxGeneration;

std::string Piece(const std::string& name, const char* cls, int id, float x, float y, float w, float h,
                  float rotation, const std::string& more = "")
{
    char place[64], size[64], pivot[64], turn[32];
    std::snprintf(place, sizeof place, "%g:%g", x, y);
    std::snprintf(size, sizeof size, "%g", w);
    std::snprintf(pivot, sizeof pivot, "%g:%g", w / 2, h / 2);
    std::snprintf(turn, sizeof turn, "%g", rotation);
    return Object(name, cls, Guid(kBenchMap, id),
                  Property("Position", place) + Property("Width", size) +
                      Property("Height", std::to_string(int(h))) + Property("Pivot", pivot) +
                      Property("Rotation", turn) + more);
}

// The sources stand in the middle band shooting nearly level, so their beams bounce between the two wall
// mirrors until the generation cap ends them; the small mirrors stand in a 4 x 4 grid at an eighth of a turn
// either way; the first of them turns by a quarter turn a click.
std::string BoardText()
{
    std::string pieces;
    int id = 10;
    pieces += Piece("WallLeft", "CBeamsMGMirror", id++, 30, 384, 16, 740, 0);
    pieces += Piece("WallRight", "CBeamsMGMirror", id++, 994, 384, 16, 740, 0);
    for (int i = 0; i < kSources; ++i)
        pieces +=
            Piece("Source" + std::to_string(i), "CBeamsMGSource", id++, 200.0f + 80.0f * float(i),
                  120.0f + 70.0f * float(i), 20, 20,
                  (i % 2 ? 1.0f : -1.0f) * (0.03f + 0.01f * float(i)) + (i % 4 < 2 ? 0.0f : 3.1415927f));
    for (int i = 0; i < kSmallMirrors; ++i) {
        const std::string more =
            i == 0 ? Property("Can be rotated", "1") + Property("Rotation angle", "1.5707964")
                   : std::string();
        pieces += Piece("Mirror" + std::to_string(i), "CBeamsMGMirror", id++, 260.0f + 170.0f * float(i % 4),
                        90.0f + 190.0f * float(i / 4), 40, 10, (i % 2 ? 0.7853982f : -0.7853982f), more);
    }
    for (int i = 0; i < kTargets; ++i)
        pieces += Piece("Target" + std::to_string(i), "CBeamsMGTarget", id++, 512, 20.0f + 728.0f * float(i),
                        30, 30, 0);
    return TovikTest::Map(Object("Board", "CHierarchyRoot", Guid(kBenchMap, 1), "",
                                 Object("Box", "CBeamsMGBoundingBox", Guid(kBenchMap, 2),
                                        Property("Width", "1024") + Property("Height", "768"), pieces)));
}

// The board loaded as the game loads a map, its graphics made (so the beam panels the trace makes get theirs)
// and the map activated.
struct SBoard {
    TovikBench::DrawnMap drawn;
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CBeamsMGBoundingBox> box;
    std::shared_ptr<CBeamsMGMirror> turned;

    SBoard()
    {
        if (!drawn.Open(BoardText(), "beams.xml"))
            return;
        map = drawn.map;
        box = CastByClassDescriptor<CBeamsMGBoundingBox>(map->FindObjectByPath("Board.Box"));
        turned = CastByClassDescriptor<CBeamsMGMirror>(map->FindObjectByPath("Board.Box.Mirror0"));
        if (box) {
            box->Init();
            box->EmitBeams();
        }
    }
    bool Ready() const
    {
        return box && turned && box->GetElements().size() == kSources + kSmallMirrors + kTargets + 2;
    }
    void Close()
    {
        turned.reset();
        box.reset();
        map.reset();
        drawn.Close();
    }
};

SBoard& Board()
{
    static SBoard board;
    return board;
}

// ---- the plain loop -----------------------------------------------------------------------------------

struct SPlainPiece {
    vec2 corners[4];
    bool mirror = false;
    bool source = false;
    float rotation = 0.0f;
    vec2 at;
};

std::vector<SPlainPiece> PlainPieces(const SBoard& board)
{
    std::vector<SPlainPiece> pieces;
    for (const std::shared_ptr<CBeamsMGElement>& element : board.box->GetElements()) {
        SPlainPiece piece;
        element->GetWorldCorners(piece.corners);
        piece.mirror = element->GetClassName() == "CBeamsMGMirror";
        piece.source = element->GetClassName() == "CBeamsMGSource";
        piece.rotation = element->GetRotation();
        piece.at = element->GetWorldPosition();
        pieces.push_back(piece);
    }
    return pieces;
}

// Where a ray from p at angle a leaves the 1024 x 768 area.
vec2 PlainExit(const vec2& p, float a)
{
    const float s = std::sin(a), c = std::cos(a);
    float t = 1e9f;
    if (c > 0.0f)
        t = std::min(t, (kWidth - p.x) / c);
    if (c < 0.0f)
        t = std::min(t, -p.x / c);
    if (s > 0.0f)
        t = std::min(t, (kHeight - p.y) / s);
    if (s < 0.0f)
        t = std::min(t, -p.y / s);
    return {p.x + t * c, p.y + t * s};
}

// Every beam of the board traced again: the segment count.
int PlainTrace(const std::vector<SPlainPiece>& pieces)
{
    int segments = 0;
    for (size_t s = 0; s < pieces.size(); ++s) {
        if (!pieces[s].source)
            continue;
        vec2 start = pieces[s].at;
        float angle = pieces[s].rotation;
        size_t origin = s;
        for (uint32_t generation = 0;; ++generation) {
            vec2 end = PlainExit(start, angle);
            size_t hit = pieces.size();
            float best = (end.x - start.x) * (end.x - start.x) + (end.y - start.y) * (end.y - start.y);
            for (size_t i = 0; i < pieces.size(); ++i) {
                if (i == origin)
                    continue;
                const vec2* q = pieces[i].corners;
                vec2 p;
                if (!IntersectSegmentQuad(start, end, q[0], q[1], q[2], q[3], p))
                    continue;
                const float d = (p.x - start.x) * (p.x - start.x) + (p.y - start.y) * (p.y - start.y);
                if (d < best) {
                    best = d;
                    end = p;
                    hit = i;
                }
            }
            ++segments;
            if (hit == pieces.size() || !pieces[hit].mirror || generation > kGenerationCap)
                break;
            const vec2* c = pieces[hit].corners;
            const vec2 sides[4][2] = {{c[0], c[1]}, {c[1], c[3]}, {c[3], c[2]}, {c[2], c[0]}};
            int side = -1;
            for (int k = 0; k < 4 && side < 0; ++k)
                if (PointOnSegment(sides[k][0], sides[k][1], end))
                    side = k;
            if (side < 0)
                break;
            float r = 2.0f * LineAngle(sides[side][0], sides[side][1]) - angle;
            if (r > kTwoPi)
                r -= kTwoPi;
            if (r < 0.0f)
                r += kTwoPi;
            start = end;
            angle = r;
            origin = hit;
        }
    }
    return segments;
}

// The turned mirror's place among the board's pieces.
size_t TurnedPiece(const SBoard& board)
{
    const std::vector<std::shared_ptr<CBeamsMGElement>>& elements = board.box->GetElements();
    size_t turned = 0;
    while (turned < elements.size() && elements[turned] != board.turned)
        ++turned;
    return turned;
}

// The board's beams and the plain loop's segments with the mirror turned and turned back: a pair of counts
// (board, plain loop) for each.
std::vector<std::pair<size_t, int>> BeamCounts()
{
    SBoard& board = Board();
    std::vector<std::pair<size_t, int>> counts;
    if (!board.Ready())
        return counts;
    std::vector<SPlainPiece> pieces = PlainPieces(board);
    const size_t turned = TurnedPiece(board);
    const vec2 at = board.turned->GetWorldPosition();
    for (int kind : {CWidget::kClickLeft, CWidget::kClickRight}) {
        board.turned->HandleMouseClick(kind, &at);
        board.turned->GetWorldCorners(pieces[turned].corners);
        counts.emplace_back(board.box->GetActiveBeams().size(), PlainTrace(pieces));
    }
    return counts;
}

// ---- the benchmarks -----------------------------------------------------------------------------------

void BeamsMove(benchmark::State& state)
{
    SBoard& board = Board();
    if (!board.Ready()) {
        state.SkipWithError("the board did not load");
        return;
    }
    const vec2 at = board.turned->GetWorldPosition();
    int kind = CWidget::kClickLeft;
    for (auto _ : state) {
        board.turned->HandleMouseClick(kind, &at);
        kind = kind == CWidget::kClickLeft ? CWidget::kClickRight : CWidget::kClickLeft;
    }
    // The board is left as it was found: the mirror turned back when the run ended on a turn.
    if (kind == CWidget::kClickRight)
        board.turned->HandleMouseClick(kind, &at);
    state.counters["beams"] = double(board.box->GetActiveBeams().size());
}

void PlainLoopMove(benchmark::State& state)
{
    SBoard& board = Board();
    if (!board.Ready()) {
        state.SkipWithError("the board did not load");
        return;
    }
    std::vector<SPlainPiece> pieces = PlainPieces(board);
    const size_t turned = TurnedPiece(board);
    const float rotation = board.turned->GetRotation();
    float sign = 1.0f;
    for (auto _ : state) {
        // The same turn of the same mirror, its corners computed again, then every beam traced.
        board.turned->SetRotation(board.turned->GetRotation() + sign * board.turned->m_RotationAngle);
        board.turned->GetWorldCorners(pieces[turned].corners);
        sign = -sign;
        int segments = PlainTrace(pieces);
        benchmark::DoNotOptimize(segments);
    }
    // The mirror as it was found, and the segments of the board in that state.
    board.turned->SetRotation(rotation);
    board.turned->GetWorldCorners(pieces[turned].corners);
    state.counters["beams"] = double(PlainTrace(pieces));
}

BENCHMARK(BeamsMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainLoopMove)->Unit(benchmark::kMicrosecond);

// ---- the moving-mirrors board -------------------------------------------------------------------------

constexpr int kMirrorsMap = 95;
constexpr int kSide = 20;
constexpr int kEmitters = 8;
constexpr float kBox = 80.0f;
constexpr int kTop = 1, kBottom = 2, kLeft = 4, kRight = 8;
const color kBlue{0.0f, 0.0f, 1.0f, 1.0f}, kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr float kMarginEdge = 30.0f, kMarginMirror = 12.0f, kMarginEmitter = 20.0f, kMarginTarget = 25.0f;

// The board, one row a line: '.' an empty box, ' ' a hole, 'e' a blue emitter, 'x' a blue target, 'y' a
// red one (never lit by the blue lasers, so the game never finishes), 'G' (bottom and left open), 'J' (top
// and right), 'F' (top and left) and 'K' (bottom and right) the mirrors. Every emitter has a lane of two
// rows in which its laser zigzags along the board, turned down, right, up and right again by the mirrors,
// some thirty runs an emitter; a few holes and targets stand about.
std::vector<std::string> MirrorsBoardRows()
{
    std::vector<std::string> rows(kSide, std::string(kSide, '.'));
    for (int i = 0; i < kEmitters; ++i) {
        std::string& upper = rows[size_t(2 * i + 1)];
        std::string& lower = rows[size_t(2 * i + 2)];
        upper[0] = 'e';
        for (int c = 2 + i % 2; c < kSide - 2; c += 4) {
            upper[size_t(c)] = 'G';
            lower[size_t(c)] = 'J';
            lower[size_t(c + 2)] = 'F';
            upper[size_t(c + 2)] = 'K';
        }
        if (i % 2 == 0)
            lower[kSide - 1] = 'x';
    }
    rows[kSide - 2][5] = rows[kSide - 2][12] = ' ';
    rows[kSide - 1][kSide - 1] = 'y';
    return rows;
}

bool IsMirrorCell(char c)
{
    return c >= 'A' && c <= 'P';
}

std::string Flag(bool on)
{
    return on ? "1" : "0";
}

std::string SquareAt(float x, float y, float size)
{
    char place[64], side[32], half[64];
    std::snprintf(place, sizeof place, "%g:%g", x, y);
    std::snprintf(side, sizeof side, "%g", size);
    std::snprintf(half, sizeof half, "%g:%g", size / 2, size / 2);
    return Property("Position", place) + Property("Width", side) + Property("Height", side) +
           Property("Pivot", half);
}

// The board as a map: the game at (100, 20), the boxes at (80 x, 80 y), each piece named by its cell.
std::string MirrorsBoardText(const std::vector<std::string>& rows)
{
    std::string boxes, pieces;
    int id = 100;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            if (c == ' ')
                continue;
            const std::string cell = std::to_string(x) + "_" + std::to_string(y);
            std::string props = SquareAt(kBox * float(x), kBox * float(y), kBox) +
                                Property("Board position X", std::to_string(x)) +
                                Property("Board position Y", std::to_string(y));
            const std::string piece = Guid(kMirrorsMap, id + 1);
            if (IsMirrorCell(c)) {
                const int sides = c - 'A';
                pieces += Object("M" + cell, "CMoveMirrorsMGMirror", piece,
                                 SquareAt(0, 0, 60) + Property("Reflect top laser", Flag(sides & kTop)) +
                                     Property("Reflect bottom laser", Flag(sides & kBottom)) +
                                     Property("Reflect left laser", Flag(sides & kLeft)) +
                                     Property("Reflect right laser", Flag(sides & kRight)));
                props += Property("Mirror in box", piece);
            } else if (c == 'e') {
                pieces += Object("E" + cell, "CMoveMirrorsMGEmiter", piece,
                                 SquareAt(0, 0, 60) + Property("Emiter color", "0:0:1:1"));
                props += Property("Emiter in box", piece);
            } else if (c == 'x' || c == 'y') {
                pieces +=
                    Object("T" + cell, "CMoveMirrorsMGTarget", piece,
                           SquareAt(0, 0, 60) + Property("Proper color", c == 'y' ? "1:0:0:1" : "0:0:1:1"));
                props += Property("Target in box", piece);
            }
            boxes += Object("Box_" + cell, "CMoveMirrorsMGBox", Guid(kMirrorsMap, id), props);
            id += 2;
        }
    const std::string game = Property("Position", "100:20") + Property("Board width", std::to_string(kSide)) +
                             Property("Board height", std::to_string(kSide)) + Property("Box size", "80") +
                             Property("Laser", Guid(kMirrorsMap, 3)) +
                             Property("Particle", Guid(kMirrorsMap, 4)) +
                             Property("Laser margin edge", "30") + Property("Laser margin mirror", "12") +
                             Property("Laser margin emiter", "20") + Property("Laser margin target", "25");
    return TovikTest::Map(
        Object("Board", "CHierarchyRoot", Guid(kMirrorsMap, 1), "",
               Object("Game", "CMoveMirrorsMinigame", Guid(kMirrorsMap, 2), game,
                      Object("Boxes", "CGroup", Guid(kMirrorsMap, 5), "", boxes) + pieces +
                          Object("LaserLook", "CPanel", Guid(kMirrorsMap, 3),
                                 Property("Width", "80") + Property("Height", "10") +
                                     Property("No Input", "1") + Property("Position", "-400:-400")) +
                          Object("Spark", "CParticleEffect2D", Guid(kMirrorsMap, 4), ""))));
}

// The board with graphics in a running engine, through whose minigames library the map's references
// resolve; started; the moved mirror is the first one emitter 0's laser meets, carried to the last empty
// box of the board and back.
struct SMirrorsBoard {
    std::vector<std::string> rows = MirrorsBoardRows();
    TovikBench::BenchEngine engine{"mirrors"};
    TovikBench::DrawnMap drawn;
    std::shared_ptr<CMoveMirrorsMinigame> game;
    std::shared_ptr<CMoveMirrorsMGMirror> mirror;
    std::shared_ptr<CMoveMirrorsMGBox> home, away;
    MirrorsCell homeCell{-1, -1}, awayCell{-1, -1};

    SMirrorsBoard()
    {
        if (!engine.Running() || !drawn.Open(MirrorsBoardText(rows), "mirrors.xml"))
            return;
        game = CastByClassDescriptor<CMoveMirrorsMinigame>(drawn.map->FindObjectByPath("Board.Game"));
        if (!game)
            return;
        game->StartGame();
        if (game->GetBeams().empty() || game->GetBeams()[0].size() < 2)
            return;
        homeCell = game->GetBeams()[0][1];
        for (int y = kSide - 1; y >= 0 && awayCell.first < 0; --y)
            for (int x = kSide - 1; x >= 0 && awayCell.first < 0; --x)
                if (rows[size_t(y)][size_t(x)] == '.')
                    awayCell = {x, y};
        home = game->FindBoxAt(homeCell);
        away = game->FindBoxAt(awayCell);
        mirror = home ? home->GetMirror() : nullptr;
    }
    bool Ready() const { return game && game->IsActive() && mirror && home && away; }
    // The mirror dragged from one box onto the other: traced at the pick-up and at the drop.
    void Move(bool back)
    {
        SDragGestureEventInfo info;
        mirror->DragStart(&info);
        info.dropObject = back ? home : away;
        info.position = info.dropObject == home ? home->GetWorldPosition() : away->GetWorldPosition();
        mirror->DragEnd(&info);
    }
    void Close()
    {
        mirror.reset();
        home.reset();
        away.reset();
        game.reset();
        drawn.Close();
    }
};

SMirrorsBoard& MirrorsBoard()
{
    static SMirrorsBoard board;
    return board;
}

// ---- the plain grid walk ------------------------------------------------------------------------------

// The board on flat arrays: a byte a cell (hole, empty, emitter, target, or a mirror's open sides), the
// cells' beam marks and the (cell, direction) pairs a beam has turned from; the runs placed into a flat list.
struct SPlainGrid {
    enum : uint8_t { kHole = 0, kEmpty = 1, kEmitter = 2, kTarget = 3, kMirror = 16 };
    std::vector<uint8_t> cells;
    std::vector<uint8_t> marks;
    std::vector<uint32_t> turned;
    uint32_t stamp = 0;
    std::vector<int32_t> counters;
    std::vector<uint8_t> blueTarget;
    std::vector<int> emitters;
    std::vector<std::vector<int>> beams;
    struct SRun {
        float x, y, width, rotation;
    };
    std::vector<SRun> runs;
    std::vector<float> sparks;
    int lit = 0;

    explicit SPlainGrid(const std::vector<std::string>& rows)
    {
        cells.assign(kSide * kSide, kHole);
        blueTarget.assign(kSide * kSide, 0);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const char c = rows[size_t(y)][size_t(x)];
                uint8_t& cell = cells[size_t(y * kSide + x)];
                cell = c == ' ' ? kHole : c == 'e' ? kEmitter : c == 'x' || c == 'y' ? kTarget : kEmpty;
                if (IsMirrorCell(c))
                    cell = uint8_t(kMirror | (c - 'A'));
                if (c == 'e')
                    emitters.push_back(y * kSide + x);
                blueTarget[size_t(y * kSide + x)] = c == 'x';
            }
        marks.assign(cells.size(), 0);
        turned.assign(cells.size() * 4, 0);
        counters.assign(cells.size(), 0);
        beams.resize(emitters.size());
        for (std::vector<int>& beam : beams)
            beam.reserve(64);
    }
    static int Cell(int x, int y) { return x < 0 || y < 0 || x >= kSide || y >= kSide ? -1 : y * kSide + x; }
    bool Standing(int cell) const { return cell >= 0 && (cells[size_t(cell)] & kMirror); }
    static int StepX(int d) { return d == 2 ? -1 : d == 3 ? 1 : 0; }
    static int StepY(int d) { return d == 0 ? -1 : d == 1 ? 1 : 0; }
    static int DirectionBetween(int a, int b)
    {
        const int ax = a % kSide, ay = a / kSide, bx = b % kSide, by = b / kSide;
        if (ax == bx && ay != by)
            return by > ay ? 1 : 0;
        if (ay == by && ax != bx)
            return bx > ax ? 3 : 2;
        return 4;
    }
    // A mirror of the sides takes a laser travelling in d, and the side it leaves by.
    static bool Accepts(int sides, int d)
    {
        const int entry[4] = {kBottom, kTop, kRight, kLeft};
        return d < 4 && (sides & entry[d]);
    }
    static int Exit(int sides, int d)
    {
        const int back[4] = {1, 0, 3, 2};
        const int order[4] = {kTop, kBottom, kLeft, kRight};
        for (int k = 0; k < 4; ++k)
            if ((sides & order[k]) && k != back[d])
                return k;
        return 4;
    }
    // The end of a walk from the cell in d, the new direction when a mirror turns it (else 4).
    int Walk(int start, int d, int& turn)
    {
        turn = 4;
        int cell = start;
        for (;;) {
            const int next = Cell(cell % kSide + StepX(d), cell / kSide + StepY(d));
            if (next < 0 || cells[size_t(next)] == kHole)
                return cell;
            const uint8_t kind = cells[size_t(next)];
            if (!(kind & kMirror) && !marks[size_t(next)] && kind == kEmpty) {
                marks[size_t(next)] = 1;
                cell = next;
                continue;
            }
            if ((kind & kMirror) && Accepts(kind & 15, d))
                turn = Exit(kind & 15, d);
            return next;
        }
    }
    // Each walk on from a beam's end stamps the (cell, direction) pairs it turns from with a number of its
    // own, so that no table is cleared between walks.
    void Follow(std::vector<int>& beam, int d)
    {
        ++stamp;
        for (;;) {
            uint32_t& seen = turned[size_t(beam.back()) * 4 + size_t(d)];
            if (seen == stamp)
                return;
            seen = stamp;
            int turn = 4;
            beam.push_back(Walk(beam.back(), d, turn));
            if (turn == 4)
                return;
            d = turn;
        }
    }
    static bool OnRun(int cell, int a, int b)
    {
        const int x = cell % kSide, y = cell / kSide, ax = a % kSide, ay = a / kSide, bx = b % kSide,
                  by = b / kSide;
        if (ax == bx)
            return x == ax && y >= std::min(ay, by) && y <= std::max(ay, by);
        if (ay == by)
            return y == ay && x >= std::min(ax, bx) && x <= std::max(ax, bx);
        return false;
    }
    void Trace()
    {
        std::fill(marks.begin(), marks.end(), 0);
        for (size_t e = 0; e < emitters.size(); ++e) {
            beams[e].clear();
            beams[e].push_back(emitters[e]);
            Follow(beams[e], 3);
        }
        for (size_t i = 0; i < beams.size(); ++i)
            for (size_t j = 0; j < beams.size(); ++j) {
                if (i == j)
                    continue;
                const int last = beams[i].back();
                std::vector<int>& other = beams[j];
                for (size_t k = 1; k < other.size(); ++k) {
                    if (last == other[k - 1] || last == other[k])
                        continue;
                    if (OnRun(last, other[k - 1], other[k])) {
                        other.resize(k);
                        other.push_back(last);
                        break;
                    }
                }
            }
        std::fill(marks.begin(), marks.end(), 0);
        std::fill(counters.begin(), counters.end(), 0);
        for (const std::vector<int>& beam : beams) {
            for (size_t k = 1; k < beam.size(); ++k) {
                const int d = DirectionBetween(beam[k - 1], beam[k]);
                for (int cell = beam[k - 1];; cell = Cell(cell % kSide + StepX(d), cell / kSide + StepY(d))) {
                    if (cell < 0 || cells[size_t(cell)] == kHole)
                        break;
                    marks[size_t(cell)] = 1;
                    if (cell == beam[k] || d == 4)
                        break;
                    ++counters[size_t(cell)];
                }
            }
            ++counters[size_t(beam.back())];
        }
        for (std::vector<int>& beam : beams) {
            if (beam.size() < 2)
                continue;
            const int last = beam.back();
            const uint8_t kind = cells[size_t(last)];
            if (counters[size_t(last)] > 1 || kind != kEmpty)
                continue;
            const int previous = beam[beam.size() - 2];
            const int d = DirectionBetween(previous, last);
            if (d == 4)
                continue;
            marks[size_t(last)] = 0;
            beam.pop_back();
            const int back = DirectionBetween(last, previous);
            const int from = Cell(last % kSide + StepX(back), last / kSide + StepY(back));
            int turn = 4;
            beam.push_back(Walk(from, d, turn));
            if (turn != 4)
                Follow(beam, turn);
        }
        runs.clear();
        sparks.clear();
        lit = 0;
        for (size_t i = 0; i < beams.size(); ++i)
            Show(i);
    }
    // The ends (a target lit, or a spark placed with the end's margin) and the runs' placement.
    void Show(size_t index)
    {
        const std::vector<int>& beam = beams[index];
        const size_t n = beam.size();
        const int last = beam.back();
        const uint8_t kind = cells[size_t(last)];
        const int arriving = n >= 2 ? DirectionBetween(beam[n - 2], last) : 4;
        float margin = 0.0f;
        int along = arriving;
        if (kind & kMirror) {
            if (n >= 3 && beam[n - 2] == last) {
                along = Exit(kind & 15, DirectionBetween(beam[n - 3], last));
                margin = kMarginEdge;
            } else {
                margin = kMarginMirror;
            }
        } else if (kind == kEmitter) {
            margin = kMarginEmitter;
        } else if (kind == kTarget) {
            margin = kMarginTarget;
        } else {
            const int x = last % kSide, y = last / kSide;
            bool shared = false;
            for (size_t j = 0; j < beams.size(); ++j)
                shared = shared || (j != index && beams[j].back() == last);
            if ((x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1) && !shared)
                margin = kMarginEdge;
        }
        const float ox = along < 4 ? float(StepX(along)) * margin : 0.0f;
        const float oy = along < 4 ? float(StepY(along)) * margin : 0.0f;
        if (kind == kTarget) {
            lit += blueTarget[size_t(last)];
        } else {
            sparks.push_back(kBox * float(last % kSide) + ox);
            sparks.push_back(kBox * float(last / kSide) + oy);
        }
        for (size_t k = 1; k < n; ++k) {
            const float ax = kBox * float(beam[k - 1] % kSide), ay = kBox * float(beam[k - 1] / kSide);
            const float bx = kBox * float(beam[k] % kSide) + (k == n - 1 ? ox : 0.0f);
            const float by = kBox * float(beam[k] / kSide) + (k == n - 1 ? oy : 0.0f);
            runs.push_back({ax, ay, std::hypot(bx - ax, by - ay), std::atan2(by - ay, bx - ax)});
        }
    }
    // The mirror carried off its cell (lasers pass it), traced; put down on the other, traced.
    void Move(int from, int to)
    {
        const uint8_t mirror = cells[size_t(from)];
        cells[size_t(from)] = kEmpty;
        Trace();
        cells[size_t(to)] = mirror;
        Trace();
    }
};

// Whether the board's lasers and the grid walk's beams are the same cells.
bool SameBeams(const SMirrorsBoard& board, const SPlainGrid& grid)
{
    const std::vector<std::vector<MirrorsCell>>& beams = board.game->GetBeams();
    if (beams.size() != grid.beams.size())
        return false;
    for (size_t i = 0; i < beams.size(); ++i) {
        if (beams[i].size() != grid.beams[i].size())
            return false;
        for (size_t k = 0; k < beams[i].size(); ++k)
            if (SPlainGrid::Cell(beams[i][k].first, beams[i][k].second) != grid.beams[i][k])
                return false;
    }
    return true;
}

// Both sides through four moves, compared after each: the cells of every beam.
bool LasersAgree()
{
    SMirrorsBoard& board = MirrorsBoard();
    if (!board.Ready())
        return false;
    SPlainGrid grid(board.rows);
    const int home = SPlainGrid::Cell(board.homeCell.first, board.homeCell.second);
    const int away = SPlainGrid::Cell(board.awayCell.first, board.awayCell.second);
    bool same = true;
    for (int i = 0; i < 4; ++i) {
        board.Move(i % 2 == 1);
        grid.Move(i % 2 ? away : home, i % 2 ? home : away);
        same = same && SameBeams(board, grid);
    }
    return same;
}

void LasersMove(benchmark::State& state)
{
    SMirrorsBoard& board = MirrorsBoard();
    if (!board.Ready()) {
        state.SkipWithError("the mirrors board did not load");
        return;
    }
    bool back = false;
    for (auto _ : state) {
        board.Move(back);
        back = !back;
    }
    // The straight runs of the last tracing: as many laser panels.
    size_t runs = 0;
    for (const std::vector<MirrorsCell>& beam : board.game->GetBeams())
        runs += beam.size() - 1;
    state.counters["runs"] = double(runs);
}

void PlainGridMove(benchmark::State& state)
{
    SMirrorsBoard& board = MirrorsBoard();
    if (!board.Ready()) {
        state.SkipWithError("the mirrors board did not load");
        return;
    }
    SPlainGrid grid(board.rows);
    const int home = SPlainGrid::Cell(board.homeCell.first, board.homeCell.second);
    const int away = SPlainGrid::Cell(board.awayCell.first, board.awayCell.second);
    bool back = false;
    for (auto _ : state) {
        grid.Move(back ? away : home, back ? home : away);
        benchmark::DoNotOptimize(grid.runs.data());
        back = !back;
    }
    state.counters["runs"] = double(grid.runs.size());
}

BENCHMARK(LasersMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainGridMove)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    RegisterEngineClasses();
    InitializeReflection();
    TovikBench::TimeSummary reporter;
    TovikBench::RunRepeated(argc, argv, reporter);
    const double ours = reporter.wall["BeamsMove"], plain = reporter.wall["PlainLoopMove"];
    if (ours > 0 && plain > 0)
        std::printf(
            "beams: one move on %d sources and %d pieces (generation cap %u); the board %.1f us, a plain "
            "loop over the same segments and intersections %.1f us, ratio %.2f (goal 2), %s 2 ms\n",
            kSources, kSmallMirrors + kTargets + 2, kGenerationCap, ours, plain, ours / plain,
            ours < 2000.0 ? "under" : "over");
    const double lasers = reporter.wall["LasersMove"], grid = reporter.wall["PlainGridMove"];
    if (lasers > 0 && grid > 0)
        std::printf(
            "beams: one mirror moved on a %d x %d moving-mirrors board with %d emitters (traced at the "
            "pick-up and the drop); the board %.1f us, a plain grid walk %.1f us, ratio %.2f (goal 2), "
            "%s 2 ms\n",
            kSide, kSide, kEmitters, lasers, grid, lasers / grid, lasers < 2000.0 ? "under" : "over");
    std::printf("beams: the board's lasers and the grid walk's beams %s\n",
                LasersAgree() ? "are the same" : "DIFFER");
    for (const auto& [ours, plain] : BeamCounts())
        std::printf("beams: the light-beams board traces %zu beams, the plain loop %d segments: %s\n", ours,
                    plain, int(ours) == plain ? "the same" : "they DIFFER");
    Board().Close();
    MirrorsBoard().Close();
    return 0;
}
