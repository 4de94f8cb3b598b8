#pragma once

// The figures a benchmark reports for the run's summary table: when the runner
// names a folder in ORVANE_BENCH_RESULTS, each binary writes
// <folder>/<binary>.figures.json as
//   {"bench": "...", "figures": [{"name", "value", "unit", "target", "better"}]}
// with better "lower" or "higher" and target null when the figure has none.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace orvane::bench {

class Figures {
public:
    explicit Figures(std::string bench) : m_bench(std::move(bench)) {}
    ~Figures() { write(); }
    Figures(const Figures &) = delete;
    Figures &operator=(const Figures &) = delete;

    void lower(std::string name, double value, std::string unit, std::optional<double> target = std::nullopt)
    {
        m_figures.push_back({std::move(name), value, std::move(unit), target, "lower"});
    }
    void higher(std::string name, double value, std::string unit, std::optional<double> target = std::nullopt)
    {
        m_figures.push_back({std::move(name), value, std::move(unit), target, "higher"});
    }

private:
    struct Figure {
        std::string name;
        double value;
        std::string unit;
        std::optional<double> target;
        const char *better;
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
            std::fprintf(f, ", \"better\": \"%s\"}", x.better);
        }
        std::fprintf(f, "\n]}\n");
        std::fclose(f);
    }

    std::string m_bench;
    std::vector<Figure> m_figures;
};

} // namespace orvane::bench
