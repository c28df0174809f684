// A console reporter for the benchmarks' summary lines: keeps one counter of every run by benchmark name.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace TovikBench {

// Prints the runs as the console reporter does and keeps counter / divisor of each run that has it (with
// several counters, the first of them the run has).
class CounterSummary : public benchmark::ConsoleReporter {
public:
    explicit CounterSummary(std::string counter, double divisor = 1.0)
        : m_counters{std::move(counter)}, m_divisor(divisor)
    {
    }
    CounterSummary(std::vector<std::string> counters, double divisor)
        : m_counters(std::move(counters)), m_divisor(divisor)
    {
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            for (const std::string& counter : m_counters) {
                auto it = run.counters.find(counter);
                if (it != run.counters.end()) {
                    values[run.benchmark_name()] = it->second.value / m_divisor;
                    break;
                }
            }
        }
    }
    std::map<std::string, double> values;

private:
    std::vector<std::string> m_counters;
    double m_divisor;
};

// Prints the runs as the console reporter does and keeps the wall and CPU time of each run by benchmark
// name (without the "/real_time" suffix).
class TimeSummary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0) {
                std::string name = run.benchmark_name();
                if (auto at = name.find("/real_time"); at != std::string::npos)
                    name.erase(at);
                wall[name] = run.GetAdjustedRealTime();
                cpu[name] = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> wall, cpu;
};

} // namespace TovikBench
