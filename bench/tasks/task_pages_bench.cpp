// What the task pages compute on every rebuild, each timed against a naive
// path in the same iteration that finds every row and every reference by a
// scan of the whole list (quadratic in the rows):
//   - the plaza's filter, active-urgent-first sort and sections over 5,000 rows
//     (target: under 3 ms per rebuild);
//   - the detail page's rows for a task of 300 items: blocked reasons, step
//     notes, the next item, the stations and section headers
//     (target: under 2 ms);
//   - one realtime confirmation applied to that task and the rows rebuilt
//     (target: under 4 ms).
// Each reports ours_ms, naive_ms and ratio (naive / ours).
#include "features/tasks/application/plaza/plaza_rules.h"
#include "features/tasks/application/task_detail_rules.h"
#include "features/tasks/domain/task_realtime_apply.h"
#include "support/bench_main.h"

#include <benchmark/benchmark.h>
#include <boost/json.hpp>
#include <chrono>
#include <vector>

using namespace orvane;
using namespace orvane::tasks;

namespace {

// ---- input -----------------------------------------------------------------

Instant at(int minutes)
{
    // Minutes on a fixed base, not the clock, so each run sees the same times.
    return Instant(std::chrono::minutes(29'000'000 + minutes));
}

QList<TaskListItem> plazaRows(int n)
{
    QList<TaskListItem> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        TaskListItem r;
        r.id = QStringLiteral("task-%1").arg(i);
        r.orvaneId = QStringLiteral("orv-1");
        r.orvaneName = QStringLiteral("晨星");
        r.title = QStringLiteral("季度复盘材料准备 %1").arg((i * 7919) % n);
        r.description = QStringLiteral("整理本季度的数据与结论，周五前完成。");
        // Nine is tested before three: row 18 is completed, 21 not started and 20 in progress.
        r.executionStatus = i % 9 == 0   ? ExecutionStatus::completed
                            : i % 3 == 0 ? ExecutionStatus::notStarted
                                         : ExecutionStatus::inProgress;
        r.priority = i % 11 == 0 ? TaskPriority::urgent : TaskPriority::normal;
        if (i % 37 == 0)
            r.lifecycleStatus = QStringLiteral("CANCELLED");
        // Rows 1 and 22 get 4729 and 4038, so the input is out of order. Below 100,000 rows no two
        // times are equal, which leaves one possible order for both paths. The product has to fit
        // an int, which holds up to n = 20,506.
        r.updatedAt = at((i * 104729) % 100000);
        r.counts = {1, i % 2, 3, i % 4, false};
        r.assignees = {{QStringLiteral("user-1"), QStringLiteral("成员 1"), QStringLiteral("fox")}};
        rows.append(r);
    }
    return rows;
}

// For n = 300, items 0 to 29 are preconditions, 30 to 298 actions and 299 the final confirmation.
// The id item-N must match index N, since the second loop below turns ids back into indices.
TaskSnapshot detailTask(int n)
{
    TaskSnapshot s;
    s.id = QStringLiteral("task-1");
    s.orvaneId = QStringLiteral("orv-1");
    s.title = QStringLiteral("新版官网上线");
    s.lifecycleStatus = QStringLiteral("PUBLISHED");
    s.executionStatus = ExecutionStatus::inProgress;
    s.taskVersion = 42;
    s.lastEventSequence = 900;
    s.capabilities.canConfirmAny = true;
    const int preconditions = n / 10;
    for (int i = 0; i < n; ++i) {
        TaskItemView item;
        item.id = QStringLiteral("item-%1").arg(i);
        item.kind = i == n - 1          ? ItemKind::finalConfirmation
                    : i < preconditions ? ItemKind::precondition
                                        : ItemKind::action;
        item.sortOrder = i;
        item.currentVersion = 1;
        item.content.title = QStringLiteral("条目 %1").arg(i);
        item.content.text = QStringLiteral("检查部署清单中的第 %1 项，并附上截图。").arg(i);
        item.canConfirm = true;
        // All preconditions are confirmed, and every third action in the first half: for n = 300
        // these are items 30, 33 and so on up to 147. From 150 on nothing is confirmed, which
        // leaves BM_RealtimeConfirmAndRebuild300 an open action to confirm.
        const bool confirmed = i < preconditions || (item.kind == ItemKind::action && i % 3 == 0 && i < n / 2);
        if (confirmed) {
            ConfirmationView c;
            c.id = QStringLiteral("conf-%1").arg(i);
            c.userId = QStringLiteral("user-%1").arg(i % 5);
            c.displayName = QStringLiteral("成员 %1").arg(i % 5);
            c.confirmedAt = at(i);
            c.eventSequence = i;
            item.activeConfirmations.append(c);
            item.confirmed = true;
        }
        // Actions in flows of four steps, each step on the one before.
        if (item.kind == ItemKind::action) {
            // Counted from the first action: with 30 preconditions, item 33 is step 3 and depends
            // on item-32, while item 34 is step 0 and starts a new flow.
            const int step = (i - preconditions) % 4;
            item.dependencyLevel = step;
            if (step > 0)
                item.dependsOn = {QStringLiteral("item-%1").arg(i - 1)};
        }
        s.items.append(item);
    }
    // Fills blockedBy with the part of dependsOn that isn't done yet. mid(5) cuts off the "item-"
    // prefix, so item-31 leads to index 31.
    for (int i = 0; i < n; ++i) {
        TaskItemView &item = s.items[i];
        for (const QString &dep : item.dependsOn)
            if (!s.items[dep.mid(5).toInt()].isDone())
                item.blockedBy.append(dep);
    }
    // Computed last, from the items with their confirmations and blockers in place.
    s.gates = TaskGates::computeFor(s.items);
    return s;
}

