#pragma once

// The figures a benchmark reports for the run's summary table: when the runner
// names a folder in ORVANE_BENCH_RESULTS, each binary writes
// <folder>/<binary>.figures.json as
//   {"bench": "...", "figures": [{"name", "value", "unit", "target", "better"}]}
// with better "lower" or "higher" and target null when the figure has none. A
// target of a lower-is-better figure is the most it may be, of a
// higher-is-better one the least.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace orvane::bench {

enum class Better { lower, higher };

// Whether a lower or a higher value of a google-benchmark counter is better,
// from its name: times, shares, growth and stalls lower; rates and ratios higher.
inline Better counterBetter(const std::string &name)
{
    for (const char *lowerIsBetter : {"_ms", "_us", "ms_", "us_", "MiB", "share", "stall", "gap", "notifies", "writes",
                                      "per_edge", "worst", "p99", "p50"})
        if (name.find(lowerIsBetter) != std::string::npos && name.find("_per_s") == std::string::npos &&
            name.find("ratio") == std::string::npos)
            return Better::lower;
    return Better::higher;
}

class Figures {
public:
    explicit Figures(std::string bench) : m_bench(std::move(bench)) {}
    ~Figures() { write(); }
    Figures(const Figures &) = delete;
    Figures &operator=(const Figures &) = delete;

    // A target of a lower-is-better figure is a most, of a higher-is-better one a least.
    void add(std::string name, double value, std::string unit, std::optional<double> target, Better better)
    {
        m_figures.push_back({std::move(name), value, std::move(unit), target, better});
    }
    void lower(std::string name, double value, std::string unit, std::optional<double> target = std::nullopt)
    {
        add(std::move(name), value, std::move(unit), target, Better::lower);
    }
    void higher(std::string name, double value, std::string unit, std::optional<double> target = std::nullopt)
    {
        add(std::move(name), value, std::move(unit), target, Better::higher);
    }

    // Whether a figure misses its target (never when it has none).
    static bool missed(double value, std::optional<double> target, Better better)
    {
        return target && (better == Better::lower ? value > *target : value < *target);
    }

    // Every figure with a target, next to it.
    void print() const
    {
        std::printf("\n%-60s %14s %16s\n", "figure", "value", "target");
        for (const Figure &x : m_figures) {
            if (!x.target)
                continue;
            std::printf("%-60s %10.4g %-3s %2s %-13.4g %s\n", x.name.c_str(), x.value, x.unit.c_str(),
                        x.better == Better::lower ? "<=" : ">=", *x.target,
                        missed(x.value, x.target, x.better) ? "MISSED" : "met");
        }
    }

private:
    struct Figure {
        std::string name;
        double value;
        std::string unit;
        std::optional<double> target;
        Better better;
    };

    static std::string quoted(const std::string &s)
    {
        std::string out = "\"";
        for (const char c : s) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        return out + '"';
    }

    void write() const
    {
        const char *folder = std::getenv("ORVANE_BENCH_RESULTS");
        if (!folder || !*folder)
            return;
        const std::string path = std::string(folder) + "/" + m_bench + ".figures.json";
        FILE *f = std::fopen(path.c_str(), "w");
        if (!f)
            return;
        std::fprintf(f, "{\"bench\": %s, \"figures\": [", quoted(m_bench).c_str());
        for (std::size_t i = 0; i < m_figures.size(); ++i) {
            const Figure &x = m_figures[i];
            std::fprintf(f, "%s\n  {\"name\": %s, \"value\": %.6g, \"unit\": %s, \"target\": ", i ? "," : "",
                         quoted(x.name).c_str(), x.value, quoted(x.unit).c_str());
            if (x.target)
                std::fprintf(f, "%.6g", *x.target);
            else
                std::fprintf(f, "null");
            std::fprintf(f, ", \"better\": \"%s\"}", x.better == Better::lower ? "lower" : "higher");
        }
        std::fprintf(f, "\n]}\n");
        std::fclose(f);
    }

    std::string m_bench;
    std::vector<Figure> m_figures;
};

} // namespace orvane::bench
