// The realtime task sync measured against naive forms in the same run:
//   apply    applyTaskEventToSnapshot on a 1,000-item task with 20 dependencies
//            per item (confirm, revoke, modify, reorder), p50 per event,
//            against an applier that first copies the whole snapshot deeply
//            (one pass each over the same events);
//            the same at 10,000 items, whose cost per event grows at most
//            linearly (at most 12x the 1,000-item one);
//   replay   10,000 events over 50 tasks, total;
//   merge    a 30-event timeline page into 10,000 held events, against
//            concatenating and sorting everything;
//   patch    a 5,000-row list patched by one event (the list controller's
//            work without the model: find the row by key, apply the event),
//            as a share of a core at 100 events/s, against rebuilding every
//            row; and the list model's patch of that event by key against
//            handing it the whole list (copy and diff).
// One run; prints a table with each figure's target and writes the figures
// for the summary (support/bench_figures.h). Figures are for the build type it
// is compiled in; on a loaded machine compare the ratios, not the times.

#include "core/providers/list_model.h"
#include "features/tasks/domain/task_realtime_apply.h"
#include "features/tasks/domain/timeline_merge.h"
#include "support/bench_figures.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

using namespace orvane;
using Clock = std::chrono::steady_clock;

namespace {

QString fresh(const QString &s)
{
    return QString(s.constData(), s.size()); // a copy of its own, not shared
}

QStringList fresh(const QStringList &l)
{
    QStringList out;
    out.reserve(l.size());
    for (const QString &s : l)
        out.append(fresh(s));
    return out;
}

// What a copy-everything applier does before it applies anything.
TaskSnapshot deepCopy(const TaskSnapshot &s)
{
    TaskSnapshot t = s;
    t.items.clear();
    t.items.reserve(s.items.size());
    for (const TaskItemView &i : s.items) {
        TaskItemView c = i;
        c.id = fresh(i.id);
        c.content.text = fresh(i.content.text);
        c.dependsOn = fresh(i.dependsOn);
        c.blockedBy = fresh(i.blockedBy);
        c.activeConfirmations.clear();
        for (const ConfirmationView &v : i.activeConfirmations) {
            ConfirmationView w = v;
            w.id = fresh(v.id);
            w.userId = fresh(v.userId);
            c.activeConfirmations.append(w);
        }
        t.items.append(c);
    }
    return t;
}

TaskSnapshot bigTask(int items, int deps)
{
    TaskSnapshot s;
    s.id = QStringLiteral("t1");
    s.lifecycleStatus = QStringLiteral("PUBLISHED");
    for (int i = 0; i < items; ++i) {
        TaskItemView item;
        item.id = QStringLiteral("item-%1").arg(i);
        item.kind = i == items - 1 ? ItemKind::finalConfirmation : ItemKind::action;
        item.sortOrder = i;
        item.currentVersion = 1;
        item.content.text = QStringLiteral("条目内容 %1").arg(i);
        item.canConfirm = true;
        for (int d = 1; d <= deps && i - d >= 0; ++d)
            item.dependsOn.append(QStringLiteral("item-%1").arg(i - d));
        item.blockedBy = item.dependsOn;
        s.items.append(item);
    }
    return s;
}

RealtimeTaskEvent event(qint64 seq, const QString &type, std::optional<QString> itemId, boost::json::object payload)
{
    RealtimeTaskEvent e;
    e.taskId = QStringLiteral("t1");
    e.sequence = seq;
    e.taskVersion = seq;
    e.type = type;
    e.itemId = std::move(itemId);
    e.payload = std::move(payload);
    return e;
}

// confirm, revoke, modify, reorder in turn, over items chosen at random.
std::vector<RealtimeTaskEvent> mixedEvents(int count, int items, std::mt19937 &rng, qint64 firstSeq = 1)
{
    std::vector<RealtimeTaskEvent> out;
    std::vector<QString> confirmed(static_cast<size_t>(items));
    for (int n = 0; n < count; ++n) {
        const qint64 seq = firstSeq + n;
        const int i = int(rng() % uint32_t(items));
        const QString id = QStringLiteral("item-%1").arg(i);
        switch (n % 4) {
        case 0: {
            const QString c = QStringLiteral("c%1").arg(seq);
            confirmed[size_t(i)] = c;
            out.push_back(event(seq, QStringLiteral("ITEM_CONFIRMED"), id,
                                {{"confirmationId", c.toStdString()}, {"itemVersion", 2}}));
            break;
        }
        case 1: {
            const QString c = confirmed[size_t(i)].isEmpty() ? QStringLiteral("none") : confirmed[size_t(i)];
            out.push_back(
                event(seq, QStringLiteral("ITEM_CONFIRMATION_REVOKED"), id, {{"confirmationId", c.toStdString()}}));
            break;
        }
        case 2:
            out.push_back(event(seq, QStringLiteral("ITEM_MODIFIED"), id,
                                {{"toVersion", 3}, {"item", {{"content", {{"text", "改过"}}}}}}));
            break;
        case 3: {
            boost::json::array order;
            for (int k = 0; k < 5; ++k)
                order.push_back(
                    boost::json::string(QStringLiteral("item-%1").arg(rng() % uint32_t(items)).toStdString()));
            out.push_back(event(seq, QStringLiteral("ITEM_REORDERED"), std::nullopt, {{"itemIds", order}}));
            break;
        }
        }
    }
    return out;
}

double us(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

double p50(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::mt19937 rng(7);

    // --profile-apply: only our applier over the 1,000-item events, for a
    // profiler (valgrind --tool=callgrind --toggle-collect='*applyTaskEventToSnapshot*').
    if (QCoreApplication::arguments().contains(QStringLiteral("--profile-apply"))) {
        TaskSnapshot a = bigTask(1000, 20);
        for (const auto &e : mixedEvents(400, 1000, rng))
            if (auto r = applyTaskEventToSnapshot(std::nullopt, e, a))
                a = std::move(*r);
        return 0;
    }

    // ---- apply ----
    // p50 per event of ours and of the deep-copying applier over the same
    // `count` events, one pass each (taking turns event by event would charge
    // ours with the allocator's clean-up of the naive pass's garbage: freeing a
    // deep copy leaves tens of thousands of small blocks that the next large
    // allocation consolidates).
    auto applyCase = [&](int items, int count) {
        const TaskSnapshot base = bigTask(items, 20);
        const auto events = mixedEvents(count, items, rng);
        auto pass = [&](bool naive) {
            std::vector<double> times;
            TaskSnapshot s = base;
            for (const auto &e : events) {
                const auto t0 = Clock::now();
                auto r = naive ? applyTaskEventToSnapshot(std::nullopt, e, deepCopy(s))
                               : applyTaskEventToSnapshot(std::nullopt, e, s);
                times.push_back(us(Clock::now() - t0));
                if (r)
                    s = std::move(*r);
            }
            return p50(times);
        };
        const double ours = pass(false);
        return std::pair{ours, pass(true)};
    };
    const auto [applyOurs, applyNaive] = applyCase(1000, 400);
    const auto [apply10kOurs, apply10kNaive] = applyCase(10000, 100);

    // ---- replay ----
    std::vector<TaskSnapshot> tasks(50, bigTask(20, 3));
    std::vector<std::vector<RealtimeTaskEvent>> streams;
    for (int t = 0; t < 50; ++t)
        streams.push_back(mixedEvents(200, 20, rng));
    const auto r0 = Clock::now();
    for (int n = 0; n < 200; ++n)
        for (int t = 0; t < 50; ++t)
            if (auto r = applyTaskEventToSnapshot(std::nullopt, streams[size_t(t)][size_t(n)], tasks[size_t(t)]))
                tasks[size_t(t)] = std::move(*r);
    const double replayMs = us(Clock::now() - r0) / 1000;
    std::vector<TaskSnapshot> naiveTasks(50, bigTask(20, 3));
    const auto r1 = Clock::now();
    for (int n = 0; n < 200; ++n)
        for (int t = 0; t < 50; ++t)
            if (auto r = applyTaskEventToSnapshot(std::nullopt, streams[size_t(t)][size_t(n)],
                                                  deepCopy(naiveTasks[size_t(t)])))
                naiveTasks[size_t(t)] = std::move(*r);
    const double replayNaiveMs = us(Clock::now() - r1) / 1000;

    // ---- merge ----
    QList<TimelineEvent> held;
    for (qint64 s = 10000; s >= 1; --s) {
        TimelineEvent e;
        e.sequence = s;
        e.type = QStringLiteral("TASK_UPDATED");
        held.append(e);
    }
    QList<TimelineEvent> page;
    for (qint64 s = 10030; s > 10000; --s) {
        TimelineEvent e;
        e.sequence = s;
        page.append(e);
    }
    std::vector<double> mergeOurs, mergeNaive;
    for (int k = 0; k < 50; ++k) {
        const auto t0 = Clock::now();
        const auto m = mergeTimeline(held, page, true);
        const auto t1 = Clock::now();
        QList<TimelineEvent> all = page + held;
        std::stable_sort(all.begin(), all.end(),
                         [](const TimelineEvent &x, const TimelineEvent &y) { return x.sequence > y.sequence; });
        all.erase(std::unique(all.begin(), all.end(),
                              [](const TimelineEvent &x, const TimelineEvent &y) { return x.sequence == y.sequence; }),
                  all.end());
        const auto t2 = Clock::now();
        if (m.size() != all.size())
            return 1;
        mergeOurs.push_back(us(t1 - t0));
        mergeNaive.push_back(us(t2 - t1));
    }

    // ---- patch ----
    QList<TaskListItem> rows;
    for (int i = 0; i < 5000; ++i) {
        TaskListItem r;
        r.id = QStringLiteral("task-%1").arg(i);
        r.title = QStringLiteral("任务 %1").arg(i);
        rows.append(r);
    }
    KeyedListModel<TaskListItem> model(
        [](const TaskListItem &r) { return r.id; },
        {{"title", [](const TaskListItem &r) { return QVariant(r.title); }},
         {"description", [](const TaskListItem &r) { return QVariant(r.description); }}});
    model.apply(std::vector<TaskListItem>(rows.begin(), rows.end()));
    KeyedListModel<TaskListItem> byKey(
        [](const TaskListItem &r) { return r.id; },
        {{"title", [](const TaskListItem &r) { return QVariant(r.title); }},
         {"description", [](const TaskListItem &r) { return QVariant(r.description); }}});
    byKey.apply(std::vector<TaskListItem>(rows.begin(), rows.end()));
    std::vector<double> patchOurs, patchNaive, patchModel, patchByKey;
    for (int k = 0; k < 200; ++k) {
        const QString id = QStringLiteral("task-%1").arg(rng() % 5000);
        auto e = event(k + 1, QStringLiteral("TASK_UPDATED"), std::nullopt, {{"title", "新的标题"}});
        e.taskId = id;
        const auto t0 = Clock::now();
        // The row found by its key in the model the controller holds, patched.
        std::optional<TaskListItem> patched;
        if (const int at = byKey.indexOfKey(id); at >= 0)
            patched = applyTaskEventToListItem(byKey.rows()[size_t(at)], e);
        const auto t1 = Clock::now();
        // What the whole-list path hands the model: every row, the one replaced.
        QList<TaskListItem> next = rows;
        for (qsizetype i = 0; i < next.size(); ++i)
            if (next.at(i).id == id) {
                if (patched)
                    next[i] = *patched;
                break;
            }
        const auto t2 = Clock::now();
        QList<TaskListItem> rebuilt;
        rebuilt.reserve(rows.size());
        for (const TaskListItem &r : rows) {
            TaskListItem c = r;
            c.id = fresh(r.id);
            c.title = fresh(r.title);
            if (r.id == id)
                if (auto row = applyTaskEventToListItem(c, e))
                    c = *row;
            rebuilt.append(c);
        }
        const auto t3 = Clock::now();
        model.apply(std::vector<TaskListItem>(next.begin(), next.end()));
        const auto t4 = Clock::now();
        if (patched)
            byKey.replace(*patched);
        const auto t5 = Clock::now();
        rows = next;
        patchModel.push_back(us(t4 - t3) + us(t2 - t1));
        patchByKey.push_back(us(t5 - t4));
        patchOurs.push_back(us(t1 - t0));
        patchNaive.push_back(us(t3 - t2));
    }
    const double shareOurs = p50(patchOurs) * 100 / 1e6 * 100;
    const double shareNaive = p50(patchNaive) * 100 / 1e6 * 100;

    const double shareModel = p50(patchModel) * 100 / 1e6 * 100;
    const double shareByKey = p50(patchByKey) * 100 / 1e6 * 100;
    const double growth = apply10kOurs / applyOurs;

    std::printf("One run; the machine may be loaded (times move with load, ratios much less).\n");
    std::printf("%-36s %13s %13s %8s  %s\n", "case", "ours", "naive", "ratio", "target");
    std::printf("%-36s %10.1f us %10.1f us %7.1fx  under 100 us\n", "apply 1000x20 deps, p50/event", applyOurs,
                applyNaive, applyNaive / applyOurs);
    std::printf("%-36s %10.1f us %10.1f us %7.1fx  at most 12x the 1000-item case (%.1fx)\n",
                "apply 10000x20 deps, p50/event", apply10kOurs, apply10kNaive, apply10kNaive / apply10kOurs, growth);
    std::printf("%-36s %10.1f ms %10.1f ms %7.1fx  ahead of naive\n", "replay 10000 events / 50 tasks", replayMs,
                replayNaiveMs, replayNaiveMs / replayMs);
    std::printf("%-36s %10.1f us %10.1f us %7.1fx  ahead of naive\n", "merge 30 into 10000, p50", p50(mergeOurs),
                p50(mergeNaive), p50(mergeNaive) / p50(mergeOurs));
    std::printf("%-36s %11.3f %% %11.3f %% %7.1fx  under 1 %% of a core\n", "patch 5000 rows @100/s, core share",
                shareOurs, shareNaive, shareNaive / shareOurs);
    std::printf("%-36s %11.3f %% %11.3f %% %7.1fx  under 1 %% of a core (naive: whole-list apply)\n",
                "model patch by key 5000 rows @100/s", shareByKey, shareModel, shareModel / shareByKey);

    bench::Figures figures("sync_bench");
    figures.lower("apply 1000x20 p50/event", applyOurs, "us", 100);
    figures.higher("apply 1000x20 vs naive", applyNaive / applyOurs, "x");
    figures.lower("apply 10000x20 p50/event", apply10kOurs, "us");
    figures.lower("apply growth 10000/1000", growth, "x", 12);
    figures.higher("replay vs naive", replayNaiveMs / replayMs, "x", 1);
    figures.higher("merge vs naive", p50(mergeNaive) / p50(mergeOurs), "x", 1);
    figures.lower("patch rows 5000 @100/s", shareOurs, "% core", 1);
    figures.lower("model patch by key 5000 @100/s", shareByKey, "% core", 1);
    figures.lower("model whole-list apply 5000 @100/s", shareModel, "% core");
    figures.print();
    return 0;
}
