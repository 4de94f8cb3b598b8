// The composer measured against the obvious form in the same run:
//   mentions  the inline "@" candidates of a 2-character query over 5,000
//             members (one pass that filters, then a sort of the matches)
//             against sorting every member with lower-casing comparisons and
//             filtering afterwards;
//   lines     the line count of 2,000 mixed CJK and Latin characters (one
//             text layout per paragraph) against measuring every prefix of a
//             line until it overflows;
//   echo      the send button's local echo: the time from submit() until the
//             room holds the pending row, against waiting for the request's
//             answer before showing it (a refused loopback port answers at once).
// One run; figures are for the build type it is compiled in; on a loaded
// machine compare the ratios, not the times.

#include "core/auth/auth_providers.h"
#include "core/config/app_config.h"
#include "core/json/json_body.h"
#include "core/logging/app_logger.h"
#include "core/networking/api_client.h"
#include "core/networking/api_transport.h"
#include "core/networking/native_http_channel.h"
#include "core/networking/native_url_session_client.h"
#include "core/offline/offline_cache.h"
#include "core/offline/offline_state.h"
#include "core/platform/platform_channels.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_service.h"
#include "core/time/iso8601.h"
#include "core/wiring/api_client_provider.h"
#include "features/chat/application/chat_registration.h"
#include "features/chat/application/chat_room_controller.h"
#include "features/chat/application/room/composer/chat_composer_controller.h"
#include "features/chat/application/room/composer/composer_rules.h"
#include "features/chat/data/chat_repository.h"
#include "support/bench_figures.h"
#include "support/run_until.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <boost/json.hpp>

using namespace orvane;
using namespace orvane::chat;
using Clock = std::chrono::steady_clock;

namespace {

// Converts to fractional microseconds, so a span of 1,500 ns comes out as 1.5 and sub-microsecond
// results are not cut to zero.
double us(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// Takes the vector by value, so sorting leaves the caller's samples in the order they were
// measured. With an even count it picks the upper of the two middle values: 40 samples give index
// 20, the 21st smallest. No samples give 0 instead of an out-of-range read.
double p50(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One object plays both session roles, token source for the HTTP client and session for the
// realtime service. Both token coroutines finish without waiting on anything, so no login or
// refresh adds time to a measured send. The user id "me" has to agree with the session user id and
// the sender that main puts into the container.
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
    std::optional<QString> currentUserId() const override { return QStringLiteral("me"); }
    std::optional<QString> currentAccessToken() const override { return QStringLiteral("token"); }
    void refreshProfile() override {}
};

// Names of two or three characters from common pieces, with some Latin ones:
// a two-character query matches a few dozen of 5,000.
QList<OrvaneMember> members(int count)
{
    static const QStringList family{QStringLiteral("林"), QStringLiteral("陈"), QStringLiteral("王"),
                                    QStringLiteral("张"), QStringLiteral("李"), QStringLiteral("赵"),
                                    QStringLiteral("周"), QStringLiteral("吴")};
    static const QStringList given{QStringLiteral("晓"), QStringLiteral("思"), QStringLiteral("远"),
                                   QStringLiteral("明"), QStringLiteral("雨"), QStringLiteral("安"),
                                   QStringLiteral("宁"), QStringLiteral("欣"), QStringLiteral("航"),
                                   QStringLiteral("琪"), QStringLiteral("涛"), QStringLiteral("悦")};
    static const QStringList latin{QStringLiteral("Alice"), QStringLiteral("Bruno"), QStringLiteral("Chen Wei"),
                                   QStringLiteral("Dana"), QStringLiteral("Eli")};
    QList<OrvaneMember> out;
    for (int i = 0; i < count; ++i) {
        OrvaneMember m;
        m.userId = QStringLiteral("u%1").arg(i);
        // The divisors 8 and 96 make the pieces turn over at different speeds: the family name
        // changes with each i, the first given character every 8 and the optional second one every
        // 96. For i = 96 that gives 林, then 晓 (12 % 12 = 0), then 思 (96 / 96 = 1, added because 96
        // is divisible by 3), so "林晓思" is a hit for the query main uses.
        if (i % 10 == 9)
            m.displayName = latin[i % latin.size()] + QStringLiteral(" %1").arg(i);
        else
            m.displayName = family[i % family.size()] + given[(i / 8) % given.size()] +
                            (i % 3 == 0 ? given[(i / 96) % given.size()] : QString());
        // Bots fall at 0, 97, 194 and so on, scattered through the list, so an ordering that puts
        // bots first has to move them.
        m.role = i % 97 == 0 ? OrvaneRole::bot : OrvaneRole::member;
        out.push_back(m);
    }
    return out;
}

// The list comes by value because it is sorted in place; the caller's list stays as it was, and
// the copy made for the sort is part of the measured cost. Filtering after the sort keeps the
// sorted order. An empty query is contained in every name, so it would return everyone except the
// user.
QList<OrvaneMember> naiveCandidates(QList<OrvaneMember> all, const QString &me, const QString &query)
{
    std::sort(all.begin(), all.end(), [](const OrvaneMember &a, const OrvaneMember &b) {
        if (a.isBot() != b.isBot())
            return a.isBot();
        // Both names are lower-cased again on each comparison, which allocates strings throughout
        // the sort; this is the cost the comparison is meant to show, so caching the keys here
        // would change the baseline.
        return a.displayName.toLower() < b.displayName.toLower();
    });
    QList<OrvaneMember> out;
    for (const OrvaneMember &m : all) {
        if (m.userId != me && m.displayName.toLower().contains(query.trimmed().toLower()))
            out.push_back(m);
    }
    return out;
}

// Greedy wrapping: the line grows one character at a time and is measured again from its start at
// each step, so the work grows with the square of the line's length. Empty text counts as one
// line, and a newline opens another even when nothing follows it.
int naiveLineCount(const QString &text, const QFont &font, qreal width)
{
    const QFontMetricsF metrics(font);
    int lines = 1;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n')) {
            ++lines;
            start = i + 1;
            continue;
        }
        // The character that overflows becomes the first of the next line, hence start = i and not
        // i + 1. The break may fall inside a Latin word, so this count can differ from one that
        // wraps at word boundaries; main prints both counts and does not compare them.
        if (metrics.horizontalAdvance(text.mid(start, i - start + 1)) > width) {
            ++lines;
            start = i;
        }
    }
    return lines;
}

