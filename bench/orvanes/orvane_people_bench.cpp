// The members page's filter per keystroke over 5,000 members, and the
// join-requests page's merge of a further page into 5,000 loaded rows, each
// against a naive path in the same run: re-sorting the whole list on every
// keystroke, and re-sorting plus a linear duplicate scan on every page. The
// *_ratio benchmarks time both sides in every iteration and report
// naive / ours as the "ratio" counter.

#include "features/orvanes/application/manage/orvane_manage_rules.h"
#include "support/bench_main.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace orvane;
using namespace orvane::orvanes;

namespace {

QList<OrvaneMember> makeMembers(int n)
{
    const Instant start = Instant(std::chrono::seconds(1'700'000'000));
    const OrvaneRole roles[] = {OrvaneRole::member, OrvaneRole::member, OrvaneRole::member, OrvaneRole::admin,
                                OrvaneRole::bot};
    QList<OrvaneMember> members;
    members.reserve(n);
    for (int i = 0; i < n; ++i) {
        OrvaneMember m;
        m.userId = QStringLiteral("user-%1").arg(i);
        m.displayName = QStringLiteral("成员%1 Member%2").arg(i).arg((i * 7919) % n);
        m.role = i == 0 ? OrvaneRole::owner : roles[i % 5];
        m.joinedAt = start + std::chrono::seconds((i * 104729) % n);
        members.append(m);
    }
    return members;
}

QList<JoinRequest> makeRequests(int from, int n)
{
    const Instant start = Instant(std::chrono::seconds(1'700'000'000));
    QList<JoinRequest> items;
    items.reserve(n);
    for (int i = from; i < from + n; ++i) {
        JoinRequest r;
        r.id = QStringLiteral("jr-%1").arg(i);
        r.displayName = QStringLiteral("申请人%1").arg(i);
        r.requestedAt = start - std::chrono::seconds(i);
        items.append(r);
    }
    return items;
}

// A person typing "member12" one key at a time, then clearing it.
const QStringList keystrokes{"m",       "me",       "mem",     "memb",   "membe", "member",
                             "member1", "member12", "member1", "member", ""};

void naiveFilter(const QList<OrvaneMember> &members, const QString &search)
{
    benchmark::DoNotOptimize(shownMembers(members, MemberFilter::all, search));
}

void BM_MemberFilterRatio(benchmark::State &state)
{
    const QList<OrvaneMember> members = makeMembers(5000);
    const QList<OrvaneMember> sorted = sortedMembers(members); // once, when the detail arrives
    double oursTotal = 0, naiveTotal = 0;
    for (auto _ : state) {
        double iteration = 0;
        for (const QString &key : keystrokes) {
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(filterSortedMembers(sorted, MemberFilter::all, key));
            const auto t1 = std::chrono::steady_clock::now();
            naiveFilter(members, key);
            const auto t2 = std::chrono::steady_clock::now();
            iteration += std::chrono::duration<double>(t1 - t0).count();
            naiveTotal += std::chrono::duration<double>(t2 - t1).count();
        }
        oursTotal += iteration;
        state.SetIterationTime(iteration);
    }
    const double strokes = double(state.iterations()) * double(keystrokes.size());
    state.counters["ours_ms_per_key"] = oursTotal / strokes * 1000.0;
    state.counters["naive_ms_per_key"] = naiveTotal / strokes * 1000.0;
    state.counters["ratio"] = naiveTotal / oursTotal;
}

// The naive merge: append, re-sort everything by request time, drop repeats
// by scanning what is kept.
void naiveMerge(QList<JoinRequest> &loaded, const QList<JoinRequest> &page)
{
    QList<JoinRequest> all = loaded + page;
    std::stable_sort(all.begin(), all.end(),
                     [](const JoinRequest &a, const JoinRequest &b) { return a.requestedAt > b.requestedAt; });
    QList<JoinRequest> kept;
    for (const JoinRequest &r : all) {
        if (std::none_of(kept.begin(), kept.end(), [&](const JoinRequest &k) { return k.id == r.id; }))
            kept.append(r);
    }
    loaded = kept;
}

void BM_JoinRequestMergeRatio(benchmark::State &state)
{
    const QList<JoinRequest> loaded = makeRequests(0, 5000);
    // The next page overlaps the loaded rows by 10 (requests decided meanwhile shift the pages).
    const QList<JoinRequest> page = makeRequests(4990, 50);
    double oursTotal = 0, naiveTotal = 0;
    for (auto _ : state) {
        QList<JoinRequest> ours = loaded;
        QList<JoinRequest> naive = loaded;
        const auto t0 = std::chrono::steady_clock::now();
        mergeJoinRequestPage(ours, page);
        const auto t1 = std::chrono::steady_clock::now();
        naiveMerge(naive, page);
        const auto t2 = std::chrono::steady_clock::now();
        if (ours.size() != naive.size())
            state.SkipWithError("the merges disagree");
        oursTotal += std::chrono::duration<double>(t1 - t0).count();
        naiveTotal += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["ratio"] = naiveTotal / oursTotal;
}

} // namespace

BENCHMARK(BM_MemberFilterRatio)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinRequestMergeRatio)->UseManualTime()->Unit(benchmark::kMicrosecond);
int main(int argc, char **argv)
{
    return orvane::bench::runBenchmarks(argc, argv, "orvane_people_bench",
                                        {.targets = {{"BM_", "ratio", 1, orvane::bench::Better::higher}}});
}
