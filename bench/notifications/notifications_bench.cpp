// The notification list's hot paths, each against its obvious form where
// there is one, in the same run:
//   parse     a page of 30 notifications from its JSON text;
//   describe  10,000 notifications of every type (title, body, banner title, label);
//   dedup     a further page of 30 into 10,000 held, hashed, against the naive
//             scan of the held list for each new id;
//   group     the center's rows of 10,000 in day groups;
//   chat      a realtime chat message parsed and put through the banner's filters.
// One run; figures are for the build type it is compiled in; on a loaded
// machine compare the ratios, not the times.

#include "core/json/json_body.h"
#include "core/json/json_readers.h"
#include "core/realtime/realtime_events.h"
#include "features/chat/application/conversations_controller.h"
#include "features/notifications/application/notifications_controller.h"
#include "features/notifications/domain/app_notification.h"
#include "features/notifications/domain/notification_texts.h"
#include "support/bench_figures.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <boost/json.hpp>

using namespace orvane;
using namespace orvane::notifications;
using SteadyClock = std::chrono::steady_clock;

namespace {

double ms(SteadyClock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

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

boost::json::object item(int i)
{
    const QStringList types = knownNotificationTypes();
    const std::string type = types[i % types.size()].toStdString();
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Figures figures("notifications");

    // parse
    boost::json::array page;
    for (int i = 0; i < 30; ++i)
        page.push_back(item(i));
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
    figures.lower("describe 10,000 mixed notifications", describe, "ms", 5);

    // dedup: the next page repeats its first 5 ids
    const QList<AppNotification> next = items(9995, 30);
    // Only the merge is timed: the held list is copied (detached) before.
    auto timedMerge = [&](auto merge) {
        double best = 1e300;
        for (int i = 0; i < 20; ++i) {
            QList<AppNotification> list = held;
            list.detach();
            const auto t0 = SteadyClock::now();
            merge(list);
            best = std::min(best, ms(SteadyClock::now() - t0));
            if (list.size() != 10025)
                std::abort();
        }
        return best;
    };
    const double hashed = timedMerge([&](QList<AppNotification> &list) { appendNewItems(list, next); });
    const double naive = timedMerge([&](QList<AppNotification> &list) { appendNaive(list, next); });
    const double copyOnly = 0;
    const double hashedNet = std::max(hashed - copyOnly, 1e-6);
    const double naiveNet = std::max(naive - copyOnly, 1e-6);
    figures.lower("load-more dedup of 30 into 10,000 (hashed)", hashedNet, "ms", 0.3);
    figures.lower("load-more dedup of 30 into 10,000 (naive scan)", naiveNet, "ms");
    figures.higher("load-more dedup: naive / hashed", naiveNet / hashedNet, "x");

    // group
    const Instant now = *parseIso8601(std::string_view("2026-02-28T12:00:00Z"));
    const double group = bestOf(5, [&] {
        const auto rows = groupedRows(held, QStringLiteral("u1"), now);
        if (rows.size() != 10000)
            std::abort();
    });
    figures.lower("day-grouped rows of 10,000 (texts included)", group, "ms", 3);

    // chat: parse plus the six filters
    RealtimeChatEvent e;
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
    const QString me = QStringLiteral("u-me");
    const QString open = QStringLiteral("direct-9");
    const QSet<QString> muted{QStringLiteral("direct-3"), QStringLiteral("direct-4")};
    constexpr int kChat = 2000;
    const double chat = bestOf(5, [&] {
        int shown = 0;
        for (int i = 0; i < kChat; ++i) {
            if (e.kind != ChatEventKind::message || !e.message || e.conversationId == open)
                continue;
            const auto m = chat::parseEventMessage(e);
            if (!m || !m->sender || m->sender->id == me || muted.contains(e.conversationId))
                continue;
            ++shown;
        }
        if (shown != kChat)
            std::abort();
    });
    figures.lower("banner chat-event parse and filters, each", chat * 1000 / kChat, "us", 30);

    figures.print();
    return 0;
}