// Repeats the phrase until it is long enough, then cuts to exactly the length asked for. There is
// no newline in it, so the 2,000 characters form a single paragraph.
QString mixedText(int length)
{
    const QString pieces = QStringLiteral("今天下午三点在二号会议室开会 please bring the Q3 report 记得带上电脑，");
    QString out;
    while (out.size() < length)
        out += pieces;
    return out.left(length);
}

// A direct conversation with no history: the null last message and the zero sequence and unread
// numbers agree with the empty message page that main seeds beside it.
boost::json::object conversationJson()
{
    return {{"id", "c1"},
            {"kind", "DIRECT"},
            {"orvane", nullptr},
            {"peer", boost::json::object{{"id", "u1"},
                                         {"displayName", "成员"},
                                         {"avatarPreset", nullptr},
                                         {"remark", ""},
                                         {"isFriend", true},
                                         {"userCode", "C0DE"}}},
            {"lastMessage", nullptr},
            {"lastSeq", 0},
            {"lastReadSeq", 0},
            {"unreadCount", 0},
            {"muted", false},
            {"canSend", true},
            {"canPin", true},
            {"mutedUntil", nullptr},
            {"updatedAt", "2026-03-07T09:05:00Z"}};
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the application object, which picks its platform plugin when it is
    // constructed. It replaces any value from the environment, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir home;
    // Set before the offline cache is first touched, so that anything resolved through HOME lands
    // in the temporary directory, which is deleted when main ends.
    qputenv("HOME", home.path().toUtf8());

    // ---- mention candidates ----
    const QList<OrvaneMember> all = members(5000);
    std::vector<double> mentionOurs, mentionNaive;
    int matches = 0;
    // Both forms run in turn within each repetition, so a change in machine load affects both and
    // the ratio stays comparable.
    for (int rep = 0; rep < 40; ++rep) {
        auto t0 = Clock::now();
        const auto ours = mentionCandidates(all, QStringLiteral("u3"), QStringLiteral("晓思"));
        // The elapsed time is worked out before push_back runs, so growth of the sample vector is
        // not counted.
        mentionOurs.push_back(us(Clock::now() - t0));
        t0 = Clock::now();
        const auto naive = naiveCandidates(all, QStringLiteral("u3"), QStringLiteral("晓思"));
        mentionNaive.push_back(us(Clock::now() - t0));
        matches = int(ours.size());
        // A mismatch is only reported on stderr; the run goes on and the exit code stays 0.
        if (naive.size() != ours.size())
            std::fprintf(stderr, "candidate counts differ\n");
    }
    // The worst case: a bare "@" lists everyone.
    std::vector<double> mentionAll;
    for (int rep = 0; rep < 20; ++rep) {
        const auto t0 = Clock::now();
        const auto ours = mentionCandidates(all, QStringLiteral("u3"), QString());
        mentionAll.push_back(us(Clock::now() - t0));
    }

    // ---- line count ----
    QFont font;
    // A pixel size, unlike a point size, does not depend on the screen's resolution.
    font.setPixelSize(16);
    const QString text = mixedText(2000);
    const qreal width = composerMeasureWidth(360);
    std::vector<double> linesOurs, linesNaive;
    int ourLines = 0, naiveLines = 0;
    for (int rep = 0; rep < 20; ++rep) {
        auto t0 = Clock::now();
        ourLines = composerLineCount(text, font, width);
        linesOurs.push_back(us(Clock::now() - t0));
        // The slow form runs in the first 5 of the 20 repetitions only, so its median is the third
        // smallest of five.
        if (rep < 5) {
            t0 = Clock::now();
            naiveLines = naiveLineCount(text, font, width);
            linesNaive.push_back(us(Clock::now() - t0));
        }
    }

    // ---- local echo ----
    OfflineCache::resetForTesting();
    test::runUntil(OfflineCache::ensureLoaded());
    // The real HTTP path to a refused loopback port: the answer comes at once.
    registerNativeHttpChannel(ChannelRegistry::instance());
    const AppConfig config = AppConfig::parse(QStringLiteral("http://127.0.0.2:9/api/v1"));
    auto session = std::make_shared<Session>();
    auto api = std::make_shared<ApiClient>(
        session, std::make_shared<ApiTransport>(config, std::make_shared<NativeUrlSessionClient>(), 2000));
    // Both answers are seeded before anything watches the room, so that it can open without a
    // server. The message page is stored together with its query, the latest-page limit and two
    // empty bounds.
    api->seedCache(ChatRepository::conversationPath(QStringLiteral("c1")),
                   JsonBody::parse(boost::json::serialize(conversationJson())));
    api->seedCache(ChatRepository::messagesPath(QStringLiteral("c1")),
                   JsonBody::parse(boost::json::serialize(
                       boost::json::object{{"items", boost::json::array()}, {"hasMore", false}})),
                   ChatRepository::messagesQuery(ChatRepository::kLatestPageLimit, std::nullopt, std::nullopt));
    auto service = std::make_shared<RealtimeService>(config, session, AppLogger::instance());
    ProviderContainer container;
    // The overrides go in before the first watch below, so the room and the composer are built on
    // this client, user and realtime service.
    container.override(apiClientProvider, api);
    container.override(sessionUserIdProvider, std::make_shared<std::optional<QString>>(QStringLiteral("me")));
    container.override(realtimeServiceProvider, service);
    ChatUser me;
    me.id = QStringLiteral("me");
    me.displayName = QStringLiteral("我");
    container.override(chatSenderProvider, std::make_shared<std::optional<ChatUser>>(me));
    registerChatProviders(container.registry());
    // Both watch handles stay in named variables until main ends, while the notifiers fetched next
    // are plain pointers that main does not own.
    auto roomWatch = container.watch(chatRoomProvider(QStringLiteral("c1")));
    auto composerWatch = container.watch(chatComposerProvider(QStringLiteral("c1")));
    auto *room = container.notifier(chatRoomProvider(QStringLiteral("c1")));
    auto *composer = container.notifier(chatComposerProvider(QStringLiteral("c1")));
    // The wait can run out, so the same conditions are tested again before the sends start.
    test::waitUntil([&] { return room->hasState() && composer->conversation().has_value(); }, 5000);
    std::vector<double> echoOurs, echoNaive;
    if (room->hasState() && composer->conversation()) {
        for (int rep = 0; rep < 30; ++rep) {
            // Counted anew for each send, so rows left over from earlier sends do not affect the
            // check for one more.
            const std::size_t before = room->current().rows->pending().size();
            composer->noteInput(QStringLiteral("第 %1 条").arg(rep), 3, 3);
            // Online, so that the send really goes out (a refused port: it fails once it has tried).
            OfflineState::markOnline();
            // The clock starts after the input and the online mark are set, leaving submit() alone
            // in the measured span.
            const auto t0 = Clock::now();
            composer->submit();
            // Checked straight after submit() with no turn of the event loop between, so only a
            // row added synchronously counts as shown.
            const bool shown = room->current().rows->pending().size() == before + 1;
            // A missing row is recorded as 1e9 us, not dropped. From 15 misses in 30 the median
            // itself becomes 1e9, far beyond the 16,000 us target.
            echoOurs.push_back(shown ? us(Clock::now() - t0) : 1e9);
            // The naive form shows the row only when the request has answered.
            test::waitUntil([&] { return !composer->sending()->busy(); }, 5000);
            // Measured from the same t0, so it includes submit() as well as the wait. That wait
            // also lets one send finish before the next repetition begins.
            echoNaive.push_back(us(Clock::now() - t0));
        }
    } else {
        std::fprintf(stderr, "the room did not open from the cache\n");
    }

    std::printf("One run; the machine may be loaded (times move with load, ratios much less).\n");
    std::printf("%-40s %12s %12s %8s  %s\n", "case", "ours", "naive", "ratio", "target");
    // Ratios are naive over ours, so 900 us against 30 us prints 30.0x and a value above 1 means
    // the composer's form is faster.
    std::printf("%-40s %9.1f us %9.1f us %7.1fx  under 1000 us (%d matches)\n", "mention candidates 5000, p50",
                p50(mentionOurs), p50(mentionNaive), p50(mentionNaive) / p50(mentionOurs), matches);
    std::printf("%-40s %9.1f us %12s %8s  none (all 4999 listed)\n", "mention candidates 5000, bare @, p50",
                p50(mentionAll), "-", "-");
    std::printf("%-40s %9.1f us %9.1f us %7.1fx  under 1000 us (%d / %d lines)\n", "line count 2000 chars, p50",
                p50(linesOurs), p50(linesNaive), p50(linesNaive) / p50(linesOurs), ourLines, naiveLines);
    std::printf("%-40s %9.1f us %9.1f us %7.1fx  under 16000 us\n", "local echo after send, p50", p50(echoOurs),
                p50(echoNaive), p50(echoNaive) / p50(echoOurs));

    bench::Figures figures("chat_composer_bench");
    figures.lower("mention candidates of 5000 for 2 characters p50", p50(mentionOurs), "us", 1000);
    figures.higher("mention candidates vs sort-all", p50(mentionNaive) / p50(mentionOurs), "x", 1);
    // No bound is passed here, matching the "none" in the table: the bare "@" is recorded without
    // a target.
    figures.lower("mention candidates of 5000 for a bare @ p50", p50(mentionAll), "us");
    figures.lower("line count of 2000 mixed characters p50", p50(linesOurs), "us", 1000);
    figures.higher("line count vs prefix measuring", p50(linesNaive) / p50(linesOurs), "x", 1);
    figures.lower("local echo after send p50", p50(echoOurs), "us", 16000);
    figures.higher("local echo vs waiting for the answer", p50(echoNaive) / p50(echoOurs), "x", 1);
    figures.print();
    return 0;
}
