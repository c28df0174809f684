// One move on a light-beams board of 8 sources and 20 pieces (two long wall mirrors the beams bounce
// between, 16 small mirrors and 2 targets), reflections capped at generation 10: a click turns a mirror
// and every beam is traced again through the play area's pooled beams, beside a plain loop over the same
// segments and intersections (flat arrays of the pieces' corners, the same crossing and reflection maths).
// Prints the time per move of both, their ratio (goal: within 2x) and whether a move stays under 2 ms.
#include "bench_summary.h"

#include "core/stream_memory.h"
#include "core/xml.h"
#include "engine/register_classes.h"
#include "hierarchy/hierarchy.h"
#include "minigames/beams/beams_minigame.h"
#include "support/map_xml.h"
#include "widgets/widget.h"

#include <benchmark/benchmark.h>

#include <cmath>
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

struct SBoard {
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CBeamsMGBoundingBox> box;
    std::shared_ptr<CBeamsMGMirror> turned;

    SBoard()
    {
        const std::string text = BoardText();
        std::vector<unsigned char> bytes(text.begin(), text.end());
        auto document =
            LoadXml(std::make_shared<CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), "beams.xml"));
        map = CHierarchy::Create(false);
        map->LoadXmlDocument(document, true);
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
    const std::vector<std::shared_ptr<CBeamsMGElement>>& elements = board.box->GetElements();
    size_t turned = 0;
    while (turned < elements.size() && elements[turned] != board.turned)
        ++turned;
    float sign = 1.0f;
    int segments = 0;
    for (auto _ : state) {
        // The same turn of the same mirror, its corners computed again, then every beam traced.
        board.turned->SetRotation(board.turned->GetRotation() + sign * board.turned->m_RotationAngle);
        board.turned->GetWorldCorners(pieces[turned].corners);
        sign = -sign;
        segments = PlainTrace(pieces);
        benchmark::DoNotOptimize(segments);
    }
    state.counters["beams"] = double(segments);
}

BENCHMARK(BeamsMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainLoopMove)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    RegisterEngineClasses();
    InitializeReflection();
    TovikBench::RepeatByDefault(argc, argv);
    benchmark::Initialize(&argc, argv);
    TovikBench::TimeSummary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = reporter.wall["BeamsMove"], plain = reporter.wall["PlainLoopMove"];
    if (ours > 0 && plain > 0)
        std::printf(
            "beams: one move on %d sources and %d pieces (generation cap %u); the board %.1f us, a plain "
            "loop over the same segments and intersections %.1f us, ratio %.2f (goal 2), %s 2 ms\n",
            kSources, kSmallMirrors + kTargets + 2, kGenerationCap, ours, plain, ours / plain,
            ours < 2000.0 ? "under" : "over");
    Board().map->Shutdown();
    return 0;
}
