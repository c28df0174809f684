// Repeated runs of a measurement that times one cold pass (a load, a read, a decode): a first run warms
// the page cache and the heap (a fresh page costs tens of microseconds here), then the median of several.
#pragma once

#include <algorithm>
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

} // namespace TovikBench
