// 200 chat messages into a list of 1,000 conversations, one at a time, as the
// realtime service delivers them: the conversation list's own path (the row
// patched, moved to its place, the model told about that one row) against a
// naive one that patches the row, sorts the whole list again and resets its
// model, fed the same events in the same run. Reported per event, with the
// ratio naive / ours.

#include "core/auth/auth_providers.h"
#include "core/config/app_config.h"
#include "core/json/json_body.h"
#include "core/logging/app_logger.h"
#include "core/networking/api_client.h"
#include "core/networking/api_transport.h"
#include "core/networking/native_url_session_client.h"
#include "core/offline/offline_cache.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_service.h"
#include "core/wiring/api_client_provider.h"
#include "features/chat/application/chat_registration.h"
#include "features/chat/application/conversations_controller.h"
#include "support/bench_main.h"
#include "support/run_until.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>
#include <chrono>

using namespace orvane;
using namespace orvane::chat;

namespace {

// Seeds the API client's cache with generated conversations, lets the controller load them, and
// copies the loaded list into a naive model, so both start from the same rows in the same order.
// Each pass of the timed loop sends one event through the realtime service's stream and hands the
// same event to the naive model, with a clock interval of its own for each. The load has to finish
// before the copy is taken. At the end the two orders of ids are compared.
constexpr int kConversations = 1000;
constexpr int kEvents = 200;

// One object serves the API client as token provider and the realtime service as session. Its
// answers are fixed and neither coroutine awaits anything.
class Session final : public AccessTokenProvider, public RealtimeSession {
public:
    QCoro::Task<std::optional<QString>> ensureFreshAccessToken(std::chrono::seconds) override
    {
        std::optional<QString> token = QStringLiteral("token");
        co_return token;
    }
    QCoro::Task<QString> refreshAccessToken() override
    {
        QString token = QStringLiteral("token");
        co_return token;
    }
    // The same id as in the sessionUserIdProvider override and in NaiveList::apply, so that both
    // sides agree on who the reader is when unread messages are counted.
    std::optional<QString> currentUserId() const override { return QStringLiteral("me"); }
    std::optional<QString> currentAccessToken() const override { return QStringLiteral("token"); }
    void refreshProfile() override {}
};

// Counted from a fixed base, so a larger argument is a later time and every run gets the same
// ones. Seeded rows use 0 to 999, the events 1000 to 1199.
std::string iso(int minute)
{
    const Instant at{std::chrono::minutes(29'000'000 + minute)};
    return toIso8601Utf8(at);
}

// The id joins conversation and seq: message(5, 11, 1000) is c5-m11, sent by u5 and so not by the
// reader "me".
boost::json::object message(int conversation, int seq, int minute)
{
    const std::string id = "c" + std::to_string(conversation);
    return {{"id", id + "-m" + std::to_string(seq)},
            {"conversationId", id},
            {"seq", seq},
            {"kind", "TEXT"},
            {"sender", boost::json::object{{"id", "u" + std::to_string(conversation)}, {"displayName", "成员"}}},
            {"body", boost::json::object{{"text", "早上好"}}},
            {"mentions", boost::json::array{}},
            {"mentionAll", false},
            {"recalled", false},
            {"preview", "早上好"},
            {"createdAt", iso(minute)}};
}

// Row i starts fully read: its last message's seq, lastSeq and lastReadSeq are all 10. Both of its
// times are minute i, so c999 starts as the newest and c0 as the oldest. Every seventh row is
// muted.
boost::json::object conversationJson(int i)
{
    const std::string id = "c" + std::to_string(i);
    return {{"id", id},
            {"kind", "DIRECT"},
            {"orvane", nullptr},
            {"peer", boost::json::object{{"id", "u" + std::to_string(i)},
                                         {"displayName", "成员 " + std::to_string(i)},
                                         {"avatarPreset", nullptr},
                                         {"remark", ""},
                                         {"isFriend", true},
                                         {"userCode", "C0DE"}}},
            {"lastMessage", message(i, 10, i)},
            {"lastSeq", 10},
            {"lastReadSeq", 10},
            {"unreadCount", 0},
            {"muted", i % 7 == 0},
            {"canSend", true},
            {"canPin", true},
            {"mutedUntil", nullptr},
            {"updatedAt", iso(i)}};
}

std::vector<RealtimeChatEvent> events()
{
    std::vector<RealtimeChatEvent> out;
    for (int i = 0; i < kEvents; ++i) {
        // 7919 shares no factor with 1000, so the 200 events reach 200 different conversations
        // scattered over the list: 0, 919, 838, 757 and so on.
        const int conversation = (i * 7919) % kConversations;
        RealtimeChatEvent e;
        e.kind = ChatEventKind::message;
        e.conversationId = QStringLiteral("c%1").arg(conversation);
        // Seq 11 + i lies above the seeded 10, and minute 1000 + i is later than every seeded row
        // and every earlier event, so each conversation becomes the newest when its event arrives.
        e.message = message(conversation, 11 + i, kConversations + i);
        out.push_back(std::move(e));
    }
    return out;
}

// The naive list: the row patched, the whole list sorted again, the model reset.
class NaiveList : public QAbstractListModel {
public:
    explicit NaiveList(QList<Conversation> list) : m_list(std::move(list)) { rebuild(); }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int) const override
    {
        return QVariant::fromValue(m_rows[std::size_t(index.row())]);
    }
    // Takes message events only, since m is dereferenced for the matching row. An id that is not
    // in the list patches nothing, but the sort and the reset still run.
    void apply(const RealtimeChatEvent &event)
    {
        const ChatFeedEvent read = readChatEvent(event);
        const std::optional<ChatMessage> &m = read.message;
        for (Conversation &c : m_list) {
            if (c.id != event.conversationId)
                continue;
            ConversationChange change;
            // The max keeps lastSeq from going back on an older seq; here 10 becomes 11 + i.
            change.lastSeq = std::max(c.lastSeq, m->seq);
            change.updatedAt = m->createdAt;
            change.unreadCount = c.unreadCount + (countsAsUnread(read, QStringLiteral("me")) ? 1 : 0);
            change.lastMessage = *m;
            c = c.copyWith(change);
        }
        // Sorted with no pins. This may come before beginResetModel because rowCount and data read
        // m_rows, which changes only in rebuild, between the two reset calls.
        m_list = sortConversations(m_list, {});
        beginResetModel();
        rebuild();
        endResetModel();
    }
    QStringList order() const
    {
        QStringList out;
        for (const Conversation &c : m_list)
            out << c.id;
        return out;
    }

private:
    // Makes row k from m_list[k], so it has to run after each change of the list. clear keeps the
    // vector's capacity, so later calls reuse the same storage.
    void rebuild()
    {
        m_rows.clear();
        m_rows.reserve(std::size_t(m_list.size()));
        for (const Conversation &c : m_list) {
            ConversationRow r;
            r.conversationId = c.id;
            r.title = c.title();
            r.preview = c.lastMessage ? chatMessagePreview(*c.lastMessage) : QString();
            r.unreadCount = int(c.unreadCount);
            r.muted = c.muted;
            m_rows.push_back(r);
        }
    }
    QList<Conversation> m_list;
    std::vector<ConversationRow> m_rows;
};

