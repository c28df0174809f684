// The path search of the navigation graph on 10,000 nodes beside a plain binary-heap Dijkstra over the same
// adjacency. Prints the time per search of both and their ratio (goal: within 2x).
#include "graph_path_search.h"

#include "engine/register_classes.h"

using namespace TovikBench;

BENCHMARK(GraphFindPath);
BENCHMARK(GraphFindPathAfterChange);
BENCHMARK(PlainDijkstraSearch);

int main(int argc, char** argv)
{
    Tovik::RegisterEngineClasses();
    Tovik::InitializeReflection();
    WarmUpGraphPath();
    TovikBench::RepeatByDefault(argc, argv);
    benchmark::Initialize(&argc, argv);
    CounterSummary reporter("us_per_search", 1e-6);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintGraphPathSummary(reporter);
    GraphMap().hierarchy->Shutdown();
    return 0;
}
