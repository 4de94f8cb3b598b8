// The flow model's graph helpers on the dependencies the edit page gets from
// the service, which may hold cycles: flowSteps, dependentsOf and
// inferFlowMode on 1,000 items with 5,000 edges (target: under 1 ms each),
// and the same graph shape at 1k, 10k and 100k edges (five edges per item)
// to show that the cost grows linearly with the edges: a BigO fit per
// helper, and the time per edge beside that of a bare pass that hashes every
// edge's name once (both grow as the stored sets outgrow the caches; a linear
// helper stays a steady multiple of the bare pass).
//
// Reference in the same run: the naive form of each helper, as it is easily
// written: the steps walked afresh from every item, the dependents found by
// scanning every item's set for each one reached, and the sequential check
// looking up each predecessor's position in the list. The *_ratio benchmarks
// time both sides in every iteration and report naive / ours as "ratio".
#include "features/tasks/api/flow_model.h"
#include "support/bench_main.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

using namespace orvane;

namespace {

constexpr int kEdgesPerItem = 5;

struct Group {
    QStringList ids;
    DependencyMap deps;
    int edges = 0;
};

QString itemId(int i)
{
    return QStringLiteral("item-%1").arg(i);
}

// `edges` edges over edges / 5 items; each item waits for earlier and later
// items alike, so the graph is full of cycles. A few sets name items that
// are not in the list (another group's, deleted ones).
const Group &cyclicGroup(int edges)
{
    static std::map<int, Group> groups;
    auto it = groups.find(edges);
    if (it != groups.end())
        return it->second;
    Group g;
    const int items = std::max(2, edges / kEdgesPerItem);
    std::mt19937 random(20260301u + unsigned(edges));
    std::uniform_int_distribution<int> pick(0, items - 1);
    for (int i = 0; i < items; ++i)
        g.ids.append(itemId(i));
    std::vector<IdSet> sets(static_cast<std::size_t>(items));
    int made = 0;
    int i = 0;
    while (made < edges) {
        const int d = (made % 97 == 0) ? -1 : pick(random);
        const QString dep = d < 0 ? QStringLiteral("gone-%1").arg(made) : itemId(d);
        if (d != i && sets[std::size_t(i)].insert(dep))
            ++made;
        i = (i + 1) % items;
    }
    for (int k = 0; k < items; ++k)
        g.deps.set(g.ids[k], sets[std::size_t(k)]);
    g.edges = edges;
    return groups.emplace(edges, std::move(g)).first->second;
}

// The input on which inferFlowMode reads the whole group: a sequential chain
// until the last item, which waits for the rest of the edges (back to the
// start, so cycles again) and makes the group custom.
const Group &chainGroup(int edges)
{
    static std::map<int, Group> groups;
    auto it = groups.find(edges);
    if (it != groups.end())
        return it->second;
    Group g;
    const int items = std::max(2, edges / kEdgesPerItem);
    for (int i = 0; i < items; ++i)
        g.ids.append(itemId(i));
    g.deps.set(g.ids[0], {});
    for (int i = 1; i + 1 < items; ++i)
        g.deps.set(g.ids[i], IdSet{g.ids[i - 1]});
    // Listed items first (cycles back to the start), then items of other groups.
    IdSet last{g.ids[items - 2]};
    for (int k = 0; last.size() < edges - (items - 2); ++k)
        last.insert(k < items - 1 ? g.ids[k] : QStringLiteral("gone-%1").arg(k));
    g.deps.set(g.ids[items - 1], last);
    g.edges = items - 2 + last.size();
    return groups.emplace(edges, std::move(g)).first->second;
}

// ---- the naive forms -------------------------------------------------------

// Every item's step walked afresh: nothing is shared between items.
QHash<QString, int> naiveFlowSteps(const QStringList &ids, const DependencyMap &deps)
{
    const QSet<QString> listed(ids.begin(), ids.end());
    QHash<QString, int> result;
    for (const QString &root : ids) {
        QHash<QString, int> memo;
        QSet<QString> onPath;
        struct Frame {
            QString id;
            int next;
            int best;
        };
        std::vector<Frame> stack{{root, 0, 1}};
        onPath.insert(root);
        while (!stack.empty()) {
            Frame &top = stack.back();
            const IdSet &set = deps.of(top.id);
            if (top.next < set.size()) {
                const QString d = set.toList()[top.next++];
                if (!listed.contains(d))
                    continue;
                if (const auto m = memo.constFind(d); m != memo.constEnd())
                    top.best = std::max(top.best, *m + 1);
                else if (onPath.contains(d))
                    top.best = std::max(top.best, 2);
                else {
                    onPath.insert(d);
                    stack.push_back({d, 0, 1});
                }
                continue;
            }
            const Frame done = top;
            stack.pop_back();
            onPath.remove(done.id);
            memo.insert(done.id, done.best);
            if (!stack.empty())
                stack.back().best = std::max(stack.back().best, done.best + 1);
        }
        result.insert(root, memo.value(root));
    }
    return result;
}

// For every item reached, every item's set is scanned for it.
IdSet naiveDependentsOf(const QString &id, const DependencyMap &deps)
{
    IdSet result;
    std::vector<QString> stack{id};
    while (!stack.empty()) {
        const QString current = stack.back();
        stack.pop_back();
        for (const QString &item : deps.ids()) {
            if (deps.of(item).contains(current) && result.insert(item))
                stack.push_back(item);
        }
    }
    return result;
}

// The predecessor's position looked up in the list for every item.
ItemFlowMode naiveInferFlowMode(const QStringList &ids, const DependencyMap &deps)
{
    bool allEmpty = true;
    for (const QString &id : ids)
        allEmpty = allEmpty && deps.of(id).isEmpty();
    if (allEmpty)
        return ItemFlowMode::parallel;
    if (ids.size() <= 1 || !deps.of(ids.first()).isEmpty())
        return ItemFlowMode::custom;
    for (int i = 1; i < ids.size(); ++i) {
        const IdSet &set = deps.of(ids[i]);
        if (set.size() != 1 || ids.indexOf(set.toList().first()) != i - 1)
            return ItemFlowMode::custom;
    }
    return ItemFlowMode::sequential;
}

// The least any helper must do: read every item's set and hash each name in
// it once. Its time per edge grows with the graph's footprint in memory (the
// stored sets outgrow the caches between 1k and 100k edges), so a helper that
// is linear keeps a steady multiple of it at every size.
std::size_t touchEveryEdge(const Group &g)
{
    std::size_t h = 0;
    for (const QString &id : g.ids) {
        for (const QString &d : g.deps.of(id))
            h ^= qHash(d);
    }
    return h;
}

// ---- benchmarks ------------------------------------------------------------

std::map<std::string, double> g_nsPerEdge;

// Our helper alone; the iteration time is per call.
template <typename Ours> void growth(benchmark::State &state, const char *name, const Group &g, Ours ours)
{
    using clock = std::chrono::steady_clock;
    const auto t0 = clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(ours(g));
    const double seconds = std::chrono::duration<double>(clock::now() - t0).count();
    g_nsPerEdge[std::string(name) + "/" + std::to_string(g.edges)] =
        seconds * 1e9 / (double(state.iterations()) * g.edges);
    state.SetComplexityN(g.edges);
    state.counters["items"] = double(g.ids.size());
    state.counters["edges"] = double(g.edges);
    // Seconds per edge (printed with its prefix: n for nanoseconds).
    state.counters["per_edge"] = benchmark::Counter(double(state.iterations()) * g.edges,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

std::map<std::string, double> g_ratios;

// Both sides timed in every iteration; the iteration time is ours. Where the
// naive form computes the same value, a disagreement stops the benchmark.
template <typename Ours, typename Naive>
void ratio(benchmark::State &state, const char *name, const Group &g, Ours ours, Naive naive, bool sameResult = true)
{
    if (sameResult && ours(g) != naive(g)) {
        state.SkipWithError("the naive form disagrees");
        return;
    }
    using clock = std::chrono::steady_clock;
    double oursTotal = 0;
    double naiveTotal = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        benchmark::DoNotOptimize(ours(g));
        const auto t1 = clock::now();
        benchmark::DoNotOptimize(naive(g));
        const auto t2 = clock::now();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        oursTotal += o;
        naiveTotal += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(o);
    }
    const double n = double(state.iterations());
    state.counters["edges"] = double(g.edges);
    state.counters["ours_ms_each"] = oursTotal * 1e3 / n;
    state.counters["naive_ms_each"] = naiveTotal * 1e3 / n;
    state.counters["ratio"] = naiveTotal / oursTotal;
    g_ratios[std::string(name) + "/" + std::to_string(g.edges)] = naiveTotal / oursTotal;
}

auto steps = [](const Group &g) { return flowSteps(g.ids, g.deps); };
auto naiveSteps = [](const Group &g) { return naiveFlowSteps(g.ids, g.deps); };
// The dependents of the first item: in these graphs nearly the whole group.
auto dependents = [](const Group &g) { return dependentsOf(g.ids.first(), g.deps); };
auto naiveDependents = [](const Group &g) { return naiveDependentsOf(g.ids.first(), g.deps); };
auto infer = [](const Group &g) { return inferFlowMode(g.ids, g.deps); };
auto naiveInfer = [](const Group &g) { return naiveInferFlowMode(g.ids, g.deps); };

void BM_FlowSteps(benchmark::State &state)
{
    growth(state, "flowSteps", cyclicGroup(int(state.range(0))), steps);
}
void BM_DependentsOf(benchmark::State &state)
{
    growth(state, "dependentsOf", cyclicGroup(int(state.range(0))), dependents);
}
void BM_InferFlowMode(benchmark::State &state)
{
    growth(state, "inferFlowMode", chainGroup(int(state.range(0))), infer);
}
void BM_TouchEveryEdge(benchmark::State &state)
{
    growth(state, "touch", cyclicGroup(int(state.range(0))), touchEveryEdge);
}

void BM_FlowStepsRatio(benchmark::State &state)
{
    // On a cycle the steps depend on the order items are visited in, and the
    // naive walk starts afresh from every item: its numbers differ there.
    ratio(state, "flowSteps", cyclicGroup(int(state.range(0))), steps, naiveSteps, false);
}
void BM_DependentsOfRatio(benchmark::State &state)
{
    ratio(state, "dependentsOf", cyclicGroup(int(state.range(0))), dependents, naiveDependents);
}
void BM_InferFlowModeRatio(benchmark::State &state)
{
    ratio(state, "inferFlowMode", chainGroup(int(state.range(0))), infer, naiveInfer);
}

} // namespace

// The growth series, and the naive forms' sizes (they grow with items × edges:
// measured up to 10k edges).
void growthSeries(benchmark::internal::Benchmark *b)
{
    b->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
}
void naiveSizes(benchmark::internal::Benchmark *b)
{
    b->Arg(1000)->Arg(5000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

// The headline size first, then the growth series.
BENCHMARK(BM_FlowSteps)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DependentsOf)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InferFlowMode)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlowSteps)->Apply(growthSeries);
BENCHMARK(BM_DependentsOf)->Apply(growthSeries);
BENCHMARK(BM_InferFlowMode)->Apply(growthSeries);
BENCHMARK(BM_TouchEveryEdge)->Apply(growthSeries);
BENCHMARK(BM_FlowStepsRatio)->Apply(naiveSizes)->Iterations(5);
BENCHMARK(BM_DependentsOfRatio)->Apply(naiveSizes)->Iterations(20);
BENCHMARK(BM_InferFlowModeRatio)->Apply(naiveSizes)->Iterations(200);

