// The notification list's hot paths, each against its obvious form where
// there is one, in the same run:
//   parse     a page of 30 notifications from its JSON text;
//   describe  10,000 notifications of every type (title, body, banner title,
//             label), against the labels decoded from the table on every call;
//   load-more a further page of 30 into 10,000 held: the list as the center
//             keeps it (pages shared, ids indexed) and its rows patched, against
//             a copied list, a scan of it for each new id and the rows rebuilt;
//   dedup     the repeats check alone, indexed against the naive O(n·m) scan;
//   group     the day groups of 10,000, against rows built whole with their
//             texts and a time-zone conversion per item;
//   burst     10,000 realtime events in one second through the list's debounce:
//             the event-loop time they take and the refreshes they start,
//             against a new timer per event;
//   chat      a realtime chat message parsed and put through the banner's filters.
// One run; figures are for the build type it is compiled in; on a loaded
// machine compare the ratios, not the times.

#include "core/json/json_body.h"
#include "core/json/json_readers.h"
#include "core/realtime/realtime_events.h"
#include "core/time/clock.h"
#include "features/chat/application/conversations_controller.h"
#include "features/notifications/application/notification_items.h"
#include "features/notifications/application/notification_rows.h"
#include "features/notifications/application/notifications_controller.h"
#include "features/notifications/application/refresh_debounce.h"
#include "features/notifications/domain/app_notification.h"
#include "features/notifications/domain/notification_rules.h"
#include "features/notifications/domain/notification_texts.h"
#include "support/bench_figures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <cstring>

using namespace orvane;
using namespace orvane::notifications;
using SteadyClock = std::chrono::steady_clock;

