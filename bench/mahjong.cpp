// A mahjong level of 144 pieces (a bottom layer of 8 rows of 12, a top layer of 6 x 8 on it, 12 ordinary
// piece types) in a running hidden-object hall: the deal (the pieces created under their parent, placed and
// dealt backwards, pair by pair among the pieces free once the pairs before are gone) and one move (two free
// matching pieces clicked: the pair removed, the moves left counted), beside a brute-force deal and
// free-piece scan over a flat array of the same cells with the same free rule and the same draws. Prints
// ours, the flat array's and their ratio (goal within 2x) and whether the deal stays under 5 ms and a move
// under 0.5 ms.
#include "bench_engine.h"
#include "bench_map.h"
#include "bench_summary.h"

#include "engine/register_classes.h"
#include "game/board_kit/board_random.h"
#include "hierarchy/hierarchy.h"
#include "minigames/kit/ho_hall.h"
#include "minigames/match_many/mahjong_minigame.h"
#include "minigames/match_many/mahjong_piece.h"
#include "platform/random.h"
#include "support/map_xml.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Object;
using TovikTest::Property;

namespace {

constexpr int kBenchMap = 95;
constexpr int kLayers = 2, kRows = 8, kColumns = 12;
constexpr int kPieces = 144;
constexpr int kTypes = 12;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

std::string Id(int n)
{
    return Guid(kBenchMap, n);
}

// The layers, bottom first, rows split by the editor's "\n" escapes.
std::string LevelText()
{
    std::string bottom, top;
    for (int r = 0; r < kRows; ++r) {
        bottom += std::string(r ? "\\n" : "") + "XXXXXXXXXXXX";
        top += std::string(r ? "\\n" : "") + ((r >= 1 && r <= 6) ? "..XXXXXXXX.." : "............");
    }
    return bottom + "|" + top;
}

// Whether the level's cell holds a piece.
bool LevelCell(int layer, int row, int column)
{
    return layer == 0 || (row >= 1 && row <= 6 && column >= 2 && column <= 9);
}

std::string BoardText()
{
    std::string types;
    for (int t = 0; t < kTypes; ++t)
        types += Object("Type" + std::to_string(t), "CMahjongPieceType", Id(70 + t),
                        Property("Textures", "type" + std::to_string(t) + ".png"));
    const std::string fields = MinigameTest::HallBoxAt(630, 374, 20, 20) +
                               Property("Level description", LevelText()) + Property("Piece parent", Id(51));
    const std::string board =
        Object("Board", "CMahjongMinigame", Id(50), fields, Object("Pieces", "CWidget", Id(51), "") + types);
    return MinigameTest::HOHallMap(kBenchMap, board, 0);
}

// ---- our board -------------------------------------------------------------------------------------------

struct SBoard {
    TovikBench::BenchEngine engine{"mahjong"};
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CMahjongMinigame> game;
    std::shared_ptr<CHierarchyObject> parent;
    // The load dealt the whole level.
    bool dealt = false;

