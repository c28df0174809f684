// Console reporters for the benchmarks' summary lines, keeping one figure of every run by benchmark name, and
// the command line that repeats every benchmark so that the summaries take the medians of the repetitions.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace TovikBench {

using Run = benchmark::BenchmarkReporter::Run;

// The name a summary keys a run by: the function and its arguments ("Ours/all", "BM_Frame/250"), without the
// timing, repetition and aggregate parts.
inline std::string SummaryName(const Run& run)
{
    return run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
}

// Whether a summary takes the run: the median of repeated runs, or the one run when not repeated.
inline bool SummaryTakes(const Run& run)
{
    if (run.error_occurred)
        return false;
    if (run.run_type == Run::RT_Aggregate)
        return run.aggregate_name == "median";
    return run.repetitions <= 1 && run.iterations > 0;
}

// The command line with every benchmark repeated (and reported as mean, median and spread) unless it names
// its own repetitions, the repetitions of all benchmarks run in a shuffled order (ours and the peer's taking
// turns, so that the machine's load falls on both) unless it says otherwise; argc and argv are set to it,
// and it lives for the program's length.
inline void RepeatByDefault(int& argc, char**& argv, int repetitions = 5)
{
    static std::vector<std::string> words;
    static std::vector<char*> pointers;
    words.assign(argv, argv + argc);
    auto named = [&](const char* flag) {
        for (const std::string& word : words)
            if (word.rfind(flag, 0) == 0)
                return true;
        return false;
    };
    if (!named("--benchmark_repetitions")) {
        words.push_back("--benchmark_repetitions=" + std::to_string(repetitions));
        words.push_back("--benchmark_report_aggregates_only=true");
    }
    if (!named("--benchmark_enable_random_interleaving"))
        words.push_back("--benchmark_enable_random_interleaving=true");
    pointers.clear();
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    argc = int(words.size());
    argv = pointers.data();
}

// Runs the benchmarks the command line names (every one unless it names some), repeated as RepeatByDefault
// makes them, into the reporter.
inline void RunRepeated(int& argc, char**& argv, benchmark::BenchmarkReporter& reporter)
{
    RepeatByDefault(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

// Prints the runs as the console reporter does and keeps counter / divisor of each run that has it (with
// several counters, the first of them the run has), by the run's full name and by its summary name.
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
                    // By the run's full name ("X_median" of an aggregate) and, for the run a summary takes,
                    // by its summary name.
                    values[run.benchmark_name()] = it->second.value / m_divisor;
                    if (SummaryTakes(run))
                        values[SummaryName(run)] = it->second.value / m_divisor;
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

// Prints the runs as the console reporter does and keeps the wall and CPU time of each run by its summary
// name, in the runs' time unit, and its counters.
class TimeSummary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (SummaryTakes(run)) {
                wall[SummaryName(run)] = run.GetAdjustedRealTime();
                cpu[SummaryName(run)] = run.GetAdjustedCPUTime();
                for (const auto& [name, counter] : run.counters)
                    counters[SummaryName(run)][name] = counter.value;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> wall, cpu;
    std::map<std::string, std::map<std::string, double>> counters;
};

} // namespace TovikBench
