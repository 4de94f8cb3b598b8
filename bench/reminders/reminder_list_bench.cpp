// A reminder list page of 500 cards reloaded after a change to one reminder,
// against its obvious form in the same run:
//   ours   the page's controller follows the reloaded listing and patches its
//          keyed model: one row changes, and a view reads that row again;
//   naive  every card row is built again into a model that resets, and a view
//          reads every row again (what a list without keys makes it do).
// The listing is answered in-process, so both sides time the page's own work.
// One run; on a loaded machine compare the ratio, not the times.

#include "core/providers/provider_container.h"
#include "core/time/clock.h"
#include "features/reminders/api/reminders_face.h"
#include "features/reminders/application/reminder_list_controller.h"
#include "support/bench_figures.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

using namespace orvane;
using namespace orvane::reminders;
using Steady = std::chrono::steady_clock;

namespace {

constexpr int kReminders = 500;

double us(Steady::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

double p50(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

Instant nowInstant()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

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
    if (!controller || !waitFor([&] { return controller->count() == kReminders; }, 5000))
        return 1;
    Reader ourReader{controller->cards()};
    QObject::connect(controller->cards(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex &a, const QModelIndex &b) { ourReader.rows(a.row(), b.row()); });
    QObject::connect(controller->cards(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex &, int a, int b) { ourReader.rows(a, b); });
    const auto sync = container.read(reminderSyncProvider);

    ResetModel naiveModel;
    Reader naiveReader{&naiveModel};
    QObject::connect(&naiveModel, &QAbstractItemModel::modelReset,
                     [&] { naiveReader.rows(0, naiveModel.rowCount() - 1); });

    std::vector<double> ours, naive;
    for (int rep = 0; rep < 200; ++rep) {
        const int changed = (rep * 37) % kReminders;
        g_listing[changed].title = QStringLiteral("改过的提醒 %1").arg(rep);
        int listings = 0;
        const QMetaObject::Connection counted =
            QObject::connect(controller, &ReminderListController::listingChanged, [&] { ++listings; });
        auto t0 = Steady::now();
        sync->invalidateAll();
        // The reload's loading state, then its answer.
        if (!waitFor([&] { return listings >= 2; }, 5000))
            return 1;
        ours.push_back(us(Steady::now() - t0));
        QObject::disconnect(counted);

        t0 = Steady::now();
        const Instant at = nowInstant();
        std::vector<ReminderCardRow> rows;
        rows.reserve(size_t(g_listing.size()));
        int position = 0;
        for (const ReminderItem &item : g_listing)
            rows.push_back(ReminderCardRow::of(item, at, position++, false));
        naiveModel.reset(std::move(rows));
        naive.push_back(us(Steady::now() - t0));
    }
    if (ourReader.read != 200 || naiveReader.read != 200 * kReminders)
        return 2;
    figures.lower("500 cards, one changed: keyed patch", p50(ours), "us", 2000);
    figures.lower("500 cards, one changed: every row rebuilt, reset (naive)", p50(naive), "us");
    figures.higher("reload: naive / keyed", p50(naive) / std::max(p50(ours), 1e-3), "x", 1);
    figures.print();
    return 0;
}