// Sequence and version are each one past the snapshot's, 901 and 43 for detailTask, so the event
// follows it directly. The index must be a valid position in s.items.
RealtimeTaskEvent confirmEvent(const TaskSnapshot &s, int index)
{
    RealtimeTaskEvent e;
    e.eventId = QStringLiteral("901");
    e.taskId = s.id;
    e.itemId = s.items[index].id;
    e.sequence = s.lastEventSequence + 1;
    e.taskVersion = s.taskVersion + 1;
    e.type = QStringLiteral("ITEM_CONFIRMED");
    e.occurredAt = at(5000);
    e.actorUserId = QStringLiteral("user-2");
    e.payload = {{"confirmationId", "conf-new"},
                 {"userId", "user-2"},
                 {"itemVersion", 2},
                 {"attachmentIds", boost::json::array{}}};
    e.actor = boost::json::object{{"id", "user-2"}, {"displayName", "成员 2"}};
    return e;
}

// ---- the plaza -------------------------------------------------------------

struct PlazaResult {
    qsizetype visible = 0;
    qsizetype sections = 0;
};

// plazaSections gets the rows already filtered and ordered, and both calls must name the same
// filter.
PlazaResult plazaOurs(const QList<TaskListItem> &rows)
{
    const QList<TaskListItem> visible = plazaVisibleItems(rows, PlazaStatusFilter::all, PlazaSort::recent);
    const QList<PlazaSection> sections = plazaSections(visible, PlazaStatusFilter::all);
    return {visible.size(), sections.size()};
}

// The same rows, sections and order, found the naive way: every next row by
// a scan of the ones not yet placed, every section by a scan of all rows.
PlazaResult plazaNaive(const QList<TaskListItem> &rows)
{
    QList<TaskListItem> kept;
    for (const TaskListItem &r : rows)
        if (plazaListKeeps(PlazaStatusFilter::all, r))
            kept.append(r);
    // A strict order: equal rows come out false both ways, so in the scan below a tie keeps the
    // row found first.
    const auto before = [](const TaskListItem &a, const TaskListItem &b) {
        if (a.isActiveUrgent() != b.isActiveUrgent())
            return a.isActiveUrgent();
        return a.updatedAt > b.updatedAt;
    };
    std::vector<bool> placed(std::size_t(kept.size()), false);
    QList<TaskListItem> ordered;
    // One row is placed per pass, so a pass still has an unplaced one to find and best can't stay
    // -1. With k kept rows the inner loop makes k * k checks, 16 million for 4,000.
    for (qsizetype n = 0; n < kept.size(); ++n) {
        qsizetype best = -1;
        for (qsizetype i = 0; i < kept.size(); ++i)
            if (!placed[std::size_t(i)] && (best < 0 || before(kept[i], kept[best])))
                best = i;
        placed[std::size_t(best)] = true;
        ordered.append(kept[best]);
    }
    qsizetype sections = 0;
    // The early returns keep a row in at most one section: an active urgent one is in section 0
    // and barred from 1 and 2. A completed row that isn't active urgent is in none, so the
    // sections may hold fewer rows than visible counts.
    const auto inSection = [](int s, const TaskListItem &r) {
        if (s == 0)
            return r.isActiveUrgent();
        if (r.isActiveUrgent() || r.isCancelled())
            return false;
        return r.executionStatus == (s == 1 ? ExecutionStatus::inProgress : ExecutionStatus::notStarted);
    };
    for (int s = 0; s < 3; ++s) {
        QList<TaskListItem> members;
        for (const TaskListItem &r : ordered)
            if (inSection(s, r))
                members.append(r);
        sections += members.isEmpty() ? 0 : 1;
    }
    return {ordered.size(), sections};
}

