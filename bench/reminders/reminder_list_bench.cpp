// A reminder list page of 500 cards reloaded after a change to one reminder:
//   page   invalidateAll until the changed card shows, through the page's
//          controller (the listing answered in-process);
//   keyed  the cards of the reloaded listing, the unchanged ones taken from
//          the shown rows, patched into the keyed model: one row changes and
//          a view reads that row again;
//   naive  every card row built again into a model that resets, and a view
//          reads every row again (what a list without keys makes it do).
// One run; on a loaded machine compare the ratio, not the times.

#include "core/providers/provider_container.h"
#include "core/time/clock.h"
#include "features/reminders/api/reminders_face.h"
#include "features/reminders/application/reminder_list_controller.h"
#include "support/bench_figures.h"
#include "support/bench_stats.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

using namespace orvane;
using namespace orvane::reminders;
using namespace orvane::bench;

namespace {

constexpr int kReminders = 500;

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    const auto until = Steady::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (Steady::now() > until)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The listing the page shows; the reload answers with it as it is then.
QList<ReminderItem> g_listing;

QCoro::Task<QList<ReminderItem>> answerListing(Ref)
{
    QList<ReminderItem> items = g_listing;
    co_return items;
}

QList<ReminderItem> listingOf(int count, Instant now)
{
    QList<ReminderItem> out;
    for (int i = 0; i < count; ++i) {
        ReminderItem r;
        r.id = QStringLiteral("rem_%1").arg(i);
        r.title = QStringLiteral("提醒 %1").arg(i);
        if (i % 3 == 0)
            r.notes = QStringLiteral("备注 %1").arg(i);
        r.priority = ReminderPriority(i % 4);
        r.flagged = i % 5 == 0;
        r.remindAt = now + std::chrono::minutes(30 * (i - 20));
        if (i % 7 == 0)
            r.snoozedUntil = *r.remindAt + std::chrono::minutes(15);
        r.repeatRule = ReminderRepeatRule(i % 5);
        if (i % 11 == 0) {
            r.sourceType = ReminderSourceType::chatMessage;
            r.sourceConversationId = QStringLiteral("conv");
            r.sourceMessageId = QStringLiteral("msg_%1").arg(i);
            r.sourceSnapshot = ReminderSourceSnapshot{};
        }
        out.append(r);
    }
    return out;
}

// A view's reading: the rows a change names.
struct Reader {
    QAbstractItemModel *model = nullptr;
    int read = 0;
    void rows(int first, int last)
    {
        const int role = Qt::UserRole + 1;
        for (int r = first; r <= last; ++r)
            read += model->data(model->index(r, 0), role).isValid();
    }
};

// The naive list: rows rebuilt and the model reset on every reload.
class ResetModel : public QAbstractListModel {
public:
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || role != Qt::UserRole + 1)
            return {};
        return QVariant::fromValue(m_rows[size_t(index.row())]);
    }
    void reset(std::vector<ReminderCardRow> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

private:
    std::vector<ReminderCardRow> m_rows;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    bench::Figures figures("reminder_list_bench");

    const Instant now = nowInstant();
    g_listing = listingOf(kReminders, now);
    ReminderListRoute route;
    route.title = QStringLiteral("全部");
    route.view = QStringLiteral("all");

    ProviderContainer container;
    registerReminderProviders(container.registry());
    reminderItemsProvider(route.query()).overrideIn(container, &answerListing);
    auto page = container.watch(reminderListPageProvider(route));
    ReminderListController *controller = container.notifier(reminderListPageProvider(route));
    if (!controller || !waitFor([&] { return controller->count() == kReminders; }, 5000)) {
        qWarning("the page did not load its %d reminders", kReminders);
        return 1;
    }
    Reader ourReader{controller->cards()};
    QObject::connect(controller->cards(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex &a, const QModelIndex &b) { ourReader.rows(a.row(), b.row()); });
    QObject::connect(controller->cards(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex &, int a, int b) { ourReader.rows(a, b); });
    const auto sync = container.read(reminderSyncProvider);

    KeyedListModel<ReminderCardRow> keyedModel(
        [](const ReminderCardRow &r) { return r.reminderId; },
        {{"row", [](const ReminderCardRow &r) { return QVariant::fromValue(r); }}});
    Reader keyedReader{&keyedModel};
    QObject::connect(&keyedModel, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex &a, const QModelIndex &b) { keyedReader.rows(a.row(), b.row()); });
    keyedModel.apply(reminderCardRows(g_listing, nowInstant(), {}, &keyedModel));
    ResetModel naiveModel;
    Reader naiveReader{&naiveModel};
    QObject::connect(&naiveModel, &QAbstractItemModel::modelReset,
                     [&] { naiveReader.rows(0, naiveModel.rowCount() - 1); });

    constexpr int kRounds = 200;
    std::vector<double> pageTimes, keyed, naive;
    for (int rep = 0; rep < kRounds; ++rep) {
        const int changed = (rep * 37) % kReminders;
        g_listing[changed].title = QStringLiteral("改过的提醒 %1").arg(rep);
        const QString changedId = g_listing[changed].id;
        const QString changedTitle = g_listing[changed].title;
        const auto *rowsOf = static_cast<KeyedListModel<ReminderCardRow> *>(controller->cards());
        auto t0 = Steady::now();
        sync->invalidateAll();
        // Until the reloaded listing reaches the card.
        if (!waitFor([&] { return rowsOf->rows()[size_t(rowsOf->indexOfKey(changedId))].title == changedTitle; },
                     5000)) {
            qWarning("the page did not reload");
            return 1;
        }
        pageTimes.push_back(us(Steady::now() - t0));

        const Instant at = nowInstant();
        t0 = Steady::now();
        keyedModel.apply(reminderCardRows(g_listing, at, {}, &keyedModel));
        keyed.push_back(us(Steady::now() - t0));

        t0 = Steady::now();
        naiveModel.reset(reminderCardRows(g_listing, at, {}));
        naive.push_back(us(Steady::now() - t0));
    }
    if (ourReader.read != kRounds || keyedReader.read != kRounds || naiveReader.read != kRounds * kReminders) {
        qWarning("rows read: %d page, %d keyed, %d naive", ourReader.read, keyedReader.read, naiveReader.read);
        return 2;
    }
    figures.lower("500 cards, one changed: the page after invalidateAll", p50(pageTimes), "us", 2000);
    figures.lower("500 cards, one changed: keyed patch", p50(keyed), "us");
    figures.lower("500 cards, one changed: every row rebuilt, reset (naive)", p50(naive), "us");
    figures.higher("reload: naive / keyed", p50(naive) / std::max(p50(keyed), 1e-3), "x", 1);
    figures.print();
    return 0;
}