    SBoard()
    {
        if (!engine.Running())
            return;
        SeedRandomNumbers(1);
        const std::string text = BoardText();
        map = TovikBench::LoadMapText(text, "board.xml");
        game = CastByClassDescriptor<CMahjongMinigame>(map->FindObjectByPath("Hall.Node.Puzzle.Board"));
        parent = map->FindObjectByPath("Hall.Node.Puzzle.Board.Pieces");
        if (!game || !parent)
            return;
        // Loaded as the game loads a map: its graphics made on the engine's renderer (so that the objects
        // the game makes get theirs too), then activated.
        map->CreateGraphics();
        map->Activate();
        engine.Frame(map, 0.016f);
        dealt = game->CountRemainingPieces() == kPieces;
    }
    ~SBoard()
    {
        if (map)
            map->Shutdown();
    }
    bool Ready() const { return dealt; }
    // The pieces of the last deal deleted (outside the timing), so that a deal starts from an empty parent.
    void DropPieces() const
    {
        while (parent->GetChildCount() > 0)
            map->DeleteObject(parent->GetChildObject(parent->GetChildCount() - 1));
    }
    // The moves end their flights at once, as when their second is over.
    void Settle() const
    {
        for (const auto& piece : game->PiecesByColumns())
            if (piece->IsMoving())
                piece->FinishFlight();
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

// ---- the flat array --------------------------------------------------------------------------------------

struct SFlatPiece {
    int layer, row, column;
    int type = -1;
    bool dealt = false;
    bool removed = false;
};

struct SFlatBoard {
    std::vector<int> cells; // the piece of each cell, -1 for none
    std::vector<SFlatPiece> pieces;

    static size_t Cell(int layer, int row, int column)
    {
        return (size_t(layer) * kRows + size_t(row)) * kColumns + size_t(column);
    }
    int At(int layer, int row, int column) const
    {
        if (layer < 0 || layer >= kLayers || row < 0 || row >= kRows || column < 0 || column >= kColumns)
            return -1;
        return cells[Cell(layer, row, column)];
    }
    // The cell's piece blocks: for the deal one not dealt yet, for play one not removed.
    bool Blocks(int layer, int row, int column, bool deal) const
    {
        const int p = At(layer, row, column);
        return p >= 0 && (deal ? !pieces[size_t(p)].dealt : !pieces[size_t(p)].removed);
    }
    // Nothing on it, and a side open (or at an edge of the board).
    bool Free(const SFlatPiece& piece, bool deal) const
    {
        if (piece.layer < kLayers - 1 && Blocks(piece.layer + 1, piece.row, piece.column, deal))
            return false;
        if (piece.column == 0 || piece.column == kColumns - 1)
            return true;
        return !Blocks(piece.layer, piece.row, piece.column - 1, deal) ||
               !Blocks(piece.layer, piece.row, piece.column + 1, deal);
    }
    // The cells laid out, then the deal backwards: a scan of every piece left for the free ones, a pair of
    // them drawn, a type drawn from the pool of one type a pair.
    void Deal()
    {
        cells.assign(size_t(kLayers) * kRows * kColumns, -1);
        pieces.clear();
        for (int L = 0; L < kLayers; ++L)
            for (int c = 0; c < kColumns; ++c)
                for (int r = 0; r < kRows; ++r)
                    if (LevelCell(L, r, c)) {
                        cells[Cell(L, r, c)] = int(pieces.size());
                        pieces.push_back({L, r, c, -1, false, false});
                    }
        std::vector<int> pool;
        for (int i = 0; i < kPieces / 2; ++i)
            pool.push_back(BoardRandomIndex(kTypes));
        std::vector<int> left(pieces.size()), free;
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = int(i);
        while (left.size() >= 2) {
            free.clear();
            for (int p : left)
                if (Free(pieces[size_t(p)], true))
                    free.push_back(p);
            int a = left[0], b = left[1];
            if (free.size() >= 2) {
                const int first = BoardRandomIndex(int(free.size()));
                int second = BoardRandomIndex(int(free.size()) - 1);
                if (second >= first)
                    ++second;
                a = free[size_t(first)];
                b = free[size_t(second)];
            }
            const size_t t = size_t(BoardRandomIndex(int(pool.size())));
            pieces[size_t(a)].type = pieces[size_t(b)].type = pool[t];
            pieces[size_t(a)].dealt = pieces[size_t(b)].dealt = true;
            left.erase(std::find(left.begin(), left.end(), a));
            left.erase(std::find(left.begin(), left.end(), b));
            pool.erase(pool.begin() + long(t));
        }
    }
    // A free pair of one type, by a scan; false when there is none.
    bool FindPair(int& a, int& b) const
    {
        int first[kTypes];
        std::fill(first, first + kTypes, -1);
        for (size_t p = 0; p < pieces.size(); ++p) {
            const SFlatPiece& piece = pieces[p];
            if (piece.removed || !Free(piece, false))
                continue;
            if (first[piece.type] >= 0) {
                a = first[piece.type];
                b = int(p);
                return true;
            }
            first[piece.type] = int(p);
        }
        return false;
    }
    // The two pieces clicked: both free and of one type, they are removed; then the pieces left and the
    // moves left are counted by a scan of every piece.
    int Move(int a, int b)
    {
        SFlatPiece& x = pieces[size_t(a)];
        SFlatPiece& y = pieces[size_t(b)];
        if (x.removed || y.removed || !Free(x, false) || !Free(y, false) || x.type != y.type)
            return -1;
        x.removed = y.removed = true;
        int remaining = 0, freeOfType[kTypes] = {};
        for (const SFlatPiece& piece : pieces) {
            if (piece.removed)
                continue;
            ++remaining;
            if (Free(piece, false))
                ++freeOfType[piece.type];
        }
        int moves = 0;
        for (int count : freeOfType)
            moves += count / 2;
        return remaining > 0 ? moves : 0;
    }
};

// ---- the benchmarks --------------------------------------------------------------------------------------

bool BoardReady(benchmark::State& state)
{
    if (Board().Ready())
        return true;
    state.SkipWithError("the level did not load or was not dealt");
    return false;
}

void DealLevel(benchmark::State& state)
{
    if (!BoardReady(state))
        return;
    SBoard& board = Board();
    for (auto _ : state) {
        board.DropPieces();
        const auto t0 = Clock::now();
        const bool dealt = board.game->BuildBoard();
        state.SetIterationTime(Seconds(t0, Clock::now()));
        if (!dealt || board.game->CountRemainingPieces() != kPieces) {
            state.SkipWithError("the level was not dealt");
            return;
        }
    }
}

void FlatDeal(benchmark::State& state)
{
    SFlatBoard flat;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        flat.Deal();
        benchmark::DoNotOptimize(flat.pieces.data());
        state.SetIterationTime(Seconds(t0, Clock::now()));
    }
}

// Each iteration is one move; a cleared board is dealt again outside the timing.
void OneMove(benchmark::State& state)
{
    if (!BoardReady(state))
        return;
    SBoard& board = Board();
    for (auto _ : state) {
        if (board.game->CountRemainingPieces() == 0) {
            board.DropPieces();
            board.game->BuildBoard();
        }
        board.Settle();
        const CMahjongMinigame::SPair pair = board.game->FindHintPair();
        if (!pair.first || !pair.second) {
            state.SkipWithError("no free pair on the board");
            return;
        }
        const auto t0 = Clock::now();
        board.game->OnPieceClicked(pair.first);
        board.game->OnPieceClicked(pair.second);
        state.SetIterationTime(Seconds(t0, Clock::now()));
        if (!pair.first->IsRemoving()) {
            state.SkipWithError("the pair was not removed");
            return;
        }
    }
}

void FlatMove(benchmark::State& state)
{
    SFlatBoard flat;
    flat.Deal();
    int left = kPieces;
    for (auto _ : state) {
        int a = -1, b = -1;
        if (left == 0 || !flat.FindPair(a, b)) {
            flat.Deal();
            left = kPieces;
            flat.FindPair(a, b);
        }
        const auto t0 = Clock::now();
        const int moves = flat.Move(a, b);
        benchmark::DoNotOptimize(moves);
        state.SetIterationTime(Seconds(t0, Clock::now()));
        left -= 2;
    }
}

BENCHMARK(DealLevel)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(FlatDeal)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(OneMove)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(FlatMove)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    RegisterEngineClasses();
    InitializeReflection();
    TovikBench::TimeSummary reporter;
    TovikBench::RunRepeated(argc, argv, reporter);
    const struct {
        const char* what;
        const char* ours;
        const char* flat;
        double limit;
    } lines[] = {{"the deal", "DealLevel", "FlatDeal", 5000.0}, {"one move", "OneMove", "FlatMove", 500.0}};
    for (const auto& line : lines) {
        const double ours = reporter.wall[line.ours], flat = reporter.wall[line.flat];
        if (ours > 0 && flat > 0)
            std::printf(
                "mahjong: %s of %d pieces: the board %.1f us, a flat array %.1f us, ratio %.2f (goal 2), "
                "%s %.1f ms\n",
                line.what, kPieces, ours, flat, ours / flat, ours < line.limit ? "under" : "over",
                line.limit / 1000.0);
    }
    BoardSlot().reset();
    return 0;
}
