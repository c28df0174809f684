// The path search of the navigation graph on a generated graph of 10,000 nodes (a 100 x 100 grid of nodes
// with jittered positions and scales, linked to their right and lower neighbours), from one corner to the
// other, and a plain binary-heap Dijkstra (std::priority_queue) over the same adjacency: the map, the
// benchmark bodies and their summary line, shared by the benchmarks that print the searches' ratio.
#pragma once

#include "bench_summary.h"

#include "game/scene/graph.h"
#include "hierarchy/hierarchy.h"
#include "reflection/type_info.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <queue>
#include <string>
#include <utility>
#include <vector>

namespace TovikBench {

using namespace Tovik;

inline constexpr int kGraphSide = 100;
inline constexpr int kGraphNodes = kGraphSide * kGraphSide;

struct SGraphMap {
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CGraph> graph;
    std::vector<std::shared_ptr<CGraphNode>> nodes;
    // The graph's own adjacency, copied into plain lists: (node, cost) by node index.
    std::vector<std::vector<std::pair<int, int>>> adjacency;
    int start = 0;
    int goal = 0;

    SGraphMap()
    {
        hierarchy = CHierarchy::Create(false);
        graph = CastByClassDescriptor<CGraph>(
            hierarchy->CreateObjectByClassName("Graph", "CGraph", hierarchy->GetRoot()));
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24);
        };
        for (int i = 0; i < kGraphNodes; ++i) {
            auto node = CastByClassDescriptor<CGraphNode>(
                hierarchy->CreateObjectByClassName("n" + std::to_string(i), "CGraphNode", graph));
            node->SetPosition({float(i % kGraphSide) * 40.0f + next() * 20.0f,
                               float(i / kGraphSide) * 40.0f + next() * 20.0f});
            node->m_CharacterScale = 0.5f + next();
            nodes.push_back(node);
        }
        int made = 0;
        auto link = [&](int a, int b) {
            auto connection = CastByClassDescriptor<CGraphConnection>(
                hierarchy->CreateObjectByClassName("c" + std::to_string(made++), "CGraphConnection", graph));
            connection->m_StartNode = nodes[size_t(a)];
            connection->m_EndNode = nodes[size_t(b)];
        };
        for (int y = 0; y < kGraphSide; ++y) {
            for (int x = 0; x < kGraphSide; ++x) {
                if (x + 1 < kGraphSide)
                    link(y * kGraphSide + x, y * kGraphSide + x + 1);
                if (y + 1 < kGraphSide)
                    link(y * kGraphSide + x, (y + 1) * kGraphSide + x);
            }
        }
        graph->RebuildAdjacency();
        adjacency.resize(graph->GetNodeCount());
        for (uint32_t i = 0; i < graph->GetNodeCount(); ++i)
            for (const SGraphEdge& edge : graph->GetEdges(graph->GetNodeAt(i)))
                adjacency[i].push_back({int(edge.node), edge.cost});
        start = graph->FindNodeIndex(nodes.front().get());
        goal = graph->FindNodeIndex(nodes.back().get());
    }
};

inline SGraphMap& GraphMap()
{
    static SGraphMap map;
    return map;
}

// Dijkstra with a binary heap and early exit at the goal, and the path read back from the predecessors.
inline int64_t PlainDijkstra(const std::vector<std::vector<std::pair<int, int>>>& adjacency, int start,
                             int goal, std::vector<int64_t>& distance, std::vector<int>& previous,
                             std::vector<int>& path)
{
    using Entry = std::pair<int64_t, int>;
    distance.assign(adjacency.size(), std::numeric_limits<int64_t>::max());
    previous.assign(adjacency.size(), -1);
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    distance[size_t(start)] = 0;
    queue.push({0, start});
    while (!queue.empty()) {
        const Entry top = queue.top();
        queue.pop();
        if (top.first > distance[size_t(top.second)])
            continue;
        if (top.second == goal)
            break;
        for (const auto& edge : adjacency[size_t(top.second)]) {
            const int64_t d = top.first + edge.second;
            if (d < distance[size_t(edge.first)]) {
                distance[size_t(edge.first)] = d;
                previous[size_t(edge.first)] = top.second;
                queue.push({d, edge.first});
            }
        }
    }
    path.clear();
    for (int at = goal; at >= 0 && at != start; at = previous[size_t(at)])
        path.push_back(at);
    return distance[size_t(goal)];
}

inline void GraphFindPath(benchmark::State& state)
{
    SGraphMap& map = GraphMap();
    std::vector<SGraphPathStep> path;
    for (auto _ : state) {
        const bool found = map.graph->FindPath(map.nodes.front(), map.nodes.back(), path);
        benchmark::DoNotOptimize(found);
        if (!found)
            state.SkipWithError("no path");
    }
    state.counters["steps"] = double(path.size());
    state.counters["us_per_search"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same search after a story action switched a node on or off: the first search after such a change
// reads the flags of every node and connection again.
inline void GraphFindPathAfterChange(benchmark::State& state)
{
    SGraphMap& map = GraphMap();
    std::vector<SGraphPathStep> path;
    bool on = false;
    for (auto _ : state) {
        map.nodes[size_t(kGraphSide / 2)]->SetActive(on);
        on = !on;
        const bool found = map.graph->FindPath(map.nodes.front(), map.nodes.back(), path);
        benchmark::DoNotOptimize(found);
        if (!found)
            state.SkipWithError("no path");
    }
    map.nodes[size_t(kGraphSide / 2)]->SetActive(true);
    state.counters["us_per_search"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

inline void PlainDijkstraSearch(benchmark::State& state)
{
    SGraphMap& map = GraphMap();
    std::vector<int64_t> distance;
    std::vector<int> previous;
    std::vector<int> path;
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainDijkstra(map.adjacency, map.start, map.goal, distance, previous, path));
    state.counters["steps"] = double(path.size());
    state.counters["us_per_search"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Runs both searches a few times before the timed runs, so that neither pays for the first touch of the
// map or of its working storage.
inline void WarmUpGraphPath()
{
    SGraphMap& map = GraphMap();
    std::vector<SGraphPathStep> path;
    std::vector<int64_t> distance;
    std::vector<int> previous;
    std::vector<int> plainPath;
    for (int i = 0; i < 20; ++i) {
        map.graph->FindPath(map.nodes.front(), map.nodes.back(), path);
        PlainDijkstra(map.adjacency, map.start, map.goal, distance, previous, plainPath);
    }
}

// The summary line of the searches from the reporter's figures (of the runs whose names end in suffix, such
// as "_median" with repetitions); false when a figure is missing.
inline bool PrintGraphPathSummary(CounterSummary& reporter, const std::string& suffix = "")
{
    const double graph = reporter.values["GraphFindPath" + suffix];
    const double changed = reporter.values["GraphFindPathAfterChange" + suffix];
    const double plain = reporter.values["PlainDijkstraSearch" + suffix];
    if (graph <= 0 || plain <= 0)
        return false;
    std::printf(
        "graph_path: %d nodes, corner to corner; FindPath %.1f us, plain binary-heap Dijkstra %.1f us, "
        "ratio %.2f (goal 2)",
        kGraphNodes, graph, plain, graph / plain);
    if (changed > 0)
        std::printf("; the first search after a change of \"Active\" %.1f us, ratio %.2f", changed,
                    changed / plain);
    std::printf("\n");
    return true;
}

} // namespace TovikBench
