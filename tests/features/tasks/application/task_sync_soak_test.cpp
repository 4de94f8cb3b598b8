// Soak: with a fixed seed the service makes a few hundred random changes to
// 50 tasks while the websocket drops and comes back at random points; at the
// end every open task and the open list equal the service's state, no event
// was applied twice, and no open task loaded again: each reconnect resumes
// the feed from its cursor. ORVANE_SOAK_STEPS runs it longer (benchmarks).
#include "task_state_fixture.h"

#include <random>

namespace orvane::test {
namespace {

using TaskSyncSoakTest = TaskStateTest;

TEST_F(TaskSyncSoakTest, EverythingOpenEndsEqualToTheService)
{
    const int steps =
        qEnvironmentVariableIsSet("ORVANE_SOAK_STEPS") ? qEnvironmentVariableIntValue("ORVANE_SOAK_STEPS") : 300;
    std::mt19937 rng(20261227);
    QStringList ids{taskId};
    for (int i = 1; i < 50; ++i)
        ids << addTask(QString::number(i).toUtf8().constData());

    connectRealtime();
    auto sync = container.watch(realtimeSyncProvider);
    std::vector<TaskDetailController *> details;
    for (int i = 0; i < 5; ++i)
        details.push_back(openDetail(ids[i * 7]));
    TaskListController *list = openList({spaceId, TaskView::all});
    ASSERT_TRUE(waitUntil([&] {
        for (auto *d : details)
            if (!loaded(d))
                return false;
        return list->state().hasValue();
    }));

    std::map<QString, int> firstLoads;
    for (auto *d : details)
        firstLoads[d->currentSnapshot()->id] = taskGets(d->currentSnapshot()->id);

    // The sequence each open task shows never goes back.
    std::map<TaskDetailController *, qint64> shown;
    bool wentBack = false;
    for (auto *d : details)
        QObject::connect(d, &NotifierObject::changed, d, [&, d] {
            const auto s = d->currentSnapshot();
            if (!s)
                return;
            wentBack = wentBack || s->lastEventSequence < shown[d];
            shown[d] = std::max(shown[d], s->lastEventSequence);
        });

    TaskRepository owned(api);
    for (int step = 0; step < steps; ++step) {
        const QString id = ids[int(rng() % 50)];
        FakeTask &t = task(id);
        switch (rng() % 5) {
        case 0:
        case 1: { // confirm or revoke a precondition, as the member
            FakeItem &item = t.items[0];
            const auto mine = std::find_if(item.confirmations.begin(), item.confirmations.end(),
                                           [&](const FakeConfirmation &c) { return c.userId == member->id; });
            try {
                if (mine == item.confirmations.end())
                    runUntil(memberRepo->confirm(id, item.id, {}, item.version));
                else
                    runUntil(memberRepo->revoke(id, mine->id));
            } catch (const ApiException &) {
            }
            break;
        }
        case 2: { // rename, as the owner
            try {
                runUntil(owned.updateTask(
                    id, {t.taskVersion, QStringLiteral("改%1").arg(step), std::nullopt, std::nullopt}));
            } catch (const ApiException &) {
            }
            break;
        }
        case 3: { // an event that changes nothing
            service.store().recordEvent(t, QStringLiteral("ITEM_REMOVED"), member->id, QStringLiteral("nothing"));
            break;
        }
        case 4: { // the connection drops and comes back
            service.realtime().drop(service.realtime().latestOpenId());
            settle(20);
            clock.advance(2000);
            settle(20);
            break;
        }
        }
        if (step % 10 == 0)
            settle(10);
    }
    // Let everything settle: reconnects, reloads, debounced re-fetches.
    for (int i = 0; i < 5; ++i) {
        clock.advance(5000);
        settle(50);
    }
    ASSERT_TRUE(waitUntil([&] { return rt->status().phase == RealtimePhase::connected; }));
    clock.advance(3000);
    settle(200);

    for (auto *d : details) {
        const auto s = d->currentSnapshot();
        ASSERT_TRUE(s);
        const FakeTask &t = task(s->id);
        EXPECT_EQ(s->lastEventSequence, t.lastEventSequence) << s->id.toStdString();
        EXPECT_EQ(s->title, t.title) << s->id.toStdString();
        for (int i = 0; i < s->items.size(); ++i) {
            EXPECT_EQ(s->items[i].isDone(), t.items[i].done()) << s->id.toStdString() << " item " << i;
            QSet<QString> seen;
            for (const auto &c : s->items[i].activeConfirmations)
                EXPECT_TRUE(Q_LIKELY(!seen.contains(c.id)) && (seen.insert(c.id), true)) << "applied twice";
            EXPECT_EQ(s->items[i].activeConfirmations.size(), t.items[i].confirmations.size());
        }
    }
    EXPECT_FALSE(wentBack);
    for (const auto &[id, gets] : firstLoads)
        EXPECT_EQ(taskGets(id), gets) << "loaded again: " << id.toStdString();
    EXPECT_GT(service.realtime().connections().size(), 10) << "the connection dropped along the way";
    // Rows are patched in place (a re-fetch brings the service's order and the
    // item counts): each row's task fields equal its task on the service.
    const auto &rows = list->state().value().items;
    ASSERT_EQ(rows.size(), 20);
    QSet<QString> listed;
    for (const TaskListItem &row : rows) {
        EXPECT_FALSE(listed.contains(row.id)) << "listed twice";
        listed.insert(row.id);
        EXPECT_EQ(row.title, task(row.id).title) << row.id.toStdString();
    }
}

} // namespace
} // namespace orvane::test
