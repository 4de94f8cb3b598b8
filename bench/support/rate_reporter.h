#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace orvane::bench {

// The console reporter, remembering each benchmark's bytes per second so that
// main() can print ratios measured in the same run.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const auto it = run.counters.find("bytes_per_second");
            if (!run.error_occurred && it != run.counters.end())
                m_rates[run.benchmark_name()] = it->second.value;
        }
    }
    const std::map<std::string, double> &rates() const { return m_rates; }
    // The rate of the first benchmark whose name starts with prefix; 0 when none ran.
    double rateOf(const std::string &prefix) const
    {
        for (const auto &[name, rate] : m_rates)
            if (name.rfind(prefix, 0) == 0)
                return rate;
        return 0;
    }

private:
    std::map<std::string, double> m_rates;
};

} // namespace orvane::bench