namespace {

// The period is counted in doubles, so a duration under a millisecond keeps its fraction: 250
// microseconds come out as 0.25, not 0.
double ms(SteadyClock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Returns the fastest run in milliseconds, since other load on the machine can only add time. f is
// called once per run, so it must leave whatever it captures fit for the next one. With runs at 0
// the starting 1e300 comes back.
template <typename F> double bestOf(int runs, F &&f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = SteadyClock::now();
        f();
        best = std::min(best, ms(SteadyClock::now() - t0));
    }
    return best;
}

// Builds a notification from i alone, so the same i gives the same id and texts on every call. The
// load-more and dedup blocks rely on this to make a page that repeats held ids. An i divisible by
// 3 is unread, with a null readAt. The payload has the same keys whatever the type.
boost::json::object item(int i)
{
    const QStringList types = knownNotificationTypes();
    const std::string type = types[i % types.size()].toStdString();
    // 400 neighbours share a day, and the remainder keeps the day within February's 28: item 0
    // falls on the 1st, item 9,999 on 1 + 24 = the 25th and item 10,024 on the 26th.
    const int day = 1 + (i / 400) % 28;
    char created[32];
    std::snprintf(created, sizeof created, "2026-02-%02dT%02d:%02d:00Z", day, i % 24, i % 60);
    return {{"id", "ntf_" + std::to_string(i)},
            {"type", type},
            {"orvaneId", "orv_1"},
            {"taskId", "task_" + std::to_string(i % 97)},
            {"payload",
             {{"actorDisplayName", "林小满"},
              {"taskTitle", "周末采购 " + std::to_string(i % 13)},
              {"itemText", "买燕麦奶"},
              {"previousText", "买牛奶"},
              {"orvaneName", "晨光合租屋"},
              {"percent", 87.5},
              {"title", "维护通知"}}},
            {"readAt", i % 3 ? boost::json::value(created) : boost::json::value(nullptr)},
            {"createdAt", created}};
}

// Each item is written to text and read back through JsonBody and jsonMap, the same steps as the
// timed parse, so the list holds what fromJson makes of it rather than fields filled in by hand.
QList<AppNotification> items(int from, int count)
{
    QList<AppNotification> out;
    for (int i = from; i < from + count; ++i) {
        const std::string text = boost::json::serialize(item(i));
        const JsonBody body = JsonBody::parse(std::string_view(text));
        out.append(AppNotification::fromJson(jsonMap(body.value(), "n")));
    }
    return out;
}

// Appends to held as it goes, so an id repeated within the page is caught as well as one held
// before. A new id costs a full pass over held, about 10,000 comparisons; the repeats used here
// sit at the end of the list and cost nearly as much.
void appendNaive(QList<AppNotification> &held, const QList<AppNotification> &page)
{
    for (const AppNotification &n : page) {
        bool seen = false;
        for (const AppNotification &h : held)
            if (h.id == n.id) {
                seen = true;
                break;
            }
        if (!seen)
            held.append(n);
    }
}

// The labels as a table of UTF-8 texts decoded on every call.
struct NaiveLabels {
    // Banner title first, icon label second; banner() and label() depend on that order.
    QHash<QString, std::pair<const char *, const char *>> byType;
    NaiveLabels()
    {
        // The bytes from toUtf8() die with the statement, so strdup gives the table copies of its
        // own to point to.
        for (const QString &type : knownNotificationTypes())
            byType.insert(type, {strdup(notificationBannerTitle(type).toUtf8().constData()),
                                 strdup(iconLabelForNotificationType(type).toUtf8().constData())});
    }
    // A type not in the table yields null pointers and so an empty text. Otherwise each call looks
    // the type up, measures the bytes and converts them to a new UTF-16 string, which is the cost
    // being compared.
    QString banner(const QString &type) const { return QString::fromUtf8(byType.value(type).first); }
    QString label(const QString &type) const { return QString::fromUtf8(byType.value(type).second); }
};

// The center's rows built whole, a local-time conversion per item.
std::vector<NotificationRow> naiveGroupedRows(const QList<AppNotification> &items, Instant now)
{
    // Groups stay in the order in which their first item appears, while groupIndex finds one by
    // its label. It stores positions, not pointers, because the vector moves its elements as it
    // grows.
    std::vector<std::vector<NotificationRow>> groups;
    QHash<QString, size_t> groupIndex;
    QSet<QString> seen;
    for (const AppNotification &n : items) {
        // The first of several items with one id wins; a later one is dropped before its row is
        // built.
        if (seen.contains(n.id))
            continue;
        seen.insert(n.id);
        NotificationRow row = NotificationRow::from({n, dayGroupLabel(n.createdAt, now), false}, QStringLiteral("u1"));
        auto it = groupIndex.find(row.dayGroup);
        if (it == groupIndex.end()) {
            it = groupIndex.insert(row.dayGroup, groups.size());
            groups.emplace_back();
        }
        groups[*it].push_back(std::move(row));
    }
    std::vector<NotificationRow> out;
    for (auto &g : groups) {
        // A group is created just before its first row is pushed, so front() exists. Only that row
        // is marked as the start. Laying the groups end to end then brings a day's rows together
        // even if they were scattered in the input.
        g.front().groupStart = true;
        for (auto &r : g)
            out.push_back(std::move(r));
    }
    return out;
}

} // namespace

