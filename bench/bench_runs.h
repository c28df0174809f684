// Repeated runs of a measurement that times one cold pass (a load, a read, a decode): a first run warms
// the page cache and the heap (a fresh page costs tens of microseconds here), then the median of several;
// and the same over several sides measured in turns, so that the machine's load falls on all of them.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

namespace TovikBench {

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Calls run() once to warm up, then `runs` times, and answers the median of what those calls answer.
template <class Run> double WarmMedian(int runs, Run&& run)
{
    run();
    std::vector<double> results;
    for (int i = 0; i < runs; ++i)
        results.push_back(run());
    return Median(results);
}

// Calls every side once to warm up, then `runs` rounds of every side in turn (each round starting one side
// further on, so that no side always runs after the same one), and answers the median of what each side's
// calls answer, in the sides' order.
inline std::vector<double> InterleavedMedians(int runs, const std::vector<std::function<double()>>& sides)
{
    for (const auto& side : sides)
        side();
    std::vector<std::vector<double>> results(sides.size());
    for (int round = 0; round < runs; ++round)
        for (size_t i = 0; i < sides.size(); ++i) {
            const size_t side = (i + size_t(round)) % sides.size();
            results[side].push_back(sides[side]());
        }
    std::vector<double> medians;
    for (const auto& values : results)
        medians.push_back(Median(values));
    return medians;
}

} // namespace TovikBench