void BM_ChatEventRatio(benchmark::State &state)
{
    QTemporaryDir home;
    // Set before the cache is reset and loaded, so that a path taken from HOME lands in the
    // temporary directory, which lives until this function returns.
    qputenv("HOME", home.path().toUtf8());
    OfflineCache::resetForTesting();
    test::runUntil(OfflineCache::ensureLoaded());

    const AppConfig config = AppConfig::parse(QStringLiteral("https://orvane.example/api/v1"));
    auto session = std::make_shared<Session>();
    auto api = std::make_shared<ApiClient>(
        session, std::make_shared<ApiTransport>(config, std::make_shared<NativeUrlSessionClient>()));
    boost::json::array items;
    for (int i = 0; i < kConversations; ++i)
        items.push_back(conversationJson(i));
    // Has to be in place before the controller is first watched, as this is the list it loads.
    api->seedCache(QStringLiteral("/conversations"),
                   JsonBody::parse(boost::json::serialize(boost::json::object{{"items", items}})));
    auto service = std::make_shared<RealtimeService>(config, session, AppLogger::instance());

    ProviderContainer container;
    container.override(apiClientProvider, api);
    container.override(sessionUserIdProvider, std::make_shared<std::optional<QString>>(QStringLiteral("me")));
    container.override(realtimeServiceProvider, service);
    registerChatProviders(container.registry());
    auto watch = container.watch(conversationsProvider);
    ConversationsController *list = container.notifier(conversationsProvider);
    test::runFor(200); // the silent reload after the cached list finds no service
    // hasValue is asked before value is read. The size check stops the run if rows are missing,
    // since times over a shorter list would mean nothing.
    if (!list->state().hasValue() || list->state().value().size() != kConversations) {
        state.SkipWithError("the cached list did not load");
        return;
    }
    // QList shares its data until one side writes, so the first apply detaches this copy and
    // leaves the controller's list as it is.
    NaiveList naive(list->state().value());

    const std::vector<RealtimeChatEvent> feed = events();
    using clock = std::chrono::steady_clock;
    double oursTotal = 0;
    double naiveTotal = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const RealtimeChatEvent &event = feed[next++ % feed.size()];
        const auto t0 = clock::now();
        // The first interval covers what runs before add returns; work left for the event loop
        // would fall outside it.
        service->chatEvents().add(event);
        const auto t1 = clock::now();
        naive.apply(event);
        const auto t2 = clock::now();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        oursTotal += o;
        naiveTotal += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(o);
    }
    QStringList ours;
    for (const Conversation &c : list->state().value())
        ours << c.id;
    // Past one pass the feed would repeat events already applied, so the orders are compared only
    // up to 200 events.
    if (next <= feed.size() && ours != naive.order())
        state.SkipWithError("the two lists disagree");
    const double n = double(state.iterations());
    // Seconds to milliseconds per event: 0.02 s over 200 events is 0.1 ms. The ratio needs no n,
    // as both totals cover the same events.
    state.counters["ours_ms_each"] = oursTotal * 1e3 / n;
    state.counters["naive_ms_each"] = naiveTotal * 1e3 / n;
    state.counters["ratio"] = naiveTotal / oursTotal;
}

} // namespace

// Manual time makes the framework report what SetIterationTime was given. The fixed count keeps
// the run to one pass of the feed.
BENCHMARK(BM_ChatEventRatio)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(kEvents);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The targets name counters set above: at most 0.3 ms per event, and a ratio of at least 1,
    // the point where both paths cost the same.
    return orvane::bench::runBenchmarks(
        argc, argv, "chat_lists_bench",
        {.targets = {{"BM_ChatEventRatio", "ours_ms_each", 0.3, orvane::bench::Better::lower},
                     {"BM_ChatEventRatio", "ratio", 1, orvane::bench::Better::higher}}});
}