// Each block checks its counts and aborts when they are off, so wrong work does not end up as a
// good figure. The checks also use the results, which keeps the compiler from dropping the timed
// work. Data shared between blocks is const, so one block cannot change what the next measures.
int main(int argc, char **argv)
{
    // The timers and processEvents() calls of the burst block need an application object.
    QCoreApplication app(argc, argv);
    bench::Figures figures("notifications");

    // parse
    boost::json::array page;
    for (int i = 0; i < 30; ++i)
        page.push_back(item(i));
    // Serialised once, outside the timing. The figure covers going from text to a
    // NotificationListPage, and destroying both the body and the page.
    const std::string pageText = boost::json::serialize(boost::json::object{{"items", page}, {"nextCursor", "c30"}});
    const double parse = bestOf(50, [&] {
        const JsonBody body = JsonBody::parse(std::string_view(pageText));
        const NotificationListPage p = NotificationListPage::fromJson(jsonMap(body.value(), "page"));
        if (p.items.size() != 30)
            std::abort();
    });
    figures.lower("parse a page of 30 notifications", parse, "ms", 0.3);

    // describe
    const QList<AppNotification> held = items(0, 10000);
    const double describe = bestOf(5, [&] {
        qsizetype total = 0;
        for (const AppNotification &n : held) {
            const NotificationText t = n.describe(QStringLiteral("u1"));
            total += t.title.size() + t.body.size() + notificationBannerTitle(n.type).size() +
                     iconLabelForNotificationType(n.type).size();
        }
        if (total == 0)
            std::abort();
    });
    // Filled before the clock starts, so only lookups and decoding count.
    const NaiveLabels naiveLabels;
    const double describeNaive = bestOf(5, [&] {
        qsizetype total = 0;
        for (const AppNotification &n : held) {
            // describe() runs on both sides, so its time is in both figures and pulls their ratio
            // towards 1; the ratio is not the gain on the labels alone.
            const NotificationText t = n.describe(QStringLiteral("u1"));
            total +=
                t.title.size() + t.body.size() + naiveLabels.banner(n.type).size() + naiveLabels.label(n.type).size();
        }
        if (total == 0)
            std::abort();
    });
    figures.lower("describe 10,000 mixed notifications", describe, "ms", 5);
    figures.lower("describe 10,000, labels decoded per call (naive)", describeNaive, "ms");
    figures.higher("describe: naive / table", describeNaive / describe, "x");

    // load-more: the next page repeats its first 5 ids
    const QList<AppNotification> next = items(9995, 30);
    // Fixed, so the day groups do not depend on the date of the run; it lies after every createdAt
    // generated here.
    const Instant now = *parseIso8601(std::string_view("2026-02-28T12:00:00Z"));
    double loadMore = 1e300;
    double loadMoreNaive = 1e300;
    // Lists, rows and model are built afresh in every run, because the timed parts add to them.
    for (int run = 0; run < 20; ++run) {
        // The list as the controller holds it after its pages came in.
        NotificationItems list;
        // This makes 334 pages; the last starts at 9,990 and has ten items, since mid() stops at
        // the end of the list.
        for (int p = 0; p < 10000; p += 30)
            list.appendNew(held.mid(p, 30));
        NotificationRows rows([] { return std::optional<QString>(QStringLiteral("u1")); }, nullptr);
        rows.rebuild(list, now);
        {
            const auto t0 = SteadyClock::now();
            NotificationItems grown = list; // the new state shares the held pages
            const qsizetype added = grown.appendNew(next);
            if (added > 0)
                rows.append(grown.lastPage());
            loadMore = std::min(loadMore, ms(SteadyClock::now() - t0));
            if (grown.size() != 10025 || rows.entries().size() != 10025)
                std::abort();
        }
        QList<AppNotification> flat = held;
        KeyedListModel<NotificationRow> naiveModel(
            [](const NotificationRow &r) { return r.notificationId; },
            {{"title", [](const NotificationRow &r) { return QVariant(r.title); }}});
        // Primes the model with the 10,000 old rows, so the timed apply() updates a full model
        // instead of filling an empty one.
        naiveModel.apply(naiveGroupedRows(flat, now));
        {
            const auto t0 = SteadyClock::now();
            // The assignment only shares the data. The real copy of 10,000 items comes when
            // appendNaive first walks the list through a non-const reference, still inside the
            // timing.
            QList<AppNotification> grown = flat;
            appendNaive(grown, next);
            naiveModel.apply(naiveGroupedRows(grown, now));
            loadMoreNaive = std::min(loadMoreNaive, ms(SteadyClock::now() - t0));
            if (naiveModel.rowCount() != 10025)
                std::abort();
        }
    }
    figures.lower("load-more of 30 into 10,000 (list and rows patched)", loadMore, "ms", 0.3);
    figures.lower("load-more of 30 into 10,000 (copied, scanned, rebuilt; naive)", loadMoreNaive, "ms");
    figures.higher("load-more: naive / patched", loadMoreNaive / loadMore, "x");

    // dedup alone
    double dedup = 1e300;
    double dedupNaive = 1e300;
    for (int run = 0; run < 20; ++run) {
        NotificationItems list(held);
        (void)list.containsId(QStringLiteral("warm")); // the index of the held ids, built once per list
        QList<AppNotification> flat = held;
        // Gives flat its own buffer, with room for the 25 new items, before the clock starts.
        // Neither the copy from held nor a regrowth is timed, which leaves the scan.
        flat.reserve(10100);
        auto t0 = SteadyClock::now();
        NotificationItems grown = list;
        grown.appendNew(next);
        dedup = std::min(dedup, ms(SteadyClock::now() - t0));
        t0 = SteadyClock::now();
        appendNaive(flat, next);
        dedupNaive = std::min(dedupNaive, ms(SteadyClock::now() - t0));
        if (grown.size() != 10025 || flat.size() != 10025)
            std::abort();
    }
    figures.lower("load-more dedup of 30 into 10,000 (indexed)", dedup, "ms", 0.3);
    figures.lower("load-more dedup of 30 into 10,000 (naive scan)", dedupNaive, "ms");
    figures.higher("load-more dedup: naive / indexed", dedupNaive / dedup, "x");

    // group
    const NotificationItems heldItems(held);
    const double group = bestOf(5, [&] {
        // The bounds are made once per pass, where the naive side works out a label for each item.
        const auto entries = groupedEntries(heldItems, DayGroupBounds(now));
        if (entries.size() != 10000)
            std::abort();
    });
    const double groupNaive = bestOf(3, [&] {
        if (naiveGroupedRows(held, now).size() != 10000)
            std::abort();
    });
    figures.lower("day grouping of 10,000", group, "ms", 3);
    figures.lower("day grouping of 10,000, whole rows (naive)", groupNaive, "ms");
    figures.higher("day grouping: naive / keys", groupNaive / group, "x");

    // burst: 10,000 events within a second, each poking the 220 ms debounce
    {
        constexpr int kEvents = 10000;
        int refreshes = 0;
        // The list's own debounce, as its realtime listener pokes it.
        RefreshDebounce debounce(NotificationsController::refreshDelayMs, [&] { ++refreshes; });
        int count = 0;
        QElapsedTimer wall;
        wall.start();
        // Adds up only the time spent in the handler itself; events processed between pokes, and
        // the refresh callback, are left out.
        qint64 busyNs = 0;
        // Event i has the slot up to (i + 1) * 100,000 ns, so the last slot ends at one second.
        // After a slow stretch the loop stops waiting until it has caught up.
        for (int i = 0; i < kEvents; ++i) {
            const auto t0 = SteadyClock::now();
            ++count; // the unread count's + 1
            debounce.poke();
            busyNs += std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now() - t0).count();
            // spread over one second
            while (wall.nsecsElapsed() < qint64(i + 1) * 100000)
                QCoreApplication::processEvents();
        }
        // The last poke comes at about 1,000 ms and its 220 ms run out near 1,220, so waiting
        // until 1,400 leaves room for the refresh.
        while (wall.elapsed() < 1000 + 400)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

        // The same burst restarting one timer on every event.
        int restartRefreshes = 0;
        auto restarted = Clock::instance().createTimer();
        restarted->setSingleShot(true);
        restarted->setCallback([&] { ++restartRefreshes; });
        // Puts the slots back at zero; otherwise they would all have passed and the events would
        // come without any spacing.
        wall.restart();
        qint64 restartNs = 0;
        for (int i = 0; i < kEvents; ++i) {
            const auto t0 = SteadyClock::now();
            restarted->start(NotificationsController::refreshDelayMs);
            restartNs += std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now() - t0).count();
            while (wall.nsecsElapsed() < qint64(i + 1) * 100000)
                QCoreApplication::processEvents();
        }
        while (wall.elapsed() < 1000 + 400)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

        // Declared before timers so that it outlives them: locals are destroyed in reverse order,
        // and each callback holds a reference to this counter.
        int naiveRefreshes = 0;
        std::vector<std::unique_ptr<QTimer>> timers;
        // Keeps a regrowth of the vector out of the timed push_back.
        timers.reserve(kEvents);
        qint64 naiveNs = 0;
        // There are no slots here: the timers start back to back and no later one stops an earlier
        // one, so each can fire a refresh of its own.
        for (int i = 0; i < kEvents; ++i) {
            const auto t0 = SteadyClock::now();
            auto t = std::make_unique<QTimer>();
            t->setSingleShot(true);
            QObject::connect(t.get(), &QTimer::timeout, [&] { ++naiveRefreshes; });
            // A plain number, so it has to follow refreshDelayMs by hand for the comparison to
            // stay even.
            t->start(220);
            timers.push_back(std::move(t));
            naiveNs += std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now() - t0).count();
        }
        // Counted from after the last start, so 400 ms covers the 220 ms of every timer.
        const auto waitStart = SteadyClock::now();
        while (ms(SteadyClock::now() - waitStart) < 400)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Pokes 0.1 ms apart must merge into one refresh. A stall longer than the delay in
        // mid-burst can let a second one through and abort the run. naiveRefreshes is reported
        // without a check.
        if (refreshes != 1 || restartRefreshes != 1 || count != kEvents)
            std::abort();
        figures.lower("burst of 10,000 events: event-loop time", double(busyNs) / 1e6, "ms", 5);
        figures.lower("burst of 10,000 events: refreshes started", refreshes, "requests", 1);
        figures.lower("burst of 10,000 events, one timer restarted each time: event-loop time", double(restartNs) / 1e6,
                      "ms");
        figures.higher("burst: restarted timer / debounce", double(restartNs) / double(std::max<qint64>(1, busyNs)),
                       "x");
        figures.lower("burst of 10,000 events, a timer each (naive): refreshes", naiveRefreshes, "requests");
        figures.lower("burst of 10,000 events, a timer each (naive): event-loop time", double(naiveNs) / 1e6, "ms");
    }

    // chat: parse plus the six filters
    RealtimeChatEvent e;
    // kind is left at its default, which has to be ChatEventKind::message: with another value
    // every round would be skipped and the count check would abort.
    e.conversationId = QStringLiteral("hall-1");
    e.orvaneId = QStringLiteral("orv_1");
    e.message = boost::json::object{{"id", "m1"},
                                    {"conversationId", "hall-1"},
                                    {"seq", 1},
                                    {"kind", "TEXT"},
                                    {"sender", {{"id", "u-lin"}, {"displayName", "林小满"}}},
                                    {"body", {{"text", "今晚一起打扫客厅"}}},
                                    {"mentions", boost::json::array{}},
                                    {"mentionAll", true},
                                    {"recalled", false},
                                    {"preview", "今晚一起打扫客厅"},
                                    {"createdAt", "2026-03-07T10:00:00Z"}};
    // These values let the event through every filter: u-lin is not u-me, and hall-1 is neither
    // open nor muted. All 2,000 rounds therefore pay for the parse.
    const QString me = QStringLiteral("u-me");
    const QString open = QStringLiteral("direct-9");
    const QSet<QString> muted{QStringLiteral("direct-3"), QStringLiteral("direct-4")};
    constexpr int kChat = 2000;
    const double chat = bestOf(5, [&] {
        int shown = 0;
        for (int i = 0; i < kChat; ++i) {
            if (e.kind != ChatEventKind::message || !e.message || e.conversationId == open)
                continue;
            // A name before :: is looked up only among namespaces and types, so chat:: finds the
            // namespace although the double being initialised has the same name.
            const auto m = chat::readChatEvent(e).message;
            if (!m || !m->sender || m->sender->id == me || muted.contains(e.conversationId))
                continue;
            ++shown;
        }
        if (shown != kChat)
            std::abort();
    });
    // Turns milliseconds for 2,000 messages into microseconds for one: a pass of 10 ms would give
    // 5 us.
    figures.lower("banner chat-event parse and filters, each", chat * 1000 / kChat, "us", 30);

    figures.print();
    return 0;
}