// ---- the detail page's rows ------------------------------------------------

struct DetailRow {
    // An empty string means no reason or no note; both paths fill it that way through value_or, so
    // the rows can be compared directly.
    QString blocked;
    QString note;
    bool isNext = false;
};

// The pointer refers into s.items and holds as long as that list is alive and unchanged; nullptr
// means the id isn't there.
const TaskItemView *scanFor(const TaskSnapshot &s, const QString &id)
{
    for (const TaskItemView &i : s.items)
        if (i.id == id)
            return &i;
    return nullptr;
}

// What the detail controller derives from a snapshot on every rebuild.
std::vector<DetailRow> detailOurs(const TaskSnapshot &s)
{
    std::vector<DetailRow> rows;
    rows.reserve(std::size_t(s.items.size()));
    // Asked once for the whole list, then compared with each row's id; an empty optional marks no
    // row.
    const auto next = detailpage::nextActionableItemId(s);
    for (const TaskItemView &item : s.items) {
        DetailRow r;
        r.blocked = detailpage::blockedReason(s, item).value_or(QString());
        r.note = detailpage::dependencyNote(s, item).value_or(QString());
        r.isNext = next && *next == item.id;
        rows.push_back(std::move(r));
    }
    // These values aren't part of the rows. DoNotOptimize keeps the compiler from dropping them,
    // so their cost stays in the measured time.
    benchmark::DoNotOptimize(detailpage::gateStations(s));
    benchmark::DoNotOptimize(detailpage::preconditionHeader(s));
    benchmark::DoNotOptimize(detailpage::actionHeader(s));
    benchmark::DoNotOptimize(detailpage::finalHeader(s));
    return rows;
}

// The same rows with every question asked of the whole list again: the next
// item found anew for each row, each blocker and predecessor by a scan.
std::vector<DetailRow> detailNaive(const TaskSnapshot &s)
{
    std::vector<DetailRow> rows;
    for (const TaskItemView &item : s.items) {
        DetailRow r;
        r.blocked = detailpage::blockedReason(s, item).value_or(QString());
        QStringList labels;
        for (const QString &id : item.dependsOn)
            if (const TaskItemView *before = scanFor(s, id))
                labels.append(detailpage::itemLabel(*before));
        for (const QString &id : item.blockedBy)
            benchmark::DoNotOptimize(scanFor(s, id));
        r.note = detailpage::dependencyNote(s, item).value_or(QString());
        // The first item in list order that isn't blocked and is either not done or awaiting my
        // cosign is the next one. Without the break a later candidate would overwrite isNext. If
        // none is found, the flag stays false.
        for (const TaskItemView &other : s.items)
            if (!detailpage::blockedReason(s, other) && (!other.isDone() || other.awaitingMyCosign())) {
                r.isNext = other.id == item.id;
                break;
            }
        rows.push_back(std::move(r));
    }
    benchmark::DoNotOptimize(detailpage::gateStations(s));
    benchmark::DoNotOptimize(detailpage::preconditionHeader(s));
    benchmark::DoNotOptimize(detailpage::actionHeader(s));
    benchmark::DoNotOptimize(detailpage::finalHeader(s));
    return rows;
}

// ---- timing ----------------------------------------------------------------