// What the runs show per edge, and the helpers at 1,000 items.
void printSummary(const orvane::bench::FigureReporter &, orvane::bench::Figures &)
{
    std::printf("naive / ours:");
    for (const auto &[name, r] : g_ratios)
        std::printf("  %s %.1fx", name.c_str(), r);
    std::printf("\n");
    for (const char *name : {"flowSteps", "dependentsOf"}) {
        std::printf("%s per edge, as a multiple of hashing every edge once:", name);
        for (int edges : {1000, 10000, 100000}) {
            const std::string size = std::to_string(edges);
            const double touch = g_nsPerEdge["touch/" + size];
            const double ours = g_nsPerEdge[std::string(name) + '/' + size];
            std::printf("  %dk %.1f ns (%.1fx)", edges / 1000, ours, touch > 0 ? ours / touch : 0.0);
        }
        std::printf("\n");
    }
    std::printf("at 1,000 items and 5,000 edges: flowSteps %.3f ms, dependentsOf %.3f ms, inferFlowMode %.3f ms "
                "(target: under 1 ms each)\n",
                g_nsPerEdge["flowSteps/5000"] * 5000 / 1e6, g_nsPerEdge["dependentsOf/5000"] * 5000 / 1e6,
                g_nsPerEdge["inferFlowMode/5000"] * 5000 / 1e6);
}

int main(int argc, char **argv)
{
    return orvane::bench::runBenchmarks(argc, argv, "flow_model_bench",
                                        {.targets = {{"BM_FlowSteps/5000", "", 1000, orvane::bench::Better::lower},
                                                     {"BM_DependentsOf/5000", "", 1000, orvane::bench::Better::lower},
                                                     {"BM_InferFlowMode/5000", "", 1000, orvane::bench::Better::lower},
                                                     {"BM_", "ratio", 1, orvane::bench::Better::higher}},
                                         .summary = printSummary});
}
