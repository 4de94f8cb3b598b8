#pragma once

// The one main() body of the google-benchmark binaries: runs the benchmarks
// named on the command line with the console reporter, keeps every run's time
// and counters as figures, adds the figures a benchmark computes from its runs
// (ratios measured in the same run), prints each figure next to its target and
// writes them for the summary table (bench_figures.h).
//
//   int main(int argc, char **argv)
//   {
//       QCoreApplication app(argc, argv);            // when the benchmark needs one
//       return orvane::bench::runBenchmarks(argc, argv, "json_bench",
//           {.targets = {{"BM_ReadRatio", "ratio", 4, Better::higher}}});
//   }
//
// A run's real time is the figure "<run name>" in the run's time unit; a
// counter is "<run name>:<counter>" (and its CPU time "<run name>:cpu_time",
// when a target asks for it). A target applies to every run whose name starts with
// its run prefix.

#include "support/bench_figures.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orvane::bench {

struct Target {
    std::string run;     // a run name or the beginning of one
    std::string counter; // empty: the run's real time; "cpu_time": its CPU time
    double value = 0;
    Better better = Better::lower;
};

// The console reporter, keeping each run's time and counters.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    struct Kept {
        std::string name;
        double time = 0;
        double cpu = 0; // the CPU time, in the same unit
        std::string unit;
        std::map<std::string, double> counters;
    };

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            Kept kept{run.benchmark_name(),
                      run.GetAdjustedRealTime(),
                      run.GetAdjustedCPUTime(),
                      benchmark::GetTimeUnitString(run.time_unit),
                      {}};
            for (const auto &[name, counter] : run.counters)
                kept.counters[name] = counter.value;
            m_runs.push_back(std::move(kept));
        }
    }

    const std::vector<Kept> &runs() const { return m_runs; }

    // The first run whose name starts with prefix; null when none ran.
    const Kept *find(const std::string &prefix) const
    {
        for (const Kept &k : m_runs)
            if (k.name.rfind(prefix, 0) == 0)
                return &k;
        return nullptr;
    }
    // A counter of that run; 0 when it did not run or has no such counter.
    double counter(const std::string &prefix, const std::string &name) const
    {
        const Kept *k = find(prefix);
        if (!k)
            return 0;
        const auto it = k->counters.find(name);
        return it == k->counters.end() ? 0 : it->second;
    }
    // The bytes per second of that run (0 when none ran).
    double rateOf(const std::string &prefix) const { return counter(prefix, "bytes_per_second"); }
    // Its time in its own unit (0 when none ran).
    double timeOf(const std::string &prefix) const
    {
        const Kept *k = find(prefix);
        return k ? k->time : 0;
    }

private:
    std::vector<Kept> m_runs;
};

struct Options {
    std::vector<Target> targets;
    // Figures computed from the runs, added after them.
    std::function<void(const FigureReporter &, Figures &)> summary;
};

namespace detail {

inline const Target *targetFor(const std::vector<Target> &targets, const std::string &run, const std::string &counter)
{
    for (const Target &t : targets)
        if (t.counter == counter && run.rfind(t.run, 0) == 0)
            return &t;
    return nullptr;
}

} // namespace detail

inline int runBenchmarks(int argc, char **argv, const std::string &bench, const Options &options = {})
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    {
        Figures figures(bench);
        std::map<std::string, int> seen;
        for (const FigureReporter::Kept &run : reporter.runs()) {
            // A run registered twice (alternating arguments) is numbered.
            const int n = ++seen[run.name];
            const std::string name = n == 1 ? run.name : run.name + " #" + std::to_string(n);
            const Target *t = detail::targetFor(options.targets, run.name, {});
            figures.add(name, run.time, run.unit, t ? std::optional(t->value) : std::nullopt,
                        t ? t->better : Better::lower);
            if (const Target *c = detail::targetFor(options.targets, run.name, "cpu_time"))
                figures.add(name + ":cpu_time", run.cpu, run.unit, c->value, c->better);
            for (const auto &[counter, value] : run.counters) {
                const Target *c = detail::targetFor(options.targets, run.name, counter);
                figures.add(name + ":" + counter, value, "", c ? std::optional(c->value) : std::nullopt,
                            c ? c->better : counterBetter(counter));
            }
        }
        if (options.summary)
            options.summary(reporter, figures);
        figures.print();
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace orvane::bench