template <typename Ours, typename Naive> void ratio(benchmark::State &state, Ours ours, Naive naive)
{
    using clock = std::chrono::steady_clock;
    double oursTotal = 0;
    double naiveTotal = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        ours();
        const auto t1 = clock::now();
        naive();
        const auto t2 = clock::now();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        oursTotal += o;
        naiveTotal += std::chrono::duration<double>(t2 - t1).count();
        // Only ours is handed to the library, so its reported time and iteration count leave the
        // naive path out, though the run waits for both.
        state.SetIterationTime(o);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = oursTotal * 1e3 / n;
    state.counters["naive_ms"] = naiveTotal * 1e3 / n;
    state.counters["ratio"] = naiveTotal / oursTotal;
}

void BM_PlazaRebuild5000(benchmark::State &state)
{
    const QList<TaskListItem> rows = plazaRows(5000);
    const PlazaResult a = plazaOurs(rows);
    const PlazaResult b = plazaNaive(rows);
    // Three sections are required as well, because two paths that both left one empty would still
    // agree.
    if (a.visible != b.visible || a.sections != b.sections || a.sections != 3) {
        state.SkipWithError("the two paths disagree");
        return;
    }
    state.counters["rows"] = double(rows.size());
    state.counters["visible"] = double(a.visible);
    ratio(
        state, [&] { benchmark::DoNotOptimize(plazaOurs(rows)); }, [&] { benchmark::DoNotOptimize(plazaNaive(rows)); });
}
BENCHMARK(BM_PlazaRebuild5000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DetailRows300(benchmark::State &state)
{
    const TaskSnapshot s = detailTask(300);
    const auto a = detailOurs(s);
    const auto b = detailNaive(s);
    // Both vectors hold one row per item in list order, so their lengths match and equal indices
    // mean the same item.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].blocked != b[i].blocked || a[i].note != b[i].note || a[i].isNext != b[i].isNext) {
            state.SkipWithError("the two paths disagree");
            return;
        }
    ratio(
        state, [&] { benchmark::DoNotOptimize(detailOurs(s)); }, [&] { benchmark::DoNotOptimize(detailNaive(s)); });
}
BENCHMARK(BM_DetailRows300)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RealtimeConfirmAndRebuild300(benchmark::State &state)
{
    const TaskSnapshot s = detailTask(300);
    // An open action halfway down, the start of a flow.
    int index = 0;
    // For detailTask(300), item 150 is the first one tried: (150 - 30) % 4 = 0 makes it the start
    // of a flow with no dependency, and 150 < 150 is false, so it has no confirmation.
    for (int i = 150; i < 300; ++i)
        if (!s.items[i].isDone() && s.items[i].blockedBy.isEmpty() && s.items[i].kind == ItemKind::action) {
            index = i;
            break;
        }
    const RealtimeTaskEvent event = confirmEvent(s, index);
    // user-9 is neither the event's actor, user-2, nor one of the confirmers user-0 to user-4. The
    // timed lambdas dereference the result of this same call without a test, so the check has to
    // come first.
    const auto applied = applyTaskEventToSnapshot(QStringLiteral("user-9"), event, s);
    if (!applied || !applied->items[index].isDone()) {
        state.SkipWithError("the event was not applied");
        return;
    }
    ratio(
        state,
        [&] {
            // s is const, so each iteration applies the event to the same state. Applying is timed
            // on both sides and pulls the ratio towards 1: 1 ms for it with rows of 1 and 9 ms
            // gives 10 / 2 = 5, not 9.
            const auto next = applyTaskEventToSnapshot(QStringLiteral("user-9"), event, s);
            benchmark::DoNotOptimize(detailOurs(*next));
        },
        [&] {
            const auto next = applyTaskEventToSnapshot(QStringLiteral("user-9"), event, s);
            benchmark::DoNotOptimize(detailNaive(*next));
        });
}
BENCHMARK(BM_RealtimeConfirmAndRebuild300)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The limits are milliseconds on ours_ms; the ratio is reported but has no target here.
    return orvane::bench::runBenchmarks(
        argc, argv, "task_pages_bench",
        {.targets = {{"BM_PlazaRebuild5000", "ours_ms", 3, orvane::bench::Better::lower},
                     {"BM_DetailRows300", "ours_ms", 2, orvane::bench::Better::lower},
                     {"BM_RealtimeConfirmAndRebuild300", "ours_ms", 4, orvane::bench::Better::lower}}});
}
